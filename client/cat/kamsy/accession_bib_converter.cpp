/*
 * Translates the fields of an accession into a MARC record and back, one small builder for each
 * MARC field or pair of fields. CreateRecord and UpdateRecord both end in WriteFields, which runs
 * the builders over the record; ReadRecord runs their reading halves into a fresh set of fields.
 * The builders share no state and meet only in the record. Most hold a fixed wording that the
 * writer produces and the reader searches for, so the two halves must change together. AddReelLink
 * stands apart: it fetches a stored accession, adds a link to a reel and saves it.
 */
#include "client/cat/kamsy/accession_bib_converter.h"

#include <vector>

#include "client/cat/kamsy/accession_bib_physical_medium.h"
#include "client/cat/kamsy/cataloging_source_field_builder.h"
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "utilities/date_time.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace accession_converter {

using kamsy_text::Contains;
using kamsy_text::Trim;
using kamsy_text::WithFullStop;
using kamsy_text::WithoutFullStop;

// A count as a decimal number; 0 when the text has no digits (or too many).
int FirstNumber(const std::string& text)
{
    // Digits are taken until the value passes 100000000. The test comes before the multiplication,
    // so the int cannot overflow: "12345678901" stops after nine digits and gives 123456789.
    const std::string digits = TStringWizard::ExtractFirstNumber(text);
    int value = 0;
    for (char c : digits) {
        if (value > 100000000) return value;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Subfield(const TMARCTag* tag, char code) { return tag ? tag->GetSubfield(code, 0) : std::string(); }

// "The first <number>" written anew: the old field emptied where it stands
// (so a second one stays second), or a new field in tag order.
TMARCTag* RenewFirst(TMARCRec& record, int number, const std::string& indicators)
{
    // Emptying the field matters as much as keeping its place: callers set only the subfields they
    // have values for, and an old one would otherwise survive. The number is padded for a new
    // field, so 8 would become "008". The record keeps ownership of the returned field.
    TMARCTag* tag = record.FindTag(number, 0);
    if (!tag) return record.InsertTag(PadText(std::to_string(number), '0', 3, false), indicators, "");
    while (tag->GetSubfieldCount() > 0) tag->DeleteSubfieldAt(0);
    tag->SetIndicators(indicators);
    return tag;
}

}  // namespace accession_converter

namespace ac = accession_converter;

// ---- 008

void TAccessionBibDateTagBuilder::WriteField(TMARCRec& record, const std::string& dates)
{
    // The first six characters, the date entered, survive an update; today's date is used only
    // when there is no 008 or its data is shorter than that.
    TMARCTag* old = record.FindTag(8, 0);
    std::string entered = old ? old->GetData().substr(0, 6) : std::string();
    if (entered.size() < 6) entered = FormatDateTime("yymmdd", Now());
    std::string data = entered;
    if (!dates.empty()) {
        const std::string first = TStringWizard::ExtractFirstNumber(dates);
        if (!first.empty()) {
            std::string date1;
            if (first.size() == 4) {
                date1 = first;
                data = entered + "s" + first;
            }
            std::string rest = dates;
            // The first number is cut out so that it cannot be found again as the last.
            // "1950-1960" leaves "-1960" and gives "m19501960" after the date entered; "1950"
            // leaves nothing and stays "s1950".
            rest.erase(rest.find(first), first.size());
            const std::string last = TStringWizard::ExtractLastNumber(rest);
            if (last.size() == 4) data = entered + "m" + date1 + last;
        }
    } else {
        data += "b";
    }
    // Cut and padded to exactly 15 characters: six for the date entered, one for the type and four
    // for each of two dates. The fixed tail adds 3 + 17 + 5, which makes the 40 characters of a
    // MARC 21 008.
    data = data.substr(0, 15);
    data.resize(15, ' ');
    data += "xxk" + std::string(17, ' ') + "||| d";
    // The first 008 is written anew where it stands.
    if (old)
        old->SetData(data);
    else
        record.InsertTag("008", "", data);
}

// ---- 245

void TAccessionBibTitleFieldBuilder::WriteField(TMARCRec& record, const IList& titles)
{
    // All 245 fields go first, so an empty title list leaves the record without one. List entries
    // that are not accession titles are passed over.
    record.DeleteTags(245);
    std::vector<std::string> texts;
    for (int i = 0; i < titles.Count(); ++i)
        if (const auto title = Supports<IAccessionBibTitle>(titles.GetItem(i))) texts.push_back(title->GetText());
    if (texts.empty()) return;
    // The second indicator is the count of leading characters to skip in filing, taken from the
    // first title because that one opens subfield a.
    const std::string indicators = "0" + std::to_string(TKamsyMARCAdapter::GetNonfilingCount(texts[0]));
    TMARCTag* tag = record.InsertTag("245", indicators, "");
    std::string a = texts[0];
    if (texts.size() > 1) {
        if (!a.empty() && a.back() == ';')
            TKamsyMARCAdapter::AddFullStop(a);
        else
            a += " ;";
    } else {
        TKamsyMARCAdapter::AddFullStop(a);
    }
    tag->SetSubfield('a', 0, a);
    if (texts.size() < 2) return;
    std::string b;
    for (size_t i = 1; i < texts.size(); ++i) {
        b += texts[i];
        // The separator waits until b holds some text, so empty titles at the front do not produce
        // a leading " ; ". Titles A, B and C give "A ;" in subfield a and "B ; C" with its full
        // stop in b.
        if (i + 1 < texts.size() && !b.empty()) b += " ; ";
    }
    TKamsyMARCAdapter::AddFullStop(b);
    if (!b.empty()) tag->SetSubfield('b', 0, b);
}

void TAccessionBibTitleFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(245, 0);
    std::string a = ac::Subfield(tag, 'a');
    // Subfield b is read only when a has text, as the writer never fills b alone.
    if (a.empty()) return;
    TKamsyMARCAdapter::RemoveFullStop(a);
    TKamsyMARCAdapter::RemoveText(" ;", a);
    fields.AddTitle(ac::Trim(a));
    std::string b = ac::Subfield(tag, 'b');
    if (b.empty()) return;
    TKamsyMARCAdapter::RemoveFullStop(b);
    size_t start = 0;
    // Undoes the joining of the writer: "B ; C" gives B and C, the blanks trimmed. Every semicolon
    // divides, including one inside a title.
    while (true) {
        const size_t end = b.find(';', start);
        fields.AddTitle(ac::Trim(b.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// ---- 260

void TAccessionBibPublicationFieldBuilder::WriteField(TMARCRec& record, const std::string& dates)
{
    // Only the first 260 is removed or rewritten; further ones are left alone. The same dates also
    // go into the 008.
    if (dates.empty()) return record.DeleteTag(260, 0);
    ac::RenewFirst(record, 260, "  ")->SetSubfield('c', 0, ac::WithFullStop(dates));
}

void TAccessionBibPublicationFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* tag = record.FindTag(260, 0)) fields.SetDates(ac::WithoutFullStop(tag->GetSubfield('c', 0)));
}

// ---- 300

void TAccessionBibPhysDescFieldBuilder::WriteField(TMARCRec& record, int reelCount, bool approx)
{
    // A count of zero or less means no statement of extent, so the field goes even when the
    // approximate flag is set. Otherwise 12 gives "12 reel(s)." or "12 reel(s) (approx.).".
    if (reelCount <= 0) return record.DeleteTag(300, 0);
    const std::string a = std::to_string(reelCount) + " reel(s)" + (approx ? " (approx.)" : "") + ".";
    ac::RenewFirst(record, 300, "  ")->SetSubfield('a', 0, a);
}

void TAccessionBibPhysDescFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(300, 0);
    if (!tag) return;
    const std::string a = tag->GetSubfield('a', 0);
    // Text without digits leaves the count at its initial value instead of setting it to 0.
    if (!TStringWizard::ExtractFirstNumber(a).empty()) fields.SetReelCount(ac::FirstNumber(a));
    fields.SetReelCountApprox(ac::Contains(a, "(approx.)"));
}

// ---- 500

void TAccessionBibNoteFieldBuilder::WriteField(TMARCRec& record, const std::string& notes)
{
    if (notes.empty()) return record.DeleteTag(500, 0);
    ac::RenewFirst(record, 500, "  ")->SetSubfield('a', 0, ac::WithFullStop(notes));
}

void TAccessionBibNoteFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const std::string a = ac::Subfield(record.FindTag(500, 0), 'a');
    if (!a.empty()) fields.SetNotes(ac::WithoutFullStop(a));
}

