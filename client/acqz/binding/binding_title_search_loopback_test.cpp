// Putting titles on a binding list over the stand-in server, as the
// customer's user dora: the insert window's criteria, the titles a list
// already holds, the cost against the petty cash limit, the hand-over to the
// list window and its save; the note sheets of a serial copy; and editing a
// title's copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_insert.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_title_search_form.h"
#include "client/acqz/binding/edit_binding_copies_form.h"
#include "client/acqz/binding/note_sheet_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/shell/window_registry.h"
#include "components/currency_edit.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/language_table.h"
#include "utilities/language/utility_routines.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// The cost test queues this sentence before each recompute that should be refused. The note sheet
// window reports the same limit with a sentence of its own, spelled out in its test, so the two
// are not interchangeable.
constexpr const char* kPettyCashText =
    "Sorry, the selected titles cannot be added to the binding list because the binding cost will exceed the petty "
    "cash limit.";

// The real manager, remembering which criteria the window set.
class TRecordingTitleSearch : public TQelBindingTitleSearchManager {
public:
    using TQelBindingTitleSearchManager::TQelBindingTitleSearchManager;
    // Puts the remembered values back to "not set" as well as clearing the real criteria, so what
    // a test reads afterwards was set since the last Clear.
    void Clear() override
    {
        Vendors = Participants = false;
        Country.reset();
        Material = -1;
        TQelBindingTitleSearchManager::Clear();
    }
    // Each override notes its value and passes the call on, so a search run through this manager
    // still carries the criteria to the server.
    void SetUseVendors(bool on) override
    {
        Vendors = on;
        TQelBindingTitleSearchManager::SetUseVendors(on);
    }
    void SetUseParticipants(bool on) override
    {
        Participants = on;
        TQelBindingTitleSearchManager::SetUseParticipants(on);
    }
    void SetCountry(const std::string& code) override
    {
        Country = code;
        TQelBindingTitleSearchManager::SetCountry(code);
    }
    void SetMaterialType(int32_t type) override
    {
        Material = type;
        TQelBindingTitleSearchManager::SetMaterialType(type);
    }
    bool Vendors = false, Participants = false;
    // Empty means SetCountry was not called since the last Clear, which is different from a call
    // with an empty code.
    std::optional<std::string> Country;
    // -1 means no material type was set since the last Clear.
    int32_t Material = -1;
};

// Each test gets its own server and session. Windows a test creates itself go into forms_; list
// windows are found by class name at the end, so a test need not keep track of them.
class BindingTitleSearchLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        InstallBindingServices();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The user has to be in the catalogue before the session below logs in under that name.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        // A failure here skips the test body, but TearDown still runs, so it has to work with no
        // windows open.
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // Windows opened over a list go before the list they were prepared with, and all of them
        // go before the session whose connection they were given.
        for (ui::TForm* form : forms_) {
            form->SetVisible(false);
            ui::TComponent::Free(form);
        }
        forms_.clear();
        // Searches afresh on each turn, as a test may have opened several lists; the monograph
        // copies test opens three. The loop ends only because a freed list is no longer found.
        while (ui::TForm* form = FindFormByClass("TBindingListForm")) {
            form->SetVisible(false);
            ui::TComponent::Free(form);
        }
        // Events still queued by the closed windows are handled while the connection exists.
        ui::testing::ProcessEvents();
        // The client side goes before the server it talks to.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Asks the present session each time, so after a test replaces session_ the helpers below use
    // the new connection.
    TConnection* Connection() { return &session_->Connection(); }
    // Looks the list up by its id first and takes type, scope and binder from the stored record,
    // so a test has to name only the id. Returns null when the search fails, which the callers
    // assert against.
    TBindingListForm* OpenList(const std::string& listId)
    {
        TBindingListFilterManager find(Connection());
        find.SetListId(listId);
        if (!find.Search()) return nullptr;
        // Borrowed from the search results, so it is used only in this function, while the manager
        // is alive.
        const TQelBindingListRecord* list = find.GetResults().front().get();
        return TBindingListForm::OpenBindingList(Connection(), list->GetListType(), list->GetScope(), listId,
                                                 kBindingListUpdateMode, list->GetBinderId());
    }
    // Opens the insert window with Show, not modally, so the test goes on at once and drives the
    // controls directly. The window stays with the fixture; the caller must not free it.
    TBindingListTitleSearchForm* Insert(TBindingListForm& list)
    {
        auto* form = new TBindingListTitleSearchForm(&ui::Application());
        forms_.push_back(form);
        form->SetConnection(Connection());
        // A new recorder for each window: recording_ belongs to the last window inserted.
        recording_ = std::make_shared<TRecordingTitleSearch>(Connection());
        form->SetSearchManager(recording_);
        TQelBindingListRecord& record = *list.GetListRecord();
        form->Prepare(list, list.GetListType(), record, record.GetListId(), record.GetBinderId(), list.GetScope());
        form->Show();
        return form;
    }
    // Gives the first exact match, or -1. Since -1 as an item index also means "nothing chosen", a
    // caller must check it before using it as a found entry.
    static int IndexOf(ui::TStrings& items, const std::string& text)
    {
        for (int i = 0; i < items.GetCount(); ++i)
            if (items.Get(i) == text) return i;
        return -1;
    }
    // Sets the ticks on the tree itself. The callers follow it with RecomputeCost, which brings
    // cost and OK button in line with the ticks.
    static void TickAll(ui::TStringTree& tree)
    {
        for (ui::TVirtualNode* node = tree.GetFirst(); node; node = tree.GetNext(node)) tree.SetCheckState(node, 1);
    }
    // Works on the record of an open list and on one read back by a search alike, which lets the
    // save checks look at the same title on both sides.
    static TQelBindingTitleRecord* TitleOf(TQelBindingListRecord& list, int32_t bibId)
    {
        return list.GetTitles()->Find(bibId);
    }

    // Declared before the session, so that destruction in reverse order also drops the session
    // first.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    // Shared with the window, so the test can read what the window's SetCriteria did.
    std::shared_ptr<TRecordingTitleSearch> recording_;
    std::vector<ui::TForm*> forms_;
};

