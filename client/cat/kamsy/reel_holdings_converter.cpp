/*
 * Turns a reel's holdings fields into a MARC record and back, with one builder for each tag.
 * Creating a record sets the leader, draws 004, 007 and 008 from the reel's bibliographic record
 * and then writes the notes; updating sets the leader, renews the date in a film 007 and rewrites
 * the notes. The readers find each value again by the labels, indicators and subfield order the
 * writers used, so both sides must change together.
 */
#include "client/cat/kamsy/reel_holdings_converter.h"

#include <string>
#include <utility>

#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/reel_bib_converter.h"
#include "client/cat/kamsy/template_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "utilities/date_formatter.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace reel_holdings {

using kamsy_text::Contains;
using kamsy_text::Trim;
using kamsy_text::WithFullStop;
using kamsy_text::WithoutFullStop;

// These labels are stored in front of the value and cut off again by their length, so a new
// wording would misread records already written.
constexpr const char* kPurchased = "Purchased: ";
constexpr const char* kExamined = "Examined: ";
constexpr const char* kReinspected = "Re-inspected: ";
constexpr const char* kInspection = "Inspection: ";
constexpr const char* kSplices = "No. of splices: ";
// A reel's film 007 holds positions 00-16; the inspection date follows.
constexpr size_t kFilmPositionsBeforeInspection = 17;
constexpr size_t kInspectionDateLength = 6;

// Empty and "?" both count as not recorded. The 562 tracks and the 583 $i do not use this test:
// they leave out only "?".
bool Recorded(const std::string& value) { return !value.empty() && value != "?"; }

std::string Date8(TDateTime value) { return TDateFormatter::FormatDate("yyyymmdd", value); }

// Reads back what Date8 writes; text that does not parse as a date gives the present moment
// instead of a failure.
TDateTime DateOr(const std::string& text) { return TDateFormatter::YYYYMMDDToDate(text).value_or(Now()); }

// The text after `label` when it holds it (the label's length taken from
// its start, as the records are written).
std::string After(const std::string& text, const std::string& label)
{
    // Text no longer than the label gives an empty string, which also keeps substr from throwing
    // on a shorter one.
    return text.size() > label.size() ? text.substr(label.size()) : std::string();
}

// The assessment of a 583: each $l a label and its value, in this order.
struct TAssessment {
    const char* Label;
    std::string (IReelHoldingsFields::*Get)() const;
    void (IReelHoldingsFields::*Set)(const std::string&);
};
// The row order is part of the stored format, because ReadField moves on to the next $l only when
// a row matches. Were Oil placed before Base, a record holding Base and then Oil would lose its
// Oil on reading: the Oil row would be tried against the Base text.
const TAssessment kAssessments[] = {
    {"General condition: ", &IReelHoldingsFields::GetGeneralCondition, &IReelHoldingsFields::SetGeneralCondition},
    {"Base: ", &IReelHoldingsFields::GetBase, &IReelHoldingsFields::SetBase},
    {"Wind: ", &IReelHoldingsFields::GetWind, &IReelHoldingsFields::SetWind},
    {"Oil: ", &IReelHoldingsFields::GetOil, &IReelHoldingsFields::SetOil},
    {"Dirt: ", &IReelHoldingsFields::GetDirt, &IReelHoldingsFields::SetDirt},
    {"Hypo: ", &IReelHoldingsFields::GetHypo, &IReelHoldingsFields::SetHypo},
    {"Mould: ", &IReelHoldingsFields::GetMould, &IReelHoldingsFields::SetMould},
    {"Stretch: ", &IReelHoldingsFields::GetStretch, &IReelHoldingsFields::SetStretch},
    {"Vinegar: ", &IReelHoldingsFields::GetVinegar, &IReelHoldingsFields::SetVinegar},
    {"Water: ", &IReelHoldingsFields::GetWater, &IReelHoldingsFields::SetWater},
    {"Leader: ", &IReelHoldingsFields::GetLeader, &IReelHoldingsFields::SetLeader},
    {"Brittleness: ", &IReelHoldingsFields::GetBrittleness, &IReelHoldingsFields::SetBrittleness},
    {"Dye fading: ", &IReelHoldingsFields::GetDyeFading, &IReelHoldingsFields::SetDyeFading},
    {"Instability: ", &IReelHoldingsFields::GetInstability, &IReelHoldingsFields::SetInstability},
    {"Curling: ", &IReelHoldingsFields::GetCurling, &IReelHoldingsFields::SetCurling},
    {"Buckling: ", &IReelHoldingsFields::GetBuckling, &IReelHoldingsFields::SetBuckling},
    {"Crinkle: ", &IReelHoldingsFields::GetCrinkle, &IReelHoldingsFields::SetCrinkle},
    {"Perforation quality: ", &IReelHoldingsFields::GetPerfQuality, &IReelHoldingsFields::SetPerfQuality},
    {"Perforation type: ", &IReelHoldingsFields::GetPerfType, &IReelHoldingsFields::SetPerfType},
    {"Emulsion: ", &IReelHoldingsFields::GetEmulsion, &IReelHoldingsFields::SetEmulsion},
    {"Shrinkage: ", &IReelHoldingsFields::GetShrinkage, &IReelHoldingsFields::SetShrinkage},
    {"Splice quality: ", &IReelHoldingsFields::GetSpliceQuality, &IReelHoldingsFields::SetSpliceQuality},
    {kSplices, &IReelHoldingsFields::GetApproxNo, &IReelHoldingsFields::SetApproxNo},
    {"Sound quality: ", &IReelHoldingsFields::GetSoundQuality, &IReelHoldingsFields::SetSoundQuality},
    {"Dropout: ", &IReelHoldingsFields::GetDropout, &IReelHoldingsFields::SetDropout},
};

