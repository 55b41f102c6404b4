/*
 * Builds eight receipt and slip setup windows from two static tables: one says which values each
 * window shows, the other gives each window's captions, checks and tabs. A single constructor
 * turns a window's rows into controls and files them by name in controls_, which loading and
 * saving then look up through the same rows. FormShow fills the controls from the settings of the
 * window's receipt kind, and OK checks the counts before it writes everything back to settings of
 * that kind. The three switches over the row type, in the constructor, FormShow and OKButtonClick,
 * must therefore agree on the control class behind each type. The derived classes at the end only
 * pick a table entry by its action name.
 */
#include "client/circ/setup/receipt_setup_forms.h"

#include <charconv>

#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// The windows a value appears in.
enum : unsigned {
    // One bit per window, so a row can name several windows with |. CO | CI is 3, for example, and
    // ALL & ~AR is 127, every window but AR. A further window needs the next free bit, 256, and
    // must be added to ALL as well to receive the shared rows.
    CO = 1, CI = 2, FR = 4, IT = 8, BM = 16, RIT = 32, RS = 64, AR = 128,
    ALL = CO | CI | FR | IT | BM | RIT | RS | AR,
};

// Pairs a row with the windows that show it. The mask stays in this table: RowsOf copies out just
// the Row part, so the form itself works without it.
struct TValueRow {
    TSetupValueRow Row;
    unsigned Windows;
};

using V = TSetupValueType;

