// "Line Item Receipt Information" and the distribution window on the
// stand-in's receipts and reference lists: the entries a line without
// history proposes, the exclusive print marks, the edits of a received copy
// (quantity, location), the Save checks in their order, a volume's received
// quantity, view mode, both Cancel roads of "Receipts", and the distribution's
// selection, totals, refusals and print copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/receipts/expand_receipt_form.h"
#include "client/acqz/receipts/receipt_distribution_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_window_test_support.h"
#include "client/acqz/receipts/receipts_form.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/receipts.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using receipt_window_test::TReceiptWindowPeers;
using ui::mrCancel;
using ui::mrNo;
using ui::mrNone;
using ui::mrOk;

// Mark numbers as SetPrintMark takes them; a row can carry one of the three at a time.
constexpr int kPrint = 0, kReplace = 1, kReturn = 2;
// The return mark is accepted at Save with the first status and refused with the second; the
// replacement mark is refused with the first.
constexpr int32_t kReturnedStatus = 7, kReplacementStatus = 9;
constexpr const char* kMismatch =
    "The quantity received differs from the quantity ordered. Do you wish to continue?";

// Gives each test its own server and session and keeps the windows, receipts and vendor it opens
// until TearDown. Tests work on the windows directly, mostly without showing them, and announce
// expected message boxes through Responder before the call that raises them.
class ReceiptLineWindowsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Receipt and Vendor cast what a search finds to its own record class, so the classes are
        // registered before the first search can run.
        RegisterAcquisitionsAddResponse();
        RegisterReceiptRecordClass();
        RegisterVendorRecordClasses();
        RegisterInvoiceRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // Windows go first, because they refer to lines in receipts_, to the vendor and to the
        // session's connection.
        for (ui::TForm* form : forms_) ui::TComponent::Free(form);
        // Message boxes a test left open are closed one at a time. Events are processed after each
        // Close so that the next lookup does not meet the same box again.
        while (ui::TForm* open = FindFormByClass("TMsgDispForm")) {
            open->Close();
            ui::testing::ProcessEvents();
        }
        // Records go before the session, and the session before the server it is connected to.
        vendor_.reset();
        receipts_.clear();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Finds the receipt of an order on the server and returns a copy the fixture owns. The copy is
    // needed because the search, and the record found in it, end with this method. Each call
    // fetches and copies anew, so a test that changes a line does not disturb the next window
    // opened on the same order.
    TXarRecAcqzReceipt& Receipt(int64_t order)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection()),
                                                            server::kReceiptsDatabase, 1, server::kUseReceiptOrderId,
                                                            std::to_string(order));
        search->GetSearchRequest().SetString(5, kReceiptSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kReceiptSyntax);
        search->Execute();
        auto* found = dynamic_cast<TXarRecAcqzReceipt*>(search->FindRecord(1));
        EXPECT_NE(found, nullptr) << order;
        // The vector holds pointers, so its growth does not move the records that earlier
        // references point to.
        receipts_.push_back(TXarRecAcqzReceipt::CreateCopy(found));
        return *receipts_.back();
    }
    // Finds a vendor by its number and takes the record out of the search instead of copying it;
    // vendor_ owns it from then on.
    TVendorRecord* Vendor(int32_t id)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection()), kVendorDatabase, 1,
                                                            kUseLocalNumber, std::to_string(id));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        vendor_.reset(dynamic_cast<TVendorRecord*>(record.release()));
        return vendor_.get();
    }
    // Opens the line window on one line of an order without showing it; a test that needs it
    // visible calls Show itself. The optional shape function changes the line before ShowLine, so
    // the window builds its rows from the changed line.
    TAcqzExpandReceiptForm& LineWindow(int64_t order, int line, bool editable = true,
                                       const std::function<void(TXarReceiptLineItemRec&)>& shape = {})
    {
        TXarRecAcqzReceipt& receipt = Receipt(order);
        if (shape) shape(receipt.GetLineItems().GetItem(line));
        auto* form = new TAcqzExpandReceiptForm(&ui::Application());
        forms_.push_back(form);
        form->SetConnection(Connection());
        EXPECT_TRUE(form->ShowLine(receipt.PONumber, &receipt.GetLineItems().GetItem(line), Vendor(receipt.VendorId),
                                   receipt.OrderLocationId, receipt.OrderType == kMultiVolumeOrder, editable));
        return *form;
    }
    static TXarReceivedCopyRec& Entry(TAcqzExpandReceiptForm& form, int row)
    {
        return form.GetLine()->GetReceivedCopies()->GetCopy(row);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    // Kept until TearDown, since the references returned by Receipt and the lines handed to
    // windows point into these records.
    std::vector<TPartialPtr<TXarRecAcqzReceipt>> receipts_;
    TPartialPtr<TVendorRecord> vendor_;
    // Plain pointers to the windows made by the tests, which TearDown frees.
    std::vector<ui::TForm*> forms_;
    // Its Printer records what the windows print, so a test can read it back.
    TReceiptWindowPeers peers_;
};

