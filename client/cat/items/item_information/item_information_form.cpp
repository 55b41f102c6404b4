// "Item Information": the window's controls and menus, and the opening of
// an item in it (shown, made new, inserted under a record or viewed).

#include "client/cat/items/item_information/item_information_form.h"

#include <algorithm>

#include "client/cat/items/item_information/item_information_form_internal.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_units_editor.h"
#include "client/cat/items/item_update_services.h"
#include "client/cat/items/item_window_links.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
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
using namespace item_information_internal;

namespace {
// The menu entries: caption, whether the main "Item" menu has it, whether
// the popup has it.
struct TItemMenuEntry {
    // The text does double duty: with its ampersands removed it is also the command name that
    // BuildMenus passes to RunMenuCommand. Rewording an entry therefore changes the command, while
    // moving the ampersand does not. A lone "-" makes a separator.
    const char* Caption;
    bool Main;
    bool Popup;
};
// The order here is the order in both menus. The popup takes all 24 entries and the main menu 18
// of them, so the same command can sit at different positions in the two; look entries up by
// caption, not by index.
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

// Drops each ampersand, so "&Append/Print Spine Label" becomes "Append/Print Spine Label". Menu
// commands and lookups both go through this, which keeps access keys out of the comparison.
std::string WithoutAmpersand(const std::string& caption)
{
    std::string text;
    for (char c : caption)
        if (c != '&') text += c;
    return text;
}
}  // namespace

// Controls have to exist before the menus, because BuildMenus attaches the popup to several of
// them. No record is loaded here: CreateItem and ShowItem set the connection first and then call
// InsertItem or ViewItem.
TItemInformationForm::TItemInformationForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ItemInformationForm");
    SetCaption("Item Information");
    // Placed by the cascade under the main window's strip, not over its menus.
    SetPosition(ui::TPosition::poDefaultPosOnly);
    // The lock goes back to the server before the window and its manager go.
    OnClose = [this](TObject*, TCloseAction& action) {
        ReleaseLock();
        action = TCloseAction::caFree;
    };
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = CanClose(); };
    BuildControls();
    BuildMenus();
    ignoreBarcodeValidation_ = TCatalogingRegistryInterface().GetIgnoreDunqBarcodeValidation();
    // The window starts on the first page with the multiple-item controls hidden. InsertItem calls
    // ShowMultipleItemsPanel(true) later, unless it was asked for a single item.
    OnCreate = [this](TObject*) {
        ItemPageControl->SetActivePage(ItemElementsTabSheet);
        MultipleItemsPanel->SetVisible(false);
        CreateMultipleCheckBox->SetVisible(false);
        CreatingRecordLabel->SetVisible(false);
        ApplyEditMode();
    };
}

TItemInformationForm::~TItemInformationForm()
{
    // The manager is destroyed explicitly while the other members are still alive, and before the
    // callback. A listener to OnWindowClosed is called from inside the destructor, so it gets a
    // window that no longer has a record manager and is about to vanish.
    manager_.reset();
    if (OnWindowClosed) OnWindowClosed(this);
}

