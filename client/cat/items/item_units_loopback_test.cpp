// The units of an item: the units editor's pattern choice, and the Units
// group of "Item Information" on the stand-in's demo serial (the radio
// buttons, "Edit Text", and the units editor's values reaching the item
// and, with the 863 box, the holdings record).

#include <gtest/gtest.h>

#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_units_editor.h"
#include "client/cat/items/item_units_test_support.h"
#include "client/cat/items/item_update_services.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "server/catalogue/item_units.h"

namespace halvex {
namespace {

using ui::Application;
using ui::TForm;

// Builds the record's bytes with the server's code and reads them with the client's factory, so
// the editor works on a parsed record. Each inner list becomes one 853 with its subfields in
// order; an empty outer list leaves just the 001.
TPartialPtr<TMARCRec> HoldingsWithPatterns(const std::vector<std::vector<std::pair<char, std::string>>>& patterns)
{
    server::TIsoRecord record;
    record.Leader = "00000ny  a2200000un 4500";
    record.Fields.push_back({"001", "77"});
    for (const auto& subfields : patterns) record.Fields.push_back({"853", server::DataField("20", subfields)});
    TPartialPtr<TMARCRec> marc = TMARCRecFactory::CreateRecord(server::BuildIso(record), "1.2.840.10003.5.10");
    return marc;
}

class ItemUnitsEditorTest : public ui::testing::TUiTest {};

// Makes no choice after SetHoldingsRecord, so GetPatternLink reports the preselection itself.
TEST_F(ItemUnitsEditorTest, TheFirstHighestLinkIsPreselectedAndFieldsWithoutLinkAreLeftOut)
{
    struct TCase {
        std::vector<std::vector<std::pair<char, std::string>>> Patterns;
        int32_t Preselected;
        int Offered;
    };
    // Links 1, 3, 2 preselect 3 among three entries. In the second case the field without $8 is
    // not offered, which leaves one entry. "x" is offered but not preselected, so the link is 0
    // with one entry, unlike the last two cases, where the list is empty.
    const TCase cases[] = {
        {{{{'8', "1"}, {'a', "v."}}, {{'8', "3"}, {'a', "Bd."}}, {{'8', "2"}, {'a', "no."}}}, 3, 3},
        {{{{'a', "v."}}, {{'8', "2"}, {'a', "no."}}}, 2, 1},
        {{{{'8', "x"}, {'a', "v."}}}, 0, 1},
        {{{{'a', "v."}}}, 0, 0},
        {{}, 0, 0},
    };
    for (const TCase& c : cases) {
        // Declared before the editor and so destroyed after it, because the editor only borrows
        // the record.
        TPartialPtr<TMARCRec> holdings = HoldingsWithPatterns(c.Patterns);
        TItemUnitsEditor editor(nullptr);
        editor.SetHoldingsRecord(holdings.get());
        EXPECT_EQ(editor.GetPatternLink(), c.Preselected) << c.Patterns.size();
        EXPECT_EQ(editor.PatternCombo->GetItems().GetCount(), c.Offered);
    }
}

TEST_F(ItemUnitsEditorTest, SelectingByLinkChoosesThatPatternAndItsCaptions)
{
    // The middle field gets preselected: 3 is the highest link, as "2.1" does not count as a
    // number.
    TPartialPtr<TMARCRec> holdings = HoldingsWithPatterns(
        {{{'8', "1"}, {'a', "v."}, {'i', "(year)"}}, {{'8', "3"}, {'a', "Bd."}}, {{'8', "2.1"}, {'a', "no."}, {'b', "pt."}}});
    TItemUnitsEditor editor(nullptr);
    editor.SetHoldingsRecord(holdings.get());
    // The frames take the chosen pattern's captions; levels it lacks are disabled.
    EXPECT_EQ(editor.EnumerationFrame->LevelLabel(0)->GetCaption(), "Bd.");
    // The "Bd." pattern has $a alone, so the second level has no caption to go with.
    EXPECT_FALSE(editor.EnumerationFrame->LevelBox(1)->GetEnabled());
    // The search cuts "2.1" at the dot, so 2 finds the third field.
    editor.SelectPatternByLink(2);
    EXPECT_EQ(editor.GetPatternLink(), 0);  // "2.1" is no whole number
    EXPECT_EQ(editor.EnumerationFrame->LevelLabel(1)->GetCaption(), "pt.");
    EXPECT_TRUE(editor.EnumerationFrame->LevelBox(1)->GetEnabled());
    editor.SelectPatternByLink(1);
    EXPECT_EQ(editor.GetPatternLink(), 1);
    // "(year)": the year row, its caption without the parentheses.
    EXPECT_EQ(editor.ChronologyFrame->RowLabel(0)->GetCaption(), "year");
    // No field has link 9, so pattern 1 stays chosen.
    editor.SelectPatternByLink(9);
    EXPECT_EQ(editor.GetPatternLink(), 1);

    // Empty boxes are left out of the lists; the year row starts at this year.
    editor.SetEnumerationValues({"12", "", "3"});
    editor.SetChronologyValues({"2023"});
    editor.SetChronologyValues2({"spring"});
    EXPECT_EQ(editor.GetEnumerationValues(), (std::vector<std::string>{"12", "3"}));
    // The second enumeration is a list of its own: three values set in the first leave it empty.
    EXPECT_TRUE(editor.GetEnumerationValues2().empty());
    EXPECT_EQ(editor.GetChronologyValues(), std::vector<std::string>{"2023"});
    EXPECT_EQ(editor.GetChronologyValues2(), std::vector<std::string>{"spring"});
}

class ItemUnitsLoopback : public TItemUnitsLoopbackTest {
protected:
    // Reads the holdings record from the server's catalogue, so it shows what was really stored. A
    // copy that is not found gives "", which would pass the check before the save but fail the one
    // after it.
    std::string HoldingsMarc()
    {
        for (const server::THoldingsCopy& copy : server_->Catalogue().GetCopies(serial_.Title).Holdings)
            if (copy.Id == serial_.Holdings) return copy.Marc;
        return "";
    }

};

TEST_F(ItemUnitsLoopback, EnumeratedUnitsShowFormattedAndEditTextMakesThemFreeText)
{
    // This item of the demo serial already has enumerated units, so the test can start from a
    // formatted line without opening the units editor.
    TItemInformationForm* form = OpenItem(serial_.Items[7]);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->UnitsEnumRadio->GetChecked());
    EXPECT_EQ(form->UnitsEdit->GetText(), "v. 1   2024");
    EXPECT_TRUE(form->IsFormattedUnits());
    // Outside editing both buttons are off, although the units are enumerated.
    EXPECT_FALSE(form->UnitsEditBtn->GetEnabled());
    EXPECT_FALSE(form->UnitsEditTextBtn->GetEnabled());

    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    EXPECT_TRUE(form->UnitsEnumRadio->GetEnabled());
    EXPECT_TRUE(form->UnitsEditBtn->GetEnabled());
    EXPECT_TRUE(form->UnitsEditTextBtn->GetEnabled());
    // "Edit Text" turns the formatted line into the item's free text: the type becomes 2 and the
    // line reads as before.
    form->UnitsEditTextBtn->Click();
    EXPECT_TRUE(form->UnitsFreeTextRadio->GetChecked());
    EXPECT_FALSE(form->IsFormattedUnits());
    EXPECT_EQ(form->UnitsEdit->GetText(), "v. 1   2024");
    EXPECT_EQ(form->GetItemRecord().GetUnitsType(), 2);
    // The units editor goes with enumerated units, so its button is off again under type 2.
    EXPECT_FALSE(form->UnitsEditBtn->GetEnabled());

