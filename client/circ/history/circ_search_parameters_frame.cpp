/*
 * Collects the criteria of a circulation history search and turns part of them into a request.
 * Initialize must run first, since it fills the location tree from the current connection; the
 * tree then builds its rows on demand from the lists it holds. A click on Search runs Validate,
 * which reports the first broken rule and leaves its verdict in SearchParametersValid. After a
 * valid verdict the getters hand out the single values, while AddPeriodAndLocations writes period
 * and locations into the request together with readable lines, which JoinSearchTerms can make into
 * one text.
 */
#include "client/circ/history/circ_search_parameters_frame.h"

#include <charconv>

#include "client/circ/circ_modules.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace history_frame {

// Asked anew on each call, so the frame follows a change of connection. The result is null when no
// handler is registered, and callers have to allow for that.
TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// Outside consortium mode the institution level stays blank.
bool NamesInstitutions()
{
    // Without a connection the mode can't be read, and institutions are then shown by name.
    TConnection* connection = CurrentConnection();
    return !connection || connection->GetGeneralParameters().IsConsortium();
}

const TMessageTable& FrameMessages()
{
    // Built on the first call and shared by all frames. The spaces around AND belong to the text,
    // as JoinSearchTerms adds none of its own.
    static const TMessageTable table("CircSearchParametersFrame",
                                     {{"NonNumericTRN", "Transaction Reference Number must be numeric."},
                                      {"SearchTermsAnd", " AND "}});
    return table;
}

TMaskEdit* Edit(TComponent* owner, const char* name, int help)
{
    auto* edit = new TMaskEdit(owner);
    edit->SetName(name);
    edit->SetHelpContext(help);
    return edit;
}

// focus is the control the label leads to; it may be null for a label that only informs, such as
// UserInstructions.
TLabel* Label(TComponent* owner, const char* name, const char* caption, TControl* focus)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    if (focus) label->SetFocusControl(focus);
    return label;
}

TCheckBox* Check(TComponent* owner, const char* name, const char* caption, int help)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    box->SetHelpContext(help);
    return box;
}

TDateTimePicker* Picker(TComponent* owner, const char* name, TDateTimeKind kind, int help)
{
    auto* picker = new TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetKind(kind);
    picker->SetHelpContext(help);
    // Starts disabled to match the unticked UseDateTimeCheckbox; UseDateTimeCheckboxClick enables
    // the four pickers together.
    picker->SetEnabled(false);
    // Wide enough for the whole date or time with its check box and buttons.
    picker->SetMinSize(kind == TDateTimeKind::dtkTime ? 130 : 120, 0);
    if (kind == TDateTimeKind::dtkTime) {
        picker->SetDateMode(TDTDateMode::dmUpDown);
        // The picker's own check box says whether the time counts. It starts unticked, which means
        // the period runs over whole days.
        picker->SetShowCheckbox(true);
        picker->SetChecked(false);
    } else {
        picker->SetDateMode(TDTDateMode::dmComboBox);
    }
    return picker;
}

}  // namespace history_frame
using namespace history_frame;

// Validate takes its texts on dates, locations and missing criteria from here, and only the one on
// the reference number from the frame's own table.
std::string CircHistoryModuleText(const char* key) { return GetCircModuleText(key); }

// ------------------------------------------------------------ the tree

TInstitutionLocationSelection::TInstitutionLocationSelection(TComponent* owner) : TFrame(owner)
{
    SetName("InstitutionLocationSelection");
    LocationTree = new TStringTree(this);
    LocationTree->SetName("LocationTree");
    LocationTree->AddColumn("Location", 220);
    LocationTree->SetRowSelect(true);
    LocationTree->SetMultiSelect(true);
    // The tree asks for its content through these handlers when it needs it. Data is stored in the
    // institution nodes alone; a location node finds its entry through its parent and its own
    // index.
    LocationTree->OnInitNode = [this](TObject*, TVirtualNode* parent, TVirtualNode* node, bool& hasChildren) {
        InitNode(parent, node, hasChildren);
    };
    LocationTree->OnInitChildren = [](TObject*, TVirtualNode* node, int& count) {
        // A location node carries no data, so its count is 0 and the tree ends at the second
        // level.
        const TNodeData* data = DataOf(node);
        count = data && data->Locations ? data->Locations->Count() : 0;
    };
    LocationTree->OnGetText = [this](TObject*, TVirtualNode* node, int, std::string& text) { text = NodeText(node); };
    // Lets go of the institution and its location list, which the node holds through shared
    // pointers.
    LocationTree->OnFreeNode = [](TObject*, TVirtualNode* node) { node->Data.reset(); };
    SetColumnLayout().Add(LocationTree, 1);
}

