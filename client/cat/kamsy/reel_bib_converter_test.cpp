// The reel record's fields from its model and back: dates, title, stock,
// physical description, playing time, physical medium, notes, statuses,
// actions, location, links and host, and the converter's three roads.

#include "client/cat/kamsy/reel_bib_converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/cat/kamsy/reel_bib_description_builders.h"
#include "client/cat/kamsy/title_bib_relationship_field_builder.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/date_time.h"

namespace halvex::kamsy_test {
namespace {

// Fills reel models, has the converter turn them into MARC records and compares the fields as flat
// text, then reads the records back to see which values survive the trip. The fixture supplies the
// model and the text helpers; the expected strings show indicators first and then each subfield
// after a backslash, so punctuation and blanks count. Records typed in by hand take the update
// road, where the tests look at what is replaced, what is removed and what is left alone. The last
// test stands apart from the fixture and covers the links between a title and its reels.
constexpr const char* kReelLeader = "00000ngm  22000005a 4500";

class ReelBibConverterTest : public KamsyTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: copy_file creates no folders, and it throws when the
        // target folder is missing or the target file already exists.
        KamsyTest::SetUp();
        std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/catalog/kamsy/REELBIB.TXT",
                                   Dir() + "/data/Catalog/Kamsy/REELBIB.TXT");
    }
    // Only the format code is set, so a test sees the model's defaults in every field it does not
    // fill. An empty string stands for a reel without a format.
    static std::shared_ptr<TReelBibFields> Model(const std::string& format = "35_")
    {
        auto fields = std::make_shared<TReelBibFields>();
        fields->SetFormatCode(format);
        return fields;
    }
    // Every occurrence of the tag as FieldText gives it.
    static std::vector<std::string> Fields(const TMARCRec& record, int tag)
    {
        std::vector<std::string> texts;
        // The index counts occurrences of this one tag from 0, and the first null pointer ends the
        // loop. A missing tag therefore gives an empty list, which the tests use to show that no
        // field was written.
        for (int i = 0; const TMARCTag* field = record.FindTag(tag, i); ++i) texts.push_back(FieldText(*field));
        return texts;
    }
    static std::string Data(const TMARCRec& record, int tag)
    {
        const TMARCTag* field = record.FindTag(tag, 0);
        // The marker keeps a missing field apart from one with empty data. It is six characters
        // long, so substr(6, 9) on it gives an empty string and the comparison fails without an
        // exception.
        return field ? field->GetData() : std::string("(none)");
    }
    static std::vector<std::string> Descriptions(const IList& list)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i) {
            const auto value = Supports<IReelBibListValue>(list.GetItem(i));
            // Code and description are joined by a bar, so "|Sound" is a value with an empty code.
            // Every item of the list must support IReelBibListValue, as the pointer is used at
            // once.
            texts.push_back(value->GetCode() + "|" + value->GetDescription());
        }
        return texts;
    }
    static TPartialPtr<TMARCRec> Created(const IReelBibFields& fields, const TMARCRec* accession = nullptr)
    {
        // A temporary converter is enough because the class has no data members: nothing carries
        // over from one call to the next.
        return TReelBibConverter().CreateRecord(fields, accession);
    }
};

TEST_F(ReelBibConverterTest, TheStockDateGivesTheDatesOf008And260)
{
    struct TCase {
        std::string StockDate;
        std::string Dates;  // 008/06-14
        std::string Date260;
    };
    // Dates is nine characters: the date type, then two four-character years. "1950-1959" gives
    // "m" and both years, "1950s" gives "s" with "195u", and a text without a four-digit year,
    // such as "195?" or "undated", gives nine blanks. Only the empty date gives "b". In the 260 a
    // "c." in front or a question mark at the end brings square brackets, while a question mark in
    // front, as in "?1950", does not.
    const TCase cases[] = {
        {"1950s", "s195u    ", "\\c1950s."},
        {"1950-1959", "m19501959", "\\c1950-1959."},
        {"c.1950", "s1950    ", "\\c[c.1950]."},
        {"1950?", "s1950    ", "\\c[1950?]."},
        {"195?", "         ", "\\c[195?]."},
        {"?1950", "s1950    ", "\\c?1950."},
        {"undated", "         ", "\\cundated."},
        {"", "b        ", ""},
    };
    for (const TCase& c : cases) {
        auto fields = Model();
        fields->SetStockDate(c.StockDate);
        // The stock type puts a $b in front of the date, so the punctuation between the two can be
        // checked; with an empty date the field ends after "[Manufacturer]", without the comma.
        fields->AddStockType("Kodak", "Kodak");
        const auto record = Created(*fields);
        EXPECT_EQ(Data(*record, 8).substr(6, 9), c.Dates) << c.StockDate;
        // The last stock type ends in a comma before the date.
        EXPECT_EQ(Fields(*record, 260),
                  std::vector<std::string>{"  \\bKodak [Manufacturer]" + std::string(c.Date260.empty() ? "" : ",") +
                                           c.Date260})
            << c.StockDate;
        // And back.
        EXPECT_EQ(TReelBibConverter().ReadRecord(*record)->GetStockDate(), c.StockDate);
    }
}

