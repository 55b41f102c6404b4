// "Edit Reel Holdings" against the stand-in server as the archive user: new
// holdings of the demo reel, its reel number taken from the reel's 852,
// saved under the reel, which then gives up its 852; a refused save that
// leaves the reel alone; stored holdings opened, saved back and closed.

#include "client/cat/kamsy/reel_holdings_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/cat/kamsy/reel_holdings_converter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "utilities/date_time.h"

namespace halvex::kamsy_test {
namespace {

// Runs the reel holdings window against the server held by the fixture and judges each save by
// what the server then has stored. SetUp puts the value lists into the user's data folder before a
// window can read them. A test gets a record through the client connection, opens the window on
// it, fills in controls and clicks Save or Close. The results are read straight from the server's
// catalogue through Stored and HoldingsOf, so a mistake in the client's own reading cannot hide
// one in its writing. Texts turns the stored fields into strings that can be compared whole.
class ReelHoldingsLoopback : public KamsyLoopback {
protected:
    void SetUp() override
    {
        KamsyLoopback::SetUp();
        const std::filesystem::path lists = std::filesystem::path(Dir()) / "data" / "Catalog" / "Kamsy";
        std::filesystem::create_directories(lists);
        // Overwriting matters because copy_file fails when the target exists. The tests work on
        // these copies, so one may rewrite ACCBIB.TXT without touching the source tree.
        for (const char* file : {"REELBIB.TXT", "REELHOLD.TXT", "ACCBIB.TXT"})
            std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/catalog/kamsy/" + file, lists / file,
                                       std::filesystem::copy_options::overwrite_existing);
        // TEditorManager().OpenRecord finds the window for a record through these editors; the
        // stored-holdings test depends on it.
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, MakeKamsyLevelRegistry()));
    }
    // Only visible windows count, so a window that was closed but is still listed by the screen
    // does not appear. Inserting at the front gives the reverse of the screen's order.
    static std::vector<TReelHoldingsForm*> Windows()
    {
        std::vector<TReelHoldingsForm*> windows;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TReelHoldingsForm*>(form); window && window->GetVisible())
                windows.insert(windows.begin(), window);
        return windows;
    }
    // A record that is missing or cannot be parsed comes back empty, not as a failure. A check
    // that a field is absent therefore needs a second check that the record itself is there.
    server::TIsoRecord Stored(int64_t id)
    {
        const auto record = server::ParseIso(server_->Catalogue().GetRecord(id));
        return record ? *record : server::TIsoRecord{};
    }
    // The holdings records stored under a title.
    std::vector<server::TIsoRecord> HoldingsOf(int64_t title)
    {
        std::vector<server::TIsoRecord> records;
        // A copy that does not parse is left out, so a count taken from the result covers readable
        // records only.
        for (const server::THoldingsCopy& copy : server_->Catalogue().GetCopies(title).Holdings)
            if (const auto record = server::ParseIso(copy.Marc)) records.push_back(*record);
        return records;
    }
    // Gives the whole data of each field with the tag, in record order. Data fields keep their two
    // indicators in front, and the subfield delimiter 0x1f becomes '$': blank, blank, 0x1f,
    // "aCleaned since." reads "  $aCleaned since.".
    static std::vector<std::string> Texts(const server::TIsoRecord& record, const std::string& tag)
    {
        std::vector<std::string> texts;
        for (const server::TIsoField& field : record.Fields)
            if (field.Tag == tag) {
                std::string text = field.Data;
                for (char& c : text)
                    if (c == '\x1f') c = '$';
                texts.push_back(text);
            }
        return texts;
    }
    static void Choose(ui::TComboBox& combo, const std::string& text)
    {
        const int index = combo.GetItems().IndexOf(text);
        // A failed ASSERT leaves only this helper and the test goes on, so a missing entry is
        // reported here and the combo box keeps its old choice.
        ASSERT_GE(index, 0) << text;
        combo.SetItemIndex(index);
    }
    static void Select(ui::TListBox& list, const std::string& text)
    {
        const int index = list.GetItems().IndexOf(text);
        ASSERT_GE(index, 0) << text;
        // Adds to the selection and does not replace it; the save test picks two laboratories by
        // calling this twice.
        list.SetSelected(index, true);
    }
    TReelHoldingsForm* NewHoldings(TConnection* connection, int64_t reel)
    {
        auto record = Found(connection, reel);
        // The fetched record is freed on return, which is fine because the window keeps its own
        // copy of the reel. A reel that is not found gives nullptr, so callers assert on the
        // result.
        return record ? TReelHoldingsForm::NewFromReelBib(*record, connection) : nullptr;
    }
    std::string DumpFile() const { return Dir() + "/data/Catalog/ReelHoldings.rec"; }
};

