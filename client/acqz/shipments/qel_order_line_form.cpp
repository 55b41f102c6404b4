/*
 * Runs the window for one line of an order, in modes such as adding, viewing, updating, cancelling
 * and renewing. OpenForOrderWindow sets the options and calls ShowOrderLine, which keeps pointers
 * to the caller's line and order, works out location, institution and currency, then runs
 * ApplyModeRules and LoadLine before showing. Accounts, locations and volume parts are edited in
 * copies, while notes go straight to the line. Combos are paired with id vectors by position, so
 * both are filled together and before anything is selected. BeforeShow takes snapshots, starts the
 * title search and chooses the page.
 */
#include "client/acqz/shipments/qel_order_line_form.h"
#include "client/acqz/shipments/qel_order_line_form_internal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/protocol/new_messages.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/organisation/institutions.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_codes.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/qel_assign_account.h"
#include "client/acqz/orders/qel_distribution.h"
#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/shell/data_modules.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/drag.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace qm = qel_line_money;

// Named, not anonymous: unity builds put this file beside others.
namespace qel_order_line_detail {

// Fallback wordings by message key, used by Text when the message store has nothing for a key. The
// map is built on the first call and shared by all windows after that.
const std::map<std::string, std::string>& QelLineTexts()
{
    static const std::map<std::string, std::string> texts{
        {"NoValidFYs", "There are no valid fiscal year(s) available for this customer account."},
        {"NoValidAccounts", "There are no valid accounts available for selected fiscal year."},
        {"NoMultiLocs", "Cannot delete last Location"},
        {"MultiLocation", "Orders must have a location, order quantity and account."},
        {"CancelExceedsOrdered", "Cancel quantity entered exceeds quantity eligible for canceling"},
        {"CannotDistribute", "An order quantity must be entered in order to automatically distribute."},
        {"InvalidStatus", "This status cannot be applied here."},
        {"NoCopiesCancelled", "No copies are selected for cancellation."},
        {"NegativeValue", "The price of the item is a negative value."},
        {"NoCopies", "The line item has zero quantity."},
        {"InvalidAccount", "Invalid account entry."},
        {"InvalidFiscalYear", "Invalid fiscal year entry."},
        {"InvalidPercent", "Percents must be greater than zero."},
        {"InvalidAmount", "Amounts must be greater than zero."},
        {"PercentNot100", "Percent must sum to 100%."},
        {"DuplicateRecord", "Order contains duplicate records /updated records would create duplicate record to "
                            "previously saved values. "},
        {"SelectFYAccount", "Please select a fiscal year and account."},
        {"InvalidLineItemQuantity", "Please enter a valid, non-zero quantity."},
        {"InvalidDiscount", "Discount amount is greater than the average unit price. Please correct."},
        {"NotesAttached", "Notes*"},
        {"NoNotesAttached", "Notes"},
        {"OK", "OK"},
        {"EnrichedData", "Required Enriched Data type is not set."},
        {"Cancel", "Cancel"},
        {"EnterValidVolume", "Enter Valid Volume Name."},
        {"EnterQuantity", "Enter Quantity"},
        {"EnterFY", "Select Fiscal Year"},
        {"EnterAccount", "Select Account"},
        {"EnterValidLocation", "Select Location"},
        {"InvalidCancelQty", "Enter a valid cancel quantity"},
        {"NoVolumes", "Cannot delete last volume."},
        {"SetPrice", "Set Price:"},
        {"UnitPrice", "Unit Price:"},
        {"NoNotes", "There are no notes for this line item."},
        {"CannotReLinkBib", "Sorry, the line item cannot be relinked. Please open the record for updating."},
        {"NoTitleInfo", "No title is available"},
        {"NoAuthorInfo", "No author info is available"},
        {"NoIsbn", "No Isbn/Issn"},
        {"DisabledFYInUse", "An account being used for this line item is associated with a disabled fiscal year. "
                            "Please select a different account."},
        {"SubscriptionEndDateWarning",
         "Are you sure you want the End Subscription date to be before the Start Subscription date?"},
        {"SubscriptionCancelDateWarning",
         "Are you sure you want the Cancel Subscription date to be before the Start Subscription date?"},
        {"ExpectedIssue", "Serial orders must have an expected issue value greater than 0."},
        {"InvalidDate", "Invalid date was entered."},
    };
    return texts;
}

// A drop-down list allows no free text, so the chosen item's index can be used to look up its id
// in the vector filled beside it.
ui::TComboBox* QelCombo(ui::TComponent* owner, const char* name)
{
    auto* combo = new ui::TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    return combo;
}

// A maxLength of zero or less sets no limit.
ui::TEdit* QelEdit(ui::TComponent* owner, const char* name, int maxLength)
{
    auto* edit = new ui::TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

// All money edits share one currency controller. The currency code is not set here but once the
// order is known, in LoadLine.
TOvelCurrencyEdit* QelMoneyEdit(ui::TComponent* owner, const char* name)
{
    auto* edit = new TOvelCurrencyEdit(owner);
    edit->SetName(name);
    edit->SetController(GetSharedCurrencyController());
    return edit;
}

ui::TTabSheet* QelSheet(ui::TComponent* owner, ui::TPageControl* pages, const char* name, const std::string& caption)
{
    auto* sheet = new ui::TTabSheet(owner);
    sheet->SetName(name);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    return sheet;
}

// Columns are added in the order given, so an entry's position in the vector is its column's
// position in the tree.
ui::TStringTree* QelTree(ui::TComponent* owner, const char* name,
                         const std::vector<std::pair<const char*, int>>& columns)
{
    auto* tree = new ui::TStringTree(owner);
    tree->SetName(name);
    for (const auto& [caption, width] : columns) tree->AddColumn(caption, width);
    tree->SetMinSize(560, 140);
    return tree;
}

// A missing unit gives a default amount, so a line without price, discount or surcharge can be
// loaded without a check at each use.
TDecimalAmount QelUnitValue(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

}  // namespace qel_order_line_detail

using namespace qel_order_line_detail;

// Looks in the message store first, then in QelLineTexts, and at last gives the key itself, so a
// caller gets some text even for an unknown key.
std::string TAcqzPO_Dtl_QelForm::Text(const char* key) const
{
    const std::string text = GetUnitMessage("TAcqzPO_Dtl_QelForm", key);
    // An empty text, the bare key and the full unit key all count as not found. If the store
    // echoes "NoCopies", the result is "The line item has zero quantity."
    if (!text.empty() && text != key && text != GetUnitMessageKey("TAcqzPO_Dtl_QelForm", key)) return text;
    const auto found = QelLineTexts().find(key);
    return found != QelLineTexts().end() ? found->second : key;
}

TAcqzPO_Dtl_QelForm::~TAcqzPO_Dtl_QelForm() = default;

// Line and order are kept by address, so they must outlive the window, which stays open after this
// returns. The result is false without a connection or when the line could not be loaded.
bool TAcqzPO_Dtl_QelForm::OpenForOrderWindow(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                                             const TOrderLineWindowContext& context)
{
    if (!connection) return false;
    auto* window = ui::Create<TAcqzPO_Dtl_QelForm>(&ui::Application());
    window->SetConnection(connection);
    // Both options must be set before ShowOrderLine: ApplyModeRules reads the limited update and
    // ListFiscalYears the fiscal year check while the line is being loaded.
    window->SetLimitedUpdate(context.LimitedUpdate);
    window->SetFiscalYearCheck(context.CopiedOrder);
    window->OnLineSaved = context.LineSaved;
    window->OnClosed = context.Closed;
    window->OnLineCancelRequested = context.LineCancelRequested;
    window->OnSerialCancelMarked = context.SerialCancelMarked;
    return window->ShowOrderLine(line, order, context.Renewal, context.Mode);
}

// Viewing, cancelling and deleting are not edit modes. Limited update is not counted either; it
// opens some fields of a viewed line and is asked for separately.
bool TAcqzPO_Dtl_QelForm::IsEditMode() const
{
    return mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew || mode_ == kClosing;
}

// Order types 2 to 4. It is false while no order is set, so it may be asked before ShowOrderLine.
bool TAcqzPO_Dtl_QelForm::IsContinuation() const
{
    return order_ && order_->OrderType >= 2 && order_->OrderType <= 4;
}

// The window is closed again, and false returned, when LoadLine fails; the user has already been
// told the reason by then.
bool TAcqzPO_Dtl_QelForm::ShowOrderLine(TXarAcqzPODetail& line, TXarRecAcqzPO& order, bool renewal, int mode)
{
    TConnection* connection = GetConnection();
    line_ = &line;
    order_ = &order;
    mode_ = mode;
    renewal_ = renewal;
    // An order without a location counts as 10000. As 10000 % 10000 is 0, FillLocationNames then
    // treats it as a library and not as one location.
    location_ = order.Location == -1 ? 10000 : order.Location;
    institution_ = order.GetOrderInstitution(connection);
    // Needs location_, so it follows it: an order without an institution gets that of its
    // location.
    if (institution_ == -1) institution_ = TCirculationParameters(connection).GetInstitutionOfLocation(location_);
    // Trailing blanks are cut so that the code matches the controller's formats: "USD " becomes
    // "USD".
    currency_ = order.CurrencyCode;
    while (!currency_.empty() && currency_.back() == ' ') currency_.pop_back();
    // Two decimals unless the controller knows the currency and says otherwise. The per-unit and
    // volume amounts are computed with this number.
    digits_ = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(currency_)) digits_ = format->GetDecimalDigits();
    // Both managers are made before LoadLine, which asks them for the default status and the
    // shipping methods.
    statuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, kQelLineStatuses);
    shipMethods_ = std::make_unique<TShippingMethodManager>(connection);
    {
        ui::TStringList names;
        statuses_->ListStatuses(names);
        StatusCombo->GetItems().Clear();
        // A name enters the combo only together with its id, so item n belongs to statusIds_[n].
        // List objects of another type are left out of both.
        statusIds_.clear();
        for (int n = 0; n < names.GetCount(); ++n)
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(names.GetObject(n))) {
                StatusCombo->GetItems().Add(status->Name);
                statusIds_.push_back(status->Id);
            }
    }
    // Claims while viewing or updating a line that is not blocked from them.
    ClaimsBtn->SetEnabled((mode_ == kView || mode_ == kUpdate) && !TQelSupplier::IsSupplierConfigured());
    // The working copy. A line without accounts gets an empty list, so accounts_ is not null from
    // here on and ListFiscalYears can count it without a check.
    accounts_ = line.GetAccounts() ? TXarAcqzPOAccountList::CreateCopy(line.GetAccounts())
                                   : std::make_unique<TXarAcqzPOAccountList>();
    // A second copy keeps the accounts as they were loaded, untouched by edits to accounts_.
    loadedAccounts_ = TXarAcqzPOAccountList::CreateCopy(accounts_.get());
    if (renewal_) RenewalSheet->SetTabVisible(true);
    ApplyModeRules();
    // On while LoadLine puts values into the controls, so they can be told from the user's input.
    // It is switched off before the result is looked at and so does not stay on after a failed
    // load.
    loading_ = true;
    const bool loaded = LoadLine();
    loading_ = false;
    if (!loaded) {
        Close();
        return false;
    }
    Show();
    return true;
}

