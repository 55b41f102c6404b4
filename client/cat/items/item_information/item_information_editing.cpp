// "Item Information": the edit mode, the checks before a save, the storing
// of the fields into the item and the saving of one item or a series.

#include "client/cat/items/item_information/item_information_form.h"

#include <algorithm>

#include "client/organisation/consortium_locations.h"
#include "client/organisation/reference_rows.h"
#include "client/cat/items/item_information/item_creation_status_form.h"
#include "client/cat/items/item_information/item_information_form_internal.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_update_services.h"
#include "client/circ/patrons/patron_barcode_checks.h"
#include "client/shell/deletion_reasons.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/views/marc_combiners.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"

namespace halvex {

using namespace ui;
using namespace item_information_internal;

namespace {
// The text of the MaxUnitsLengthExceed message repeats this number and has to change with it.
constexpr int kMaxUnitsBytes = 726;
constexpr int32_t kCallNumberMode = 6;
constexpr int32_t kPriceThreshold = 163;
constexpr int32_t kCodabarValidation = 180;
constexpr int32_t kPatronEditorKind = 141;

// Gives the first value of a general parameter, or the fallback when there is no connection, no
// such parameter or a value that does not convert. Callers cannot tell these cases apart.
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

// Refills the box and its number vector together, so that entry i of the box belongs to
// numbers[i]. The old selection is gone afterwards and has to be set again by the caller.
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
    // Typing a listed name need not select it, and the code that follows reads indexes. Text that
    // matches nothing leaves the current index alone.
    const int index = combo->GetItems().IndexOf(combo->GetText());
    if (index >= 0 && combo->GetItemIndex() != index) combo->SetItemIndex(index);
}
}  // namespace

// Adds one to a barcode as text, so leading zeros and long numbers survive. An empty result means
// the text was not numeric or was already too long.
std::string IncrementBarcodeText(const std::string& barcode)
{
    if (!AllDigits(barcode) || barcode.size() > static_cast<std::size_t>(kMaxBarcodeLength)) return {};
    std::string next = barcode;
    // Carries from the right: "1299" turns both nines to 0, raises the 2 and gives "1300"; "0099"
    // gives "0100". Testing before the decrement lets the unsigned index stop at 0 without
    // wrapping.
    for (std::size_t i = next.size(); i-- > 0;) {
        if (next[i] != '9') {
            ++next[i];
            return next;
        }
        next[i] = '0';
    }
    // Reached when every digit was a nine: "999" became "000" and now "1000". The result is one
    // digit longer, so the caller checks the length again.
    return "1" + next;
}

// Sets the first three flags and keeps those after them. From "NNNXZ" with a loan period and no
// requests comes "NNYXZ"; an empty string with requests and no loan period becomes "YNNN". The
// second flag is forced to N either way.
std::string ItemFlagString(std::string flags, bool allowRequest, bool useLoanPeriod)
{
    if (flags.size() < 3) flags.append(3 - flags.size(), 'N');
    flags[0] = allowRequest ? 'Y' : 'N';
    flags[1] = 'N';
    flags[2] = useLoanPeriod ? 'Y' : 'N';
    if (flags.size() < 5) flags += 'N';
    return flags;
}

// Editing.

void TItemInformationForm::SetEditing(bool flag)
{
    // An unchanged mode is skipped once the lists exist; before that even the same mode has to run
    // through, or the boxes would stay empty.
    if (flag == editing_ && listsFilled_) return;
    // Set before the two calls below, since both read editing_.
    editing_ = flag;
    ApplyEditMode();
    FillLists();
}

