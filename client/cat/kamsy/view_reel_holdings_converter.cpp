/*
 * Turns the fields of a viewing copy into a MARC holdings record and back, and creates the copy's
 * item on the server. Each builder owns one tag: its write replaces what an earlier write left
 * there, apart from the 999 request, which stays once made. Creating and updating run the same
 * writes; creating first sets the leader and the 004. Reading starts from fresh fields and lets
 * the builders overwrite what the record holds, so writer and reader must agree on labels,
 * separators and the order of subfields. The item is built separately, from the ids of a holdings
 * record.
 */
#include "client/cat/kamsy/view_reel_holdings_converter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/cat/kamsy/description_tag_builders.h"
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/reel_format_handler.h"
#include "client/cat/kamsy/reel_holdings_converter.h"
#include "client/cat/kamsy/run_time_converter.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "utilities/date_formatter.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace view_holdings {

using kamsy_text::Contains;
using kamsy_text::Trim;
using kamsy_text::Without;

// These labels are written in front of the values and taken off again on reading. A changed label
// no longer matches the records already stored, whose values would then keep the old one.
constexpr const char* kExamined = "Examined: ";
constexpr const char* kReinspected = "Re-inspected: ";
constexpr const char* kSoundQuality = "Sound quality: ";
constexpr const char* kNote = "Note: ";
// The leading blank parts the mark from the footage, as in "400 [approx.]"; the reader looks for
// it without that blank.
constexpr const char* kApprox = " [approx.]";

// "?" is how the fields say unknown. It is not written, and ReadField puts "?" back when the item
// is missing from an 843 $e.
bool Recorded(const std::string& value) { return !value.empty() && value != "?"; }

// Eight digits, 5 March 2024 giving "20240305", which is the form DateOr reads back.
std::string Date8(TDateTime value) { return TDateFormatter::FormatDate("yyyymmdd", value); }

// A text that does not parse becomes the present moment instead of stopping the read, so a caller
// cannot tell it from a stored date.
TDateTime DateOr(const std::string& text) { return TDateFormatter::YYYYMMDDToDate(text).value_or(Now()); }

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal with three iterators reads as many
    // characters of b as a has. The casts are needed since std::tolower is undefined for a
    // negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A 007 whole, its category of material first, whichever tag class holds it.
std::string ControlText(const TMARCTag& tag)
{
    // The raw tag class keeps the category letter apart from its data, so the two are joined here.
    // ReadField counts its positions with the category at 0 and would be one off without this.
    const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag);
    return typed ? typed->GetDisplayType() + tag.GetData() : tag.GetData();
}

// The whole text has to be a number that fits 32 bits. "12a" throws because parsing stops before
// the end, " 12" because from_chars skips no blanks, and "3000000000" because it is out of range.
int32_t WholeNumber(const std::string& text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

}  // namespace view_holdings

namespace vh = view_holdings;

// ---- 007

void TViewReelHoldingsDescriptionFieldBuilder::WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    // The old 007 goes before the format is looked at, so a format of no known category leaves the
    // record without one.
    record.DeleteTags(7);
    const std::string format = fields.GetReelFormat();
    std::string text;
    // The category decides which values count: archive status goes only into the film text and
    // play speed only into the sound text. Another category leaves the text empty.
    switch (TReelFormatHandler().GetCategory(format)) {
        case 'm':
            text = TUnknownColorMotionPictureTagBuilder::BuildTag(format, fields.GetStereoMono(), fields.GetArchiveStatus());
            break;
        case 'v':
            text = TUnknownColorVideoRecordingTagBuilder::BuildTag(format, fields.GetStereoMono());
            break;
        case 's':
            text = TSoundRecordingTagBuilder::BuildTag(format, fields.GetPlaySpeed(), fields.GetStereoMono());
            break;
        case 'c':
            text = TElectronicResourceTagBuilder::BuildTag(format);
            break;
        default:
            break;
    }
    if (text.empty()) return;
    // The category letter is passed apart from the rest, so "vf" would go in as "v" and "f".
    record.AppendTag("007", text.substr(0, 1), text.substr(1));
    // Whichever tag class took it, the whole text stands.
    if (TMARCTag* added = record.FindTag(7, 0); added && vh::ControlText(*added) != text)
        added->SetData(dynamic_cast<TRawTypeDisplayedTag*>(added) ? text.substr(1) : text);
}