// Opens or closes the controls by mode, limited update and what has been received. It needs line_,
// order_ and mode_ and runs before LoadLine, which narrows some of this further, for example the
// status of a continuation order.
void TAcqzPO_Dtl_QelForm::ApplyModeRules()
{
    const bool editable = IsEditMode();
    if (!editable) {
        // With limited update a line outside the edit modes still takes a new price, due date,
        // requestor, discount, surcharge and number of copies. The codes, the status and the
        // distribution stay closed either way.
        UnitPriceEdit->SetReadOnly(!limitedUpdate_);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{DueDateTimePicker, RequestorBarcodeEdit,
                                                                           DiscountEdit, SurchargeEdit})
            control->SetEnabled(limitedUpdate_);
        CopiesEdit->SetReadOnly(!limitedUpdate_);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{CollectionCombo, SourceCombo, MaterialCombo})
            control->SetEnabled(false);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{StatusCombo, SubjectCombo, VendorTitleEdit,
                                                                           PublisherBoundCheckBox, DistributeButton})
            control->SetEnabled(false);
    }
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{EnumerationMemo, IssuesToBindEdit,
                                                                       ExpectedIssuesEdit})
        control->SetEnabled(editable || limitedUpdate_);
    // Dates are shown either in pickers or as plain labels. A line that is just viewed hides the
    // pickers, except the cancel date's while cancelling; otherwise the labels go. LoadEnumeration
    // tests the same conditions to fill the control that is visible.
    if (!editable && !limitedUpdate_) {
        StartDateTimePicker->SetVisible(false);
        EndDateTimePicker->SetVisible(false);
        CancelDateTimePicker->SetVisible(mode_ == kCancel);
    } else {
        for (ui::TLabel* text : {StartDateText, EndDateText, CancelDateText}) text->SetVisible(false);
    }
    // A continuation line with everything received, such as 5 of 5, has nothing left to change.
    // This is tested before the edit modes, so Done is off even when updating.
    const bool spent = line_->ReceivedQuantity >= line_->Quantity && IsContinuation();
    if (spent) {
        DoneBtn->SetEnabled(false);
        AccountSheet->SetEnabled(false);
        // With Done disabled this button merely closes the window, so it reads OK.
        CancelBtn->SetCaption(Text("OK"));
    } else if (editable || (mode_ == kCancel && !IsContinuation())) {
        // The standard line window's translated caption.
        const std::string caption = GetText("AcqzPO_DtlForm", "CancelBtn", "Caption");
        CancelBtn->SetCaption(caption.empty() ? "&Cancel" : caption);
        DoneBtn->SetEnabled(true);
    } else {
        DoneBtn->SetEnabled(false);
        if (!limitedUpdate_) CancelBtn->SetCaption(Text("OK"));
    }
    // The following rules run in order and a later one wins: a viewed line without notes disables
    // the button, and limited update enables it again so that notes can be added.
    const bool hasNotes = line_->GetNotes() != nullptr;
    if (!editable && mode_ != kCancel) NotesBtn->SetEnabled(hasNotes);
    if (mode_ == kCancel && IsContinuation()) NotesBtn->SetEnabled(hasNotes);
    if (limitedUpdate_) NotesBtn->SetEnabled(true);
    if (NotesBtn->GetEnabled() && hasNotes) NotesBtn->SetCaption(Text("NotesAttached"));
}

