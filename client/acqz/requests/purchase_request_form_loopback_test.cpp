// The purchase-request window over the stand-in server: the checks before
// a save, a new request saved and repeated, the duplicate answer with and
// without the override permission and in the customer database mode, an
// update of a linked request, and a status the user may not give.
#include "client/acqz/requests/purchase_request_form.h"

#include <gtest/gtest.h>

#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "platform/ui/menus.h"
#include "server/iso_record.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace ui;

// Each test drives the real window through its controls and then searches the server again, so the
// checks cover what was stored and not just what the window holds. Logging on, the scripted dialog
// answers and the server itself come from TRequestWindowTest.
class PurchaseRequestFormTest : public request_test::TRequestWindowTest {
protected:
    // The search is not narrowed by title: Requests is asked with an empty term and the exact
    // title is compared here. Matches are moved out, so the caller owns the returned records; no
    // match gives an empty vector.
    std::vector<TPartialPtr<TPurchaseRequestRecord>> WithTitle(const std::string& title)
    {
        std::vector<TPartialPtr<TPurchaseRequestRecord>> found;
        for (auto& request : Requests(1016, ""))
            if (request->GetTitle() == title) found.push_back(std::move(request));
        return found;
    }
    // The result is a vector even for one id, so callers check its size before they index it.
    std::vector<TPartialPtr<TPurchaseRequestRecord>> WithId(int id) { return Requests(12, std::to_string(id)); }
    // The pointer is only compared, never dereferenced, so a test may pass a form that has already
    // closed and been destroyed.
    static bool IsOpen(TPurchaseRequestForm* form)
    {
        // Pending events run first, so that a close still waiting in the queue takes effect before
        // the lookup.
        ui::testing::ProcessEvents();
        // The lookup goes by class name alone. A window left over from an earlier case could be
        // found instead, which is why the tests free each form that stays open.
        return FindOpenWindow("TPurchaseRequestForm") == form;
    }
};

// Validation does not stop at the first failure: the first row breaks the title and the quantity
// rule and expects both messages, title first. The third row has a valid quantity of 2, so only
// the title message may appear.
TEST_F(PurchaseRequestFormTest, EveryFailedCheckIsShownInOrderAndNothingIsSent)
{
    TConnection* connection = LogOn("alice", "secret");
    struct TCase {
        const char* Title;
        const char* Quantity;
        const char* ISBN;
        const char* ISSN;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        {"", "0", "", "", {"A Title is required", "Quantity must be greater than 0."}},
        {"Both Numbers", "1", "9780000000001", "1234-5678", {"ISBN and ISSN cannot both be specified."}},
        {"", "2", "", "", {"A Title is required"}},
    };
    for (const TCase& c : cases) {
        // A null record makes the window start on a new request. Each row gets its own window, so
        // nothing typed for one row reaches the next.
        TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
        ASSERT_NE(form, nullptr);
        form->TitleEdit->SetText(c.Title);
        form->QuantityEdit->SetText(c.Quantity);
        form->ISBNEdit->SetText(c.ISBN);
        form->ISSNEdit->SetText(c.ISSN);
        // The answers must be queued before the click, because the message boxes come up while
        // Click is still running.
        for (const std::string& message : c.Messages)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, message);
        form->SaveButton->Click();
        // Zero pending means that each expected message was really shown; a check that was skipped
        // would leave its answer in the queue.
        EXPECT_EQ(Responder().Pending(), 0u) << c.Title;
        EXPECT_TRUE(IsOpen(form)) << c.Title;
        EXPECT_TRUE(WithTitle("Both Numbers").empty());
        // A refused save leaves the window open, so the test has to destroy it itself.
        TComponent::Free(form);
    }
}

