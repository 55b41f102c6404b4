/*
 * Runs the window that finds ordered titles by filters, prices the ticked ones and puts them on a
 * binding list. Open creates the form and hands it the connection before Prepare, which fills the
 * lists and keeps the caller's window and record. A search fills the tree with plain pointers into
 * the search manager's results, so those results must outlive the rows. Ticks, binding choices and
 * page changes all lead to RecomputeCost, which stores SelectedCost and decides whether OK is
 * enabled. OK passes the ticked records and the choices to the inserter, adds SelectedCost to the
 * list window's estimate and refreshes that window.
 */
#include "client/acqz/binding/binding_title_search_form.h"

#include <algorithm>
#include <any>
#include <utility>

#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/cat/items/currency_converter.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr const char* kInsertTitleCaption = "Insert Binding List Title- QEL";
// Stands for no country. Prepare adds it after the sorted names, and SetCriteria recognises it by
// its last position, not by its text.
constexpr const char* kNoCountry = "-------";
// The order is part of the search: SetCriteria sends the position plus one, so Maps at index 2
// goes out as 3. Reordering or inserting an entry changes what is searched for.
constexpr const char* kMaterialTypes[] = {"Books", "Computer Files", "Maps", "Music",
                                          "Serials", "Visual Materials", "Mixed Materials"};

// The drop-down list style allows no typed text, so the item index alone tells what was chosen,
// and -1 means nothing was.
ui::TComboBox* TsCombo(ui::TComponent* owner, const char* name)
{
    auto* combo = new ui::TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    return combo;
}

ui::TListBox* TsList(ui::TComponent* owner, const char* name, int width, int height)
{
    auto* list = new ui::TListBox(owner);
    list->SetName(name);
    list->SetMultiSelect(true);
    list->SetMinSize(width, height);
    return list;
}

// Gives the record a tree row stands for, or null for a null node or one holding another type.
// any_cast matches the exact pointer type, so the rows must be added with a non-const
// TQelInsertBindingTitleRecord pointer, as SearchButtonClick does.
TQelInsertBindingTitleRecord* TsRecord(const ui::TVirtualNode* node)
{
    if (!node) return nullptr;
    if (const auto* record = std::any_cast<TQelInsertBindingTitleRecord*>(&node->Data)) return *record;
    return nullptr;
}

// Collects the ids of the selected rows in list order; the ids come from the objects attached to
// the items, not from their texts. With nothing selected the result is empty.
TIntegerList TsSelectedIds(ui::TListBox& list)
{
    TIntegerList ids;
    for (int i = 0; i < list.GetItems().GetCount(); ++i)
        if (list.GetSelected(i)) ids.Add(ObjectId(list.GetItems().GetObject(i)));
    return ids;
}

// The id behind the chosen item, or -1 when nothing is chosen or the index lies outside the items.
int32_t TsChosenId(ui::TComboBox& combo)
{
    const int index = combo.GetItemIndex();
    return index >= 0 && index < combo.GetItems().GetCount() ? ObjectId(combo.GetItems().GetObject(index)) : -1;
}