TInstitutionLocationSelection::~TInstitutionLocationSelection() = default;

// The pointer form of any_cast gives null instead of throwing, so a null node, a node not yet
// initialised and a location node all come back as null.
const TInstitutionLocationSelection::TNodeData* TInstitutionLocationSelection::DataOf(const TVirtualNode* node)
{
    return node ? std::any_cast<TNodeData>(&node->Data) : nullptr;
}

// Can be called again to reload. Either manager may be null: without institutions the tree is
// empty, without locations the institutions stay in the list but have no children.
void TInstitutionLocationSelection::Fill(const IInstitutionManagerPtr& institutions,
                                         const IConsortiumLocationManagerPtr& locations)
{
    // The old nodes go before the lists change, because they refer to institutions_ by index.
    LocationTree->Clear();
    manager_ = locations;
    institutions_ = institutions ? institutions->GetInstitutions() : TStdTypedListFactory::CreateList<IInstitution>();
    if (manager_) {
        TInstitutionIsEmpty empty(manager_);
        // RemoveIf moves the institutions to keep to the front and returns where they end, and
        // EraseRange cuts off the rest. Of three institutions with the second one empty, the first
        // and third remain, at indexes 0 and 1.
        institutions_->EraseRange(RemoveIf(institutions_->BeginIterator(), institutions_->EndIterator(), empty),
                                  institutions_->EndIterator());
    }
    // The count has to be taken after the filtering, since InitNode uses a node's index directly
    // as an index into institutions_.
    LocationTree->SetRootNodeCount(institutions_->Count());
    // Outside consortium mode the top row has no text, so it is opened at once to bring the
    // locations into view.
    if (CurrentConnection() && !NamesInstitutions() && institutions_->Count() > 0)
        LocationTree->SetExpanded(LocationTree->GetRoot(0), true);
}

// Counts what is left after Fill's filtering; 0 before the first Fill.
int TInstitutionLocationSelection::InstitutionCount() const { return institutions_ ? institutions_->Count() : 0; }

// Loads an institution's locations once and keeps them in the node, so that text, child count and
// selection all work from the same list. For a location node it returns without storing anything.
void TInstitutionLocationSelection::InitNode(TVirtualNode* parent, TVirtualNode* node, bool& hasChildren)
{
    if (parent || !institutions_ || node->Index() >= institutions_->Count()) return;
    TNodeData data;
    data.Institution = std::dynamic_pointer_cast<IInstitution>(institutions_->GetItem(node->Index()));
    data.Locations = manager_ && data.Institution ? manager_->GetInstitutionLocations(data.Institution->GetId())
                                                  : TStdTypedListFactory::CreateList<ILocation>();
    // The list is used without a null test: when there is a manager, Fill has already dropped the
    // institutions whose list was null or empty.
    hasChildren = data.Locations->Count() > 0;
    node->Data = std::move(data);
}

// A node without a parent is an institution, any other a location. Whatever can't be resolved
// gives an empty text.
std::string TInstitutionLocationSelection::NodeText(TVirtualNode* node) const
{
    if (!node) return {};
    if (!node->Parent) {
        const TNodeData* data = DataOf(node);
        return data && data->Institution && NamesInstitutions() ? data->Institution->GetName() : std::string();
    }
    const TNodeData* data = DataOf(node->Parent);
    if (!data || !data->Locations || node->Index() >= data->Locations->Count()) return {};
    auto location = std::dynamic_pointer_cast<ILocation>(data->Locations->GetItem(node->Index()));
    return location ? location->GetName() : std::string();
}

