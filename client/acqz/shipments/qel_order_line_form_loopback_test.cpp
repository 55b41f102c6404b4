// "Order Line Editor - Qel" over the stand-in as dora (the customer database
// mode), opened from the order window on demo orders: the server's
// distribution over three participants with their assigned accounts, a
// participant changed and its account asked again, Save writing accounts
// that sum to 100 and amounts to the cent; Cancel leaving the line as it
// was; the refusals of the location table; and the Cancel mode's proposal
// and split of a partly received line.

#include "client/acqz/shipments/qel_order_line_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/orders/line/po_line_test_records.h"
#include "components/currency_label.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/parameters/qel_supplier.h"
#include "components/multi_column_list_box.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/protocol/cat/extended_services.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/qel_assign_account.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

TDecimalAmount Dec(const char* text) { return TDecimalAmount::Parse(text); }

// The program's links for the customer line.
class TQelLineLinks : public TNoOrderWindowLinks {
public:
    bool OpenCustomerLine(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                          const TOrderLineWindowContext& context) override
    {
        ++Opened;
        TOrderLineWindowContext mine = context;
        mine.LineSaved = [this, &line, saved = context.LineSaved](int32_t quantity, TDateTime date) {
            SavedQuantities.push_back(quantity);
            SavedAccounts = TXarAcqzPOAccountList::CreateCopy(line.GetAccounts());
            if (line.GetSecondAccountList())
                SavedCancelledAccounts = TXarAcqzPOAccountList::CreateCopy(line.GetSecondAccountList());
            if (saved) saved(quantity, date);
        };
        mine.LineCancelRequested = [this, asked = context.LineCancelRequested] {
            ++CancelRequests;
            if (asked) asked();
        };
        return TAcqzPO_Dtl_QelForm::OpenForOrderWindow(connection, line, order, mine);
    }
    // The claims window of the program; the test plays its report back.
    void ShowClaims(TConnection*, const std::string& orderIdText, bool editable,
                    std::function<void()> cancelRequested) override
    {
        ClaimedOrder = orderIdText;
        ClaimsEditable = editable;
        ClaimsReport = std::move(cancelRequested);
    }
    std::string ClaimedOrder;
    bool ClaimsEditable = false;
    std::function<void()> ClaimsReport;
    int Opened = 0;
    int CancelRequests = 0;
    std::vector<int32_t> SavedQuantities;
    // The line's accounts as the window saved them, before the order window's callback.
    std::unique_ptr<TXarAcqzPOAccountList> SavedAccounts;
    std::unique_ptr<TXarAcqzPOAccountList> SavedCancelledAccounts;
};

class QelOrderLineLoopback : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        po_hdr_test::RegisterOrderWindowClasses();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        po_hdr_test::RequestOrderWindowParameters(session_->Connection());
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        // Two decimals, as the demo's currency formats have.
        for (const char* code : {"EUR", "USD"})
            currencies_.LoadFormats({{std::string(code), int64_t(1), int64_t(0), std::string(code), std::string(code),
                                      int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                      std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        InstallSharedCurrencyController(&currencies_);
        links_ = std::make_shared<TQelLineLinks>();
        SetOrderWindowLinks(links_);
    }
    void TearDown() override
    {
        if (TAcqzPO_Dtl_QelForm* line = LineWindow()) ui::TComponent::Free(line);
        if (header_) ui::TComponent::Free(header_);
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        InstallSharedCurrencyController(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    static TAcqzPO_Dtl_QelForm* LineWindow()
    {
        for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
            if (auto* form = dynamic_cast<TAcqzPO_Dtl_QelForm*>(ui::Application().GetComponent(i)))
                if (form->GetVisible()) return form;
        return nullptr;
    }
    // The order window on the order, its first line opened.
    TAcqzPO_Dtl_QelForm* OpenFirstLine(int64_t orderId, uint8_t mode)
    {
        OpenOrder(orderId, mode);
        return EditFirstLine();
    }
    void OpenOrder(int64_t orderId, uint8_t mode)
    {
        if (header_) ui::TComponent::Free(header_);
        header_ = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        header_->SetConnection(&session_->Connection());
        header_->OpenOrder(po_hdr_test::FetchOrder(session_->Connection(), orderId, 1), mode);
    }
    TAcqzPO_Dtl_QelForm* EditFirstLine()
    {
        ui::TVirtualNode* node = header_->LineItemsTree->GetRoot(0);
        header_->LineItemsTree->SetFocusedNode(node);
        header_->LineItemsTree->SetSelected(node, true);
        header_->EditItemBtn->Click();
        return LineWindow();
    }
    TAcqzPO_Dtl_QelForm* EditFirstLineIn(uint8_t mode)
    {
        header_->SetMode(mode);
        return EditFirstLine();
    }
    TXarAcqzPODetail& FirstLine() const { return header_->GetOrder()->GetLines()->GetDetail(0); }
    void Distribute(TAcqzPO_Dtl_QelForm& form, int32_t copies)
    {
        Responder().ExpectForm("TAcqLineQuantityForm", [copies](ui::TForm& dialog) {
            auto& prompt = dynamic_cast<TAcqLineQuantityForm&>(dialog);
            prompt.LineQuantityEdit->SetText(std::to_string(copies));
            prompt.OKButtonClick();
        });
        form.DistributeButtonClick();
    }
    static std::vector<int32_t> Column(const TXarAcqzMultipleLocationList& list, int32_t TXarAcqzMultipleLocationRecord::*field)
    {
        std::vector<int32_t> values;
        for (int i = 0; i < list.Count(); ++i) values.push_back(list.GetLocation(i).*field);
        return values;
    }
    struct TAccountRow {
        int32_t Account;
        TDecimalAmount Percent;
        TDecimalAmount Amount;
    };
    static void ExpectAccounts(const TXarAcqzPOAccountList& list, const std::vector<TAccountRow>& expected)
    {
        ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
        TDecimalAmount sum;
        for (int i = 0; i < list.Count(); ++i) {
            const TXarAcqzPOAccount& account = list.GetAccount(i);
            EXPECT_EQ(account.GetAccountId(), expected[i].Account) << i;
            EXPECT_EQ(account.GetPercent(), expected[i].Percent) << i << " " << account.GetPercent().ToString();
            ASSERT_NE(account.GetAmount(), nullptr);
            EXPECT_EQ(account.GetAmount()->GetValue(), expected[i].Amount) << i;
            sum = po_decimal::Add(sum, account.GetPercent());
        }
        EXPECT_EQ(sum, po_decimal::Whole());
    }

    // Save from the header refuses an entry that would store a saved one
    // again: the window stays open on the tab of that entry.
    bool DuplicateRefused(TAcqzPO_Dtl_QelForm& form, ui::TTabSheet* sheet)
    {
        form.LineItemPageControl->SetActivePage(form.HeaderSheet);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  "Order contains duplicate records /updated records would create duplicate record to "
                                  "previously saved values. ");
        form.DoneBtnClick();
        return LineWindow() == &form && form.LineItemPageControl->GetActivePage() == sheet;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TCurrencyController currencies_;
    std::shared_ptr<TQelLineLinks> links_;
    TAcqzPO_HdrForm* header_ = nullptr;
};

TEST_F(QelOrderLineLoopback, DistributesOverParticipantsChangesOneAndSaves)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5680, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(links_->Opened, 1);
    EXPECT_EQ(form->GetCaption().rfind("Order Line Editor", 0), 0u) << form->GetCaption();
    // A line without participants shows one empty row.
    ASSERT_EQ(form->WorkingLocations()->Count(), 1);
    EXPECT_EQ(form->WorkingLocations()->GetLocation(0).LocationId, -1);

    Distribute(*form, 4);
    const TXarAcqzMultipleLocationList& places = *form->WorkingLocations();
    EXPECT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::LocationId), (std::vector<int32_t>{30000, 31000, 32000}));
    EXPECT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::Copies), (std::vector<int32_t>{2, 1, 1}));
    EXPECT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::AccountId), (std::vector<int32_t>{2, 3, 2}));
    EXPECT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::Treatment), (std::vector<int32_t>{0, 6, 0}));
    // Each with the reference id of the server's row, and no record yet.
    EXPECT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::ShipToId),
              (std::vector<int32_t>{568001, 568002, 568003}));
    EXPECT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::Value11), (std::vector<int32_t>{-1, -1, -1}));
    // North and East share Books: 3 of 4 copies at 20.00.
    ExpectAccounts(*form->WorkingAccounts(), {{2, Dec("75"), Dec("60")}, {3, Dec("25"), Dec("20")}});

    // East becomes South's annex: the server assigns it the Branch Fund.
    form->LineLocationTree->SetFocusedNode(form->LineLocationTree->GetRoot(2));
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(2), TAcqzPO_Dtl_QelForm::lcLocation,
                                  "South Participant Library - Annex");
    EXPECT_EQ(places.GetLocation(2).LocationId, 31001);
    EXPECT_EQ(places.GetLocation(2).AccountId, 7);
    EXPECT_EQ(places.GetLocation(2).ShipMethodId, 2);
    ExpectAccounts(*form->WorkingAccounts(),
                   {{2, Dec("50"), Dec("40")}, {3, Dec("25"), Dec("20")}, {7, Dec("25"), Dec("20")}});
    // Nothing reached the line before Save.
    EXPECT_EQ(FirstLine().GetMultipleLocations() ? FirstLine().GetMultipleLocations()->Count() : 0, 0);

    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    ASSERT_EQ(links_->SavedQuantities, (std::vector<int32_t>{-1}));
    const TXarAcqzPODetail& line = FirstLine();
    ASSERT_NE(line.GetMultipleLocations(), nullptr);
    EXPECT_EQ(Column(*line.GetMultipleLocations(), &TXarAcqzMultipleLocationRecord::LocationId),
              (std::vector<int32_t>{30000, 31000, 31001}));
    ExpectAccounts(*line.GetAccounts(), {{2, Dec("50"), Dec("40")}, {3, Dec("25"), Dec("20")}, {7, Dec("25"), Dec("20")}});
    EXPECT_EQ(line.Quantity, 4);
    EXPECT_TRUE(line.Changed);
}