// Builds the pages one after the other, then the bottom rows, and attaches most handlers at the
// very end. That order lets the initial SetChecked calls on the radios and check boxes run without
// setting off the window's own click handlers.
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
    ReserveItemClassCombo = NewCombo(this, "ReserveItemClassCombo", TComboBoxStyle::csDropDownList);
    ReserveItemClassCombo->SetEnabled(false);
    CallNumberEdit = NewEdit(this, "CallNumberEdit");
    SecondCallNumberEdit = NewEdit(this, "SecondCallNumberEdit");
    CopyEdit = NewEdit(this, "CopyEdit", kMaxCopyDigits);
    PiecesEdit = NewEdit(this, "PiecesEdit", 4);
    CirculatePiecesCheckBox = NewCheck(this, "CirculatePiecesCheckBox", "Circulate Pieces");
    PriceEdit = NewEdit(this, "PriceEdit", 12);
    URLEdit = NewEdit(this, "URLEdit");
    AllowRequestCheckBox = NewCheck(this, "AllowRequestCheckBox", "Allow Request");
    UseMatrixRadio = NewRadio(this, "UseMatrixRadio", "Use Matrix");
    UseLoanPeriodRadio = NewRadio(this, "UseLoanPeriodRadio", "Use Loan Period:");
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
        // Puts a caption in the given column and its field in the next one: the "Co&py:" call with
        // row 4, column 2 places the label at (4, 2) and CopyEdit at (4, 3). The field must
        // already have been created, since its pointer is used at once.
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
        // The two extra numbers are the rows and columns spanned. This label has no separate
        // field, so it covers both columns of the right half; UnitsGroup below spans all four in
        // the same way.
        grid.Add(ItemIdLabel, 0, 2, 1, 2);
        pair("ReserveItemClassLabel", "Reserves Item Class:", ReserveItemClassCombo, 1, 2);
        pair("CallNumberLabel", "Call &Number:", CallNumberEdit, 2, 2);
        // Written out instead of using the helper because the label itself is kept in a member,
        // which the helper does not offer.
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
    // The order of the strings fixes the item indexes: Regular is 0, RFID 1, Both 2. The
    // lamination list below works the same way, so insert new entries with care for code that goes
    // by index.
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
        // Nine rows per half: the index modulo 9 is the row, and the index divided by 9 picks the
        // pair of columns. "Reserve Count:" has index 10, so its caption lands in row 1, column 2
        // and its value in row 1, column 3.
        int index = 0;
        for (const char* caption : captions) {
            auto* value = NewLabel(this, "StatisticsValue" + std::to_string(index), "");
            grid.Add(NewLabel(this, "StatisticsCaption" + std::to_string(index), caption), index % 9,
                     (index / 9) * 2);
            grid.Add(value, index % 9, (index / 9) * 2 + 1);
            // Value labels are not kept in members of their own; StatisticsText finds them by this
            // caption. The text must match to the last character, colon included, and
            // GetItemIdText depends on "Item ID:" staying as it is.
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
            // The ASR values join the same list as the general ones, so StatisticsText finds them
            // too. Their captions must differ from the 17 above, because the first match wins.
            StatisticsLabels.emplace_back(caption, value);
            ++asrIndex;
        }
        // Row 9 is the first free one, as the captions above fill rows 0 to 8.
        grid.Add(ASRStatisticsGroup, 9, 0, 1, 4);
    }

    // Status.
    StatusList = new TListView(this);
    StatusList->SetName("StatusList");
    StatusList->SetRowSelect(true);
    StatusList->SetReadOnly(true);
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
    // Matches the initial choice of "Save and Repeat", which needs no number of copies. The two
    // radio handlers below keep this field in step with the choice afterwards.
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
    // Stays disabled until "Create Multiple Items" is ticked; that check box's handler switches
    // the whole panel.
    MultipleItemsPanel->SetEnabled(false);

    EditBtn = NewButton(this, "EditBtn", "&Edit");
    SaveBtn = NewButton(this, "SaveBtn", "&Save");
    DeleteBtn = NewButton(this, "DeleteBtn", "&Delete");
    RefreshBtn = NewButton(this, "RefreshBtn", "Re&fresh");
    CloseBtn = NewButton(this, "CloseBtn", "Close");
    // Makes Esc act as this button, so that it goes through CloseBtnClick like a mouse click.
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
    // A double click on a status row does the same as the Modify button, so ModifyStatusClick is
    // reached by two routes.
    StatusList->OnDblClick = [this](TObject*) { ModifyStatusClick(); };
    // Selection is watched besides the click so that moving through the rows with the keyboard
    // counts as well. One mouse click can raise both events, so StatusListClick has to bear being
    // run twice for the same row.
    StatusList->OnSelectItem = [this](TObject*, TListItem*, bool) { StatusListClick(); };
    MaskedCheckBox->OnClick = [this](TObject*) { MaskedClick(); };
    // Runs on a change and once more when the focus leaves the combo, even if nothing was altered
    // in between. LocationChanged must therefore cope with a location it has already handled.
    LocationCombo->OnChange = [this](TObject*) { LocationChanged(); };
    LocationCombo->OnExit = [this](TObject*) { LocationChanged(); };
    ShelfLocationCombo->OnChange = [this](TObject*) { ShelfLocationChanged(); };
    ShelvingUntilCheckBox->OnClick = [this](TObject*) { ShelfLocationChanged(); };
    URLEdit->OnDblClick = [this](TObject*) { OpenItemURL(); };
    // Return opens the URL just as a double click does. Setting the key to 0 marks it as used, so
    // it gets no further handling.
    URLEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return) {
            key = 0;
            OpenItemURL();
        }
    };
    // Strips tab characters when the focus leaves the field: "QA", a tab and "76" become "QA76".
    // The text is written back only if something was removed, which spares an unneeded change of
    // the control. The inner handler captures the pointer by value because it outlives this
    // function.
    const auto noTabs = [](TEdit* edit) {
        edit->OnExit = [edit](TObject*) {
            std::string text = edit->GetText();
            text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
            if (text != edit->GetText()) edit->SetText(text);
        };
    };
    noTabs(CallNumberEdit);
    noTabs(SecondCallNumberEdit);
    // The numbers passed are codes for the kind of units, not positions on screen: 0 is none, 1 is
    // enumeration and chronology, 2 is free text, although free text is shown in the middle.
    UnitsNoneRadio->OnClick = [this](TObject*) { UnitsRadioClick(0); };
    UnitsEnumRadio->OnClick = [this](TObject*) { UnitsRadioClick(1); };
    UnitsFreeTextRadio->OnClick = [this](TObject*) { UnitsRadioClick(2); };
    UseMatrixRadio->OnClick = [this](TObject*) { LoanPeriodEdit->SetEnabled(false); };
    // The field follows the enabled state of the radio itself, so a click event raised while the
    // radio is disabled does not open the loan period for typing.
    UseLoanPeriodRadio->OnClick = [this](TObject*) { LoanPeriodEdit->SetEnabled(UseLoanPeriodRadio->GetEnabled()); };
    // Clearing the box drops both the selection and the code in the record, so the two do not
    // drift apart. The test of manager_ matters: GetItemRecord would otherwise create a manager,
    // and with it a message window, merely because a box was clicked.
    PACCheckBox->OnClick = [this](TObject*) {
        if (!PACCheckBox->GetChecked()) {
            PACCombo->SetItemIndex(-1);
            if (manager_) GetItemRecord().ClearPACCode();
        }
        PACCombo->SetEnabled(PACCheckBox->GetChecked() && editing_);
    };
    // SelectedNumber is given -1 as its fallback, and a negative result is not stored. Zero passes
    // the test and counts as a real code. The record is updated at once here, not when the item is
    // saved.
    PACCombo->OnChange = [this](TObject*) {
        const int32_t code = SelectedNumber(PACCombo, pacCodes_, -1);
        if (PACCheckBox->GetChecked() && code >= 0 && manager_) GetItemRecord().SetPACCode(code);
    };
    // Ticking the box selects the first entry, so the combo does not stay blank; with an empty
    // list, or when the box is cleared, the index becomes -1. Unlike the handler for PACCheckBox,
    // this one leaves the record alone.
    NonParamCheckBox->OnClick = [this](TObject*) {
        const bool on = NonParamCheckBox->GetChecked();
        NonParamCombo->SetEnabled(on && editing_);
        NonParamCombo->SetItemIndex(on && NonParamCombo->GetItems().GetCount() > 0 ? 0 : -1);
    };
    // Turning the option off also resets the running count and its caption, so a later series
    // starts from zero again.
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
    // Going back to "Save and Repeat" erases the number of copies as well as greying the field, so
    // choosing "Save Copies" again starts with an empty count.
    SaveAndRepeatRadio->OnClick = [this](TObject*) {
        CopiesCountEdit->SetText("");
        CopiesCountEdit->SetEnabled(false);
        CopiesCountEdit->SetColor(clBtnFace);
    };
}

