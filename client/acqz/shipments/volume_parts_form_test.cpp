// "Volume/Parts": the moves keep every value of a part both ways, Apply
// gives what is still to receive, and in the customer database mode
// repeated volumes go, and "Apply and Distribute" asks the stand-in for each
// chosen volume, keeping the window open when nothing could be distributed.
#include "client/acqz/shipments/volume_parts_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// Plain values of the eight fields of a part, so one comparison shows whether a move lost
// anything. The member order matters for the brace lists: {"1", 3, 1, 7, 10000, 2, 4, true} is
// volume "1" with 3 ordered, 1 in, address 7, location 10000, method 2, treatment 4, shipped
// directly.
struct TVpPart {
    std::string Volume;
    int32_t Ordered = 1, Received = 0, Entry = -1, Location = -1, Method = -1, Treatment = -1;
    bool Direct = false;
    bool operator==(const TVpPart&) const = default;
};

std::unique_ptr<TXarAcqzReceiptVolumePartList> VpList(const std::vector<TVpPart>& parts)
{
    auto list = std::make_unique<TXarAcqzReceiptVolumePartList>();
    // A new list comes with one part of its own. Taking it out makes the count equal to the number
    // of parts given, and zero for an empty vector.
    list->RemovePart(&list->GetPart(0));
    for (const TVpPart& p : parts) {
        TXarAcqzReceiptVolumeRecord& part = list->AddPart();
        part.Designation = p.Volume;
        part.QuantityOrdered = p.Ordered;
        part.QuantityReceived = p.Received;
        part.ShipToAddressId = p.Entry;
        part.LocationId = p.Location;
        part.ShippingMethodId = p.Method;
        part.TreatmentCode = p.Treatment;
        part.DirectShipment = p.Direct;
    }
    return list;
}

// A null list and an empty one both come back as an empty vector, so a test that must tell them
// apart has to look at the pointer.
std::vector<TVpPart> VpParts(const TXarAcqzReceiptVolumePartList* list)
{
    std::vector<TVpPart> parts;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const TXarAcqzReceiptVolumeRecord& p = list->GetPart(i);
        parts.push_back({p.Designation, p.QuantityOrdered, p.QuantityReceived, p.ShipToAddressId, p.LocationId,
                         p.ShippingMethodId, p.TreatmentCode, p.DirectShipment});
    }
    return parts;
}

// Goes through the tree's own text lookup, so it checks what the user would read and not just what
// the list holds.
std::vector<std::string> VpTexts(ui::TStringTree* tree)
{
    std::vector<std::string> texts;
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
        texts.push_back(tree->GetText(node, 0));
    return texts;
}

// Rows count from 0 and replace the earlier selection; a row past the end selects nothing. It has
// to be called anew after each move, because the trees are rebuilt and the old selection is gone.
void VpSelect(ui::TStringTree* tree, const std::vector<int>& rows)
{
    tree->ClearSelection();
    int row = 0;
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node), ++row)
        for (int wanted : rows)
            if (wanted == row) tree->SetSelected(node, true);
}