TEST_F(QelOrderLineLoopback, CancelLeavesTheLineAsItWas)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5680, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    const int accountsBefore = FirstLine().GetAccounts()->Count();
    const int32_t accountBefore = FirstLine().GetAccounts()->GetAccount(0).GetAccountId();
    Distribute(*form, 4);
    ASSERT_EQ(form->WorkingLocations()->Count(), 3);
    form->CancelBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    EXPECT_TRUE(links_->SavedQuantities.empty());
    const TXarAcqzPODetail& line = FirstLine();
    EXPECT_EQ(line.GetMultipleLocations() ? line.GetMultipleLocations()->Count() : 0, 0);
    EXPECT_EQ(line.GetAccounts()->Count(), accountsBefore);
    EXPECT_EQ(line.GetAccounts()->GetAccount(0).GetAccountId(), accountBefore);
    EXPECT_FALSE(line.Changed);
}

TEST_F(QelOrderLineLoopback, RefusedEditsChangeNothing)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5680, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    // The only row cannot go; a participant without copies is refused.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Cannot delete last Location");
    form->DeleteButtonClick();
    EXPECT_EQ(form->WorkingLocations()->Count(), 1);
    Distribute(*form, 4);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please enter a valid, non-zero quantity.");
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), TAcqzPO_Dtl_QelForm::lcOrdered, "0");
    EXPECT_EQ(form->WorkingLocations()->GetLocation(0).Copies, 2);
    // A participant the server has no account for cannot be saved.
    form->LineLocationTree->SetFocusedNode(form->LineLocationTree->GetRoot(1));
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(1), TAcqzPO_Dtl_QelForm::lcLocation, "County Library");
    EXPECT_EQ(form->WorkingLocations()->GetLocation(1).AccountId, -1);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Orders must have a location, order quantity and account.");
    form->DoneBtnClick();
    EXPECT_NE(LineWindow(), nullptr);
    EXPECT_EQ(FirstLine().GetMultipleLocations() ? FirstLine().GetMultipleLocations()->Count() : 0, 0);
}

TEST_F(QelOrderLineLoopback, CancelModeProposesTheOutstandingCopiesAndSplitsTheAccounts)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5681, pmCancelOrder);
    ASSERT_NE(form, nullptr);
    const TXarAcqzMultipleLocationList& places = *form->WorkingLocations();
    // North has one of its two copies; South none of its one.
    EXPECT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::CancelledCopies), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(form->CancelledTotal(), 2);
    EXPECT_EQ(form->CopiesEdit->GetText(), "1");
    // Too many for North (1 received of 2).
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Cancel quantity entered exceeds quantity eligible for canceling");
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), TAcqzPO_Dtl_QelForm::lcCancelled, "2");
    EXPECT_EQ(places.GetLocation(0).CancelledCopies, 1);
    form->DoneBtnClick();
    ASSERT_EQ(links_->SavedQuantities, (std::vector<int32_t>{2}));
    // What the window handed over: the received copy stays on Books, the
    // cancelled one (South's account was not the line's) is the second list.
    ExpectAccounts(*links_->SavedAccounts, {{2, Dec("100"), Dec("10")}});
    ExpectAccounts(*links_->SavedCancelledAccounts, {{2, Dec("100"), Dec("10")}});
    // The order window split the line: the two outstanding copies cancelled.
    ASSERT_EQ(header_->GetOrder()->LineCount(), 2);
    const TXarAcqzPODetail& cancelled = header_->GetOrder()->GetLines()->GetDetail(1);
    EXPECT_EQ(cancelled.Quantity, 2);
    EXPECT_EQ(Column(*cancelled.GetMultipleLocations(), &TXarAcqzMultipleLocationRecord::LocationId),
              (std::vector<int32_t>{30000, 31000}));
    EXPECT_EQ(FirstLine().Quantity, 1);
    // The copy that stays is charged whole to Books (it was 0 % after the split).
    ASSERT_EQ(FirstLine().GetAccounts()->Count(), 1);
    EXPECT_EQ(FirstLine().GetAccounts()->GetAccount(0).GetAccountId(), 2);
    EXPECT_EQ(FirstLine().GetAccounts()->GetAccount(0).GetPercent(), po_decimal::Whole());
}

// "Publisher Bound": checked, the "B" copies become unbound; unchecked, they
// are bound again only when the server's distribution says the title is not
// bound by its publisher.
TEST_F(QelOrderLineLoopback, PublisherBoundBothWays)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5680, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    Distribute(*form, 4);
    const auto treatments = [form] {
        return Column(*form->WorkingLocations(), &TXarAcqzMultipleLocationRecord::Treatment);
    };
    ASSERT_EQ(treatments(), (std::vector<int32_t>{0, 6, 0}));
    form->PublisherBoundCheckBox->SetChecked(true);
    form->PublisherBoundCheckBoxClick();
    EXPECT_EQ(treatments(), (std::vector<int32_t>{6, 6, 6}));
    form->PublisherBoundCheckBox->SetChecked(false);
    form->PublisherBoundCheckBoxClick();
    EXPECT_EQ(treatments(), (std::vector<int32_t>{0, 0, 0}));
    form->CancelBtnClick();

    // Title 5681 is bound by its publisher: unchecking leaves the entries.
    ui::TComponent::Free(header_);
    header_ = nullptr;
    form = OpenFirstLine(5681, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    const std::vector<int32_t> before = treatments();
    form->PublisherBoundCheckBox->SetChecked(false);
    form->PublisherBoundCheckBoxClick();
    EXPECT_EQ(treatments(), before);
}

