// Narrowing and following searches over the stand-in server on loopback:
// language and record-date filters set in their dialog narrow a keyword
// search, Refine Search shrinks a result set, search links browse and open
// records, notes are found or reported missing, and saved lists are fetched
// from the stand-in's saved-list service over TLS.

#include <gtest/gtest.h>

#include <fstream>

#include "client/opac/narrowing/filter_form.h"
#include "client/opac/narrowing/filter_lists.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/search/notes_search_manager.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/narrowing/refine_search_form.h"
#include "client/opac/narrowing/saved_list_search_form.h"
#include "client/opac/narrowing/saved_list_test_support.h"
#include "client/opac/search/search_link.h"
#include "client/opac/search/search_start.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/net/net_test_support.h"
#include "platform/net/ssl_io_handler.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/catalogue/demo_notes.h"
#include "server/catalogue/saved_lists.h"
#include "utilities/date_time.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using namespace ui::testing;
namespace tp = testing_parameters;

// The question a search asks when filters are set. KeywordHits expects this exact text, two spaces
// included, so a change of wording in the client has to be made here too.
const char* const kNarrowUseFilters = "Filters are turned on.  Do you wish to use them?";

// Fixture for tests that set filters through the real dialogs and then count what a search finds.
// The dialogs and the searches share connection_, which carries the filters from SetFilters to
// KeywordHits.
class NarrowingLoopbackTest : public opac_test::TOPACLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite, so the tests share one server and its catalogue. The
        // server must be started before the demo notes can be added to that catalogue.
        StartServer(true);
        server::AddDemoNotes(server_->Catalogue());
    }
    void TearDown() override
    {
        // A test may leave a hand-over that captured its own local variables by reference. It is
        // dropped before the base class tears down, so that no later search can call into a
        // finished test.
        SetSearchHandOver(nullptr);
        opac_test::TOPACLoopbackTest::TearDown();
    }

    // The hits of a keyword search as the Keyword page starts it, with the
    // filters when asked (Yes).
    int KeywordHits(const std::string& term, bool askedAboutFilters)
    {
        // Receives the search through the hand-over below. If it is still null afterwards, no
        // search was started and the result is -1, which keeps that case apart from a search with
        // 0 hits.
        TAPISearchPtr taken{nullptr, ReleaseSearch};
        SetSearchHandOver([&](TAPISearchPtr search, bool) { taken = std::move(search); });
        // Registered before the search starts, because the question comes up during
        // StartKeywordSearch. A caller passes true once it has set filters, and false for the
        // unfiltered count.
        if (askedAboutFilters) Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, kNarrowUseFilters);
        StartKeywordSearch(*connection_, session_->Keyword(term));
        Responder().VerifyAndClear();
        // The hand-over refers to the local variable taken, so it must go before this function
        // returns.
        SetSearchHandOver(nullptr);
        if (!taken) return -1;
        auto manager = TTitlesSearchManager::Create(std::move(taken), false, -1);
        manager->ShowResults(false);
        return manager->GetCount();
    }

    // Opens the filter dialog, lets act change its controls and confirms with OK. Each call makes
    // a new form and frees it, so what lasts between calls is held by the connection and not by
    // the dialog.
    void SetFilters(std::function<void(TOPACFilterForm&)> act)
    {
        // ShowModal doesn't return until the dialog is closed, so the actions and the click on OK
        // have to be lined up beforehand.
        Responder().ExpectForm("TOPACFilterForm", [act](ui::TForm& shown) {
            auto& form = dynamic_cast<TOPACFilterForm&>(shown);
            act(form);
            Click(form.OkBtn);
        });
        auto* form = new TOPACFilterForm(&ui::Application(), connection_);
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        ui::TComponent::Free(form);
        Responder().VerifyAndClear();
    }
};

TEST_F(NarrowingLoopbackTest, AnExcludedLanguageTakesItsTitlesOutOfAKeywordSearch)
{
    // Counted before any filter is set; it is the total that the two filtered counts must add up
    // to.
    const int all = KeywordHits("recording", false);
    ASSERT_GT(all, 0);
    // Selects the same entry for both runs and changes just the include or exclude choice. The
    // ASSERT inside leaves only this lambda, not the test, which is why the lambda must return
    // void.
    const auto italian = [](TOPACFilterForm& form, bool include) {
        const int index = form.LanguageListBox->GetItems().IndexOf("Italian");
        ASSERT_GE(index, 0);
        form.LanguageListBox->SetSelected(index, true);
        (include ? form.LanguageIncRadio : form.LanguageExcRadio)->SetChecked(true);
    };
    SetFilters([&](TOPACFilterForm& form) { italian(form, true); });
    const int onlyItalian = KeywordHits("recording", true);
    SetFilters([&](TOPACFilterForm& form) { italian(form, false); });
    const int withoutItalian = KeywordHits("recording", true);
    EXPECT_GT(onlyItalian, 0);
    EXPECT_GT(withoutItalian, 0);
    // Including and excluding one language must split the hits without overlap or loss: with 12
    // hits in all and 3 Italian ones, the second search has to find 9. The checks above rule out a
    // filter that lets everything or nothing through.
    EXPECT_EQ(onlyItalian + withoutItalian, all);
}

