/*
 * Turns a reel's fields into a MARC 21 record and back. The builders here each look after one tag:
 * WriteField mostly deletes the stored fields of its tag and writes them anew, and ReadField takes
 * off the prefixes and full stops the writer put on. CreateRecord and UpdateRecord share
 * WriteDescription and differ in how they treat the location and the accession link. A tag's
 * writer and reader have to change together, or stored records no longer read back. "?" stands for
 * an unknown status, timecode or preservation state.
 */
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/reel_bib_converter.h"

#include <vector>

#include "client/cat/kamsy/cataloging_source_field_builder.h"
#include "client/cat/kamsy/reel_bib_description_builders.h"
#include "client/cat/kamsy/reel_bib_description_field_builder.h"
#include "client/cat/kamsy/title_bib_relationship_field_builder.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace reel_converter {

using kamsy_text::Contains;
using kamsy_text::LinkPrefix;
using kamsy_text::Trim;
using kamsy_text::Without;
using kamsy_text::WithFullStop;
using kamsy_text::WithoutFullStop;

// ReadField knows this note by its whole text, full stop included. With a new wording, the notes
// in stored records would be read as free notes.
constexpr const char* kDerivedNote = "Running time derived from footage.";
constexpr const char* kTimecodeNote = "Timecode: ";

// The lines of a memo's text, whichever line ends it uses.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= gives an empty text one empty line, and a text ending in a line break a last empty
    // one. The 500 writer skips such blank lines.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Gives the first field of the tag with this first indicator, or null. FindTag returns null past
// the last field, which ends the loop; a field with an empty indicator is passed over.
const TMARCTag* FirstWithIndicator1(const TMARCRec& record, int number, char indicator)
{
    for (int i = 0; const TMARCTag* tag = record.FindTag(number, i); ++i) {
        const std::string first = tag->GetIndicator1();
        if (!first.empty() && first[0] == indicator) return tag;
    }
    return nullptr;
}

}  // namespace reel_converter

namespace rc = reel_converter;

// ---- 351

void TReelBibOrganizationFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& /*fields*/)
{
    // Written only when the record has no 351, so an update neither repeats the field nor replaces
    // a stored one.
    if (!record.FindTag(351, 0)) record.InsertTag("351", "  ", "")->SetSubfield('c', 0, "Reel level.");
}

// ---- 500

void TReelBibNoteFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTags(500);
    const auto note = [&](const std::string& text) { record.InsertTag("500", "  ", "")->SetSubfield('a', 0, text); };
    if (fields.GetDerivedFromFootage()) note(rc::kDerivedNote);
    // One note a line, so that every note of a stored record comes back.
    for (const std::string& line : rc::Lines(fields.GetNotes()))
        if (!rc::Trim(line).empty()) note(rc::WithFullStop(line));
    // A blank timecode and "?" both mean no note; the reader starts from "?" and keeps it when it
    // finds none.
    const std::string timecode = rc::Trim(fields.GetTimecode());
    if (!timecode.empty() && timecode != "?") note(rc::kTimecodeNote + rc::WithFullStop(timecode));
}

void TReelBibNoteFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    fields.SetTimecode("?");
    std::string notes;
    bool any = false;
    for (int i = 0; const TMARCTag* tag = record.FindTag(500, i); ++i) {
        const std::string text = tag->GetSubfield('a', 0);
        if (text == rc::kDerivedNote) {
            // The flag is only ever raised here. Without the note it stays as the fields object
            // had it.
            fields.SetDerivedFromFootage(true);
        } else if (rc::Contains(text, rc::kTimecodeNote)) {
            fields.SetTimecode(rc::WithoutFullStop(rc::Without(text, rc::kTimecodeNote)));
        } else {
            // The line break depends on any, not on notes being empty, so a first note without
            // text still counts as a line. "Scratched." and "Faded." come back as "Scratched" and
            // "Faded" on two lines.
            notes += (any ? "\n" : "") + rc::WithoutFullStop(text);
            any = true;
        }
    }
    if (any) fields.SetNotes(notes);
}