// Both buttons save, and they differ in what follows: Repeat clears the controls for another
// request in the same window, while Save closes it.
TEST_F(PurchaseRequestFormTest, RepeatKeepsTheWindowForTheNextRequestAndSaveClosesIt)
{
    TConnection* connection = LogOn("alice", "secret");
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption(), "Add Purchase Request");
    // In add mode the user gets no status to choose; the status checked on the stored record
    // further down is given without one.
    EXPECT_FALSE(form->StatusCombo->GetVisible());
    form->TitleEdit->SetText("First Suggestion");
    form->AuthorEdit->SetText("Reader, One");
    form->QuantityEdit->SetText("2");
    form->RepeatButton->Click();
    ASSERT_TRUE(IsOpen(form));
    EXPECT_EQ(form->TitleEdit->GetText(), "");
    // The quantity goes back to 1, not to 0, so the next request passes the quantity check without
    // the user touching the field.
    EXPECT_EQ(form->QuantityEdit->GetText(), "1");
    form->TitleEdit->SetText("Second Suggestion");
    form->SaveButton->Click();
    // From here on the form may no longer exist, so the remaining checks use only records fetched
    // from the server.
    EXPECT_FALSE(IsOpen(form));

    const auto first = WithTitle("First Suggestion");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->GetAuthor(), "Reader, One");
    EXPECT_EQ(first[0]->GetQuantity(), 2);
    EXPECT_EQ(first[0]->GetStaffCreator(), "alice");
    // Saved without a status, it is submitted for review.
    EXPECT_EQ(first[0]->GetStatusId(), kPurchaseRequestReviewStatus);
    EXPECT_GT(first[0]->GetRequestId(), 10);
    const auto second = WithTitle("Second Suggestion");
    ASSERT_EQ(second.size(), 1u);
    // Different ids show that the second save added a request and did not overwrite the first one,
    // although both came from the same window.
    EXPECT_NE(second[0]->GetRequestId(), first[0]->GetRequestId());
    // The author typed for the first request must not carry over into the second.
    EXPECT_EQ(second[0]->GetAuthor(), "");
}

// Request 1 has this ISBN.
TEST_F(PurchaseRequestFormTest, ADuplicateIsAskedAboutOnlyWithTheOverridePermission)
{
    // Saved is the number of requests with the test's title afterwards. It also tells whether the
    // window closed: 1 means saved and closed, 0 means refused and still open.
    struct TCase {
        const char* User;
        const char* Password;
        TMsgDlgType Type;
        const char* Message;
        TModalResult Answer;
        size_t Saved;
    };
    // The dialog type separates the cases: a warning is a question whose answer decides, an error
    // only informs. The same user appears twice, once with Yes, which saves, and once with No,
    // which does not. The last user is asked with a different text that also mentions purchase
    // orders.
    const TCase cases[] = {
        {"alice", "secret", TMsgDlgType::mtWarning,
         "A purchase request already exists for this item. Do you want to continue? ", mrYes, 1},
        {"alice", "secret", TMsgDlgType::mtWarning,
         "A purchase request already exists for this item. Do you want to continue? ", mrNo, 0},
        {"bob", "builder", TMsgDlgType::mtError, "Sorry, a purchase request already exists for this item.", mrOk, 0},
        {"dora", "reasons", TMsgDlgType::mtWarning,
         "A purchase request or purchase order already exists for this item. Do you want to continue?", mrCancel, 0},
    };
    for (const TCase& c : cases) {
        // Each case on a fresh server.
        NewServer();
        // The connection has to be made anew for each case, since the server it would belong to
        // was just replaced.
        TConnection* connection = LogOn(c.User, c.Password);
        TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
        ASSERT_NE(form, nullptr) << c.User;
        // The title is new to the server and only the ISBN collides, so the refusal rests on the
        // number. The unusual title also lets the count below pick out this test's record alone.
        form->TitleEdit->SetText("The Same Book Again");
        form->ISBNEdit->SetText("9780441478125");
        // One answer covers the whole exchange: after Yes the record is sent again with the
        // override, and no second question may follow.
        Responder().ExpectMessage(c.Answer, c.Type, c.Message);
        form->SaveButton->Click();
        EXPECT_EQ(Responder().Pending(), 0u) << c.User;
        EXPECT_EQ(WithTitle("The Same Book Again").size(), c.Saved) << c.User;
        EXPECT_EQ(IsOpen(form), c.Saved == 0) << c.User;
        // After a successful save the window has closed itself, so only a window that is still
        // open is freed here.
        if (c.Saved == 0) TComponent::Free(form);
    }
}

