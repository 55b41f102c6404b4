/*
 * Shows a catalogue record above a tree with one row per enriched type, and lets the user choose a
 * value for each type in the order and invoice columns. Initialize copies the caller's lists and
 * calls Refresh, which rebuilds the columns, fetches the types and sets the row count. The tree
 * stores no texts: it asks CellText for each cell by row index, and that index is also the
 * position in Types. Finished edits go through AcceptText into the frame's own copies, so the
 * caller's lists stay unchanged. The required-value checks work on the same copies and types.
 */
#include "client/acqz/orders/enriched_values_frame.h"

#include <algorithm>

#include "client/acqz/orders/po_line_lists.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/utility_routines.h"
#include "utilities/object.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int32_t kEnrichedRecordView = 20026;
constexpr int kEnrichedUseRecordNumber = 12101;

// A list counts as empty when it is null, has no entries, or holds a single placeholder entry of
// type -1. A placeholder beside another entry does not make it empty.
bool IsEmptyEnrichedList(const TXarAcqzEnrichedValueList* list)
{
    return !list || (list->Count() == 1 && list->GetValue(0).TypeId == -1) || list->Count() == 0;
}

// Always returns a list, even for a null source, because AcceptText has nowhere to store a choice
// without one.
std::unique_ptr<TXarAcqzEnrichedValueList> CopyEnrichedOrPlaceholder(const TXarAcqzEnrichedValueList* list)
{
    return list ? TXarAcqzEnrichedValueList::CreateCopy(list) : std::make_unique<TXarAcqzEnrichedValueList>();
}

}  // namespace

void ShowRecordInView(TConnection* connection, int32_t viewNumber, const TMARCRec& record, TMultiColumnListBox& list)
{
    // Cleared before anything can fail, so a missing view leaves an empty box and not the previous
    // record.
    list.Clear();
    // Views come from the server once, when first shown.
    if (connection && !connection->GetConfigurationParameter(0, viewNumber)) connection->RequestParameters(0, {viewNumber});
    // The view is picked by number together with the record's own type and bibliographic level, so
    // two records can be laid out differently under one number.
    std::shared_ptr<IView> view = TViewFactory::CreateView(connection, viewNumber, TMARCGeneralAdapter::GetRecordType(record),
                                                           TMARCGeneralAdapter::GetBibLevel(record));
    auto presentation = TViewPresentationFactory::CreatePresentation(&list, 0);
    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, record).Write(0);
}

TEnrichedValuesFrame::TEnrichedValuesFrame(TComponent* owner) : TFrame(owner)
{
    MARCViewListBox = new TMultiColumnListBox(this);
    MARCViewListBox->SetName("MARCViewListBox");
    MARCViewListBox->AddSection("Label", 120);
    MARCViewListBox->AddSection("Data", 400);
    MARCViewListBox->SetVisibleHeader(false);
    MARCViewListBox->SetMinSize(400, 90);
    EnrichedValuesTree = new TStringTree(this);
    EnrichedValuesTree->SetName("EnrichedValuesTree");
    EnrichedValuesTree->AddColumn("Type", 192);
    EnrichedValuesTree->AddColumn("Order Values", 192);
    EnrichedValuesTree->AddColumn("Invoice/Receive Values", 192);
    EnrichedValuesTree->SetMinSize(400, 120);
    // Cell by cell: Right reaches a type's value columns, where F2 edits.
    EnrichedValuesTree->SetRowSelect(false);
    // Texts are fetched on demand, so a changed value needs no copying into the nodes.
    EnrichedValuesTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = CellText(node->Index(), column);
    };
    // A type reached by the keys is on its editable value, where F2 edits.
    EnrichedValuesTree->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
        if (!node || IsColumnEditable(EnrichedValuesTree->GetFocusedColumn())) return;
        // The order column wins when both are editable; -1 means neither is, and the focus then
        // stays where it is.
        const int column = OrderEditable ? int(kOrderColumn) : InvoiceEditable ? int(kInvoiceColumn) : -1;
        if (column != -1 && IsColumnEditable(column)) EnrichedValuesTree->SetFocusedColumn(column);
    };
    EnrichedValuesTree->OnEditing = [this](TObject*, TVirtualNode*, int column, bool& allowed) {
        allowed = IsColumnEditable(column);
    };
    // Made with the frame: a list made at the first F2 lost the focus it was
    // given at once, which ended that first edit.
    editor_ = new TComboBox(this);
    editor_->SetStyle(TComboBoxStyle::csDropDownList);
    // One combo box serves all cells, so its choices are refilled for the row each time an edit
    // starts, and the cell's present text is preselected.
    EnrichedValuesTree->OnCreateEditor = [this](TObject*, TVirtualNode* node, int column) -> TControl* {
        TStrings& items = editor_->GetItems();
        items.Clear();
        for (const std::string& choice : ValueChoices(node->Index())) items.Add(choice);
        editor_->SetItemIndex(items.IndexOf(CellText(node->Index(), column)));
        return editor_;
    };
    EnrichedValuesTree->OnEndEdit = [this](TObject*, TVirtualNode* node, int column, TControl* editor, bool accepted) {
        // A cancelled edit changes nothing.
        if (accepted && editor == editor_) AcceptText(node->Index(), column, editor_->GetText());
    };
    auto& column = SetColumnLayout();
    column.Add(MARCViewListBox);
    column.Add(EnrichedValuesTree, 1);
}