void TItemInformationForm::FillLists()
{
    if (!Connection) return;
    listsFilled_ = true;
    // Mode 0 disables the call number field and mode 2 alone enables the second one. The fallback
    // is 2, so both fields are available when the parameter cannot be read.
    callNumberMode_ = ReadInteger(Connection, kCallNumberMode, 2);
    itemClasses_ = std::make_unique<TItemClasses>(Connection);
    TNamedEntries<const TItemClass*> classes;
    // Editing asks for GetNames and GetEnabledLocationNames, display for GetAllNames and
    // GetLocationNames. The lists therefore depend on editing_ and must be refilled when it
    // changes.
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
    FillCombo(ShelfLocationCombo, shelfNumbers_, locations);

    ReserveItemClassCombo->Clear();
    if (const TParameterStrings* reserves = parameters.GetReserveItemTypeNames())
        for (int i = 0; i < reserves->GetCount(); ++i) ReserveItemClassCombo->GetItems().Add(reserves->Get(i));

    // The list object is local and its entries are pointers. Copying name and code into pacNames
    // leaves nothing that refers to it later; the collection codes below are handled the same way.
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
    NonParamCheckBox->SetEnabled(editing_ && !nonParamNames.empty());

    TCollectionCodeList collectionList(Connection);
    TNamedEntries<const TCollectionCode*> collections;
    collectionList.GetNames(collections);
    TNumberedNames collectionNames;
    for (const auto& [name, entry] : collections) collectionNames.emplace_back(name, entry->Code);
    SortByName(collectionNames);
    // Inserted after the sort so that it stays on top. Its number 0 is what StoreItemElements
    // takes as the request to clear the collection code.
    collectionNames.insert(collectionNames.begin(), {"", 0});
    FillCombo(CollectionCodeCombo, collectionCodes_, collectionNames);
}

bool TItemInformationForm::IsOut()
{
    // Needs a loaded record, so callers test manager_ before asking; the same goes for
    // IsRequested.
    TItemRecord& item = GetItemRecord();
    return item.HasStatus(1) || item.HasStatus(2) || item.HasStatus(9903);
}

bool TItemInformationForm::IsRequested()
{
    TItemRecord& item = GetItemRecord();
    return item.HasStatus(4705) || item.HasStatus(5710) || item.HasStatus(5705);
}

bool TItemInformationForm::ItemElementsEnabled() const { return editing_ && !statusOnly_; }

void TItemInformationForm::SetStatusButtons()
{
    // With this flag set, an item that is out takes no further statuses. Changing or deleting
    // existing ones is not affected by it.
    const bool disallow = parameter_flags::ReadFlag(Connection, 120) && manager_ && IsOut();
    AddStatusBtn->SetEnabled(editing_ && !disallow);
    ModifyStatusBtn->SetEnabled(editing_);
    DeleteStatusBtn->SetEnabled(editing_);
    // Comes last because it narrows Modify and Delete to what the selected row allows.
    StatusListClick();
}

void TItemInformationForm::StatusListClick()
{
    if (!manager_) return;
    const int row = StatusList->GetItemIndex();
    TItemStatus* status = row >= 0 ? GetItemRecord().GetStatus(row + 1) : nullptr;
    // Without a selection the pointer is null, the cast fails and GetCode is not reached, so both
    // buttons go off.
    const bool editable = dynamic_cast<TItemSpecialStatus*>(status) && status->GetCode() != kNoStatusEditCode;
    ModifyStatusBtn->SetEnabled(editing_ && editable);
    DeleteStatusBtn->SetEnabled(editing_ && editable);
}

