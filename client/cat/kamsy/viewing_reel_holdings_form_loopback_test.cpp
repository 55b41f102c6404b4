// "Edit Viewing Reel Holdings" against the stand-in server as the archive
// user: a new viewing copy of the demo title, saved under it with its item
// and its end number; a copy bound with a host reel, a refused save and a
// stored copy saved again, none of which builds an item; the approximate
// footage kept; one release at close.

#include "client/cat/kamsy/viewing_reel_holdings_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"

namespace halvex::kamsy_test {
namespace {

class ViewingReelHoldingsLoopback : public KamsyLoopback {
protected:
    void SetUp() override
    {
        KamsyLoopback::SetUp();
        const std::filesystem::path lists = std::filesystem::path(Dir()) / "data" / "Catalog" / "Kamsy";
        std::filesystem::create_directories(lists);
        std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/catalog/kamsy/VIEWHOLD.TXT",
                                   lists / "VIEWHOLD.TXT", std::filesystem::copy_options::overwrite_existing);
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, MakeKamsyLevelRegistry()));
    }
    static std::vector<TViewingReelHoldingsForm*> Windows()
    {
        std::vector<TViewingReelHoldingsForm*> windows;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TViewingReelHoldingsForm*>(form); window && window->GetVisible())
                windows.insert(windows.begin(), window);
        return windows;
    }
    // The copies under a title, the newest last.
    std::vector<server::THoldingsCopy> CopiesOf(int64_t title)
    {
        return server_->Catalogue().GetCopies(title).Holdings;
    }
    std::vector<server::TItemCopy> ItemsOf(int64_t title, int64_t holdings)
    {
        std::vector<server::TItemCopy> items;
        for (const server::TItemCopy& item : server_->Catalogue().GetCopies(title).Items)
            if (item.Holdings == holdings) items.push_back(item);
        return items;
    }
    static server::TIsoRecord Parsed(const server::THoldingsCopy& copy)
    {
        const auto record = server::ParseIso(copy.Marc);
        return record ? *record : server::TIsoRecord{};
    }
    static void Choose(ui::TComboBox& combo, const std::string& text)
    {
        const int index = combo.GetItems().IndexOf(text);
        ASSERT_GE(index, 0) << text;
        combo.SetItemIndex(index);
    }
    TViewingReelHoldingsForm* NewCopy(TConnection* connection, int64_t title)
    {
        auto record = Found(connection, title);
        return record ? TViewingReelHoldingsForm::NewFromTitle(*record, connection) : nullptr;
    }
};

TEST_F(ViewingReelHoldingsLoopback, ANewCopyIsSavedUnderTheTitleWithItsItemAndEndNumber)
{
    TConnection* maud = Archivist();
    TViewingReelHoldingsForm* form = NewCopy(maud, demo_.Title);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption().rfind("Edit Viewing Reel Holdings", 0), 0u);
    EXPECT_EQ(form->GetActiveControl(), form->ArchiveStatusCombo);
    EXPECT_TRUE(form->IsNewCopy());
    // Nothing comes from the title; the first entries; masked for good.
    EXPECT_EQ(form->PermanentLocationEdit->GetText(), "");
    EXPECT_EQ(form->ArchiveStatusCombo->GetText(), "Viewing copy");
    EXPECT_EQ(form->ArchiveStatusCombo->GetStyle(), ui::TComboBoxStyle::csDropDownList);
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
    EXPECT_FALSE(form->MaskedCheckBox->GetEnabled());
    EXPECT_FALSE(form->ReinspectionDateTimePicker->GetChecked());

    Choose(*form->ReelFormatCombo, "VHS");
    Choose(*form->LocationCombo, "Viewing room");
    form->FootageEdit->SetText("600");
    form->ApproxCheckBox->SetChecked(true);
    form->MinEdit->SetText("22");
    form->SecEdit->SetText("13");
    const size_t before = CopiesOf(demo_.Title).size();
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    const auto copies = CopiesOf(demo_.Title);
    ASSERT_EQ(copies.size(), before + 1) << ::testing::PrintToString(ShownMessages());
    const server::THoldingsCopy& copy = copies.back();
    const server::TIsoRecord saved = Parsed(copy);
    EXPECT_EQ(saved.Leader[17], 'u');
    EXPECT_EQ(saved.Find("004")->Data, "ovel" + std::to_string(demo_.Title));
    // The stand-in numbered it (the demo copy there has none) and took the
    // request away.
    EXPECT_EQ(saved.Subfield("852", 'j'), "V___/VHS/Viewing room/1");
    EXPECT_EQ(saved.Find("999"), nullptr);
    EXPECT_EQ(saved.Find("901"), nullptr);
    EXPECT_TRUE(copy.Masked);
    const auto items = ItemsOf(demo_.Title, copy.Id);
    ASSERT_EQ(items.size(), 1u) << ::testing::PrintToString(ShownMessages());
    EXPECT_EQ(items.front().Location, 15000000);
    EXPECT_EQ(items.front().ItemClass, 104);

    // Opened again: the approximate footage as saved; a save builds no
    // further item; the close releases once.
    auto stored = Found(maud, copy.Id, true);
    ASSERT_NE(stored, nullptr);
    TEditorManager().OpenRecord(*stored);
    ASSERT_EQ(Windows().size(), 1u);
    TViewingReelHoldingsForm* again = Windows().front();
    EXPECT_FALSE(again->IsNewCopy());
    EXPECT_TRUE(again->ApproxCheckBox->GetChecked());
    EXPECT_EQ(again->FootageEdit->GetText(), "600");
    EXPECT_EQ(again->EndNumberField->GetCaption(), "1");
    EXPECT_TRUE(Locked(copy.Id, true));
    again->NotesMemo->SetText("Second look");
    again->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    EXPECT_EQ(ItemsOf(demo_.Title, copy.Id).size(), 1u);
    EXPECT_FALSE(Locked(copy.Id, true));
    EXPECT_EQ(Parsed(CopiesOf(demo_.Title).back()).Subfield("852", 'j'), "V___/VHS/Viewing room/1");

    TEditorManager().OpenRecord(*Found(maud, copy.Id, true));
    ASSERT_EQ(Windows().size(), 1u);
    const int calls = services_->MessageCalls;
    Windows().front()->CloseButton->Click();
    EXPECT_FALSE(Locked(copy.Id, true));
    EXPECT_EQ(services_->MessageCalls, calls + 1);
}