TEnrichedValuesFrame::~TEnrichedValuesFrame() = default;

// The same text is shown for an unset value, offered as a choice and recognised by AcceptText as
// clearing the value, so all three must get it from here. An empty message falls back to "None".
std::string TEnrichedValuesFrame::NoneText() const
{
    const std::string text = GetFrameMessage(this, "None");
    return text.empty() || text == "None" ? std::string("None") : text;
}

void TEnrichedValuesFrame::Initialize(TConnection* connection, const TXarAcqzEnrichedValueList* orderValues,
                                      const TXarAcqzEnrichedValueList* invoiceValues, int32_t institutionId,
                                      int32_t recordId, bool invoiceEditable, bool orderEditable,
                                      bool mergeListedTypes)
{
    Connection = connection;
    // A list already held is kept, so calling Initialize again does not lose edits; FreeLists has
    // to run first for new lists to be taken. The flags and ids below are replaced on every call.
    if (!OrderValues) OrderValues = CopyEnrichedOrPlaceholder(orderValues);
    if (!InvoiceValues) InvoiceValues = CopyEnrichedOrPlaceholder(invoiceValues);
    InvoiceEditable = invoiceEditable;
    OrderEditable = orderEditable;
    MergeListedTypes = mergeListedTypes;
    RecordId = recordId;
    InstitutionId = institutionId;
    // Comes last, as it reads the fields set above.
    Refresh();
}

// Gives a row to types that are used in the list but are not among the institution's types. With
// types 1 and 2 listed and entries of types 2, 5 and 5, type 5 is appended once, since the second
// 5 finds it listed. Types must not be null here; Refresh checks that.
void TEnrichedValuesFrame::MergeTypesOf(const TXarAcqzEnrichedValueList* list)
{
    if (IsEmptyEnrichedList(list)) return;
    for (int i = 0; i < list->Count(); ++i) {
        const int32_t typeId = list->GetValue(i).TypeId;
        if (typeId == -1) continue;
        bool listed = false;
        for (int t = 0; t < Types->Count() && !listed; ++t)
            listed = Supports<IEnrichedType>(Types->GetItem(t))->GetId() == typeId;
        if (listed) continue;
        // A type the manager does not know gets no row, and its entry stays in the list.
        if (IEnrichedTypePtr type = Manager->FindType(typeId)) Types->Append(type);
    }
}