// The country names come from the language table.
const char* const kCountryRows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\n"
    "TMARC21CountriesModule\tCode_fi\tCaption\t1\tFinland\tFinland\n"
    "TMARC21CountriesModule\tCode_xxu\tCaption\t2\tUnited States\tUnited States\n";

// One window is reused for all cases. A vendor or participant counts only when its box is ticked
// and an entry is selected; country and material type have no box and count by their choice alone.
TEST_F(BindingTitleSearchLoopbackTest, CriteriaComeOnlyFromWhatIsChosen)
{
    // The rows are loaded before the window is made, since its country list is read as soon as
    // Insert returns.
    testing_support::TLanguageFixture language;
    language.Load(kCountryRows);
    TBindingListForm* list = OpenList("BL-2026-0001");
    ASSERT_NE(list, nullptr);
    TBindingListTitleSearchForm* form = Insert(*list);
    EXPECT_EQ(form->GetCaption(), "Insert Binding List Title- QEL - Monograph / Multi-Volume");
    // The last entry is a line of dashes that stands for no country; the first case below chooses
    // it and expects no code.
    EXPECT_EQ(form->CountryCombo->GetItems().Get(form->CountryCombo->GetItems().GetCount() - 1), "-------");
    EXPECT_EQ(form->MaterialTypeCombo->GetItems().GetCount(), 7);
    // Scope 1 binds the customer's items only.
    EXPECT_FALSE(form->ParticipantTypeCombo->GetEnabled());
    EXPECT_TRUE(form->QelTypeCombo->GetEnabled());

    // Typed key by key, unlike the SetText of the other tests, so the edit's own filter is at
    // work: the '#' is dropped and the four digits stay.
    ui::testing::Type(form->OrderIdEdit, "55#96");
    EXPECT_EQ(form->OrderIdEdit->GetText(), "5596");
    // The flags up to SelectParticipant and the country are what is put into the window; Vendors,
    // Participants and Code are what the recorder must hold afterwards. An empty Country means no
    // entry chosen at all.
    struct TCase {
        const char* Name;
        bool TickVendor, SelectVendor, TickParticipant, SelectParticipant;
        const char* Country;
        bool Vendors, Participants;
        std::optional<std::string> Code;
    };
    // The third case selects a vendor and a participant while both boxes are off: neither may
    // count, yet the country beside them still does.
    const TCase cases[] = {
        {"ticked boxes without a selection", true, false, true, false, "-------", false, false, std::nullopt},
        {"a vendor and a participant chosen", true, true, true, true, "", true, true, std::nullopt},
        {"a selection without its box", false, true, false, true, "fi", false, false, "fi"},
    };
    for (const TCase& c : cases) {
        // Names the case in a failure message, since all cases share the same lines.
        SCOPED_TRACE(c.Name);
        form->VendorCheckBox->SetChecked(c.TickVendor);
        form->ParticipantCheckBox->SetChecked(c.TickParticipant);
        // Called once after both boxes are set; it brings the enabled state of the list boxes in
        // line with them, as the next check shows.
        form->CheckBoxClick();
        EXPECT_EQ(form->VendorListBox->GetEnabled(), c.TickVendor);
        // Selections stay in the window from one case to the next, so they are taken off before
        // this case makes its own.
        for (int i = 0; i < form->VendorListBox->GetItems().GetCount(); ++i) form->VendorListBox->SetSelected(i, false);
        for (int i = 0; i < form->ParticipantListBox->GetItems().GetCount(); ++i)
            form->ParticipantListBox->SetSelected(i, false);
        if (c.SelectVendor) form->VendorListBox->SetSelected(0, true);
        if (c.SelectParticipant) form->ParticipantListBox->SetSelected(0, true);
        // A country by its code's name, the last entry, or none.
        int country = -1;
        // The combo shows names and the case holds a code, so "fi" is first turned into "Finland"
        // and then looked up. An empty Country keeps -1.
        if (std::string(c.Country) == "-------") country = form->CountryCombo->GetItems().GetCount() - 1;
        else if (*c.Country) country = IndexOf(form->CountryCombo->GetItems(), TMARC21CountriesModule::Default().GetCountryName(c.Country));
        // Without this a name missing from the combo would pass on as -1, the same as no country.
        // The empty case is left out because there -1 is what is wanted.
        if (*c.Country) { ASSERT_GE(country, 0); }
        form->CountryCombo->SetItemIndex(country);
        // Entry 2 must be recorded as type 3 in each case, as the types count from one and the
        // entries from zero.
        form->MaterialTypeCombo->SetItemIndex(2);
        // Drops what the case before recorded. Without it the second case's vendor and participant
        // flags could stand in the third, which expects both off.
        recording_->Clear();
        form->SetCriteria();
        EXPECT_EQ(recording_->Vendors, c.Vendors);
        EXPECT_EQ(recording_->Participants, c.Participants);
        EXPECT_EQ(recording_->Country, c.Code);
        EXPECT_EQ(recording_->Material, 3);
    }
}

