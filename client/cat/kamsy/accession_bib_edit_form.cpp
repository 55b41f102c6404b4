/*
 * Runs the three-page window for an accession, from its controls to a field model and back. The
 * constructor lays out the pages and then fills the depositors and value lists, which the later
 * steps rely on. EditRecord reads a stored record through the converter, hands the record to the
 * form and shows the values; ShowNew leaves the defaults. For a save, CreateRecord and
 * UpdateRecord end any title edit, let BuildFields collect the controls and pass the model to the
 * converter. The title tree and the save both work on titles_, so an edited node needs no copying
 * back.
 */
#include "client/cat/kamsy/accession_bib_edit_form.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "client/acqz/vendors.h"
#include "client/cat/kamsy/accession_bib_converter.h"
#include "client/cat/kamsy/kamsy_form_controls.h"
#include "client/opac/search/search_link.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/acq_bib_status.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_hyperlink.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/link_cells.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/text_compare.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_formatter.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace accession_form {

constexpr const char* kValueListFile = "ACCBIB.TXT";
constexpr int kLinkedTitlesView = 20027;

using namespace ui;
using kamsy_controls::Caption;
using kamsy_controls::LeaderChar;
using kamsy_controls::Named;

// With typed the user may enter text that is not in the list; without it only a listed entry can
// be chosen.
TComboBox* Combo(TComponent* owner, const char* name, bool typed)
{
    auto* combo = Named<TComboBox>(owner, name);
    combo->SetStyle(typed ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList);
    return combo;
}

TMemo* Memo(TComponent* owner, const char* name)
{
    auto* memo = Named<TMemo>(owner, name);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    return memo;
}

TEdit* ReadOnlyEdit(TComponent* owner, const char* name)
{
    auto* edit = Named<TEdit>(owner, name);
    edit->SetReadOnly(true);
    return edit;
}

// A count as the user typed it: a whole number, else the conversion error.
int CountOf(const std::string& text)
{
    // Throws on each call; the int return type only lets the callers below write it as their
    // return value.
    const auto refuse = [&]() -> int { throw EConvertError("'" + text + "' is not a valid integer value"); };
    // Only blanks in front are skipped, so a blank after the number is refused like any other
    // character.
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    // The index moves past a plus as well as a minus. Nothing after the sign, like an empty or
    // blank text, is refused by the next check.
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at == text.size()) return refuse();
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return refuse();
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so a long entry cannot overflow value itself. The limit is one
        // above INT_MAX because -2147483648 passes through here as 2147483648 before its sign is
        // applied; a positive 2147483648 is refused by the range check below.
        if (value > static_cast<long long>(INT_MAX) + 1) return refuse();
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return refuse();
    return static_cast<int>(value);
}

}  // namespace accession_form

namespace af = accession_form;

// The order matters: the connection is set before the depositors are loaded over it, the page
// control exists before the sheets attach to it, and the value lists are bound to controls that
// the three Build methods have made.
TAccessionBibEditForm::TAccessionBibEditForm(ui::TComponent* owner, TConnection* connection)
    : TKamsyLevelForm(owner), lists_(std::make_shared<TTemplateFieldManager>()),
      titles_(TStdTypedListFactory::CreateList<IAccessionBibTitle>())
{
    using namespace ui;
    SetUniqueName("AccessionBibEditForm");
    SetCaption("Edit Accession Bib");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    SetHelpContext(kAccessionBibHelpContext);
    SetConnection(connection ? connection : CurrentModuleConnection());

    PageControl = af::Named<TPageControl>(this, "PageControl");
    BuildScreen1();
    BuildScreen2();
    BuildScreen3();
    auto& column = SetColumnLayout();
    column.Add(PageControl, 1);
    AddButtonRow(column);

    // Every control carries the window's help and the "What's This?" menu.
    WhatsThisMenu = af::Named<TPopupMenu>(this, "WhatsThisMenu");
    AddWhatsThisItem(*WhatsThisMenu, this, "WhatsThisMenuItem");
    // Runs after all pages and the buttons are built, or later controls would miss the help and
    // the menu. The cast skips components that are not controls.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(GetComponent(i))) {
            control->SetHelpContext(kAccessionBibHelpContext);
            control->SetPopupMenu(WhatsThisMenu);
        }

    LoadDepositors();
    LoadValueLists();
    AccessionDate->SetDateTime(Now());
    // These choices exist only once LoadValueLists has run. The formats are left out and get no
    // default here.
    for (TKamsyValueChoice* choice : {loanDeposit_, destination_, processed_, withdrawn_, nitrate_, colour_,
                                      copyRequired_, copyIssued_})
        choice->SelectFirst();
    MaskedCheckBox->SetChecked(true);
    PageControl->SetActivePageIndex(0);
    SetActiveControl(DepositorList);

    // Lets the form see keys before the focused control does, which FormKeyDown needs to catch
    // Ctrl+Tab.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnShow = [this](TObject*) { BringToFront(); };
}