// The demo's formats are listed by their names, and one of them narrows a
// search like a language does.
TEST_F(NarrowingLoopbackTest, AFormatChosenByItsNameNarrowsAKeywordSearch)
{
    const int all = KeywordHits("recording", false);
    ASSERT_GT(all, 0);
    const auto sound = [](TOPACFilterForm& form, bool include) {
        // Looks at the whole list and not just the entry used below, and goes on after a failure,
        // so one run reports every format without a name.
        for (int i = 0; i < form.FormatListBox->GetItems().GetCount(); ++i)
            EXPECT_FALSE(form.FormatListBox->GetItems().Get(i).empty()) << "format " << i << " has no name";
        const int index = form.FormatListBox->GetItems().IndexOf("Sound recordings");
        ASSERT_GE(index, 0);
        form.FormatListBox->SetSelected(index, true);
        (include ? form.FormatIncRadio : form.FormatExcRadio)->SetChecked(true);
    };
    SetFilters([&](TOPACFilterForm& form) { sound(form, true); });
    const int onlySound = KeywordHits("recording", true);
    SetFilters([&](TOPACFilterForm& form) { sound(form, false); });
    const int withoutSound = KeywordHits("recording", true);
    EXPECT_GT(onlySound, 0);
    // Nothing demands a hit without the format: if all hits were sound recordings, the counts
    // would be all and 0 and the test would still pass.
    EXPECT_EQ(onlySound + withoutSound, all);
}

TEST_F(NarrowingLoopbackTest, TheLocationFilterOpensOnTheCurrentLocation)
{
    // alice works at 10000, Main Library.
    for (const ui::TModalResult answer : {ui::mrCancel, ui::mrOk}) {
        SCOPED_TRACE(answer);
        Responder().ExpectForm("TLocationFilterForm", [answer](ui::TForm& shown) {
            auto& form = dynamic_cast<TLocationFilterForm&>(shown);
            const int main = form.LocationListbox->GetItems().IndexOf("Main Library");
            ASSERT_GE(main, 0);
            // Exactly one entry may be selected: a second selected location fails as surely as a
            // missing one.
            for (int i = 0; i < form.LocationListbox->GetItems().GetCount(); ++i)
                EXPECT_EQ(form.LocationListbox->GetSelected(i), i == main);
            Click(answer == ui::mrOk ? form.OkBtn : form.CancelBtn);
        });
        auto* form = new TLocationFilterForm(&ui::Application(), connection_);
        EXPECT_EQ(form->ShowModal(), answer);
        ui::TComponent::Free(form);
        Responder().VerifyAndClear();
        EXPECT_EQ(connection_->GetSearchFilters()->HasLocationFilter(), answer == ui::mrOk);
    }
    // The untouched dialog filters by the location's code, 10000, and not by the name shown in the
    // list. The query has a single term because one location was selected.
    EXPECT_EQ(opac_test::Pqf(connection_->GetSearchFilters()->BuildLocationNode().get()), "@attr 1=8999 10000");
}

TEST_F(NarrowingLoopbackTest, AOneDayCreateDateRangeFindsTheTitlesEnteredThatDay)
{
    const int all = KeywordHits(server::kGeneratedKeyword, false);
    // Ensures that the unfiltered search finds every generated title, so that equality with this
    // count below means the date range lost none.
    ASSERT_EQ(all, server::kGeneratedRecordCount);
    // The generated titles were all entered on 15 December 2006.
    const auto range = [this](TDateTime begin, TDateTime end) {
        SetFilters([=](TOPACFilterForm& form) {
            TRecordCreateModifyFiltersFrame& frame = *form.RecordCreateModifyFiltersFrame;
            frame.UseCreateDateCheckbox->SetChecked(true);
            frame.CreateDateBegin->SetDate(begin);
            frame.CreateDateEnd->SetDate(end);
        });
    };
    // Begin and end are the same day, so the titles are found only if both ends of the range count
    // as part of it; an end that was left out would give 0.
    range(EncodeDate(2006, 12, 15), EncodeDate(2006, 12, 15));
    EXPECT_EQ(KeywordHits(server::kGeneratedKeyword, true), all);
    // Starts one day after the titles were entered, so a range that reached back even a day would
    // find them. The expected 0 also shows that a search was run, since KeywordHits returns -1
    // when none was handed over.
    range(EncodeDate(2006, 12, 16), EncodeDate(2007, 1, 31));
    EXPECT_EQ(KeywordHits(server::kGeneratedKeyword, true), 0);
}

