/*
 * Runs the element kinds against a partial record: an element opens its control on a field, gets a
 * value, stores it, and the record is compared with the expected text. Most cases sit in tables
 * that pair the stored text with what the control should show and what should be written. Elements
 * keep their control between calls, so a test that wants the record read again frees the controls
 * first.
 */
#include "client/cat/fields/fixed_field_elements.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// Gives a test a partial record to fill, and helpers for the cycle of opening, setting and
// storing.
class FixedFieldElementTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Registered before the record is made, since the tests expect InsertTag to give a
        // TRawTypeDisplayedTag for 006.
        RegisterTypedTagClasses();
        RegisterSystemFieldClasses();
        Record = MakePartial<TMARCRec>();
    }

    // Returns the inserted field, so that a test can pass it as the edited tag.
    TMARCTag* Field(const std::string& tagCode, const std::string& indicators,
                    const std::vector<std::pair<char, std::string>>& subfields)
    {
        TMARCTag* tag = Record->InsertTag(tagCode, indicators, "");
        // The count of subfields with this code so far is the next free occurrence, so a repeated
        // code in the list is appended instead of overwriting the first.
        for (const auto& [code, text] : subfields) tag->SetRawSubfield(code, tag->CountSubfields(code), text);
        return tag;
    }

    // Opens the element on the field, sets a value (unless null) and stores it.
    void Edit(TFixedField& element, TMARCTag* tag, const char* value)
    {
        // Parent and form are null because no window is needed here. With a null value the element
        // stores what it has just read.
        element.CreateEditControl(nullptr, nullptr, tag, Record.get());
        if (value) element.SetValue(value);
        element.StoreValue(Record.get(), tag);
        element.FreeControls();
    }

    // FinishValues closes the list and must come before the control is made.
    static void Values(TFixedField& element, const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (const auto& [code, description] : values) element.AddValue(code, description);
        element.FinishValues();
    }

    std::vector<std::string> Subfields(int tagNumber, const std::string& indicators, char code) const
    {
        // Lists the texts in record order, so a comparison checks the order of the fields as well
        // as their number.
        std::vector<std::string> texts;
        for (int i = 0; i < Record->CountTagsWithIndicators(tagNumber, indicators); ++i)
            texts.push_back(Record->FindTagByIndicators(tagNumber, indicators, i)->GetSubfield(code, 0));
        return texts;
    }

    // Table tests replace it for a fresh case, so that lookups of occurrence 0 find that case's
    // field.
    TPartialPtr<TMARCRec> Record;
};