// A 007 whole, its category of material first, whether the tag holds the
// category apart (the typed tags the program registers) or in its data.
std::string ControlText(const TMARCTag& tag)
{
    const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag);
    return typed ? typed->GetDisplayType() + tag.GetData() : tag.GetData();
}

// The counterpart of ControlText: a typed tag gets the text without its category. The text must
// not be empty, since substr(1) would throw on it; both callers check that first.
void SetControlText(TMARCTag& tag, const std::string& text)
{
    tag.SetData(dynamic_cast<const TRawTypeDisplayedTag*>(&tag) ? text.substr(1) : text);
}

// A film 007 with its inspection date at 17-22: the positions before it
// filled out with "|" when short, what stood at 17-22 replaced.
std::string WithInspectionDate(std::string text, TDateTime date)
{
    // erase and insert throw when their start lies past the end, so short text is filled out
    // first. A 007 of 10 characters gets 7 bars and then the date, 23 characters in all.
    if (text.size() < kFilmPositionsBeforeInspection) text.resize(kFilmPositionsBeforeInspection, '|');
    text.erase(kFilmPositionsBeforeInspection, kInspectionDateLength);
    // In place: what follows 22 stays where it is.
    return text.insert(kFilmPositionsBeforeInspection, TDateFormatter::FormatDate("yyyymm", date));
}

}  // namespace reel_holdings

namespace rh = reel_holdings;

// ---- 004

void TReelHoldingsRelatedRecordFieldBuilder::WriteField(TMARCRec& record, const TMARCRec* reelBibRecord)
{
    if (!reelBibRecord) return;
    record.InsertTag("004", "", "ovel" + TMARCGeneralAdapter::GetControlNumber(reelBibRecord));
}

// ---- 007

void TReelHoldingsDescriptionFieldBuilder::WriteField(TMARCRec& record, const IReelHoldingsFields& fields,
                                                      const TMARCRec* reelBibRecord)
{
    record.DeleteTags(7);
    const TMARCTag* source = reelBibRecord ? reelBibRecord->FindTag(7, 0) : nullptr;
    if (!source) return;
    std::string text = rh::ControlText(*source);
    if (text.empty()) return;
    // Only a film's 007 takes the date; the other categories are copied unchanged.
    if (text[0] == 'm') text = rh::WithInspectionDate(text, fields.GetReinspectionDate());
    record.AppendTag("007", text.substr(0, 1), text.substr(1));
    // Whichever tag class took it, the whole text stands.
    if (TMARCTag* added = record.FindTag(7, 0)) rh::SetControlText(*added, text);
}

