/*
 * Runs parameter fields against a fake connection whose tables the tests fill themselves. The
 * usual path is to fill the tables, put a tag into Record, build the field, create its edit
 * control from the tag, set a value, store it and read the tag back. Tables and the Connected flag
 * are set before the field is built, because a field can load its choices in its constructor, as
 * the currency test shows. What the control shows and what reaches the tag are checked separately,
 * since a code can be shown as its description.
 */
#include "client/cat/fields/parameter_fields.h"

#include <gtest/gtest.h>

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/currency_controller.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TItem;

// The fake connection with the circulation set a real connection keeps.
class TConnectionWithLocations : public testing_parameters::TFakeConnection {
public:
    // Builds the set from the inherited Source on the first call and returns the same one
    // afterwards. The connection owns it, so the pointer is good for as long as the connection
    // lives.
    TCirculationParameters* GetCirculationParameterSet() override
    {
        if (!circulation_) circulation_ = std::make_unique<TCirculationParameters>(&Source);
        return circulation_.get();
    }

private:
    std::unique_ptr<TCirculationParameters> circulation_;
};

class ParameterFieldTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The provider looks at Connected whenever it is asked, so a test cuts or restores the
        // connection by setting the flag alone. It holds the fixture's address, which is why
        // TearDown takes it out again.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return Connected ? &Connection : nullptr; });
        Record = MakePartial<TMARCRec>();
    }
    void TearDown() override
    {
        SetCurrentConnectionProvider(nullptr);
        TUiTest::TearDown();
    }

    // A field of the record with these occurrences of one subfield.
    TMARCTag* Field(const std::string& tagCode, char code, const std::vector<std::string>& occurrences)
    {
        TMARCTag* tag = Record->InsertTag(tagCode, "  ", "");
        // Occurrences are written in rising index, so index i is one past those already there. An
        // empty list leaves the tag without the subfield, which is a different case from a list
        // holding one empty text.
        for (size_t i = 0; i < occurrences.size(); ++i) tag->SetRawSubfield(code, static_cast<int>(i), occurrences[i]);
        return tag;
    }

    // Collects the occurrences in order, so a comparison catches a left-over or missing one as
    // well as a wrong text: {} means no subfield, {""} one empty subfield.
    static std::vector<std::string> Occurrences(const TMARCTag& tag, char code)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < tag.CountSubfields(code); ++i) texts.push_back(tag.GetSubfield(code, i));
        return texts;
    }

    // A dynamic_cast of a null control gives null as well, so a field without a control yields
    // "(no control)" instead of a crash.
    static std::string ShownText(const TFixedField& field)
    {
        if (auto* list = dynamic_cast<ui::TComboBox*>(field.GetEditControl())) return list->GetText();
        if (auto* edit = dynamic_cast<ui::TEdit*>(field.GetEditControl())) return edit->GetText();
        return "(no control)";
    }

    TConnectionWithLocations Connection;
    bool Connected = true;
    TPartialPtr<TMARCRec> Record;
};

// "302a" and "302l" read the same table differently. The first takes the entries whose code starts
// with AFF and drops that prefix, so AFFSTAFF becomes STAFF and INSMAIN falls out; the second
// keeps the codes whole and ends with a blank choice. Descriptions lose their outer blanks: "
// Student " is listed as "Student".
TEST_F(ParameterFieldTest, ChoicesComeFromTheSourceTagsTable)
{
    Connection.General({Nested(77, {TItem{"C1", "Chemistry"}, TItem{"C2", "Physics"}}),
                        Nested(81, {TItem{"AFFSTAFF", "Staff"}, TItem{"INSMAIN", "Main"}, TItem{"AFFSTU", " Student "}})});
    // This table arrives in the acquisitions set and not in the general one; "998Pf" is the case
    // that reads it.
    Connection.Source.Arrive(pkAcquisitions, {Nested(10065, {TItem{"Q", "Quarterly"}})});
    struct {
        const char* Tag;
        bool Connected;
        std::vector<std::string> Codes;
        std::vector<std::string> Descriptions;
    } cases[] = {
        {"302c", true, {"C1", "C2", ""}, {"Chemistry", "Physics", ""}},
        {"302a", true, {"STAFF", "STU"}, {"Staff", "Student"}},
        {"302l", true, {"AFFSTAFF", "INSMAIN", "AFFSTU", ""}, {"Staff", "Main", "Student", ""}},
        {"998Pf", true, {"Q", ""}, {"Quarterly", ""}},
        {"302k", true, {}, {}},  // its parameter is absent
        {"245a", true, {}, {}},
        {"302c", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Tag) + (c.Connected ? "" : " without a connection"));
        Connected = c.Connected;
        const TParameterField field("Field", 0, 8, c.Tag);
        // The subfield code is the last character of the string, however long the part before it
        // is: 'c' for "302c", 'f' for "998Pf".
        EXPECT_EQ(field.GetSubfieldCode(), std::string(c.Tag).back());
        EXPECT_EQ(field.GetCodes(), c.Codes);
        EXPECT_EQ(field.GetDescriptions(), c.Descriptions);
        EXPECT_TRUE(field.GetWideChoices());
    }
}

