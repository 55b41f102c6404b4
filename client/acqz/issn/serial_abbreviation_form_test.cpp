// The title-word abbreviation window and its edit dialog against the
// stand-in server's list (database "DEFAULT-ZAZIV", 28 demo words) as the
// register's user iris: browsing past the end, the top and bottom of the
// list, keyword rows, duplicates, the server sort, and adding, editing and
// deleting entries.

#include "client/acqz/issn/serial_abbreviation_form.h"

#include <gtest/gtest.h>

#include "client/acqz/issn/edit_abbreviation_form.h"
#include "client/cat/editor/editor_services.h"
#include "client/opac/headings/editor_search_links.h"
#include "client/acqz/issn/serial_abbreviation.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/query.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/abbreviations.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/testing/temporary_user_folders.h"
#include "client/protocol/present_messages.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TForm;
using ui::TMsgDlgType;

// Each test gets its own server, connection and window, so entries added or deleted by one test do
// not reach the next. Tests drive the window through its public handlers and controls; dialogs and
// message boxes run modally, so their answers are queued with Responder() before the call that
// raises them.
class SerialAbbreviationFormTest : public ui::testing::TUiTest {
protected:
    // The order matters: the server must listen before the login uses its port, and the login must
    // succeed before parameters are loaded. A failed login leaves SetUp at the assertion with
    // form_ still null; GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("zaziv");
        server_ = std::make_unique<server::testing::TTestServer>();
        server::testing::TClient::Register();
        RegisterSerialAbbreviationRecordClass();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "iris", "register", "Default");
        ASSERT_NE(connection_, nullptr);
        // As the program does after the login: the languages (8120) among them.
        LoadOPACParameters(*connection_);
        // Built after the parameters are loaded, because the keyword frame fills its language
        // combos from the connection's parameter. The application owns the window, so it would
        // outlive the test if TearDown did not free it.
        form_ = new TSerialAbbreviationForm(&ui::Application(), connection_);
    }
    // Undoes SetUp in reverse: the window goes first because it works on the connection, the
    // connection before the server it talks to, and the folders after both. The null check covers
    // a SetUp that stopped at the failed login.
    void TearDown() override
    {
        if (form_) ui::TComponent::Free(form_);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }
    // Type is the index in the browse combo: 0 browses by word, 1 by abbreviation. The helper
    // expects the browse tab to be active, since the search button acts on the tab that is
    // showing.
    void Browse(const std::string& term, int type = 0)
    {
        form_->BrowseTypeCombo->SetItemIndex(type);
        form_->BrowseTermCombo->SetText(term);
        form_->SearchBtnClick();
    }
    // One cell from each row in display order: 0 word, 1 abbreviation, 2 languages, 3 comment. The
    // column is not range-checked, so it must stay within 0 to 3.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < form_->GetRowCount(); ++row)
            texts.push_back(form_->RowTexts(row)[column]);
        return texts;
    }
    // Calls the change handler itself, so the tests do not depend on SetActivePage raising the
    // event.
    void ShowKeywordTab()
    {
        form_->SearchPageControl->SetActivePage(form_->KeywordTab);
        form_->SearchPageControlChange();
    }
    // Replaces the selection rather than adding to it. The numbers are positions among the tree's
    // root nodes, counted from 0, and must exist in the list currently shown.
    void Select(std::initializer_list<int> rows)
    {
        form_->RecordTree->ClearSelection();
        for (int row : rows)
            form_->RecordTree->SetSelected(form_->RecordTree->GetRoot(row), true);
    }
    // Counts entries straight from the server's catalogue, bypassing the connection and the
    // window. This proves that an add or delete was really stored, not just shown.
    int ServerCount(const std::string& word)
    {
        server::TTermQuery query;
        query.Use = 6052;
        query.Term = word;
        return static_cast<int>(server::SearchAbbreviations(server_->Catalogue(), query).size());
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    std::unique_ptr<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    // Not owned here: the application owns the window and TearDown frees it explicitly.
    TSerialAbbreviationForm* form_ = nullptr;
};