TAccessionBibEditForm::~TAccessionBibEditForm() = default;

void TAccessionBibEditForm::BuildScreen1()
{
    using namespace ui;
    Screen1Sheet = af::Named<TTabSheet>(this, "Screen1Sheet");
    Screen1Sheet->SetCaption("Screen 1 of 3");
    Screen1Sheet->SetPageControl(PageControl);
    auto& page = Screen1Sheet->SetColumnLayout();

    auto* depositor = af::Named<TGroupBox>(this, "DepositorGroupBox");
    depositor->SetCaption("Depositor Info");
    DepositorList = af::Named<TOvelComboBox>(this, "DepositorList");
    DepositorIdEdit = af::ReadOnlyEdit(this, "DepositorIdEdit");
    auto& who = depositor->SetFormLayout();
    who.AddRow(af::Caption(this, "Depositor:", DepositorList), DepositorList);
    who.AddRow(af::Caption(this, "Depositor ID:", DepositorIdEdit), DepositorIdEdit);
    page.Add(depositor);

    auto* accession = af::Named<TGroupBox>(this, "AccessionGroupBox");
    accession->SetCaption("Accession Info");
    AccessionDate = af::Named<TDateTimePicker>(this, "AccessionDate");
    AccessionDate->SetKind(TDateTimeKind::dtkDate);
    AccessionDate->SetDateMode(TDTDateMode::dmComboBox);
    AccessionTo = af::Combo(this, "AccessionTo", true);
    LocationEdit = af::Named<TEdit>(this, "LocationEdit");
    AccessionNoEdit = af::ReadOnlyEdit(this, "AccessionNoEdit");
    AccessionProcessed = af::Combo(this, "AccessionProcessed", true);
    AccessionLoanDeposit = af::Combo(this, "AccessionLoanDeposit", true);
    AccessionPreviousRefEdit = af::ReadOnlyEdit(this, "AccessionPreviousRefEdit");
    AccessionWithdrawn = af::Combo(this, "AccessionWithdrawn", true);
    auto& grid = accession->SetGridLayout();
    // Both tables list four rows, which the loop below counts on; a new row needs an entry in each
    // and a higher bound.
    const std::pair<const char*, TControl*> left[] = {
        {"Accession Date:", AccessionDate}, {"To:", AccessionTo}, {"Temp. Location:", LocationEdit},
        {"Accession No.:", AccessionNoEdit}};
    const std::pair<const char*, TControl*> right[] = {
        {"Processed:", AccessionProcessed}, {"Loan/Deposit:", AccessionLoanDeposit},
        {"Previous Ref.:", AccessionPreviousRefEdit}, {"Withdrawn:", AccessionWithdrawn}};
    for (int row = 0; row < 4; ++row) {
        grid.Add(af::Caption(this, left[row].first, left[row].second), row, 0);
        grid.Add(left[row].second, row, 1);
        grid.Add(af::Caption(this, right[row].first, right[row].second), row, 2);
        grid.Add(right[row].second, row, 3);
    }
    grid.SetColumnStretch(1, 1);
    grid.SetColumnStretch(3, 1);
    page.Add(accession);

    auto* description = af::Named<TGroupBox>(this, "DescriptionGroupBox");
    description->SetCaption("Description");
    ReelCountEdit = af::Named<TEdit>(this, "ReelCountEdit");
    ReelCountApprox = af::Named<TCheckBox>(this, "ReelCountApprox");
    ReelCountApprox->SetCaption("approx.");
    TitleCountEdit = af::Named<TEdit>(this, "TitleCountEdit");
    TitleCountApprox = af::Named<TCheckBox>(this, "TitleCountApprox");
    TitleCountApprox->SetCaption("approx.");
    DescriptionMemo = af::Memo(this, "DescriptionMemo");
    auto& counts = description->SetColumnLayout();
    auto& row = counts.AddRow();
    row.Add(af::Caption(this, "No. of Reels:", ReelCountEdit));
    row.Add(ReelCountEdit);
    row.Add(ReelCountApprox);
    row.AddSpacing(16);
    row.Add(af::Caption(this, "No. of Titles:", TitleCountEdit));
    row.Add(TitleCountEdit);
    row.Add(TitleCountApprox);
    row.AddStretch();
    counts.Add(DescriptionMemo, 1);
    page.Add(description, 1);
}

