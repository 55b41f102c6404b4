/*
 * Turns server replies into message windows, records and note chains for the acquisitions windows,
 * and looks up print templates and MARC values. A vendor lookup runs in two steps:
 * StartVendorSearch sends the search and returns without the answer, and the finished search later
 * reaches the window's message dispatch, where TakeVendorRecordFromSearch can take the record and
 * release the search. That routine and GetVendorRecordFromSearch share VendorAtFirst, so both
 * judge a result alike but differ in who owns the record afterwards. Nothing is remembered between
 * calls; the fetching mark of FetchChooserRow lives with its caller.
 */
#include "client/acqz/shared/acq_common_routines.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "client/acqz/shared/acq_msg_disp_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/data_path.h"
#include "utilities/int_unit.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

constexpr const char* kAcqParam = "AcqParam";
constexpr int kAbsentPresentStatus = 5;

std::string AcqText(const char* key) { return GetUnitMessage(kAcqParam, key); }

void AcqBox(const char* key, ui::TMsgDlgType type) { ShowUnitMessage(kAcqParam, key, type, ui::mbOK); }

std::string AmountText(const TCurrencyUnit& amount)
{
    // Without the general data module the amount is still readable, as its value, a blank and the
    // currency code.
    if (GeneralDataModule) return GeneralDataModule->FormatCurrencyUnit(amount);
    return amount.GetValue().ToString() + " " + amount.GetCurrencyCode();
}

std::string Lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for most negative values,
    // which a plain char above 127 can become. Bytes are changed one by one, so a letter of
    // several UTF-8 bytes is not folded as a letter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test has to come first: sizes are unsigned, so a text shorter than the ending would
    // wrap the start position. For "a.utf" and ".utf" the comparison starts at 5 - 4 = 1.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The vendor at the first position, or the box that says why there is none.
TVendorRecord* VendorAtFirst(TAPISearch& search, bool report)
{
    // A search in its error state counts as one without a record. A record found stays in the
    // search, so the pointer returned here must not be freed.
    TXarRecord* found = search.InErrorState() ? nullptr : search.FindRecord(1);
    if (!found) {
        if (report) AcqBox("vendorRecord", ui::TMsgDlgType::mtError);
        return nullptr;
    }
    auto* vendor = dynamic_cast<TVendorRecord*>(found);
    if (!vendor && report) AcqBox("incorrectVendFormat", ui::TMsgDlgType::mtError);
    return vendor;
}

}  // namespace

// A block has two lines per order line, then account and reason, then the amount if there is one,
// then the empty line. Two order lines with an amount give 4 + 2 + 1 + 1 = 8 lines; a failure with
// neither gives 3.
std::vector<std::string> EncumbranceFailureLines(const TXarEncumberExpendRecList& failures)
{
    std::vector<std::string> lines;
    for (int i = 0; i < failures.Count(); ++i) {
        const TXarEncumberExpendRec& failure = *failures.Get(i);
        if (const TXarAcqzOrderLineInfoList* orderLines = failure.GetOrderLines())
            for (int n = 0; n < orderLines->Count(); ++n) {
                lines.push_back(AcqText("POID") + std::to_string(orderLines->Get(n)->GetPOID()));
                lines.push_back(AcqText("POLineNo") + std::to_string(orderLines->Get(n)->GetPOLineNo()));
            }
        lines.push_back(AcqText("AcctId") + failure.GetAcctId());
        lines.push_back(AcqText("FailReason") + failure.GetFailReasonText());
        if (const TCurrencyUnit* amount = failure.GetAmountNeeded())
            lines.push_back(AcqText("AmountNeeded") + AmountText(*amount));
        lines.push_back("");
    }
    return lines;
}

int ShowEncumbranceFailures(const TXarEncumberExpendRecList* failures, bool withYesNo)
{
    // -1 stands for a null list alone; a list that is there but empty still opens the window,
    // without lines.
    if (!failures) return -1;
    auto* form = ui::Create<TAcqMsgDispForm>(&ui::Application(), withYesNo);
    form->AddMessages(EncumbranceFailureLines(*failures));
    // Closing frees the window; the result is read before that.
    return static_cast<int>(form->ShowModal());
}