void TEnrichedValuesFrame::Refresh()
{
    // The rows go first, so none is left pointing into Types while the columns and types are
    // replaced.
    EnrichedValuesTree->SetRootNodeCount(0);
    // An editable invoice column is shown even when empty, since values can be entered there; a
    // read-only one only when it has something to show.
    const bool hideInvoice = !InvoiceValues || (!InvoiceEditable && IsEmptyEnrichedList(InvoiceValues.get()));
    // A hidden invoice column leaves the other two wider.
    EnrichedValuesTree->ClearColumns();
    // Two columns of 285 take 570, nearly the 576 of three columns of 192, so the tree keeps about
    // the same width.
    EnrichedValuesTree->AddColumn("Type", hideInvoice ? 285 : 192);
    EnrichedValuesTree->AddColumn("Order Values", hideInvoice ? 285 : 192);
    if (!hideInvoice) EnrichedValuesTree->AddColumn("Invoice/Receive Values", 192);
    ShowRecord();
    Manager = TAcqEnrichedManagerFactory::GetManager(Connection);
    // Without a manager there are no types, and the tree ends up with no rows.
    Types = Manager ? Manager->GetTypes(InstitutionId) : nullptr;
    if (Types && MergeListedTypes) {
        MergeTypesOf(OrderValues.get());
        MergeTypesOf(InvoiceValues.get());
    }
    // Set after merging, so the appended types get their rows too.
    EnrichedValuesTree->SetRootNodeCount(TypeCount());
}

void TEnrichedValuesFrame::ShowRecord()
{
    MARCViewListBox->Clear();
    // Without a record id or a connection the box just stays empty.
    if (RecordId == -1 || !Connection) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 1, kEnrichedUseRecordNumber,
                                                        std::to_string(RecordId));
    search->Execute();
    // A failed or empty search is not reported; the record box stays empty and the values can
    // still be edited.
    if (search->Failed() || search->GetResultCount() < 1) return;
    // Records are counted from 1. A hit that is not a MARC record is passed over.
    if (const auto* record = dynamic_cast<const TMARCRec*>(search->FindRecord(1)))
        ShowRecordInView(Connection, kEnrichedRecordView, *record, *MARCViewListBox);
}

int TEnrichedValuesFrame::TypeCount() const { return Types ? Types->Count() : 0; }

// Returns nullptr for a row outside the list or when no types are loaded, so callers test the
// result instead of the range.
IEnrichedTypePtr TEnrichedValuesFrame::TypeAt(int row) const
{
    if (!Types || row < 0 || row >= Types->Count()) return nullptr;
    return Supports<IEnrichedType>(Types->GetItem(row));
}

bool TEnrichedValuesFrame::IsColumnEditable(int column) const
{
    return (column == kOrderColumn && OrderEditable) || (column == kInvoiceColumn && InvoiceEditable);
}

std::string TEnrichedValuesFrame::CellText(int row, int column) const
{
    const IEnrichedTypePtr type = TypeAt(row);
    if (!type) return {};
    // Required types are marked with a leading star, so a required type "Region" reads "* Region".
    if (column == kTypeColumn) return (type->IsRequired() ? "* " : "") + type->GetName();
    // Every column other than the type and order columns is read from the invoice list.
    const TXarAcqzEnrichedValueList* list = column == kOrderColumn ? OrderValues.get() : InvoiceValues.get();
    if (list)
        for (int i = 0; i < list->Count(); ++i) {
            const TXarAcqzEnrichedValue& entry = list->GetValue(i);
            if (entry.TypeId != type->GetId()) continue;
            // An entry whose value id the type does not know is skipped, and the search goes on;
            // if nothing is found the cell shows the none text.
            if (IValuePtr value = type->FindValueById(entry.ValueId)) return value->GetDescription();
        }
    return NoneText();
}

std::vector<std::string> TEnrichedValuesFrame::ValueChoices(int row) const
{
    std::vector<std::string> choices{NoneText()};
    if (const IEnrichedTypePtr type = TypeAt(row))
        if (IListPtr values = type->GetValues())
            for (int i = 0; i < values->Count(); ++i) choices.push_back(Supports<IValue>(values->GetItem(i))->GetDescription());
    // The none text is sorted in with the rest, so it need not come first: "Art", "None",
    // "Travel". This is harmless because AcceptText looks the choice up by its text, not its
    // position.
    std::sort(choices.begin(), choices.end());
    return choices;
}

