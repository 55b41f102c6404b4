/*
 * Carries a title's catalogue data between ITitleBibFields and a MARC record, with a builder for
 * each field from 008 to 556. WriteField takes out the old field and builds a new one from the
 * window's values, while ReadField takes the same text apart again; 008 and 351 are written but
 * not read here. The two directions agree on labels, punctuation, indicators and the order of
 * repeated fields, so a change to one side needs the matching change on the other. The helpers in
 * title_description hold what both sides share, such as the credit table and the distributor mark.
 */
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/title_bib_description_builders.h"

#include <initializer_list>
#include <utility>

#include "client/cat/kamsy/run_time_converter.h"
#include "client/cat/kamsy/title_bib_fields.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace title_description {

using kamsy_text::Contains;
using kamsy_text::Trim;
using kamsy_text::WithFullStop;
using kamsy_text::WithoutFullStop;

// A null tag gives an empty string, so callers can pass the result of FindTag straight in without
// testing it first.
std::string Subfield(const TMARCTag* tag, char code, int occurrence = 0)
{
    return tag ? tag->GetSubfield(code, occurrence) : std::string();
}

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned. An empty part matches any text.
bool StartsWith(const std::string& text, const std::string& part) { return text.rfind(part, 0) == 0; }

// The text with its first occurrence of label taken out; false when absent.
bool TakeLabel(std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    if (at == std::string::npos) return false;
    text.erase(at, label.size());
    return true;
}

// The first indicator is the caller's character; the second is the nonfiling count, the number of
// leading characters that filing skips, such as those of an opening article.
std::string Indicators(char first, const std::string& title)
{
    return std::string(1, first) + std::to_string(TKamsyMARCAdapter::GetNonfilingCount(title));
}

// One field with one $a.
void InsertNote(TMARCRec& record, const char* tag, const char* indicators, const std::string& text)
{
    record.InsertTag(tag, indicators, "")->SetSubfield('a', 0, text);
}

// The credits of the 508 in their written order.
struct TCredit {
    // Holds the colon and the space after it, since the reader strips exactly this many characters
    // to reach the value.
    const char* Label;
    std::string (ITitleBibFields::*Get)() const;
    void (ITitleBibFields::*Set)(const std::string&);
};

// The writer and the reader both walk this table once from top to bottom, so its order is the
// order of the credits in the text. "Based On: " has to stay last, because the reader gives it
// everything that is left.
const TCredit kCredits[] = {
    {"Design: ", &ITitleBibFields::GetDesign, &ITitleBibFields::SetDesign},
    {"Director: ", &ITitleBibFields::GetDirector, &ITitleBibFields::SetDirector},
    {"Photography: ", &ITitleBibFields::GetPhotography, &ITitleBibFields::SetPhotography},
    {"Editor: ", &ITitleBibFields::GetEditor, &ITitleBibFields::SetEditor},
    {"Lighting: ", &ITitleBibFields::GetLighting, &ITitleBibFields::SetLighting},
    {"Music: ", &ITitleBibFields::GetMusic, &ITitleBibFields::SetMusic},
    {"Narrator: ", &ITitleBibFields::GetNarrator, &ITitleBibFields::SetNarrator},
    {"Producer: ", &ITitleBibFields::GetProducer, &ITitleBibFields::SetProducer},
    {"Script: ", &ITitleBibFields::GetScript, &ITitleBibFields::SetScript},
    {"Screen play: ", &ITitleBibFields::GetScreenplay, &ITitleBibFields::SetScreenplay},
    {"Sound: ", &ITitleBibFields::GetSoundCredit, &ITitleBibFields::SetSoundCredit},
    {"Based On: ", &ITitleBibFields::GetBasedOn, &ITitleBibFields::SetBasedOn},
};

// The leading space belongs to the mark, so adding it to a name needs no separator and taking it
// out leaves no space behind.
constexpr const char* kDistributorMark = " [Distributor]";