// Only the sound comes back from the 007; the reel format and archive status are read from the
// 852. Without a 007 the field keeps its value.
void TViewReelHoldingsDescriptionFieldBuilder::ReadField(IViewReelHoldingsFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(7, 0);
    if (!tag) return;
    const std::string text = vh::ControlText(*tag);
    // Starts as unknown, so a 007 that is too short or of another category reads as "?".
    char channels = 'u';
    // Film and video hold the channels at position 8 and sound recordings at position 4, counted
    // from 0 with the category letter. The size checks keep the index inside the text.
    if (!text.empty() && (text[0] == 'm' || text[0] == 'v') && text.size() > 8) channels = text[8];
    if (!text.empty() && text[0] == 's' && text.size() >= 5) channels = text[4];
    fields.SetStereoMono(channels == 'm' ? "Mono" : channels == 's' ? "Stereo" : "?");
}

// ---- 008

void TViewingHoldingsDateFieldBuilder::WriteField(TMARCRec& record, const IViewReelHoldingsFields& /*fields*/)
{
    const TMARCTag* old = record.FindTag(8, 0);
    // The first six characters are the date the record was entered, which has to survive an
    // update. They are copied before the old tag is deleted; a missing or shorter 008 gets today's
    // date instead.
    std::string entered = old && old->GetData().size() >= 6 ? old->GetData().substr(0, 6) : std::string();
    record.DeleteTag(8, 0);
    if (entered.empty()) entered = FormatDateTime("yymmdd", Now());
    // The parts add up to the 32 characters of a holdings 008: 6 + 2 + 4 + 1 + 3 + 6 + 3 + 1 + 6.
    // The blanks hold positions, so dropping one shifts the codes after it. The entry date also
    // fills the last six places.
    record.InsertTag("008", "", entered + "2z" + std::string(4, ' ') + "8" + std::string(3, ' ') + "4001lu" +
                                    std::string(3, ' ') + "0" + entered);
}

// ---- 583

void TViewHoldingsActionNoteFieldBuilder::WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    // Runs from the last 583 to the first, because a deletion moves the later ones down and a
    // forward loop would skip a tag. Those whose indicators do not trim to "1" stay.
    for (int i = record.CountTags(583) - 1; i >= 0; --i) {
        const TMARCTag* tag = record.FindTag(583, i);
        if (vh::Trim(tag->GetIndicators()) == "1") record.DeleteTag(583, i);
    }
    // This 583 is inserted whatever the value. For "?" no action is set and it gets no subfield,
    // which ReadField takes as "?" again.
    TMARCTag* conservation = record.InsertTag("583", "1 ", "");
    const std::string preserved = fields.GetPreserved();
    const char* action = preserved == "Yes"                ? "Conserved"
                         : preserved == "No(but intended)" ? "Will conserve"
                         : preserved == "No(no intention)" ? "Will not conserve"
                         : preserved == "No(see notes)"    ? "Will not conserve (see notes)"
                                                           : nullptr;
    if (action) conservation->SetSubfield('a', 0, action);
    // Action taken and action required share $x; the action in $a tells the reader which of the
    // two it holds.
    if (preserved == "Yes" && !fields.GetActionTaken().empty())
        conservation->SetSubfield('x', 0, fields.GetActionTaken());
    if (preserved == "No(but intended)" && !fields.GetActionRequired().empty())
        conservation->SetSubfield('x', 0, fields.GetActionRequired());

    TMARCTag* condition = record.InsertTag("583", "1 ", "");
    condition->SetSubfield('a', 0, "Condition reviewed");
    // The place of a $c gives its meaning: the first is the examination and the second the
    // re-inspection, whose mere presence sets Reinspected on reading.
    condition->SetSubfield('c', 0, vh::kExamined + vh::Date8(fields.GetDateExamined()));
    if (fields.GetReinspected())
        condition->SetSubfield('c', 1, vh::kReinspected + vh::Date8(fields.GetReinspectionDate()));
    condition->SetSubfield('l', 0, vh::kSoundQuality + fields.GetSoundQuality());
    if (!fields.GetOtherTechnicalNotes().empty()) condition->SetSubfield('x', 0, fields.GetOtherTechnicalNotes());

    // The review comes last because ReadField recognises it by its place after the condition note,
    // not by its $a.
    if (!fields.GetReviewRequested()) return;
    TMARCTag* review = record.InsertTag("583", "1 ", "");
    review->SetSubfield('a', 0, "Request review");
    review->SetSubfield('c', 0, vh::Date8(fields.GetReviewDate()));
}

