/*
 * Previews a record as a card and as MARC fields in a window with two pairs of pages, one pair for
 * patrons and one for the other kinds. Load clones the record, shows the pair that fits its kind
 * and fills it: the card page through a numbered view, the MARC page straight from the tags. Mouse
 * clicks and the Enter and Space keys meet in GridCellClick, which opens web links but answers
 * search links with a message. Keyboard focus follows the active page through FocusActivePage.
 */
#include "client/cat/card_preview_form.h"

#include <algorithm>

#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "client/views/view_tag_data.h"
#include "components/halvex_grid.h"
#include "components/link_cells.h"
#include "components/multi_column_list_box.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// The card view of each record kind; 0 for a kind without one.
int CardViewNumber(int recordKind) {
    // FillFullCard treats both 0 and the patron number as having no full card. Patrons are drawn
    // by FillPatronCard, which names 20006 itself, so a change to that number has to be made in
    // all three places.
    switch (recordKind) {
        case kRecordKindBib:
        case kRecordKindCommunity: return 20003;
        case kRecordKindAuthority: return 20008;
        case kRecordKindHoldings: return 20020;
        case kRecordKindPatron: return 20006;
        default: return 0;
    }
}

// A null cell gives false, since a dynamic_cast of null is null.
bool IsLinkCell(const THalvexCell* cell) {
    return dynamic_cast<const TURLCell*>(cell) || dynamic_cast<const TSearchCell*>(cell);
}

std::string CellText(TPersistentGrid& grid, int col, int row) {
    TVariant value;
    grid.GetValue(col, row, value);
    return value.ToString();
}

// The record's tags in the order its sort field gives them.
std::vector<TMARCTag*> TagsInDisplayOrder(const TMARCRec& record) {
    // The pointers belong to the record and are valid just as long as it is.
    std::vector<TMARCTag*> tags;
    try {
        TOvelSortAdapter::GetTagsInSortOrder(record, tags);
    } catch (const std::exception&) {
        // A malformed sort field: the tags it did not name follow in record order.
    }
    // Adds the tags the sort left out, so no field is lost from the preview. With tags A, B and C
    // and a sort order of C, A the result is C, A, B. Tags are compared by pointer, so two fields
    // with equal content both stay.
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (std::find(tags.begin(), tags.end(), record.GetTag(i)) == tags.end()) tags.push_back(record.GetTag(i));
    return tags;
}

// Looks at the first column alone, so a row with an empty first cell goes even if its other cells
// hold text. Call it after the grid is filled: removing row 0 moves the later rows up and would
// spoil row numbers still in use.
void DeleteEmptyFirstRow(TPersistentGrid& grid) {
    if (grid.GetRowLimit() > 0 && CellText(grid, 0, 0).empty()) grid.DeleteRow(0);
}

}  // namespace