// --- the line window --------------------------------------------------------------

TEST_F(ReceiptLineWindowsTest, ALineWithoutHistoryProposesReceivingAllThatWasOrdered)
{
    // Five copies are ordered on this line and none has come in. Opening the window alone makes
    // one entry for all five, which leaves 5 - 5 = 0 expected.
    TAcqzExpandReceiptForm& form = LineWindow(5260, 0);
    ASSERT_NE(form.GetLine()->GetReceivedCopies(), nullptr);
    ASSERT_EQ(form.GetLine()->GetReceivedCopies()->GetCount(), 1);
    const TXarReceivedCopyRec& proposed = Entry(form, 0);
    EXPECT_EQ(proposed.Quantity, 5);
    EXPECT_EQ(proposed.OrderQuantity, 5);
    EXPECT_EQ(proposed.StatusId, 1);     // the default receipt status
    EXPECT_EQ(proposed.ConditionId, 1);  // the institution's default condition
    EXPECT_TRUE(proposed.IsNew);
    EXPECT_TRUE(form.SaveBtn->GetEnabled());
    EXPECT_FALSE(form.AddBtn->GetEnabled() && form.MultiVolume);
    EXPECT_EQ(form.ReceivedTree->GetText(form.ReceivedTree->GetRoot(0), TAcqzExpandReceiptForm::colStatus),
              "Received");
    EXPECT_EQ(form.ReceivedLabel->GetCaption(), "5");
    EXPECT_EQ(form.ExpectedLabel->GetCaption(), "0");
    // The receiving vendor's institution has a required enriched type.
    EXPECT_TRUE(form.HasEnrichedTypes);
    EXPECT_TRUE(form.EnrichedDataPage->GetTabVisible());
}

TEST_F(ReceiptLineWindowsTest, TheFourTreesScrollTogether)
{
    // Forty received copies: more rows than the trees show.
    TAcqzExpandReceiptForm& form = LineWindow(5260, 0, true, [](TXarReceiptLineItemRec& line) {
        auto copies = std::make_unique<TXarReceivedCopies>();
        for (int i = 0; i < 40; ++i) {
            auto copy = std::make_unique<TXarReceivedCopyRec>();
            copy->Quantity = 1;
            copy->StatusId = 1;
            copies->Append(std::move(copy));
        }
        line.SetReceivedCopies(std::move(copies));
    });
    // The trees need their laid-out height before a scroll position means anything, so the window
    // is shown and its events are processed first.
    form.Show();
    ui::testing::ProcessEvents();
    ui::TStringTree* trees[] = {form.ReceivedTree, form.ReceivedAddlTree, form.ReplacePrintTree, form.ReturnTree};
    ASSERT_EQ(form.ReceivedTree->GetRootNodeCount(), 40);
    // Whichever tree is scrolled, the other three follow to its position.
    int offset = 3;
    for (ui::TStringTree* scrolled : trees) {
        scrolled->SetTopOffset(offset);
        ASSERT_EQ(scrolled->GetTopOffset(), offset) << scrolled->GetName();
        for (ui::TStringTree* other : trees) EXPECT_EQ(other->GetTopOffset(), offset) << scrolled->GetName();
        // Each tree gets a new position, 3, 7, 11 and 15 in turn, so a tree that failed to follow
        // cannot pass by still standing where the last round left it.
        offset += 4;
    }
    // Moving the focus down the received copies scrolls the others along.
    form.ReceivedTree->SetTopOffset(0);
    form.ReceivedTree->SetFocusedNode(form.ReceivedTree->GetRoot(30));
    form.ReceivedTree->ScrollIntoView(form.ReceivedTree->GetRoot(30));
    ui::testing::ProcessEvents();
    // Without this test the loop below would also pass if nothing had scrolled and all four trees
    // stood at 0.
    EXPECT_GT(form.ReceivedTree->GetTopOffset(), 0);
    for (ui::TStringTree* other : trees) EXPECT_EQ(other->GetTopOffset(), form.ReceivedTree->GetTopOffset());
}

