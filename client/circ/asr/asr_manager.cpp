/*
 * Opens a stack request for a catalogue item in two steps: it settles which record the request is
 * about, then which patron it is for. RequestForItem drives both. It clones the record it was
 * given or lets FetchParentRecord search the server for one, then reuses the remembered patron or
 * runs the modal barcode window through AskForPatron. The barcode window closes with OK only after
 * its search has produced a patron record, which the manager then takes over. The login serial
 * stored with the patron decides whether a later request may reuse it.
 */
#include "client/circ/asr/asr_manager.h"

#include <charconv>
#include <exception>

#include "client/cat/items/holdings_search.h"
#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_request_form.h"
#include "client/circ/asr/asr_services.h"
#include "client/circ/circ_modules.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/data_modules.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/logger.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kPatronInfoSyntax = "1.2.840.10003.5.1000.24.31";
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";
// Element numbers in the item record. Element 31 says which kind of record the parent is (one of
// the two values below) and element 32 holds its id.
constexpr int kParentType = 31, kParentId = 32;
constexpr int kBibRecordType = 101, kHoldingsRecordType = 104;
constexpr int kUseBibRecordNumber = 12101, kUseHoldingsRecordNumber = 12104;

// A null record and a missing field both give an empty string, so callers need no check of their
// own.
std::string FirstSubfieldA(const TMARCRec* record, int tag)
{
    const TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
    return field ? field->GetSubfield('a', 0) : std::string();
}

// Accepts only text that is a number from its first character to its last: "101" gives 101, while
// "101 ", "+101", an empty string and a value too large for 32 bits all give -1. Since -1 matches
// neither parent type, FetchParentRecord needs no separate error path.
int32_t NumberOf(const std::string& text)
{
    int32_t value = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty() ? value : -1;
}

std::string UseExistingPatronText()
{
    if (CircPrintStringsModule) return CircPrintStringsModule->GetText("UseExistingPatron");
    // Before program start has made the module: one for the text alone.
    auto* module = Create<TCircPrintStringsModule>(&Application());
    // Held in a string of its own, because the module is freed before the text is returned.
    const std::string text = module->GetText("UseExistingPatron");
    TComponent::Free(module);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- Patron window

TASRRequestPatronInfoForm::TASRRequestPatronInfoForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("ASRRequestPatronInfoForm");
    asr_dialog::Start(*this, "Enter Patron Info For Stack Request", 320, 120);
    UserInstructions = asr_dialog::Label(this, "UserInstructions", "Enter a valid patron barcode. ");
    BarcodeLabel = asr_dialog::Label(this, "BarcodeLabel", "Patron Barcode:");
    BarcodeEdit = new TMaskEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    BarcodeLabel->SetFocusControl(BarcodeEdit);
    // Enter, Down and Tab all mean OK here, so the field takes them itself.
    BarcodeEdit->SetWantDialogKeys(true);
    OKButton = asr_dialog::Button(this, "OKButton", "OK", asr_dialog::TRole::Default);
    CancelBtn = asr_dialog::Button(this, "CancelBtn", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    ValidPatronBarcode = new TMessageString(this, "ValidPatronBarcode", "Please enter a valid patron barcode");
    IncorrectHits = new TMessageString(this, "IncorrectHits", "Sorry, an incorrect number of results were returned.");
    auto& column = SetColumnLayout();
    column.Add(UserInstructions);
    column.AddForm().AddRow(BarcodeLabel, BarcodeEdit);
    asr_dialog::AddButtonRow(column, {OKButton, CancelBtn});
    BarcodeEdit->Clear();
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    BarcodeEdit->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        BarcodeEditKeyDown(sender, key, shift);
    };
    OnShow = [this](TObject*) { SetActiveControl(BarcodeEdit); };
    SetConnection(connection);
}

TASRRequestPatronInfoForm::~TASRRequestPatronInfoForm() = default;

// Moves the record out of the window, so any test of GetPatronRecord has to come before this call.
TPartialPtr<TMARCRec> TASRRequestPatronInfoForm::TakePatronRecord() { return std::move(patron_); }

