/*
 * Translates the model's format codes to and from two MARC fields: 340, the carrier in words, and
 * 007, the carrier as coded positions. A constant table holds both forms for each code. For 340
 * the table is turned into a list of parsed tags, searched by code when writing and by subfield
 * text when reading. For 007 four category lists choose a builder, which takes its characters from
 * the same table. Formats are read back from 340, while 007 gives back colour and nitrate, so both
 * readers are needed to refill a model. Each writer first deletes its own field from the record.
 */
#include "client/cat/kamsy/accession_bib_physical_medium.h"

#include "client/cat/kamsy/accession_bib_fields.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/records/typed_tags.h"

namespace halvex {

namespace {

// Format and FieldText feed the 340 field; Category, Material and Kind feed the 007. A new row
// also needs its code in the category list that matches Category. A 'v' row left out of
// kVideoRecordings, for example, would be coded as a motion picture with "|" for its dimensions.
struct TCarrier {
    const char* Format;
    // A backslash marks the start of each subfield; CreateMedium replaces it with the configured
    // delimiter.
    const char* FieldText;
    // First character of the 007: 'm', 'v', 's' or 'c'. CarrierOf matches it together with the
    // code.
    char Category;
    char Material;  // 007/01
    // The '-' of the sound and electronic rows is not written to a field, as their builders do not
    // read Kind.
    char Kind;      // 007/07 of a motion picture, 007/04 of a videorecording
};

// The carrier table, with the 007 codes of each format.
constexpr TCarrier kCarriers[] = {
    {"FO_16", "\\a Film reel \\b 16mm", 'm', 'r', 'd'},
    {"FO_1IN", "\\a Videoreel \\b 1in.", 'v', 'r', '|'},
    {"FO_35", "\\a Film reel \\b 35mm", 'm', 'r', 'f'},
    {"FO_8MM", "\\a Videoreel \\b 8mm", 'v', 'r', 'p'},
    {"FO_AUD_CAS", "\\a Audiocassette", 's', 's', '-'},
    {"FO_AUD_REL", "\\a Sound reel", 's', 'i', '-'},
    {"FO_BETA", "\\a Videocassette \\i Betacam", 'v', 'f', 'i'},
    {"FO_DIG", "\\a Videodisc", 'v', 'd', 'v'},
    {"FO_HI8", "\\a Videoreel \\i Hi-8", 'v', 'r', 'q'},
    {"FO_OTH_FI", "\\a Film reel", 'm', 'r', 'z'},
    {"FO_OTH_SO", "\\a Sound recording", 's', 'u', '-'},
    {"FO_ST8", "\\a Film reel \\b Standard 8mm", 'm', 'r', 'a'},
    {"FO_SU8", "\\a Film reel \\b Super 8mm", 'm', 'r', 'b'},
    {"FO_SVHS", "\\a Videocassette \\i S-VHS", 'v', 'f', 'k'},
    {"FO_UM_HI", "\\a Videocassette \\i U-matic hiband", 'v', 'f', 'c'},
    {"FO_UM_LOW", "\\a Videocassette \\i U-matic lowband", 'v', 'f', 'c'},
    {"FO_UM_SP", "\\a Videocassette \\i U-matic SP", 'v', 'f', 'c'},
    {"FO_VHS", "\\a Videocassette \\i VHS", 'v', 'f', 'b'},
    {"FO_VID_CAS", "\\a Videocassette", 'v', 'f', 'u'},
    {"FO_VID_REL", "\\a Videoreel", 'v', 'r', 'u'},
    {"FO_95", "\\a Film reel \\b 9.5mm", 'm', 'r', 'c'},
    {"DGB", "\\a Videocassette \\i Digital Betacam", 'v', 'f', 'i'},
    {"DVC", "\\a Videocassette \\i DVCAM", 'v', 'f', 'z'},
    {"DVD", "\\a Videodisc \\i DVD", 'v', 'd', 'v'},
    {"DVP", "\\a Videocassette \\i DVCPro", 'v', 'f', 'z'},
    {"MDV", "\\a Videocassette \\i MiniDV", 'v', 'f', 'z'},
    {"CD", "\\a Sound disc \\i CD", 's', 'd', '-'},
    {"DAT", "\\a Sound cassette \\i Digital Audio tape", 's', 's', '-'},
    {"FDK", "\\a Flash drive", 'c', 'z', '-'},
    {"HDD", "\\a Hard disk drive", 'c', 'z', '-'},
    {"CDRO", "\\a CD-ROM", 'c', 'o', '-'},
    {"SFF", "\\a Film roll", 'm', 'o', 'z'},
    {"BDVD", "\\a Videodisc \\i Blu-Ray", 'v', 'd', 's'},
    {"HDVD", "\\a Videodisc \\i HD-DVD", 'v', 'd', 'z'},
    {"MCD", "\\a Sound disc \\i Mini CD-R", 's', 'd', '-'},
    {"HDC", "\\a Videocassette \\i HDCAM", 'v', 'f', 'z'},
    {"XDC", "\\a Videodisc \\i XDCAM", 'v', 'd', 'z'},
    {"HDV", "\\a Videocassette \\i HDV", 'v', 'f', 'z'},
    {"BSX", "\\a Videocassette \\i Betacam SX", 'v', 'f', 'j'},
    {"ORV", "\\a Videoreel \\i Open reel", 'v', 'r', 'u'},
    {"MIMX", "\\a Videocassette \\i MpegIMX", 'v', 'f', 'z'},
    {"GTPT", "\\a Videocassette \\i Grading Tapes", 'v', 'f', 'u'},
};

// The category lists that decide a code's 007, in the order they are asked.
constexpr const char* kMotionPictures[] = {"FO_16", "FO_35", "FO_95", "FO_OTH_FI", "FO_ST8", "FO_SU8", "SFF"};
// Has to agree with the rows of category 'v': a code listed here without such a row gets "|" for
// both its material and its video format.
constexpr const char* kVideoRecordings[] = {
    "FO_1IN", "FO_8MM", "FO_BETA", "FO_DIG", "FO_HI8", "FO_SVHS", "FO_UM_HI", "FO_UM_LOW", "FO_UM_SP",
    "FO_VHS", "FO_VID_CAS", "FO_VID_REL", "BSX", "BDVD", "DGB", "DVC", "DVP", "DVD",
    "GTPT", "HDC", "HDVD", "HDV", "MDV", "MIMX", "ORV", "XDC"};
constexpr const char* kSoundRecordings[] = {"FO_AUD_CAS", "FO_AUD_REL", "FO_OTH_SO", "CD", "DAT", "MCD"};
constexpr const char* kElectronicResources[] = {"CDRO", "FDK", "HDD"};

// Written where a value is missing and read back as an empty text, so an empty colour or nitrate
// survives a round trip.
constexpr char kNotCoded = '|';

// The row of the carrier table for a code of the category; nullptr when none.
const TCarrier* CarrierOf(const std::string& format, char category)
{
    // The code is compared as text, because one side is a std::string. The pointer returned refers
    // to the constant table and stays valid for the whole run.
    for (const TCarrier& carrier : kCarriers)
        if (carrier.Category == category && format == carrier.Format) return &carrier;
    return nullptr;
}

// One character of a coded position: "|" for an empty code.
char CodeChar(const std::string& code) { return code.empty() ? kNotCoded : code[0]; }

// One table row in usable form: the code, its parsed 340 tag, and the tag's subfield text, taken
// once so that searches need not build it again.
class TAccessionBibPhysicalMedium : public IAccessionBibPhysicalMedium {
public:
    // The tag must not be null, since its text is read at once. That text comes from tag_ and not
    // from the parameter, which has been moved from by then.
    TAccessionBibPhysicalMedium(std::string format, std::unique_ptr<TMARCTag> tag)
        : format_(std::move(format)), tag_(std::move(tag)), text_(tag_->GetAllSubfieldsText())
    {
    }
    std::string GetFormat() const override { return format_; }
    std::string GetTagText() const override { return text_; }
    const TMARCTag* GetTag() const override { return tag_.get(); }

private:
    std::string format_;
    // Must stay declared before text_: members are initialised in order of declaration, and text_
    // is read through this pointer.
    std::unique_ptr<TMARCTag> tag_;
    std::string text_;
};

// N is deduced from the array, so a code added to a category list needs no change here.
template <size_t N>
IListPtr FormatList(const char* const (&codes)[N])
{
    IListPtr list = TStdTypedListFactory::CreateList<IAccessionBibFormat>();
    for (const char* code : codes) list->Append(TFormatFactory::CreateFormat(code));
    return list;
}

bool Lists(const IListPtr& list, const std::string& code)
{
    TDescriptionFormatMatch match(code);
    // FindIf returns the end position when no item matches, so "not equal to the end" means that
    // the code is listed.
    return !FindIf(list->BeginIterator(), list->EndIterator(), match)->IsEqual(list->EndIterator());
}

// The whole content of a control field, its category included.
std::string ControlFieldText(const TMARCTag& tag)
{
    // A tag of this type keeps the category apart from its data. Putting it back in front makes
    // string indexes equal 007 positions, so colour is at 3 and not at 2. For other tags the data
    // is taken as complete.
    const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag);
    return typed ? std::string(1, typed->GetDisplayType()) + tag.GetData() : tag.GetData();
}

}  // namespace