// Covers every pair of different marks in both orders, where the second is refused while the first
// is set. Setting the same mark twice is accepted, which the last case pins down.
TEST_F(ReceiptLineWindowsTest, ThePrintMarksExcludeOneAnother)
{
    const struct {
        int First;
        int Second;
        bool SecondTaken;
    } cases[] = {
        {kPrint, kReplace, false}, {kPrint, kReturn, false},  {kReplace, kPrint, false},
        {kReplace, kReturn, false}, {kReturn, kPrint, false}, {kReturn, kReplace, false},
        {kPrint, kPrint, true},
    };
    for (const auto& c : cases) {
        // A new window for each case starts with no mark set, so a mark from the case before
        // cannot cause the refusal.
        TAcqzExpandReceiptForm& form = LineWindow(5260, 0);
        ASSERT_TRUE(form.SetPrintMark(0, c.First, true));
        EXPECT_EQ(form.SetPrintMark(0, c.Second, true), c.SecondTaken) << c.First << " then " << c.Second;
        // Cleared, the other marks may be set.
        ASSERT_TRUE(form.SetPrintMark(0, c.First, false));
        EXPECT_TRUE(form.SetPrintMark(0, c.Second, true)) << c.First << " cleared, then " << c.Second;
    }
}

// A text that is not a number from 0 up leaves the proposed quantity of 5, unlike the distribution
// window, where such a text counts as 0. Choosing another location or address keeps the 5 received
// but sets the order quantity to 0, as the copies then no longer answer to the ordered place.
TEST_F(ReceiptLineWindowsTest, EditsOfAReceivedCopy)
{
    const struct {
        const char* Name;
        int Column;
        const char* Text;
        int Quantity;       // afterwards
        int OrderQuantity;  // afterwards
    } cases[] = {
        {"a quantity", TAcqzExpandReceiptForm::colReceived, "3", 3, 5},
        {"not a number keeps it", TAcqzExpandReceiptForm::colReceived, "3x", 5, 5},
        {"below 0 keeps it", TAcqzExpandReceiptForm::colReceived, "-1", 5, 5},
        {"empty keeps it", TAcqzExpandReceiptForm::colReceived, "", 5, 5},
        {"zero", TAcqzExpandReceiptForm::colReceived, "0", 0, 5},
        {"another location", TAcqzExpandReceiptForm::colLocation, "Branch Library", 5, 0},
        {"the placeholder is none", TAcqzExpandReceiptForm::colLocation, TAcqzExpandReceiptForm::kNoLocation, 5, 5},
        {"another address", TAcqzExpandReceiptForm::colShipTo, "Main Library Acquisitions", 5, 0},
    };
    for (const auto& c : cases) {
        TAcqzExpandReceiptForm& form = LineWindow(5260, 0);
        form.AcceptText(0, c.Column, c.Text);
        EXPECT_EQ(Entry(form, 0).Quantity, c.Quantity) << c.Name;
        EXPECT_EQ(Entry(form, 0).OrderQuantity, c.OrderQuantity) << c.Name;
    }
    // Choosing the same location again keeps the order quantity.
    TAcqzExpandReceiptForm& form = LineWindow(5016, 0);
    const int32_t location = Entry(form, 0).LocationId;
    const int ordered = Entry(form, 0).OrderQuantity;
    // The text shown in the cell is fed back unchanged. The lookup by name must lead to the same
    // location id, and the order quantity must not be reset as it is for another location.
    form.AcceptText(0, TAcqzExpandReceiptForm::colLocation,
                    form.ReceivedTree->GetText(form.ReceivedTree->GetRoot(0), TAcqzExpandReceiptForm::colLocation));
    EXPECT_EQ(Entry(form, 0).LocationId, location);
    EXPECT_EQ(Entry(form, 0).OrderQuantity, ordered);
}

