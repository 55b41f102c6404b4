// The road the archive windows share, against the stand-in server with a
// test level: a refused save keeps the window and its values; a saved one
// opens the record display and closes; a locked record is released once as
// the window closes, a record the window made never; a delete tells the
// other windows, and the clerk's is refused with its messages shown.

#include "client/cat/kamsy/kamsy_level_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"

namespace halvex::kamsy_test {
namespace {

// A level with one control: the title (245 $a).
class TTestLevelForm : public TKamsyLevelForm {
public:
    // The smallest complete level: one edit above the base's button row, so whatever else the
    // tests see comes from the shared base.
    explicit TTestLevelForm(ui::TComponent* owner) : TKamsyLevelForm(owner)
    {
        TitleEdit = new ui::TEdit(this);
        TitleEdit->SetName("TitleEdit");
        ui::TBoxLayout& column = SetColumnLayout();
        column.Add(TitleEdit);
        AddButtonRow(column);
    }
    ui::TEdit* TitleEdit;
    // The new record the level's converter makes of the title.
    std::function<TPartialPtr<TMARCRec>(const std::string&)> Make;
    // One "id type" entry for each RecordSaved call, so comparing the whole list also checks that
    // the call came once.
    std::vector<std::string> Saved;

protected:
    // Used by the first save of a window without a record, so Make has to be set before that
    // click. Windows opened on a stored record go to UpdateRecord and leave Make empty.
    TPartialPtr<TMARCRec> CreateRecord() override { return Make(TitleEdit->GetText()); }
    void UpdateRecord(TMARCRec& record) override
    {
        // A record without a 245, such as the orphan viewing copy, is left as it is.
        if (TMARCTag* title = record.FindTag(245, 0)) title->SetSubfield('a', 0, TitleEdit->GetText());
    }
    void RecordSaved(TConnection*, const std::string& id, const std::string& type) override
    {
        Saved.push_back(id + " " + type);
    }
};

// Another window of the program: the notices it was sent.
class TListeningForm : public THalvexForm {
public:
    using THalvexForm::THalvexForm;
    // Only the text is kept; the tests compare the whole list, so a missing or repeated notice
    // fails them.
    void Broadcast(TConnection*, const std::string& notice, bool) override { Notices.push_back(notice); }
    std::vector<std::string> Notices;
};

TPartialPtr<TMARCRec> NewReel(const std::string& title)
{
    // The typed title becomes 245 $a, the subfield that StoredTitle later reads back from the
    // catalogue.
    return MakeRecord("00000ngm  22000005a 4500", {"245 00 $a" + title, "351    $cReel level."});
}

// A viewing copy of a title that does not exist.
TPartialPtr<TMARCRec> OrphanViewingCopy(const std::string&)
{
    // The 004 names a record the catalogue does not have, and the server refuses the save for it.
    // The typed title plays no part in this record.
    return MakeRecord("00000nx   2200000un 4500", {"004 99999999", "852 41 $aXrOmVD$jV___/VHS/Viewing room/"});
}

// Puts the test window in place of the real level windows: the registry's openers build a
// TTestLevelForm, so opening a record through the editor manager leads to a window the tests can
// inspect. The accession level gets no opener, which is why the clerk's test hands its record over
// directly.
class KamsyLevelFormLoopback : public KamsyLoopback {
protected:
    void SetUp() override
    {
        KamsyLoopback::SetUp();
        registry_ = MakeKamsyLevelRegistry();
        for (TKamsyLevel level : {TKamsyLevel::Reel, TKamsyLevel::Title, TKamsyLevel::ReelHoldings})
            registry_->SetEditOpener(level, [this](TPartialPtr<TMARCRec> record) {
                TTestLevelForm* form = NewForm();
                // The title is read before the next line moves the record away; after that the
                // pointer is empty.
                form->TitleEdit->SetText(record->FindTag(245, 0) ? record->FindTag(245, 0)->GetSubfield('a', 0) : "");
                form->TakeStoredRecord(std::move(record));
                form->Show();
            });
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, registry_));
    }
    TTestLevelForm* NewForm()
    {
        // The application owns the window and forms_ merely notes it. A closed window is freed
        // later, not inside Close, so the tests can still read its state right after closing.
        auto* form = ui::Create<TTestLevelForm>(&ui::Application());
        forms_.push_back(form);
        return form;
    }
    // A stored record opened as the archive user opens it from a search.
    TTestLevelForm* OpenStored(TConnection* connection, int64_t id)
    {
        // Comparing counts tells a newly opened window from an older one. If the record is not
        // found or no opener runs, the result is null, and the callers' ASSERT ends the test.
        const size_t before = forms_.size();
        auto record = Found(connection, id);
        if (record) TEditorManager().OpenRecord(*record);
        return forms_.size() > before ? forms_.back() : nullptr;
    }
    std::string StoredTitle(int64_t id)
    {
        // Read from the server's catalogue and not from the window's record, so it proves what was
        // really stored.
        const auto record = server::ParseIso(server_->Catalogue().GetRecord(id));
        return record ? record->Subfield("245", 'a') : "";
    }
    static bool Contains(const std::vector<std::string>& lines, const std::string& part)
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TKamsyLevelRegistryPtr registry_;
    std::vector<TTestLevelForm*> forms_;
};