// ---- 520

void TAccessionBibSummaryNoteFieldBuilder::WriteField(TMARCRec& record, int titleCount, bool approx,
                                                      const std::string& description)
{
    // The field stays as long as either part has something to say; with only a description,
    // subfield a is not written at all.
    if (titleCount <= 0 && description.empty()) return record.DeleteTag(520, 0);
    TMARCTag* tag = ac::RenewFirst(record, 520, "  ");
    if (titleCount > 0)
        tag->SetSubfield('a', 0, std::to_string(titleCount) + " title(s)" + (approx ? " (approx.)" : ""));
    if (!description.empty()) tag->SetSubfield('b', 0, ac::WithFullStop(description));
}

void TAccessionBibSummaryNoteFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(520, 0);
    if (!tag) return;
    const std::string a = tag->GetSubfield('a', 0);
    if (!TStringWizard::ExtractFirstNumber(a).empty()) fields.SetTitleCount(ac::FirstNumber(a));
    fields.SetTitleCountApprox(ac::Contains(a, "approx"));
    fields.SetDescription(tag->GetSubfield('b', 0));
}

// ---- 533

void TAccessionBibReproductionNoteFieldBuilder::WriteField(TMARCRec& record, const std::string& copyRequired,
                                                           const std::string& copyIssued)
{
    // A question mark stands for "not stated". The field goes only when neither answer is stated.
    if (copyRequired == "?" && copyIssued == "?") return record.DeleteTag(533, 0);
    TMARCTag* tag = ac::RenewFirst(record, 533, "  ");
    // The counter gives the first stated answer occurrence 0. With no answer for the required
    // copy, the issued one takes that place, which is why the reader tells the two apart by their
    // labels and not by position.
    int next = 0;
    if (copyRequired != "?") tag->SetSubfield('n', next++, "Copy required: " + copyRequired);
    if (copyIssued != "?") tag->SetSubfield('n', next, ac::WithFullStop("Copy issued: " + copyIssued));
}

void TAccessionBibReproductionNoteFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(533, 0);
    if (!tag) {
        fields.SetCopyRequired("?");
        fields.SetCopyIssued("?");
        return;
    }
    const std::string first = tag->GetSubfield('n', 0);
    std::string issued = first;
    // The label is 15 characters long, so finding it also guarantees that substr stays within the
    // text. If it is there, the issued copy is looked for in the second subfield n, otherwise in
    // this one.
    if (ac::Contains(first, "Copy required: ")) {
        fields.SetCopyRequired(ac::Trim(first.substr(15)));
        issued = tag->GetSubfield('n', 1);
    }
    if (!ac::Contains(issued, "Copy issued: ")) {
        fields.SetCopyIssued("?");
        return;
    }
    const std::string text = ac::WithoutFullStop(issued.substr(13));
    // "yes" has to be tested first: "note" itself contains "no", so a text such as "yes (note)"
    // would pass the second test as well. Variants in spacing are thus brought to one fixed form.
    if (ac::Contains(text, "yes") && ac::Contains(text, "note"))
        fields.SetCopyIssued("yes(note)");
    else if (ac::Contains(text, "no") && ac::Contains(text, "note"))
        fields.SetCopyIssued("no(note)");
    else
        fields.SetCopyIssued(ac::Trim(text));
}