bool CheckAcqSearchResponse(const TXarSearchResponse& response)
{
    // The status is judged before the count, so a failed search with no hits is reported as failed
    // and not as empty.
    if (!response.GetSearchStatus()) {
        if (response.GetDiagnosticCount() == 0) {
            AcqBox("SearchFailed", ui::TMsgDlgType::mtError);
        } else {
            // This window is shown without waiting, so the function returns false while it is
            // still open.
            auto* form = ui::Create<TMsgDispForm>(&ui::Application());
            for (int i = 0; i < response.GetDiagnosticCount(); ++i)
                form->AddMessage(response.GetDiagnostic(i)->GetMessage());
            form->Show();
        }
        return false;
    }
    const int count = response.GetInteger(1);
    if (count <= 0) {
        AcqBox("NoHits", ui::TMsgDlgType::mtInformation);
        return false;
    }
    if (count >= 2) {
        AcqBox("TooManyHits", ui::TMsgDlgType::mtError);
        return false;
    }
    switch (response.GetInteger(kAbsentPresentStatus)) {
        case 0:
        case 2: return true;
        case 1:
        case 3:
        case 4: AcqBox("PartialResults", ui::TMsgDlgType::mtWarning); return true;
        default: AcqBox("SearchFailed", ui::TMsgDlgType::mtError); return false;
    }
}

TVendorRecord* GetVendorRecordFromSearch(TAPISearchPtr& search, bool report)
{
    if (!search) return nullptr;
    TVendorRecord* vendor = VendorAtFirst(*search, report);
    // The parameter is the caller's own pointer, so a failure leaves it empty there too, and a
    // second call returns nullptr without another box.
    if (!vendor) search.reset();
    return vendor;
}

TPartialPtr<TVendorRecord> TakeVendorRecordFromSearch(TAPISearch* search)
{
    if (!search) return nullptr;
    TPartialPtr<TVendorRecord> vendor;
    // The check comes first because the static_cast below relies on it: the record at position 1
    // has been proved a vendor record. Extraction in turn must precede the release, after which
    // the search may no longer be used.
    if (VendorAtFirst(*search, true)) {
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        vendor.reset(static_cast<TVendorRecord*>(record.release()));
    }
    search->Release();
    return vendor;
}

bool StartVendorSearch(const std::string& vendorIdText, THalvexForm* window)
{
    if (vendorIdText.empty() || !window || !window->GetConnection()) return false;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*window->GetConnection()),
                                                        kVendorDatabase, 1, kUseLocalNumber, vendorIdText);
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    // Ownership leaves the smart pointer here, so the callback has to hand the search on or
    // release it on both of its paths.
    search.release()->ExecuteAndNotify(
        [](TObject* target, TObject* /*connection*/, TAPISearch* done) {
            // The window may have gone while the server answered.
            const auto& forms = ui::Screen().GetForms();
            auto* form = dynamic_cast<THalvexForm*>(target);
            if (form && std::find(forms.begin(), forms.end(), form) != forms.end())
                form->DispatchAPIMessage(form, *done);
            else
                done->Release();
        },
        window);
    return true;
}

std::vector<std::string> FindFilesLike(const std::string& fileName, const std::string& suffix)
{
    std::vector<std::string> found;
    // The name goes in as the caller spells it. The scan below passes over files of that name in
    // whatever case, so it cannot appear twice.
    if (ResolveDataPath(fileName)) found.push_back(fileName);
    const std::string given = Lower(fileName);
    const std::string ending = Lower(suffix);
    const auto seen = [&found](const std::string& lowered) {
        return std::any_of(found.begin(), found.end(),
                           [&lowered](const std::string& name) { return Lower(name) == lowered; });
    };
    for (const std::string& folder : GetDataFolders()) {
        std::vector<std::string> names;
        // With an error code a folder that cannot be opened yields no entries instead of throwing.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_regular_file(error)) continue;
            const std::string name = entry.path().filename().string();
            const std::string lowered = Lower(name);
            if (EndsWith(lowered, ending) && lowered != given && lowered.find(given) != std::string::npos)
                names.push_back(name);
        }
        // Sorting is within one folder and by byte, so "ENG..." precedes "fra...". Folders keep
        // their own order, and a variant present in two of them keeps the place and spelling of
        // the earlier one.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            if (!seen(Lower(name))) found.push_back(name);
    }
    return found;
}

