// The View Record window's menus over the stand-in server: the three menus
// in their order with what the demo library hides (and what a registration
// office sees), the authority headings taken into the editor, the
// registration office's commands, the archive's
// creation commands by level, the Holdings tab's buttons and dragging the
// record out (a manifestation as its combined version, an expression as
// nothing).

#include <gtest/gtest.h>

#include "client/cat/editor/archive_records_form.h"
#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/cat/fields/task_package_reader.h"
#include "client/cat/items/item_search_form.h"
#include "client/shell/connection_configuration.h"
#include "client/protocol/records/marc_tag.h"
#include "client/cat/items/item_record.h"
#include "client/cat/serials_holdings_notes_form.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/opac/headings/heading_manager_test_support.h"
#include "client/opac/headings/heading_seams.h"
#include "client/parameters/current_connection.h"
#include "client/opac/record_view/record_view_commands.h"
#include "client/opac/record_view/record_view_loopback_test_support.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "components/halvex_grid.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/drag.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/serials/archive_records.h"
#include "server/catalogue/authority_store.h"
#include "server/iso_record.h"
#include "server/catalogue/linked_records.h"
#include "server/catalogue/opac_record_extras.h"
#include "server/catalogue/title_states.h"

namespace halvex {
namespace {

// Exercises the window's menus and commands against an in-process catalogue, with small recording
// classes in place of the services the commands call. Each recording class turns a call into a
// short string, and the tests compare the list of strings with what the commands should have
// caused. The fixture seeds its records once for a suite and installs new recorders for each test.
// Two derived fixtures load other library parameters before a window is opened, because the window
// reads them when it is created. Most tests open a record by number, run actions or click
// controls, and then check the recorded calls, the visible entries or the windows on screen.
class TFakeHeadingManager : public IBibHeadingManager {
public:
    bool HasEditor() override { return Editor; }
    bool CanReplaceHeading() override { return Replaceable; }
    void AddAuthority(const TMARCRec& record, bool subjectUse) override
    {
        // Writes "subject " only when the flag is set, so a plain "add " in an expectation also
        // proves that the heading was not sent for subject use.
        Calls.push_back(std::string("add ") + (subjectUse ? "subject " : "") + Heading(record));
    }
    void ReplaceHeading(const TMARCRec& record) override { Calls.push_back("replace " + Heading(record)); }
    // Identifies a record by the data of its first field 100, or by "?" when it has none.
    // Comparing text rather than pointers matters, since the form passes a copy.
    static std::string Heading(const TMARCRec& record)
    {
        const TMARCTag* tag = record.FindTag(100, 0);
        return tag ? tag->GetData() : "?";
    }
    // Set by the tests to stand for an open editor and for one in which a heading can be replaced.
    // The form's predicates read them on every update.
    bool Editor = false, Replaceable = false;
    std::vector<std::string> Calls;
};

class TFakeRegistrationOffice : public IRegistrationOfficeService {
public:
    void HoldPublisherForLabels(const TMARCRec&) override { Calls.push_back("hold publisher"); }
    void ClearPublisherLabels() override { Calls.push_back("clear labels"); }
    void OpenLetter(TRegistrationLetter letter, TConnection*, int64_t number) override
    {
        // The letter is logged as the number of its enumerator, followed by the record number, as
        // in "letter 1 " and the title's id for undelivered books.
        Calls.push_back("letter " + std::to_string(static_cast<int>(letter)) + " " + std::to_string(number));
    }
    void AddToLetter(TRegistrationLetter letter, TConnection*, const std::vector<std::string>& line) override
    {
        // Logs only how many columns a line has; the text itself goes into Lines. The timestamp in
        // a book line therefore never has to match.
        Calls.push_back("line " + std::to_string(static_cast<int>(letter)) + " " + std::to_string(line.size()));
        Lines.push_back(line);
    }
    std::vector<std::string> Calls;
    std::vector<std::vector<std::string>> Lines;
};

class TStackRequests : public IRecordRequestService {
public:
    // Only the stack request search is recorded. The other members do nothing, because the tests
    // here do not look at them.
    bool CheckPlaceResponse(TXarHRLPResponse&, const std::string&) override { return false; }
    void ShowItemRequests(TConnection*, const std::string&) override {}
    void ShowBibRequests(TConnection*, int32_t) override {}
    TAgencyPrerequisites LoadAgencyPrerequisites(TConnection*, const std::string&) override { return {}; }
    void ShowAgencyRequest(ui::TComponent*, TConnection*, const TAgencyRequestStart&) override {}
    void ShowStackRequestSearch(TConnection*, const std::string& id) override { Calls.push_back("stack " + id); }
    void ShowItemBookings(TConnection*, const std::string&) override {}
    std::vector<std::string> Calls;
};

// The shown entries of a menu, "-" for a separator, with "(off)" after a disabled one.
std::vector<std::string> Shown(ui::TMenuItem* menu)
{
    // Runs the actions' update handlers first. Without this the enabled states would be those left
    // by an earlier record or selection.
    ui::UpdateMenuActions(menu);
    std::vector<std::string> shown;
    for (int i = 0; i < menu->GetCount(); ++i) {
        ui::TMenuItem* item = menu->GetItem(i);
        // Hidden separators are skipped like hidden entries, so a line that stays behind when its
        // group is hidden shows up in the result as an extra "-".
        if (!item->GetVisible()) continue;
        if (item->IsLine()) {
            shown.push_back("-");
            continue;
        }
        // The hotkey mark is removed, so "&Notes" is compared as "Notes".
        shown.push_back(ui::StripHotkey(item->GetCaption()) + (item->GetEnabled() ? "" : " (off)"));
    }
    return shown;
}

class RecordViewMenusTest : public opac_test::TRecordViewLoopbackTest {
protected:
    // Runs once for a suite and fills the static numbers below. A derived fixture calls it from
    // its own version, so each suite gets its own server and records.
    static void SetUpTestSuite()
    {
        StartServer(false);
        server::TCatalogue& catalogue = server_->Catalogue();
        viewTitle_ = server::AddDemoRecordViewTitles(catalogue);
        work_ = server::AddDemoLinkedRecords(catalogue).first;
        server::TIsoRecord authority;
        authority.Leader = "00000nz  a2200000n  4500";
        authority.Fields.push_back({"008", "061215n| azannaabn          |a aaa      "});
        authority.Fields.push_back({"100", server::DataField("1 ", {{'a', "Lindqvist, Maria,"}, {'d', "1961-"}})});
        // Loading does not return the new number here, so it is read back as the last of the
        // catalogue's authority records. Another authority loaded in between would change which
        // one the tests use.
        catalogue.LoadRecords(server::BuildIso(authority));
        authority_ = server::AuthorityRecords(catalogue).back().first;
        // An archive's accession, from which a reel's record is made.
        server::TIsoRecord accession;
        accession.Leader = "00000ngm a2200000 a 4500";
        accession.Fields.push_back({"245", server::DataField("00", {{'a', "Harbour films, accession 1"}})});
        accession.Fields.push_back({"351", server::DataField("  ", {{'c', "Accession level."}})});
        // Storing under -1 creates a new record and returns the number given to it.
        accession_ = catalogue.StoreRecord(-1, server::BuildIso(accession));
        stateTitle_ = server::AddDemoStateTitle(catalogue);
        // State 2 is the value the form treats as the error state when ISBN letters are requested.
        server::SetTitleRecordState(catalogue, stateTitle_, 2, "alice");
    }
    void SetUp() override
    {
        TRecordViewLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
        InstallTaskPackageRecordReader();
        // The window reads the library's switches from the connection current at its creation.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        // The recorders are installed globally, so they must be in place before a command runs and
        // be taken out again in TearDown.
        SetBibHeadingManager(headings_);
        SetRegistrationOfficeService(office_);
        SetRecordRequestService(requests_);
    }
    void TearDown() override
    {
        // The window goes first, while the services, the record classes and the connection
        // provider it may use are still installed. The base class repeats the check and closes the
        // connection side last.
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        for (ui::TForm* window : ui::Screen().GetForms())
            if (dynamic_cast<TSerialsHoldingsNotesForm*>(window)) ui::TComponent::Free(window);
        // Removes the global registrations made in SetUp, so that no later test reaches a recorder
        // that belonged to this one.
        SetRecordRequestService(nullptr);
        SetRegistrationOfficeService(nullptr);
        SetBibHeadingManager(nullptr);
        SetTaskPackageRecordReader(nullptr);
        SetCurrentConnectionProvider(nullptr);
        UninstallItemRecordClass();
        TRecordViewLoopbackTest::TearDown();
    }
    // The title on its Holdings tab, no holdings row selected.
    TOPACRecordViewForm* OpenOnHoldings(int64_t id)
    {
        TOPACRecordViewForm* form = Open(id);
        // The page is changed only if the title has a Holdings tab. Tests that depend on it assert
        // the active page right after the call.
        if (form->VisiblePages()[rvpHoldings]) form->RecordViewPage->SetActivePageIndex(rvpHoldings);
        for (int i = 0; i < form->HoldingsListBox->GetItems().GetCount(); ++i)
            form->HoldingsListBox->GetItems().GetItem(i)->SetSelected(false);
        return form;
    }
    static bool Enabled(ui::TAction* action)
    {
        // Runs the action's update handler before reading the state, as an open menu would.
        action->Update();
        return action->GetEnabled();
    }