// ---- 540

void TAccessionBibTermsNoteFieldBuilder::WriteField(TMARCRec& record, const std::string& specialConditions,
                                                    const std::string& ownersRights)
{
    if (specialConditions.empty() && ownersRights.empty()) return record.DeleteTag(540, 0);
    TMARCTag* tag = ac::RenewFirst(record, 540, "  ");
    // The full stop closes the field, not the subfield: a gets one only when no b follows.
    if (!specialConditions.empty())
        tag->SetSubfield('a', 0, ownersRights.empty() ? ac::WithFullStop(specialConditions) : specialConditions);
    if (!ownersRights.empty()) tag->SetSubfield('b', 0, ac::WithFullStop(ownersRights));
}

void TAccessionBibTermsNoteFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(540, 0);
    if (!tag) return;
    fields.SetSpecialConditions(tag->GetSubfield('a', 0));
    fields.SetOwnersRights(tag->GetSubfield('b', 0));
}

// ---- 541 and 961

void TAccessionBibSourceNoteFieldBuilder::WriteField(TMARCRec& record, const std::string& loanDeposit)
{
    // Returns before the 961 below, so an unstated loan or deposit leaves an existing order type
    // as it is.
    if (loanDeposit == "?") return record.DeleteTag(541, 0);
    ac::RenewFirst(record, 541, "  ")->SetSubfield('c', 0, ac::WithFullStop(loanDeposit));
    TMARCTag* order = record.FindTag(961, 0);
    if (!order) order = record.InsertTag("961", "  ", "");
    // Unlike 541, the 961 is not emptied first, so its other subfields survive. Any wording
    // without "Purchased" counts as a donation.
    order->SetSubfield('m', 0, ac::Contains(loanDeposit, "Purchased") ? "PURCHASE" : "DONATION");
}

void TAccessionBibSourceNoteFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(541, 0);
    fields.SetLoanDeposit(tag ? ac::Trim(ac::WithoutFullStop(tag->GetSubfield('c', 0))) : "?");
}

// ---- 559

void TAccessionBibLocalNoteFieldBuilder::WriteField(TMARCRec& record, const std::string& destination,
                                                    const std::string& tempLocation)
{
    // Every 559 is removed, not just the first, and one is written back if there is a destination
    // or a temporary location.
    record.DeleteTags(559);
    if (destination == "?" && tempLocation.empty()) return;
    TMARCTag* tag = record.InsertTag("559", "  ", "");
    if (destination != "?") tag->SetSubfield('a', 0, "To: " + destination);
    if (!tempLocation.empty()) tag->SetSubfield('b', 0, tempLocation);
}

void TAccessionBibLocalNoteFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(559, 0);
    if (!tag) {
        fields.SetDestination("?");
        fields.SetTempLocation("");
        return;
    }
    std::string a = ac::Trim(tag->GetSubfield('a', 0));
    TKamsyMARCAdapter::RemoveText("To:", a);
    fields.SetDestination(ac::Trim(a));
    fields.SetTempLocation(tag->GetSubfield('b', 0));
}

// ---- 583

void TAccessionBibActionNoteFieldBuilder::WriteField(TMARCRec& record, const std::string& withdrawn,
                                                     const std::string& processed)
{
    // Both notes share one tag and are told apart by the first indicator, 0 for withdrawn and 1
    // for processed. All 583 fields are dropped first, so an answer other than "Yes" is recorded
    // by the absence of its note, which the reader turns back into "No".
    record.DeleteTags(583);
    if (withdrawn == "Yes") record.InsertTag("583", "0 ", "")->SetSubfield('a', 0, "Withdrawn.");
    if (processed == "Yes") record.InsertTag("583", "1 ", "")->SetSubfield('a', 0, "Processed.");
}

void TAccessionBibActionNoteFieldBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* withdrawn = record.FindTagByIndicator1(583, "0", 0)) {
        // A note with the right indicator but other wording sets neither "Yes" nor "No"; the field
        // keeps its initial value.
        if (ac::Trim(withdrawn->GetSubfield('a', 0)) == "Withdrawn.") fields.SetWithdrawn("Yes");
    } else {
        fields.SetWithdrawn("No");
    }
    if (const TMARCTag* processed = record.FindTagByIndicator1(583, "1", 0)) {
        if (processed->GetSubfield('a', 0) == "Processed.") fields.SetProcessed("Yes");
    } else {
        fields.SetProcessed("No");
    }
}

// ---- 960

void TAccessionBibOrderDateTagBuilder::WriteField(TMARCRec& record, TDateTime accessionDate)
{
    // Written once: a record that already has a 960 keeps its date, whatever accession date an
    // update brings.
    if (record.FindTag(960, 0)) return;
    record.InsertTag("960", "  ", "")->SetSubfield('q', 0, FormatDateTime("yyyymmdd", accessionDate));
}

// ---- 787 on the accession

bool TAccessionBibRelationshipFieldBuilder::AddReelLink(const std::string& accessionId, const std::string& reelId,
                                                        const std::string& reelTitle, TConnection* connection)
{
    if (!connection) return false;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    // Held here as well as in the guard below, whose destructor runs on every way out, early
    // returns included.
    const std::shared_ptr<IMessageReporter> messageReporter = messages->GetReporter();
    // A link made without a message leaves no window behind.
    struct TRunEnd {
        std::shared_ptr<IMessageReporter> Messages;
        ~TRunEnd() { TMsgDispForm::FreeIfNotShown(Messages); }
    } runEnd{messageReporter};
    IMessageReporter& reporter = *messageReporter;
    const ISearchConnectionPtr on = SearchConnectionOf(*connection);
    TCommandRecord fetched;
    TRecordSearch search(accessionId, false, "DEFAULT", 12101);
    if (!search.Execute(on, reporter, fetched)) {
        reporter.ShowIfNotEmpty();
        return false;
    }
    TXarRecord* found = fetched.XarRecord();
    // The search can succeed with a record that is not MARC, or with none; both end here without
    // an update.
    TMARCRec* marc = found ? found->GetMARCRecord() : nullptr;
    if (!marc) {
        reporter.ShowIfNotEmpty();
        return false;
    }
    // The link goes into a copy, so the fetched record stays as it came. The copy has its owner
    // set before it is edited and sent, and the update finds its target by the control number that
    // the copy carries.
    TPartialPtr<TMARCRec> copy = marc->Clone();
    copy->SetOwner(connection);
    TMARCTag* link = copy->InsertTag("787", "1 ", "");
    link->SetSubfield('7', 0, "nngm");
    link->SetSubfield('g', 0, "Reel");
    link->SetSubfield('t', 0, reelTitle);
    // The reel is identified by the organisation code in brackets followed by its own number. Each
    // successful call adds a further 787; existing links are not searched.
    link->SetSubfield('w', 0, std::string("(") + kArchiveOrganisationCode + ")" + reelId);
    TRecordESUpdate update(2, copy.get(), TMARCGeneralAdapter::GetControlNumber(copy.get()));
    TCommandRecord saved;
    return update.Execute(on, reporter, saved);
}

// ---- the converter

TPartialPtr<TMARCRec> TAccessionBibConverter::CreateRecord(const IAccessionBibFields& fields)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetSubfieldDelimiter('\\');
    // Positions count from 0 as in the MARC leader, while SetLeaderChar counts from 1, hence the
    // +1 below: position 5 is set as character 6. Positions 0-4 and 12-16 are not set here; in
    // MARC they hold the record length and the base address of the data.
    const struct {
        int Position;  // from 0
        char Value;
    } leader[] = {{5, 'n'},  {6, 'g'},  {7, 'm'},  {8, ' '},  {9, ' '},  {10, '2'}, {11, '2'},
                  {17, '5'}, {18, 'a'}, {19, ' '}, {20, '4'}, {21, '5'}, {22, '0'}, {23, '0'}};
    for (const auto& at : leader) record->SetLeaderChar(at.Position + 1, at.Value);
    WriteFields(*record, fields);
    return record;
}