// Walks the 583s whose first indicator is "1" in record order. Up to the condition note a tag is
// read as the conservation action; after it, a tag with a $c is the review request.
void TViewHoldingsActionNoteFieldBuilder::ReadField(IViewReelHoldingsFields& fields, const TMARCRec& record)
{
    // Stands when the record has no conservation note at all.
    fields.SetPreserved("?");
    bool conditionMet = false;
    for (int i = 0; const TMARCTag* tag = record.FindTagByIndicator1(583, "1", i); ++i) {
        // A later note without a $c is passed over, and of several with one the last date remains.
        if (conditionMet) {
            if (tag->CountSubfields('c') > 0) {
                fields.SetReviewDate(vh::DateOr(tag->GetSubfield('c', 0)));
                fields.SetReviewRequested(true);
            }
            continue;
        }
        const std::string action = tag->GetSubfield('a', 0);
        if (vh::Contains(action, "Condition")) {
            conditionMet = true;
            // "Examined: 20240305" loses its label and is read as 5 March 2024. Without a $c the
            // date is not touched.
            if (tag->CountSubfields('c') > 0) fields.SetDateExamined(vh::DateOr(vh::Without(tag->GetSubfield('c', 0), vh::kExamined)));
            if (tag->CountSubfields('c') > 1) {
                fields.SetReinspectionDate(vh::DateOr(vh::Without(tag->GetSubfield('c', 1), vh::kReinspected)));
                fields.SetReinspected(true);
            }
            if (tag->CountSubfields('l') > 0)
                // The label as stored: a record keeps no blank at the end.
                fields.SetSoundQuality(vh::Trim(vh::Without(tag->GetSubfield('l', 0), vh::Trim(vh::kSoundQuality))));
            fields.SetOtherTechnicalNotes(tag->GetSubfield('x', 0));
        } else if (action.empty()) {
            fields.SetPreserved("?");
        } else if (action == "Conserved") {
            fields.SetPreserved("Yes");
            fields.SetActionTaken(tag->GetSubfield('x', 0));
        } else if (vh::SameIgnoringCase(action, "Will conserve")) {
            fields.SetPreserved("No(but intended)");
            fields.SetActionRequired(tag->GetSubfield('x', 0));
        } else if (vh::SameIgnoringCase(action, "Will not conserve")) {
            fields.SetPreserved("No(no intention)");
        } else {
            // Takes "Will not conserve (see notes)" and whatever other wording a record carries.
            fields.SetPreserved("No(see notes)");
        }
    }
}

// ---- 843

std::string TViewHoldingsReproductionNoteFieldBuilder::ExtractLabelledValue(std::string& text, const std::string& label,
                                                                            const std::string& endMarker)
{
    // Only the item at the front is tried, so callers must ask for the labels in the order
    // WriteField puts them. A label that is missing costs nothing: the text stays as it was for
    // the next call.
    std::string value = TStringWizard::GetFirstField(text, ',');
    if (!vh::Contains(value, label)) return "";
    const size_t comma = text.find(',');
    // The last item has no comma after it and leaves the text empty.
    text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    value = vh::Without(value, label);
    // With " ips" as the marker, " 15 ips" becomes " 15"; callers trim the blank in front.
    if (!endMarker.empty())
        if (const size_t end = value.find(endMarker); end != std::string::npos) value.erase(end);
    return value;
}

