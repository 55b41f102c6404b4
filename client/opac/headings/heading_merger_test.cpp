// Merging headings on the stand-in server over loopback (a merge done
// without diagnostics still tells the window; a refused one lists the
// server's reasons), and the note rules of authority records.

#include "client/opac/headings/heading_merger.h"

#include <gtest/gtest.h>

#include "client/shell/msg_disp_form.h"
#include "client/opac/headings/authority_marc_adapter.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/records_test_support.h"
#include "platform/ui/forms.h"
#include "server/catalogue/heading_merge.h"
#include "server/iso_record.h"
#include "utilities/partial_interface.h"

namespace halvex {
namespace {

using server::DataField;

// The least an authority record needs here: a leader with type z, an 008 of 40 fill characters and
// the heading in 150 $a.
std::string MergerAuthorityIso(const std::string& heading)
{
    server::TIsoRecord iso;
    iso.Leader = "00000nz  a2200000n  4500";
    iso.Fields = {{"008", std::string(40, '|')}, {"150", DataField(" 0", {{'a', heading}})}};
    return server::BuildIso(iso);
}

// Counts the calls, so a test can tell one notification from none or from two.
struct TMergerCompleted : IHeadingMergerInterface {
    int Count = 0;
    void MergeCompleted() override { ++Count; }
};

// The merger keeps no pointer to the window it opens, so the open windows are found by class among
// all forms of the screen.
std::vector<TMsgDispForm*> MergerMessageWindows()
{
    std::vector<TMsgDispForm*> windows;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TMsgDispForm*>(form)) windows.push_back(window);
    return windows;
}

class HeadingMergerLoopback : public opac_test::TOPACLoopbackTest {
protected:
    // The merge reply is an extended-services response, as the program registers it.
    static void SetUpTestSuite()
    {
        // Runs once for the suite, before the server starts and before a merge reply has to be
        // recognised by its class.
        RegisterExtendedServicesClasses();
        StartServer(false);
    }
};

// Follows a merge from the request to the catalogue, then a refused one. Merge waits for its
// answer, so counts, windows and catalogue can be checked as soon as it returns.
TEST_F(HeadingMergerLoopback, TwoHeadingsMergedAndAMergeRefused)
{
    server::TCatalogue& catalogue = server_->Catalogue();
    const int64_t copied = catalogue.StoreRecord(-1, MergerAuthorityIso("Mergeable cats"));
    const int64_t current = catalogue.StoreRecord(-1, MergerAuthorityIso("Felines"));
    // A positive number shows that the store worked; without it the merge below would have no
    // source.
    ASSERT_GT(copied, 0);
    TMergerCompleted told;
    TMerger(connection_, &told).Merge("DEFAULT-A", std::to_string(copied), 0, std::to_string(current));
    EXPECT_EQ(told.Count, 1);
    EXPECT_TRUE(MergerMessageWindows().empty());  // no diagnostics, no window
    EXPECT_TRUE(Responder().Messages().empty());
    // The source record is gone and the target stays, which also checks that the two numbers
    // weren't swapped in the request.
    EXPECT_FALSE(catalogue.HasRecord(copied));
    EXPECT_TRUE(catalogue.HasRecord(current));
    ASSERT_EQ(server::HeadingMerges(catalogue).size(), 1u);

    // The same heading twice: the server's reason in a message window; the
    // window is told all the same.
    TMerger(connection_, &told).Merge("DEFAULT-A", std::to_string(current), 0, std::to_string(current));
    // The count goes from 1 to 2 although the server refused, because Merge shows the diagnostics
    // and then calls MergeCompleted regardless.
    EXPECT_EQ(told.Count, 2);
    std::vector<TMsgDispForm*> windows = MergerMessageWindows();
    ASSERT_EQ(windows.size(), 1u);
    // The size is asserted before the first message is read, as indexing an empty list would be
    // undefined.
    ASSERT_EQ(windows[0]->GetMessages().size(), 1u);
    EXPECT_NE(windows[0]->GetMessages()[0].find("cannot be merged with itself"), std::string::npos)
        << windows[0]->GetMessages()[0];
    // The merger only shows its window and leaves it open, so the test closes it and lets the
    // pending events run.
    windows[0]->Close();
    ui::testing::ProcessEvents();
    // Still the one merge from before: the refused request left no entry.
    EXPECT_EQ(server::HeadingMerges(catalogue).size(), 1u);
}

// The same merge, started through the windows interface with a callback in place of an
// IHeadingMergerInterface object.
TEST_F(HeadingMergerLoopback, TheBrowseWindowsMergeGoesThroughTheMerger)
{
    server::TCatalogue& catalogue = server_->Catalogue();
    const int64_t copied = catalogue.StoreRecord(-1, MergerAuthorityIso("Old form"));
    const int64_t current = catalogue.StoreRecord(-1, MergerAuthorityIso("New form"));
    SetOPACWindows(nullptr);  // the module's own windows
    int completed = 0;
    GetOPACWindows().MergeHeadings(connection_, "DEFAULT-A", std::to_string(copied), 0, std::to_string(current),
                                   [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(catalogue.HasRecord(copied));

    // A number that is no number never reaches the server.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    // RecordNumber raises on "12x", Merge catches it and shows the error box that the responder
    // was told to expect.
    GetOPACWindows().MergeHeadings(connection_, "DEFAULT-A", "12x", 0, std::to_string(current), [&] { ++completed; });
    Responder().VerifyAndClear();
    // Still 1 from the first merge: the exception skips the notification, unlike a refusal by the
    // server.
    EXPECT_EQ(completed, 1);
}

// Keeps tag and text in the order of the calls, so comparing the list checks the order of the
// notes too.
struct TRecordedNotes : IAuthorityNotesReceiver {
    std::vector<std::pair<int, std::string>> Notes;
    void AddNote(int tag, const std::string& text) override { Notes.emplace_back(tag, text); }
};

// Builds ISO 2709 data and parses it, so the adapter sees a record as it would come from outside.
// The leader is the caller's, since it decides between an authority and a bibliographic record.
TPartialPtr<TMARCRec> NotesRecord(const char* leader, const std::vector<server::TIsoField>& fields)
{
    server::TIsoRecord iso;
    iso.Leader = leader;
    iso.Fields = fields;
    auto record = MakePartial<TMARCRec>();
    ParseRecord(*record, server::BuildIso(iso));
    return record;
}

// Runs the adapter under two record formats whose note tags differ. Each record also carries a
// field that is a note only in the other format, which must be left out.
TEST(AuthorityMARCAdapter, NotesByTheRulesOfEachFormat)
{
    constexpr const char* authority = "00000nz  a2200000n  4500";
    {
        // The inner braces end the MARC 21 settings before the UNIMARC ones are set further down.
        test::TSettingsScope marc21('$', kFormatMARC21);
        // Of the two 670 fields only the one with second indicator 9 counts as a note; 300 is no
        // note tag in this format.
        const auto record = NotesRecord(authority, {{"150", DataField(" 0", {{'a', "Cats"}})},
                                                    {"670", DataField(" 9", {{'a', "Source"}, {'b', "p. 3"}})},
                                                    {"670", DataField("  ", {{'a', "Not a note"}})},
                                                    {"680", DataField("  ", {{'i', "Use for pets"}})},
                                                    {"300", DataField("  ", {{'a', "UNIMARC only"}})}});
        EXPECT_TRUE(TAuthorityMARCAdapter::HasNotes(*record));
        TRecordedNotes notes;
        TAuthorityMARCAdapter::AddNotes(*record, notes);
        // Subfields of one field are joined with a blank: "Source" and "p. 3" give "Source p. 3".
        const std::vector<std::pair<int, std::string>> expected = {{670, "Source p. 3"}, {680, "Use for pets"}};
        EXPECT_EQ(notes.Notes, expected);

        // A 670 with blank indicators as the only candidate, so HasNotes has to look at the
        // indicator and not just at the tag.
        const auto plain = NotesRecord(authority, {{"150", DataField(" 0", {{'a', "Cats"}})},
                                                   {"670", DataField("  ", {{'a', "Source"}})}});
        EXPECT_FALSE(TAuthorityMARCAdapter::HasNotes(*plain));
        // A bibliographic record never has authority notes.
        const auto book = NotesRecord("00000nam a2200000 a 4500", {{"680", DataField("  ", {{'a', "x"}})}});
        // The 680 would be a note in an authority record; the leader's type a instead of z rules
        // it out.
        EXPECT_FALSE(TAuthorityMARCAdapter::HasNotes(*book));
    }
    test::TSettingsScope unimarc('$', kFormatUNIMARCWithUNIMARCAuth);
    const auto record = NotesRecord(authority, {{"250", DataField(" 0", {{'a', "Chats"}})},
                                                {"300", DataField("0 ", {{'a', "Note"}})},
                                                {"680", DataField("  ", {{'a', "MARC 21 only"}})}});
    EXPECT_TRUE(TAuthorityMARCAdapter::HasNotes(*record));
    TRecordedNotes notes;
    TAuthorityMARCAdapter::AddNotes(*record, notes);
    // The mirror image of the first half: 300 is now the note and 680 is passed over.
    const std::vector<std::pair<int, std::string>> expected = {{300, "Note"}};
    EXPECT_EQ(notes.Notes, expected);
}

}  // namespace
}  // namespace halvex