    // Shared by all tests of a suite and filled in SetUpTestSuite, so tests must not delete these
    // records.
    static inline int64_t viewTitle_ = 0, work_ = 0, authority_ = 0, stateTitle_ = 0, accession_ = 0;
    // The recorders belong to the test object, so each test starts with empty call lists.
    std::shared_ptr<TFakeHeadingManager> headings_ = std::make_shared<TFakeHeadingManager>();
    std::shared_ptr<TFakeRegistrationOffice> office_ = std::make_shared<TFakeRegistrationOffice>();
    std::shared_ptr<TStackRequests> requests_ = std::make_shared<TStackRequests>();
};

TEST_F(RecordViewMenusTest, TheMenusListTheirEntriesInOrderWithoutWhatTheLibraryDoesNotUse)
{
    // The demo library: stack requests on, no customer database, no registration office.
    TOPACRecordViewForm* form = Open(viewTitle_);
    // The Full page is made active on purpose. "Notes" is still expected to be enabled below,
    // because its condition asks whether the Holdings tab is visible, not whether it is the
    // current one.
    form->RecordViewPage->SetActivePageIndex(rvpFull);
    EXPECT_FALSE(form->GetRegistrationOfficeMode());
    // The complete list is compared rather than single entries, so a changed order, a missing
    // separator or a wrong enabled state makes the test fail. An intended change to ArrangeMenus
    // has to be repeated here.
    const std::vector<std::string> menu{
        "Patron Activity (off)", "-", "Add Symbol...", "Delete Symbol...", "-", "Item Bookings (off)", "Bib Requests",
        "-", "Hold Bib for Merge", "Merge Bib and Related Records (off)", "Release Bib (off)", "-",
        "Hold Item(s) for Relink", "Relink Item(s) (off)", "Release Item(s) (off)", "-", "Create Holdings Record",
        "Create Holdings from Workform", "Create Expression Record (off)", "Create Manifestation Record (off)",
        "Create Analytic Record", "Create Authority Record(s)...", "-", "Insert Child Record (off)",
        "Create Child Record", "Add Child Level (off)", "Remove Child Level (off)", "-", "Notes", "-",
        "Reserve List (off)", "-", "Hold Holding(s) for Relink (off)", "Relink Holding(s) (off)",
        "Release Holding(s) (off)", "-", "Copy", "-", "Add to Purchase Order"};
    EXPECT_EQ(Shown(form->ViewRecordMenu), menu);
    // Book and AV groups need the group editor; no bulk check-in, no undelivered letters.
    const std::vector<std::string> popup{
        "What's This?", "-", "Print...", "Print Tree... (off)", "Save...", "E-mail...", "-",
        "Patron Activity (off)", "-", "Add Symbol...", "Delete Symbol...", "-", "Item Bookings (off)",
        "Bib Requests", "-", "Hold Bib for Merge", "Merge Bib and Related Records (off)", "Release Bib (off)", "-",
        "Hold Item(s) for Relink", "Relink Item(s) (off)", "Release Item(s) (off)", "-", "Create Holdings Record",
        "Create Holdings from Workform", "Create Expression Record (off)", "Create Expression from Workform (off)",
        "Create Manifestation Record (off)", "Create Manifestation from Workform (off)", "Create Analytic Record",
        "Create Authority Record(s)...", "Create Reel Bib (off)", "Create Reel Holdings (off)",
        "Create Title Bib (off)", "Create Viewing Reel Holdings (off)", "Save Copy to Database", "-",
        "Create Group", "-", "Insert Child Record (off)", "Create Child Record", "Add Child Level (off)",
        "Remove Child Level (off)", "-", "Show Reverse FRBR (off)", "Show Normal FRBR (off)", "-", "Notes", "-",
        "Reserve List (off)", "-", "Replace Record in Editor (off)", "-", "Change Order (off)",
        "Change Item Order (off)", "-", "View Item Stack Requests", "View Bib Stack Requests", "-",
        "Hold Holding(s) for Relink (off)", "Relink Holding(s) (off)", "Release Holding(s) (off)", "-",
        "Add Digital Content", "-", "Copy"};
    // Opening the menu is not needed: Shown works on the item tree under the popup.
    EXPECT_EQ(Shown(form->RecordViewPopup->GetItems()), popup);

    // The same shared window now shows an authority, so the popup is checked with the states that
    // belong to the new record.
    form = Open(authority_);
    ASSERT_TRUE(form->GetCurrentMARCRecord()->IsAuthority());
    // "Copy" is followed directly by "Add Authority" because Separator4 belongs to the office's
    // items and is hidden here.
    const std::vector<std::string> authority{"What's This?", "-", "Print...", "Save...", "E-mail...", "-",
                                             "Save Copy to Database", "-", "Copy", "Add Authority (off)",
                                             "Replace Heading In Editor (off)", "-", "Generate ISBN Letters",
                                             "Generate Reminder Letter", "Generate Undelivered Book Reminder",
                                             "Generate Undelivered Periodical Reminder"};
    EXPECT_EQ(Shown(form->AuthorityPopup->GetItems()), authority);
    // A registration office sees the prefix and label entries as well.
    for (ui::TMenuItem* item : form->RegistrationOfficeMenuItems()) EXPECT_FALSE(item->GetVisible()) << item->GetName();
}

// A library without stack requests and with the customer database.
class RecordViewCustomerMenusTest : public RecordViewMenusTest {
protected:
    static void SetUpTestSuite()
    {
        RecordViewMenusTest::SetUpTestSuite();
        // Turns parameter 74 off and 156 on, the two that ApplyMenuVisibility reads. It has to
        // happen before the first window is opened.
        server_->Parameters().LoadText("0 74 tree 0\n0 156 tree 1", "test");
    }
};

TEST_F(RecordViewCustomerMenusTest, StackRequestsGoAndBulkCheckInComes)
{
    TOPACRecordViewForm* form = Open(viewTitle_);
    std::vector<std::string> shown = Shown(form->RecordViewPopup->GetItems());
    const auto has = [&shown](const char* caption) {
        return std::find(shown.begin(), shown.end(), caption) != shown.end();
    };
    EXPECT_FALSE(has("View Item Stack Requests"));
    EXPECT_FALSE(has("View Bib Stack Requests"));
    // The separator has no caption to look for, so its own visibility is checked. Left visible, it
    // would stand beside the next line.
    EXPECT_FALSE(form->N5->GetVisible());
    EXPECT_TRUE(has("Bulk Serials Check-in"));
    // The entry and its separator follow the holdings relink entries.
    const auto bulk = std::find(shown.begin(), shown.end(), "Bulk Serials Check-in");
    // Looks backwards from the entry: first its separator, then the last of the holdings relink
    // entries.
    EXPECT_EQ(*(bulk - 1), "-");
    EXPECT_EQ(*(bulk - 2), "Release Holding(s) (off)");
}

TEST_F(RecordViewMenusTest, AnAuthorityGoesToTheEditorAsACopyWhenTheEditorCanTakeIt)
{
    // Each row gives the manager's two answers and the expected state of both commands. With an
    // editor that cannot replace a heading, for instance, adding is enabled and replacing is not.
    // In the first row no title editor is open either, so both are off.
    const struct {
        bool Editor, Replaceable, Add, Replace;
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    TOPACRecordViewForm* form = Open(authority_);
    // The window is opened once and only the recorder's answers change, which shows that the
    // actions ask again on each update.
    for (const auto& c : cases) {
        headings_->Editor = c.Editor;
        headings_->Replaceable = c.Replaceable;
        EXPECT_EQ(Enabled(form->AddAuthorityAction), c.Add) << c.Editor << c.Replaceable;
        EXPECT_EQ(Enabled(form->ReplaceHeadingAction), c.Replace) << c.Editor << c.Replaceable;
    }
    // Runs with the answers of the last row, where both commands are allowed.
    form->AddAuthorityAction->Execute();
    form->ReplaceHeadingAction->Execute();
    const std::string heading = TFakeHeadingManager::Heading(*form->GetCurrentMARCRecord());
    // Expects exactly one call from each command, in the order they were run and with the heading
    // of the shown record.
    EXPECT_EQ(headings_->Calls, (std::vector<std::string>{"add " + heading, "replace " + heading}));
    // A bibliographic record is no heading.
    form = Open(viewTitle_);
    // The recorder still reports an editor that can take and replace headings, so it is the kind
    // of record alone that disables the commands here.
    EXPECT_FALSE(Enabled(form->AddAuthorityAction));
    EXPECT_FALSE(Enabled(form->ReplaceHeadingAction));
}

TEST_F(RecordViewMenusTest, WithoutAMARCEditorAnAuthorityGoesToTheOpenTitleEditor)
{
    TOPACRecordViewForm* form = Open(authority_);
    headings_->Editor = false;
    // With neither a MARC editor nor a title window there is nowhere for the heading to go.
    EXPECT_FALSE(Enabled(form->AddAuthorityAction));
    // Creating this object is enough to make it the open title editor, as the next check shows. It
    // must therefore be declared after the check above, and it lasts until the end of the test.
    opac_test::TRecordingTitleEditor title;
    EXPECT_TRUE(Enabled(form->AddAuthorityAction));
    form->AddAuthorityAction->Execute();
    // A search of the catalogue for the authority itself, as MARC: the
    // heading is added, nothing replaced.
    EXPECT_EQ(title.Calls, (std::vector<std::string>{"mode add", "search DEFAULT 1.2.840.10003.5.10"}));
    // The MARC editor's manager must not be called on this path.
    EXPECT_TRUE(headings_->Calls.empty());
}

TEST_F(RecordViewMenusTest, TheRegistrationOfficeCommandsReachTheirWindows)
{
    TOPACRecordViewForm* form = Open(viewTitle_);
    const std::string id = std::to_string(viewTitle_);
    // The same question is expected twice, answered No and then Yes. Only the second answer may
    // clear the file, which is why a single "clear labels" appears in the calls below.
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation,
                              "Are you sure you want to clear the publisher address file?");
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation,
                              "Are you sure you want to clear the publisher address file?");
    form->RunRegistrationCommand(TOPACRecordViewForm::kClearPublisherLabels);
    form->RunRegistrationCommand(TOPACRecordViewForm::kClearPublisherLabels);
    Responder().VerifyAndClear();
    // Calls the command method directly, so this part tests what the commands do and not whether
    // their entries are enabled.
    for (int command : {TOPACRecordViewForm::kHoldPublisher, TOPACRecordViewForm::kGenerateReminder,
                        TOPACRecordViewForm::kGenerateUndeliveredBook,
                        TOPACRecordViewForm::kGenerateUndeliveredPeriodical,
                        TOPACRecordViewForm::kAddToUndeliveredBook, TOPACRecordViewForm::kAddToUndeliveredPeriodical})
        form->RunRegistrationCommand(command);
    EXPECT_EQ(office_->Calls, (std::vector<std::string>{"clear labels", "hold publisher", "letter 0 " + id,
                                                         "letter 1 " + id, "letter 2 " + id, "line 1 4",
                                                         "line 2 2"}));
    // Checks that the title is the first column of the book line.
    EXPECT_EQ(office_->Lines[0][0], TMARCGeneralAdapter::GetTitle(form->GetCurrentMARCRecord(), false));
    EXPECT_TRUE(Enabled(form->RegistrationActions[TOPACRecordViewForm::kAddToUndeliveredBook]));