TEST_F(NarrowingLoopbackTest, RefiningAResultSetShrinksIt)
{
    TAPISearchPtr taken{nullptr, ReleaseSearch};
    // Stays in place for both searches of this test: the first fills taken, the move into Create
    // empties it, and the refine dialog fills it again. TearDown removes it.
    SetSearchHandOver([&](TAPISearchPtr search, bool) { taken = std::move(search); });
    StartKeywordSearch(*connection_, session_->Keyword("recording"));
    ASSERT_TRUE(taken);
    auto original = TTitlesSearchManager::Create(std::move(taken), false, -1);
    original->ShowResults(false);
    const int all = original->GetCount();
    // At least 2 hits are needed, since the refined set must be smaller and yet not empty: with 1
    // hit no count could meet both checks at the end.
    ASSERT_GT(all, 1);

    auto* form = new TRefineSearchForm(&ui::Application());
    form->SetConnection(connection_);
    // The form is told which search it refines, by query text and by result set name, before it
    // prepares itself for the connection.
    form->SetOriginalSearch(original->GetQueryText());
    form->SetResultSetName(original->GetResultSetName());
    form->PrepareForConnection();
    form->FirstTermEdit->SetText("verdi");
    Click(form->SearchBtn);
    ASSERT_TRUE(taken);
    // The refined search has already been handed over to taken, so the dialog can go before the
    // results are fetched.
    ui::TComponent::Free(form);
    auto refined = TTitlesSearchManager::Create(std::move(taken), false, -1);
    refined->ShowResults(false);
    EXPECT_GT(refined->GetCount(), 0);
    EXPECT_LT(refined->GetCount(), all);
}

TEST_F(NarrowingLoopbackTest, ASubjectLinkBrowsesAndABibIdLinkOpensItsRecord)
{
    TOPACSearchLink subject;
    // With a term and an attribute but no link type, the link opens a browse list at the term; the
    // record link below sets a type and leads to a record view instead.
    subject.SetTerm("Opera");
    subject.SetUseAttribute("21");
    subject.Execute(connection_);
    ASSERT_FALSE(windows_->Calls.empty());
    EXPECT_EQ(windows_->Calls.back(), "OpenBrowse Opera 21");

    // Emptied so that the check for a call after the second link can't be met by the one from the
    // first.
    windows_->Calls.clear();
    TOPACSearchLink record;
    record.SetTerm("ocm3");
    record.SetUseAttribute("12101");
    record.SetLinkType("CN");
    record.Execute(connection_);
    ASSERT_FALSE(windows_->Calls.empty());
    EXPECT_EQ(windows_->Calls.back(), "ShowRecordView 1");
    ASSERT_NE(windows_->Manager, nullptr);
    EXPECT_EQ(windows_->Manager->GetCount(), 1);
}

// Stands in for the note editor and writes down the kind of note and the id it was asked for. The
// record passed along is ignored, so a null one does no harm here.
class TRecordingNoteEditor : public INoteEditorManager {
public:
    void CreateItemNoteRecord(TMARCRec*, int itemId) override { Calls.push_back("item " + std::to_string(itemId)); }
    void CreateHoldingsNoteRecord(TMARCRec*, int holdingsId) override
    {
        Calls.push_back("holdings " + std::to_string(holdingsId));
    }
    std::vector<std::string> Calls;
};

