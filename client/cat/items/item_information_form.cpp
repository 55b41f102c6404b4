/*
 * Runs the window in which one library item is shown, created, edited and deleted. ShowItem and
 * CreateItem make the window and load a TItemRecord through a TRecordManager, whose state (new,
 * open, locked or closed) decides what can be changed. UpdateDisplay copies the record into the
 * controls; most edits stay there until SaveItem has checked them and the Store methods copy them
 * back, while a few handlers write to the record at once. The number vectors run parallel to the
 * entries of their combo boxes, so a list and its vector must change together.
 */
#include "client/cat/items/item_information_form.h"

#include <algorithm>
#include <cctype>

#include "client/cat/items/consortium_locations.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/cat/items/item_creation_status_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_status_formatter.h"
#include "client/cat/items/item_units_editor.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/cat/items/item_update_services.h"
#include "client/cat/items/item_window_links.h"
#include "client/circ/patrons/patron_barcode_checks.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/views/view.h"
#include "client/views/marc_combiners.h"
#include "client/views/view_presentation.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {
// The two kinds of parent an item can have here. CreateItem passes them to InsertItem as text, and
// FetchParentRecord returns nothing for any other type.
constexpr int32_t kBibType = 101;
constexpr int32_t kHoldingsType = 104;
// The numbers under which a parent is searched by its id: the first in a term search for a
// bibliographic parent, the second in a holdings search.
constexpr int kBibUse = 12101;
constexpr int kHoldingsUse = 12104;
constexpr int kBibView = 20004;
constexpr int kMaxBarcodeLength = 50;
// Nine digits give at most 999999999, which fits a 32-bit integer; ten digits might not.
constexpr int kMaxCopyDigits = 9;
// Compared with std::string::size, so it counts bytes: a letter that takes two bytes in UTF-8
// counts twice.
constexpr int kMaxUnitsBytes = 726;
// The next four are parameter numbers: 6, 163 and 141 are read as integers through ReadInteger,
// 180 as a yes/no flag through ReadFlag.
constexpr int32_t kCallNumberMode = 6;
constexpr int32_t kPriceThreshold = 163;
constexpr int32_t kCodabarValidation = 180;
constexpr int32_t kPatronEditorKind = 141;
// A status with this code is listed, but StatusListClick and ModifyStatusClick refuse to change
// it.
constexpr int32_t kNoStatusEditCode = 2700;
constexpr int kItemDeleteKind = 4;

std::string FormText(const char* key, const char* fallback)
{
    return ItemUpdateText("TItemInformationForm", key, fallback);
}

void ErrorBox(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

// Editing, deleting and masking an item all need its locations to be the user's.
void RefuseWrongLocation()
{
    ErrorBox(FormText("WrongLocation", "Sorry, you are not allowed to edit or delete items at this record's location."));
}

// "Edit Item Status" over status, for an item kept at itemLocation; true on OK.
bool RunStatusDialog(TConnection* connection, int32_t itemLocation, TItemSpecialStatus* status, bool add)
{
    auto* dialog = Create<TEditItemStatusForm>(&Application());
    dialog->SetConnection(connection);
    dialog->SetAddMode(add);
    dialog->ItemLocation = itemLocation;
    dialog->SetStatus(status);
    // The result is kept in a local because the dialog is freed before the answer is returned.
    const TModalResult result = dialog->ShowModal();
    TComponent::Free(dialog);
    return result == mrOk;
}

// Empty text counts as not numeric, and so does a sign, a blank or a decimal point. Callers that
// also limit the length can hand the text to std::stol without it throwing.
bool AllDigits(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes off spaces and tabs at both ends; text of nothing else gives an empty string. For "  12\t"
// first is 2 and the last kept character is at 3, so 3 - 2 + 1 = 2 characters remain.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A date of 0 stands for no date and gives an empty text instead of a formatted day.
std::string ShortDate(TDateTime date)
{
    return date == 0 ? std::string() : FormatDateTime(FormatSettings().ShortDateFormat, date);
}

// Reads a general parameter as an integer. The fallback is returned when there is no connection,
// when the parameter does not exist and when its value is not a number, so callers need no
// handling of their own.
int32_t ReadInteger(TConnection* connection, int32_t number, int32_t fallback)
{
    if (!connection) return fallback;
    auto parameter = connection->GetConfigurationParameter(pkGeneral, number);
    if (!parameter) return fallback;
    try {
        return parameter->GetValue({0}).AsInteger();
    } catch (const std::exception&) {
        return fallback;
    }
}

// An integer tag; fallback when absent or not a number.
int32_t TagInteger(const TItemRecord& item, int32_t tag, int32_t fallback)
{
    const auto [value, absent] = item.ReadOptionalTag(tag);
    // A tag can be there without a value, so being present is not enough; unassigned and null are
    // treated like an absent tag.
    if (absent || value.IsUnassigned() || value.IsNull()) return fallback;
    try {
        return value.AsInteger();
    } catch (const std::exception&) {
        return fallback;
    }
}

// The index of the first entry standing for number; -1 when none.
int IndexOfNumber(const std::vector<int32_t>& numbers, int32_t number)
{
    const auto found = std::find(numbers.begin(), numbers.end(), number);
    return found == numbers.end() ? -1 : static_cast<int>(found - numbers.begin());
}

// Fills a list and its numbers side by side: entry i of the combo stands for numbers[i]. Both are
// emptied first, which also drops the selection, so the caller has to select again afterwards.
void FillCombo(TComboBox* combo, std::vector<int32_t>& numbers, const TNumberedNames& entries)
{
    combo->Clear();
    numbers.clear();
    for (const auto& [name, number] : entries) {
        combo->GetItems().Add(name);
        numbers.push_back(number);
    }
}

// The entry whose text equals what was typed, before the list is read.
void SelectTypedEntry(TComboBox* combo)
{
    // An editable combo can hold typed text while its index still points elsewhere. Text that
    // equals no entry leaves the index alone, so callers still have to test for -1.
    const int index = combo->GetItems().IndexOf(combo->GetText());
    if (index >= 0 && combo->GetItemIndex() != index) combo->SetItemIndex(index);
}

// The range is tested against the vector, because that is what gets read. No selection gives the
// caller's own "none" value, which is -1 in some places and 0 for the collection code.
int32_t SelectedNumber(TComboBox* combo, const std::vector<int32_t>& numbers, int32_t none)
{
    const int index = combo->GetItemIndex();
    return index >= 0 && index < static_cast<int>(numbers.size()) ? numbers[index] : none;
}

// A control of class T with its name and caption.
template <class T>
T* NewCaptioned(TComponent* owner, const std::string& name, const std::string& caption)
{
    // Owned by the form, as in the VCL; nothing in the builders deletes a control.
    auto* control = new T(owner);
    control->SetName(name);
    control->SetCaption(caption);
    return control;
}

// With a focus control the label's access key moves to the field beside it: Alt+B on "&Barcode:"
// puts the cursor in BarcodeEdit.
TLabel* NewLabel(TComponent* owner, const std::string& name, const std::string& caption, TControl* focus = nullptr)
{
    auto* label = NewCaptioned<TLabel>(owner, name, caption);
    if (focus) label->SetFocusControl(focus);
    return label;
}

// A maxLength of 0 leaves the edit's own limit as it is.
TEdit* NewEdit(TComponent* owner, const std::string& name, int maxLength = 0)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

// The default style lets the user type as well as choose, which is why SelectTypedEntry is called
// before such a list is read. With csDropDownList an entry can only be chosen.
TComboBox* NewCombo(TComponent* owner, const std::string& name, TComboBoxStyle style = TComboBoxStyle::csDropDown)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(style);
    combo->SetMinSize(180, 0);
    return combo;
}

TCheckBox* NewCheck(TComponent* owner, const std::string& name, const std::string& caption)
{
    return NewCaptioned<TCheckBox>(owner, name, caption);
}

TRadioButton* NewRadio(TComponent* owner, const std::string& name, const std::string& caption)
{
    return NewCaptioned<TRadioButton>(owner, name, caption);
}

TButton* NewButton(TComponent* owner, const std::string& name, const std::string& caption)
{
    return NewCaptioned<TButton>(owner, name, caption);
}

TMemo* NewMemo(TComponent* owner, const std::string& name)
{
    auto* memo = new TMemo(owner);
    memo->SetName(name);
    memo->SetMaxLength(2000);
    return memo;
}

// The order of these calls is the order of the tabs, and so the order in which Ctrl+Tab walks
// them.
TTabSheet* NewSheet(TComponent* owner, TPageControl* pages, const std::string& name, const std::string& caption)
{
    auto* sheet = NewCaptioned<TTabSheet>(owner, name, caption);
    sheet->SetPageControl(pages);
    return sheet;
}

// The menu entries: caption, whether the main "Item" menu has it, whether
// the popup has it.
struct TItemMenuEntry {
    const char* Caption;
    bool Main;
    bool Popup;
};
// The caption without its ampersands is also the command's name: RunMenuCommand, UpdateMenus and
// FindMenuItem all compare with it. A caption changed here has to change there too, or the entry
// does nothing. "-" is a separator.
constexpr TItemMenuEntry kItemMenuEntries[] = {
    {"&Append/Print Spine Label", true, true}, {"&Clear Label File", true, true},
    {"Append/Print Property Label", true, true}, {"Clear Property Labels", true, true},
    {"-", true, true}, {"Patron Activity", true, true}, {"Requesting Patron", true, true},
    {"Check Out...", true, true}, {"Check In...", true, true}, {"Renew...", true, true},
    {"Item Requests", false, true}, {"Bib Requests", true, true}, {"Audit Trail...", true, true},
    {"Transaction Log...", true, true}, {"Item Bookings", true, true}, {"View ASR Events...", false, true},
    {"-", true, true}, {"Parent Record", true, true}, {"Bibliographic Record", true, true},
    {"More Notes", true, true}, {"-", false, true}, {"&Print", false, true}, {"&Save", false, true},
    {"&E-mail", false, true},
};

// Takes out every ampersand, so "&E-mail" gives "E-mail".
std::string WithoutAmpersand(const std::string& caption)
{
    std::string text;
    for (char c : caption)
        if (c != '&') text += c;
    return text;
}
}  // namespace

// Adds one to a barcode as text, since fifty digits fit no integer type and leading zeros have to
// stay. For "0199" the two nines turn to 0 and the 1 to 2, giving "0200"; "999" runs out of digits
// and becomes "1000", one longer. Fifty nines therefore give 51 digits, which PrepareNextCopy
// turns down. Text that is empty, not numeric or too long gives an empty string.
std::string IncrementBarcodeText(const std::string& barcode)
{
    if (!AllDigits(barcode) || barcode.size() > static_cast<std::size_t>(kMaxBarcodeLength)) return {};
    std::string next = barcode;
    // The index is tested before it is lowered, so the body sees size - 1 down to 0 although the
    // type is unsigned.
    for (std::size_t i = next.size(); i-- > 0;) {
        if (next[i] != '9') {
            ++next[i];
            return next;
        }
        next[i] = '0';
    }
    return "1" + next;
}

// Builds the stored flag letters: the first says whether requests are allowed, the second is set
// to N, the third whether the item has its own loan period. Short flags are first filled up with N
// to three letters, and then one more N is added below five. An empty string with requests allowed
// and no own period becomes "NNN", "YNN" and then "YNNN". Four letters matter, because
// ShowItemElements believes the third one only from that length on.
std::string ItemFlagString(std::string flags, bool allowRequest, bool useLoanPeriod)
{
    if (flags.size() < 3) flags.append(3 - flags.size(), 'N');
    flags[0] = allowRequest ? 'Y' : 'N';
    flags[1] = 'N';
    flags[2] = useLoanPeriod ? 'Y' : 'N';
    if (flags.size() < 5) flags += 'N';
    return flags;
}

// Rows 0 to 2 of the title's view go into the grid.
class TItemInformationForm::TBibCallback : public IListCallback {
public:
    // Keeps a plain reference, so the callback must not outlive the form.
    // ShowBibliographicInformation makes it and uses it within one call.
    explicit TBibCallback(TItemInformationForm& form) : form_(form) {}
    void WriteLine(const std::string& label, const std::string& value, int, int lineIndex) override
    {
        if (lineIndex < 0 || lineIndex > 2) return;
        // Rows are added until the wanted one exists, so lines may arrive in any order.
        TListItems& rows = form_.BibInfoGrid->GetItems();
        while (rows.GetCount() <= lineIndex) rows.Add();
        TListItem* row = rows.GetItem(lineIndex);
        row->SetCaption(label);
        // The first value adds the second column and a later one replaces it, so a line written
        // twice still has a single value.
        if (row->GetSubItems().GetCount() == 0) row->GetSubItems().Add(value);
        else row->GetSubItems().Put(0, value);
    }

private:
    TItemInformationForm& form_;
};

// BuildControls has to come before BuildMenus, which hangs the popup menu on controls made there.
// The window starts without a record; ShowItem and CreateItem load one afterwards.
TItemInformationForm::TItemInformationForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ItemInformationForm");
    SetCaption("Item Information");
    // Placed by the cascade under the main window's strip, not over its menus.
    SetPosition(ui::TPosition::poDefaultPosOnly);
    // The lock goes back to the server before the window and its manager go.
    OnClose = [this](TObject*, TCloseAction& action) {
        ReleaseLock();
        // The window frees itself on closing, so whoever opened it must not use the pointer after
        // that.
        action = TCloseAction::caFree;
    };
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = CanClose(); };
    BuildControls();
    BuildMenus();
    // Read once for the window; a change of the setting shows in the next window opened.
    ignoreBarcodeValidation_ = TCatalogingRegistryInterface().GetIgnoreDunqBarcodeValidation();
    // The controls for several items start hidden and are shown by ShowMultipleItemsPanel.
    // ApplyEditMode runs here while there is no manager yet, so it has to cope with that.
    OnCreate = [this](TObject*) {
        ItemPageControl->SetActivePage(ItemElementsTabSheet);
        MultipleItemsPanel->SetVisible(false);
        CreateMultipleCheckBox->SetVisible(false);
        CreatingRecordLabel->SetVisible(false);
        ApplyEditMode();
    };
}

// The manager goes before the listener is called. The listener gets a window that is being
// destroyed: the pointer serves to tell which window it was, and must not be kept.
TItemInformationForm::~TItemInformationForm()
{
    manager_.reset();
    if (OnWindowClosed) OnWindowClosed(this);
}