TCardPreviewForm::TCardPreviewForm(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("CardPreviewForm");
    SetCaption("Card Screen Preview");
    SetPosition(TPosition::poScreenCenter);
    // FormKeyDown has to see Ctrl+Tab, Enter and Space while a grid has the focus.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };

    UsingViewMessageString = new TMessageString(this, "UsingViewMessageString", "Using View from ");
    UsingDefaultViewMessageString = new TMessageString(this, "UsingDefaultViewMessageString", "Using Default View");
    NoSearchHyperlinkNavigationMessageString =
        new TMessageString(this, "NoSearchHyperlinkNavigationMessageString",
                           "Search hyperlink navigation is only allowed on the actual card screen.");

    // Read-only cells. The data cells wrap and take no cursor; the label
    // and tag columns take it, so that the arrows move from row to row.
    const auto cell = [this](const char* name, bool data) {
        auto* c = new TWordWrapCell(this);
        c->SetName(name);
        c->SetWordWrap(data);
        c->SetCanModify(false);
        c->SetCanSelect(!data);
        c->SetColor(ui::clWindow);
        return c;
    };
    // The cells are made before the grids, because the grid helper below ties its two cells to the
    // grid it makes.
    FullWordWrapCell = cell("FullWordWrapCell", true);
    MARCWordWrapCell = cell("MARCWordWrapCell", true);
    FullLabelCell = cell("FullLabelCell", false);
    MARCTagCell = cell("MARCTagCell", false);

    // The widths must not be empty, as the last column is looked up by size less one. Every column
    // first gets the label cell, then the last one is switched to the data cell: in MARCGrid
    // columns 0 to 2 use MARCTagCell and column 3 uses MARCWordWrapCell.
    const auto grid = [this](const char* name, const std::vector<int>& widths, TWordWrapCell* labelCell,
                             TWordWrapCell* dataCell) {
        auto* g = new TPersistentGrid(this);
        g->SetName(name);
        labelCell->SetGrid(g);
        dataCell->SetGrid(g);
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        g->SetDefaultRowHeight(16);
        g->SetScrollBars(TScrollStyle::ssVertical);
        g->GetColumns().Clear();
        for (int width : widths) {
            THalvexColumn* column = g->GetColumns().Add();
            column->SetWidth(width);
            column->SetDefaultCell(labelCell);
        }
        g->GetColumns()[static_cast<int>(widths.size()) - 1]->SetDefaultCell(dataCell);
        g->Clear();
        // The grid pointer is captured by value because the local is gone when a click arrives. It
        // tells the shared handler which grid was clicked.
        g->OnCellClick = [this, g](TObject*, int col, int row) { GridCellClick(g, col, row); };
        return g;
    };
    FullGrid = grid("FullGrid", {110, 464}, FullLabelCell, FullWordWrapCell);
    MARCGrid = grid("MARCGrid", {37, 15, 25, 427}, MARCTagCell, MARCWordWrapCell);

    const auto listBox = [this](const char* name, const std::vector<std::pair<const char*, int>>& sections) {
        auto* box = new TMultiColumnListBox(this);
        box->SetName(name);
        for (const auto& [text, width] : sections) box->AddSection(text, width);
        box->SetVisibleHeader(false);
        return box;
    };
    PatronCardFieldsListBox = listBox("PatronCardFieldsListBox", {{"Card Label", 123}, {"Card Text", 474}});
    // The four sections match the tab-separated parts of the rows that FillPatronMARC adds.
    PatronMARCFieldsListBox =
        listBox("PatronMARCFieldsListBox", {{"Tag", 35}, {"1st Ind", 18}, {"2nd Ind", 23}, {"Data", 521}});

    const auto label = [this](const char* name) {
        auto* l = new TLabel(this);
        l->SetName(name);
        // A placeholder until FillFullCard or FillPatronCard sets the real text.
        l->SetCaption("Using View from Somewhere");
        return l;
    };
    UsingViewLabel = label("UsingViewLabel");
    UsingPatronViewLabel = label("UsingPatronViewLabel");

    RecordViewPage = new TPageControl(this);
    RecordViewPage->SetName("RecordViewPage");
    const auto sheet = [this](const char* name, const char* caption) {
        auto* s = new TTabSheet(this);
        s->SetName(name);
        s->SetCaption(caption);
        s->SetPageControl(RecordViewPage);
        return s;
    };
    FullSheet = sheet("FullSheet", "Full");
    MARCSheet = sheet("MARCSheet", "MARC");
    PatronFullSheet = sheet("PatronFullSheet", "Card Format");
    PatronMARCSheet = sheet("PatronMARCSheet", "MARC Format");
    auto& full = FullSheet->SetColumnLayout();
    full.Add(UsingViewLabel);
    full.Add(FullGrid, 1);
    MARCSheet->SetColumnLayout().Add(MARCGrid, 1);
    auto& patron = PatronFullSheet->SetColumnLayout();
    patron.Add(UsingPatronViewLabel);
    patron.Add(PatronCardFieldsListBox, 1);
    PatronMARCSheet->SetColumnLayout().Add(PatronMARCFieldsListBox, 1);
    RecordViewPage->SetActivePage(FullSheet);
    // Attached after the first page is chosen, so that choice does not run the focus code while
    // the form is still being built.
    RecordViewPage->OnChange = [this](TObject*) { FocusActivePage(); };

    CloseBtn = new TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetCaption("Close");
    CloseBtn->SetCancel(true);
    CloseBtn->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(RecordViewPage, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetBounds(0, 0, 640, 480);

    OnShow = [this](TObject*) { FocusActivePage(); };
}

TCardPreviewForm::~TCardPreviewForm() = default;

// A null record leaves the form as it was. The connection may be null, in which case the label
// speaks of the default view.
void TCardPreviewForm::Load(const TMARCRec* record, TConnection* connection) {
    if (!record) return;
    // Empty fields are removed from a clone, so the caller's record keeps them. Clicks later look
    // up their tags in this clone.
    record_ = record->Clone();
    record_->RemoveEmptyFields();
    viewConnection_ = connection;
    const bool patron = record_->GetRecordKind() == kRecordKindPatron;
    // Visibility is set both ways for all four sheets, so a second Load with another kind of
    // record shows the right pair.
    FullSheet->SetTabVisible(!patron);
    MARCSheet->SetTabVisible(!patron);
    PatronFullSheet->SetTabVisible(patron);
    PatronMARCSheet->SetTabVisible(patron);
    if (patron) {
        FillPatronCard();
        FillPatronMARC();
        RecordViewPage->SetActivePage(PatronFullSheet);
        return;
    }
    FillFullCard();
    FillMARCGrid();
    // FillFullCard hides its sheet when the record kind has no card view. The choice therefore
    // comes after the filling and falls back to the MARC page.
    RecordViewPage->SetActivePage(FullSheet->GetTabVisible() ? FullSheet : MARCSheet);
}

std::string TCardPreviewForm::UsingViewText() const {
    // The message ends in a space, so a connection named Demo gives "Using View from Demo".
    if (viewConnection_) return GetFormMessage(this, UsingViewMessageString) + ConnectionName(*viewConnection_);
    return GetFormMessage(this, UsingDefaultViewMessageString);
}

void TCardPreviewForm::FillFullCard() {
    const int number = CardViewNumber(record_->GetRecordKind());
    // No card can be drawn here, so the tab is hidden and the grid and label are left alone.
    if (number == 0 || number == 20006) {
        FullSheet->SetTabVisible(false);
        return;
    }
    std::shared_ptr<IView> view = TViewFactory::CreateView(viewConnection_, number,
                                                           TMARCGeneralAdapter::GetRecordType(*record_),
                                                           TMARCGeneralAdapter::GetBibLevel(*record_));
    auto presentation = TViewPresentationFactory::CreatePresentation(FullGrid, 0);
    // Without a view nothing is written to the grid, but the label is still set.
    if (view) TListViewMARCCombiner(view->GetFields(""), presentation, *record_).Write(0);
    DeleteEmptyFirstRow(*FullGrid);
    UsingViewLabel->SetCaption(UsingViewText());
}

void TCardPreviewForm::FillMARCGrid() {
    MARCGrid->Clear();
    // The leader comes first, with both indicator columns blank.
    MARCGrid->AddRow({TVariant(TMARCRec::GetLeaderAbbreviation()), TVariant(std::string()), TVariant(std::string()),
                      TVariant(record_->GetLeader())});
    // A field fills one row for each piece of its data. One cut into three pieces takes three
    // rows, and just the first shows the tag code and indicators.
    for (TMARCTag* tag : TagsInDisplayOrder(*record_)) {
        const std::vector<std::string> pieces = CutIntoGridPieces(tag->GetData());
        // Relies on the cutting to give at least one piece, even for a field without data.
        std::string first = pieces.front();
        if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(tag))
            first = std::string(1, typed->GetDisplayType()) + " " + first;
        // AddRow's result less one is used as the index of the new row, so a result of 5 means row
        // 4.
        const int row = MARCGrid->AddRow({TVariant(tag->GetTagCode()), TVariant(tag->GetIndicator1()),
                                          TVariant(tag->GetIndicator2()), TVariant(first)}) -
                        1;
        // The cell keeps this copy instead of a pointer to the tag, and GridCellClick finds the
        // tag again by its number and occurrence. For fields that are not electronic locations the
        // copy is dropped at the end of the round.
        auto snapshot = std::make_unique<TString>(*tag);
        if (snapshot->IsElectronicLocation) {
            const ui::TFont font = MARCGrid->GetFont();
            TURLCell* cell = TURLCell::CreateWithFont(MARCGrid, &font);
            cell->SetColor(MARCGrid->GetColor());
            if (const auto* location = dynamic_cast<const TElectronicLocationTag*>(tag)) cell->SetURL(location->GetURL());
            // Ownership passes to the cell here, so the snapshot must not be read after this line.
            cell->SetData(std::move(snapshot));
            // Column 3 is the data column. Just the first row of the field becomes a link; rows
            // with further pieces keep the plain cell.
            MARCGrid->SetCell(3, row, cell);
        }
        for (std::size_t p = 1; p < pieces.size(); ++p)
            MARCGrid->AddRow({TVariant(std::string()), TVariant(std::string()), TVariant(std::string()),
                              TVariant(pieces[p])});
    }
    // Done after the loop, because the link cells were placed by row numbers that count the blank
    // row.
    DeleteEmptyFirstRow(*MARCGrid);
}