// The mark and a comma straight after it taken out.
std::string WithoutDistributorMark(std::string text)
{
    const size_t at = text.find(kDistributorMark);
    if (at == std::string::npos) return text;
    // With a date following, the distributor was written as "Name [Distributor],"; the length
    // grows by one to take the comma too, leaving "Name". The size test keeps the look-ahead
    // inside the text.
    size_t length = std::string(kDistributorMark).size();
    if (at + length < text.size() && text[at + length] == ',') ++length;
    text.erase(at, length);
    return text;
}

// The language notes this window writes begin with one of these words.
const char* LanguageNoteWord(const std::string& text)
{
    // The result points to a string literal and so stays valid after the call. Null means the note
    // begins with neither word, which callers use as the test for a note that is not theirs.
    for (const char* word : {"Dubbed", "Subtitled"})
        if (StartsWith(text, word)) return word;
    return nullptr;
}

}  // namespace title_description

namespace td = title_description;

// ---- 008

void TTitleBibDateFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    // The date entered is copied out before the old 008 is deleted, because the new tag starts
    // without it. A missing 008, or one of another type, leaves this empty and today's date is
    // used.
    std::string entered;
    if (const auto* old = dynamic_cast<const T008Tag*>(record.FindTag(8, 0))) entered = old->GetDateEntered();
    record.DeleteTag(8, 0);
    auto* tag = dynamic_cast<T008Tag*>(record.InsertTag("008", "", ""));
    if (!tag) return;
    if (entered.empty())
        tag->SetDateEnteredToday();
    else
        tag->SetData(entered);

    const std::string date = fields.GetDate();
    if (!date.empty()) {
        std::string year1 = TStringWizard::ExtractFirstNumber(date);
        // The cut assumes the year opens the date. The min keeps the position within the string,
        // since substr throws when it starts past the end.
        std::string rest = date.substr(std::min(year1.size(), date.size()));
        // A decade has no known last digit: "1960s" gives "1960" with "s" after it, and the year
        // becomes "196u".
        if (!year1.empty() && td::StartsWith(rest, "s")) year1.back() = 'u';
        if (!year1.empty()) {
            tag->SetSingleDate(year1);
            // A repeat of the first year is taken out before the second is looked for, so
            // "1975-1978" leaves "-1978" and gives 1978 as the other date.
            td::TakeLabel(rest, year1);
            tag->SetMultipleDates(TStringWizard::ExtractFirstNumber(rest));
        }
    } else {
        // Without a date, the six characters of the date entered stay and "b" follows at 008/06,
        // the MARC code used when no dates are given.
        tag->SetData(tag->GetData().substr(0, 6) + "b");
    }

    // Everything after this is placed by position, so the front part must be exactly 15
    // characters, whether that means cutting or padding.
    std::string data = tag->GetData().substr(0, 15);
    data.resize(15, ' ');
    std::string minutes = fields.GetMinutes();
    // Short values are filled with zeros on the left: "5" becomes "005", and an empty value
    // becomes "000".
    if (minutes.size() < 3) minutes.insert(0, 3 - minutes.size(), '0');
    // Three digits are all 008/18-20 holds: MARC 21 writes "000" for more.
    if (minutes.size() > 3) minutes = "000";
    // The lengths add up to the 40 characters of an 008: 15 for the front, 3 for the place, 3 for
    // the minutes, 12 blanks and 7 for the closing codes. A change to one part shifts all those
    // behind it.
    tag->SetData(data + "xxk" + minutes + std::string(12, ' ') + "mu||| d");
}

// ---- 242

void TTitleBibTitleFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(242);
    // An empty title writes no field, so a record may have no 242, one in either language, or
    // both.
    const auto write = [&](const std::string& title, const char* language, const std::string& type) {
        if (title.empty()) return;
        TMARCTag* tag = record.InsertTag("242", td::Indicators('1', title), "");
        tag->SetSubfield('a', 0, td::WithFullStop(title));
        tag->SetSubfield('y', 0, language);
        tag->SetSubfield('9', 0, type);
    };
    // Welsh goes before English, and ReadField relies on this when there are two fields.
    write(fields.GetWelshTitle(), "wel", fields.GetWelshTranslationTypeText());
    write(fields.GetEnglishTranslation(), "eng", fields.GetEnglishTranslationTypeText());
}

void TTitleBibTitleFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    // A single 242 may hold either language, so $y decides which pair of values it fills; another
    // language code fills neither.
    if (const TMARCTag* first = record.FindTag(242, 0)) {
        const std::string title = td::WithoutFullStop(first->GetSubfield('a', 0));
        const std::string language = first->GetSubfield('y', 0);
        if (language == "wel") {
            fields.SetWelshTitle(title);
            fields.SetWelshTranslationTypeText(first->GetSubfield('9', 0));
        } else if (language == "eng") {
            fields.SetEnglishTranslation(title);
            fields.SetEnglishTranslationTypeText(first->GetSubfield('9', 0));
        }
    }
    // A second 242 is taken as the English one without looking at $y, and it replaces an English
    // title read from the first.
    if (const TMARCTag* second = record.FindTag(242, 1)) {
        fields.SetEnglishTranslation(td::WithoutFullStop(second->GetSubfield('a', 0)));
        fields.SetEnglishTranslationTypeText(second->GetSubfield('9', 0));
    }
}

// ---- 245

std::string TTitleBibRealTitleFieldBuilder::GetMediumDesignator(const std::string& originalFormat)
{
    // Video is the default, so a format in neither list below, an empty one included, counts as a
    // videorecording. "Other", "Unknown" and "not allocated" are listed and count as motion
    // pictures.
    std::string text = "videorecording";
    for (const char* film : {"Film - 35mm or better", "Film - 16mm", "Film - 9.5/8mm", "Other", "Unknown",
                             "not allocated"})
        if (originalFormat == film) text = "motion picture";
    for (const char* sound : {"Broadcast audio - digital", "Broadcast audio - analogue", "Domestic audio - digital",
                              "Domestic audio - analogue"})
        if (originalFormat == sound) text = "sound recording";
    // Brackets go on before the full stop, so that the stop stands outside them.
    TKamsyMARCAdapter::AddBrackets(text);
    TKamsyMARCAdapter::AddFullStop(text);
    return text;
}

void TTitleBibRealTitleFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(245);
    const std::string title = fields.GetOriginalTitle();
    // The old 245 is already gone here, so an empty title leaves the record without one.
    if (title.empty()) return;
    TMARCTag* tag = record.InsertTag("245", td::Indicators('0', title), "");
    // The full stop is taken off the title because $h follows it and carries the closing stop
    // itself.
    tag->SetSubfield('a', 0, td::WithoutFullStop(title));
    tag->SetSubfield('h', 0, GetMediumDesignator(fields.GetOriginalFormat()));
}

void TTitleBibRealTitleFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(245, 0);
    if (!tag) return;
    std::string title = tag->GetSubfield('a', 0);
    // $h is not read: the original format it was derived from comes back from the 534, and several
    // formats share one designator.
    TKamsyMARCAdapter::RemoveBrackets(title);
    fields.SetOriginalTitle(title);
}

// ---- 250

void TTitleBibEditionFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(250);
    if (!fields.GetVersion().empty()) td::InsertNote(record, "250", "  ", fields.GetVersion());
}

void TTitleBibEditionFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* tag = record.FindTag(250, 0)) fields.SetVersion(tag->GetSubfield('a', 0));
}

// ---- 260

void TTitleBibPublicationFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    // Just the first 260 is replaced, which is also the one ReadField looks at. When company,
    // distributor and date are all empty it is removed and nothing takes its place.
    record.DeleteTag(260, 0);
    std::string company = fields.GetProductionCompany();
    std::string distributor = fields.GetDistributor();
    std::string date = td::Trim(fields.GetDate());
    if (company.empty() && distributor.empty() && date.empty()) return;
    TMARCTag* tag = record.InsertTag("260", "  ", "");
    // "[S.l.]" is the cataloguing form for an unknown place. It is written only when a name
    // follows, so a date on its own gets no $a.
    if (!company.empty() || !distributor.empty()) tag->SetSubfield('a', 0, "[S.l.] :");
    if (!company.empty()) {
        // The company's ending depends on what comes next: " :" before a distributor, "," before a
        // date, and nothing when it is last. ReadField strips the same endings.
        company += !distributor.empty() ? " :" : !date.empty() ? "," : "";
        tag->SetSubfield('b', 0, company);
    }
    if (!distributor.empty()) {
        distributor += td::kDistributorMark;
        if (!date.empty()) distributor += ",";
        // The count of $b so far serves as the occurrence number: 0 when there is no company, 1
        // after one, so the company is not overwritten.
        tag->SetSubfield('b', tag->CountSubfields('b'), distributor);
    }
    if (date.empty()) return;
    const bool circa = date.size() > 1 && date[0] == 'c';
    if (circa && date[1] != 'a') {
        date.insert(1, "a");
        if (date.size() > 2 && date[2] != '.') date.insert(2, ".");
    }
    // The last digit and the "s" give way to a hyphen, so "1960s" becomes "196-", which then goes
    // into brackets.
    const bool decade = date.back() == 's';
    if (decade) {
        date.erase(date.size() - std::min<size_t>(2, date.size()));
        date += "-";
    }
    if (circa || decade) {
        std::string front;
        // In "ca. 1975" the four characters from "ca." on are set aside, so that only "1975" is
        // bracketed, and are then put back in front.
        if (const size_t at = date.find("ca."); at != std::string::npos) {
            front = date.substr(at, 4);
            date.erase(at, 4);
        }
        TKamsyMARCAdapter::AddBrackets(date);
        date = front + date;
    }
    tag->SetSubfield('c', 0, td::WithFullStop(date));
}

void TTitleBibPublicationFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(260, 0);
    if (!tag) return;
    const std::string first = td::WithoutFullStop(td::Trim(tag->GetSubfield('b', 0)));
    if (!first.empty()) {
        std::string company, distributor;
        // The mark is what tells a lone distributor from a company, since either may stand in the
        // first $b. The company is then set to empty.
        if (td::Contains(first, td::kDistributorMark)) {
            distributor = td::Trim(td::WithoutDistributorMark(first));
        } else {
            company = first;
            // The number of $b tells which ending the writer used: " :" when a distributor
            // follows, otherwise ",". A name without that ending is kept as it is.
            const std::string ending = tag->CountSubfields('b') < 2 ? "," : " :";
            if (company.size() >= ending.size() && company.compare(company.size() - ending.size(), ending.size(), ending) == 0)
                company.erase(company.size() - ending.size());
            if (tag->CountSubfields('b') >= 2)
                distributor = td::Trim(td::WithoutDistributorMark(td::Trim(tag->GetSubfield('b', 1))));
        }
        fields.SetProductionCompany(company);
        fields.SetDistributor(distributor);
    }
    std::string date = td::WithoutFullStop(td::Trim(tag->GetSubfield('c', 0)));
    if (date.empty()) return;
    // Text in front of the bracket is kept and joined to what was inside, so "ca. [1975]" reads as
    // "ca. 1975".
    if (const size_t bracket = date.find('['); bracket != std::string::npos) {
        std::string inside = date.substr(bracket);
        date.erase(bracket);
        TKamsyMARCAdapter::RemoveBrackets(inside);
        date += inside;
    }
    fields.SetDate(date);
}

// ---- 306

void TTitleBibPlaytimeFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(306);
    // Unlike most fields here, the 306 is written even when minutes and seconds are both empty;
    // the converter decides what text that gives.
    td::InsertNote(record, "306", "  ", TRunTimeConverter::ToPlayingTime(fields.GetMinutes(), fields.GetSeconds()));
}

void TTitleBibPlaytimeFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(306, 0);
    if (!tag) return;
    std::string minutes, seconds;
    TRunTimeConverter::FromPlayingTime(tag->GetSubfield('a', 0), minutes, seconds);
    fields.SetMinutes(minutes);
    fields.SetSeconds(seconds);
}

// ---- 351

void TTitleBibOrganizationFieldBuilder::WriteField(TMARCRec& record)
{
    // A 351 already in the record is left as it stands, so repeated writes do not add another.
    if (record.FindTag(351, 0)) return;
    record.InsertTag("351", "  ", "")->SetSubfield('c', 0, "Title level.");
}