// Every value of the eight windows, in the order the windows show them.
const std::vector<TValueRow>& ValueRows()
{
    // Within one window the control names must be unique, because controls_ is keyed by them.
    // PatronPhoneEdit and CheckInDateEdit each occur in two rows, which works because the masks of
    // those rows share no bit: PatronPhoneEdit serves CO in one row and RIT | RS in the other,
    // each storing under its own value name.
    static const std::vector<TValueRow> rows = {
        {{"StartingText", V::Memo, "StartingTextMemo", "Starting Text:"}, ALL},
        {{"EndingText", V::Memo, "EndingTextMemo", "Ending Text:"}, ALL},
        {{"PatronNameFieldLabel", V::Text, "PatronNameEdit", "Patron Name:"}, CO | CI | FR | BM | RIT | RS},
        {{"PatronIdFieldLabel", V::Text, "PatronIdEdit", "Patron ID:"}, CO | CI | FR},
        {{"PatronPhoneFieldLabel", V::Text, "PatronPhoneEdit", "Patron Phone:"}, CO},
        {{"PatronBarcodeFieldLabel", V::Text, "PatronBarcodeEdit", "Patron Barcode:"}, BM | RIT | RS},
        {{"PatronAddressLabel", V::Text, "PatronAddressEdit", "Patron Address:"}, RIT | RS},
        {{"PatronPhoneLabel", V::Text, "PatronPhoneEdit", "Patron Phone:"}, RIT | RS},
        {{"AuthorFieldLabel", V::Text, "AuthorEdit", "Author:"}, ALL},
        {{"RootTitleFieldLabel", V::Text, "RootTitleEdit", "Root Title:"}, RIT | RS | AR},
        {{"TitleFieldLabel", V::Text, "TitleEdit", "Title:"}, ALL},
        {{"PartTitleFieldLabel", V::Text, "PartTitleEdit", "Part Title:"}, IT | BM | RIT | RS | AR},
        {{"CallNumberFieldLabel", V::Text, "CallNumberEdit", "Call Number:"}, ALL},
        {{"UnitsFieldLabel", V::Text, "UnitsEdit", "Units:"}, IT | BM | RIT | RS | AR},
        {{"CopyNumberFieldLabel", V::Text, "CopyNumberEdit", "Copy Number:"}, IT | BM | RIT | RS | AR},
        {{"ItemIdFieldLabel", V::Text, "ItemIdEdit", "Item ID:"}, CO | CI | FR},
        {{"ItemBarcodeFieldLabel", V::Text, "ItemBarcodeEdit", "Item Barcode:"}, IT | BM | RIT | RS | AR},
        {{"ItemClassFieldLabel", V::Text, "ItemClassEdit", "Item Class:"}, RIT | RS | AR},
        {{"LogonLocationFieldLabel", V::Text, "LogonLocationEdit", "Logon Location:"}, IT | BM | RIT | RS | AR},
        {{"ShelvingLocationFieldLabel", V::Text, "ShelvingLocationEdit", "Shelving Location:"}, IT},
        {{"CheckedOutDateFieldLabel", V::Text, "CheckedOutDateEdit", "Checked Out Date:"}, CO | CI},
        {{"IncludeCheckedOutTime", V::Boolean, "CheckedOutTimeCheckBox", "Include Checked Out Time"}, CO | CI},
        {{"DueDateFieldLabel", V::Text, "DueDateEdit", "Due Date:"}, CO | CI},
        {{"IncludeDueTime", V::Boolean, "DueTimeCheckBox", "Include Due Time"}, CO | CI},
        {{"CheckInDateFieldLabel", V::Text, "CheckInDateEdit", "Check In Date:"}, CI},
        {{"IncludeCheckInTime", V::Boolean, "CheckInTimeCheckBox", "Include Checked In Time"}, CI},
        {{"CheckInDateLabel", V::Text, "CheckInDateEdit", "Check In Date:"}, RIT | RS},
        {{"BillDateFieldLabel", V::Text, "BillDateEdit", "Bill Date:"}, BM},
        {{"StartPrepTimeFieldLabel", V::Text, "StartPrepTimeEdit", "Prep Start Time:"}, RIT | RS},
        {{"StartTimeFieldLabel", V::Text, "StartTimeEdit", "Start Time:"}, RIT | RS},
        {{"EndTimeFieldLabel", V::Text, "EndTimeEdit", "End Time:"}, RIT | RS},
        {{"EndInspectionTimeFieldLabel", V::Text, "EndInspectionTimeEdit", "Inspection End Time:"}, RIT | RS},
        {{"PickupLocationLabel", V::Text, "PickupLocationEdit", "Pickup Location:"}, RIT | RS},
        {{"RestrictionsLabel", V::Text, "RestrictionsEdit", "Restrictions:"}, RIT | RS},
        {{"NotesLabel", V::Text, "NotesEdit", "Notes:"}, RIT | RS},
        {{"RequestExpirationDateLabel", V::Text, "RequestExpirationDateEdit", "Request Expiration Date:"}, RS | AR},
        {{"RequestingLocationLabel", V::Text, "RequestingLocationEdit", "Requesting Location:"}, AR},
        {{"PaymentType", V::Text, "PaymentTypeEdit", "Payment Type:"}, FR},
        {{"PaymentDateFieldLabel", V::Text, "PaymentDateEdit", "Payment Date:"}, FR},
        {{"IncludePaymentTime", V::Boolean, "PaymentTimeCheckBox", "Include Payment Time"}, FR},
        {{"AmountPaid", V::Text, "AmountPaidEdit", "Amount Paid:"}, FR},
        {{"NewBalance", V::Text, "NewBalanceEdit", "New Balance:"}, FR},
        {{"PrintItemDetail", V::Boolean, "PrintDetailedItemInfoCheckBox", "Print Detailed Item Information"}, FR},
        {{"ItemDueDate", V::Text, "ItemDueDateEdit", "Item Due Date:"}, FR},
        {{"AmountPaidForItem", V::Text, "AmountPaidForItemEdit", "Amount Paid (For Item):"}, FR},
        {{"NewBalanceForItem", V::Text, "NewBalanceForItemEdit", "New Balance (For Item):"}, FR},
        {{"ReceiptNumber", V::Text, "ReceiptNumberEdit", "Receipt Number:"}, FR},
        {{"ReprintText", V::Text, "ReprintTextEdit", "Reprint Text:"}, FR},
        {{"FineCode", V::Text, "FineCodeEdit", "Fine Code:"}, FR},
        {{"LocationFieldLabel", V::Text, "LocationEdit", "Location:"}, CO | CI | FR},
        {{"TransactionRefNum", V::Text, "TransRefNumEdit", "Transaction Ref Num:"}, ALL & ~AR},
        {{"LocationsToShow", V::Locations, "ShowLocationRadioGroup", "Locations"}, CO | CI | FR},
        {{"ShowAllPatronBarcodeCharactersLabel", V::Barcode, "ShowCharactersEdit", "Show:"},
         CO | CI | FR | BM | RIT | RS},
        {{"CopiesToPrint", V::Copies, "CopiesToPrintEdit", "Copies to Print:"}, ALL},
    };
    return rows;
}

// Copies the rows whose mask has the window's bit, keeping the table's order; that order later
// decides where each field is placed. For IT (8), a row marked CO | CI (3) gives 3 & 8 = 0 and is
// left out, while one marked ALL (255) gives 8 and is kept.
std::vector<TSetupValueRow> RowsOf(unsigned window)
{
    std::vector<TSetupValueRow> rows;
    for (const TValueRow& row : ValueRows())
        if (row.Windows & window) rows.push_back(row.Row);
    return rows;
}

constexpr const char* kAllPatronCharacters = "Show All Patron Barcode Characters";