// Works like FillFullCard but writes to a list box, and the page stays visible even when there is
// no view.
void TCardPreviewForm::FillPatronCard() {
    std::shared_ptr<IView> view = TViewFactory::CreateView(viewConnection_, 20006,
                                                           TMARCGeneralAdapter::GetRecordType(*record_),
                                                           TMARCGeneralAdapter::GetBibLevel(*record_));
    auto presentation = TViewPresentationFactory::CreatePresentation(PatronCardFieldsListBox, 0);
    if (view) TListViewMARCCombiner(view->GetFields(""), presentation, *record_).Write(0);
    UsingPatronViewLabel->SetCaption(UsingViewText());
}

void TCardPreviewForm::FillPatronMARC() {
    ui::TStrings& rows = PatronMARCFieldsListBox->GetItems();
    rows.Clear();
    // Tabs separate the columns, so three in a row leave both indicators empty and put the leader
    // under Data.
    rows.Add(TMARCRec::GetLeaderAbbreviation() + "\t\t\t" + record_->GetLeader());
    // The data goes in whole here, without the cutting used for MARCGrid.
    for (const TMARCTag* tag : TagsInDisplayOrder(*record_))
        rows.Add(tag->GetTagCode() + "\t" + tag->GetIndicator1() + "\t" + tag->GetIndicator2() + "\t" + tag->GetData());
}

