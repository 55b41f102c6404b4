// The patron fields object, its list elements, notes, note types and the
// indicator captions.

#include <gtest/gtest.h>

#include "client/circ/patrons/patron_fields.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// Birthdate and expiration date start at the moment of construction, so no fixed value can be
// expected. Reading the clock before and after the constructor brackets them; the registration
// date starts at 0 instead.
TEST(PatronFields, StartsWithTheInitialValues)
{
    const TDateTime before = Now();
    TPatronFields fields;
    const TDateTime after = Now();
    EXPECT_GE(fields.GetBirthdate(), before);
    EXPECT_LE(fields.GetBirthdate(), after);
    EXPECT_GE(fields.GetExpirationDate(), before);
    EXPECT_LE(fields.GetExpirationDate(), after);
    EXPECT_EQ(fields.GetRegistrationDate(), 0);
    EXPECT_EQ(fields.GetRecordPermission(), "0");
    EXPECT_EQ(fields.GetNonLibraryUse(), "0");
    EXPECT_EQ(fields.GetBarcodes()->Count(), 0);
    EXPECT_EQ(fields.GetNotes()->Count(), 0);
    EXPECT_EQ(fields.GetBlocks()->Count(), 0);
    EXPECT_TRUE(fields.GetPrimaryStreetLines().empty());
    ASSERT_NE(fields.GetHistory(), nullptr);
}

TEST(PatronFields, HasBlockComparesCodesAsText)
{
    TPatronFields fields;
    // Codes are compared character by character, without number conversion: the stored "05" is not
    // found as "5", though both read as five.
    fields.AddBlock("05", "");
    EXPECT_TRUE(fields.HasBlock("05"));
    EXPECT_FALSE(fields.HasBlock("5"));
    EXPECT_FALSE(fields.HasBlock("06"));
}

TEST(PatronFields, StreetLinesAreTheObjectsOwn)
{
    TPatronFields fields;
    // The getter hands out a reference to the object's own lines. With a returned copy this
    // push_back would be lost and the size below would stay 0.
    fields.GetPrimaryStreetLines().push_back("1 Library Lane");
    EXPECT_EQ(fields.GetPrimaryStreetLines().size(), 1u);
    // Setting the text replaces the lines instead of adding to them: the one line from above goes,
    // and the text splits at the line break into two.
    fields.SetPrimaryStreetText("2 Stack Street\r\nFlat 3");
    ASSERT_EQ(fields.GetPrimaryStreetLines().size(), 2u);
    EXPECT_EQ(fields.GetPrimaryStreetLines()[1], "Flat 3");
    // Empty text gives an empty list, not a list with one empty line.
    fields.SetSecondaryStreetText("");
    EXPECT_TRUE(fields.GetSecondaryStreetLines().empty());
}

TEST(PatronFields, ObjectListsAreShared)
{
    TPatronFields fields;
    // The getter returns the list the object itself uses, so an append through it shows up in the
    // next call.
    fields.GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode("P0001"));
    EXPECT_EQ(fields.GetBarcodes()->Count(), 1);
    // The lists check the interface of an appended element at run time, so a barcode does not get
    // into the list of blocks.
    EXPECT_THROW(fields.GetBlocks()->Append(TPatronBarcodeFactory::CreateBarcode("x")), EIntfCastError);
}

TEST(PatronFields, SettingADateDropsItsKeptText)
{
    TPatronFields fields;
    // The date is set before the text, because the setter drops any text kept for that date; in
    // the other order line two would find nothing.
    fields.SetExpirationDate(0);
    // The text has the letter O in place of two zeros, so it does not read as a date. The key is
    // the tag and subfield it came from, 042 $b.
    fields.SetDateText("042b", "2O3O1231");
    EXPECT_EQ(fields.GetDateText("042b"), "2O3O1231");
    fields.SetExpirationDate(EncodeDate(2030, 12, 31));
    EXPECT_EQ(fields.GetDateText("042b"), "");
}

TEST(PatronFields, PasswordRule)
{
    // Plain is what the fields hold now and Loaded what the record gave. In these cases a value is
    // written when a non-empty Plain differs from Loaded, and also whenever Loaded is the marker,
    // even with Plain empty.
    struct TCase {
        const char* Plain;
        const char* Loaded;
        bool Written;
    } cases[] = {
        {"", "", false},                     // nothing typed, nothing loaded
        {"secret", "secret", false},         // read and not changed
        {"new", "secret", true},             // newly typed
        {"new", "", true},                   // typed where none was
        {"", kEncryptedValueMarker, true},   // only the encrypted value was loaded
        {"x", kEncryptedValueMarker, true},
        {"", "secret", false},               // cleared: the plain subfield goes empty
    };
    // Both texts are streamed on failure, since the loop would otherwise not tell which case
    // broke.
    for (const TCase& c : cases)
        EXPECT_EQ(ShouldWriteEncryptedValue(c.Plain, c.Loaded), c.Written) << c.Plain << "/" << c.Loaded;
}

