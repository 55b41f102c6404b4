// The order header's choice lists and defaults: transmission methods by
// vendor and order type, print templates on disk and the one an order
// takes, the saved shipping method found by name, customer accounts by
// mode and their read-only text, the vendor discount and a customer
// account's charges spread over a line's accounts, the currency change
// that rounds without converting, and what a save remembers.
#include "client/acqz/orders/window/po_header_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/parameters/parameter_test_util.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace po_header_defaults_test {
namespace {

using namespace po_header;
using namespace testing_parameters;

// Amounts are written as decimal text, so an expected value such as 12.49 reaches the comparison
// without a detour through binary floating point.
TDecimalAmount D(const char* text) { return TDecimalAmount::Parse(text); }

std::unique_ptr<TCurrencyUnit> Money(const char* value, const char* code = "USD")
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(code);
    unit->SetValue(D(value));
    return unit;
}

// A one-price line with the unchanged action code. Tests depend on that start: a different
// ActionCode afterwards shows that the operation under test touched the line.
std::unique_ptr<TXarAcqzPODetail> Line(const char* price, int quantity)
{
    auto line = TXarAcqzPODetail::CreateEmpty();
    line->SetUnitPrice(Money(price));
    line->Quantity = quantity;
    line->ActionCode = kPOActionUnchanged;
    return line;
}

// The first line goes in through CreateWith and the rest are appended, so the lines keep the order
// of the vector. An empty vector leaves SetLines uncalled, which suits tests that need just the
// header and its vendor. The vendor record is attached in both cases, so callers can fill it
// without a null check.
TPartialPtr<TXarRecAcqzPO> OrderOf(std::vector<std::unique_ptr<TXarAcqzPODetail>> lines)
{
    auto order = TXarRecAcqzPO::CreateNew();
    order->OrderType = 0;
    if (!lines.empty()) {
        auto list = TXarAcqzPODetailList::CreateWith(std::move(lines[0]));
        for (size_t i = 1; i < lines.size(); ++i) list->Append(std::move(lines[i]));
        order->SetLines(std::move(list));
    }
    order->SetVendorRecord(MakePartial<TVendorRecord>());
    return order;
}

// Append is followed by GetCurrentAccount, which relies on the new entry becoming the current one.
// The returned pointer still belongs to the vendor's list; the caller may change the account
// through it but must not delete it.
TVendorCustomerAccount* AddAccount(TVendorRecord& vendor, int number, const char* name, bool disabled = false)
{
    auto accounts = vendor.GetCustomerAccounts();
    accounts->Append();
    TVendorCustomerAccount* account = accounts->GetCurrentAccount();
    account->SetAccountNumber(number);
    account->SetAccountName(name);
    account->SetDisabled(disabled);
    return account;
}

// Two tables: first how many methods a vendor and order type offer, then which of them is
// preselected. The second takes the count as an input, so a wrong count cannot hide a wrong
// choice.
TEST(OrderHeaderTransmission, TwoOrFourMethodsAndTheOneTheOrderTakes)
{
    struct Case {
        int edifact;
        bool uploads, marcRequests, marcOrders;
        int orderType;
        int expectedCount;
    };
    // Four methods need three things together: an EDIFACT method of 0 or more, at least one of the
    // three exchange flags, and order type 0. The rows with a single flag set show that one flag
    // is enough.
    for (const Case& c : std::vector<Case>{
             {-1, true, true, true, 0, 2},    // no EDIFACT method at all
             {0, false, false, false, 0, 2},  // a method, but nothing exchanged
             {0, true, false, false, 0, 4},
             {1, false, true, false, 0, 4},
             {1, false, false, true, 0, 4},
             {1, true, true, true, 1, 2},     // only monograph orders go by EDIFACT
             {1, true, true, true, 2, 2},
         }) {
        // A fresh vendor for each row keeps the flags of one row from reaching the next.
        TVendorRecord vendor;
        vendor.SetEdifactTransmitMethod(c.edifact);
        vendor.SetUploadOrders(c.uploads);
        vendor.SetDownloadMARCRequests(c.marcRequests);
        vendor.SetDownloadMARCOrders(c.marcOrders);
        EXPECT_EQ(CountTransmissionMethods(&vendor, c.orderType), c.expectedCount)
            << c.edifact << c.uploads << c.marcRequests << c.marcOrders << " type " << c.orderType;
    }

    struct Choice {
        int orderMethod;
        bool copied;
        int count;
        int expected;
    };
    // Vendor and order are shared by the rows, so each row sets TransmissionMethod anew. With both
    // vendor methods at 1, a list of two gives 1 and a list of four gives 1 + 2 = 3. An order
    // method of 3 cannot be an index into a list of two, so it falls back to the vendor's 1.
    TVendorRecord vendor;
    vendor.SetOrderTransmissionMethod(1); // orders go by e-mail
    vendor.SetEdifactTransmitMethod(1); // EDIFACT and print
    auto order = TXarRecAcqzPO::CreateNew();
    for (const Choice& c : std::vector<Choice>{
             {-1, false, 2, 1},  // none yet: the vendor's order method
             {-1, false, 4, 3},  // with four: the EDIFACT method + 2
             {0, false, 4, 0},   // the order's own stays
             {0, true, 4, 3},    // a copy takes the vendor's again
             {3, false, 2, 1},   // beyond the two listed
         }) {
        order->TransmissionMethod = c.orderMethod;
        EXPECT_EQ(ChooseTransmissionMethod(&vendor, *order, c.copied, c.count), c.expected)
            << c.orderMethod << " copied " << c.copied << " of " << c.count;
    }
}