TEST_F(BindingTitleSearchLoopbackTest, ListedLinesAreDroppedAndOtherLinesOfTheTitleKept)
{
    TBindingListForm* list = OpenList("BL-2026-0001");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(TitleOf(*list->GetListRecord(), 41)->GetOrderLines(), "5590 - 1");
    TBindingListTitleSearchForm* form = Insert(*list);
    form->OrderIdEdit->SetText("5590");
    form->SearchButtonClick();
    ASSERT_EQ(form->GetShownTitles().size(), 1u);
    EXPECT_EQ(form->GetShownTitles()[0]->GetLineNumber(), 2);
    EXPECT_TRUE(form->OKButton->GetEnabled());

    // The answer is queued before the click, because the message comes up while the search is
    // still running.
    Responder().ExpectMessage(ui::mrOk, "No records found.");
    form->OrderIdEdit->SetText("9999");
    form->SearchButtonClick();
    // Nothing pending means the message did appear.
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_FALSE(form->OKButton->GetEnabled());
    // The title found by the first search must not stay in the tree, where it could still be
    // ticked.
    EXPECT_EQ(form->TitleTree->GetFirst(), nullptr);
}

// Only the number of titles is checked before the first click, so the test does not depend on the
// order in which the server sends them.
TEST_F(BindingTitleSearchLoopbackTest, TitlesSortByteWiseAndASecondClickReverses)
{
    TBindingListForm* list = OpenList("BL-2026-0001");
    ASSERT_NE(list, nullptr);
    TBindingListTitleSearchForm* form = Insert(*list);
    form->MaterialTypeCombo->SetItemIndex(0);
    form->SearchButtonClick();
    // Reads the tree again at each call, so it gives the row order of that moment. Column 2 holds
    // the title, the same column that HeaderClick sorts below.
    const auto titles = [&] {
        Strings shown;
        for (ui::TVirtualNode* node = form->TitleTree->GetFirst(); node; node = form->TitleTree->GetNext(node))
            shown.push_back(form->RowText(node, 2));
        return shown;
    };
    ASSERT_EQ(titles().size(), 3u);
    form->HeaderClick(2);
    EXPECT_EQ(titles(), (Strings{"BIND5 Three Copies", "Kalevala", "The Voyage of the Beagle"}));
    form->HeaderClick(2);
    EXPECT_EQ(titles(), (Strings{"The Voyage of the Beagle", "Kalevala", "BIND5 Three Copies"}));
}