// ---- 490

void TTitleBibSeriesFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(490);
    record.DeleteTags(440);
    const std::string series = fields.GetSeriesTitle();
    // The temporary string behind c_str() lives until InsertNote has returned, so the pointer is
    // valid for the whole call.
    if (!series.empty()) td::InsertNote(record, "490", td::Indicators(' ', series).c_str(), series);
}

void TTitleBibSeriesFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(490, 0);
    // Series titles may also stand in a 440. It is read when there is no 490, and since WriteField
    // deletes both tags, the title moves to a 490 on the next write.
    if (!tag) tag = record.FindTag(440, 0);
    if (tag) fields.SetSeriesTitle(tag->GetSubfield('a', 0));
}

// ---- 500

void TTitleBibGeneralNoteFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(500);
    // The order of the calls below is the order ReadField expects. The sound note is written each
    // time, so at least one 500 results.
    const auto note = [&](const std::string& text) { td::InsertNote(record, "500", "  ", td::WithFullStop(text)); };
    if (fields.GetArchiveTitle()) note("Title supplied by cataloguer.");
    note(fields.GetSound() ? "Sound film" : "Silent film");
    if (!fields.GetTitleSourceNote().empty()) note("Title source: " + fields.GetTitleSourceNote());
    if (!fields.GetDateSourceNote().empty()) note("Date source: " + fields.GetDateSourceNote());
    if (!fields.GetOtherNotes().empty()) note(fields.GetOtherNotes());
    if (!fields.GetBasedOn().empty()) note("Based on: " + fields.GetBasedOn());
}

void TTitleBibGeneralNoteFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    // The notes stand in their written order; a note missing from the run
    // leaves the next step on the same note.
    int n = 0;
    // Captures n by reference, so each call looks at the note the steps have reached so far. It
    // returns false past the last note and leaves the text unchanged.
    const auto note = [&](std::string& text) {
        const TMARCTag* tag = record.FindTag(500, n);
        if (!tag) return false;
        text = tag->GetSubfield('a', 0);
        return true;
    };
    std::string text;
    if (note(text) && td::Contains(text, "Title supplied by cataloguer.")) {
        fields.SetArchiveTitle(true);
        n = 1;
    }
    if (note(text)) {
        if (td::Contains(text, "Sound film")) {
            fields.SetSound(true);
            ++n;
        } else if (td::Contains(text, "Silent film")) {
            fields.SetSound(false);
            ++n;
        }
    }
    // Pair deduction turns both labels into const char*, so the two entries have the same type
    // although the literals differ in length; the list needs that.
    for (const auto& [label, set] : {std::pair{"Title source: ", &ITitleBibFields::SetTitleSourceNote},
                                     std::pair{"Date source: ", &ITitleBibFields::SetDateSourceNote}}) {
        // The step moves on only when the label was found. With no title source, the same note is
        // tried again as the date source.
        if (note(text) && td::TakeLabel(text, label)) {
            (fields.*set)(td::WithoutFullStop(text));
            ++n;
        }
    }
    // One note is read at this point. When other notes stand before the based-on note, the
    // based-on text comes from the 508, where it is written as well.
    if (note(text)) {
        if (td::TakeLabel(text, "Based on: "))
            fields.SetBasedOn(td::WithoutFullStop(text));
        else
            fields.SetOtherNotes(td::WithoutFullStop(text));
    }
}

// ---- 505

void TTitleBibContentsNoteFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(505);
    if (fields.GetShotlistURL().empty()) return;
    TMARCTag* tag = record.InsertTag("505", "8 ", "");
    // $g is a fixed caption for display; ReadField takes back only the address in $u.
    tag->SetSubfield('g', 0, "Description of shotlist");
    tag->SetSubfield('u', 0, fields.GetShotlistURL());
}

void TTitleBibContentsNoteFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* tag = record.FindTag(505, 0)) fields.SetShotlistURL(tag->GetSubfield('u', 0));
}

// ---- 508

void TTitleBibCreditsFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(508);
    std::string text;
    for (const td::TCredit& credit : td::kCredits) {
        const std::string value = (fields.*credit.Get)();
        // Credits with no value are skipped along with their label, which is why the reader must
        // accept gaps in the table's order.
        if (!value.empty()) text += credit.Label + value + " ; ";
    }
    text = td::Trim(text);
    // The loop leaves a separator after the last credit. Once trimmed, "Design: A ; Director: B ;"
    // loses its final semicolon and ends up as "Design: A ; Director: B."
    if (!text.empty() && text.back() == ';') text = td::Trim(text.substr(0, text.size() - 1));
    if (!text.empty()) td::InsertNote(record, "508", "  ", td::WithFullStop(text));
    if (!fields.GetOtherCredits().empty())
        td::InsertNote(record, "508", "  ", td::WithFullStop(fields.GetOtherCredits()));
}

void TTitleBibCreditsFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const TMARCTag* first = record.FindTag(508, 0);
    std::string text = td::Subfield(first, 'a');
    for (const td::TCredit& credit : td::kCredits) {
        // The text is eaten from the front: each label is tried once, and a match removes the
        // label, value and separator so that the next credit stands first. Credits in another
        // order than the table's are left over.
        if (!td::StartsWith(text, credit.Label)) continue;
        text.erase(0, std::string(credit.Label).size());
        // The last credit takes the whole remainder, so a semicolon within it does not cut it
        // short.
        if (credit.Set == &ITitleBibFields::SetBasedOn) {
            (fields.*credit.Set)(td::WithoutFullStop(text));
            text.clear();
            continue;
        }
        const size_t semicolon = text.find(';');
        // Without a ";" the last credit ends in the written full stop.
        const std::string value = td::Trim(semicolon != std::string::npos ? text.substr(0, semicolon)
                                                                           : text.substr(0, text.empty() ? 0 : text.size() - 1));
        // For "A ; Director: B." the value is "A" and four characters go, leaving "Director: B.".
        // After the last credit no separator follows, and the min limits the count to what is
        // there.
        text.erase(0, std::min(text.size(), (value + " ; ").size()));
        (fields.*credit.Set)(td::WithoutFullStop(value));
    }
    // A second 508 holds the free credits. With a single 508, whatever the labels did not match is
    // taken as free credits, which covers a record where only those were written.
    if (const TMARCTag* second = record.FindTag(508, 1))
        fields.SetOtherCredits(td::WithoutFullStop(second->GetSubfield('a', 0)));
    else if (!text.empty())
        fields.SetOtherCredits(td::WithoutFullStop(text));
}

// ---- 511

void TTitleBibParticipantFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(511);
    if (!fields.GetCast().empty()) td::InsertNote(record, "511", "1 ", td::WithFullStop(fields.GetCast()));
}

void TTitleBibParticipantFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const std::string cast = td::Subfield(record.FindTag(511, 0), 'a');
    // With no 511, or an empty one, the cast in the fields is left as it was.
    if (!cast.empty()) fields.SetCast(td::WithoutFullStop(cast));
}

// ---- 520

void TTitleBibSummaryFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(520);
    if (!fields.GetDescription().empty())
        td::InsertNote(record, "520", "  ", td::WithFullStop("Summary: " + fields.GetDescription()));
    // Indicator "2 " marks the synopsis, and ReadField goes by that indicator and not by the
    // caption.
    if (!fields.GetSynopsis().empty())
        td::InsertNote(record, "520", "2 ", td::WithFullStop("Scope and content: " + fields.GetSynopsis()));
}

void TTitleBibSummaryFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    // The first indicator tells them apart: a synopsis alone is no summary.
    bool summary = false, synopsis = false;
    // Only the first note of each kind is used, hence the two flags; later ones are passed over
    // and do not overwrite it. Any first indicator other than 2 counts as a summary.
    for (int i = 0; const TMARCTag* tag = record.FindTag(520, i); ++i) {
        std::string text = tag->GetSubfield('a', 0);
        if (td::Trim(tag->GetIndicator1()) == "2") {
            if (synopsis) continue;
            synopsis = true;
            td::TakeLabel(text, "Scope and content: ");
            fields.SetSynopsis(td::WithoutFullStop(text));
        } else {
            if (summary) continue;
            summary = true;
            td::TakeLabel(text, "Summary: ");
            fields.SetDescription(td::WithoutFullStop(text));
        }
    }
}