// A request linked to a bibliographic record may change its own data, such as the notes, but not
// the title taken from that record.
TEST_F(PurchaseRequestFormTest, AnUpdateOfALinkedRequestKeepsItsBibliographicElements)
{
    LogOn("alice", "secret");
    // The window refers to the listed record and writes back to it after the save, so this vector
    // must outlive the window.
    auto listed = WithId(2);
    ASSERT_EQ(listed.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed[0], nullptr, &session_->Connection());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetMode(), TPurchaseRequestForm::pmUpdate);
    EXPECT_EQ(form->GetCaption(), "Update Purchase Request");
    EXPECT_FALSE(form->TitleEdit->GetEnabled());
    // Disabling the edit stops the user but not a call from code, so the control now shows a
    // different title. Saving must leave it out, which the stored title "Dune" confirms below.
    form->TitleEdit->SetText("Not Dune");
    form->NotesMemo->SetText("Ask the branch first");
    form->SaveButton->Click();
    EXPECT_FALSE(IsOpen(form));
    // The request is fetched again, so the values compared are the server's and not those of the
    // window's copy.
    const auto saved = WithId(2);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->GetTitle(), "Dune");
    EXPECT_EQ(saved[0]->GetBibId(), 1);
    EXPECT_EQ(saved[0]->GetNotes(), "Ask the branch first");
    // The lists' choices go back as they came.
    EXPECT_EQ(saved[0]->GetGroupId(), 3);
    EXPECT_EQ(saved[0]->GetSourceOfSelectionId(), 2);
    EXPECT_EQ(saved[0]->GetLocationId(), 10000);
    EXPECT_EQ(saved[0]->GetVendorId(), 1);
    // The listed record took the window's entries too.
    EXPECT_EQ(listed[0]->GetNotes(), "Ask the branch first");
}

// The status limit is checked three ways: an approved request opens for viewing only, the window
// puts a forbidden choice back, and the server rejects an update that never went through the
// window.
TEST_F(PurchaseRequestFormTest, AClerkViewsAnApprovedRequestAndMayNotGiveThatStatus)
{
    LogOn("bob", "builder");
    auto approved = WithId(2);
    ASSERT_EQ(approved.size(), 1u);
    TPurchaseRequestForm* view = TPurchaseRequestForm::OpenForUpdate(*approved[0], nullptr, &session_->Connection());
    EXPECT_EQ(view->GetMode(), TPurchaseRequestForm::pmView);
    EXPECT_EQ(view->GetCaption(), "View Purchase Request");
    EXPECT_FALSE(view->SaveButton->GetEnabled());
    // The view window is closed before the next one opens, so only one window of this class exists
    // at a time.
    TComponent::Free(view);

    auto submitted = WithId(1);
    ASSERT_EQ(submitted.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*submitted[0], nullptr, &session_->Connection());
    ASSERT_EQ(form->GetMode(), TPurchaseRequestForm::pmUpdate);
    EXPECT_EQ(form->StatusCombo->GetText(), "Submitted for review");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Sorry, you do not have permission to change to this Status.");
    // The entry is looked up by its text, so the test does not depend on the order of the status
    // list. The change handler is then called directly, as no user action triggers it here.
    form->StatusCombo->SetItemIndex(form->StatusCombo->GetItems().IndexOf("Approved"));
    form->StatusComboChange();
    EXPECT_EQ(Responder().Pending(), 0u);
    // The refused choice is undone: the combo returns to the status accepted before it.
    EXPECT_EQ(form->StatusCombo->GetText(), "Submitted for review");
    // The server refuses it too.
    auto sneaky = WithId(1);
    // The status is set on the record itself, so the window's permission check plays no part in
    // what follows.
    sneaky[0]->SetStatusId(2);
    auto* messages = Create<TMsgDispForm>(&Application());
    TSimpleRecordManager manager(SearchConnectionOf(session_->Connection()), "DEFAULT-SELECTION", messages->GetReporter());
    // The manager gets a plain pointer, and the vector keeps ownership of the record. The call
    // reports the refusal by returning false.
    EXPECT_FALSE(manager.UpdateRecord(sneaky[0].get()));
    // A fresh search shows that the refused update left the stored status at 1.
    EXPECT_EQ(WithId(1)[0]->GetStatusId(), 1);
}