// Empty text fails, so a blank box is refused just like one with letters or a sign. Size is not
// tested: "99999999999" passes here and only fails later, in ParseInteger.
bool AllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Succeeds only when the whole text is a number that fits 32 bits. "-3" is accepted; "", "+3", "
// 3" and "12a" are not. On failure the value can still have changed: from_chars stores 12 for
// "12a" before the end test rejects the text, so callers must not rely on what they passed in.
bool ParseInteger(const std::string& text, std::int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The barcode choice takes two stored values: the row's own name holds the show-all flag, and this
// one holds the number of characters. It has no row in the table, so loading and saving handle it
// inside the Barcode case.
constexpr const char* kBarcodeCharactersValue = "PatronBarcodeCharactersToShowLabel";

}  // namespace

// The table is built on the first call and stays constant from then on, so references and pointers
// to its entries remain valid for the rest of the run. Building it calls RowsOf, which in turn
// builds the value table first.
const std::vector<TReceiptSetupWindow>& ReceiptSetupWindows()
{
    using K = TReceiptKind;
    // A null texts tab means a window without tabs; an entry that names one must name the labels
    // tab too, since the constructor tests only the first. The in-transit and agency entries carry
    // a show-all caption although their rows include no barcode value, so it is not displayed
    // there.
    static const std::vector<TReceiptSetupWindow> windows = {
        {"CheckoutRenewReceiptSetupAction", "CheckOutReceiptSetupForm", "Check-out/Renew Receipt Setup", 2040,
         K::CheckOutRenew, false, false, true, nullptr, nullptr, kAllPatronCharacters, RowsOf(CO)},
        {"CheckInReceiptSetupAction", "CheckInReceiptSetupForm", "Check-in Receipt Setup", 2041, K::CheckIn, false,
         false, true, nullptr, nullptr, kAllPatronCharacters, RowsOf(CI)},
        {"FineReceiptSetupAction", "FineReceiptSetupForm", "Fine Receipt Setup", 2042, K::Fine, false, false, true,
         nullptr, nullptr, kAllPatronCharacters, RowsOf(FR)},
        {"InTransitSlipSetupAction", "InTransitSlipSetupForm", "In Transit Slip Setup", 2083, K::InTransit, false, true,
         false, nullptr, nullptr, kAllPatronCharacters, RowsOf(IT)},
        {"BilledMaterialSlipSetupAction", "BilledMaterialSlipSetupForm", "Billed Material Slip Setup", 2084,
         K::BilledMaterial, true, true, false, nullptr, nullptr, "Show All Characters", RowsOf(BM)},
        {"RequestedInTransitSlipSetupAction", "InTransitRequestedSlipSetupForm", "Requested In Transit Slip Setup",
         2085, K::InTransitRequested, true, true, false, "Starting/Ending Text", "Field Labels", kAllPatronCharacters,
         RowsOf(RIT)},
        {"RequestedSlipSetupAction", "SatisfiedRequestSlipSetupForm", "Requested Slip Setup", 2086,
         K::SatisfiedRequest, true, true, false, "Starting/EndingText", "FieldLabels", kAllPatronCharacters,
         RowsOf(RS)},
        {"AgencyRequestedSlipSetupAction", "CircAgencyRequestedSlipSetupForm", "Agency Requested Slip Setup", 2317,
         K::AgencyRequest, false, true, false, "Starting/EndingText", "FieldLabels", kAllPatronCharacters,
         RowsOf(AR)},
    };
    return windows;
}

// Matches the action name exactly, letter case included, and returns null for a name that is not
// in the table. The result points into the static table, so the caller must not free it.
const TReceiptSetupWindow* FindReceiptSetupWindow(const std::string& action)
{
    for (const TReceiptSetupWindow& window : ReceiptSetupWindows())
        if (action == window.Action) return &window;
    return nullptr;
}