std::string GetTagSubfield(const TMARCTag* tag, char code) { return tag ? tag->GetSubfield(code, 0) : ""; }

std::string GetLocalFieldValue(const TMARCRec& record, const std::string& indicator)
{
    for (int number = 950; number <= 959; ++number)
        for (int occurrence = 0; occurrence < record.CountTags(number); ++occurrence) {
            const TMARCTag* tag = record.FindTag(number, occurrence);
            // Just the field's side is trimmed: an empty indicator therefore asks for fields whose
            // second indicator is blank.
            if (!tag || TStringWizard::TrimSpaces(tag->GetIndicator2()) != indicator) continue;
            std::string text = tag->GetSubfield('a', 0);
            if (!text.empty()) return text;
        }
    return "";
}

void BuildNoteLines(std::unique_ptr<TAcqNoteChain>& chain, const IAcqAttachedNotes* notes, bool flag)
{
    const IAcqNoteList* header = notes ? notes->GetHeaderNotes() : nullptr;
    if (!header || header->GetCount() == 0) {
        FreeNoteLines(chain);
        return;
    }
    // A fresh chain replaces the old one, so notes of an earlier call do not pile up.
    chain = std::make_unique<TAcqNoteChain>();
    for (int i = 0; i < header->GetCount(); ++i) chain->Notes.push_back(header->BuildWireNote(i, flag));
}

void FreeNoteLines(std::unique_ptr<TAcqNoteChain>& chain) { chain.reset(); }

TChooserButtons LayOutChooser(ui::TForm& window, ui::TStringTree& tree, std::function<void()> choose)
{
    tree.OnDblClick = [choose](TObject*) { choose(); };
    auto* ok = new ui::TButton(&window);
    ok->SetName("OKButton");
    ok->SetCaption("OK");
    ok->SetDefault(true);
    // OK gets no modal result, unlike Cancel, so closing the window is left to choose. Both
    // handlers hold their own copy of it and can run after this function has returned.
    ok->OnClick = [choose](TObject*) { choose(); };
    auto* cancel = new ui::TButton(&window);
    cancel->SetName("CancelButton");
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(ui::mrCancel);
    auto& column = window.SetColumnLayout();
    column.Add(&tree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(ok);
    buttons.Add(cancel);
    return {ok, cancel};
}

TXarRecord* FetchChooserRow(TAPISearch* search, int row, int count, ui::TForm& window, ui::TStringTree& tree,
                            bool& fetching)
{
    // Rows count from 0 and positions from 1, so with 30 results row 29 is the last one accepted
    // and asks for position 30.
    if (!search || row < 0 || row >= search->GetResultCount()) return nullptr;
    const auto position = static_cast<std::uint32_t>(row + 1);
    if (!search->FindRecord(position) && !fetching) {
        // The mark is set before anything that may repaint. A nested call then skips the fetch and
        // returns what the search already holds, nullptr for a row still on its way.
        fetching = true;
        window.SetEnabled(false);
        tree.BeginUpdate();
        // The window begins at the wanted row: row 20 with a count of 10 asks for positions 21 to
        // 30.
        search->SetWindowStart(position);
        search->SetWindowCount(static_cast<std::uint32_t>(count));
        search->Update();
        tree.EndUpdate();
        window.SetEnabled(true);
        fetching = false;
    }
    // Looked up again because the fetch may have brought the record; if it did not, the result is
    // nullptr.
    return search->FindRecord(position);
}

}  // namespace halvex
