/*
 * Fills two combo boxes, a headings list, a loans list and an orders grid with fixed sample rows,
 * and shows the chosen vendor and location in labels beside the combos. The combos work by item
 * index into vectors kept in the form, so those vectors must stay in the same order as the items.
 * The constructor creates the controls, lays them out, fills them and only then connects the
 * change handlers. Copying goes through one action that picks its source by the active control.
 */
#include "components/demo/lists_demo.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ui/text_compare.h"
#include "utilities/char_mapper.h"
#include "utilities/data_path.h"

namespace halvex::demo {

using namespace ui;

namespace {
// A small arrow pointing right: see (solid) or see also (outlined), on
// white, which the list takes as transparent.
TBitmap MakeArrow(bool solid) {
    TBitmap b(12, 12);
    TCanvas& c = b.GetCanvas();
    c.SetBrushColor(clWhite);
    c.FillRect(TRect{0, 0, 12, 12});
    c.SetBrushColor(solid ? clNavy : clTeal);
    // Each pass draws a column one pixel wide, centred on the line y = 6 and shrinking towards the
    // tip: i = 0 covers y 0 to 11, i = 3 covers y 3 to 8, and at i = 6 the solid arrow's column
    // has no height.
    for (int i = 0; i < 7; ++i) {
        int half = 6 - i;
        int x = 3 + i;
        if (solid || i == 0) {
            c.FillRect(TRect{x, 6 - half, x + 1, 6 + half});
        } else {
            // The outline keeps only the top and bottom pixel of the column: for i = 1, half is 5
            // and the pixels are at y 1 and y 10. The first column is filled whole in both kinds,
            // which closes the back of the head.
            c.FillRect(TRect{x, 6 - half, x + 1, 7 - half});
            c.FillRect(TRect{x, 5 + half, x + 1, 6 + half});
        }
    }
    // The shaft, two pixels high, ends where the head begins at x = 3.
    c.FillRect(TRect{0, 5, 3, 7});
    return b;
}
}  // namespace

// The pictures are members made before the body runs, because the headings list is given their
// addresses, not copies made here. They have to stay in place for as long as the list uses them.
TListsDemoForm::TListsDemoForm(TComponent* owner)
    : TForm(owner), SeePicture(MakeArrow(true)), SeeAlsoPicture(MakeArrow(false)) {
    SetName("ListsDemoForm");
    SetCaption("Lists and Pickers");

    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    VendorCombo->SetAutoSizeDropDown(true);
    auto* vendorLabel = new TLabel(this);
    vendorLabel->SetName("VendorLabel");
    vendorLabel->SetCaption("&Vendor:");
    vendorLabel->SetFocusControl(VendorCombo);
    VendorNameLabel = new TOvelCustomLabel(this);
    VendorNameLabel->SetName("VendorNameLabel");
    VendorNameLabel->SetFixedSize(150, 18);

    LocationCombo = new TLookupComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(TComboBoxStyle::csDropDownList);
    LocationCombo->SetAutoSizeDropDown(true);
    auto* locationLabel = new TLabel(this);
    locationLabel->SetName("LocationLabel0");
    locationLabel->SetCaption("&Location:");
    locationLabel->SetFocusControl(LocationCombo);
    LocationLabel = new TEllipsisLabel(this);
    LocationLabel->SetName("LocationLabel");
    LocationLabel->SetFixedSize(150, 18);

    HeadingsList = new TMultiColumnListBox(this);
    HeadingsList->SetName("HeadingsList");
    HeadingsList->AddSection("Heading", 220);
    HeadingsList->AddSection("Kind", 90);
    HeadingsList->AddSection("Records", 60).Alignment = TAlignment::taRightJustify;
    // The alignment above is written straight into the section's field, so the header is told to
    // take it up here.
    HeadingsList->GetHeader().UpdateSections();
    HeadingsList->SetMinSize(380, 150);

    LoansList = new THalvexListView(this);
    LoansList->SetName("LoansList");
    LoansList->SetCheckboxes(true);
    LoansList->SetRowSelect(true);
    LoansList->SetMultiSelect(true);
    LoansList->AddColumn("Barcode", 90);
    LoansList->AddColumn("Title", 200);
    LoansList->AddColumn("Due", 90);
    LoansList->SetMinSize(380, 110);

    OrdersGrid = new TOvelGrid(this);
    OrdersGrid->SetName("OrdersGrid");
    OrdersGrid->SetColCount(3);
    OrdersGrid->SetColWidths(0, 90);
    OrdersGrid->SetColWidths(1, 200);
    OrdersGrid->SetColWidths(2, 90);
    OrdersGrid->SetMinSize(380, 100);

    Actions = new TActionList(this);
    Actions->SetName("Actions");
    CopyAction = new TAction(Actions);
    CopyAction->SetName("CopyAction");
    CopyAction->SetCaption("&Copy");
    CopyAction->SetShortCut(TextToShortCut("Ctrl+C"));
    CopyAction->OnExecute = [this](TObject*) { Copy(); };

    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    auto& vendorRow = fields.AddBoxRow(vendorLabel);
    vendorRow.Add(VendorCombo, 1);
    vendorRow.Add(VendorNameLabel);
    auto& locationRow = fields.AddBoxRow(locationLabel);
    locationRow.Add(LocationCombo, 1);
    locationRow.Add(LocationLabel);
    column.Add(HeadingsList, 2);
    column.Add(LoansList, 1);
    column.Add(OrdersGrid, 1);

    // The fills run before the change handlers are set, so resetting the vendor's item index in
    // there doesn't reach them and both labels start out empty.
    FillVendors();
    FillHeadings();
    FillLoans();
    FillOrders();

    VendorCombo->OnChange = [this](TObject*) {
        int i = VendorCombo->GetItemIndex();
        // An index of -1 means nothing is chosen and has to be caught before the cast, which would
        // turn it into a huge subscript.
        VendorNameLabel->SetCaption(i >= 0 ? Vendors[size_t(i)] : "");
    };
    LocationCombo->OnChange = [this](TObject*) {
        LocationLabel->SetCaption(LocationCombo->GetItemIndex() >= 0 ? LocationCombo->GetText() : "");
    };
    SetActiveControl(VendorCombo);
}

// Item i of the combo, Vendors[i] and keys[i] are all the same vendor. The method only appends to
// the items and to Vendors, so it is meant to run once.
void TListsDemoForm::FillVendors() {
    const std::vector<std::string> names = {
        "ABC Books",      "ABD Press",          "Åbo Akademi Bookshop", "Émile Bernard Livres",
        "Borgen Forlag",  "XYZ Media",          "Борис Книги",          "Вера и Слово",
        "Ζωή Εκδόσεις",   "Acme Library Supplies International Limited",
    };
    // Each vendor's sort form is its key, as the vendor loader writes them.
    std::unique_ptr<TCharMapper> map;
    // Without a map, the upper-case name itself becomes the key. Keys are compared byte by byte,
    // so Åbo Akademi Bookshop would then sort after XYZ Media.
    if (std::optional<std::string> path = ResolveDataPath(kSortMapFile)) map = TCharMapper::CreateFromFile(*path);
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const auto& name : names) {
        std::string upper = UpperCaseSimple(name);
        keyed.emplace_back(map ? map->Map(upper) : upper, name);
    }
    // Pairs compare by key first and by name when the keys are equal, so the order doesn't depend
    // on the order of the list above.
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> keys;
    for (const auto& [key, name] : keyed) {
        keys.push_back(key);
        Vendors.push_back(name);
        VendorCombo->GetItems().Add(name);
    }
    VendorCombo->SetSortKeys(keys);
    VendorCombo->SetItemIndex(-1);