// Creates the controls first and lays out the panels last, because the arrangement depends on
// whether the window has tabs. No stored values are read here; that waits for OnShow.
TReceiptSetupForm::TReceiptSetupForm(TComponent* owner, const TReceiptSetupWindow& window)
    : THalvexForm(owner), window_(window)
{
    SetUniqueName(window.Name);
    SetCaption(window.Caption);
    SetHelpContext(window.HelpContext);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    BadNumOfCharsMessageString = new TMessageString(
        this, "BadNumOfCharsMessageString", "You must correctly specify the number of patron barcode characters to show.");
    BadCopiesToPrintMessageString = new TMessageString(this, "BadCopiesToPrintMessageString",
                                                       "You must correctly specify the number of copies to print.");
    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*PopupMenu, this, "WhatsThisMenuItem");

    const bool tabbed = window.TextsTab != nullptr;
    // Both parents start as the form and move to the tab sheets only in a tabbed window, where the
    // layout code at the end uses them.
    TWinControl* textsParent = this;
    TWinControl* labelsParent = this;
    if (tabbed) {
        PageControl = new TPageControl(this);
        PageControl->SetName("PageControl");
        TextsTabSheet = new TTabSheet(this);
        TextsTabSheet->SetName("TextsTabSheet");
        TextsTabSheet->SetCaption(window.TextsTab);
        TextsTabSheet->SetPageControl(PageControl);
        LabelsTabSheet = new TTabSheet(this);
        LabelsTabSheet->SetName("LabelsTabSheet");
        LabelsTabSheet->SetCaption(window.LabelsTab);
        LabelsTabSheet->SetPageControl(PageControl);
        textsParent = TextsTabSheet;
        labelsParent = LabelsTabSheet;
    }

    // The two texts, each under its label.
    auto* textsPanel = new TPanel(this);
    textsPanel->SetName("TextsPanel");
    textsPanel->SetBevelOuter(TBevelCut::bvNone);
    auto& texts = textsPanel->SetColumnLayout();
    // Adds one label and memo pair to the texts column and files the memo under its control name.
    // It captures locals by reference, so it can be used only while the constructor runs.
    auto memo = [&](const TSetupValueRow& row) {
        auto* label = new TLabel(this);
        label->SetName(std::string(row.Control) + "Label");
        label->SetCaption(row.Caption);
        auto* box = new TMemo(this);
        box->SetName(row.Control);
        box->SetWordWrap(false);
        box->SetScrollBars(TScrollStyle::ssBoth);
        box->SetMinSize(260, 110);
        label->SetFocusControl(box);
        texts.Add(label);
        texts.Add(box, 1);
        controls_[row.Control] = box;
        return box;
    };

    // The labels in two columns of label and field.
    FieldLabelsGroupBox = new TGroupBox(this);
    FieldLabelsGroupBox->SetName("FieldLabelsGroupBox");
    FieldLabelsGroupBox->SetCaption(tabbed ? "Field Labels:" : "Field Names:");
    auto& columns = FieldLabelsGroupBox->SetColumnLayout();
    auto& labelRow = columns.AddRow();
    // The text and check box rows are counted before any is placed, because the split between the
    // two columns needs the total.
    int textRows = 0;
    for (const TSetupValueRow& row : window.Rows)
        if (row.Type == V::Text || row.Type == V::Boolean) ++textRows;
    TFormLayout* left = &labelRow.AddForm();
    TFormLayout* right = &labelRow.AddForm();
    int placed = 0;

    // Holds the location, barcode and copies controls side by side, apart from the two field
    // columns. They are added in row order, so the table's order fixes their order on screen.
    auto* options = new TPanel(this);
    options->SetName("OptionsPanel");
    options->SetBevelOuter(TBevelCut::bvNone);
    auto& optionRow = options->SetRowLayout();

    for (const TSetupValueRow& row : window.Rows) {
        switch (row.Type) {
        // Any memo row not called StartingText is taken as the ending text, so a third memo row
        // would overwrite EndingTextMemo. The comparison goes through std::string to compare
        // characters rather than pointers.
        case V::Memo:
            (std::string(row.Value) == "StartingText" ? StartingTextMemo : EndingTextMemo) = memo(row);
            break;
        case V::Text:
        case V::Boolean: {
            // Fills the left column first and gives it the odd row. The check-out window has 13
            // such rows: (13 + 1) / 2 = 7, so the rows placed as 0 to 6, Patron Name to Item ID,
            // go left and the other six, from Checked Out Date on, go right.
            TFormLayout* form = placed++ < (textRows + 1) / 2 ? left : right;
            if (row.Type == V::Text) {
                auto* label = new TLabel(this);
                label->SetName(std::string(row.Control) + "Label");
                label->SetCaption(row.Caption);
                auto* edit = new TEdit(this);
                edit->SetName(row.Control);
                edit->SetMinSize(150, 0);
                label->SetFocusControl(edit);
                form->AddRow(label, edit);
                controls_[row.Control] = edit;
            } else {
                auto* box = new TCheckBox(this);
                box->SetName(row.Control);
                box->SetCaption(row.Caption);
                box->SetPopupMenu(PopupMenu);
                form->AddRow(box);
                controls_[row.Control] = box;
            }
            break;
        }
        case V::Locations:
            ShowLocationRadioGroup = new TRadioGroup(this);
            ShowLocationRadioGroup->SetName(row.Control);
            ShowLocationRadioGroup->SetCaption(row.Caption);
            // The order of these items is the stored format: the item index itself is saved, 0 for
            // owning, 1 for shelving and 2 for both. Reordering them would change the meaning of
            // settings already stored.
            ShowLocationRadioGroup->GetItems().Add("Show Owning Location");
            ShowLocationRadioGroup->GetItems().Add("Show Shelving Location");
            ShowLocationRadioGroup->GetItems().Add("Show Both");
            ShowLocationRadioGroup->SetPopupMenu(PopupMenu);
            optionRow.Add(ShowLocationRadioGroup);
            controls_[row.Control] = ShowLocationRadioGroup;
            break;
        case V::Barcode: {
            ShowCharactersPanel = new TPanel(this);
            ShowCharactersPanel->SetName("ShowCharactersPanel");
            ShowCharactersPanel->SetBevelOuter(TBevelCut::bvNone);
            ShowAllCharactersRadioButton = new TRadioButton(this);
            ShowAllCharactersRadioButton->SetName("ShowAllCharactersRadioButton");
            ShowAllCharactersRadioButton->SetCaption(window.AllCharactersCaption);
            ShowAllCharactersRadioButton->SetPopupMenu(PopupMenu);
            ShowSomeCharactersRadioButton = new TRadioButton(this);
            ShowSomeCharactersRadioButton->SetName("ShowSomeCharactersRadioButton");
            ShowSomeCharactersRadioButton->SetCaption(row.Caption);
            ShowSomeCharactersRadioButton->SetPopupMenu(PopupMenu);
            ShowCharactersEdit = new TEdit(this);
            ShowCharactersEdit->SetName(row.Control);
            ShowCharactersEdit->SetWidth(50);
            // The box starts locked and grey, which is how it looks while all characters are
            // shown. Choosing the other button with the box empty opens it for typing.
            ShowCharactersEdit->SetReadOnly(true);
            ShowCharactersEdit->SetColor(clBtnFace);
            auto& column = ShowCharactersPanel->SetColumnLayout();
            column.Add(ShowAllCharactersRadioButton);
            auto& some = column.AddRow();
            some.Add(ShowSomeCharactersRadioButton);
            some.Add(ShowCharactersEdit);
            some.AddStretch();
            column.AddStretch();
            optionRow.Add(ShowCharactersPanel);
            // Only the edit is filed under the row's control name; the two radio buttons are
            // reached through their members.
            controls_[row.Control] = ShowCharactersEdit;
            // Both buttons share one handler, which looks at the checked states to find out which
            // choice is in force.
            ShowAllCharactersRadioButton->OnClick = [this](halvex::TObject*) { ShowCharactersRadioButtonClick(); };
            ShowSomeCharactersRadioButton->OnClick = [this](halvex::TObject*) { ShowCharactersRadioButtonClick(); };
            if (window.ReceiptKeys)
                ShowCharactersEdit->OnKeyPress = [this](halvex::TObject*, char32_t& key) {
                    ShowCharactersEditKeyPress(key);
                };
            break;
        }
        case V::Copies: {
            auto* copies = new TPanel(this);
            copies->SetName("CopiesPanel");
            copies->SetBevelOuter(TBevelCut::bvNone);
            auto* label = new TLabel(this);
            label->SetName("CopiesToPrintLabel");
            label->SetCaption(row.Caption);
            CopiesToPrintEdit = new TEdit(this);
            CopiesToPrintEdit->SetName(row.Control);
            CopiesToPrintEdit->SetWidth(50);
            label->SetFocusControl(CopiesToPrintEdit);
            auto& column = copies->SetColumnLayout();
            auto& line = column.AddRow();
            line.Add(label);
            line.Add(CopiesToPrintEdit);
            column.AddStretch();
            // The stretch goes in before the copies panel and so pushes it to the far end of the
            // row, away from the location and barcode options.
            optionRow.AddStretch();
            optionRow.Add(copies);
            controls_[row.Control] = CopiesToPrintEdit;
            break;
        }
        }
    }

    NoteLabel = new TLabel(this);
    NoteLabel->SetName("NoteLabel");
    NoteLabel->SetCaption("(Only named fields will be printed.)");
    columns.Add(NoteLabel);
    ServerLayoutLabel = new TLabel(this);
    ServerLayoutLabel->SetName("ServerLayoutLabel");
    ServerLayoutLabel->SetCaption("The server's layout of this printout is in use: these settings apply only where the "
                                  "server has none.");
    ServerLayoutLabel->SetWordWrap(true);
    // Hidden until FormShow has found out whether a server layout exists for this printout.
    ServerLayoutLabel->SetVisible(false);
    columns.Add(ServerLayoutLabel);
    FieldLabelsGroupBox->SetPopupMenu(PopupMenu);
    SetPopupMenu(PopupMenu);

    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    // Cancel closes the window through its modal result alone, without passing through
    // OKButtonClick, so nothing is written.
    CancelButton->SetModalResult(mrCancel);

    // With tabs, the texts fill one sheet and the labels and options the other, with the buttons
    // below the page control. Without tabs, texts and labels stand side by side with a width
    // stretch of 1 to 2, and the options and buttons each span both columns. In both cases the
    // first grid row takes the spare height.
    if (tabbed) {
        textsParent->SetColumnLayout().Add(textsPanel, 1);
        auto& labels = labelsParent->SetColumnLayout();
        labels.Add(FieldLabelsGroupBox, 1);
        labels.Add(options);
        auto& grid = SetGridLayout();
        grid.Add(PageControl, 0, 0);
        auto& buttons = grid.AddRow(1, 0);
        buttons.AddStretch(1);
        buttons.Add(OKButton);
        buttons.Add(CancelButton);
        grid.SetRowStretch(0, 1);
        grid.SetColumnStretch(0, 1);
    } else {
        auto& grid = SetGridLayout();
        grid.Add(textsPanel, 0, 0);
        grid.Add(FieldLabelsGroupBox, 0, 1);
        grid.Add(options, 1, 0, 1, 2);
        auto& buttons = grid.AddRow(2, 0, 1, 2);
        buttons.AddStretch(1);
        buttons.Add(OKButton);
        buttons.Add(CancelButton);
        grid.SetRowStretch(0, 1);
        grid.SetColumnStretch(0, 1);
        grid.SetColumnStretch(1, 2);
    }

    // The OK button gets no modal result of its own. The window closes only when OKButtonClick
    // returns true, so a refused count leaves it open with the user's entries intact.
    OKButton->OnClick = [this](halvex::TObject*) {
        if (OKButtonClick()) SetModalResult(mrOk);
    };
    OnShow = [this](halvex::TObject*) { FormShow(); };
}