void TAccessionBibEditForm::BuildScreen2()
{
    using namespace ui;
    Screen2Sheet = af::Named<TTabSheet>(this, "Screen2Sheet");
    Screen2Sheet->SetCaption("Screen 2 of 3");
    Screen2Sheet->SetPageControl(PageControl);
    auto& page = Screen2Sheet->SetRowLayout();

    FormatList = af::Named<TListBox>(this, "FormatList");
    FormatList->SetMultiSelect(true);
    auto& formats = page.AddColumn();
    formats.Add(af::Caption(this, "Formats:", FormatList));
    formats.Add(FormatList, 1);

    auto& right = page.AddColumn();
    auto* other = af::Named<TGroupBox>(this, "OtherGroupBox");
    other->SetCaption("Other");
    NitrateCombo = af::Combo(this, "NitrateCombo", false);
    ColourCombo = af::Combo(this, "ColourCombo", false);
    CopyRequiredCombo = af::Combo(this, "CopyRequiredCombo", false);
    CopyIssuedCombo = af::Combo(this, "CopyIssuedCombo", false);
    DateEdit = af::Named<TEdit>(this, "DateEdit");
    auto& form = other->SetFormLayout();
    form.AddRow(af::Caption(this, "Nitrate?:", NitrateCombo), NitrateCombo);
    form.AddRow(af::Caption(this, "Colour:", ColourCombo), ColourCombo);
    form.AddRow(af::Caption(this, "Copy required:", CopyRequiredCombo), CopyRequiredCombo);
    form.AddRow(af::Caption(this, "Copy issued:", CopyIssuedCombo), CopyIssuedCombo);
    form.AddRow(af::Caption(this, "Dates:", DateEdit), DateEdit);
    right.Add(other);

    auto* titles = af::Named<TGroupBox>(this, "TitlesGroupBox");
    titles->SetCaption("Titles");
    TitleAddButton = af::Named<TButton>(this, "TitleAddButton");
    TitleAddButton->SetCaption("Add");
    TitleDeleteButton = af::Named<TButton>(this, "TitleDeleteButton");
    TitleDeleteButton->SetCaption("Delete");
    TitleTree = af::Named<TStringTree>(this, "TitleTree");
    TitleTree->AddColumn("Title", 360);
    TitleTree->SetMultiSelect(true);
    TitleTree->SetRowSelect(true);
    auto& list = titles->SetColumnLayout();
    auto& buttons = list.AddRow();
    buttons.Add(TitleAddButton);
    buttons.Add(TitleDeleteButton);
    buttons.AddStretch();
    list.Add(TitleTree, 1);
    right.Add(titles, 1);

    // Each node holds its title; edits go straight into it.
    TitleTree->OnInitNode = [this](TObject*, TVirtualNode*, TVirtualNode* node, bool& hasChildren) {
        hasChildren = false;
        // Nodes find their title by position, so the tree must be rebuilt whenever entries are
        // added or removed. Data holds a shared pointer to the same title object, not its text.
        if (node->Index() < titles_->Count())
            node->Data = Supports<IAccessionBibTitle>(titles_->GetItem(node->Index()));
    };
    TitleTree->OnGetText = [](TObject*, TVirtualNode* node, int, std::string& text) {
        // The pointer form of any_cast gives null for a node without a title, which then shows as
        // empty instead of throwing.
        const auto* title = std::any_cast<IAccessionBibTitlePtr>(&node->Data);
        text = title && *title ? (*title)->GetText() : std::string();
    };
    TitleTree->OnNewText = [](TObject*, TVirtualNode* node, int, const std::string& text) {
        // Changes the title that titles_ also holds, so GetTitleTexts sees the new text without
        // any further step.
        if (auto* title = std::any_cast<IAccessionBibTitlePtr>(&node->Data); title && *title) (*title)->SetText(text);
    };
    // Drops only the node's share; the title lives on while titles_ holds it.
    TitleTree->OnFreeNode = [](TObject*, TVirtualNode* node) { node->Data.reset(); };
    TitleAddButton->OnClick = [this](TObject* sender) { TitleAddButtonClick(sender); };
    TitleDeleteButton->OnClick = [this](TObject* sender) { TitleDeleteButtonClick(sender); };
}