// Builds $e as one list, such as "Footage: 400 [approx.]," then the running time, " Play speed: 15
// ips," and " Dolby: B,". The commas and the order are what ReadField takes it apart by. The
// aspect ratio comes last and needs no comma.
void TViewHoldingsReproductionNoteFieldBuilder::WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    record.DeleteTags(843);
    TMARCTag* tag = record.InsertTag("843", "  ", "");
    std::string items;
    // The footage carries whether it is approximate, so that it comes back.
    if (!fields.GetFootage().empty())
        items += "Footage: " + fields.GetFootage() + (fields.GetApprox() ? vh::kApprox : "") + ",";
    // The running time is written even when nothing else is known, so $e is never empty.
    items += " Running Time: " + TRunTimeConverter::ToPlayingTime(fields.GetRunMinutes(), fields.GetRunSeconds()) + ",";
    if (vh::Recorded(fields.GetPlaySpeed())) items += " Play speed: " + fields.GetPlaySpeed() + " ips,";
    if (vh::Recorded(fields.GetDolby())) items += " Dolby: " + fields.GetDolby() + ",";
    if (!fields.GetAspectRatio().empty()) items += " Aspect Ratio: " + fields.GetAspectRatio();
    tag->SetSubfield('e', 0, items);
    // Counts the $n used so far: the notes become the second after a reason and the first without
    // one. Their label tells the reader which case it has.
    int n = 0;
    if (!fields.GetReasonForArchiveDup().empty()) tag->SetSubfield('n', n++, fields.GetReasonForArchiveDup());
    if (!fields.GetNotes().empty()) tag->SetSubfield('n', n, vh::kNote + fields.GetNotes());
}

void TViewHoldingsReproductionNoteFieldBuilder::ReadField(IViewReelHoldingsFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(843, 0);
    if (!tag) return;
    if (tag->CountSubfields('e') > 0) {
        std::string text = tag->GetSubfield('e', 0);
        // Each successful call shortens the text, so the next label stands at its front.
        if (std::string footage = vh::Trim(ExtractLabelledValue(text, "Footage:")); !footage.empty()) {
            // The mark is taken off before the footage is set: "400 [approx.]" gives Approx and
            // "400". Without the mark Approx is not set to false here but keeps its value.
            if (vh::Contains(footage, vh::Trim(vh::kApprox))) {
                fields.SetApprox(true);
                footage = vh::Trim(vh::Without(footage, vh::Trim(vh::kApprox)));
            }
            fields.SetFootage(footage);
        }
        if (const std::string time = vh::Trim(ExtractLabelledValue(text, "Running Time:")); !time.empty()) {
            std::string minutes, seconds;
            TRunTimeConverter::FromPlayingTime(time, minutes, seconds);
            fields.SetRunMinutes(minutes);
            fields.SetRunSeconds(seconds);
        }
        // Drops whatever stands before the play speed, such as items this reader does not know.
        // When there is no play speed the text stays, so that Dolby can still be found at its
        // front.
        if (const size_t at = text.find("Play speed:"); at != std::string::npos) text.erase(0, at);
        const std::string speed = vh::Trim(ExtractLabelledValue(text, "Play speed:", " ips"));
        fields.SetPlaySpeed(speed.empty() ? "?" : speed);
        const std::string dolby = vh::Trim(ExtractLabelledValue(text, "Dolby:"));
        fields.SetDolby(dolby.empty() ? "?" : dolby);
        if (const std::string ratio = vh::Trim(ExtractLabelledValue(text, "Aspect Ratio:")); !ratio.empty())
            fields.SetAspectRatio(ratio);
    }
    if (tag->CountSubfields('n') > 0) {
        const std::string first = tag->GetSubfield('n', 0);
        // A first $n with the label is the notes of a copy without a reason; otherwise it is the
        // reason, and the notes may follow in the second $n.
        if (vh::Contains(first, vh::kNote))
            fields.SetNotes(first.substr(first.find(vh::kNote) + std::string(vh::kNote).size()));
        else
            fields.SetReasonForArchiveDup(first);
    }
    if (tag->CountSubfields('n') > 1) fields.SetNotes(vh::Without(tag->GetSubfield('n', 1), vh::kNote));
}

// ---- 852