// Renews the date and keeps the positions copied from the reel at creation. A record without a
// 007, or with one of another category, stays as it is.
void TReelHoldingsDescriptionFieldBuilder::UpdateField(TMARCRec& record, const IReelHoldingsFields& fields)
{
    TMARCTag* tag = record.FindTag(7, 0);
    if (!tag) return;
    const std::string text = rh::ControlText(*tag);
    if (text.empty() || text[0] != 'm') return;
    rh::SetControlText(*tag, rh::WithInspectionDate(text, fields.GetReinspectionDate()));
}

// ---- 008

char TReelHoldingsDateFieldBuilder::GetAcquisitionMethod(const TMARCRec* reelBibRecord)
{
    // Goes from the reel to its accession and from there to a code: the accession's control
    // number, a search for that record, the text of its first 541 $c, and the code of that text in
    // the ACCBIB_LD list. A step that yields nothing gives "z".
    constexpr char kUnknown = 'z';
    if (!reelBibRecord) return kUnknown;
    const std::string accession = TReelBibRelationshipFieldBuilder::GetAccessionControlNumber(reelBibRecord);
    TConnection* connection = GetObjectConnection(reelBibRecord);
    if (accession.empty() || !connection) return kUnknown;
    // The search's messages are not shown: a failure only gives "z".
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    std::string text;
    {
        // The inner block ends the search and the fetched record before messages is freed; text is
        // a copy and outlives them.
        TCommandRecord fetched;
        TRecordSearch search(accession, false, "DEFAULT", 12101);
        if (search.Execute(SearchConnectionOf(*connection), *messages, fetched))
            if (TXarRecord* found = fetched.XarRecord())
                if (const TMARCRec* marc = found->GetMARCRecord())
                    if (const TMARCTag* source = marc->FindTag(541, 0)) text = rh::Trim(source->GetSubfield('c', 0));
    }
    ui::TComponent::Free(messages);
    if (text.empty()) return kUnknown;
    TTemplateFieldManager lists;
    TTemplateManager("ACCBIB.TXT").LoadFields("ACCBIB_LD", lists);
    const std::string code = lists.GetCode("ACCBIB_LD", rh::WithoutFullStop(text));
    // The 008 has one position for this code; a longer one would shift all that follows, so it
    // gives "z" as well.
    return code.size() == 1 ? code[0] : kUnknown;
}

void TReelHoldingsDateFieldBuilder::WriteField(TMARCRec& record, const IReelHoldingsFields& /*fields*/,
                                               const TMARCRec* reelBibRecord)
{
    // The first six characters of an old 008 are kept, so a rewrite does not change the date
    // entered. They are copied out before the tag is deleted.
    const TMARCTag* old = record.FindTag(8, 0);
    std::string entered = old && old->GetData().size() >= 6 ? old->GetData().substr(0, 6) : std::string();
    record.DeleteTag(8, 0);
    if (entered.empty()) entered = FormatDateTime("yymmdd", Now());
    // Makes 32 characters: the date at 0-5, "2" at 6, the acquisition code at 7, "8" at 12,
    // "4001bu" at 16-21, "0" at 25 and the date again at 26-31. The blanks between them hold the
    // later positions in place.
    const std::string data = entered + "2" + GetAcquisitionMethod(reelBibRecord) + std::string(4, ' ') + "8" +
                             std::string(3, ' ') + "4001bu" + std::string(3, ' ') + "0" + entered;
    record.InsertTag("008", "", data);
}

// ---- 541

void TReelHoldingsImmediateSourceFieldBuilder::WriteField(TMARCRec& record, const IReelHoldingsFields& fields)
{
    // Deleting every 541 first means a value since cleared leaves no old tag behind. On reading,
    // the second indicator tells the two apart: 1 for the acquired text, 0 for the paid one.
    record.DeleteTags(541);
    if (rh::Recorded(fields.GetAcquiredCreated()))
        record.InsertTag("541", " 1", "")->SetSubfield('c', 0, rh::WithFullStop(fields.GetAcquiredCreated()));
    if (rh::Recorded(fields.GetPaidFor()))
        record.InsertTag("541", " 0", "")->SetSubfield('c', 0, rh::WithFullStop(rh::kPurchased + fields.GetPaidFor()));
}