// Walks the tree in display order, where an institution's locations directly follow it. A selected
// institution stands for all its locations. Say A holds 1 and 2, B holds 3, and the rows A, 2 and
// 3 are selected: A adds 1 and 2, the row of 2 is skipped, and 3 is added by itself, giving 1, 2,
// 3.
IListPtr TInstitutionLocationSelection::GetSelectedLocations() const
{
    IListPtr list = TStdTypedListFactory::CreateList<ILocation>();
    TVirtualNode* node = LocationTree->GetFirst();
    while (node) {
        if (!LocationTree->GetSelected(node)) {
            node = LocationTree->GetNext(node);
            continue;
        }
        if (!node->Parent) {
            // Taken from the stored list and not from the child nodes, so it doesn't matter
            // whether the institution is expanded.
            if (const TNodeData* data = DataOf(node); data && data->Locations)
                for (int i = 0; i < data->Locations->Count(); ++i) list->Append(data->Locations->GetItem(i));
            // Past the institution's own nodes: a location selected under it is in already.
            TVirtualNode* next = LocationTree->GetNext(node);
            while (next && next->Parent == node) next = LocationTree->GetNext(next);
            node = next;
            continue;
        }
        const TNodeData* data = DataOf(node->Parent);
        if (data && data->Locations && node->Index() < data->Locations->Count())
            list->Append(data->Locations->GetItem(node->Index()));
        node = LocationTree->GetNext(node);
    }
    return list;
}

// True means the item is to be removed. That also covers items that are no institution, and every
// item when there is no manager, which is why Fill applies the test only when it has one.
bool TInstitutionIsEmpty::Execute(const std::shared_ptr<IInterface>& item)
{
    auto institution = std::dynamic_pointer_cast<IInstitution>(item);
    if (!institution || !manager_) return true;
    IListPtr locations = manager_->GetInstitutionLocations(institution->GetId());
    return !locations || locations->Count() == 0;
}

// ------------------------------------------------------------ the frame

