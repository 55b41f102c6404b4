// Patron reference data read from the server's parameters: languages, types,
// block codes, switches, the phone format, postal codes, and the barcode
// check digits.

#include <gtest/gtest.h>

#include "client/circ/patrons/patron_barcode_checks.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_languages.h"
#include "client/circ/patrons/patron_test_support.h"
#include "client/circ/patrons/patron_types.h"
#include "client/circ/patrons/postal_codes.h"
#include "client/parameters/parameter_flags.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using patrons::IPatronType;
using patrons::TPatronTypeManagerFactory;

std::vector<std::string> ItemTexts(const ui::TStrings& items) { return items.ToVector(); }

std::string CodeAt(const ui::TStrings& items, int index)
{
    auto* code = dynamic_cast<TLanguageCode*>(items.GetObject(index));
    return code ? code->Code : "<none>";
}

TEST(PatronLanguages, EnglishFirstWithEmptyCaptionThenTheShownRows)
{
    TFakeConnection connection;
    // The third value decides whether a row is shown and the fourth marks the default. Danish has
    // 0 in the third place and stays out of the list, and so does the row whose name is the number
    // 7.
    connection.General({Nested(177, {TItem{"French", "fre", 1, 0}, TItem{"German", "ger", 1, 1},
                                     TItem{"Danish", "dan", 0, 0}, TItem{7, "bad", 1, 0}})});
    TPatronEditorLanguageLoader loader(&connection);
    ui::TStringList items;
    loader.FillList(items);
    // French is the action "French (Switzerland)" of the general data module.
    EXPECT_EQ(ItemTexts(items), (std::vector<std::string>{"", "French (Switzerland) (fre)", "German (ger)"}));
    EXPECT_EQ(CodeAt(items, 0), "");
    EXPECT_EQ(CodeAt(items, 2), "ger");
    // German carries the default mark and stands at 2, because the English entry with the empty
    // caption takes position 0.
    EXPECT_EQ(loader.GetDefaultIndex(), 2);

    // Shown: selected where it is; hidden: inserted at 1 with its name;
    // unknown: inserted at 1 with the code twice; empty: English.
    EXPECT_EQ(loader.SelectLanguage("ger", items), 2);
    EXPECT_EQ(loader.SelectLanguage("", items), 0);
    // The insert at 1 moves the later rows down, so German would now be at 3. The check that
    // expects 2 has to run before this one.
    EXPECT_EQ(loader.SelectLanguage("dan", items), 1);
    EXPECT_EQ(items[1], "Danish (dan)");
    EXPECT_EQ(loader.SelectLanguage("xyz", items), 1);
    EXPECT_EQ(items[1], "xyz (xyz)");
    auto* unknown = dynamic_cast<TLanguageCode*>(items.GetObject(1));
    ASSERT_NE(unknown, nullptr);
    // The caption repeats the unknown code, but the attached object's Name reads "English", so the
    // name can't be recovered from the caption or the other way round.
    EXPECT_EQ(unknown->Name, "English");
}

TEST(PatronLanguages, DefaultThatIsNotShownPointsAtTheLastShownBeforeIt)
{
    TFakeConnection connection;
    connection.General({Nested(177, {TItem{"French", "fre", 1, 0}, TItem{"German", "ger", 0, 1},
                                     TItem{"Dutch", "dut", 1, 0}})});
    TPatronEditorLanguageLoader loader(&connection);
    // German holds the default mark but is hidden. French at 1 is the last shown row before it;
    // Dutch, at 2, comes after and is not chosen.
    EXPECT_EQ(loader.GetDefaultIndex(), 1);
    // Without a connection the list still gets its English entry, and the default index 0 points
    // at it.
    TPatronEditorLanguageLoader alone(nullptr);
    ui::TStringList items;
    alone.FillList(items);
    EXPECT_EQ(items.GetCount(), 1);
    EXPECT_EQ(alone.GetDefaultIndex(), 0);
}

class PatronTypesTest : public TCurrentConnectionTest {
protected:
    void SetUp() override
    {
        TCurrentConnectionTest::SetUp();
        // Row layout as the checks below read it: code, name, an empty text, institution, five
        // flags, alert days. ADULT occurs twice, for institutions 1 and 2, so that lookup by code
        // and listing by institution give different rows.
        Connection.General({Nested(13, {TItem{"ADULT", "Adult", "", 1, 1, 0, 0, 0, 1, 14},
                                        TItem{"CHILD", "Child", "", 1, 0, 0, 0, 0, 0, 0},
                                        TItem{"ADULT", "Adult again", "", 2, 0, 0, 0, 0, 0, 3},
                                        TItem{"STAFF", "Staff", "", 2, 0, 0, 0, 0, 0, 0}})});
    }
};