// Gives each test a real folder of its own under the system's temporary directory, because the
// template listing reads file names from disk. TearDown removes the folder with its contents.
class OrderHeaderTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the fixture's address both go into the name, to keep folders of
        // different fixtures apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("po_templates_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }
    std::vector<std::string> Folders() const { return {folder_.string()}; }

    std::filesystem::path folder_;
};

// The files are created out of order, and the expected list is sorted by name; "FREMONPrintPO.utf"
// precedes the Rush one because a dot sorts before "R". Rejected are a name without a language,
// one with four letters before MON, one with digits in the language, and one with text after the
// extension.
TEST_F(OrderHeaderTemplates, OnlyALanguageTheTypeAndTheBaseNameCount)
{
    for (const char* name : {"ENGMONPrintPO.utf", "FREMONPrintPORush.utf", "GERMONPrintCancelPO.utf", "FREMONPrintPO.utf",
                             "MONPrintPO.utf", "XENGMONPrintPO.utf", "ENGSERPrintPO.utf", "ENGMONPrintPO.utf.bak",
                             "12XMONPrintPO.utf"})
        Touch(name);
    EXPECT_EQ(ListPrintTemplates(Folders(), 0),
              (std::vector<std::string>{"ENGMONPrintPO.utf", "FREMONPrintPO.utf", "FREMONPrintPORush.utf",
                                        "GERMONPrintCancelPO.utf"}));
    // The same folder answers differently by order type: type 1 looks for SER where type 0 looks
    // for MON, so a single file is left. Type 3 matches none of the names, and a folder that does
    // not exist gives an empty list instead of an exception.
    EXPECT_EQ(ListPrintTemplates(Folders(), 1), (std::vector<std::string>{"ENGSERPrintPO.utf"}));
    EXPECT_TRUE(ListPrintTemplates(Folders(), 3).empty());
    EXPECT_TRUE(ListPrintTemplates({(folder_ / "absent").string()}, 0).empty());
}