    const std::vector<std::pair<std::string, int>> locations = {
        {"Main Library", 1}, {"Branch: North Side Community Reading Room", 7}, {"Stacks", 12}};
    for (const auto& [name, code] : locations) {
        LocationCombo->GetItems().Add(name);
        LocationCodes.push_back(code);
    }
    // LocationCodes was filled in step with the items, so index 1, the North Side branch, gives 7.
    // The index isn't checked here and must be that of an existing item.
    LocationCombo->OnGetIntegerValue = [this](TObject*, int index, int& value) { value = LocationCodes[size_t(index)]; };
}

// Tabs split each row into the heading, kind and records columns set up in the constructor.
void TListsDemoForm::FillHeadings() {
    const struct {
        const char* row;
        int picture;   // 0 none, 1 see, 2 see also
    } rows[] = {
        {"Cats\tSubject\t128", 0},
        {"Felines\tSee\t0", 1},
        {"Domestic animals\tSee also\t57", 2},
        {"Tolstoy, Leo, 1828-1910\tName\t41", 0},
        {"Толстой, Лев Николаевич\tSee\t0", 1},
        {"Cats -- Behavior -- Juvenile literature with a heading long enough to wrap\tSubject\t9", 0},
        {"Cats\tName\t3", 0},
        {"Ælfric, Abbot of Eynsham\tName\t5", 0},
    };
    for (const auto& r : rows) {
        // The picture goes to the index that Add returns, not to a loop count, so it stays with
        // its row wherever the list puts it.
        int index = HeadingsList->GetItems().Add(r.row);
        if (r.picture) HeadingsList->SetBitmap(index, r.picture == 1 ? &SeePicture : &SeeAlsoPicture);
    }
    // Sorting is set once all rows and pictures are in. The two rows headed Cats are equal in
    // column 0 and differ in column 1.
    HeadingsList->SetSortColumn(0);
    HeadingsList->SetLastSortColumn(1);
}