TEST_F(PatronTypesTest, FindByCodeTakesTheFirstRowAndListsAnInstitutionInRowOrder)
{
    TFakeConnection other;   // the window's own connection wins over the current one
    other.General({Nested(13, {TItem{"X", "Other", "", 1, 0, 0, 0, 0, 0, 0}})});
    EXPECT_EQ(TPatronTypeManagerFactory::GetManager(&other)->FindByCode("ADULT"), nullptr);

    const auto manager = TPatronTypeManagerFactory::GetManager();
    const auto adult = manager->FindByCode("ADULT");
    ASSERT_NE(adult, nullptr);
    EXPECT_EQ(adult->GetName(), "Adult");
    EXPECT_EQ(adult->GetAlertDays(), 14);
    EXPECT_TRUE(adult->GetFlag1());
    EXPECT_TRUE(adult->GetFlag5());
    EXPECT_FALSE(adult->GetFlag2());
    // Codes compare with case, so "adult" doesn't find ADULT.
    EXPECT_EQ(manager->FindByCode("adult"), nullptr);
    // The second ADULT row, which FindByCode passes over, still appears here: listing does not
    // drop duplicate codes.
    const IListPtr second = manager->ListForInstitution(2);
    ASSERT_EQ(second->Count(), 2);
    EXPECT_EQ(Supports<IPatronType>(second->GetItem(0))->GetName(), "Adult again");
    EXPECT_EQ(Supports<IPatronType>(second->GetItem(1))->GetCode(), "STAFF");
    EXPECT_EQ(manager->ListForInstitution(9)->Count(), 0);

    // With no current connection the factory still returns a manager that can be called; its
    // lookups find nothing.
    Connected = false;
    EXPECT_EQ(TPatronTypeManagerFactory::GetManager()->FindByCode("ADULT"), nullptr);
}

TEST(PatronBlockCodes, LibraryRowsThenTheSixSystemBlocks)
{
    TFakeConnection connection;
    // The third value must be 1 for a row to be assignable: LOST with 0 and DEBT with 2 are both
    // missing from the assignable list below.
    connection.Source.Serve(pkCirculation, Nested(19, {TItem{"17", "Library's 17", 1}, TItem{"5", "Lost card", 1},
                                                       TItem{"LOST", "Lost items", 0},
                                                       TItem{"DEBT", "Owes money", 2}, TItem{"X1", "Extra", 1}}));
    TBlockCodeList list(&connection);   // asks for parameter 19 itself
    // Five library rows at 0-4 and six system blocks at 5-10 make 11.
    ASSERT_EQ(list.Count(), 11);
    EXPECT_EQ(list.Get(5).Code, "17");
    EXPECT_EQ(list.Get(5).Description, "System Checkout Block");
    EXPECT_FALSE(list.Get(10).Assignable);
    // Code 17 exists twice, at 0 from the library and at 5 from the system. The lookup gives the
    // library's text because its rows come first, so the order of the two groups matters.
    EXPECT_EQ(list.GetDescription("17"), "Library's 17");
    EXPECT_EQ(list.GetDescription("05"), "Lost card");   // flag codes compare by number
    EXPECT_EQ(list.GetDescription("LOST"), "Lost items");
    // An unknown code comes back as its own description, while 24 below has no library row and
    // falls through to the system block.
    EXPECT_EQ(list.GetDescription("99"), "99");
    EXPECT_EQ(list.GetDescription("24"), "System Request (page) Block");
    ui::TStringList assignable;
    // The old entry must be gone afterwards, which shows that ListAssignable empties the list
    // before filling it.
    assignable.Add("stale");
    list.ListAssignable(assignable);
    EXPECT_EQ(assignable.ToVector(), (std::vector<std::string>{"Library's 17", "Lost card", "Extra"}));
    EXPECT_EQ(dynamic_cast<TBlockCode*>(assignable.GetObject(2))->Code, "X1");

    TFakeConnection bare;
    // A connection without rows for parameter 19 still yields the six system blocks; a null
    // connection yields not even those.
    EXPECT_EQ(TBlockCodeList(&bare).Count(), 6);
    EXPECT_EQ(TBlockCodeList(nullptr).Count(), 0);
}