// Follows a save that goes out and is refused. The click returns with the answer already handled,
// so the checks need no waiting.
TEST_F(KamsyLevelFormLoopback, ARefusedNewRecordKeepsTheWindowAndReleasesNothing)
{
    TConnection* maud = Archivist();
    TTestLevelForm* form = NewForm();
    form->SetConnection(maud);
    form->Make = OrphanViewingCopy;
    form->TitleEdit->SetText("Typed before the save");
    form->Show();
    form->SaveButton->Click();

    EXPECT_TRUE(Contains(ShownMessages(), "names no title in 004"));
    EXPECT_FALSE(form->IsReleased());
    EXPECT_FALSE(form->IsSaveOut());
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    EXPECT_EQ(form->TitleEdit->GetText(), "Typed before the save");
    // The record made for the refused save stays with the window, so another Save would go through
    // UpdateRecord.
    ASSERT_NE(form->GetRecord(), nullptr);
    EXPECT_TRUE(form->Saved.empty());
    EXPECT_TRUE(services_->Shown.empty());

    // The record was never stored: closing sends no release.
    form->CloseButton->Click();
    EXPECT_TRUE(form->IsReleased());
    EXPECT_EQ(services_->MessageCalls, 0);
}

TEST_F(KamsyLevelFormLoopback, ASavedNewRecordOpensItsDisplayAndClosesWithoutARelease)
{
    TConnection* maud = Archivist();
    TTestLevelForm* form = NewForm();
    form->SetConnection(maud);
    form->Make = NewReel;
    form->TitleEdit->SetText("Kestrel Bay regatta, second reel");
    // Taken before the click, so that the new record can be recognised by comparison.
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    form->Show();
    form->SaveButton->Click();

    const server::TRecordIds after = server_->Catalogue().AllRecords();
    // An ASSERT, because the lines below take the last id as the new record's and would mislead if
    // nothing had been added.
    ASSERT_EQ(after.size(), before.size() + 1);
    const std::string id = std::to_string(after.back());
    EXPECT_EQ(StoredTitle(after.back()), "Kestrel Bay regatta, second reel");
    EXPECT_EQ(form->Saved, std::vector<std::string>{id + " 101"});
    EXPECT_EQ(services_->Shown, std::vector<std::string>{id});
    EXPECT_TRUE(form->IsReleased());
    // The window keeps its record after a save, yet closing sends no release, because fromServer_
    // stays false for a record it made.
    EXPECT_EQ(services_->MessageCalls, 0);
}

TEST_F(KamsyLevelFormLoopback, ASavedStoredRecordIsReplacedAndItsDisplayOpens)
{
    TConnection* maud = Archivist();
    TTestLevelForm* form = OpenStored(maud, demo_.Title);
    ASSERT_NE(form, nullptr);
    // Nobody gave this window a connection; TakeStoredRecord took it from the record.
    EXPECT_EQ(form->GetConnection(), maud);
    EXPECT_TRUE(Locked(demo_.Title));
    form->TitleEdit->SetText("Kestrel Bay regatta, 1952");
    form->SaveButton->Click();

    EXPECT_EQ(StoredTitle(demo_.Title), "Kestrel Bay regatta, 1952");
    EXPECT_EQ(services_->Shown, std::vector<std::string>{std::to_string(demo_.Title)});
    EXPECT_TRUE(form->IsReleased());
    EXPECT_FALSE(Locked(demo_.Title));
}