// Creates the controls in dependency order: sheets before their contents, and a field before the
// label that points to it. The handlers near the end are attached after the starting values are
// set, so that setting those values runs none of them.
void TItemInformationForm::BuildControls()
{
    CopyNotesLabel = NewLabel(this, "CopyNotesLabel", "* Copy-specific Notes Exist");
    CopyNotesLabel->SetVisible(false);
    BibInfoGrid = new TListView(this);
    BibInfoGrid->SetName("BibInfoGrid");
    BibInfoGrid->AddColumn("", 120);
    BibInfoGrid->AddColumn("", 420);
    BibInfoGrid->SetShowColumnHeaders(false);
    BibInfoGrid->SetRowSelect(true);
    BibInfoGrid->SetReadOnly(true);
    BibInfoGrid->SetTabStop(false);
    BibInfoGrid->SetFixedSize(560, 64);

    ItemPageControl = new TPageControl(this);
    ItemPageControl->SetName("ItemPageControl");
    ItemElementsTabSheet = NewSheet(this, ItemPageControl, "ItemElementsTabSheet", "Item Elements");
    OtherElementsTabSheet = NewSheet(this, ItemPageControl, "OtherElementsTabSheet", "Other Elements");
    NotesTabSheet = NewSheet(this, ItemPageControl, "NotesTabSheet", "Notes");
    StatisticsTabSheet = NewSheet(this, ItemPageControl, "StatisticsTabSheet", "Statistics");
    StatusTabSheet = NewSheet(this, ItemPageControl, "StatusTabSheet", "Status");
    // Called here so that these tabs come after Status, and because ApplyEditMode later reaches
    // into the acquisitions controls.
    BuildBarcodeHistory();
    BuildAcquisitions();

    // Item Elements.
    BarcodeEdit = NewEdit(this, "BarcodeEdit", kMaxBarcodeLength);
    ItemIdLabel = NewLabel(this, "ItemIdLabel", "");
    ItemClassCombo = NewCombo(this, "ItemClassCombo");
    LocationCombo = NewCombo(this, "LocationCombo");
    ShelfLocationCombo = NewCombo(this, "ShelfLocationCombo");
    ShelvingUntilCheckBox = NewCheck(this, "ShelvingUntilCheckBox", "At Shelving Location Until");
    ShelvingUntilPicker = new TDateTimePicker(this);
    ShelvingUntilPicker->SetName("ShelvingUntilPicker");
    // For display only: ApplyEditMode disables it again in every mode. Whether it has a selection
    // still matters, because that is how the other methods tell that the item is on reserve.
    ReserveItemClassCombo = NewCombo(this, "ReserveItemClassCombo", TComboBoxStyle::csDropDownList);
    ReserveItemClassCombo->SetEnabled(false);
    CallNumberEdit = NewEdit(this, "CallNumberEdit");
    SecondCallNumberEdit = NewEdit(this, "SecondCallNumberEdit");
    CopyEdit = NewEdit(this, "CopyEdit", kMaxCopyDigits);
    // Four digits match the range 1 to 9999 to which the piece count is clamped.
    PiecesEdit = NewEdit(this, "PiecesEdit", 4);
    CirculatePiecesCheckBox = NewCheck(this, "CirculatePiecesCheckBox", "Circulate Pieces");
    // Twelve characters leave room for the highest price allowed, 21474836.47, which takes eleven.
    PriceEdit = NewEdit(this, "PriceEdit", 12);
    URLEdit = NewEdit(this, "URLEdit");
    AllowRequestCheckBox = NewCheck(this, "AllowRequestCheckBox", "Allow Request");
    UseMatrixRadio = NewRadio(this, "UseMatrixRadio", "Use Matrix");
    UseLoanPeriodRadio = NewRadio(this, "UseLoanPeriodRadio", "Use Loan Period:");
    // Five digits can hold more than is stored; StoreItemElements brings 99999 down to 65535.
    LoanPeriodEdit = NewEdit(this, "LoanPeriodEdit", 5);
    MaskedCheckBox = NewCheck(this, "MaskedCheckBox", "Masked");
    FloatsCheckBox = NewCheck(this, "FloatsCheckBox", "Floats");
    PACCheckBox = NewCheck(this, "PACCheckBox", "Preservation and Conservation");
    PACCombo = NewCombo(this, "PACCombo", TComboBoxStyle::csDropDownList);
    NonParamCheckBox = NewCheck(this, "NonParamCheckBox", "Non-Parameterized Shelf Location");
    NonParamCombo = NewCombo(this, "NonParamCombo", TComboBoxStyle::csDropDownList);
    CollectionCodeCombo = NewCombo(this, "CollectionCodeCombo");
    UnitsGroup = NewCaptioned<TGroupBox>(this, "UnitsGroup", "Units");
    UnitsNoneRadio = NewRadio(this, "UnitsNoneRadio", "None");
    UnitsFreeTextRadio = NewRadio(this, "UnitsFreeTextRadio", "Free Text");
    UnitsEnumRadio = NewRadio(this, "UnitsEnumRadio", "Enumeration and Chronology");
    UnitsEdit = NewEdit(this, "UnitsEdit");
    UnitsEditBtn = NewButton(this, "UnitsEditBtn", "Edi&t");
    UnitsEditBtn->OnClick = [this](TObject*) { EditUnitsClick(); };
    UnitsEditTextBtn = NewButton(this, "UnitsEditTextBtn", "Edit Te&xt");
    UnitsEditTextBtn->OnClick = [this](TObject*) { EditUnitsText(); };
    {
        auto& units = UnitsGroup->SetColumnLayout();
        auto& radios = units.AddRow();
        radios.Add(UnitsNoneRadio);
        radios.Add(UnitsFreeTextRadio);
        radios.Add(UnitsEnumRadio);
        radios.AddStretch();
        radios.Add(UnitsEditBtn);
        radios.Add(UnitsEditTextBtn);
        units.Add(UnitsEdit);
    }

    {
        // The left column first, so that Tab walks it from the barcode down.
        auto& grid = ItemElementsTabSheet->SetGridLayout();
        // Puts a label and its field next to each other, so a pair fills two of the four columns:
        // 0 and 1, or 2 and 3.
        const auto pair = [&](const std::string& name, const std::string& caption, TControl* field, int row,
                              int column) {
            grid.Add(NewLabel(this, name, caption, field), row, column);
            grid.Add(field, row, column + 1);
        };
        pair("BarcodeLabel", "&Barcode:", BarcodeEdit, 0, 0);
        pair("ItemClassLabel", "Item &Class:", ItemClassCombo, 1, 0);
        pair("LocationLabel", "&Location:", LocationCombo, 2, 0);
        pair("ShelfLocationLabel", "S&helf Location:", ShelfLocationCombo, 3, 0);
        grid.Add(ShelvingUntilCheckBox, 4, 0);
        grid.Add(ShelvingUntilPicker, 4, 1);
        pair("PiecesLabel", "Number of Pieces:", PiecesEdit, 5, 0);
        pair("PriceLabel", "P&rice:", PriceEdit, 6, 0);
        pair("URLLabel", "&URL:", URLEdit, 7, 0);
        grid.Add(ItemIdLabel, 0, 2, 1, 2);
        pair("ReserveItemClassLabel", "Reserves Item Class:", ReserveItemClassCombo, 1, 2);
        pair("CallNumberLabel", "Call &Number:", CallNumberEdit, 2, 2);
        SecondCallNumberLabel = NewLabel(this, "SecondCallNumberLabel", "Second Call Number:", SecondCallNumberEdit);
        grid.Add(SecondCallNumberLabel, 3, 2);
        grid.Add(SecondCallNumberEdit, 3, 3);
        pair("CopyLabel", "Co&py:", CopyEdit, 4, 2);
        grid.Add(CirculatePiecesCheckBox, 5, 2, 1, 2);
        pair("CollectionCodeLabel", "Collection Code:", CollectionCodeCombo, 6, 2);
        grid.Add(MaskedCheckBox, 7, 2);
        grid.Add(FloatsCheckBox, 7, 3);
        grid.Add(AllowRequestCheckBox, 8, 0);
        grid.Add(UseMatrixRadio, 8, 1);
        grid.Add(UseLoanPeriodRadio, 8, 2);
        grid.Add(LoanPeriodEdit, 8, 3);
        grid.Add(PACCheckBox, 9, 0, 1, 2);
        grid.Add(PACCombo, 9, 2, 1, 2);
        grid.Add(NonParamCheckBox, 10, 0, 1, 2);
        grid.Add(NonParamCombo, 10, 2, 1, 2);
        grid.Add(UnitsGroup, 11, 0, 1, 4);
    }

    // Other Elements.
    EPNEdit = NewEdit(this, "EPNEdit");
    AccessionEdit = NewEdit(this, "AccessionEdit", 35);
    AVAccessionEdit = NewEdit(this, "AVAccessionEdit", 35);
    BarcodeTypeCombo = NewCombo(this, "BarcodeTypeCombo", TComboBoxStyle::csDropDownList);
    // The position in this list is the stored value: ShowItemElements selects by the item's
    // barcode type and StoreItemElements writes the index back. Moving an entry would change the
    // meaning of stored items. The same goes for the lamination list below.
    for (const char* type : {"Regular", "RFID", "Both"}) BarcodeTypeCombo->GetItems().Add(type);
    LaminationCombo = NewCombo(this, "LaminationCombo", TComboBoxStyle::csDropDownList);
    for (const char* kind : {"None", "Paperboard", "Plastic", "Other"}) LaminationCombo->GetItems().Add(kind);
    SourceEdit = NewEdit(this, "SourceEdit", 235);
    WithdrawalListLabel = NewLabel(this, "WithdrawalListLabel", "");
    WithdrawalAuthorityLabel = NewLabel(this, "WithdrawalAuthorityLabel", "");
    WithdrawalLocationLabel = NewLabel(this, "WithdrawalLocationLabel", "");
    WithdrawalDateLabel = NewLabel(this, "WithdrawalDateLabel", "");
    WithdrawalTypeLabel = NewLabel(this, "WithdrawalTypeLabel", "");
    {
        auto& form = OtherElementsTabSheet->SetFormLayout();
        form.AddRow(NewLabel(this, "EPNLabel", "EPN Number:", EPNEdit), EPNEdit);
        form.AddRow(NewLabel(this, "AccessionLabel", "Accession Number:", AccessionEdit), AccessionEdit);
        form.AddRow(NewLabel(this, "AVAccessionLabel", "AV Accession Number:", AVAccessionEdit), AVAccessionEdit);
        form.AddRow(NewLabel(this, "BarcodeTypeLabel", "Barcode Type:", BarcodeTypeCombo), BarcodeTypeCombo);
        form.AddRow(NewLabel(this, "LaminationLabel", "Lamination:", LaminationCombo), LaminationCombo);
        form.AddRow(NewLabel(this, "SourceLabel", "Source:", SourceEdit), SourceEdit);
        form.AddRow(NewLabel(this, "WithdrawalListCaption", "Withdrawal Saved List:"), WithdrawalListLabel);
        form.AddRow(NewLabel(this, "WithdrawalAuthorityCaption", "Withdrawal Authority:"), WithdrawalAuthorityLabel);
        form.AddRow(NewLabel(this, "WithdrawalLocationCaption", "Withdrawal Location:"), WithdrawalLocationLabel);
        form.AddRow(NewLabel(this, "WithdrawalDateCaption", "Withdrawal Date:"), WithdrawalDateLabel);
        form.AddRow(NewLabel(this, "WithdrawalTypeCaption", "Withdrawal Type:"), WithdrawalTypeLabel);
    }

    // Notes.
    PublicNotesMemo = NewMemo(this, "PublicNotesMemo");
    StaffNotesMemo = NewMemo(this, "StaffNotesMemo");
    CheckOutAlertMemo = NewMemo(this, "CheckOutAlertMemo");
    CheckInAlertMemo = NewMemo(this, "CheckInAlertMemo");
    {
        auto& form = NotesTabSheet->SetFormLayout();
        form.AddRow(NewLabel(this, "PublicNotesLabel", "Public Notes:", PublicNotesMemo), PublicNotesMemo);
        form.AddRow(NewLabel(this, "StaffNotesLabel", "Staff Notes:", StaffNotesMemo), StaffNotesMemo);
        form.AddRow(NewLabel(this, "CheckOutAlertLabel", "Checkout Alert:", CheckOutAlertMemo), CheckOutAlertMemo);
        form.AddRow(NewLabel(this, "CheckInAlertLabel", "Checkin Alert:", CheckInAlertMemo), CheckInAlertMemo);
    }

    // Statistics.
    {
        auto& grid = StatisticsTabSheet->SetGridLayout();
        // These captions double as keys. ShowStatistics finds the value label by the same text,
        // and GetItemIdText asks for "Item ID:", so the spelling must match exactly, colon
        // included.
        const char* captions[] = {"Item ID:",
                                  "Barcode Date:",
                                  "Last Inventory Date:",
                                  "Last Circulation Date:",
                                  "Date Created:",
                                  "Last Modified:",
                                  "by Operator ID:",
                                  "Last Inventoried By:",
                                  "Circ Count:",
                                  "Temp Circ Count:",
                                  "Reserve Count:",
                                  "Temp Reserve Count:",
                                  "In House Circ Count:",
                                  "Temp In House Circ Count:",
                                  "Temp Circ Since:",
                                  "Temp Reserve Since:",
                                  "Temp In House Since:"};
        int index = 0;
        for (const char* caption : captions) {
            auto* value = NewLabel(this, "StatisticsValue" + std::to_string(index), "");
            // Nine rows to a pair of columns: index 0 to 8 go to columns 0 and 1, index 9 to 16 to
            // columns 2 and 3. Index 11 lands in row 11 % 9 = 2 and column 11 / 9 * 2 = 2, with
            // its value in column 3. Row 9 stays free for the group below.
            grid.Add(NewLabel(this, "StatisticsCaption" + std::to_string(index), caption), index % 9,
                     (index / 9) * 2);
            grid.Add(value, index % 9, (index / 9) * 2 + 1);
            StatisticsLabels.emplace_back(caption, value);
            ++index;
        }
        ASRStatisticsGroup = NewCaptioned<TGroupBox>(this, "ASRStatisticsGroup", "ASR Statistics");
        auto& asr = ASRStatisticsGroup->SetFormLayout();
        int asrIndex = 0;
        for (const char* caption : {"Stack Request Count:", "Stack Reservation Count:", "Issued to Reader Count:",
                                    "Secondary Consultation Count:"}) {
            auto* value = NewLabel(this, "ASRValue" + std::to_string(asrIndex), "");
            asr.AddRow(NewLabel(this, "ASRCaption" + std::to_string(asrIndex), caption), value);
            // Kept in the same list as the other statistics, so one helper in ShowStatistics fills
            // both groups.
            StatisticsLabels.emplace_back(caption, value);
            ++asrIndex;
        }
        grid.Add(ASRStatisticsGroup, 9, 0, 1, 4);
    }

    // Status.
    StatusList = new TListView(this);
    StatusList->SetName("StatusList");
    StatusList->SetRowSelect(true);
    StatusList->SetReadOnly(true);
    // Five columns, in the order in which StatusLine joins its fields with tabs.
    for (const char* caption : {"Status", "Date", "Location", "To Location", "Report Number"})
        StatusList->AddColumn(caption, 110);
    AddStatusBtn = NewButton(this, "AddStatusBtn", "&Add");
    ModifyStatusBtn = NewButton(this, "ModifyStatusBtn", "&Modify");
    DeleteStatusBtn = NewButton(this, "DeleteStatusBtn", "De&lete");
    {
        auto& column = StatusTabSheet->SetColumnLayout();
        column.Add(StatusList, 1);
        auto& buttons = column.AddRow();
        buttons.Add(AddStatusBtn);
        buttons.Add(ModifyStatusBtn);
        buttons.Add(DeleteStatusBtn);
        buttons.AddStretch();
    }

    // Multiple items.
    CreateMultipleCheckBox = NewCheck(this, "CreateMultipleCheckBox", "Create &Multiple Items");
    MultipleItemsPanel = NewCaptioned<TPanel>(this, "MultipleItemsPanel", "");
    IncrementCopyCheckBox = NewCheck(this, "IncrementCopyCheckBox", "Increment Copy Number");
    IncrementCopyCheckBox->SetChecked(true);
    IncrementBarcodeCheckBox = NewCheck(this, "IncrementBarcodeCheckBox", "Increment Barcode");
    IncrementBarcodeCheckBox->SetChecked(true);
    SaveAndRepeatRadio = NewRadio(this, "SaveAndRepeatRadio", "Save and Repeat");
    SaveAndRepeatRadio->SetChecked(true);
    SaveCopiesRadio = NewRadio(this, "SaveCopiesRadio", "Save Copies:");
    CopiesCountEdit = NewEdit(this, "CopiesCountEdit", 4);
    CopiesCountEdit->SetEnabled(false);
    CreatingRecordLabel = NewLabel(this, "CreatingRecordLabel", "");
    {
        auto& row = MultipleItemsPanel->SetRowLayout();
        row.Add(IncrementCopyCheckBox);
        row.Add(IncrementBarcodeCheckBox);
        row.Add(SaveAndRepeatRadio);
        row.Add(SaveCopiesRadio);
        row.Add(CopiesCountEdit);
    }
    // Off until "Create Multiple Items" is ticked; its click handler switches the whole panel.
    MultipleItemsPanel->SetEnabled(false);

    EditBtn = NewButton(this, "EditBtn", "&Edit");
    SaveBtn = NewButton(this, "SaveBtn", "&Save");
    DeleteBtn = NewButton(this, "DeleteBtn", "&Delete");
    RefreshBtn = NewButton(this, "RefreshBtn", "Re&fresh");
    CloseBtn = NewButton(this, "CloseBtn", "Close");
    // Escape presses this button, as in the VCL, and so goes through Close and the question in
    // CanClose.
    CloseBtn->SetCancel(true);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(BibInfoGrid, 1);
    column.Add(CopyNotesLabel);
    column.Add(ItemPageControl, 1);
    auto& multiple = column.AddRow();
    multiple.Add(CreateMultipleCheckBox);
    multiple.Add(CreatingRecordLabel);
    multiple.AddStretch();
    column.Add(MultipleItemsPanel);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    for (TButton* button : {EditBtn, SaveBtn, DeleteBtn, RefreshBtn, CloseBtn}) buttons.Add(button);

    // Handlers.
    EditBtn->OnClick = [this](TObject*) { EditItem(); };
    SaveBtn->OnClick = [this](TObject*) { SaveItem(); };
    DeleteBtn->OnClick = [this](TObject*) { DeleteItem(); };
    RefreshBtn->OnClick = [this](TObject*) { RefreshItem(); };
    CloseBtn->OnClick = [this](TObject*) { CloseBtnClick(); };
    AddStatusBtn->OnClick = [this](TObject*) { AddStatusClick(); };
    ModifyStatusBtn->OnClick = [this](TObject*) { ModifyStatusClick(); };
    DeleteStatusBtn->OnClick = [this](TObject*) { DeleteStatusClick(); };
    StatusList->OnClick = [this](TObject*) { StatusListClick(); };
    StatusList->OnDblClick = [this](TObject*) { ModifyStatusClick(); };
    // Moving through the list by keyboard selects without a click, so the buttons are brought up
    // to date here as well.
    StatusList->OnSelectItem = [this](TObject*, TListItem*, bool) { StatusListClick(); };
    MaskedCheckBox->OnClick = [this](TObject*) { MaskedClick(); };
    LocationCombo->OnChange = [this](TObject*) { LocationChanged(); };
    // Leaving the field runs the same method once more, so that text typed by hand is matched to
    // its entry.
    LocationCombo->OnExit = [this](TObject*) { LocationChanged(); };
    ShelfLocationCombo->OnChange = [this](TObject*) { ShelfLocationChanged(); };
    ShelvingUntilCheckBox->OnClick = [this](TObject*) { ShelfLocationChanged(); };
    URLEdit->OnDblClick = [this](TObject*) { OpenItemURL(); };
    URLEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return) {
            // Setting the key to 0 marks Return as handled.
            key = 0;
            OpenItemURL();
        }
    };
    // A tab pasted into a call number is removed when the field is left. The edit is captured by
    // value because the handler outlives this helper, and the text is set again only if something
    // was taken out.
    const auto noTabs = [](TEdit* edit) {
        edit->OnExit = [edit](TObject*) {
            std::string text = edit->GetText();
            text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
            if (text != edit->GetText()) edit->SetText(text);
        };
    };
    noTabs(CallNumberEdit);
    noTabs(SecondCallNumberEdit);
    // The arguments are the unit types as the record stores them: 0 for none, 1 for enumeration
    // and chronology, 2 for free text. They do not follow the order of the buttons on screen.
    UnitsNoneRadio->OnClick = [this](TObject*) { UnitsRadioClick(0); };
    UnitsEnumRadio->OnClick = [this](TObject*) { UnitsRadioClick(1); };
    UnitsFreeTextRadio->OnClick = [this](TObject*) { UnitsRadioClick(2); };
    UseMatrixRadio->OnClick = [this](TObject*) { LoanPeriodEdit->SetEnabled(false); };
    UseLoanPeriodRadio->OnClick = [this](TObject*) { LoanPeriodEdit->SetEnabled(UseLoanPeriodRadio->GetEnabled()); };
    // The code is written to the record by this handler and the one for PACCombo;
    // StoreItemElements does not touch it. Taking the tick away clears it at once. A tick without
    // a chosen code leaves the record alone and is refused by CheckBeforeSave.
    PACCheckBox->OnClick = [this](TObject*) {
        if (!PACCheckBox->GetChecked()) {
            PACCombo->SetItemIndex(-1);
            if (manager_) GetItemRecord().ClearPACCode();
        }
        PACCombo->SetEnabled(PACCheckBox->GetChecked() && editing_);
    };
    PACCombo->OnChange = [this](TObject*) {
        const int32_t code = SelectedNumber(PACCombo, pacCodes_, -1);
        if (PACCheckBox->GetChecked() && code >= 0 && manager_) GetItemRecord().SetPACCode(code);
    };
    // Ticking the box selects the first entry, so a ticked box has a value from the start; taking
    // the tick away clears the selection.
    NonParamCheckBox->OnClick = [this](TObject*) {
        const bool on = NonParamCheckBox->GetChecked();
        NonParamCombo->SetEnabled(on && editing_);
        NonParamCombo->SetItemIndex(on && NonParamCombo->GetItems().GetCount() > 0 ? 0 : -1);
    };
    // Leaving the mode for several items also restarts the count shown by SaveAndRepeat.
    CreateMultipleCheckBox->OnClick = [this](TObject*) {
        MultipleItemsPanel->SetEnabled(CreateMultipleCheckBox->GetChecked());
        if (!CreateMultipleCheckBox->GetChecked()) {
            creationCounter_ = 0;
            CreatingRecordLabel->SetCaption("");
        }
    };
    SaveCopiesRadio->OnClick = [this](TObject*) {
        CopiesCountEdit->SetEnabled(true);
        CopiesCountEdit->SetColor(clWindow);
    };
    // Repeating needs no number of copies, so the count is emptied as well as switched off; the
    // colour shows which state it is in.
    SaveAndRepeatRadio->OnClick = [this](TObject*) {
        CopiesCountEdit->SetText("");
        CopiesCountEdit->SetEnabled(false);
        CopiesCountEdit->SetColor(clBtnFace);
    };
}