void TAccessionBibEditForm::BuildScreen3()
{
    using namespace ui;
    Screen3Sheet = af::Named<TTabSheet>(this, "Screen3Sheet");
    Screen3Sheet->SetCaption("Screen 3 of 3");
    Screen3Sheet->SetPageControl(PageControl);
    auto& page = Screen3Sheet->SetColumnLayout();
    OwnersRightsMemo = af::Memo(this, "OwnersRightsMemo");
    ConditionsMemo = af::Memo(this, "ConditionsMemo");
    NotesMemo = af::Memo(this, "NotesMemo");
    for (const auto& [text, memo] : {std::pair<const char*, TMemo*>{"Owners Rights:", OwnersRightsMemo},
                                     {"Special Conditions:", ConditionsMemo}, {"Notes:", NotesMemo}}) {
        page.Add(af::Caption(this, text, memo));
        // Three memos at their natural height would make the window taller
        // than a small screen.
        memo->SetMaxSize(10000, 90);
        page.Add(memo, 1);
    }

    auto* linked = af::Named<TGroupBox>(this, "LinkedTitlesGroupBox");
    linked->SetCaption("Linked Titles");
    LinkedTitlesGrid = af::Named<TPersistentGrid>(this, "LinkedTitlesGrid");
    PrepareLabelValueGrid(*LinkedTitlesGrid, this, "LinkedTitles", 110, 420);
    LinkedTitlesGrid->SetScrollBars(TScrollStyle::ssVertical);
    LinkedTitlesGrid->OnCellClick = [this](TObject*, int column, int row) { LinkedTitlesGridCellClick(column, row); };
    LinkedTitlesGrid->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Space || key == vk::Return) {
            // The keys act on column 1 of the current row, whichever cell is current, through the
            // same path as a click. Setting the key to zero afterwards marks it as used up, so the
            // grid does not act on it too.
            LinkedTitlesGridCellClick(1, LinkedTitlesGrid->GetRow());
            key = 0;
        }
    };
    linked->SetColumnLayout().Add(LinkedTitlesGrid, 1);
    page.Add(linked, 1);
}

// ---- filling