// ---- 556

void TReelBibInfoNoteFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    // The old field goes before the test, so that emptying the shotlist removes the 556.
    record.DeleteTags(556);
    if (fields.GetShotlist().empty()) return;
    record.InsertTag("556", "8 ", "")->SetSubfield('a', 0, "Shotlist: " + rc::WithFullStop(fields.GetShotlist()));
}

void TReelBibInfoNoteFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* tag = record.FindTag(556, 0))
        fields.SetShotlist(rc::WithoutFullStop(rc::Without(tag->GetSubfield('a', 0), "Shotlist: ")));
}

// ---- 562: only "?" is no status; an empty one is written.

void TReelBibIdNoteFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTags(562);
    const bool burnt = fields.GetBurntInTimecode();
    const std::string reel = fields.GetReelStatus(), production = fields.GetProductionStatus();
    if (!burnt && reel == "?" && production == "?") return;
    TMARCTag* tag = record.InsertTag("562", "  ", "");
    if (burnt) tag->SetSubfield('a', 0, "Burnt-in timecode");
    if (reel != "?") tag->SetSubfield('b', 0, reel);
    if (production != "?") tag->SetSubfield('c', 0, rc::WithFullStop(production));
}

void TReelBibIdNoteFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    fields.SetBurntInTimecode(false);
    fields.SetReelStatus("?");
    fields.SetProductionStatus("?");
    const TMARCTag* tag = record.FindTag(562, 0);
    if (!tag) return;
    // The presence of $a carries the flag; its text is not looked at.
    fields.SetBurntInTimecode(tag->CountSubfields('a') > 0);
    if (const std::string reel = rc::Trim(tag->GetSubfield('b', 0)); !reel.empty()) fields.SetReelStatus(reel);
    std::string production = rc::Trim(tag->GetSubfield('c', 0));
    // Text holding both words is folded into one value: "Tx release print." becomes "Tx print".
    if (rc::Contains(production, "Tx") && rc::Contains(production, "print")) production = "Tx print";
    if (!production.empty()) fields.SetProductionStatus(rc::WithoutFullStop(production));
}

// ---- 583

void TReelBibActionNoteFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    // Writes up to two fields, told apart by their first indicator: 0 for the withdrawal, 1 for
    // the preservation. ReadField finds them again by that indicator, not by their order.
    record.DeleteTags(583);
    std::string withdrawn = rc::Trim(fields.GetWithdrawn());
    if (rc::Contains(withdrawn, "Yes")) {
        TMARCTag* tag = record.InsertTag("583", "0 ", "");
        tag->SetSubfield('a', 0, "Withdrawn");
        // "Yes-" and what follows it: the text after the prefix.
        if (withdrawn.size() > 3) withdrawn.erase(0, 4);
        // "Yes-damaged" is stored as "damaged", while a plain "Yes" stays "Yes". That is how
        // ReadField knows whether to put "Yes-" back in front.
        tag->SetSubfield('x', 0, withdrawn);
    }
    const std::string preserved = fields.GetPreserved();
    // This comes after the withdrawal, which is recorded whatever the preservation state. Without
    // a state the two action texts are not written either.
    if (preserved.empty() || preserved == "?") return;
    TMARCTag* tag = record.InsertTag("583", "1 ", "");
    // The wording for a state not named below, such as "No(see notes)". ReadField turns any other
    // non-empty wording back into that state.
    std::string action = "Will not conserve (see notes)";
    if (preserved == "Yes")
        action = "Conserved";
    else if (preserved == "No(but intended)")
        action = "Will conserve";
    else if (preserved == "No(no intention)")
        action = "Will not conserve";
    tag->SetSubfield('a', 0, action);
    int x = 0;
    // x moves on only when this text is written, so an action required on its own takes occurrence
    // 0 and leaves no gap.
    if (!fields.GetActionTaken().empty()) tag->SetSubfield('x', x++, "Action Taken: " + fields.GetActionTaken());
    if (!fields.GetActionRequired().empty()) tag->SetSubfield('x', x, "Action Required: " + fields.GetActionRequired());
}

void TReelBibActionNoteFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    fields.SetWithdrawn("No");
    if (const TMARCTag* withdrawn = rc::FirstWithIndicator1(record, 583, '0')) {
        const std::string text = rc::Trim(withdrawn->GetSubfield('x', 0));
        fields.SetWithdrawn(rc::Contains(text, "Yes") ? "Yes" : "Yes-" + text);
    }
    fields.SetPreserved("?");
    const TMARCTag* preserved = rc::FirstWithIndicator1(record, 583, '1');
    if (!preserved) return;
    // The two texts are told apart by prefix and not by position, as either may be absent.
    for (int i = 0; i < preserved->CountSubfields('x'); ++i) {
        const std::string text = preserved->GetSubfield('x', i);
        if (rc::Contains(text, "Action Taken: "))
            fields.SetActionTaken(rc::Without(text, "Action Taken: "));
        else if (rc::Contains(text, "Action Required: "))
            fields.SetActionRequired(rc::Without(text, "Action Required: "));
    }
    const std::string action = preserved->GetSubfield('a', 0);
    if (action == "Conserved")
        fields.SetPreserved("Yes");
    else if (action == "Will conserve")
        fields.SetPreserved("No(but intended)");
    else if (action == "Will not conserve")
        fields.SetPreserved("No(no intention)");
    else if (!action.empty())
        fields.SetPreserved("No(see notes)");
}

// ---- 852

void TReelBibLocationFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTags(852);
    TMARCTag* tag = record.InsertTag("852", "41", "");
    tag->SetSubfield('3', 0, fields.GetPartNumber());
    tag->SetSubfield('a', 0, kArchiveOrganisationCode);
    tag->SetSubfield('b', 0, "15000000");
    // Status, format and location are joined even when empty, so that each keeps its place for the
    // GetShelfMarkPart calls in ReadField. The end number becomes a fourth part only when there is
    // one: "A", "B", "12" and "3" give "A/B/12/3".
    std::string shelfMark = fields.GetArchiveStatusCode() + "/" + fields.GetFormatCode() + "/" + fields.GetLocation();
    if (!fields.GetEndNumber().empty()) shelfMark += "/" + fields.GetEndNumber();
    tag->SetSubfield('j', 0, shelfMark);
}

void TReelBibLocationFieldBuilder::Update(TMARCRec& record, const IReelBibFields& fields)
{
    // An update rewrites the location but does not add one to a record that has no 852.
    if (record.FindTag(852, 0)) WriteField(record, fields);
}

void TReelBibLocationFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(852, 0);
    if (!tag) {
        // In step with Update, which writes no 852 to such a record. The part number and shelf
        // mark fields are left untouched.
        fields.SetReelNumberEditable(false);
        return;
    }
    fields.SetPartNumber(tag->GetSubfield('3', 0));
    // The part number has been taken by now; an empty shelf mark leaves the four parts as they
    // were.
    if (tag->GetSubfield('j', 0).empty()) return;
    fields.SetArchiveStatusCode(TKamsyMARCAdapter::GetShelfMarkPart1(&record));
    // The format as stored, so that a reel keeps it through a save even
    // when the format list lacks it or the 340 does not name it.
    fields.SetFormatCode(TKamsyMARCAdapter::GetShelfMarkPart2(&record));
    fields.SetLocation(TKamsyMARCAdapter::GetShelfMarkPart3(&record));
    fields.SetEndNumber(TKamsyMARCAdapter::GetShelfMarkPart4(&record));
}

// ---- 787