// Gives null both for a name this window does not have and for a control that is not an edit, such
// as a memo or check box. Callers must test the result when the name may belong to another window.
TEdit* TReceiptSetupForm::Edit(const std::string& control) const
{
    return dynamic_cast<TEdit*>(Control(control));
}

TCheckBox* TReceiptSetupForm::CheckBox(const std::string& control) const
{
    return dynamic_cast<TCheckBox*>(Control(control));
}

// Uses find rather than the map's [] operator, so asking for an unknown name does not add an empty
// entry.
TControl* TReceiptSetupForm::Control(const std::string& control) const
{
    const auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second;
}

// Reads the count afresh from the settings instead of from the screen, because the box is emptied
// while all characters are shown.
std::int32_t TReceiptSetupForm::StoredCharacters() const
{
    const auto settings = CreateReceiptSettings(window_.Kind);
    return ReadReceiptInteger(*settings, window_.Kind, kBarcodeCharactersValue);
}

namespace {

// Translates the window's receipt kind into the kind the printout configuration is looked up by.
// The last return is reached only by a value outside the listed kinds; a new kind needs its own
// case, or it would be treated as a check-out receipt.
TCircPrintoutKind PrintoutKindOf(TReceiptKind kind)
{
    switch (kind) {
    case TReceiptKind::CheckOutRenew: return pkCheckOutReceipt;
    case TReceiptKind::CheckIn: return pkCheckInReceipt;
    case TReceiptKind::InTransit: return pkInTransitSlip;
    case TReceiptKind::InTransitRequested: return pkInTransitRequestedSlip;
    case TReceiptKind::SatisfiedRequest: return pkSatisfiedRequestSlip;
    case TReceiptKind::BilledMaterial: return pkBilledMaterialSlip;
    case TReceiptKind::AgencyRequest: return pkAgencyRequestedSlip;
    case TReceiptKind::Fine: return pkFineReceipt;
    }
    return pkCheckOutReceipt;
}

}  // namespace