// The demo list has 28 entries. "bulletin" is the 8th, so its page runs from 8 to 20 ("library");
// a step of 12 starts the next page at 20, repeating that word as an overlap, and leaves 20 to 28,
// which is 9 rows.
TEST_F(SerialAbbreviationFormTest, BrowsesThirteenWordsAndPagesByTwelve)
{
    // rfind with position 0 tests for a prefix, so the caption may carry more text after the
    // title.
    EXPECT_EQ(form_->GetCaption().rfind("ISSN Search Serials Title Word Abbreviations", 0), 0u);
    EXPECT_FALSE(form_->PageDownBtn->GetEnabled());
    // "journal" fills places 17 and 18, so the page ends with the list after 12 rows instead of
    // 13. The capital letter does not matter to the scan, but the history keeps the term as typed.
    Browse("Journal");
    // The two entries of the word, then the words after it; languages as codes.
    ASSERT_EQ(form_->GetRowCount(), 12);
    EXPECT_EQ(form_->RowTexts(0), (std::vector<std::string>{"journal", "J.", "eng, fre", ""}));
    EXPECT_EQ(form_->RowTexts(1), (std::vector<std::string>{"journal", "Journ.", "fre", "Do not use for new titles."}));
    EXPECT_EQ(form_->RowTexts(2)[0], "kenkyū");
    EXPECT_TRUE(form_->PageDownBtn->GetEnabled());
    EXPECT_EQ(form_->BrowseTermCombo->GetItems().Get(0), "Journal");

    Browse("bulletin");
    ASSERT_EQ(form_->GetRowCount(), 13);
    EXPECT_EQ(form_->RowTexts(12)[0], "library");
    form_->PageBy(12);
    ASSERT_EQ(form_->GetRowCount(), 9);
    EXPECT_EQ(form_->RowTexts(0)[0], "library");
    EXPECT_EQ(form_->RowTexts(8)[0], "zeitschrift");
    // Going back by the same 12 lands on the first page again, with its full 13 rows.
    form_->PageBy(-12);
    ASSERT_EQ(form_->GetRowCount(), 13);
    EXPECT_EQ(form_->RowTexts(0)[0], "bulletin");

    // By abbreviation: the list is in abbreviation order.
    Browse("Rev", 1);
    EXPECT_EQ(form_->GetBrowseAttribute(), 6053);
    EXPECT_EQ(Column(1)[0], "Rev.");
    EXPECT_EQ(Column(1)[1], "Rev.");
    EXPECT_EQ(Column(1)[2], "Riv.");
}