TEST_F(PurchaseRequestFormTest, CopyOpensANewRequestWithTheEntriesAndNoRepeat)
{
    LogOn("alice", "secret");
    auto listed = WithId(7);
    ASSERT_EQ(listed.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed[0], nullptr, &session_->Connection());
    ASSERT_TRUE(form->CopyButton->GetVisible());
    form->CopyButton->Click();
    // Two windows of the same class are open now, so a lookup by class name could return either.
    // The copy is found as the active form.
    auto* copy = dynamic_cast<TPurchaseRequestForm*>(ui::Screen().GetActiveForm());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, form);
    EXPECT_EQ(copy->GetMode(), TPurchaseRequestForm::pmAdd);
    EXPECT_EQ(copy->TitleEdit->GetText(), "Station Eleven");
    EXPECT_FALSE(copy->RepeatButton->GetVisible());
    copy->SaveButton->Click();
    // Two matches are the original request 7 and its copy: saving the copy adds a request and does
    // not update the listed one.
    EXPECT_EQ(WithTitle("Station Eleven").size(), 2u);
}

// The customer profile asks for a reason at each status change.
TEST_F(PurchaseRequestFormTest, TheReasonIsAskedOnlyForAChangedStatusAndCancelPutsItBack)
{
    LogOn("dora", "reasons");
    auto listed = WithId(1);
    ASSERT_EQ(listed.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed[0], nullptr, &session_->Connection());
    ASSERT_TRUE(form->IsCustomerDatabaseMode());
    // The loaded position is remembered, as it is what a cancelled status change must return to.
    const int loaded = form->StatusCombo->GetItemIndex();
    form->StatusCombo->SetItemIndex(form->StatusCombo->GetItems().IndexOf("Rejected"));
    // Cancelling the reason form counts as cancelling the status change itself, not as changing
    // the status without a reason.
    Responder().ExpectForm("TStatusReasonForm", mrCancel);
    form->StatusComboChange();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(form->StatusCombo->GetItemIndex(), loaded);
    // The loaded status again asks nothing.
    form->StatusComboChange();
    EXPECT_EQ(form->StatusCombo->GetItemIndex(), loaded);

    // The seventh treatment is none; a treatment of none selects nothing.
    form->TreatmentCombo->SetItemIndex(6);
    // The round trip is deliberately uneven: position 6 is stored as -1, and loading -1 selects no
    // entry, so the combo comes back at -1 and not at 6.
    form->SaveToRecord(form->GetWorkingRecord());
    EXPECT_EQ(form->GetWorkingRecord().GetTreatment(), -1);
    form->LoadFromRecord();
    EXPECT_EQ(form->TreatmentCombo->GetItemIndex(), -1);
}

TEST_F(PurchaseRequestFormTest, TheAddActionOpensTheWindowOnTheConnection)
{
    TConnection* connection = LogOn("alice", "secret");
    // The action finds the window through a registry keyed by class name, so registration must
    // come before OpenModuleWindow.
    TPurchaseRequestForm::RegisterWindow();
    TWindowRequest request;
    request.ClassName = "TPurchaseRequestForm";
    request.Connection = connection;
    // The registry returns a general form, so the cast also checks that the right class was built.
    auto* form = dynamic_cast<TPurchaseRequestForm*>(OpenModuleWindow(request));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetConnection(), connection);
    EXPECT_TRUE(form->RepeatButton->GetVisible());
    EXPECT_FALSE(form->SubmitButton->GetVisible());
    EXPECT_EQ(form->MaterialCombo->GetText(), "Book");
    // Passing a null factory replaces the one registered above, so that it does not remain for
    // later tests.
    RegisterWindowFactory("TPurchaseRequestForm", nullptr);
}