// Builds the main "Item" menu and the popup from one table. The items go into two lists, because
// the same caption usually exists in both menus and each copy has to be switched separately.
void TItemInformationForm::BuildMenus()
{
    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    ItemMenu = MainMenu->GetItems()->AddItem("&Item");
    ItemMenu->SetName("ItemMenu");
    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    for (const TItemMenuEntry& entry : kItemMenuEntries) {
        const std::string caption = entry.Caption;
        // The caption is copied into the handler, which runs long after the loop has ended.
        // Separators get no handler.
        const auto bind = [this, caption](TMenuItem* item) {
            if (caption != "-") item->OnClick = [this, caption](TObject*) { RunMenuCommand(WithoutAmpersand(caption)); };
        };
        if (entry.Main) {
            TMenuItem* item = ItemMenu->AddItem(caption);
            bind(item);
            menuItems_.push_back(item);
        }
        if (entry.Popup) {
            TMenuItem* item = PopupMenu->GetItems()->AddItem(caption);
            bind(item);
            popupItems_.push_back(item);
        }
    }
    SetMenu(MainMenu);
    // What can be done depends on the item's statuses at that moment, so the entries are enabled
    // just before a menu opens and not when the item is loaded.
    ItemMenu->OnClick = [this](TObject*) { UpdateMenus(); };
    PopupMenu->OnPopup = [this](TObject*) { UpdateMenus(); };
    for (TControl* control : {static_cast<TControl*>(BarcodeEdit), static_cast<TControl*>(StatusList),
                              static_cast<TControl*>(BibInfoGrid), static_cast<TControl*>(ItemPageControl)})
        control->SetPopupMenu(PopupMenu);
}

// Compares without ampersands on both sides, so callers may leave them out. Gives null when that
// menu lacks the entry: "Item Requests", for example, is found only with popup set.
TMenuItem* TItemInformationForm::FindMenuItem(const std::string& caption, bool popup) const
{
    for (TMenuItem* item : popup ? popupItems_ : menuItems_)
        if (WithoutAmpersand(item->GetCaption()) == WithoutAmpersand(caption)) return item;
    return nullptr;
}

// Reads the label on screen and not the record; an unknown caption gives an empty text.
std::string TItemInformationForm::StatisticsText(const std::string& caption) const
{
    for (const auto& [name, label] : StatisticsLabels)
        if (name == caption) return label->GetCaption();
    return {};
}

// Opening.

TItemInformationForm* TItemInformationForm::FindItemWindow(const std::string& id, const std::string& idType)
{
    // Only a barcode ("127") or an item id ("128") can be compared with what a window shows. For
    // any other type the answer is null, and ShowItem opens a new window.
    if (idType != "127" && idType != "128") return nullptr;
    for (TForm* form : Screen().GetForms()) {
        auto* window = dynamic_cast<TItemInformationForm*>(form);
        // A released window can still be in the screen's list until it is really destroyed;
        // showing it again would bring up a window that is about to go.
        if (!window || window->IsReleased()) continue;
        // The barcode is compared with the text in the edit field, so a changed barcode counts
        // even before it is saved.
        if (idType == "127" ? window->GetBarcodeText() == id : window->GetItemIdText() == id) return window;
    }
    return nullptr;
}

TItemInformationForm* TItemInformationForm::ShowItem(const std::string& id, const std::string& idType,
                                                     TConnection* connection, const TMARCRec* bibRecord,
                                                     const TMARCRec* holdingsRecord)
{
    // An item already open is brought to the front instead of being loaded twice. Its own
    // connection and records stay as they are; the arguments passed in are not used then.
    if (TItemInformationForm* open = FindItemWindow(id, idType)) {
        open->Show();
        open->BringToFront();
        return open;
    }
    auto* window = Create<TItemInformationForm>(&Application());
    // The connection has to be set before ViewItem, because NewManager builds its link to the
    // server from it. If the item cannot be opened, UpdateDisplay has already closed and released
    // the window when its pointer is returned here.
    window->SetConnection(connection);
    window->ViewItem(id, idType, bibRecord, holdingsRecord);
    return window;
}

// Opens a window for a new item under the given bibliographic or holdings record. The record and
// the template are copied, so the caller may drop both afterwards. Returns null, after a message,
// when no connection can be found.
TItemInformationForm* TItemInformationForm::CreateItem(const TMARCRec& record, const TItemRecord* templateItem,
                                                       TItemEvent onItemSaved, TConnection* connection)
{
    // The connection passed in comes first, then the one the record came from, then the current
    // one.
    if (!connection) connection = GetObjectConnection(&record);
    if (!connection && GetConnectionHandler()) connection = GetConnectionHandler()->GetCurrentConnection();
    if (!connection) {
        MessageDlg(ItemUpdateText("CatSys", "CreateItemWithConnection",
                                  "A connection must be open for a new item to be created."),
                   TMsgDlgType::mtInformation, mbOK);
        return nullptr;
    }
    auto* window = Create<TItemInformationForm>(&Application());
    window->SetConnection(connection);
    window->OnItemSaved = std::move(onItemSaved);
    if (templateItem) window->templateItem_ = templateItem->Copy();
    // The type code comes as text, so it is compared with "104". Anything else is treated as a
    // bibliographic record.
    const bool holdings = TMARCGeneralAdapter::GetRecordTypeCode(&record) == std::to_string(kHoldingsType);
    if (holdings) window->holdingsRecord_ = record.Clone();
    else window->bibRecord_ = record.Clone();
    // The parent's id is the record's control number. A control number that is no number, or is 0,
    // makes InsertItem throw.
    window->InsertItem(TMARCGeneralAdapter::GetControlNumber(&record),
                       std::to_string(holdings ? kHoldingsType : kBibType), "", nullptr, nullptr, nullptr, nullptr,
                       false, false, 0);
    // Switched off in both menus while the item is new. UpdateMenus does not touch this entry, so
    // it stays off.
    if (TMenuItem* notes = window->FindMenuItem("More Notes")) notes->SetEnabled(false);
    if (TMenuItem* notes = window->FindMenuItem("More Notes", true)) notes->SetEnabled(false);
    return window;
}

// Makes an empty manager on first use, so GetItemRecord has something to return. Methods that must
// not work on such an empty record test manager_ first.
TRecordManager& TItemInformationForm::Manager()
{
    if (!manager_) NewManager(MakePartial<TItemRecord>());
    return *manager_;
}

// Replaces the manager and with it the record and the message list. The old lock is given back
// first, while the old manager still exists to do it.
void TItemInformationForm::NewManager(TPartialPtr<TItemRecord> record)
{
    ReleaseLock();
    manager_.reset();
    auto* messages = Create<TMsgDispForm>(&Application());
    messages_ = messages->GetReporter();
    // Without a connection the manager gets an empty link.
    ISearchConnectionPtr link = Connection ? SearchConnectionOf(*Connection) : ISearchConnectionPtr();
    manager_ = std::make_unique<TRecordManager>(link, std::move(record), messages_);
}

// Does nothing unless the record is locked, so it can be called twice: CanClose does so before
// OnClose does. An error goes into the messages and not to the caller, so closing the window still
// goes on.
void TItemInformationForm::ReleaseLock()
{
    if (!manager_ || manager_->GetState() != rsLocked) return;
    try {
        manager_->UnlockRecord();
    } catch (const std::exception& error) {
        if (messages_) messages_->AddMessage(error.what());
    }
}

// The manager must hold a TItemRecord. Saving, opening or starting a new record can put another
// object in its place, so callers fetch the reference again after such a step instead of keeping
// it.
TItemRecord& TItemInformationForm::GetItemRecord()
{
    return *dynamic_cast<TItemRecord*>(Manager().GetRecord());
}

// Tells that nothing is open when there is no manager, without making one as Manager would.
int TItemInformationForm::GetState() const { return manager_ ? manager_->GetState() : rsClosed; }

std::string TItemInformationForm::GetBarcodeText() const { return BarcodeEdit->GetText(); }

std::string TItemInformationForm::GetItemIdText() const { return StatisticsText("Item ID:"); }

// Starts a new item under a parent, shows it and, if units were passed in, fills them in. The
// parent's id and type arrive as text and must both be non-zero numbers. The enumeration,
// chronology and pattern link are used only under a holdings record.
void TItemInformationForm::InsertItem(const std::string& parentId, const std::string& parentType,
                                      const std::string& unitsText, const std::vector<std::string>* enumeration,
                                      const std::vector<std::string>* chronology,
                                      const std::vector<std::string>* enumeration2,
                                      const std::vector<std::string>* chronology2, bool freeTextUnits,
                                      bool singleItem, int32_t patternLink)
{
    // Text that is no number gives 0, which the two checks below turn into an exception.
    const auto number = [](const std::string& text) {
        try {
            return static_cast<int32_t>(std::stol(text));
        } catch (const std::exception&) {
            return 0;
        }
    };
    const int32_t id = number(parentId);
    const int32_t type = number(parentType);
    if (id == 0) throw EAssertionFailed("InsertItem: invalid parent ID", __FILE__, __LINE__);
    if (type == 0) throw EAssertionFailed("InsertItem: invalid parent ID type", __FILE__, __LINE__);
    if (!singleItem) ShowMultipleItemsPanel(true);

    auto item = MakePartial<TItemRecord>();
    item->SetParentRecordType(type);
    item->SetParentRecordID(id);
    NewManager(std::move(item));
    manager_->NewRecord();
    if (manager_->GetState() == rsNew) {
        // Set once more on the record that NewRecord leaves behind, since the values above went
        // into the record handed to the manager at first.
        GetItemRecord().SetParentRecordType(type);
        GetItemRecord().SetParentRecordID(id);
        ApplyNewItemDefaults();
    }
    // If no new record could be made, this shows the messages and closes the window, and the next
    // line then leaves before any control is touched.
    UpdateDisplay();
    if (GetState() == rsClosed) return;
    if (BarcodeEdit->GetEnabled() && ItemPageControl->GetActivePage() == ItemElementsTabSheet) Focus(BarcodeEdit);
    ShelfLocationChanged();

    // Only when the new record came without units; units it already has are kept.
    if (!unitsText.empty() && UnitsNoneRadio->GetChecked()) {
        UnitsEdit->SetEnabled(true);
        // Enumeration needs a holdings parent, so a bibliographic one gets free text even if the
        // caller did not ask for it. The button is set before the text because its click handler
        // fills the edit from the record and would overwrite it.
        if (type != kHoldingsType || freeTextUnits) UnitsFreeTextRadio->SetChecked(true);
        else UnitsEnumRadio->SetChecked(true);
        UnitsEdit->SetText(unitsText);
        if (type == kHoldingsType) {
            TItemRecord& record = GetItemRecord();
            if (enumeration && !enumeration->empty()) record.SetEnumerationValues(*enumeration);
            if (enumeration2 && !enumeration2->empty()) record.SetEnumerationValues2(*enumeration2);
            if (chronology && !chronology->empty()) {
                std::vector<std::string> values = *chronology;
                record.SetChronologyValues(values);
            }
            if (chronology2 && !chronology2->empty()) {
                std::vector<std::string> values = *chronology2;
                record.SetChronologyValues2(values);
            }
            record.SetPatternLink(patternLink);
        }
    }
}

// Fills in what a new item starts with: today's date for its counters and dates, the class,
// location, shelf location and call number of the template, and a price from the parent. It needs
// the parent's id and type on the record already, because it may have to fetch the parent.
void TItemInformationForm::ApplyNewItemDefaults()
{
    TItemRecord& item = GetItemRecord();
    // An id of 0 marks an item that is not stored yet; ShowItemElements then shows no id and
    // SaveItem announces none.
    item.SetItemID(0);
    const TDateTime today = Date();
    item.SetTempCircSince(today);
    item.SetTempReserveSince(today);
    item.SetTempInHouseSince(today);
    item.SetCreatedDate(today);
    item.SetLastInventoryDate(today);
    item.SetBarcodeDate(today);
    item.SetLastCircDate(today);
    if (templateItem_ && Connection) {
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        // The template counts only if its location belongs to the institution of this connection;
        // otherwise none of its values are taken.
        if (parameters.GetInstitutionOfLocation(templateItem_->GetLocation()) == parameters.GetInstitution()) {
            item.SetItemClass(templateItem_->GetItemClass());
            item.SetLocation(templateItem_->GetLocation());
            item.SetShelfLocation(templateItem_->GetShelfLocation());
            item.SetCallNumber(templateItem_->GetCallNumber());
        }
    }
    LoadBibliographicRecord();
    // With flag 162 on, the price comes from the title's field 020.
    if (parameter_flags::ReadFlag(Connection, 162) && bibRecord_) {
        try {
            item.SetPrice(TMARCGeneralAdapter::GetPrice020(bibRecord_.get()));
        } catch (const std::exception&) {
            // a price beyond the item's range stays unset
        }
    }
    // The holdings record is asked only when the price is still 0, so a price from the title wins.
    if (item.GetParentRecordType() == kHoldingsType && item.GetPrice().Digits == 0) {
        LoadHoldingsRecord();
        if (holdingsRecord_) {
            try {
                item.SetPrice(TMARCGeneralAdapter::GetPrice876(holdingsRecord_.get()));
            } catch (const std::exception&) {
            }
        }
    }
}

// Loads an item by one of five keys: its id, barcode, EPN number, accession number or second call
// number. An unknown type throws before the manager is replaced, so what the window held before
// stays.
void TItemInformationForm::ViewItem(const std::string& id, const std::string& idType, const TMARCRec* bibRecord,
                                    const TMARCRec* holdingsRecord)
{
    auto item = MakePartial<TItemRecord>();
    if (idType == "128") {
        int32_t number = 0;
        // An id that is no number stays 0 and is left for OpenRecord to fail on.
        try {
            number = static_cast<int32_t>(std::stol(id));
        } catch (const std::exception&) {
        }
        item->SetItemID(number);
    } else if (idType == "127") item->SetBarcode(id);
    else if (idType == "131") item->SetEPNNumber(id);
    else if (idType == "132") item->SetAccessionNumber(id);
    else if (idType == "133") item->SetSecondCallNumber(id);
    else throw Exception("view item: invalid id type supplied");
    NewManager(std::move(item));
    manager_->OpenRecord();
    // The parent records go in before UpdateDisplay, which then need not fetch them from the
    // server. A null leaves what the window already has.
    if (bibRecord) bibRecord_ = bibRecord->Clone();
    if (holdingsRecord) holdingsRecord_ = holdingsRecord->Clone();
    UpdateDisplay();
}

void TItemInformationForm::Focus(TControl* control)
{
    // As in the VCL, a hidden or disabled control cannot take the focus, so it is asked first.
    if (control && control->CanFocus()) control->SetFocus();
}

// Display.

void TItemInformationForm::UpdateDisplay()
{
    // Nothing is left to show, as after a failed open. The messages come first, then the window
    // closes without a question, because CanClose asks only about a new or locked record.
    if (GetState() == rsClosed) {
        if (messages_) messages_->ShowIfNotEmpty();
        Close();
        Release();
        return;
    }
    // A new or a locked record is being edited. The mode comes first because it can refill the
    // lists, and the values below are selected in those lists.
    SetEditing(GetState() != rsOpen);
    // Has to come before ShowItemElements, whose units text is built from the holdings record.
    LoadHoldingsRecord();
    ShowItemElements();
    ShowNotes();
    ShowStatistics();
    ShowStatuses();
    ShowBarcodeHistory();
    ShowAcquisitions();
    ShowBibliographicInformation();
    // Comes after the values, since several controls depend on them: the shelf location on the
    // reserves class, the loan period on its radio button, the barcode on the item's statuses.
    ApplyEditMode();
    CopyNotesLabel->SetVisible(GetItemRecord().HasCopyNotes());
    if (messages_) messages_->ShowIfNotEmpty();
    Show();
}