void TAccessionBibEditForm::LoadDepositors()
{
    vendors_ = TVendorManagerFactory::GetManager(GetConnection())->GetActiveVendors();
    ui::TStringList loaded;
    ForEach(vendors_->BeginIterator(), vendors_->EndIterator(), std::make_shared<TVendorLoader>(loaded));
    // The names in the locale's order, each with its vendor's id.
    std::vector<std::pair<std::string, TObject*>> entries;
    for (int i = 0; i < loaded.GetCount(); ++i) entries.emplace_back(loaded.Get(i), loaded.GetObject(i));
    // Sorting pairs keeps each id with its name. Equal names stay in the order they were loaded.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return ui::AnsiCompareStr(a.first, b.first) < 0; });
    auto& items = DepositorList->GetItems();
    items.Clear();
    for (const auto& [name, id] : entries) items.AddObject(name, id);
    // A new accession thus starts with the first depositor chosen, and GetDepositorId returns its
    // id until the user picks another; an empty list leaves no choice.
    if (items.GetCount() > 0) DepositorList->SetItemIndex(0);
}

void TAccessionBibEditForm::LoadValueLists()
{
    // Generic because the controls are combo boxes and a list box. choices_ owns the objects; the
    // plain pointers returned stay valid while the vector grows, as only the unique_ptrs move.
    const auto add = [this](auto& control, const char* section) {
        choices_.push_back(std::make_unique<TKamsyValueChoice>(control, lists_, section));
        return choices_.back().get();
    };
    // In the order the file is read.
    loanDeposit_ = add(*AccessionLoanDeposit, "ACCBIB_LD");
    destination_ = add(*AccessionTo, "ACCBIB_DEST");
    processed_ = add(*AccessionProcessed, "ACCBIB_PRO");
    withdrawn_ = add(*AccessionWithdrawn, "ACCBIB_YESNO");
    formats_ = add(*FormatList, "ACCBIB_FO");
    nitrate_ = add(*NitrateCombo, "ACCBIB_NITRATE");
    colour_ = add(*ColourCombo, "ACCBIB_COLOR");
    copyRequired_ = add(*CopyRequiredCombo, "ACCBIB_COPYREQ");
    copyIssued_ = add(*CopyIssuedCombo, "ACCBIB_COPYISS");
    // One manager reads the file for all nine choices, and the loop loads them in the order they
    // were added above.
    TTemplateManager file(af::kValueListFile);
    for (const auto& choice : choices_) choice->Load(file);
}

// Overwrites the defaults from the constructor with the model's values. The accession date and the
// depositor are not shown here; EditRecord takes them from the record and from a search.
void TAccessionBibEditForm::ShowFields(const IAccessionBibFields& fields)
{
    processed_->ShowText(fields.GetProcessed());
    withdrawn_->ShowText(fields.GetWithdrawn());
    destination_->ShowText(fields.GetDestination());
    loanDeposit_->ShowText(fields.GetLoanDeposit());
    copyRequired_->ShowText(fields.GetCopyRequired());
    copyIssued_->ShowText(fields.GetCopyIssued());
    LocationEdit->SetText(fields.GetTempLocation());
    DescriptionMemo->SetText(fields.GetDescription());
    DateEdit->SetText(fields.GetDates());
    OwnersRightsMemo->SetText(fields.GetOwnersRights());
    ConditionsMemo->SetText(fields.GetSpecialConditions());
    NotesMemo->SetText(fields.GetNotes());
    TitleCountEdit->SetText(std::to_string(fields.GetTitleCount()));
    ReelCountEdit->SetText(std::to_string(fields.GetReelCount()));
    TitleCountApprox->SetChecked(fields.GetTitleCountApprox());
    ReelCountApprox->SetChecked(fields.GetReelCountApprox());

    titles_->Clear();
    for (int i = 0; i < fields.GetTitles()->Count(); ++i) {
        const auto source = Supports<IAccessionBibTitle>(fields.GetTitles()->GetItem(i));
        // A fresh object for each title, so editing in the tree does not reach into the model that
        // was passed in. An item that is no title becomes an empty one and keeps its place.
        IAccessionBibTitlePtr title = TTitleFactory::CreateTitle();
        title->SetText(source ? source->GetText() : std::string());
        titles_->Append(title);
    }
    RebuildTitleTree();

    FormatList->ClearSelection();
    for (int i = 0; i < fields.GetFormats()->Count(); ++i)
        if (const auto format = Supports<IAccessionBibFormat>(fields.GetFormats()->GetItem(i)))
            formats_->ShowCode(format->GetCode());
    // Not coded: no entry.
    for (const auto& [choice, combo, code] : {std::tuple{nitrate_, NitrateCombo, fields.GetNitrate()},
                                              std::tuple{colour_, ColourCombo, fields.GetColour()}}) {
        // Takes back the first entry the constructor selected. Left in place, it could be saved as
        // the code of a record that has none.
        combo->SetItemIndex(-1);
        choice->ShowCode(code);
    }
    ShowLinkedTitles();
}

