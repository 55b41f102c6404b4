// The order request window: its decisions on a retrieved order as a table,
// and the window itself on the stand-in over the real connection: the
// checks of Retrieve with their texts and focus, the number length rule,
// "#" dropped as typed, the prefixes of a super user and of a clerk, the
// location change keeping a picked vendor, a refused new number leaving the
// window as it was, and the orders it fetches: by number, twice found and
// chosen in "PO By Id", copied, renewed, refused and unlocked by their id,
// and a number nobody has.
#include "client/acqz/orders/window/po_request_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/shell/msg_disp_form.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/orders.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using po_request::TDecision;
using po_request::TOrderFacts;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// A pure table test of Decide, with no server or window. What matters is which check answers first
// when several could apply, so changing the order of the checks in Decide should be matched by a
// row here.
TEST(PORequestDecisionTest, FirstMatchWins)
{
    struct Case {
        const char* what;
        TOrderFacts facts;
        TDecision expected;
    };
    // The arguments are not in the order of the fields of TOrderFacts: the copy flag comes after
    // the two types, then restricted, then draft. So facts(2, 0, 8, false, false, true) is an
    // update with only OthersDraft set.
    const auto facts = [](uint8_t mode, int32_t type, int32_t status, bool copy = false, bool restricted = false,
                          bool draft = false) {
        TOrderFacts f;
        f.Mode = mode;
        f.OrderType = type;
        f.StatusType = status;
        f.Copy = copy;
        f.AccessRestricted = restricted;
        f.OthersDraft = draft;
        return f;
    };
    // "Type" in the delete and cancel rows means the status type, the third argument. Order type 2
    // is a continuation type, so at status 5 IsTransmitted is false and an update opens. Yet
    // delete of order type 2 at status 7 still gives AskDelete: the delete check goes by the
    // status alone, and replacing it with IsTransmitted would break that row.
    for (const Case& c : std::vector<Case>{
             {"renew of a monograph", facts(4, 0, 5), TDecision::NotSerial},
             {"renew of a serial", facts(4, 1, 5), TDecision::Renew},
             {"copy", facts(0, 0, 5, true), TDecision::Copy},
             {"copy of a standing order", facts(0, 2, 1, true), TDecision::Copy},
             {"update of a transmitted monograph", facts(2, 0, 5), TDecision::AskTransmitted},
             {"update of a closed monograph", facts(2, 0, 7), TDecision::AskTransmitted},
             {"update of a transmitted standing order", facts(2, 2, 5), TDecision::Open},
             {"update of a restricted standing order", facts(2, 2, 5, false, true), TDecision::AskAccess},
             {"update of someone else's draft", facts(2, 0, 8, false, false, true), TDecision::AskDraft},
             {"update of a pending order", facts(2, 0, 1), TDecision::Open},
             {"delete at type 5", facts(3, 0, 5), TDecision::AskDelete},
             {"delete at type 6", facts(3, 0, 6), TDecision::AskDelete},
             {"delete at type 7", facts(3, 2, 7), TDecision::AskDelete},
             {"delete at type 4", facts(3, 0, 4), TDecision::Open},
             {"cancel at type 6", facts(6, 0, 6), TDecision::AskCanceled},
             {"cancel at type 7", facts(6, 0, 7), TDecision::AskCanceled},
             {"cancel below 5", facts(6, 0, 4), TDecision::AskNotOrdered},
             {"cancel at type 5", facts(6, 0, 5), TDecision::Open},
             {"view", facts(1, 0, 7), TDecision::Open},
         })
        EXPECT_EQ(po_request::Decide(c.facts), c.expected) << c.what;
}

