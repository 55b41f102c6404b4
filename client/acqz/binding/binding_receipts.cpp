/*
 * Turns bound copies into customer receipts and hands them as one batch to an installed printer
 * function. The template is asked for once, in the constructor, and both print methods return
 * early when that left no name. Each then walks titles and their copies, builds receipts with
 * MakeReceipt and ends in Print. The saved-list path also uses up the builder's ids as it finds
 * them.
 */
#include "client/acqz/binding/binding_receipts.h"

#include <utility>

#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/output/file_chooser.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

// A local static is built on first use, so a printer can be installed at any point of program
// start; until then it is empty, which Print checks.
TBindingReceiptPrinter& BindingReceiptPrinter()
{
    static TBindingReceiptPrinter printer;
    return printer;
}

}  // namespace

void SetBindingReceiptPrinter(TBindingReceiptPrinter printer) { BindingReceiptPrinter() = std::move(printer); }

void TBoundCopyListBuilder::RemoveCopy(int32_t id)
{
    if (const int index = ids_.IndexOf(id); index >= 0) ids_.Delete(index);
}

// Takes one occurrence per call: from 5, 7, 5 the id 5 can be extracted twice, leaving 7, and a
// third try returns false.
bool TBoundCopyListBuilder::ExtractCopy(int32_t id)
{
    const int index = ids_.IndexOf(id);
    if (index < 0) return false;
    ids_.Delete(index);
    return true;
}

TQelBindingReceiptManager::TQelBindingReceiptManager(int32_t listType, TConnection* connection)
    : listType_(listType), connection_(connection)
{
    auto* chooser = ui::Create<TFileChooser>(&ui::Application());
    chooser->ChooseReceiptTemplate();
    // Copied before the chooser is freed, as the name belongs to it.
    templateName_ = chooser->ChosenFileName;
    ui::TComponent::Free(chooser);
}

std::unique_ptr<TXarQelPrintReceipt> TQelBindingReceiptManager::MakeReceipt(TQelBindingTitleRecord& title,
                                                                           TQelBoundCopyRecord& copy)
{
    std::string participant;
    if (TConnection* connection = BindingConnection(connection_))
        participant = TCirculationParameters(connection).GetLocationName(copy.GetLocation());
    // Covers both a missing connection and a location without a name: location 12 then prints as
    // "12".
    if (participant.empty()) participant = std::to_string(copy.GetLocation());
    // Many neighbouring arguments are strings, so the compiler will not notice two that are
    // swapped.
    auto receipt = TXarQelPrintReceipt::Create(copy.GetBarcode(), title.GetTitle(), std::to_string(title.GetBibId()),
                                               title.GetStandardNumber(), title.GetLCCN(), participant,
                                               title.GetMARCFormat(), title.GetCountry(), listType_ == 1,
                                               copy.GetIssues(), copy.GetVolume(), "");
    receipt->PrintFile = templateName_;
    return receipt;
}

void TQelBindingReceiptManager::Print(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts)
{
    if (receipts.empty() || !BindingReceiptPrinter()) return;
    // Ownership of the receipts passes to the printer function.
    BindingReceiptPrinter()(std::move(receipts), templateName_, BindingConnection(connection_));
}

void TQelBindingReceiptManager::PrintTitleReceipts(const std::vector<TQelBindingTitleRecord*>& titles)
{
    if (templateName_.empty()) return;
    std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts;
    for (TQelBindingTitleRecord* title : titles) {
        if (!title) continue;
        for (auto copies = title->GetBoundCopies(); !copies->IsDone(); copies->Next())
            if (copies->Current()->GetCopyStatus() == 4) receipts.push_back(MakeReceipt(*title, *copies->Current()));
    }
    Print(std::move(receipts));
}

// A cancelled template choice prints nothing here either: the slips have no
// template to print through.
void TQelBindingReceiptManager::PrintBoundCopyReceipts(const std::string& listId, IBoundCopyListBuilder& builder)
{
    if (builder.IsEmpty() || templateName_.empty()) return;
    TBindingListFilterManager lists(connection_);
    lists.SetListId(listId);
    // Returning here leaves the builder untouched, since ids are taken out only in the loops
    // below.
    if (!lists.Search() || lists.GetResults().empty()) return;
    TQelBindingListRecord& list = *lists.GetResults().front();
    std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts;
    // Receipts follow the order of the list, not the order of marking. Both loops stop once the
    // last id is used up. With ids 5, 7, 5 and copies 7, 5, 9, two receipts are made and one 5
    // stays in the builder.
    for (auto titles = list.GetTitles(); !titles->IsDone() && !builder.IsEmpty(); titles->Next()) {
        TQelBindingTitleRecord* title = titles->Current();
        for (auto copies = title->GetBoundCopies(); !copies->IsDone() && !builder.IsEmpty(); copies->Next())
            if (builder.ExtractCopy(copies->Current()->GetBoundCopyId()))
                receipts.push_back(MakeReceipt(*title, *copies->Current()));
    }
    Print(std::move(receipts));
}

}  // namespace halvex
