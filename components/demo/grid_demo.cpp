/*
 * Sets up two grids that keep their data in opposite ways. The long grid stores its own cell
 * values, written once by the fill at the end of construction, while the small one asks for each
 * value and hands back each edit through callbacks onto a flat vector in the form. Row 0 holds the
 * titles in both, so data rows count from 1 and row limits are one more than the number of data
 * rows.
 */
#include "components/demo/grid_demo.h"

namespace halvex::demo {

using namespace ui;

// The cell objects come first because the columns are given pointers to them below: one cell
// serves several columns, and the form owns them all.
TGridDemoForm::TGridDemoForm(TComponent* owner) : TForm(owner) {
    SetName("GridDemoForm");
    SetCaption("Grid Demonstration");

    TextCell = new TWordWrapCell(this);
    TextCell->SetName("TextCell");
    TextCell->SetColor(clWindow);
    NoteCell = new TWordWrapCell(this);
    NoteCell->SetName("NoteCell");
    NoteCell->SetColor(clWindow);
    NoteCell->SetWordWrap(true);
    EditCell = new TPlainEditCell(this);
    EditCell->SetName("EditCell");
    EditCell->Link()->SetName("EditLink");

    LongGrid = new TPersistentGrid(this);
    LongGrid->SetName("LongGrid");
    TextCell->SetGrid(LongGrid);
    NoteCell->SetGrid(LongGrid);
    LongGrid->SetOptions(DefaultGridOptions | goColSizing | goColMoving | goRowSizing | goThumbTracking);
    LongGrid->BeginUpdate();
    // Clearing drops whatever columns the grid starts with, so that indexes 0 to 4 are the ones
    // added here.
    LongGrid->GetColumns().Clear();
    const char* captions[] = {"No.", "Title", "Author", "Year", "Notes"};
    const int widths[] = {60, 220, 150, 60, 260};
    for (int i = 0; i < 5; ++i) {
        THalvexColumn* column = LongGrid->GetColumns().Add();
        column->SetCaption(captions[i]);
        column->SetWidth(widths[i]);
        column->SetTitleButton(i > 0);
        // Column 0, the row number, gets neither a title button nor a cell of its own; only the
        // notes column uses the wrapping cell.
        if (i > 0) column->SetDefaultCell(i == 4 ? NoteCell : TextCell);
    }
    LongGrid->GetColumns()[1]->SetSortMarker(TSortMarker::smDown);
    LongGrid->GetColumns()[3]->SetSortMarker(TSortMarker::smUp);
    LongGrid->EndUpdate();
    // Cells paint in their own colours; the selected range shows in the
    // highlight colours as well.
    LongGrid->OnGetCellAttributes = [this](TObject*, int col, int row, TCellAttributes& attributes, bool) {
        if (LongGrid->GetSelection().Contains(col, row)) {
            attributes.Color = clHighlight;
            attributes.Font->Color = clHighlightText;
        }
    };
    LongGrid->OnTitleClick = [this](TObject*, THalvexColumn* column) {
        // The next marker is worked out before the loop clears them all, or a column marked down
        // could never turn up. Title starts down and goes up on its first click; Author starts
        // with none and goes down.
        TSortMarker next = column->GetSortMarker() == TSortMarker::smDown ? TSortMarker::smUp : TSortMarker::smDown;
        for (int i = 0; i < LongGrid->GetColumns().GetCount(); ++i)
            LongGrid->GetColumns()[i]->SetSortMarker(TSortMarker::smNone);
        column->SetSortMarker(next);
        // The label is created further down, which is fine because the member is read when a title
        // is clicked, not when the handler is set.
        StatusLabel->SetCaption("Sorted by " + column->GetCaption());
    };

    EditGrid = new THalvexGrid(this);
    EditGrid->SetName("EditGrid");
    EditCell->SetGrid(EditGrid);
    EditCell->SetColor(clWindow);
    EditGrid->BeginUpdate();
    EditGrid->GetColumns().Clear();
    const char* editCaptions[] = {"", "Barcode", "Copies"};
    // The loop runs to EditCols inclusive: column 0 for the row number, then the editable ones.
    // The caption array needs EditCols + 1 entries.
    for (int i = 0; i <= EditCols; ++i) {
        THalvexColumn* column = EditGrid->GetColumns().Add();
        column->SetCaption(editCaptions[i]);
        column->SetWidth(i == 0 ? 30 : 140);
        if (i > 0) column->SetDefaultCell(EditCell);
    }
    EditGrid->EndUpdate();
    EditGrid->SetRowLimit(EditRows + 1);
    EditGrid->SetOptions(DefaultGridOptions | goEditing | goTabs);
    editValues_ = {"31000001", "1", "31000002", "2"};
    EditGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) {
        if (col == 0) data = std::to_string(row);
        else data = EditValue(col, row);
    };
    EditGrid->OnSetEditData = [this](TObject*, int col, int row, const TVariant& value) {
        // Writes outside the editable cells are dropped, which keeps the index below within the
        // vector.
        if (col < 1 || row < 1 || col > EditCols || row > EditRows) return;
        editValues_[size_t((row - 1) * EditCols + col - 1)] = value.ToString();
    };

    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->OnClick = [this](TObject*) { Close(); };
    StatusLabel = new TLabel(this);
    StatusLabel->SetName("StatusLabel");