// Strips spaces and tabs at both ends and keeps those inside. For two spaces, Peru and one space,
// the first kept position is 2 and the last is 5, so 5 - 2 + 1 = 4 characters are taken. A blank
// text returns early, because there is no first position to count from.
std::string TsTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Builds the controls, wires their events and lays them out, without using the connection. The
// combos and list boxes stay empty until Prepare fills them.
TBindingListTitleSearchForm::TBindingListTitleSearchForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BindingListTitleSearchForm");
    SetCaption(kInsertTitleCaption);
    MonographMV = new TMessageString(this, "MonographMV", "Monograph / Multi-Volume");
    Serial = new TMessageString(this, "Serial", "Serial");
    NoRecords = new TMessageString(this, "NoRecords", "No records found.");
    CannotAddTitlesToBindingList = new TMessageString(
        this, "CannotAddTitlesToBindingList",
        "Sorry, the selected titles cannot be added to the binding list because the binding cost will exceed the "
        "petty cash limit.");

    auto* filters = new ui::TGroupBox(this);
    filters->SetName("FiltersGroupBox");
    filters->SetCaption("Filters");
    OrderIdEdit = new ui::TEdit(this);
    OrderIdEdit->SetName("OrderIdEdit");
    // The order part is never part of the order id.
    OrderIdEdit->OnKeyPress = [](ui::TObject*, char32_t& key) {
        // Setting the key to zero swallows the character before it reaches the edit.
        if (key == U'#') key = 0;
    };
    LCCNEdit = new ui::TEdit(this);
    LCCNEdit->SetName("LCCNEdit");
    PublisherEdit = new ui::TEdit(this);
    PublisherEdit->SetName("PublisherEdit");
    CountryCombo = TsCombo(this, "CountryCombo");
    MaterialTypeCombo = TsCombo(this, "MaterialTypeCombo");
    // Both filter check boxes share one handler, which reads the state of both, so it need not
    // know which was clicked.
    const auto check = [this](const char* name, const char* caption) {
        auto* box = new ui::TCheckBox(this);
        box->SetName(name);
        box->SetCaption(caption);
        box->OnClick = [this](ui::TObject*) { CheckBoxClick(); };
        return box;
    };
    VendorCheckBox = check("VendorCheckBox", "Vendor:");
    VendorListBox = TsList(this, "VendorListBox", 180, 90);
    // Matches the unticked check box; CheckBoxClick keeps the two in step from here on.
    VendorListBox->SetEnabled(false);
    ParticipantCheckBox = check("ParticipantCheckBox", "Participant:");
    ParticipantListBox = TsList(this, "ParticipantListBox", 180, 90);
    ParticipantListBox->SetEnabled(false);
    SearchButton = new ui::TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("Search");
    SearchButton->SetDefault(true);
    SearchButton->OnClick = [this](ui::TObject*) { SearchButtonClick(); };
    CloseButton = new ui::TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->SetModalResult(ui::mrCancel);

    Pages = new ui::TPageControl(this);
    Pages->SetName("Pages");
    // Changing the page repeats the cost and limit check, so OK reflects the current ticks and
    // choices on either page.
    Pages->OnChange = [this](ui::TObject*) { RecomputeCost(); };
    const auto sheet = [this](const char* name, const char* caption) {
        auto* made = new ui::TTabSheet(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetPageControl(Pages);
        return made;
    };
    TitlesTab = sheet("TitlesTab", "Titles");
    BindingTab = sheet("BindingTab", "Binding");

    CostLabel = binding_list_ui::Label(this, "CostLabel", "0.00", nullptr);
    CurrencyLabel = binding_list_ui::Label(this, "CurrencyLabel", "USD", nullptr);
    ChoicesLabel = binding_list_ui::Label(this, "ChoicesLabel", "", nullptr);
    TitleTree = new ui::TStringTree(this);
    TitleTree->SetName("TitleTree");
    TitleTree->AddColumn("Selected", 70);
    TitleTree->AddColumn("PO ID", 110);
    TitleTree->AddColumn("Title", 300);
    TitleTree->AddColumn("Volume", 120);
    TitleTree->SetCheckboxes(true);
    TitleTree->SetCheckColumn(0);
    TitleTree->SetRowSelect(true);
    TitleTree->SetMinSize(560, 200);
    // The tree asks for its texts through this handler, so the rows store only the record pointer.
    // Column 0 gets an empty text and shows just the check box.
    TitleTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = RowText(node, column);
    };
    // Sorts by the displayed text, character by character and not by number: a PO ID of 10 comes
    // before 9. The sign of compare is reduced to -1, 0 or 1.
    TitleTree->OnCompareNodes = [this](ui::TObject*, ui::TVirtualNode* a, ui::TVirtualNode* b, int column) {
        const std::string ta = RowText(a, column), tb = RowText(b, column);
        return ta.compare(tb) < 0 ? -1 : (tb.compare(ta) < 0 ? 1 : 0);
    };
    TitleTree->OnHeaderClick = [this](ui::TObject*, int column) { HeaderClick(column); };
    TitleTree->OnChecked = [this](ui::TObject*, ui::TVirtualNode*) { RecomputeCost(); };
    auto& titles = TitlesTab->SetColumnLayout();
    auto& cost = titles.AddRow();
    cost.Add(binding_list_ui::Label(this, "TotalCostLabel", "Total Cost of Selected Titles:", nullptr));
    cost.Add(CostLabel);
    cost.Add(CurrencyLabel);
    cost.AddStretch();
    titles.Add(ChoicesLabel);
    titles.Add(TitleTree, 1);

    BinderNameLabel = binding_list_ui::Label(this, "BinderNameLabel", "", nullptr);
    QelTypeCombo = TsCombo(this, "QelTypeCombo");
    QelAttributeList = TsList(this, "QelAttributeList", 160, 70);
    ParticipantTypeCombo = TsCombo(this, "ParticipantTypeCombo");
    ParticipantAttributeList = TsList(this, "ParticipantAttributeList", 160, 70);
    SizeCombo = TsCombo(this, "SizeCombo");
    ColorCombo = TsCombo(this, "ColorCombo");
    // Type and size go into the price, while color counts only towards the choices being complete;
    // a change in any of the four has to renew the state of OK.
    for (ui::TComboBox* combo : {QelTypeCombo, ParticipantTypeCombo, SizeCombo, ColorCombo})
        combo->OnChange = [this](ui::TObject*) { RecomputeCost(); };
    for (ui::TListBox* list : {QelAttributeList, ParticipantAttributeList})
        list->OnClick = [this](ui::TObject*) { RecomputeCost(); };
    auto& binding = BindingTab->SetColumnLayout();
    auto& binder = binding.AddRow();
    binder.Add(binding_list_ui::Label(this, "RatesLabel", "Rates Used From Binder:", nullptr));
    binder.Add(BinderNameLabel, 1);
    auto& sides = binding.AddRow();
    auto& qel = sides.AddColumn();
    qel.Add(binding_list_ui::Label(this, "QelTypeLabel", "Qel Binding Type:", QelTypeCombo));
    qel.Add(QelTypeCombo);
    qel.Add(binding_list_ui::Label(this, "QelAttributesLabel", "Qel Binding Attributes:", QelAttributeList));
    qel.Add(QelAttributeList, 1);
    auto& participant = sides.AddColumn();
    participant.Add(binding_list_ui::Label(this, "ParticipantTypeLabel", "Participant Binding Type:", ParticipantTypeCombo));
    participant.Add(ParticipantTypeCombo);
    participant.Add(binding_list_ui::Label(this, "ParticipantAttributesLabel", "Participant Binding Attributes:",
                            ParticipantAttributeList));
    participant.Add(ParticipantAttributeList, 1);
    auto& sizes = binding.AddRow();
    sizes.Add(binding_list_ui::Label(this, "SizeLabel", "Select Size:", SizeCombo));
    sizes.Add(SizeCombo, 1);
    sizes.Add(binding_list_ui::Label(this, "ColorLabel", "Color:", ColorCombo));
    sizes.Add(ColorCombo, 1);

    OKButton = new ui::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    // Nothing can be inserted before a search has put rows in the tree.
    OKButton->SetEnabled(false);
    OKButton->OnClick = [this](ui::TObject*) { OKButtonClick(); };

    auto& f = filters->SetColumnLayout();
    auto& first = f.AddRow();
    first.Add(binding_list_ui::Label(this, "OrderIdLabel", "PO ID:", OrderIdEdit));
    first.Add(OrderIdEdit, 1);
    first.Add(binding_list_ui::Label(this, "LCCNLabel", "LCCN:", LCCNEdit));
    first.Add(LCCNEdit, 1);
    first.Add(binding_list_ui::Label(this, "PublisherLabel", "Publisher:", PublisherEdit));
    first.Add(PublisherEdit, 1);
    auto& second = f.AddRow();
    second.Add(binding_list_ui::Label(this, "CountryLabel", "Country:", CountryCombo));
    second.Add(CountryCombo, 1);
    second.Add(binding_list_ui::Label(this, "MaterialTypeLabel", "Material Type:", MaterialTypeCombo));
    second.Add(MaterialTypeCombo, 1);
    auto& boxes = f.AddRow();
    auto& vendors = boxes.AddColumn();
    vendors.Add(VendorCheckBox);
    vendors.Add(VendorListBox, 1);
    auto& participants = boxes.AddColumn();
    participants.Add(ParticipantCheckBox);
    participants.Add(ParticipantListBox, 1);
    auto& buttons = boxes.AddColumn();
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(CloseButton);

    auto& column = SetColumnLayout();
    column.Add(filters);
    column.Add(Pages, 1);
    auto& ok = column.AddRow();
    ok.AddStretch();
    ok.Add(OKButton);
    SetMinSize(680, 600);
}