// Fills both menus from the one table and ties each entry to RunMenuCommand by its caption. An
// entry present in both menus becomes two separate items that run the same command, so a change of
// state has to be made to each of them.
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
        // The caption is captured by value because the click handler lives on long after this loop
        // has ended. Separators get no handler.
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
    // The entries are brought up to date each time a menu is about to open, so their state need
    // not be maintained while the record changes.
    ItemMenu->OnClick = [this](TObject*) { UpdateMenus(); };
    PopupMenu->OnPopup = [this](TObject*) { UpdateMenus(); };
    // The casts give the list a single element type; the four pointers have different classes and
    // the compiler could not deduce one.
    for (TControl* control : {static_cast<TControl*>(BarcodeEdit), static_cast<TControl*>(StatusList),
                              static_cast<TControl*>(BibInfoGrid), static_cast<TControl*>(ItemPageControl)})
        control->SetPopupMenu(PopupMenu);
}

// Ampersands are ignored on both sides, so "More Notes" and "&Print" can be given with or without
// them. Returns null when the chosen menu lacks the entry: "Print" is found in the popup but not
// in the main menu. For "-" the result is just the first separator.
TMenuItem* TItemInformationForm::FindMenuItem(const std::string& caption, bool popup) const
{
    for (TMenuItem* item : popup ? popupItems_ : menuItems_)
        if (WithoutAmpersand(item->GetCaption()) == WithoutAmpersand(caption)) return item;
    return nullptr;
}

