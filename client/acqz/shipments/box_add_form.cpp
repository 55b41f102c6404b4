/*
 * Runs the window that packs a new box or updates or views an existing one. OpenBox is the way in:
 * it sets connection, mode and box id, then LoadBox gets the record and shows the window. The
 * handlers share that record, box_; items_ holds plain pointers into it and overview_ holds
 * indexes into items_, so a change to the box's items has to be followed by Refresh. A save runs
 * from SaveBtnClick through SaveBox to the server, then to the chosen files and AfterAction. In
 * update mode, closing sends the box once more.
 */
#include "client/acqz/shipments/box_add_form.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <utility>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shipments/box_insert_title_form.h"
#include "client/acqz/shipments/box_shipping_links.h"
#include "client/acqz/shipments/packing_lists.h"
#include "client/acqz/shipments/qel_box_titles_search.h"
#include "client/acqz/shipments/qel_box_types.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/view_request_form.h"
#include "client/organisation/reference_rows.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

ui::TComboBox* BoxCombo(ui::TComponent* owner, const char* name, int helpContext)
{
    auto* combo = new ui::TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    combo->SetHelpContext(helpContext);
    combo->SetMinSize(220, 0);
    return combo;
}

std::string LowerName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Gives the location behind the selected entry, or null when nothing is selected or the entry
// carries no TLocationItem. The combo holds only a pointer to it, so callers must not free it.
const TLocationItem* LocationOf(ui::TComboBox* combo)
{
    const int index = combo->GetItemIndex();
    if (index < 0 || index >= combo->GetItems().GetCount()) return nullptr;
    return dynamic_cast<const TLocationItem*>(combo->GetItems().GetObject(index));
}

void BoxInformation(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }

}  // namespace