TEST_F(ReelHoldingsLoopback, ANewWindowTakesTheReelNumberFromTheReel)
{
    TConnection* maud = Archivist();
    TReelHoldingsForm* form = NewHoldings(maud, demo_.ReelForHoldings);
    ASSERT_NE(form, nullptr);
    // rfind from position 0 tests the beginning only, so the caption may carry more text after the
    // title.
    EXPECT_EQ(form->GetCaption().rfind("Edit Reel Holdings", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->GetConnection(), maud);
    EXPECT_EQ(form->GetActiveControl(), form->ArchiveStatusCombo);
    EXPECT_EQ(form->ReelHoldingsPageControl->GetPageCount(), 3);
    EXPECT_GE(form->GetWidth(), 671);
    EXPECT_GE(form->GetHeight(), 505);
    ASSERT_NE(form->GetReelBibRecord(), nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(form->GetReelBibRecord()), std::to_string(demo_.ReelForHoldings));
    // "MSOP/16_/Vault B/2" and part "Part 1".
    EXPECT_EQ(form->ArchiveStatusCombo->GetText(), "Master sound optical");
    // The reel number is split at its slashes: MSOP gives the archive status, 16_ the format,
    // Vault B the location and 2 the end number. The first two are codes looked up in the lists,
    // the others are shown as they stand.
    EXPECT_EQ(form->ReelFormatCombo->GetText(), "16mm film");
    EXPECT_EQ(form->LocationCombo->GetText(), "Vault B");
    EXPECT_EQ(form->EndNumberField->GetCaption(), "2");
    EXPECT_EQ(form->PartNumberEdit->GetText(), "Part 1");
    // Every other list on its first entry, no laboratory, Masked ticked,
    // the dates today and only the examination given.
    for (ui::TComboBox* combo : {form->AcquiredCreatedCombo, form->Track1Combo, form->GeneralCondCombo,
                                 form->DropoutCombo, form->VinegarCombo})
        EXPECT_EQ(combo->GetItemIndex(), 0) << combo->GetName();
    EXPECT_EQ(form->LabsUsedListBox->GetItems().GetCount(), 4);
    EXPECT_EQ(form->LabsUsedListBox->GetSelCount(), 0);
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
    // The tick and the date are separate: an unticked picker still holds today's date, as the loop
    // below checks, but counts as not given.
    EXPECT_FALSE(form->ReinspectionDateTimePicker->GetChecked());
    EXPECT_FALSE(form->ReviewDateTimePicker->GetChecked());
    EXPECT_TRUE(form->DateExaminedDateTimePicker->GetChecked());
    for (ui::TDateTimePicker* picker :
         {form->ReinspectionDateTimePicker, form->DateExaminedDateTimePicker, form->ReviewDateTimePicker})
        EXPECT_EQ(picker->GetDate(), Date()) << picker->GetName();

    // Codes that no entry carries leave the first entries; a location the
    // list lacks is shown as typed.
    auto odd = Found(maud, demo_.ReelForHoldings);
    // Changes only this client copy; the reel on the server keeps its number.
    odd->FindTag(852, 0)->SetSubfield('j', 0, "XXXX/QQ_/Shed 9/5");
    TReelHoldingsForm* other = TReelHoldingsForm::NewFromReelBib(*odd, maud);
    EXPECT_EQ(other->ArchiveStatusCombo->GetItemIndex(), 0);
    EXPECT_EQ(other->ReelFormatCombo->GetItemIndex(), 0);
    EXPECT_EQ(other->LocationCombo->GetText(), "Shed 9");
    EXPECT_EQ(other->EndNumberField->GetCaption(), "5");
}

TEST_F(ReelHoldingsLoopback, SavedHoldingsGoUnderTheReelAndTheReelNumberMovesOffTheReel)
{
    TConnection* maud = Archivist();
    TReelHoldingsForm* form = NewHoldings(maud, demo_.ReelForHoldings);
    ASSERT_NE(form, nullptr);
    form->PermanentLocationEdit->SetText("Vault B, rack 4");
    Select(*form->LabsUsedListBox, "Kays Laboratories");
    Select(*form->LabsUsedListBox, "Rank Film Laboratories");
    Choose(*form->AcquiredCreatedCombo, "Acquired from the maker");
    Choose(*form->Track1Combo, "Optical mono");
    Choose(*form->GeneralCondCombo, "Fair");
    Choose(*form->VinegarCombo, "Slight");
    // This date is saved twice: whole in the 583 as 20251103, and without its day at the end of
    // the 007 as 202511.
    form->ReinspectionDateTimePicker->SetDate(EncodeDate(2025, 11, 3));
    // Reinspection starts unticked, so setting the date alone would not give it. The examination
    // date below starts ticked and needs no such step.
    form->ReinspectionDateTimePicker->SetChecked(true);
    form->DateExaminedDateTimePicker->SetDate(EncodeDate(2024, 3, 9));
    form->ReasonforArchiveDuplicationMemo->SetText("Vinegar syndrome");
    // Starting from none proves that the one record found after the save is the new one.
    ASSERT_EQ(HoldingsOf(demo_.ReelForHoldings).size(), 0u);
    // The reel changes on the server while the window is open: the reel
    // number moves off the reel as it is stored by then.
    server::TIsoRecord changed = Stored(demo_.ReelForHoldings);
    // The literal is split after \x1f because 'a' and 'C' are hex digits and would otherwise be
    // read as part of the escape. The window's copy of the reel lacks this note, so writing that
    // copy back would lose it.
    changed.Fields.push_back({"500", "  \x1f" "aCleaned since."});
    server_->Catalogue().StoreRecord(demo_.ReelForHoldings, server::BuildIso(changed));

    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    const auto holdings = HoldingsOf(demo_.ReelForHoldings);
    ASSERT_EQ(holdings.size(), 1u) << ::testing::PrintToString(ShownMessages());
    const server::TIsoRecord& saved = holdings.front();
    const std::string reel = std::to_string(demo_.ReelForHoldings);
    // Leader position 5 is the record status, n for new, and position 6 the record type, x for
    // single-part holdings.
    EXPECT_EQ(saved.Leader.substr(5, 2), "nx");
    EXPECT_EQ(saved.Leader[17], '1');
    EXPECT_EQ(Texts(saved, "004"), std::vector<std::string>{"ovel" + reel});
    // The reel's first 007, the reinspection month after it.
    EXPECT_EQ(Texts(saved, "007"), std::vector<std::string>{"mr b|||fm|zdc||||202511"});
    // The demo accession was purchased: "p".
    ASSERT_EQ(Texts(saved, "008").size(), 1u);
    // Only positions 6 and 7 are compared, as the first six hold the date the record was entered.
    // Position 7 is the way of acquisition.
    EXPECT_EQ(Texts(saved, "008").front().substr(6, 2), "2p");
    EXPECT_EQ(Texts(saved, "541"), std::vector<std::string>{" 1$cAcquired from the maker."});
    // Tracks 2 to 4 were left on their first entries and add nothing. The closing full stop is not
    // in the list's text; the save adds it.
    EXPECT_EQ(Texts(saved, "562"), std::vector<std::string>{"  $3Sound$cOptical mono."});
    ASSERT_EQ(Texts(saved, "583").size(), 1u);
    // Dates are written as year, month, day without separators. Only the two conditions that were
    // changed appear, each under its label, and the unticked review date is left out.
    EXPECT_EQ(Texts(saved, "583").front(),
              "1 $aCondition reviewed$cExamined: 20240309$cRe-inspected: 20251103"
              "$lGeneral condition: Fair$lVinegar: Slight$x");
    // Rank comes before Kays although Kays was picked first: the field does not follow the order
    // of picking.
    EXPECT_EQ(Texts(saved, "843"),
              std::vector<std::string>{"  $cRank Film Laboratories$cKays Laboratories$nVinegar syndrome."});
    // The typed permanent location goes to $c, while $j is the reel number put together again from
    // its four parts.
    EXPECT_EQ(Texts(saved, "852"),
              std::vector<std::string>{"41$3Part 1$aXrOmVD$b15000000$cVault B, rack 4$x$jMSOP/16_/Vault B/2"});
    // The reel: everything kept but its 852.
    const server::TIsoRecord stored = Stored(demo_.ReelForHoldings);
    // The checks that follow rule out an empty or unreadable record, for which this one would also
    // hold.
    EXPECT_TRUE(Texts(stored, "852").empty());
    // Both of the reel's 007 fields remain: the holdings received a copy of the first, whereas the
    // 852 was moved.
    EXPECT_EQ(Texts(stored, "007").size(), 2u);
    EXPECT_EQ(stored.Subfield("245", 'a'), "Kestrel Bay regatta (Fenwick print)");
    // The note was stored after the window opened, so its survival shows that the 852 was removed
    // from the reel as fetched at save time.
    EXPECT_EQ(Texts(stored, "500"), std::vector<std::string>{"  $aCleaned since."});
    // The local copy holds the record just saved.
    std::ifstream dump(DumpFile(), std::ios::binary);
    std::stringstream text;
    text << dump.rdbuf();
    EXPECT_NE(text.str().find("Vault B, rack 4"), std::string::npos);
}

TEST_F(ReelHoldingsLoopback, ARefusedSaveLeavesTheReelAndTheWindow)
{
    TConnection* maud = Archivist();
    TReelHoldingsForm* form = NewHoldings(maud, demo_.ReelForHoldings);
    ASSERT_NE(form, nullptr);
    form->PermanentLocationEdit->SetText("Typed before the save");
    // The reel went while the window was open: its 004 names no title.
    server_->Catalogue().DeleteRecord(demo_.ReelForHoldings);
    form->SaveButton->Click();
    EXPECT_EQ(Windows(), std::vector<TReelHoldingsForm*>{form});
    EXPECT_EQ(form->PermanentLocationEdit->GetText(), "Typed before the save");
    // Save can be used again after the refusal, with the typed text still in place.
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    EXPECT_TRUE(services_->Shown.empty());
    // Storing the reel without its 852 would have brought the deleted record back; that step must
    // not run when the holdings were refused.
    EXPECT_FALSE(server_->Catalogue().HasRecord(demo_.ReelForHoldings));

    // Nothing was stored to close down.
    form->CloseButton->Click();
    EXPECT_TRUE(Windows().empty());
}

TEST_F(ReelHoldingsLoopback, TheWayOfAcquisitionIsTheAccessionsOneCharacterCode)
{
    TConnection* maud = Archivist();
    auto reel = Found(maud, demo_.ReelForHoldings);
    ASSERT_NE(reel, nullptr);
    const auto messageWindows = [] {
        int count = 0;
        for (ui::TForm* form : ui::Screen().GetForms()) count += dynamic_cast<TMsgDispForm*>(form) != nullptr;
        return count;
    };
    // A baseline, so that message windows already open do not count; the later comparisons show
    // that no lookup opened another.
    const int before = messageWindows();
    // "Purchased." through ACCBIB_LD.
    EXPECT_EQ(TReelHoldingsDateFieldBuilder::GetAcquisitionMethod(reel.get()), 'p');
    EXPECT_EQ(messageWindows(), before);
    const auto lists = [this](const std::string& content) {
        // The temporary stream is closed at the end of this statement, so the new list is on disk
        // before the next lookup reads it.
        std::ofstream(Dir() + "/data/Catalog/Kamsy/ACCBIB.TXT", std::ios::binary) << content;
    };
    // A code of two characters, and a text the list lacks.
    lists("[ACCBIB_LD]\nPurchased, pp\n\n");
    // The 008 has room for one character, so "pp" is not cut down to 'p' but gives the fallback
    // 'z'.
    EXPECT_EQ(TReelHoldingsDateFieldBuilder::GetAcquisitionMethod(reel.get()), 'z');
    lists("[ACCBIB_LD]\nGift, g\n\n");
    EXPECT_EQ(TReelHoldingsDateFieldBuilder::GetAcquisitionMethod(reel.get()), 'z');
    // An accession that is not there.
    lists("[ACCBIB_LD]\nPurchased, p\n\n");
    // Every 787 is redirected, until FindTag returns null, so that no link still leads to the real
    // accession. The list above is valid again, which leaves the missing accession as the only
    // cause of 'z'.
    for (int i = 0; TMARCTag* link = reel->FindTag(787, i); ++i) link->SetSubfield('w', 0, "(XrOmVD)99999999");
    EXPECT_EQ(TReelHoldingsDateFieldBuilder::GetAcquisitionMethod(reel.get()), 'z');
    EXPECT_EQ(messageWindows(), before);
}

TEST_F(ReelHoldingsLoopback, StoredHoldingsAreEditedWithoutTouchingTheReelAndReleasedOnce)
{
    TConnection* maud = Archivist();
    auto found = Found(maud, demo_.ReelHoldings, true);
    ASSERT_NE(found, nullptr);
    TEditorManager().OpenRecord(*found);
    ASSERT_EQ(Windows().size(), 1u);
    TReelHoldingsForm* form = Windows().front();
    EXPECT_TRUE(Locked(demo_.ReelHoldings, true));
    // With no reel kept there is nothing to take an 852 from, so saving stored holdings leaves the
    // reel as it was.
    EXPECT_EQ(form->GetReelBibRecord(), nullptr);
    // "POSN/35_/Vault A/1", examined 1998-06-01, in good condition.
    EXPECT_EQ(form->ArchiveStatusCombo->GetText(), "Preservation duplicate negative");
    EXPECT_EQ(form->ReelFormatCombo->GetText(), "35mm film");
    EXPECT_EQ(form->LocationCombo->GetText(), "Vault A");
    EXPECT_EQ(form->EndNumberField->GetCaption(), "1");
    EXPECT_EQ(form->PermanentLocationEdit->GetText(), "Vault A");
    EXPECT_EQ(form->DateExaminedDateTimePicker->GetDate(), EncodeDate(1998, 6, 1));
    EXPECT_EQ(form->GeneralCondCombo->GetText(), "Good");
    EXPECT_EQ(form->AcquiredCreatedCombo->GetText(), "?");

    form->SaveButton->Click();
    // Saved: the window closes, the lock goes once, the reel keeps its 852.
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    EXPECT_FALSE(Locked(demo_.ReelHoldings, true));
    EXPECT_EQ(Texts(Stored(demo_.Reel), "852").size(), 1u);
    const auto holdings = HoldingsOf(demo_.Reel);
    // Still one copy: the save replaced the stored holdings and did not add a second record.
    ASSERT_EQ(holdings.size(), 1u);
    // The stored 007 and 008 stay: an update leaves them.
    EXPECT_EQ(Texts(holdings.front(), "008"), std::vector<std::string>{"9805140u    8   4001uueng0000000"});
    EXPECT_EQ(Texts(holdings.front(), "852").front().find("41$3$aXrOmVD$b15000000$cVault A$x$jPOSN/35_/Vault A/1"),
              0u);

    // Opened again and closed without a save: one release.
    auto again = Found(maud, demo_.ReelHoldings, true);
    TEditorManager().OpenRecord(*again);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(Locked(demo_.ReelHoldings, true));
    // Read after the window has opened, so that the messages of opening do not count. Closing may
    // then add exactly one, the release of the lock; a second release would make it two.
    const int before = services_->MessageCalls;
    Windows().front()->CloseButton->Click();
    EXPECT_TRUE(Windows().empty());
    EXPECT_FALSE(Locked(demo_.ReelHoldings, true));
    EXPECT_EQ(services_->MessageCalls, before + 1);
}

}  // namespace
}  // namespace halvex::kamsy_test
