/*
 * Turns a reel model into descriptive MARC fields and, for all of them but the 008, parses the
 * field back into the model. The builders keep no state: a writer deletes the old field, inserts a
 * new one and adds labels and punctuation that the matching reader strips again, so the two have
 * to change together. The format code steers the 008, the medium designator and the extent. Can
 * size, stereo/mono, signal type, play speed and Dolby use "?" for not recorded: writers omit it,
 * readers put it back.
 */
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/reel_bib_description_builders.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "client/cat/kamsy/reel_bib_fields.h"
#include "client/cat/kamsy/run_time_converter.h"
#include "client/cat/kamsy/template_manager.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/date_time.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace reel_description {

using kamsy_text::Contains;
using kamsy_text::Trim;
using kamsy_text::Without;

constexpr const char* kValueListFile = "REELBIB.TXT";

// Whole codes are compared, so the trailing underscore counts: "OS_" matches, "OS" does not.
bool OneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char* one) { return code == one; });
}

// Neither empty nor "?", the text of a value that is not recorded.
bool Given(const std::string& text) { return !text.empty() && text != "?"; }

// A null tag gives an empty text, as it gives 0 in Count, so readers can pass on a FindTag result
// unchecked.
std::string Subfield(const TMARCTag* tag, char code, int occurrence = 0)
{
    return tag ? tag->GetSubfield(code, occurrence) : std::string();
}

int Count(const TMARCTag* tag, char code) { return tag ? tag->CountSubfields(code) : 0; }

// Items that do not support IReelBibListValue are skipped, so subfields numbered by position in
// the result have no gaps.
std::vector<IReelBibListValuePtr> Values(const IList& list)
{
    std::vector<IReelBibListValuePtr> values;
    for (int i = 0; i < list.Count(); ++i)
        if (auto value = Supports<IReelBibListValue>(list.GetItem(i))) values.push_back(std::move(value));
    return values;
}

std::string Join(const std::vector<std::string>& parts, const std::string& between)
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// The first comma-separated field of text; erasing it takes its comma too.
std::string FirstField(const std::string& text) { return text.substr(0, text.find(',')); }

// Without a comma the whole text goes. The blank after a comma stays: "Mono, Colour" becomes "
// Colour", so callers trim what they take.
void EraseFirstField(std::string& text)
{
    const size_t comma = text.find(',');
    text.erase(0, comma == std::string::npos ? std::string::npos : comma + 1);
}

}  // namespace reel_description

namespace rd = reel_description;

// ---- format groups

bool TReelFormatGroups::IsSound(const std::string& formatCode)
{
    // GetExtent lists the codes of all three groups again to tell the carriers apart, so a new
    // code has to be added there too.
    return rd::OneOf(formatCode, {"OS_", "AC_", "ARL", "ARS", "CD", "DAT", "MCD"});
}

bool TReelFormatGroups::IsComputerFile(const std::string& formatCode)
{
    return rd::OneOf(formatCode, {"FDK", "HDD", "CDRO"});
}

bool TReelFormatGroups::IsFilm(const std::string& formatCode)
{
    // A code of none of the three groups, even an empty one, is a videorecording in the 245 and
    // shares the film branch of the 008.
    return rd::OneOf(formatCode, {"16_", "35_", "9.5", "R8_", "S8_", "OF_", "SFF"});
}

// ---- 008

std::string TReelBibDateFieldBuilder::GetDates(const std::string& stockDate)
{
    // The result has nine characters on every path: one for the type, four for each of two dates.
    if (stockDate.empty()) return "b" + std::string(8, ' ');
    std::string dates(9, ' ');
    // The first number is expected at the start: as many characters go.
    std::string date1 = TStringWizard::ExtractFirstNumber(stockDate);
    std::string rest = stockDate.substr(std::min(date1.size(), stockDate.size()));
    // For "1950s" the number is "1950" and the rest "s", so the result is "s195u" and four blanks.
    if (!date1.empty() && !rest.empty() && rest.front() == 's') date1.back() = 'u';
    if (date1.size() == 4) dates.replace(0, 5, "s" + date1);
    // The first date is taken out of the rest, so that a repeat of it does not count as a second
    // date.
    TKamsyMARCAdapter::RemoveText(date1, rest);
    const std::string date2 = TStringWizard::ExtractFirstNumber(rest);
    // The numbers 1950 and 1955 give "m19501955"; a second number of another length leaves the
    // result as it was.
    if (date2.size() == 4) {
        dates[0] = 'm';
        dates.replace(5, 4, date2);
    }
    return dates;
}

void TReelBibDateFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    // The date entered has to survive a rewrite, so it is copied before the old 008 is deleted.
    // Without six characters to copy, today's date is used.
    const TMARCTag* old = record.FindTag(8, 0);
    std::string entered = old && old->GetData().size() >= 6 ? old->GetData().substr(0, 6) : std::string();
    record.DeleteTag(8, 0);
    if (entered.empty()) entered = FormatDateTime("yymmdd", Now());
    // Six characters for the date entered, nine for the dates and three for "xxk" make 18; each
    // branch below adds 22 to reach 40.
    std::string data = entered + GetDates(fields.GetStockDate()) + "xxk";
    const std::string format = fields.GetFormatCode();
    // Every group fills the field to MARC 21's 40 characters; "|" where
    // the group has nothing to say.
    if (TReelFormatGroups::IsSound(format)) {
        data += "nnnn" + std::string(8, ' ') + "||" + std::string(3, ' ') + "||| d";
    } else if (TReelFormatGroups::IsComputerFile(format)) {
        data += std::string(4, ' ') + "|q  | |||||||" + "|||||";
    } else {
        // A running time of more than three digits is "000" in MARC 21.
        std::string minutes = fields.GetMinutes();
        // "45" becomes "045" and an empty text "000"; any other length would shift the positions
        // that follow.
        if (minutes.size() < 3) minutes.insert(0, 3 - minutes.size(), '0');
        if (minutes.size() > 3) minutes = "000";
        data += minutes + std::string(12, ' ') + "m|" + "|||||";
    }
    record.InsertTag("008", "", data);
}

// ---- 245

std::string TReelBibTitleFieldBuilder::GetMediumDesignator(const std::string& formatCode)
{
    std::string text = "videorecording";
    if (TReelFormatGroups::IsFilm(formatCode))
        text = "motion picture";
    else if (TReelFormatGroups::IsSound(formatCode))
        text = "sound recording";
    else if (TReelFormatGroups::IsComputerFile(formatCode))
        text = "electronic resource";
    TKamsyMARCAdapter::AddBrackets(text);
    TKamsyMARCAdapter::AddFullStop(text);
    return text;
}

void TReelBibTitleFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    // Deleted before the test for an empty title, so clearing the title in the model removes the
    // field.
    record.DeleteTags(245);
    std::string title = fields.GetTitle();
    if (title.empty()) return;
    TMARCTag* tag = record.InsertTag("245", "0" + std::to_string(TKamsyMARCAdapter::GetNonfilingCount(title)), "");
    // The title's own full stop goes because $h follows, and the designator ends with the stop.
    TKamsyMARCAdapter::RemoveFullStop(title);
    tag->SetSubfield('a', 0, title);
    tag->SetSubfield('h', 0, GetMediumDesignator(fields.GetFormatCode()));
}

void TReelBibTitleFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    // Without a 245 the model's title is set to empty, not kept. $h is not read back.
    std::string title = rd::Subfield(record.FindTag(245, 0), 'a');
    TKamsyMARCAdapter::RemoveBrackets(title);
    fields.SetTitle(title);
}

// ---- 490

void TReelBibSeriesFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTags(490);
    const std::string series = fields.GetSeriesTitle();
    if (series.empty()) return;
    record.InsertTag("490", " " + std::to_string(TKamsyMARCAdapter::GetNonfilingCount(series)), "")
        ->SetSubfield('a', 0, series);
}

void TReelBibSeriesFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    fields.SetSeriesTitle(rd::Subfield(record.FindTag(490, 0), 'a'));
}

// ---- 260

void TReelBibPublicationFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTag(260, 0);
    TMARCTag* tag = record.InsertTag("260", "  ", "");
    const auto types = rd::Values(*fields.GetStockTypes());
    // $b takes the code, while ReadField returns that text as a description with an empty code. A
    // model that was read needs its codes set before it is written again.
    for (size_t i = 0; i < types.size(); ++i)
        tag->SetSubfield('b', int(i), types[i]->GetCode() + " [Manufacturer]" + (i + 1 < types.size() ? " :" : ""));
    std::string date = fields.GetStockDate();
    if (date.empty()) return;
    if (!types.empty()) {
        const int last = int(types.size()) - 1;
        // The comma leads on to the date: types "A" and "B" end up as "A [Manufacturer] :" and "B
        // [Manufacturer], ".
        tag->SetSubfield('b', last, rd::Trim(tag->GetSubfield('b', last)) + ", ");
    }
    const size_t question = date.find('?');
    // An uncertain date goes in brackets: "1950?" becomes "[1950?].". In "1950?-1955" the first
    // "?" is not the last character, so only the full stop is added.
    if (date.rfind("c.", 0) == 0 || (question != std::string::npos && question + 1 == date.size()))
        TKamsyMARCAdapter::AddBrackets(date);
    TKamsyMARCAdapter::AddFullStop(date);
    tag->SetSubfield('c', 0, date);
}

void TReelBibPublicationFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(260, 0);
    for (int i = 0; i < rd::Count(tag, 'b'); ++i) {
        std::string text = rd::Trim(tag->GetSubfield('b', i));
        if (text.empty()) continue;
        for (const char* part : {",", " :", "[Manufacturer]"}) TKamsyMARCAdapter::RemoveText(part, text);
        fields.AddStockType("", rd::Trim(text));
    }
    std::string date = rd::Trim(rd::Subfield(tag, 'c'));
    if (date.empty()) return;
    // Undone in the reverse order of writing: "[1950?]." loses the stop, then the brackets inside
    // it.
    TKamsyMARCAdapter::RemoveFullStop(date);
    TKamsyMARCAdapter::RemoveBrackets(date);
    fields.SetStockDate(date);
}

// ---- 300

std::string TListHandler::JoinDescriptions(const IList& list)
{
    std::vector<std::string> descriptions;
    for (const IReelBibListValuePtr& value : rd::Values(list)) descriptions.push_back(value->GetDescription());
    return rd::Join(descriptions, ", ");
}

std::string TReelBibPhysDescFieldBuilder::GetExtent(const IReelBibFields& fields)
{
    const std::string format = fields.GetFormatCode();
    std::string extent;
    if (format == "SFF") {
        extent = "1 film roll";
    } else if (format == "FDK") {
        extent = "1 flash drive";
    } else if (format == "HDD") {
        extent = "1 hard disk drive";
    } else if (format == "CDRO") {
        extent = "1 CD-ROM";
    } else if (rd::OneOf(format, {"16_", "35_", "9.5", "R8_", "S8_", "OF_"})) {
        // ReadField searches for "1 film reel" and the square brackets, so this wording must match
        // it. The approximate mark is written only along with a footage.
        extent = "1 film reel ";
        if (!fields.GetFootage().empty())
            extent += "[" + fields.GetFootage() + "]" + (fields.GetApproximate() ? " [approx.]" : "");
    } else if (rd::OneOf(format, {"BCL", "BCS", "HI8", "OVC", "SVH", "UMH", "UML", "UMS", "VHS", "8MM", "DGB", "DVC",
                                  "DVP", "MDV", "HDC", "HDV", "BSX", "MIMX", "GTPT"})) {
        extent = "1 videocassette";
    } else if (rd::OneOf(format, {"1L_", "1S_", "VRL", "VRS", "ORV"})) {
        extent = "1 videoreel";
    } else if (rd::OneOf(format, {"DIG", "XXX", "DVD", "BDVD", "HDVD", "XDC"})) {
        extent = "1 videodisc";
    } else if (rd::OneOf(format, {"ARL", "ARS"})) {
        extent = "1 sound reel";
    } else if (rd::OneOf(format, {"AC_", "DAT"})) {
        extent = "1 sound cassette";
    } else if (rd::OneOf(format, {"OS_", "CD", "MCD"})) {
        extent = "1 sound disc";
    }
    return extent.empty() ? extent : extent + " :";
}

std::string TReelBibPhysDescFieldBuilder::GetOtherDetails(const IReelBibFields& fields)
{
    // The order is fixed, because ReadField takes the parts off from the left. "Sound", "Mono",
    // "Colour" and "1.33:1" give "Sound, Mono, Colour, 1.33:1 ;".
    std::vector<std::string> parts;
    for (std::string part : {TListHandler::JoinDescriptions(*fields.GetSoundSilent()),
                             rd::Given(fields.GetStereoMono()) ? fields.GetStereoMono() : std::string(),
                             TListHandler::JoinDescriptions(*fields.GetColourTypes()), fields.GetAspectRatio()})
        if (!part.empty()) parts.push_back(std::move(part));
    const std::string details = rd::Join(parts, ", ");
    return details.empty() ? details : details + " ;";
}