// The assignment over the caller's connection: a participant's row, and a
// refusal that keeps the answer's defaults and lists why.
TEST_F(QelOrderLineLoopback, AssignmentOfAParticipantAndItsRefusal)
{
    struct TCase {
        int32_t Bib, Location, Account, Treatment, ShipMethod;
        std::vector<std::string> Messages;
    };
    const std::vector<TCase> cases{
        {5680, 31000, 3, 6, 2, {}},
        {5680, 31001, 7, 0, 2, {}},
        {5680, 20000, -1, 6, 0, {"Unable to assign account."}},
    };
    for (const TCase& c : cases) {
        const TQelAssignAccount assigned(&session_->Connection(), c.Bib, c.Location);
        EXPECT_EQ(assigned.GetAccountId(), c.Account) << c.Location;
        EXPECT_EQ(assigned.GetTreatment(), c.Treatment) << c.Location;
        EXPECT_EQ(assigned.GetShipMethodId(), c.ShipMethod) << c.Location;
        std::vector<std::string> shown;
        for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
            if (auto* messages = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i)))
                if (messages->GetVisible()) {
                    for (const std::string& line : messages->GetMessages()) shown.push_back(line);
                    messages->Close();
                }
        ui::testing::ProcessEvents();
        EXPECT_EQ(shown, c.Messages) << c.Location;
    }
}

// The volume tab of a customer set (order 5683, no volumes yet): a range
// at a shared set price fills the unfilled part in place, the participant
// chosen gets its account from the server, Save hands the parts over.
class QelVolumeLoopback : public QelOrderLineLoopback {
protected:
    static void ChooseLocation(TAcqzPO_Dtl_QelForm& form, const std::string& name)
    {
        form.VolLocationCombo->SetItemIndex(form.VolLocationCombo->GetItems().IndexOf(name));
        form.VolLocationComboChange();
    }
    static void EnterRange(TAcqzPO_Dtl_QelForm& form, const char* quantity, const char* from, const char* to,
                           const char* price, bool set)
    {
        form.VolQuantityEdit->SetText(quantity);
        form.FromEdit->SetText(from);
        form.ToEdit->SetText(to);
        form.SetCheckBox->SetChecked(set);
        form.SetCheckBoxClick();
        form.VolPriceEdit->SetValue(Dec(price).Rescaled(CurrencyAmountScale).Digits);
        ChooseLocation(form, "North Participant Library");
    }
    static std::vector<std::string> Names(const TXarAcqzVolumePartList& parts)
    {
        std::vector<std::string> names;
        for (int i = 0; i < parts.Count(); ++i) names.push_back(parts.GetVolumePart(i).VolumeDesignation);
        return names;
    }
};

TEST_F(QelVolumeLoopback, ARangeAtASetPriceFillsTheUnfilledPartAndSaves)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5683, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LineItemPageControl->GetActivePage(), form->VolumeSheet);
    const TXarAcqzVolumePartList& parts = *form->WorkingVolumes();
    ASSERT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts.GetVolumePart(0).Quantity, -1);
    // The placeholder, then the locations by name.
    std::vector<std::string> locations;
    for (int i = 0; i < form->VolLocationCombo->GetItems().GetCount(); ++i)
        locations.push_back(form->VolLocationCombo->GetItems().Get(i));
    ASSERT_GT(locations.size(), 2u);
    EXPECT_EQ(locations.front(), "-------");
    EXPECT_TRUE(std::is_sorted(locations.begin() + 1, locations.end()));
    EXPECT_NE(std::find(locations.begin(), locations.end(), "South Participant Library - Annex"), locations.end());
    // From is copied into To.
    form->FromEdit->SetText("7");
    EXPECT_EQ(form->ToEdit->GetText(), "7");

    EnterRange(*form, "2", "3", "5", "90.00", true);
    EXPECT_EQ(form->VolPriceLabel->GetCaption(), "Set Price:");
    // North's assignment: Books, bound "B", shipping method 1.
    EXPECT_EQ(form->VolTreatmentCombo->GetItemIndex(), 0);
    ASSERT_GE(form->MVAccountCombo->GetItemIndex(), 0);
    form->ApplyBtnClick();
    EXPECT_EQ(Names(parts), (std::vector<std::string>{"3", "4", "5"}));
    for (int i = 0; i < parts.Count(); ++i) {
        const TXarAcqzVolumeRecord& part = parts.GetVolumePart(i);
        EXPECT_EQ(part.Quantity, 2) << i;
        EXPECT_EQ(part.GetUnitPrice().GetValue(), Dec("30")) << i;
        EXPECT_EQ(part.LocationId, 30000) << i;
        EXPECT_EQ(part.AccountId, 2) << i;
        EXPECT_EQ(part.Treatment, 0) << i;
    }
    EXPECT_EQ(form->CopiesEdit->GetText(), "6");
    ExpectAccounts(*form->WorkingAccounts(), {{2, Dec("100"), Dec("180")}});
    // The entry group is reset.
    EXPECT_EQ(form->FromEdit->GetText(), "1");
    EXPECT_EQ(form->VolLocationCombo->GetItemIndex(), 0);

    // One more volume for South at a unit price: the accounts follow the cost.
    form->VolQuantityEdit->SetText("1");
    form->FromEdit->SetText("6");
    form->VolPriceEdit->SetValue(Dec("20").Rescaled(CurrencyAmountScale).Digits);
    ChooseLocation(*form, "South Participant Library");
    form->ApplyBtnClick();
    ASSERT_EQ(parts.Count(), 4);
    EXPECT_EQ(parts.GetVolumePart(3).AccountId, 3);
    EXPECT_EQ(form->CopiesEdit->GetText(), "7");
    ExpectAccounts(*form->WorkingAccounts(), {{2, Dec("90"), Dec("180")}, {3, Dec("10"), Dec("20")}});
    EXPECT_EQ(FirstLine().GetVolumeParts() ? FirstLine().GetVolumeParts()->Count() : 0, 0);

    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    const TXarAcqzPODetail& line = FirstLine();
    ASSERT_NE(line.GetVolumeParts(), nullptr);
    EXPECT_EQ(Names(*line.GetVolumeParts()), (std::vector<std::string>{"3", "4", "5", "6"}));
    EXPECT_EQ(line.Quantity, 7);
    ExpectAccounts(*line.GetAccounts(), {{2, Dec("90"), Dec("180")}, {3, Dec("10"), Dec("20")}});
}

