#pragma once
// "Card Screen Preview": how the record being edited will look on the card
// screen, before it is saved. A copy of the record is shown through the card
// view of its kind (Full) and as plain MARC; patron records get their card
// format and MARC format instead. The window is modal and read-only; only
// the web address of an electronic-location field in the MARC tab opens.
//
// Keys: the focus starts in FullGrid (PatronCardFieldsListBox for patrons);
// Ctrl+Tab and Ctrl+Shift+Tab change the tab, Space or Enter click the
// current row's cell, Esc closes.

#include <memory>

#include "client/shell/halvex_form.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

class TConnection;
class TMessageString;
class TMultiColumnListBox;
class TPersistentGrid;
class TWordWrapCell;

namespace ui {
class TButton;
class TLabel;
class TPageControl;
class TTabSheet;
}  // namespace ui

class TCardPreviewForm : public THalvexForm {
public:
    explicit TCardPreviewForm(ui::TComponent* owner);
    ~TCardPreviewForm() override;

    // The cataloguing commands' preview: the window on the record, bound to
    // its connection (without one the main window's current connection lays
    // it out), shown modally once and freed after it closes.
    static void ShowPreview(const TMARCRec* record, TConnection* connection);

    // Fills the window from a copy of the record without its empty fields;
    // nothing without a record. Does not show the window.
    void Load(const TMARCRec* record, TConnection* connection);

    // A click on a cell of FullGrid or MARCGrid.
    void GridCellClick(TPersistentGrid* grid, int col, int row);

    const TMARCRec* GetRecordCopy() const { return record_.get(); }

    ui::TPageControl* RecordViewPage;
    ui::TTabSheet* FullSheet;
    ui::TLabel* UsingViewLabel;
    TPersistentGrid* FullGrid;
    ui::TTabSheet* MARCSheet;
    TPersistentGrid* MARCGrid;
    ui::TTabSheet* PatronFullSheet;
    ui::TLabel* UsingPatronViewLabel;
    TMultiColumnListBox* PatronCardFieldsListBox;
    ui::TTabSheet* PatronMARCSheet;
    TMultiColumnListBox* PatronMARCFieldsListBox;
    ui::TButton* CloseBtn;
    TMessageString* UsingViewMessageString;
    TMessageString* UsingDefaultViewMessageString;
    TMessageString* NoSearchHyperlinkNavigationMessageString;
    TWordWrapCell* FullWordWrapCell;
    TWordWrapCell* MARCWordWrapCell;
    // The default cells of the label and tag columns.
    TWordWrapCell* FullLabelCell;
    TWordWrapCell* MARCTagCell;

private:
    void FillFullCard();
    void FillMARCGrid();
    void FillPatronCard();
    void FillPatronMARC();
    std::string UsingViewText() const;
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    // Space and Enter on a grid: a click on the current row's cell.
    void GridKeyPress(TPersistentGrid* grid, char32_t& key);
    void FocusActivePage();
    // Apart from the grids: the connection's headers and the grids' clash.
    static std::string ConnectionName(TConnection& connection);
    static TConnection* CurrentConnection();

    TPartialPtr<TMARCRec> record_;
    TConnection* viewConnection_ = nullptr;
};

}  // namespace halvex
