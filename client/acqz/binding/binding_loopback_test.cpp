// The binding lists over the stand-in server, as the customer's user: the
// bound-volume request names the issues of demo issue ids, reports each
// diagnostic once and the aborted and part-less packages in a box; a
// binding list's new serial copies name their issues from the server while
// copies the binder has stay as they are; a binder without rates gets its
// zero grid in the vendor window, and a rate changed there comes back exact.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/binding/qel_bound_volume.h"
#include "client/acqz/orders/qel_distribution.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/tree_edit_links.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "server/customer/qel_bound_volumes.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

class BindingLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        RegisterVendorRecordClasses();
        RegisterBindingRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    void TearDown() override
    {
        CloseMessages();
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return session_->Connection(); }
    static TIntegerList IdList(const std::vector<int32_t>& ids)
    {
        TIntegerList list;
        for (const int32_t id : ids) list.Add(id);
        return list;
    }
    // The lines of the open "Messages" window; empty without one.
    static Strings Messages()
    {
        auto* messages = dynamic_cast<TMsgDispForm*>(FindFormByClass("TMsgDispForm"));
        return messages ? messages->GetMessages() : Strings{};
    }
    static void CloseMessages()
    {
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) {
            form->SetVisible(false);
            ui::TComponent::Free(form);
        }
        ui::testing::ProcessEvents();
    }
    size_t BoundVolumeRequests()
    {
        const auto log = server_->Log();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("asked for the bound volume") != std::string::npos;
        }));
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(BindingLoopbackTest, IssueIdsNameTheirBoundIssues)
{
    const struct {
        std::vector<int32_t> Ids;
        const char* Text;
        int32_t Volume;
    } cases[] = {
        {{9101, 9102, 9103}, "v.12 no.1-3", 12},
        {{9104}, "v.12 no.4", 12},
        {{9110, 9111, 9201}, "v.12-13 no.10-1", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TQelDetermineBoundVolume volume(IdList(c.Ids), &Connection());
        ASSERT_NE(volume.GetResult(), nullptr);
        EXPECT_EQ(volume.GetResult()->GetText(), c.Text);
        EXPECT_EQ(volume.GetResult()->GetNumber(), c.Volume);
        EXPECT_EQ(volume.GetResult()->GetIds().GetCount(), static_cast<int>(c.Ids.size()));
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Responder().Messages().empty());
}

// Two late issues: both warnings listed once each, and still a result. An
// unknown id clears the success flag: its diagnostic is listed and there is
// no result, though the known ids came named.
TEST_F(BindingLoopbackTest, DiagnosticsAreListedOnceAndAClearSuccessFlagGivesNoResult)
{
    const TQelDetermineBoundVolume late(IdList({9111, 9112, 9206}), &Connection());
    ASSERT_NE(late.GetResult(), nullptr);
    EXPECT_EQ(late.GetResult()->GetText(), "v.12-13 no.11-6");
    const Strings lines = Messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("issue 9112 came late"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("issue 9206 came late"), std::string::npos) << lines[1];
    CloseMessages();

    const TQelDetermineBoundVolume unknown(IdList({9101, 5}), &Connection());
    EXPECT_EQ(unknown.GetResult(), nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("no issue 5"), std::string::npos) << Messages()[0];
    EXPECT_TRUE(Responder().Messages().empty());
}

// The aborted package shows only the failure box; a package without the
// service's part shows why instead of raising out of the request.
TEST_F(BindingLoopbackTest, AbortedAndPartlessPackagesGiveABoxAndNoResult)
{
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "A failure response was received without diagnostics.");
    const TQelDetermineBoundVolume aborted(IdList({9101, static_cast<int32_t>(server::kBoundVolumeAbortedId)}),
                                           &Connection());
    EXPECT_EQ(aborted.GetResult(), nullptr);
    EXPECT_TRUE(Messages().empty());

    Responder().ExpectMessage(
        ui::mrOk, ui::TMsgDlgType::mtError,
        "Cannot cast this task package to a QelDetermineBoundVolumes  Response - incompatible type");
    std::unique_ptr<TQelDetermineBoundVolume> partless;
    EXPECT_NO_THROW(partless = std::make_unique<TQelDetermineBoundVolume>(
                        IdList({static_cast<int32_t>(server::kBoundVolumeNoPartId)}), &Connection()));
    EXPECT_EQ(partless->GetResult(), nullptr);
    EXPECT_EQ(Responder().Messages().size(), 2u);

    // The distribution goes the same way: the stand-in's answer succeeds without rows.
    const TQelDistribution distribution(&Connection(), 1);
    EXPECT_EQ(distribution.GetMultipleLocationList(), nullptr);
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

// A list read from its GRS-1 tree: the new serial copies ask the server for
// their issues, once each; a copy at the binder (status 4) sends nothing
// and keeps its text; a monograph copy has no issue ids and asks nothing;
// a failed request leaves the text as it was.
TEST_F(BindingLoopbackTest, SerialCopiesNameTheirIssuesFromTheServer)
{
    TQelBindingListRecord built;
    built.SetListType(1);
    auto titles = built.GetTitles();
    titles->Append();
    TQelBindingTitleRecord* title = titles->Current();
    title->SetBibId(7);
    const struct {
        int32_t Status;
        std::vector<int32_t> Ids;
        const char* Issues;
    } rows[] = {{0, {9101, 9102, 9103, 9104, 9105, 9106}, ""},
                {4, {9107, 9108}, "as sent"},
                {0, {9201, 9202}, "typed by hand"},
                {0, {}, "v.3"},
                {0, {5}, "kept"}};
    {
        auto copies = title->GetBoundCopies();
        for (const auto& row : rows) {
            copies->Append();
            copies->Current()->SetLocation(10001);
            copies->Current()->SetCopyStatus(row.Status);
            copies->Current()->SetIssues(row.Issues);
            auto ids = copies->Current()->GetIssueIds();
            for (const int32_t id : row.Ids) {
                ids->Append();
                ids->SetIssueId(id);
            }
        }
    }
    EXPECT_EQ(BoundVolumeRequests(), 0u);

    RegisterBindingRecordClasses();
    TPartialPtr<TXarGenericRecord> record = TXarGenericRecord::CreateRecord(
        GRS1RecordSyntax, TBERValue(*built.GetRoot()->GetElementList()));
    auto* list = dynamic_cast<TQelBindingListRecord*>(record.get());
    ASSERT_NE(list, nullptr);
    list->SetConnection(&Connection());
    Strings issues;
    for (auto copies = list->GetTitles()->Find(7)->GetBoundCopies(); !copies->IsDone(); copies->Next())
        issues.push_back(copies->Current()->GetIssues());
    // The unknown issue's request fails: its copy keeps its text.
    EXPECT_EQ(issues, (Strings{"v.12 no.1-6", "as sent", "v.13 no.1-2", "v.3", "kept"}));
    EXPECT_EQ(BoundVolumeRequests(), 3u);
    EXPECT_EQ(Messages().size(), 1u);

    // At status 4 nothing goes out.
    TQelBoundCopyRecord* atBinder = list->GetTitles()->Find(7)->GetBoundCopies()->Current();
    atBinder->SetCopyStatus(4);
    atBinder->DetermineIssues();
    EXPECT_EQ(BoundVolumeRequests(), 3u);
    EXPECT_EQ(atBinder->GetIssues(), "v.12 no.1-6");
}

// Riverside Bindery has no rates: the vendor window builds the customer's
// three active types by three sizes at 0, named from the tables, and a rate
// changed to 0.57 is saved and comes back exact.
TEST_F(BindingLoopbackTest, ABinderWithoutRatesGetsItsGridAndAnExactRate)
{
    TCurrencyController controller;
    controller.LoadFormats({{std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"),
                             int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                             std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
    InstallSharedCurrencyController(&controller);
    InstallBindingServices();
    const auto rows = acq_test::TreeRows;
    TVendorEditForm* form = TVendorEditForm::OpenVendor(&Connection(), "120");
    ASSERT_NE(form, nullptr);
    const Strings grid = rows(form->BindingRateTree);
    ASSERT_EQ(grid.size(), 9u);
    EXPECT_EQ(grid.front(), "Library Buckram|Up to 25 cm|0");
    EXPECT_EQ(grid[5], "Quarter Leather|Over 35 cm|0");
    EXPECT_EQ(grid.back(), "Perfect Binding|Over 35 cm|0");
    EXPECT_EQ(rows(form->AttributeRateTree), (Strings{"Note Sheet|0", "Gold Lettering|0", "Spine Repair|0"}));

    form->EditButton->Click();
    ASSERT_TRUE(form->IsEditable());
    ASSERT_TRUE(form->BindingRateTree->EditNode(form->BindingRateTree->GetRoot(4), 2));
    auto* link = dynamic_cast<TCurrencyEditLink*>(form->BindingRateTree->GetEditLink());
    ASSERT_NE(link, nullptr);
    link->SetValue(5700);
    form->BindingRateTree->EndEditNode();
    form->SaveButton->Click();
    ASSERT_EQ(form->GetRecordState(), rsOpen) << form->GetMessageWindow()->GetMessages().size();
    ui::TComponent::Free(form);
    ui::testing::ProcessEvents();

    TVendorEditForm* again = TVendorEditForm::OpenVendor(&Connection(), "120");
    ASSERT_NE(again, nullptr);
    auto rates = ListItems<IVendorBindingRateRecord>(again->GetVendor()->GetBindingRates());
    ASSERT_EQ(rates.size(), 9u);
    EXPECT_EQ(rates[4]->GetBindingTypeId(), 2);
    EXPECT_EQ(rates[4]->GetSizeId(), 2);
    EXPECT_EQ(rates[4]->GetRateValue().ToString(), "0.57");
    EXPECT_EQ(rates[3]->GetRateValue().ToString(), "0");
    EXPECT_EQ(ListItems<IVendorBindingAttributeRateRecord>(again->GetVendor()->GetBindingAttributeRates()).size(), 3u);
    ui::TComponent::Free(again);
    ui::testing::ProcessEvents();
    SetVendorBindingNames(nullptr);
    SetVendorBindingCodes(nullptr);
    InstallSharedCurrencyController(nullptr);
}

// The distribution request as the server decodes it: a count or second id
// of -1 is left out, the line id and the flag always go.
TEST(QelDistributionRequest, CountAndSecondIdOfMinusOneAreLeftOut)
{
    const struct {
        int32_t Count;
        int32_t SecondId;
    } cases[] = {{-1, -1}, {2, -1}, {-1, 7}, {2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Count) + " " + std::to_string(c.SecondId));
        TXarESQelDistributeRequest request(nullptr);
        request.SetObjectId(3);
        request.SetNumber(c.Count);
        request.SetFlag(false);
        request.SetSecondId(c.SecondId);
        const TBERValue pdu = DecodePDU(request.Encode());
        const TBERValue& external = pdu.GetAlternative()[8];
        EXPECT_EQ(external.GetDirectReference(), PrivatePackageOid(24));
        const TBERValue& part = external.GetContent().GetAlternative();
        EXPECT_EQ(part[0].GetInt(), 3);
        EXPECT_EQ(part[1].IsPresent(), c.Count != -1);
        ASSERT_TRUE(part[2].IsPresent());
        EXPECT_FALSE(part[2].GetBool());
        EXPECT_EQ(part[3].IsPresent(), c.SecondId != -1);
        if (c.SecondId != -1) { EXPECT_EQ(part[3].GetInt(), 7); }
    }
}

}  // namespace
}  // namespace halvex