// The sum tested against the limit is the list's estimated cost plus that of the ticked titles.
// The list's cost is changed between recomputes while the ticks stay, so each step moves one side
// of the sum only.
TEST_F(BindingTitleSearchLoopbackTest, TheCostStaysWithinThePettyCashLimitAndOKHandsTheTitlesToTheList)
{
    TBindingListForm* list = OpenList("BL-2026-0001");
    ASSERT_NE(list, nullptr);
    const int titlesBefore = list->GetListRecord()->GetTitles()->GetCount();
    TBindingListTitleSearchForm* form = Insert(*list);
    form->OrderIdEdit->SetText("5596");
    form->SearchButtonClick();
    ASSERT_EQ(form->GetShownTitles().size(), 1u);
    // Library Buckram at 25 to 35 cm is 16.00 at binder 4: two of the
    // customer's pieces; the participant's piece is Quarter Leather, 0.
    form->QelTypeCombo->SetItemIndex(0);
    // An amount is a whole number with its count of decimals: {3200, 2} is 32.00. The list starts
    // at zero so that its stored cost plays no part.
    list->SetEstimatedCost(TDecimalAmount{0, 0});
    TickAll(*form->TitleTree);
    form->RecomputeCost();
    // Two pieces at 16.00 and one at 0 make 32.00. This is the cost of the ticks alone, without
    // the list's.
    EXPECT_EQ(form->GetSelectedCost(), (TDecimalAmount{3200, 2}));
    EXPECT_EQ(form->CostLabel->GetCaption(), "32.00");
    // The binder orders in no currency of its own.
    EXPECT_EQ(form->CurrencyLabel->GetCaption(), "USD");
    EXPECT_TRUE(form->OKButton->GetEnabled());

    Responder().ExpectMessage(ui::mrOk, kPettyCashText);
    // 10000.00 is beyond the limit before the ticked 32.00 is added.
    list->SetEstimatedCost(TDecimalAmount{1000000, 2});
    form->RecomputeCost();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_FALSE(form->OKButton->GetEnabled());

    // The limit of 500.00 itself is within; a cent more is not.
    list->SetEstimatedCost(TDecimalAmount{46800, 2});
    // 468.00 and 32.00 make exactly 500.00. OK comes back on by this recompute, with no tick
    // changed.
    form->RecomputeCost();
    EXPECT_TRUE(form->OKButton->GetEnabled());
    Responder().ExpectMessage(ui::mrOk, kPettyCashText);
    // 468.01 and 32.00 make 500.01.
    list->SetEstimatedCost(TDecimalAmount{46801, 2});
    form->RecomputeCost();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_FALSE(form->OKButton->GetEnabled());

    // The refusal above left OK disabled, so a cost within the limit has to be set and recomputed
    // before the click.
    list->SetEstimatedCost(TDecimalAmount{1000, 2});
    form->RecomputeCost();
    ASSERT_TRUE(form->OKButton->GetEnabled());
    form->OKButtonClick();
    // The list's 10.00 and the selected 32.00 are added up on hand-over.
    EXPECT_EQ(list->GetEstimatedCost(), (TDecimalAmount{4200, 2}));
    TQelBindingTitleRecord* title = TitleOf(*list->GetListRecord(), 31);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetOrderLines(), "5596-1");
    // The found title covers three pieces, two for the customer and one for the participant; after
    // saving they are the three bound copies counted below.
    EXPECT_EQ(title->GetQelCopies(), 2);
    EXPECT_EQ(title->GetParticipantCopies(), 1);
    // The first entry of the type combo is stored as type 1.
    EXPECT_EQ(title->GetQelBindingType(), 1);
    EXPECT_EQ(list->GetListRecord()->GetTitles()->GetCount(), titlesBefore + 1);
    int rows = 0;
    for (ui::TVirtualNode* node = list->TitleTree->GetFirst(); node; node = list->TitleTree->GetNext(node)) ++rows;
    // The list window's tree has taken the title up too, as one row for all its pieces.
    EXPECT_EQ(rows, titlesBefore + 1);

    // The list keeps them when saved.
    ASSERT_TRUE(list->SaveList());
    // A new search reads the list from the server, so the checks below look at what was stored and
    // not at the open window's record.
    TBindingListFilterManager find(Connection());
    find.SetListId("BL-2026-0001");
    ASSERT_TRUE(find.Search());
    TQelBindingListRecord* stored = find.GetResults().front().get();
    TQelBindingTitleRecord* saved = TitleOf(*stored, 31);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetTitle(), "Kalevala");
    EXPECT_EQ(saved->GetBoundCopies()->GetCount(), 3);
    // Compared through Same and not as text, since order lines occur in more than one spelling:
    // the listed title 41 has "5590 - 1", the inserted one "5596-1".
    EXPECT_TRUE(binding_order_lines::Same(saved->GetOrderLines(), "5596-1")) << saved->GetOrderLines();
}