TEST_F(ReelBibConverterTest, Every008IsFortyCharactersLongAndKeepsItsDateEntered)
{
    struct TCase {
        std::string Format;
        std::string Minutes;
        std::string From18;
    };
    // From18 is the 22 characters from position 18 to 39, laid out by the kind of material. Only
    // the film and video layout carries the running time, padded to three digits: "7" becomes
    // "007" and no minutes become "000". For "CD" the 45 minutes leave no trace, and "MCD" without
    // minutes gives the same text.
    const TCase cases[] = {
        {"CD", "45", "nnnn        ||   ||| d"},
        {"MCD", "", "nnnn        ||   ||| d"},
        {"CDRO", "12", "    |q  | ||||||||||||"},
        {"35_", "7", "007            m||||||"},
        {"VHS", "120", "120            m||||||"},
        {"", "", "000            m||||||"},
        // More than three digits: "000", as MARC 21 has it.
        {"16_", "1000", "000            m||||||"},
    };
    for (const TCase& c : cases) {
        auto fields = Model(c.Format);
        fields->SetMinutes(c.Minutes);
        const auto record = Created(*fields);
        const std::string data = Data(*record, 8);
        EXPECT_EQ(data.size(), 40u) << c.Format << " " << c.Minutes;
        EXPECT_EQ(data.substr(0, 6), FormatDateTime("yymmdd", Now())) << c.Format;
        // The place code sits at 15-17, before the part that depends on the format, so it is the
        // same for every case in the table.
        EXPECT_EQ(data.substr(15, 3), "xxk");
        EXPECT_EQ(data.substr(18), c.From18) << c.Format << " " << c.Minutes;
    }
    // A stored record keeps the date it was entered on.
    auto stored = MakeRecord(kReelLeader, {"008 980514s1952    xxk022            m|", "245 00 $aOld reel"});
    // The stored 008 is only 35 characters long, yet its first six are carried over. The count of
    // one shows that the new 008 takes the old one's place and does not stand beside it.
    TReelBibConverter().UpdateRecord(*stored, *Model());
    EXPECT_EQ(Data(*stored, 8).substr(0, 6), "980514");
    EXPECT_EQ(stored->CountTags(8), 1);
}

TEST_F(ReelBibConverterTest, LeaderSixIsTheFormatsTypeOfRecord)
{
    const std::pair<std::string, char> cases[] = {{"MCD", 'i'}, {"CDRO", 'm'}, {"VHS", 'g'}, {"", 'g'}, {"16_", 'g'}};
    for (const auto& [format, type] : cases) {
        // The leader is copied into a string of its own because the record is a temporary that is
        // gone at the end of this statement.
        const std::string leader = Created(*Model(format))->GetLeader();
        // Wrapping "n" in std::string makes the plus append the character; on a bare literal,
        // adding a char would move the pointer instead.
        EXPECT_EQ(leader.substr(5, 3), std::string("n") + type + "m") << format;
        EXPECT_EQ(leader.substr(8, 4), "  22") << format;
        EXPECT_EQ(leader.substr(17, 7), "5a 4500") << format;
    }
    // A stored record's leader is set again: its type follows the format.
    auto stored = MakeRecord("00000cgm  22000005a 4500", {"245 00 $aOld reel"});
    TReelBibConverter().UpdateRecord(*stored, *Model("CD"));
    // Position 05 goes from the stored "c" back to "n" as well, so an update leaves no trace of
    // the earlier record status.
    EXPECT_EQ(stored->GetLeader().substr(5, 2), "ni");
}