// The line carries whether its volumes were priced from a set price: a range
// added sets it from "Set" on Save, a volume only modified leaves it.
TEST_F(QelVolumeLoopback, SaveCarriesTheSetPriceFlagOfTheLastRangeIntoTheLine)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5683, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(FirstLine().SetPriceFlag);
    EnterRange(*form, "1", "1", "2", "40.00", true);
    form->ApplyBtnClick();
    EXPECT_FALSE(FirstLine().SetPriceFlag) << "the line changes on Save only";
    form->DoneBtnClick();
    ASSERT_EQ(LineWindow(), nullptr);
    EXPECT_TRUE(FirstLine().SetPriceFlag);

    form = EditFirstLine();
    ASSERT_NE(form, nullptr);
    form->VolumeTree->SetFocusedNode(form->VolumeTree->GetRoot(0));
    form->ModifyBtnClick();
    form->FromEdit->SetText("v. 1");
    form->ApplyBtnClick();
    ASSERT_EQ(form->WorkingVolumes()->GetVolumePart(0).VolumeDesignation, "v. 1");
    form->DoneBtnClick();
    ASSERT_EQ(LineWindow(), nullptr);
    EXPECT_TRUE(FirstLine().SetPriceFlag);

    form = EditFirstLine();
    ASSERT_NE(form, nullptr);
    EnterRange(*form, "1", "3", "3", "15.00", false);
    form->ApplyBtnClick();
    form->DoneBtnClick();
    ASSERT_EQ(LineWindow(), nullptr);
    EXPECT_FALSE(FirstLine().SetPriceFlag);
    ASSERT_NE(FirstLine().GetVolumeParts(), nullptr);
    EXPECT_EQ(FirstLine().GetVolumeParts()->Count(), 3);
}

TEST_F(QelVolumeLoopback, RefusedEntriesAddNothing)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5683, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    struct TCase {
        const char* Name;
        std::function<void(TAcqzPO_Dtl_QelForm&)> Break;
        const char* Message;
    };
    const std::vector<TCase> cases{
        {"no To", [](TAcqzPO_Dtl_QelForm& f) { f.ToEdit->SetText(""); }, "Enter Valid Volume Name."},
        {"no From", [](TAcqzPO_Dtl_QelForm& f) { f.FromEdit->SetText(""); f.ToEdit->SetText("2"); },
         "Enter Valid Volume Name."},
        {"no quantity", [](TAcqzPO_Dtl_QelForm& f) { f.VolQuantityEdit->SetText("0"); }, "Enter Quantity"},
        {"no fiscal year", [](TAcqzPO_Dtl_QelForm& f) { f.MVFiscalYearCombo->SetItemIndex(-1); },
         "Select Fiscal Year"},
        {"no account", [](TAcqzPO_Dtl_QelForm& f) { f.MVAccountCombo->SetItemIndex(-1); }, "Select Account"},
        {"no location", [](TAcqzPO_Dtl_QelForm& f) { f.VolLocationCombo->SetItemIndex(0); }, "Select Location"},
        // A range that would freeze the window.
        {"10000 volumes", [](TAcqzPO_Dtl_QelForm& f) { f.ToEdit->SetText("10000"); }, "Enter Valid Volume Name."},
    };
    for (const TCase& c : cases) {
        EnterRange(*form, "1", "1", "1", "10.00", false);
        c.Break(*form);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, c.Message);
        form->ApplyBtnClick();
        ASSERT_EQ(form->WorkingVolumes()->Count(), 1) << c.Name;
        EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(0).Quantity, -1) << c.Name;
    }
    // 9999 volumes are allowed; 5 to 3 adds none and still resets the entry.
    EnterRange(*form, "1", "5", "3", "10.00", false);
    form->ApplyBtnClick();
    EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(0).Quantity, -1);
    EXPECT_EQ(form->ToEdit->GetText(), "1");
    EnterRange(*form, "1", "1", "9999", "1.00", false);
    form->ApplyBtnClick();
    EXPECT_EQ(form->WorkingVolumes()->Count(), 9999);
    EXPECT_EQ(form->CopiesEdit->GetText(), "9999");
}

TEST_F(QelVolumeLoopback, DistributeFillsTheVolumesFromTheServerAndModifyChangesOne)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5683, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    form->VolPriceEdit->SetValue(Dec("25").Rescaled(CurrencyAmountScale).Digits);
    Distribute(*form, 3);
    const TXarAcqzVolumePartList& parts = *form->WorkingVolumes();
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts.GetVolumePart(0).LocationId, 30000);
    EXPECT_EQ(parts.GetVolumePart(0).Quantity, 2);
    EXPECT_EQ(parts.GetVolumePart(1).LocationId, 31000);
    EXPECT_EQ(parts.GetVolumePart(1).AccountId, 3);
    EXPECT_EQ(parts.GetVolumePart(1).Treatment, 6);
    EXPECT_EQ(form->CopiesEdit->GetText(), "3");
    ExpectAccounts(*form->WorkingAccounts(), {{2, Dec("66.67"), Dec("50")}, {3, Dec("33.33"), Dec("25")}});

    // South's volume is modified: two copies, and its name.
    form->VolumeTree->SetFocusedNode(form->VolumeTree->GetRoot(1));
    form->ModifyBtnClick();
    EXPECT_EQ(form->VolLocationCombo->GetItems().Get(form->VolLocationCombo->GetItemIndex()),
              "South Participant Library");
    EXPECT_FALSE(form->ToEdit->GetEnabled());
    EXPECT_GE(form->MVAccountCombo->GetItemIndex(), 0);
    form->VolQuantityEdit->SetText("2");
    form->FromEdit->SetText("v. 2");
    form->ApplyBtnClick();
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts.GetVolumePart(1).VolumeDesignation, "v. 2");
    EXPECT_EQ(parts.GetVolumePart(1).Quantity, 2);
    EXPECT_TRUE(form->ToEdit->GetEnabled());
    EXPECT_EQ(form->CopiesEdit->GetText(), "4");
    ExpectAccounts(*form->WorkingAccounts(), {{2, Dec("50"), Dec("50")}, {3, Dec("50"), Dec("50")}});

    // Deleting leaves the last volume, which cannot go.
    form->VolumeTree->SetFocusedNode(form->VolumeTree->GetRoot(0));
    form->VolDeleteBtn->Click();
    ASSERT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts.GetVolumePart(0).VolumeDesignation, "v. 2");
    ExpectAccounts(*form->WorkingAccounts(), {{3, Dec("100"), Dec("50")}});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Cannot delete last volume.");
    form->VolDeleteBtn->Click();
    EXPECT_EQ(parts.Count(), 1);
}

// The code lists select the line's values: material code - 1 or the
// closing "-------", a source of selection not listed none, a status not
// listed the institution's default one.
TEST_F(QelOrderLineLoopback, CodeListsSelectTheLinesValues)
{
    struct TCase {
        int32_t Material;
        int32_t Source;
        const char* Shown;
        int SourceIndex;
    };
    const std::vector<TCase> cases{{3, -1, "Maps", 0}, {-1, 987654, "-------", -1}, {1, -1, "Books", 0}};
    for (const TCase& c : cases) {
        OpenOrder(5680, pmUpdateOrder);
        FirstLine().MaterialType = c.Material;
        FirstLine().SourceOfSelectionId = c.Source;
        if (c.Source != -1) FirstLine().StatusId = 987654;  // not listed: the default status instead
        TAcqzPO_Dtl_QelForm* form = EditFirstLine();
        ASSERT_NE(form, nullptr);
        EXPECT_GE(form->StatusCombo->GetItemIndex(), 0) << c.Shown;
        ASSERT_GE(form->MaterialCombo->GetItemIndex(), 0) << c.Shown;
        EXPECT_EQ(form->MaterialCombo->GetItems().Get(form->MaterialCombo->GetItemIndex()), c.Shown);
        EXPECT_EQ(form->SourceCombo->GetItemIndex(), c.SourceIndex) << c.Shown;
        EXPECT_EQ(form->CollectionCombo->GetItems().Get(0), "-------");
        EXPECT_EQ(form->CollectionCombo->GetItemIndex(), 0);
        form->CancelBtnClick();
        ui::testing::ProcessEvents();
    }
    // The material chosen reaches the line on Save.
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5680, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    Distribute(*form, 4);
    form->MaterialCombo->SetItemIndex(2);
    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    EXPECT_EQ(FirstLine().MaterialType, 3);
}