void TReelHoldingsImmediateSourceFieldBuilder::ReadField(IReelHoldingsFields& fields, const TMARCRec& record)
{
    // A missing tag reads as "?", which the writer leaves out again, so an unrecorded value stays
    // unrecorded.
    const TMARCTag* acquired = record.FindTagByIndicator2(541, "1", 0);
    fields.SetAcquiredCreated(acquired ? rh::WithoutFullStop(acquired->GetSubfield('c', 0)) : "?");
    const TMARCTag* paid = record.FindTagByIndicator2(541, "0", 0);
    fields.SetPaidFor(paid ? rh::WithoutFullStop(rh::After(paid->GetSubfield('c', 0), rh::kPurchased)) : "?");
}

// ---- 562

void TReelHoldingsCopyVersionIDFieldBuilder::WriteField(TMARCRec& record, const IReelHoldingsFields& fields)
{
    record.DeleteTag(562, 0);
    const std::string tracks[] = {fields.GetTrack1(), fields.GetTrack2(), fields.GetTrack3(), fields.GetTrack4()};
    int recorded = 0;
    for (const std::string& track : tracks) recorded += track != "?";
    if (recorded == 0) return;
    TMARCTag* tag = record.InsertTag("562", "  ", "");
    tag->SetSubfield('3', 0, "Sound");
    int occurrence = 0;
    // occurrence counts the tracks written, not their numbers: "?", A, "?", B gives two $c, A and
    // B.
    for (const std::string& track : tracks)
        if (track != "?") tag->SetSubfield('c', occurrence++, track);
    const int last = tag->GetSubfieldCount() - 1;
    tag->SetSubfieldAt(last, rh::WithFullStop(tag->GetSubfieldAt(last)));
}

void TReelHoldingsCopyVersionIDFieldBuilder::ReadField(IReelHoldingsFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(562, 0);
    // Without a 562 the tracks keep what the fields object already holds; with one, those beyond
    // its last $c become "?".
    if (!tag) return;
    void (IReelHoldingsFields::*setters[])(const std::string&) = {
        &IReelHoldingsFields::SetTrack1, &IReelHoldingsFields::SetTrack2, &IReelHoldingsFields::SetTrack3,
        &IReelHoldingsFields::SetTrack4};
    for (int i = 0; i < 4; ++i)
        (fields.*setters[i])(i < tag->CountSubfields('c') ? rh::WithoutFullStop(tag->GetSubfield('c', i)) : "?");
}

// ---- 583

void TReelHoldingsActionNoteFieldBuilder::WriteField(TMARCRec& record, const IReelHoldingsFields& fields)
{
    record.DeleteTags(583);
    // Written even when nothing was assessed, and before any review request: ReadField takes the
    // first 583 for the condition and the second for the review.
    TMARCTag* tag = record.InsertTag("583", "1 ", "");
    tag->SetSubfield('a', 0, "Condition reviewed");
    tag->SetSubfield('c', 0, rh::kExamined + rh::Date8(fields.GetDateExamined()));
    // The second $c is itself the sign of a re-inspection: ReadField sets the flag when it finds
    // one.
    if (fields.GetReinspected()) tag->SetSubfield('c', 1, rh::kReinspected + rh::Date8(fields.GetReinspectionDate()));
    if (fields.GetInspection() != "?") tag->SetSubfield('i', 0, rh::kInspection + fields.GetInspection());
    int occurrence = 0;
    for (const rh::TAssessment& assessment : rh::kAssessments) {
        const std::string value = (fields.*assessment.Get)();
        if (rh::Recorded(value)) tag->SetSubfield('l', occurrence++, assessment.Label + value);
    }
    tag->SetSubfield('x', 0, fields.GetOtherTechnicalNotes());
    if (!fields.GetReviewRequested()) return;
    // InsertTag puts a second 583 after the first.
    TMARCTag* review = record.InsertTag("583", "1 ", "");
    review->SetSubfield('a', 0, "Request review");
    review->SetSubfield('c', 0, rh::Date8(fields.GetReviewDate()));
}