// Turns a table text into a parsed tag: "\a Film reel \b 16mm" becomes a 340 with the subfields a
// and b. Every backslash is replaced, so a field text cannot contain one as ordinary content.
IAccessionBibPhysicalMediumPtr TAccessionBibPhysicalMediumFactory::CreateMedium(const std::string& format,
                                                                               const std::string& fieldText)
{
    std::string data = fieldText;
    // Asked for at each call, so a converter uses the delimiter in force when it is constructed.
    const char delimiter = Globals().GetSubfieldDelimiter();
    for (char& c : data)
        if (c == '\\') c = delimiter;
    return std::make_shared<TAccessionBibPhysicalMedium>(format, TMARCTagFactory::CreateTag(nullptr, 340, data, ""));
}

bool TPhysicalMediumFormatMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto row = Supports<IAccessionBibPhysicalMedium>(item);
    return row && row->GetFormat() == code_;
}

// Compares the whole text exactly. Both sides come from GetAllSubfieldsText, so a record's 340
// with one extra subfield matches no row.
bool TTagDataMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto row = Supports<IAccessionBibPhysicalMedium>(item);
    return row && row->GetTagText() == text_;
}

// Parses every table row, which is why the 340 reader and writer make one converter before their
// loops and not one for each format.
TAccessionBibPhysicalMediumConverter::TAccessionBibPhysicalMediumConverter()
    : rows_(TStdTypedListFactory::CreateList<IAccessionBibPhysicalMedium>())
{
    for (const TCarrier& carrier : kCarriers)
        rows_->Append(TAccessionBibPhysicalMediumFactory::CreateMedium(carrier.Format, carrier.FieldText));
}

