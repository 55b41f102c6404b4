/*
 * Builds the About dialog: the constructor creates the controls, arranges them in rows and lastly
 * fills in the version, while the picture is drawn by code whenever its paint box asks for it.
 */
#include "offline/about_box.h"

#include "offline/tarvik_globals.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {

namespace {

// The program's picture: a white card with a "T", in the colours of the
// menu entry's icon.
void PaintProgramIcon(ui::TCanvas& canvas) {
    constexpr ui::TColor blue = ui::RGBColor(0x1f, 0x5f, 0x8b);
    canvas.SetBrushColor(blue);
    canvas.SetPenColor(blue);
    // The blue square fills most of the 48 by 48 box and the white card is drawn over it, so the
    // order of the two matters.
    canvas.Rectangle({1, 1, 47, 47});
    canvas.SetBrushColor(ui::clWhite);
    canvas.SetPenColor(ui::clWhite);
    canvas.Rectangle({10, 12, 38, 38});
    canvas.SetPenColor(blue);
    // The wider pen is set after both rectangles and so applies to the letter alone: a bar from x
    // 16 to 32, and a stem from its middle at 24.
    canvas.SetPenWidth(4);
    canvas.MoveTo(16, 19);
    canvas.LineTo(32, 19);
    canvas.MoveTo(24, 19);
    canvas.LineTo(24, 33);
}

}  // namespace

TTarvikAboutBoxDlg::TTarvikAboutBoxDlg(ui::TComponent* owner) : TForm(owner) {
    SetName("TarvikAboutBoxDlg");
    SetCaption("About");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetColor(ui::clWhite);

    ProgramIcon = new ui::TPaintBox(this);
    ProgramIcon->SetName("ProgramIcon");
    ProgramIcon->SetFixedSize(48, 48);
    ProgramIcon->OnPaint = [](ui::TObject*, ui::TCanvas& canvas) { PaintProgramIcon(canvas); };
    ClientLabel = new ui::TLabel(this);
    ClientLabel->SetName("ClientLabel");
    ClientLabel->SetCaption("Tarvik Client:");
    VersionLabel = new ui::TLabel(this);
    VersionLabel->SetName("VersionLabel");
    // Stands in until ShowVersion replaces it at the end of the constructor.
    VersionLabel->SetCaption("x");
    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    // Default and Cancel together let both Enter and Escape press this one button.
    OKBtn->SetDefault(true);
    OKBtn->SetCancel(true);
    OKBtn->SetModalResult(ui::mrOk);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(ProgramIcon);
    auto& texts = top.AddColumn();
    texts.Add(ClientLabel);
    texts.Add(VersionLabel);
    auto& buttons = column.AddRow();
    // Equal stretches on both sides keep the button centred.
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.AddStretch();
    ShowVersion();
}

// Needs VersionLabel to exist already. A version "1.2" with build "34" would show as "1.2(34)".
void TTarvikAboutBoxDlg::ShowVersion() {
    VersionLabel->SetCaption(std::string(kTarvikVersion) + "(" + kTarvikBuild + ")");
}

}  // namespace halvex::tarvik