// Selected is an index into the templates passed in, or -1 when there are none, while Language is
// what the order stores. The two can differ from the vendor's language: "GER" with no German
// template selects index 0 and stores "ENG".
TEST_F(OrderHeaderTemplates, TheLanguageANewOrderTakes)
{
    const std::vector<std::string> listed{"ENGMONPrintPO.utf", "FREMONPrintPO.utf", "FREMONPrintPORush.utf"};
    struct Case {
        std::vector<std::string> templates;
        const char* vendorLanguage;
        bool rush;
        int selected;
        const char* language;
    };
    // Rush changes the base name that is looked for, so the same "FRE" vendor gets index 1 without
    // it and index 2 with it. The row with just a French template shows that the stored language
    // can be "ENG" although the selected file is French.
    for (const Case& c : std::vector<Case>{
             {{}, "FRE", false, -1, "ENG"},  // nothing listed still stores "ENG"
             {listed, "FRE", false, 1, "FRE"},
             {listed, "FRE", true, 2, "FRE"},
             {listed, "GER", false, 0, "ENG"},  // not listed: the English one
             {{"FREMONPrintPO.utf"}, "GER", false, 0, "ENG"},  // no English one: the first
             {listed, "", false, 0, "ENG"},
         }) {
        auto order = OrderOf({});
        order->RushOrder = c.rush;
        order->GetVendorRecord()->SetLanguage(c.vendorLanguage);
        const TTemplateChoice choice = ChooseNewOrderTemplate(c.templates, order->GetVendorRecord(), *order, 0);
        EXPECT_EQ(choice.Selected, c.selected) << c.vendorLanguage << c.rush;
        EXPECT_EQ(choice.Language, c.language) << c.vendorLanguage << c.rush;
    }

    // From here the order's own LanguageCode decides, not the vendor's. The match ignores case,
    // but OrderTemplateName puts the code in as it stands, hence the lower-case "fre" in the
    // expected file name.
    auto order = OrderOf({});
    order->LanguageCode = "fre";
    EXPECT_EQ(ChooseOrderTemplate(listed, *order, 0).Selected, 1);  // case does not matter
    EXPECT_EQ(OrderTemplateName(*order, pmCancelOrder), "freMONPrintCancelPO.utf");
    // An empty template name counts as English, in line with the first row above, where an empty
    // list stores "ENG".
    EXPECT_EQ(TemplateLanguageOf(""), "ENG");
    EXPECT_EQ(TemplateLanguageOf("FREMONPrintPO.utf"), "FRE");
}

TEST(OrderHeaderShipping, TheSavedMethodIsFoundByNameAmongAllTheVendorsMethods)
{
    TFakeParameterSource source;
    // The fake source delivers the library's methods as id and name pairs, and the manager below
    // reads its names from there.
    source.Arrive(pkAcquisitions, {Nested(10065, {{3, "Courier", 0}, {7, "Parcel", 0}, {9, "Freight", 0}})});
    const TShippingMethodManager known(&source);
    TVendorRecord vendor;
    auto methods = vendor.GetShippingMethods();
    // The ids are deliberately not in the library's order. The combo must follow the vendor's
    // order 7, 3, 9, and 42 drops out because it has no name to show.
    for (int id : {7, 42, 3, 9}) {  // 42 is not a method the library knows
        methods->Append();
        methods->SetCurrentMethodId(id);
    }
    THeaderChoices combo = ListShippingMethods(&vendor, known);
    ASSERT_EQ(combo.Entries,
              (std::vector<THeaderChoice>{{"Parcel", 7}, {"Courier", 3}, {"Freight", 9}}));

    struct Case {
        int userDefault;
        int selected;
        int stored;
    };
    // A default of 9 is found at index 2. Both -1 and the unknown 42 fall back to the first entry,
    // index 0, and store its id 7, so a new order does not end up with an id that is missing from
    // the list.
    for (const Case& c : std::vector<Case>{{9, 2, 9}, {-1, 0, 7}, {42, 0, 7}}) {
        // The start value -5 is not a possible answer, so the check on stored also proves that the
        // call wrote it.
        int32_t stored = -5;
        SelectNewOrderShipMethod(combo, c.userDefault, known, stored);
        EXPECT_EQ(combo.Selected, c.selected) << c.userDefault;
        EXPECT_EQ(stored, c.stored) << c.userDefault;
    }
    // An existing order is treated differently from a new one: its unlisted method 5 becomes 0 and
    // is not replaced by the first entry's id 7.
    int32_t orderMethod = 5;  // not among the vendor's
    SelectOrderShipMethod(combo, known, orderMethod);
    EXPECT_EQ(orderMethod, 0);
}