    // A title in the error state gets no ISBN letters.
    form = Open(stateTitle_);
    // Makes sure that the state stored on the server has reached the form. Otherwise the message
    // expected below could fail to appear for a different reason.
    ASSERT_EQ(form->GetSpecialState(), 2);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "ISBN letters cannot be generated for records in error state.");
    // No prefix window is installed in this fixture; the command has to stop at the message before
    // it would need one.
    form->RunRegistrationCommand(TOPACRecordViewForm::kGenerateISBNLetters);
    Responder().VerifyAndClear();
    // An authority is no title for the undelivered letters.
    form = Open(authority_);
    // A record is shown, so the update handler does set the state, and it turns the entry off
    // because the record is not bibliographic.
    EXPECT_FALSE(Enabled(form->RegistrationActions[TOPACRecordViewForm::kAddToUndeliveredBook]));
}

TEST_F(RecordViewMenusTest, WhatsThisShowsTheHelpOfTheControlThePopupWasOpenedOn)
{
    auto* module = ui::Create<TGeneralDataModule>(&ui::Application());
    // The form reaches the module through this global pointer; while it is null, "What's This?"
    // does nothing.
    GeneralDataModule = module;
    std::vector<std::intptr_t> contexts;
    // Takes the place of the help system: it notes the requested context and, by clearing
    // callHelp, keeps a help window from opening.
    ui::Application().OnHelp = [&contexts](unsigned, std::intptr_t data, bool& callHelp) {
        contexts.push_back(data);
        callHelp = false;
        return true;
    };
    TOPACRecordViewForm* form = Open(viewTitle_);
    // Two different numbers, so the result shows which control the help was asked for.
    form->FullGrid->SetHelpContext(4711);
    // Names the control the popup belongs to, which is normally set when the user opens it. The
    // test clicks the item without opening the popup.
    form->RecordViewPopup->SetPopupComponent(form->FullGrid);
    form->RecordViewWhatsThisItem->Click();
    form = Open(authority_);
    form->MARCTree->SetHelpContext(4712);
    form->AuthorityPopup->SetPopupComponent(form->MARCTree);
    form->AuthorityWhatsThisItem->Click();
    // The handler refers to a local variable, so it has to be removed before the test ends. The
    // global pointer is cleared before the module is freed, so it never points to a deleted
    // object.
    ui::Application().OnHelp = nullptr;
    GeneralDataModule = nullptr;
    ui::TComponent::Free(module);
    EXPECT_EQ(contexts, (std::vector<std::intptr_t>{4711, 4712}));
}