std::string TReelBibPhysDescFieldBuilder::GetDimensions(const IReelBibFields& fields)
{
    std::string size = fields.GetCanSize();
    // WriteField tells by an empty result that there is no $c, so an unrecorded size must not
    // leave its "?" here.
    if (size == "?") size.clear();
    if (size == "Cassette" || size == "Other") TKamsyMARCAdapter::AddBrackets(size);
    TKamsyMARCAdapter::AddFullStop(size);
    return size;
}

void TReelBibPhysDescFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTag(300, 0);
    TMARCTag* tag = record.InsertTag("300", "  ", "");
    tag->SetSubfield('a', 0, GetExtent(fields));
    const std::string dimensions = GetDimensions(fields);
    // The end of $b depends on $c: " ;" stays when dimensions follow, and a full stop replaces it
    // when $b comes last.
    if (!dimensions.empty()) {
        tag->SetSubfield('b', 0, GetOtherDetails(fields));
        tag->SetSubfield('c', 0, dimensions);
        return;
    }
    std::string details = rd::Without(GetOtherDetails(fields), " ;");
    TKamsyMARCAdapter::AddFullStop(details);
    tag->SetSubfield('b', 0, details);
}

void TReelBibPhysDescFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(300, 0);
    const std::string extent = rd::Subfield(tag, 'a');
    if (const size_t reel = extent.find("1 film reel"); reel != std::string::npos) {
        // An extent ending in "1 film reel" is one character shorter than the text skipped here;
        // min keeps substr from throwing.
        const std::string footage = extent.substr(std::min(extent.size(), reel + std::string("1 film reel ").size()));
        fields.SetApproximate(rd::Contains(footage, "[approx.]"));
        const size_t open = footage.find('[');
        // Without "[" there is no second search, since npos + 1 wraps to 0. In "[800] [approx.] :"
        // open is 0 and close is 4, giving "800".
        const size_t close = open == std::string::npos ? open : footage.find(']', open + 1);
        if (close != std::string::npos) fields.SetFootage(footage.substr(open + 1, close - open - 1));
    }
    fields.SetStereoMono("?");

    std::string details = rd::Without(rd::Subfield(tag, 'b'), " ;");
    TKamsyMARCAdapter::RemoveFullStop(details);
    TTemplateFieldManager lists;
    {
        TTemplateManager file(rd::kValueListFile);
        file.LoadFields("REELBIB_SS", lists);
        file.LoadFields("REELBIB_CT", lists);
    }
    // The leading fields the list knows; the first it does not know ends the run.
    const auto takeListed = [&](const char* section, auto add) {
        while (!details.empty()) {
            const std::string field = rd::Trim(rd::FirstField(details));
            if (field.empty() || lists.GetCode(section, field).empty()) return field;
            add(field);
            rd::EraseFirstField(details);
        }
        return std::string();
    };
    // The three steps each start where the last one stopped. With "Sound" and "Colour" listed,
    // "Sound, Mono, Colour, 1.33:1" loses "Sound" here, then "Mono" to the stereo test, then
    // "Colour" to the last call, which returns "1.33:1" as the aspect ratio.
    takeListed("REELBIB_SS", [&](const std::string& text) { fields.AddSoundSilent("", text); });
    if (!details.empty()) {
        const std::string field = rd::FirstField(details);
        if (rd::Contains(field, "Stereo") || rd::Contains(field, "Mono")) {
            fields.SetStereoMono(rd::Trim(field));
            rd::EraseFirstField(details);
        }
    }
    const std::string unlisted =
        takeListed("REELBIB_CT", [&](const std::string& text) { fields.AddColourType("", text); });
    // Only the first unlisted field becomes the aspect ratio; what follows it is dropped.
    if (!unlisted.empty()) fields.SetAspectRatio(unlisted);

    std::string size = rd::Subfield(tag, 'c');
    if (size.empty()) {
        fields.SetCanSize("?");
        return;
    }
    TKamsyMARCAdapter::RemoveFullStop(size);
    TKamsyMARCAdapter::RemoveBrackets(size);
    fields.SetCanSize(size);
}

// ---- 306

void TReelBibPlaytimeFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTags(306);
    record.InsertTag("306", "  ", "")
        ->SetSubfield('a', 0, TRunTimeConverter::ToPlayingTime(fields.GetMinutes(), fields.GetSeconds()));
}

void TReelBibPlaytimeFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(306, 0);
    // Without a 306 the model keeps its minutes and seconds.
    if (!tag) return;
    std::string minutes, seconds;
    TRunTimeConverter::FromPlayingTime(tag->GetSubfield('a', 0), minutes, seconds);
    fields.SetMinutes(minutes);
    fields.SetSeconds(seconds);
}

// ---- 340

void TReelBibPhysicalMediumFieldBuilder::WriteField(TMARCRec& record, const IReelBibFields& fields)
{
    record.DeleteTags(340);
    TMARCTag* tag = record.InsertTag("340", "  ", "");
    tag->SetSubfield('3', 0, fields.GetFormatDescription());
    // Writes one subfield per value, numbered from 0. With description true the text is the
    // description plus " base" and before is ignored; otherwise it is before plus the code.
    const auto each = [&](const IListPtr& list, char code, const std::string& before, bool description) {
        const auto values = rd::Values(*list);
        for (size_t i = 0; i < values.size(); ++i)
            tag->SetSubfield(code, int(i),
                             description ? values[i]->GetDescription() + " base" : before + values[i]->GetCode());
    };
    each(fields.GetBaseTypes(), 'a', "", true);
    each(fields.GetColourMethods(), 'd', "Colour Method: ", false);
    each(fields.GetTintTones(), 'c', "Tint/Tone: ", false);
    if (!fields.GetFrameRate().empty()) tag->SetSubfield('f', 0, "Frame rate: " + fields.GetFrameRate() + " fps");
    if (rd::Given(fields.GetSignalType())) tag->SetSubfield('i', 0, fields.GetSignalType());

    const bool speed = rd::Given(fields.GetPlaySpeed()), dolby = rd::Given(fields.GetDolby());
    if (!speed && !dolby) return;
    // Has to be the second 340: ReadField finds the sound field by its index 1 and does not look
    // at "Sound" in $3.
    TMARCTag* sound = record.InsertTag("340", "  ", "");
    sound->SetSubfield('3', 0, "Sound");
    if (speed) sound->SetSubfield('f', 0, "Play speed: " + fields.GetPlaySpeed() + " ips");
    if (dolby) sound->SetSubfield('i', 0, "Dolby: " + fields.GetDolby());
}

void TReelBibPhysicalMediumFieldBuilder::ReadField(IReelBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(340, 0);
    // A blank $3 leaves the model's description alone, as a missing $f does the frame rate; a
    // missing signal type is reset to "?".
    if (const std::string format = rd::Trim(rd::Subfield(tag, '3')); !format.empty())
        fields.SetFormatDescription(format);
    for (int i = 0; i < rd::Count(tag, 'a'); ++i) fields.AddBaseType("", rd::Without(tag->GetSubfield('a', i), " base"));
    for (int i = 0; i < rd::Count(tag, 'c'); ++i)
        fields.AddTintTone("", rd::Without(tag->GetSubfield('c', i), "Tint/Tone: "));
    for (int i = 0; i < rd::Count(tag, 'd'); ++i)
        fields.AddColourMethod("", rd::Without(tag->GetSubfield('d', i), "Colour Method: "));
    if (const std::string rate = rd::Subfield(tag, 'f'); !rate.empty())
        fields.SetFrameRate(rd::Without(rd::Without(rate, "Frame rate: "), " fps"));
    const std::string signal = rd::Subfield(tag, 'i');
    fields.SetSignalType(signal.empty() ? "?" : signal);

    // The sound 340, when there is one: "?" for what it does not give.
    fields.SetPlaySpeed("?");
    fields.SetDolby("?");
    const TMARCTag* sound = record.FindTag(340, 1);
    if (!sound) return;
    // "Play speed: 7.5 ips" comes back as "7.5"; an empty result keeps the "?" set above.
    if (const std::string speed = rd::Trim(rd::Without(rd::Without(sound->GetSubfield('f', 0), "Play speed: "), " ips"));
        !speed.empty())
        fields.SetPlaySpeed(speed);
    if (const std::string dolby = rd::Without(sound->GetSubfield('i', 0), "Dolby: "); !dolby.empty())
        fields.SetDolby(dolby);
}

}  // namespace halvex