// The table fixes the order of the checks: first the quantity question, then whether the mark
// suits the status, then whether a print file is chosen. The cases with a wrong status do have a
// file, so only the status can stop them. Without a mark no file is asked for.
TEST_F(ReceiptLineWindowsTest, SaveChecksThePrintMarksRowByRow)
{
    const struct {
        const char* Name;
        int Mark;  // -1 none
        int32_t Status;
        const char* PrintFile;
        const char* Message;  // "" saves
    } cases[] = {
        {"return on a replacement status", kReturn, kReplacementStatus, "returnnotice.utf",
         "Print mode selected does not match status."},
        {"return without a file", kReturn, kReturnedStatus, "", "Please select print file."},
        {"return with its file", kReturn, kReturnedStatus, "returnnotice.utf", ""},
        {"replacement on a return status", kReplace, kReturnedStatus, "x", "Print mode selected does not match status."},
        {"replacement without a file", kReplace, kReplacementStatus, "", "Please select print file."},
        {"a receipt without a file", kPrint, 1, "", "Please select print file."},
        {"a receipt with its file", kPrint, 1, "receipt.utf", ""},
        {"no print", -1, 1, "", ""},
    };
    for (const auto& c : cases) {
        TAcqzExpandReceiptForm& form = LineWindow(5260, 0);
        // Every copy received: no quantity question.
        Entry(form, 0).StatusId = c.Status;
        Entry(form, 0).PrintFile = c.PrintFile;
        if (c.Mark >= 0) { ASSERT_TRUE(form.SetPrintMark(0, c.Mark, true)) << c.Name; }
        // A returned copy is not received: the quantity question comes first.
        if (c.Status == kReturnedStatus) Responder().ExpectMessage(ui::mrYes, kMismatch);
        if (*c.Message) Responder().ExpectMessage(mrOk, c.Message);
        // The enriched page was never shown: the line's values are taken as they are.
        form.SetModalResult(mrNone);
        form.SaveBtnClick();
        // A refusal leaves the result at mrNone and so the window open; a save without a message
        // ends in mrOk.
        EXPECT_EQ(form.GetModalResult(), *c.Message ? mrNone : mrOk) << c.Name;
        // Checked within the loop, so a box that did not appear fails its own case and is not left
        // waiting in the next one.
        Responder().VerifyAndClear();
    }
}

// Receiving 4 of 5 raises the question. No leaves the window open with the 4 still entered, so the
// second Save asks again, and Yes lets it through.
TEST_F(ReceiptLineWindowsTest, AQuantityOtherThanOrderedIsQuestionedAndNoKeepsTheWindow)
{
    TAcqzExpandReceiptForm& form = LineWindow(5260, 0);
    form.AcceptText(0, TAcqzExpandReceiptForm::colReceived, "4");
    Responder().ExpectMessage(mrNo, kMismatch);
    form.SaveBtnClick();
    EXPECT_EQ(form.GetModalResult(), mrNone);
    Responder().ExpectMessage(ui::mrYes, "");
    form.SaveBtnClick();
    EXPECT_EQ(form.GetModalResult(), mrOk);
}

