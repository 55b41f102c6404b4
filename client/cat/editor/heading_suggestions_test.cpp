// Heading suggestions: the use attribute of a field by MARC flavour, the
// heading's field text in the editor's form, the dialog's entries, and
// Ctrl+Shift+S against the stand-in server's heading index (names backed by
// authority records), with the refusals before any search and the
// authority lookup of a heading.

#include "client/cat/editor/auth_heading_finder.h"

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex::editor_test {
namespace {

using ui::mrOk;

// Checks heading suggestions from single conversions up to the whole path from a key press to the
// changed field. The first tests call static functions with tables of input and need neither
// window nor server. The later ones use a fixture logged in to a test server, where a window or a
// finder runs its searches over that connection. A dialog or message is announced to the Responder
// before the call that raises it. Results are read from the window's current row, or from
// recorders that stand in for the authority opener and the search window.
TEST(AuthHeadingFinder, UseAttributeFollowsTheFlavourAndTag) {
    struct TCase {
        int Format;
        int Tag;
        int Use;
    };
    // The same tag can differ by flavour: 500 gives -1 in MARC 21 but 4 in UNIMARC. A value of -1
    // means the field has no use attribute, and so no suggestions.
    const TCase cases[] = {
        {kMARCFlagFormatMARC21, 245, 4},     {kMARCFlagFormatMARC21, 650, 21},
        {kMARCFlagFormatMARC21, 100, 1003},  {kMARCFlagFormatMARC21, 130, 4},
        {kMARCFlagFormatMARC21, 500, -1},    {kMARCFlagFormatMARC21, 700, 1003},
        {kMARCFlagFormatMARC21, 755, 21},    {kMARCFlagFormatMARC21, 740, 4},
        {kMARCFlagFormatUNIMARCWithUNIMARCAuth, 700, 1003},
        {kMARCFlagFormatUNIMARCWithUNIMARCAuth, 500, 4},
        {kMARCFlagFormatUNIMARCWithUNIMARCAuth, 300, -1},
        {kMARCFlagFormatUNIMARCWithMARC21Auth, 606, 21},
        {kMARCFlagFormatUNIMARCWithMARC21Auth, 200, 4},
        {kMARCFlagFormatCATMARC, 100, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TAuthHeadingFinder::GetUseAttribute(c.Format, c.Tag), c.Use) << c.Format << " " << c.Tag;
}

TEST(AuthHeadingFinder, FieldTextTakesTheEditorsForm) {
    struct TCase {
        const char* Content;
        char Delimiter;
        const char* Text;
    };
    // The literals are split after \x1F because a hex escape takes in every hex digit that
    // follows, and the codes a, c and d are hex digits. In the first row the leading delimiter and
    // its code are dropped, and the second delimiter becomes a blank and the editor's delimiter,
    // which gives "Alpha, Beta \d1900-".
    const TCase cases[] = {
        {"\x1F" "aAlpha, Beta\x1F" "d1900-", '\\', "Alpha, Beta \\d1900-"},
        {"\x1F" "aAlpha, Beta\x1F" "d1900-", '$', "Alpha, Beta $d1900-"},
        // The indicators the server puts ahead go with the first code.
        {"1 \x1F" "aHawkins, John,\x1F" "cSir,\x1F" "d1719-1789", '\\', "Hawkins, John, \\cSir, \\d1719-1789"},
        // One subfield: its text alone; no delimiter at all: as it is.
        {"\x1F" "aColonization", '\\', "Colonization"},
        {"Colonization", '\\', "Colonization"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TAuthHeadingFinder::ConvertFieldText(c.Content, c.Delimiter), c.Text) << c.Text;
}

TEST(AuthHeadingFinder, AnEntryShowsItsSourceInBraces) {
    EXPECT_EQ(TAuthHeadingFinderForm::EntryText(THeading("Colonization", "Colonization", "lcsh")),
              "Colonization {lcsh}");
    // With an empty source the braces and the blank before them are left out too.
    EXPECT_EQ(TAuthHeadingFinderForm::EntryText(THeading("Shange, Ntozake.", "Shange, Ntozake.", "")),
              "Shange, Ntozake.");
}

// The editor on a connection to the stand-in that grants heading searches
// from fields (option 7).
class HeadingSuggestionsLoopbackTest : public EditorTest {
protected:
    // The search UI is set before the login, and the heading record class is registered before any
    // search returns records. A failed login ends SetUp with a fatal failure, so the test body
    // does not run.
    void SetUp() override {
        EditorTest::SetUp();
        RegisterHeadingRecordClass();
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
        connection_ = LogInToStandIn(handler_, server_->Port(), "alice", "secret", true);
        ASSERT_TRUE(connection_->IsInitialized());
    }
    // The opener, the searches and the handler are global, and a test may have pointed them at its
    // own locals or at this fixture's members. They are cleared here, before those members are
    // destroyed.
    void TearDown() override {
        SetAuthorityRecordOpener(nullptr);
        SetEditorSearches(nullptr);
        SetConnectionHandler(nullptr);
        EditorTest::TearDown();
        SetSearchUI(nullptr);
    }
    // A book with a name field typed so far, its data part edited.
    TEditorWindow* OpenWithField(const std::string& tag, const std::string& typed) {
        // The delimiter is read before the record is moved into the window.
        TPartialPtr<TMARCRec> record = MakeBook();
        const char d = record->GetSubfieldDelimiter();
        record->AppendTag(tag, "1 ", std::string(1, d) + "a " + typed);
        TEditorWindow* window = NewWindow();
        window->SetConnection(connection_);
        window->ShowRecord(std::move(record));
        TMARCDisplay* display = window->GetCurrentDisplay();
        // Rows without a tag are passed over. The loop does not stop at the first match, so when a
        // tag is repeated the last matching row is the one left in editing.
        for (int i = 0; i < display->GetRowCount(); ++i)
            if (TMARCTag* field = display->RowAt(i)->GetTag(); field && field->GetTagCode() == tag)
                window->EditPart(ekFieldData, display->RowAt(i));
        return window;
    }
    static void PressSuggestionKey(TEditorWindow* window) {
        ui::testing::PressKey(window->EditBox, 'S', ui::ssCtrl | ui::ssShift);
    }

    // Members are destroyed in reverse order, so handler_ goes while server_ still exists.
    // connection_ is a plain pointer that the fixture does not free.
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

TEST_F(HeadingSuggestionsLoopbackTest, ANameFieldListsAuthorityNamesAndOKReplacesIt) {
    TEditorWindow* window = OpenWithField("100", "Hawk");
    TMARCTag* field = window->GetCurrentRow()->GetTag();
    ASSERT_EQ(field->GetTagNumber(), 100);
    std::vector<std::string> entries;
    // The callback works on the dialog while it is open, so the entries are copied out for the
    // checks after it has closed.
    Responder().ExpectForm("TAuthHeadingFinderForm", [&](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAuthHeadingFinderForm&>(form);
        EXPECT_EQ(dialog.GetCaption(), "Heading Suggestions");
        for (int i = 0; i < dialog.HeadingCombo->GetItems().GetCount(); ++i)
            entries.push_back(dialog.HeadingCombo->GetItems()[i]);
        // The first heading is already chosen, so Enter accepts it without a selection.
        EXPECT_EQ(dialog.HeadingCombo->GetItemIndex(), 0);
        // Enter in the combo clicks OK.
        ui::testing::PressKey(dialog.HeadingCombo, ui::vk::Return);
    });
    PressSuggestionKey(window);
    Responder().VerifyAndClear();
    ASSERT_EQ(entries.size(), 1u);
    // rfind with position 0 tests for a prefix: it returns 0 only if the entry starts with that
    // name.
    EXPECT_EQ(entries[0].rfind("Hawkins, John", 0), 0u) << entries[0];
    // The tag is taken from the row again, so the checks do not rest on the pointer from before
    // the replacement. The typed "Hawk" is gone, and the heading's one text has been split back
    // into $a, $c and $d without the blanks that stand before the delimiters in the editor's form.
    field = window->GetCurrentRow()->GetTag();
    EXPECT_EQ(field->GetSubfield('a', 0), "Hawkins, John,");
    EXPECT_EQ(field->GetSubfield('c', 0), "Sir,");
    EXPECT_EQ(field->GetSubfield('d', 0), "1719-1789");
    // The caret ends up behind the last character, so typing goes on at the end of the new text.
    EXPECT_EQ(window->EditBox->GetSelStart(), static_cast<int>(window->EditBox->GetText().size()));
}

TEST_F(HeadingSuggestionsLoopbackTest, CancelLeavesTheFieldAndNothingFoundSaysSo) {
    TEditorWindow* window = OpenWithField("100", "Hawk");
    // Kept as a string of its own, so the later comparison sees any change made to the field.
    const std::string before = window->GetCurrentRow()->GetTag()->GetData();
    Responder().ExpectForm("TAuthHeadingFinderForm", ui::mrCancel);
    PressSuggestionKey(window);
    Responder().VerifyAndClear();
    EXPECT_EQ(window->GetCurrentRow()->GetTag()->GetData(), before);

    // A name no authority backs.
    TEditorWindow* other = OpenWithField("700", "Qqzznobody");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation,
                              "Sorry, no heading information was found. Please try a different search term.");
    PressSuggestionKey(other);
    Responder().VerifyAndClear();
}

TEST_F(HeadingSuggestionsLoopbackTest, RefusalsComeBeforeAnySearch) {
    struct TCase {
        const char* Tag;
        const char* Typed;
        const char* Message;
    };
    // OpenWithField puts a blank after the subfield code, so the first field holds " H". It is
    // still refused as too short, which shows that the blank does not count. The second term is
    // long enough, but 500 has no use attribute in MARC 21.
    const TCase cases[] = {
        {"100", "H",
         "The heading suggestion search term must consist of two or more characters. Please correct and try again."},
        {"500", "A note",
         "Sorry, heading suggestions are not available for the active MARC Editor tag."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tag);
        TEditorWindow* window = OpenWithField(c.Tag, c.Typed);
        Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, c.Message);
        PressSuggestionKey(window);
        Responder().VerifyAndClear();
    }
}

TEST_F(HeadingSuggestionsLoopbackTest, FindAuthorityOpensTheHeadingsAuthorityRecord) {
    struct TOpened {
        TConnection* Connection;
        std::string Number;
        int Use;
    };
    std::vector<TOpened> opened;
    // The opener only notes its arguments. It holds a reference to the local vector, so it must
    // not be called after this test; TearDown removes it.
    SetAuthorityRecordOpener([&](TConnection& connection, const std::string& number, int use) {
        opened.push_back({&connection, number, use});
    });
    TAuthHeadingFinder finder(connection_);
    finder.FindAuthority(1003, "Hawkins, John");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Connection, connection_);
    EXPECT_EQ(opened[0].Use, 12102);
    ASSERT_FALSE(opened[0].Number.empty());
    // The number is that heading's authority record.
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT-HEADINGS", 1, 12,
                                               opened[0].Number);
    search->GetSearchRequest().SetString(4, "B");
    search->Execute();
    ASSERT_EQ(search->GetState(), ssReady);
    ASSERT_EQ(search->GetResultCount(), 1);
    // Results count from 1. The cast gives null if the record was not built as the registered
    // heading class.
    const auto* heading = dynamic_cast<const TXarHeadingRecord*>(search->FindRecord(1));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->GetHeading().rfind("Hawkins, John", 0), 0u) << heading->GetHeading();
    EXPECT_NE(heading->GetHeadingType(), "n");

    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation,
                              "Sorry, that heading does not appear to be under authority control.");
    finder.FindAuthority(1003, "Qqzznobody");
    Responder().VerifyAndClear();
    // Still one entry: a heading without an authority record brings the message and does not reach
    // the opener.
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace halvex::editor_test

