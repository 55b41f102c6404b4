// The labels for texts that may not fit: the hint of a cut caption and the
// ellipsis.

#include "components/hint_labels.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

class HintLabelsTest : public TUiTest {};

int CaptionWidth(const TControl& control, const std::string& caption) {
    TCanvas canvas;
    canvas.SetFont(control.GetFont());
    return canvas.TextWidth(caption);
}

TEST_F(HintLabelsTest, ACutCaptionBecomesTheHintAndAFittingOneClearsIt) {
    auto* form = Create<TForm>(&Application());
    auto* label = new TOvelCustomLabel(form);
    label->SetParent(form);
    label->SetCaption("Acme");
    label->SetBounds(0, 0, CaptionWidth(*label, "Acme") + 20, 20);
    form->Show();
    ProcessEvents();
    label->MouseMove(0, 1, 1);
    EXPECT_EQ(label->GetHint(), "");

    const std::string name = "Acme Library Supplies International";
    label->SetCaption(name);
    label->MouseMove(0, 1, 1);
    EXPECT_EQ(label->GetHint(), name);

    // Exactly as wide as the label counts as cut.
    label->SetCaption("Acme Books");
    label->SetBounds(0, 0, CaptionWidth(*label, "Acme Books"), 20);
    label->MouseMove(0, 1, 1);
    EXPECT_EQ(label->GetHint(), "Acme Books");

    label->SetCaption("A");
    label->MouseMove(0, 1, 1);
    EXPECT_EQ(label->GetHint(), "");   // no stale name
    label->SetHint("Set by the window");
    label->MouseMove(0, 1, 1);
    EXPECT_EQ(label->GetHint(), "Set by the window");
}

TEST_F(HintLabelsTest, AnEllipsisLabelThatFitsLooksLikeAnOrdinaryLabel) {
    auto shot = [](bool ellipsis, const std::string& caption) {
        auto* form = Create<TForm>(&Application());
        TLabel* label = ellipsis ? new TEllipsisLabel(form) : new TLabel(form);
        label->SetParent(form);
        label->SetCaption(caption);
        label->SetBounds(4, 4, 90, 20);
        form->SetBounds(0, 0, 120, 40);
        form->Show();
        ProcessEvents();
        TBitmap bitmap = form->Snapshot();
        TComponent::Free(form);
        return bitmap;
    };
    auto same = [](const TBitmap& a, const TBitmap& b) {
        if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(same(shot(true, "Short"), shot(false, "Short")));
    const std::string longName = "A vendor name far too long for the label";
    EXPECT_FALSE(same(shot(true, longName), shot(false, longName)));
}

}  // namespace
}  // namespace halvex