// An unknown caption gives an empty string, which cannot be told apart from a label that has no
// value yet.
std::string TItemInformationForm::StatisticsText(const std::string& caption) const
{
    for (const auto& [name, label] : StatisticsLabels)
        if (name == caption) return label->GetCaption();
    return {};
}

// Opening.

TItemInformationForm* TItemInformationForm::FindItemWindow(const std::string& id, const std::string& idType)
{
    // Only a barcode ("127") or an item ID ("128") can be matched against an open window. For the
    // other types that ViewItem accepts, such as "131", the answer is null and ShowItem opens a
    // new window each time.
    if (idType != "127" && idType != "128") return nullptr;
    for (TForm* form : Screen().GetForms()) {
        auto* window = dynamic_cast<TItemInformationForm*>(form);
        // A window closing or hidden takes no new item.
        if (!window || !window->IsOpen()) continue;
        // Compares text with the text on show, not numbers with numbers. An ID of "00512" does not
        // match a window that displays "512".
        if (idType == "127" ? window->GetBarcodeText() == id : window->GetItemIdText() == id) return window;
    }
    return nullptr;
}

// Brings forward a window that already shows the item, or opens a new one. When a window is
// reused, the connection and the two records passed in are not used and nothing is reloaded.
TItemInformationForm* TItemInformationForm::ShowItem(const std::string& id, const std::string& idType,
                                                     TConnection* connection, const TMARCRec* bibRecord,
                                                     const TMARCRec* holdingsRecord)
{
    if (TItemInformationForm* open = FindItemWindow(id, idType)) {
        open->Show();
        open->BringToFront();
        return open;
    }
    auto* window = Create<TItemInformationForm>(&Application());
    // Must come before ViewItem, which builds the record manager on the window's connection.
    window->SetConnection(connection);
    window->ViewItem(id, idType, bibRecord, holdingsRecord);
    return window;
}

TItemInformationForm* TItemInformationForm::CreateItem(const TMARCRec& record, const TItemRecord* templateItem,
                                                       TItemEvent onItemSaved, TConnection* connection)
{
    // The connection is looked for in three steps: the one given, then the one the record came
    // from, then the current one. Only if all three are missing does the user get a message and
    // the caller a null pointer, so callers have to check the result.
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
    // The window keeps its own copy, so the caller may change or free the template afterwards. It
    // has to be in place before InsertItem, which reads it through ApplyNewItemDefaults.
    if (templateItem) window->templateItem_ = templateItem->Copy();
    // The record becomes the parent of the new item, and its type decides which member holds the
    // copy. Whatever is not a holdings record is treated as a bibliographic one, both here and in
    // the parent type passed on.
    const bool holdings = TMARCGeneralAdapter::GetRecordTypeCode(&record) == std::to_string(kHoldingsType);
    if (holdings) window->holdingsRecord_ = record.Clone();
    else window->bibRecord_ = record.Clone();
    // The empty units text makes InsertItem skip its whole units part, so the null lists are not
    // looked at. The first false stands for no free text and the second for not a single item,
    // which brings up the multiple-item panel.
    window->InsertItem(TMARCGeneralAdapter::GetControlNumber(&record),
                       std::to_string(holdings ? kHoldingsType : kBibType), "", nullptr, nullptr, nullptr, nullptr,
                       false, false, 0);
    if (TMenuItem* notes = window->FindMenuItem("More Notes")) notes->SetEnabled(false);
    if (TMenuItem* notes = window->FindMenuItem("More Notes", true)) notes->SetEnabled(false);
    return window;
}