namespace halvex::editor_test {
namespace {

// Joins command and term into one string, such as "103 Libraries", so a single comparison of the
// list checks the commands, the terms and their order.
class TFieldSearchRecorder : public IEditorSearches {
public:
    void OpenSearch(int command, const std::string& term) override {
        Opened.push_back(std::to_string(command) + " " + term);
    }
    std::vector<std::string> Opened;
};

TEST_F(HeadingSuggestionsLoopbackTest, FieldSearchesOpenTheSearchWindowAndRememberTheField) {
    auto recorder = std::make_shared<TFieldSearchRecorder>();
    SetEditorSearches(recorder);
    SetConnectionHandler(&handler_);
    // StartFieldSearch needs a current connection in the handler as well as the one set on the
    // window; the end of this test takes the handler away to show it.
    handler_.SetCurrentConnection(connection_);
    TPartialPtr<TMARCRec> record = MakeBook();
    const std::string d(1, record->GetSubfieldDelimiter());
    record->AppendTag("130", " 0", d + "a Uniform title.");
    record->AppendTag("240", "10", d + "a Other title");
    record->AppendTag("260", "  ", d + "a Place : " + d + "b Publisher House, " + d + "c 1999.");
    record->AppendTag("650", " 0", d + "a Libraries");
    TEditorWindow* window = NewWindow();
    window->SetConnection(connection_);
    window->ShowRecord(std::move(record));
    TMARCRec& open = *window->GetCurrentRecord();
    // SelectTag has to come first, as EditPart is given the row that it makes current.
    const auto edit = [&](int tag, int occurrence) {
        window->SelectTag(open.FindTag(tag, occurrence));
        window->EditPart(ekFieldData, window->GetCurrentRow());
    };

    // Occurrences count from 0, so this is the second 650. The assertion makes sure it is the one
    // appended above and not one that MakeBook brought along.
    edit(650, 1);
    ASSERT_EQ(window->GetCurrentRow()->GetTag()->GetSubfield('a', 0), "Libraries");
    EXPECT_TRUE(window->CanSearchCurrentTag());
    window->StartFieldSearch(103, false);
    EXPECT_EQ(window->SearchedTagNumber, 650);
    EXPECT_EQ(window->SearchedTagOccurrence, 1);
    EXPECT_TRUE(window->HasSearchedTag());
    // A 240 searches the 130's heading; the publisher its $b.
    edit(240, 0);
    window->StartFieldSearch(102, false);
    edit(260, 0);
    window->StartFieldSearch(115, true);
    // The second search was started on the 240, yet its term is the 130's "Uniform title." and not
    // "Other title". The publisher keeps its closing comma.
    EXPECT_EQ(recorder->Opened,
              (std::vector<std::string>{"103 Libraries", "102 Uniform title.", "115 Publisher House,"}));
    // The field remembered is the one the latest search started from, so 260 has replaced 650.
    EXPECT_EQ(window->SearchedTagNumber, 260);

    // Fixed fields and the system's fields cannot start one.
    window->SelectTag(open.FindTag(8, 0));
    EXPECT_FALSE(window->CanSearchCurrentTag());
    // The same 650 that could be searched before is refused once the window has no connection.
    window->SetConnection(nullptr);
    edit(650, 1);
    EXPECT_FALSE(window->CanSearchCurrentTag());

    // Without a current connection the search does not start.
    SetConnectionHandler(nullptr);
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "");
    window->StartFieldSearch(101, false);
    Responder().VerifyAndClear();
    // The count stays at the three earlier searches, so the refused one never reached the
    // recorder.
    EXPECT_EQ(recorder->Opened.size(), 3u);
    SetEditorSearches(nullptr);
}

TEST_F(HeadingSuggestionsLoopbackTest, TheUNIMARCCodedFieldCannotStartASearch) {
    // The scope is opened before the record is made, so that the record takes the UNIMARC format;
    // the assertion on GetRecordFormat below confirms it.
    TFormatScope scope(kFormatUNIMARCWithUNIMARCAuth);
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    const std::string d(1, record->GetSubfieldDelimiter());
    record->AppendTag("001", "", "uni0001");
    record->AppendTag("100", "  ", d + "a 20240101d1999    km y0engy50      ba");
    record->AppendTag("200", "1 ", d + "a A title");
    record->AppendTag("650", " 0", d + "a Libraries");
    TEditorWindow* window = NewWindow();
    window->SetConnection(connection_);
    window->ShowRecord(std::move(record));
    TMARCRec& open = *window->GetCurrentRecord();
    ASSERT_EQ(open.GetRecordFormat(), kFormatUNIMARCWithUNIMARCAuth);
    // In UNIMARC the 100 holds coded data, while in MARC 21 it is a name that can be searched. The
    // 650 of the same record and window still passes, so the refusal comes from the field and not
    // from the connection.
    window->SelectTag(open.FindTag(100, 0));
    EXPECT_FALSE(window->CanSearchCurrentTag());
    window->SelectTag(open.FindTag(650, 0));
    EXPECT_TRUE(window->CanSearchCurrentTag());
}

}  // namespace
}  // namespace halvex::editor_test