TEST_F(ReelBibConverterTest, TitleSeriesAndTheMediumDesignator)
{
    auto fields = Model("SFF");
    // The article and its blank are four characters, hence the second indicator 4 in the 245 and,
    // for the series, in the 490. The full stop typed here leaves $a and closes the field after
    // the $h.
    fields->SetTitle("The harbour at dusk.");
    fields->SetSeriesTitle("The Kestrel Bay films");
    auto record = Created(*fields);
    EXPECT_EQ(Fields(*record, 245), std::vector<std::string>{"04\\aThe harbour at dusk\\h[motion picture]."});
    EXPECT_EQ(Fields(*record, 490), std::vector<std::string>{" 4\\aThe Kestrel Bay films"});
    // The first pair names its type because the list's element type cannot be deduced from the
    // bare braces that follow. Each designator brings its own closing full stop, and an empty
    // format falls to the video one.
    for (const auto& [format, designator] : {std::pair<std::string, std::string>{"MCD", "[sound recording]."},
                                             {"HDD", "[electronic resource]."},
                                             {"VHS", "[videorecording]."},
                                             {"", "[videorecording]."},
                                             {"R8_", "[motion picture]."}})
        EXPECT_EQ(TReelBibTitleFieldBuilder::GetMediumDesignator(format), designator) << format;
    // Nothing to write: neither field.
    fields->SetTitle("");
    fields->SetSeriesTitle("");
    // The record still holds both fields from the first call, so this shows that an empty value
    // removes the old field and does not merely skip writing it.
    TReelBibConverter().UpdateRecord(*record, *fields);
    EXPECT_TRUE(Fields(*record, 245).empty());
    EXPECT_TRUE(Fields(*record, 490).empty());
}

TEST_F(ReelBibConverterTest, ThePhysicalDescriptionIsWrittenAndReadBack)
{
    auto film = Model("16_");
    film->SetFootage("800");
    film->SetApproximate(true);
    film->AddSoundSilent("SS_SOUND", "Sound");
    // The question mark stands for unknown: it adds nothing to $b, and the reader gives it back
    // when it finds no such part.
    film->SetStereoMono("?");
    film->AddColourType("CT_BW", "Black and white");
    film->AddColourType("CT_COLOUR", "Colour");
    film->SetAspectRatio("1.37:1");
    film->SetCanSize("1000 ft");
    const auto record = Created(*film);
    // Sound, colours and aspect ratio share one $b, parted by commas, so the reader has to sort
    // each part back to its own property. A new part in $b must stay distinguishable from these.
    EXPECT_EQ(Fields(*record, 300),
              std::vector<std::string>{"  \\a1 film reel [800] [approx.] :\\bSound, Black and white, Colour, 1.37:1 ;"
                                       "\\c1000 ft."});
    const IReelBibFieldsPtr back = TReelBibConverter().ReadRecord(*record);
    EXPECT_EQ(back->GetFootage(), "800");
    EXPECT_TRUE(back->GetApproximate());
    // The 300 holds descriptions only, so the code "SS_SOUND" is lost and the value comes back
    // with an empty one.
    EXPECT_EQ(Descriptions(*back->GetSoundSilent()), std::vector<std::string>{"|Sound"});
    EXPECT_EQ(back->GetStereoMono(), "?");
    EXPECT_EQ(Descriptions(*back->GetColourTypes()), (std::vector<std::string>{"|Black and white", "|Colour"}));
    EXPECT_EQ(back->GetAspectRatio(), "1.37:1");
    EXPECT_EQ(back->GetCanSize(), "1000 ft");

    // No footage, a stereo sound and a cassette can: the extent keeps its two
    // blanks, and "Cassette" goes in brackets.
    auto plain = Model("35_");
    plain->SetStereoMono("Stereo");
    plain->SetCanSize("Cassette");
    EXPECT_EQ(Fields(*Created(*plain), 300), std::vector<std::string>{"  \\a1 film reel  :\\bStereo ;\\c[Cassette]."});
    const IReelBibFieldsPtr stereo = TReelBibConverter().ReadRecord(*Created(*plain));
    EXPECT_EQ(stereo->GetStereoMono(), "Stereo");
    EXPECT_EQ(stereo->GetCanSize(), "Cassette");
    EXPECT_EQ(stereo->GetFootage(), "");

    // Without a can size the details end in a full stop and there is no $c.
    auto video = Model("VHS");
    video->AddColourType("CT_COLOUR", "Colour");
    video->SetCanSize("?");
    EXPECT_EQ(Fields(*Created(*video), 300), std::vector<std::string>{"  \\a1 videocassette :\\bColour."});
    EXPECT_EQ(TReelBibConverter().ReadRecord(*Created(*video))->GetCanSize(), "?");
    // A format of no group: an empty extent, still written.
    EXPECT_EQ(Fields(*Created(*Model("ZZZ")), 300), std::vector<std::string>{"  \\a\\b"});
}