// Builds, wires and lays out the window before any connection, mode or box is known. OpenBox
// supplies those afterwards, so nothing here may read box_ or the search managers.
TAddBoxForm::TAddBoxForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddBoxForm");
    SetCaption("Add/Update Box - QEL");
    SetHelpContext(3775);
    View = new TMessageString(this, "View", "View Box");
    ItemIdLabelSTring = new TMessageString(this, "ItemIdLabelSTring", "Enter Item Id : ");
    ItemBarcodeLabelString = new TMessageString(this, "ItemBarcodeLabelString", "Enter Barcode : ");
    ItemAlreadyExistText = new TMessageString(this, "ItemAlreadyExist", "Item already exists in the Box.");
    NoItemExist = new TMessageString(this, "NoItemExist", "No Item Exists in the Box.");
    BoxIdDoesnotExist = new TMessageString(this, "BoxIdDoesnotExist", "Please enter a valid Box ID.");
    BoxreadyforShipmentorShipped =
        new TMessageString(this, "BoxreadyforShipmentorShipped",
                           "Sorry, you are not allowed to update a box that has been added to a shipment or already "
                           "shipped.");
    AddBtnBarcodeString = new TMessageString(this, "AddBtnBarcodeString", "Add Barcode");
    AddBtnItemIdString = new TMessageString(this, "AddBtnItemIdString", "Add Item Id");
    SelectTitle = new TMessageString(this, "SelectTitle", "Please select a title");
    WhenCancelling = new TMessageString(this, "WhenCancelling", "When Cancelling");

    // Stands for no participant chosen. It is a member because a combo entry points at it, so it
    // has to live as long as the window. Its dashes sort ahead of names that start with a letter
    // or digit, which puts it at index 0.
    noParticipant_.Id = -1;
    noParticipant_.Name = "------------";

    // Made in the order of the tabs.
    BoxIDLabel = acq_controls::Label(this, "BoxIDLabel", "Box ID:");
    BoxIDDataLabel = acq_controls::Label(this, "BoxIDDataLabel", "");
    ParticipantLabel = acq_controls::Label(this, "ParticipantLabel", "Participant:");
    ParticipantCombo = BoxCombo(this, "ParticipantCombo", 3777);
    ParticipantCombo->OnChange = [this](ui::TObject*) {
        // The order matters: ParticipantComboChange stores the new index in participantIndex_, and
        // ParticipantComboClick reads it to fill the addresses and enable Insert Items.
        ParticipantComboChange();
        ParticipantComboClick();
    };
    AddressLabel = acq_controls::Label(this, "AddressLabel", "Address:");
    AddressCombo = BoxCombo(this, "AddressCombo", 3873);
    AddressCombo->OnChange = [this](ui::TObject*) { AddressComboChange(); };
    BoxTypeLabel = acq_controls::Label(this, "BoxTypeLabel", "Box Type:");
    BoxTypeCombo = BoxCombo(this, "BoxTypeCombo", 3776);
    ReceiptStatusLabel = acq_controls::Label(this, "ReceiptStatusLabel", "Receipt Status:");
    ReceiptStatusDataLabel = acq_controls::Label(this, "ReceiptStatusDataLabel", "");

    BarcodeItemIdPanel = new ui::TPanel(this);
    BarcodeItemIdPanel->SetName("BarcodeItemIdPanel");
    BarcodeItemIdPanel->SetBevelOuter(ui::TBevelCut::bvNone);
    BarcodeLabel = acq_controls::Label(this, "BarcodeLabel", "Enter Item Id : ");
    BarcodeEdit = new ui::TEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    BarcodeEdit->OnChange = [this](ui::TObject*) { BarcodeEditChange(); };
    AddBtn = acq_controls::Button(this, "AddBtn", "Add", 3779);
    // A scanner ends each barcode with Enter.
    AddBtn->SetDefault(true);
    AddBtn->OnClick = [this](ui::TObject*) { AddBtnClick(); };
    BarcodeItemIdRadioGroup = new ui::TRadioGroup(this);
    BarcodeItemIdRadioGroup->SetName("BarcodeItemIdRadioGroup");
    BarcodeItemIdRadioGroup->SetColumns(2);
    BarcodeItemIdRadioGroup->GetItems().Add("Item Barcode");
    BarcodeItemIdRadioGroup->GetItems().Add("Item Id");
    BarcodeItemIdRadioGroup->SetItemIndex(0);
    BarcodeItemIdRadioGroup->GetButton(0)->SetName("ItemBarcodeRadioBtn");
    BarcodeItemIdRadioGroup->GetButton(1)->SetName("ItemIdRadioBtn");
    BarcodeItemIdRadioGroup->OnClick = [this](ui::TObject*) { BarcodeItemIdRadioGroupClick(); };

    ContentsPageControl = new ui::TPageControl(this);
    ContentsPageControl->SetName("ContentsPageControl");
    OverviewSheet = new ui::TTabSheet(this);
    OverviewSheet->SetName("OverviewSheet");
    OverviewSheet->SetCaption("Overview");
    OverviewSheet->SetHelpContext(3874);
    OverviewSheet->SetPageControl(ContentsPageControl);
    DetailsSheet = new ui::TTabSheet(this);
    DetailsSheet->SetName("DetailsSheet");
    DetailsSheet->SetCaption("Details");
    DetailsSheet->SetHelpContext(3877);
    DetailsSheet->SetPageControl(ContentsPageControl);

    BoxesTree = new ui::TStringTree(this);
    BoxesTree->SetName("BoxesTree");
    BoxesTree->SetMultiSelect(true);
    BoxesTree->SetRowSelect(true);
    BoxesTree->SetMinSize(540, 150);
    // The columns must keep this order, since ItemCell finds the value by column number and the
    // handler below takes column 3, Copies, from the overview row.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Title", 220}, {"Issue / Volume No.", 100}, {"LCCN", 80}, {"Copies", 50}, {"Country", 80},
             {"Publisher", 110}, {"Date Published", 70}})
        BoxesTree->AddColumn(caption, width);
    BoxesTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!node || node->Parent || node->Index() >= static_cast<int>(overview_.size())) return;
        const TOverviewRow& row = overview_[static_cast<size_t>(node->Index())];
        text = column == 3 ? std::to_string(row.Copies) : ItemCell(row.ItemIndex, column, false);
    };
    InsertItemsBtn = acq_controls::Button(this, "InsertItemsBtn", "Insert Items", 3875);
    InsertItemsBtn->OnClick = [this](ui::TObject*) { InsertItemsBtnClick(); };

    DetailBoxesTree = new ui::TStringTree(this);
    DetailBoxesTree->SetName("DetailBoxesTree");
    DetailBoxesTree->SetMultiSelect(true);
    DetailBoxesTree->SetRowSelect(true);
    DetailBoxesTree->SetMinSize(540, 150);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Barcode", 80}, {"Title", 160}, {"Issue / Volume No.", 140}, {"LCCN", 80}, {"Country", 80},
             {"Publisher", 100}, {"Date Published", 85}})
        DetailBoxesTree->AddColumn(caption, width);
    DetailBoxesTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node && !node->Parent ? ItemCell(node->Index(), column, true) : std::string();
    };
    RemoveBtn = acq_controls::Button(this, "RemoveBtn", "Remove", 3878);
    RemoveBtn->OnClick = [this](ui::TObject*) { RemoveBtnClick(); };

    WhenSavingRadioGroup = new ui::TGroupBox(this);
    WhenSavingRadioGroup->SetName("WhenSavingRadioGroup");
    WhenSavingRadioGroup->SetCaption("When Saving");
    AddToShipmentRadioBtn = new ui::TRadioButton(this);
    AddToShipmentRadioBtn->SetName("AddToShipmentRadioBtn");
    AddToShipmentRadioBtn->SetCaption("Add To Shipment");
    RepeatRadioBtn = new ui::TRadioButton(this);
    RepeatRadioBtn->SetName("RepeatRadioBtn");
    RepeatRadioBtn->SetCaption("Repeat This Function");
    ExitRadioBtn = new ui::TRadioButton(this);
    ExitRadioBtn->SetName("ExitRadioBtn");
    ExitRadioBtn->SetCaption("Exit This Window");
    ExitRadioBtn->SetChecked(true);
    PrintAddressLabelCheckBox = new ui::TCheckBox(this);
    PrintAddressLabelCheckBox->SetName("PrintAddressLabelCheckBox");
    PrintAddressLabelCheckBox->SetCaption("Print Address Label");
    PrintAddressLabelCheckBox->SetHelpContext(3883);
    PrintAddressLabelCheckBox->OnClick = [this](ui::TObject*) {
        printAddressLabel_ = PrintAddressLabelCheckBox->GetChecked();
    };
    PrintPackingListCheckBox = new ui::TCheckBox(this);
    PrintPackingListCheckBox->SetName("PrintPackingListCheckBox");
    PrintPackingListCheckBox->SetCaption("Print Packing List");
    PrintPackingListCheckBox->SetHelpContext(3884);
    PrintPackingListCheckBox->OnClick = [this](ui::TObject*) {
        printPackingList_ = PrintPackingListCheckBox->GetChecked();
    };
    SaveBtn = acq_controls::Button(this, "SaveBtn", "Save", 3985);
    SaveBtn->OnClick = [this](ui::TObject*) { SaveBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel", 1002);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { CancelBtnClick(); };

    SavePackingListAsCSVAction = new ui::TAction(this);
    SavePackingListAsCSVAction->SetName("SavePackingListAsCSVAction");
    SavePackingListAsCSVAction->SetCaption("Save Packing List As CSV");
    SavePackingListAsCSVAction->OnExecute = [this](ui::TObject*) { SavePackingList(); };
    SaveAddressLabelAsCSVAction = new ui::TAction(this);
    SaveAddressLabelAsCSVAction->SetName("SaveAddressLabelAsCSVAction");
    SaveAddressLabelAsCSVAction->SetCaption("Save Address Label As CSV");
    SaveAddressLabelAsCSVAction->OnExecute = [this](ui::TObject*) { SaveAddressLabel(); };
    BoxMenu = new ui::TPopupMenu(this);
    BoxMenu->SetName("BoxMenu");
    for (const auto& [name, action] : {std::pair{"SavePackingListAsCSVMenuItem", SavePackingListAsCSVAction},
                                       std::pair{"SaveAddressLabelMenuItem", SaveAddressLabelAsCSVAction}}) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(name);
        item->SetAction(action);
        BoxMenu->GetItems()->Add(item);
    }
    SetPopupMenu(BoxMenu);

    {
        // The radio group is laid out above the entry row though it was made after it, so Tab
        // reaches the edit and its button first.
        auto& entry = BarcodeItemIdPanel->SetGridLayout();
        entry.Add(BarcodeLabel, 1, 0);
        entry.Add(BarcodeEdit, 1, 1);
        entry.Add(AddBtn, 1, 2);
        entry.Add(BarcodeItemIdRadioGroup, 0, 0, 1, 3);
        entry.SetColumnStretch(1, 1);
        auto& overview = OverviewSheet->SetColumnLayout();
        overview.Add(BoxesTree, 1);
        auto& insert = overview.AddRow();
        insert.AddStretch();
        insert.Add(InsertItemsBtn);
        auto& details = DetailsSheet->SetColumnLayout();
        details.Add(DetailBoxesTree, 1);
        auto& remove = details.AddRow();
        remove.AddStretch();
        remove.Add(RemoveBtn);
        auto& saving = WhenSavingRadioGroup->SetColumnLayout();
        saving.Add(AddToShipmentRadioBtn);
        saving.Add(RepeatRadioBtn);
        saving.Add(ExitRadioBtn);
    }
    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    auto& header = top.AddGrid();
    header.Add(BoxIDLabel, 0, 0);
    header.Add(BoxIDDataLabel, 0, 1);
    header.Add(ParticipantLabel, 1, 0);
    header.Add(ParticipantCombo, 1, 1);
    header.Add(AddressLabel, 2, 0);
    header.Add(AddressCombo, 2, 1);
    header.Add(BoxTypeLabel, 3, 0);
    header.Add(BoxTypeCombo, 3, 1);
    header.Add(ReceiptStatusLabel, 4, 0);
    header.Add(ReceiptStatusDataLabel, 4, 1);
    top.AddStretch();
    // In the order of the tabs: the entry, the contents, what a save does, Save.
    column.Add(BarcodeItemIdPanel);
    column.Add(ContentsPageControl, 1);
    auto& buttons = column.AddRow();
    buttons.Add(WhenSavingRadioGroup);
    auto& prints = buttons.AddColumn();
    prints.Add(PrintAddressLabelCheckBox);
    prints.Add(PrintPackingListCheckBox);
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    SetMinSize(593, 454);
    BarcodeItemIdRadioGroupClick();
    AddBtn->SetEnabled(false);
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) { FormClose(action); };
}