// Running off the end is a normal outcome, not an error: the list stays empty, no message appears
// and all three paging buttons are disabled. This differs from a keyword search without hits,
// which shows a row of text.
TEST_F(SerialAbbreviationFormTest, ATermPastTheEndShowsNothingAndStopsThePaging)
{
    Browse("zzzz");
    EXPECT_EQ(form_->GetRowCount(), 0);
    EXPECT_FALSE(form_->PageUpBtn->GetEnabled());
    EXPECT_FALSE(form_->PageDownBtn->GetEnabled());
    EXPECT_FALSE(form_->SkipBtn->GetEnabled());
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(SerialAbbreviationFormTest, SkipGoesToTheTopAndTheBottomOfTheList)
{
    Browse("m");
    // The bottom case comes first, so the jump to the top starts from the end of the list. Of 28
    // entries the bottom page holds 16 to 28 ("international" to "zeitschrift") and the top page 1
    // to 13 ("academy" to "forschung").
    const struct {
        bool Top;
        std::string First, Last;
    } cases[] = {{false, "international", "zeitschrift"}, {true, "academy", "forschung"}};
    for (const auto& c : cases) {
        // The lambda captures the loop variable by reference. That holds because SkipBtnClick runs
        // the dialog within the same pass of the loop.
        Responder().ExpectForm("TOPACScanSkipForm", [&](TForm& dialog) {
            auto& skip = dynamic_cast<TOPACScanSkipForm&>(dialog);
            (c.Top ? skip.TopRadio : skip.BottomRadio)->SetChecked(true);
            dialog.SetModalResult(mrOk);
        });
        form_->SkipBtnClick();
        ASSERT_EQ(form_->GetRowCount(), 13) << c.First;
        EXPECT_EQ(form_->RowTexts(0)[0], c.First);
        EXPECT_EQ(form_->RowTexts(12)[0], c.Last);
        // The skip is an ordinary scan from an extreme term: a space sorts before the words and
        // "~" after them. The requested position then decides whether the page extends down from
        // the top or up from the bottom.
        EXPECT_EQ(form_->GetScanRequest()->GetTerm().GetTerm().GetText(), c.Top ? " " : "~");
    }
}

// A single date row becomes two terms joined by AND, one for each end of the range. Both days
// count as part of the range.
TEST_F(SerialAbbreviationFormTest, ACreationDateRangeSendsBothDaysYearFirst)
{
    ShowKeywordTab();
    TISSNLSTWAKWSearchFrame& frame = *form_->KeywordFrame;
    frame.FirstTypeCombo->SetItemIndex(3); // "Creation Date"
    // Called by hand, as the row swaps its term box for the date pickers in this handler.
    frame.FirstTypeComboChange();
    EXPECT_FALSE(frame.FirstTermCombo->GetVisible());
    EXPECT_TRUE(frame.FirstDateBegin->GetVisible());
    frame.FirstDateBegin->SetDate(EncodeDate(2024, 2, 1));
    frame.FirstDateEnd->SetDate(EncodeDate(2024, 2, 29));
    form_->SearchBtnClick();

    ASSERT_NE(form_->GetSearch(), nullptr);
    // The cast to a reference throws if the root is not a boolean node, so a query of any other
    // shape fails the test here.
    const auto& query =
        dynamic_cast<const TXarBooleanQueryNode&>(*form_->GetSearch()->GetSearchRequest().GetQuery().GetRoot());
    EXPECT_EQ(query.GetOperator(), kOperatorAnd);
    const auto& from = dynamic_cast<const TXarAttrTermQueryNode&>(query.GetLeft());
    const auto& to = dynamic_cast<const TXarAttrTermQueryNode&>(query.GetRight());
    EXPECT_EQ(from.GetTerm().GetTerm().GetText(), "20240201");
    // The type 2 attribute tells the two ends apart: 4 on the first day, 2 on the last. Type 1
    // carries the same use attribute on both.
    EXPECT_EQ(from.GetTerm().GetAttributes().FindByType(2)->GetNumericValue(), 4);
    EXPECT_EQ(from.GetTerm().GetAttributes().FindByType(1)->GetNumericValue(), 1011);
    EXPECT_EQ(to.GetTerm().GetTerm().GetText(), "20240229");
    EXPECT_EQ(to.GetTerm().GetAttributes().FindByType(2)->GetNumericValue(), 2);
    // The server's February entries (3 to 15 of the demo list).
    EXPECT_EQ(form_->GetRowCount(), 10);
    for (const std::string& word : Column(0))
        EXPECT_NE(word, "journal");
}

// The first row decides whether there is a query at all. With its type empty the search ends
// silently, even if the second row is filled; with a type but no term it ends with an error. In
// both cases no search object is created.
TEST_F(SerialAbbreviationFormTest, KeywordRowsOnlyTheFirstRowStartsASearch)
{
    ShowKeywordTab();
    TISSNLSTWAKWSearchFrame& frame = *form_->KeywordFrame;
    // Only the second row filled: nothing happens.
    frame.SecondTypeCombo->SetItemIndex(6);
    frame.SecondTermCombo->SetText("journal");
    form_->SearchBtnClick();
    EXPECT_EQ(form_->GetSearch(), nullptr);
    EXPECT_TRUE(Responder().Messages().empty());

    // A first row without its term says so.
    frame.FirstTypeCombo->SetItemIndex(6);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must enter a first search term.");
    form_->SearchBtnClick();
    EXPECT_EQ(form_->GetSearch(), nullptr);

    // Word "annual" AND NOT language 1 (eng) finds nothing: one row says so.
    frame.FirstTermCombo->SetText("annual");
    frame.SecondTypeCombo->SetItemIndex(4);
    frame.SecondTypeComboChange();
    EXPECT_TRUE(frame.SecondLanguageCombo->GetVisible());
    EXPECT_EQ(frame.SecondLanguageCombo->GetText(), "English (eng)");
    // Index 2 is AND NOT, which removes the entries the second row matches. The "annual" entries
    // include English among their languages, so nothing is left.
    frame.ConjunctionCombo->SetItemIndex(2);
    form_->SearchBtnClick();
    ASSERT_NE(form_->GetSearch(), nullptr);
    EXPECT_EQ(form_->GetSearch()->GetResultCount(), 0);
    // GetRowCount is not the number of hits: the result count is 0, yet the list holds one row
    // carrying the text. Code that acts on rows must allow for this placeholder.
    ASSERT_EQ(form_->GetRowCount(), 1);
    EXPECT_EQ(form_->RowTexts(0)[0], "No records found.");
    EXPECT_EQ(frame.FirstTermCombo->GetItems().Get(0), "annual");
}

TEST_F(SerialAbbreviationFormTest, DiacriticsAreFoldedUnlessTheBoxIsChecked)
{
    ShowKeywordTab();
    TISSNLSTWAKWSearchFrame& frame = *form_->KeywordFrame;
    frame.FirstTypeCombo->SetItemIndex(6);
    frame.FirstTermCombo->SetText("etudes");
    // The order of the passes matters: the loop ends with the box checked, so the search for the
    // accented spelling below it also runs as an exact one and still finds its entry.
    for (const bool exact : {false, true}) {
        frame.NormalizeCheckBox->SetChecked(exact);
        form_->SearchBtnClick();
        ASSERT_NE(form_->GetSearch(), nullptr);
        EXPECT_EQ(form_->GetSearch()->GetResultCount(), exact ? 0 : 1) << exact;
    }
    frame.FirstTermCombo->SetText("études");
    form_->SearchBtnClick();
    EXPECT_EQ(form_->GetSearch()->GetResultCount(), 1);
    EXPECT_EQ(form_->RowTexts(0)[1], "Étud.");
}

// Sorting belongs to search results. On the browse tab a header click is ignored without a
// message, while on the other tabs an empty list gives an error.
TEST_F(SerialAbbreviationFormTest, DuplicatesAndTheServerSort)
{
    // On the browse tab a header click sorts nothing.
    Browse("a");
    form_->HeaderClick(0);
    EXPECT_EQ(form_->GetSortColumn(), -1);
    EXPECT_TRUE(Responder().Messages().empty());

    form_->SearchPageControl->SetActivePage(form_->DuplicateTab);
    form_->SearchPageControlChange();
    // Changing tabs clears the browsed rows, so the sort that follows has nothing to work on.
    EXPECT_EQ(form_->GetRowCount(), 0);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "There are no results to sort.");
    form_->HeaderClick(0);

    form_->SearchBtnClick();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"annual", "annual", "journal", "journal"}));
    form_->DuplicateAbbreviationsRadio->SetChecked(true);
    form_->SearchBtnClick();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Ann.", "Ann.", "Bull.", "Bull.", "Rev.", "Rev."}));

    // Word ascending, descending; the language column sends nothing.
    form_->HeaderClick(0);
    EXPECT_TRUE(form_->GetSortAscending());
    EXPECT_EQ(Column(0).front(), "annales");
    form_->HeaderClick(0);
    EXPECT_FALSE(form_->GetSortAscending());
    EXPECT_EQ(Column(0).front(), "revue");
    form_->HeaderClick(2);
    EXPECT_EQ(Column(0).front(), "revue");
}