// Defined here because the header only forward-declares TLocationList, and the unique_ptr holding
// it needs the complete type to delete it.
TBindingListTitleSearchForm::~TBindingListTitleSearchForm() = default;

// Returns the modal result: mrOk after an insert, mrCancel from the Close button. The window and
// the record are kept by address, so both must live until ShowModal returns.
ui::TModalResult TBindingListTitleSearchForm::Open(TBindingListForm& window, int32_t listType,
                                                   TQelBindingListRecord& record, const std::string& listId,
                                                   int32_t binderId, int32_t scope)
{
    // Hidden first, then freed, so that one such window exists at a time.
    if (ui::TForm* open = FindOpenWindow("TBindingListTitleSearchForm")) {
        open->SetVisible(false);
        ui::TComponent::Free(open);
    }
    auto* form = new TBindingListTitleSearchForm(&ui::Application());
    // Must come before Prepare, which builds its managers and the location list from the form's
    // own connection.
    form->SetConnection(window.GetConnection());
    form->Prepare(window, listType, record, listId, binderId, scope);
    form->SetActiveControl(form->OrderIdEdit);
    // The result is copied out before the form is freed on the next line.
    const ui::TModalResult result = form->ShowModal();
    ui::TComponent::Free(form);
    return result;
}

// Can be called without showing the form, provided the connection is already set. The item lists
// it fills itself are cleared first, so a second call does not double them.
void TBindingListTitleSearchForm::Prepare(TBindingListForm& window, int32_t listType, TQelBindingListRecord& record,
                                          const std::string& listId, int32_t binderId, int32_t scope)
{
    ListWindow = &window;
    ListType = listType;
    ListRecord = &record;
    ListId = listId;
    BinderId = binderId;
    Scope = scope;
    Locations = std::make_unique<TLocationList>(GetConnection(), -1);
    // A manager set beforehand through SetSearchManager is kept.
    if (!SearchManager) SearchManager = std::make_shared<TQelBindingTitleSearchManager>(GetConnection());

    VendorListBox->GetItems().Clear();
    if (const IListPtr vendors = TVendorManagerFactory::GetManager(GetConnection())->GetActiveVendors())
        ForEach(vendors->BeginIterator(), vendors->EndIterator(),
                std::make_shared<TVendorLoader>(VendorListBox->GetItems()));
    Locations->ListAccessibleLocations(ParticipantListBox->GetItems());
    MaterialTypeCombo->GetItems().Clear();
    for (const char* type : kMaterialTypes) MaterialTypeCombo->GetItems().Add(type);
    std::vector<std::string> countries;
    TMARC21CountriesModule::Default().GetCountryNames(countries);
    std::sort(countries.begin(), countries.end());
    CountryCombo->GetItems().Clear();
    for (const std::string& name : countries) CountryCombo->GetItems().Add(name);
    // Has to follow the sorted names, since SetCriteria treats the last entry as no country.
    CountryCombo->GetItems().Add(kNoCountry);

    // Indexes into the combos, not ids. A default left at -1 selects nothing, and ChoicesComplete
    // then holds OK back until the user picks an item.
    int qelDefault = -1, participantDefault = -1, sizeDefault = -1, colorDefault = -1;
    TQelBindingTypeManager types(GetConnection());
    // One call fills the qel combo and yields the defaults of both sides. The participant default
    // is applied to a combo filled separately by FillList, so it relies on both fills giving the
    // same order.
    types.FillListWithDefaults(QelTypeCombo->GetItems(), qelDefault, participantDefault);
    types.FillList(ParticipantTypeCombo->GetItems());
    QelTypeCombo->SetItemIndex(qelDefault);
    ParticipantTypeCombo->SetItemIndex(participantDefault);
    TQelBindingSizeManager(GetConnection()).FillListWithDefault(SizeCombo->GetItems(), sizeDefault);
    SizeCombo->SetItemIndex(sizeDefault);
    TQelBindingColorManager(GetConnection()).FillListWithDefault(ColorCombo->GetItems(), colorDefault);
    ColorCombo->SetItemIndex(colorDefault);
    TQelBindingAttributeManager attributes(GetConnection());
    attributes.FillList(QelAttributeList->GetItems());
    attributes.FillList(ParticipantAttributeList->GetItems());
    // Scope 1 binds the customer's items only, 0 the participants' only.
    ParticipantTypeCombo->SetEnabled(Scope != 1);
    ParticipantAttributeList->SetEnabled(Scope != 1);
    QelTypeCombo->SetEnabled(Scope != 0);
    QelAttributeList->SetEnabled(Scope != 0);

    Binder = window.GetBinder();
    // The calculator is shared with the list window, and SetVendor points it at the binder whose
    // rates the prices should use.
    CostCalculator = window.GetCostCalculator();
    if (CostCalculator && Binder) CostCalculator->SetVendor(Binder);
    BinderNameLabel->SetCaption(Binder ? Binder->GetName() : std::string());
    // List type 1 is captioned as serials, any other value as monographs.
    SetCaption(std::string(kInsertTitleCaption) + " - " + (ListType == 1 ? Serial : MonographMV)->GetCaption());
    Pages->SetActivePage(TitlesTab);
    ChoicesLabel->SetCaption(ChoicesComplete() ? "" : kBindingChoicesNeededMsg);
}