void TAddBoxForm::MessageHandler(ui::TMessage& message)
{
    if (message.Msg != kBoxFocusMessage) {
        THalvexForm::MessageHandler(message);
        return;
    }
    if (ui::TControl* control = GetActiveControl(); control && control->GetEnabled() && control->GetVisible())
        control->SetFocus();
}

TAddBoxForm::~TAddBoxForm() = default;

void TAddBoxForm::RegisterWindow()
{
    RegisterWindowFactory("TAddBoxForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        return OpenBox(request.Connection ? request.Connection : CurrentModuleConnection(), request.Mode < 0 ? kAddMode : request.Mode, "");
    });
}

// Returns null when there is no box to show, as for an empty id in view or update mode. The order
// counts: the connection first, as the save option and the searches need it; the stored option
// before the mode, so that view mode can clear Add To Shipment; the box last, as LoadBox acts on
// the mode.
TAddBoxForm* TAddBoxForm::OpenBox(TConnection* connection, int mode, const std::string& boxId)
{
    auto* form = ui::Create<TAddBoxForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    form->mode_ = mode;
    form->boxId_ = boxId;
    form->RestoreSaveOption();
    form->ApplyMode(mode);
    form->LoadBox();
    // LoadBox shows the window only once it has a box, so a window still hidden here means there
    // is none.
    if (!form->GetVisible()) {
        ui::TComponent::Free(form);
        return nullptr;
    }
    return form;
}

void TAddBoxForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    TConnection* connection = GetConnection();
    // The caption holds " - " itself, which the shell's own caption rule would cut.
    SetCaption(std::string("Add/Update Box - QEL") + (connection ? " - " + connection->GetInfo() : std::string()));
    // The search managers and the location list are each built on one connection, so a new
    // connection replaces all three. The item ids and the special update flag start afresh with
    // it.
    titles_ = std::make_shared<TQelBoxTitlesSearchManager>(connection);
    shipping_ = std::make_shared<TQelShippingSearchManager>(connection);
    locations_ = std::make_unique<TLocationList>(connection, -1);
    itemIds_.clear();
    specialUpdate_ = false;
}

// Sets what each mode shows and allows. LoadBox calls it a second time to turn an update into a
// view, and since a case changes just the settings it names, the view case has to switch off for
// itself everything an update leaves open.
void TAddBoxForm::ApplyMode(int mode)
{
    switch (mode) {
    case kAddMode:
        ReceiptStatusLabel->SetVisible(false);
        ReceiptStatusDataLabel->SetVisible(false);
        AddressCombo->SetEnabled(false);
        AddBtn->SetEnabled(false);
        SavePackingListAsCSVAction->SetEnabled(false);
        SaveAddressLabelAsCSVAction->SetEnabled(false);
        break;
    case kViewMode:
        SetCaption(GetFormMessage(this, View));
        AddBtn->SetVisible(false);
        BarcodeItemIdPanel->SetVisible(false);
        RemoveBtn->SetVisible(false);
        SaveBtn->SetVisible(false);
        InsertItemsBtn->SetVisible(false);
        ParticipantCombo->SetEnabled(false);
        AddressCombo->SetEnabled(false);
        PrintAddressLabelCheckBox->SetEnabled(false);
        PrintPackingListCheckBox->SetEnabled(false);
        BoxTypeCombo->SetEnabled(false);
        // View mode saves nothing, so Add To Shipment is cleared and disabled. If that leaves no
        // button checked, as when the stored option was Add To Shipment, Exit is checked so that
        // the group still shows a choice.
        AddToShipmentRadioBtn->SetChecked(false);
        AddToShipmentRadioBtn->SetEnabled(false);
        if (AddToShipmentRadioBtn->GetChecked() || (!RepeatRadioBtn->GetChecked() && !ExitRadioBtn->GetChecked()))
            ExitRadioBtn->SetChecked(true);
        SavePackingListAsCSVAction->SetEnabled(true);
        SaveAddressLabelAsCSVAction->SetEnabled(true);
        WhenSavingRadioGroup->SetCaption(GetFormMessage(this, WhenCancelling));
        break;
    case kUpdateMode:
        if (boxLoaded_) {
            ReceiptStatusLabel->SetVisible(false);
            ReceiptStatusDataLabel->SetVisible(false);
        }
        ParticipantCombo->SetEnabled(false);
        SavePackingListAsCSVAction->SetEnabled(false);
        SaveAddressLabelAsCSVAction->SetEnabled(false);
        break;
    default: break;
    }
}

// Gets the box for the mode, then shows the window. Add mode starts with an empty record, the
// other modes fetch boxId_ from the server. If box_ is still null after that, the method returns
// before Show, which OpenBox takes as failure.
void TAddBoxForm::LoadBox()
{
    boxLoaded_ = true;
    if (mode_ == kAddMode) {
        if (!box_) box_ = MakePartial<TQelBoxRecord>();
    } else if (boxId_.empty()) {
        BoxInformation(GetFormMessage(this, BoxIdDoesnotExist));
    } else {
        FetchBox();
    }
    // A box with receipt status 1 or 2 may not be updated, so the update turns into a view. The
    // fetch was made for updating, so one save goes out with specialUpdate_ set, the same one
    // FormClose sends to end an update. As mode_ is now kViewMode, FormClose will not send it
    // again.
    if (mode_ == kUpdateMode && box_ && (box_->GetReceiptStatus() == 1 || box_->GetReceiptStatus() == 2)) {
        BoxInformation(GetFormMessage(this, BoxreadyforShipmentorShipped));
        boxLoaded_ = false;
        mode_ = kViewMode;
        ApplyMode(kViewMode);
        specialUpdate_ = true;
        SaveBox();
    }
    if (!box_) return;
    TViewUpdateRequestForm::CloseOpenRequest();
    Refresh();
    Show();
    // The focus starts on the participants of a new box, else on its contents.
    SetActiveControl(mode_ == kAddMode && ParticipantCombo->GetEnabled() ? static_cast<ui::TControl*>(ParticipantCombo)
                                                                        : BoxesTree);
    // Once the window is up, the loop puts the focus there (a focus set while it comes up is lost).
    PostMessage(kBoxFocusMessage);
}

// Loads box_ from the server by boxId_, flagged as an update in update mode. Each failure returns
// false before items_ or box_ is changed, so the box in memory then stays as it was.
bool TAddBoxForm::FetchBox()
{
    if (!shipping_) return false;
    shipping_->SetUpdateFlag(mode_ == kUpdateMode);
    shipping_->SetBoxId(boxId_);
    if (!shipping_->SearchBox()) return false;
    TPartialPtr<TQelBoxRecord> found = shipping_->GetBox();
    if (!found) return false;
    // items_ points into the old record, which the next line gives up, so it is emptied first. The
    // caller has to run Refresh to fill it again.
    items_.clear();
    box_ = std::move(found);
    return true;
}