// Tests the rule as a plain function of level and number of holdings, so it needs neither a server
// nor a window.
TEST(RecordViewArchiveTest, TheArchiveCommandsFollowTheLevelOfTheOrganisation)
{
    // The two "Reel level." rows differ only in the holdings count: going from 0 to 1 turns off
    // reel holdings and leaves the title record allowed. A missing field 351 and an unknown level
    // allow nothing.
    const struct {
        const char* Level;  // the text of 351, nullptr for none
        int Holdings;
        bool ReelBib, ReelHoldings, TitleBib, ViewingReelHoldings;
    } cases[] = {
        {nullptr, 0, false, false, false, false},
        {"Accession level.", 0, true, false, false, false},
        {"Reel level.", 0, false, true, true, false},
        {"Reel level.", 1, false, false, true, false},
        {"Title level.", 0, false, false, false, true},
        {"Collection level.", 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000ngm a2200000 a 4500");
        // Without a level the field is left out entirely, which differs from a field with empty
        // text.
        if (c.Level)
            record->AppendTag("351", "  ", std::string(1, record->GetSubfieldDelimiter()) + "c" + c.Level);
        const std::string what = std::string(c.Level ? c.Level : "none") + " " + std::to_string(c.Holdings);
        EXPECT_EQ(ArchiveCreationAllowed(TArchiveCreation::ReelBib, record.get(), c.Holdings), c.ReelBib) << what;
        EXPECT_EQ(ArchiveCreationAllowed(TArchiveCreation::ReelHoldings, record.get(), c.Holdings), c.ReelHoldings)
            << what;
        EXPECT_EQ(ArchiveCreationAllowed(TArchiveCreation::TitleBib, record.get(), c.Holdings), c.TitleBib) << what;
        EXPECT_EQ(ArchiveCreationAllowed(TArchiveCreation::ViewingReelHoldings, record.get(), c.Holdings),
                  c.ViewingReelHoldings)
            << what;
    }
    // The form passes its current record, which is null while nothing is shown, so null must be
    // answered with false.
    EXPECT_FALSE(ArchiveCreationAllowed(TArchiveCreation::ReelBib, nullptr, 0));
}

// The archive's editors, as the record view starts them.
class TRecordingArchive : public IArchiveRecordService {
public:
    void Create(TArchiveCreation kind, TConnection*, const TMARCRec& record) override
    {
        // Logs the kind as the number of its enumerator, followed by the control number of the
        // record it was started from.
        Calls.push_back(std::to_string(static_cast<int>(kind)) + " " + TMARCGeneralAdapter::GetControlNumber(&record));
    }
    std::vector<std::string> Calls;
};

TEST_F(RecordViewMenusTest, AnAccessionStartsAReelsRecordAndViewArchiveShowsTheTitlesVersions)
{
    auto archive = std::make_shared<TRecordingArchive>();
    // Replaces the archive service globally for this test only; it is taken out again as soon as
    // the commands have run.
    SetArchiveRecordService(archive);
    TOPACRecordViewForm* form = Open(accession_);
    // Only the reel bib comes from an accession; the others stay off and do nothing.
    for (ui::TAction* a : form->ArchiveActions) a->Execute();
    SetArchiveRecordService(nullptr);
    EXPECT_EQ(archive->Calls, std::vector<std::string>{std::to_string(static_cast<int>(TArchiveCreation::ReelBib)) +
                                                       " " + std::to_string(accession_)});

    // A version of the title kept when it was last replaced.
    server::ArchiveTitle(server_->Catalogue(), viewTitle_, "alice");
    form = Open(viewTitle_);
    ASSERT_TRUE(form->ViewArchiveButton->GetEnabled());
    form->ViewArchiveButton->Click();
    TOPACViewArchiveRecordsForm* versions = nullptr;
    // The assignment in the condition is intended: the loop stops at the first window of that
    // type, and if there is none the pointer ends up null and the assertion below fails.
    for (ui::TForm* window : ui::Screen().GetForms())
        if ((versions = dynamic_cast<TOPACViewArchiveRecordsForm*>(window))) break;
    ASSERT_NE(versions, nullptr);
    ASSERT_EQ(versions->GetVersionCount(), 1);
    EXPECT_NE(versions->GetMARCForm(), nullptr);
    // The fixture frees the record window and the notes windows but not this one, so the test does
    // it itself.
    ui::TComponent::Free(versions);
}

TEST_F(RecordViewMenusTest, TheHoldingsTabsButtonsAndNotesOpenTheSelectedHoldingsRecord)
{
    TOPACRecordViewForm* form = OpenOnHoldings(viewTitle_);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpHoldings);
    // The Holdings tab is visible but no row is selected, so this checks the second half of the
    // condition.
    EXPECT_FALSE(Enabled(form->NotesAction));
    // Selection and current item are set separately, as the list keeps them apart: the Notes
    // condition counts selected rows.
    form->HoldingsListBox->GetItems().GetItem(0)->SetSelected(true);
    form->HoldingsListBox->SetItemIndex(0);
    TMARCRec* holdings = form->GetSelectedHoldingsRecord();
    ASSERT_NE(holdings, nullptr);
    // Taken as text now, to be compared later with the number of the copy in the notes window.
    const std::string holdingsId = TMARCGeneralAdapter::GetControlNumber(holdings);
    form->HoldingsViewRecordButton->Click();
    form->HoldingsCheckInButton->Click();
    ASSERT_EQ(windows_->Calls.size(), 2u);
    // The holdings database searched for the one record.
    EXPECT_EQ(windows_->Calls[0], "ShowHoldingsSearch DEFAULT-H HI hits 1");
    // Only the start of the entry is compared: rfind with position 0 can match nowhere but at the
    // beginning.
    EXPECT_EQ(windows_->Calls[1].rfind("ShowSerialsCheckIn title", 0), 0u) << windows_->Calls[1];

    ASSERT_TRUE(Enabled(form->NotesAction));
    // Run twice on purpose. The second run must find the window that is still open and reuse it,
    // so exactly one is counted below.
    form->NotesAction->Execute();
    form->NotesAction->Execute();
    std::vector<TSerialsHoldingsNotesForm*> notes;
    for (ui::TForm* window : ui::Screen().GetForms())
        if (auto* shown = dynamic_cast<TSerialsHoldingsNotesForm*>(window)) notes.push_back(shown);
    // One notes window, holding its own copy of the record.
    ASSERT_EQ(notes.size(), 1u);
    // A different pointer with the same control number shows that the window holds a clone and not
    // the form's own record.
    EXPECT_NE(notes[0]->GetRecord(), holdings);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(notes[0]->GetRecord()), holdingsId);

    form->BibStackRequestsAction->Execute();
    // The title's number is expected, although a holdings row is selected.
    EXPECT_EQ(requests_->Calls, std::vector<std::string>{"stack " + std::to_string(viewTitle_)});
}

