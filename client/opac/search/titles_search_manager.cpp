#include "client/opac/search/titles_search_manager.h"

#include "client/shell/connection_configuration.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

TConnection* ConnectionOf(const TAPISearch& search)
{
    return dynamic_cast<TConnection*>(search.GetConnection().GetConnectionObject());
}

IOPACRecord* AsOPACRecord(TXarRecord* record) { return dynamic_cast<IOPACRecord*>(record); }

void ShowError(const std::exception& e)
{
    ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
}

}  // namespace

std::shared_ptr<TTitlesSearchManager> TTitlesSearchManager::Create(TAPISearchPtr search, bool purchaseRequest,
                                                                   int mode)
{
    return std::make_shared<TTitlesSearchManager>(std::move(search), purchaseRequest, mode);
}

TTitlesSearchManager::TTitlesSearchManager(TAPISearchPtr search, bool purchaseRequest, int mode)
    : search_(std::move(search)), purchaseRequest_(purchaseRequest)
{
    HX_ASSERT(search_ != nullptr, "TTitlesSearchManager: no search");
    flavour_ = std::make_unique<TMARCFlag>(MakeMARCFlagConnection(ConnectionOf(*search_)));
    if (mode == 1) {
        search_->GetSearchRequest().SetString(3, "FA");
        search_->GetSearchRequest().SetString(4, "FA");
        search_->GetPresentRequest().SetElementSetName("FA");
    }
}

TTitlesSearchManager::~TTitlesSearchManager() = default;

TConnection* TTitlesSearchManager::GetConnection() const { return ConnectionOf(*search_); }

void TTitlesSearchManager::EnsureExecuted()
{
    if (executed_) return;
    executed_ = true;
    if (flavour_->GetRecordFormat() == kMARCFlagFormatMARC21ISSN) search_->SetWindowCount(30);
    search_->Execute();
}

void TTitlesSearchManager::ClearRecords() { search_->ClearRecords(); }

void TTitlesSearchManager::FetchRange(int start, int count)
{
    if (search_->InErrorState() || start < 1 || count < 1) return;
    search_->SetWindowStart(static_cast<std::uint32_t>(start));
    search_->SetWindowCount(static_cast<std::uint32_t>(count));
    search_->Update();
}

int TTitlesSearchManager::GetCount() { return search_->GetResultCount(); }

TXarRecord* TTitlesSearchManager::GetRecord(int position)
{
    if (position < 1) return nullptr;
    return search_->FindRecord(static_cast<std::uint32_t>(position));
}

void TTitlesSearchManager::RefreshRecord(int position, const std::string& elementSetName)
{
    if (position < 1 || search_->InErrorState()) return;
    if (elementSetName == "FA") {
        search_->GetSearchRequest().SetString(3, "FA");
        search_->GetSearchRequest().SetString(4, "FA");
    }
    search_->Refresh(static_cast<std::uint32_t>(position), elementSetName);
}

bool TTitlesSearchManager::IsTitleList()
{
    if (GetCount() <= 0) return false;
    TXarRecord* first = GetRecord(1);
    if (!first) return true;
    if (TMARCRec* marc = first->GetMARCRecord()) {
        const int kind = marc->GetRecordKind();
        return kind == kRecordKindBib || kind == kRecordKindCommunity || kind == kRecordKindNote;
    }
    return dynamic_cast<TXarDiagRec*>(first) != nullptr;
}

std::string TTitlesSearchManager::GetResultSetName() { return search_->GetSearchRequest().GetString(1); }

std::string TTitlesSearchManager::GetQueryText() { return search_->GetQueryText(); }

int TTitlesSearchManager::GetSearchKind() { return search_->GetSearchKind(); }

void TTitlesSearchManager::Report(const std::string& text)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(GetConnection());
    messages->AddMessage(text);
    messages->ShowIfNotEmpty();
}

void TTitlesSearchManager::ShowResults(bool showFlag)
{
    EnsureExecuted();
    const int count = GetCount();
    if (search_->GetDiagnosticCount() > 0) {
        Report(search_->GetDiagnostic(0)->GetMessage());
        return;
    }
    if (!showFlag) return;
    // A transport failure reaches the windows through the connection; "no
    // hits" would be wrong.
    if (!search_->GetSearchResponse() && search_->InErrorState()) return;
    if (count > 1) {
        switch (GetSearchKind()) {
        case 2:
            GetOPACWindows().ShowHoldingsList(shared_from_this());
            break;
        case 5:
            GetOPACWindows().ShowPatronResults(shared_from_this());
            break;
        default:
            if (IsTitleList())
                ShowList();
            else
                ShowSingle();
        }
    } else if (count > 0) {
        ShowSingle();
    } else {
        Report(GetUnitMessage("TAPISearch", "TASNoHits"));
    }
}

