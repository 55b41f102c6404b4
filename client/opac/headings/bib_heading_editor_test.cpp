// Authority headings into a real MARC editor window: the Add Tag dialog
// path puts a subject heading with its source into the record, and a
// replace changes the searched field in the record and on the screen.

#include "client/opac/headings/bib_heading_manager.h"

#include <gtest/gtest.h>

#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/records/iso2709.h"
#include "server/iso_record.h"

namespace halvex {
namespace {

using server::DataField;

// Tests share the window set up by OpenBook and the in-memory authority made by SearsAuthority, so
// no server is needed for the first two.
class BibHeadingEditor : public editor_test::EditorTest {
protected:
    TEditorWindow* OpenBook()
    {
        TEditorWindow* window = NewWindow();
        window->ShowRecord(editor_test::MakeBook());
        // Without this the manager finds no active editor, and both AddAuthority and
        // ReplaceHeading return without a word.
        SetActiveEditor(window);
        return window;
    }
    static TPartialPtr<TMARCRec> SearsAuthority(const std::string& heading)
    {
        server::TIsoRecord iso;
        iso.Leader = "00000nz  a2200000n  4500";
        // The level x is among those that let a 1XX become a 6XX, though that also needs a subject
        // use from an open heading window.
        iso.Leader[7] = 'x';
        std::string fixed(40, '|');
        fixed[11] = 's';
        iso.Fields = {{"008", fixed},
                      {"040", DataField("  ", {{'a', "HCL"}, {'f', "sears"}})},
                      {"150", DataField(" 0", {{'a', heading}})}};
        // The record goes through the ISO 2709 builder and parser, so the tests see fields as they
        // would come from a server.
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, server::BuildIso(iso));
        return record;
    }
};

TEST_F(BibHeadingEditor, ASubjectAuthorityBecomesA650WithItsSource)
{
    TEditorWindow* window = OpenBook();
    const auto authority = SearsAuthority("Cats");
    Responder().ExpectForm("TAddTagDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAddTagDlg&>(form);
        // With no heading window open the use attribute is -1, which is no subject use, so the tag
        // is still 150 here and the shift to 650 is typed in below.
        EXPECT_EQ(dialog.GetTagNumber(), "150");
        dialog.TagNumberEdit->SetText("650");
        dialog.TagIndicatorsEdit->SetText(" 7");
        dialog.OKBtnClick();
    });
    // The dialog is modal inside this call, so its answer has to be scripted beforehand.
    TBibHeadingManager::AddAuthority(*authority, true);
    Responder().VerifyAndClear();
    TMARCRec* record = window->GetCurrentRecord();
    // Stops the test before FindTag(650, 1) is dereferenced if the field was not added; the book
    // brings the other 650.
    ASSERT_EQ(record->CountTags(650), 2);
    const TMARCTag* added = record->FindTag(650, 1);
    EXPECT_EQ(added->GetIndicator2(), "7");
    EXPECT_EQ(added->GetSubfield('a', 0), "Cats");
    EXPECT_EQ(added->GetSubfield('2', 0), "sears");
}

TEST_F(BibHeadingEditor, ReplacingTheSearchedHeadingShowsTheNewOne)
{
    TEditorWindow* window = OpenBook();
    window->SearchedTagNumber = 650;
    window->SearchedTagOccurrence = 0;
    // The heading text overwrites the data of the searched field, while its tag stays 650 although
    // the authority has a 150.
    TBibHeadingManager::ReplaceHeading(*SearsAuthority("Lighthouses"));
    TMARCRec* record = window->GetCurrentRecord();
    EXPECT_EQ(record->FindTag(650, 0)->GetSubfield('a', 0), "Lighthouses");
    EXPECT_EQ(window->SearchedTagNumber, -1);
    // The rows show the field's new text.
    TMARCDisplay* display = window->GetCurrentDisplay();
    // The rows are fetched after the replace because the display builds new ones when a field
    // changes.
    const std::vector<TMARCDisplayRow*> rows = display->GetRowsOfTag(650, 0);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows.front()->GetText(ekFieldData).find("Lighthouses"), std::string::npos);
}

