// "Add Pattern" without a server: the rows become the subfields of an 853 in
// row order, a row whose code was never typed keeps a, and a row without
// data (or no row at all) keeps the window open with its message.
#include "client/acqz/serials/add_bulk_pattern.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "components/halvex_grid.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// The window's one peer: what it would send.
class TPatternRecorder : public IAddBulkPatternManager {
public:
    void AddPattern(IAddBulkPatternWindow*, const std::string&) override {}
    void SavePattern(const std::string& text) override { Texts.push_back(text); }
    std::vector<std::string> Texts;
};

class AddBulkPattern : public ui::testing::TUiTest {
protected:
    TAddBulkPatternForm& Form()
    {
        auto* form = new TAddBulkPatternForm(&ui::Application());
        form->SetManager(&recorder_);
        return *form;
    }
    static void Enter(TAddBulkPatternForm& form, int col, int row, const std::string& text)
    {
        form.PatternGrid->OnSetEditData(form.PatternGrid, col, row, TVariant(text));
    }
    TPatternRecorder recorder_;
};

TEST_F(AddBulkPattern, TwoRowsSaveAnEightFiftyThreeInRowOrder)
{
    TAddBulkPatternForm& form = Form();
    ASSERT_EQ(form.Rows().size(), 1u);
    Enter(form, 1, 1, "v.");
    form.AddBtnClick();
    // Add starts editing the new row's code; the values below go in after.
    EXPECT_EQ(form.PatternGrid->GetRow(), 2);
    EXPECT_TRUE(form.PatternGrid->GetEditorMode());
    form.PatternGrid->SetEditorMode(false);
    Enter(form, 0, 2, "");  // nothing typed keeps the code
    Enter(form, 0, 2, "bx");
    Enter(form, 1, 2, "no.");
    form.SaveBtnClick();
    EXPECT_EQ(form.GetModalResult(), ui::mrOk);
    ASSERT_EQ(recorder_.Texts.size(), 1u);
    const std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTag(nullptr, 853, recorder_.Texts[0], "  ");
    ASSERT_EQ(field->GetSubfieldCount(), 2) << recorder_.Texts[0];
    EXPECT_EQ(field->GetSubfieldCodeAt(0), 'a');
    EXPECT_EQ(field->GetSubfieldAt(0), "v.");
    EXPECT_EQ(field->GetSubfieldCodeAt(1), 'b');
    EXPECT_EQ(field->GetSubfieldAt(1), "no.");
}

TEST_F(AddBulkPattern, ARowWithoutDataOrNoRowAtAllIsNotSaved)
{
    const std::string refusal = "Sorry, the pattern could not be saved. Please make sure that each subfield has data.";
    TAddBulkPatternForm& form = Form();
    Enter(form, 1, 1, "v.");
    form.AddBtnClick();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, refusal);
    form.SaveBtnClick();
    EXPECT_EQ(form.GetModalResult(), ui::mrNone);
    // Both rows highlighted and deleted: nothing to save either.
    form.PatternGrid->SetSelection(TGridRect{0, 1, 1, 2});
    form.DeleteBtnClick();
    EXPECT_TRUE(form.Rows().empty());
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, refusal);
    form.SaveBtnClick();
    EXPECT_EQ(form.GetModalResult(), ui::mrNone);
    EXPECT_TRUE(recorder_.Texts.empty());
}

}  // namespace
}  // namespace halvex