// Works out the state of the controls afresh from editing_, statusOnly_, the record and the check
// boxes. It keeps no state of its own and can be called again whenever one of these changes.
void TItemInformationForm::ApplyEditMode()
{
    const bool elements = ItemElementsEnabled();
    for (TTabSheet* sheet : {ItemElementsTabSheet, NotesTabSheet, StatisticsTabSheet, OtherElementsTabSheet})
        sheet->SetEnabled(!statusOnly_);
    if (manager_) {
        TItemRecord& item = GetItemRecord();
        // The barcode is fixed while the item is out or has a booking date, even in edit mode.
        BarcodeEdit->SetEnabled(elements && !IsOut() && item.GetBookingDate() == 0 &&
                                !IsPermissionDenied("itemInformation.allowItemBarcodeModification"));
    } else BarcodeEdit->SetEnabled(elements);
    LocationCombo->SetEnabled(elements && !IsPermissionDenied("itemInformation.allowOwningLocationModification"));
    // A selected reserve class locks the shelf location and its end date; LocationChanged then
    // keeps the record's shelf as well.
    const bool reserves = ReserveItemClassCombo->GetItemIndex() >= 0;
    ShelfLocationCombo->SetEnabled(elements && !reserves);
    ShelvingUntilCheckBox->SetEnabled(elements && !reserves);
    ShelvingUntilPicker->SetEnabled(elements && !reserves && ShelvingUntilCheckBox->GetChecked());
    CirculatePiecesCheckBox->SetEnabled(elements && (!manager_ || TagInteger(GetItemRecord(), 194, 0) == 0));
    MaskedCheckBox->SetEnabled(!statusOnly_ && !IsPermissionDenied("recordAccess.itemMasking.alter"));
    ReserveItemClassCombo->SetEnabled(false);
    // The casts give the braced list one element type, without which the loop would not compile
    // over different control classes.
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
    SecondCallNumberEdit->SetEnabled(elements && callNumberMode_ == 2);
    SecondCallNumberLabel->SetEnabled(callNumberMode_ == 2);
    // Has to stay after the loop above, which enabled this field without looking at the call
    // number mode.
    CallNumberEdit->SetEnabled(elements && callNumberMode_ != 0);
    LoanPeriodEdit->SetEnabled(elements && UseLoanPeriodRadio->GetChecked());
    PACCombo->SetEnabled(elements && PACCheckBox->GetChecked());
    NonParamCombo->SetEnabled(elements && NonParamCheckBox->GetChecked());
    // The memos become read-only instead of disabled, so their text can still be scrolled and
    // copied.
    for (TMemo* memo : {PublicNotesMemo, StaffNotesMemo, CheckOutAlertMemo, CheckInAlertMemo})
        memo->SetReadOnly(!elements);
    SetStatusButtons();

    EditBtn->SetEnabled(!editing_);
    EditBtn->SetTabStop(!editing_);
    SaveBtn->SetEnabled(editing_);
    // Enter triggers Save just while editing.
    SaveBtn->SetDefault(editing_);
    DeleteBtn->SetEnabled(!editing_ || GetState() != rsNew);
    RefreshBtn->SetEnabled(!editing_);
    const bool stacks = Connection && Connection->GetGeneralParameters().IsStackRequestEnabled();
    ASRStatisticsGroup->SetVisible(stacks);
    if (TMenuItem* asr = FindMenuItem("View ASR Events...", true)) asr->SetVisible(stacks);
}

// Limits item classes and shelf locations to one institution. Both boxes lose their selection; the
// first class is chosen here, while the shelf is left to LocationChanged.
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
    for (const ILocationPtr& location : ListItems<ILocation>(consortium.GetAllLocations()))
        if (location->GetInstitutionId() == institution) shelves.emplace_back(location->GetName(), location->GetId());
    SortByName(shelves);
    FillCombo(ShelfLocationCombo, shelfNumbers_, shelves);
}

void TItemInformationForm::LocationChanged()
{
    if (!Connection || !manager_) return;
    SelectTypedEntry(LocationCombo);
    const int32_t location = SelectedNumber(LocationCombo, locationNumbers_, -1);
    if (Connection->GetGeneralParameters().IsConsortium() && location >= 0 && editing_) {
        const int32_t institution = Connection->GetCirculationParameters().GetInstitutionOfLocation(location);
        // The lists are rebuilt when the institution changes, so moving between two locations of
        // one institution keeps the chosen class.
        if (institution != locationInstitution_) {
            // The class is remembered by code, and before the refill, because the refill replaces
            // both the list and itemClassCodes_.
            const int keptClass = ItemClassCombo->GetItemIndex() >= 0 ? itemClassCodes_[ItemClassCombo->GetItemIndex()] : -1;
            RefillItemClasses(institution);
            const int kept = IndexOfNumber(itemClassCodes_, keptClass);
            // The earlier class returns just the first time, while locationInstitution_ is still
            // -1. On a later move to another institution the first class of the new list stays
            // selected, even if the old one is listed too.
            if (kept >= 0 && locationInstitution_ == -1) ItemClassCombo->SetItemIndex(kept);
            locationInstitution_ = institution;
        }
    }
    const bool reserves = ReserveItemClassCombo->GetItemIndex() >= 0;
    // The shelf follows the owning location unless a reserve class is selected; then the record's
    // own shelf is kept. A result of 0 or less leaves the box alone.
    const int32_t shelf = reserves ? GetItemRecord().GetShelfLocation() : location;
    if (shelf > 0)
        SelectNumbered(ShelfLocationCombo, shelfNumbers_, shelf,
                       Connection->GetCirculationParameters().GetLocationName(shelf));
    ShelfLocationChanged();
}

