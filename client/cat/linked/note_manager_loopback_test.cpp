// Whether a note record may be edited, against the stand-in server's
// holdings records, on the handler's current connection.

#include "client/cat/linked/note_manager.h"

#include <gtest/gtest.h>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// An empty key leaves out the 035 field altogether, which covers a note that names no record at
// all.
TPartialPtr<TMARCRec> NoteRecord(const std::string& key)
{
    auto note = MakePartial<TMARCRec>();
    note->SetLeader("00000n6  a2200000 a 4500");
    if (!key.empty()) note->AppendTag("035", "  ", "\\a" + key);
    note->AppendTag("500", "  ", "\\aA note");
    return note;
}

class NoteAccess : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        server::testing::TClient::Register();
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        SetConnectionHandler(&handler_);
        connection_ = server::testing::LogIn(handler_, server_.Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        // Takes the first holdings record of the first title that has one. Without any, holdings_
        // stays -1, which the first test asserts against before using it.
        for (int64_t title : server_.Catalogue().AllRecords()) {
            const server::TTitleCopies copies = server_.Catalogue().GetCopies(title);
            if (!copies.Holdings.empty()) {
                holdings_ = copies.Holdings.front().Id;
                break;
            }
        }
        // The kept answers are static and outlive a test, and a new note may get the address of a
        // destroyed one, so each test starts with none.
        TNoteManager::ClearCache();
    }
    void TearDown() override
    {
        // The installed lambdas may capture locals of the test body by reference, so they must not
        // stay behind once it has ended. Empty functions bring back the defaults.
        SetNoteAccess({});
        // handler_ is destroyed with the fixture, so the global pointer to it has to go first.
        SetConnectionHandler(nullptr);
        SetSearchUI(nullptr);
        TUiTest::TearDown();
    }
    std::string HoldingsKey(int64_t number) const
    {
        // Pads to nine digits, so 42 becomes "OVELNOTEH000000042". The min keeps the unsigned
        // subtraction from wrapping when a number is longer than nine digits.
        std::string digits = std::to_string(number);
        return "OVELNOTEH" + std::string(9 - std::min<size_t>(9, digits.size()), '0') + digits;
    }

    server::testing::TTestServer server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    int64_t holdings_ = -1;
};

TEST_F(NoteAccess, TheNoteKeyNamesTheRecordWhoseLocationsDecide)
{
    ASSERT_GT(holdings_, 0);
    std::vector<int64_t> asked;
    bool accessible = true;
    SetNoteAccess({[&](TConnection& connection, const TMARCRec& holdings) {
                       EXPECT_EQ(&connection, connection_);
                       asked.push_back(std::stoll(holdings.FindTag(1, 0)->GetData()));
                       return accessible;
                   },
                   nullptr, nullptr});
    struct TCase {
        std::string Key;
        bool Editable;
    } cases[] = {
        {HoldingsKey(holdings_), true},
        {"OVELNOTEH" + std::to_string(holdings_) + "x", false},  // not a number
        {"OCoLC 12345", false},                                  // neither key
        {"", false},
        {"OVELNOTEH999999999", false},  // no such holdings record
        {"OVELNOTEI000000007", false},  // the item cannot be opened here
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // Each note is released at the end of its pass and its address may come back, but the
        // differing 035 texts keep the answers apart.
        TPartialPtr<TMARCRec> note = NoteRecord(c.Key);
        EXPECT_EQ(TNoteManager(note.get()).CanEditNote(), c.Editable);
    }
    // Just the first case gets as far as the function; the others stop at the malformed number,
    // the absent key, the empty search or the unopened item.
    EXPECT_EQ(asked, std::vector<int64_t>{holdings_});
    EXPECT_FALSE(TNoteManager(nullptr).CanEditNote());
}

TEST_F(NoteAccess, TheAnswerIsKeptPerNoteAndAskedAgainWhenItsKeyChanges)
{
    int asked = 0;
    // The result is true on each call, so the count alone shows how often the function was
    // reached.
    SetNoteAccess({[&](TConnection&, const TMARCRec&) { return ++asked > 0; }, nullptr, nullptr});
    TPartialPtr<TMARCRec> note = NoteRecord(HoldingsKey(holdings_));
    for (int pass = 0; pass < 3; ++pass) EXPECT_TRUE(TNoteManager(note.get()).CanEditNote());
    EXPECT_EQ(asked, 1);
    // Nothing was shown on the way.
    EXPECT_TRUE(Responder().Messages().empty());

    // Same note object, new text: the answer kept under the old key no longer matches. The report
    // names "item 1" because the padded digits were parsed into a number.
    note->FindTag(35, 0)->SetSubfield('a', 0, "OVELNOTEI000000001");
    EXPECT_FALSE(TNoteManager(note.get()).CanEditNote());
    EXPECT_EQ(TNoteManager::GetReports(), std::vector<std::string>{"item 1 could not be opened"});

    // With an item module that opens it, its locations decide.
    SetNoteAccess({nullptr, [](TConnection&, int64_t id) { return std::optional<TNoteItemLocations>({10000, int(id)}); },
                   [](TConnection&, int location, int shelf) { return location == 10000 && shelf == 1; }});
    // The key is the one just answered with false, so this passes only because SetNoteAccess
    // dropped the kept answers. The opener returns the item number as shelf location, so item 1
    // matches and item 2 does not.
    EXPECT_TRUE(TNoteManager(note.get()).CanEditNote());
    note->FindTag(35, 0)->SetSubfield('a', 0, "OVELNOTEI000000002");
    EXPECT_FALSE(TNoteManager(note.get()).CanEditNote());
}

TEST_F(NoteAccess, WithoutACurrentConnectionNoNoteIsEditable)
{
    TPartialPtr<TMARCRec> note = NoteRecord(HoldingsKey(holdings_));
    // With no handler there is no current connection, and CanEditNote returns before it looks at
    // the note's key.
    SetConnectionHandler(nullptr);
    EXPECT_FALSE(TNoteManager(note.get()).CanEditNote());
}

}  // namespace
}  // namespace halvex