void TBindingListTitleSearchForm::CheckBoxClick()
{
    VendorListBox->SetEnabled(VendorCheckBox->GetChecked());
    ParticipantListBox->SetEnabled(ParticipantCheckBox->GetChecked());
}

// Copies the filters into the search manager. It only sets values and never resets one, so the
// manager must be cleared first, as SearchButtonClick does; otherwise filters from the previous
// search would remain.
void TBindingListTitleSearchForm::SetCriteria()
{
    IQelBindingTitleSearchManager& m = *SearchManager;
    m.SetOrderId(OrderIdEdit->GetText());
    m.SetLCCN(LCCNEdit->GetText());
    if (VendorCheckBox->GetChecked()) {
        TIntegerList ids;
        for (int i = 0; i < VendorListBox->GetItems().GetCount(); ++i)
            if (VendorListBox->GetSelected(i) && VendorListBox->GetItems().GetObject(i))
                ids.Add(ObjectId(VendorListBox->GetItems().GetObject(i)));
        // A ticked box with no vendor selected leaves the filter off, rather than asking for
        // titles from an empty set of vendors.
        if (ids.GetCount() > 0) {
            m.SetUseVendors(true);
            m.SetVendors(ids);
        }
    }
    m.SetPublisher(PublisherEdit->GetText());
    const int country = CountryCombo->GetItemIndex();
    // The last entry is the dashes. With three countries the combo holds four items, so indexes 0
    // to 2 set a country and index 3 sets none.
    if (country >= 0 && country < CountryCombo->GetItems().GetCount() - 1)
        m.SetCountry(TMARC21CountriesModule::Default().GetCountryCode(TsTrimmed(CountryCombo->GetItems().Get(country))));
    if (ParticipantCheckBox->GetChecked()) {
        TIntegerList ids;
        for (int i = 0; i < ParticipantListBox->GetItems().GetCount(); ++i)
            if (ParticipantListBox->GetSelected(i))
                if (const auto* item = dynamic_cast<const TLocationItem*>(ParticipantListBox->GetItems().GetObject(i)))
                    ids.Add(item->Id);
        // As with the vendors, a ticked box without a selection does not narrow the search.
        if (ids.GetCount() > 0) {
            m.SetUseParticipants(true);
            m.SetParticipants(ids);
        }
    }
    if (MaterialTypeCombo->GetItemIndex() >= 0) m.SetMaterialType(MaterialTypeCombo->GetItemIndex() + 1);
    m.SetListType(ListType);
    m.SetScope(Scope);
}