// ---- 534

void TTitleBibOriginalVersionFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(534);
    const std::string format = fields.GetOriginalFormat();
    // "not allocated" is not stored, because ReadField falls back to it when there is no 534. An
    // empty format therefore also reads back as "not allocated".
    if (format.empty() || format == "not allocated") return;
    record.InsertTag("534", "  ", "")->SetSubfield('e', 0, td::WithFullStop("Original format: " + format));
}

void TTitleBibOriginalVersionFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    fields.SetOriginalFormat("not allocated");
    const TMARCTag* tag = record.FindTag(534, 0);
    if (!tag) return;
    const std::string text = tag->GetSubfield('e', 0);
    // 17 is the length of "Original format: ", which is skipped by count without comparing it.
    // Rewording that caption in WriteField means changing this number as well.
    const std::string format = text.size() > 17 ? text.substr(17) : std::string();
    if (!format.empty()) fields.SetOriginalFormat(td::WithoutFullStop(format));
}

// ---- 546

void TTitleBibLanguageNoteFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    // Only this window's own notes go; any other language note stays.
    for (int i = record.CountTags(546) - 1; i >= 0; --i)
        if (td::LanguageNoteWord(td::Subfield(record.FindTag(546, i), 'a'))) record.DeleteTag(546, i);
    const std::string word = fields.GetDubbedSubtitled();
    // The old notes are already gone here, so any other value, such as the "None" set by
    // ReadField, leaves the record without a note of this kind.
    if (word != "Dubbed" && word != "Subtitled") return;
    std::string text = word;
    if (!fields.GetOriginalLanguage().empty()) text += " from " + fields.GetOriginalLanguage();
    if (!fields.GetNewLanguage().empty()) text += " to " + fields.GetNewLanguage();
    td::InsertNote(record, "546", "  ", td::WithFullStop(text));
}

void TTitleBibLanguageNoteFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    // Stands unless a note beginning with one of the two words is found; the first such note ends
    // the search.
    fields.SetDubbedSubtitled("None");
    for (int i = 0; const TMARCTag* tag = record.FindTag(546, i); ++i) {
        const std::string text = tag->GetSubfield('a', 0);
        const char* word = td::LanguageNoteWord(text);
        if (!word) continue;
        fields.SetDubbedSubtitled(word);
        // " from " and " to " wherever they stand: a note may name only
        // the new language.
        std::string rest = text.substr(std::string(word).size());
        const size_t from = rest.find(" from ");
        std::string original;
        // 6 is the length of " from ". Cutting up to its end first means " to " is looked for only
        // after it: " from French to Welsh." leaves "French to Welsh.", which splits into "French"
        // and "Welsh".
        if (from != std::string::npos) rest.erase(0, from + 6);
        const size_t to = rest.find(" to ");
        if (to != std::string::npos) {
            original = rest.substr(0, to);
            fields.SetNewLanguage(td::WithoutFullStop(rest.substr(to + 4)));
        } else {
            original = td::WithoutFullStop(rest);
        }
        // In "Dubbed to Welsh." there is no " from ", so the original language is left alone
        // instead of being set from text that does not name it.
        if (from != std::string::npos) fields.SetOriginalLanguage(original);
        return;
    }
}

// ---- 556

void TTitleBibRelatedMaterialFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    // Deleting comes before the test, so clearing the value in the window also removes the 556
    // from the record.
    record.DeleteTags(556);
    if (!fields.GetRelatedMaterial().empty())
        td::InsertNote(record, "556", "  ", td::WithFullStop(fields.GetRelatedMaterial()));
}

void TTitleBibRelatedMaterialFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const std::string text = td::Subfield(record.FindTag(556, 0), 'a');
    if (!text.empty()) fields.SetRelatedMaterial(td::WithoutFullStop(text));
}

}  // namespace halvex