// Runs the window against a test server inside the process. Open logs in, makes that session the
// current connection and shows the parts; the user it is given decides whether the customer
// database mode is on.
class VolumePartsFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    void TearDown() override
    {
        // The loop runs over a copy of the screen's list, since freeing a form changes the
        // original.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form)) ui::TComponent::Free(form);
        ui::testing::ProcessEvents();
        // The provider reads session_ through the fixture, so it is withdrawn before the session
        // goes, and the session goes before the server it talks to.
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // dora works in the customer database mode, alice does not.
    TVolumePartsForm* Open(const char* user, const char* password, const std::vector<TVpPart>& parts,
                           int32_t lineId = 5016001)
    {
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
        EXPECT_TRUE(session_->IsInitialized());
        // Must be in place before ShowParts, which reads the database flag to decide about
        // repeated volumes and the distributing button.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        auto* form = ui::Create<TVolumePartsForm>(&ui::Application());
        // The distribution request uses the form's own connection, which is separate from the
        // provider above.
        form->SetConnection(&session_->Connection());
        EXPECT_TRUE(form->ShowParts(VpList(parts), lineId));
        return form;
    }
    // Gathers the lines of the visible message windows, where the server's answers about single
    // volumes end up.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> lines;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
        return lines;
    }
    // Queued before the click, because the dialog is modal and the click does not return until it
    // is answered. The text is kept as a pointer, so it must live until then; literals do.
    void EnterQuantity(const char* text)
    {
        Responder().ExpectForm("TAcqLineQuantityForm", [text](ui::TForm& window) {
            auto& dialog = dynamic_cast<TAcqLineQuantityForm&>(window);
            dialog.LineQuantityEdit->SetText(text);
            dialog.OKButton->Click();
        });
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// No login is needed: the null list is turned away before the database flag is read.
TEST_F(VolumePartsFormTest, WithoutAListTheWindowSaysSo)
{
    auto* form = ui::Create<TVolumePartsForm>(&ui::Application());
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invaild or Empty Receipt Information");
    EXPECT_FALSE(form->ShowParts(nullptr, 1));
    Responder().VerifyAndClear();
}

TEST_F(VolumePartsFormTest, PartsMoveWithAllTheirValuesAndApplyGivesWhatIsStillToCome)
{
    const TVpPart first{"1", 3, 1, 7, 10000, 2, 4, true};
    const TVpPart second{"2", 2, 0, 8, 10001, 3, 1, false};
    // The third part repeats volume "2" with other values, which shows that a move goes by record
    // and not by designation.
    TVolumePartsForm* form = Open("alice", "secret", {first, second, {"2", 1, 0}});
    // Outside the customer mode repeated volumes stay and nothing is distributed.
    EXPECT_EQ(VpTexts(form->AvailableVolumesTree), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_FALSE(form->ApplyDistributeBtn->GetVisible());

    VpSelect(form->AvailableVolumesTree, {0, 1});
    form->AddVolumeBtnClick();
    EXPECT_EQ(VpTexts(form->AvailableVolumesTree), (std::vector<std::string>{"2"}));
    EXPECT_EQ(VpParts(form->GetToReceive()), (std::vector<TVpPart>{first, second}));
    // Back and forth again: shipping method, treatment and direct shipment stay.
    VpSelect(form->SelectedVolumesTree, {0});
    form->RemoveVolumeBtnClick();
    // The part that came back stands behind the one that had stayed, so row 1 is the one to choose
    // next.
    EXPECT_EQ(VpParts(form->GetNotReceived()), (std::vector<TVpPart>{{"2", 1, 0}, first}));
    VpSelect(form->AvailableVolumesTree, {1});
    form->AddVolumeBtnClick();
    // The order has turned round: "2" stayed in the list while "1" left it and was appended again.
    EXPECT_EQ(VpParts(form->GetToReceive()), (std::vector<TVpPart>{second, first}));

    form->ApplyBtnClick();
    EXPECT_EQ(form->GetModalResult(), ui::mrOk);
    TVpPart second2 = second, first2 = first;
    // 2 ordered and none in, so 2 are still to come.
    second2.Received = 2;
    first2.Received = 2;  // ordered 3, 1 in
    EXPECT_EQ(VpParts(form->GetToReceive()), (std::vector<TVpPart>{second2, first2}));
}

TEST_F(VolumePartsFormTest, ApplyAndDistributeAsksTheServerForEachVolume)
{
    // An empty designation counts as a volume like another: the two empty ones fall together and
    // the first stays.
    TVolumePartsForm* form = Open("dora", "reasons", {{"", 3, 0}, {"", 3, 0}, {"v. 9", 1, 0}});
    // One part per volume in the customer mode.
    EXPECT_EQ(VpTexts(form->AvailableVolumesTree), (std::vector<std::string>{"", "v. 9"}));
    ASSERT_TRUE(form->ApplyDistributeBtn->GetVisible());
    VpSelect(form->AvailableVolumesTree, {0, 1});
    form->AddVolumeBtnClick();

    // No quantity: the reason, and the window stays open with its parts.
    Responder().ExpectForm("TAcqLineQuantityForm", ui::mrCancel);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "A volume quantity must be entered in order to automatically distribute.");
    form->ApplyDistributeBtnClick();
    Responder().VerifyAndClear();
    // The modal result is untouched, which is what keeps the window open for another try.
    EXPECT_EQ(form->GetModalResult(), ui::mrNone);
    EXPECT_EQ(VpTexts(form->SelectedVolumesTree), (std::vector<std::string>{"", "v. 9"}));

    // 3 of line 5016/1: 2 lacking at Main, the Branch's copy in, the rest to Main;
    // "v. 9" is no volume of the line and adds nothing.
    EnterQuantity("3");
    form->ApplyDistributeBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetModalResult(), ui::mrOk);
    const std::vector<TVpPart> parts = VpParts(form->GetToReceive());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Location, 10000);
    EXPECT_EQ(parts[0].Ordered, 2);
    // 2 to fill the gap at this location and 1 left over make 3. That is more than the 2 ordered,
    // and the window passes the server's number on as it is.
    EXPECT_EQ(parts[0].Received, 3);
    EXPECT_EQ(parts[1].Location, 10001);
    EXPECT_EQ(parts[1].Received, 0);
    // One refused volume gives one message and does not stop the other from being distributed.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("no volume \"v. 9\""), std::string::npos) << Messages()[0];
}