// An item's caption fills the first column, so its subitems 0 and 1 fall under Title and Due.
void TListsDemoForm::FillLoans() {
    const std::vector<std::vector<std::string>> loans = {
        {"31234000123", "Anna Karenina", "2026-12-29"},
        {"31234000456", "War and Peace", "2027-01-05"},
        {"31234000789", "The Cat Who Came for Christmas", "2027-01-12"},
    };
    for (const auto& loan : loans) {
        TListItem* item = LoansList->GetItems().Add();
        item->SetCaption(loan[0]);
        item->GetSubItems().Add(loan[1]);
        item->GetSubItems().Add(loan[2]);
    }
    // Counts from 0, so this checks War and Peace; the list above needs at least two loans.
    LoansList->GetItems().GetItem(1)->SetChecked(true);
}

// The orders are listed out of sequence, so that sorting by number visibly moves them.
void TListsDemoForm::FillOrders() {
    const struct {
        const char* order;
        const char* vendor;
        const char* due;
    } orders[] = {
        {"ORD-0107", "XYZ Media", "2027-02-01"},
        {"ORD-0093", "ABC Books", "2027-01-15"},
        {"ORD-0112", "Borgen Forlag", "2027-02-20"},
        {"ORD-0101", "Émile Bernard Livres", "2027-01-22"},
    };
    for (const auto& o : orders) {
        int row = OrdersGrid->AddGridRow();
        OrdersGrid->SetCells(0, row, o.order);
        OrdersGrid->SetCells(1, row, o.vendor);
        OrdersGrid->SetCells(2, row, o.due);
    }
    OrdersGrid->SetSortColumn(0);
    // Set after the sort column, so that the current row is the top one of the sorted grid.
    OrdersGrid->SetRow(0);
}

// Only the loans list is singled out: with any other control active, or none, the copy comes from
// the headings list.
void TListsDemoForm::Copy() {
    TControl* active = GetActiveControl();
    if (active == LoansList) LoansList->CopyToClipboard();
    else HeadingsList->CopyToClipboard();
}

}  // namespace halvex::demo