TEST_F(ViewingReelHoldingsLoopback, ACopyBoundWithAHostGetsNoItemAndARefusedSaveBuildsNothing)
{
    TConnection* maud = Archivist();
    TViewingReelHoldingsForm* form = NewCopy(maud, demo_.LifeboatDayTitle);
    ASSERT_NE(form, nullptr);
    // A host bib id alone: neither 901 nor an end number, and no item.
    form->HostBibIdEdit->SetText(std::to_string(demo_.Reel));
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    const auto copies = CopiesOf(demo_.LifeboatDayTitle);
    ASSERT_EQ(copies.size(), 1u);
    const server::TIsoRecord saved = Parsed(copies.front());
    EXPECT_EQ(saved.Find("901"), nullptr);
    EXPECT_EQ(saved.Find("999"), nullptr);
    EXPECT_EQ(saved.Subfield("852", 'j'), "V___/16_/Viewing room");
    EXPECT_TRUE(ItemsOf(demo_.LifeboatDayTitle, copies.front().Id).empty());

    // The title went while the window was open: refused, nothing built.
    TViewingReelHoldingsForm* refused = NewCopy(maud, demo_.PierOpeningTitle);
    ASSERT_NE(refused, nullptr);
    server_->Catalogue().DeleteRecord(demo_.PierOpeningTitle);
    refused->SaveButton->Click();
    EXPECT_EQ(Windows(), std::vector<TViewingReelHoldingsForm*>{refused});
    EXPECT_TRUE(refused->IsNewCopy());
    EXPECT_TRUE(services_->Shown.size() == 1u) << ::testing::PrintToString(services_->Shown);
    refused->CloseButton->Click();
}

TEST_F(ViewingReelHoldingsLoopback, AnEmptyStatusListSavesAnEmptyCodeAndKeepsTheSlashes)
{
    std::ifstream in(Dir() + "/data/Catalog/Kamsy/VIEWHOLD.TXT", std::ios::binary);
    std::string lists((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t from = lists.find("[VIEWHOLD_AS]"), to = lists.find("[VIEWHOLD_FO]");
    ASSERT_NE(from, std::string::npos);
    // The line after a header is always an entry, so a list with no entries is a section that is not there.
    lists.erase(from, to - from);
    std::ofstream(Dir() + "/data/Catalog/Kamsy/VIEWHOLD.TXT", std::ios::binary) << lists;

    TConnection* maud = Archivist();
    TViewingReelHoldingsForm* form = NewCopy(maud, demo_.LifeboatDayTitle);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ArchiveStatusCombo->GetItems().GetCount(), 0);
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    const auto copies = CopiesOf(demo_.LifeboatDayTitle);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Parsed(copies.front()).Subfield("852", 'j'), "/16_/Viewing room/1");
}

}  // namespace
}  // namespace halvex::kamsy_test