// Gives each test its own server, user folders and a session logged in as alice. Tests may leave
// windows open: TearDown frees whatever is still on the screen. Tests that loop over cases have to
// free their windows themselves, because the helpers below look at the windows of the whole
// screen.
class AcqzPORequestFormTest : public ui::testing::TUiTest {
protected:
    // The record and response classes are registered before the first login, so they are known by
    // the time an answer arrives on a connection.
    void SetUp() override
    {
        TUiTest::SetUp();
        // The users' saved defaults stay out of the test.
        folders_.emplace("po-request-test");
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        // The assign-account answers of a blocked participant's copy.
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        Login("alice", "secret");
    }
    // Takes things down in the reverse order of their use: windows first, because they work on the
    // connection, then the connection provider, the sessions, the server they are connected to,
    // and the folders.
    void TearDown() override
    {
        // Loops over a copy of the screen's list, because freeing a form takes it off the list
        // being walked.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form)) ui::TComponent::Free(form);
        // The provider's lambda dereferences session_, so it has to go before session_ is reset.
        // Otherwise a late lookup of the current connection would go through a null pointer.
        SetCurrentConnectionProvider(nullptr);
        second_.reset();
        session_.reset();
        server_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }
    // May be called again in the middle of a test to change the user. The old session is destroyed
    // by the assignment, so windows made on it must be freed before the call. The provider is
    // cleared first so that nobody looks up the current connection while the sessions change over.
    void Login(const std::string& user, const std::string& password)
    {
        SetCurrentConnectionProvider(nullptr);
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
        // A failure here leaves only Login, not the calling test, and no provider is set then.
        ASSERT_TRUE(session_->IsInitialized());
        // The parameters are asked for before the connection is made the current one, so the
        // windows the tests create come after the request.
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Sets the copy flag before the mode, because SetMode lays the window out and mode 0 means a
    // new order or a copy depending on that flag. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value, so callers test for nullptr themselves.
    TAcqzPORequestForm* Make(uint8_t mode, bool copy = false)
    {
        TAcqzPORequestForm* form = TAcqzPORequestForm::Create(Connection());
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        form->SetCopy(copy);
        form->SetMode(mode);
        return form;
    }
    static std::vector<std::string> Items(ui::TComboBox* combo)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->GetItems().GetCount(); ++i) texts.push_back(combo->GetItems().Get(i));
        return texts;
    }
    // Only sets the index. A test that depends on what follows a pick has to call the handler
    // itself, as the location test does with LocationComboChange. When the text is not in the
    // list, the failure ends this helper but not the test.
    static void Choose(ui::TComboBox* combo, const std::string& text)
    {
        const int index = combo->GetItems().IndexOf(text);
        ASSERT_GE(index, 0) << text;
        combo->SetItemIndex(index);
    }
    // Finds the vendor by the id stored as the item's object, not by its name. The id must be
    // among the vendors loaded for the present institution: 101 is there for institution 1 but not
    // for institution 2.
    static void ChooseVendor(TAcqzPORequestForm* form, int32_t id)
    {
        const int index = form->VendorCombo->GetItems().IndexOfObject(IdObject(id));
        ASSERT_GE(index, 0) << id;
        form->VendorCombo->SetItemIndex(index);
    }
    // The order windows open now.
    static std::vector<TAcqzPO_HdrForm*> OrderWindows()
    {
        // A window that has been released can still be on the screen's list until its events are
        // processed, so those are left out. Without that, a window just closed would still be
        // counted.
        std::vector<TAcqzPO_HdrForm*> windows;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAcqzPO_HdrForm*>(form); window && !window->IsReleased())
                windows.push_back(window);
        return windows;
    }
    // The form may already have been destroyed, so the pointer is only compared until it is found
    // on the screen's list. It is dereferenced only after that, which is why tests can ask this
    // about a window that closed itself.
    static bool IsOpen(ui::TForm* form)
    {
        for (ui::TForm* open : ui::Screen().GetForms())
            if (open == form) return !form->IsReleased();
        return false;
    }
    // Reads the lock table of the server in this process directly, so the answer does not depend
    // on what a client believes about its lock.
    bool Locked(int64_t id) { return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, id); }
    // A second session can take the order's lock.
    bool SecondSessionLocks(int64_t id)
    {
        // The session is kept in second_, so whatever it locked stays locked after the return. A
        // caller that goes on to use the same order has to reset second_ first. The result is also
        // false when the login fails.
        second_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "bob", "builder");
        if (!second_->IsInitialized()) return false;
        return po_hdr_test::FetchOrder(second_->Connection(), id, 1) != nullptr;
    }

    // The members are declared in the order they are built, so even without TearDown they would be
    // destroyed sessions first, then the server, then the folders.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::unique_ptr<opac_test::TOPACSession> second_;
};

// Every case starts from a fresh window and disturbs at most one field, so the other fields have
// to pass on their defaults. "No order type", for instance, reaches its own text only because a
// vendor is already chosen.
TEST_F(AcqzPORequestFormTest, RetrieveChecksTheFieldsInTurnWithTheirTextsAndFocus)
{
    // The step that spoils the window and the expected focus are functions, because the controls
    // exist only once the case's window has been made.
    struct Case {
        const char* what;
        uint8_t mode;
        bool copy;
        std::function<void(TAcqzPORequestForm&)> arrange;
        const char* text;
        std::function<ui::TControl*(TAcqzPORequestForm&)> focus;
    };
    const std::vector<Case> cases{
        {"no vendor", 0, false, [](TAcqzPORequestForm& f) { f.VendorCombo->SetItemIndex(-1); },
         "You must first select a vendor.", [](TAcqzPORequestForm& f) -> ui::TControl* { return f.VendorCombo; }},
        {"no order type", 0, false, [](TAcqzPORequestForm& f) { f.OrderTypeCombo->SetItemIndex(-1); },
         "You must first select an order type.",
         [](TAcqzPORequestForm& f) -> ui::TControl* { return f.OrderTypeCombo; }},
        {"no payment type", 0, false, [](TAcqzPORequestForm& f) { f.PaymentTypeCombo->SetItemIndex(-1); },
         "You must first select a payment type.",
         [](TAcqzPORequestForm& f) -> ui::TControl* { return f.PaymentTypeCombo; }},
        {"prefix of another institution", 0, false,
         [](TAcqzPORequestForm& f) { Choose(f.OrderPrefixCombo, "(HCO) CO"); },
         "Prefix and location must be from the same institution.",
         [](TAcqzPORequestForm& f) -> ui::TControl* { return f.OrderPrefixCombo; }},
        {"copy without the old number", 0, true, [](TAcqzPORequestForm&) {},
         "You must first enter a purchase order number.",
         [](TAcqzPORequestForm& f) -> ui::TControl* { return f.OrderNumberEdit; }},
        {"update without a number", 2, false, [](TAcqzPORequestForm&) {},
         "You must first enter a purchase order number.",
         [](TAcqzPORequestForm& f) -> ui::TControl* { return f.OrderNumberEdit; }},
    };
    for (const Case& c : cases) {
        TAcqzPORequestForm* form = Make(c.mode, c.copy);
        ASSERT_NE(form, nullptr);
        form->Show();
        c.arrange(*form);
        // Puts the focus on the button first. Otherwise a field that had the focus from the start
        // would pass the check below even if Retrieve never moved it there.
        form->SetActiveControl(form->RetrieveBtn);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, c.text);
        form->RetrieveBtnClick();
        Responder().VerifyAndClear();
        EXPECT_EQ(form->GetActiveControl(), c.focus(*form)) << c.what;
        EXPECT_TRUE(IsOpen(form)) << c.what;
        EXPECT_TRUE(OrderWindows().empty()) << c.what;
        ui::TComponent::Free(form);
    }
}