// The mapping is a static function, so this test needs neither a window nor a server.
TEST(PurchaseRequestMaterial, TheLeaderGivesTheMaterial)
{
    // The current material passed in is 4. The blank type says nothing and so returns 4. Level
    // matters for 'a', where 'm' gives 1 and 's' gives 5. Format matters for 'l' and 'm': 'l'
    // gives 2 in CATMARC and 1 in MARC21, while 'm' gives the reverse.
    const struct {
        char Type, Level;
        int Format;
        int32_t Material;
    } cases[] = {
        {'a', 'm', kFormatMARC21, 1}, {'a', 's', kFormatMARC21, 5}, {'e', 'm', kFormatMARC21, 3},
        {'g', 'm', kFormatMARC21, 6}, {'j', 'm', kFormatMARC21, 4}, {'l', 'm', kFormatCATMARC, 2},
        {'l', 'm', kFormatMARC21, 1}, {'m', 'm', kFormatMARC21, 2}, {'m', 'm', kFormatCATMARC, 1},
        {'p', 'm', kFormatMARC21, 7}, {'t', 'm', kFormatMARC21, 1}, {' ', 'm', kFormatMARC21, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPurchaseRequestForm::MaterialOfLeader(c.Type, c.Level, c.Format, 4), c.Material)
            << c.Type << c.Level << " format " << c.Format;
}

TEST_F(PurchaseRequestFormTest, ADroppedTitleFillsTheRequestAndLinksIt)
{
    TConnection* connection = LogOn("alice", "secret");
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
    ASSERT_NE(form, nullptr);
    // The note is typed before the drop to show that filling the request from the record does not
    // lose what the user already entered.
    form->NotesMemo->SetText("Kept from before the drop");
    server::TIsoRecord iso;
    // Counting from 0, position 6 holds 'g' and position 7 holds 'm'. That pair gives material 6,
    // which is checked below.
    iso.Leader = "00000ngm a2200000 a 4500";
    // The control number becomes the id of the linked title, so "4711" is expected back as the
    // number 4711.
    iso.Fields.push_back({"001", "4711"});
    iso.Fields.push_back({"020", server::DataField("  ", {{'a', "9780441478125"}})});
    iso.Fields.push_back({"100", server::DataField("1 ", {{'a', "Tarkovsky, Andrei."}})});
    iso.Fields.push_back({"245", server::DataField("10", {{'a', "Stalker"}})});
    iso.Fields.push_back({"260", server::DataField("  ", {{'a', "Moscow :"}, {'b', "Mosfilm,"}, {'c', "1979."}})});
    // The object identifier names the record syntax, here MARC21, so the factory knows how to read
    // the bytes.
    TPartialPtr<TMARCRec> marc = TMARCRecFactory::CreateRecord(server::BuildIso(iso), "1.2.840.10003.5.10");
    ASSERT_TRUE(marc);
    form->ApplyMARCRecord(*marc);
    // Nothing was saved by this test, so these values reached the working record through
    // ApplyMARCRecord itself. The reference is valid only until the form is freed.
    const TPurchaseRequestRecord& r = form->GetWorkingRecord();
    EXPECT_EQ(r.GetBibId(), 4711);
    EXPECT_EQ(r.GetMaterialType(), 6);
    EXPECT_EQ(r.GetNotes(), "Kept from before the drop");
    EXPECT_EQ(form->ISBNEdit->GetText(), "9780441478125");
    // Only a part of the text is compared, so punctuation or further subfields joined to the title
    // do not matter.
    EXPECT_NE(form->TitleEdit->GetText().find("Stalker"), std::string::npos);
    EXPECT_NE(form->AuthorEdit->GetText().find("Tarkovsky"), std::string::npos);
    EXPECT_FALSE(form->TitleEdit->GetEnabled());
    EXPECT_FALSE(form->ISBNEdit->GetEnabled());
    // Notes belong to the request and not to the linked title, so they stay open for editing.
    EXPECT_TRUE(form->NotesMemo->GetEnabled());
    TComponent::Free(form);
}

TEST_F(PurchaseRequestFormTest, LeavingTheVendorOffersItsOrderCurrency)
{
    // The program registers the vendor records at start; the vendor orders in dollars.
    RegisterVendorRecordClasses();
    // Both currencies must be known before the window opens, since the test switches the price
    // between them.
    controller_->LoadFormats({
        {std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "), int64_t(2),
         std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1), int64_t(1),
         int64_t(0)},
        {std::string("USD"), int64_t(2), int64_t(0), std::string("US Dollar"), std::string("$"), int64_t(2),
         std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1), int64_t(1),
         int64_t(0)},
    });
    TConnection* connection = LogOn("alice", "secret");
    // With a price of 0 there is no amount to misread, so the currency changes without a question.
    // With 1250 the user decides: Yes switches to USD, No keeps EUR.
    const struct {
        int64_t Price;
        TModalResult Answer;  // mrNone: not asked
        const char* Currency;
    } cases[] = {{0, mrNone, "USD"}, {1250, mrYes, "USD"}, {1250, mrNo, "EUR"}};
    for (const auto& c : cases) {
        TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
        ASSERT_NE(form, nullptr);
        // The currency list and the price field each hold a currency code, so both are set to give
        // a consistent start.
        form->PriceCurrencyCombo->SetCurrencyCode("EUR");
        form->PriceEdit->SetCurrencyCode("EUR");
        form->PriceEdit->SetValue(c.Price);
        const int acme = form->VendorCombo->GetItems().IndexOf("Acme Library Supply");
        ASSERT_GE(acme, 0);
        form->VendorCombo->SetItemIndex(acme);
        if (c.Answer != mrNone)
            Responder().ExpectMessage(c.Answer, TMsgDlgType::mtInformation,
                                      "Vendor currency is different from the price currency. Change to Vendor currency?");
        form->VendorComboExit();
        EXPECT_EQ(Responder().Pending(), 0u);
        EXPECT_EQ(form->PriceEdit->GetCurrencyCode(), c.Currency) << c.Price;
        // The vendor is in the working record before any save, and also after the answer No, which
        // refuses only the currency.
        EXPECT_EQ(form->GetWorkingRecord().GetVendorId(), 1);
        TComponent::Free(form);
    }
}