void TReelHoldingsActionNoteFieldBuilder::ReadField(IReelHoldingsFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* tag = record.FindTag(583, 0)) {
        std::string examined = tag->GetSubfield('c', 0);
        if (rh::Contains(examined, rh::kExamined)) examined = rh::After(examined, rh::kExamined);
        fields.SetDateExamined(rh::DateOr(examined));
        if (tag->CountSubfields('c') > 1) {
            std::string reinspected = tag->GetSubfield('c', 1);
            if (rh::Contains(reinspected, rh::kReinspected)) reinspected = rh::After(reinspected, rh::kReinspected);
            fields.SetReinspectionDate(rh::DateOr(reinspected));
            fields.SetReinspected(true);
        }
        // No $i reads as "?", while a label with nothing after it reads as empty, just as the
        // writer tells them apart.
        fields.SetInspection(tag->CountSubfields('i') > 0 ? rh::After(tag->GetSubfield('i', 0), rh::kInspection)
                                                          : std::string("?"));
        // Rows and $l subfields are walked together, and a row that does not match leaves the $l
        // for the next row. With "Base: good" and "Oil: none", General condition gets "?", Base
        // takes the first, Wind gets "?" and Oil takes the second. An $l that no later row matches
        // holds up those behind it.
        int occurrence = 0;
        for (const rh::TAssessment& assessment : rh::kAssessments) {
            // Past the last $l the text is empty and matches no label. The row then gets "?", or
            // an empty string for the splices, and the writer leaves out both.
            const std::string text = occurrence < tag->CountSubfields('l') ? tag->GetSubfield('l', occurrence) : "";
            if (rh::Contains(text, assessment.Label)) {
                (fields.*assessment.Set)(rh::After(text, assessment.Label));
                ++occurrence;
            } else {
                (fields.*assessment.Set)(assessment.Label == std::string(rh::kSplices) ? "" : "?");
            }
        }
        fields.SetOtherTechnicalNotes(tag->GetSubfield('x', 0));
    }
    // The review is known by its place as second 583; without one, its date and flag are not
    // touched.
    if (const TMARCTag* review = record.FindTag(583, 1)) {
        fields.SetReviewDate(rh::DateOr(review->GetSubfield('c', 0)));
        fields.SetReviewRequested(true);
    }
}

// ---- 843

void TReelHoldingsReproductionNoteFieldBuilder::WriteField(TMARCRec& record, const IReelHoldingsFields& fields)
{
    record.DeleteTag(843, 0);
    TMARCTag* tag = record.InsertTag("843", "  ", "");
    const IListPtr labs = fields.GetLabsUsed();
    for (int i = 0; i < labs->Count(); ++i)
        if (const auto lab = Supports<ILabsUsedFormat>(labs->GetItem(i))) tag->SetSubfield('c', i, lab->GetName());
    tag->SetSubfield('n', 0, rh::WithFullStop(fields.GetReasonForArchiveDuplication()));
}

void TReelHoldingsReproductionNoteFieldBuilder::ReadField(IReelHoldingsFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(843, 0);
    if (!tag) return;
    fields.SetReasonForArchiveDuplication(rh::WithoutFullStop(tag->GetSubfield('n', 0)));
    for (int i = 0; i < tag->CountSubfields('c'); ++i) fields.AddLabUsed(tag->GetSubfield('c', i));
}

// ---- 852

void TReelHoldingsLocationFieldBuilder::WriteField(TMARCRec& record, const IReelHoldingsFields& fields)
{
    record.DeleteTag(852, 0);
    TMARCTag* tag = record.InsertTag("852", "41", "");
    tag->SetSubfield('3', 0, fields.GetPartNumber());
    tag->SetSubfield('a', 0, kArchiveOrganisationCode);
    tag->SetSubfield('b', 0, "15000000");
    tag->SetSubfield('c', 0, fields.GetPermanentLocation());
    tag->SetSubfield('x', 0, fields.GetTemporaryLocation());
    // ReadField picks the four parts out by place, counting from 1: A/16_/B/7 is status A, format
    // 16_, location B and end number 7. An empty part still leaves its slash, but a slash inside a
    // part would move those after it.
    tag->SetSubfield('j', 0, fields.GetArchiveStatus() + "/" + fields.GetReelFormat() + "/" + fields.GetLocation() +
                                 "/" + fields.GetEndNumber());
}