TEST_F(FixedFieldElementTest, PositionsOfTheLeaderTheControlFieldAndTheSystemField)
{
    // Position 6 is the "a" of "nam", the character expected to change.
    Record->SetLeader("00000nam a2200000 a 4500");
    TLeaderFixedField type("Type of record", 6, 1);
    type.CreateEditControl(nullptr, nullptr, nullptr, Record.get());
    EXPECT_EQ(type.GetValue(), "a");
    type.SetValue("e");
    type.StoreValue(Record.get(), nullptr);
    EXPECT_EQ(Record->GetLeader(), "00000nem a2200000 a 4500");

    // Start and Length define the element, Read is what the control shows at first, and Written is
    // the whole field afterwards. In the second case 18 characters plus 17 blanks reach position
    // 35, where "fre" begins; in the third, "123" is cut to "12" and replaces "85".
    struct {
        const char* Name;
        const char* Stored;
        int Start;
        int Length;
        const char* Read;
        const char* Value;
        std::string Written;
    } cases[] = {
        {"inside the field", "850101s1999    xxu           000 0 eng d", 22, 1, "", "j",
         "850101s1999    xxu    j      000 0 eng d"},
        {"a short 008 is padded to the element's end", "850101s1999    xxu  ", 35, 3, "", "fre",
         "850101s1999    xxu" + std::string(17, ' ') + "fre"},
        {"the value is cut to the length", "850101", 0, 2, "85", "123", "120101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMARCTag* tag = Record->InsertTag("008", "", c.Stored);
        T00XFixedField element("E", c.Start, c.Length);
        element.CreateEditControl(nullptr, nullptr, tag, Record.get());
        EXPECT_EQ(element.GetValue(), c.Read);
        element.SetValue(c.Value);
        element.StoreValue(Record.get(), tag);
        EXPECT_EQ(tag->GetData(), c.Written);
        EXPECT_EQ(tag->GetData().size(), c.Written.size());
        // Removed so that the next case does not find two 008 fields in the record.
        Record->DeleteTagObject(tag);
    }

    // 006/00 is the field's display type.
    TMARCTag* tag006 = Record->InsertTag("006", "", "");
    auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(tag006);
    ASSERT_NE(typed, nullptr);
    // Type and data together read as "abcd", so element 0 covers the type and element 1 the "b".
    typed->SetDisplayType('a');
    tag006->SetData("bcd");
    T00XFixedField form("Form of material", 0, 1);
    T00XFixedField second("Second", 1, 1);
    // The first edit turns the text into "ebcd", the second into "eZcd"; both halves must survive
    // the split back into type and data.
    Edit(form, tag006, "e");
    Edit(second, tag006, "Z");
    EXPECT_EQ(typed->GetDisplayType(), 'e');
    EXPECT_EQ(tag006->GetData(), "Zcd");

    // The system field: nothing without one.
    THalvexFixedField level("Level", 11, 1);
    // No system field exists yet, and storing must not create one. The same edit is repeated once
    // the field is there.
    Edit(level, nullptr, "q");
    EXPECT_EQ(FindHalvexTag(*Record), nullptr);
    EnsureHalvexTag(*Record);
    Edit(level, nullptr, "q");
    EXPECT_EQ(FindHalvexTag(*Record)->GetMarkerText().substr(11, 1), "q");
}

TEST_F(FixedFieldElementTest, CodedDataPadsWithZeroOrWithBlanks)
{
    // The element covers position 5, so a shorter subfield is filled up to it: "2001" gets one
    // blank before the "x", "ab" gets three zeros. An empty subfield shows the pad five times.
    struct {
        const char* Tag;
        const char* Origin;
        const char* Stored;
        const char* Written;
    } cases[] = {
        {"100", "100Ta", "2001", "2001 x"},
        {"150", "150Ta", "", "     x"},
        {"106", "106Ta", "ab", "ab000x"},
        {"120", "120Ta", "", "00000x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tag);
        // Fields of earlier cases must not remain, because the element looks its target up in the
        // record.
        Record = MakePartial<TMARCRec>();
        TMARCTag* tag = Field(c.Tag, "  ", {{'a', c.Stored}});
        TGenericTagWithSubFixedField element("E", 5, 1, c.Origin);
        Edit(element, tag, "x");
        EXPECT_EQ(tag->GetRawSubfield('a', 0), c.Written);
    }
    // No target field: an empty, disabled control, and nothing written.
    Record = MakePartial<TMARCRec>();
    TMARCTag* other = Field("245", "  ", {{'a', "Title"}});
    // The origin asks for a 039 with second indicator 9, and the record holds just a 245.
    TGenericTagWithSubFixedField element("E", 0, 1, "39Ta");
    ui::TControl* control = element.CreateEditControl(nullptr, nullptr, other, Record.get());
    EXPECT_FALSE(control->GetEnabled());
    EXPECT_EQ(element.GetValue(), "");
}

TEST_F(FixedFieldElementTest, DropDownListsShowTheStoredCode)
{
    // The value list has three entries; a fourth in Entries means that the stored code was added
    // to it. The last field ends before position 22, so it reads as empty and falls on the blank
    // code.
    struct {
        const char* Name;
        const char* Stored;
        const char* Code;
        std::string Shown;
        size_t Entries;
    } cases[] = {
        {"a listed code", "850101s1999    xxu    j", "j", "Juvenile", 3},
        {"an unlisted code joins the top, described by itself", "850101s1999    xxu    x", "x", "x", 4},
        {"an empty value selects the blank code", "850101s1999", " ", "No attempt to code", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMARCTag* tag = Record->InsertTag("008", "", c.Stored);
        T00XFixedField element("Target audience", 22, 1);
        // The "#" entry stands for a blank: the last case expects GetValue to return " " for it.
        Values(element, {{"j", "Juvenile"}, {"a", "Preschool"}, {"#", "No attempt to code"}});
        // With a value list the control is a combo box, which shows the description while GetValue
        // returns the code.
        auto* list = dynamic_cast<ui::TComboBox*>(element.CreateEditControl(nullptr, nullptr, tag, Record.get()));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(element.GetValue(), c.Code);
        EXPECT_EQ(list->GetText(), c.Shown);
        EXPECT_EQ(list->GetItems().GetCount(), static_cast<int>(c.Entries));
        Record->DeleteTagObject(tag);
    }
}

TEST_F(FixedFieldElementTest, AnOpenEndedSubfieldReadsAndWritesToTheEnd)
{
    TMARCTag* tag = Field("590", "  ", {{'x', "abcdef"}});
    // Length -1 means from position 2 to the end, so "cdef" is read.
    TSourceTagSubfield element("Rest", 2, -1, 'x');
    element.CreateEditControl(nullptr, nullptr, tag, Record.get());
    EXPECT_EQ(element.GetValue(), "cdef");
    // Longer than the four characters it replaces, to show that an open-ended value is not cut.
    element.SetValue("ZZZZZZZZ");
    element.StoreValue(Record.get(), tag);
    EXPECT_EQ(tag->GetSubfield('x', 0), "abZZZZZZZZ");
}

TEST_F(FixedFieldElementTest, TheSubscriptionStatusNeverWritesOrderedOrBlocked)
{
    // A null Value stores without touching the control. The fourth row tries to set "1" over "3"
    // and expects "3" to stay; the last shows that "0" may be written.
    struct {
        const char* Stored;
        std::string Shown;
        bool Enabled;
        const char* Value;
        const char* Written;
    } cases[] = {
        {"1", "Ordered", false, nullptr, "1"},
        {"2", "Blocked", false, nullptr, "2"},
        {"", "Not subscribed", true, "3", "3"},
        {"3", "Subscribed", true, "1", "3"},
        {"3", "Subscribed", true, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + " <- " + (c.Value ? c.Value : "(unchanged)"));
        Record = MakePartial<TMARCRec>();
        // An empty subfield l is expected to show as "Not subscribed", the entry of code "0".
        TMARCTag* tag = Field("998", " 9", {{'l', c.Stored}});
        TBISubscriptionStatusSourceTagSubfield element("Status", 0, 1, 'l');
        Values(element, {{"0", "Not subscribed"}, {"1", "Ordered"}, {"2", "Blocked"}, {"3", "Subscribed"}});
        auto* list = dynamic_cast<ui::TComboBox*>(element.CreateEditControl(nullptr, nullptr, tag, Record.get()));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetText(), c.Shown);
        EXPECT_EQ(list->GetEnabled(), c.Enabled);
        if (c.Value) element.SetValue(c.Value);
        element.StoreValue(Record.get(), tag);
        EXPECT_EQ(tag->GetSubfield('l', 0), c.Written);
    }
}

TEST_F(FixedFieldElementTest, SpecialValuesAndTheRejectionReasonHoldDescriptions)
{
    // Starts with an accepted status and a leftover reason, which the first round of storing has
    // to remove.
    TMARCTag* tag = Field("998", " 9", {{'f', "BI Accepted"}, {'g', "Old reason"}});
    TSpecialValueSourceTagSubfield status("Status", 0, 1, 'f');
    // The description is the same constant that the rejection reason compares with, so storing "R"
    // is what makes the field count as rejected.
    Values(status, {{"A", "BI Accepted"}, {"R", kBIRejectedStatus}, {"#", "None"}});
    TBIRejectionReasonSourceTagSubfield reason("Reason", 0, 1, 'g');
    Values(reason, {{"p", "Too expensive"}, {"s", "Out of scope"}});

    status.CreateEditControl(nullptr, nullptr, tag, Record.get());
    EXPECT_EQ(status.GetValue(), "A");
    EXPECT_FALSE(reason.CreateEditControl(nullptr, nullptr, tag, Record.get())->GetEnabled());
    // Not rejected: the reason goes.
    status.StoreValue(Record.get(), tag);
    reason.StoreValue(Record.get(), tag);
    EXPECT_EQ(tag->GetSubfield('f', 0), "BI Accepted");
    // Counts occurrences, because an emptied subfield would give the same empty text as a deleted
    // one.
    EXPECT_EQ(tag->CountSubfields('g'), 0);

    status.SetValue("R");
    // The reason's control is still disabled from its opening, but its value can be set from code.
    reason.SetValue("s");
    // The status goes first: the reason reads subfield f from the tag and would drop "s" if it
    // still found the accepted text.
    status.StoreValue(Record.get(), tag);
    reason.StoreValue(Record.get(), tag);
    EXPECT_EQ(tag->GetSubfield('f', 0), kBIRejectedStatus);
    EXPECT_EQ(tag->GetSubfield('g', 0), "Out of scope");
    // Without freeing, the next CreateEditControl would return the old control, still disabled.
    status.FreeControls();
    reason.FreeControls();

    // Read back: the reason's entry is chosen and the control enabled.
    EXPECT_TRUE(reason.CreateEditControl(nullptr, nullptr, tag, Record.get())->GetEnabled());
    EXPECT_EQ(reason.GetValue(), "s");
    // The blank code empties the status; an unlisted one writes nothing.
    status.CreateEditControl(nullptr, nullptr, tag, Record.get());
    // The blank chooses the "#" entry, which must clear the subfield and not write "None".
    status.SetValue(" ");
    status.StoreValue(Record.get(), tag);
    EXPECT_EQ(tag->GetSubfield('f', 0), "");
    tag->SetSubfield('f', 0, "Something else");
    // Freed so that the element reads the unlisted text and has to store it back unchanged.
    status.FreeControls();
    status.CreateEditControl(nullptr, nullptr, tag, Record.get());
    status.StoreValue(Record.get(), tag);
    EXPECT_EQ(tag->GetSubfield('f', 0), "Something else");
}

TEST_F(FixedFieldElementTest, RepeatedFieldsHoldOneDescriptionEach)
{
    Field("697", " 8", {{'a', "Chemistry"}});
    // Same number but another second indicator, so it belongs to a different run and must come
    // through unchanged.
    Field("697", " 7", {{'a', "Other indicators"}});
    TMARCTag* tag = Record->FindTagByIndicators(697, " 8", 0);
    TMultipleSourceTagSubfield element("Subjects", 0, 40, 'a');
    // Two characters a code plus a separating blank: in "PH MA BI" the codes start at 0, 3 and 6.
    element.SetCodeWidth(2);
    Values(element, {{"CH", "Chemistry"}, {"PH", "Physics"}, {"MA", "Mathematics"}, {"BI", "Biology"}});
    element.CreateEditControl(nullptr, nullptr, tag, Record.get());
    // The element sets "CH " with a trailing blank, and GetValue returns it without.
    EXPECT_EQ(element.GetValue(), "CH");

    // Three codes for a run of one field: the existing field takes "Physics" and two more are
    // inserted.
    element.SetValue("PH MA BI");
    element.StoreValue(Record.get(), tag);
    element.FreeControls();
    EXPECT_EQ(Subfields(697, " 8", 'a'), (std::vector<std::string>{"Physics", "Mathematics", "Biology"}));
    EXPECT_EQ(Subfields(697, " 7", 'a'), (std::vector<std::string>{"Other indicators"}));

    // Looked up again, since storing may delete the edited field and a kept pointer could then be
    // stale.
    tag = Record->FindTagByIndicators(697, " 8", 0);
    element.CreateEditControl(nullptr, nullptr, tag, Record.get());
    EXPECT_EQ(element.GetValue(), "PH MA BI");
    // No codes are left and the edited field is not empty, so the whole run goes, the edited field
    // included.
    element.SetValue("");
    element.StoreValue(Record.get(), tag);
    element.FreeControls();
    EXPECT_TRUE(Subfields(697, " 8", 'a').empty());
    EXPECT_EQ(Subfields(697, " 7", 'a').size(), 1u);

    // A lone empty field keeps its place when nothing is chosen.
    tag = Field("698", " 9", {{'a', ""}});
    TMultipleSourceTagSubfield other("Codes", 0, 40, 'a');
    other.SetCodeWidth(2);
    Values(other, {{"CH", "Chemistry"}});
    // Nothing is written and the field has one empty subfield, so storing returns before the
    // deletions.
    Edit(other, tag, "");
    EXPECT_EQ(Record->CountTagsWithIndicators(698, " 9"), 1);
}

TEST_F(FixedFieldElementTest, MeasuresAndTheChoiceHint)
{
    ui::TFont font;
    TFixedField plain("A caption", 0, 3);
    EXPECT_EQ(plain.GetControlHeight(font) - 4, TFixedField::GetButtonSide(font));
    EXPECT_GE(plain.GetLabelWidth(font), 10);
    // A long caption is held to a label width of 120, and even a short one gets at least 10.
    EXPECT_LE(TFixedField("A very long caption that will never fit the label column of a grid", 0, 1).GetLabelWidth(font), 120);
    // No values: 16 extra; values: 32 extra.
    TFixedField open("Open", 0, -1);
    TFixedField five("Five", 0, 5);
    // An open-ended element is as wide as one of five characters.
    EXPECT_EQ(open.GetControlWidth(font), five.GetControlWidth(font));

    TFixedField codes("Contents", 24, 4);
    // Four positions with codes of width 1 make room for four codes, which is what turns the
    // element into a multi-valued one.
    codes.SetCodeWidth(1);
    Values(codes, {{"b", "Bibliographies"}, {"d", "Dictionaries"}, {"#", "No specified nature of contents"}});
    EXPECT_TRUE(codes.IsMultiValued());
    EXPECT_EQ(codes.GetMaxCodes(), 4);
    codes.CreateEditControl(nullptr, nullptr, nullptr, Record.get());
    // The "x" is not in the list, so it should add no line to the hint.
    codes.SetValue("bdx");
    codes.UpdateHint();
    EXPECT_EQ(codes.GetEditControl()->GetHint(), "Bibliographies\r\nDictionaries");
    EXPECT_NE(codes.CreateChoiceButton(nullptr), nullptr);
}

}  // namespace
}  // namespace halvex