TEST_F(RecordViewMenusTest, ADoubleClickOnTheHoldingsViewsTheRecordAndItemSearchAsksForTheTitlesUnits)
{
    TOPACRecordViewForm* form = OpenOnHoldings(viewTitle_);
    ASSERT_EQ(form->RecordViewPage->GetActivePageIndex(), rvpHoldings);
    form->HoldingsListBox->GetItems().GetItem(0)->SetSelected(true);
    form->HoldingsListBox->SetItemIndex(0);
    // An empty handler would throw when called, so it is checked first.
    ASSERT_TRUE(form->HoldingsListBox->OnDblClick);
    form->HoldingsListBox->OnDblClick(form->HoldingsListBox);
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowHoldingsSearch DEFAULT-H HI hits 1"});

    // "Item Search": the title's units, asked modally on the window's connection.
    bool asked = false;
    // The callback runs while the dialog is open, so it has to close it itself; the Cancel click
    // at the end lets the button's handler return.
    Responder().ExpectForm("TItemSearchForm", [&](ui::TForm& shown) {
        auto& search = dynamic_cast<TItemSearchForm&>(shown);
        asked = true;
        EXPECT_EQ(search.GetRecordId(), std::to_string(viewTitle_));
        EXPECT_EQ(search.GetConnection(), connection_);
        EXPECT_EQ(search.GetOwner(), form);
        search.CancelButton->Click();
    });
    form->HoldingsItemSearchButton->Click();
    Responder().VerifyAndClear();
    EXPECT_TRUE(asked);
    // Still only the call from the double click: the item search opened its own dialog and no
    // further search window.
    EXPECT_EQ(windows_->Calls.size(), 1u);
}