TEST(PatronNotes, TypeNamesAndTags)
{
    // Numbers 0 to 8 have names; one outside that range comes back as its own digits, the sign
    // included.
    EXPECT_EQ(TPatronNoteTranslator::GetNoteTypeName(0), "General");
    EXPECT_EQ(TPatronNoteTranslator::GetNoteTypeName(8), "Patron Preference Switched to Paper");
    EXPECT_EQ(TPatronNoteTranslator::GetNoteTypeName(9), "9");
    EXPECT_EQ(TPatronNoteTranslator::GetNoteTypeName(-1), "-1");
    // The old entry shows that filling clears the vector first; seven captions remain, not eight.
    std::vector<std::string> captions{"stale"};
    TPatronNoteTypeManager().FillCaptions(captions);
    ASSERT_EQ(captions.size(), 7u);
    EXPECT_EQ(captions[3], "Privacy Restrictions");
    // Tag 503 is type 7, which is not among the seven offered captions but still has a name.
    auto note = TPatronNoteFactory::Create("503", "Print on notices", "0", "Returned mail", "", false);
    EXPECT_EQ(note->GetTypeName(), "Undelivered Notice");
    note->SetTypeIndex(4);
    EXPECT_EQ(note->GetTag(), "515");
    // An index outside the table empties the tag. The type name is looked up by tag, so it becomes
    // empty too, not "9".
    note->SetTypeIndex(9);
    EXPECT_EQ(note->GetTag(), "");
    EXPECT_EQ(note->GetTypeName(), "");
}

TEST(PatronNotes, IndicatorCaptionsAndFallbacks)
{
    TPatronNoteIndicatorManager manager;
    std::vector<std::string> first, second;
    manager.FillFirstCaptions(first);
    manager.FillSecondCaptions(second);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[2], "Do not display to public, but alert to note presence");
    EXPECT_EQ(manager.FirstValueForCaption("Print on notices"), "1");
    EXPECT_EQ(manager.FirstValueForCaption("nothing"), "0");
    EXPECT_EQ(manager.SecondValueForCaption(second[3]), "3");
    // A value without a caption falls back to a fixed text: the caption of "0" for the first
    // indicator, but the bare text "0" for the second.
    EXPECT_EQ(manager.FirstCaptionForValue("7"), "Do not print on notices");
    EXPECT_EQ(manager.SecondCaptionForValue("4"), "0");
}

// A note read in one language keeps its values when the captions change.
TEST(PatronNotes, IndicatorValuesSurviveALanguageSwitch)
{
    auto read = TPatronNoteFactory::CreateFromIndicators("501", "1", "4", "Card on hold", "");
    // A space and an empty string both count as blank, and each is stored as "0".
    auto blank = TPatronNoteFactory::CreateFromIndicators("500", " ", "", "Blank indicators", "");
    EXPECT_EQ(blank->GetFirstIndicatorCaption(), "Do not print on notices");
    EXPECT_EQ(blank->GetSecondIndicatorCaption(), "Display to public and alert to note presence");
    EXPECT_EQ(blank->GetFirstIndicatorValue() + blank->GetSecondIndicatorValue(), "00");

    // The translator knows one key and answers empty for the others, which then keep their
    // built-in English text. This gives a mix of German and English captions.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) {
        if (section != "ItemStringsModule") return std::string();
        return key == "PatronNoteFirstIndicator01" ? std::string("Auf Mahnungen drucken") : std::string();
    });
    EXPECT_EQ(read->GetFirstIndicatorCaption(), "Auf Mahnungen drucken");
    EXPECT_EQ(read->GetFirstIndicatorValue(), "1");
    EXPECT_EQ(read->GetSecondIndicatorValue(), "4");
    // A copy made by the editor (captions of that language) writes the same values.
    auto copy = TPatronNoteFactory::Copy(*read);
    // The copy must take over values, not captions. The second value "4" shows as "0", and looking
    // that caption up again would turn the "4" into "0".
    EXPECT_EQ(copy->GetFirstIndicatorValue() + copy->GetSecondIndicatorValue(), "14");
    // A caption chosen in the new language sets its value; an unknown text leaves it.
    read->SetFirstIndicatorCaption("Do not print on notices");
    EXPECT_EQ(read->GetFirstIndicatorValue(), "0");
    read->SetFirstIndicatorCaption("Auf Mahnungen drucken");
    EXPECT_EQ(read->GetFirstIndicatorValue(), "1");
    // An unknown caption is shown as given, while the value stays at the "4" that was read.
    read->SetSecondIndicatorCaption("no such caption");
    EXPECT_EQ(read->GetSecondIndicatorValue(), "4");
    EXPECT_EQ(read->GetSecondIndicatorCaption(), "no such caption");
    // The translator applies to the whole process, so it is removed here or later tests would get
    // the German caption.
    SetMessageTranslator(nullptr);
}

TEST(PatronNotes, ContentIsCutOnACharacterBoundary)
{
    EXPECT_EQ(CutNoteContent("short"), "short");
    const std::string ascii(2500, 'a');
    // The limit counts bytes, not characters; for ASCII the two are the same.
    EXPECT_EQ(CutNoteContent(ascii).size(), 2000u);
    // 1999 bytes, then a two-byte character across the limit.
    const std::string mixed = std::string(1999, 'a') + "\xC3\xA4" + "tail";
    // Byte 2000 is the second half of the character, so the cut moves back to 1999 and drops the
    // character whole.
    EXPECT_EQ(CutNoteContent(mixed), std::string(1999, 'a'));
    // Here the character ends exactly at byte 2000 and stays; only the tail is cut.
    const std::string fits = std::string(1998, 'a') + "\xC3\xA4" + "tail";
    EXPECT_EQ(CutNoteContent(fits), std::string(1998, 'a') + "\xC3\xA4");
}

}  // namespace
}  // namespace halvex