TEST_F(ReelBibConverterTest, OnlyTheFirst260And300AreReplaced)
{
    // Two of each field are needed to tell "replace the first" from "replace all" and from "add
    // another".
    auto stored = MakeRecord(kReelLeader, {"245 00 $aOld reel", "260    $bAgfa [Manufacturer]", "260    $bOrwo [Manufacturer]",
                                           "300    $a2 reels", "300    $a3 reels"});
    auto fields = Model("VHS");
    fields->AddStockType("Fuji", "Fuji");
    TReelBibConverter().UpdateRecord(*stored, *fields);
    // The first 260, Agfa, is gone and the new one stands after the one that stayed, so the order
    // of repeated fields shifts with an update.
    EXPECT_EQ(Fields(*stored, 260),
              (std::vector<std::string>{"  \\bOrwo [Manufacturer]", "  \\bFuji [Manufacturer]"}));
    EXPECT_EQ(Fields(*stored, 300), (std::vector<std::string>{"  \\a3 reels", "  \\a1 videocassette :\\b"}));
    // Two stock types: " :" between them; read back without code.
    fields->AddStockType("Kodak", "Kodak");
    const auto made = Created(*fields);
    EXPECT_EQ(Fields(*made, 260), std::vector<std::string>{"  \\bFuji [Manufacturer] :\\bKodak [Manufacturer]"});
    EXPECT_EQ(Descriptions(*TReelBibConverter().ReadRecord(*made)->GetStockTypes()),
              (std::vector<std::string>{"|Fuji", "|Kodak"}));
}

TEST_F(ReelBibConverterTest, PlayingTimeAndPhysicalMedium)
{
    auto fields = Model("16_");
    // Without minutes or seconds the 306 is still written, as six zeros.
    EXPECT_EQ(Fields(*Created(*fields), 306), std::vector<std::string>{"  \\a000000"});
    // A 340 always, with an empty $3; no sound 340 without speed or Dolby.
    EXPECT_EQ(Fields(*Created(*fields), 340), std::vector<std::string>{"  \\3"});

    // 90 minutes and 5 seconds are 1 hour, 30 minutes and 5 seconds, written as "013005". Reading
    // turns the hours back into minutes, giving "90", but the seconds keep two digits and come
    // back as "05".
    fields->SetMinutes("90");
    fields->SetSeconds("5");
    fields->SetFormatDescription("16mm film");
    // The base type is written by its description with " base" added, which the reader takes off
    // again. Colour method and tint/tone are written by their codes instead, so the two kinds of
    // list do not come back alike.
    fields->AddBaseType("BT_ACCETAT", "Acetate");
    fields->AddColourMethod("CM_TECHNI", "Technicolor");
    fields->AddTintTone("TT_TINTED", "Tinted");
    fields->AddTintTone("TT_TONED", "Toned");
    fields->SetFrameRate("24");
    fields->SetSignalType("PAL");
    // A known play speed alone is enough for the second 340, whose $3 is "Sound"; the unknown
    // Dolby adds no $i to it.
    fields->SetPlaySpeed("7.5");
    fields->SetDolby("?");
    const auto record = Created(*fields);
    EXPECT_EQ(Fields(*record, 306), std::vector<std::string>{"  \\a013005"});
    EXPECT_EQ(Fields(*record, 340),
              (std::vector<std::string>{"  \\316mm film\\aAcetate base\\dColour Method: CM_TECHNI"
                                        "\\cTint/Tone: TT_TINTED\\cTint/Tone: TT_TONED\\fFrame rate: 24 fps\\iPAL",
                                        "  \\3Sound\\fPlay speed: 7.5 ips"}));
    const IReelBibFieldsPtr back = TReelBibConverter().ReadRecord(*record);
    EXPECT_EQ(back->GetMinutes(), "90");
    EXPECT_EQ(back->GetSeconds(), "05");
    EXPECT_EQ(back->GetFormatDescription(), "16mm film");
    EXPECT_EQ(Descriptions(*back->GetBaseTypes()), std::vector<std::string>{"|Acetate"});
    // Tint/tone and colour method come back as their codes.
    EXPECT_EQ(Descriptions(*back->GetTintTones()), (std::vector<std::string>{"|TT_TINTED", "|TT_TONED"}));
    EXPECT_EQ(Descriptions(*back->GetColourMethods()), std::vector<std::string>{"|CM_TECHNI"});
    EXPECT_EQ(back->GetFrameRate(), "24");
    EXPECT_EQ(back->GetSignalType(), "PAL");
    EXPECT_EQ(back->GetPlaySpeed(), "7.5");
    EXPECT_EQ(back->GetDolby(), "?");

    // The reverse case: with the speed unknown, Dolby alone brings the sound 340, now without an
    // $f.
    fields->SetPlaySpeed("?");
    fields->SetDolby("Dolby SR");
    // The sound 340 is written after the one for the carrier, so the last occurrence is the one to
    // compare.
    EXPECT_EQ(Fields(*Created(*fields), 340).back(), "  \\3Sound\\iDolby: Dolby SR");
    const IReelBibFieldsPtr dolby = TReelBibConverter().ReadRecord(*Created(*fields));
    EXPECT_EQ(dolby->GetDolby(), "Dolby SR");
    EXPECT_EQ(dolby->GetPlaySpeed(), "?");
}