// Shows the links of a stored record; a form without a record keeps an empty grid. The view is
// picked by leader positions 6 and 7, the type of record and the bibliographic level, and its
// fields by the record syntax.
void TAccessionBibEditForm::ShowLinkedTitles()
{
    LinkedTitlesGrid->Clear();
    TMARCRec* record = GetRecord();
    if (!record) return;
    const std::shared_ptr<IView> view = TViewFactory::CreateView(GetConnection(), af::kLinkedTitlesView,
                                                                af::LeaderChar(*record, 6), af::LeaderChar(*record, 7));
    const auto presentation = TViewPresentationFactory::CreatePresentation(LinkedTitlesGrid, 0);
    if (view && presentation)
        TListViewMARCCombiner(view->GetFields(record->GetRecordSyntax()), presentation, *record).Write(0);
    // A first row whose first cell is missing, null or empty is removed, which also covers the
    // case that no view was found and nothing was written.
    TVariant first;
    LinkedTitlesGrid->GetValue(0, 0, first);
    if (first.IsEmpty() || first.IsNull() || first.AsString().empty()) LinkedTitlesGrid->DeleteRow(0);
}

// Finds the depositor through the catalogue: a search for the record's control number, then the
// vendor of the order in the first acquisition status of the first hit. Without a control number,
// a hit or an order it returns early and leaves the list as it was, still open to choice.
void TAccessionBibEditForm::ShowRecordDepositor()
{
    TMARCRec* record = GetRecord();
    TConnection* connection = GetConnection();
    const std::string controlNumber = record ? TMARCGeneralAdapter::GetControlNumber(record) : "";
    if (!connection || controlNumber.empty()) return;
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101, controlNumber);
    const auto manager = TTitlesSearchManager::Create(std::move(search), false, 0);
    IOPACRecord* opac = manager->GetOPACRecord(1);
    if (!opac || opac->GetAcqStatusCount() < 1) return;
    const TXarAcqzBibStatusRecord* first = opac->GetAcqStatus(0);
    const TXarAcqzBibOrderStatusRecord* order = first ? first->GetOrderStatus() : nullptr;
    if (!order) return;
    const int32_t id = order->VendorId;
    TVendorMatch match(id);
    const IStdIteratorPtr found = FindIf(vendors_->BeginIterator(), vendors_->EndIterator(), match);
    // The depositor's id shows even when the vendor is not listed; the list
    // then names nobody rather than another vendor.
    DepositorIdEdit->SetText(std::to_string(id));
    DepositorList->SetItemIndex(found->IsEqual(vendors_->EndIterator())
                                    ? -1
                                    : DepositorList->GetItems().IndexOfObject(IdObject(id)));
    // Set only when an order names the vendor. From then on GetDepositorId returns -1, whatever
    // the list shows.
    depositorFixed_ = true;
}

TAccessionBibEditForm* TAccessionBibEditForm::ShowNew(TConnection* connection)
{
    // Owned by the application object, so the form outlives this call and the pointer returned is
    // not the caller's to own.
    auto* form = ui::Create<TAccessionBibEditForm>(&ui::Application(), connection);
    form->Show();
    return form;
}

