// The barcodes frame on a window of its own, driven as the user does: the
// duplicates by value (leading zeros and long barcodes too), the ranges and
// their refusals, removing, Enter on the edits, SetBarcodes; and the
// barcode builder's joins and splits.
#include "client/acqz/shipments/acq_barcodes_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/acqz/shipments/receipt_barcode_builder.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using Strings = std::vector<std::string>;

// Each test gets a fresh window with the frame as its only content. The frame is made with the
// window as its owner, so TearDown frees the window alone, and does so before the base class
// cleans up.
class AcqBarcodesFrameTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        window_ = Create<TForm>(&Application());
        frame_ = new TAcqBarcodesFrame(window_);
        window_->SetColumnLayout().Add(frame_, 1);
        window_->Show();
    }
    void TearDown() override
    {
        TComponent::Free(window_);
        TUiTest::TearDown();
    }

public:
    // Public, unlike SetUp, because the table's steps reach it through an AcqBarcodesFrameTest
    // reference, which the class TEST_F derives may not use for protected members. It ends with
    // Enter rather than a click on Add, so the edit's key handler is tested along with the action.
    void AddOne(const std::string& barcode)
    {
        frame_->NewBarcodeEdit->SetFocus();
        Type(frame_->NewBarcodeEdit, barcode);
        PressKey(frame_->NewBarcodeEdit, vk::Return);
    }
    // Of the two range edits only the ending one listens for Enter, so both ends are typed first
    // and the focus goes there last.
    void AddRange(const std::string& begin, const std::string& end)
    {
        Type(frame_->BeginBarcodeEdit, begin);
        Type(frame_->EndBarcodeEdit, end);
        frame_->EndBarcodeEdit->SetFocus();
        PressKey(frame_->EndBarcodeEdit, vk::Return);
    }
    Strings Items() { return frame_->BarcodeList->GetItems().ToVector(); }

    TForm* window_ = nullptr;
    TAcqBarcodesFrame* frame_ = nullptr;
};

// The cases share one frame: SetBarcodes gives the start, Step acts as the user, then the list and
// the joined text are compared. A refused case expects both as they started, which shows that a
// refusal adds nothing.
TEST_F(AcqBarcodesFrameTest, AddingRangesAndRemoving)
{
    using TStep = std::function<void(AcqBarcodesFrameTest&)>;
    const struct {
        const char* Name;
        const char* Start;  // SetBarcodes first
        TStep Step;
        const char* Refusal;  // the error box, empty for none
        Strings Items;
        // Null for the range of 10,000, whose text is too long to write out; the loop then checks
        // the count and the last item instead.
        const char* Barcodes;
    } cases[] = {
        {"0100 is a duplicate of 100", "100,101", [](auto& t) { t.AddOne("0100"); },
         "Duplicate barcode.  Please enter a unique barcode.", {"100", "101"}, "100,101"},
        {"a new barcode as typed", "100", [](auto& t) { t.AddOne("0102"); }, "", {"100", "0102"}, "100,0102"},
        {"200 to 200", "", [](auto& t) { t.AddRange("200", "200"); },
         "The ending barcode must be greater than the beginning barcode.", {}, ""},
        {"100 to 103 over 102", "102", [](auto& t) { t.AddRange("100", "103"); },
         "Duplicate barcode.  Please enter a unique barcode range.", {"102"}, "102"},
        {"7 to 9", "", [](auto& t) { t.AddRange("7", "9"); }, "", {"7", "8", "9"}, "7,8,9"},
        {"leading zeros of a range are not kept", "", [](auto& t) { t.AddRange("007", "09"); }, "", {"7", "8", "9"},
         "7,8,9"},
        {"1,,2 gives three items", "1,,2", [](auto&) {}, "", {"1", "", "2"}, "1,,2"},
        {"removing the last leaves nothing", "42",
         [](auto& t) {
             // The selection is set in code and not by a click, so the enabling is updated by hand
             // before the Remove button is used.
             t.frame_->BarcodeList->SetItemIndex(0);
             t.frame_->UpdateBarcodeActions();
             Click(t.frame_->RemoveBarcodeBtn);
         },
         "", {}, ""},
        {"Enter on an empty edit adds nothing", "5", [](auto& t) { t.AddOne(""); }, "", {"5"}, "5"},
        {"two 14-digit barcodes", "39100000000101", [](auto& t) { t.AddOne("39100000000102"); }, "",
         {"39100000000101", "39100000000102"}, "39100000000101,39100000000102"},
        {"the same 14-digit barcode again", "39100000000101", [](auto& t) { t.AddOne("039100000000101"); },
         "Duplicate barcode.  Please enter a unique barcode.", {"39100000000101"}, "39100000000101"},
        {"a range ending in a 14-digit barcode", "",
         [](auto& t) { t.AddRange("39100000000101", "39100000000103"); }, "",
         {"39100000000101", "39100000000102", "39100000000103"}, "39100000000101,39100000000102,39100000000103"},
        {"a range of 10,001", "", [](auto& t) { t.AddRange("1", "10001"); }, "The barcode range is too large.", {}, ""},
        {"a range of 10,000", "", [](auto& t) { t.AddRange("1", "10000"); }, "", {}, nullptr},
        {"a range beyond 64 bits", "", [](auto& t) { t.AddRange("1", "123456789012345678901234"); },
         "The barcode range is too large.", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        frame_->SetBarcodes(c.Start);
        // A refused barcode or range leaves its text in the edits, so they are emptied before the
        // next case types into them.
        frame_->NewBarcodeEdit->SetText("");
        frame_->BeginBarcodeEdit->SetText("");
        frame_->EndBarcodeEdit->SetText("");
        // The answer to the message box has to be set up before the step, as the box opens during
        // it.
        if (*c.Refusal) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Refusal);
        c.Step(*this);
        Responder().VerifyAndClear();
        if (c.Barcodes) {
            EXPECT_EQ(Items(), c.Items);
            EXPECT_EQ(frame_->Barcodes(), c.Barcodes);
        } else {
            EXPECT_EQ(frame_->BarcodeList->GetItems().GetCount(), 10000);
            EXPECT_EQ(Items().back(), "10000");
        }
    }
}