void TReelHoldingsLocationFieldBuilder::ReadField(IReelHoldingsFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(852, 0);
    if (!tag) return;
    fields.SetPartNumber(tag->GetSubfield('3', 0));
    fields.SetPermanentLocation(tag->GetSubfield('c', 0));
    fields.SetTemporaryLocation(tag->GetSubfield('x', 0));
    const std::string shelfMark = tag->GetSubfield('j', 0);
    if (shelfMark.empty()) return;
    fields.SetArchiveStatus(TStringWizard::GetField(shelfMark, '/', 1));
    fields.SetReelFormat(TStringWizard::GetField(shelfMark, '/', 2));
    fields.SetLocation(TStringWizard::GetField(shelfMark, '/', 3));
    fields.SetEndNumber(TStringWizard::GetField(shelfMark, '/', 4));
}

// ---- the converter

void TReelHoldingsConverter::SetLeader(TMARCRec& record)
{
    // Positions 0-4 and 12-16 are not set here: MARC keeps the record length and the base address
    // of data there, which depend on the finished record.
    const struct {
        int Position;  // from 0
        char Value;
    } leader[] = {{5, 'n'},  {6, 'x'},  {7, ' '},  {8, ' '},  {9, 'a'},  {10, '2'}, {11, '2'},
                  {17, '1'}, {18, 'n'}, {19, ' '}, {20, '4'}, {21, '5'}, {22, '0'}, {23, '0'}};
    // The table counts from 0 and SetLeaderChar from 1, so position 5 is passed as 6.
    for (const auto& at : leader) record.SetLeaderChar(at.Position + 1, at.Value);
}

namespace reel_holdings {

// Serves both CreateRecord and UpdateRecord. Each builder deletes its tag before writing it, so a
// second run over the same record replaces the notes instead of doubling them.
void WriteNotes(TMARCRec& record, const IReelHoldingsFields& fields)
{
    TReelHoldingsImmediateSourceFieldBuilder::WriteField(record, fields);
    TReelHoldingsCopyVersionIDFieldBuilder::WriteField(record, fields);
    TReelHoldingsActionNoteFieldBuilder::WriteField(record, fields);
    TReelHoldingsReproductionNoteFieldBuilder::WriteField(record, fields);
    TReelHoldingsLocationFieldBuilder::WriteField(record, fields);
}

}  // namespace reel_holdings

// reelBibRecord may be null: the record then has no 004 or 007, and its 008 carries "z" for the
// acquisition.
TPartialPtr<TMARCRec> TReelHoldingsConverter::CreateRecord(const IReelHoldingsFields& fields,
                                                           const TMARCRec* reelBibRecord)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    SetLeader(*record);
    TReelHoldingsRelatedRecordFieldBuilder::WriteField(*record, reelBibRecord);
    TReelHoldingsDescriptionFieldBuilder::WriteField(*record, fields, reelBibRecord);
    TReelHoldingsDateFieldBuilder::WriteField(*record, fields, reelBibRecord);
    rh::WriteNotes(*record, fields);
    return record;
}

// Reads the notes only; the re-inspection date therefore comes from the second $c of the 583, not
// from the 007.
IReelHoldingsFieldsPtr TReelHoldingsConverter::ReadRecord(const TMARCRec& record)
{
    auto fields = std::make_shared<TReelHoldingsFields>();
    TReelHoldingsImmediateSourceFieldBuilder::ReadField(*fields, record);
    TReelHoldingsCopyVersionIDFieldBuilder::ReadField(*fields, record);
    TReelHoldingsActionNoteFieldBuilder::ReadField(*fields, record);
    TReelHoldingsReproductionNoteFieldBuilder::ReadField(*fields, record);
    TReelHoldingsLocationFieldBuilder::ReadField(*fields, record);
    return fields;
}

// The 004 and 008 are left alone, so the link to the reel, the date entered and the acquisition
// code stay as first written, and no accession search is made.
void TReelHoldingsConverter::UpdateRecord(TMARCRec& record, const IReelHoldingsFields& fields)
{
    SetLeader(record);
    TReelHoldingsDescriptionFieldBuilder::UpdateField(record, fields);
    rh::WriteNotes(record, fields);
}

}  // namespace halvex