// A tree may ask for a row that no longer fits, for instance after items_ was emptied and before
// the tree is rebuilt, so an index out of range gives null instead of a read past the end.
TQelBoxItemRecord* TAddBoxForm::ItemAt(int index)
{
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)] : nullptr;
}

// Returns one cell for either tree. The Details columns number the fields directly, starting with
// the barcode, while the Overview has no barcode and is mapped: its column 0 becomes field 1, the
// title, and its column 2 becomes field 3, the LCCN. Column 3 maps to -1 and gives an empty text,
// as the count comes from the overview row.
std::string TAddBoxForm::ItemCell(int index, int column, bool details)
{
    TQelBoxItemRecord* item = ItemAt(index);
    if (!item) return {};
    // The Overview's columns: title, issue, LCCN, (copies), country, publisher, date.
    static const int kOverview[] = {1, 2, 3, -1, 4, 5, 6};
    const int field = details ? column : (column >= 0 && column < 7 ? kOverview[column] : -1);
    switch (field) {
    case 0: return item->GetBarcode();
    case 1: return item->GetTitle();
    case 2: return item->GetIssueVolume();
    case 3: return item->GetLCCN();
    case 4: return item->GetCountry();
    case 5: return item->GetPublisher();
    case 6: return item->GetDatePublished();
    default: return {};
    }
}

// Rebuilds what is derived from box_: items_, overview_, both trees and the header. It must follow
// a change to the box's items, as items_ holds pointers that such a change can leave dangling.
void TAddBoxForm::Refresh()
{
    if (!box_) return;
    items_.clear();
    for (auto items = box_->GetItems(); !items->IsDone(); items->Next()) items_.push_back(&items->CurrentItem());
    overview_.clear();
    // Copies with the same title key and issue share one row. ItemIndex is the first such copy,
    // from which the row takes its texts. Items A, A and B give the rows {0, 2} and {2, 1}.
    for (size_t i = 0; i < items_.size(); ++i) {
        bool counted = false;
        for (TOverviewRow& row : overview_) {
            TQelBoxItemRecord* first = items_[static_cast<size_t>(row.ItemIndex)];
            if (first->GetTitleKey() == items_[i]->GetTitleKey() &&
                first->GetIssueVolume() == items_[i]->GetIssueVolume()) {
                ++row.Copies;
                counted = true;
                break;
            }
        }
        if (!counted) overview_.push_back({static_cast<int>(i), 1});
    }
    BoxesTree->Clear();
    BoxesTree->SetRootNodeCount(static_cast<int>(overview_.size()));
    DetailBoxesTree->Clear();
    DetailBoxesTree->SetRootNodeCount(static_cast<int>(items_.size()));
    // The type takes part in the item search, so it can be chosen only while the box is empty.
    BoxTypeCombo->SetEnabled(items_.empty() && mode_ != kViewMode);
    RefreshHeader();
}

void TAddBoxForm::RefreshHeader()
{
    if (!box_) return;
    if (box_->GetParticipantId() == -1) {
        // The list is filled only while nothing is selected. A later refresh of a box still
        // without a participant thus keeps what the user has picked, which box_ does not hold yet.
        if (ParticipantCombo->GetText().empty()) {
            participant_ = nullptr;
            FillParticipants();
            ParticipantCombo->SetItemIndex(0);
            InsertItemsBtn->SetEnabled(false);
        }
        FillBoxTypes();
    } else {
        participant_ = locations_ ? locations_->FindLocation(box_->GetParticipantId()) : nullptr;
        FillParticipants();
        if (participant_) ParticipantCombo->SetItemIndex(ParticipantCombo->GetItems().IndexOf(participant_->Name));
        InsertItemsBtn->SetEnabled(true);
        // FillAddresses reads participantIndex_ and disables the addresses at 0 or below, so the
        // index has to be stored before the call.
        participantIndex_ = ParticipantCombo->GetItemIndex();
        FillAddresses();
        // Address 0 means the box has none stored; the selection FillAddresses made then stays.
        if (box_->GetAddressId() != 0 && locations_)
            if (const TLocationItem* address = locations_->FindLocation(box_->GetAddressId()))
                AddressCombo->SetItemIndex(AddressCombo->GetItems().IndexOf(address->Name));
        FillBoxTypes();
        if (boxId_.empty()) {
            // The id is asked for with the participant, so it can be fetched only now, and the
            // participant is locked from here on to keep the two matched. Once boxId_ is filled,
            // later refreshes do not ask again.
            TQelNextBoxId::GetNextBoxId(GetConnection(), box_->GetParticipantId(), boxId_);
            ParticipantCombo->SetEnabled(false);
        }
    }
    participantIndex_ = ParticipantCombo->GetItemIndex();
    BoxIDDataLabel->SetCaption(boxId_);
    std::string status = std::to_string(box_->GetReceiptStatus());
    if (QelShipmentStrings) QelShipmentStrings->GetBoxStatusText(box_->GetReceiptStatus(), status);
    ReceiptStatusDataLabel->SetCaption(status);
}