// Selects an entry by its number and adds it under the given name if the list lacks it. An item
// kept at a location that is no longer offered can so still be shown and saved unchanged. With
// numbers {10, 20} and number 30, the entry is added at index 2 and selected.
void TItemInformationForm::SelectNumbered(TComboBox* combo, std::vector<int32_t>& numbers, int32_t number,
                                          const std::string& name)
{
    int index = IndexOfNumber(numbers, number);
    if (index < 0) {
        combo->GetItems().Add(name);
        numbers.push_back(number);
        index = static_cast<int>(numbers.size()) - 1;
    }
    combo->SetItemIndex(index);
}

// Copies the record into the first two tabs. The order matters for location, shelf location and
// class, because LocationChanged sets or refills the later ones from the first.
void TItemInformationForm::ShowItemElements()
{
    TItemRecord& item = GetItemRecord();
    BarcodeEdit->SetText(item.GetBarcode());
    ItemIdLabel->SetCaption(item.GetItemID() > 0 ? std::to_string(item.GetItemID()) : std::string());
    TCirculationParameters* parameters = Connection ? &Connection->GetCirculationParameters() : nullptr;

    // Reserves item class: the text of circulation parameter 18 for tag 40.
    ReserveItemClassCombo->SetItemIndex(-1);
    try {
        const int32_t reserve = item.GetReserveItemClass();
        if (reserve >= 0 && parameters) {
            const int index = ReserveItemClassCombo->GetItems().IndexOf(parameters->GetReserveItemTypeName(reserve));
            ReserveItemClassCombo->SetItemIndex(index);
        }
    } catch (const std::exception&) {
    }

    const auto locationName = [&](int32_t number) {
        return parameters ? parameters->GetLocationName(number) : std::to_string(number);
    };
    const int32_t location = item.GetLocation();
    // A location outside the list is added to both combos, because the shelf location list offers
    // the same places.
    if (IndexOfNumber(locationNumbers_, location) < 0 && location > 0) {
        SelectNumbered(LocationCombo, locationNumbers_, location, locationName(location));
        if (IndexOfNumber(shelfNumbers_, location) < 0) {
            ShelfLocationCombo->GetItems().Add(locationName(location));
            shelfNumbers_.push_back(location);
        }
    } else LocationCombo->SetItemIndex(IndexOfNumber(locationNumbers_, location));
    // -1 marks a fresh load: in a consortium it makes LocationChanged refill the class and shelf
    // lists for this location and keep the selected class if it can.
    locationInstitution_ = -1;
    LocationChanged();
    // LocationChanged has just set the shelf location to the location, so the item's own value has
    // to be selected after it.
    const int32_t shelf = item.GetShelfLocation();
    if (shelf > 0) SelectNumbered(ShelfLocationCombo, shelfNumbers_, shelf, locationName(shelf));
    else ShelfLocationCombo->SetItemIndex(-1);

    // An unknown class shows as the first entry while editing, since only offered classes may be
    // saved. When just viewing, it is added to the list under its own description, so that the
    // stored value is seen.
    const int classIndex = IndexOfNumber(itemClassCodes_, item.GetItemClass());
    if (classIndex >= 0) ItemClassCombo->SetItemIndex(classIndex);
    else if (editing_) ItemClassCombo->SetItemIndex(ItemClassCombo->GetItems().GetCount() > 0 ? 0 : -1);
    else if (item.GetItemClass() > 0)
        SelectNumbered(ItemClassCombo, itemClassCodes_, item.GetItemClass(),
                       parameters ? parameters->GetCodeDescription(item.GetItemClass())
                                  : std::to_string(item.GetItemClass()));
    else ItemClassCombo->SetItemIndex(-1);

    URLEdit->SetText(item.ReadTag(13).AsString());
    const TDateTime until = item.GetShelvingLocationUntil();
    // The date has a meaning only while the item stands somewhere other than its own location;
    // otherwise the picker is set to today and the box is left empty.
    if (until != 0 && shelf != location) {
        ShelvingUntilPicker->SetDate(until);
        ShelvingUntilCheckBox->SetChecked(true);
    } else {
        ShelvingUntilPicker->SetDate(Date());
        ShelvingUntilPicker->SetEnabled(false);
        ShelvingUntilCheckBox->SetChecked(false);
    }
    // Brought into the range 1 to 9999, so an item without a count shows 1.
    PiecesEdit->SetText(std::to_string(std::clamp(item.GetPieceCount(), 1, 9999)));
    PriceEdit->SetText(item.GetPrice().Rescaled(2).ToString());
    CirculatePiecesCheckBox->SetChecked(TagInteger(item, 62, 0) != 0);
    // Copy number 0 means none and shows as a blank; StoreItemElements turns the blank back into
    // 0.
    CopyEdit->SetText(item.GetCopyNumber() > 0 ? std::to_string(item.GetCopyNumber()) : std::string());

    CallNumberEdit->SetText(item.GetCallNumber());
    // Only mode 2 uses the second number. In another mode it shows as blank and is not written
    // back, so the stored one stays.
    if (callNumberMode_ == 2) SecondCallNumberEdit->SetText(item.GetSecondCallNumber());
    else SecondCallNumberEdit->SetText("");

    ShowUnits();

    // Read into a local before the box is set, because the box's click handler can clear the code
    // in the record. -1 stands for no code.
    const int32_t pac = item.GetPACCode();
    PACCheckBox->SetChecked(pac != -1);
    PACCombo->SetItemIndex(pac != -1 ? IndexOfNumber(pacCodes_, pac) : -1);

    // Reads the letters that ItemFlagString writes. The third counts only when there are at least
    // four: "NNYN" means an own loan period, "NNY" still means the matrix.
    const std::string flags = item.GetFlags();
    AllowRequestCheckBox->SetChecked(!flags.empty() && flags[0] == 'Y');
    const bool ownPeriod = flags.size() >= 4 && flags[2] == 'Y';
    UseLoanPeriodRadio->SetChecked(ownPeriod);
    UseMatrixRadio->SetChecked(!ownPeriod);
    LoanPeriodEdit->SetText(std::to_string(std::clamp(TagInteger(item, 6, 0), 0, 65535)));
    MaskedCheckBox->SetChecked(item.IsMasked());

    const bool nonParamAbsent = item.ReadOptionalTag(148).second;
    const int nonParamIndex = nonParamAbsent ? -1 : IndexOfNumber(nonParamNumbers_, TagInteger(item, 148, -1));
    // The box is set before the entry, because its click handler selects entry 0 on its own.
    NonParamCheckBox->SetChecked(nonParamIndex >= 0);
    NonParamCombo->SetItemIndex(nonParamIndex);

    EPNEdit->SetText(item.GetEPNNumber());
    AccessionEdit->SetText(item.GetAccessionNumber());
    // Clamped so that a stored value outside the list still selects an entry: 7 would show as the
    // last one, "Both".
    BarcodeTypeCombo->SetItemIndex(std::clamp(item.GetBarcodeType(), 0, 2));
    LaminationCombo->SetItemIndex(std::clamp(item.GetLamination(), 0, 3));
    FloatsCheckBox->SetChecked(item.Floats());
    const bool collectionAbsent = item.ReadOptionalTag(168).second;
    const int32_t collectionCode = collectionAbsent ? 0 : TagInteger(item, 168, 0);
    // No code, stored as 0, selects the blank first entry that FillLists puts there; an unknown
    // code falls back to the same entry.
    const int collectionIndex = collectionCode != 0 ? IndexOfNumber(collectionCodes_, collectionCode) : 0;
    CollectionCodeCombo->SetItemIndex(collectionIndex >= 0 ? collectionIndex
                                                           : (CollectionCodeCombo->GetItems().GetCount() ? 0 : -1));

    AVAccessionEdit->SetText(item.GetOtherAccessionNumber());
    SourceEdit->SetText(item.GetSource());
    WithdrawalListLabel->SetCaption(item.GetWithdrawalListName());
    WithdrawalAuthorityLabel->SetCaption(item.GetWithdrawalAuthority());
    WithdrawalLocationLabel->SetCaption(item.GetWithdrawalLocation() > 0 ? locationName(item.GetWithdrawalLocation())
                                                                         : std::string());
    const TDateTime withdrawn = item.GetWithdrawalDate();
    // Shown as year and quarter. For May, (5 - 1) / 3 + 1 = 2 gives "Q2"; for December, 11 / 3 = 3
    // gives "Q4".
    if (withdrawn > 0) {
        const int month = std::stoi(FormatDateTime("m", withdrawn));
        WithdrawalDateLabel->SetCaption(FormatDateTime("yyyy", withdrawn) + " " +
                                        FormText("WithdrawalQuarterLabel", "Q") + std::to_string((month - 1) / 3 + 1));
    } else WithdrawalDateLabel->SetCaption("");
    // An unknown type shows as it is stored rather than keeping an old label.
    const std::string type = item.GetWithdrawalType();
    if (type == "unserviceable") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeUnserviceable", "Unserviceable"));
    else if (type == "longOverdue") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeLongOverdue", "Long Overdue"));
    else if (type == "lostPaid") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeLostPaid", "Lost Paid"));
    else if (type == "missing") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeMissing", "Missing"));
    else WithdrawalTypeLabel->SetCaption(type);
}

// The tab disappears when all four notes are empty and none could be typed, which is the case when
// viewing and when only statuses may be edited.
void TItemInformationForm::ShowNotes()
{
    TItemRecord& item = GetItemRecord();
    const bool empty = item.GetPublicNote().empty() && item.GetStaffNote().empty() &&
                       item.GetCheckOutAlert().empty() && item.GetCheckInAlert().empty();
    NotesTabSheet->SetTabVisible(!(empty && (!editing_ || statusOnly_)));
    PublicNotesMemo->SetText(item.GetPublicNote());
    StaffNotesMemo->SetText(item.GetStaffNote());
    CheckOutAlertMemo->SetText(item.GetCheckOutAlert());
    CheckInAlertMemo->SetText(item.GetCheckInAlert());
}

void TItemInformationForm::ShowStatistics()
{
    // A new item has no statistics yet. Its id label is still emptied before the early return,
    // because FindItemWindow reads that label.
    const bool hidden = GetState() == rsNew;
    StatisticsTabSheet->SetTabVisible(!hidden);
    TItemRecord& item = GetItemRecord();
    // Finds the label by its caption; a caption that is not in the list changes nothing.
    const auto set = [this](const std::string& caption, const std::string& value) {
        for (auto& [name, label] : StatisticsLabels)
            if (name == caption) label->SetCaption(value);
    };
    set("Item ID:", hidden || item.GetItemID() <= 0 ? std::string() : std::to_string(item.GetItemID()));
    if (hidden) return;
    set("Barcode Date:", ShortDate(item.GetBarcodeDate()));
    set("Last Inventory Date:", ShortDate(item.GetLastInventoryDate()));
    set("Last Circulation Date:", ShortDate(item.GetLastCircDate()));
    set("Date Created:", ShortDate(item.GetCreatedDate()));
    set("Last Modified:", ShortDate(item.GetModifiedDate()));
    set("Temp Circ Since:", ShortDate(item.GetTempCircSince()));
    set("Temp Reserve Since:", ShortDate(item.GetTempReserveSince()));
    set("Temp In House Since:", ShortDate(item.GetTempInHouseSince()));
    set("by Operator ID:", std::to_string(item.GetBarcodeOperatorID()));
    set("Circ Count:", std::to_string(item.GetCircCount()));
    set("Temp Circ Count:", std::to_string(item.GetTempCircCount()));
    set("Reserve Count:", std::to_string(item.GetReserveCount()));
    set("Temp Reserve Count:", std::to_string(item.GetTempReserveCount()));
    set("In House Circ Count:", std::to_string(item.GetInHouseCircCount()));
    set("Temp In House Circ Count:", std::to_string(item.GetTempInHouseCircCount()));
    // A negative id means nobody, and shows as a blank.
    const int32_t inventoriedBy = item.GetLastInventoriedBy();
    set("Last Inventoried By:", inventoriedBy >= 0 ? TUserNameFinder::GetUserDisplayName(inventoriedBy) : std::string());
    set("Stack Request Count:", std::to_string(item.GetStackRequestCount()));
    set("Stack Reservation Count:", std::to_string(item.GetStackReservationCount()));
    set("Issued to Reader Count:", std::to_string(item.GetIssuedToReaderCount()));
    set("Secondary Consultation Count:", std::to_string(item.GetSecondaryConsultationCount()));
    const bool stacks = Connection && Connection->GetGeneralParameters().IsStackRequestEnabled();
    ASRStatisticsGroup->SetVisible(stacks);
    StatisticsTabSheet->SetHelpContext(stacks ? 1702 : 0);
}

// Gives one status as five fields joined by tabs: text, date, location, destination and report
// number. ShowStatuses splits the line again, so the number and order of the fields must match the
// list's columns. A status that is not a TItemSpecialStatus is left to the formatter.
std::string TItemInformationForm::StatusLine(const TItemStatus* status, TConnection* connection)
{
    const auto* special = dynamic_cast<const TItemSpecialStatus*>(status);
    if (!special) return TItemStatusFormatter(connection).FormatStatus(status);
    const auto name = [connection](int32_t location) -> std::string {
        // -1 stands for no location. Without a connection there are no names, and the number is
        // shown.
        if (location == -1) return "";
        return connection ? connection->GetCirculationParameters().GetLocationName(location) : std::to_string(location);
    };
    const int32_t code = special->GetCode();
    const bool stack = TItemStatus::IsStackRequestStatus(code);
    std::string text = special->GetText();
    if (stack) {
        static const char* const kStackTexts[] = {"Requested", "Shipping to reading room", "Awaiting consultation",
                                                  "Out to reader", "Shipping to stacks"};
        const std::string key = "ItemStatus" + std::to_string(code);
        // The code picks its text by position, so IsStackRequestStatus must accept only 9000 to
        // 9004. 9002 gives entry 2, "Awaiting consultation", under the key "ItemStatus9002".
        text = FormText(key.c_str(), kStackTexts[code - 9000]);
    }
    // Only stack requests and codes 5700 and 5705 have somewhere to go; for others the column
    // stays empty but its tab is still written.
    const bool destination = stack || code == 5700 || code == 5705;
    return text + "\t" + FormatDateTime("ddddd", special->GetStartDate()) + "\t" + name(special->GetLocation()) + "\t" +
           (destination ? name(special->GetToLocation()) : std::string()) + "\t" +
           std::to_string(special->GetReportNumber());
}

// Rebuilds the list from the record, in the record's order. Row r of the list stands for status r
// + 1, because the record counts from 1; the methods that change a status depend on this.
void TItemInformationForm::ShowStatuses()
{
    TItemRecord& item = GetItemRecord();
    // Hidden only when an item is just viewed and has no statuses. While editing it has to be
    // there, so that a first one can be added.
    StatusTabSheet->SetTabVisible(!(GetState() == rsOpen && item.GetStatusCount() == 0));
    StatusList->GetItems().Clear();
    for (int i = 1; i <= item.GetStatusCount(); ++i) {
        const std::string line = StatusLine(item.GetStatus(i), Connection);
        TListItem* row = StatusList->GetItems().Add();
        std::size_t start = 0;
        bool first = true;
        // Splits the line at its tabs. The first part becomes the caption and the others
        // sub-items; two tabs in a row give an empty column, so later fields keep their places.
        while (true) {
            const std::size_t tab = line.find('\t', start);
            const std::string column = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            if (first) row->SetCaption(column);
            else row->GetSubItems().Add(column);
            first = false;
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    // The first row is selected before the buttons are set, since they depend on the selected
    // status.
    if (StatusList->GetItems().GetCount() > 0) StatusList->SetItemIndex(0);
    SetStatusButtons();
}

// Shows the title in the small grid above the tabs. The grid is emptied even if there is no
// record, so nothing of an earlier one stays. An error from the view goes into the messages and
// leaves the rest of the window usable.
void TItemInformationForm::ShowBibliographicInformation()
{
    LoadBibliographicRecord();
    BibInfoGrid->GetItems().Clear();
    if (!bibRecord_) return;
    try {
        std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, kBibView,
                                                               TMARCGeneralAdapter::GetRecordType(*bibRecord_),
                                                               TMARCGeneralAdapter::GetBibLevel(*bibRecord_));
        if (!view) return;
        // Asks for three lines, as many as TBibCallback takes.
        auto presentation =
            TViewPresentationFactory::CreateListCallbackPresentation(std::make_shared<TBibCallback>(*this), 3, 0);
        TListViewMARCCombiner(view->GetFields(bibRecord_->GetRecordSyntax()), presentation, *bibRecord_).Write(0);
    } catch (const std::exception& error) {
        if (messages_) messages_->AddMessage(error.what());
    }
}

// Searches the item's parent and hands the record over to the caller. The result is null without a
// connection, for an unknown parent type, for no hit and for any error, so callers have to test
// it.
TPartialPtr<TXarRecord> TItemInformationForm::FetchParentRecord()
{
    if (!Connection) return {};
    TItemRecord& item = GetItemRecord();
    const std::string id = std::to_string(item.GetParentRecordID());
    try {
        const int32_t type = item.GetParentRecordType();
        if (type != kBibType && type != kHoldingsType) return {};
        TAPISearchPtr search =
            type == kBibType ? TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 1, kBibUse, id)
                             : TAPIHoldingsSearch::CreateSearch(SearchConnectionOf(*Connection), id, 1, kHoldingsUse);
        if (type == kBibType) search->GetSearchRequest().SetString(3, "B I1");
        search->Execute();
        TSearchValidator validator(search.get());
        if (validator.GetValid() && search->GetResultCount() > 0) return search->ExtractRecord(1);
    } catch (const std::exception&) {
        // no parent record: nothing shown
    }
    return {};
}