void TReceiptSetupForm::FormShow()
{
    // The window's connection, else the current one.
    const auto manager = std::dynamic_pointer_cast<TCircPrintoutConfigManager>(
        TCircPrintoutConfigManagerFactory::GetManager(dynamic_cast<IParameterSource*>(GetConnection())));
    // The manager pointer is null when the factory returns none or one of another class; the test
    // before GetConfig covers that, and the notice then stays hidden.
    ServerLayoutLabel->SetVisible(manager && manager->GetConfig(PrintoutKindOf(window_.Kind)) != nullptr);
    const auto settings = CreateReceiptSettings(window_.Kind);
    const TReceiptKind kind = window_.Kind;
    // Checking a radio button below can raise its click handler. The flag makes that handler
    // return at once, so it cannot change the count box while the rows are still being loaded.
    loading_ = true;
    for (const TSetupValueRow& row : window_.Rows) {
        TControl* control = Control(row.Control);
        switch (row.Type) {
        case V::Memo:
        case V::Text:
            // The static casts here rest on the constructor having made a memo or edit for these
            // types and a check box for Boolean. The pointer needs no null test because the
            // constructor filed a control for each row of this same window.
            static_cast<TCustomEdit*>(control)->SetText(ReadReceiptString(*settings, kind, row.Value));
            break;
        case V::Boolean:
            static_cast<TCheckBox*>(control)->SetChecked(ReadReceiptBool(*settings, kind, row.Value));
            break;
        case V::Locations: {
            const std::int32_t shown = ReadReceiptInteger(*settings, kind, row.Value);
            // A stored number outside 0 to 2 selects nothing instead of being passed on as an item
            // index. A stored 1 selects shelving, while 7 becomes -1.
            ShowLocationRadioGroup->SetItemIndex(shown >= 0 && shown <= 2 ? shown : -1);
            break;
        }
        case V::Barcode: {
            // With the show-all flag set, the box is left empty and the stored count is not
            // displayed; otherwise the count is shown as text. An empty box thus stands for no
            // count on screen, which the click handler relies on.
            const bool all = ReadReceiptBool(*settings, kind, row.Value);
            (all ? ShowAllCharactersRadioButton : ShowSomeCharactersRadioButton)->SetChecked(true);
            ShowCharactersEdit->SetText(
                all ? "" : std::to_string(ReadReceiptInteger(*settings, kind, kBarcodeCharactersValue)));
            break;
        }
        case V::Copies:
            CopiesToPrintEdit->SetText(std::to_string(ReadReceiptInteger(*settings, kind, row.Value)));
            break;
        }
    }
    loading_ = false;
    // Run once by hand, since clicks during loading were ignored; with all characters chosen, this
    // locks the box. The in-transit and agency windows have no count box and skip it.
    if (ShowCharactersEdit) ShowCharactersRadioButtonClick();
    // The texts sheet is brought forward before the focus is set, because the starting text memo
    // sits on it. A window shown again therefore opens on its first tab.
    if (PageControl) PageControl->SetActivePage(TextsTabSheet);
    if (StartingTextMemo) SetActiveControl(StartingTextMemo);
}