// Notes reach the line through the notes window; Cancel afterwards keeps
// the notes only and tells the order window, the other edits are dropped.
TEST_F(QelOrderLineLoopback, NotesSurviveCancelAndNothingElseDoes)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5680, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->NotesBtn->GetCaption(), "Notes");
    Responder().ExpectForm("TAcqzNotesForm", [this](ui::TForm& window) {
        auto& notes = static_cast<TAcqzNotesForm&>(window);
        Responder().ExpectForm("TAcqzEditNotesForm", [](ui::TForm& editorWindow) {
            auto& editor = static_cast<TAcqzEditNotesForm&>(editorWindow);
            editor.NoteMemo->SetText("North wants the hardback");
            editor.SaveButton->Click();
        });
        notes.AddButton->Click();
        notes.SaveButton->Click();
    });
    form->NotesBtnClick();
    EXPECT_EQ(form->NotesBtn->GetCaption(), "Notes*");
    Distribute(*form, 4);
    form->CancelBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    EXPECT_EQ(links_->SavedQuantities, (std::vector<int32_t>{-1}));
    ASSERT_NE(FirstLine().GetNotes(), nullptr);
    EXPECT_EQ(FirstLine().GetNotes()->GetNotes().GetCount(), 1);
    EXPECT_TRUE(FirstLine().Changed);
    EXPECT_EQ(FirstLine().GetMultipleLocations() ? FirstLine().GetMultipleLocations()->Count() : 0, 0);

    // Viewed, the button opens the notes read only.
    header_->GetOrder()->GetLines()->GetDetail(0).ActionCode = 3;
    TAcqzPO_Dtl_QelForm* viewed = EditFirstLineIn(pmViewOrder);
    ASSERT_NE(viewed, nullptr);
    EXPECT_TRUE(viewed->NotesBtn->GetEnabled());
    EXPECT_EQ(viewed->NotesBtn->GetCaption(), "Notes*");
    Responder().ExpectForm("TAcqzNotesForm", [](ui::TForm& window) {
        auto& notes = static_cast<TAcqzNotesForm&>(window);
        EXPECT_FALSE(notes.AddButton->GetVisible() && notes.AddButton->GetEnabled());
        notes.CancelButton->Click();
    });
    viewed->NotesBtnClick();
    viewed->CancelBtnClick();
    EXPECT_EQ(links_->SavedQuantities.size(), 1u);
}

// A record dropped on the Bibliographic Information list relinks the line on
// Save; a viewed line refuses it; a record whose control number is no bib id
// is ignored.
TEST_F(QelOrderLineLoopback, RelinkingByADroppedRecord)
{
    auto record = po_line_test::DroppedTitle("4711");
    TMARCRecordDragObject drag(nullptr, record.get());
    TAcqzPO_Dtl_QelForm* viewed = OpenFirstLine(5680, pmViewOrder);
    ASSERT_NE(viewed, nullptr);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Sorry, the line item cannot be relinked. Please open the record for updating.");
    EXPECT_FALSE(viewed->BibInfoListBoxDragDrop(drag));
    viewed->CancelBtnClick();
    ui::testing::ProcessEvents();

    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5680, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    auto letters = po_line_test::DroppedTitle("ab12");
    TMARCRecordDragObject ignored(nullptr, letters.get());
    EXPECT_FALSE(form->BibInfoListBoxDragDrop(ignored));
    EXPECT_TRUE(form->BibInfoListBoxDragDrop(drag));
    EXPECT_GT(form->BibInfoListBox->GetItems().GetCount(), 0);
    EXPECT_EQ(FirstLine().BibId, 5680);  // only Save writes it
    Distribute(*form, 4);
    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    EXPECT_EQ(FirstLine().BibId, 4711);
    EXPECT_EQ(FirstLine().Title, "A Dropped Title");
    EXPECT_EQ(FirstLine().Author, "New, Author");
    EXPECT_EQ(FirstLine().StandardNumber, "9780000000999");
}

// The serial's Save: every question and check before the first write, so a
// commit stopped by a No or by the expected issues leaves the line as it was.
TEST_F(QelOrderLineLoopback, ASerialsDatesAndExpectedIssuesAreCheckedBeforeAnyWrite)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5820, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->StartDateTimePicker->GetChecked());
    EXPECT_EQ(form->StartDateTimePicker->GetDate(), EncodeDate(2027, 1, 1));
    EXPECT_EQ(form->ExpectedIssuesEdit->GetText(), "12");
    const TDateTime start = FirstLine().SubscriptionStart;
    form->EnumerationMemo->SetText("Vol. 1, nos. 1-12");
    form->EndDateTimePicker->SetDate(EncodeDate(2026, 6, 30));
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtWarning,
                              "Are you sure you want the End Subscription date to be before the Start "
                              "Subscription date?");
    form->DoneBtnClick();
    ASSERT_NE(LineWindow(), nullptr);
    EXPECT_EQ(form->LineItemPageControl->GetActivePage(), form->EnumerationSheet);
    form->EndDateTimePicker->SetDate(EncodeDate(2027, 12, 31));
    form->ExpectedIssuesEdit->SetText("0");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Serial orders must have an expected issue value greater than 0.");
    form->DoneBtnClick();
    ASSERT_NE(LineWindow(), nullptr);
    EXPECT_TRUE(links_->SavedQuantities.empty());
    EXPECT_EQ(FirstLine().Enumeration, "");
    EXPECT_EQ(FirstLine().SubscriptionStart, start);
    EXPECT_EQ(FirstLine().ExpectedIssues, 12);

    form->ExpectedIssuesEdit->SetText("24");
    form->CancelDateTimePicker->SetDate(EncodeDate(2027, 9, 30));
    form->CancelDateTimePicker->SetChecked(true);
    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    EXPECT_EQ(FirstLine().Enumeration, "Vol. 1, nos. 1-12");
    EXPECT_EQ(FirstLine().ExpectedIssues, 24);
    EXPECT_EQ(FirstLine().SubscriptionEnd, EncodeDate(2027, 12, 31));
    EXPECT_EQ(FirstLine().SubscriptionCancelDate, EncodeDate(2027, 9, 30));
}

// An ordered serial with 6 of its 12 issues added: fewer than 6 expected is
// refused with that number.
TEST_F(QelOrderLineLoopback, AnOrderedSerialCannotExpectFewerIssuesThanItHasAdded)
{
    const struct {
        const char* typed;
        const char* refusal;  // nullptr: saved
    } cases[] = {
        {"5", "The number of expected issues cannot be less than the number of issues already added: 6"},
        {"", "Serial orders must have an expected issue value greater than 0."},
        {"6", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5821, pmUpdateOrder);
        ASSERT_NE(form, nullptr);
        form->ExpectedIssuesEdit->SetText(c.typed);
        if (c.refusal) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.refusal);
        form->DoneBtnClick();
        Responder().VerifyAndClear();
        EXPECT_EQ(LineWindow() != nullptr, c.refusal != nullptr);
        EXPECT_EQ(FirstLine().ExpectedIssues, c.refusal ? 12 : 6);
        if (LineWindow()) LineWindow()->CancelBtnClick();
        ui::testing::ProcessEvents();
    }
}