// The limit applies to the number as it is stored. The prefix AB and its slash take 3 bytes, so 72
// bytes typed make 75 and pass, while 73 make 76 and are refused. Without a prefix all 75 bytes
// are left for the number.
TEST_F(AcqzPORequestFormTest, TheNumberMayTakeSeventyFiveBytesWithItsPrefixAndSlash)
{
    struct Case {
        const char* prefix;  // "" the placeholder
        size_t length;
        bool sent;
    };
    for (const Case& c : std::vector<Case>{{"", 75, true}, {"", 76, false}, {"(HCL) AB", 72, true},
                                           {"(HCL) AB", 73, false}}) {
        TAcqzPORequestForm* form = Make(0);
        ASSERT_NE(form, nullptr);
        form->Show();
        // An empty prefix in the table leaves the combo on its placeholder, which is the item
        // selected at the start.
        if (*c.prefix) Choose(form->OrderPrefixCombo, c.prefix);
        ChooseVendor(form, 101);
        // Two-byte letters: bytes count, not characters.
        std::string number(c.length % 2, 'N');
        // Each letter adds two bytes, after one N for odd lengths. 75 gives 1 + 37 * 2 bytes in 38
        // characters, and 76 gives 38 * 2 bytes, also in 38 characters. A check that counted
        // characters could not tell the two apart.
        for (size_t i = 0; i < c.length / 2; ++i) number += "\xc3\xa9";
        form->OrderNumberEdit->SetText(number);
        const std::string which = std::string(c.prefix) + " " + std::to_string(c.length);
        // A message is expected only for a number that is too long, and its wording depends on
        // whether a prefix takes part of the room.
        if (!c.sent)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                                      *c.prefix ? "Total length of Prefix and Order Number must be limited to 75 "
                                                  "bytes, please correct."
                                                : "Order Number length must be limited to 75 bytes, please correct.");
        form->RetrieveBtnClick();
        Responder().VerifyAndClear();
        if (c.sent) {
            ASSERT_EQ(OrderWindows().size(), 1u) << which;
            const TXarRecAcqzPO* order = OrderWindows().front()->GetOrder();
            ASSERT_NE(order, nullptr) << which;
            // The combo shows the prefix as "(HCL) AB", but only the AB and a slash go into the
            // order number. The label in brackets is for display.
            EXPECT_EQ(order->OrderNumber, *c.prefix ? "AB/" + number : number) << which;
            EXPECT_GT(order->OrderId, 0) << which;
            EXPECT_EQ(order->VendorId, 101) << which;
            // The request window closes itself once the order window has the order, so only the
            // order window is left to free.
            EXPECT_FALSE(IsOpen(form)) << which;
            ui::TComponent::Free(OrderWindows().front());
        } else {
            EXPECT_TRUE(OrderWindows().empty()) << which;
            EXPECT_TRUE(IsOpen(form)) << which;
            // After a refusal the window must be usable again: enabled, with the focus on the
            // number to correct.
            EXPECT_TRUE(form->GetEnabled()) << which;
            EXPECT_EQ(form->GetActiveControl(), form->OrderNumberEdit) << which;
            ui::TComponent::Free(form);
        }
    }
}

TEST_F(AcqzPORequestFormTest, AHashIsDroppedAsItIsTypedInBothNumbers)
{
    // A copy, because that layout works with both the old and the new number field.
    TAcqzPORequestForm* form = Make(0, true);
    ASSERT_NE(form, nullptr);
    form->Show();
    // Entered through Type and not SetText, because the hash is dropped as keys come in. The slash
    // has to survive, since it separates the prefix from the number.
    ui::testing::Type(form->OrderNumberEdit, "AB/#100");
    ui::testing::Type(form->NewOrderNumberEdit, "#2#00");
    EXPECT_EQ(form->OrderNumberEdit->GetText(), "AB/100");
    EXPECT_EQ(form->NewOrderNumberEdit->GetText(), "200");
}