TCircSearchParametersFrame::TCircSearchParametersFrame(TComponent* owner) : TFrame(owner)
{
    SetName("SearchParametersFrame");
    auto* popup = new TPopupMenu(this);
    popup->SetName("WhatsThisPopup");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");

    UserInstructions = Label(this, "UserInstructions", "You may search using one or more of the following criteria: ",
                             nullptr);
    ItemBarcodeEdit = Edit(this, "ItemBarcodeEdit", 86);
    ItemBarcodeLabel = Label(this, "ItemBarcodeLabel", "Item Barcode:", ItemBarcodeEdit);
    PatronBarcodeEdit = Edit(this, "PatronBarcodeEdit", 85);
    PatronBarcodeLabel = Label(this, "PatronBarcodeLabel", "Patron Barcode:", PatronBarcodeEdit);
    ReceiptNumberEdit = Edit(this, "ReceiptNumberEdit", 0);
    ReceiptNumberLabel = Label(this, "ReceiptNumberLabel", "Receipt Number:", ReceiptNumberEdit);
    TransactionRefNumEdit = Edit(this, "TransactionRefNumEdit", 2328);
    // Nine digits reach at most 999999999, which fits the int that GetTransactionRefNum reads
    // into.
    TransactionRefNumEdit->SetMaxLength(9);
    TransRefNumberLabel = Label(this, "TransRefNumberLabel", "Transaction Reference Number:", TransactionRefNumEdit);
    ETRNEdit = Edit(this, "ETRNEdit", 0);
    ETRNLabel = Label(this, "ETRNLabel", "E-Transaction Reference Number:", ETRNEdit);

    SearchBtn = new TButton(this);
    SearchBtn->SetName("SearchBtn");
    SearchBtn->SetCaption("Search");
    SearchBtn->SetHelpContext(99);
    SearchBtn->OnClick = [this](TObject* s) { SearchBtnClick(s); };
    CloseBtn = new TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetCaption("Close");

    FilterGroupBox = new TGroupBox(this);
    FilterGroupBox->SetName("FilterGroupBox");
    FilterGroupBox->SetCaption("Filters");
    UseDateTimeCheckbox = Check(this, "UseDateTimeCheckbox", "Use Dates/Time:", 87);
    UseDateTimeCheckbox->OnClick = [this](TObject* s) { UseDateTimeCheckboxClick(s); };
    DateBegin = Picker(this, "DateBegin", TDateTimeKind::dtkDate, 88);
    FromDateLabel = Label(this, "FromDateLabel", "From:", DateBegin);
    TimeBegin = Picker(this, "TimeBegin", TDateTimeKind::dtkTime, 0);
    // The starting times span the whole day, so ticking a time's box without changing it gives
    // midnight for the start and 23:59:59 for the end.
    TimeBegin->SetTime(0);
    DateEnd = Picker(this, "DateEnd", TDateTimeKind::dtkDate, 89);
    ToDateLabel = Label(this, "ToDateLabel", "To:", DateEnd);
    TimeEnd = Picker(this, "TimeEnd", TDateTimeKind::dtkTime, 0);
    TimeEnd->SetTime(EncodeTime(23, 59, 59, 0));
    LocationCheckBox = Check(this, "LocationCheckBox", "Filter by Location", 2326);
    InstitutionLocationSelection = new TInstitutionLocationSelection(this);
    DeniedCheckBox = Check(this, "DeniedCheckBox", "Show Denied Transactions", 2327);
    PatronInitiatedCheckBox = Check(this, "PatronInitiatedCheckBox", "Patron Initiated (Renewals Only)", 2396);

    // The menu is set on the tree inside the selection frame, since that is the control the user
    // clicks on.
    for (TControl* control : std::initializer_list<TControl*>{
             ItemBarcodeEdit, PatronBarcodeEdit, ReceiptNumberEdit, TransactionRefNumEdit, ETRNEdit, SearchBtn,
             CloseBtn, UseDateTimeCheckbox, DateBegin, TimeBegin, DateEnd, TimeEnd, LocationCheckBox,
             InstitutionLocationSelection->LocationTree, DeniedCheckBox, PatronInitiatedCheckBox})
        control->SetPopupMenu(popup);

    auto& filters = FilterGroupBox->SetColumnLayout();
    filters.Add(UseDateTimeCheckbox);
    auto& from = filters.AddRow();
    from.Add(FromDateLabel);
    from.Add(DateBegin);
    from.Add(TimeBegin);
    from.AddStretch();
    auto& to = filters.AddRow();
    to.Add(ToDateLabel);
    to.Add(DateEnd);
    to.Add(TimeEnd);
    to.AddStretch();
    filters.Add(LocationCheckBox);
    filters.Add(InstitutionLocationSelection, 1);
    filters.Add(DeniedCheckBox);
    filters.Add(PatronInitiatedCheckBox);

    auto& column = SetColumnLayout();
    column.Add(UserInstructions);
    auto& body = column.AddRow();
    auto& fields = body.AddForm();
    fields.AddRow(ItemBarcodeLabel, ItemBarcodeEdit);
    fields.AddRow(PatronBarcodeLabel, PatronBarcodeEdit);
    fields.AddRow(ReceiptNumberLabel, ReceiptNumberEdit);
    fields.AddRow(TransRefNumberLabel, TransactionRefNumEdit);
    fields.AddRow(ETRNLabel, ETRNEdit);
    auto& buttons = body.AddColumn();
    buttons.Add(SearchBtn);
    buttons.Add(CloseBtn);
    buttons.AddStretch();
    column.Add(FilterGroupBox, 1);
}

std::string TCircSearchParametersFrame::Message(const char* name) const
{
    return GetFrameMessage("TCircSearchParametersFrame", FrameMessages(), name);
}

// Needs the current connection to be set beforehand. The row for the electronic number is shown
// under the same condition by which Validate counts it, so a hidden field can't pass as a
// criterion.
void TCircSearchParametersFrame::Initialize()
{
    LoadLocations();
    const bool electronic = TPatronEditorParameters::IsEnabled();
    ETRNLabel->SetVisible(electronic);
    ETRNEdit->SetVisible(electronic);
}