TEST_F(KamsyLevelFormLoopback, ARefusedUpdateKeepsTheRecordAndItsLock)
{
    TConnection* maud = Archivist();
    TTestLevelForm* form = OpenStored(maud, demo_.ReelWithoutLocation);
    ASSERT_NE(form, nullptr);
    // Kept to show below that the refusal leaves the very same record object in the window, not a
    // copy or a fresh one.
    TMARCRec* record = form->GetRecord();
    // Gone from the catalogue while the window was open.
    server_->Catalogue().DeleteRecord(demo_.ReelWithoutLocation);
    form->TitleEdit->SetText("Kestrel Bay regatta (VHS copy)");
    form->SaveButton->Click();

    EXPECT_TRUE(Contains(ShownMessages(), "does not exist"));
    EXPECT_FALSE(form->IsReleased());
    EXPECT_EQ(form->GetRecord(), record);
    EXPECT_EQ(form->TitleEdit->GetText(), "Kestrel Bay regatta (VHS copy)");
    // UpdateRecord wrote the title into the record before it was sent, and a refusal does not undo
    // that.
    EXPECT_EQ(record->FindTag(245, 0)->GetSubfield('a', 0), "Kestrel Bay regatta (VHS copy)");
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    EXPECT_TRUE(services_->Shown.empty());
}

TEST_F(KamsyLevelFormLoopback, ClosingReleasesTheLockOnce)
{
    TConnection* maud = Archivist();
    // A second connection, to show that the lock shuts out others while the window is open and is
    // free for them afterwards.
    TConnection* other = Connect("maud", "reels");
    TTestLevelForm* form = OpenStored(maud, demo_.Reel);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Locked(demo_.Reel));
    EXPECT_FALSE(LockAs(other, demo_.Reel));

    form->CloseButton->Click();
    EXPECT_TRUE(form->IsReleased());
    EXPECT_FALSE(Locked(demo_.Reel));
    // The release is the one message call counted here; the second Close below has to leave the
    // count at 1.
    EXPECT_EQ(services_->MessageCalls, 1);
    // Closed again before it is freed: no second release.
    form->Close();
    EXPECT_EQ(services_->MessageCalls, 1);
    EXPECT_TRUE(LockAs(other, demo_.Reel));
}

TEST_F(KamsyLevelFormLoopback, ADeleteTellsTheOtherWindowsAndCloses)
{
    TConnection* maud = Archivist();
    auto* listener = ui::Create<TListeningForm>(&ui::Application());
    listener->Show();
    TTestLevelForm* form = OpenStored(maud, demo_.ReelWithoutLocation);
    ASSERT_NE(form, nullptr);
    // Announced before the click, because the message box appears while the click is still being
    // handled.
    ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                                           "Record has been successfully deleted");
    form->DeleteButton->Click();

    EXPECT_FALSE(server_->Catalogue().HasRecord(demo_.ReelWithoutLocation));
    const std::string notice = std::to_string(demo_.ReelWithoutLocation) + " 101";
    // The notice has the form "id type", and exactly one reaches the other window.
    EXPECT_EQ(listener->Notices, std::vector<std::string>{notice});
    EXPECT_TRUE(form->IsReleased());
    // The server gave the lock up with the record.
    EXPECT_EQ(services_->MessageCalls, 0);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(KamsyLevelFormLoopback, TheClerksDeleteIsRefusedWithItsMessages)
{
    TConnection* bob = Connect("bob", "builder");
    auto* listener = ui::Create<TListeningForm>(&ui::Application());
    listener->Show();
    TTestLevelForm* form = NewForm();
    // Found fetches the record without opening a window, so the test makes the form and hands the
    // record over itself.
    auto record = Found(bob, demo_.Accession);
    ASSERT_NE(record, nullptr);
    record->SetInDatabase(true);
    form->TakeStoredRecord(std::move(record));
    form->Show();
    form->DeleteButton->Click();

    EXPECT_TRUE(server_->Catalogue().HasRecord(demo_.Accession));
    EXPECT_FALSE(ShownMessages().empty());
    // A refused delete must not tell other windows that the record is gone.
    EXPECT_TRUE(listener->Notices.empty());
    // The window stays open, and DeleteButtonClick has put released_ back, so closing it later
    // would still release the record.
    EXPECT_FALSE(form->IsReleased());
    EXPECT_EQ(form->GetConnection(), bob);
}

}  // namespace
}  // namespace halvex::kamsy_test