// The title of the line comes from the server through view 20007.
TEST_F(QelOrderLineLoopback, TheBibliographicInformationIsTheLinesRecord)
{
    OpenOrder(5680, pmViewOrder);
    FirstLine().BibId = 1;
    TAcqzPO_Dtl_QelForm* form = EditFirstLine();
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < 200 && form->BibInfoListBox->GetItems().GetCount() == 0; ++i) ui::testing::ProcessEvents();
    ASSERT_GT(form->BibInfoListBox->GetItems().GetCount(), 0);
    EXPECT_EQ(form->BibInfoListBox->GetCell(0, 0), "Title:");
    EXPECT_NE(form->BibInfoListBox->GetCell(0, 1).find("How to program a computer"), std::string::npos);
}

// The title lookup's answer must be a search: any other is said by its
// class, and nothing is shown.
TEST_F(QelOrderLineLoopback, AnAnswerToTheTitleLookupThatIsNoSearchIsSaid)
{
    TXarAcqzMultipleLocationRecord notASearch;
    bool shown = false;
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "LineItemDlg received a TXarAcqzMultipleLocationRecord");
    po_line_editor::TakeLineRecordAnswer(&notASearch, [&shown](const TMARCRec&) { shown = true; });
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_FALSE(shown);
}

// A contract vendor's order lists only the fiscal years of its customer
// account: without any the window says so and does not open.
TEST_F(QelOrderLineLoopback, NoFiscalYearForTheCustomerAccountClosesTheWindow)
{
    OpenOrder(5822, pmUpdateOrder);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "There are no valid fiscal year(s) available for this customer account.");
    EXPECT_EQ(EditFirstLine(), nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(links_->Opened, 1);
}

// With the customer's supplier configured (186) only the header, Enriched
// Data and renewal tabs may show, and Claims stays off.
TEST_F(QelOrderLineLoopback, ASupplierHidesTheDistributionTabsAndClaims)
{
    server_->Parameters().LoadText("0 186/customer tree 101", "test");
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(session_->IsInitialized());
    po_hdr_test::RequestOrderWindowParameters(session_->Connection());
    ASSERT_TRUE(TQelSupplier::IsSupplierConfigured());
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5681, pmViewOrder);
    ASSERT_NE(form, nullptr);
    for (ui::TTabSheet* sheet : {form->VolumeSheet, form->LocationsSheet, form->AccountSheet, form->EnumerationSheet,
                                 form->BarcodesSheet})
        EXPECT_FALSE(sheet->GetTabVisible()) << sheet->GetCaption();
    EXPECT_TRUE(form->HeaderSheet->GetTabVisible());
    EXPECT_FALSE(form->ClaimsBtn->GetEnabled());
}

// A line charged to a disabled fiscal year: said once when it opens for
// update (the year stays listed so it can be replaced), never when viewed.
TEST_F(QelOrderLineLoopback, ADisabledFiscalYearIsSaidOnceOnUpdate)
{
    const struct {
        uint8_t mode;
        bool told;
    } cases[] = {{pmUpdateOrder, true}, {pmViewOrder, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told ? "update" : "view");
        OpenOrder(5823, c.mode);
        if (c.told)
            Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                                      "An account being used for this line item is associated with a disabled "
                                      "fiscal year. Please select a different account.");
        TAcqzPO_Dtl_QelForm* form = EditFirstLine();
        Responder().VerifyAndClear();
        ASSERT_NE(form, nullptr);
        form->CancelBtnClick();
        ui::testing::ProcessEvents();
    }
}

// The serial renewal window's line: the renewal tab instead of the header,
// its price edit feeding the header's, written only by Save.
TEST_F(QelOrderLineLoopback, TheRenewalTabPricesTheLineOnSave)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        OpenOrder(5820, pmViewOrder);
        TOrderLineWindowContext context;
        context.Renewal = true;
        context.Mode = TAcqzPO_Dtl_QelForm::kRenew;
        int saved = 0;
        context.LineSaved = [&saved](int32_t, TDateTime) { ++saved; };
        ASSERT_TRUE(TAcqzPO_Dtl_QelForm::OpenForOrderWindow(&session_->Connection(), FirstLine(),
                                                            *header_->GetOrder(), context));
        TAcqzPO_Dtl_QelForm* form = LineWindow();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->LineItemPageControl->GetActivePage(), form->RenewalSheet);
        EXPECT_FALSE(form->HeaderSheet->GetTabVisible());
        EXPECT_TRUE(form->LocationsSheet->GetTabVisible());
        EXPECT_FALSE(form->RenewalCopiesEdit->GetEnabled());
        EXPECT_EQ(form->RenewalCopiesEdit->GetText(), "1");
        EXPECT_EQ(po_line_editor::EditAmount(form->RenewalPriceEdit), Dec("60"));
        form->RenewalPriceEdit->SetValue(750000);  // 75.00
        EXPECT_EQ(po_line_editor::EditAmount(form->UnitPriceEdit), Dec("75"));
        EXPECT_EQ(TDecimalAmount(form->RenewalTotalLabel->GetValue(), CurrencyAmountScale).Normalized(), Dec("75"));
        EXPECT_EQ(FirstLine().GetUnitPrice()->GetValue(), Dec("60"));
        if (save) form->DoneBtnClick();
        else form->CancelBtnClick();
        EXPECT_EQ(LineWindow(), nullptr);
        EXPECT_EQ(saved, save ? 1 : 0);
        EXPECT_EQ(FirstLine().GetUnitPrice()->GetValue().Normalized(), save ? Dec("75") : Dec("60"));
        ui::testing::ProcessEvents();
    }
}

// A serial with 6 of its 12 issues received, cancelled as the window
// proposes: the order window cancels it by its issues, so the line keeps the
// 6 received and a new cancelled line takes the 6 to come (it was cancelled
// whole, received issues and all).
TEST_F(QelOrderLineLoopback, ASerialCancelledAsProposedIsSplitByItsIssues)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5824, pmCancelOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CancelledTotal(), 1);
    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    ASSERT_EQ(header_->GetOrder()->LineCount(), 2);
    const TXarAcqzPODetail& kept = FirstLine();
    const TXarAcqzPODetail& cancelled = header_->GetOrder()->GetLines()->GetDetail(1);
    EXPECT_TRUE(kept.AlreadySplit);
    EXPECT_EQ(kept.ExpectedIssues, 6);
    EXPECT_NE(kept.StatusType, 6);
    EXPECT_EQ(kept.GetUnitPrice()->GetValue().Normalized(), Dec("60"));
    EXPECT_EQ(cancelled.ExpectedIssues, 6);
    EXPECT_EQ(cancelled.StatusType, 6);
    // The discount of 12.00 (1.00 an issue) is shared by issues, none lost.
    ASSERT_NE(kept.GetDiscount(), nullptr);
    ASSERT_NE(cancelled.GetDiscount(), nullptr);
    EXPECT_EQ(kept.GetDiscount()->GetValue().Normalized(), Dec("6"));
    EXPECT_EQ(cancelled.GetDiscount()->GetValue().Normalized(), Dec("6"));
}