// Lists the placeholder with either the one known participant or, while there is none, the
// accessible locations. The addresses depend on the participant, so they are cleared and disabled
// here too, and FillAddresses has to run once a participant is selected.
void TAddBoxForm::FillParticipants()
{
    ParticipantCombo->GetItems().Clear();
    AddressCombo->GetItems().Clear();
    AddressCombo->SetEnabled(false);
    std::vector<const TLocationItem*> entries = {&noParticipant_};
    if (participant_) {
        entries.push_back(participant_);
    } else if (locations_) {
        ui::TStringList accessible;
        locations_->ListAccessibleLocations(accessible);
        for (int i = 0; i < accessible.GetCount(); ++i)
            if (const auto* item = dynamic_cast<const TLocationItem*>(accessible.GetObject(i))) entries.push_back(item);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const TLocationItem* a, const TLocationItem* b) {
        return LowerName(a->Name) < LowerName(b->Name);
    });
    for (const TLocationItem* entry : entries)
        ParticipantCombo->GetItems().AddObject(entry->Name, const_cast<TLocationItem*>(entry));
}

void TAddBoxForm::FillAddresses()
{
    AddressCombo->GetItems().Clear();
    const TLocationItem* participant = ChosenParticipant();
    // Index 0 is the placeholder and -1 no selection, and neither has addresses.
    if (participantIndex_ <= 0 || !participant || participant->Id == -1) {
        AddressCombo->SetEnabled(false);
        return;
    }
    if (locations_) locations_->ListLocationsOfLibrary(participant->Id, AddressCombo->GetItems());
    // A participant without listed locations serves as its own address, so the combo is not left
    // empty.
    if (AddressCombo->GetItems().GetCount() == 0)
        AddressCombo->GetItems().AddObject(participant->Name, const_cast<TLocationItem*>(participant));
    AddressCombo->SetItemIndex(AddressCombo->GetItems().IndexOf(participant->Name));
    AddressCombo->SetEnabled(mode_ != kViewMode);
}

// The list's default is selected unless the box has a type that is in the list. A type id of 0
// means the box has none yet; one that is not listed falls back to the default.
void TAddBoxForm::FillBoxTypes()
{
    BoxTypeCombo->GetItems().Clear();
    int defaultIndex = -1;
    TQelBoxTypeManager(GetConnection()).FillListWithDefault(BoxTypeCombo->GetItems(), defaultIndex);
    int index = defaultIndex;
    if (box_ && box_->GetBoxTypeId() != 0)
        for (int i = 0; i < BoxTypeCombo->GetItems().GetCount(); ++i)
            if (ObjectId(BoxTypeCombo->GetItems().GetObject(i)) == box_->GetBoxTypeId()) index = i;
    BoxTypeCombo->SetItemIndex(index);
}

const TLocationItem* TAddBoxForm::ChosenParticipant() const { return LocationOf(ParticipantCombo); }

const TLocationItem* TAddBoxForm::ChosenAddress() const { return LocationOf(AddressCombo); }

int32_t TAddBoxForm::ChosenBoxTypeId() const
{
    const int index = BoxTypeCombo->GetItemIndex();
    return index < 0 ? 0 : ObjectId(BoxTypeCombo->GetItems().GetObject(index));
}

void TAddBoxForm::ParticipantComboClick()
{
    FillAddresses();
    InsertItemsBtn->SetEnabled(participantIndex_ > 0);
}

void TAddBoxForm::ParticipantComboChange() { participantIndex_ = ParticipantCombo->GetItemIndex(); }

void TAddBoxForm::AddressComboChange()
{
    // The choice goes into box_ at once, because RefreshHeader refills the combo and selects the
    // address again from the box; kept only in the combo, it would be lost at the next refresh.
    if (const TLocationItem* address = ChosenAddress(); address && box_) box_->SetAddressId(address->Id);
}

void TAddBoxForm::InsertItemsBtnClick()
{
    if (!box_) return;
    TInsertBoxTitleForm::Open(this, ChosenParticipant(), box_.get(), ChosenBoxTypeId());
}

void TAddBoxForm::BarcodeItemIdRadioGroupClick()
{
    const bool barcode = BarcodeItemIdRadioGroup->GetItemIndex() == 0;
    BarcodeLabel->SetCaption(GetFormMessage(this, barcode ? ItemBarcodeLabelString : ItemIdLabelSTring));
    AddBtn->SetCaption(GetFormMessage(this, barcode ? AddBtnBarcodeString : AddBtnItemIdString));
}

void TAddBoxForm::BarcodeEditChange()
{
    AddBtn->SetEnabled(!TStringWizard::TrimSpaces(BarcodeEdit->GetText()).empty());
}

bool TAddBoxForm::ItemAlreadyExist() const
{
    if (!box_) return false;
    const std::string text = BarcodeEdit->GetText();
    const bool barcode = BarcodeItemIdRadioGroup->GetItemIndex() == 0;
    for (auto items = box_->GetItems(); !items->IsDone(); items->Next()) {
        TQelBoxItemRecord& item = items->CurrentItem();
        if (barcode ? item.GetBarcode() == text : std::to_string(item.GetItemId()) == text) return true;
    }
    return false;
}

void TAddBoxForm::AddBtnClick()
{
    itemSearch_ = 1;
    if (ItemAlreadyExist()) {
        BoxInformation(GetFormMessage(this, ItemAlreadyExistText));
    } else {
        // AddItem returns no result, so Refresh runs even when nothing was found. After an
        // addition it renews the pointers in items_ that the new copies may have upset.
        AddItem();
        Refresh();
    }
    BarcodeEdit->SetText("");
}