void TItemInformationForm::ShelfLocationChanged()
{
    // An end date for shelving makes sense just when the item stands somewhere other than its
    // owning location, so equal names hide both controls.
    const bool differs = ShelfLocationCombo->GetText() != LocationCombo->GetText();
    const bool permitted = IsPermitted(ShelvingUntilPicker);
    ShelvingUntilCheckBox->SetVisible(differs && permitted);
    ShelvingUntilPicker->SetVisible(differs && permitted);
    ShelvingUntilPicker->SetEnabled(differs && ItemElementsEnabled() && ShelvingUntilCheckBox->GetChecked());
}

// Stops at the first problem, tells the user, moves the focus and returns false. The fields are
// not stored in the item here; StoreItemElements does that after a true result.
bool TItemInformationForm::CheckBeforeSave()
{
    const auto fail = [this](const std::string& text, TControl* focus, TMsgDlgType type = TMsgDlgType::mtError) {
        MessageDlg(text, type, mbOK);
        // A disabled control cannot take the focus, so it is tested first.
        if (focus && focus->GetEnabled()) Focus(focus);
        return false;
    };
    // Without this a correctly typed name that was never picked from the list would be refused
    // below.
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
    // A tick left in a hidden box does not count. SaveItem decides by the same two conditions.
    const bool multiple = CreateMultipleCheckBox->GetVisible() && CreateMultipleCheckBox->GetChecked();
    // Text that is not numeric was refused above, so just an empty box remains to be caught.
    // PrepareNextCopy needs a number to add to.
    if (multiple && IncrementCopyCheckBox->GetChecked() && copy.empty())
        return fail(FormText("InvalidCopyNumberForMultiAdd",
                             "If you want to have the copy number incremented for each\r\n"
                             "item, then you must specify a valid copy number for the first item."),
                    CopyEdit);
    if (multiple && IncrementBarcodeCheckBox->GetChecked() && !AllDigits(Trimmed(BarcodeEdit->GetText())))
        return fail(FormText("InvalidBarcodeForMultiAdd",
                             "If you want to have the barcode incremented for each\r\n"
                             "item, then you must specify a valid numeric barcode for the first item."),
                    BarcodeEdit);
    const std::string count = CopiesCountEdit->GetText();
    // Three digits limit a series to 999 items: "25" passes, "1000" is refused for its length.
    if (multiple && SaveCopiesRadio->GetChecked() && (count.size() > 3 || !AllDigits(count)))
        return fail(FormText("InvalidNumberOfCopies", "You must first enter a one to three digit number of items to save."),
                    CopiesCountEdit);
    if (PACCheckBox->GetChecked() && PACCombo->GetItemIndex() < 0)
        return fail(FormText("SelectPACCode",
                             "If the Preservation and Conservation box is checked, you must select a code. "),
                    PACCombo);
    // The flag forces the check. The second parameter asks for it with the value 1, and
    // ignoreBarcodeValidation_ can lift just that one.
    const bool validate = parameter_flags::ReadFlag(Connection, kCodabarValidation) ||
                          (ReadInteger(Connection, kPatronEditorKind, 0) == 1 && !ignoreBarcodeValidation_);
    if (validate && !TItemPatronBarcodeValidator::IsValid(BarcodeEdit->GetText()))
        return fail(ItemUpdateText("NewMessagesModule", "InvalidBarcodeError", "Invalid barcode"), BarcodeEdit);
    // size() counts bytes, the unit of the limit, so text with multi-byte characters reaches it
    // with fewer letters.
    if (UnitsEdit->GetText().size() > static_cast<std::size_t>(kMaxUnitsBytes))
        return fail(FormText("MaxUnitsLengthExceed", "Free text units must not exceed 726 bytes, please correct."),
                    UnitsEdit);
    if (UnitsNoneRadio->GetChecked() && parameter_flags::ReadFlag(Connection, 161)) {
        TItemRecord& item = GetItemRecord();
        // A holdings parent counts as a serial straight away. For a bibliographic parent the
        // record is loaded and must have level 's'; if it cannot be had, units are not demanded.
        bool serial = item.GetParentRecordType() == kHoldingsType;
        if (item.GetParentRecordType() == kBibType) {
            LoadBibliographicRecord();
            serial = bibRecord_ && TMARCGeneralAdapter::GetBibLevel(*bibRecord_) == 's';
        }
        if (serial) return fail(FormText("UnitsRequired", "Units is a required field.  Please correct."), UnitsGroup);
    }
    // The price must fit the item's price field (hundredths in 32 bits).
    TDecimalAmount price;
    // With two decimals 21474836.47 becomes 2147483647, the largest value that passes; one
    // hundredth more is refused.
    if (!ReadItemPrice(PriceEdit->GetText(), price) || price.Digits < 0 || price.Rescaled(2).Digits > 2147483647)
        return fail(FormText("InvalidPrice", "Please enter a price from 0 to 21474836.47."), PriceEdit);
    // An unchanged price raises no question, so an expensive item can be edited again without
    // confirming it each time.
    if (!(price == GetItemRecord().GetPrice())) {
        const TDecimalAmount threshold{ReadInteger(Connection, kPriceThreshold, TPriceThreshold::DefaultThreshold), 0};
        // The threshold is in whole units and must be exceeded: with 100 set, 100.00 passes
        // silently and 100.01 asks. Yes goes on with the save.
        if (threshold < price) {
            const TModalResult answer = MessageDlg(
                ItemUpdateText("CatModule", "ItemPriceThresholdViolated",
                               "The item price entered is greater than the price threshold set in the Wemble. Are "
                               "you sure you want to continue?"),
                TMsgDlgType::mtWarning, mbYesNo);
            if (answer != mrYes) {
                Focus(PriceEdit);
                return false;
            }
        }
    }
    return true;
}