// Three accounts cover the cases: a usable one, a disabled one, and one whose number is still -1.
// Adding an order lists just the first of them plus the "none" entry, and writes its number into
// the order.
TEST(OrderHeaderAccounts, EditingModesListOnlyUsableAccountsAndANewOrderTakesTheFirst)
{
    auto order = OrderOf({});
    TVendorRecord& vendor = *order->GetVendorRecord();
    AddAccount(vendor, 11, "Main");
    AddAccount(vendor, 12, "Old", true);
    AddAccount(vendor, -1, "Unsaved");

    TCustomerAccountList add = ListCustomerAccounts(&vendor, *order, pmAddOrder);
    EXPECT_EQ(add.Choices.Entries, (std::vector<THeaderChoice>{{"Main", 11}, {"No customer account specified", -1}}));
    EXPECT_EQ(add.Choices.Selected, 0);
    EXPECT_EQ(order->CustomerAccountId, 11);

    order->CustomerAccountId = 12;
    // Viewing keeps the disabled and the unsaved account, so the count is three accounts plus the
    // "none" entry. The disabled one is marked in its text, so an old order can still show what it
    // was charged to.
    TCustomerAccountList view = ListCustomerAccounts(&vendor, *order, pmViewOrder);
    EXPECT_EQ(view.Choices.Entries.size(), 4u);
    EXPECT_EQ(view.Choices.Entries[1].Text, "Disabled Old");
    SelectOrderAccount(view, &vendor, *order);
    EXPECT_EQ(view.Choices.Selected, 1);
    EXPECT_EQ(CustomerAccountText(&vendor, *order), "Disabled Old");
    // The vendor has an account numbered -1 as well, yet -1 in the order must read as no account
    // and not as "Unsaved".
    order->CustomerAccountId = -1;
    EXPECT_EQ(CustomerAccountText(&vendor, *order), "No customer account specified");

    // Index 1 is the "none" entry of the editing list, after "Main". The order's id is -1 from the
    // step above and has to stay so.
    vendor.SetContract(true);  // a contract vendor's order is not given an account
    TCustomerAccountList contract = ListCustomerAccounts(&vendor, *order, pmAddOrder);
    EXPECT_EQ(contract.Choices.Selected, 1);
    EXPECT_EQ(order->CustomerAccountId, -1);

    // Without vendor accounts the list is disabled, and the order's leftover id 11 is cleared to
    // -1, since it could not be chosen there.
    auto bare = OrderOf({});
    bare->CustomerAccountId = 11;
    EXPECT_FALSE(ListCustomerAccounts(bare->GetVendorRecord(), *bare, pmAddOrder).Enabled);
    EXPECT_EQ(bare->CustomerAccountId, -1);
}

TEST(OrderHeaderCharges, SurchargeAndDiscountAreCountedOnceInEachAccountsShare)
{
    // The base is 2 x 100.00 = 200, split 60 to 40 over two accounts. The old surcharge of 3.00 is
    // there to be replaced: were it added to the account's 5.00, the total would be 188 and not
    // 185.
    auto line = Line("100.00", 2);
    auto accounts = std::make_unique<TXarAcqzPOAccountList>();
    // A new account list already holds one entry, so the first account is filled in place and just
    // the second needs Add.
    accounts->GetAccount(0).SetPercent(D("60"));
    accounts->Add(nullptr).SetPercent(D("40"));
    line->SetAccounts(std::move(accounts));
    line->SetSurcharge(Money("3.00"));
    auto order = OrderOf({});
    {
        std::vector<std::unique_ptr<TXarAcqzPODetail>> lines;
        lines.push_back(std::move(line));
        lines.push_back(Line("0", 1));  // no base: left alone
        order = OrderOf(std::move(lines));
    }
    TVendorCustomerAccount* account = AddAccount(*order->GetVendorRecord(), 11, "Main");
    account->SetSurchargeAmount(Money("5.00").get());
    account->SetDiscountPercent(D("10"));
    order->CustomerAccountId = 11;

    const auto total = ApplyCustomerAccountCharges(*order, pmUpdateOrder, std::nullopt);
    ASSERT_TRUE(total.has_value());
    EXPECT_EQ(*total, D("185"));  // 200 + 5 - 20
    const TXarAcqzPODetail& charged = order->GetLines()->GetDetail(0);
    EXPECT_EQ(charged.GetSurcharge()->GetValue(), D("5"));
    EXPECT_EQ(charged.GetDiscount()->GetValue(), D("20"));
    // The shares are taken from the charged total: 60 % of 185 is 111 and 40 % is 74, which add up
    // to 185 again.
    EXPECT_EQ(charged.GetAccounts()->GetAccount(0).GetAmount()->GetValue(), D("111"));
    EXPECT_EQ(charged.GetAccounts()->GetAccount(1).GetAmount()->GetValue(), D("74"));
    EXPECT_EQ(charged.ActionCode, kPOActionModified);
    EXPECT_EQ(order->GetLines()->GetDetail(1).ActionCode, kPOActionUnchanged);

    // With a fund account the line is charged to it alone.
    ApplyCustomerAccountCharges(*order, pmRenewOrder, TFundAccount{77, 2026, "Fund 77"});
    // The charges are applied a second time here. The total is 185 again because surcharge and
    // discount replace the earlier ones; the two former accounts give way to one entry with the
    // whole amount.
    const TXarAcqzPOAccountList& funded = *order->GetLines()->GetDetail(0).GetAccounts();
    ASSERT_EQ(funded.Count(), 1);
    EXPECT_EQ(funded.GetAccount(0).GetAccountId(), 77);
    EXPECT_EQ(funded.GetAccount(0).GetFiscalYearId(), 2026);
    EXPECT_EQ(funded.GetAccount(0).GetAmount()->GetValue(), D("185"));
    EXPECT_EQ(order->GetLines()->GetDetail(0).ActionCode, kPOActionRenewed);

    // An account number the vendor does not have gives no total at all, which a caller can tell
    // from a total of zero.
    order->CustomerAccountId = 99;  // not the vendor's
    EXPECT_FALSE(ApplyCustomerAccountCharges(*order, pmUpdateOrder, std::nullopt).has_value());
}