// The connection may be null here and is handed on as it is; Fill copes with a null manager from
// either source.
void TCircSearchParametersFrame::LoadLocations()
{
    TConnection* connection = CurrentConnection();
    InstitutionLocationSelection->Fill(TInstitutionManagerFactory::GetManager(connection),
                                       TConsortiumLocationManager::Create(connection));
}

// Enables or disables only. The pickers keep their values while disabled, so readers must ask
// UseDates before they use them.
void TCircSearchParametersFrame::UseDateTimeCheckboxClick(TObject*)
{
    const bool on = UseDateTimeCheckbox->GetChecked();
    for (TControl* control : std::initializer_list<TControl*>{DateBegin, DateEnd, TimeBegin, TimeEnd})
        control->SetEnabled(on);
}

// Checks the input but sends nothing: whether a search may follow is read from
// SearchParametersValid.
void TCircSearchParametersFrame::SearchBtnClick(TObject*) { Validate(); }

// Rules are tried in order and the first failure ends the check, so the user sees one message at a
// time. A period or a location filter is enough as a criterion; without them one of the other
// fields or boxes must be set.
void TCircSearchParametersFrame::Validate()
{
    // Reset on each run, so that an earlier refusal doesn't stick.
    SearchParametersValid = true;
    auto refuse = [this](const std::string& text, TMsgDlgType type) {
        SearchParametersValid = false;
        MessageDlg(text, type, mbOK);
    };
    bool criterion = false;
    if (UseDateTimeCheckbox->GetChecked()) {
        const TDateTime begin = GetBeginDate(), end = GetEndDate();
        // Times matter only on a single day, and only if both are ticked. From the 10th at 18:00
        // to the 12th at 09:00 passes, as the days differ; the same times both on the 10th are
        // refused. With one time ticked, or with equal times, a single day passes.
        const bool wrong = begin != end ? end < begin
                                        : UseBeginTime() && UseEndTime() && GetEndTime() < GetBeginTime();
        if (wrong) return refuse(CircHistoryModuleText("BeginDateGreater"), TMsgDlgType::mtError);
        criterion = true;
    }
    if (LocationCheckBox->GetChecked()) {
        // A ticked filter with nothing selected is refused instead of being read as all locations.
        if (InstitutionLocationSelection->GetSelectedLocations()->Count() == 0)
            return refuse(CircHistoryModuleText("NoLocation"), TMsgDlgType::mtError);
        criterion = true;
    }
    if (!criterion) {
        // The electronic number counts only where its field is visible.
        const bool electronic = TPatronEditorParameters::IsEnabled() && !GetETRN().empty();
        const bool any = !GetItemBarcode().empty() || !GetPatronBarcode().empty() ||
                         !TStringWizard::TrimSpaces(TransactionRefNumEdit->GetText()).empty() ||
                         !GetReceiptNumber().empty() || ShowDenied() || PatronInitiatedOnly() || electronic;
        if (!any) return refuse(CircHistoryModuleText("NoSearchData"), TMsgDlgType::mtInformation);
    }
    // Checked even when another criterion is present. The text is tested separately because
    // GetTransactionRefNum returns -1 for an empty field too: an empty field passes, 12a does not.
    if (!TStringWizard::TrimSpaces(TransactionRefNumEdit->GetText()).empty() && GetTransactionRefNum() == -1)
        return refuse(Message("NonNumericTRN"), TMsgDlgType::mtInformation);
}