TEST_F(ReceiptLineWindowsTest, AVolumesReceivedQuantityIsTheSumOfItsEntries)
{
    // 5015: "v. 1" one copy received, "v. 2" to come, two of each ordered;
    // a second entry of "v. 1" came in since.
    TAcqzExpandReceiptForm& form = LineWindow(5015, 0, true, [](TXarReceiptLineItemRec& source) {
        std::unique_ptr<TXarReceivedCopyRec> second =
            TXarReceivedCopyRec::CreateCopy(&source.GetReceivedCopies()->GetCopy(0));
        // The clone carries the reference of the entry it was made from; -1 and IsNew turn it into
        // a copy that came in later.
        second->CopyRef = -1;
        second->IsNew = true;
        source.AddReceivedCopy(std::move(second), false);
    });
    TXarReceiptLineItemRec& line = *form.GetLine();
    ASSERT_NE(line.GetVolumeParts(), nullptr);
    ASSERT_EQ(line.GetReceivedCopies()->GetCount(), 2);
    const auto partOf = [&line](const std::string& volume) -> TXarAcqzReceiptVolumeRecord& {
        for (int i = 0; i < line.GetVolumeParts()->GetCount(); ++i)
            if (line.GetVolumeParts()->GetPart(i).Designation == volume) return line.GetVolumeParts()->GetPart(i);
        // ADD_FAILURE only records the failure and runs on, so a part still has to be returned.
        ADD_FAILURE() << volume;
        return line.GetVolumeParts()->GetPart(0);
    };
    form.AcceptText(1, TAcqzExpandReceiptForm::colReceived, "1");
    EXPECT_EQ(partOf("v. 1").QuantityReceived, 2);  // both entries, not the edited one alone
    // The second entry is focused first because the delete button works on the focused row. Taking
    // it away lowers the volume's sum from 1 + 1 = 2 to 1.
    form.ReceivedTree->SetFocusedNode(form.ReceivedTree->GetRoot(1));
    form.DeleteBtnClick();
    EXPECT_EQ(partOf("v. 1").QuantityReceived, 1);
    EXPECT_FALSE(form.AddBtn->GetEnabled());  // a multi-volume order adds through the volumes
}

TEST_F(ReceiptLineWindowsTest, ViewModeHidesSaveAndEditsNothing)
{
    TAcqzExpandReceiptForm& form = LineWindow(5004, 0, false);
    EXPECT_FALSE(form.SaveBtn->GetVisible());
    EXPECT_FALSE(form.AddBtn->GetEnabled());
    EXPECT_FALSE(form.DeleteBtn->GetEnabled());
    const int before = Entry(form, 0).Quantity;
    // Disabled buttons alone do not prove view mode. AcceptText and SetPrintMark are called
    // directly here, so the methods themselves have to refuse.
    form.AcceptText(0, TAcqzExpandReceiptForm::colReceived, "1");
    EXPECT_EQ(Entry(form, 0).Quantity, before);
    EXPECT_FALSE(form.SetPrintMark(0, kPrint, true));
}

// The notice templates are offered, while a template of another kind, requestsprint.utf, is left
// out. The names must carry no slash, so that no folder path shows up in the list.
TEST_F(ReceiptLineWindowsTest, TheTemplatesOfTheDataFoldersAreOfferedByName)
{
    const std::vector<std::string> files = TAcqzExpandReceiptForm::ListPrintFiles();
    const auto listed = [&files](const std::string& name) {
        return std::find(files.begin(), files.end(), name) != files.end();
    };
    EXPECT_TRUE(listed("receipt.utf"));
    EXPECT_TRUE(listed("returnnotice.utf"));
    EXPECT_TRUE(listed("replacementnotice.utf"));
    EXPECT_FALSE(listed("requestsprint.utf"));
    for (const std::string& file : files) EXPECT_EQ(file.find('/'), std::string::npos) << file;
}