void TASRRequestPatronInfoForm::BarcodeEditKeyDown(TObject* sender, TKey& key, TShiftState shift)
{
    // Combinations with Ctrl or Alt are left alone, as is Shift+Tab below, so that they keep their
    // usual meaning.
    if (shift & (ssCtrl | ssAlt)) return;
    if (key == vk::Return || key == vk::Down || (key == vk::Tab && !(shift & ssShift))) {
        key = 0;
        OKButtonClick(sender);
    } else if (key == vk::Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

void TASRRequestPatronInfoForm::OKButtonClick(TObject*)
{
    const std::string barcode = BarcodeEdit->GetText();
    if (barcode.empty()) {
        MessageDlg(GetFormMessage(this, ValidPatronBarcode), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Stored before the search, so a barcode is kept even when no patron is found. Success is
    // therefore judged by the patron record and not by the barcode.
    barcode_ = barcode;
    TConnection* connection = StackConnection(GetConnection());
    if (!connection) return;
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection), ":PATINFO", barcode,
                                                      kCircUsePatronBarcode, kPatronInfoSyntax);
    search->Execute();
    if (search->Failed()) {
        PlayAsteriskSound();
        search->ShowErrors();
        return;
    }
    // Exactly one hit is accepted. None or several fall through to the IncorrectHits message, and
    // the window stays open for another try.
    if (search->GetResultCount() == 1) {
        // Another kind of record leaves the window open.
        if (const auto* iso = dynamic_cast<const TXarRecExt2709*>(search->FindRecord(1))) {
            patron_ = TMARCRecFactory::CreateRecord(iso->RecordData(), kMARC21Syntax);
            if (patron_) SetModalResult(mrOk);
        }
        return;
    }
    PlayAsteriskSound();
    MessageDlg(GetFormMessage(this, IncorrectHits), TMsgDlgType::mtError, mbOK);
}

// ---------------------------------------------------------------- Manager

void TASRManager::Forget()
{
    login_ = 0;
    patronBarcode_.clear();
    patronName_.clear();
    patron_.reset();
    record_.reset();
}

// Expects a connection already passed through StackConnection, as the callers here do. The name
// must be filled too, so a patron whose record has no field 100 subfield a is asked for again at
// the next request.
bool TASRManager::Remembered(TConnection* connection) const
{
    return connection && login_ == connection->GetLoginSerial() && !patronName_.empty();
}

std::string TASRManager::GetPatronName(TConnection* connection) const
{
    return Remembered(StackConnection(connection)) ? patronName_ : std::string();
}

std::string TASRManager::GetPatronBarcode(TConnection* connection) const
{
    return Remembered(StackConnection(connection)) ? patronBarcode_ : std::string();
}

// Type 101 is looked up by a term search in the default database, type 104 by a holdings search.
// Any other type leaves record_ empty, as RequestForItem has just reset it.
void TASRManager::FetchParentRecord(const TXarOvelItemRecord& item, TConnection* connection)
{
    const int32_t type = NumberOf(item.GetElementText(kParentType));
    const std::string id = item.GetElementText(kParentId);
    if (!connection || (type != kBibRecordType && type != kHoldingsRecordType)) return;
    // A title that cannot be fetched leaves the request window's details
    // empty; the request itself needs only the item.
    try {
        TAPISearchPtr search =
            type == kBibRecordType
                ? TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 1,
                                               kUseBibRecordNumber, id)
                : TAPIHoldingsSearch::CreateSearch(*connection, id, kUseHoldingsRecordNumber, 1);
        if (type == kBibRecordType) search->GetSearchRequest().SetString(3, "B I1");
        search->Execute();
        if (search->Failed() || search->GetResultCount() < 1) return;
        TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
        auto* opac = dynamic_cast<IOPACRecord*>(found.get());
        // The MARC record is reached through found, which goes away at the end of this block, so a
        // clone is kept.
        if (TMARCRec* marc = opac ? opac->GetMARCRecord() : nullptr) record_ = marc->Clone();
    } catch (const std::exception& error) {
        GetLogger().Log("stack request: the record of item %s was not fetched: %s\n", id.c_str(), error.what());
    }
}

// Needs a non-null connection. On false the remembered patron is untouched, so cancelling the
// window does not lose the previous one.
bool TASRManager::AskForPatron(TConnection* connection)
{
    auto* form = new TASRRequestPatronInfoForm(&Application(), connection);
    asr_dialog::TFreed<TASRRequestPatronInfoForm> freed{form};
    if (form->ShowModal() == mrCancel || !form->GetPatronRecord()) return false;
    login_ = connection->GetLoginSerial();
    patronBarcode_ = form->GetBarcode();
    patron_ = form->TakePatronRecord();
    // Read from patron_, so it must follow the move above.
    patronName_ = FirstSubfieldA(patron_.get(), 100);
    return true;
}

// A given marcRecord wins over the item's parent. With neither, the request goes on without a
// record.
void TASRManager::RequestForItem(const TMARCRec* marcRecord, const TXarOvelItemRecord* itemRecord,
                                 TConnection* connection)
{
    connection = StackConnection(connection);
    if (!connection) return;
    record_.reset();
    if (marcRecord) record_ = marcRecord->Clone();
    else if (itemRecord) FetchParentRecord(*itemRecord, connection);

    if (!Remembered(connection)) {
        // What was kept for another login must not reach this one.
        patronBarcode_.clear();
        // Emptying the name is enough to make Remembered false, so login_ can keep its old value
        // until AskForPatron replaces it.
        patronName_.clear();
        patron_.reset();
        if (!AskForPatron(connection)) return;
    } else if (MessageDlg(UseExistingPatronText() + patronName_, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) {
        // Answering No and then cancelling opens no request, but the old patron stays remembered
        // and is offered again next time.
        if (!AskForPatron(connection)) return;
    }
    // The patron and the record are passed as plain pointers and stay owned by the manager. Forget
    // or the next request can release them.
    ShowNewStackRequestForm(patronBarcode_, patron_.get(), itemRecord, record_.get(), connection);
}

}  // namespace halvex