// "Create ISBN Prefix" and the ISBN letters: the window of the office, kept
// open, adds its prefixes to the shown record through the adder it was given.
class TRecordingPrefixWindows : public IISBNPrefixWindows {
public:
    // Logs the number and the state it is given, and keeps the adder for later use.
    void ShowCreateISBNPrefixForRecord(TMARCRec& record, IISBNPrefixAdder& adder, int state) override
    {
        Calls.push_back("prefix " + TMARCGeneralAdapter::GetControlNumber(&record) + " state " +
                        std::to_string(state));
        // Only the address is kept. It stays valid as long as the form that owns the adder, so it
        // must not be used after the window is closed.
        Adder = &adder;
    }
    void ShowCreateISBNPrefix(TMARCRec& record) override
    {
        Calls.push_back("letters " + TMARCGeneralAdapter::GetControlNumber(&record));
    }
    std::vector<std::string> Calls;
    IISBNPrefixAdder* Adder = nullptr;
};

// A registration office: MARC flag 0 with the sub-flag 8 (general parameters 48 and 49).
class RecordViewRegistrationOfficeTest : public RecordViewMenusTest {
protected:
    static void SetUpTestSuite()
    {
        RecordViewMenusTest::SetUpTestSuite();
        // Loaded before any window is opened, since the form takes the mode when its menus are
        // arranged.
        server_->Parameters().LoadText("0 48 tree [0]\n0 49 tree [8]", "test");
        // A publisher's authority record, numbered by the server.
        server::TIsoRecord publisher;
        publisher.Leader = "00000nz  a2200000n  4500";
        publisher.Fields.push_back({"008", "061215n| azannaabn          |a aaa      "});
        publisher.Fields.push_back({"110", server::DataField("2 ", {{'a', "Halvex Publishing"}})});
        // The returned number is kept to open the record and later to read it back from the
        // catalogue.
        publisher_ = server_->Catalogue().StoreRecord(-1, server::BuildIso(publisher));
    }
    void SetUp() override
    {
        // The base class comes first, because the flag source below hands out the connection it
        // sets up.
        RecordViewMenusTest::SetUp();
        // As the program does: the mode follows the current connection.
        TMARCFlag::SetCurrentConnectionSource([this] { return MakeMARCFlagConnection(connection_); });
        SetISBNPrefixWindows(prefixes_);
    }
    // Undoes this fixture's two registrations before the base class closes the connection the flag
    // source refers to.
    void TearDown() override
    {
        SetISBNPrefixWindows(nullptr);
        TMARCFlag::SetCurrentConnectionSource(nullptr);
        RecordViewMenusTest::TearDown();
    }
    static inline int64_t publisher_ = 0;
    std::shared_ptr<TRecordingPrefixWindows> prefixes_ = std::make_shared<TRecordingPrefixWindows>();
};