void TTitlesSearchManager::ShowList()
{
    if (flavour_->GetRecordFormat() == kMARCFlagFormatMARC21ISSN)
        GetOPACWindows().ShowISSNListOfTitles(shared_from_this());
    else
        TOPACResultSetForm::Open()->ShowManager(shared_from_this());
}

void TTitlesSearchManager::ShowSingle()
{
    TXarRecord* first = GetRecord(1);
    if (!first) return;
    IOPACRecord* opac = AsOPACRecord(first);
    const int kind = GetSearchKind();
    if (dynamic_cast<TXarRecExt2709*>(first)) {
        GetOPACWindows().ShowPatronRecord(GetConnection(), *first);
    } else if ((kind == 1 || kind == 2) && opac && opac->GetHoldingsCount() == 1) {
        TMARCRec* bibliographic = opac->GetMARCRecord();
        TXarRecord* holdings = opac->GetHoldingsRecord(1);
        TMARCRec* holdingsMarc = holdings ? holdings->GetMARCRecord() : nullptr;
        GetOPACWindows().ShowSerialsCheckIn(GetConnection(), bibliographic ? bibliographic->Clone() : nullptr,
                                            holdingsMarc ? holdingsMarc->Clone() : nullptr);
    } else if (kind == 4) {
        OpenHoldingsOfRecord(*first);
    } else if (kind == 5) {
        OpenPatronOfRecord(*first);
    } else {
        // "FA" is the library server's own element set; a foreign server
        // knows only the standard ones and refuses it.
        RefreshRecord(1, search_->GetConnection().GetServerKind() == 0 ? "FA" : "F");
        // The refetch replaced record 1.
        first = GetRecord(1);
        if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(first)) {
            Report(diagnostic->GetMessage());
            return;
        }
        if (first && flavour_->IsMultiFormat())
            TCatalogingRegistryInterface().SetBibliographicMARCFormatByRecordSyntax(first->GetRecordSyntax());
        GetOPACWindows().ShowRecordView(shared_from_this(), 1);
        if (purchaseRequest_ && first) {
            if (IOPACRecord* refreshed = AsOPACRecord(first))
                if (TMARCRec* bibliographic = refreshed->GetMARCRecord())
                    GetOPACWindows().OpenPurchaseRequest(GetConnection(), *bibliographic);
        }
    }
}

TMARCRec* TTitlesSearchManager::GetMARCRecord(int position)
{
    EnsureExecuted();
    if (GetCount() <= 0) return nullptr;
    TXarRecord* record = GetRecord(position == -1 ? 1 : position);
    if (!record) return nullptr;
    if (IOPACRecord* opac = AsOPACRecord(record)) return opac->GetMARCRecord();
    return dynamic_cast<TMARCRec*>(record);
}

IOPACRecord* TTitlesSearchManager::GetOPACRecord(int position)
{
    EnsureExecuted();
    return AsOPACRecord(GetRecord(position == -1 ? 1 : position));
}

void TTitlesSearchManager::UseBriefElementSets()
{
    search_->GetSearchRequest().SetString(4, "B");
    search_->GetPresentRequest().SetElementSetName("B");
    search_->GetSearchRequest().SetString(3, "B");
}

void TTitlesSearchManager::OpenHoldingsOfRecord(TXarRecord& record)
{
    try {
        IOPACRecord* opac = AsOPACRecord(&record);
        TXarRecord* holdings = opac ? opac->GetHoldingsRecord(1) : nullptr;
        TMARCRec* marc = holdings ? holdings->GetMARCRecord() : nullptr;
        if (!marc) return;
        TConnection* connection = GetConnection();
        HX_ASSERT(connection != nullptr, "TTitlesSearchManager: no connection");
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12104,
                                                   TMARCGeneralAdapter::GetControlNumber(marc));
        GetOPACWindows().ShowHoldingsSearch(connection, std::move(search));
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TTitlesSearchManager::OpenPatronOfRecord(TXarRecord& record)
{
    try {
        TMARCRec* marc = dynamic_cast<TMARCRec*>(&record);
        if (!marc) return;
        GetOPACWindows().ShowPatronByRecordNumber(GetConnection(), TMARCGeneralAdapter::GetControlNumber(marc));
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

}  // namespace halvex