// Copies the fields into the record in memory. The label commands call it without CheckBeforeSave,
// so an item class or location with no valid selection leaves the record's value as it is. The
// notes and alerts are stored by SaveItem.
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
    // SetLocation has to come first: when the shelf box is disabled, the shelf is taken from the
    // record's location.
    if (shelf >= 0) item.SetShelfLocation(ShelfLocationCombo->GetEnabled() ? shelf : item.GetLocation());
    // The date is kept just for two chosen, different locations with the box ticked; in all other
    // cases 0 replaces an earlier date.
    const bool until = location >= 0 && shelf >= 0 && location != shelf && ShelvingUntilCheckBox->GetChecked();
    item.SetShelvingLocationUntil(until ? ShelvingUntilPicker->GetDate() : 0);
    try {
        // Text that is no number throws and leaves the old count. Otherwise the value is forced
        // into range: 0 becomes 1 and 20000 becomes 9999.
        item.SetPieceCount(std::clamp(std::stoi(PiecesEdit->GetText()), 1, 9999));
    } catch (const std::exception&) {
    }
    // CheckBeforeSave refused a text that is no price
    if (TDecimalAmount price; ReadItemPrice(PriceEdit->GetText(), price)) item.SetPrice(price.Rescaled(2));
    item.SetCirculatesPieces(CirculatePiecesCheckBox->GetChecked());
    item.SetMasked(MaskedCheckBox->GetChecked());
    const std::string copy = CopyEdit->GetText();
    item.SetCopyNumber(copy.empty() || !AllDigits(copy) ? 0 : static_cast<int32_t>(std::stol(copy)));
    // Mode 0 leaves the stored call number untouched, and the second one is written in mode 2
    // alone.
    if (callNumberMode_ != 0) item.SetCallNumber(CallNumberEdit->GetText());
    if (callNumberMode_ == 2) item.SetSecondCallNumber(SecondCallNumberEdit->GetText());
    StoreUnits();
    StoreAcquisitions();
    try {
        // Handled like the piece count: 70000 becomes 65535, and unreadable text keeps the former
        // period.
        item.SetLoanPeriod(std::clamp(std::stoi(LoanPeriodEdit->GetText()), 0, 65535));
    } catch (const std::exception&) {
    }
    item.SetFlags(ItemFlagString(item.GetFlags(), AllowRequestCheckBox->GetChecked(), UseLoanPeriodRadio->GetChecked()));
    if (NonParamCheckBox->GetChecked() && NonParamCombo->GetItemIndex() >= 0)
        item.SetNonParamShelfLocation(nonParamNumbers_[NonParamCombo->GetItemIndex()]);
    else item.ClearNonParamShelfLocation();
    item.SetEPNNumber(EPNEdit->GetText());
    item.SetAccessionNumber(AccessionEdit->GetText());
    // No selection is -1 and is stored as 0, as for the lamination below.
    item.SetBarcodeType(std::max(0, BarcodeTypeCombo->GetItemIndex()));
    item.SetLamination(std::max(0, LaminationCombo->GetItemIndex()));
    item.SetOtherAccessionNumber(AVAccessionEdit->GetText());
    item.SetFloats(FloatsCheckBox->GetChecked());
    const int32_t collection = SelectedNumber(CollectionCodeCombo, collectionCodes_, 0);
    if (collection != 0) item.SetCollectionCode(collection);
    else item.ClearCollectionCode();
    item.SetSource(SourceEdit->GetText());
}