// Choosing all characters empties and locks the box. Going back to some characters finds it empty,
// unlocks it and fetches the stored count. With 4 stored, switching to all and back shows 4 again,
// and a different number typed in between without OK is lost.
void TReceiptSetupForm::ShowCharactersRadioButtonClick()
{
    if (loading_ || !ShowCharactersEdit) return;
    if (ShowAllCharactersRadioButton->GetChecked()) {
        ShowCharactersEdit->SetText("");
        ShowCharactersEdit->SetReadOnly(true);
        ShowCharactersEdit->SetColor(clBtnFace);
    } else if (ShowSomeCharactersRadioButton->GetChecked() && ShowCharactersEdit->GetText().empty()) {
        // A count already in the box (as loaded) keeps the box as it is.
        ShowCharactersEdit->SetReadOnly(false);
        ShowCharactersEdit->SetColor(clWindow);
        ShowCharactersEdit->SetText(std::to_string(StoredCharacters()));
    }
}

// Setting the key to 0 drops the character. Backspace (8) has to pass as well, or typed digits
// could not be deleted. The constructor attaches this handler only in windows whose table entry
// sets ReceiptKeys.
void TReceiptSetupForm::ShowCharactersEditKeyPress(char32_t& key)
{
    // Tab, Enter and Esc are the window's keys, not characters of the count.
    if (key == 8 || key == U'\t' || key == U'\r' || key == 27) return;
    if (key < U'0' || key > U'9') key = 0;
}

// Shows the message first and then leads the user to the field at fault. The labels sheet must
// come forward before the focus moves, since a control on a hidden sheet cannot take it; CanFocus
// guards the cases where it still cannot.
void TReceiptSetupForm::Refuse(const TMessageString* message, TControl* control)
{
    MessageDlg(GetFormMessage(this, message), TMsgDlgType::mtError, mbOK);
    if (PageControl && LabelsTabSheet->ContainsControl(control)) PageControl->SetActivePage(LabelsTabSheet);
    if (control->CanFocus()) control->SetFocus();
}