TEST_F(RecordViewRegistrationOfficeTest, TheOfficeSeesItsEntriesAndItsPrefixesReachTheShownRecord)
{
    TOPACRecordViewForm* form = Open(publisher_);
    // If the mode were off, the lists below would fail in many places at once, so this stops the
    // test with a clear cause.
    ASSERT_TRUE(form->GetRegistrationOfficeMode());
    // The office's labels are longer.
    EXPECT_EQ(form->FullGrid->GetColumns()[0]->GetWidth(), 175);
    // Compared with an ordinary library there is a separator after "Copy" and there are three more
    // entries before the letters. The two editor commands are off because the recorder reports no
    // editor.
    const std::vector<std::string> authority{
        "What's This?", "-", "Print...", "Save...", "E-mail...", "-", "Save Copy to Database", "-", "Copy", "-",
        "Add Authority (off)", "Replace Heading In Editor (off)", "-", "Create ISBN Prefix",
        "Hold Publisher for Address Labels", "Clear Publisher Address Labels", "Generate ISBN Letters",
        "Generate Reminder Letter", "Generate Undelivered Book Reminder", "Generate Undelivered Periodical Reminder"};
    EXPECT_EQ(Shown(form->AuthorityPopup->GetItems()), authority);
    for (ui::TMenuItem* item : form->RegistrationOfficeMenuItems()) EXPECT_TRUE(item->GetVisible()) << item->GetName();

    const std::string id = std::to_string(publisher_);
    // Run through the actions this time, which also checks that each position in
    // RegistrationActions holds the command of that number.
    form->RegistrationActions[TOPACRecordViewForm::kCreateISBNPrefix]->Execute();
    form->RegistrationActions[TOPACRecordViewForm::kGenerateISBNLetters]->Execute();
    EXPECT_EQ(prefixes_->Calls, (std::vector<std::string>{"prefix " + id + " state " +
                                                               std::to_string(form->GetSpecialState()),
                                                           "letters " + id}));
    // The prefix window stays open after the command; what it makes later
    // is added to the record and saved.
    ASSERT_NE(prefixes_->Adder, nullptr);
    // Called after the command has returned, as an open prefix window would do it. It fails if the
    // form does not keep its adder alive.
    prefixes_->Adder->AddPrefixes({"978-91-7002"});
    // Read from the server's catalogue and not from the form, so the prefix is found only if the
    // change was saved.
    const std::optional<server::TIsoRecord> stored = server::ParseIso(server_->Catalogue().GetRecord(publisher_));
    ASSERT_TRUE(stored.has_value());
    int prefixes = 0;
    for (const server::TIsoField& field : stored->Fields)
        if (field.Tag == "920" && field.Data.find("\x1f" "a978-91-7002") != std::string::npos) ++prefixes;
    // Exactly one field, so a prefix added twice would be noticed as well.
    EXPECT_EQ(prefixes, 1);

    // A title: the two letter lines under the holdings relink entries.
    form = Open(viewTitle_);
    const std::vector<std::string> shown = Shown(form->RecordViewPopup->GetItems());
    const auto book = std::find(shown.begin(), shown.end(), "Add to Undelivered Book Letter");
    ASSERT_NE(book, shown.end());
    // The two lines before it prove the place of the group: its own separator, preceded by the
    // last holdings relink entry.
    EXPECT_EQ(*(book - 1), "-");
    EXPECT_EQ(*(book - 2), "Release Holding(s) (off)");
    // Makes sure that there is a following entry before it is read on the next line.
    ASSERT_NE(book + 1, shown.end());
    EXPECT_EQ(*(book + 1), "Add to Undelivered Periodical Letter");
}