TEST_F(NarrowingLoopbackTest, NotesAreShownOrOpenedNewOrReportedMissing)
{
    auto editor = std::make_shared<TRecordingNoteEditor>();
    SetNoteEditorManager(editor);
    // Both searches find notes, so they are shown and the editor is left alone, as its list of
    // calls confirms at the end of the test.
    TNotesSearchManager::CreateForItem(connection_, nullptr, false, 1)->ShowResults(true);
    TNotesSearchManager::CreateForHoldings(connection_, nullptr, false, 1)->ShowResults(true);
    EXPECT_EQ(windows_->Calls, (std::vector<std::string>{"ShowNoteRecord item 1", "ShowNoteRecord holdings -1"}));

    // Found again from the note at hand.
    TMARCRec* note = windows_->Manager->GetMARCRecord(1);
    ASSERT_NE(note, nullptr);
    windows_->Calls.clear();
    TNotesSearchManager::CreateForNote(connection_, *note)->ShowResults(true);
    EXPECT_EQ(windows_->Calls, (std::vector<std::string>{"ShowNoteRecord holdings -1"}));

    windows_->Calls.clear();
    // The third argument decides what happens when no note is found: with false the user is told
    // so, with true the editor is opened for a new note. The id 424242 has no notes, so both ways
    // are taken, and no note window may open in either.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "There are no existing notes for this record.");
    TNotesSearchManager::CreateForItem(connection_, nullptr, false, 424242)->ShowResults(true);
    Responder().VerifyAndClear();
    TNotesSearchManager::CreateForHoldings(connection_, nullptr, true, 424242)->ShowResults(true);
    EXPECT_TRUE(windows_->Calls.empty());
    EXPECT_EQ(editor->Calls, (std::vector<std::string>{"holdings 424242"}));
    // The editor is registered for the whole program and not just for this test, so it is taken
    // out again.
    SetNoteEditorManager(nullptr);
}

// Compares addresses and never looks into the form, so it may be asked about a form that has
// already been freed, as the last test does after its window closes.
bool IsOpenForm(const ui::TForm* form)
{
    for (ui::TForm* open : ui::Screen().GetForms())
        if (open == form) return true;
    return false;
}

// The demo's discovery address is a tree parameter of one text, as the
// server sends it at login: the saved-list window reads it whole.
TEST_F(NarrowingLoopbackTest, TheDiscoveryAddressOfTheDemoParametersIsReadWhole)
{
    connection_->RequestParameters(0, {145});
    EXPECT_EQ(TTramuURL::GetBaseURL(connection_), "http://localhost:2101/");
    // The base address ends in a slash and the path is added without doubling it; the spaces of
    // the list's name become plus signs.
    EXPECT_EQ(TSavedListSearchForm::ListURL(TTramuURL::GetBaseURL(connection_), "New books spine labels"),
              "http://localhost:2101/service/savedList?name=New+books+spine+labels");
}

TEST_F(NarrowingLoopbackTest, ASavedListFetchedOverTlsPrintsItsSpineLabels)
{
    net_test::TTempDir dir;
    const net_test::TPki pki = net_test::MakePki(dir);
    server::TSavedListService service;
    service.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/saved-lists.txt");
    // Port 0 lets the system choose a free port, so runs don't collide. The real number is known
    // only after the start, which is why the address parameter is stored later.
    service.Start("127.0.0.1", 0, pki.localhostCert, pki.localhostKey);
    // The service's certificate is signed by an authority made for this test, so the shared TLS
    // handler has to be told to accept that authority before the first fetch.
    GetSharedTLSHandler()->SetCAFile(pki.caCert);
    // Replaces the discovery address with the service's own. It names localhost, as the
    // certificate does, although the service listens on 127.0.0.1.
    connection_->StoreParameters(tp::OverTheWire(tp::Payload(
        pkGeneral, {tp::Scalar(145, "https://localhost:" + std::to_string(service.GetPort()))})));
    const std::string labels = dir.File("spine.lbl");
    std::ofstream(labels) << "label template\n";
    TCatalogingRegistryInterface().SetSpineLabelTemplate(labels);
    auto actions = std::make_shared<opac_test::TRecordingSavedListActions>();
    SetSavedListActions(actions);

    // Shown without being modal and not freed by the test: the form closes itself once a list has
    // been found.
    auto* form = new TSavedListSearchForm(&ui::Application());
    form->SetConnection(connection_);
    form->SetListKind(0);
    form->Show();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Sorry, the list was not found.");
    form->SavedListNameEdit->SetText("No such list");
    Click(form->OKButton);
    Responder().VerifyAndClear();
    // Closing may be carried out by a queued event, so pending events are run first; otherwise the
    // window could look open although it was about to close.
    ProcessEvents();
    EXPECT_TRUE(IsOpenForm(form));
    EXPECT_TRUE(actions->Calls.empty());

    form->SavedListNameEdit->SetText("New books spine labels");
    Click(form->OKButton);
    ProcessEvents();
    EXPECT_FALSE(IsOpenForm(form));
    // One call carries the template's path and all three items of the list. As the failed attempt
    // recorded nothing, this is the only entry.
    EXPECT_EQ(actions->Calls,
              (std::vector<std::string>{"item labels " + labels + " 31000000000011x2 31000000000029x1 31000000000037x1"}));

    SetSavedListActions(nullptr);
    // The handler is shared with later tests, and the authority's file lives in a directory made
    // just for this one.
    GetSharedTLSHandler()->SetCAFile("");
    service.Stop();
}

}  // namespace
}  // namespace halvex