void TViewingHoldingsLocationFieldBuilder::WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    record.DeleteTags(852);
    TMARCTag* tag = record.InsertTag("852", "41", "");
    tag->SetSubfield('3', 0, fields.GetPartNumber());
    tag->SetSubfield('a', 0, kArchiveOrganisationCode);
    tag->SetSubfield('b', 0, "15000000");
    tag->SetSubfield('c', 0, fields.GetPermanentLocation());
    // Status "V", format "VHS" and location "12" give "V/VHS/12", and end number "7" makes it
    // "V/VHS/12/7". ReadField finds the parts by their place between the slashes, so the optional
    // one has to be last.
    std::string shelfMark = fields.GetArchiveStatus() + "/" + fields.GetReelFormat() + "/" + fields.GetLocation();
    if (!fields.GetEndNumber().empty()) shelfMark += "/" + fields.GetEndNumber();
    tag->SetSubfield('j', 0, shelfMark);
    tag->SetSubfield('x', 0, fields.GetTemporaryLocation());
}

void TViewingHoldingsLocationFieldBuilder::ReadField(IViewReelHoldingsFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(852, 0);
    if (!tag) return;
    fields.SetPermanentLocation(tag->GetSubfield('c', 0));
    // An empty shelf mark leaves status, format, location and end number as they are. The parts
    // are counted from 1.
    if (const std::string shelfMark = tag->GetSubfield('j', 0); !shelfMark.empty()) {
        fields.SetArchiveStatus(TStringWizard::GetField(shelfMark, '/', 1));
        fields.SetReelFormat(TStringWizard::GetField(shelfMark, '/', 2));
        fields.SetLocation(TStringWizard::GetField(shelfMark, '/', 3));
        fields.SetEndNumber(TStringWizard::GetField(shelfMark, '/', 4));
    }
    fields.SetPartNumber(tag->GetSubfield('3', 0));
    fields.SetTemporaryLocation(tag->GetSubfield('x', 0));
}

// ---- 901

void TViewReelHoldingsBoundWithFieldBuilder::WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    record.DeleteTags(901);
    // Tested after the deletion, so clearing either half of the host also removes the 901 from an
    // updated record.
    if (fields.GetHostBibId().empty() || fields.GetHostReelItemBarcode().empty()) return;
    TMARCTag* tag = record.InsertTag("901", "  ", "");
    tag->SetSubfield('a', 0, fields.GetHostBibId());
    tag->SetSubfield('b', 0, fields.GetHostReelItemBarcode());
}

void TViewReelHoldingsBoundWithFieldBuilder::ReadField(IViewReelHoldingsFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(901, 0);
    if (!tag) return;
    fields.SetHostBibId(tag->GetSubfield('a', 0));
    fields.SetHostReelItemBarcode(tag->GetSubfield('b', 0));
}

// ---- 999

void TViewReelHoldingsLocalFieldBuilder::WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    // Any one of the three values is enough to make no request. A request already in the record is
    // not removed here.
    if (!fields.GetEndNumber().empty() || !fields.GetHostBibId().empty() || !fields.GetHostReelItemBarcode().empty())
        return;
    // Asked once: the server answers a request at the save that carries it.
    for (int i = 0; const TMARCTag* tag = record.FindTag(999, i); ++i)
        if (tag->GetSubfield('a', 0) == kEndNumberNeeded) return;
    // Reached only when no 999 holds the request; a 999 with another text stays beside the new
    // one.
    record.InsertTag("999", "  ", "")->SetSubfield('a', 0, kEndNumberNeeded);
}

// ---- the converter

void TViewReelHoldingsConverter::SetLeader(TMARCRec& record)
{
    // Positions 0 to 4 and 12 to 16, the record length and the base address in MARC, are left out
    // and so not touched.
    const struct {
        int Position;  // from 0
        char Value;
    } leader[] = {{5, 'n'},  {6, 'x'},  {7, ' '},  {8, ' '},  {9, ' '},  {10, '2'}, {11, '2'},
                  {17, 'u'}, {18, 'n'}, {19, ' '}, {20, '4'}, {21, '5'}, {22, '0'}, {23, '0'}};
    // SetLeaderChar counts from 1 and the table from 0, so the "u" of position 17 is set as
    // character 18.
    for (const auto& at : leader) record.SetLeaderChar(at.Position + 1, at.Value);
}