// The participants the volume tab offers: with 10062 = 1 only the order's
// library's locations, in the parameter's order; the acquisitions super user
// (switch 92) every accessible location, sorted, and the sources of every
// institution with its symbol in front.
TEST_F(QelOrderLineLoopback, LocationsOfTheOneLibraryRuleAndOfTheSuperUser)
{
    // The demo's lina/onelibrary and opal/allsites at the test catalogues' round count.
    constexpr const char* kLinaStored =
        "pbkdf2-sha256$1000$3ea96d493769e956018b753929f2e76e$0ada989345d788ed2524a4f7e8200d28f42cca4f0a46b29fe9b5c8cde2794679";
    constexpr const char* kOpalStored =
        "pbkdf2-sha256$1000$fef19b7a435b9927801d37205a7e47ee$38bde284fe3b7fcf05f301aa913542ae091bbf854a7d7f73202cfae5c47a682c";
    // The demo's users of the two profiles.
    const struct {
        const char* user;
        const char* password;
        const char* stored;
        const char* profile;
        bool super;
    } profiles[] = {{"lina", "onelibrary", kLinaStored, "qellibrary", false},
                    {"opal", "allsites", kOpalStored, "qelsuper", true}};
    for (const auto& profile : profiles) {
        SCOPED_TRACE(profile.user);
        server_->Catalogue().SetUser({profile.user, profile.stored, false, profile.profile});
        if (header_) ui::TComponent::Free(header_);
        header_ = nullptr;
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), profile.user, profile.password);
        ASSERT_TRUE(session_->IsInitialized());
        po_hdr_test::RequestOrderWindowParameters(session_->Connection());
        TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5683, pmUpdateOrder);
        ASSERT_NE(form, nullptr);
        std::vector<std::string> names;
        for (int i = 0; i < form->VolLocationCombo->GetItems().GetCount(); ++i)
            names.push_back(form->VolLocationCombo->GetItems().Get(i));
        if (!profile.super) {
            EXPECT_EQ(names, (std::vector<std::string>{"-------", "Main Library", "Branch Library"}));
        } else {
            ASSERT_GT(names.size(), 3u);
            EXPECT_EQ(names[0], "-------");
            EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
            EXPECT_NE(std::find(names.begin(), names.end(), "North Participant Library"), names.end());
            for (int i = 1; i < form->SourceCombo->GetItems().GetCount(); ++i)
                EXPECT_EQ(form->SourceCombo->GetItems().Get(i).rfind("(", 0), 0u) << form->SourceCombo->GetItems().Get(i);
        }
        form->CancelBtnClick();
        ui::testing::ProcessEvents();
    }
}

// Claims from a line being updated: when the claims window reports a claim
// that cancels, the window opens the same line again in Cancel mode with the
// outstanding copies proposed.
TEST_F(QelOrderLineLoopback, AClaimThatCancelsReopensTheLineInCancelMode)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5681, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->ClaimsBtn->GetEnabled());
    form->ClaimsBtnClick();
    EXPECT_EQ(links_->ClaimedOrder, "5681");
    EXPECT_TRUE(links_->ClaimsEditable);
    ASSERT_TRUE(links_->ClaimsReport);
    EXPECT_EQ(form->CancelledTotal(), 0);
    links_->ClaimsReport();
    ASSERT_EQ(LineWindow(), form);
    EXPECT_EQ(form->GetMode(), TAcqzPO_Dtl_QelForm::kCancel);
    EXPECT_EQ(form->CancelledTotal(), 2);
    EXPECT_FALSE(form->AddButton->GetEnabled());
    // The order window is told, and its OK sends the order as cancelled.
    EXPECT_EQ(links_->CancelRequests, 1);
}

// A copied order's opener asks for the fiscal-year check: the disabled year
// is said even when the line is only viewed.
TEST_F(QelOrderLineLoopback, ACopiedOrdersDisabledFiscalYearIsSaidWhenViewed)
{
    OpenOrder(5823, pmViewOrder);
    TOrderLineWindowContext context;
    context.Mode = TAcqzPO_Dtl_QelForm::kView;
    context.CopiedOrder = true;
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "An account being used for this line item is associated with a disabled "
                              "fiscal year. Please select a different account.");
    ASSERT_TRUE(TAcqzPO_Dtl_QelForm::OpenForOrderWindow(&session_->Connection(), FirstLine(), *header_->GetOrder(),
                                                        context));
    Responder().VerifyAndClear();
    TAcqzPO_Dtl_QelForm* form = LineWindow();
    ASSERT_NE(form, nullptr);
    form->CancelBtnClick();
}

// Viewed with limited update, a key typed on the due date offers Save; a
// key elsewhere does not.
TEST_F(QelOrderLineLoopback, AKeyOnTheDueDateEnablesSave)
{
    for (const bool onDueDate : {true, false}) {
        SCOPED_TRACE(onDueDate ? "due date" : "vendor title");
        OpenOrder(5681, pmViewOrder);
        TOrderLineWindowContext context;
        context.Mode = TAcqzPO_Dtl_QelForm::kView;
        context.LimitedUpdate = true;
        ASSERT_TRUE(TAcqzPO_Dtl_QelForm::OpenForOrderWindow(&session_->Connection(), FirstLine(),
                                                            *header_->GetOrder(), context));
        TAcqzPO_Dtl_QelForm* form = LineWindow();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->DoneBtn->GetEnabled());
        ui::TControl* typedInto =
            onDueDate ? static_cast<ui::TControl*>(form->DueDateTimePicker) : form->RequestorBarcodeEdit;
        ui::testing::GiveTabFocus(typedInto);
        ui::testing::Type(typedInto, "5");
        EXPECT_EQ(form->DoneBtn->GetEnabled(), onDueDate);
        form->CancelBtnClick();
        ui::testing::ProcessEvents();
    }
}

// A renewal hides the header: Save prices the line from the renewal tab and
// leaves the header's values as the line had them.
TEST_F(QelOrderLineLoopback, ARenewalLeavesTheHiddenHeaderUnwritten)
{
    OpenOrder(5820, pmViewOrder);
    const int32_t subject = FirstLine().SubjectCodeId, status = FirstLine().StatusId;
    const TDateTime due = FirstLine().DueDate;
    const std::string vendorTitle = FirstLine().VendorTitleId;
    TOrderLineWindowContext context;
    context.Renewal = true;
    context.Mode = TAcqzPO_Dtl_QelForm::kRenew;
    ASSERT_TRUE(TAcqzPO_Dtl_QelForm::OpenForOrderWindow(&session_->Connection(), FirstLine(), *header_->GetOrder(),
                                                        context));
    TAcqzPO_Dtl_QelForm* form = LineWindow();
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->HeaderSheet->GetTabVisible());
    // What the header's controls hold does not reach the line while hidden.
    ASSERT_GT(form->SubjectCombo->GetItems().GetCount(), 1);
    form->SubjectCombo->SetItemIndex(form->SubjectCombo->GetItemIndex() == 0 ? 1 : 0);
    form->DueDateTimePicker->SetDate(due + 30);
    form->VendorTitleEdit->SetText("VT-1");
    form->RenewalPriceEdit->SetValue(750000);  // 75.00
    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    EXPECT_EQ(FirstLine().GetUnitPrice()->GetValue().Normalized(), Dec("75"));
    EXPECT_EQ(FirstLine().SubjectCodeId, subject);
    EXPECT_EQ(FirstLine().DueDate, due);
    EXPECT_EQ(FirstLine().VendorTitleId, vendorTitle);
    EXPECT_EQ(FirstLine().StatusId, status);
}