IAccessionBibPhysicalMediumPtr TAccessionBibPhysicalMediumConverter::Find(IUnaryFunction& match) const
{
    const IStdIteratorPtr found = FindIf(rows_->BeginIterator(), rows_->EndIterator(), match);
    // The end position has no value to fetch, so it is ruled out before GetValue is called.
    return found->IsEqual(rows_->EndIterator()) ? nullptr : Supports<IAccessionBibPhysicalMedium>(found->GetValue());
}

std::string TAccessionBibPhysicalMediumConverter::GetTagText(const std::string& format) const
{
    // The temporary match object lives until the end of this statement, which covers the whole
    // search. The row returned does not depend on it.
    const auto row = Find(*std::make_shared<TPhysicalMediumFormatMatch>(format));
    return row ? row->GetTagText() : std::string();
}

std::string TAccessionBibPhysicalMediumConverter::GetFormat(const std::string& tagText) const
{
    const auto row = Find(*std::make_shared<TTagDataMatch>(tagText));
    return row ? row->GetFormat() : std::string();
}

// The tag still belongs to its row, so use the pointer only while this converter exists; nullptr
// means that the code has no row.
const TMARCTag* TAccessionBibPhysicalMediumConverter::GetTag(const std::string& format) const
{
    const auto row = Find(*std::make_shared<TPhysicalMediumFormatMatch>(format));
    return row ? row->GetTag() : nullptr;
}

