// Archive records opened from a search as the archive user: each reaches
// the window of its level, fetched afresh and locked; a record of no level,
// a level without a window, the flag or the setting off: the MARC editor.

#include "client/cat/kamsy/kamsy_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex::kamsy_test {
namespace {

// The words here are compared with the Level column of the case table below, so both must change
// together. With no default label, compilers that check enum switches can point out a level added
// later.
const char* Name(TKamsyLevel level)
{
    switch (level) {
        case TKamsyLevel::Accession: return "accession";
        case TKamsyLevel::Reel: return "reel";
        case TKamsyLevel::Title: return "title";
        case TKamsyLevel::ReelHoldings: return "reel holdings";
        case TKamsyLevel::ViewingReelHoldings: return "viewing";
        case TKamsyLevel::None: break;
    }
    return "none";
}

// Puts recorders in place of the real level windows, so a test sees which level got a record
// without a form being opened. The registry is kept as a member because the tests change its
// openers after it has been joined to the editor manager.
class KamsyLevelsLoopback : public KamsyLoopback {
protected:
    void SetUp() override
    {
        // The base set-up installs the editor manager and fills the server, so it has to run
        // before the record editors are set.
        KamsyLoopback::SetUp();
        registry_ = MakeKamsyLevelRegistry();
        for (TKamsyLevel level : {TKamsyLevel::Accession, TKamsyLevel::Reel, TKamsyLevel::Title,
                                  TKamsyLevel::ReelHoldings, TKamsyLevel::ViewingReelHoldings})
            registry_->SetEditOpener(level, [this, level](TPartialPtr<TMARCRec> record) {
                // Gives entries such as "reel 12 stored" for a reel numbered 12; the last word is
                // there only when the record says it is in the database.
                opened_.push_back(Name(level) + std::string(" ") + TMARCGeneralAdapter::GetControlNumber(record.get()) +
                                  (record->GetInDatabase() ? " stored" : ""));
            });
        // With no other editors joined, a record the registry declines comes back as false, and
        // the manager turns to the MARC editor.
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, registry_));
    }
    // Opened as a result list opens it; what the level windows got.
    std::vector<std::string> Open(TConnection* connection, int64_t id, bool holdings = false)
    {
        // Cleared on each call, so the result holds just what this one opening caused.
        opened_.clear();
        auto record = Found(connection, id, holdings);
        // EXPECT is used since ASSERT needs a function returning void; the null record is
        // therefore tested again before use.
        EXPECT_NE(record, nullptr) << id;
        if (record) TEditorManager().OpenRecord(*record);
        return opened_;
    }
    // The record the MARC editor shows; empty when none.
    std::string InEditor()
    {
        // An empty string can mean no active editor window or a window without a record.
        TEditorWindow* window = ActiveEditor();
        return window && window->GetCurrentRecord() ? TMARCGeneralAdapter::GetControlNumber(window->GetCurrentRecord())
                                                    : "";
    }

    TKamsyLevelRegistryPtr registry_;
    std::vector<std::string> opened_;
};

TEST_F(KamsyLevelsLoopback, EachDemoRecordReachesItsLevelLocked)
{
    TConnection* maud = Archivist();
    struct TCase {
        int64_t Id;
        // Selects the holdings search as well as the holdings kind of lock, so it has to fit the
        // record's number.
        bool Holdings;
        const char* Level;
    };
    const TCase cases[] = {
        {demo_.Accession, false, "accession"},
        {demo_.Reel, false, "reel"},
        {demo_.ReelWithoutLocation, false, "reel"},
        {demo_.Title, false, "title"},
        {demo_.ReelHoldings, true, "reel holdings"},
        {demo_.ViewingHoldings, true, "viewing"},
        // The level order: accession before reel, the 351 tests before the leader.
        {demo_.ReelAndAccession, false, "accession"},
        {demo_.TitleWithLevel1, false, "title"},
    };
    for (const TCase& c : cases) {
        const std::string id = std::to_string(c.Id);
        // Checked first so that the lock seen after opening is known to come from that opening. A
        // record listed twice in the table would fail here while its first lock is still held.
        EXPECT_FALSE(Locked(c.Id, c.Holdings)) << id;
        // The parentheses matter: " " + id makes a std::string first, whereas c.Level + " " would
        // try to add two pointers.
        EXPECT_EQ(Open(maud, c.Id, c.Holdings), std::vector<std::string>{c.Level + (" " + id) + " stored"});
        EXPECT_TRUE(Locked(c.Id, c.Holdings)) << id;
    }
    // Checked once after the loop: none of the records above also ended up in the MARC editor.
    EXPECT_EQ(InEditor(), "");
}