TEST(PatronSwitches, FlagsAndThePhoneFormatReadTheGivenConnection)
{
    TFakeConnection on;
    // The number 2 counts as set for switch 99, whereas the text "1" in the other connection does
    // not.
    on.General({Flat(127, 1), Flat(99, 2), Flat(98, 1), Flat(165, "(999) 999-9999")});
    TFakeConnection off;
    off.General({Flat(127, 0), Flat(99, "1"), Flat(98, 0), Flat(165, "(999) 999-9999")});
    EXPECT_TRUE(TEditRegisterLibraryFlag::IsSet(&on));
    EXPECT_TRUE(TCheckForNewDuplicatePatronsFlag::IsSet(&on));
    EXPECT_FALSE(TEditRegisterLibraryFlag::IsSet(&off));
    EXPECT_FALSE(TCheckForNewDuplicatePatronsFlag::IsSet(&off));   // a text is no switch
    EXPECT_EQ(TPatronPhoneNumberFormatFlag::GetFormat(&on), "(999) 999-9999");
    // Both connections hold the same 165 text, so the empty format here comes from a switch that
    // is off and not from a missing format.
    EXPECT_EQ(TPatronPhoneNumberFormatFlag::GetFormat(&off), "");
    // Each 9 of the format becomes a 0 of the mask, and ";0" is appended.
    EXPECT_EQ(TMARCPhoneNumberAdapter::GetEditMask(&on), "(000) 000-0000;0");
    EXPECT_EQ(TMARCPhoneNumberAdapter::GetEditMask(&off), "");
    EXPECT_EQ(TMARCPhoneNumberAdapter::FormatPhoneNumber("5551234567", &on), "(555) 123-4567");
    // Nine digits can't fill the ten places of the format, so the number is returned unchanged
    // rather than partly formatted.
    EXPECT_EQ(TMARCPhoneNumberAdapter::FormatPhoneNumber("555123456", &on), "555123456");
    EXPECT_EQ(TMARCPhoneNumberAdapter::FormatPhoneNumber("5551234567", &off), "5551234567");
}

TEST(PatronSwitches, EditMaskEscapesTheMaskCharacters)
{
    // The characters #, !, | and ; of the format each get a backslash, so the escaped semicolon
    // stays apart from the one that starts the ";0" suffix. An empty format gives an empty mask
    // without that suffix.
    EXPECT_EQ(TMARCPhoneNumberAdapter::EditMaskOf("#999!99|9;"), "\\#000\\!00\\|0\\;;0");
    EXPECT_EQ(TMARCPhoneNumberAdapter::EditMaskOf(""), "");
    // Only the 9s take digits; the # and the space are copied, so "1234" fills the four places as
    // 12 and 34.
    EXPECT_EQ(TMARCPhoneNumberAdapter::FormatWith("#99 99", "1234"), "#12 34");
}

TEST(PatronPostalCodes, LookupIsExactAndKeepsRowOrder)
{
    TFakeConnection connection;
    // The two-item row is dropped although its code matches, which leaves four entries in all and
    // three for 12345.
    connection.General({Nested(106, {TItem{"12345", "Springfield", "IL", "Sangamon", "USA"},
                                     TItem{"99999", "Elsewhere", "WA", "King", "USA"},
                                     TItem{"12345", "Shelbyville", "IL2", "Shelby", "USA2"},
                                     TItem{"12345", "short row"},
                                     TItem{"12345", "Capital City", "IL3", "Cook", "USA3"}})});
    const auto manager = TPostalCodeManagerFactory::GetManager(&connection);
    EXPECT_EQ(manager->GetAll()->Count(), 4);
    const IListPtr found = manager->FindByCode("12345");
    ASSERT_EQ(found->Count(), 3);
    ui::TStringList cities, states;
    ForEach(found->BeginIterator(), found->EndIterator(), std::make_shared<TPostalCodeCityLoader>(cities));
    EXPECT_EQ(cities.ToVector(), (std::vector<std::string>{"Springfield", "Shelbyville", "Capital City"}));
    // The loader is run on a single entry here, so one state is added and not those of the other
    // matches.
    TPostalCodeStateLoader(states).Execute(found->GetItem(0));
    EXPECT_EQ(states.ToVector(), (std::vector<std::string>{"IL"}));
    // The trailing space is not trimmed, and a code without a match gives an empty list, not null.
    EXPECT_EQ(manager->FindByCode("12345 ")->Count(), 0);
    TFakeConnection bare;
    EXPECT_EQ(TPostalCodeManagerFactory::GetManager(&bare)->GetAll()->Count(), 0);
}