void TReelBibRelationshipFieldBuilder::AddAccessionLink(TMARCRec& record, const std::string& title,
                                                        const std::string& controlNumber)
{
    TMARCTag* link = record.InsertTag("787", "1 ", "");
    link->SetSubfield('7', 0, "nngc");
    link->SetSubfield('g', 0, "Accession");
    link->SetSubfield('t', 0, title);
    link->SetSubfield('w', 0, rc::LinkPrefix() + controlNumber);
}

void TReelBibRelationshipFieldBuilder::LinkToAccession(TMARCRec& record, const TMARCRec* accessionRecord)
{
    // Without an accession record there is no link. One that lacks a 245 is linked with an empty
    // title.
    if (!accessionRecord) return;
    const TMARCTag* title = accessionRecord->FindTag(245, 0);
    AddAccessionLink(record, title ? title->GetSubfield('a', 0) : std::string(),
                     TMARCGeneralAdapter::GetControlNumber(accessionRecord));
}

void TReelBibRelationshipFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    // Every 787 goes, so the relationships list has to hold each link the record should keep.
    // Items that are no IReelBibRelationshipField are skipped.
    record.DeleteTags(787);
    const IListPtr links = fields.GetRelationships();
    for (int i = 0; i < links->Count(); ++i) {
        const auto link = Supports<IReelBibRelationshipField>(links->GetItem(i));
        if (!link) continue;
        // AddAccessionLink puts the prefix on, so it comes off here first; a number stored with it
        // would otherwise carry it twice.
        const std::string controlNumber = rc::Without(link->GetControlNumber(), rc::LinkPrefix());
        if (link->GetRelationship() == "Accession")
            AddAccessionLink(record, link->GetTitle(), controlNumber);
        else
            TTitleBibRelationshipFieldBuilder::AddTitleLink(record, link->GetTitle(), controlNumber, false);
    }
}

std::string TReelBibRelationshipFieldBuilder::GetAccessionControlNumber(const TMARCRec* record)
{
    if (!record) return "";
    // The first 787 whose $g mentions "Accession" decides, and its number is given without the
    // prefix. A record with no such link gives an empty string, as a null record does.
    for (int i = 0; const TMARCTag* tag = record->FindTag(787, i); ++i)
        if (rc::Contains(tag->GetSubfield('g', 0), "Accession"))
            return rc::Trim(rc::Without(tag->GetSubfield('w', 0), rc::LinkPrefix()));
    return "";
}

// ---- 901: kept as typed.

void TReelBibBoundWithFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    // The field is written anew on each save, even when both ids are empty.
    record.DeleteTags(901);
    TMARCTag* tag = record.InsertTag("901", "  ", "");
    tag->SetSubfield('a', 0, fields.GetHostBibId());
    tag->SetSubfield('h', 0, fields.GetHostReelHoldingsId());
}

void TReelBibBoundWithFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* tag = record.FindTag(901, 0)) {
        fields.SetHostBibId(tag->GetSubfield('a', 0));
        fields.SetHostReelHoldingsId(tag->GetSubfield('h', 0));
    }
}

// ---- the converter

void TReelBibConverter::SetLeader(TMARCRec& record, const std::string& formatCode)
{
    // Sound is asked first, then computer file; a format code in neither group gives 'g'.
    const char type = TReelFormatGroups::IsSound(formatCode) ? 'i' : TReelFormatGroups::IsComputerFile(formatCode) ? 'm' : 'g';
    const struct {
        int Position;  // from 0
        char Value;
    } leader[] = {{5, 'n'},  {6, type}, {7, 'm'},  {8, ' '},  {9, ' '},  {10, '2'}, {11, '2'},
                  {17, '5'}, {18, 'a'}, {19, ' '}, {20, '4'}, {21, '5'}, {22, '0'}, {23, '0'}};
    // The table counts from 0 and SetLeaderChar from 1, so the type at position 6 is set as
    // character 7. Positions 0-4 and 12-16, in MARC 21 the record length and the base address of
    // data, are left alone.
    for (const auto& at : leader) record.SetLeaderChar(at.Position + 1, at.Value);
}