TEST_F(KamsyLevelsLoopback, ARecordOfNoLevelOpensInTheMARCEditor)
{
    TConnection* maud = Archivist();
    // An empty list means no level opener ran. The lock checked below shows that the MARC editor's
    // way in locks the record too.
    EXPECT_TRUE(Open(maud, demo_.SecondTitle351).empty());
    EXPECT_EQ(InEditor(), std::to_string(demo_.SecondTitle351));
    EXPECT_TRUE(Locked(demo_.SecondTitle351));
}

TEST_F(KamsyLevelsLoopback, ALevelWithoutAWindowOpensInTheMARCEditor)
{
    TConnection* maud = Archivist();
    // Takes effect at once, because the joined editors hold this same registry and not a copy.
    registry_->SetEditOpener(TKamsyLevel::ReelHoldings, nullptr);
    EXPECT_FALSE(registry_->HasEditOpener(TKamsyLevel::ReelHoldings));
    EXPECT_TRUE(Open(maud, demo_.ReelHoldings, true).empty());
    EXPECT_EQ(InEditor(), std::to_string(demo_.ReelHoldings));
    // The other levels are not affected.
    EXPECT_EQ(Open(maud, demo_.Title).size(), 1u);
}

TEST_F(KamsyLevelsLoopback, WithTheSettingOffTheMARCEditorOpensIt)
{
    TConnection* maud = Archivist();
    // The set-up turns the setting on, so it is switched off afterwards. The reel opener is still
    // registered, which leaves the setting as the reason it is not called.
    TCatalogingRegistryInterface().SetUseKamsyEditor(false);
    EXPECT_TRUE(Open(maud, demo_.Reel).empty());
    EXPECT_EQ(InEditor(), std::to_string(demo_.Reel));
}

TEST_F(KamsyLevelsLoopback, WithoutTheArchiveFlagTheMARCEditorOpensIt)
{
    // The librarian's profile has general parameter 105 off.
    TConnection* alice = Connect("alice", "secret");
    // The first session of a test becomes the current connection, whose flag decides. Logging the
    // archive user in before this one would leave that user's flag in force.
    EXPECT_TRUE(Open(alice, demo_.Accession).empty());
    EXPECT_EQ(InEditor(), std::to_string(demo_.Accession));
}

TEST_F(KamsyLevelsLoopback, TheCreationOpenersOfTheRecordView)
{
    TConnection* maud = Archivist();
    auto reel = Found(maud, demo_.Reel);
    ASSERT_NE(reel, nullptr);
    std::vector<std::string> created;
    // Captures locals by reference, while the registry outlives the test body; the opener may be
    // called only inside this test.
    registry_->SetCreateOpener(TArchiveCreation::TitleBib, [&](TConnection* connection, const TMARCRec& record) {
        created.push_back(std::string(connection == maud ? "maud " : "other ") +
                          TMARCGeneralAdapter::GetControlNumber(&record));
    });
    // Called through the interface, as the record view knows the registry only as its archive
    // service.
    IArchiveRecordService& service = *registry_;
    service.Create(TArchiveCreation::TitleBib, maud, *reel);
    // A kind without a window does nothing.
    registry_->SetCreateOpener(TArchiveCreation::ViewingReelHoldings, nullptr);
    service.Create(TArchiveCreation::ViewingReelHoldings, maud, *reel);
    // One entry after two calls: the title creation was recorded with its connection and reel, and
    // the removed kind added nothing.
    EXPECT_EQ(created, std::vector<std::string>{"maud " + std::to_string(demo_.Reel)});
    EXPECT_TRUE(registry_->HasCreateOpener(TArchiveCreation::TitleBib));
    // Still the opener from MakeKamsyLevelRegistry, since the fixture replaces edit openers only.
    EXPECT_TRUE(registry_->HasCreateOpener(TArchiveCreation::ReelHoldings));
    EXPECT_FALSE(registry_->HasCreateOpener(TArchiveCreation::ViewingReelHoldings));
}

}  // namespace
}  // namespace halvex::kamsy_test