// A set on order in Cancel mode (order 5910: "1", one of its two copies
// received, and "2" for North on Books, "3" for South on Fiction, 30.00
// each): each volume's cancel quantity is entered through Modify, more than
// the volume has outstanding is refused, and Save hands the copies that stay
// and those cancelled to the order window, which splits the cancelled
// volumes off into a line of their own.
TEST_F(QelVolumeLoopback, CancelModeCancelsVolumeByVolumeAndSplitsTheLine)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5910, pmCancelOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LineItemPageControl->GetActivePage(), form->VolumeSheet);
    const TXarAcqzVolumePartList& parts = *form->WorkingVolumes();
    ASSERT_EQ(Names(parts), (std::vector<std::string>{"1", "2", "3"}));
    const auto cancels = [&parts] {
        std::vector<int32_t> values;
        for (int i = 0; i < parts.Count(); ++i) values.push_back(parts.GetVolumePart(i).CancelledQuantity);
        return values;
    };
    EXPECT_EQ(cancels(), (std::vector<int32_t>{0, 0, 0}));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "No copies are selected for cancellation.");
    form->DoneBtnClick();
    ASSERT_EQ(LineWindow(), form);
    EXPECT_TRUE(links_->SavedQuantities.empty());

    // "1" has one copy outstanding: two are refused, one is taken.
    form->VolumeTree->SetFocusedNode(form->VolumeTree->GetRoot(0));
    form->ModifyBtnClick();
    ASSERT_TRUE(form->VolCancelQtyEdit->GetVisible());
    EXPECT_EQ(form->VolCancelQtyEdit->GetText(), "0");
    // An ordered set keeps its participants and accounts.
    EXPECT_FALSE(form->VolLocationCombo->GetEnabled());
    form->VolCancelQtyEdit->SetText("2");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Enter a valid cancel quantity");
    form->ApplyBtnClick();
    EXPECT_EQ(cancels(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(form->CancelledTotal(), 0);
    form->VolCancelQtyEdit->SetText("1");
    form->ApplyBtnClick();
    // South's "3" whole.
    form->VolumeTree->SetFocusedNode(form->VolumeTree->GetRoot(2));
    form->ModifyBtnClick();
    form->VolCancelQtyEdit->SetText("1");
    form->ApplyBtnClick();
    EXPECT_EQ(cancels(), (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(Names(parts), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(form->CancelledTotal(), 2);
    EXPECT_EQ(form->CopiesEdit->GetText(), "3");
    // The three copies that stay are Books'; the cancelled two half each.
    ExpectAccounts(*form->WorkingAccounts(), {{2, Dec("100"), Dec("90")}});
    EXPECT_EQ(FirstLine().GetVolumeParts()->GetVolumePart(0).CancelledQuantity, 0);

    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    ASSERT_EQ(links_->SavedQuantities, (std::vector<int32_t>{2}));
    ExpectAccounts(*links_->SavedAccounts, {{2, Dec("100"), Dec("90")}});
    ASSERT_NE(links_->SavedCancelledAccounts, nullptr);
    ExpectAccounts(*links_->SavedCancelledAccounts, {{2, Dec("50"), Dec("30")}, {3, Dec("50"), Dec("30")}});
    // The order window split the set: what stays, and a cancelled line of
    // the cancelled copies.
    ASSERT_EQ(header_->GetOrder()->LineCount(), 2);
    const TXarAcqzPODetail& kept = FirstLine();
    EXPECT_EQ(kept.Quantity, 3);
    ASSERT_NE(kept.GetVolumeParts(), nullptr);
    EXPECT_EQ(Names(*kept.GetVolumeParts()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(kept.GetVolumeParts()->GetVolumePart(0).Quantity, 1);
    const TXarAcqzPODetail& cancelled = header_->GetOrder()->GetLines()->GetDetail(1);
    EXPECT_EQ(cancelled.Quantity, 2);
    ASSERT_NE(cancelled.GetVolumeParts(), nullptr);
    EXPECT_EQ(Names(*cancelled.GetVolumeParts()), (std::vector<std::string>{"1", "3"}));
    ASSERT_NE(cancelled.GetAccounts(), nullptr);
    ASSERT_EQ(cancelled.GetAccounts()->Count(), 2);
    EXPECT_EQ(cancelled.GetAccounts()->GetAccount(1).GetAccountId(), 3);
}

// Save in Update refuses a row that would store a participant's entry a
// second time: the same participant, treatment and shipping as a saved
// entry of the line (order 5911: North's 3 copies "B" by method 1 and
// South's one, both entered by hand and saved) under another record id.
// The same participant with another treatment is a new entry and saves.
TEST_F(QelOrderLineLoopback, AnEntryThatStoresASavedOneAgainIsRefused)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5911, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    const TXarAcqzMultipleLocationList& places = *form->WorkingLocations();
    ASSERT_EQ(Column(places, &TXarAcqzMultipleLocationRecord::Value11), (std::vector<int32_t>{591101, 591102}));
    form->AddButtonClick();
    ASSERT_EQ(places.Count(), 3);
    ui::TVirtualNode* added = form->LineLocationTree->GetRoot(2);
    form->LineLocationTree->SetFocusedNode(added);
    form->LineLocationTreeNewText(added, TAcqzPO_Dtl_QelForm::lcLocation, "North Participant Library");
    ASSERT_EQ(places.GetLocation(2).AccountId, 2);
    ASSERT_EQ(places.GetLocation(2).Treatment, 0);
    ASSERT_EQ(places.GetLocation(2).ShipMethodId, 1);
    ASSERT_TRUE(DuplicateRefused(*form, form->LocationsSheet));
    EXPECT_EQ(FirstLine().GetMultipleLocations()->Count(), 2);
    EXPECT_TRUE(links_->SavedQuantities.empty());

    form->LineLocationTreeNewText(added, TAcqzPO_Dtl_QelForm::lcTreatment, "D");
    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    ASSERT_EQ(links_->SavedQuantities, (std::vector<int32_t>{-1}));
    const TXarAcqzMultipleLocationList& saved = *FirstLine().GetMultipleLocations();
    EXPECT_EQ(Column(saved, &TXarAcqzMultipleLocationRecord::Treatment), (std::vector<int32_t>{0, -1, 1}));
    EXPECT_EQ(Column(saved, &TXarAcqzMultipleLocationRecord::Value11), (std::vector<int32_t>{591101, 591102, -1}));
}

// The same on the volume tab (order 5910 in Update): a volume "2" again for
// North is a second record of the saved "2"; as "4" it saves, as a part of
// its own without a record id.
TEST_F(QelVolumeLoopback, AVolumeThatStoresASavedOneAgainIsRefused)
{
    TAcqzPO_Dtl_QelForm* form = OpenFirstLine(5910, pmUpdateOrder);
    ASSERT_NE(form, nullptr);
    const TXarAcqzVolumePartList& parts = *form->WorkingVolumes();
    ASSERT_EQ(parts.Count(), 3);
    EXPECT_EQ(parts.GetVolumePart(1).Value13, 591002);
    EnterRange(*form, "1", "2", "2", "30.00", false);
    form->ApplyBtnClick();
    ASSERT_EQ(Names(parts), (std::vector<std::string>{"1", "2", "3", "2"}));
    ASSERT_TRUE(DuplicateRefused(*form, form->VolumeSheet));
    EXPECT_EQ(FirstLine().GetVolumeParts()->Count(), 3);

    form->VolumeTree->SetFocusedNode(form->VolumeTree->GetRoot(3));
    form->ModifyBtnClick();
    form->FromEdit->SetText("4");
    form->ApplyBtnClick();
    form->DoneBtnClick();
    EXPECT_EQ(LineWindow(), nullptr);
    const TXarAcqzVolumePartList& saved = *FirstLine().GetVolumeParts();
    ASSERT_EQ(Names(saved), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(saved.GetVolumePart(3).Value13, -1);
    EXPECT_EQ(FirstLine().Quantity, 6);
}
}  // namespace
}  // namespace halvex