    // The radio buttons write the type at once.
    form->UnitsNoneRadio->SetChecked(true);
    EXPECT_EQ(form->GetItemRecord().GetUnitsType(), 0);
    EXPECT_EQ(form->UnitsEdit->GetText(), "");
    EXPECT_FALSE(form->UnitsEdit->GetEnabled());
    // The values outlast the change to free text and to none, so going back to type 1 builds the
    // same line again.
    form->UnitsEnumRadio->SetChecked(true);
    EXPECT_EQ(form->GetItemRecord().GetUnitsType(), 1);
    EXPECT_EQ(form->UnitsEdit->GetText(), "v. 1   2024");
    form->UnitsEditTextBtn->Click();
    // The line is changed under type 2, where the units text is the item's own instead of being
    // built from its values.
    form->UnitsEdit->SetText("v. 1 (2024) reprint");
    form->SaveItem();
    // Saving releases the form, so the pointer is not used after this check; the item is opened
    // again to see what was stored.
    EXPECT_TRUE(form->IsReleased());
    ui::testing::ProcessEvents();
    TItemInformationForm* again = OpenItem(serial_.Items[7]);
    EXPECT_TRUE(again->UnitsFreeTextRadio->GetChecked());
    EXPECT_EQ(again->UnitsEdit->GetText(), "v. 1 (2024) reprint");
}

TEST_F(ItemUnitsLoopback, TheUnitsEditorsValuesGoIntoTheItemAndTheHoldingsRecordGetsAn863)
{
    TItemInformationForm* form = OpenItem(serial_.Items[0]);
    ASSERT_NE(form, nullptr);
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    // Registered before the click, because the dialog opens and is answered while Click is still
    // running.
    Responder().ExpectForm("TItemUnitsEditor", [](TForm& dialog) {
        auto& editor = dynamic_cast<TItemUnitsEditor&>(dialog);
        // The item's own pattern and values come in.
        EXPECT_EQ(editor.GetPatternLink(), 1);
        // The serial also has a pattern with link 2, which the preselection would prefer, so the
        // link 1 just checked means that the item's own pattern was selected afterwards.
        EXPECT_EQ(editor.EnumerationFrame->LevelBox(0)->GetText(), "1");
        EXPECT_EQ(editor.ChronologyFrame->RowBox(0)->GetText(), "2023");
        EXPECT_FALSE(editor.GetAdd863());
        // The pattern is changed before the texts are entered, as it gives both frames new
        // captions.
        editor.SelectPatternByLink(2);
        editor.EnumerationFrame->LevelBox(0)->SetText("3");
        // Level 6 is the first of the second enumeration, after the six levels $a to $f, so "9"
        // comes back in the second list.
        editor.EnumerationFrame->LevelBox(6)->SetText("9");
        editor.ChronologyFrame->RowBox(0)->SetText("2026");
        // Row 5 belongs to the second chronology in the same way.
        editor.ChronologyFrame->RowBox(5)->SetText("spring");
        editor.Add863CheckBox->SetChecked(true);
        editor.SaveButton->Click();
    });
    form->UnitsEditBtn->Click();
    TItemRecord& item = form->GetItemRecord();
    // The dialog has been answered and its values are in the form's item, but nothing has been
    // saved yet.
    EXPECT_EQ(item.GetPatternLink(), 2);
    EXPECT_EQ(item.GetEnumerationValues(), std::vector<std::string>{"3"});
    EXPECT_EQ(item.GetEnumerationValues2(), std::vector<std::string>{"9"});
    EXPECT_EQ(item.GetChronologyValues(), std::vector<std::string>{"2026"});
    EXPECT_EQ(item.GetChronologyValues2(), std::vector<std::string>{"spring"});
    EXPECT_TRUE(item.AddsHoldings863());
    EXPECT_TRUE(item.AddHoldings863);
    // Pattern 2 gives level 0 the caption "Bd."; "9" shows without a caption after the sign, as
    // "spring" does in the chronology.
    EXPECT_EQ(form->UnitsEdit->GetText(), "Bd. 3 = 9   2026 = spring");

    // Ticking the box leaves the server's record as it was; the 863 arrives only with the save
    // below.
    ASSERT_EQ(HoldingsMarc().find("863"), std::string::npos);
    form->SaveItem();
    EXPECT_TRUE(form->IsReleased());
    ui::testing::ProcessEvents();
    EXPECT_NE(HoldingsMarc().find("863"), std::string::npos);
    // The form is released by now, so the saved values are checked through Stored.
    TItemRecord& stored = Stored(serial_.Items[0]);
    EXPECT_EQ(stored.GetPatternLink(), 2);
    EXPECT_EQ(stored.GetEnumerationValues(), std::vector<std::string>{"3"});
    EXPECT_EQ(stored.GetChronologyValues2(), std::vector<std::string>{"spring"});
}

TEST_F(ItemUnitsLoopback, AnItemOfABibliographicRecordCannotUseEnumerationOrTheEditor)
{
    // The item is stored directly under a title, so it has no holdings record whose 853 could
    // supply a pattern.
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"245", server::DataField("10", {{'a', "No holdings here /"}})});
    const int64_t title = server_->Catalogue().StoreRecord(-1, server::BuildIso(record));
    server::TItemCopy copy;
    // Built from the title's id, so that it differs from one title to the next.
    copy.Barcode = "3953" + std::to_string(title);
    copy.Location = copy.ShelfLocation = 10000;
    copy.ItemClass = 1;
    const int64_t id = server_->Catalogue().StoreItem(-1, title, copy);
    TItemInformationForm* form = OpenItem(id);
    ASSERT_NE(form, nullptr);
    form->EditItem();
    // Checked in edit mode because outside it the editor button is off for an enumerated item too,
    // and the checks below would prove little.
    ASSERT_TRUE(form->IsEditing());
    EXPECT_FALSE(form->UnitsEnumRadio->GetEnabled());
    EXPECT_FALSE(form->UnitsEditBtn->GetEnabled());
    EXPECT_TRUE(form->UnitsFreeTextRadio->GetEnabled());
    form->UnitsEditBtn->Click();  // nothing happens: the responder expects no window
    // Free text needs no pattern, so it stays open to this item: the radio button enables the box
    // and sets type 2 at once.
    form->UnitsFreeTextRadio->SetChecked(true);
    EXPECT_TRUE(form->UnitsEdit->GetEnabled());
    EXPECT_EQ(form->GetItemRecord().GetUnitsType(), 2);
}

}  // namespace
}  // namespace halvex
