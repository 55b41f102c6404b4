/*
 * Walks the claims of a data set in their given order and writes a letter for each run of
 * neighbouring claims with one vendor. GenerateBody moves index_, and the field lookups read the
 * current claim through it, so they work only while it points at a valid claim. The base class
 * keeps the frame of head, body and signature, while the two subclasses supply the record type,
 * the language and the field texts. At the end the letter count goes to a window, named by the
 * data set or found among the open ones.
 */
#include "client/output/letters/claim_letters.h"

#include <algorithm>
#include <utility>

#include "client/output/letters/acqz_letter_services.h"
#include "client/output/letters/acqz_letter_texts.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/formatters/pse_formatter.h"
#include "platform/ui/dialogs.h"

namespace halvex {
namespace {

enum : int32_t { kClaimMonograph = 0, kClaimSerial = 1, kClaimMultiVolume = 5 };
constexpr int32_t kEntryStatusLeftOut = 7;

// Built on first use and shared by the whole process. The list borrows its windows: one must be
// removed before it is destroyed, since ReportLetterCount calls through the stored pointer.
std::vector<std::pair<std::string, IClaimLetterCountReceiver*>>& OpenClaimWindows()
{
    static std::vector<std::pair<std::string, IClaimLetterCountReceiver*>> windows;
    return windows;
}

std::string ClaimMessage(const std::string& key, const std::string& text)
{
    return letter_text::Message("NewMessages", key, text);
}

const IClaimLetterData* ClaimDataOf(const TExportDataSet& dataSet) { return dynamic_cast<const IClaimLetterData*>(&dataSet); }

}  // namespace

void AddOpenClaimWindow(const std::string& className, IClaimLetterCountReceiver* window)
{
    // Removing first keeps a window in the list once; adding it again under another class moves it
    // to the end with the new name.
    RemoveOpenClaimWindow(window);
    OpenClaimWindows().emplace_back(className, window);
}

void RemoveOpenClaimWindow(IClaimLetterCountReceiver* window)
{
    auto& windows = OpenClaimWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const auto& w) { return w.second == window; }),
                  windows.end());
}

// --- the shared frame ---

int TClaimLetterGenerator::GetClaimCount() const
{
    // A data set that is no record list counts as empty, so the loop in GenerateBody never reaches
    // ClaimAt, whose reference cast would throw.
    const auto* list = dynamic_cast<const TExportRecordList*>(GetDataSet());
    return list ? list->GetRecordCount() : 0;
}

IVendorRecord* TClaimLetterGenerator::VendorOf(IClaimRecord& claim) const
{
    // nullptr covers both a data set without claim data and an unknown vendor; GenerateBody leaves
    // such a claim out of the letters.
    const IClaimLetterData* data = ClaimDataOf(*GetDataSet());
    return data ? data->FindClaimVendor(claim.GetVendorId()) : nullptr;
}

IClaimInfo* TClaimLetterGenerator::FirstEntry(IClaimRecord& claim) const
{
    const std::vector<IClaimInfo*> entries = claim.GetClaimEntries();
    return entries.empty() ? nullptr : entries.front();
}

std::string TClaimLetterGenerator::EntryPublication(IClaimInfo* entry) const
{
    if (!entry) return std::string();
    return entry->GetPublicationPart1() + " " + entry->GetPublicationPart2() + " " + entry->GetPublicationPart3();
}

// A known name with an empty value returns an empty string, not nullopt, so the callers stop there
// instead of trying their own names.
std::optional<std::string> TClaimLetterGenerator::SharedEntryField(const std::string& name, IClaimInfo& entry) const
{
    if (name == "LCCN") return entry.GetNationalControlNumber();
    if (name == "ISSN/ISBN") return entry.GetStandardNumber();
    if (name == "PublisherNumber") return entry.GetPublisherNumber();
    if (name == "Series") return entry.GetSeries();
    if (name == "EditionStatement") return entry.GetEditionStatement();
    if (name == "PublicationStatement") return EntryPublication(&entry);
    return std::nullopt;
}

std::string TClaimLetterGenerator::VendorNotes(IClaimRecord& claim) const
{
    IVendorRecord* vendor = VendorOf(claim);
    const std::string notes = vendor ? letter_text::NotesText(vendor->GetPrintNoteTexts(2), " ") : std::string();
    // NotesText trims the joined notes, so notes made of blanks alone become empty and the label
    // is dropped with them.
    return notes.empty() ? notes : ClaimMessage("ClaimsNote", "Claims Note:") + notes;
}