// The list is searched without regard to letter case, and storing writes the list's spelling: a
// stored "st" selects ST, shows "Student" and goes back as "ST". A code missing from the list must
// survive an unchanged save, so "ZZ" is added as its own entry and written back as it was.
TEST_F(ParameterFieldTest, ShowsTheRecordsValueAndWritesAChosenOne)
{
    Connection.General({Nested(13, {TItem{"ST", "Student"}, TItem{"FA", "Faculty"}})});
    struct {
        const char* Name;
        std::vector<std::string> Stored;
        std::string ShownCode;
        std::string ShownText;
        std::vector<std::string> Written;
    } cases[] = {
        {"a listed code", {"FA"}, "FA", "Faculty", {"FA"}},
        {"a listed code in other letters", {"st"}, "ST", "Student", {"ST"}},
        {"no subfield: the blank entry, nothing written", {}, "", "", {}},
        {"a code not in the list joins it at the top", {"ZZ"}, "ZZ", "ZZ", {"ZZ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMARCTag* tag = Field("030", 'a', c.Stored);
        TParameterField field("Patron type", 0, 2, "030a");
        ASSERT_NE(dynamic_cast<ui::TComboBox*>(field.CreateEditControl(nullptr, nullptr, tag, Record.get())), nullptr);
        EXPECT_EQ(field.CreateEditControl(nullptr, nullptr, tag, Record.get()), field.GetEditControl());  // made once
        EXPECT_EQ(field.GetValue(), c.ShownCode);
        EXPECT_EQ(ShownText(field), c.ShownText);
        field.StoreValue(Record.get(), tag);
        EXPECT_EQ(Occurrences(*tag, 'a'), c.Written);
        // A null tag has to be accepted. There is nothing to compare afterwards; getting past the
        // call is the result.
        field.StoreValue(Record.get(), nullptr);
    }
    // Choosing another entry writes its code.
    TMARCTag* tag = Field("030", 'a', {"ST"});
    TParameterField field("Patron type", 0, 2, "030a");
    field.CreateEditControl(nullptr, nullptr, tag, Record.get());
    field.SetValue("FA");
    field.StoreValue(Record.get(), tag);
    EXPECT_EQ(Occurrences(*tag, 'a'), (std::vector<std::string>{"FA"}));
}

TEST_F(ParameterFieldTest, CurrenciesComeFromTheSharedControllerLoadedFromTheServer)
{
    Connection.General(
        {Nested(5, {TItem{"USD", 1, 0, "US dollar", "$", 2, ".", 3, 1, 0, 1, ",", 1},
                    TItem{"EUR", 108, 2, "Euro", "€", 2, ",", 3, 1, 3, 3, ".", 0}}),
         testing_parameters::Flat(156, 1)});
    // The controller and the counter are locals that the installed pointer and the loader refer
    // to, so both are uninstalled at the end of the test.
    TCurrencyController controller;
    InstallSharedCurrencyController(&controller);
    int loads = 0;
    SetCurrencyFormatsLoader([&](TCurrencyController& c) {
        ++loads;
        LoadServerCurrencyFormats(c, Connection);
    });

    Connected = false;
    // Without a connection the field has no choices and does not call the loader, so loads stays
    // 0.
    EXPECT_TRUE(TParameterField("Currency", 0, 3, "998b").GetCodes().empty());
    EXPECT_EQ(loads, 0);

    Connected = true;
    TParameterField field("Currency", 0, 3, "998b");
    // Checked before the choices are asked for: building the field has already run the loader.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(field.GetCodes(), (std::vector<std::string>{"USD", "EUR"}));
    EXPECT_EQ(field.GetDescriptions(), (std::vector<std::string>{"US dollar", "Euro"}));
    EXPECT_EQ(controller.GetDefaultCurrency(), "USD");
    // The amount counts ten-thousandths: 12345000 / 10000 is 1234.50, written with the point and
    // comma of the EUR entry.
    EXPECT_EQ(controller.FormatAmount("EUR", 12345000), "1.234,50 €");

    // No stored currency: in the customer's database mode the first entry is
    // chosen, otherwise none.
    TMARCTag* tag = Field("998", 'b', {});
    field.CreateEditControl(nullptr, nullptr, tag, Record.get());
    EXPECT_EQ(field.GetValue(), "USD");
    Connection.General({testing_parameters::Flat(156, 0)});
    // A second field is needed because a field makes its control once; the first would keep
    // showing USD.
    TParameterField plain("Currency", 0, 3, "998b");
    plain.CreateEditControl(nullptr, nullptr, tag, Record.get());
    EXPECT_EQ(plain.GetValue(), "");

    // The checks above are EXPECTs, which carry on after a failure, so this cleanup is still
    // reached. An ASSERT there would return early and leave the shared pointer on a dead local.
    SetCurrencyFormatsLoader(nullptr);
    InstallSharedCurrencyController(nullptr);
}

// Each code but the last is padded to the width and followed by one blank. With width 5, "ABC"
// gets 2 + 1 blanks and "GH" 3 + 1, which gives "ABC   GH    DEF".
TEST_F(ParameterFieldTest, MultipleCodesAreLaidOutByTheFieldWidth)
{
    Connection.General({Nested(164, {TItem{"ABC", "Alpha"}, TItem{"DEF", "Delta"}, TItem{"GH", "Golf"}})});
    struct {
        int Width;
        std::vector<std::string> Stored;
        const char* Shown;
    } cases[] = {
        {3, {"ABC", "XYZ", "GH"}, "ABC GH"},   // the unlisted code is skipped
        {5, {"ABC", "GH", "DEF"}, "ABC   GH    DEF"},
        {3, {"XYZ"}, ""},
        {3, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        TMARCTag* tag = Field("997", 'a', c.Stored);
        TParameterFieldMultipleSubfields field("Codes", 0, 30, "997a");
        field.SetCodeWidth(c.Width);
        // The code width replaces the 30 given to the constructor as the field's width.
        EXPECT_EQ(field.GetWidth(), c.Width);
        ASSERT_NE(dynamic_cast<ui::TEdit*>(field.CreateEditControl(nullptr, nullptr, tag, Record.get())), nullptr);
        EXPECT_EQ(field.GetValue(), c.Shown);
    }
}

// Codes are written in the order typed, not in list order, and a run of blanks makes no empty
// code: "DEF  ABC" becomes two occurrences. Surplus occurrences are removed, so three stored and
// two typed leave two. With nothing typed, a single occurrence that was already empty is kept,
// while a filled one is deleted.
TEST_F(ParameterFieldTest, MultipleCodesWriteOneOccurrenceEach)
{
    Connection.General({Nested(164, {TItem{"ABC", "Alpha"}, TItem{"DEF", "Delta"}})});
    struct {
        const char* Name;
        std::vector<std::string> Stored;
        const char* Value;
        std::vector<std::string> Written;
    } cases[] = {
        {"three occurrences, two codes", {"ABC", "OLD", "XYZ"}, "ABC DEF", {"ABC", "DEF"}},
        {"more codes than occurrences", {"OLD"}, "DEF  ABC", {"DEF", "ABC"}},
        {"a lone empty occurrence stays", {""}, "", {""}},
        {"a lone filled occurrence goes", {"ABC"}, "", {}},
        {"all go", {"ABC", "DEF"}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMARCTag* tag = Field("997", 'a', c.Stored);
        TParameterFieldMultipleSubfields field("Codes", 0, 30, "997a");
        field.SetCodeWidth(3);
        field.CreateEditControl(nullptr, nullptr, tag, Record.get());
        field.SetValue(c.Value);
        field.StoreValue(Record.get(), tag);
        EXPECT_EQ(Occurrences(*tag, 'a'), c.Written);
    }
}

TEST_F(ParameterFieldTest, TheLocationNamesItselfAndReachesTheRelatedField)
{
    Connection.General({Nested(2, {TItem{10000, "Central", 1, 1, 1}, TItem{10001, "Main Library", 1, 1, 1}})});
    struct {
        const char* Name;
        const char* Value;
        bool Connected;
        bool WithRelatedField;
        const char* LocationName;
    } cases[] = {
        {"a listed location", "10001", true, true, "Main Library"},
        {"no related field: none is made", "10000", true, false, "Central"},
        {"without a connection the number stands for its name", "10001", false, true, "10001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh record for each case, since the related field is looked up by tag number: an 015
        // left from the case before would be found in the case that expects none.
        Record = MakePartial<TMARCRec>();
        if (c.WithRelatedField) Field("015", 'a', {"old"});
        TMARCTag* tag = Field("248", 'a', {"10000"});
        Connected = true;
        TUpdateRelatedFieldParameterField field("Location", 0, 5, "248a", "015a");
        field.CreateEditControl(nullptr, nullptr, tag, Record.get());
        field.SetValue(c.Value);
        // The connection is cut between choosing and storing, so the name is looked up at the
        // moment of storing. With no table to ask, subfield a receives "10001" itself.
        Connected = c.Connected;
        field.StoreValue(Record.get(), tag);
        EXPECT_EQ(tag->GetSubfield('a', 0), c.LocationName);
        EXPECT_EQ(tag->GetSubfield('b', 0), c.Value);
        TMARCTag* related = Record->FindTag(15, 0);
        // Past this check a null pointer is the expected outcome of the case without a related
        // field, hence the test before it is used.
        ASSERT_EQ(related != nullptr, c.WithRelatedField);
        if (related) {
            EXPECT_EQ(related->GetSubfield('a', 0), c.Value);
        }
    }
}

TEST_F(ParameterFieldTest, ARelatedSubfieldTagThatNamesNoFieldWritesOnlyTheSubfield)
{
    Field("015", 'a', {"old"});
    TMARCTag* tag = Field("030", 'a', {});
    // One digit too few, letters in place of digits, and one character too many. The field's own
    // subfield is still written, and the 015 keeps "old".
    for (const char* related : {"01a", "ABCa", "015ab"}) {
        SCOPED_TRACE(related);
        TUpdateRelatedFieldParameterField field("Type", 0, 2, "030a", related);
        field.SetValue("ST");
        field.StoreValue(Record.get(), tag);
        EXPECT_EQ(tag->GetSubfield('a', 0), "ST");
        EXPECT_EQ(Record->FindTag(15, 0)->GetSubfield('a', 0), "old");
    }
}

// The value replaces Length characters from Start and the rest stays: "abcdef" with start 2 and
// length 2 becomes "ab" + "XY" + "ef". Length -1 reaches to the end, so a shorter value also
// shortens the text. A start at the very end reads as empty and appends, "a" to "aQ".
TEST_F(ParameterFieldTest, SourceTagSubfieldsReadFromTheirStartAndSpliceTheValue)
{
    struct {
        int Start;
        int Length;
        const char* Stored;
        const char* Read;
        const char* Value;
        const char* Written;
    } cases[] = {
        {2, 2, "abcdef", "cd", "XY", "abXYef"},  // the box holds the length
        {2, 2, "abcdef", "cd", "XYZ", "abXYef"},
        {1, 3, "a", "", "Q", "aQ"},
        {2, -1, "abcdef", "cdef", "ZZZ", "abZZZ"},
        {0, 4, "ab", "ab", "abcd", "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + " <- " + c.Value);
        TMARCTag* tag = Field("590", 'x', {c.Stored});
        TSourceTagSubfield field("Part", c.Start, c.Length, 'x');
        field.CreateEditControl(nullptr, nullptr, tag, Record.get());
        EXPECT_EQ(field.GetValue(), c.Read);
        field.SetValue(c.Value);
        field.StoreValue(Record.get(), tag);
        EXPECT_EQ(tag->GetSubfield('x', 0), c.Written);
    }
}

}  // namespace
}  // namespace halvex