void TAccessionBibPhysicalMediumTagBuilder::WriteField(TMARCRec& record, const IList& formats)
{
    // Runs before the formats are looked at, so an empty list leaves the record without any 340,
    // and writing twice does not double the fields.
    record.DeleteTags(340);
    const TAccessionBibPhysicalMediumConverter table;
    for (int i = 0; i < formats.Count(); ++i) {
        const auto format = Supports<IAccessionBibFormat>(formats.GetItem(i));
        const TMARCTag* row = format ? table.GetTag(format->GetCode()) : nullptr;
        if (!row) continue;
        TMARCTag* tag = record.InsertTag("340", "  ", "");
        // Copies subfield by subfield into a tag that belongs to the record, because the row's tag
        // goes away with the local table.
        for (int s = 0; s < row->GetSubfieldCount(); ++s)
            tag->SetSubfield(row->GetSubfieldCodeAt(s), 0, row->GetSubfieldAt(s));
    }
}

void TAccessionBibPhysicalMediumTagBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record)
{
    const TAccessionBibPhysicalMediumConverter table;
    for (int n = 0; const TMARCTag* tag = record.FindTag(340, n); ++n) {
        const std::string format = table.GetFormat(tag->GetAllSubfieldsText());
        // An empty result means that no row has this text, and the field is passed over. Formats
        // are appended to those already in the model, so reading twice would list them twice.
        if (!format.empty()) fields.AddFormat(format);
    }
}

// ---- 007

char TAccessionMotionPictureTagBuilder::GetSpecificMaterial(const std::string& format)
{
    // Does not consult the table, so a code without a row gets 'r' here, while the other
    // categories give "|".
    return format == "SFF" ? 'o' : 'r';
}

char TAccessionMotionPictureTagBuilder::GetDimensions(const std::string& format)
{
    const TCarrier* carrier = CarrierOf(format, 'm');
    return carrier ? carrier->Kind : kNotCoded;
}

// Builds 23 characters, with colour at position 3, dimensions at 7 and nitrate at 12. ReadField
// relies on 3 and 12, so the fillers must keep their lengths. FO_16 with colour "c" and no nitrate
// gives "mr c|||d" followed by fifteen "|".
std::string TAccessionMotionPictureTagBuilder::BuildTag(const std::string& format, const std::string& colour,
                                                        const std::string& nitrate)
{
    std::string text = "m";
    text += GetSpecificMaterial(format);
    text += ' ';
    text += CodeChar(colour);
    text += "|||";
    text += GetDimensions(format);
    text += "||||";
    text += CodeChar(nitrate);
    text += std::string(10, kNotCoded);
    return text;
}

char TAccessionVideoRecordingTagBuilder::GetSpecificMaterial(const std::string& format)
{
    const TCarrier* carrier = CarrierOf(format, 'v');
    return carrier ? carrier->Material : kNotCoded;
}

char TAccessionVideoRecordingTagBuilder::GetVideoFormat(const std::string& format)
{
    const TCarrier* carrier = CarrierOf(format, 'v');
    return carrier ? carrier->Kind : kNotCoded;
}

// Nine characters, with colour at position 3 as in the motion picture field, which lets ReadField
// treat both alike. FO_VHS without a colour gives "vf |b||||".
std::string TAccessionVideoRecordingTagBuilder::BuildTag(const std::string& format, const std::string& colour)
{
    std::string text = "v";
    text += GetSpecificMaterial(format);
    text += ' ';
    text += CodeChar(colour);
    text += GetVideoFormat(format);
    text += "||||";
    return text;
}

char TAccessionSoundRecordingTagBuilder::GetSpecificMaterial(const std::string& format)
{
    const TCarrier* carrier = CarrierOf(format, 's');
    return carrier ? carrier->Material : kNotCoded;
}