// Fetches the title once and keeps it. A failed fetch is not remembered, so the next call searches
// again.
void TItemInformationForm::LoadBibliographicRecord()
{
    if (bibRecord_) return;
    TPartialPtr<TXarRecord> parent = FetchParentRecord();
    // The MARC record belongs to the fetched parent, which goes at the end of this method; so a
    // copy is kept.
    if (auto* opac = dynamic_cast<IOPACRecord*>(parent.get()))
        if (TMARCRec* marc = opac->GetMARCRecord()) bibRecord_ = marc->Clone();
}

void TItemInformationForm::LoadHoldingsRecord()
{
    // Fetched once, like the title, and only for an item whose parent is a holdings record; in
    // other cases holdingsRecord_ stays as it was.
    if (holdingsRecord_ || !Connection) return;
    TItemRecord& item = GetItemRecord();
    if (item.GetParentRecordType() != kHoldingsType) return;
    holdingsRecord_ = TAPIHoldingsSearch::FetchRecord(SearchConnectionOf(*Connection),
                                                      std::to_string(item.GetParentRecordID()), 5, kHoldingsUse);
}

// Editing.

void TItemInformationForm::SetEditing(bool flag)
{
    // The lists differ between viewing and editing, so they are filled again when the mode
    // changes, and also when they were never filled for this connection.
    if (flag == editing_ && listsFilled_) return;
    editing_ = flag;
    ApplyEditMode();
    FillLists();
}

// Fills every list from the server's parameters. Editing offers the enabled locations only,
// viewing has all, so that the stored one can be named. Afterwards nothing is selected;
// ShowItemElements does that.
void TItemInformationForm::FillLists()
{
    // Returns with listsFilled_ still false, so that the next call to SetEditing tries again.
    if (!Connection) return;
    listsFilled_ = true;
    callNumberMode_ = ReadInteger(Connection, kCallNumberMode, 2);
    // Kept in the form because RefillItemClasses and UpdateMenus use it later; the names below
    // point to classes it holds.
    itemClasses_ = std::make_unique<TItemClasses>(Connection);
    TNamedEntries<const TItemClass*> classes;
    if (editing_) itemClasses_->GetNames(classes, -1);
    else itemClasses_->GetAllNames(classes);
    TNumberedNames classNames;
    for (const auto& [name, entry] : classes) classNames.emplace_back(name, entry->Code);
    SortByName(classNames);
    FillCombo(ItemClassCombo, itemClassCodes_, classNames);

    TCirculationParameters& parameters = Connection->GetCirculationParameters();
    TNumberedNames locations;
    for (const TCodedName& entry : editing_ ? parameters.GetEnabledLocationNames() : parameters.GetLocationNames())
        locations.emplace_back(entry.Name, entry.Code);
    FillCombo(LocationCombo, locationNumbers_, locations);
    // The shelf location starts with the same places as the location. In a consortium
    // RefillItemClasses narrows it later.
    FillCombo(ShelfLocationCombo, shelfNumbers_, locations);

    ReserveItemClassCombo->Clear();
    if (const TParameterStrings* reserves = parameters.GetReserveItemTypeNames())
        for (int i = 0; i < reserves->GetCount(); ++i) ReserveItemClassCombo->GetItems().Add(reserves->Get(i));

    TPACCodeList pacList(Connection);
    TNamedEntries<const TPACCode*> pac;
    pacList.GetNames(pac);
    TNumberedNames pacNames;
    for (const auto& [name, entry] : pac) pacNames.emplace_back(name, entry->Code);
    FillCombo(PACCombo, pacCodes_, pacNames);

    TNonParamShelfLocationManager nonParam(Connection);
    TNamedEntries<int32_t> nonParamNames;
    nonParam.AddNames(nonParamNames);
    FillCombo(NonParamCombo, nonParamNumbers_, nonParamNames);
    // The box can be ticked only if there is something to choose.
    NonParamCheckBox->SetEnabled(editing_ && !nonParamNames.empty());

    TCollectionCodeList collectionList(Connection);
    TNamedEntries<const TCollectionCode*> collections;
    collectionList.GetNames(collections);
    TNumberedNames collectionNames;
    for (const auto& [name, entry] : collections) collectionNames.emplace_back(name, entry->Code);
    SortByName(collectionNames);
    // Put in after sorting so that it stays in front: index 0 is the blank entry with number 0,
    // meaning no code.
    collectionNames.insert(collectionNames.begin(), {"", 0});
    FillCombo(CollectionCodeCombo, collectionCodes_, collectionNames);
}

// An item counts as out with status 1, 2 or 9903. Its barcode is then fixed, and the menus offer
// Check In and Renew instead of Check Out.
bool TItemInformationForm::IsOut()
{
    TItemRecord& item = GetItemRecord();
    return item.HasStatus(1) || item.HasStatus(2) || item.HasStatus(9903);
}

// One of these three statuses is enough to enable "Requesting Patron".
bool TItemInformationForm::IsRequested()
{
    TItemRecord& item = GetItemRecord();
    return item.HasStatus(4705) || item.HasStatus(5710) || item.HasStatus(5705);
}

// True when the item itself may be changed, as opposed to only its statuses.
bool TItemInformationForm::ItemElementsEnabled() const { return editing_ && !statusOnly_; }

void TItemInformationForm::SetStatusButtons()
{
    // With flag 120 on, an item that is out takes no new status.
    const bool disallow = parameter_flags::ReadFlag(Connection, 120) && manager_ && IsOut();
    AddStatusBtn->SetEnabled(editing_ && !disallow);
    ModifyStatusBtn->SetEnabled(editing_);
    DeleteStatusBtn->SetEnabled(editing_);
    // Goes on to narrow Modify and Delete down to what the selected row allows.
    StatusListClick();
}

// Decides for the selected row. With no row the status is null, the cast gives null too, and both
// buttons go off. Statuses that are not special ones, and those with code 2700, cannot be changed.
void TItemInformationForm::StatusListClick()
{
    if (!manager_) return;
    const int row = StatusList->GetItemIndex();
    TItemStatus* status = row >= 0 ? GetItemRecord().GetStatus(row + 1) : nullptr;
    const bool editable = dynamic_cast<TItemSpecialStatus*>(status) && status->GetCode() != kNoStatusEditCode;
    ModifyStatusBtn->SetEnabled(editing_ && editable);
    DeleteStatusBtn->SetEnabled(editing_ && editable);
}

// Sets every control from editing_, statusOnly_, the manager's state and the values shown. It
// keeps nothing of its own, so it may be called at any time, even before there is a record.
void TItemInformationForm::ApplyEditMode()
{
    const bool elements = ItemElementsEnabled();
    for (TTabSheet* sheet : {ItemElementsTabSheet, NotesTabSheet, StatisticsTabSheet, OtherElementsTabSheet})
        sheet->SetEnabled(!statusOnly_);
    if (manager_) {
        TItemRecord& item = GetItemRecord();
        // The barcode stays fixed while the item is out or has a booking date, as well as without
        // the permission.
        BarcodeEdit->SetEnabled(elements && !IsOut() && item.GetBookingDate() == 0 &&
                                !IsPermissionDenied("itemInformation.allowItemBarcodeModification"));
    } else BarcodeEdit->SetEnabled(elements);
    LocationCombo->SetEnabled(elements && !IsPermissionDenied("itemInformation.allowOwningLocationModification"));
    // An item with a reserves class keeps its shelf location, so that field and its date cannot be
    // changed.
    const bool reserves = ReserveItemClassCombo->GetItemIndex() >= 0;
    ShelfLocationCombo->SetEnabled(elements && !reserves);
    ShelvingUntilCheckBox->SetEnabled(elements && !reserves);
    ShelvingUntilPicker->SetEnabled(elements && !reserves && ShelvingUntilCheckBox->GetChecked());
    CirculatePiecesCheckBox->SetEnabled(elements && (!manager_ || TagInteger(GetItemRecord(), 194, 0) == 0));
    // Does not depend on the editing mode, because MaskedClick changes the item directly while it
    // is only viewed.
    MaskedCheckBox->SetEnabled(!statusOnly_ && !IsPermissionDenied("recordAccess.itemMasking.alter"));
    ReserveItemClassCombo->SetEnabled(false);
    for (TControl* control :
         {static_cast<TControl*>(EPNEdit), static_cast<TControl*>(AccessionEdit), static_cast<TControl*>(AVAccessionEdit),
          static_cast<TControl*>(LaminationCombo), static_cast<TControl*>(BarcodeTypeCombo),
          static_cast<TControl*>(ItemClassCombo), static_cast<TControl*>(URLEdit), static_cast<TControl*>(PiecesEdit),
          static_cast<TControl*>(PriceEdit), static_cast<TControl*>(CopyEdit), static_cast<TControl*>(CallNumberEdit),
          static_cast<TControl*>(PACCheckBox), static_cast<TControl*>(UseMatrixRadio),
          static_cast<TControl*>(UseLoanPeriodRadio), static_cast<TControl*>(AllowRequestCheckBox),
          static_cast<TControl*>(FloatsCheckBox), static_cast<TControl*>(CollectionCodeCombo),
          static_cast<TControl*>(SourceEdit), static_cast<TControl*>(UnitsNoneRadio),
          static_cast<TControl*>(UnitsFreeTextRadio)})
        control->SetEnabled(elements);
    EnableUnitsActions();
    EnableAcquisitionsFields();
    // The call number mode decides which fields count: 0 allows none, 2 both, any other value only
    // the first.
    SecondCallNumberEdit->SetEnabled(elements && callNumberMode_ == 2);
    SecondCallNumberLabel->SetEnabled(callNumberMode_ == 2);
    CallNumberEdit->SetEnabled(elements && callNumberMode_ != 0);
    LoanPeriodEdit->SetEnabled(elements && UseLoanPeriodRadio->GetChecked());
    PACCombo->SetEnabled(elements && PACCheckBox->GetChecked());
    NonParamCombo->SetEnabled(elements && NonParamCheckBox->GetChecked());
    // Read-only and not disabled, so that a long note can still be scrolled.
    for (TMemo* memo : {PublicNotesMemo, StaffNotesMemo, CheckOutAlertMemo, CheckInAlertMemo})
        memo->SetReadOnly(!elements);
    SetStatusButtons();

    EditBtn->SetEnabled(!editing_);
    EditBtn->SetTabStop(!editing_);
    SaveBtn->SetEnabled(editing_);
    // Enter saves while editing; otherwise there is no default button.
    SaveBtn->SetDefault(editing_);
    // An open or locked item can be deleted, a new one cannot, since it is not stored yet.
    DeleteBtn->SetEnabled(!editing_ || GetState() != rsNew);
    RefreshBtn->SetEnabled(!editing_);
    const bool stacks = Connection && Connection->GetGeneralParameters().IsStackRequestEnabled();
    ASRStatisticsGroup->SetVisible(stacks);
    if (TMenuItem* asr = FindMenuItem("View ASR Events...", true)) asr->SetVisible(stacks);
}

// Narrows classes and shelf locations to one institution. It selects the first class;
// LocationChanged restores the former one where that is right. The shelf location is left without
// a selection, and its caller sets it.
void TItemInformationForm::RefillItemClasses(int32_t institution)
{
    if (!itemClasses_) return;
    TNamedEntries<const TItemClass*> classes;
    itemClasses_->GetNames(classes, institution);
    TNumberedNames names;
    for (const auto& [name, entry] : classes) names.emplace_back(name, entry->Code);
    SortByName(names);
    FillCombo(ItemClassCombo, itemClassCodes_, names);
    if (!names.empty()) ItemClassCombo->SetItemIndex(0);
    TNumberedNames shelves;
    const TConsortiumLocationManager consortium(Connection);
    for (const TConsortiumLocation& location : consortium.GetAllLocations())
        if (location.InstitutionId == institution) shelves.emplace_back(location.Name, location.Id);
    SortByName(shelves);
    FillCombo(ShelfLocationCombo, shelfNumbers_, shelves);
}

// Makes the lists and the shelf location follow the location. It runs when the location changes,
// when its field is left and from ShowItemElements; the refill is skipped while the institution
// stays the same.
void TItemInformationForm::LocationChanged()
{
    if (!Connection || !manager_) return;
    SelectTypedEntry(LocationCombo);
    const int32_t location = SelectedNumber(LocationCombo, locationNumbers_, -1);
    if (Connection->GetGeneralParameters().IsConsortium() && location >= 0 && editing_) {
        const int32_t institution = Connection->GetCirculationParameters().GetInstitutionOfLocation(location);
        if (institution != locationInstitution_) {
            // Read before the refill, which replaces the very codes it is looked up in.
            const int keptClass = ItemClassCombo->GetItemIndex() >= 0 ? itemClassCodes_[ItemClassCombo->GetItemIndex()] : -1;
            RefillItemClasses(institution);
            const int kept = IndexOfNumber(itemClassCodes_, keptClass);
            // The former class is put back only on a fresh load, marked by -1. When the user moves
            // the item to another institution, the first class of the new one stays selected.
            if (kept >= 0 && locationInstitution_ == -1) ItemClassCombo->SetItemIndex(kept);
            locationInstitution_ = institution;
        }
    }
    const bool reserves = ReserveItemClassCombo->GetItemIndex() >= 0;
    // Normally the shelf location follows the location; an item on reserve keeps the one in its
    // record.
    const int32_t shelf = reserves ? GetItemRecord().GetShelfLocation() : location;
    if (shelf > 0)
        SelectNumbered(ShelfLocationCombo, shelfNumbers_, shelf,
                       Connection->GetCirculationParameters().GetLocationName(shelf));
    ShelfLocationChanged();
}

void TItemInformationForm::ShelfLocationChanged()
{
    // Compares the texts, because the two lists can differ and the same place can have another
    // index in each.
    const bool differs = ShelfLocationCombo->GetText() != LocationCombo->GetText();
    const bool permitted = IsPermitted(ShelvingUntilPicker);
    ShelvingUntilCheckBox->SetVisible(differs && permitted);
    ShelvingUntilPicker->SetVisible(differs && permitted);
    // The date can be changed only if the places differ, the item is being edited and the box is
    // ticked.
    ShelvingUntilPicker->SetEnabled(differs && ItemElementsEnabled() && ShelvingUntilCheckBox->GetChecked());
}

// Checks the controls from top to bottom and stops at the first problem, with a message and the
// focus on the field. Nothing is written to the record, so a refused save leaves it as it was.
bool TItemInformationForm::CheckBeforeSave()
{
    const auto fail = [this](const std::string& text, TControl* focus, TMsgDlgType type = TMsgDlgType::mtError) {
        MessageDlg(text, type, mbOK);
        // A disabled field is skipped, so only the message appears then.
        if (focus && focus->GetEnabled()) Focus(focus);
        return false;
    };
    // Typed text is matched first, or a valid name typed by hand would be taken for no choice.
    SelectTypedEntry(ItemClassCombo);
    SelectTypedEntry(LocationCombo);
    SelectTypedEntry(ShelfLocationCombo);
    if (ItemClassCombo->GetItemIndex() < 0)
        return fail(FormText("InvalidItemClass", "Please select an item class for this item."), ItemClassCombo);
    if (LocationCombo->GetItemIndex() < 0)
        return fail(FormText("InvalidLocation", "Please select a location for this item."), LocationCombo);
    if (ShelfLocationCombo->GetItemIndex() < 0)
        return fail(FormText("InvalidShelfLocation", "Please select a shelf location for this item."),
                    ShelfLocationCombo);
    const std::string copy = CopyEdit->GetText();
    // At most nine digits, so that the number fits the item's copy field.
    if (!copy.empty() && (!AllDigits(copy) || copy.size() > static_cast<std::size_t>(kMaxCopyDigits)))
        return fail(FormText("InvalidCopyNumber",
                             "You must leave the copy number blank or specify a numerical copy number."),
                    CopyEdit);
    // The box can keep its tick while hidden, so it counts only when it is visible.
    const bool multiple = CreateMultipleCheckBox->GetVisible() && CreateMultipleCheckBox->GetChecked();
    if (multiple && IncrementCopyCheckBox->GetChecked() && copy.empty())
        return fail(FormText("InvalidCopyNumberForMultiAdd",
                             "If you want to have the copy number incremented for each\r\n"
                             "item, then you must specify a valid copy number for the first item."),
                    CopyEdit);
    // A blank barcode is refused here as well, because AllDigits is false for empty text; there
    // would be nothing to count up from.
    if (multiple && IncrementBarcodeCheckBox->GetChecked() && !AllDigits(Trimmed(BarcodeEdit->GetText())))
        return fail(FormText("InvalidBarcodeForMultiAdd",
                             "If you want to have the barcode incremented for each\r\n"
                             "item, then you must specify a valid numeric barcode for the first item."),
                    BarcodeEdit);
    const std::string count = CopiesCountEdit->GetText();
    if (multiple && SaveCopiesRadio->GetChecked() && (count.size() > 3 || !AllDigits(count)))
        return fail(FormText("InvalidNumberOfCopies", "You must first enter a one to three digit number of items to save."),
                    CopiesCountEdit);
    if (PACCheckBox->GetChecked() && PACCombo->GetItemIndex() < 0)
        return fail(FormText("SelectPACCode",
                             "If the Preservation and Conservation box is checked, you must select a code. "),
                    PACCombo);
    // Flag 180 asks for the check in any case. Parameter 141 with the value 1 asks for it too, but
    // there the setting on this workstation can turn it off.
    const bool validate = parameter_flags::ReadFlag(Connection, kCodabarValidation) ||
                          (ReadInteger(Connection, kPatronEditorKind, 0) == 1 && !ignoreBarcodeValidation_);
    if (validate && !TItemPatronBarcodeValidator::IsValid(BarcodeEdit->GetText()))
        return fail(ItemUpdateText("NewMessagesModule", "InvalidBarcodeError", "Invalid barcode"), BarcodeEdit);
    if (UnitsEdit->GetText().size() > static_cast<std::size_t>(kMaxUnitsBytes))
        return fail(FormText("MaxUnitsLengthExceed", "Free text units must not exceed 726 bytes, please correct."),
                    UnitsEdit);
    if (UnitsNoneRadio->GetChecked() && parameter_flags::ReadFlag(Connection, 161)) {
        TItemRecord& item = GetItemRecord();
        // A holdings parent counts as a serial without looking further. Under a title its
        // bibliographic level decides, where 's' stands for a serial in MARC; if the title cannot
        // be loaded, units are not demanded.
        bool serial = item.GetParentRecordType() == kHoldingsType;
        if (item.GetParentRecordType() == kBibType) {
            LoadBibliographicRecord();
            serial = bibRecord_ && TMARCGeneralAdapter::GetBibLevel(*bibRecord_) == 's';
        }
        if (serial) return fail(FormText("UnitsRequired", "Units is a required field.  Please correct."), UnitsGroup);
    }
    // The price must fit the item's price field (hundredths in 32 bits).
    TDecimalAmount price;
    try {
        // A blank price counts as 0. 21474836.47 becomes 2147483647 hundredths, the largest value
        // that fits; 21474836.48 is one more and is refused.
        price = TDecimalAmount::Parse(Trimmed(PriceEdit->GetText()).empty() ? "0" : Trimmed(PriceEdit->GetText()));
        if (price.Digits < 0 || price.Rescaled(2).Digits > 2147483647) throw ERangeError("price");
    } catch (const std::exception&) {
        return fail(FormText("InvalidPrice", "Please enter a price from 0 to 21474836.47."), PriceEdit);
    }
    // The question comes only for a changed price, so saving an expensive item again does not ask
    // each time.
    if (!(price == GetItemRecord().GetPrice())) {
        // The threshold is in whole units: with 100 a price of 100.00 passes and 100.01 brings the
        // question.
        const TDecimalAmount threshold{ReadInteger(Connection, kPriceThreshold, TPriceThreshold::DefaultThreshold), 0};
        if (threshold < price) {
            const TModalResult answer = MessageDlg(
                ItemUpdateText("CatModule", "ItemPriceThresholdViolated",
                               "The item price entered is greater than the price threshold set in the Wemble. Are "
                               "you sure you want to continue?"),
                TMsgDlgType::mtWarning, mbYesNo);
            if (answer != mrYes) {
                // After a No the price field gets the focus and the save is given up.
                Focus(PriceEdit);
                return false;
            }
        }
    }
    return true;
}