// Fills the names and ids for the location columns, and the shipping method and treatment names,
// before any row is shown. The locations offered are one location, those of one library, or all
// accessible ones, depending on the user and a parameter.
void TAcqzPO_Dtl_QelForm::FillLocationNames()
{
    locationIds_.clear();
    locationNames_.clear();
    TConnection* connection = GetConnection();
    // names holds pointers to items of this list, so the list has to live until they are copied
    // into entries.
    TLocationList all(connection, -1);
    ui::TStringList names;
    // The super user is never restricted; others are when the parameter is 1.
    const bool libraryOnly = !TAcqSuperUserFlag::IsSet(connection) && TAcquisitionsParameters(connection).GetParameter10062() == 1;
    // A remainder means a single location: 10005 % 10000 is 5, so that location alone is offered.
    // 20000 leaves 0 and stands for the whole library, handled in the next branch.
    if (libraryOnly && location_ % 10000 != 0) {
        if (const TLocationItem* item = all.FindLocation(location_))
            names.AddObject(item->Name, const_cast<TLocationItem*>(item));
    } else if (libraryOnly) {
        all.ListLocationsOfLibrary(location_, names);  // in the parameter's order
    } else {
        all.ListAccessibleLocations(names);
    }
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* item = dynamic_cast<const TLocationItem*>(names.GetObject(i)))
            entries.emplace_back(item->Name, item->Id);
    if (!libraryOnly)
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Serial copies always go to a real location.
    if (order_->OrderType != kSerial) entries.insert(entries.begin(), {kPlaceholderLocation, -1});
    // Split only after sorting and after the placeholder went in front, so that the same index
    // gives a location's name and its id. LocationName and the volume combo rely on this.
    for (const auto& [name, id] : entries) {
        locationNames_.push_back(name);
        locationIds_.push_back(id);
    }
    shipMethodNames_.clear();
    ui::TStringList methods;
    shipMethods_->ListShippingMethods(methods);
    for (int i = 0; i < methods.GetCount(); ++i) shipMethodNames_.push_back(methods.Get(i));
    treatmentNames_.clear();
    ui::TStringList treatments;
    TPOLineTreatmentManager().ListNames(treatments);
    for (int i = 0; i < treatments.GetCount(); ++i) treatmentNames_.push_back(treatments.Get(i));
}