// The texts are handed out as typed; of the edit fields only the reference number is trimmed
// before it is read.
std::string TCircSearchParametersFrame::GetItemBarcode() const { return ItemBarcodeEdit->GetText(); }
std::string TCircSearchParametersFrame::GetPatronBarcode() const { return PatronBarcodeEdit->GetText(); }
std::string TCircSearchParametersFrame::GetReceiptNumber() const { return ReceiptNumberEdit->GetText(); }
std::string TCircSearchParametersFrame::GetETRN() const { return ETRNEdit->GetText(); }
bool TCircSearchParametersFrame::UseDates() const { return UseDateTimeCheckbox->GetChecked(); }
bool TCircSearchParametersFrame::FilterByLocation() const { return LocationCheckBox->GetChecked(); }
bool TCircSearchParametersFrame::ShowDenied() const { return DeniedCheckBox->GetChecked(); }
bool TCircSearchParametersFrame::PatronInitiatedOnly() const { return PatronInitiatedCheckBox->GetChecked(); }
TDateTime TCircSearchParametersFrame::GetBeginDate() const { return DateBegin->GetDate(); }
TDateTime TCircSearchParametersFrame::GetEndDate() const { return DateEnd->GetDate(); }
// Each time has its own tick, so a period can have an exact start and an open end of day. The
// ticks count only while UseDates is true.
bool TCircSearchParametersFrame::UseBeginTime() const { return TimeBegin->GetChecked(); }
bool TCircSearchParametersFrame::UseEndTime() const { return TimeEnd->GetChecked(); }
TDateTime TCircSearchParametersFrame::GetBeginTime() const { return TimeBegin->GetTime(); }
TDateTime TCircSearchParametersFrame::GetEndTime() const { return TimeEnd->GetTime(); }

// Returns -1 for anything that isn't a whole number of zero or more, including an empty field.
// Blanks around the number are allowed: 42 between spaces gives 42.
int TCircSearchParametersFrame::GetTransactionRefNum() const
{
    const std::string text = TStringWizard::TrimSpaces(TransactionRefNumEdit->GetText());
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so 12a would yield 12; comparing at
    // with end rejects it. A number too large for int comes back as an error, and -5 parses but
    // fails the last test.
    if (text.empty() || error != std::errc() || at != end || value < 0) return -1;
    return value;
}

// Reads the tree's selection whether or not LocationCheckBox is ticked, so the caller tests
// FilterByLocation first. The list may be empty but is not null, and it belongs to the caller.
std::unique_ptr<TCircLocationList> TCircSearchParametersFrame::GetLocationNumbers() const
{
    auto numbers = std::make_unique<TCircLocationList>();
    IListPtr selected = InstitutionLocationSelection->GetSelectedLocations();
    for (int i = 0; i < selected->Count(); ++i)
        if (auto location = std::dynamic_pointer_cast<ILocation>(selected->GetItem(i)))
            numbers->push_back(location->GetId());
    return numbers;
}

// Unlike GetLocationNumbers this respects the check box: with the filter off the list is empty
// even if rows are selected.
IListPtr TCircSearchParametersFrame::GetSelectedLocations() const
{
    IListPtr list = TStdTypedListFactory::CreateList<ILocation>();
    if (!FilterByLocation()) return list;
    IListPtr selected = InstitutionLocationSelection->GetSelectedLocations();
    for (int i = 0; i < selected->Count(); ++i)
        if (auto location = std::dynamic_pointer_cast<ILocation>(selected->GetItem(i)))
            list->Append(TLocationFactory::CreateLocation(location->GetId(), location->GetName(),
                                                          location->GetInstitutionId()));
    return list;
}

void TCircSearchParametersFrame::SetItemBarcode(const std::string& text) { ItemBarcodeEdit->SetText(text); }
void TCircSearchParametersFrame::SetPatronBarcode(const std::string& text) { PatronBarcodeEdit->SetText(text); }
void TCircSearchParametersFrame::SetReceiptNumber(const std::string& text) { ReceiptNumberEdit->SetText(text); }
// Sets the picker alone; the date takes effect once UseDateTimeCheckbox is ticked.
void TCircSearchParametersFrame::SetBeginDate(TDateTime value) { DateBegin->SetDate(value); }
void TCircSearchParametersFrame::SetEndDate(TDateTime value) { DateEnd->SetDate(value); }
// Expects zero or more: -5 would be shown as it is and then refused by Validate.
void TCircSearchParametersFrame::SetTransactionRefNum(int number)
{
    TransactionRefNumEdit->SetText(std::to_string(number));
}

// The separator goes between lines only: one line comes back unchanged, and no lines give an empty
// text.
std::string TCircSearchParametersFrame::JoinSearchTerms(const std::vector<std::string>& lines) const
{
    const std::string separator = Message("SearchTermsAnd");
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += separator;
        text += lines[i];
    }
    return text;
}