std::string TClaimLetterGenerator::ReasonText(IClaimRecord& claim) const
{
    IAcqzLetterServices* services = GetAcqzLetterServices();
    return services ? services->GetClaimReasonText(GetDataSet()->GetConnection(), claim.GetReason()) : std::string();
}

// Reads the claim at index_ to pick the language, so index_ must already stand on the letter's
// first claim. An empty language becomes ENG, and the English template is also handed over as the
// fallback.
std::unique_ptr<TAcqzFileParser> TClaimLetterGenerator::CreateParser()
{
    IClaimRecord* claim = index_ < GetClaimCount() ? ClaimAt(index_) : nullptr;
    std::string language = claim ? LanguageOf(*claim) : std::string();
    if (language.empty()) language = "ENG";
    return std::make_unique<TAcqzNormalFileParser>(TemplatePath(language, "PrintClaim.utf"), false, false,
                                                   TemplatePath("ENG", "PrintClaim.utf"));
}

void TClaimLetterGenerator::GenerateBody()
{
    // CreateParser depends on index_, which may still hold the end position of an earlier run.
    index_ = 0;
    TCustomAcqzFormatGenerator::GenerateBody();
    letterCount_ = 0;
    letterOpen_ = false;
    bool active = false;
    const int count = GetClaimCount();
    for (index_ = 0; index_ < count && GetFormatter()->IsActive(); ++index_) {
        // Taken once, after the base class has run: without a parser at the start no claim is
        // written, though the loop still runs and a count of 0 is reported.
        if (index_ == 0) active = Parser != nullptr;
        IClaimRecord* claim = ClaimAt(index_);
        if (!active || !claim || !VendorOf(*claim)) continue;
        IClaimRecord* before = index_ > 0 ? ClaimAt(index_ - 1) : nullptr;
        // The comparison is with the record directly before, so the claims must arrive in vendor
        // order: vendors 5, 5, 7, 5 make three letters. The letterOpen_ test below also starts a
        // letter when the vendor id happens to equal the -1 used for no predecessor.
        const int32_t previousVendor = before ? before->GetVendorId() : -1;
        if (claim->GetVendorId() != previousVendor || !letterOpen_) StartLetter();
        WriteClaimBody(*claim);
        UpdateProgress();
    }
    // Every letter is signed, also one whose last claims were left out.
    if (letterOpen_) WriteSignature();
    ReportLetterCount();
}

void TClaimLetterGenerator::StartLetter()
{
    // The previous letter is signed before the page break and while its own parser is still in
    // place; the new parser replaces it only afterwards.
    if (letterOpen_) {
        WriteSignature();
        GetFormatter()->NewPage();
        letterOpen_ = false;
    }
    Parser = CreateParser();
    if (Parser) WriteLetterHead();
}

void TClaimLetterGenerator::WriteLetterHead()
{
    IClaimRecord& claim = *ClaimAt(index_);
    WriteHeader();
    WriteVendor(VendorOf(claim), 3);
    // A fallback parser means English text, so the date follows it rather than the claim's
    // language.
    WriteDate(Parser->UsedFallback ? std::string("ENG") : LanguageOf(claim), 0);
    // Tests the whole data set, not this letter: two claims for two vendors give two letters,
    // neither with a claim number.
    if (GetClaimCount() == 1) WriteEntityNumber(claim.GetClaimId(), std::string());
    WriteSalutation();
    // The first claim of the letter decides on headings for all claims in it.
    if (WritesHeadings(claim)) WriteColumnHeadings(Parser->TableColumns, false);
    ++letterCount_;
    letterOpen_ = true;
}