// Cancel in the line window leaves the line as it was before the expand:
// copies a volume expand added go, copies an earlier OK accepted stay.
TEST_F(ReceiptLineWindowsTest, CancelInTheLineWindowRestoresTheLine)
{
    TAcqzReceiptsRequestForm::OpenByPOId(Connection(), "V-15", TAcqzReceiptsRequestForm::kAddUpdate, -1);
    auto* receipts = dynamic_cast<TAcqzReceiptsForm*>(FindFormByClass("TAcqzReceiptsForm"));
    ASSERT_NE(receipts, nullptr);
    // This is the line of the receipts window itself, which stays open throughout, so its count
    // shows what each closed line window has left behind.
    TXarReceiptLineItemRec& line = receipts->GetReceipt()->GetLineItems().GetItem(0);
    const int before = line.GetReceivedCopies()->GetCount();
    // The volume expand proposes what is still to come; Cancel drops it.
    Responder().ExpectForm("TAcqzExpandReceiptForm", [before](ui::TForm& window) {
        auto& expand = dynamic_cast<TAcqzExpandReceiptForm&>(window);
        EXPECT_GT(expand.GetLine()->GetReceivedCopies()->GetCount(), before);
        ui::testing::Click(expand.CancelBtn);
    });
    // The click returns only after the line window has closed. The handler that presses Cancel
    // inside it must therefore be registered beforehand.
    receipts->ExpandBtnClick();
    EXPECT_EQ(line.GetReceivedCopies()->GetCount(), before);
    // Accepted once, the copies stay through a later Cancel.
    int accepted = 0;
    Responder().ExpectForm("TAcqzExpandReceiptForm", [&accepted](ui::TForm& window) {
        auto& expand = dynamic_cast<TAcqzExpandReceiptForm&>(window);
        // Read inside the window, while the proposed copies are in the line; the count after the
        // accept is compared with it.
        accepted = expand.GetLine()->GetReceivedCopies()->GetCount();
        expand.SetModalResult(mrOk);
    });
    receipts->ExpandBtnClick();
    ASSERT_GT(accepted, before);
    EXPECT_EQ(line.GetReceivedCopies()->GetCount(), accepted);
    Responder().ExpectForm("TAcqzExpandReceiptForm", mrCancel);
    receipts->ExpandBtnClick();
    // Cancel must go back to the state at this expand, not to the one at the first. An older state
    // would bring back the smaller count and lose the accepted copies.
    EXPECT_EQ(line.GetReceivedCopies()->GetCount(), accepted);
    receipts->Mode = TAcqzReceiptsForm::kDone;
    receipts->Close();
    ui::testing::ProcessEvents();
}

// --- the distribution window -----------------------------------------------------

class ReceiptDistributionTest : public ReceiptLineWindowsTest {
protected:
    // 5260's first line (3 for Main, 2 for the Branch, never distributed)
    // with `received` copies in.
    TXarReceiptLineItemRec& ReceivedLine(int received)
    {
        // Receipt hands out a new copy at each call, so every window in a loop starts from the
        // same undistributed line.
        TXarReceiptLineItemRec& line = Receipt(5260).GetLineItems().GetItem(0);
        auto copy = std::make_unique<TXarReceivedCopyRec>();
        copy->Quantity = received;
        copy->StatusId = 1;
        line.AddReceivedCopy(std::move(copy), false);
        return line;
    }
    TReceiptDistributionForm& Window(TXarReceiptLineItemRec& line, bool editable = true)
    {
        auto* form = new TReceiptDistributionForm(&ui::Application());
        forms_.push_back(form);
        // The connection has to be set before SetupDistribution, which looks up the group and
        // library names through it.
        form->SetConnection(Connection());
        // The note, the vendor number and the order text play no part in the distribution itself;
        // they are passed on when printing.
        form->SetupDistribution(line, editable, "Receipt Note: x", 220, "AB/RV-5260");
        return *form;
    }
};

