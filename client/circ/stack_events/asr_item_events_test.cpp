// "ASR Event Details by Item" on the stand-in's closed-stack demo as sam: the
// events "DEFAULT-ASREVENTS" answers for an item, their rows, order and
// details, and the popup's enabling and commands.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_request_details.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/stack_events/asr_item_events.h"
#include "client/opac/opac_windows.h"
#include "client/opac/opac_windows_test_support.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using Strings = std::vector<std::string>;

// Gives each test its own closed-stack desk and a recorder in place of the OPAC windows. Tests
// shape the events with Exec, open the form through the same function the client uses, then
// compare whole columns or the whole panel as lists of texts.
class ASRItemEvents : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        opac_ = std::make_shared<opac_test::TRecordingOPACWindows>();
        // Commands that would open an OPAC window now end up in the recorder's Calls, where a test
        // can compare them.
        SetOPACWindows(opac_);
    }
    void TearDown() override
    {
        // The recorder is taken out of the global setting first, so that it does not stay in place
        // for the next test.
        SetOPACWindows(nullptr);
        desk_.reset();
        TUiTest::TearDown();
    }
    int32_t ItemOf(int request)
    {
        return static_cast<int32_t>(desk_->Scalar(
            "SELECT item FROM stack_requests WHERE id = " + std::to_string(request)));
    }
    void Exec(const std::string& sql)
    {
        // One Step is enough for an UPDATE or DELETE, which runs to its end in a single step.
        desk_->Server().Catalogue().WithDatabase([&](sqlite3* db) { server::TStatement(db, sql.c_str()).Step(); });
    }
    // Gives nullptr for an item without events, so tests assert the result before using it. The
    // window lists the events of the request's item, which may include those of other requests:
    // 5005 and 5010 share one item.
    TASREvents* Open(int request)
    {
        if (!ShowASREventsForItem(&desk_->Connection(), ItemOf(request))) return nullptr;
        return Find<TASREvents>();
    }
    // Takes the first open form of the type, or nullptr; with two of them open the second would go
    // unseen.
    template <class T>
    static T* Find()
    {
        for (TForm* form : Screen().GetForms())
            if (auto* found = dynamic_cast<T*>(form)) return found;
        return nullptr;
    }
    // Reads the rows from top to bottom, so comparing the result checks the sort order as well as
    // the texts.
    static Strings Column(TASREvents& form, int column)
    {
        Strings texts;
        for (int i = 0; i < form.EventLogTree->GetRootNodeCount(); ++i)
            texts.push_back(form.EventLogTree->GetText(form.EventLogTree->GetRoot(i), column));
        return texts;
    }
    // Gives each label as name=caption in the panel's control order, for example "Data1=P0104";
    // controls that are not labels are left out.
    static Strings Panel(TASREvents& form)
    {
        Strings texts;
        for (int i = 0; i < form.InfoLines->GetControlCount(); ++i)
            if (auto* label = dynamic_cast<TLabel*>(form.InfoLines->GetControl(i)))
                texts.push_back(label->GetName() + "=" + label->GetCaption());
        return texts;
    }
    // Picks the first row whose first column reads as the given type. It calls ShowEventDetails
    // itself, so the panel matches the row whether or not setting the focus from code refreshes
    // it.
    static void Focus(TASREvents& form, const std::string& type)
    {
        for (int i = 0; i < form.EventLogTree->GetRootNodeCount(); ++i)
            if (form.EventLogTree->GetText(form.EventLogTree->GetRoot(i), 0) == type) {
                form.EventLogTree->SetFocusedNode(form.EventLogTree->GetRoot(i));
                form.ShowEventDetails();
                return;
            }
        // The failure is recorded without ending the test, and the message names the type that was
        // looked for.
        ADD_FAILURE() << "no " << type;
    }
    std::unique_ptr<stack_testing::TStackDesk> desk_;
    std::shared_ptr<opac_test::TRecordingOPACWindows> opac_;
};

TEST_F(ASRItemEvents, AnItemWithoutEventsOpensNothing)
{
    EXPECT_FALSE(ShowASREventsForItem(&desk_->Connection(), 999999));
    EXPECT_EQ(Find<TASREvents>(), nullptr);
}

TEST_F(ASRItemEvents, OneEventIsOneSelectedRowWithItsDetails)
{
    // 5002 (placed, nothing since), its item's other requests without events.
    Exec("DELETE FROM stack_events WHERE request IN (5008, 5013)");
    TASREvents* form = Open(5002);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->GetCaption().starts_with("ASR Event Details by Item")) << form->GetCaption();
    EXPECT_EQ(Column(*form, 0), Strings{"Request Placed"});
    EXPECT_EQ(Column(*form, 3), Strings{"sam"});
    ASSERT_NE(form->EventLogTree->GetFocusedNode(), nullptr);
    EXPECT_TRUE(form->EventLogTree->GetSelected(form->EventLogTree->GetFocusedNode()));
    EXPECT_TRUE(Panel(*form).empty()) << "placed without bound holdings";
}