std::string TAccessionSoundRecordingTagBuilder::BuildTag(const std::string& format)
{
    // Fourteen characters: three leading ones and eleven "|". FO_AUD_CAS gives "ss " and then the
    // fillers.
    return std::string("s") + GetSpecificMaterial(format) + ' ' + std::string(11, kNotCoded);
}

char TAccessionElectronicResourceTagBuilder::GetSpecificMaterial(const std::string& format)
{
    const TCarrier* carrier = CarrierOf(format, 'c');
    return carrier ? carrier->Material : kNotCoded;
}

std::string TAccessionElectronicResourceTagBuilder::BuildTag(const std::string& format)
{
    // Same length and layout as the sound field; FDK gives "cz " and then eleven "|".
    return std::string("c") + GetSpecificMaterial(format) + ' ' + std::string(11, kNotCoded);
}

bool TDescriptionFormatMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto format = Supports<IAccessionBibFormat>(item);
    return format && format->GetCode() == code_;
}

// The lists are filled once and then only searched, so one builder can serve many records.
TAccessionBibDescriptionTagBuilder::TAccessionBibDescriptionTagBuilder()
    : motionPictures_(FormatList(kMotionPictures)),
      videoRecordings_(FormatList(kVideoRecordings)),
      soundRecordings_(FormatList(kSoundRecordings)),
      electronicResources_(FormatList(kElectronicResources))
{
}

char TAccessionBibDescriptionTagBuilder::GetCategory(const std::string& format) const
{
    if (Lists(motionPictures_, format)) return 'm';
    if (Lists(videoRecordings_, format)) return 'v';
    if (Lists(soundRecordings_, format)) return 's';
    if (Lists(electronicResources_, format)) return 'c';
    // An unlisted or empty code counts as a motion picture, so GetCategory always has an answer
    // and WriteField always has a builder to call.
    return 'm';
}

// Writes one 007 per list item, even where the 340 writer skips the code. An unknown code with
// empty colour and nitrate becomes "mr " followed by twenty "|".
void TAccessionBibDescriptionTagBuilder::WriteField(TMARCRec& record, const IList& formats,
                                                    const std::string& nitrate, const std::string& colour) const
{
    record.DeleteTags(7);
    for (int i = 0; i < formats.Count(); ++i) {
        const auto format = Supports<IAccessionBibFormat>(formats.GetItem(i));
        // An item that is not a format is treated as an empty code and so still produces a field.
        const std::string code = format ? format->GetCode() : std::string();
        std::string text;
        switch (GetCategory(code)) {
            case 'v': text = TAccessionVideoRecordingTagBuilder::BuildTag(code, colour); break;
            case 's': text = TAccessionSoundRecordingTagBuilder::BuildTag(code); break;
            case 'c': text = TAccessionElectronicResourceTagBuilder::BuildTag(code); break;
            default: text = TAccessionMotionPictureTagBuilder::BuildTag(code, colour, nitrate); break;
        }
        // The first character is the field's category of material.
        record.AppendTag("007", text.substr(0, 1), text.substr(1));
    }
}

// The first motion picture field settles colour and nitrate and ends the search. Without one, the
// last videorecording that is long enough gives the colour, and nitrate stays as it was in the
// model.
void TAccessionBibDescriptionTagBuilder::ReadField(IAccessionBibFields& fields, const TMARCRec& record) const
{
    const auto coded = [](char c) { return c == kNotCoded ? std::string() : std::string(1, c); };
    for (int n = 0; const TMARCTag* tag = record.FindTag(7, n); ++n) {
        const std::string text = ControlFieldText(*tag);
        const char category = text.empty() ? ' ' : text[0];
        // The length test comes before the index, so a short field leaves the model's colour
        // unchanged, whereas a "|" at position 3 sets it to empty.
        if ((category == 'm' || category == 'v') && text.size() > 3) fields.SetColour(coded(text[3]));
        if (category == 'm' && text.size() > 12) fields.SetNitrate(coded(text[12]));
        // Stops here so that a later videorecording field cannot overwrite the colour of the film.
        if (category == 'm') break;
    }
}

}  // namespace halvex