    auto& column = SetColumnLayout();
    column.Add(LongGrid, 1);
    column.Add(EditGrid);
    EditGrid->SetScrollBars(TScrollStyle::ssNone);
    // The width repeats the column widths set above, 30 and twice 140, so change them together;
    // with scroll bars off, there is no bar to reach a cell that doesn't fit.
    EditGrid->SetFixedSize(30 + 2 * 140 + 3, 3 * 25);
    auto& buttons = column.AddRow();
    buttons.Add(StatusLabel, 1);
    buttons.Add(CloseButton);
    SetBounds(40, 40, 820, 600);

    FillLongGrid();
    SetActiveControl(EditGrid);
}

// Can be called again, as it clears the grid first. Titles and authors share the index i % 5, so
// they stay paired; years run from 1850 to 1999 and then start over; rows 2, 6, 10 and so on get
// the long note.
void TGridDemoForm::FillLongGrid() {
    static const char* const titles[] = {"Moby Dick", "Middlemarch", "The Brothers Karamazov", "Don Quixote",
                                         "Kalevala"};
    static const char* const authors[] = {"Melville, Herman", "Eliot, George", "Dostoyevsky, Fyodor",
                                          "Cervantes, Miguel de", "Lönnrot, Elias"};
    LongGrid->Clear();
    LongGrid->SetRowLimit(LongRowCount + 1);
    for (int i = 0; i < LongRowCount; ++i) {
        int row = i + 1;
        LongGrid->SetValue(0, row, TVariant(row));
        LongGrid->SetValue(1, row, TVariant(titles[i % 5]));
        LongGrid->SetValue(2, row, TVariant(authors[i % 5]));
        LongGrid->SetValue(3, row, TVariant(1850 + i % 150));
        if (i % 4 == 1)
            LongGrid->SetValue(4, row,
                               TVariant("Second edition, revised and enlarged, with the translator's notes and an "
                                        "index of the names of places."));
    }
}

// Values lie row by row, so column 1 of row 2 is at (2 - 1) * 2 + 1 - 1 = 2, which starts out as
// 31000002. The title row, the number column and anything past the end give an empty string.
std::string TGridDemoForm::EditValue(int col, int row) const {
    if (col < 1 || row < 1 || col > EditCols || row > EditRows) return {};
    return editValues_[size_t((row - 1) * EditCols + col - 1)];
}

}  // namespace halvex::demo