TEST_F(ReelBibConverterTest, NotesShotlistAndIdentification)
{
    auto fields = Model();
    fields->SetDerivedFromFootage(true);
    // Each line becomes a 500 of its own, and a full stop is added only where one is missing.
    // Reading strips the stop from every line, so "Second reel of two." comes back without it.
    fields->SetNotes("Spliced at the head\nSecond reel of two.");
    fields->SetTimecode(" LTC ");
    fields->SetShotlist("Brief");
    fields->SetReelStatus("");
    fields->SetProductionStatus("Rushes");
    const auto record = Created(*fields);
    EXPECT_EQ(Fields(*record, 500),
              (std::vector<std::string>{"  \\aRunning time derived from footage.", "  \\aSpliced at the head.",
                                        "  \\aSecond reel of two.", "  \\aTimecode: LTC."}));
    EXPECT_EQ(Fields(*record, 556), std::vector<std::string>{"8 \\aShotlist: Brief."});
    // Only "?" is no reel status: the empty one writes an empty $b.
    EXPECT_EQ(Fields(*record, 562), std::vector<std::string>{"  \\b\\cRushes."});
    // The footage remark and the timecode are 500s too; the reader recognises them by their text
    // and keeps them out of the notes. Otherwise each read and update would add them to the notes
    // again.
    const IReelBibFieldsPtr back = TReelBibConverter().ReadRecord(*record);
    EXPECT_TRUE(back->GetDerivedFromFootage());
    EXPECT_EQ(back->GetNotes(), "Spliced at the head\nSecond reel of two");
    EXPECT_EQ(back->GetTimecode(), "LTC");
    EXPECT_EQ(back->GetShotlist(), "Brief");
    // An empty status does not survive the trip: its empty $b is read as unknown.
    EXPECT_EQ(back->GetReelStatus(), "?");
    EXPECT_EQ(back->GetProductionStatus(), "Rushes");
    EXPECT_FALSE(back->GetBurntInTimecode());

    // Two general notes of a stored record both come back, and both are written again.
    auto stored = MakeRecord(kReelLeader, {"500    $aFirst note.", "500    $aSecond note.",
                                           "562    $aBurnt-in timecode$bPrint$cTx answer print."});
    // The production status is matched to the model's own wording: "Tx answer print" is read as
    // "Tx print", and the update below then stores that shorter form.
    const IReelBibFieldsPtr read = TReelBibConverter().ReadRecord(*stored);
    EXPECT_EQ(read->GetNotes(), "First note\nSecond note");
    EXPECT_EQ(read->GetTimecode(), "?");
    EXPECT_TRUE(read->GetBurntInTimecode());
    EXPECT_EQ(read->GetReelStatus(), "Print");
    EXPECT_EQ(read->GetProductionStatus(), "Tx print");
    TReelBibConverter().UpdateRecord(*stored, *read);
    EXPECT_EQ(Fields(*stored, 500), (std::vector<std::string>{"  \\aFirst note.", "  \\aSecond note."}));
    EXPECT_EQ(Fields(*stored, 562), std::vector<std::string>{"  \\aBurnt-in timecode\\bPrint\\cTx print."});

    // Nothing to say: no 556 and no 562.
    auto quiet = Model();
    // Both statuses have to be unknown and the burnt-in flag off before the 562 is left out; any
    // one of them would bring the field.
    quiet->SetReelStatus("?");
    quiet->SetProductionStatus("?");
    EXPECT_TRUE(Fields(*Created(*quiet), 556).empty());
    EXPECT_TRUE(Fields(*Created(*quiet), 562).empty());
}