TEST_F(AcqzPORequestFormTest, ASuperUserSeesEachInstitutionsPrefixesOnceByNumber)
{
    TAcqzPORequestForm* form = Make(0);
    ASSERT_NE(form, nullptr);
    // Three accessible locations, two of institution 1: its prefixes once,
    // the hidden XX left out.
    EXPECT_EQ(Items(form->OrderPrefixCombo), (std::vector<std::string>{"-------", "(HCL) AB", "(HCO) CO"}));
    EXPECT_EQ(form->OrderPrefixCombo->GetItemIndex(), 0);
    EXPECT_TRUE(form->LocationCombo->GetVisible());
    EXPECT_FALSE(form->ExchangeOrderCheck->GetVisible());
    // Has to be freed before Login replaces the session, because the window works on alice's
    // connection.
    ui::TComponent::Free(form);

    // A clerk: the prefixes of the location's institution, without a label;
    // no location row, and no exchange box (the clerk may not make exchange
    // orders).
    Login("bob", "builder");
    form = Make(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Items(form->OrderPrefixCombo), (std::vector<std::string>{"-------", "AB"}));
    EXPECT_FALSE(form->LocationCombo->GetVisible());
    EXPECT_FALSE(form->ExchangeOrderCheck->GetVisible());
}

TEST_F(AcqzPORequestFormTest, AVendorPickedStaysWhileTheLocationKeepsItsInstitution)
{
    TAcqzPORequestForm* form = Make(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ChosenLocationId(), 10000);
    const int32_t loaded = form->GetLoadedVendorId();
    // Picks a vendor that differs from the one loaded by default: 1 if the default is 101,
    // otherwise 101. If the two were the same, the test could not tell a pick that was kept from a
    // default that was loaded again.
    const int32_t picked = loaded == 101 ? 1 : 101;
    ChooseVendor(form, picked);
    Choose(form->LocationCombo, "Branch Library");
    // Choose does not run the change handler, so it is called here as it would be after a user's
    // pick. The Branch is of institution 1 like the Main Library, so the vendor picked stays.
    form->LocationComboChange();
    EXPECT_EQ(form->ChosenVendorId(), picked);
    EXPECT_EQ(form->GetInstitution(), 1);
    // The County is of institution 2, so the vendors are loaded anew: 101 disappears from the list
    // and the default of that institution is chosen.
    Choose(form->LocationCombo, "County Library");
    form->LocationComboChange();
    EXPECT_EQ(form->GetInstitution(), 2);
    EXPECT_EQ(form->VendorCombo->GetItems().IndexOfObject(IdObject(101)), -1);
    EXPECT_EQ(form->ChosenVendorId(), 3);  // Baltic Book Distributors
    // Back at Main the vendors of institution 1 come again with their default.
    Choose(form->LocationCombo, "Main Library");
    form->LocationComboChange();
    // Going back brings the default of institution 1 and not the earlier pick, because the pick
    // was lost when the institution changed.
    EXPECT_EQ(form->ChosenVendorId(), loaded);
}

// The server, not the window, refuses this number, so the refusal arrives after the request has
// gone out. No field may have been cleared or reset by then, and no order window may have opened.
TEST_F(AcqzPORequestFormTest, ARefusedNewNumberLeavesTheWindowAsItWas)
{
    TAcqzPORequestForm* form = Make(0);
    ASSERT_NE(form, nullptr);
    form->Show();
    ChooseVendor(form, 101);
    form->OrderNumberEdit->SetText("100");  // the demo has it
    const int type = form->OrderTypeCombo->GetItemIndex();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    form->RetrieveBtnClick();
    Responder().VerifyAndClear();
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_TRUE(IsOpen(form));
    EXPECT_TRUE(form->GetEnabled());
    EXPECT_TRUE(OrderWindows().empty());
    EXPECT_EQ(form->OrderNumberEdit->GetText(), "100");
    EXPECT_EQ(form->ChosenVendorId(), 101);
    EXPECT_EQ(form->OrderTypeCombo->GetItemIndex(), type);
    // The next try works.
    form->OrderNumberEdit->SetText("R-5020");
    // The same window sends a second number with nothing else set again, which shows that the
    // refused attempt left no state that blocks the next one.
    form->RetrieveBtnClick();
    ASSERT_EQ(OrderWindows().size(), 1u);
    EXPECT_EQ(OrderWindows().front()->GetOrder()->OrderNumber, "R-5020");
    EXPECT_FALSE(IsOpen(form));
}

TEST_F(AcqzPORequestFormTest, AnOrderFetchedByNumberOpensInTheOrderWindow)
{
    TAcqzPORequestForm* form = Make(1);
    ASSERT_NE(form, nullptr);
    form->OpenPurchaseOrder("AB/100", 1, TAcqzPORequestForm::kUseOrderNumber);
    ASSERT_EQ(OrderWindows().size(), 1u);
    TAcqzPO_HdrForm* window = OrderWindows().front();
    EXPECT_EQ(window->GetOrder()->OrderId, 5001);
    EXPECT_EQ(window->GetMode(), 1);
    // The vendor record is there because the request window fetches the vendor before it hands the
    // order over.
    ASSERT_NE(window->GetOrder()->GetVendorRecord(), nullptr);
    EXPECT_FALSE(IsOpen(form));
    // Viewing takes no lock, so there is nothing to release when the order window opens.
    EXPECT_FALSE(Locked(5001));
}