void TCardPreviewForm::GridCellClick(TPersistentGrid* grid, int col, int row) {
    // Rows outside the grid are ignored, such as -1 or any row of an empty grid.
    if (!grid || row < 0 || row >= grid->GetRowLimit()) return;
    THalvexCell* cell = grid->GetCell(col, row);
    if (!cell) return;
    if (auto* snapshot = dynamic_cast<TString*>(cell->GetData()); snapshot && record_) {
        // The address opened is that of the tag in the clone, not the one stored in the cell. If
        // the tag isn't found, or is of another class, nothing opens.
        const TMARCTag* tag = record_->FindTag(snapshot->TagNumber, snapshot->Occurrence);
        if (const auto* location = dynamic_cast<const TElectronicLocationTag*>(tag))
            TURLLink(location->GetURL()).Open();
        return;
    }
    // Search links can't be followed from a preview, so the user gets a message. Cells without
    // link data do nothing.
    if (auto* link = dynamic_cast<TViewLinkData*>(cell->GetData());
        link && std::dynamic_pointer_cast<TSearchLink>(link->Link))
        ui::MessageDlg(GetFormMessage(this, NoSearchHyperlinkNavigationMessageString), ui::TMsgDlgType::mtInformation,
                       ui::mbOK, 0);
}

// Setting the key to 0 marks it as handled. Ctrl+Tab goes to the next page and Ctrl+Shift+Tab to
// the previous one.
void TCardPreviewForm::FormKeyDown(ui::TKey& key, ui::TShiftState shift) {
    if (key == ui::vk::Tab && (shift & ui::ssCtrl)) {
        RecordViewPage->SelectNextPage(!(shift & ui::ssShift));
        FocusActivePage();
        key = 0;
        return;
    }
    if ((key == ui::vk::Return || key == ui::vk::Space) && !(shift & (ui::ssCtrl | ui::ssAlt))) {
        auto* grid = dynamic_cast<TPersistentGrid*>(GetActiveControl());
        // With the focus elsewhere, on the Close button for instance, the key is left untouched
        // for that control. This also covers having no active control, as the cast then gives
        // null.
        if (grid != FullGrid && grid != MARCGrid) return;
        char32_t ch = key == ui::vk::Return ? U'\r' : U' ';
        GridKeyPress(grid, ch);
        // GridKeyPress clears just the character made above, so the key itself is cleared here.
        key = 0;
    }
}

void TCardPreviewForm::GridKeyPress(TPersistentGrid* grid, char32_t& key) {
    if (key != U'\r' && key != U' ') return;
    // The link of a row sits in its data column, which takes no cursor.
    int col = grid->GetCol();
    // A cursor on the tag column of a MARC row moves the target from column 0 to column 3, and in
    // FullGrid from 0 to 1.
    if (!IsLinkCell(grid->GetCell(col, grid->GetRow()))) col = grid->GetColumns().GetCount() - 1;
    GridCellClick(grid, col, grid->GetRow());
    key = 0;
}

void TCardPreviewForm::FocusActivePage() {
    ui::TTabSheet* page = RecordViewPage->GetActivePage();
    ui::TControl* target = nullptr;
    if (page == FullSheet) target = FullGrid;
    else if (page == MARCSheet) target = MARCGrid;
    else if (page == PatronFullSheet) target = PatronCardFieldsListBox;
    else if (page == PatronMARCSheet) target = PatronMARCFieldsListBox;
    // Before the form is visible the control is just noted as the active one. OnShow calls this
    // method again, which then sets the focus itself.
    if (target && GetVisible()) target->SetFocus();
    else if (target) SetActiveControl(target);
}

}  // namespace halvex