// The duplicate question is asked on each save, not once per dialog: No returns to the open dialog
// with its fields intact, and the second save asks again before Yes stores the entry.
TEST_F(SerialAbbreviationFormTest, AddingAWordTheListHasAsksFirst)
{
    Browse("journal");
    const int before = ServerCount("journal");
    bool keptOpen = false;
    // The spaces around the comment are deliberate: the row checked at the end must show the text
    // trimmed.
    auto fill = [](TEditAbbreviationForm& dialog) {
        dialog.WordEdit->SetText("journal");
        dialog.AbbreviationEdit->SetText("Jl.");
        dialog.CommentMemo->SetText("  Trade journals.  ");
        dialog.LanguageListBox->SetSelected(2, true); // German (ger)
    };
    Responder().ExpectForm("TEditAbbreviationForm", [&](TForm& f) {
        auto& dialog = dynamic_cast<TEditAbbreviationForm&>(f);
        EXPECT_EQ(dialog.GetCaption(), "ISSN Add Serials Title Word Abbreviation");
        fill(dialog);
        dialog.SaveButtonClick();
        // No: the dialog stays with what was entered.
        keptOpen = dialog.GetModalResult() == ui::mrNone && dialog.AbbreviationEdit->GetText() == "Jl.";
        dialog.SaveButtonClick();
    });
    // Answers are used in the order they are queued, No for the first save and Yes for the second.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "Duplicate word.  Do you want to save anyway?");
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Duplicate word.  Do you want to save anyway?");
    form_->AddBtnClick();
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(ServerCount("journal"), before + 1);
    // The list is browsed again and shows the new entry.
    const std::vector<std::string> abbreviations = Column(1);
    EXPECT_NE(std::find(abbreviations.begin(), abbreviations.end(), "Jl."), abbreviations.end());
    // The position is looked up because the new entry shares its word with others, so its place
    // among them is not assumed.
    const auto row = std::find(abbreviations.begin(), abbreviations.end(), "Jl.") - abbreviations.begin();
    EXPECT_EQ(form_->RowTexts(static_cast<int>(row))[2], "ger");
    EXPECT_EQ(form_->RowTexts(static_cast<int>(row))[3], "Trade journals.");
}