TEST_F(AcqzPORequestFormTest, ANumberOfTwoOrdersIsChosenInPOByIdAndFetchedByItsId)
{
    TAcqzPORequestForm* form = Make(1);
    ASSERT_NE(form, nullptr);
    // The answer is prepared before the call, because the chooser appears while OpenPurchaseOrder
    // is still running. The callback plays the user: it focuses the row whose number is exactly
    // "100" and clicks OK.
    Responder().ExpectForm("TPOByIdForm", [](ui::TForm& shown) {
        auto& chooser = static_cast<TPOByIdForm&>(shown);
        // A failure here ends only the callback, so OK is not clicked and the checks after the
        // call fail as well.
        ASSERT_EQ(chooser.POSearchRecordTree->GetRootNodeCount(), 2);
        for (int row = 0; row < 2; ++row)
            if (chooser.OrderOfRow(row)->OrderNumber == "100") {
                chooser.POSearchRecordTree->SetFocusedNode(chooser.POSearchRecordTree->GetRoot(row));
                chooser.OKButton->Click();
            }
    });
    form->OpenPurchaseOrder("100", 1, TAcqzPORequestForm::kUseOrderNumber);
    Responder().VerifyAndClear();
    ASSERT_EQ(OrderWindows().size(), 1u);
    // The number alone cannot tell the two orders apart, so the chosen one has to be fetched by
    // its id. Searching by number again would find both once more.
    EXPECT_EQ(OrderWindows().front()->GetOrder()->OrderId, 5002);
    EXPECT_EQ(OrderWindows().front()->GetOrder()->OrderNumber, "100");
}