// Copies the controls into the record. The label commands call it too, without CheckBeforeSave, so
// it must cope with bad input: a list without a choice or a number that cannot be read leaves the
// stored value as it is.
void TItemInformationForm::StoreItemElements()
{
    TItemRecord& item = GetItemRecord();
    SelectTypedEntry(ItemClassCombo);
    SelectTypedEntry(LocationCombo);
    SelectTypedEntry(ShelfLocationCombo);
    SelectTypedEntry(CollectionCodeCombo);
    item.SetBarcode(Trimmed(BarcodeEdit->GetText()));
    const int32_t itemClass = SelectedNumber(ItemClassCombo, itemClassCodes_, -1);
    if (itemClass >= 0) item.SetItemClass(itemClass);
    item.SetItemURL(URLEdit->GetText());
    const int32_t location = SelectedNumber(LocationCombo, locationNumbers_, -1);
    if (location >= 0) item.SetLocation(location);
    const int32_t shelf = SelectedNumber(ShelfLocationCombo, shelfNumbers_, -1);
    if (shelf >= 0) item.SetShelfLocation(ShelfLocationCombo->GetEnabled() ? shelf : item.GetLocation());
    // The date is kept only if the item stands away from its location and the box is ticked; 0
    // removes it.
    const bool until = location >= 0 && shelf >= 0 && location != shelf && ShelvingUntilCheckBox->GetChecked();
    item.SetShelvingLocationUntil(until ? ShelvingUntilPicker->GetDate() : 0);
    try {
        // "0" becomes 1; text that is no number throws, and the old count stays.
        item.SetPieceCount(std::clamp(std::stoi(PiecesEdit->GetText()), 1, 9999));
    } catch (const std::exception&) {
    }
    try {
        const std::string price = Trimmed(PriceEdit->GetText());
        item.SetPrice(TDecimalAmount::Parse(price.empty() ? "0" : price).Rescaled(2));
    } catch (const std::exception&) {
        // CheckBeforeSave refused such a price
    }
    item.SetCirculatesPieces(CirculatePiecesCheckBox->GetChecked());
    item.SetMasked(MaskedCheckBox->GetChecked());
    const std::string copy = CopyEdit->GetText();
    // Tested again because the label commands come here unchecked. Blank or not numeric gives 0,
    // no copy number.
    item.SetCopyNumber(copy.empty() || !AllDigits(copy) ? 0 : static_cast<int32_t>(std::stol(copy)));
    // A call number that the mode does not use is not written, so the stored one is kept.
    if (callNumberMode_ != 0) item.SetCallNumber(CallNumberEdit->GetText());
    if (callNumberMode_ == 2) item.SetSecondCallNumber(SecondCallNumberEdit->GetText());
    StoreUnits();
    StoreAcquisitions();
    try {
        // Clamped to 65535, the largest value of 16 bits.
        item.SetLoanPeriod(std::clamp(std::stoi(LoanPeriodEdit->GetText()), 0, 65535));
    } catch (const std::exception&) {
    }
    // The flags go in as they are, so letters after the first three are kept.
    item.SetFlags(ItemFlagString(item.GetFlags(), AllowRequestCheckBox->GetChecked(), UseLoanPeriodRadio->GetChecked()));
    if (NonParamCheckBox->GetChecked() && NonParamCombo->GetItemIndex() >= 0)
        item.SetNonParamShelfLocation(nonParamNumbers_[NonParamCombo->GetItemIndex()]);
    else item.ClearNonParamShelfLocation();
    item.SetEPNNumber(EPNEdit->GetText());
    item.SetAccessionNumber(AccessionEdit->GetText());
    // No selection is index -1, which is stored as 0, the first entry.
    item.SetBarcodeType(std::max(0, BarcodeTypeCombo->GetItemIndex()));
    item.SetLamination(std::max(0, LaminationCombo->GetItemIndex()));
    item.SetOtherAccessionNumber(AVAccessionEdit->GetText());
    item.SetFloats(FloatsCheckBox->GetChecked());
    // The blank entry and no selection both give 0, and both remove the code.
    const int32_t collection = SelectedNumber(CollectionCodeCombo, collectionCodes_, 0);
    if (collection != 0) item.SetCollectionCode(collection);
    else item.ClearCollectionCode();
    item.SetSource(SourceEdit->GetText());
}

void TItemInformationForm::ShowMultipleItemsPanel(bool show)
{
    // Repeated calls with the same value do nothing, so a panel already shown keeps its state.
    if (show == multiplePanelShown_) return;
    multiplePanelShown_ = show;
    if (show) {
        // A control for which the user has no permission can stay hidden even here, so other
        // methods ask whether it is visible and do not go by multiplePanelShown_.
        ShowControlIfPermitted(MultipleItemsPanel);
        ShowControlIfPermitted(CreateMultipleCheckBox);
        ShowControlIfPermitted(CreatingRecordLabel);
    } else {
        MultipleItemsPanel->SetVisible(false);
        CreateMultipleCheckBox->SetVisible(false);
        CreatingRecordLabel->SetVisible(false);
    }
}

// Gives the record that StartNextItem made its own copy number and barcode. It returns false,
// after a message, when there is no next barcode; the items already saved stay saved.
bool TItemInformationForm::PrepareNextCopy()
{
    TItemRecord& item = GetItemRecord();
    if (IncrementCopyCheckBox->GetChecked()) item.SetCopyNumber(item.GetCopyNumber() + 1);
    if (!IncrementBarcodeCheckBox->GetChecked()) {
        // Without counting up the barcode is emptied, so the one just saved is not sent a second
        // time.
        item.SetBarcode("");
        return true;
    }
    const auto tooLarge = [] {
        ErrorBox(FormText("DunqGeneratedBarcodeTooLarge",
                          "The barcode generated exceeds the maximum valid size based on the starting point "
                          "provided. Only items with valid barcodes were saved to the database."));
        return false;
    };
    // Where barcodes are checked, the next one has to come from the validator, since adding one to
    // the digits would not give a valid barcode.
    const bool checked = ReadInteger(Connection, kPatronEditorKind, 0) == 1 ||
                         parameter_flags::ReadFlag(Connection, kCodabarValidation);
    if (!checked) {
        // Starting from fifty nines, the result has 51 digits and is refused here.
        const std::string next = IncrementBarcodeText(item.GetBarcode());
        if (next.empty() || next.size() > static_cast<std::size_t>(kMaxBarcodeLength)) return tooLarge();
        item.SetBarcode(next);
        return true;
    }
    try {
        item.SetBarcode(TItemPatronBarcodeValidator::GetNextBarcode(item.GetBarcode()));
    } catch (const EBarcodeTooLarge&) {
        return tooLarge();
    }
    return true;
}

// Saves and reports success by the manager's state, not by the absence of an exception: the save
// worked if the record is open afterwards. An error is collected in the messages for the caller to
// show.
bool TItemInformationForm::SaveTransition()
{
    try {
        Manager().SaveRecord();
    } catch (const std::exception& error) {
        if (messages_) messages_->AddMessage(error.what());
    }
    return GetState() == rsOpen;
}

bool TItemInformationForm::StartNextItem()
{
    // A new blank item from the server's defaults takes the current item's
    // values and keeps its own id.
    TPartialPtr<TItemRecord> current = GetItemRecord().Copy();
    // The message list is carried over, unlike in NewManager, so that what the earlier saves
    // reported is still shown at the end.
    auto messages = messages_;
    manager_.reset();
    manager_ = std::make_unique<TRecordManager>(Connection ? SearchConnectionOf(*Connection) : ISearchConnectionPtr(),
                                                MakePartial<TItemRecord>(), messages);
    manager_->NewRecord();
    if (manager_->GetState() != rsNew) return false;
    TItemRecord& fresh = GetItemRecord();
    // Assign overwrites the id with that of the saved item, so the new one is noted before and put
    // back after. A negative id becomes 0.
    const int32_t freshId = fresh.GetItemID();
    fresh.Assign(current.get());
    fresh.SetItemID(freshId < 0 ? 0 : freshId);
    return true;
}

void TItemInformationForm::SaveItem()
{
    // Switched off first, so that Save cannot be pressed again while a question is open.
    SaveBtn->SetEnabled(false);
    if (!CheckBeforeSave()) {
        SaveBtn->SetEnabled(editing_);
        return;
    }
    // The notes are stored separately below, because StoreItemElements covers only the elements,
    // units and acquisitions.
    StoreItemElements();
    TItemRecord& item = GetItemRecord();
    item.SetStaffNote(StaffNotesMemo->GetText());
    item.SetPublicNote(PublicNotesMemo->GetText());
    item.SetCheckOutAlert(CheckOutAlertMemo->GetText());
    item.SetCheckInAlert(CheckInAlertMemo->GetText());
    // The two ways of making several items save by themselves and decide whether the window stays.
    if (CreateMultipleCheckBox->GetVisible() && CreateMultipleCheckBox->GetChecked()) {
        if (SaveCopiesRadio->GetChecked()) SaveCopies();
        else SaveAndRepeat();
        return;
    }
    item.SetSingleItemSave(true);
    if (SaveTransition()) {
        // The record is asked for again, since saving can have replaced it along with its new id.
        const int32_t id = GetItemRecord().GetItemID();
        // Only a real id is announced; the server's reasons stay in Messages.
        if (id > 0) {
            if (OnItemSaved) OnItemSaved(this, id);
            if (OnItemChanged) OnItemChanged(this, id);
        }
        if (messages_) messages_->ShowIfNotEmpty();
        // The window goes through Release, so the question in CanClose is not asked.
        Release();
        return;
    }
    // The save failed: the window shows the record as it now stands, together with the reasons.
    UpdateDisplay();
}

// Saves the item and then its further copies, one by one. With 3 copies, copy number 1 and barcode
// "100", it stores 1/"100", 2/"101" and 3/"102". It ends early on a failed save, on Cancel or when
// the barcodes run out; what was saved until then stays.
void TItemInformationForm::SaveCopies()
{
    int count = 0;
    try {
        count = std::stoi(CopiesCountEdit->GetText());
    } catch (const std::exception&) {
    }
    auto* status = Create<TItemCreationStatusForm>(&Application());
    status->SetConnection(Connection);
    status->Show();
    bool saved = true;
    bool prepared = true;
    for (int i = 0; saved && i < count && prepared;) {
        status->SetRecordNumber(i);
        saved = SaveTransition();
        ++i;
        if (!saved) {
            status->ShowSaveError();
            break;
        }
        // Lets the waiting clicks through; otherwise Cancel in the progress window would not be
        // noticed before the end.
        pumpMessages();
        if (status->Cancelled()) break;
        // A next item is made only if one is still wanted, so nothing is left over after the last
        // copy.
        if (i < count) {
            if (!StartNextItem()) {
                saved = false;
                status->ShowSaveError();
                break;
            }
            prepared = PrepareNextCopy();
        }
    }
    // After a failed save the window stays open with the item that could not be stored, and the
    // progress window is shown again on top. In the other cases both windows go.
    if (!saved && prepared) {
        UpdateDisplay();
        status->Show();
        return;
    }
    status->Close();
    if (messages_) messages_->ShowIfNotEmpty();
    Release();
}

// Saves one item and leaves the next one ready in the window, for the user to change and save in
// turn. The caption counts the items saved in a row; a failed save starts the count again.
void TItemInformationForm::SaveAndRepeat()
{
    if (SaveTransition()) {
        ++creationCounter_;
        CreatingRecordLabel->SetCaption(FormText("CreatingRecord", "Creating Record") + " " +
                                        std::to_string(creationCounter_));
        if (StartNextItem()) PrepareNextCopy();
    } else {
        creationCounter_ = 0;
        CreatingRecordLabel->SetCaption("");
    }
    UpdateDisplay();
}

void TItemInformationForm::EditItem()
{
    if (!Connection) return;
    EditBtn->SetEnabled(false);
    // Someone who may not edit at these locations can still have the right to edit statuses
    // anywhere; that right alone leads to the status-only mode.
    const bool anywhere = !IsPermissionDenied("itemInformation.allowStatusEditAnyLocation");
    const bool accessible = LocationsAccessible();
    if (accessible || anywhere) {
        manager_->LockRecord();
        // Worked out after the lock, and true only if the lock was got. UpdateDisplay needs it,
        // since it decides which fields can be used.
        statusOnly_ = anywhere && !accessible && GetState() == rsLocked;
        UpdateDisplay();
        // The other tabs are switched off in this mode, so the one that works is brought to the
        // front.
        if (statusOnly_) ItemPageControl->SetActivePage(StatusTabSheet);
        else if (BarcodeEdit->GetEnabled() && ItemPageControl->GetActivePage() == ItemElementsTabSheet)
            Focus(BarcodeEdit);
        return;
    }
    EditBtn->SetEnabled(!editing_);
    RefuseWrongLocation();
}

bool TItemInformationForm::LocationsAccessible()
{
    if (!Connection) return false;
    TItemRecord& item = GetItemRecord();
    // Asks about both the location and the shelf location, as the record has them and not as the
    // controls show them.
    return TConsortiumLocationManager(Connection).AreLocationsAccessible(item.GetLocation(), item.GetShelfLocation());
}

// Only picks the wording of the question in DeleteItem. If the parent cannot be fetched the answer
// is no, and the ordinary question is asked.
bool TItemInformationForm::IsLastItem()
{
    TPartialPtr<TXarRecord> parent = FetchParentRecord();
    auto* opac = dynamic_cast<IOPACRecord*>(parent.get());
    if (!opac) return false;
    if (opac->GetItemCount() > 0) return opac->GetItemCount() == 1;
    return opac->GetHoldingsCount() > 0 && opac->GetHoldingsItemCount(1) == 1;
}

void TItemInformationForm::DeleteItem()
{
    if (!Connection) return;
    // Asked before anything else, so the user does not confirm a deletion that would then be
    // refused.
    if (!LocationsAccessible()) {
        RefuseWrongLocation();
        return;
    }
    DeleteBtn->SetEnabled(false);
    const std::string question =
        IsLastItem() ? FormText("ConfirmLastItemDelete",
                                "This is the last item record associated with the corresponding parent record.\r\n"
                                " Are you sure you want to delete this item record from the database?")
                     : FormText("ConfirmDelete",
                                "This record will be deleted from the database!\r\n"
                                "Are you sure you want to delete this record?");
    std::string reason;
    // The reason is asked only after a Yes, and giving up there also gives up the deletion.
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes &&
        TDeletionReasonHandler::AskDeletionReason(kItemDeleteKind, reason)) {
        if (!reason.empty()) GetItemRecord().SetDeletionReason(reason);
        try {
            manager_->DeleteRecord();
        } catch (const std::exception& error) {
            if (messages_) messages_->AddMessage(error.what());
        }
        // Serves both outcomes: a closed record closes the window, otherwise the item is shown
        // again with the messages.
        UpdateDisplay();
        return;
    }
    DeleteBtn->SetEnabled(!editing_ || GetState() != rsNew);
}