TEST_F(ReelBibConverterTest, WithdrawnAndPreservedActions)
{
    struct TCase {
        std::string Withdrawn;
        std::vector<std::string> Written;
        std::string ReadBack;
    };
    // Only the leading "Yes-" is cut before writing, so the hyphens of "2019-05-01" stay, and
    // reading puts it back. A plain "Yes" is stored as it is and comes back without a doubled
    // prefix. With no field at all the answer is "No", which is also what the empty value turns
    // into.
    const TCase cases[] = {
        {"Yes", {"0 \\aWithdrawn\\xYes"}, "Yes"},
        {"Yes-2019-05-01", {"0 \\aWithdrawn\\x2019-05-01"}, "Yes-2019-05-01"},
        {" Yes-Decomposed ", {"0 \\aWithdrawn\\xDecomposed"}, "Yes-Decomposed"},
        {"No", {}, "No"},
        {"", {}, "No"},
    };
    for (const TCase& c : cases) {
        auto fields = Model();
        fields->SetWithdrawn(c.Withdrawn);
        fields->SetPreserved("?");
        fields->SetActionTaken("Cleaned");
        const auto record = Created(*fields);
        // With "?" preserved the actions are not kept.
        EXPECT_EQ(Fields(*record, 583), c.Written) << c.Withdrawn;
        EXPECT_EQ(TReelBibConverter().ReadRecord(*record)->GetWithdrawn(), c.ReadBack) << c.Withdrawn;
    }
    // The wordings pair off one to one, because reading has only the $a to find the model's value
    // by. "Will not conserve" is also the start of the "(see notes)" wording, so the two must be
    // told apart by the whole text.
    const std::pair<std::string, std::string> preserved[] = {{"Yes", "Conserved"},
                                                             {"No(but intended)", "Will conserve"},
                                                             {"No(no intention)", "Will not conserve"},
                                                             {"No(see notes)", "Will not conserve (see notes)"}};
    for (const auto& [value, action] : preserved) {
        auto fields = Model();
        fields->SetPreserved(value);
        fields->SetActionTaken("Cleaned");
        fields->SetActionRequired("Copy to polyester");
        const auto record = Created(*fields);
        EXPECT_EQ(Fields(*record, 583), std::vector<std::string>{"1 \\a" + action +
                                                                 "\\xAction Taken: Cleaned\\xAction Required: Copy to polyester"});
        const IReelBibFieldsPtr back = TReelBibConverter().ReadRecord(*record);
        EXPECT_EQ(back->GetPreserved(), value);
        EXPECT_EQ(back->GetActionTaken(), "Cleaned");
        EXPECT_EQ(back->GetActionRequired(), "Copy to polyester");
    }
}

TEST_F(ReelBibConverterTest, TheLocationKeepsTheFormatAndAReelWithoutOneGetsNone)
{
    // A code made up for the test: it comes back unchanged, so the format is taken from the shelf
    // mark as written.
    auto fields = Model("XYZ");
    fields->SetArchiveStatusCode("POSN");
    fields->SetLocation("Vault A");
    fields->SetPartNumber("2");
    const auto record = Created(*fields);
    // $3 is the part number and $j the shelf mark, its parts divided by slashes. With three parts
    // the end number reads back empty; setting it to "7" adds a fourth.
    EXPECT_EQ(Fields(*record, 852), std::vector<std::string>{"41\\32\\aXrOmVD\\b15000000\\jPOSN/XYZ/Vault A"});
    const IReelBibFieldsPtr back = TReelBibConverter().ReadRecord(*record);
    EXPECT_EQ(back->GetArchiveStatusCode(), "POSN");
    EXPECT_EQ(back->GetFormatCode(), "XYZ");
    EXPECT_EQ(back->GetLocation(), "Vault A");
    EXPECT_EQ(back->GetEndNumber(), "");
    EXPECT_EQ(back->GetPartNumber(), "2");
    EXPECT_TRUE(back->GetReelNumberEditable());
    fields->SetEndNumber("7");
    EXPECT_EQ(Fields(*Created(*fields), 852).front(), "41\\32\\aXrOmVD\\b15000000\\jPOSN/XYZ/Vault A/7");

    // A stored reel without an 852.
    auto stored = MakeRecord(kReelLeader, {"245 00 $aVideo reel", "351    $cReel level."});
    const IReelBibFieldsPtr read = TReelBibConverter().ReadRecord(*stored);
    EXPECT_FALSE(read->GetReelNumberEditable());
    EXPECT_EQ(read->GetFormatCode(), "");
    // This model has a status, a location and an end number, so the missing 852 is due to the
    // stored record and not to a lack of data.
    TReelBibConverter().UpdateRecord(*stored, *fields);
    EXPECT_TRUE(Fields(*stored, 852).empty());
}