// Saving with an empty word gives an error and leaves the dialog open with no modal result. The
// second save succeeds, and the list is fetched again so that row 0 shows the new abbreviation
// with its language unchanged.
TEST_F(SerialAbbreviationFormTest, AnEditThatEmptiesTheWordIsRefused)
{
    Browse("zeitschrift");
    Select({0});
    Responder().ExpectForm("TEditAbbreviationForm", [&](TForm& f) {
        auto& dialog = dynamic_cast<TEditAbbreviationForm&>(f);
        EXPECT_EQ(dialog.GetCaption(), "ISSN Edit Serials Title Word Abbreviation");
        EXPECT_EQ(dialog.AbbreviationEdit->GetText(), "Z.");
        EXPECT_EQ(dialog.CreatedValue->GetCaption(), "2024-03-28");
        EXPECT_TRUE(dialog.LanguageListBox->GetSelected(2));
        dialog.WordEdit->SetText("");
        dialog.SaveButtonClick();
        EXPECT_EQ(dialog.GetModalResult(), ui::mrNone);
        // In edit mode the other fields stay unchecked.
        dialog.WordEdit->SetText("zeitschrift");
        dialog.AbbreviationEdit->SetText("Zs.");
        dialog.SaveButtonClick();
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must enter a word.");
    form_->EditBtnClick();
    ASSERT_GE(form_->GetRowCount(), 1);
    EXPECT_EQ(form_->RowTexts(0), (std::vector<std::string>{"zeitschrift", "Zs.", "ger", ""}));
}

// Without a selection the button reports an error and deletes nothing. With three rows selected
// there is one question for the whole set.
TEST_F(SerialAbbreviationFormTest, ThreeRowsAreDeletedWithOneQuestion)
{
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must first select an abbreviation.");
    form_->DeleteBtnClick();

    Browse("review");
    ASSERT_GE(form_->GetRowCount(), 3);
    const std::vector<std::string> words = {form_->RowTexts(0)[0], form_->RowTexts(1)[0], form_->RowTexts(2)[0]};
    EXPECT_EQ(words, (std::vector<std::string>{"review", "revue", "rivista"}));
    Select({0, 1, 2});
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation,
                              "Do you want to delete the selected abbreviation(s)?");
    form_->DeleteBtnClick();
    for (const std::string& word : words)
        EXPECT_EQ(ServerCount(word), 0) << word;
    // The list is browsed again from "review" after the deletion. As that word and the two after
    // it are gone, the page now starts at the next one, "science".
    EXPECT_EQ(form_->RowTexts(0)[0], "science");
    // Two messages in total: the error from the first click and the single confirmation.
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

TEST_F(SerialAbbreviationFormTest, PrintingNeedsASelection)
{
    Browse("a");
    // Clears the selection explicitly, so the result does not depend on whether browsing selects a
    // row.
    form_->RecordTree->ClearSelection();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please select at least one abbreviation.");
    form_->PrintMenuClick();
}

// The look-up travels through global hooks: the editor asks its installed searches, which call the
// title-word hook, and that opens a second window beside the fixture's own.
TEST_F(SerialAbbreviationFormTest, TheEditorsTitleWordLookUpBrowsesTheWord)
{
    // As program start wires them: the OPAC's editor searches, then the window.
    SetConnectionHandler(&handler_);
    handler_.SetCurrentConnection(connection_);
    InstallEditorSearchLinks();
    InstallSerialAbbreviationWindows();
    EditorSearches().LookUpTitleWord("zeitschrift");
    TSerialAbbreviationForm* opened = nullptr;
    // The look-up returns no window, so it is found among the application's components, leaving
    // out form_.
    for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
        if (auto* window = dynamic_cast<TSerialAbbreviationForm*>(ui::Application().GetComponent(i));
            window && window != form_)
            opened = window;
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->GetEnabled());
    EXPECT_EQ(opened->BrowseTypeCombo->GetText(), "Word");
    // "zeitschrift" is the last entry of the list, so the page starting there has a single row.
    ASSERT_EQ(opened->GetRowCount(), 1);
    EXPECT_EQ(opened->RowTexts(0), (std::vector<std::string>{"zeitschrift", "Z.", "ger", ""}));
    // TearDown frees form_ alone, so this second window is freed here, while its connection is
    // still alive. The global hooks are then cleared, because the handler they would lead to is a
    // member of the fixture and ends with this test.
    ui::TComponent::Free(opened);
    SetTitleWordLookUp(nullptr);
    SetEditorSearches(nullptr);
    SetConnectionHandler(nullptr);
}

}  // namespace
}  // namespace halvex