TEST_F(AcqzPORequestFormTest, ACopyTakesANewNumberTheChosenVendorAndNewLines)
{
    TAcqzPORequestForm::OpenCopyWindow(Connection(), "AB/100");
    // OpenCopyWindow returns nothing, so the window is looked up by its class name.
    auto* form = dynamic_cast<TAcqzPORequestForm*>(FindFormByClass("TAcqzPORequestForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption().rfind("Copy PO Request", 0), 0u);
    EXPECT_FALSE(form->OrderNumberEdit->GetEnabled());
    EXPECT_EQ(form->OrderNumberLabel->GetCaption(), "Old Order Number:");
    EXPECT_EQ(form->OrderPrefixLabel->GetCaption(), "New Order Prefix:");
    EXPECT_FALSE(form->OrderTypeCombo->GetVisible());
    EXPECT_FALSE(form->LocationCombo->GetVisible());
    // The old number is given and disabled, so the focus starts at the first field the user can
    // fill in.
    EXPECT_EQ(form->GetActiveControl(), form->OrderPrefixCombo);
    Choose(form->OrderPrefixCombo, "(HCL) AB");
    form->NewOrderNumberEdit->SetText("C-5021");
    ChooseVendor(form, 1);
    form->RetrieveBtnClick();
    ASSERT_EQ(OrderWindows().size(), 1u);
    const TXarRecAcqzPO* copy = OrderWindows().front()->GetOrder();
    // The chosen prefix goes in front of the new number. The old number, "AB/100", was passed
    // complete with its own prefix and is only used to find the order.
    EXPECT_EQ(copy->OrderNumber, "AB/C-5021");
    EXPECT_NE(copy->OrderId, 5001);
    EXPECT_EQ(copy->VendorId, 1);
    EXPECT_EQ(copy->PrefixId, 1);
    EXPECT_EQ(copy->CustomerAccountId, -1);
    // The order window gets mode 0, a new order, and the first line carries the action for new
    // lines, so nothing here is treated as a change to order 5001.
    EXPECT_EQ(OrderWindows().front()->GetMode(), 0);
    ASSERT_EQ(copy->LineCount(), 2);
    EXPECT_EQ(copy->GetLines()->GetDetail(0).ActionCode, kPOActionNew);
    // Acme's lead time of 21 days gives the lines their due date.
    EXPECT_NEAR(copy->GetLines()->GetDetail(0).DueDate - Now(), 21.0, 0.01);
    EXPECT_FALSE(IsOpen(form));
    // The order copied from is only read, so it must not be left locked.
    EXPECT_FALSE(Locked(5001));
}

TEST_F(AcqzPORequestFormTest, ABlockedParticipantsCopyOrdersTheParticipantsCopiesOnOneAccountEntry)
{
    TAcqzPORequestForm* form = Make(0, true);
    ASSERT_NE(form, nullptr);
    // Must follow Make(0, true), since the call relies on the mode and the copy flag being set.
    // Its arguments are the old number, the vendor, the participant's location and the number of
    // copies.
    form->OpenBlockedParticipantRequest("AB/100", 101, 10001, 3);
    EXPECT_EQ(form->GetCaption().rfind("Blocked Participant Request", 0), 0u);
    EXPECT_FALSE(form->OrderTypeCombo->GetEnabled());
    form->NewOrderNumberEdit->SetText("BP-5024");
    form->RetrieveBtnClick();
    ASSERT_EQ(OrderWindows().size(), 1u);
    const TXarRecAcqzPO* copy = OrderWindows().front()->GetOrder();
    // No prefix was chosen, so the new number stands alone, although the order copied from has the
    // prefix AB.
    EXPECT_EQ(copy->OrderNumber, "BP-5024");
    ASSERT_EQ(copy->LineCount(), 2);
    for (int i = 0; i < copy->LineCount(); ++i) {
        const TXarAcqzPODetail& line = copy->GetLines()->GetDetail(i);
        // The quantity of every line becomes the participant's copy count, 3, whatever the copied
        // line had.
        EXPECT_EQ(line.Quantity, 3) << i;
        ASSERT_NE(line.GetAccounts(), nullptr) << i;
        // Exactly one account entry may remain on a line. Its amount is the price of one unit and
        // is not multiplied by the quantity of 3.
        ASSERT_EQ(line.GetAccounts()->Count(), 1) << i;
        const TXarAcqzPOAccount& account = line.GetAccounts()->GetAccount(0);
        // A line without copies per location gets no account assignment.
        EXPECT_EQ(account.GetAccountId(), -1) << i;
        EXPECT_EQ(account.GetFiscalYearId(), -1) << i;
        EXPECT_EQ(account.GetAccountName(), "") << i;
        ASSERT_NE(account.GetAmount(), nullptr) << i;
        EXPECT_EQ(account.GetAmount()->GetValue(), line.GetUnitPrice()->GetValue()) << i;
    }
}

// Unlike the order of the test before, the lines of this one have copies per location, so the
// server is asked for an account for each title. Its answer has to show in two places on the line:
// the location entry and the account entry.
TEST_F(AcqzPORequestFormTest, ABlockedParticipantsCopyTakesTheAccountTheServerAssignsEachTitle)
{
    struct Case {
        const char* what;
        int32_t participant;
        // Per line: the account, treatment and shipping method of the entry, the account's name.
        struct {
            // An account of -1 means that none was assigned. The name is then empty and the fiscal
            // year is -1 too.
            int32_t account, treatment, shipMethod;
            const char* name;
        } lines[2];
        bool refusalShown;
    };
    for (const Case& c : std::vector<Case>{
             // The Branch: Dune has its own row, Collected Poems the row for every title.
             {"the Branch", 10001, {{3, 0, 1, "Fiction"}, {1, 6, 2, "General Fund"}}, false},
             // The County has no row: no account, the refusals listed.
             {"the County", 20000, {{-1, 6, 0, ""}, {-1, 6, 0, ""}}, true},
         }) {
        TAcqzPORequestForm* form = Make(0, true);
        ASSERT_NE(form, nullptr);
        form->OpenBlockedParticipantRequest("AB/PF-5300", 101, c.participant, 3);
        // The participant's id makes the number different in each case, BP-10001 and BP-20000.
        // Both cases run on the same server, which refuses a number already in use.
        form->NewOrderNumberEdit->SetText(std::string("BP-") + std::to_string(c.participant));
        form->RetrieveBtnClick();
        ASSERT_EQ(OrderWindows().size(), 1u) << c.what;
        const TXarRecAcqzPO* copy = OrderWindows().front()->GetOrder();
        ASSERT_EQ(copy->LineCount(), 2) << c.what;
        for (int i = 0; i < 2; ++i) {
            const TXarAcqzPODetail& line = copy->GetLines()->GetDetail(i);
            const auto& expected = c.lines[i];
            EXPECT_EQ(line.Quantity, 3) << c.what << i;
            ASSERT_NE(line.GetMultipleLocations(), nullptr) << c.what << i;
            ASSERT_EQ(line.GetMultipleLocations()->Count(), 1) << c.what << i;
            // A single entry replaces the copies per location of the order copied from, so the
            // whole quantity goes to the participant.
            const TXarAcqzMultipleLocationRecord& entry = line.GetMultipleLocations()->GetLocation(0);
            EXPECT_EQ(entry.LocationId, c.participant) << c.what << i;
            EXPECT_EQ(entry.Copies, 3) << c.what << i;
            EXPECT_EQ(entry.AccountId, expected.account) << c.what << i;
            EXPECT_EQ(entry.Treatment, expected.treatment) << c.what << i;
            EXPECT_EQ(entry.ShipMethodId, expected.shipMethod) << c.what << i;
            ASSERT_EQ(line.GetAccounts()->Count(), 1) << c.what << i;
            const TXarAcqzPOAccount& account = line.GetAccounts()->GetAccount(0);
            EXPECT_EQ(account.GetAccountId(), expected.account) << c.what << i;
            EXPECT_EQ(account.GetAccountName(), expected.name) << c.what << i;
            // The demo accounts are of fiscal year 1.
            EXPECT_EQ(account.GetFiscalYearId(), expected.account == -1 ? -1 : 1) << c.what << i;
        }
        // Each refused title lists its reason in a Messages window of its own.
        std::vector<std::string> refusals;
        // There may be several message windows, so their texts are collected from all the visible
        // ones before they are counted.
        for (ui::TForm* open : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(open); messages && messages->GetVisible())
                for (const std::string& text : messages->GetMessages()) refusals.push_back(text);
        // Both lines of the order are refused for the County, which makes two texts. The order is
        // still created and opened: a refused account does not stop the copy.
        ASSERT_EQ(refusals.size(), c.refusalShown ? 2u : 0u) << c.what;
        for (const std::string& text : refusals)
            EXPECT_NE(text.find("Unable to assign account."), std::string::npos) << text;
        // Frees the order window along with the message windows, since the next case expects to
        // find exactly one order window. The list is copied because freeing changes it.
        for (ui::TForm* open : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(open)) ui::TComponent::Free(open);
        EXPECT_FALSE(Locked(5300)) << c.what;
    }
}

// A renewal asks for no new number. It is derived from the old one, "AB/S-13" becoming
// "AB/S-13-1", and the order window stays in mode 4 instead of changing to that of a new order.
TEST_F(AcqzPORequestFormTest, ASerialIsRenewedUnderItsRenewalNumber)
{
    TAcqzPORequestForm* form = Make(4);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption().rfind("Renew PO Request", 0), 0u);
    form->OpenPurchaseOrder("AB/S-13", 4, TAcqzPORequestForm::kUseOrderNumber);
    ASSERT_EQ(OrderWindows().size(), 1u);
    const TXarRecAcqzPO* renewal = OrderWindows().front()->GetOrder();
    EXPECT_EQ(renewal->OrderNumber, "AB/S-13-1");
    EXPECT_EQ(renewal->ChangeState, kPOActionRenewed);
    EXPECT_EQ(OrderWindows().front()->GetMode(), 4);
}

// The modes used here lock the order as they fetch it, so every way out without an order window
// has to give the lock back. A renewal that is refused keeps the request window for another
// number, while a No to a question closes it.
TEST_F(AcqzPORequestFormTest, ARefusalUnlocksTheOrderItLockedByItsId)
{
    struct Case {
        const char* what;
        uint8_t mode;
        const char* number;
        int64_t id;
        TMsgDlgType type;
        const char* text;
        bool windowStays;
    };
    for (const Case& c : std::vector<Case>{
             {"renew of a monograph", 4, "AB/D-03", 5003, TMsgDlgType::mtError, "Only Serial orders can be renewed",
              true},
             {"update of a transmitted order, No", 2, "AB/D-03", 5003, TMsgDlgType::mtInformation,
              "This order has been transmitted. You may add/update claims", false},
             {"delete of a transmitted order, No", 3, "AB/D-04", 5004, TMsgDlgType::mtError,
              "You cannot delete the purchase order because it has already been transmitted.", false},
             {"cancel of a cancelled order, No", 6, "AB/D-11", 5011, TMsgDlgType::mtError,
              "This order is already canceled.  Do you want to view it?", false},
         }) {
        TAcqzPORequestForm* form = Make(c.mode);
        ASSERT_NE(form, nullptr);
        // The renewal refusal is only a notice and is answered with OK. The other rows ask a
        // question, which is answered with No.
        Responder().ExpectMessage(c.mode == 4 ? mrOk : mrNo, c.type, "");
        form->OpenPurchaseOrder(c.number, c.mode, TAcqzPORequestForm::kUseOrderNumber);
        Responder().VerifyAndClear();
        ASSERT_EQ(Responder().Messages().size(), 1u) << c.what;
        EXPECT_EQ(Responder().Messages().front().text.rfind(c.text, 0), 0u) << c.what;
        // The recorded messages outlast VerifyAndClear, so they are cleared here. Otherwise the
        // count of one would fail in the next row.
        Responder().ClearMessages();
        EXPECT_FALSE(Locked(c.id)) << c.what;
        // Checks the unlock from the other side as well: another user can really take the order,
        // besides its absence from the lock table.
        EXPECT_TRUE(SecondSessionLocks(c.id)) << c.what;
        // Ends the second session before the next row. The first two rows both use order 5003, so
        // a lock still held by bob would get in the way of the second one.
        second_.reset();
        EXPECT_EQ(IsOpen(form), c.windowStays) << c.what;
        EXPECT_TRUE(OrderWindows().empty()) << c.what;
        // Only a window that stayed needs freeing. The pointer of one that closed itself must not
        // be used any more.
        if (IsOpen(form)) ui::TComponent::Free(form);
    }
}

// Answering Yes changes what the window was asked to do: the cancel becomes a plain view, mode 1.
// Nothing can be changed there, so the lock taken by the search is released.
TEST_F(AcqzPORequestFormTest, YesToACancelledOrderShowsItInViewWithoutTheLock)
{
    TAcqzPORequestForm* form = Make(6);
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtError, "This order is already canceled.  Do you want to view it?");
    form->OpenPurchaseOrder("AB/D-11", 6, TAcqzPORequestForm::kUseOrderNumber);
    Responder().VerifyAndClear();
    ASSERT_EQ(OrderWindows().size(), 1u);
    EXPECT_EQ(OrderWindows().front()->GetMode(), 1);
    EXPECT_FALSE(Locked(5011));
}