void TClaimLetterGenerator::ReportLetterCount()
{
    const IClaimLetterData* data = ClaimDataOf(*GetDataSet());
    IClaimLetterCountReceiver* receiver = data ? data->GetLetterCountReceiver() : nullptr;
    // The data set's own window wins. Otherwise the classes are tried in order and, within one
    // class, the window added first.
    if (!receiver)
        for (const std::string& className : CountWindowClasses()) {
            for (const auto& [name, window] : OpenClaimWindows())
                if (name == className) {
                    receiver = window;
                    break;
                }
            if (receiver) break;
        }
    if (receiver) {
        receiver->SetLettersGenerated(letterCount_);
        return;
    }
    // Reached after the whole body has been written; Abort then ends the output, unless the
    // formatter has already stopped.
    ui::MessageDlg("Unable to execute transmission: parent form has been closed. Please try to transmit again.",
                   ui::TMsgDlgType::mtError, ui::mbOK);
    if (GetFormatter()->IsActive()) GetFormatter()->Abort();
}

// --- acquisitions claims ---

std::string TAcqzClaimGenerator::GetFormatName() const { return ClaimMessage("AcqClaim", "Acquisitions Claim"); }

bool TAcqzClaimGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    const IClaimLetterData* data = ClaimDataOf(dataSet);
    return data && !data->HoldsSerialClaims() && dynamic_cast<const TExportRecordList*>(&dataSet);
}

IClaimRecord* TAcqzClaimGenerator::ClaimAt(int index) const
{
    // nullptr when the record is of another kind; GenerateBody then skips it.
    return dynamic_cast<IAcqzClaimRecord*>(dynamic_cast<const TExportRecordList&>(*GetDataSet()).GetRecord(index));
}

std::string TAcqzClaimGenerator::LanguageOf(IClaimRecord& claim) const
{
    return dynamic_cast<IAcqzClaimRecord&>(claim).GetLanguage();
}

bool TAcqzClaimGenerator::WritesHeadings(IClaimRecord& claim) const
{
    // Other kinds, multi-volume orders among them, print their claims without column headings.
    const int32_t kind = dynamic_cast<IAcqzClaimRecord&>(claim).GetOrderKind();
    return kind == kClaimMonograph || kind == kClaimSerial;
}

std::vector<std::string> TAcqzClaimGenerator::CountWindowClasses() const
{
    return {"TClaimRequestForm", "TClaimsForm"};
}

void TAcqzClaimGenerator::WriteClaimBody(IClaimRecord& claim)
{
    auto& acq = dynamic_cast<IAcqzClaimRecord&>(claim);
    const auto rows = [this](IClaimInfo* entry) {
        return [this, entry](const std::string& name) { return GetFieldText(name, entry); };
    };
    const int32_t kind = acq.GetOrderKind();
    // A claim on a whole order. Kinds 2 to 4 write a single block from the first entry; the other
    // kinds write a row per entry. If all entries are left out, nothing is written, yet the letter
    // head already stands.
    if (acq.GetOrderId() > 0 && !acq.IsLineClaim()) {
        if (kind == 2 || kind == 3 || kind == 4) {
            WriteRowFields(Parser->TableRows, rows(FirstEntry(claim)));
            return;
        }
        for (IClaimInfo* entry : claim.GetClaimEntries()) {
            if (entry->GetLineStatus() == kEntryStatusLeftOut || entry->GetCopyNumber() <= 0) continue;
            WriteTableRow(rows(entry));
            WriteRowFields(Parser->TableRows, rows(entry));
        }
        return;
    }
    // The claim's first entry; a claim without one writes empty fields.
    WriteTableRow(rows(FirstEntry(claim)));
    WriteRowFields(Parser->TableRows, rows(FirstEntry(claim)));
}