// Removes results whose order line is already on the list. The bib id finds the listed title and
// the order line text decides, so another order line of a listed title stays available. It edits
// the manager's own results, and must therefore run before the rows take pointers to them.
void TBindingListTitleSearchForm::DropListedTitles()
{
    TInsertBindingTitles& results = SearchManager->GetResults();
    if (!ListRecord) return;
    auto titles = ListRecord->GetTitles();
    for (auto it = results.begin(); it != results.end();) {
        TQelBindingTitleRecord* listed = titles->Find((*it)->GetBibId());
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // steps forward itself only when a title is kept.
        if (listed && binding_order_lines::Contains(listed->GetOrderLines(), BindingOrderLineText(**it, ListType)))
            it = results.erase(it);
        else
            ++it;
    }
}

// Runs one search from clean state to filled tree. A search without criteria is not executed and
// ends, like an empty result, in the message that nothing was found.
void TBindingListTitleSearchForm::SearchButtonClick()
{
    // The rows and shown_ point into the previous results, so both are emptied before the manager
    // is cleared.
    TitleTree->Clear();
    shown_.clear();
    SetEnabled(false);
    SearchManager->Clear();
    SetCriteria();
    bool found = false;
    if (SearchManager->HasCriteria() && SearchManager->Execute()) {
        DropListedTitles();
        // Counted after the listed titles are dropped: if every hit is already on the list, the
        // user is told that nothing was found.
        found = !SearchManager->GetResults().empty();
    }
    SetEnabled(true);
    // The new rows start unticked, so the cost of the former ticks must not linger for
    // OKButtonClick to add.
    SelectedCost = TDecimalAmount{0, 0};
    CostLabel->SetCaption("0.00");
    if (!found) {
        OKButton->SetEnabled(false);
        ShowFormMessage(this, NoRecords, ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    TitleTree->BeginUpdate();
    for (const auto& record : SearchManager->GetResults()) {
        shown_.push_back(record.get());
        TitleTree->AddChild(nullptr, std::any(record.get()));
    }
    TitleTree->EndUpdate();
    OKButton->SetEnabled(ChoicesComplete());
    // Focus is moved only when the form is showing, so a search can also run on a form that was
    // prepared but never shown.
    if (GetVisible()) {
        Pages->SetActivePage(TitlesTab);
        TitleTree->SetFocusedNode(TitleTree->GetFirst());
        TitleTree->SetFocus();
    }
}

std::string TBindingListTitleSearchForm::RowText(const ui::TVirtualNode* node, int column) const
{
    const TQelInsertBindingTitleRecord* record = TsRecord(node);
    if (!record) return "";
    switch (column) {
    case 1: return record->GetOrderId();
    case 2: return record->GetTitle();
    case 3: return record->GetVolume();
    default: return "";
    }
}

// A click on another column sorts ascending, and a repeated click on the sorted column reverses
// the direction. descending_ has to be set before SortTree because it supplies the direction.
void TBindingListTitleSearchForm::HeaderClick(int column)
{
    descending_ = column == TitleTree->GetSortColumn() && !descending_;
    TitleTree->SortTree(column, descending_ ? ui::TSortDirection::sdDescending : ui::TSortDirection::sdAscending);
}

// Walks the nodes in tree order, which may differ from the order of the search results. The
// pointers belong to the search manager and hold only until its results are cleared.
std::vector<TQelInsertBindingTitleRecord*> TBindingListTitleSearchForm::TickedTitles() const
{
    std::vector<TQelInsertBindingTitleRecord*> ticked;
    for (ui::TVirtualNode* node = TitleTree->GetFirst(); node; node = TitleTree->GetNext(node))
        if (TitleTree->GetCheckState(node) == 1)
            if (TQelInsertBindingTitleRecord* record = TsRecord(node)) ticked.push_back(record);
    return ticked;
}

// A location that is not found, or one asked for before Prepare has built the list, counts as a
// participant's.
bool TBindingListTitleSearchForm::IsQelLocation(int32_t location) const
{
    const TLocationItem* item = Locations ? Locations->FindLocation(location) : nullptr;
    return item && item->CustomerFlag;
}

bool TBindingListTitleSearchForm::ChoicesComplete() const
{
    // Every title inserted is written with a size, a colour and the types of
    // the sides the list binds.
    if (SizeCombo->GetItemIndex() < 0 || ColorCombo->GetItemIndex() < 0) return false;
    // Only the sides in scope need a type: scope 0 skips this test, scope 1 skips the next, and
    // the default scope 2 needs both.
    if (Scope != 0 && QelTypeCombo->GetItemIndex() < 0) return false;
    if (Scope != 1 && ParticipantTypeCombo->GetItemIndex() < 0) return false;
    return true;
}

// Gathers the choices without looking at the scope, so a disabled side still hands over its
// default type, or -1 if it has none.
TBindingInsertChoices TBindingListTitleSearchForm::Choices() const
{
    TBindingInsertChoices choices;
    choices.QelType = TsChosenId(*QelTypeCombo);
    choices.ParticipantType = TsChosenId(*ParticipantTypeCombo);
    choices.QelAttributes = TsSelectedIds(*QelAttributeList);
    choices.ParticipantAttributes = TsSelectedIds(*ParticipantAttributeList);
    choices.Size = TsChosenId(*SizeCombo);
    choices.Color = TsChosenId(*ColorCombo);
    return choices;
}

// Prices the ticked titles, shows the amount and then decides on OK. The cost is stored and
// displayed even when choices are missing, but the limit is checked only once they are complete.
void TBindingListTitleSearchForm::RecomputeCost()
{
    int32_t qelPieces = 0, participantPieces = 0;
    // Pieces are summed per side over all ticked titles, as each side has its own type and
    // attributes. Groups of 3 pieces at a customer location and 2 elsewhere give 3 and 2, priced
    // in two separate calls.
    for (TQelInsertBindingTitleRecord* record : TickedTitles())
        for (auto groups = record->GetCopies(); !groups->IsDone(); groups->Next()) {
            TQelInsertBindingCopyRecord* group = groups->Current();
            (IsQelLocation(group->GetLocationId()) ? qelPieces : participantPieces) += group->GetPieceCount();
        }
    const TBindingInsertChoices choices = Choices();
    TDecimalAmount cost{0, 0};
    if (CostCalculator) {
        // A side without pieces is left out, so the calculator is not asked to price zero pieces.
        if (qelPieces > 0)
            cost = AddBindingAmounts(cost, CostCalculator->CalculateCost(qelPieces, choices.QelType, choices.Size,
                                                                         choices.QelAttributes));
        if (participantPieces > 0)
            cost = AddBindingAmounts(cost, CostCalculator->CalculateCost(participantPieces, choices.ParticipantType,
                                                                         choices.Size, choices.ParticipantAttributes));
    }
    SelectedCost = cost;
    const std::string currency = Binder ? Binder->GetOrderCurrency() : std::string();
    // Shows at least two decimals without cutting finer ones: a cost of 5 at scale 0 reads 5.00,
    // and one at scale 3 keeps its three decimals.
    CostLabel->SetCaption(cost.Rescaled(std::max(cost.Scale, int32_t{2})).ToString());
    CurrencyLabel->SetCaption(currency.empty() ? "USD" : currency);

    const bool complete = ChoicesComplete();
    ChoicesLabel->SetCaption(complete ? "" : kBindingChoicesNeededMsg);
    if (!complete) {
        OKButton->SetEnabled(false);
        return;
    }
    // The -1 marks a limit not yet read. It is fetched at the first check with complete choices
    // and then kept for the life of the form.
    if (PettyCashLimit == TDecimalAmount{-1, 0}) PettyCashLimit = TQelBindingPettyCashLimit::GetLimit(GetConnection());
    const TDecimalAmount estimate = ListWindow ? ListWindow->GetEstimatedCost() : TDecimalAmount{0, 0};
    // The limit applies to the whole list: an estimate of 40.00 plus ticked titles at 12.50 is
    // checked as 52.50. The sum is made before the conversion, which treats both parts as being in
    // the binder's currency. Convert is given bare digits, so the total is first brought to
    // CurrencyAmountScale and the result is read back at that same scale.
    TDecimalAmount total = AddBindingAmounts(estimate, cost);
    // The binder's rates are in its order currency; the limit in dollars.
    if (TCurrencyController* controller = GetSharedCurrencyController();
        controller && !currency.empty() && currency != "USD")
        total = TDecimalAmount{
            TCurrencyConverter::Convert(*controller, currency, total.Rescaled(CurrencyAmountScale).Digits),
            CurrencyAmountScale};
    // Within the limit OK follows the rows shown, not the ticks; above it OK is disabled and each
    // further recompute shows the message again.
    if (TBindingListForm::WithinPettyCash(total, PettyCashLimit)) {
        OKButton->SetEnabled(!shown_.empty());
        return;
    }
    OKButton->SetEnabled(false);
    ShowFormMessage(this, CannotAddTitlesToBindingList, ui::TMsgDlgType::mtInformation, ui::mbOK);
}

void TBindingListTitleSearchForm::OKButtonClick()
{
    // Repeats the conditions OK depends on, since the method is public and can be called without
    // the button.
    if (!ListWindow || !Binder || !ChoicesComplete()) return;
    // The inserter gets the same location test that split the pieces for the cost, so both sort
    // copies to the two sides alike. The callback uses this form and serves only during this call.
    TQelBindingTitleInserter inserter(*Binder, [this](int32_t location) { return IsQelLocation(location); });
    TPartialPtr<TQelBindingListRecord> made;
    TQelBindingListRecord* list = ListRecord;
    if (!list) {
        made = inserter.NewList(ListId, ListType, BinderId, Scope, Now());
        list = made.get();
    }
    inserter.Insert(*list, ListType, TickedTitles(), Choices());
    // Done before the window is refreshed. The estimate now includes these titles, so the next
    // form opened for this window checks its limit against the raised amount.
    ListWindow->SetEstimatedCost(AddBindingAmounts(ListWindow->GetEstimatedCost(), SelectedCost));
    if (made) {
        TBindingListForm::ShowUpdated(std::move(made));
    } else {
        // The window's own record took the titles: it shows them again.
        ListWindow->Show();
        ListWindow->BringToFront();
        ListWindow->RefreshAfterUpdate();
    }
    // Closing a modal window would answer Cancel.
    SetModalResult(ui::mrOk);
    if (!IsModal()) Close();
}

}  // namespace halvex