TEST_F(ReelBibConverterTest, LinksAndHost)
{
    auto fields = Model();
    fields->AddRelationship("Accession", "Kestrel Bay donation.", "(XrOmVD)101");
    fields->AddRelationship("Title", "Kestrel Bay regatta.", "(XrOmVD)102");
    // A label that is neither of the two known ones is written as "Title", so the word "Other" is
    // lost. The link's text is taken as given: no full stop is added to it.
    fields->AddRelationship("Other", "Pier opening", "(XrOmVD)103");
    fields->SetHostBibId(" 55 ");
    fields->SetHostReelHoldingsId("");
    auto accession = MakeRecord(kReelLeader, {"001 4711", "245 00 $aThe society's gift."});
    // The accession link is built from the given record, with its 001 behind the prefix and its
    // 245 $a as the text. It comes after the model's own links, which is why the lookup below
    // finds 101 and not 4711.
    const auto record = Created(*fields, accession.get());
    EXPECT_EQ(Fields(*record, 787),
              (std::vector<std::string>{"1 \\7nngc\\gAccession\\tKestrel Bay donation.\\w(XrOmVD)101",
                                        "1 \\7nngm\\gTitle\\tKestrel Bay regatta.\\w(XrOmVD)102",
                                        "1 \\7nngm\\gTitle\\tPier opening\\w(XrOmVD)103",
                                        "1 \\7nngc\\gAccession\\tThe society's gift.\\w(XrOmVD)4711"}));
    // 901 keeps its blanks.
    EXPECT_EQ(Fields(*record, 901), std::vector<std::string>{"  \\a 55 \\h"});
    EXPECT_EQ(TReelBibConverter().ReadRecord(*record)->GetHostBibId(), " 55 ");
    // Since reading leaves the links out and an update writes every 787 from the model, a caller
    // has to fill in the relationships before updating a record with a model it has just read, or
    // the stored links are lost.
    EXPECT_EQ(TReelBibConverter().ReadRecord(*record)->GetRelationships()->Count(), 0);
    EXPECT_EQ(TReelBibRelationshipFieldBuilder::GetAccessionControlNumber(record.get()), "101");

    auto titleOnly = MakeRecord(kReelLeader, {"787 1  $7nngm$gTitle$w(XrOmVD)102"});
    EXPECT_EQ(TReelBibRelationshipFieldBuilder::GetAccessionControlNumber(titleOnly.get()), "");
    EXPECT_EQ(TReelBibRelationshipFieldBuilder::GetAccessionControlNumber(nullptr), "");
    // An update writes the model's links only: no second accession link.
    TReelBibConverter().UpdateRecord(*titleOnly, *Model());
    EXPECT_TRUE(Fields(*titleOnly, 787).empty());
}