// Both volumes are refused, so the new list stays empty and the old choice must survive in the
// right-hand tree, with one message for each volume.
TEST_F(VolumePartsFormTest, WhenNoVolumeIsDistributedTheWindowStaysOpen)
{
    TVolumePartsForm* form = Open("dora", "reasons", {{"v. 8", 1, 0}, {"v. 9", 1, 0}});
    VpSelect(form->AvailableVolumesTree, {0, 1});
    form->AddVolumeBtnClick();
    EnterQuantity("1");
    form->ApplyDistributeBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetModalResult(), ui::mrNone);
    EXPECT_EQ(VpTexts(form->SelectedVolumesTree), (std::vector<std::string>{"v. 8", "v. 9"}));
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(VolumePartsFormTest, TwoVolumesOverThreeParticipantsGiveSixParts)
{
    // "QR-5721": volumes "1", "2", "2", two copies for each of 10000, 10001 and 20000.
    TVolumePartsForm* form = Open("dora", "reasons", {{"1", 2, 0}, {"2", 2, 0}, {"2", 2, 0}}, 5721001);
    // The repeated "2" is dropped on opening, so the server is asked for it once.
    EXPECT_EQ(VpTexts(form->AvailableVolumesTree), (std::vector<std::string>{"1", "2"}));
    VpSelect(form->AvailableVolumesTree, {0, 1});
    form->AddVolumeBtnClick();
    EnterQuantity("4");
    form->ApplyDistributeBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetModalResult(), ui::mrOk);
    std::vector<std::pair<std::string, int32_t>> got;
    std::vector<int32_t> received;
    for (const TVpPart& part : VpParts(form->GetToReceive())) {
        got.emplace_back(part.Volume, part.Location);
        received.push_back(part.Received);
    }
    // Volumes follow the order of the to-receive list and, within one, the order of the server's
    // entries: 2 volumes times 3 locations are 6 parts.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int32_t>>{
                       {"1", 10000}, {"1", 10001}, {"1", 20000}, {"2", 10000}, {"2", 10001}, {"2", 20000}}));
    // The 4 copies fill 2 at 10000 and 2 at 10001, leaving none for 20000. The count starts afresh
    // for volume "2", since each volume gets the whole quantity.
    EXPECT_EQ(received, (std::vector<int32_t>{2, 2, 0, 2, 2, 0}));
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace halvex