// The proposal of 3 + 2 = 5 exceeds the 3 received, so the first Save is refused and the window
// stays open. Lowering Main's share to 1 gives 1 + 2 = 3, which equals the received quantity and
// is accepted.
TEST_F(ReceiptDistributionTest, ANewDistributionTakesTheOrderedQuantitiesAndSaveWaitsForTheReceived)
{
    TXarReceiptLineItemRec& line = ReceivedLine(3);
    TReceiptDistributionForm& form = Window(line);
    // The phrase compared is 24 characters long, so anything the caption might carry behind it
    // does not matter.
    EXPECT_EQ(form.GetCaption().substr(0, 24), "Edit Distribution Groups");
    ASSERT_EQ(form.GetEntries()->GetCount(), 2);
    EXPECT_TRUE(form.GetEntries()->GetDist(0).Selected);
    EXPECT_EQ(form.GetEntries()->GetDist(0).DistributedQuantity, 3);
    EXPECT_EQ(form.GetEntries()->GetDist(1).DistributedQuantity, 2);
    EXPECT_EQ(form.GetEntries()->GetDist(0).GroupName, "City Libraries");
    EXPECT_EQ(form.DistributedLabel->GetCaption(), "5");
    EXPECT_EQ(form.ReceivedLabel->GetCaption(), "3");
    Responder().ExpectMessage(mrOk, "The distributed quantity cannot exceed the received quantity.");
    form.SaveButtonClick();
    EXPECT_EQ(form.GetModalResult(), mrNone);
    form.SetDistributed(0, "1");
    EXPECT_EQ(form.DistributedTotal, 3);
    form.SaveButtonClick();
    EXPECT_EQ(form.GetModalResult(), mrOk);
    ASSERT_NE(line.GetDistribution(), nullptr);
    EXPECT_EQ(line.GetDistribution()->GetDist(0).DistributedQuantity, 1);
    EXPECT_EQ(line.GetDistribution()->GetDist(1).DistributedQuantity, 2);
}

// All cases start from 3 for Main and 2 for the Branch. Clearing the Branch's box leaves 3, typing
// 1 for Main gives 1 + 2 = 3, and an empty or unreadable text counts as 0 and leaves the Branch's
// 2.
TEST_F(ReceiptDistributionTest, TotalsFollowTheBoxesAndTheTypedQuantities)
{
    const struct {
        const char* Name;
        bool Clear;         // the Branch's box cleared
        const char* Typed;  // Main's quantity typed, nullptr none
        int Total;
    } cases[] = {
        {"as proposed", false, nullptr, 5},
        {"a box cleared", true, nullptr, 3},
        {"a quantity typed", false, "1", 3},
        {"an empty cell", false, "", 2},
        {"not a number", false, "x", 2},
    };
    for (const auto& c : cases) {
        TReceiptDistributionForm& form = Window(ReceivedLine(5));
        // Calls what the tree's check handler calls, without going through the box in the tree.
        if (c.Clear) form.SetSelected(1, false);
        if (c.Typed) form.SetDistributed(0, c.Typed);
        EXPECT_EQ(form.DistributedTotal, c.Total) << c.Name;
        // The two edits reach the total by different ways: SetSelected sums all entries again,
        // SetDistributed adds the difference. Both have to bring the label up to date, so it is
        // compared as well as the number.
        EXPECT_EQ(form.DistributedLabel->GetCaption(), std::to_string(c.Total)) << c.Name;
    }
}

