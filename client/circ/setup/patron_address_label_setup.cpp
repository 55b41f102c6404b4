/*
 * Edits the layout, printer and font used for patron address labels. Showing the form loads all
 * three from TPatronAddressLabelConfiguration, and OK hands them back to a fresh one; Cancel
 * writes nothing. Between the two, the chosen font lives in FontDialog, while FontEdit only
 * displays a description of it. The helpers at the top choose the printer to preselect and put the
 * font's colour into words.
 */
#include "client/circ/setup/patron_address_label_setup.h"

#include <cctype>

#include "client/circ/patron_editor/patron_address_labels.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Pairs a colour's default name with its value. TColor keeps blue in the high byte and red in the
// low one, so 0x800000 is Navy and 0x0000FF is Red.
struct TNamedColor {
    const char* Name;
    TColor Color;
};

// The named colours beside black, as the description calls them.
constexpr TNamedColor kColors[] = {
    {"Maroon", clMaroon}, {"Green", clGreen},   {"Olive", clOlive}, {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080}, {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF}, {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

// Display text only: the form stores the layout as typed and does not check it against these
// words.
constexpr const char* kLayoutDescription =
    "The layout can contain any static text and any of the following special words, which are filled with the "
    "patron's personal information:\r\n"
    "$PREFIX\r\n$PATRON_NAME\r\n$FIRST_ADDR_LINE\r\n$SECOND_ADDR_LINE\r\n$THIRD_ADDR_LINE\r\n$FOURTH_ADDR_LINE\r\n"
    "$STATE\r\n$CITY\r\n$ZIP_CODE\r\n$COUNTRY";

// Compares without regard to case, byte by byte. The casts matter because tolower is undefined for
// negative values, which a plain char above 127 can have.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Prefers the stored printer, then the current one, and gives -1 when neither is in the list. With
// printers "Front" and "Labels" and "Front" current, a stored "LABELS" gives 1, while a stored
// "Old" or an empty name gives 0.
int PatronLabelPrinterIndex(const std::vector<std::string>& printers, const std::string& stored,
                            const std::string& current)
{
    const std::string& wanted = stored.empty() ? current : stored;
    for (size_t i = 0; i < printers.size(); ++i)
        if (SameName(printers[i], wanted)) return static_cast<int>(i);
    for (size_t i = 0; i < printers.size(); ++i)
        if (SameName(printers[i], current)) return static_cast<int>(i);
    return -1;
}

TPatronAddressLabelSetupForm::TPatronAddressLabelSetupForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PatronAddressLabelSetupForm");
    SetCaption("Patron Address Label Setup");
    SetHelpContext(2103);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);

    // Filled in the order of kColors, because ColorName uses one index for both.
    for (const TNamedColor& color : kColors)
        colorNames_.push_back(new TMessageString(this, std::string(color.Name) + "ColorString", color.Name));
    coloredName_ = new TMessageString(this, "ColoredString", "Colored");

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*PopupMenu, this, "WhatsThisMenuItem");
    SetPopupMenu(PopupMenu);

    LayoutLabel = new TLabel(this);
    LayoutLabel->SetName("LayoutLabel");
    LayoutLabel->SetCaption("&Layout:");
    LayoutMemo = new TMemo(this);
    LayoutMemo->SetName("LayoutMemo");
    LayoutMemo->SetWordWrap(false);
    LayoutMemo->SetScrollBars(TScrollStyle::ssBoth);
    LayoutMemo->SetMinSize(300, 140);
    LayoutLabel->SetFocusControl(LayoutMemo);
    LayoutDescriptionMeno = new TMemo(this);
    LayoutDescriptionMeno->SetName("LayoutDescriptionMeno");
    LayoutDescriptionMeno->SetReadOnly(true);
    LayoutDescriptionMeno->SetTabStop(false);
    LayoutDescriptionMeno->SetColor(clBtnFace);
    LayoutDescriptionMeno->SetMinSize(220, 140);
    LayoutDescriptionMeno->SetText(kLayoutDescription);
    PrinterLabel = new TLabel(this);
    PrinterLabel->SetName("PrinterLabel");
    PrinterLabel->SetCaption("&Printer:");
    PrinterComboBox = new TComboBox(this);
    PrinterComboBox->SetName("PrinterComboBox");
    PrinterComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    PrinterLabel->SetFocusControl(PrinterComboBox);
    FontLabel = new TLabel(this);
    FontLabel->SetName("FontLabel");
    FontLabel->SetCaption("Font:");
    FontEdit = new TEdit(this);
    FontEdit->SetName("FontEdit");
    FontEdit->SetReadOnly(true);
    FontEdit->SetColor(clBtnFace);
    FontLabel->SetFocusControl(FontEdit);
    ChangeFontBtn = new TButton(this);
    ChangeFontBtn->SetName("ChangeFontBtn");
    ChangeFontBtn->SetCaption("&Change");
    FontDialog = new TFontDialog(this);
    FontDialog->SetName("FontDialog");
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& grid = SetGridLayout();
    grid.Add(LayoutLabel, 0, 0, 1, 3);
    grid.Add(LayoutMemo, 1, 0, 1, 2);
    grid.Add(LayoutDescriptionMeno, 1, 2);
    grid.Add(PrinterLabel, 2, 0);
    grid.Add(PrinterComboBox, 2, 1, 1, 2);
    grid.Add(FontLabel, 3, 0);
    auto& font = grid.AddRow(3, 1, 1, 2);
    font.Add(FontEdit, 1);
    font.Add(ChangeFontBtn);
    auto& buttons = grid.AddRow(4, 0, 1, 3);
    buttons.AddStretch(1);
    buttons.Add(OkButton);
    buttons.Add(CancelButton);
    grid.SetRowStretch(1, 1);
    grid.SetColumnStretch(1, 1);

    ChangeFontBtn->OnClick = [this](halvex::TObject*) { ChangeFontBtnClick(); };
    // The settings are stored before the modal result closes the form, so an exception while
    // storing leaves it open.
    OkButton->OnClick = [this](halvex::TObject*) {
        OkButtonClick();
        SetModalResult(mrOk);
    };
    // Loading hangs on OnShow, so whoever creates the form needs no separate load call.
    OnShow = [this](halvex::TObject*) { FormShow(); };
}