void TAddBoxForm::AddItem()
{
    if (!titles_ || !box_) return;
    titles_->Clear();
    const std::string text = BarcodeEdit->GetText();
    const bool barcode = BarcodeItemIdRadioGroup->GetItemIndex() == 0;
    int32_t itemId = -1;
    if (!barcode) {
        const std::string trimmed = TStringWizard::TrimSpaces(text);
        // from_chars stops at the first character that does not belong to the number, so end must
        // be the end of the text: "12" passes, "12a" stops at "a" and is refused. A number too
        // large for 32 bits comes back as an error and is refused as well.
        const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), itemId);
        if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) {
            auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
            messages->AddMessage("'" + text + "' is not a valid integer value");
            messages->Show();
            return;
        }
    }
    const TLocationItem* participant = ChosenParticipant();
    titles_->SetBoxType(ChosenBoxTypeId());
    titles_->SetParticipantChoice(itemSearch_, participantIndex_);
    titles_->SetParticipant(participant ? participant->Id : -1);
    // A barcode search sets the item id to -1, and an item id search sets an empty barcode, so
    // just one of the two names the item.
    titles_->SetItemId(itemId);
    titles_->SetBarcode(barcode ? text : std::string());
    if (!titles_->Execute()) return;
    const int32_t boxType = ChosenBoxTypeId();
    // The titles found bring the participant with them: the first item of a new box thus sets it,
    // and the refresh that follows can ask for a box id. Null entries are passed over.
    for (const auto& title : titles_->GetTitles()) {
        if (!title) continue;
        // A copy the box holds already is not packed twice.
        box_->SetParticipantId(title->GetParticipantId());
        box_->SetBoxTypeId(boxType);
        for (auto copies = title->GetCopies(); !copies->IsDone(); copies->Next()) {
            TInsertBoxCopyRecord& copy = copies->CurrentItem();
            bool inBox = false;
            // The box is walked again for each copy, since the copies added in this same loop
            // count as well.
            for (auto items = box_->GetItems(); !items->IsDone() && !inBox; items->Next())
                inBox = items->CurrentItem().GetItemId() == copy.GetItemId();
            if (inBox) continue;
            TInsertBoxTitleForm::AddCopyToBox(*box_, *title, copy);
        }
    }
    // itemIds_ lists the id of each packed item as text, once. The pass covers the whole box, so
    // items that came with a loaded box are entered too.
    for (auto items = box_->GetItems(); !items->IsDone(); items->Next()) {
        const std::string id = std::to_string(items->CurrentItem().GetItemId());
        if (std::find(itemIds_.begin(), itemIds_.end(), id) == itemIds_.end()) itemIds_.push_back(id);
    }
}

// The ids are kept as text and so are parsed back to numbers to compare. Removing the first match
// is enough, as AddItem enters an id only once; an id that is not listed is no error.
void TAddBoxForm::RemoveItemId(int32_t itemId)
{
    for (auto it = itemIds_.begin(); it != itemIds_.end(); ++it) {
        int32_t value = 0;
        const auto [end, error] = std::from_chars(it->data(), it->data() + it->size(), value);
        if (error == std::errc() && value == itemId) {
            itemIds_.erase(it);
            return;
        }
    }
}

void TAddBoxForm::RemoveBtnClick()
{
    std::vector<ui::TVirtualNode*> chosen = DetailBoxesTree->GetSelectedNodes();
    if (chosen.empty()) {
        BoxInformation(GetFormMessage(this, SelectTitle));
        return;
    }
    // The item ids are taken while items_ still matches the tree's rows. After a deletion the row
    // numbers and pointers would no longer fit, so from here on items are found by id, and items_
    // is emptied before the first one goes.
    std::vector<int32_t> ids;
    for (ui::TVirtualNode* node : chosen)
        if (TQelBoxItemRecord* item = ItemAt(node->Index())) ids.push_back(item->GetItemId());
    items_.clear();
    // Each id starts a new walk of the box, and the walk ends once its item is deleted, so no
    // iterator is used past a deletion.
    for (int32_t id : ids)
        for (auto items = box_->GetItems(); !items->IsDone(); items->Next())
            if (items->CurrentItem().GetItemId() == id) {
                RemoveItemId(id);
                box_->SetPieceCount(box_->GetPieceCount() - 1);
                items->DeleteCurrent();
                break;
            }
    Refresh();
}