// The order window gets mode 1 here too, as for a cancelled order, but the lock is kept because
// claims and notes may still be changed. The mode alone therefore does not tell whether the order
// is locked.
TEST_F(AcqzPORequestFormTest, YesToATransmittedOrderOpensItForTheLimitedUpdateStillLocked)
{
    TAcqzPORequestForm* form = Make(2);
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, "");
    form->OpenPurchaseOrder("AB/D-03", 2, TAcqzPORequestForm::kUseOrderNumber);
    Responder().VerifyAndClear();
    ASSERT_EQ(OrderWindows().size(), 1u);
    EXPECT_EQ(OrderWindows().front()->GetMode(), 1);
    EXPECT_EQ(OrderWindows().front()->GetOrder()->ChangeState, kPOActionUnchanged);
    EXPECT_TRUE(Locked(5003));
}

// A window of the order kept from viewing it is used again for the limited
// update: Claims, Notes and OK work there, and closing it gives the lock free.
TEST_F(AcqzPORequestFormTest, AWindowUsedAgainForTheLimitedUpdateAllowsItAndClosingUnlocks)
{
    TAcqzPORequestForm* viewing = Make(1);
    ASSERT_NE(viewing, nullptr);
    viewing->OpenPurchaseOrder("AB/D-03", 1, TAcqzPORequestForm::kUseOrderNumber);
    ASSERT_EQ(OrderWindows().size(), 1u);
    TAcqzPO_HdrForm* window = OrderWindows().front();
    // In a plain view OK is disabled. This is the starting point for the checks below, which show
    // that the second request turned it on.
    EXPECT_FALSE(window->OKBtn->GetEnabled());

    // A second request window is needed, because the first one closed after handing over its
    // order.
    TAcqzPORequestForm* updating = Make(2);
    ASSERT_NE(updating, nullptr);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, "");
    updating->OpenPurchaseOrder("AB/D-03", 2, TAcqzPORequestForm::kUseOrderNumber);
    Responder().VerifyAndClear();
    Responder().ClearMessages();
    ASSERT_EQ(OrderWindows().size(), 1u);
    // The same window must be used, not just one window: it has to take over the lock and the
    // limited update although it was opened for viewing.
    ASSERT_EQ(OrderWindows().front(), window);
    EXPECT_TRUE(window->ClaimsBtn->GetEnabled());
    EXPECT_TRUE(window->NotesBtn->GetEnabled());
    EXPECT_TRUE(window->OKBtn->GetEnabled());
    EXPECT_TRUE(Locked(5003));
    window->Close();
    // The events are processed before the lock is checked, so that everything the closing sets off
    // has been carried out.
    ui::testing::ProcessEvents();
    EXPECT_FALSE(Locked(5003));
}