// Stores a choice in the list behind the column. An unknown row, a read-only column or a text that
// matches no value leaves everything as it was.
void TEnrichedValuesFrame::AcceptText(int row, int column, const std::string& text)
{
    const IEnrichedTypePtr type = TypeAt(row);
    if (!type || !IsColumnEditable(column)) return;
    TXarAcqzEnrichedValueList* list = column == kOrderColumn ? OrderValues.get() : InvoiceValues.get();
    if (!list) return;
    // Stays -1 when the none text or an empty text is chosen.
    int32_t valueId = -1;
    if (!text.empty() && text != NoneText()) {
        const IValuePtr value = type->FindValueByDescription(text);
        if (!value) return;
        valueId = value->GetId();
    }
    TXarAcqzEnrichedValue* entry = nullptr;
    for (int i = 0; i < list->Count() && !entry; ++i)
        if (list->GetValue(i).TypeId == type->GetId()) entry = &list->GetValue(i);
    // A lone placeholder is overwritten before anything is appended. Starting from one entry of
    // type -1, choosing a value for type 4 turns it into the type 4 entry; a choice for type 5
    // then adds a second entry.
    if (!entry && list->Count() == 1 && list->GetValue(0).TypeId == -1) entry = &list->GetValue(0);
    if (!entry) entry = &list->Add();
    entry->TypeId = type->GetId();
    entry->ValueId = valueId;
    Modified = true;
    // Called after the list and Modified are updated, so the listener sees the new state.
    if (OnEdited) OnEdited();
}

// Looks for an entry of the type in each editable list; a list that is not editable counts as
// satisfied. With both columns editable, both lists need the entry.
bool TEnrichedValuesFrame::HasValueForType(int32_t typeId) const
{
    const auto has = [typeId](const TXarAcqzEnrichedValueList* list) {
        if (!list) return false;
        for (int i = 0; i < list->Count(); ++i)
            if (list->GetValue(i).TypeId == typeId) return true;
        return false;
    };
    return (!OrderEditable || has(OrderValues.get())) && (!InvoiceEditable || has(InvoiceValues.get()));
}

bool TEnrichedValuesFrame::CheckRequiredValues()
{
    // Before any types are loaded the manager is asked directly: the check passes if the
    // institution has no required types or there is no manager.
    if (!Types) {
        const IAcqEnrichedManagerPtr manager = TAcqEnrichedManagerFactory::GetManager(Connection);
        return !manager || !manager->HasRequiredTypes(InstitutionId);
    }
    for (int i = 0; i < Types->Count(); ++i) {
        const IEnrichedTypePtr type = TypeAt(i);
        if (type && type->IsRequired() && !HasValueForType(type->GetId())) return false;
    }
    return true;
}

// Checks lists without showing them: neither the tree nor the record box is refreshed. Unlike
// Initialize it drops the lists already held, and it works on the Connection the frame already
// has. Only the institution's own types are checked, as types found in the lists are not merged
// in.
bool TEnrichedValuesFrame::LoadAndCheckRequiredValues(const TXarAcqzEnrichedValueList* orderValues,
                                                      const TXarAcqzEnrichedValueList* invoiceValues,
                                                      int32_t institutionId, bool invoiceEditable, bool orderEditable)
{
    FreeLists();
    OrderValues = CopyEnrichedOrPlaceholder(orderValues);
    InvoiceValues = CopyEnrichedOrPlaceholder(invoiceValues);
    InvoiceEditable = invoiceEditable;
    OrderEditable = orderEditable;
    InstitutionId = institutionId;
    Manager = TAcqEnrichedManagerFactory::GetManager(Connection);
    Types = Manager ? Manager->GetTypes(InstitutionId) : nullptr;
    return CheckRequiredValues();
}

// Discards the copies together with any edits in them, after which Initialize takes new lists
// again.
void TEnrichedValuesFrame::FreeLists()
{
    OrderValues.reset();
    InvoiceValues.reset();
}

}  // namespace halvex