// Both checks come before the first write, so a refusal leaves the stored settings untouched. Each
// check applies only where the window's table entry asks for it. Returns true once all rows have
// been written.
bool TReceiptSetupForm::OKButtonClick()
{
    // The radio buttons exist only in windows with a barcode row, hence the null test. While all
    // characters are shown, the empty count box is not checked.
    const bool some = ShowSomeCharactersRadioButton && ShowSomeCharactersRadioButton->GetChecked();
    if (window_.CheckCharacters && some && !AllDigits(ShowCharactersEdit->GetText())) {
        Refuse(BadNumOfCharsMessageString, ShowCharactersEdit);
        return false;
    }
    if (window_.CheckCopies && !AllDigits(CopiesToPrintEdit->GetText())) {
        Refuse(BadCopiesToPrintMessageString, CopiesToPrintEdit);
        return false;
    }
    const auto settings = CreateReceiptSettings(window_.Kind);
    for (const TSetupValueRow& row : window_.Rows) {
        TControl* control = Control(row.Control);
        switch (row.Type) {
        case V::Memo:
        case V::Text: settings->WriteString(row.Value, static_cast<TCustomEdit*>(control)->GetText()); break;
        case V::Boolean: settings->WriteBool(row.Value, static_cast<TCheckBox*>(control)->GetChecked()); break;
        case V::Locations: settings->WriteInteger(row.Value, ShowLocationRadioGroup->GetItemIndex()); break;
        case V::Barcode: {
            settings->WriteBool(row.Value, ShowAllCharactersRadioButton->GetChecked());
            // The count is written only when the box holds a whole number. With all characters
            // chosen the box is empty, so the flag is saved and the earlier count stays in the
            // settings, ready for when the user switches back.
            std::int32_t count = 0;
            if (ParseInteger(ShowCharactersEdit->GetText(), count))
                settings->WriteInteger(kBarcodeCharactersValue, count);
            break;
        }
        case V::Copies: {
            std::int32_t copies = 1;
            // The reset to 1 is needed despite the starting value, because a failed parse may have
            // left a partial number behind: "12a" would otherwise store 12. Empty text and numbers
            // too large for 32 bits are also saved as 1 copy.
            if (!ParseInteger(CopiesToPrintEdit->GetText(), copies)) copies = 1;
            settings->WriteInteger(row.Value, copies);
            break;
        }
        }
    }
    return true;
}

namespace {

// The action must be in the window table, because the search result is dereferenced without a
// test. The constructors below pass fixed names that all have an entry there.
const TReceiptSetupWindow& WindowOf(const char* action)
{
    return *FindReceiptSetupWindow(action);
}

}  // namespace

// This and the seven classes after it add no behaviour in their constructors; each binds its class
// to one table entry. The name passed must match the Action text in the table exactly.
TCheckOutReceiptSetupForm::TCheckOutReceiptSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("CheckoutRenewReceiptSetupAction"))
{
}
TCheckInReceiptSetupForm::TCheckInReceiptSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("CheckInReceiptSetupAction"))
{
}
TFineReceiptSetupForm::TFineReceiptSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("FineReceiptSetupAction"))
{
}
TInTransitSlipSetupForm::TInTransitSlipSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("InTransitSlipSetupAction"))
{
}
TBilledMaterialSlipSetupForm::TBilledMaterialSlipSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("BilledMaterialSlipSetupAction"))
{
}
TInTransitRequestedSlipSetupForm::TInTransitRequestedSlipSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("RequestedInTransitSlipSetupAction"))
{
}
TSatisfiedRequestSlipSetupForm::TSatisfiedRequestSlipSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("RequestedSlipSetupAction"))
{
}
TCircAgencyRequestedSlipSetupForm::TCircAgencyRequestedSlipSetupForm(TComponent* owner)
    : TReceiptSetupForm(owner, WindowOf("AgencyRequestedSlipSetupAction"))
{
}

// Picks the class for an action name and returns null for an unknown one, so callers must test the
// result. A new window needs a branch here besides its table entry, its value rows and its class.
TReceiptSetupForm* CreateReceiptSetupForm(const std::string& action, TComponent* owner)
{
    if (action == "CheckoutRenewReceiptSetupAction") return Create<TCheckOutReceiptSetupForm>(owner);
    if (action == "CheckInReceiptSetupAction") return Create<TCheckInReceiptSetupForm>(owner);
    if (action == "FineReceiptSetupAction") return Create<TFineReceiptSetupForm>(owner);
    if (action == "InTransitSlipSetupAction") return Create<TInTransitSlipSetupForm>(owner);
    if (action == "BilledMaterialSlipSetupAction") return Create<TBilledMaterialSlipSetupForm>(owner);
    if (action == "RequestedInTransitSlipSetupAction") return Create<TInTransitRequestedSlipSetupForm>(owner);
    if (action == "RequestedSlipSetupAction") return Create<TSatisfiedRequestSlipSetupForm>(owner);
    if (action == "AgencyRequestedSlipSetupAction") return Create<TCircAgencyRequestedSlipSetupForm>(owner);
    return nullptr;
}

}  // namespace halvex