void TItemInformationForm::ShowMultipleItemsPanel(bool show)
{
    // The flag records what was last asked for, not what is visible, since permissions may keep a
    // control hidden after show was true.
    if (show == multiplePanelShown_) return;
    multiplePanelShown_ = show;
    if (show) {
        ShowControlIfPermitted(MultipleItemsPanel);
        ShowControlIfPermitted(CreateMultipleCheckBox);
        ShowControlIfPermitted(CreatingRecordLabel);
    } else {
        MultipleItemsPanel->SetVisible(false);
        CreateMultipleCheckBox->SetVisible(false);
        CreatingRecordLabel->SetVisible(false);
    }
}

// Expects the record made by StartNextItem, which still carries the values of the item just saved.
// Returns false when no further barcode can be formed, which ends the series in SaveCopies.
bool TItemInformationForm::PrepareNextCopy()
{
    TItemRecord& item = GetItemRecord();
    if (IncrementCopyCheckBox->GetChecked()) item.SetCopyNumber(item.GetCopyNumber() + 1);
    if (!IncrementBarcodeCheckBox->GetChecked()) {
        // The copied barcode belongs to the item saved before, so it is blanked when it is not to
        // be counted up.
        item.SetBarcode("");
        return true;
    }
    const auto tooLarge = [] {
        ErrorBox(FormText("DunqGeneratedBarcodeTooLarge",
                          "The barcode generated exceeds the maximum valid size based on the starting point "
                          "provided. Only items with valid barcodes were saved to the database."));
        return false;
    };
    // Where barcodes are validated, the validator must supply the next one; simply adding one
    // could give a barcode it rejects.
    const bool checked = ReadInteger(Connection, kPatronEditorKind, 0) == 1 ||
                         parameter_flags::ReadFlag(Connection, kCodabarValidation);
    if (!checked) {
        const std::string next = IncrementBarcodeText(item.GetBarcode());
        // Catches both failures: an empty result, and a row of nines of full length that grew by a
        // digit.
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

bool TItemInformationForm::SaveTransition()
{
    try {
        Manager().SaveRecord();
    } catch (const std::exception& error) {
        if (messages_) messages_->AddMessage(error.what());
    }
    // Success is judged by the state the record reached, not by the absence of an exception. The
    // reasons for a failure are collected in messages_.
    return GetState() == rsOpen;
}

bool TItemInformationForm::StartNextItem()
{
    // A new blank item from the server's defaults takes the current item's
    // values and keeps its own id.
    TPartialPtr<TItemRecord> current = GetItemRecord().Copy();
    // The new manager gets the same message list, so messages from the whole series stay together.
    auto messages = messages_;
    // The old record is given up here, after its copy was taken. If the new one cannot be started,
    // the form is left with the new manager.
    manager_.reset();
    manager_ = std::make_unique<TRecordManager>(Connection ? SearchConnectionOf(*Connection) : ISearchConnectionPtr(),
                                                MakePartial<TItemRecord>(), messages);
    manager_->NewRecord();
    if (manager_->GetState() != rsNew) return false;
    TItemRecord& fresh = GetItemRecord();
    // Assign would overwrite the new record's id, so it is read before and put back after. A
    // negative id is stored as 0.
    const int32_t freshId = fresh.GetItemID();
    fresh.Assign(current.get());
    fresh.SetItemID(freshId < 0 ? 0 : freshId);
    return true;
}

void TItemInformationForm::SaveItem()
{
    // Off while saving, so that a second click cannot start the same save again.
    SaveBtn->SetEnabled(false);
    if (!CheckBeforeSave()) {
        SaveBtn->SetEnabled(editing_);
        return;
    }
    // Runs after the checks because it writes into the record without asking.
    StoreItemElements();
    TItemRecord& item = GetItemRecord();
    item.SetStaffNote(StaffNotesMemo->GetText());
    item.SetPublicNote(PublicNotesMemo->GetText());
    item.SetCheckOutAlert(CheckOutAlertMemo->GetText());
    item.SetCheckInAlert(CheckInAlertMemo->GetText());
    if (CreateMultipleCheckBox->GetVisible() && CreateMultipleCheckBox->GetChecked()) {
        if (SaveCopiesRadio->GetChecked()) SaveCopies();
        else SaveAndRepeat();
        return;
    }
    item.SetSingleItemSave(true);
    if (SaveTransition()) {
        const int32_t id = GetItemRecord().GetItemID();
        // Only a real id is announced; the server's reasons stay in Messages.
        if (id > 0) {
            // The id is read after the save, since a new item may have had none before.
            if (OnItemSaved) OnItemSaved(this, id);
            if (OnItemChanged) OnItemChanged(this, id);
        }
        if (messages_) messages_->ShowIfNotEmpty();
        // Comes last, after the listeners and the messages, because the form is given up here.
        Release();
        return;
    }
    // After a failed save the form stays open with the record as it now stands.
    UpdateDisplay();
}

// Saves up to the requested number of items, building each next one from the one just saved. The
// form closes after a full run, a cancel or an exhausted barcode range, and stays open after a
// save error.
void TItemInformationForm::SaveCopies()
{
    int count = 0;
    try {
        count = std::stoi(CopiesCountEdit->GetText());
    } catch (const std::exception&) {
    }
    // This window frees itself on closing, so it is not touched after Close. After an error it is
    // left open for the user to dismiss with Ok.
    auto* status = Create<TItemCreationStatusForm>(&Application());
    status->SetConnection(Connection);
    status->Show();
    bool saved = true;
    // Two flags, because the endings differ: saved turns false on a save or start error, prepared
    // when no next barcode exists.
    bool prepared = true;
    for (int i = 0; saved && i < count && prepared;) {
        status->SetRecordNumber(i);
        saved = SaveTransition();
        ++i;
        if (!saved) {
            status->ShowSaveError();
            break;
        }
        // Lets a waiting click on Cancel reach its handler; without it the question on the next
        // line would find the flag unset.
        pumpMessages();
        if (status->Cancelled()) break;
        // No item is prepared after the last save: a count of 3 makes three saves and two calls of
        // StartNextItem.
        if (i < count) {
            if (!StartNextItem()) {
                saved = false;
                status->ShowSaveError();
                break;
            }
            prepared = PrepareNextCopy();
        }
    }
    // An exhausted barcode range arrives with saved still true. PrepareNextCopy has already told
    // the user, so that case closes the form below.
    if (!saved && prepared) {
        UpdateDisplay();
        status->Show();
        return;
    }
    status->Close();
    if (messages_) messages_->ShowIfNotEmpty();
    Release();
}

// Saves one item and leaves the form open on a prepared copy, so the user decides with each Save
// whether to go on. A failed save starts the count again from 0.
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
    // Needed on both paths: after success the form shows the new record, after failure the one
    // that was not saved.
    UpdateDisplay();
}

}  // namespace halvex