// Only an exact colour value finds a name; any other, such as a custom shade, is described by the
// general "Colored" text. Black is not in the table either, so callers must deal with it first.
std::string TPatronAddressLabelSetupForm::ColorName(TColor color) const
{
    for (size_t i = 0; i < std::size(kColors); ++i)
        if (kColors[i].Color == color) return GetFormMessage(this, colorNames_[i]);
    return GetFormMessage(this, coloredName_);
}

// Black is left unmentioned. With the default colour names, a red bold Arial of size 10 reads
// "[Red] Arial Bold 10", and a plain black one "Arial 10".
std::string TPatronAddressLabelSetupForm::FontDescription(const TFont& font) const
{
    std::string text;
    if (font.Color != clBlack) text = "[" + ColorName(font.Color) + "] ";
    text += font.Name;
    if (font.Style.Bold) text += " Bold";
    if (font.Style.Italic) text += " Italic";
    if (font.Style.Underline) text += " Underline";
    if (font.Style.StrikeOut) text += " Strikeout";
    return text + " " + std::to_string(font.Size);
}

void TPatronAddressLabelSetupForm::FormShow()
{
    TPatronAddressLabelConfiguration configuration;
    LayoutMemo->SetText(configuration.GetLayout());
    TStrings& items = PrinterComboBox->GetItems();
    items.Clear();
    // One snapshot of the printers both fills the box and yields the index, so the index fits the
    // rows. An index of -1 leaves no printer selected.
    const std::vector<std::string> printers = Printer().GetPrinters();
    for (const std::string& name : printers) items.Add(name);
    PrinterComboBox->SetItemIndex(
        PatronLabelPrinterIndex(printers, configuration.GetPrinterName(), Printer().GetPrinterName()));
    // The dialog's font is the working copy: ChangeFontBtnClick alters it and OkButtonClick stores
    // it, so it must be loaded even if the user never opens the font dialog.
    FontDialog->Font = configuration.GetFont();
    FontEdit->SetText(FontDescription(FontDialog->Font));
    SetConnection(nullptr);
    SetActiveControl(LayoutMemo);
}

// When the font dialog is cancelled the description stays as it was. An accepted font is still not
// stored until OK.
void TPatronAddressLabelSetupForm::ChangeFontBtnClick()
{
    if (FontDialog->Execute()) FontEdit->SetText(FontDescription(FontDialog->Font));
}

void TPatronAddressLabelSetupForm::OkButtonClick()
{
    TPatronAddressLabelConfiguration configuration;
    configuration.SetLayout(LayoutMemo->GetText());
    const int index = PrinterComboBox->GetItemIndex();
    // With nothing selected the stored printer name is left alone. If the stored printer was not
    // found and the current one was preselected instead, OK stores the current one in its place.
    if (index >= 0) configuration.SetPrinterName(PrinterComboBox->GetItems().Get(index));
    configuration.SetFont(FontDialog->Font);
}

// ShowModal returns only once the dialog is closed, so the form can be freed right after it.
void ShowPatronAddressLabelSetup()
{
    auto* form = Create<TPatronAddressLabelSetupForm>(&Application());
    form->ShowModal();
    TComponent::Free(form);
}

}  // namespace halvex