TEST_F(BindingTitleSearchLoopbackTest, ALimitOfZeroTakesAnyCost)
{
    // The session from SetUp logged in before this text was loaded, so a new one is opened below
    // to work under the changed parameters.
    server_->Parameters().LoadText("0 10025/customer tree 0", "test");
    // The new session is logged in before the old one is let go, as the right side is built first.
    // No window may be open yet that uses the old connection.
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(session_->IsInitialized());
    TBindingListForm* list = OpenList("BL-2026-0001");
    ASSERT_NE(list, nullptr);
    TBindingListTitleSearchForm* form = Insert(*list);
    form->OrderIdEdit->SetText("5596");
    form->SearchButtonClick();
    form->QelTypeCombo->SetItemIndex(0);
    TickAll(*form->TitleTree);
    // 1000000.00, with titles ticked on top: far past the 500.00 that stops the cost test.
    list->SetEstimatedCost(TDecimalAmount{100000000, 2});
    form->RecomputeCost();
    EXPECT_TRUE(form->OKButton->GetEnabled());
    // No message of any kind may have come up, not just the petty cash one.
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(BindingTitleSearchLoopbackTest, ASerialListAndAnEmptySizeTable)
{
    TBindingListForm* list = OpenList("BL-2026-0002");
    ASSERT_NE(list, nullptr);
    TBindingListTitleSearchForm* form = Insert(*list);
    EXPECT_EQ(form->GetCaption(), "Insert Binding List Title- QEL - Serial");
    form->OrderIdEdit->SetText("5761");
    form->SearchButtonClick();
    ASSERT_EQ(form->GetShownTitles().size(), 1u);
    // No binding type, size or colour is chosen by the test; that OK is enabled below shows the
    // window starts with usable choices.
    TickAll(*form->TitleTree);
    // With no cost on the list the limit cannot be what disables OK later on.
    list->SetEstimatedCost(TDecimalAmount{0, 0});
    form->RecomputeCost();
    EXPECT_TRUE(form->OKButton->GetEnabled());
    EXPECT_EQ(form->ChoicesLabel->GetCaption(), "");
    // Without a size nothing can be inserted.
    form->SizeCombo->GetItems().Clear();
    form->SizeCombo->SetItemIndex(-1);
    form->RecomputeCost();
    EXPECT_FALSE(form->OKButton->GetEnabled());
    EXPECT_EQ(form->ChoicesLabel->GetCaption(), "A binding type, size and colour are needed to insert titles.");
}

// Rows are built and edited in the window first; the copy's own note sheets change only when Save
// goes through.
TEST_F(BindingTitleSearchLoopbackTest, NoteSheetsAreWrittenInRowOrderWithinTheLimit)
{
    TBindingListForm* list = OpenList("BL-2026-0004");
    ASSERT_NE(list, nullptr);
    TQelBindingTitleRecord* title = TitleOf(*list->GetListRecord(), 44);
    ASSERT_NE(title, nullptr);
    TQelBoundCopyRecord* copy = title->GetBoundCopies()->Current();
    // The copy starts without sheets, so those found later come from this window's Save.
    ASSERT_EQ(copy->GetNoteSheets()->GetCount(), 0);
    auto* form = new TNoteSheetForm(&ui::Application());
    forms_.push_back(form);
    form->SetConnection(Connection());
    form->Prepare(*list, *copy);
    form->Show();
    EXPECT_EQ(form->GetCaption(), "Note Sheet - QEL");
    EXPECT_EQ(form->NoteTree->GetFirst(), nullptr);
    EXPECT_FALSE(form->AddButton->GetEnabled());
    // Blanks alone count as no note.
    form->NoteEdit->SetText("   ");
    EXPECT_FALSE(form->AddButton->GetEnabled());
    for (const char* note : {"Index bound at back", "Supplement", "Errata"}) {
        form->NoteEdit->SetText(note);
        ASSERT_TRUE(form->AddButton->GetEnabled());
        form->AddButtonClick();
    }
    // Editing the second row moves its text into the edit box and turns the Add button into OK.
    // The next AddButtonClick then replaces that row in its place and does not append a fourth.
    form->NoteTree->SetFocusedNode(form->NoteTree->GetNext(form->NoteTree->GetFirst()));
    form->EditButtonClick();
    EXPECT_EQ(form->NoteEdit->GetText(), "Supplement");
    EXPECT_EQ(form->AddButton->GetCaption(), "OK");
    form->NoteEdit->SetText("Supplement v.2");
    form->AddButtonClick();
    EXPECT_EQ(form->AddButton->GetCaption(), "ADD");
    EXPECT_EQ(form->Rows(), (Strings{"Index bound at back", "Supplement v.2", "Errata"}));

    // Limit 500.00: 498.50 and three sheets at 0.50 reach it exactly and
    // write; at 0.505 the change of 1.515 goes past it.
    form->PriceEdit->SetValue(5050);
    // The price edit counts in ten-thousandths, so 5050 is 0.505. Three sheets come to 1.515, and
    // 498.50 + 1.515 = 500.015, past the limit.
    list->SetEstimatedCost(TDecimalAmount{49850, 2});
    Responder().ExpectMessage(ui::mrOk,
                              "Sorry, your changes for the selected title/copies have caused the estimated binding "
                              "cost to exceed the petty cash limit.");
    form->SaveButtonClick();
    EXPECT_EQ(Responder().Pending(), 0u);
    // A refused save writes none of the sheets.
    EXPECT_EQ(copy->GetNoteSheets()->GetCount(), 0);
    // Now 3 x 0.50 = 1.50, and 498.50 + 1.50 = 500.00. The rows are still in the window after the
    // refusal, so saving again is enough.
    form->PriceEdit->SetValue(5000);
    form->SaveButtonClick();
    Strings notes;
    for (auto it = copy->GetNoteSheets(); !it->IsDone(); it->Next()) notes.push_back(it->GetNote());
    EXPECT_EQ(notes, (Strings{"Index bound at back", "Supplement v.2", "Errata"}));
    ASSERT_NE(copy->GetNoteSheetCost(), nullptr);
    // The copy keeps the price of one sheet, 0.50, and not the 1.50 for all three.
    EXPECT_EQ(copy->GetNoteSheetCost()->GetValue(), (TDecimalAmount{50, 2}));
}

// The edit window shows five issues as rows 0 to 4, bound as copies of 2, 2 and 1. Each edit below
// starts from what the one before left in the same title record.
TEST_F(BindingTitleSearchLoopbackTest, EditCopiesKeepsBoundCopiesInLineWithTheTicks)
{
    TBindingListForm* list = OpenList("BL-2026-0002");
    ASSERT_NE(list, nullptr);
    TBindingListTitleSearchForm* insert = Insert(*list);
    insert->OrderIdEdit->SetText("5761");
    insert->SearchButtonClick();
    TickAll(*insert->TitleTree);
    list->SetEstimatedCost(TDecimalAmount{0, 0});
    insert->RecomputeCost();
    insert->OKButtonClick();
    TQelBindingTitleRecord* title = TitleOf(*list->GetListRecord(), 52);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->GetBoundCopies()->GetCount(), 3);
    EXPECT_EQ(title->GetOrderLines(), "5761#1-1");

    // Takes the rows to leave unticked; all others are ticked. A new window is prepared from the
    // title each time, so the edits also show that the title alone carries the state.
    const auto edit = [&](std::vector<int> unticked) {
        auto* form = new TEditBindingCopiesForm(&ui::Application());
        forms_.push_back(form);
        form->SetConnection(Connection());
        EXPECT_TRUE(form->Prepare(*list, 1, *title, 2));
        int row = 0;
        // Every row is set outright, whatever Prepare ticked, so edit({}) means all issues in.
        for (ui::TVirtualNode* node = form->CopyTree->GetFirst(); node; node = form->CopyTree->GetNext(node), ++row)
            form->CopyTree->SetCheckState(node,
                                          std::find(unticked.begin(), unticked.end(), row) == unticked.end() ? 1 : 0);
        form->OKButtonClick();
    };
    // Sizes in copy order, so {1, 2} and {2, 1} are told apart.
    const auto issuesPerCopy = [&] {
        std::vector<size_t> counts;
        for (auto it = title->GetBoundCopies(); !it->IsDone(); it->Next())
            counts.push_back(it->Current()->GetIssueIdList().size());
        return counts;
    };
    const auto numbers = [&] {
        std::vector<int32_t> n;
        for (auto it = title->GetBoundCopies(); !it->IsDone(); it->Next()) n.push_back(it->Current()->GetCopyNumber());
        return n;
    };
    // The last issue alone in its copy: the copy goes.
    edit({4});
    // Row 4 was the third copy's only issue, so 2, 2, 1 becomes 2, 2, and the participant count
    // falls with it.
    EXPECT_EQ(issuesPerCopy(), (std::vector<size_t>{2, 2}));
    EXPECT_EQ(title->GetParticipantCopies(), 2);
    // The first issue out, then back: it returns to the copy with room.
    edit({0, 4});
    // Row 0 leaves the first copy with one issue; that copy stays because row 1 is still in it.
    EXPECT_EQ(issuesPerCopy(), (std::vector<size_t>{1, 2}));
    edit({4});
    // The returning issue fills the first copy up to two again; no third copy is opened for it.
    EXPECT_EQ(issuesPerCopy(), (std::vector<size_t>{2, 2}));
    EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2}));
    // Every copy out: the line leaves the title.
    edit({0, 1, 2, 3, 4});
    // The title record itself stays in use with no copies and no order line, and the next edit
    // fills it again.
    EXPECT_EQ(title->GetBoundCopies()->GetCount(), 0);
    EXPECT_EQ(title->GetOrderLines(), "");
    EXPECT_EQ(title->GetParticipantCopies(), 0);
    edit({});
    // Built up from nothing, the five issues are divided as they were at insertion, numbering
    // starts at 1 and the order line returns.
    EXPECT_EQ(issuesPerCopy(), (std::vector<size_t>{2, 2, 1}));
    EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(title->GetOrderLines(), "5761#1-1");

    // Saved and read back, each copy keeps its issues in order, and a
    // copy's note sheet its text.
    {
        auto first = title->GetBoundCopies();
        auto notes = first->Current()->GetNoteSheets();
        // A sheet is appended first, so that SetNote has one to write to.
        notes->Append();
        notes->SetNote("Index bound at back");
    }
    ASSERT_TRUE(list->SaveList());
    TBindingListFilterManager find(Connection());
    find.SetListId("BL-2026-0002");
    ASSERT_TRUE(find.Search());
    TQelBindingTitleRecord* saved = TitleOf(*find.GetResults().front(), 52);
    ASSERT_NE(saved, nullptr);
    std::vector<std::vector<int32_t>> ids;
    for (auto it = saved->GetBoundCopies(); !it->IsDone(); it->Next()) ids.push_back(it->Current()->GetIssueIdList());
    // Comparing nested lists checks the grouping and the order inside each copy together, after
    // issues had been taken out and put back.
    EXPECT_EQ(ids, (std::vector<std::vector<int32_t>>{{9107, 9108}, {9109, 9110}, {9111}}));
    Strings notes;
    // Current on a newly fetched sequence is the first copy, the one given the note above.
    for (auto it = saved->GetBoundCopies()->Current()->GetNoteSheets(); !it->IsDone(); it->Next())
        notes.push_back(it->GetNote());
    EXPECT_EQ(notes, (Strings{"Index bound at back"}));
}