namespace reel_converter {

// The writes CreateRecord and UpdateRecord share, in the record's order.
void WriteDescription(TMARCRec& record, const IReelBibFields& fields)
{
    TReelBibDescriptionFieldBuilder::WriteField(record, fields);
    TReelBibDateFieldBuilder::WriteField(record, fields);
    TCatalogingSourceFieldBuilder::Build(record);
    TReelBibTitleFieldBuilder::WriteField(record, fields);
    TReelBibSeriesFieldBuilder::WriteField(record, fields);
    TReelBibPublicationFieldBuilder::WriteField(record, fields);
    TReelBibPhysDescFieldBuilder::WriteField(record, fields);
    TReelBibPlaytimeFieldBuilder::WriteField(record, fields);
    TReelBibPhysicalMediumFieldBuilder::WriteField(record, fields);
    TReelBibOrganizationFieldBuilder::WriteField(record, fields);
    TReelBibNoteFieldBuilder::WriteField(record, fields);
    TReelBibInfoNoteFieldBuilder::WriteField(record, fields);
    TReelBibIdNoteFieldBuilder::WriteField(record, fields);
    TReelBibActionNoteFieldBuilder::WriteField(record, fields);
}

}  // namespace reel_converter

TPartialPtr<TMARCRec> TReelBibConverter::CreateRecord(const IReelBibFields& fields, const TMARCRec* accessionRecord)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    SetLeader(*record, fields.GetFormatCode());
    rc::WriteDescription(*record, fields);
    TReelBibLocationFieldBuilder::WriteField(*record, fields);
    TReelBibRelationshipFieldBuilder::WriteField(*record, fields);
    // This has to follow WriteField, which deletes every 787 and would take the accession link
    // with it.
    TReelBibRelationshipFieldBuilder::LinkToAccession(*record, accessionRecord);
    TReelBibBoundWithFieldBuilder::WriteField(*record, fields);
    return record;
}

void TReelBibConverter::UpdateRecord(TMARCRec& record, const IReelBibFields& fields)
{
    // Set again on every update because the record type follows the format code, which may have
    // changed.
    SetLeader(record, fields.GetFormatCode());
    rc::WriteDescription(record, fields);
    TReelBibLocationFieldBuilder::Update(record, fields);
    // No accession record is passed in here, so the accession link survives only if the
    // relationships list holds it.
    TReelBibRelationshipFieldBuilder::WriteField(record, fields);
    TReelBibBoundWithFieldBuilder::WriteField(record, fields);
}

IReelBibFieldsPtr TReelBibConverter::ReadRecord(const TMARCRec& record)
{
    // Each reader fills its own part of one new object; where a tag is absent, the reader's
    // default such as "?" or the object's own initial value remains. The 787 builder is not called
    // here: GetAccessionControlNumber reads the accession's number from the record itself.
    auto fields = std::make_shared<TReelBibFields>();
    TReelBibTitleFieldBuilder::ReadField(*fields, record);
    TReelBibSeriesFieldBuilder::ReadField(*fields, record);
    TReelBibPublicationFieldBuilder::ReadField(*fields, record);
    TReelBibPhysDescFieldBuilder::ReadField(*fields, record);
    TReelBibPlaytimeFieldBuilder::ReadField(*fields, record);
    TReelBibPhysicalMediumFieldBuilder::ReadField(*fields, record);
    TReelBibNoteFieldBuilder::ReadField(*fields, record);
    TReelBibInfoNoteFieldBuilder::ReadField(*fields, record);
    TReelBibIdNoteFieldBuilder::ReadField(*fields, record);
    TReelBibActionNoteFieldBuilder::ReadField(*fields, record);
    TReelBibLocationFieldBuilder::ReadField(*fields, record);
    TReelBibBoundWithFieldBuilder::ReadField(*fields, record);
    return fields;
}

}  // namespace halvex