namespace view_holdings {

// Shared by creating and updating. It can run again on the same record without doubling a field,
// since the builders delete their own tag first and the 999 is looked for before it is added.
void WriteFields(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    TViewReelHoldingsDescriptionFieldBuilder::WriteField(record, fields);
    TViewingHoldingsDateFieldBuilder::WriteField(record, fields);
    TViewHoldingsActionNoteFieldBuilder::WriteField(record, fields);
    TViewHoldingsReproductionNoteFieldBuilder::WriteField(record, fields);
    TViewingHoldingsLocationFieldBuilder::WriteField(record, fields);
    TViewReelHoldingsBoundWithFieldBuilder::WriteField(record, fields);
    TViewReelHoldingsLocalFieldBuilder::WriteField(record, fields);
}

}  // namespace view_holdings

// The leader and the 004 are set only here, because UpdateRecord leaves both alone. The 008 finds
// no earlier date in the new record and takes today's.
TPartialPtr<TMARCRec> TViewReelHoldingsConverter::CreateRecord(const IViewReelHoldingsFields& fields,
                                                               const TMARCRec* titleRecord)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    SetLeader(*record);
    TReelHoldingsRelatedRecordFieldBuilder::WriteField(*record, titleRecord);
    vh::WriteFields(*record, fields);
    return record;
}

// The 004, 008 and 999 are not read into the fields. What they hold lives on only in the record,
// so an update has to be given that same record to keep its entry date.
IViewReelHoldingsFieldsPtr TViewReelHoldingsConverter::ReadRecord(const TMARCRec& record)
{
    auto fields = std::make_shared<TViewReelHoldingsFields>();
    TViewReelHoldingsDescriptionFieldBuilder::ReadField(*fields, record);
    TViewHoldingsActionNoteFieldBuilder::ReadField(*fields, record);
    TViewHoldingsReproductionNoteFieldBuilder::ReadField(*fields, record);
    TViewingHoldingsLocationFieldBuilder::ReadField(*fields, record);
    TViewReelHoldingsBoundWithFieldBuilder::ReadField(*fields, record);
    return fields;
}

void TViewReelHoldingsConverter::UpdateRecord(TMARCRec& record, const IViewReelHoldingsFields& fields)
{
    vh::WriteFields(record, fields);
}

// ---- the item

void TItemBuilder::BuildItem(const std::string& recordId, const std::string& recordType, TConnection* connection)
{
    if (recordId.empty() || !connection) return;
    // Both numbers are read before the window is created, so a bad one throws while there is
    // nothing to clean up.
    const int32_t id = vh::WholeNumber(recordId);
    const int32_t type = vh::WholeNumber(recordType);
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    // The manager reports through the window's reporter, which is how the messages of the save
    // come to be shown below.
    TRecordManager manager(SearchConnectionOf(*connection), MakePartial<TItemRecord>(), messages->GetReporter());
    manager.NewRecord();
    // Should the manager hold no item record, nothing is saved and the code goes straight on to
    // the window.
    if (auto* item = dynamic_cast<TItemRecord*>(manager.GetRecord())) {
        // Taken once, so the dates of the item agree even when midnight passes in between.
        const TDateTime today = Date();
        item->SetParentRecordType(type);
        item->SetParentRecordID(id);
        // The setters share one signature, so a list of member pointers gives them the same date;
        // a further date of that kind only needs its setter added here.
        for (const auto set : {&TItemRecord::SetTempCircSince, &TItemRecord::SetTempReserveSince,
                               &TItemRecord::SetTempInHouseSince, &TItemRecord::SetCreatedDate,
                               &TItemRecord::SetLastInventoryDate, &TItemRecord::SetBarcodeDate,
                               &TItemRecord::SetLastCircDate})
            (item->*set)(today);
        item->SetShelvingLocationUntil(today);
        item->SetItemID(0);
        item->SetBarcode("");
        item->SetCallNumber("");
        item->SetLocation(15000000);
        item->SetShelfLocation(15000000);
        item->SetItemClass(104);
        item->SetReserveItemClass(104);
        item->SetFlags("YNNNN");
        item->SetPieceCount(1);
        item->SetPrice(TDecimalAmount());
        item->SetCopyNumber(0);
        item->WriteTag(62, ElementValue(true));
        item->SetUnitsType(0);
        manager.SaveRecord();
    }
    // Has to come before the call that frees the window, since that one goes by whether the window
    // is shown.
    messages->ShowIfNotEmpty();
    // A save without a message leaves no window behind.
    TMsgDispForm::FreeIfNotShown(messages->GetReporter());
}

}  // namespace halvex