namespace qel_order_line_detail {

// Orders by name alone, ignoring case. Used with a stable sort, names that differ only in case
// keep the order they came in. The casts matter because tolower is undefined for negative char
// values, which bytes above 127 can be.
bool QelLessNoCase(const std::pair<std::string, int32_t>& a, const std::pair<std::string, int32_t>& b)
{
    return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Empties and refills the combo and its ids together, so index n means the same entry in both,
// also when it is called again.
void QelFillCombo(ui::TComboBox* combo, std::vector<int32_t>& ids, const std::vector<std::pair<std::string, int32_t>>& entries)
{
    combo->GetItems().Clear();
    ids.clear();
    for (const auto& [name, id] : entries) {
        combo->GetItems().Add(name);
        ids.push_back(id);
    }
}

// The -1 for an unknown id is also the combo's index for no selection, so the result can be passed
// to SetItemIndex as it is.
int QelIndexOf(const std::vector<int32_t>& ids, int32_t id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

// The material kinds in the combo's order; a line's material code is its position + 1.
const char* const kQelMaterialKeys[] = {"Books", "ComputerFiles", "Maps", "Music", "Serials", "VisualMaterials",
                                        "MixedMaterials"};

}  // namespace qel_order_line_detail

// Fills the lists for subject, collection, source and material; choosing the line's own values is
// left to SelectCodeCombos. It needs institution_, location_ and mode_.
void TAcqzPO_Dtl_QelForm::FillCodeCombos()
{
    TConnection* connection = GetConnection();
    std::vector<std::pair<std::string, int32_t>> entries;
    // Without a manager or a list the subject combo stays empty, which SelectCodeCombos allows
    // for. Subjects get no placeholder, unlike collections and sources.
    if (const IAcqSubjectCodeManagerPtr manager = TAcqSubjectCodeManagerFactory::GetManager(connection))
        if (const IListPtr codes = manager->GetInstitutionSubjectCodes(institution_))
            for (const auto& code : ListItems<IAcqSubjectCode>(codes)) entries.emplace_back(code->GetName(), code->GetId());
    std::stable_sort(entries.begin(), entries.end(), QelLessNoCase);
    QelFillCombo(SubjectCombo, subjectIds_, entries);

    entries.clear();
    {
        TCollectionCodeList codes(connection);
        TNamedEntries<const TCollectionCode*> named;
        codes.GetNames(named);
        for (const auto& [name, code] : named)
            if (code) entries.emplace_back(name, code->Code);
    }
    std::stable_sort(entries.begin(), entries.end(), QelLessNoCase);
    // Inserted after the sort so that it stays at index 0, where SelectCodeCombos looks for the
    // entry meaning no code.
    entries.insert(entries.begin(), {kPlaceholderLocation, -1});
    QelFillCombo(CollectionCombo, collectionIds_, entries);

    // The super user's sources are those of every institution owning an
    // accessible location, each once, its symbol in front.
    const TSourceOfSelectionList sources(connection);
    // A line being viewed or updated may carry a source deleted since, so those are listed too; in
    // the other modes just active ones are offered.
    const bool withDeleted = mode_ == kView || mode_ == kUpdate;
    ui::TStringList names;
    if (TAcqSuperUserFlag::IsSet(connection)) {
        TLocationList all(connection, -1);
        ui::TStringList accessible;
        all.ListAccessibleLocations(accessible);
        std::vector<int32_t> institutions;
        for (int i = 0; i < accessible.GetCount(); ++i)
            if (const auto* item = dynamic_cast<const TLocationItem*>(accessible.GetObject(i)))
                institutions.push_back(item->InstitutionId);
        // unique drops only equal neighbours, so the ids are sorted first: {3, 1, 3} becomes {1,
        // 3} and each institution's sources are added once.
        std::sort(institutions.begin(), institutions.end());
        institutions.erase(std::unique(institutions.begin(), institutions.end()), institutions.end());
        const TInstitutions known(connection);
        for (const int32_t id : institutions) {
            // The symbol becomes part of the name, so the sort further down groups the sources by
            // institution.
            const std::string prefix = "(" + known.FindInstitution(id).Symbol + ") ";
            if (withDeleted) sources.AddWithPrefix(names, id, prefix);
            else sources.AddActiveWithPrefix(names, id, prefix);
        }
    } else {
        // The sources go by the institution of the location, which can differ from institution_
        // when the order names its own.
        const int32_t institution = TCirculationParameters(connection).GetInstitutionOfLocation(location_);
        if (withDeleted) sources.ListForInstitution(names, institution);
        else sources.ListActiveForInstitution(names, institution);
    }
    entries.clear();
    // The text is taken from the list and not from the source, because the list's text carries the
    // institution prefix.
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* source = dynamic_cast<const TSourceOfSelection*>(names.GetObject(i)))
            entries.emplace_back(names.Get(i), source->Id);
    std::stable_sort(entries.begin(), entries.end(), QelLessNoCase);
    entries.insert(entries.begin(), {kPlaceholderLocation, -1});
    QelFillCombo(SourceCombo, sourceIds_, entries);

    // Here the placeholder goes last, since a material code is its position + 1 and an entry in
    // front would shift them all. With seven kinds it has index 7.
    MaterialCombo->GetItems().Clear();
    for (const char* key : kQelMaterialKeys) MaterialCombo->GetItems().Add(GetNewMessage(key));
    MaterialCombo->GetItems().Add(kPlaceholderLocation);
    MaterialCombo->SetItemIndex(MaterialCombo->GetItems().GetCount() - 1);
}

// Runs after FillCodeCombos, because it turns the line's ids into positions in those lists.
void TAcqzPO_Dtl_QelForm::SelectCodeCombos()
{
    // A subject that is not listed falls back to the first entry; with an empty list the index
    // stays -1.
    const int subject = QelIndexOf(subjectIds_, line_->SubjectCodeId);
    SubjectCombo->SetItemIndex(subject < 0 && !subjectIds_.empty() ? 0 : subject);
    // -1 means no code and selects the placeholder at index 0. A code that is set but not listed
    // gives -1 and leaves the combo without a selection.
    SourceCombo->SetItemIndex(line_->SourceOfSelectionId == -1 ? 0 : QelIndexOf(sourceIds_, line_->SourceOfSelectionId));
    CollectionCombo->SetItemIndex(line_->CollectionCodeId == -1 ? 0 : QelIndexOf(collectionIds_, line_->CollectionCodeId));
    // With eight entries, code 1 selects index 0 and code 7 index 6. Anything else, such as 0 or
    // 8, selects the placeholder at index 7.
    const int materials = MaterialCombo->GetItems().GetCount();
    MaterialCombo->SetItemIndex(line_->MaterialType >= 1 && line_->MaterialType < materials ? line_->MaterialType - 1
                                                                                            : materials - 1);
}

// Empty for -1 and also for a location the user is not offered, as just the names from
// FillLocationNames are known here.
std::string TAcqzPO_Dtl_QelForm::LocationName(int32_t id) const
{
    if (id == -1) return {};
    const auto found = std::find(locationIds_.begin(), locationIds_.end(), id);
    return found == locationIds_.end() ? std::string() : locationNames_[static_cast<size_t>(found - locationIds_.begin())];
}

// Moves the line into the controls and working copies. Lists come first, then the fields, then the
// rows and totals computed from them. It returns false only when there is no fiscal year to
// choose, before the fields are filled.
bool TAcqzPO_Dtl_QelForm::LoadLine()
{
    if (order_->AutoProcessCode == 0 || order_->AutoProcessCode == 4) BarcodesSheet->SetTabVisible(false);
    const TXarAcqzMultipleLocationList* lineLocations = line_->GetMultipleLocations();
    if (lineLocations && lineLocations->Count() > 0) {
        places_ = TXarAcqzMultipleLocationList::CreateCopy(lineLocations);
    } else {
        // One empty entry: location -1, one copy.
        places_ = std::make_unique<TXarAcqzMultipleLocationList>();
    }
    const TXarCreditList* credits = line_->GetCredits();
    CreditTree->SetVisible(credits && credits->Count() > 0);
    if (credits) CreditTree->SetRootNodeCount(credits->Count());
    FillLocationNames();
    FillCodeCombos();
    if (!ListFiscalYears()) return false;
    if (IsContinuation()) StatusCombo->SetEnabled(false);
    DueDateTimePicker->SetDate(line_->DueDate);
    UnitPriceEdit->SetCurrencyCode(currency_);
    QelSetEditAmount(UnitPriceEdit, QelUnitValue(line_->GetUnitPrice()));
    previousPrice_ = QelUnitValue(line_->GetUnitPrice());
    // A new line that is not multi-volume takes its number from its locations: 2 and 3 copies give
    // 5, whatever the line's quantity says. A line without locations gets the default entry and so
    // 1.
    int64_t copies = line_->Quantity;
    if (mode_ == kAdd && order_->OrderType != kMultiVolume) {
        copies = 0;
        for (int i = 0; i < places_->Count(); ++i) copies += places_->GetLocation(i).Copies;
    }
    CopiesEdit->SetText(std::to_string(copies));
    // The line stores discount and surcharge for the whole line and they are kept that way; the
    // edits show the share of one unit. The copies must therefore be known by now.
    discountTotal_ = QelUnitValue(line_->GetDiscount());
    surchargeTotal_ = QelUnitValue(line_->GetSurcharge());
    const bool serial = order_->OrderType == kSerial;
    DiscountEdit->SetCurrencyCode(currency_);
    SurchargeEdit->SetCurrencyCode(currency_);
    QelSetEditAmount(DiscountEdit, qm::PerUnit(discountTotal_, copies, line_->ExpectedIssues, serial, digits_));
    QelSetEditAmount(SurchargeEdit, qm::PerUnit(surchargeTotal_, copies, line_->ExpectedIssues, serial, digits_));
    if (renewal_) {
        RenewalPriceEdit->SetCurrencyCode(currency_);
        QelSetEditAmount(RenewalPriceEdit, QelUnitValue(line_->GetUnitPrice()));
    }
    MusicNumberEdit->SetText(line_->MusicPublisherNumber);
    TitleLabel->SetCaption(line_->Title);
    VendorTitleEdit->SetText(line_->VendorTitleId);
    RequestorBarcodeEdit->SetText(line_->RequestorBarcode);
    PublisherBoundCheckBox->SetChecked(line_->PublisherBound);
    // The position in statusIds_ is also the combo's index. If neither the line's status nor the
    // default is listed, nothing is selected.
    auto status = std::find(statusIds_.begin(), statusIds_.end(), line_->StatusId);
    // A status the institution does not list: its default one.
    if (status == statusIds_.end()) status = std::find(statusIds_.begin(), statusIds_.end(), statuses_->GetDefaultStatus().Id);
    StatusCombo->SetItemIndex(status == statusIds_.end() ? -1 : static_cast<int>(status - statusIds_.begin()));
    if (mode_ == kCancel) {
        // The first status of the cancel type.
        const TAcqzStatus& cancelled = statuses_->FindStatusByType(6);
        const auto found = std::find(statusIds_.begin(), statusIds_.end(), cancelled.Id);
        if (found != statusIds_.end()) StatusCombo->SetItemIndex(static_cast<int>(found - statusIds_.begin()));
    }
    EnumerationMemo->SetText(line_->Enumeration);
    // -1 means no value was given, so the edit is left empty instead of showing it.
    if (line_->IssuesToBind != -1) IssuesToBindEdit->SetText(std::to_string(line_->IssuesToBind));
    if (line_->ExpectedIssues != -1) ExpectedIssuesEdit->SetText(std::to_string(line_->ExpectedIssues));
    barcodes_ = line_->ItemBarcodes;
    setPrice_ = line_->SetPriceFlag;
    if (order_->OrderType == kMonograph || order_->OrderType == kMultiVolume) EnumerationSheet->SetTabVisible(false);
    else LoadEnumeration();
    // A multi-volume order keeps its locations in the volume parts, so it gets the volume sheet;
    // the other types get the locations sheet. The parts are copied, and there is at least one.
    if (order_->OrderType == kMultiVolume) {
        LocationsSheet->SetTabVisible(false);
        const TXarAcqzVolumePartList* parts = line_->GetVolumeParts();
        volumes_ = parts && parts->Count() > 0 ? TXarAcqzVolumePartList::CreateCopy(parts)
                                               : std::make_unique<TXarAcqzVolumePartList>();
        if (volumes_->Count() == 0) volumes_->Add();  // one unfilled part
        // A line read without parts carries one nameless placeholder: it is the unfilled part.
        if (volumes_->Count() == 1 && volumes_->GetVolumePart(0).VolumeDesignation.empty() &&
            volumes_->GetVolumePart(0).LocationId == -1)
            volumes_->GetVolumePart(0).Reset();
        // Added in the order of locationIds_, so the chosen index leads straight to the location's
        // id.
        for (int i = 0; i < static_cast<int>(locationIds_.size()); ++i)
            VolLocationCombo->GetItems().Add(locationNames_[static_cast<size_t>(i)]);
        for (const std::string& name : shipMethodNames_) VolShipMethodCombo->GetItems().Add(name);
        for (const std::string& name : treatmentNames_) VolTreatmentCombo->GetItems().Add(name);
        VolPriceEdit->SetCurrencyCode(currency_);
        // Computed from the parts as loaded, before any is edited.
        volumeSubtotal_ = qm::VolumeTotals(Volumes(), false, digits_).Subtotal;
        ApplyVolumeModeRules();
        ShowVolumeRows();
        ResetVolumeEntry();
    } else {
        VolumeSheet->SetTabVisible(false);
        // Received and cancelled totals are hidden while adding, updating or renewing and shown in
        // the other modes.
        const bool totalsShown = !(mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{ReceivedTotalLabel, CanceledTotalLabel})
            control->SetVisible(totalsShown);
        if (mode_ == kView || mode_ == kCancel) {
            AddButton->SetEnabled(false);
            DeleteButton->SetEnabled(false);
        }
        // Cancel quantities are proposed just for a line not changed yet, so figures entered
        // earlier in the order window are not overwritten.
        if (mode_ == kCancel && !line_->Changed) ProposeCancel();
        // Taken after the proposal, so for a serial being cancelled it holds the proposed numbers,
        // one for each location in the order of places_.
        loadedCancels_.clear();
        if (mode_ == kCancel && order_->OrderType == kSerial)
            for (int i = 0; i < places_->Count(); ++i) loadedCancels_.push_back(places_->GetLocation(i).CancelledCopies);
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    const IListPtr types = enriched ? enriched->GetTypes(institution_) : nullptr;
    // The sheet appears only if the institution has enriched types; a missing manager or list
    // hides it as well.
    EnrichedSheet->SetTabVisible(types && types->Count() > 0);
    ShowLocationRows();
    OrderTotal();
    ShowTotalPrice();
    // Comes after ShowTotalPrice because it writes the total price label again, from the renewal
    // price.
    if (renewal_) RenewalTotals();
    ShowAccountRows();
    SelectCodeCombos();
    return true;
}

// Total is price times copies plus surcharge minus discount: 4 copies at 12.50 with a surcharge of
// 2.00 and a discount of 5.00 give 47.00. The renewal sheet and the total price label both show
// it.
void TAcqzPO_Dtl_QelForm::RenewalTotals()
{
    // The former value is put back instead of false, because LoadLine calls this with loading_
    // already on and needs it to stay on.
    const bool was = loading_;
    loading_ = true;
    RenewalCopiesEdit->SetText(CopiesEdit->GetText());
    loading_ = was;
    // Runs before the sum, so that the surcharge and discount totals added below are read after
    // the charge rules.
    RunChargeRules();
    TDecimalAmount total = qm::Times(QelEditAmount(RenewalPriceEdit), Copies());
    total = qm::Minus(qm::Plus(total, surchargeTotal_), discountTotal_);
    RenewalTotalLabel->SetCurrencyCode(currency_);
    // The label takes an integer in units of the shared scale, so the amount is rescaled before
    // its digits are passed. With a scale of 4, 47.00 would be passed as 470000.
    RenewalTotalLabel->SetValue(total.Rescaled(CurrencyAmountScale).Digits);
    TotalPriceLabel->SetCurrencyCode(currency_);
    TotalPriceLabel->SetValue(total.Rescaled(CurrencyAmountScale).Digits);
}

// Fills both fiscal year combos and their shared ids, and returns false with a message when there
// is no year at all. Whether disabled years are listed depends on the mode and on the line's own
// accounts.
bool TAcqzPO_Dtl_QelForm::ListFiscalYears()
{
    // Updating, renewing and copied orders are checked for disabled years. Plain viewing is not,
    // and lists disabled years without a message.
    const bool checked = (IsEditMode() && (mode_ == kUpdate || mode_ == kRenew)) || fiscalYearCheck_;
    bool includeDisabled = mode_ == kView && !checked;
    // Skipped when there is no account, when the first account has no year, or when the line is
    // exempt.
    if (checked && accounts_->Count() > 0 &&
        accounts_->GetAccount(0).GetFiscalYearId() != -1 && !line_->FiscalYearExemption) {
        // Told once; the line's disabled year stays listed so it can be seen and replaced.
        TFiscalYearManager years(GetConnection());
        for (int i = 0; i < accounts_->Count(); ++i) {
            const TAcqzFiscalYear* year = years.FindFiscalYear(accounts_->GetAccount(i).GetFiscalYearId());
            // A year the manager does not know is passed over; the first disabled one is enough
            // and ends the loop.
            if (!year || !year->Disabled) continue;
            ui::MessageDlg(Text("DisabledFYInUse"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            includeDisabled = true;
            break;
        }
    }
    TVendorRecord* vendor = order_->GetVendorRecord();
    // The customer account narrows the years only for a contract vendor. -1 stands for no such
    // limit.
    const int32_t customerAccount = vendor && vendor->IsContract() ? order_->CustomerAccountId : -1;
    const IAcqConsortiumFiscalYearManagerPtr manager = TAcqConsortiumFiscalYearManager::Create(
        GetConnection(), location_, institution_, includeDisabled, customerAccount);
    ui::TStrings& items = FiscalYearCombo->GetItems();
    manager->FillFiscalYears(items);
    fiscalYearIds_.clear();
    for (int i = 0; i < items.GetCount(); ++i) fiscalYearIds_.push_back(ObjectId(items.GetObject(i)));
    // Gets the same years in the same order, so fiscalYearIds_ serves both combos.
    MVFiscalYearCombo->GetItems().Clear();
    if (order_->OrderType == kMultiVolume)
        for (int i = 0; i < items.GetCount(); ++i) MVFiscalYearCombo->GetItems().Add(items.Get(i));
    if (items.GetCount() == 0) {
        ui::MessageDlg(Text("NoValidFYs"), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    return true;
}

void TAcqzPO_Dtl_QelForm::FiscalYearComboChange() { ListAccounts(); }

void TAcqzPO_Dtl_QelForm::ListAccounts() { ListAccountsOf(FiscalYearCombo, QelAccountCombo, accountIds_); }

// Refills one account combo from the year chosen in its own year combo. The old accounts go first,
// so with no year chosen the combo and its ids are left empty and no message appears.
void TAcqzPO_Dtl_QelForm::ListAccountsOf(ui::TComboBox* years, ui::TComboBox* accounts, std::vector<int32_t>& ids)
{
    ui::TStrings& items = accounts->GetItems();
    items.Clear();
    ids.clear();
    const int year = years->GetItemIndex();
    if (year < 0) return;
    // The accounts depend on the location being edited; -1 means none is current, and the order's
    // location is used.
    const IAcqConsortiumAccountManagerPtr manager = TAcqConsortiumAccountManager::Create(
        GetConnection(), fiscalYearIds_[static_cast<size_t>(year)], currentLocation_ == -1 ? location_ : currentLocation_);
    TVendorRecord* vendor = order_->GetVendorRecord();
    if (vendor && vendor->IsContract()) manager->FillCustomerAccountAccounts(items, order_->CustomerAccountId);
    else manager->FillAccounts(items);
    for (int i = 0; i < items.GetCount(); ++i) ids.push_back(ObjectId(items.GetObject(i)));
    // The message leaves the combo empty with nothing selected; otherwise the first account is
    // selected below.
    if (items.GetCount() == 0) {
        ui::MessageDlg(Text("NoValidAccounts"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    accounts->SetItemIndex(0);
}

// Called for order types other than monograph and multi-volume. Only serials have subscription
// dates, so for the rest the pickers and labels are hidden and nothing is loaded.
void TAcqzPO_Dtl_QelForm::LoadEnumeration()
{
    const bool serial = order_->OrderType == kSerial;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{StartDateTimePicker, EndDateTimePicker,
                                                                       CancelDateTimePicker, StartDateText,
                                                                       EndDateText, CancelDateText})
        if (!serial) control->SetVisible(false);
    if (!serial) return;
    // The same condition ApplyModeRules uses to choose between pickers and labels, so the value
    // goes into the control that is visible.
    const bool open = IsEditMode() || limitedUpdate_;
    // The last column says whether that date can be edited. The cancel date is also open while
    // cancelling, when the other two are plain text.
    const struct {
        TDateTime value;
        ui::TDateTimePicker* picker;
        ui::TLabel* text;
        bool open;
    } dates[] = {{line_->SubscriptionStart, StartDateTimePicker, StartDateText, open},
                 {line_->SubscriptionEnd, EndDateTimePicker, EndDateText, open},
                 {line_->SubscriptionCancelDate, CancelDateTimePicker, CancelDateText, open || mode_ == kCancel}};
    for (const auto& date : dates) {
        // Zero means no date: the picker is then unchecked or the label left blank, so that no day
        // is shown that was never entered.
        if (date.value != 0) {
            if (date.open) {
                date.picker->SetDate(date.value);
                date.picker->SetChecked(true);
            } else {
                date.text->SetCaption(FormatDateTime(FormatSettings().ShortDateFormat, date.value));
            }
        } else if (date.open) {
            date.picker->SetChecked(false);
        } else {
            date.text->SetCaption("");
        }
    }
}

// Asks for the title's record and returns; the record is shown when the callback runs. bibSearch_
// holds the search and tells BeforeShow that one was already started.
void TAcqzPO_Dtl_QelForm::SearchBibRecord()
{
    // After a relink the new title's record is wanted, not the line's; relinking leaves the line's
    // BibId alone until later.
    const int32_t id = relinked_ ? relink_.BibId : line_->BibId;
    if (id <= 0 || !GetConnection()) return;
    bibSearch_ = po_line_editor::SearchLineRecord(*GetConnection(), id,
                                                  [this](const TMARCRec& record) { ShowBibRecord(record); }, this);
}

void TAcqzPO_Dtl_QelForm::ShowBibRecord(const TMARCRec& record)
{
    // Emptied first, so a relinked title replaces the old one instead of being added below it.
    BibInfoListBox->GetItems().Clear();
    ShowRecordInView(GetConnection(), 20007, record, *BibInfoListBox);
}

// Returns true only when the dropped record was accepted as the line's new title. The new title is
// held in relink_ and the line itself is not written here.
bool TAcqzPO_Dtl_QelForm::BibInfoListBoxDragDrop(ui::TDragObject& object)
{
    // Anything dragged that carries no record is refused without a message.
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    const TMARCRec* record = carried ? carried->GetRecord() : nullptr;
    if (!record || !line_) return false;
    // Viewing needs limited update for this; in other modes the user is told why the drop was
    // refused.
    if (!(mode_ == kAdd || mode_ == kUpdate || (mode_ == kView && limitedUpdate_))) {
        ui::MessageDlg(Text("CannotReLinkBib"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return false;
    }
    const std::optional<po_line_editor::TRelinkedTitle> title = po_line_editor::RelinkedTitle(
        *record, !line_->StandardNumber.empty(), {Text("NoTitleInfo"), Text("NoAuthorInfo"), Text("NoIsbn")});
    // Without a usable title the drop ends here, before any state has changed.
    if (!title) return false;
    relink_ = *title;
    ShowBibRecord(*record);
    BringToFront();
    modified_ = true;
    relinked_ = true;
    // ApplyModeRules turned Done off for a viewed line and may have renamed Cancel to OK. Now
    // there is a change to save or give up, so both come back.
    DoneBtn->SetEnabled(true);
    const std::string caption = GetText("AcqzPO_DtlForm", "CancelBtn", "Caption");
    CancelBtn->SetCaption(caption.empty() ? "&Cancel" : caption);
    return true;
}

// Looks at the notes themselves and not just for the list, so an attached but empty list shows the
// plain caption.
void TAcqzPO_Dtl_QelForm::ShowNotesCaption()
{
    const TXarAcqzAttachedNotes* notes = line_ ? line_->GetNotes() : nullptr;
    const bool attached = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetCaption(Text(attached ? "NotesAttached" : "NoNotesAttached"));
}

void TAcqzPO_Dtl_QelForm::NotesBtnClick()
{
    if (!line_ || !NotesBtn->GetEnabled()) return;
    // With limited update the notes open for change, the line stays viewed.
    const int mode = limitedUpdate_ ? kUpdate : mode_;
    // Closing counts as an edit mode elsewhere, but here it shares the read-only display with
    // viewing and deleting. A line without notes gets a message instead of an empty window.
    if (mode == kView || mode == kDelete || mode == kClosing) {
        if (!line_->GetNotes()) {
            ui::MessageDlg(Text("NoNotes"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            return;
        }
        TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), false, true);
        return;
    }
    // An empty result leaves the line's notes as they were. Otherwise the line takes the new notes
    // at once, unlike accounts and locations, which are edited in copies, and notesChanged_
    // records it apart from modified_.
    if (auto edited = TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), true, true)) {
        line_->SetNotes(std::move(edited));
        notesChanged_ = true;
        ShowNotesCaption();
    }
}

// Runs from Show, after LoadLine, so the copies and sheets it works on already exist.
void TAcqzPO_Dtl_QelForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // The state the user first sees, including cancel quantities that LoadLine proposed. Either
    // list may be missing, as volumes_ is filled for multi-volume orders alone.
    if (places_) shownPlaces_ = TXarAcqzMultipleLocationList::CreateCopy(places_.get());
    if (volumes_) shownVolumes_ = TXarAcqzVolumePartList::CreateCopy(volumes_.get());
    // A second showing does not repeat the search.
    if (!bibSearch_) SearchBibRecord();
    OuterPages->SetActivePage(OrderInfoSheet);
    if (order_ && order_->OrderType == kMultiVolume && !renewal_) {
        LineItemPageControl->SetActivePage(VolumeSheet);
    } else if (renewal_) {
        LineItemPageControl->SetActivePage(RenewalSheet);
        HeaderSheet->SetTabVisible(false);
        VolumeSheet->SetTabVisible(false);
        // LoadLine hid this sheet for a multi-volume order; a renewal shows it whatever the type.
        LocationsSheet->SetTabVisible(true);
        RenewalCopiesEdit->SetEnabled(false);
    } else {
        LineItemPageControl->SetActivePage(HeaderSheet);
    }
    // Comes after the choice of page so that it has the last word: it hides even the locations
    // sheet a renewal has just shown.
    if (TQelSupplier::IsSupplierConfigured()) {
        for (ui::TTabSheet* sheet : {VolumeSheet, LocationsSheet, AccountSheet, EnumerationSheet, BarcodesSheet})
            sheet->SetTabVisible(false);
        ClaimsBtn->SetEnabled(false);
    }
    // Focus goes to the field most likely needed: the renewal price, then the volume check box,
    // then the unit price. Volume entry is skipped when its sheet was hidden above, and outside
    // the edit modes the focus may stay as it is.
    if (renewal_ && IsEditMode())
        SetActiveControl(RenewalPriceEdit);
    else if (order_ && order_->OrderType == kMultiVolume && ModifyBtn->GetVisible() && !TQelSupplier::IsSupplierConfigured())
        SetActiveControl(SetCheckBox);
    else if (IsEditMode())
        SetActiveControl(UnitPriceEdit);
}

}  // namespace halvex