std::string TAcqzClaimGenerator::GetFieldText(const std::string& name, IClaimInfo* entry)
{
    auto& claim = dynamic_cast<IAcqzClaimRecord&>(*ClaimAt(index_));
    const std::string order = claim.GetOrderNumber().empty() ? std::to_string(claim.GetOrderId()) : claim.GetOrderNumber();
    const int32_t kind = claim.GetOrderKind();
    // Kinds outside 0, 1 and 5 answer COGDescription alone; every other field stays blank. With an
    // entry the text is built from its parts, without one it is the claim's description on one
    // line, as in "POID: 812:  ten maps".
    if (kind != kClaimMonograph && kind != kClaimSerial && kind != kClaimMultiVolume) {
        if (name != "COGDescription") return std::string();
        std::string what;
        if (!claim.GetClaimEntries().empty() && entry)
            what = entry->GetTitle() + " " + entry->GetAuthor() + " " + EntryPublication(entry) + " " + entry->GetSeries();
        else
            what = letter_text::OneLine(claim.GetDescription());
        return "POID: " + order + ":  " + what;
    }
    if (name == "VendorNotes") return VendorNotes(claim);
    if (name == "Reason") return ReasonText(claim);
    // Gives "PO: 812, Line: 3" with the default messages; a line number of 0 or less drops the
    // part from the comma on.
    if (name == "Description") {
        std::string text = ClaimMessage("POID", "PO:") + " " + order;
        if (entry && entry->GetOrderLineNumber() > 0)
            text += ", " + ClaimMessage("POLineNumber", "Line:") + " " + std::to_string(entry->GetOrderLineNumber());
        return text;
    }
    // The fields above need no entry, so a claim without entries still prints its reason, notes
    // and order.
    if (!entry) return std::string();
    if (const std::optional<std::string> text = SharedEntryField(name, *entry)) return *text;
    if (name == "Title") return entry->GetTitle();
    if (name == "Author") return entry->GetAuthor();
    if (name == "CopyNo") return std::to_string(entry->GetCopyNumber());
    if (name == "VendorTitleID") return entry->GetVendorTitleId();
    if (name == "ISSNTag") return entry->GetISSNTag();
    if (name == "UniformTitleTag") return entry->GetUniformTitleTag();
    return std::string();
}

// --- serial claims ---

std::string TSerialClaimGenerator::GetFormatName() const { return ClaimMessage("SerialClaim", "Serials Claim"); }

bool TSerialClaimGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    const IClaimLetterData* data = ClaimDataOf(dataSet);
    return data && data->HoldsSerialClaims() && dynamic_cast<const TExportRecordList*>(&dataSet);
}

IClaimRecord* TSerialClaimGenerator::ClaimAt(int index) const
{
    return dynamic_cast<ISerialClaimRecord*>(dynamic_cast<const TExportRecordList&>(*GetDataSet()).GetRecord(index));
}

std::string TSerialClaimGenerator::LanguageOf(IClaimRecord& claim) const
{
    IVendorRecord* vendor = VendorOf(claim);
    return vendor ? vendor->GetLanguage() : std::string();
}

std::vector<std::string> TSerialClaimGenerator::CountWindowClasses() const
{
    // Searched in this order, so the last two classes take the count only when no window of the
    // first two is open.
    return {"TClaimRequestForm", "TClaimsForm", "TQelBulkClaimsForm", "TEDIFACTTrackerForm"};
}

void TSerialClaimGenerator::WriteClaimBody(IClaimRecord& claim)
{
    // One row per claim, whatever number of entries it has; issue, copy number and number of
    // copies come from the claim itself.
    IClaimInfo* entry = FirstEntry(claim);
    const auto lookup = [this, entry](const std::string& name) { return GetFieldText(name, entry); };
    WriteTableRow(lookup);
    WriteRowFields(Parser->TableRows, lookup);
}

std::string TSerialClaimGenerator::GetFieldText(const std::string& name, IClaimInfo* entry)
{
    auto& claim = dynamic_cast<ISerialClaimRecord&>(*ClaimAt(index_));
    if (name == "Description") return claim.GetIssue();
    if (name == "CopyNo") return claim.GetCopyNumber() > 0 ? std::to_string(claim.GetCopyNumber()) : std::string();
    if (name == "VendorNotes") return VendorNotes(claim);
    if (name == "Reason") return ReasonText(claim);
    if (name == "NumberOfCopies") return std::to_string(claim.GetNumberOfCopies());
    // Title and the two tags come from the claim's first entry, even if the caller passes another
    // entry or none.
    IClaimInfo* first = FirstEntry(claim);
    if (name == "Title") return first ? first->GetTitle() : std::string();
    if (name == "ISSNTag") return first ? first->GetISSNTag() : std::string();
    if (name == "UniformTitleTag") return first ? first->GetUniformTitleTag() : std::string();
    if (!entry) return std::string();
    if (const std::optional<std::string> text = SharedEntryField(name, *entry)) return *text;
    if (name == "Author") return entry->GetAuthor();
    if (name == "VendorTitleID") return entry->GetVendorTitleId();
    if (name == "TechnicalReportNumber") return entry->GetTechnicalReportNumber();
    if (name == "HoldingsASN") return letter_text::Join(entry->GetHoldingsTexts(), ", ");
    return std::string();
}

}  // namespace halvex
