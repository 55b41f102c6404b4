// The MARC display of a real record painted in a real window on an X server
// (run under xvfb-run): tag mode with a selection kept across a refresh, and
// both labelled layouts, each written as a PNG for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Shows one MARC display in a real window and photographs it three times: tag mode, then the two
// label layouts. A sample record is cut out of a shared file, a label file is written to a
// temporary folder, and a form with a paint box draws the display through its paint handler. The
// display exists before the form and is changed from outside between shots, so each round must set
// the layout and mode, invalidate the box and let messages run before the snapshot is taken. A
// shot passes when it is not one flat colour and its first row is the record's first row.
TPartialPtr<TMARCRec> SharedRecord(int index) {
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::size_t start = 0;
    // Each step moves just past the next record terminator (0x1D), so index 2 starts after the
    // second one.
    for (int i = 0; i < index; ++i) start = text.find('\x1D', start) + 1;
    // The length takes in the terminator: with a start of 100 and the terminator at 149, 50
    // characters are cut.
    return TMARCRecFactory::CreateRecord(text.substr(start, text.find('\x1D', start) + 1 - start), kMARC21RecordSyntax);
}

// Holds the display by reference and does not own it, so the display must outlive the form.
// Painting happens in the box's handler, which also counts its calls.
class TDisplayForm : public ui::TForm {
public:
    TDisplayForm(ui::TComponent* owner, TMARCDisplay& display) : ui::TForm(owner), display_(display) {
        SetName("MARCDisplayForm");
        SetCaption("MARC display");
        Box = new ui::TPaintBox(this);
        Box->SetName("DisplayBox");
        SetColumnLayout().Add(Box, 1);
        // The font and brush are set on each paint, before the display draws with the canvas. The
        // background is filled first, over the full box, so nothing of an earlier mode stays
        // behind.
        Box->OnPaint = [this](auto*, ui::TCanvas& canvas) {
            ui::TFont font;
            font.Name = "DejaVu Sans";
            font.Size = 9;
            canvas.SetFont(font);
            canvas.SetBrushColor(ui::clBtnFace);
            const ui::TRect area{0, 0, Box->GetWidth(), Box->GetHeight()};
            canvas.FillRect(area);
            // A four-pixel margin on each side: a box 760 wide leaves the display 752.
            display_.Paint(canvas, ui::TRect{4, 4, area.Right - 4, area.Bottom - 4}, 0);
            ++Paints;
        };
    }
    ui::TPaintBox* Box;
    int Paints = 0;

private:
    TMARCDisplay& display_;
};

// Tells a painted picture from a blank one by comparing every fifth pixel in both directions with
// the one at (2, 2). That pixel lies in the four-pixel margin, so it carries the background colour
// and not part of a row.
bool Varied(const ui::TBitmap& shot) {
    const ui::TColor corner = shot.GetPixel(2, 2);
    for (int y = 0; y < shot.GetHeight(); y += 5)
        for (int x = 0; x < shot.GetWidth(); x += 5)
            if (shot.GetPixel(x, y) != corner) return true;
    return false;
}

TEST(MARCDisplayScreenshot, ARealRecordInTagModeAndBothLabelledLayouts) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    testing_support::TTemporaryUserFolders folders("display-shot");
    ASSERT_TRUE(folders.Made());
    const std::string labels = folders.MakeDataFolder("Catalog") + "/labels.txt";
    // The stream is a temporary, closed at the end of this statement, so the labels are on disk
    // before the settings are pointed at the file.
    std::ofstream(labels) << "LANGUAGE$Default$0\n"
                             "LABEL$Bib$0$Fixed-length data elements$008$$NR\n"
                             "LABEL$Bib$0$LC control number$010$a$NR\n"
                             "LABEL$Bib$0$Original cataloging agency$040$a$NR\n"
                             "LABEL$Bib$0$Transcribing agency$040$c$NR\n"
                             "LABEL$Bib$0$Modifying agency$040$d$R\n"
                             "LABEL$Bib$0$Classification number$050$a$R\n"
                             "LABEL$Bib$0$Item number$050$b$NR\n"
                             "LABEL$Bib$0$Title$245$a$NR\n"
                             "LABEL$Bib$0$Remainder of title$245$b$NR\n"
                             "LABEL$Bib$0$Statement of responsibility$245$c$NR\n"
                             "LABEL$Bib$0$Topical term$650$a$NR\n"
                             "LABEL$Bib$0$General subdivision$650$x$R\n"
                             "INDICATOR$Bib$0$245$Title added entry$0 - No added entry,1 - Added entry$Nonfiling characters$0,1,2,3,4,5,6,7,8,9\n";
    TCatalogingRegistryInterface settings;
    settings.SetLabelSourceFile(labels);
    RegisterTypedTagClasses();
    SetCustomerDatabaseFlagSource([] { return false; });
    ui::Application();

    auto record = SharedRecord(2);
    ASSERT_NE(record, nullptr);
    TMARCDisplay marc(record.get(), nullptr, TMARCDisplay::dmTags);
    // Occurrences count from 0, so this selects the second 650. The refresh that follows replaces
    // the rows, and the selection has to be found again through the field.
    marc.GetRowsOfTag(650, 1).front()->SetSelected(true);
    marc.Refresh();
    ASSERT_EQ(marc.GetSelectedRows().size(), 1u);
    EXPECT_EQ(marc.GetSelectedRows().front()->GetTag(), record->FindTag(650, 1));

    auto* form = ui::Create<TDisplayForm>(&ui::Application(), marc);
    form->SetBounds(30, 30, 760, 900);
    form->Show();
    halvex::ui::testing::PumpFor(600);
    ASSERT_TRUE(form->IsShowing());

    const struct {
        const char* Name;
        std::uint8_t Mode;
        int Layout;
    } shots[] = {
        {"marc_display_tags.png", TMARCDisplay::dmTags, 0},
        {"marc_display_labels_horizontal.png", TMARCDisplay::dmLabels, 0},
        {"marc_display_labels_vertical.png", TMARCDisplay::dmLabels, 1},
    };
    for (const auto& s : shots) {
        // The layout is set before the mode, so rows built for the mode see the new value. The
        // second and third shots differ in the layout alone.
        settings.SetLabelLayout(s.Layout);
        marc.SetMode(s.Mode);
        // Changing the display does not itself repaint the box; the pump after this gives the
        // paint handler its chance to run before the snapshot.
        form->Box->Invalidate();
        halvex::ui::testing::PumpFor(300);
        const ui::TBitmap shot = form->Box->Snapshot();
        ASSERT_GE(shot.GetWidth(), 700) << s.Name;
        EXPECT_TRUE(Varied(shot)) << s.Name;
        // Rows were painted, the first one wholly inside the window.
        ASSERT_NE(marc.FirstVisibleRow(), nullptr) << s.Name;
        EXPECT_EQ(marc.FirstVisibleRow(), marc.RowAt(0)) << s.Name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + s.Name)) << s.Name;
    }
    // The tag-mode selection survived the refresh and is painted.
    marc.SetMode(TMARCDisplay::dmTags);
    // Two rounds of label mode lie between the first selection and this check, so the field's
    // selection must also come through the mode changes.
    ASSERT_EQ(marc.GetSelectedRows().size(), 1u);
    EXPECT_EQ(marc.GetSelectedRows().front()->GetText(ekSelectionMark), "X");
    EXPECT_GT(form->Paints, 0);

    // The form goes before the display it refers to, which is a local and ends with the test.
    ui::TComponent::Free(form);
    SetCustomerDatabaseFlagSource(nullptr);
}

}  // namespace
}  // namespace halvex