TEST(OrderHeaderCharges, TheVendorDiscountReplacesFeesOutsideTheCustomerDatabase)
{
    struct Case {
        bool customerDatabase;
        const char* discountBefore;  // nullptr: none
        const char* discount;
        const char* fee;
        const char* lineTotal;
    };
    // The base is 3 x 50.00 = 150, and 10 % of it is 15. Outside the customer database the fee
    // drops to 0 and any earlier discount is overwritten: 150 - 15 = 135. In that mode a discount
    // of 1.00 survives with the fee, 150 + 4 - 1 = 153, and a missing one is filled in, 150 + 4 -
    // 15 = 139.
    for (const Case& c : std::vector<Case>{
             {false, nullptr, "15", "0", "135"},
             {false, "1.00", "15", "0", "135"},
             {true, "1.00", "1", "4", "153"},  // the database mode keeps both
             {true, nullptr, "15", "4", "139"},
         }) {
        auto line = Line("50.00", 3);
        line->SetSurcharge(Money("4.00"));
        line->SetDiscount(c.discountBefore ? Money(c.discountBefore) : nullptr);
        std::vector<std::unique_ptr<TXarAcqzPODetail>> lines;
        lines.push_back(std::move(line));
        auto order = OrderOf(std::move(lines));
        order->GetVendorRecord()->SetPODiscount(D("10"));
        ApplyVendorDiscount(*order, pmAddOrder, c.customerDatabase);
        const TXarAcqzPODetail& done = order->GetLines()->GetDetail(0);
        EXPECT_EQ(done.GetDiscount()->GetValue(), D(c.discount)) << c.customerDatabase << c.discountBefore;
        EXPECT_EQ(done.GetSurcharge()->GetValue(), D(c.fee)) << c.customerDatabase;
        EXPECT_EQ(done.GetLineTotal(), D(c.lineTotal)) << c.customerDatabase;
        EXPECT_EQ(done.ActionCode, kPOActionNew);
    }
}

// Halves round away from zero, so 12.50 becomes 13 and -3.50 becomes -4, while 12.49 goes down to
// 12. No exchange rate is involved, and the blanks around the code are trimmed off.
TEST(OrderHeaderCurrency, AChangeToACurrencyWithoutDecimalsRoundsEveryPrice)
{
    std::vector<std::unique_ptr<TXarAcqzPODetail>> lines;
    for (const char* price : {"12.50", "12.49", "-3.50", "7"}) lines.push_back(Line(price, 1));
    auto order = OrderOf(std::move(lines));
    ChangeCurrency(*order, " JPY ", 0);
    EXPECT_EQ(order->CurrencyCode, "JPY");
    const std::vector<const char*> expected{"13", "12", "-4", "7"};
    for (int i = 0; i < order->LineCount(); ++i) {
        const TXarAcqzPODetail& line = order->GetLines()->GetDetail(i);
        EXPECT_EQ(line.GetUnitPrice()->GetValue(), D(expected[i])) << i;
        EXPECT_EQ(line.GetUnitPrice()->GetCurrencyCode(), "JPY");
        // The line priced at 7 is marked modified too: its value stays, but its currency code has
        // changed and must be saved.
        EXPECT_EQ(line.ActionCode, kPOActionModified);
    }
}