// Copies the header's choices into box_ and sends it to the server; false without a box or a
// connection, or when the update fails. SaveBtnClick uses it for the user's save, LoadBox and
// FormClose for the special update.
bool TAddBoxForm::SaveBox()
{
    if (!box_ || !GetConnection()) return false;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    bool success = false;
    try {
        box_->SetBoxId(boxId_);
        // A box in a shipment or already shipped keeps its stored participant, address and type.
        // LoadBox also saves such a box before Refresh has filled the combos, when the choices
        // would read as none and wipe the stored values.
        if (box_->GetReceiptStatus() != 1 && box_->GetReceiptStatus() != 2) {
            const TLocationItem* participant = ChosenParticipant();
            const TLocationItem* address = ChosenAddress();
            box_->SetParticipantId(participant ? participant->Id : -1);
            box_->SetAddressId(address ? address->Id : 0);
            box_->SetBoxTypeId(ChosenBoxTypeId());
        }
        if (mode_ == kAddMode) {
            box_->SetRecordId(-1);
            box_->SetReceiptStatus(0);
        }
        // The number sent follows from the mode: 1 for a new box, 5 for the special update, 2 for
        // a plain one. Add mode is tested first, so specialUpdate_ does not change what a new box
        // sends.
        const TShippingUpdateResult saved =
            SendShippingUpdate(GetConnection(), "Box Record Update", mode_ == kAddMode ? 1 : specialUpdate_ ? 5 : 2,
                               box_->GetRecordId(), box_.get(), "TAddBoxForm", *messages);
        success = saved.Success;
        // A new box keeps the record id the server gave it, so the next save replaces it.
        if (success && mode_ == kAddMode && saved.RecordId > 0) box_->SetRecordId(saved.RecordId);
    } catch (const std::exception& e) {
        // The exception is shown and turned into a plain false, so it does not leave the event
        // handler and the message window below is still shown or freed.
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        success = false;
    }
    // The message window is shown if the update left messages in it and freed otherwise, as an
    // unused one would stay hidden and never be closed.
    if (messages->GetMessageCount() > 0) messages->Show();
    else ui::TComponent::Free(messages);
    return success;
}

// Saves, then writes the files that are ticked, then acts on the radio choice. A failed save ends
// it there: no packing list or label is written for a box the server did not take, and the window
// stays open with the user's entries.
void TAddBoxForm::SaveBtnClick()
{
    // Left set by an earlier special update, the flag would make SaveBox send 5 instead of 2.
    specialUpdate_ = false;
    bool empty = true;
    if (box_)
        if (auto items = box_->GetItems(); !items->IsDone()) empty = false;
    if (empty) {
        ui::MessageDlg(GetFormMessage(this, NoItemExist), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (!SaveBox()) return;
    if (printPackingList_) SavePackingList();
    if (printAddressLabel_) SaveAddressLabel();
    AfterAction();
}

// Does nothing for a box without items or when there is no record output. It is reached from the
// menu as well as after a save, so it checks for itself.
void TAddBoxForm::SavePackingList()
{
    if (!box_ || box_->GetItems()->IsDone()) return;
    if (auto output = GetRecordOutput())
        output->SaveToFile(std::make_shared<TQelPackingListData>(box_.get(), GetConnection()),
                           std::make_shared<TQelPackingListCSVGenerator>());
}

void TAddBoxForm::SaveAddressLabel()
{
    // The label's address text is the server's, so the box comes again.
    FetchBox();
    Refresh();
    if (!box_ || box_->GetItems()->IsDone()) return;
    if (auto output = GetRecordOutput())
        output->SaveToFile(std::make_shared<TQelAddressLabelData>(box_.get(), GetConnection()),
                           std::make_shared<TQelAddressLabelCSVGenerator>());
}

// Stored under the connection's name and location: 1 for repeat, 2 for add to shipment, 0 for
// exit. RestoreSaveOption reads the same numbers, so the two must change together.
void TAddBoxForm::StoreSaveOption()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAcqzSaveOptions options(connection->GetName(), connection->GetCirculationParameters().GetLocation());
    options.SetBoxSaveOption(RepeatRadioBtn->GetChecked() ? 1 : AddToShipmentRadioBtn->GetChecked() ? 2 : 0);
}

void TAddBoxForm::RestoreSaveOption()
{
    TConnection* connection = GetConnection();
    const int32_t option =
        connection ? TAcqzSaveOptions(connection->GetName(), connection->GetCirculationParameters().GetLocation())
                         .GetBoxSaveOption()
                   : 0;
    (option == 1 ? RepeatRadioBtn : option == 2 ? AddToShipmentRadioBtn : ExitRadioBtn)->SetChecked(true);
}

void TAddBoxForm::AfterAction()
{
    StoreSaveOption();
    // Read before Close, since the next window is opened with it after this one was told to close.
    TConnection* connection = GetConnection();
    if (RepeatRadioBtn->GetChecked()) {
        if (mode_ == kAddMode) {
            Close();
            OpenBox(connection, kAddMode, "");
        } else if (auto* request = FindOpenWindow("TViewUpdateRequestForm")) {
            request->BringToFront();
        } else {
            TViewUpdateRequestForm::OpenRequest(connection, mode_, TViewUpdateRequestForm::kBoxKind);
            Close();
        }
        return;
    }
    if (AddToShipmentRadioBtn->GetChecked()) {
        if (IShippingWindowLinks* links = GetShippingWindowLinks(); links && box_) links->OpenWithBox(connection, *box_, this);
        return;
    }
    Close();
}

void TAddBoxForm::CancelBtnClick()
{
    // View mode has no Save button, so its radio choice takes effect on Cancel.
    if (mode_ == kViewMode) AfterAction();
    Close();
}

// In update mode the box is sent once more before the window goes, now as a special update.
// closing_ lets this happen only once, even if closing is asked for again. The result of the save
// is not looked at, so a failure does not keep the window open.
void TAddBoxForm::FormClose(ui::TCloseAction& action)
{
    if (mode_ == kUpdateMode && !closing_) {
        // The server's lock goes with the special update; the window goes when it has answered.
        closing_ = true;
        specialUpdate_ = true;
        SaveBox();
    }
    action = ui::TCloseAction::caFree;
}

}  // namespace halvex