// Follows the enabling through one session: nothing typed, a text that is no number, a barcode
// added, then a range half and fully typed.
TEST_F(AcqBarcodesFrameTest, ActionsFollowTheEditsAndTheSelection)
{
    frame_->SetBarcodes("");
    EXPECT_TRUE(frame_->Barcodes().empty());
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(frame_->AddBarcodeAction->GetEnabled());
    EXPECT_FALSE(frame_->AddBarcodeRangeAction->GetEnabled());
    EXPECT_FALSE(frame_->RemoveBarcodeAction->GetEnabled());
    Type(frame_->NewBarcodeEdit, "12a");
    EXPECT_FALSE(frame_->AddBarcodeAction->GetEnabled());
    // The action is disabled for "12a", so the edit takes the Enter but adds nothing.
    PressKey(frame_->NewBarcodeEdit, vk::Return);
    EXPECT_TRUE(Items().empty());
    frame_->NewBarcodeEdit->SetText("");
    AddOne("12");
    // An added barcode is selected at once, which is what enables Remove without a click in the
    // list.
    EXPECT_EQ(frame_->BarcodeList->GetItemIndex(), 0);
    EXPECT_TRUE(frame_->RemoveBarcodeAction->GetEnabled());
    EXPECT_EQ(frame_->NewBarcodeEdit->GetText(), "");
    Type(frame_->BeginBarcodeEdit, "1");
    EXPECT_FALSE(frame_->AddBarcodeRangeAction->GetEnabled());
    Type(frame_->EndBarcodeEdit, "3");
    EXPECT_TRUE(frame_->AddBarcodeRangeAction->GetEnabled());
    EXPECT_EQ(frame_->NewBarcodeEdit->GetMaxLength(), 50);
    EXPECT_EQ(frame_->AddBarcodesGroupBox->GetCaption(), "Specify Barcode Range");
    EXPECT_EQ(frame_->BarcodeListGroupBox->GetCaption(), "Barcode List");
    EXPECT_EQ(frame_->RemoveBarcodeBtn->GetCaption(), "Remove");
}

TEST(ReceiptBarcodeBuilderTest, RangesJoinsAndSplits)
{
    // A range that runs backwards, 7 to 5, gives no items, and 5 to 5 gives one. The last case
    // ends at INT64_MAX, where a loop that steps past its last number would overflow.
    const struct {
        int64_t First, Last;
        Strings Items;
    } ranges[] = {{7, 5, {}}, {5, 5, {"5"}}, {98, 101, {"98", "99", "100", "101"}},
                  {INT64_MAX - 1, INT64_MAX, {std::to_string(INT64_MAX - 1), std::to_string(INT64_MAX)}}};
    for (const auto& r : ranges) {
        TStringList strings;
        TReceiptBarcodeBuilder::AddBarcodeRange(r.First, r.Last, strings);
        EXPECT_EQ(strings.ToVector(), r.Items) << r.First;
    }
    // Empty items at the front vanish and later ones stay as an empty piece between commas, so a
    // list of empty items alone gives an empty text.
    const struct {
        Strings Items;
        const char* Text;
    } joins[] = {{{"", "12", "13"}, "12,13"}, {{"12", "", "13"}, "12,,13"}, {{}, ""}, {{"", ""}, ""}};
    for (const auto& j : joins) {
        TStringList strings;
        for (const std::string& item : j.Items) strings.Add(item);
        // Starts filled, so a join that appended, or left the text alone for an empty list, would
        // fail.
        std::string text = "stale";
        TReceiptBarcodeBuilder::JoinBarcodes(strings, text);
        EXPECT_EQ(text, j.Text);
    }
    // Every comma parts two items, so "12," ends in an empty one. An empty text still gives one
    // empty item, which is why SetBarcodes does not split it.
    const struct {
        const char* Text;
        Strings Items;
    } splits[] = {{"12,,13", {"12", "", "13"}}, {"", {""}}, {"12,", {"12", ""}}, {"7", {"7"}}};
    for (const auto& s : splits) {
        TStringList strings;
        TReceiptBarcodeBuilder::SplitBarcodes(s.Text, strings);
        EXPECT_EQ(strings.ToVector(), s.Items) << s.Text;
    }
}

}  // namespace
}  // namespace halvex