TEST_F(RecordViewMenusTest, ADragCarriesTheTitleAManifestationAsItsCombinedVersionAndAnExpressionNothing)
{
    // Takes the second child of the work and then that one's first child. Using at makes the test
    // fail with an exception if the demo records change and there are fewer.
    const int64_t expression = server::ChildrenOf(server_->Catalogue(), work_).at(1);
    const int64_t manifestation = server::ChildrenOf(server_->Catalogue(), expression).at(0);
    const struct {
        int64_t Id;
        const char* What;
    } cases[] = {{viewTitle_, "title"}, {manifestation, "combined"}, {expression, "none"}};
    // The cases share one window, so each also shows that the drag before it left nothing behind.
    for (const auto& c : cases) {
        TOPACRecordViewForm* form = Open(c.Id);
        TMARCRec* shown = form->GetCurrentMARCRecord();
        ASSERT_NE(shown, nullptr) << c.What;
        const int threshold = ui::GetDragThreshold();
        form->FullGrid->OnMouseDown(form->FullGrid, ui::TMouseButton::mbLeft, ui::ssLeft, 5, 5);
        // Moves 45 pixels, but with no button held, so distance alone must not start a drag.
        form->FullGrid->OnMouseMove(form->FullGrid, 0, 50, 5);  // no button held
        EXPECT_FALSE(ui::IsDragging()) << c.What;
        // One pixel more than the threshold from the press at x = 5: with a threshold of 4 the
        // pointer goes to 10, a distance of 5.
        form->FullGrid->OnMouseMove(form->FullGrid, ui::ssLeft, 6 + threshold, 5);
        // Expected for the expression too. Its drag does begin, but the object carries no record.
        ASSERT_TRUE(ui::IsDragging()) << c.What;
        TMARCRecordDragObject* object = form->GetDragObject();
        ASSERT_NE(object, nullptr);
        // The form's object and the one the drag system works with must be the same.
        EXPECT_EQ(object, ui::GetDragObject());
        EXPECT_EQ(object->GetControl(), form->FullGrid);
        TMARCRec* carried = object->GetRecord();
        if (std::string(c.What) == "title") {
            // An ordinary title is carried as the shown record itself, without a copy.
            EXPECT_EQ(carried, shown);
        }
        if (std::string(c.What) == "none") {
            EXPECT_EQ(carried, nullptr);
        }
        if (std::string(c.What) == "combined") {
            ASSERT_NE(carried, nullptr);
            // A manifestation is carried as a separate record that no longer counts as FRBR but
            // keeps the control number, so whoever receives it still finds the same title.
            EXPECT_NE(carried, shown);
            EXPECT_TRUE(TFRBRMARCAdapter::IsManifestation(shown));
            EXPECT_FALSE(TFRBRMARCAdapter::IsFRBRRecord(carried));
            EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(carried), TMARCGeneralAdapter::GetControlNumber(shown));
        }
        // Ends the drag at a point off the form. This runs the form's callback, which releases the
        // object; if it stayed set, StartRecordDrag would refuse the next case.
        ui::EndDragAt({-1, -1});
        EXPECT_FALSE(ui::IsDragging());
        EXPECT_EQ(form->GetDragObject(), nullptr) << c.What;
    }
}

}  // namespace
}  // namespace halvex