TEST_F(ASRItemEvents, ACancelledEventHasAnEmptyPanelAndAnUnknownTypeShowsItsName)
{
    // Turns the placed event, type 0, into type 16, for which the list falls back to "EventType"
    // and the number.
    Exec("UPDATE stack_events SET type = 16 WHERE request = 5010 AND type = 0");
    // Request 5005 is on the same item, so its rows would otherwise appear between those expected
    // here.
    Exec("DELETE FROM stack_events WHERE request = 5005");
    TASREvents* form = Open(5010);
    ASSERT_TRUE(form);
    EXPECT_EQ(Column(*form, 0), (Strings{"EventType16", "Canceled"}));
    Focus(*form, "Canceled");
    EXPECT_TRUE(Panel(*form).empty());
}

TEST_F(ASRItemEvents, ASecondaryIssueSpellsOutTheReaderInBoldLabels)
{
    // The ampersand is deliberate test data: a label that honours accelerator characters would
    // swallow it and underline the next letter, which is why GetShowAccelChar must be false below.
    Exec("UPDATE stack_events SET patron_name = 'Vellum & Sons' WHERE request = 5005 AND type = 11");
    TASREvents* form = Open(5005);
    ASSERT_TRUE(form);
    Focus(*form, "Issued To Reader");
    const Strings panel = Panel(*form);
    // Label0 is a heading with nothing beside it, so Data0 is empty; the other pairs hold a
    // field's name and its value.
    EXPECT_EQ(panel, (Strings{"Label0=Secondary Consultation", "Data0=", "Label1=Patron Barcode: ", "Data1=P0104",
                              "Label2=Patron Name: ", "Data2=Vellum & Sons", "Label3=Patron Type:", "Data3=A"}));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->GetFont().Style.Bold);
    EXPECT_FALSE(label->GetShowAccelChar());
}

TEST_F(ASRItemEvents, DateClickedTwiceTurnsTheOrderRoundAndBack)
{
    // 5005: placed, dispatched, received at the room, issued, in date order.
    Exec("DELETE FROM stack_events WHERE request = 5010");
    TASREvents* form = Open(5005);
    ASSERT_TRUE(form);
    const Strings ascending = Column(*form, 0);
    // Asserted rather than expected, since front() on an empty list is undefined and the reversal
    // below would prove nothing with fewer than two rows.
    ASSERT_EQ(ascending.size(), 4u);
    EXPECT_EQ(ascending.front(), "Request Placed");
    // The form starts sorted on column 2, ascending, so the first click on that column already
    // reverses the order instead of choosing it.
    form->EventLogTreeHeaderClick(2);
    EXPECT_EQ(Column(*form, 0), Strings(ascending.rbegin(), ascending.rend()));
    form->EventLogTreeHeaderClick(2);
    EXPECT_EQ(Column(*form, 0), ascending);
}

TEST_F(ASRItemEvents, ThePopupOffersThePatronOnlyForAnEventWithOne)
{
    TASREvents* form = Open(5005);
    ASSERT_TRUE(form);
    Focus(*form, "Request Placed");
    form->ASRItemDetailPopupMenuPopup(nullptr);
    EXPECT_FALSE(form->PatronRecordMenuItem->GetEnabled());
    EXPECT_FALSE(form->PatronActivityMenuItem->GetEnabled());
    EXPECT_FALSE(form->PatronAccountMenuItem->GetEnabled());
    EXPECT_TRUE(form->ItemRecordMenuItem->GetEnabled());
    EXPECT_TRUE(form->StackRequestDetailsMenuItem->GetEnabled());
    Focus(*form, "Issued To Reader");
    // The items are enabled when the popup opens, not when the row changes, so the handler has to
    // run again after the new focus.
    form->ASRItemDetailPopupMenuPopup(nullptr);
    EXPECT_TRUE(form->PatronRecordMenuItem->GetEnabled());
    EXPECT_TRUE(form->PatronAccountMenuItem->GetEnabled());

    form->ItemRecordMenuItemClick(nullptr);
    // Compares the whole list of calls, so a second or a different call would fail too.
    EXPECT_EQ(opac_->Calls, Strings{"ShowItem " + std::to_string(ItemOf(5005)) + " 128"});
}

TEST_F(ASRItemEvents, StackRequestDetailsOpensTheEventsRequest)
{
    TASREvents* form = Open(5005);
    ASSERT_TRUE(form);
    // No row is focused by the test: the command works on the one selected at opening, which must
    // belong to 5005 although 5010 has events in the same list.
    form->StackRequestDetailsMenuItemClick(nullptr);
    TASRRequestDetailsForm* details = Find<TASRRequestDetailsForm>();
    ASSERT_TRUE(details);
    EXPECT_NE(details->GetCaption().find("5005"), std::string::npos) << details->GetCaption();
}

}  // namespace
}  // namespace halvex
