/*
 * Offers a fixed set of colours and an underline flag, and keeps both as settings. The constructor
 * builds the controls and hooks the handlers; FormShow then copies the stored settings into the
 * controls, and OKButtonClick copies the controls back. Both handlers walk the button-to-colour
 * table of ReadOrder, so a stored colour leads back to the same button at the next show. Cancel
 * only has a modal result, so it writes nothing.
 */
#include "client/shell/hyperlink_color_form.h"

#include "platform/ui/std_ctrls.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {

namespace {

// Sizes the layout array, the ReadOrder table and the loops over them. Raising it without adding a
// button to both lists would leave null button pointers at their ends.
constexpr int kColorCount = 12;

}  // namespace

THyperlinkColorForm::THyperlinkColorForm(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("HyperlinkColorForm");
    SetCaption("Hyperlink Options");
    SetHelpContext(HelpContextId);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    // Gives each caption the colour it stands for. Red is in the low byte, then green, then blue:
    // Olive is 32896 = 128 + 128 * 256, so red 128 and green 128.
    auto radio = [this](const char* name, const char* caption, std::int32_t color) {
        auto* button = new TRadioButton(this);
        button->SetName(name);
        button->SetCaption(caption);
        button->SetHelpContext(HelpContextId);
        TFont font = button->GetFont();
        font.Color = TColor(color);
        button->SetFont(font);
        return button;
    };
    MaroonRadioButton = radio("MaroonRadioButton", "Maroon", 128);
    GreenRadioButton = radio("GreenRadioButton", "Green", 32768);
    OliveRadioButton = radio("OliveRadioButton", "Olive", 32896);
    NavyRadioButton = radio("NavyRadioButton", "Navy", 8388608);
    PurpleRadioButton = radio("PurpleRadioButton", "Purple", 8388736);
    TealRadioButton = radio("TealRadioButton", "Teal", 8421376);
    RedRadioButton = radio("RedRadioButton", "Red", 255);
    LimeRadioButton = radio("LimeRadioButton", "Lime", 65280);
    YellowRadioButton = radio("YellowRadioButton", "Yellow", 65535);
    BlueRadioButton = radio("BlueRadioButton", "Blue", 16711680);
    FuchsiaRadioButton = radio("FuchsiaRadioButton", "Fuchsia", 16711935);
    AquaRadioButton = radio("AquaRadioButton", "Aqua", 16776960);

    UnderlineCheckBox = new TCheckBox(this);
    UnderlineCheckBox->SetName("UnderlineCheckBox");
    UnderlineCheckBox->SetCaption("Underline ");
    UnderlineCheckBox->SetHelpContext(HelpContextId);

    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetHelpContext(1018);
    OKButton->SetDefault(true);
    // OK gets no modal result here, because OKButtonClick must store the settings before it ends
    // the dialog.
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetHelpContext(1019);
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    // Two columns of six, as the buttons are listed.
    TRadioButton* order[kColorCount] = {MaroonRadioButton, GreenRadioButton,  OliveRadioButton,
                                        NavyRadioButton,   PurpleRadioButton, TealRadioButton,
                                        RedRadioButton,    LimeRadioButton,   YellowRadioButton,
                                        BlueRadioButton,   FuchsiaRadioButton, AquaRadioButton};
    auto& column = SetColumnLayout();
    auto& grid = column.AddGrid();
    // Row i % 6, column i / 6: Lime, at i = 7, lands in row 1 of column 1, beside Green.
    for (int i = 0; i < kColorCount; ++i) grid.Add(order[i], i % 6, i / 6);
    column.Add(UnderlineCheckBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);

    OnShow = [this](TObject* sender) { FormShow(sender); };
}

// Builds the table from the button members at each call, so the constructor must have set them
// first. The index is not checked and must lie in 0 to 11. The colours repeat those given to the
// radio lambda and must stay equal to them, or a button would show one colour and store another.
THyperlinkColorForm::TColorButton THyperlinkColorForm::ReadOrder(int index) const {
    const TColorButton order[kColorCount] = {
        {RedRadioButton, 255},        {LimeRadioButton, 65280},      {YellowRadioButton, 65535},
        {BlueRadioButton, 16711680},  {FuchsiaRadioButton, 16711935}, {AquaRadioButton, 16776960},
        {MaroonRadioButton, 128},     {GreenRadioButton, 32768},     {OliveRadioButton, 32896},
        {NavyRadioButton, 8388608},   {PurpleRadioButton, 8388736},  {TealRadioButton, 8421376},
    };
    return order[index];
}

void THyperlinkColorForm::FormShow(ui::TObject* /*sender*/) {
    TControlRegistryInterface settings;
    std::int32_t color =
        settings.ReadInteger(TControlRegistryInterface::HyperlinkColorKey, TControlRegistryInterface::DefaultHyperlinkColor);
    bool underline = settings.ReadBool(TControlRegistryInterface::HyperlinkUnderlineKey,
                                       TControlRegistryInterface::DefaultHyperlinkUnderline);
    for (int i = 0; i < kColorCount; ++i) {
        TColorButton entry = ReadOrder(i);
        // The colours in the table are distinct, so at most one button matches and the loop needs
        // no break.
        if (entry.Color == color) entry.Button->SetChecked(true);
    }
    UnderlineCheckBox->SetChecked(underline);
}

void THyperlinkColorForm::OKButtonClick(ui::TObject* /*sender*/) {
    // Stays in force when the loop finds no checked button, as when the stored colour matched none
    // in FormShow.
    std::int32_t color = DefaultColor;
    for (int i = 0; i < kColorCount; ++i) {
        TColorButton entry = ReadOrder(i);
        if (entry.Button->GetChecked()) {
            color = entry.Color;
            break;
        }
    }
    TControlRegistryInterface settings;
    settings.WriteInteger(TControlRegistryInterface::HyperlinkColorKey, color);
    settings.WriteBool(TControlRegistryInterface::HyperlinkUnderlineKey, UnderlineCheckBox->GetChecked());
    // A modal result ends a ShowModal call; a window shown without one is closed directly.
    if (IsModal()) SetModalResult(ui::mrOk);
    else Close();
}

}  // namespace halvex