// The reply of an authority search the browse window ran for an add, on
// a scripted connection: the record's heading goes in through the Add Tag
// dialog; an authority without a heading, no record and a record of
// another kind are each reported.
TEST_F(BibHeadingEditor, TheAddReplyTakesTheAuthorityOrSaysWhyNot)
{
    TEditorWindow* window = OpenBook();
    // The reply handlers, the search UI and the record factory set here are global, so the end of
    // the test takes all three back.
    InstallHeadingReplies();
    auto searchUI = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(searchUI);
    // Neither 040 nor 670 lies in 100 to 199, so no heading can be built from this record.
    server::TIsoRecord headless;
    headless.Leader = "00000nz  a2200000n  4500";
    headless.Fields = {{"040", DataField("  ", {{'a', "HCL"}})}, {"670", DataField("  ", {{'a', "A source"}})}};
    server::TIsoRecord named = headless;
    // The 100 comes after the 670, which does no harm: the heading is the first field in the
    // range, wherever it stands.
    named.Fields.push_back({"100", DataField("1 ", {{'a', "Hawkins, John,"}, {'d', "1719-1789"}})});
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    struct TCase {
        const char* Name;
        std::vector<TBERValue> Records;
        const char* Message;  // nullptr: the Add Tag dialog; empty: nothing shown
    };
    using search_test::NamePlusExternal;
    // The object identifier is the Z39.50 record syntax for MARC 21, which tells the factory how
    // to read the octets.
    const auto marc = [](const server::TIsoRecord& iso) {
        return NamePlusExternal(TBERValue::ExternalOctets("1.2.840.10003.5.10", server::BuildIso(iso)));
    };
    const TCase cases[] = {
        {"named", {marc(named)}, nullptr},
        {"headless", {marc(headless)}, "No appropriate heading found!"},
        // A search without hits goes to the search's own error list.
        {"none", {}, ""},
        {"text", {search_test::NamePlusText("a plain text")},
         "Records of this kind cannot be opened in the MARC editor."},
    };
    for (const TCase& c : cases) {
        auto connection = std::make_shared<search_test::TFakeConnection>();
        std::vector<TBERValue> records = c.Records;
        // The lambda holds a plain pointer because the connection owns it; a shared pointer would
        // make a cycle that keeps the connection alive. The reference to records is good as long
        // as the search ends within this pass of the loop.
        connection->OnSearch = [&records, raw = connection.get()](TXarSearchRequest&) {
            const int count = static_cast<int>(records.size());
            return std::make_unique<TXarSearchResponse>(
                raw, search_test::Received(search_test::SearchResponseRecord(count, true, records)));
        };
        // Three outcomes are told apart: an empty message scripts no dialog, a text scripts an
        // error box, and a null pointer scripts the Add Tag dialog.
        if (c.Message && !*c.Message) {
        } else if (c.Message) {
            Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.Message);
        } else {
            Responder().ExpectForm("TAddTagDlg", [](ui::TForm& form) {
                auto& dialog = dynamic_cast<TAddTagDlg&>(form);
                EXPECT_EQ(dialog.GetTagNumber(), "100");
                dialog.OKBtnClick();
            });
        }
        // The literal is split because a hex escape takes all the hex digits after it: written
        // together, the 7 would become part of the escape. The first false asks for an insertion,
        // not a replace.
        window->RunHeadingSearch(TAPISearch::CreateTermSearch(connection, "", 1, 2007, "\x01" "7"), false, false,
                                 false);
        Responder().VerifyAndClear();
        // A finished reply must leave nothing pending, also when it ended in an error.
        EXPECT_FALSE(window->Pending.HeadingForInsertion) << c.Name;
    }
    TMARCRec* record = window->GetCurrentRecord();
    // Of the four cases only "named" adds a field, so a single 100 also shows that the failed ones
    // left the record alone.
    ASSERT_EQ(record->CountTags(100), 1);
    EXPECT_EQ(record->FindTag(100, 0)->GetSubfield('d', 0), "1719-1789");
    RemoveHeadingReplies();
    SetSearchUI(nullptr);
    SetMARCRecordFactory(nullptr);
}

}  // namespace
}  // namespace halvex