TEST_F(AcqzPORequestFormTest, UpdateAsksAboutSomeoneElsesDraftAndAnOrderOfLocationsTheUserLacks)
{
    struct Case {
        const char* user;
        const char* password;
        const char* number;
        int64_t id;
        const char* text;
    };
    // The user has to exist on the server before Login below can use the name.
    server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    for (const Case& c : std::vector<Case>{
             {"dora", "reasons", "AB/DR-5020", 5020, "Cannot Update Draft: Do you want to continue?"},
             {"bob", "builder", "AB/L-16", 5016, "Update Access Denied: User does not have access"},
         }) {
        // Replaces the session of the previous user. No window is open at this point: the request
        // window closes on success, and the order window is freed at the end of each round.
        Login(c.user, c.password);
        TAcqzPORequestForm* form = Make(2);
        ASSERT_NE(form, nullptr) << c.user;
        Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, "");
        form->OpenPurchaseOrder(c.number, 2, TAcqzPORequestForm::kUseOrderNumber);
        Responder().VerifyAndClear();
        ASSERT_EQ(Responder().Messages().size(), 1u) << c.user;
        EXPECT_EQ(Responder().Messages().front().text.rfind(c.text, 0), 0u) << Responder().Messages().front().text;
        Responder().ClearMessages();
        ASSERT_EQ(OrderWindows().size(), 1u) << c.user;
        EXPECT_EQ(OrderWindows().front()->GetOrder()->OrderId, c.id) << c.user;
        // As with a transmitted order, Yes opens mode 1 with the lock kept, so the reason for the
        // question makes no difference to what follows.
        EXPECT_EQ(OrderWindows().front()->GetMode(), 1) << c.user;
        // The order stays locked for the limited update the window allows.
        EXPECT_TRUE(Locked(c.id)) << c.user;
        ui::TComponent::Free(OrderWindows().front());
    }
}

// An unknown number is reported in a message window and not in a dialog, so no answer is prepared.
// The request window stays open so that another number can be tried.
TEST_F(AcqzPORequestFormTest, ANumberNobodyHasSaysNoRecordsFound)
{
    TAcqzPORequestForm* form = Make(1);
    ASSERT_NE(form, nullptr);
    form->OpenPurchaseOrder("NOPE-1", 1, TAcqzPORequestForm::kUseOrderNumber);
    auto* messages = dynamic_cast<TMsgDispForm*>(FindFormByClass("TMsgDispForm"));
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->GetMessages(), (std::vector<std::string>{"No Records Found"}));
    EXPECT_TRUE(IsOpen(form));
    EXPECT_TRUE(OrderWindows().empty());
}

TEST_F(AcqzPORequestFormTest, AnOpenOrderWindowOfTheOrderIsUsedAgain)
{
    TAcqzPORequestForm* first = Make(1);
    ASSERT_NE(first, nullptr);
    first->OpenPurchaseOrder("AB/100", 1, TAcqzPORequestForm::kUseOrderNumber);
    ASSERT_EQ(OrderWindows().size(), 1u);
    TAcqzPO_HdrForm* window = OrderWindows().front();
    // Goes through the static entry point this time, which makes its own request window. The order
    // window already showing the order is found and used again, so the count stays at one and the
    // pointer is the same.
    TAcqzPORequestForm::OpenOrderWindow(Connection(), "AB/100", 1, TAcqzPORequestForm::kUseOrderNumber);
    ASSERT_EQ(OrderWindows().size(), 1u);
    EXPECT_EQ(OrderWindows().front(), window);
}

}  // namespace
}  // namespace halvex