// Creates a manager around an empty item record on first use, so callers need no null check. This
// has a cost, since NewManager also creates a message window; code that only wants to know whether
// a record is there should test manager_ or call GetState.
TRecordManager& TItemInformationForm::Manager()
{
    if (!manager_) NewManager(MakePartial<TItemRecord>());
    return *manager_;
}

// Replaces the record the window works on. The old lock is given back first, because unlocking
// needs the old manager and reports errors to the old messages_; after the reset nothing could
// release it. Without a connection the new manager gets an empty link.
void TItemInformationForm::NewManager(TPartialPtr<TItemRecord> record)
{
    ReleaseLock();
    manager_.reset();
    auto* messages = Create<TMsgDispForm>(&Application());
    messages_ = messages->GetReporter();
    ISearchConnectionPtr link = Connection ? SearchConnectionOf(*Connection) : ISearchConnectionPtr();
    manager_ = std::make_unique<TRecordManager>(link, std::move(record), messages_);
}

// Does nothing unless the record is locked by this window's manager, so it may be called at any
// time and more than once. Both closing the window and NewManager rely on that.
void TItemInformationForm::ReleaseLock()
{
    if (!manager_ || manager_->GetState() != rsLocked) return;
    try {
        manager_->UnlockRecord();
    } catch (const std::exception& error) {
        // A failed unlock is reported and not passed on, so the window can still close or move to
        // another record.
        if (messages_) messages_->AddMessage(error.what());
    }
}

// Relies on the manager holding a TItemRecord, the one type NewManager accepts. Do not keep the
// reference across InsertItem or ViewItem: both replace the manager that it came from.
TItemRecord& TItemInformationForm::GetItemRecord()
{
    return *dynamic_cast<TItemRecord*>(Manager().GetRecord());
}

// Answers rsClosed when there is no manager, without creating one as Manager would.
int TItemInformationForm::GetState() const { return manager_ ? manager_->GetState() : rsClosed; }

std::string TItemInformationForm::GetBarcodeText() const { return BarcodeEdit->GetText(); }

std::string TItemInformationForm::GetItemIdText() const { return StatisticsText("Item ID:"); }

