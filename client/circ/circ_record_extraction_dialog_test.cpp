// "Check Out Date Range" against the stand-in's date-range patron (loans
// taken out 40, 25, 10 and 2 days before the desk's clock): the selection by
// whole days, the record file as yaz-marcdump reads it with each item's
// 876 $p, the address line of the labels, two extractions appending two
// lines, and a cancelled save followed by OK saving every title once.

#include "client/circ/circ_record_extraction_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/output/export/generator_test_support.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/com_ctrls.h"
#include "utilities/testing/process.h"

namespace halvex {
namespace {

using namespace patinfo_testing;
using output_test::Field;
using output_test::FileLines;

class CircRecordExtraction : public TPatInfoDeskTest<> {
protected:
    CircRecordExtraction() : TPatInfoDeskTest("record-extraction") {}
    void SetUp() override
    {
        TPatInfoDeskTest::SetUp();
        // Titles come as OPAC records, as the program reads them.
        RegisterOPACRecordClass();
        LogIn();
        form_ = TCircPatInfoForm::CreateFor(&link_->Connection());
        form_->ShowPatronActivity("P0022");
        ASSERT_TRUE(form_->GetVisible());
        if (TActivityItemList* list = form_->GetActivityRecord()->GetList(1))
            for (const auto& item : *list)
                if (auto* activity = dynamic_cast<TXarPatActivItem*>(item.get())) items_.push_back(activity);
        ASSERT_EQ(items_.size(), 4u);
    }
    void TearDown() override
    {
        if (dialog_) ui::TComponent::Free(dialog_);
        TPatInfoDeskTest::TearDown();
    }
    TCircRecordExtractionDialog& Dialog()
    {
        if (dialog_) ui::TComponent::Free(dialog_);
        dialog_ = ui::Create<TCircRecordExtractionDialog>(&ui::Application());
        dialog_->SetConnection(&link_->Connection());
        dialog_->SetItems(items_);
        dialog_->LoadPatron("P0022");
        return *dialog_;
    }
    // Days before the desk's clock.
    static TDateTime DaysAgo(int days) { return std::floor(kPatInfoClock) - days; }
    std::string Path(const std::string& name) const { return folders_.Root() + "/" + name; }

    TCircPatInfoForm* form_ = nullptr;
    TCircRecordExtractionDialog* dialog_ = nullptr;
    std::vector<TXarPatActivItem*> items_;
};

TEST_F(CircRecordExtraction, TheRangeTakesWholeDaysWithTheEndDayIn)
{
    struct TCase {
        int StartAgo, EndAgo;
        size_t Selected;
    };
    // Loans at noon 40, 25, 10 and 2 days ago.
    for (const TCase c : {TCase{25, 10, 2}, TCase{25, 11, 1}, TCase{24, 11, 0}, TCase{40, 0, 4}, TCase{2, 2, 1}}) {
        const auto selected = TCircRecordExtractionDialog::SelectInRange(items_, DaysAgo(c.StartAgo) + 0.9,
                                                                          DaysAgo(c.EndAgo) + 0.1);
        EXPECT_EQ(selected.size(), c.Selected) << c.StartAgo << " " << c.EndAgo;
    }
    TCircRecordExtractionDialog& dialog = Dialog();
    dialog.StartDate->SetDate(DaysAgo(10));
    dialog.EndDate->SetDate(DaysAgo(25));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Start date occurs after end date");
    dialog.OKButtonClick();
    dialog.StartDate->SetDate(DaysAgo(24));
    dialog.EndDate->SetDate(DaysAgo(11));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Sorry, there were no items checked out between the dates selected");
    dialog.OKButtonClick();
    Responder().VerifyAndClear();
}

TEST_F(CircRecordExtraction, TheRecordFileHoldsEachTitleWithItsBarcodeAndOneAddressLinePerRun)
{
    const std::string file = Path("range.REC");
    // An old file of that name is replaced, not added to.
    std::ofstream(file) << "stale bytes of an older file";
    TCircRecordExtractionDialog& dialog = Dialog();
    ASSERT_NE(dialog.GetPatronMARC(), nullptr);
    dialog.StartDate->SetDate(DaysAgo(25));
    dialog.EndDate->SetDate(DaysAgo(2));
    // A save that is cancelled first: the next OK still saves each title once.
    Responder().ExpectSaveFile("");
    dialog.OKButtonClick();
    Responder().ExpectSaveFile(file, [](ui::TOpenDialog& save) {
        EXPECT_EQ(save.Title, "Save Record File");
        EXPECT_EQ(save.Filter, "Record Files|*.REC");
    });
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "3 MARC bibliographic record(s) saved to " + file);
    dialog.OKButtonClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(dialog.GetModalResult(), ui::mrOk);
    EXPECT_EQ(dialog.GetSavedCount(), 3);