TEST_F(PurchaseRequestFormTest, PatronInformationNeedsItsOpenerAndSearchAcquisitionsItsWindow)
{
    TConnection* connection = LogOn("alice", "secret");
    auto found = WithId(1);
    ASSERT_EQ(found.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*found[0], nullptr, connection);
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    form->PatronInformationMenuItem->Click();
    std::vector<std::string> opened;
    // The opener is shared by all windows of the class, and this one refers to a local vector. It
    // must be removed before that vector goes out of scope.
    TPurchaseRequestForm::SetPatronWindowOpener(
        [&opened](TConnection*, const std::string& barcode) { opened.push_back(barcode); });
    form->PatronInformationMenuItem->Click();
    TPurchaseRequestForm::SetPatronWindowOpener(nullptr);
    // Exactly one entry is expected: the click made before the opener was installed shows the
    // message and opens nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"20000000001001"});
    // The acquisitions search window is not built yet.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    form->SearchAcqMenuItem->Click();
    EXPECT_EQ(Responder().Pending(), 0u);
    TComponent::Free(form);
}

TEST_F(PurchaseRequestFormTest, TheQelListsShowAndStoreTheirCodes)
{
    LogOn("dora", "reasons");
    auto listed = WithId(6);
    ASSERT_EQ(listed.size(), 1u);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed[0], nullptr, &session_->Connection());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->IsCustomerDatabaseMode());
    // Request 6 is a serial of New York in English, issued semimonthly (the
    // language table, not loaded here, names most countries and languages).
    EXPECT_EQ(form->FrequencyCombo->GetText(), "Semimonthly");
    EXPECT_EQ(form->QelMaterialTypeCombo->GetItems().GetCount(), 98);
    // The rows run in order on one window. A null name leaves the combo alone, so the first row
    // must come first: it checks that the loaded codes survive a save unchanged.
    const struct {
        const char* Country;
        const char* Frequency;
        const char* Language;
        std::string CountryCode, FrequencyCode, LanguageCode;
    } cases[] = {
        {nullptr, nullptr, nullptr, "nyu", "s", "eng"},
        {"No country", "No frequency", "No language", "", "", ""},
        {"United States", "Weekly", "French (France)", "xxu", "w", "fre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FrequencyCode);
        for (auto [combo, text] : {std::pair{form->CountryCombo, c.Country}, std::pair{form->FrequencyCombo, c.Frequency},
                                   std::pair{form->LanguageCombo, c.Language}})
            if (text) {
                combo->SetItemIndex(combo->GetItems().IndexOf(text));
                // A name missing from the list gives index -1, which would clear the choice
                // unnoticed; the check stops the test at that point.
                ASSERT_GE(combo->GetItemIndex(), 0) << text;
            }
        // The stored code is found by list position, not from the visible text: entry 1 must give
        // "ab" in each row.
        form->QelMaterialTypeCombo->SetItemIndex(1);
        form->SaveToRecord(form->GetWorkingRecord());
        const TPurchaseRequestRecord& r = form->GetWorkingRecord();
        EXPECT_EQ(r.GetCountryCode(), c.CountryCode);
        EXPECT_EQ(r.GetFrequencyCode(), c.FrequencyCode);
        EXPECT_EQ(r.GetLanguageCode(), c.LanguageCode);
        EXPECT_EQ(r.GetTypeBibLevel(), "ab");
    }
    TComponent::Free(form);
}