TEST_F(ReelBibConverterTest, AnUpdateReplacesTheReelsFieldsAndKeepsItsOwn)
{
    // The stored record holds one field for each way an update can go: replaced (007, 245, 306,
    // 340, 852, 901), removed (500, 583, 787) and left alone (001, 040, 351, 520).
    auto stored = MakeRecord("00000cgm  22000005a 4500",
                             {"001 77", "007 mr c|||fm|zdc||||", "008 980514s1952    xxk022            m|",
                              "040    $aOther$bswe", "245 00 $aOld title", "306    $a001000", "340    $3Old",
                              "351    $cReel level. Arranged by reel.", "500    $aOld note.", "520    $aKept summary.",
                              "583 0  $aWithdrawn$xYes", "787 1  $7nngc$gAccession$w(XrOmVD)1",
                              "852 41 $aXrOmVD$jPOSN/35_/Vault A/1", "901    $aold"});
    auto fields = Model("VHS");
    fields->SetTitle("New title");
    fields->SetArchiveStatusCode("V___");
    // With "No" here and the question mark for preserved, neither 583 has anything to say, so the
    // stored withdrawal disappears.
    fields->SetWithdrawn("No");
    fields->SetPreserved("?");
    fields->SetReelStatus("?");
    fields->SetProductionStatus("?");
    TReelBibConverter().UpdateRecord(*stored, *fields);
    EXPECT_EQ(stored->GetLeader().substr(5, 2), "ng");
    EXPECT_EQ(stored->CountTags(7), 1);
    // The stored 007 began with "mr"; the new one begins with "vf", following the model's format.
    EXPECT_EQ(ControlText(*stored->FindTag(7, 0)).substr(0, 2), "vf");
    EXPECT_EQ(Fields(*stored, 40), std::vector<std::string>{"  \\aOther\\bswe"});
    EXPECT_EQ(Fields(*stored, 245), std::vector<std::string>{"00\\aNew title\\h[videorecording]."});
    EXPECT_EQ(Fields(*stored, 306), std::vector<std::string>{"  \\a000000"});
    EXPECT_EQ(Fields(*stored, 340), std::vector<std::string>{"  \\3"});
    EXPECT_EQ(Fields(*stored, 351), std::vector<std::string>{"  \\cReel level. Arranged by reel."});
    EXPECT_TRUE(Fields(*stored, 500).empty());
    EXPECT_EQ(Fields(*stored, 520), std::vector<std::string>{"  \\aKept summary."});
    EXPECT_TRUE(Fields(*stored, 583).empty());
    EXPECT_TRUE(Fields(*stored, 787).empty());
    // The shelf mark is built from the model alone: "Vault A/1" is gone, and the slash before the
    // empty location stays.
    EXPECT_EQ(Fields(*stored, 852).front(), "41\\3\\aXrOmVD\\b15000000\\jV___/VHS/");
    // The 901 is written even when both ids are empty, and nothing of the stored "old" is kept.
    EXPECT_EQ(Fields(*stored, 901), std::vector<std::string>{"  \\a\\h"});
    EXPECT_EQ(Data(*stored, 1), "77");

    // A new reel gets the archive's 040 and its level.
    const auto made = Created(*Model());
    EXPECT_EQ(made->GetRecordSyntax(), "1.2.840.10003.5.10");
    EXPECT_EQ(Fields(*made, 40).size(), 1u);
    EXPECT_EQ(Fields(*made, 351), std::vector<std::string>{"  \\cReel level."});
}

// Plain TEST, because these links are made from the two records alone and need no test folder. The
// fixture's helpers are out of reach here, hence the loop further down.
TEST(TitleBibRelationshipFieldBuilder, LinksBetweenATitleAndItsReels)
{
    auto title = MakeRecord(kReelLeader, {"001 300", "245 00 $aKestrel Bay regatta."});
    auto reel = MakeRecord(kReelLeader, {"001 200", "245 00 $aKestrel Bay regatta$h[motion picture]."});
    // The link goes into the first record and describes the second: its 245 $a without the $h, and
    // its 001 behind the prefix.
    TTitleBibRelationshipFieldBuilder::WriteField(title.get(), reel.get());
    TTitleBibRelationshipFieldBuilder::WriteField(title.get(), nullptr);
    // Twice the same reel: two links.
    TTitleBibRelationshipFieldBuilder::AddReelLink(title.get(), "Kestrel Bay regatta", "200");
    // Without a title record the call does nothing, just as the null reel above adds no link.
    TTitleBibRelationshipFieldBuilder::AddReelLink(nullptr, "Nowhere", "1");
    std::vector<std::string> links;
    for (int i = 0; const TMARCTag* tag = title->FindTag(787, i); ++i) links.push_back(FieldText(*tag));
    EXPECT_EQ(links, (std::vector<std::string>{"1 \\7nngm\\gReel\\tKestrel Bay regatta\\w(XrOmVD)200",
                                               "1 \\7nngm\\gReel\\tKestrel Bay regatta\\w(XrOmVD)200"}));
    // A reel of no connection: the link only, nothing sent.
    TTitleBibRelationshipFieldBuilder::AddTitleLink(*reel, " Kestrel Bay regatta. ", "300", true);
    // ASSERT stops the test here if the link is missing, as the next line dereferences the
    // pointer.
    ASSERT_NE(reel->FindTag(787, 0), nullptr);
    // The blanks around the title are trimmed, while its full stop stays.
    EXPECT_EQ(FieldText(*reel->FindTag(787, 0)), "1 \\7nngm\\gTitle\\tKestrel Bay regatta.\\w(XrOmVD)300");
    // With no titles in the list there is nothing to link, so the call has to return without using
    // the null pointer.
    TTitleBibRelationshipFieldBuilder::LinkTitlesToReel({}, "Kestrel Bay regatta", "200", nullptr);
}

}  // namespace
}  // namespace halvex::kamsy_test