TEST(PatronBarcodes, CheckDigitsAndValidity)
{
    // A valid barcode is 14 digits with the check digit last. The zeros with 13 and 15 digits fail
    // on length alone, and 21234567890125 differs from the valid one only in its last digit.
    const struct {
        const char* barcode;
        bool valid;
    } cases[] = {
        {"00000000000000", true},  {"00000000000018", true},  {"21234567890124", true},
        {"21234567890125", false}, {"0000000000000", false},  {"000000000000000", false},
        {"0000000000A000", false}, {"00000000000026", true},  {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TItemPatronBarcodeValidator::IsValid(c.barcode), c.valid) << c.barcode;
    // Worked through: doubling the 1st, 3rd and so on to the 13th digit, less 9 where the product
    // exceeds 9, gives 30. The other digits add 26, and 56 needs 4 to reach a multiple of ten.
    EXPECT_EQ(TItemPatronBarcodeValidator::ComputeCheckDigit("2123456789012"), 4);
    EXPECT_EQ(TItemPatronBarcodeValidator::ComputeCheckDigit("212345678901"), -1);   // too short to weigh
    EXPECT_EQ(TItemPatronBarcodeValidator::ComputeCheckDigit("21234567890x2"), -1);
}

TEST(PatronBarcodes, NextBarcodeCarriesAndStopsAfterThirteenNines)
{
    // The step is taken on the first 13 digits and the check digit is computed anew: body 1 with
    // check 8 becomes body 2 with check 6, so the whole number grows by 8, not by 1.
    EXPECT_EQ(TItemPatronBarcodeValidator::GetNextBarcode("00000000000018"), "00000000000026");
    EXPECT_EQ(TItemPatronBarcodeValidator::GetNextBarcode("00000000000091"),
              "0000000000010" + std::to_string(TItemPatronBarcodeValidator::ComputeCheckDigit("0000000000010")));
    // Body 1 needs check digit 8, so this input is invalid and gives an empty string, unlike the
    // overflow below, which throws.
    EXPECT_EQ(TItemPatronBarcodeValidator::GetNextBarcode("00000000000019"), "");
    // EXPECT_THROW checks just the type. The inner handler compares the message and rethrows,
    // since without the rethrow the macro would see no exception.
    EXPECT_THROW(
        {
            try {
                TItemPatronBarcodeValidator::GetNextBarcode("99999999999993");
            } catch (const EBarcodeTooLarge& e) {
                EXPECT_STREQ(e.what(), "Next barcode is no longer valid");
                throw;
            }
        },
        EBarcodeTooLarge);
}

TEST(PatronBarcodes, CheckBarcodesOfARecord)
{
    using patron_test::PatronRecord;
    using server::DataField;
    TFakeConnection on;
    on.General({Flat(180, 1)});
    TFakeConnection off;
    // The text "1" does not turn the switch on, so this connection stands for the check being off.
    off.General({Flat(180, "1")});
    // An 015 without subfield a fails, but an 016 without one passes. An 016 that has a barcode is
    // checked too, so its wrong check digit fails a record whose 015 fields are both valid.
    const struct {
        patron_test::TFieldRows rows;
        bool ok;
    } cases[] = {
        {{}, true},
        {{{"015", DataField("  ", {{'a', "00000000000018"}})}, {"015", DataField("  ", {{'a', "21234567890124"}})}},
         true},
        {{{"015", DataField("  ", {{'a', "00000000000018"}})}, {"015", DataField("  ", {{'a', "21234567890124"}})},
          {"016", DataField("  ", {{'a', "21234567890125"}})}},
         false},
        {{{"015", DataField("  ", {{'x', "lost"}})}}, false},
        {{{"015", DataField("  ", {{'a', "00000000000018"}})}, {"016", DataField("  ", {{'x', "note"}})}}, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto record = PatronRecord(cases[i].rows);
        EXPECT_EQ(TPatronManager::CheckBarcodes(*record, &on), cases[i].ok) << "case " << i;
        // With the switch off, the same records pass, including the two that fail above.
        EXPECT_TRUE(TPatronManager::CheckBarcodes(*record, &off)) << "case " << i;
    }
}

}  // namespace
}  // namespace halvex