// Three situations for the copies window: a title with copies at hand, one whose copies must be
// fetched first, and one for which there are none.
TEST_F(BindingTitleSearchLoopbackTest, MonographCopiesRenumberWithoutGapsAndNoneFoundOpensNothing)
{
    TBindingListForm* list = OpenList("BL-2026-0001");
    ASSERT_NE(list, nullptr);
    TBindingListTitleSearchForm* insert = Insert(*list);
    insert->OrderIdEdit->SetText("5760");
    insert->SearchButtonClick();
    TickAll(*insert->TitleTree);
    list->SetEstimatedCost(TDecimalAmount{0, 0});
    insert->RecomputeCost();
    insert->OKButtonClick();
    TQelBindingTitleRecord* title = TitleOf(*list->GetListRecord(), 51);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->GetQelCopies(), 3);
    // Puts the focus on the new title before the edit, so that the checks afterwards can tell
    // whether the list kept it there.
    for (ui::TVirtualNode* node = list->TitleTree->GetFirst(); node; node = list->TitleTree->GetNext(node))
        if (list->TitleOf(node) == title) list->TitleTree->SetFocusedNode(node);
    ASSERT_EQ(list->GetCurrentTitle(), title);
    auto* form = new TEditBindingCopiesForm(&ui::Application());
    forms_.push_back(form);
    form->SetConnection(Connection());
    ASSERT_TRUE(form->Prepare(*list, 0, *title, 1));
    EXPECT_EQ(form->GetCaption(), "Edit Copies - QEL");
    // The middle of three copies is taken out, as only that could leave a gap: copies 1 and 3 have
    // to become 1 and 2.
    ui::TVirtualNode* second = form->CopyTree->GetNext(form->CopyTree->GetFirst());
    form->CopyTree->SetCheckState(second, 0);
    form->OKButtonClick();
    EXPECT_EQ(title->GetQelCopies(), 2);
    // The list stays on the edited title, focused and selected, with its
    // copies: Remove and the line information still reach it by keyboard.
    ASSERT_NE(list->TitleTree->GetFocusedNode(), nullptr);
    EXPECT_EQ(list->TitleOf(list->TitleTree->GetFocusedNode()), title);
    EXPECT_EQ(list->GetCurrentTitle(), title);
    EXPECT_EQ(list->SelectedTitles(), std::vector<TQelBindingTitleRecord*>{title});
    EXPECT_EQ(list->MonographCopyTree->GetTotalCount(), 2);
    std::vector<int32_t> numbers;
    for (auto it = title->GetBoundCopies(); !it->IsDone(); it->Next()) numbers.push_back(it->Current()->GetCopyNumber());
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2}));
    // Two copies still come from the line, so it stays on the title.
    EXPECT_EQ(title->GetOrderLines(), "5760-1");

    // A listed title without eligible copies takes the server's.
    TBindingListForm* serial = OpenList("BL-2026-0002");
    ASSERT_NE(serial, nullptr);
    TQelBindingTitleRecord* nature = TitleOf(*serial->GetListRecord(), 42);
    ASSERT_NE(nature, nullptr);
    // Makes sure the copies shown below were not already in the list's record.
    ASSERT_EQ(nature->GetEligibleCopies()->GetCount(), 0);
    auto* fetched = new TEditBindingCopiesForm(&ui::Application());
    forms_.push_back(fetched);
    fetched->SetConnection(Connection());
    ASSERT_TRUE(fetched->Prepare(*serial, 1, *nature, 2));
    Strings issues;
    for (ui::TVirtualNode* node = fetched->CopyTree->GetFirst(); node; node = fetched->CopyTree->GetNext(node))
        issues.push_back(fetched->RowText(node, 1) + (fetched->CopyTree->GetCheckState(node) == 1 ? " ticked" : ""));
    // The same issue text stands in two rows, so rows are compared by position. Only the issues
    // bound in the listed title are ticked; the fetched rest is offered unticked.
    EXPECT_EQ(issues, (Strings{"v.12 no.1 ticked", "v.12 no.2", "v.12 no.1 ticked"}));

    // A listed title of which the server has no eligible copies.
    TBindingListForm* other = OpenList("BL-2026-0003");
    ASSERT_NE(other, nullptr);
    auto* none = new TEditBindingCopiesForm(&ui::Application());
    forms_.push_back(none);
    none->SetConnection(Connection());
    // Prepare answers false when there is nothing to edit, and the window is then not shown.
    EXPECT_FALSE(none->Prepare(*other, 0, *TitleOf(*other->GetListRecord(), 43), 0));
}

}  // namespace
}  // namespace halvex