TEST(OrderHeaderTotals, CancelledAndClosedLinesAreNotCounted)
{
    std::vector<std::unique_ptr<TXarAcqzPODetail>> lines;
    // The four lines cost 20.00 each. Types 4 and 5 count and types 6 and 7 do not, which leaves
    // 40.
    for (int type : {4, 5, 6, 7}) {
        lines.push_back(Line("10.00", 2));
        lines.back()->StatusType = type;
    }
    auto order = OrderOf(std::move(lines));
    EXPECT_EQ(OrderTotal(*order), D("40"));
}

using OrderHeaderRemembered = testing_support::SettingsTest;

TEST_F(OrderHeaderRemembered, HeaderChoicesOnlyForNewOrdersAndPlainUpdates)
{
    struct Case {
        uint8_t mode;
        int orderType;
        bool distribution;
        int vendor;
        int location;
    };
    // Vendor and location are stored when adding an order of either kind, but on an update just
    // for order type 0. A distribution order stores the vendor and leaves the location at -1.
    for (const Case& c : std::vector<Case>{
             {pmAddOrder, 2, false, 501, 30},
             {pmUpdateOrder, 0, true, 501, -1},
             {pmUpdateOrder, 2, false, -1, 30},  // a continuation order's header is not remembered
             {pmRenewOrder, 0, false, -1, 30},
         }) {
        // The name is built from mode and order type and differs from row to row, so no row reads
        // back what an earlier one stored.
        TAcqzSaveOptions options("Lib" + std::to_string(c.mode) + std::to_string(c.orderType), 10000);
        auto line = Line("1", 1);
        line->ShipToId = 30;
        line->StatusId = 8;
        line->SetAccounts(std::make_unique<TXarAcqzPOAccountList>());
        line->GetAccounts()->GetAccount(0).SetAccountId(4);
        line->GetAccounts()->Add(nullptr).SetAccountId(5);
        std::vector<std::unique_ptr<TXarAcqzPODetail>> lines;
        lines.push_back(std::move(line));
        auto order = OrderOf(std::move(lines));
        order->VendorId = 501;
        order->OrderType = c.orderType;
        RememberDefaults(*order, c.mode, c.distribution, options);
        EXPECT_EQ(options.GetUserDefaultVendorId(), c.vendor) << int(c.mode) << c.orderType;
        EXPECT_EQ(options.GetUserDefaultLocationId(), c.location) << int(c.mode) << c.orderType;
        // Of the two accounts 4 and 5 the last one is remembered, and this holds in the rows where
        // the vendor is not. The status depends on the order type alone: 8 for type 0, otherwise
        // still -1.
        EXPECT_EQ(options.GetUserDefaultAccountId(), 5);
        EXPECT_EQ(options.GetUserDefaultStatusId(), c.orderType == 0 ? 8 : -1);
    }
}


TEST(OrderHeaderAlerts, PriorityNotesAndTheVendorsAlertsMakeOneMessage)
{
    struct Case {
        bool priorityNote;
        std::vector<std::pair<const char*, bool>> vendorNotes;  // text, alert
        const char* expected;
    };
    // The vendor prefix appears once, before the first alert, and further alerts follow on new
    // lines. Leading blanks of a note are cut while a trailing blank stays, and "NOTES" keeps its
    // line break even when no vendor alert follows.
    for (const Case& c : std::vector<Case>{
             {false, {}, ""},
             {false, {{"Pays late", false}}, ""},  // not an alert
             {true, {}, "NOTES\r\n"},
             {false, {{"  Closed in July ", true}, {"Ring first", true}}, "ORDERS: Closed in July \r\nRing first"},
             {true, {{"Ring first", true}}, "NOTES\r\nORDERS: Ring first"},
         }) {
        auto order = OrderOf({});
        if (c.priorityNote) order->EnsureNotes().GetNotes().AddNote("Rush it", true, false);
        else order->EnsureNotes().GetNotes().AddNote("Plain", false, false);
        auto notes = order->GetVendorRecord()->GetNotes();
        for (const auto& [text, alert] : c.vendorNotes) {
            notes->Append();
            notes->GetCurrentNote()->SetText(text);
            notes->GetCurrentNote()->SetAlert(alert);
        }
        EXPECT_EQ(OrderAlertText(order->GetVendorRecord(), *order, "NOTES", "ORDERS: "), c.expected)
            << c.priorityNote << c.vendorNotes.size();
    }
}

}  // namespace
}  // namespace po_header_defaults_test
}  // namespace halvex