// Leaving the vendor takes the country of its first order address: 240 has
// a default address in China before order addresses in the United States and
// in "Various places"; 110's order address names "USA", which the list lacks,
// and 220 has no order address, so both leave the choice as it was.
TEST_F(PurchaseRequestFormTest, TheVendorsFirstOrderAddressSetsTheCountry)
{
    TConnection* connection = LogOn("dora", "reasons");
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->IsCustomerDatabaseMode());
    EXPECT_EQ(form->CountryCombo->GetText(), "No country");
    // Before sets the starting choice for each row, because the window is reused and would
    // otherwise still show the last result. Starting 110 on "China" proves that an unknown country
    // name leaves even a real choice alone.
    const struct {
        int32_t Vendor;
        const char* Before;
        const char* After;
    } cases[] = {
        {240, "No country", "United States"},
        {110, "China", "China"},
        {220, "No country", "No country"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Vendor);
        form->CountryCombo->SetItemIndex(form->CountryCombo->GetItems().IndexOf(c.Before));
        // The vendor is found by the id attached to its entry, so the test does not depend on
        // vendor names.
        const int vendor = form->VendorCombo->GetItems().IndexOfObject(IdObject(c.Vendor));
        ASSERT_GE(vendor, 0);
        form->VendorCombo->SetItemIndex(vendor);
        form->VendorComboExit();
        EXPECT_EQ(form->CountryCombo->GetText(), c.After);
    }
    form->SaveToRecord(form->GetWorkingRecord());
    EXPECT_EQ(form->GetWorkingRecord().GetCountryCode(), "");
    TComponent::Free(form);
}

// A customer whose supplier is 240 opens a new request on that vendor, its
// order address's country chosen and the vendor list closed.
TEST_F(PurchaseRequestFormTest, TheSupplierLayoutStartsOnTheSuppliersCountry)
{
    // The supplier has to be set on the server before logging on and opening the window, because
    // the layout is decided when the window opens.
    server_->Parameters().LoadText("0 186 tree 240", "test");
    TConnection* connection = LogOn("dora", "reasons");
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection, nullptr, true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->VendorCombo->GetText(), "Zwart Request Books");
    EXPECT_FALSE(form->VendorCombo->GetEnabled());
    EXPECT_EQ(form->CountryCombo->GetText(), "United States");
    // No caption is left beside a field the layout hides.
    for (int i = 0; i < form->GetComponentCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(form->GetComponent(i)); label && label->GetFocusControl()) {
            // Only labels tied to a control are compared; a label without one has no field to
            // follow. The caption in the message tells which label failed.
            EXPECT_EQ(label->GetVisible(), label->GetFocusControl()->GetVisible()) << label->GetCaption();
        }
    form->SaveToRecord(form->GetWorkingRecord());
    // The disabled vendor list still counts when saving: vendor 240 is stored although the user
    // could not choose it.
    EXPECT_EQ(form->GetWorkingRecord().GetVendorId(), 240);
    // The country was never chosen by hand, yet its code is stored: "United States" is written as
    // "xxu".
    EXPECT_EQ(form->GetWorkingRecord().GetCountryCode(), "xxu");
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