// Starts a new item under a bibliographic or holdings record: checks the parent, creates the
// record, fills in defaults, shows it, and lastly enters the units. The units come after
// UpdateDisplay because they depend on which units radio the display has selected.
void TItemInformationForm::InsertItem(const std::string& parentId, const std::string& parentType,
                                      const std::string& unitsText, const std::vector<std::string>* enumeration,
                                      const std::vector<std::string>* chronology,
                                      const std::vector<std::string>* enumeration2,
                                      const std::vector<std::string>* chronology2, bool freeTextUnits,
                                      bool singleItem, int32_t patternLink)
{
    // Text that is no number gives 0, which the checks below turn into an assertion failure; an
    // empty parent ID ends there too. Digits at the start are enough for std::stol, so "123abc" is
    // read as 123.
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
    // The parent goes into the record before NewRecord, so the manager has it while creating the
    // item. It is set again afterwards on the record the manager then holds, so the result does
    // not depend on what NewRecord did with the first one.
    item->SetParentRecordType(type);
    item->SetParentRecordID(id);
    NewManager(std::move(item));
    manager_->NewRecord();
    if (manager_->GetState() == rsNew) {
        GetItemRecord().SetParentRecordType(type);
        GetItemRecord().SetParentRecordID(id);
        ApplyNewItemDefaults();
    }
    UpdateDisplay();
    // If no new record came about, the display is still updated but the rest is skipped. Going on
    // would write units into a record that is not open.
    if (GetState() == rsClosed) return;
    if (BarcodeEdit->GetEnabled() && ItemPageControl->GetActivePage() == ItemElementsTabSheet) Focus(BarcodeEdit);
    ShelfLocationChanged();

    // Units passed by the caller are used only while "None" is selected, so units already on show
    // are not overwritten.
    if (!unitsText.empty() && UnitsNoneRadio->GetChecked()) {
        UnitsEdit->SetEnabled(true);
        // Enumeration is chosen only for a holdings parent without the free text flag. With "v.3"
        // as the text, a bibliographic parent selects free text, and a holdings parent selects
        // enumeration unless freeTextUnits is true.
        if (type != kHoldingsType || freeTextUnits) UnitsFreeTextRadio->SetChecked(true);
        else UnitsEnumRadio->SetChecked(true);
        // Set after the radio, so that the passed text stands whatever the radio's click handler
        // does to the field.
        UnitsEdit->SetText(unitsText);
        // The separate values belong to holdings parents alone, and are stored even if free text
        // was chosen. A null or empty list leaves the record's own values as they are, while the
        // pattern link is written in every case, 0 included.
        if (type == kHoldingsType) {
            TItemRecord& record = GetItemRecord();
            if (enumeration && !enumeration->empty()) record.SetEnumerationValues(*enumeration);
            if (enumeration2 && !enumeration2->empty()) record.SetEnumerationValues2(*enumeration2);
            if (chronology && !chronology->empty()) {
                // The setter works on a copy, so the caller's const list cannot be altered through
                // it.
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

// Fills a record that is in the new state; InsertItem checks this before calling. The order of the
// price steps matters: the bibliographic price is tried first, and the holdings price only fills
// the gap it leaves.
void TItemInformationForm::ApplyNewItemDefaults()
{
    TItemRecord& item = GetItemRecord();
    item.SetItemID(0);
    // The date is read once, so all seven fields agree even if midnight passes in the meantime.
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
        // The template counts only if its location belongs to the institution of the current
        // connection. Otherwise none of the four fields is taken over, rather than a mix of one
        // institution's location and another's item class. The check needs the connection's
        // parameters, hence the test above.
        if (parameters.GetInstitutionOfLocation(templateItem_->GetLocation()) == parameters.GetInstitution()) {
            item.SetItemClass(templateItem_->GetItemClass());
            item.SetLocation(templateItem_->GetLocation());
            item.SetShelfLocation(templateItem_->GetShelfLocation());
            item.SetCallNumber(templateItem_->GetCallNumber());
        }
    }
    // Has to run before the price step, which tests bibRecord_.
    LoadBibliographicRecord();
    if (parameter_flags::ReadFlag(Connection, 162) && bibRecord_) {
        try {
            item.SetPrice(TMARCGeneralAdapter::GetPrice020(bibRecord_.get()));
        } catch (const std::exception&) {
            // a price beyond the item's range stays unset
        }
    }
    // A price with no digits counts as not set. This step does not depend on the flag tested
    // above: with the flag off, a holdings parent can still supply the price. The holdings record
    // is loaded only when it is needed.
    if (item.GetParentRecordType() == kHoldingsType && item.GetPrice().Digits == 0) {
        LoadHoldingsRecord();
        if (holdingsRecord_) {
            try {
                // As with the bibliographic price, a value that cannot be stored leaves the price
                // unset and does not stop the new item.
                item.SetPrice(TMARCGeneralAdapter::GetPrice876(holdingsRecord_.get()));
            } catch (const std::exception&) {
            }
        }
    }
}

// Looks an item up by one key. The type says which field of an otherwise empty record is filled,
// and OpenRecord then works from that record: "512" with type "128" sets item ID 512, while with
// "127" it is kept as barcode text.
void TItemInformationForm::ViewItem(const std::string& id, const std::string& idType, const TMARCRec* bibRecord,
                                    const TMARCRec* holdingsRecord)
{
    auto item = MakePartial<TItemRecord>();
    if (idType == "128") {
        // Text that cannot be read as a number leaves the ID at 0 and the opening goes ahead with
        // that, unlike InsertItem, which refuses a parent ID of 0.
        int32_t number = 0;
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
    // Reached only with a known type. An unknown one has thrown by now, so the record open before
    // keeps its manager and its lock.
    NewManager(std::move(item));
    manager_->OpenRecord();
    // The caller keeps its records; the window works on copies. They are stored before
    // UpdateDisplay so that it can draw on them, and a null argument leaves the member untouched.
    if (bibRecord) bibRecord_ = bibRecord->Clone();
    if (holdingsRecord) holdingsRecord_ = holdingsRecord->Clone();
    UpdateDisplay();
}

// A null, hidden or disabled control is passed over silently, since setting the focus on one that
// cannot take it is an error.
void TItemInformationForm::Focus(TControl* control)
{
    if (control && control->CanFocus()) control->SetFocus();
}

}  // namespace halvex