// Takes over the record. A null one opens no window and gives null back.
TAccessionBibEditForm* TAccessionBibEditForm::EditRecord(TPartialPtr<TMARCRec> record)
{
    if (!record) return nullptr;
    // The model and the connection are taken before the record moves into the form, because record
    // is not usable afterwards.
    const IAccessionBibFieldsPtr fields = TAccessionBibConverter().ReadRecord(*record);
    TConnection* connection = GetObjectConnection(record.get());
    auto* form = ui::Create<TAccessionBibEditForm>(&ui::Application(), connection);
    form->TakeStoredRecord(std::move(record));
    form->ShowFields(*fields);
    // The converter does not read the 960, so the date is taken here: a $q of 20240309 gives 9
    // March 2024. A date that cannot be parsed becomes the present moment; without a 960 the
    // constructor's date remains.
    if (const TMARCTag* date = form->GetRecord()->FindTag(960, 0))
        form->AccessionDate->SetDateTime(
            TDateFormatter::YYYYMMDDToDate(date->GetSubfield('q', 0)).value_or(Now()));
    form->ShowRecordDepositor();
    form->Show();
    return form;
}

// ---- the titles

void TAccessionBibEditForm::RebuildTitleTree()
{
    // Clearing frees the old nodes, and the new root count makes fresh ones that OnInitNode binds
    // to their titles again.
    TitleTree->Clear();
    TitleTree->SetRootNodeCount(titles_->Count());
}

std::vector<std::string> TAccessionBibEditForm::GetTitleTexts() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < titles_->Count(); ++i)
        if (const auto title = Supports<IAccessionBibTitle>(titles_->GetItem(i))) texts.push_back(title->GetText());
    return texts;
}

void TAccessionBibEditForm::TitleAddButtonClick(ui::TObject*)
{
    // The rebuild below drops every node, so a running edit is closed first to bring its text into
    // the title.
    if (TitleTree->IsEditing()) TitleTree->EndEditNode();
    titles_->Append(TTitleFactory::CreateTitle());
    RebuildTitleTree();
    // The new title was appended, so it sits on the last root node: with three titles that is node
    // 2.
    ui::TVirtualNode* last = TitleTree->GetRoot(TitleTree->GetRootNodeCount() - 1);
    TitleTree->ScrollIntoView(last);
    TitleTree->SetFocusedNode(last);
    // Earlier selections go, since Delete works on all selected rows and would take them along.
    TitleTree->ClearSelection();
    TitleTree->SetSelected(last, true);
    TitleTree->SetFocus();
    TitleTree->EditNode(last, 0);
}

void TAccessionBibEditForm::TitleDeleteButtonClick(ui::TObject*)
{
    if (TitleTree->IsEditing()) TitleTree->EndEditNode();
    // Removes by title object and not by position, so taking out several does not shift the ones
    // still to come. The nodes stay as they are until the rebuild; with nothing selected the list
    // is unchanged.
    for (ui::TVirtualNode* node : TitleTree->GetSelectedNodes())
        if (const auto* title = std::any_cast<IAccessionBibTitlePtr>(&node->Data); title && *title)
            titles_->Remove(*title);
    RebuildTitleTree();
}

// ---- linked titles

void TAccessionBibEditForm::LinkedTitlesGridCellClick(int column, int row)
{
    FollowGridCellLink(*LinkedTitlesGrid, column, row, *this, GetConnection());
}

// ---- keys

void TAccessionBibEditForm::FormKeyDown(ui::TKey& key, ui::TShiftState shift)
{
    // Plain Tab is left to the controls; only Ctrl+Tab changes the page, and Shift reverses the
    // direction.
    if (key != ui::vk::Tab || !(shift & ui::ssCtrl)) return;
    PageControl->SelectNextPage(!(shift & ui::ssShift));
    // The page's first control takes the focus.
    ui::TControl* const first[] = {DepositorList, FormatList, OwnersRightsMemo};
    const int page = PageControl->GetActivePageIndex();
    if (page >= 0 && page < 3 && first[page]->CanFocus()) first[page]->SetFocus();
    key = 0;
}

