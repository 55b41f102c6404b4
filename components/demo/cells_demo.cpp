#include "components/demo/cells_demo.h"

#include "components/demo/currency_demo.h"

namespace halvex::demo {

using namespace ui;

TCellsDemoForm::TCellsDemoForm(TComponent* owner) : TForm(owner) {
    SetName("CellsDemoForm");
    SetCaption("Cell Editing Demonstration");
    Controller = new TCurrencyController(this);
    Controller->SetName("Controller");
    Controller->SetHomeCurrencyLabel("Home Currency Value:");
    Controller->LoadFormats(DemoCurrencyRows());
    for (const char* type : {"Normal loan", "Short loan", "Reference only", "Interlibrary loan"})
        loanTypes_.Add(type);

    PatronEdit = new TEdit(this);
    PatronEdit->SetName("PatronEdit");
    PatronEdit->SetText("Eliot, George");

    EditGrid = new THalvexGrid(this);
    EditGrid->SetName("EditGrid");

    FeeCell = new TCurrencyGridCell(this);
    FeeCell->SetName("FeeCell");
    FeeCell->SetController(Controller);
    FeeCell->SetDataType(TEditDataType::edCurrency);
    FeeCell->SetAlignment(TAlignment::taRightJustify);
    PaidCell = new TCheckCell(this);
    PaidCell->SetName("PaidCell");
    LoanTypeCell = new TComboCell(this);
    LoanTypeCell->SetName("LoanTypeCell");
    LoanTypeCell->SetDataType(TEditDataType::edInteger);
    LoanTypeCell->SetItems(loanTypes_);
    DueCell = new TDateTimeCell(this);
    DueCell->SetName("DueCell");
    CopiesCell = new TNumericCell(this);
    CopiesCell->SetName("CopiesCell");
    CopiesCell->SetDataType(TEditDataType::edDouble);
    CopiesCell->SetDecimals(0);
    ShelfCell = new TMaskCell(this);
    ShelfCell->SetName("ShelfCell");
    ShelfCell->SetDataType(TEditDataType::edString);
    ShelfCell->SetEditMask("000.00;1;_");
    LinkCell = new TURLCell(this);
    LinkCell->SetName("LinkCell");
    LinkCell->SetURL("https://www.loc.gov/");

    THalvexCell* cells[] = {nullptr, FeeCell, PaidCell, LoanTypeCell, DueCell, CopiesCell, ShelfCell, LinkCell};
    const char* captions[] = {"", "Fee", "Paid", "Loan type", "Due", "Copies", "Shelf mark", "Link"};
    const int widths[] = {24, 90, 44, 120, 96, 60, 90, 150};
    EditGrid->BeginUpdate();
    EditGrid->GetColumns().Clear();
    for (int i = 0; i < ColCount; ++i) {
        THalvexColumn* column = EditGrid->GetColumns().Add();
        column->SetCaption(captions[i]);
        column->SetWidth(widths[i]);
        if (cells[i]) {
            cells[i]->SetGrid(EditGrid);
            column->SetDefaultCell(cells[i]);
        }
    }
    EditGrid->EndUpdate();
    EditGrid->SetRowLimit(2);
    EditGrid->SetOptions(DefaultGridOptions | goEditing | goTabs);
    gridValues_ = {TVariant(1),
                   TVariant(),
                   TVariant(false),
                   TVariant(0),
                   TVariant::Date(EncodeDate(2026, 12, 15)),
                   TVariant(2.0),
                   TVariant("823.91"),
                   TVariant("www.loc.gov")};
    EditGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) {
        if (row == 1 && col >= 0 && col < ColCount) data = gridValues_[size_t(col)];
    };
    EditGrid->OnSetEditData = [this](TObject*, int col, int row, const TVariant& value) {
        if (row != 1 || col < FeeCol || col >= LinkCol) return;
        if (gridValues_[size_t(col)] == value) return;   // an unchanged value is no edit
        gridValues_[size_t(col)] = value;
        ++gridWrites_;
    };

    LoanTree = new TStringTree(this);
    LoanTree->SetName("LoanTree");
    LoanTree->AddColumn("Title", 200);
    LoanTree->AddColumn("Loan type", 140);
    LoanTree->AddColumn("Due", 110);
    LoanTree->AddColumn("Fee", 90, TAlignment::taRightJustify);
    treeTexts_ = {{"Middlemarch", "Normal loan", "12/15/2026", "2.5"},
                  {"Moby Dick", "Short loan", "12/1/2026", ""},
                  {"Kalevala", "Reference only", "", "0"}};
    LoanTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = treeTexts_[size_t(node->Index())][size_t(column)];
    };
    LoanTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        treeTexts_[size_t(node->Index())][size_t(column)] = text;
        ++treeWrites_;
    };
    LoanTree->OnCreateEditLink = [this](TObject*, TVirtualNode*, int column) -> std::shared_ptr<IStringTreeEditLink> {
        switch (column) {
            case LoanTypeColumn: return std::make_shared<TComboEditLink>(loanTypes_, false, false);
            case DueColumn: return std::make_shared<TDateTimeEditLink>(TDateTimeKind::dtkDate);
            case FeeColumn: {
                auto link = std::make_shared<TCurrencyEditLink>();
                link->Edit()->SetController(Controller);
                link->SetCurrencyCode("USD");   // the texts use the decimal point
                return link;
            }
            default: return nullptr;   // the title is not edited here
        }
    };
    LoanTree->OnEditing = [](TObject*, TVirtualNode*, int column, bool& allowed) { allowed = column != TitleColumn; };
    LoanTree->SetRootNodeCount(3);
    LoanTree->SetFocusedNode(LoanTree->GetFirst());
    LoanTree->SetFocusedColumn(LoanTypeColumn);

    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->OnClick = [this](TObject*) { Close(); };

    auto* patronLabel = new TLabel(this);
    patronLabel->SetName("PatronLabel");
    patronLabel->SetCaption("&Patron:");
    patronLabel->SetFocusControl(PatronEdit);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(patronLabel);
    top.Add(PatronEdit, 1);
    column.Add(EditGrid);
    EditGrid->SetScrollBars(TScrollStyle::ssNone);
    EditGrid->SetFixedSize(24 + 90 + 44 + 120 + 96 + 60 + 90 + 150 + 9, 2 * 25 + 1);
    column.Add(LoanTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseButton);
    SetBounds(40, 40, 720, 380);
    SetActiveControl(PatronEdit);
}

}  // namespace halvex::demo