// The leader is left as it is, and so are fields that no builder touches.
void TAccessionBibConverter::UpdateRecord(TMARCRec& record, const IAccessionBibFields& fields)
{
    record.SetSubfieldDelimiter('\\');
    WriteFields(record, fields);
}

void TAccessionBibConverter::WriteFields(TMARCRec& record, const IAccessionBibFields& fields)
{
    TAccessionBibDescriptionTagBuilder().WriteField(record, *fields.GetFormats(), fields.GetNitrate(),
                                                    fields.GetColour());
    TAccessionBibDateTagBuilder::WriteField(record, fields.GetDates());
    TCatalogingSourceFieldBuilder::Build(record);
    TAccessionBibTitleFieldBuilder::WriteField(record, *fields.GetTitles());
    TAccessionBibPublicationFieldBuilder::WriteField(record, fields.GetDates());
    TAccessionBibPhysDescFieldBuilder::WriteField(record, fields.GetReelCount(), fields.GetReelCountApprox());
    TAccessionBibPhysicalMediumTagBuilder::WriteField(record, *fields.GetFormats());
    // Added only when the record has no 351, so a level entered by someone else is not
    // overwritten.
    if (!record.FindTag(351, 0)) record.InsertTag("351", "  ", "")->SetSubfield('c', 0, "Accession level.");
    TAccessionBibNoteFieldBuilder::WriteField(record, fields.GetNotes());
    TAccessionBibSummaryNoteFieldBuilder::WriteField(record, fields.GetTitleCount(), fields.GetTitleCountApprox(),
                                                     fields.GetDescription());
    TAccessionBibReproductionNoteFieldBuilder::WriteField(record, fields.GetCopyRequired(), fields.GetCopyIssued());
    TAccessionBibTermsNoteFieldBuilder::WriteField(record, fields.GetSpecialConditions(), fields.GetOwnersRights());
    TAccessionBibSourceNoteFieldBuilder::WriteField(record, fields.GetLoanDeposit());
    TAccessionBibActionNoteFieldBuilder::WriteField(record, fields.GetWithdrawn(), fields.GetProcessed());
    TAccessionBibLocalNoteFieldBuilder::WriteField(record, fields.GetDestination(), fields.GetTempLocation());
    TAccessionBibOrderDateTagBuilder::WriteField(record, fields.GetAccessionDate());
}

// Starts from a new set of fields, and several readers leave a value alone when their field is
// absent, so the initial values of TAccessionBibFields show through. The order date builder is not
// called here; since its writer respects an existing 960, reading a record and updating it keeps
// that date.
IAccessionBibFieldsPtr TAccessionBibConverter::ReadRecord(const TMARCRec& record)
{
    auto fields = std::make_shared<TAccessionBibFields>();
    TAccessionBibTitleFieldBuilder::ReadField(*fields, record);
    TAccessionBibPublicationFieldBuilder::ReadField(*fields, record);
    TAccessionBibPhysDescFieldBuilder::ReadField(*fields, record);
    TAccessionBibPhysicalMediumTagBuilder::ReadField(*fields, record);
    TAccessionBibSourceNoteFieldBuilder::ReadField(*fields, record);
    TAccessionBibTermsNoteFieldBuilder::ReadField(*fields, record);
    TAccessionBibNoteFieldBuilder::ReadField(*fields, record);
    TAccessionBibSummaryNoteFieldBuilder::ReadField(*fields, record);
    TAccessionBibReproductionNoteFieldBuilder::ReadField(*fields, record);
    TAccessionBibDescriptionTagBuilder().ReadField(*fields, record);
    TAccessionBibActionNoteFieldBuilder::ReadField(*fields, record);
    TAccessionBibLocalNoteFieldBuilder::ReadField(*fields, record);
    return fields;
}

}  // namespace halvex