// ---- saving

IAccessionBibFieldsPtr TAccessionBibEditForm::BuildFields() const
{
    auto fields = std::make_shared<TAccessionBibFields>();
    fields->SetDepositorId(DepositorIdEdit->GetText());
    fields->SetAccessionDate(AccessionDate->GetDateTime());
    fields->SetAccessionNumber(AccessionNoEdit->GetText());
    // Choices that are kept as text give their description; nitrate, colour and the formats give
    // their code.
    fields->SetDestination(destination_->GetValue().Description);
    fields->SetProcessed(processed_->GetValue().Description);
    fields->SetWithdrawn(withdrawn_->GetValue().Description);
    fields->SetTempLocation(LocationEdit->GetText());
    fields->SetLoanDeposit(loanDeposit_->GetValue().Description);
    fields->SetDescription(DescriptionMemo->GetText());
    // An empty box leaves the count at the model's default. Any other text goes through CountOf,
    // whose EConvertError ends the save before a record is written.
    if (!TitleCountEdit->GetText().empty()) fields->SetTitleCount(af::CountOf(TitleCountEdit->GetText()));
    fields->SetTitleCountApprox(TitleCountApprox->GetChecked());
    if (!ReelCountEdit->GetText().empty()) fields->SetReelCount(af::CountOf(ReelCountEdit->GetText()));
    fields->SetReelCountApprox(ReelCountApprox->GetChecked());
    // No code means there is nothing to state, and the model then keeps its own default.
    if (const std::string code = nitrate_->GetValue().Code; !code.empty()) fields->SetNitrate(code);
    if (const std::string code = colour_->GetValue().Code; !code.empty()) fields->SetColour(code);
    fields->SetCopyRequired(copyRequired_->GetValue().Description);
    fields->SetCopyIssued(copyIssued_->GetValue().Description);
    fields->SetDates(DateEdit->GetText());
    fields->SetOwnersRights(OwnersRightsMemo->GetText());
    fields->SetSpecialConditions(ConditionsMemo->GetText());
    fields->SetNotes(NotesMemo->GetText());
    for (const TKamsyListValue& format : formats_->GetValues())
        if (!format.Code.empty()) fields->AddFormat(format.Code);
    for (const std::string& title : GetTitleTexts()) fields->AddTitle(title);
    return fields;
}

TPartialPtr<TMARCRec> TAccessionBibEditForm::CreateRecord()
{
    // Text still in the open editor would be missing from the titles otherwise.
    if (TitleTree->IsEditing()) TitleTree->EndEditNode();
    return TAccessionBibConverter().CreateRecord(*BuildFields());
}

void TAccessionBibEditForm::UpdateRecord(TMARCRec& record)
{
    if (TitleTree->IsEditing()) TitleTree->EndEditNode();
    // The whole model is built before the record is touched, so a count that is refused cannot
    // leave it half updated.
    const IAccessionBibFieldsPtr fields = BuildFields();
    TAccessionBibConverter().UpdateRecord(record, *fields);
}

// Gives the vendor id for the save, or -1 when there is none to send: the depositor already came
// from an order, or no entry is selected.
int TAccessionBibEditForm::GetDepositorId()
{
    if (depositorFixed_) return -1;
    const int index = DepositorList->GetItemIndex();
    if (index < 0 || index >= DepositorList->GetItems().GetCount()) return -1;
    return ObjectId(DepositorList->GetItems().GetObject(index));
}

void RegisterAccessionBibWindow(bool on)
{
    if (!on) {
        RegisterWindowFactory("TAccessionBibEditForm", nullptr);
        return;
    }
    // A request without a connection is still served, as the constructor falls back to the
    // module's current one.
    RegisterWindowFactory("TAccessionBibEditForm", [](ui::TComponent* owner, const TWindowRequest& request) {
        return static_cast<ui::TForm*>(ui::Create<TAccessionBibEditForm>(owner, request.Connection));
    });
}

}  // namespace halvex