    const std::string marcdump = test_support::FindProgram("yaz-marcdump");
    if (!marcdump.empty()) {
        std::string dump;
        ASSERT_TRUE(test_support::RunProgram(marcdump, {file}, dump));
        // Three records, in the order of the tab, each with its item's barcode.
        size_t at = 0;
        for (const TXarPatActivItem* item : dialog.GetSelected()) {
            at = dump.find("876    $p " + item->GetItemBarcode(), at);
            EXPECT_NE(at, std::string::npos) << item->GetItemBarcode() << "\n" << dump;
        }
        EXPECT_EQ(output_test::FileBytes(file).find("stale bytes"), std::string::npos);
    }

    // A second extraction appends its line to the first.
    TCircRecordExtractionDialog& again = Dialog();
    again.StartDate->SetDate(DaysAgo(2));
    again.EndDate->SetDate(DaysAgo(2));
    Responder().ExpectSaveFile(Path("last.REC"));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "1 MARC bibliographic record(s) saved to " + Path("last.REC"));
    again.OKButtonClick();
    Responder().VerifyAndClear();
    const std::string labels = TCircRecordExtractionDialog::AddressFileName();
    // The name's own blank before the surname moved behind it stays.
    const std::string line = " Erik Lund,12 Harbour Road Flat 3,Halvex City,," + std::string(16, ',');
    EXPECT_EQ(FileLines(labels), (std::vector<std::string>{line, line}));
    struct stat info {};
    ASSERT_EQ(::stat(labels.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    if (marcdump.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
}

TEST(CircRecordExtractionLine, TheNameForenameFirstAndTheAddressPaddedToTwentyCommas)
{
    const auto record = [](const std::vector<std::pair<std::string, std::string>>& fields) {
        auto marc = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        marc->SetLeader("00000nPa  2200000   4500");
        for (const auto& [tag, data] : fields) marc->InsertTagFromFieldData(tag, Field(data));
        return marc;
    };
    struct TCase {
        std::vector<std::pair<std::string, std::string>> Fields;
        std::string Line;
    };
    const std::vector<TCase> cases{
        // A comma name without 270: the forename first, then 20 commas in all.
        {{{"100", "  $aLund, Erik"}}, " Erik Lund" + std::string(20, ',')},
        {{{"100", "  $aLund, Erik$bJr."}, {"270", "1 $a1 Main St, Apt 2$bHalvex, City$dSweden$e12345"}},
         " Erik Jr.Lund,1 Main St Apt 2,Halvex City,Sweden,12345" + std::string(16, ',')},
        {{{"110", "2 $aCity Library"}}, "City Library " + std::string(20, ',')},
        {{}, std::string(20, ',')},
    };
    for (const TCase& c : cases) {
        const auto marc = record(c.Fields);
        EXPECT_EQ(TCircRecordExtractionDialog::AddressLine(marc.get()), c.Line);
    }
    EXPECT_EQ(TCircRecordExtractionDialog::AddressLine(nullptr), std::string(20, ','));
}

}  // namespace
}  // namespace halvex