// Of the typed "2a-1" the letter and the minus are swallowed, which leaves 21, and backspace makes
// it 2. Ending the edit hands that text to SetDistributed, so the total becomes 2 + 2 = 4.
TEST_F(ReceiptDistributionTest, OnlyDigitsAndBackspaceGoIntoTheQuantity)
{
    TReceiptDistributionForm& form = Window(ReceivedLine(5));
    form.Show();
    ui::TStringTree* grid = form.SelectLibraryGrid;
    ASSERT_TRUE(grid->EditNode(grid->GetRoot(0), TReceiptDistributionForm::colDistributed));
    auto* editor = dynamic_cast<ui::TEdit*>(grid->GetEditor());
    ASSERT_NE(editor, nullptr);
    // The editor opens with the current quantity, 3, which would otherwise mix with the typed
    // keys.
    editor->SetText("");
    ui::testing::Type(editor, "2a-1");
    EXPECT_EQ(editor->GetText(), "21");
    ui::testing::PressKey(editor, ui::vk::Back);
    EXPECT_EQ(editor->GetText(), "2");
    grid->EndEditNode();
    EXPECT_EQ(form.GetEntries()->GetDist(0).DistributedQuantity, 2);
    EXPECT_EQ(form.DistributedTotal, 4);
}

// SetSelected would zero the quantity at once and leave nothing to drop. Writing the flag directly
// gives an unticked entry that still holds 2, the state the loop in SaveButtonClick deals with.
// After the notice the save goes through, and the total is counted again as 3.
TEST_F(ReceiptDistributionTest, QuantitiesOfLibrariesNotSelectedAreDroppedAtSave)
{
    TXarReceiptLineItemRec& line = ReceivedLine(5);
    TReceiptDistributionForm& form = Window(line);
    // Unselected behind the window's back, as the old grid left it.
    form.GetEntries()->GetDist(1).Selected = false;
    Responder().ExpectMessage(mrOk, "You cannot change the Distribution for locations that are not selected.  "
                                    "Your changes will not be saved.");
    form.SaveButtonClick();
    EXPECT_EQ(form.GetModalResult(), mrOk);
    EXPECT_EQ(line.GetDistribution()->GetDist(1).DistributedQuantity, 0);
    EXPECT_EQ(form.DistributedTotal, 3);
}

TEST_F(ReceiptDistributionTest, PrintGivesTheLineACopySoLaterEditsNeedSave)
{
    TXarReceiptLineItemRec& line = ReceivedLine(5);
    TReceiptDistributionForm& form = Window(line);
    form.PrintButtonClick();
    // The recorded entry begins with the order text given to SetupDistribution, which shows that
    // it reached the print handler.
    ASSERT_EQ(peers_.Printer->Distributions.size(), 1u);
    EXPECT_EQ(peers_.Printer->Distributions[0].first, "AB/RV-5260");
    EXPECT_EQ(line.GetDistribution()->GetDist(0).DistributedQuantity, 3);
    form.SetDistributed(0, "1");
    // This only sets the result. The window object lives on, so its edited list is still there for
    // the Save below.
    form.SetModalResult(mrCancel);
    EXPECT_EQ(line.GetDistribution()->GetDist(0).DistributedQuantity, 3);  // the print's, not the edit
    // Saved after a print, the line holds a list of its own.
    form.SaveButtonClick();
    EXPECT_EQ(line.GetDistribution()->GetDist(0).DistributedQuantity, 1);
    // Two different lists: if they were shared, a later edit in the window would change the line
    // without a Save.
    EXPECT_NE(line.GetDistribution(), form.GetEntries());
}

// Nothing was distributed before, so view mode also shows the ordered quantities, 3 + 2 = 5. Both
// setters are called directly and must return at their Editable test, leaving that total as it is.
TEST_F(ReceiptDistributionTest, ViewModeChangesNothing)
{
    TXarReceiptLineItemRec& line = ReceivedLine(5);
    TReceiptDistributionForm& form = Window(line, false);
    EXPECT_EQ(form.GetCaption().substr(0, 24), "View Distribution Groups");
    EXPECT_FALSE(form.SaveButton->GetEnabled());
    EXPECT_FALSE(form.PrintButton->GetEnabled());
    EXPECT_FALSE(form.SelectLibraryGrid->GetEnabled());
    form.SetDistributed(0, "1");
    form.SetSelected(1, false);
    EXPECT_EQ(form.DistributedTotal, 5);
}

}  // namespace
}  // namespace halvex