void TItemInformationForm::RefreshItem()
{
    // The id is read first, because ViewItem replaces the manager and its record. The nulls keep
    // the parent records already loaded; only the item is read again.
    const std::string id = std::to_string(GetItemRecord().GetItemID());
    ViewItem(id, "128", nullptr, nullptr);
}

void TItemInformationForm::CloseBtnClick() { Close(); }

// Asks before unsaved work is lost, which can be the case only with a new or a locked record. On a
// Yes the lock is given back here, and ReleaseLock in OnClose then finds nothing to do.
bool TItemInformationForm::CanClose()
{
    const int state = GetState();
    if (state != rsNew && state != rsLocked) return true;
    if (MessageDlg(FormText("ConfirmClose", "Do you wish to quit without saving your changes?"),
                   TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return false;
    if (state == rsLocked) {
        ReleaseLock();
        statusOnly_ = false;
    }
    return true;
}

// The new status belongs to the record only after OK; on Cancel the unique_ptr deletes it. It
// starts with the location of the connection. The server hears of it when the item is saved.
void TItemInformationForm::AddStatusClick()
{
    if (!Connection) return;
    auto status = std::make_unique<TItemSpecialStatus>();
    status->SetLocation(Connection->GetCirculationParameters().GetLocation());
    if (RunStatusDialog(Connection, GetItemRecord().GetLocation(), status.get(), true)) {
        GetItemRecord().AddStatus(std::move(status));
        ShowStatuses();
    }
}

void TItemInformationForm::ModifyStatusClick()
{
    const int row = StatusList->GetItemIndex();
    // Tested here again although the button may be off, because a double click on the list comes
    // straight to this method.
    if (!Connection || !editing_ || row < 0) return;
    auto* status = dynamic_cast<TItemSpecialStatus*>(GetItemRecord().GetStatus(row + 1));
    if (!status || status->GetCode() == kNoStatusEditCode) return;
    // The dialog changes the record's own status, so after OK only the list has to be drawn again.
    if (RunStatusDialog(Connection, GetItemRecord().GetLocation(), status, false)) ShowStatuses();
}

void TItemInformationForm::DeleteStatusClick()
{
    const int row = StatusList->GetItemIndex();
    if (row < 0 || !editing_) return;
    if (MessageDlg(FormText("DeleteStatus", "Delete this Status?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // The record counts statuses from 1 and the list from 0. The list is built again afterwards,
    // because the rows below have moved up.
    GetItemRecord().DeleteStatus(row + 1);
    ShowStatuses();
}

void TItemInformationForm::MaskedClick()
{
    // While editing, the box is just another field that StoreItemElements writes. Only outside
    // editing does a click change the item on the server at once.
    if (editing_ || !Connection || !manager_) return;
    TItemRecord& item = GetItemRecord();
    const bool wanted = MaskedCheckBox->GetChecked();
    // Putting the box back by code can lead here again; the values are then equal and the call
    // ends.
    if (wanted == item.IsMasked()) return;
    if (!LocationsAccessible()) {
        MaskedCheckBox->SetChecked(item.IsMasked());
        RefuseWrongLocation();
        return;
    }
    item.SetMasked(wanted);
    try {
        manager_->MaskRecord(wanted);
    } catch (const std::exception& error) {
        if (messages_) messages_->AddMessage(error.what());
    }
    // The box shows what the record says after the call, so a refusal by the server does not leave
    // a wrong tick.
    MaskedCheckBox->SetChecked(GetItemRecord().IsMasked());
    if (messages_) messages_->ShowIfNotEmpty();
}

void TItemInformationForm::OpenItemURL()
{
    // Works on the text in the field, whether it has been saved or not.
    const std::string url = Trimmed(URLEdit->GetText());
    if (url.empty()) {
        ErrorBox(FormText("ItemURLNotAvailable", "No item URL has been specified."));
        return;
    }
    // Only web, file-transfer and mail addresses are handed to the shell.
    if (!IsOpenableItemURL(url)) {
        ErrorBox(FormText("ItemURLNotOpenable", "Only http, https, ftp and mailto addresses can be opened."));
        return;
    }
    GetItemWindowLinks().OpenURL(url);
}

// Menus.

void TItemInformationForm::UpdateMenus()
{
    // With flag 185 on, all entries handled here go off or out of sight.
    const bool patronFormat = parameter_flags::ReadFlag(Connection, 185);
    const bool out = manager_ && IsOut();
    const bool requested = manager_ && IsRequested();
    bool bookable = false;
    // Bookings depend on the item's class: only one whose Booking is 2 can be booked.
    if (manager_ && itemClasses_) bookable = itemClasses_->FindByCode(GetItemRecord().GetItemClass()).Booking == 2;
    const bool stacks = Connection && Connection->GetGeneralParameters().IsStackRequestEnabled();
    // The same rules go over both menus; an entry that one of them lacks is passed over, because
    // FindMenuItem gives null.
    for (bool popup : {false, true}) {
        const auto enable = [&](const char* caption, bool enabled) {
            if (TMenuItem* item = FindMenuItem(caption, popup)) item->SetEnabled(enabled);
        };
        enable("Requesting Patron", !patronFormat && requested);
        for (const char* caption : {"Patron Activity", "Renew...", "Check In..."}) enable(caption, !patronFormat && out);
        enable("Check Out...", !patronFormat && !out);
        for (const char* caption : {"Item Requests", "Bib Requests", "Audit Trail...", "Transaction Log..."})
            enable(caption, !patronFormat);
        enable("Item Bookings", !patronFormat && bookable);
    }
    if (TMenuItem* asr = FindMenuItem("View ASR Events...", true)) asr->SetVisible(!patronFormat && stacks);
}

// Carries out a menu entry by its caption without ampersands, the same for both menus. A name that
// matches nothing does nothing, so the names here must follow kItemMenuEntries.
void TItemInformationForm::RunMenuCommand(const std::string& name)
{
    IItemWindowLinks& links = GetItemWindowLinks();
    TItemRecord& item = GetItemRecord();
    const std::string barcode = item.GetBarcode();
    const auto confirmClear = [] {
        return MessageDlg(FormText("ConfirmLabelFileDelete", "Do you really want to clear the label file?"),
                          TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    };
    if (name == "Append/Print Spine Label") {
        // Puts what is typed on the screen into the record first, so the label shows it even
        // before it is saved. The property label does the same.
        StoreItemElements();
        links.ShowSpineLabel(Connection, item, bibRecord_.get());
    } else if (name == "Clear Label File") {
        if (confirmClear()) links.ClearSpineLabelFile();
    } else if (name == "Append/Print Property Label") {
        StoreItemElements();
        links.ShowPropertyLabel(Connection, item, bibRecord_.get());
    } else if (name == "Clear Property Labels") {
        if (confirmClear()) links.ClearPropertyLabelFile();
    } else if (name == "Patron Activity") links.ShowPatronActivity(Connection, item.GetItemID());
    else if (name == "Requesting Patron") links.ShowRequestingPatron(Connection, item.GetRequestingPatronID());
    else if (name == "Check Out...") links.CheckOut(Connection, barcode);
    else if (name == "Check In...") links.CheckIn(Connection, barcode);
    else if (name == "Renew...") links.Renew(Connection, barcode);
    else if (name == "Item Requests") links.ShowItemRequests(Connection, barcode);
    else if (name == "Bib Requests") links.ShowBibRequests(Connection, item.GetBibRecordID());
    else if (name == "Audit Trail...") links.ShowAuditTrail(Connection, barcode);
    else if (name == "Transaction Log...") links.ShowTransactionLog(Connection, barcode);
    else if (name == "Item Bookings") links.ShowBookings(Connection, barcode);
    else if (name == "View ASR Events...") {
        // False means that there was nothing to show, and the user is told so.
        if (!links.ShowASREvents(Connection, item.GetItemID()))
            MessageDlg(FormText("NoEventsToView", "Sorry, there are no events to view"), TMsgDlgType::mtInformation,
                       mbOK);
    } else if (name == "Parent Record") {
        if (item.GetParentRecordType() == kHoldingsType) links.ShowHoldingsRecord(Connection, item.GetParentRecordID());
        else links.ShowTitle(Connection, item.GetBibRecordID(), true);
    } else if (name == "Bibliographic Record") links.ShowTitle(Connection, item.GetBibRecordID(), false);
    else if (name == "More Notes") {
        // Needs the title's record, and without it does nothing.
        if (bibRecord_) links.ShowMoreNotes(Connection, *bibRecord_, editing_, item.GetItemID());
    } else if (name == "Print") DoOutput(cmPrint);
    else if (name == "Save") DoOutput(cmSave);
    else if (name == "E-mail") DoOutput(cmEmail);
}

bool TItemInformationForm::CanOutput() { return manager_ != nullptr; }

void TItemInformationForm::DoOutput(int command)
{
    if (!manager_) return;
    GetItemWindowLinks().Output(command, Connection, GetItemRecord(), bibRecord_.get());
}

void TItemInformationForm::LanguageChanged()
{
    // The captions in the grid come from the view, so only the grid is built again.
    if (manager_) ShowBibliographicInformation();
}

void TItemInformationForm::ConnectionChanged()
{
    if (Connection) {
        // The lists belong to a connection, so they are marked as unfilled and read from the new
        // one.
        listsFilled_ = false;
        FillLists();
    }
}

// --- Units ------------------------------------------------------------------

bool TItemInformationForm::HoldingsHas853()
{
    // Field 853 of a MARC holdings record holds captions and pattern. Without one there is nothing
    // to arrange enumeration and chronology by, so that kind of units is not offered.
    if (!manager_ || GetItemRecord().GetParentRecordType() != kHoldingsType) return false;
    LoadHoldingsRecord();
    return holdingsRecord_ && holdingsRecord_->FindTag(853, 0) != nullptr;
}

// Builds the text of the units from the enumeration and chronology in the item. The record may be
// null, and without a connection the formatter gets an empty link.
std::string TItemInformationForm::FormattedUnits(const TMARCRec* record)
{
    std::string text;
    TItemUnitsFormatter(&GetItemRecord(), Connection ? SearchConnectionOf(*Connection) : nullptr, record)
        .GetUnitsText(text);
    return text;
}

// Formatted text is made from other values, so it can be read but not typed over; the grey shows
// it. formattedUnits_ tells EnableUnitsActions to leave the field alone.
void TItemInformationForm::SetUnitsDisplay(bool formatted, bool enabled)
{
    formattedUnits_ = formatted;
    UnitsEdit->SetEnabled(enabled);
    UnitsEdit->SetReadOnly(formatted);
    UnitsEdit->SetColor(formatted ? clBtnFace : clDefault);
}

void TItemInformationForm::ShowUnits()
{
    TItemRecord& item = GetItemRecord();
    // Setting a radio button can run its click handler, which would write to the record; the flag
    // makes UnitsRadioClick return at once while the item is only being shown.
    showingUnits_ = true;
    switch (item.GetUnitsType()) {
    case 1:
        UnitsEnumRadio->SetChecked(true);
        UnitsEdit->SetText(FormattedUnits(item.GetParentRecordType() == kHoldingsType ? holdingsRecord_.get()
                                                                                      : bibRecord_.get()));
        SetUnitsDisplay(true, true);
        break;
    case 2:
        UnitsFreeTextRadio->SetChecked(true);
        UnitsEdit->SetText(item.GetUnits());
        SetUnitsDisplay(false, ItemElementsEnabled());
        break;
    // Any type other than 1 and 2 shows as no units.
    default:
        UnitsNoneRadio->SetChecked(true);
        UnitsEdit->SetText("");
        SetUnitsDisplay(false, false);
        break;
    }
    showingUnits_ = false;
    EnableUnitsActions();
}

// Runs when the user picks a kind of units, and writes the kind to the record at once. The text
// for free units comes from the record, so anything typed but not yet stored is lost by switching
// away and back.
void TItemInformationForm::UnitsRadioClick(int type)
{
    if (showingUnits_ || !manager_) return;
    TItemRecord& item = GetItemRecord();
    switch (type) {
    case 2:
        item.SetUnitsType(2);
        UnitsEdit->SetText(item.GetUnits());
        SetUnitsDisplay(false, ItemElementsEnabled());
        break;
    case 1: {
        item.SetUnitsType(1);
        const int32_t parent = item.GetParentRecordType();
        const TMARCRec* record =
            parent == kBibType ? bibRecord_.get() : parent == kHoldingsType ? holdingsRecord_.get() : nullptr;
        UnitsEdit->SetText(FormattedUnits(record));
        SetUnitsDisplay(true, true);
        break;
    }
    default:
        item.SetUnitsType(0);
        UnitsEdit->SetText("");
        SetUnitsDisplay(false, false);
        break;
    }
    EnableUnitsActions();
}

void TItemInformationForm::EnableUnitsActions()
{
    const bool elements = ItemElementsEnabled();
    // Enumeration can be chosen and edited only under a holdings record with a pattern; Edit also
    // needs that kind to be selected.
    const bool patterned = elements && HoldingsHas853();
    UnitsEnumRadio->SetEnabled(patterned);
    UnitsEditBtn->SetEnabled(patterned && UnitsEnumRadio->GetChecked());
    UnitsEditTextBtn->SetEnabled(elements);
    // Formatted text stays enabled, so it can be selected and read although it cannot be changed.
    if (!formattedUnits_) UnitsEdit->SetEnabled(elements && UnitsFreeTextRadio->GetChecked());
}

// Turns what is shown, even a formatted text, into free text that can be edited.
void TItemInformationForm::EditUnitsText()
{
    if (!manager_ || !ItemElementsEnabled()) return;
    // Taken before the kind changes, and put back at the end.
    const std::string text = UnitsEdit->GetText();
    // Without the flag the click handler would replace the text with the units stored in the
    // record.
    showingUnits_ = true;
    UnitsFreeTextRadio->SetChecked(true);
    showingUnits_ = false;
    GetItemRecord().SetUnitsType(2);
    SetUnitsDisplay(false, true);
    UnitsEdit->SetText(text);
    EnableUnitsActions();
}

void TItemInformationForm::EditUnitsClick()
{
    if (!manager_) return;
    auto* editor = Create<TItemUnitsEditor>(this);
    LoadHoldingsRecord();
    if (!holdingsRecord_) {
        delete editor;
        return;
    }
    TItemRecord& item = GetItemRecord();
    // The holdings record goes in before the pattern is picked, because the link refers to a
    // pattern in that record.
    editor->SetHoldingsRecord(holdingsRecord_.get());
    editor->SelectPatternByLink(item.GetPatternLink());
    editor->SetAdd863(item.AddsHoldings863());
    editor->SetEnumerationValues(item.GetEnumerationValues());
    editor->SetEnumerationValues2(item.GetEnumerationValues2());
    editor->SetChronologyValues(item.GetChronologyValues());
    editor->SetChronologyValues2(item.GetChronologyValues2());
    if (editor->ShowModal() == mrOk) {
        item.SetPatternLink(editor->GetPatternLink());
        item.AddHoldings863 = editor->GetAdd863();
        // The choice is kept as tag 200 as well: present with 1 for yes, removed for no.
        if (editor->GetAdd863()) item.WriteTag(200, ElementValue(1));
        else
            item.RemoveTag(200);
        // An empty list from the editor leaves the item's old values in place; this goes for all
        // four.
        if (auto values = editor->GetEnumerationValues(); !values.empty()) item.SetEnumerationValues(values);
        if (auto values = editor->GetEnumerationValues2(); !values.empty()) item.SetEnumerationValues2(values);
        if (auto values = editor->GetChronologyValues(); !values.empty()) item.SetChronologyValues(values);
        if (auto values = editor->GetChronologyValues2(); !values.empty()) item.SetChronologyValues2(values);
        UnitsEdit->SetText(FormattedUnits(nullptr));
    }
    delete editor;
}

// Writes the text only when free text is selected. For enumeration the values are already in the
// record, put there by EditUnitsClick, so just the type is set.
void TItemInformationForm::StoreUnits()
{
    TItemRecord& item = GetItemRecord();
    if (UnitsFreeTextRadio->GetChecked()) {
        item.SetUnits(UnitsEdit->GetText());
        item.SetUnitsType(2);
    } else if (UnitsEnumRadio->GetChecked()) {
        item.SetUnitsType(1);
    } else {
        item.SetUnitsType(0);
    }
}

// --- Barcode History ----------------------------------------------------------

void TItemInformationForm::BuildBarcodeHistory()
{
    BarcodeHistoryTabSheet = NewSheet(this, ItemPageControl, "BarcodeHistoryTabSheet", "Barcode History");
    BarcodeHistoryTree = new TStringTree(this);
    BarcodeHistoryTree->SetName("BarcodeHistoryTree");
    BarcodeHistoryTree->AddColumn("Old Barcode", 160);
    BarcodeHistoryTree->AddColumn("First Used Date", 170);
    BarcodeHistoryTree->AddColumn("Last Used Date", 170);
    BarcodeHistoryTree->SetHeaderVisible(true);
    BarcodeHistoryTree->SetRowSelect(true);
    BarcodeHistoryTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        // A node carries only its position in oldBarcodes_. The range is tested because
        // ShowBarcodeHistory changes the vector before it clears the tree, and an old node could
        // be drawn in between.
        const auto index = static_cast<std::size_t>(std::any_cast<int>(node->Data));
        if (index >= oldBarcodes_.size()) return;
        IOldItemBarcode& entry = *oldBarcodes_[index];
        if (column == 0) text = entry.GetBarcode();
        else
            text = FormatDateTime("ddddd tt", column == 1 ? entry.GetFirstUsedDate() : entry.GetLastUsedDate());
    };
    BarcodeHistoryTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        IOldItemBarcode& x = *oldBarcodes_[static_cast<std::size_t>(std::any_cast<int>(a->Data))];
        IOldItemBarcode& y = *oldBarcodes_[static_cast<std::size_t>(std::any_cast<int>(b->Data))];
        if (column == 0) {
            std::string left = x.GetBarcode(), right = y.GetBarcode();
            // Letters are compared in lower case, so "a1" and "A1" count as equal. The cast to
            // unsigned char is needed because std::tolower is undefined for negative values.
            for (std::string* text : {&left, &right})
                for (char& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return left < right ? -1 : left > right ? 1 : 0;
        }
        // Columns 1 and 2 compare the dates themselves and not their text, which would sort by day
        // or month.
        const TDateTime left = column == 1 ? x.GetFirstUsedDate() : x.GetLastUsedDate();
        const TDateTime right = column == 1 ? y.GetFirstUsedDate() : y.GetLastUsedDate();
        return left < right ? -1 : left > right ? 1 : 0;
    };
    BarcodeHistoryTree->OnHeaderClick = [this](TObject*, int column) { BarcodeHistoryHeaderClick(column); };
    BarcodeHistoryTabSheet->SetColumnLayout().Add(BarcodeHistoryTree, 1);
}

void TItemInformationForm::ShowBarcodeHistory()
{
    // The tab shows only for an item that has had other barcodes. The list is filled before the
    // tree, because the tree asks for its texts by index.
    oldBarcodes_.clear();
    for (const auto& entry : GetItemRecord().GetOldBarcodes()) oldBarcodes_.push_back(entry);
    BarcodeHistoryTabSheet->SetTabVisible(!oldBarcodes_.empty());
    BarcodeHistoryTree->Clear();
    // The index has to be an int: the handlers take it out with any_cast<int>, which throws for
    // any other type.
    for (int i = 0; i < static_cast<int>(oldBarcodes_.size()); ++i) BarcodeHistoryTree->AddChild(nullptr, i);
}

void TItemInformationForm::BarcodeHistoryHeaderClick(int column)
{
    // Each click on a column reverses its direction.
    historyDescending_ = column == historySortColumn_ ? !historyDescending_ : false;
    // Set after the direction is worked out, since that needs the column clicked before. Two
    // clicks on a new column sort it up and then down; a click on another column starts upwards
    // again.
    historySortColumn_ = column;
    BarcodeHistoryTree->SortTree(column, historyDescending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

// --- Acquisitions -------------------------------------------------------------

namespace {

// An amount as "<value> <code>" with the workstation's decimal separator.
std::string AmountText(const TCurrencyUnit& amount)
{
    std::string text = amount.GetValue().ToString();
    const char separator = FormatSettings().DecimalSeparator;
    for (char& c : text)
        if (c == '.') c = separator;
    return text + " " + amount.GetCurrencyCode();
}

// A null amount empties the label. The currency list is optional; it gets the amount's own
// currency as its one entry, or none at all.
void ShowAmount(TLabel* label, TComboBox* currency, const std::unique_ptr<TCurrencyUnit>& amount)
{
    label->SetCaption(amount ? AmountText(*amount) : "");
    if (!currency) return;
    currency->GetItems().Clear();
    if (amount) currency->GetItems().Add(amount->GetCurrencyCode());
    currency->SetItemIndex(amount ? 0 : -1);
}

}  // namespace

void TItemInformationForm::BuildAcquisitions()
{
    AcquisitionsTabSheet = NewSheet(this, ItemPageControl, "AcquisitionsTabSheet", "Acquisitions");
    PurchaseOrderIdEdit = NewEdit(this, "PurchaseOrderIdEdit");
    POLineNumberEdit = NewEdit(this, "POLineNumberEdit");
    UseDateCheckBox = NewCheck(this, "UseDateCheckBox", "Use Date:");
    ReceiptDatePicker = new TDateTimePicker(this);
    ReceiptDatePicker->SetName("ReceiptDatePicker");
    InvoiceNumberEdit = NewEdit(this, "InvoiceNumberEdit");
    VendorLabel = NewLabel(this, "VendorLabel", "");
    InvoiceCurrencyCombo = NewCombo(this, "InvoiceCurrencyCombo", TComboBoxStyle::csDropDownList);
    InvoiceCurrencyCombo->SetEnabled(false);
    InvoiceUnitPriceLabel = NewLabel(this, "InvoiceUnitPriceLabel", "");
    InvoiceUnitDiscountLabel = NewLabel(this, "InvoiceUnitDiscountLabel", "");
    InvoiceUnitFeeLabel = NewLabel(this, "InvoiceUnitFeeLabel", "");
    InvoiceFeesTree = new TStringTree(this);
    InvoiceFeesTree->SetName("InvoiceFeesTree");
    InvoiceFeesTree->AddColumn("Fee", 160);
    InvoiceFeesTree->AddColumn("Amount", 120);
    InvoiceFeesTree->SetHeaderVisible(true);
    InvoiceFeesTree->SetMinSize(0, 70);
    InvoiceFeesTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const auto index = static_cast<std::size_t>(std::any_cast<int>(node->Data));
        // The texts are made in ShowAcquisitions and kept, because the tree asks for them whenever
        // it draws.
        if (index < feeTexts_.size()) text = column == 0 ? feeTexts_[index].first : feeTexts_[index].second;
    };
    ReaderSuggestionStatusLabel = NewLabel(this, "ReaderSuggestionStatusLabel", "");
    RecommendationReasonMemo = NewMemo(this, "RecommendationReasonMemo");
    RecommendationReasonMemo->SetReadOnly(true);
    AdditionalRemarksMemo = NewMemo(this, "AdditionalRemarksMemo");
    AdditionalRemarksMemo->SetReadOnly(true);
    DepreciationRateLabel = NewLabel(this, "DepreciationRateLabel", "");
    MaximumDepreciationLabel = NewLabel(this, "MaximumDepreciationLabel", "");
    BindingCostLabel = NewLabel(this, "BindingCostLabel", "");
    LaminationCostLabel = NewLabel(this, "LaminationCostLabel", "");
    SurchargeLabel = NewLabel(this, "SurchargeLabel", "");
    OriginalPriceCheckBox = NewCheck(this, "OriginalPriceCheckBox", "Original Purchase Price:");
    OriginalPriceCurrencyCombo = NewCombo(this, "OriginalPriceCurrencyCombo", TComboBoxStyle::csDropDownList);
    OriginalPriceEdit = NewEdit(this, "OriginalPriceEdit");
    UseDateCheckBox->OnClick = [this](TObject*) { EnableAcquisitionsFields(); };
    OriginalPriceCheckBox->OnClick = [this](TObject*) { EnableAcquisitionsFields(); };

    auto& grid = AcquisitionsTabSheet->SetGridLayout();
    int row = 0;
    // Takes row by reference, so the ++row lines between the calls move on to the next line of the
    // grid.
    const auto add = [&](const std::string& caption, TControl* field, int column) {
        grid.Add(NewLabel(this, "", caption, field), row, column);
        grid.Add(field, row, column + 1);
    };
    add("Purchase Order Id:", PurchaseOrderIdEdit, 0);
    add("PO Line Number:", POLineNumberEdit, 2);
    ++row;
    grid.Add(UseDateCheckBox, row, 0);
    grid.Add(ReceiptDatePicker, row, 1);
    add("Invoice Number:", InvoiceNumberEdit, 2);
    ++row;
    add("Vendor:", VendorLabel, 0);
    add("Invoice Currency:", InvoiceCurrencyCombo, 2);
    ++row;
    add("Invoice Unit Price:", InvoiceUnitPriceLabel, 0);
    add("Invoice Unit Discount:", InvoiceUnitDiscountLabel, 2);
    ++row;
    add("Invoice Unit Fee:", InvoiceUnitFeeLabel, 0);
    add("Reader Suggestion Status:", ReaderSuggestionStatusLabel, 2);
    ++row;
    grid.Add(NewLabel(this, "", "Invoice Line Fee(s):", InvoiceFeesTree), row, 0);
    grid.Add(InvoiceFeesTree, row, 1, 1, 3);
    ++row;
    add("Reason For Recommendation:", RecommendationReasonMemo, 0);
    add("Additional Remarks:", AdditionalRemarksMemo, 2);
    ++row;
    add("Depreciation Rate (Per Year) :", DepreciationRateLabel, 0);
    add("Maximum Depreciation:", MaximumDepreciationLabel, 2);
    ++row;
    add("Binding Cost:", BindingCostLabel, 0);
    add("Lamination Cost:", LaminationCostLabel, 2);
    ++row;
    add("Surcharge:", SurchargeLabel, 0);
    ++row;
    grid.Add(OriginalPriceCheckBox, row, 0);
    grid.Add(OriginalPriceCurrencyCombo, row, 1);
    grid.Add(OriginalPriceEdit, row, 2);

    AcquisitionsPopup = new TPopupMenu(this);
    AcquisitionsPopup->SetName("AcquisitionsPopup");
    const auto entry = [this](const std::string& name, const std::string& caption) {
        auto* item = new TMenuItem(AcquisitionsPopup);
        item->SetName(name);
        item->SetCaption(caption);
        AcquisitionsPopup->GetItems()->Add(item);
        return item;
    };
    InvoiceMenuItem = entry("InvoiceMenuItem", "Invoice");
    InvoiceMenuItem->OnClick = [this](TObject*) { OpenAcquisitionsWindow(0); };
    PurchaseOrderMenuItem = entry("PurchaseOrderMenuItem", "Purchase Order");
    PurchaseOrderMenuItem->OnClick = [this](TObject*) { OpenAcquisitionsWindow(1); };
    VendorMenuItem = entry("VendorMenuItem", "Vendor");
    VendorMenuItem->OnClick = [this](TObject*) { OpenAcquisitionsWindow(2); };
    AcquisitionsPopup->OnPopup = [this](TObject*) {
        // Depends on the invoice number of the item shown at the time, so it is asked when the
        // menu opens.
        InvoiceMenuItem->SetEnabled(manager_ && !GetItemRecord().GetInvoiceNumber().empty());
    };
    // This tab has a menu of its own in place of the one that BuildMenus gives to the page
    // control.
    AcquisitionsTabSheet->SetPopupMenu(AcquisitionsPopup);
}

bool TItemInformationForm::HasAcquisitionsData()
{
    // Only an item that is being viewed needs this question; when editing, AcquisitionsTabWanted
    // shows the tab in any case.
    if (!manager_ || GetState() != rsOpen) return false;
    TItemRecord& item = GetItemRecord();
    // -1 stands for no line number. The two prices are pointers, and null means that there is
    // none.
    return !item.GetPurchaseOrderID().empty() || item.GetPOLineNumber() != -1 || item.HasReceiptDate() ||
           !item.GetInvoiceNumber().empty() || item.GetInvoiceUnitPrice() || item.GetOriginalPurchasePrice();
}

// Without the permission the tab stays hidden. Otherwise it shows while editing, so that data can
// be entered, and when viewing only if there is something in it.
bool TItemInformationForm::AcquisitionsTabWanted()
{
    if (!manager_ || IsPermissionDenied("itemInformation.acquisitionsTab")) return false;
    const int state = GetState();
    return state == rsNew || state == rsLocked || HasAcquisitionsData();
}

void TItemInformationForm::ShowAcquisitions()
{
    const bool visible = AcquisitionsTabWanted();
    AcquisitionsTabSheet->SetTabVisible(visible);
    // The controls can keep old values when the tab is hidden; StoreAcquisitions writes nothing in
    // that case.
    if (!visible) return;
    TItemRecord& item = GetItemRecord();
    PurchaseOrderIdEdit->SetText(item.GetPurchaseOrderID());
    // A line number of -1 shows as a blank, which StoreAcquisitions turns back into no number.
    POLineNumberEdit->SetText(item.GetPOLineNumber() == -1 ? "" : std::to_string(item.GetPOLineNumber()));
    UseDateCheckBox->SetChecked(item.HasReceiptDate());
    ReceiptDatePicker->SetDate(item.GetReceiptDate());
    InvoiceNumberEdit->SetText(item.GetInvoiceNumber());
    IItemAcquisitionsLookup& lookup = GetItemAcquisitionsLookup();
    // A vendor or status not found shows nothing, not the last item's.
    VendorLabel->SetCaption(lookup.VendorName(Connection, item.GetVendorID()).value_or(""));
    ShowAmount(InvoiceUnitPriceLabel, InvoiceCurrencyCombo, item.GetInvoiceUnitPrice());
    ShowAmount(InvoiceUnitDiscountLabel, nullptr, item.GetInvoiceUnitDiscount());
    ShowAmount(InvoiceUnitFeeLabel, nullptr, item.GetInvoiceUnitFee());
    feeTexts_.clear();
    for (const auto& fee : item.GetInvoiceFees())
        feeTexts_.emplace_back(lookup.FeeName(Connection, fee->GetFeeType()).value_or(""), AmountText(fee->GetAmount()));
    if (!feeTexts_.empty()) {
        InvoiceFeesTree->Clear();
        for (int i = 0; i < static_cast<int>(feeTexts_.size()); ++i) InvoiceFeesTree->AddChild(nullptr, i);
    }
    ReaderSuggestionStatusLabel->SetCaption(
        lookup.ReaderSuggestionStatusName(Connection, item.GetReaderSuggestionStatus()).value_or(""));
    RecommendationReasonMemo->SetText(item.GetRecommendationReason());
    AdditionalRemarksMemo->SetText(item.GetAdditionalRemarks());
    const char separator = FormatSettings().DecimalSeparator;
    DepreciationRateLabel->SetCaption(DepreciationText(item.GetDepreciationRate(), separator));
    MaximumDepreciationLabel->SetCaption(DepreciationText(item.GetMaximumDepreciation(), separator));
    ShowAmount(BindingCostLabel, nullptr, item.GetBindingCost());
    ShowAmount(LaminationCostLabel, nullptr, item.GetLaminationCost());
    ShowAmount(SurchargeLabel, nullptr, item.GetSurcharge());
    const std::unique_ptr<TCurrencyUnit> original = item.GetOriginalPurchasePrice();
    OriginalPriceCurrencyCombo->GetItems().Clear();
    // An item without such a price gets the default currency to choose, but no selection.
    OriginalPriceCurrencyCombo->GetItems().Add(original ? original->GetCurrencyCode() : TCurrencyUnit().GetCurrencyCode());
    OriginalPriceCheckBox->SetChecked(original != nullptr);
    OriginalPriceCurrencyCombo->SetItemIndex(original ? 0 : -1);
    OriginalPriceEdit->SetText(original ? original->GetValue().ToString() : "");
    EnableAcquisitionsFields();
}

void TItemInformationForm::EnableAcquisitionsFields()
{
    if (!AcquisitionsTabSheet) return;
    const bool editing = ItemElementsEnabled();
    for (TControl* control : {static_cast<TControl*>(PurchaseOrderIdEdit), static_cast<TControl*>(POLineNumberEdit),
                              static_cast<TControl*>(InvoiceNumberEdit), static_cast<TControl*>(UseDateCheckBox),
                              static_cast<TControl*>(OriginalPriceCheckBox)})
        control->SetEnabled(editing);
    // The date can be changed only if the box says that there is one.
    ReceiptDatePicker->SetEnabled(editing && UseDateCheckBox->GetChecked());
    OriginalPriceEdit->SetEnabled(OriginalPriceCheckBox->GetChecked());
    OriginalPriceCurrencyCombo->SetEnabled(OriginalPriceCheckBox->GetChecked());
}

void TItemInformationForm::StoreAcquisitions()
{
    // With the tab hidden the fields may not belong to this item, so its acquisitions data is left
    // alone.
    if (!AcquisitionsTabSheet->GetTabVisible()) return;
    TItemRecord& item = GetItemRecord();
    item.SetPurchaseOrderID(PurchaseOrderIdEdit->GetText());
    const std::string line = POLineNumberEdit->GetText();
    // Up to nine digits fit a 32-bit number. A blank, or anything else that does not qualify,
    // removes the line number.
    if (line.empty() || line.size() > 9 || !AllDigits(line)) item.ClearPOLineNumber();
    else
        item.SetPOLineNumber(static_cast<int32_t>(std::stol(line)));
    item.SetInvoiceNumber(InvoiceNumberEdit->GetText());
    // A date of 0 means that none was given.
    item.SetReceiptDate(UseDateCheckBox->GetChecked() ? ReceiptDatePicker->GetDate() : 0);
    if (OriginalPriceCheckBox->GetChecked()) {
        TCurrencyUnit amount;
        const int index = OriginalPriceCurrencyCombo->GetItemIndex();
        if (index >= 0) amount.SetCurrencyCode(OriginalPriceCurrencyCombo->GetItems()[index]);
        std::string text = OriginalPriceEdit->GetText();
        // The parser expects a point: with a comma as the separator, "12,50" is read as "12.50".
        for (char& c : text)
            if (c == FormatSettings().DecimalSeparator) c = '.';
        try {
            amount.SetValue(TDecimalAmount::Parse(text));
        } catch (const std::exception&) {
        }
        item.SetOriginalPurchasePrice(&amount);
    } else {
        // Without the tick the price is removed from the item.
        item.SetOriginalPurchasePrice(nullptr);
    }
}

// 0 opens the invoice, 1 the purchase order and anything else the vendor; the numbers are those
// given to the popup entries in BuildAcquisitions.
void TItemInformationForm::OpenAcquisitionsWindow(int which)
{
    if (!manager_) return;
    TItemRecord& item = GetItemRecord();
    IItemAcquisitionsLookup& lookup = GetItemAcquisitionsLookup();
    switch (which) {
    case 0:
        // The number is tested here too, so a call without one opens nothing.
        if (!item.GetInvoiceNumber().empty()) lookup.OpenInvoice(Connection, item.GetVendorID(), item.GetInvoiceNumber());
        break;
    case 1: lookup.OpenPurchaseOrder(Connection, item.GetPurchaseOrderID(), 1, 5001); break;
    default: lookup.OpenVendor(Connection, std::to_string(item.GetVendorID()), 0); break;
    }
}

}  // namespace halvex