// Setting key to 0 swallows the key press. Enter is handled before the digit test, so it starts
// the search from the reference number field as well; search may be empty, and Enter is then just
// swallowed.
void TCircSearchParametersFrame::EditFieldKeyPress(TObject* sender, char32_t& key, const std::function<void()>& search)
{
    if (key == 13) {
        key = 0;
        if (search) search();
        return;
    }
    // The reference number takes digits and backspace (8) only. Validate still parses the text, as
    // it can also be set without a key press.
    if (sender == TransactionRefNumEdit && !(key >= '0' && key <= '9') && key != 8) key = 0;
}

// Writes each filter twice, as values into the request and as a line into criteria. It checks
// nothing itself, so Validate should have passed before. A filter that is off leaves both
// untouched.
void TCircSearchParametersFrame::AddPeriodAndLocations(TXarCircHistoryRequest& request,
                                                       std::vector<std::string>& criteria) const
{
    if (UseDates()) {
        std::string line = UseDateTimeCheckbox->GetCaption() + " ";
        // A date value counts days, with the time as the fraction. Casting to int leaves the day,
        // and subtracting that leaves the time: a fraction of .75 is 18:00. This way the day comes
        // from one picker and the time from the other.
        const TDateTime beginDay = static_cast<int>(GetBeginDate());
        const TDateTime endDay = static_cast<int>(GetEndDate());
        const TDateTime beginTime = GetBeginTime() - static_cast<int>(GetBeginTime());
        const TDateTime endTime = GetEndTime() - static_cast<int>(GetEndTime());
        if (UseBeginTime()) {
            request.SetDate(1, beginDay + beginTime);
            line += FromDateLabel->GetCaption() + " " + CircHistoryWhen(beginDay + beginTime) + " ";
        } else {
            request.SetDate(1, beginDay);
            line += FromDateLabel->GetCaption() + " " + CircHistoryDay(beginDay) + " ";
        }
        if (UseEndTime()) {
            request.SetDate(2, endDay + endTime);
            line += ToDateLabel->GetCaption() + " " + CircHistoryWhen(endDay + endTime);
        } else {
            // Without an end time the period reaches to 23:59 on the last day; the bare date would
            // mean its midnight and leave that day out. The line shows the day alone, as the user
            // chose no time.
            request.SetDate(2, endDay + EncodeTime(23, 59, 0, 0));
            line += ToDateLabel->GetCaption() + " " + CircHistoryDay(endDay);
        }
        criteria.push_back(line);
    }
    if (FilterByLocation()) {
        // The request receives the location ids and takes over the list, while the names for the
        // readable line are gathered separately below.
        request.SetLocations(GetLocationNumbers());
        std::string line = LocationCheckBox->GetCaption() + " ";
        IListPtr locations = GetSelectedLocations();
        for (int i = 0; i < locations->Count(); ++i) {
            auto location = std::dynamic_pointer_cast<ILocation>(locations->GetItem(i));
            // A comma follows each name but the last, which gets a blank: Main and East give
            // "Main, East ".
            line += (location ? location->GetName() : std::string()) + (i + 1 < locations->Count() ? ", " : " ");
        }
        criteria.push_back(line);
    }
}

// The format is the system's short date followed by its long time; CircHistoryDay leaves out the
// time.
std::string CircHistoryWhen(TDateTime value) { return TStringWizard::FormatDateTimeUTF8("ddddd tt", value); }
std::string CircHistoryDay(TDateTime value) { return TStringWizard::FormatDateTimeUTF8("ddddd", value); }

// Column 0 is the item's caption and the others are its subitems, shifted by one: column 3 reads
// subitem 2. A missing item or a row with too few cells gives an empty text. The column must not
// be negative.
std::string CircHistoryCellText(const TListItem* item, int column)
{
    if (!item) return {};
    if (column == 0) return item->GetCaption();
    // The cast is needed to call GetSubItems on a const item; the cells are only read.
    const TStrings& cells = const_cast<TListItem*>(item)->GetSubItems();
    return column - 1 < cells.GetCount() ? cells.Get(column - 1) : std::string();
}

}  // namespace halvex
