// The editable cell kinds: links made only through their grid, property
// copies handed over once, the value transfer of each kind, the editors' key
// rules, the currency hint and the check glyph.

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/check_cell.h"
#include "components/combo_cell.h"
#include "components/currency_cell.h"
#include "components/date_time_cell.h"
#include "components/link_cells.h"
#include "components/mask_cell.h"
#include "components/numeric_cell.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Gives each test a shown form with an editable grid of three columns. The grid keeps no data of
// its own for editing: the two event handlers read and write `values`, keyed by column and then
// row, so a test can preset a cell or look at what an editor stored.
class GridCellsTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // Starts from a default-constructed locale, so formatted amounts do not depend on what ran
        // earlier.
        SetCurrencyLocale(TCurrencyLocale{});
        form = Create<TForm>(&Application());
        form->SetBounds(0, 0, 600, 300);
        grid = new THalvexGrid(form);
        form->SetColumnLayout().Add(grid, 1);
        grid->BeginUpdate();
        grid->GetColumns().Clear();
        for (int i = 0; i < 3; ++i) grid->GetColumns().Add()->SetWidth(120);
        grid->EndUpdate();
        grid->SetRowLimit(3);
        grid->SetOptions(grid->GetOptions() | goEditing | goTabs);
        // The map's operator[] adds an empty variant for a cell not seen before, so an untouched
        // cell reads as empty.
        grid->OnGetEditData = [this](TObject*, int c, int r, TVariant& v) { v = values[{c, r}]; };
        grid->OnSetEditData = [this](TObject*, int c, int r, const TVariant& v) {
            values[{c, r}] = v;
            ++writes;
        };
        form->Show();
        ProcessEvents();
    }
    // The cell serves column `col` on every row.
    template <class C>
    C* Place(C* cell, int col = 1) {
        // The grid comes first because some cells, the numeric one among them, have no edit link
        // until they have a grid.
        cell->SetGrid(grid);
        grid->GetColumns()[col]->SetDefaultCell(cell);
        return cell;
    }
    TForm* form = nullptr;
    THalvexGrid* grid = nullptr;
    std::map<std::pair<int, int>, TVariant> values;
    int writes = 0;
};

// The rate into the home currency is `value` divided by ten to the power of `scale`: 9 with scale
// 1 is 0.9, and 1 with scale 0 is 1.
void AddFormat(TCurrencyController& controller, const std::string& code, const std::string& symbol, int value,
               int scale) {
    TCurrencyFormat* format = controller.GetFormats().Add();
    format->SetCurrencyCode(code);
    format->SetCurrencySymbol(symbol);
    format->SetDecimalSeparator(".");
    format->SetThousandSeparator(",");
    format->SetDecimalDigits(2);
    format->SetGroupingSize(3);
    format->SetLeadingZero(true);
    format->SetConversionValue(value);
    format->SetConversionScale(scale);
}

// Asks each cell for its link twice, before and after it has a grid. The flag in the table tells
// which kinds can already make one without a grid.
TEST_F(GridCellsTest, LinksAreMadeThroughTheGridOnlyAndOnce) {
    struct Case {
        const char* kind;
        std::function<THalvexCell*(TComponent*)> make;
        bool linkWithoutGrid;
    };
    const std::vector<Case> cases = {
        {"currency", [](TComponent* o) { return new TCurrencyGridCell(o); }, false},
        {"mask", [](TComponent* o) { return new TMaskCell(o); }, false},
        {"numeric", [](TComponent* o) { return new TNumericCell(o); }, false},
        {"check", [](TComponent* o) { return new TCheckCell(o); }, true},
        {"combo", [](TComponent* o) { return new TComboCell(o); }, true},
        {"date-time", [](TComponent* o) { return new TDateTimeCell(o); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        THalvexCell* cell = c.make(form);
        TInplaceEditLink* early = cell->GetEditLink();
        EXPECT_EQ(early != nullptr, c.linkWithoutGrid);
        cell->SetGrid(grid);
        TInplaceEditLink* link = cell->GetEditLink();
        ASSERT_NE(link, nullptr);
        // A link made early must be kept when the grid arrives. A replacement would lose whatever
        // the cell had already handed to the first one.
        if (early) { EXPECT_EQ(link, early); }
        EXPECT_EQ(cell->GetEditLink(), link);
        // The cell owns the link and the link owns the editor, while the grid is only the editor's
        // parent. Lifetime therefore follows the cell, and display follows the grid.
        EXPECT_EQ(link->GetOwner(), cell);
        EXPECT_EQ(link->GetGrid(), grid);
        TControl* editor = link->GetControl();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetOwner(), link);
        EXPECT_EQ(editor->GetParent(), grid);
        // Freed inside the loop so that the next kind meets the grid without this cell attached.
        TComponent::Free(cell);
    }
}

// Calls the plain constructor of six links and six editors with the form as owner. Each must throw
// the same message, since these objects need a grid that an owner alone does not supply.
TEST_F(GridCellsTest, OrdinaryConstructorsOfLinksAndEditorsRefuse) {
    const std::vector<std::function<void()>> makers = {
        [this] { new TCurrencyLink(form); },   [this] { new TCurrencyEditor(form); },
        [this] { new TMaskLink(form); },       [this] { new TMaskEditor(form); },
        [this] { new TCheckLink(form); },      [this] { new TCheckEditor(form); },
        [this] { new TNumericLink(form); },    [this] { new TNumericEditor(form); },
        [this] { new TComboLink(form); },      [this] { new TComboEditor(form); },
        [this] { new TDateTimeLink(form); },   [this] { new TDateTimeEditor(form); },
    };
    // A constructor that throws must also leave the owner's list as it was. An entry left behind
    // would point at an object that no longer exists.
    int before = form->GetComponentCount();
    for (size_t i = 0; i < makers.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            makers[i]();
            ADD_FAILURE() << "made";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), kCreateWithGridMessage);
        }
    }
    EXPECT_EQ(form->GetComponentCount(), before);
}

// Each case writes a data type and states what must be read back. Some kinds keep their old type,
// as currency stays at edInteger after a write of edString; others map the value, as the combo
// turns edDouble into edString. The type is read before and after the cell gets its grid, because
// it must survive the move into the link.
TEST_F(GridCellsTest, DataTypeWritesTheKindDoesNotTakeAreIgnored) {
    using T = TEditDataType;
    struct Case {
        const char* kind;
        std::function<THalvexCell*(TComponent*)> make;
        T written;
        T read;
    };
    const std::vector<Case> cases = {
        {"currency takes a double", [](TComponent* o) { return new TCurrencyGridCell(o); }, T::edDouble, T::edDouble},
        {"currency refuses a string", [](TComponent* o) { return new TCurrencyGridCell(o); }, T::edString, T::edInteger},
        {"numeric refuses a date", [](TComponent* o) { return new TNumericCell(o); }, T::edDateTime, T::edInteger},
        {"mask stores anything", [](TComponent* o) { return new TMaskCell(o); }, T::edPointer, T::edPointer},
        {"check stays Boolean", [](TComponent* o) { return new TCheckCell(o); }, T::edString, T::edBoolean},
        {"combo keeps an index", [](TComponent* o) { return new TComboCell(o); }, T::edInteger, T::edInteger},
        {"combo turns others into text", [](TComponent* o) { return new TComboCell(o); }, T::edDouble, T::edString},
        {"date-time stays a date", [](TComponent* o) { return new TDateTimeCell(o); }, T::edInteger, T::edDateTime},
        {"URL stays text", [](TComponent* o) { return new TURLCell(o); }, T::edInteger, T::edString},
        {"search stays text", [](TComponent* o) { return new TSearchCell(o); }, T::edInteger, T::edString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        THalvexCell* cell = c.make(form);
        cell->SetDataType(c.written);
        EXPECT_EQ(cell->GetDataType(), c.read);
        // Once the link exists the type lives there.
        cell->SetGrid(grid);
        // Not every kind has a link: the URL and search cells return null in the LinkCells test,
        // so the comparison is made only when there is one.
        if (TInplaceEditLink* link = cell->GetEditLink()) { EXPECT_EQ(cell->GetDataType(), link->GetDataType()); }
        EXPECT_EQ(cell->GetDataType(), c.read);
        TComponent::Free(cell);
    }
}

// Until its link exists a cell stores the editor's properties itself. The first GetEditLink
// creates the link and passes them on, and later setters go to the live editor. Each block sets a
// property, forces the link, checks the handover, then changes the property again to check the
// forwarding.
TEST_F(GridCellsTest, EditorPropertiesAreHandedOverOnceThenForwarded) {
    // This cell is never given a grid, because a combo link can be made without one.
    auto* combo = new TComboCell(form);
    combo->GetItems().Add("Alpha");
    combo->GetItems().Add("Beta");
    combo->SetDropDownCount(5);
    // The result is dropped on purpose: the call is made for its effect of creating the link.
    combo->GetEditLink();
    TComboEditor* box = combo->Link()->Editor();
    EXPECT_EQ(box->GetItems().GetCount(), 2);
    EXPECT_EQ(box->GetDropDownCount(), 5);
    combo->GetItems().Add("Gamma");   // now the editor's own list
    EXPECT_EQ(box->GetItems().GetCount(), 3);
    combo->SetDropDownCount(3);
    EXPECT_EQ(box->GetDropDownCount(), 3);

    auto* numeric = Place(new TNumericCell(form));
    numeric->SetDecimals(3);
    numeric->SetMaxValue(99.5);
    numeric->GetEditLink();
    EXPECT_EQ(numeric->Link()->Editor()->GetDecimalDigits(), 3);
    // The limit is held as a decimal, digits and scale, so 99.5 becomes 995 with scale 1.
    EXPECT_EQ(numeric->Link()->Editor()->GetMaxValue(), (TDecimalAmount{995, 1}));
    numeric->SetDecimals(1);
    EXPECT_EQ(numeric->Link()->Editor()->GetDecimalDigits(), 1);
    EXPECT_EQ(numeric->GetDecimals(), 1);

    // Column 2, since column 1 already has the numeric cell as its default.
    auto* mask = Place(new TMaskCell(form), 2);
    mask->SetEditMask("000;1;_");
    mask->GetEditLink();
    EXPECT_EQ(mask->Link()->Editor()->GetEditMask(), "000;1;_");
    mask->SetEditMask("00;1;_");
    EXPECT_EQ(mask->Link()->Editor()->GetEditMask(), "00;1;_");

    auto* date = new TDateTimeCell(form);
    date->SetKind(TDateTimeKind::dtkTime);
    date->GetEditLink();
    EXPECT_EQ(date->Link()->Editor()->GetKind(), TDateTimeKind::dtkTime);
    date->SetKind(TDateTimeKind::dtkDate);
    EXPECT_EQ(date->Link()->Editor()->GetKind(), TDateTimeKind::dtkDate);

    TCurrencyController controller;
    auto* money = new TCurrencyGridCell(form);
    money->SetController(&controller);
    money->SetCurrencyCode("USD");
    money->SetGrid(grid);
    money->GetEditLink();
    EXPECT_EQ(money->Link()->Editor()->GetController(), &controller);
    money->SetController(nullptr);
    EXPECT_EQ(money->Link()->Editor()->GetController(), nullptr);
    // The controller is a local and dies when the test body ends, while the form lives on. Freeing
    // the cell here ends its life before the controller's.
    TComponent::Free(money);
}

// An empty variant counts as unchecked, but Null raises, as does text that is no Boolean. Numbers
// 1 and 0 and the upper-case word TRUE are accepted.
TEST_F(GridCellsTest, CheckValuesConvertToBooleansOrRaise) {
    auto* cell = Place(new TCheckCell(form));
    TCheckLink* link = static_cast<TCheckLink*>(cell->GetEditLink());
    struct Case {
        TVariant value;
        bool checked;
    };
    for (const Case& c : std::vector<Case>{{TVariant(), false}, {TVariant(true), true}, {TVariant(false), false},
                                           {TVariant("TRUE"), true}, {TVariant(1), true}, {TVariant(0), false}}) {
        SCOPED_TRACE(c.value.ToString());
        // Preset to the opposite state, so a SetValue that did nothing would fail the check.
        link->Editor()->SetChecked(!c.checked);
        link->SetValue(c.value);
        TVariant back;
        link->GetValue(back);
        EXPECT_EQ(back, TVariant(c.checked));
    }
    for (const TVariant& bad : {TVariant("perhaps"), TVariant::Null()}) {
        try {
            link->SetValue(bad);
            ADD_FAILURE() << "converted " << bad.ToString();
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), kCheckLinkConversionMessage);
        }
    }
}

// With edString the text is matched without regard to case and read back in the item's own
// spelling: "BETA" finds index 1 and returns "Beta". With edInteger the index itself travels.
// Unknown text, an empty variant and an index past the end, such as 7 with three items, all end at
// -1, which reads back as empty text or as -1 depending on the type.
TEST_F(GridCellsTest, ComboValuesTravelByIndexOrByTextIgnoringCase) {
    auto* cell = Place(new TComboCell(form));
    for (const char* s : {"Alpha", "Beta", "Gamma"}) cell->GetItems().Add(s);
    TComboLink* link = static_cast<TComboLink*>(cell->GetEditLink());
    struct Case {
        TEditDataType type;
        TVariant in;
        int index;
        TVariant out;
    };
    const std::vector<Case> cases = {
        {TEditDataType::edString, TVariant("BETA"), 1, TVariant("Beta")},
        {TEditDataType::edString, TVariant("Delta"), -1, TVariant("")},
        {TEditDataType::edInteger, TVariant(2), 2, TVariant(2)},
        {TEditDataType::edInteger, TVariant(), -1, TVariant(-1)},
        {TEditDataType::edInteger, TVariant(7), -1, TVariant(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.ToString());
        // Set before the value, because the type decides whether SetValue looks for a text or an
        // index.
        cell->SetDataType(c.type);
        // Starts on the first item, so an expected -1 proves that SetValue cleared the old
        // selection instead of leaving it.
        link->Editor()->SetItemIndex(0);
        link->SetValue(c.in);
        EXPECT_EQ(link->Editor()->GetItemIndex(), c.index);
        TVariant back;
        link->GetValue(back);
        EXPECT_EQ(back, c.out);
    }
}

// The editor holds amounts as whole ten-thousandths: 12.5 loads as 125000, and 123456 stands for
// 12.3456. Reading back turns the amount into the cell's data type again.
TEST_F(GridCellsTest, CurrencyValuesTravelByDataType) {
    auto* cell = Place(new TCurrencyGridCell(form));
    TCurrencyLink* link = static_cast<TCurrencyLink*>(cell->GetEditLink());
    struct Case {
        const char* what;
        TEditDataType type;
        TVariant in;
        TCurrencyAmount loaded;
        TVariant out;   // what GetValue makes of a variant holding "kept"
    };
    const std::vector<Case> cases = {
        {"an amount unchanged", TEditDataType::edCurrency, TVariant::Currency(123456), 123456,
         TVariant::Currency(123456)},
        {"a double times 10000", TEditDataType::edDouble, TVariant(12.5), 125000, TVariant(12.5)},
        {"empty is 0", TEditDataType::edDouble, TVariant(), 0, TVariant(0.0)},
        {"an integer type passes through", TEditDataType::edInteger, TVariant(42), 777, TVariant("kept")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cell->SetDataType(c.type);
        // A marker value for the edInteger case, in which SetValue must not touch the editor: the
        // 777 has to be there still.
        link->Editor()->SetValue(777);
        link->SetValue(c.in);
        EXPECT_EQ(link->Editor()->GetValue(), c.loaded);
        // GetValue may leave its argument alone. Starting from a known text tells that apart from
        // a written result, as the edInteger case expects.
        TVariant back = "kept";
        link->GetValue(back);
        EXPECT_EQ(back, c.out);
    }
}

TEST_F(GridCellsTest, NumericAndDateValuesTravel) {
    auto* numeric = Place(new TNumericCell(form));
    numeric->SetDataType(TEditDataType::edDouble);
    TInplaceEditLink* link = numeric->GetEditLink();
    link->SetValue(TVariant(2.5));
    TVariant back;
    link->GetValue(back);
    EXPECT_EQ(back, TVariant(2.5));
    // `back` still holds 2.5 from the step before, so the 0.0 expected next shows that the empty
    // value was loaded and read.
    link->SetValue(TVariant());
    link->GetValue(back);
    EXPECT_EQ(back, TVariant(0.0));
    numeric->SetDataType(TEditDataType::edCurrency);
    // In ten-thousandths this is 3.15.
    link->SetValue(TVariant::Currency(31500));
    link->GetValue(back);
    EXPECT_EQ(back, TVariant::Currency(31500));

    auto* date = Place(new TDateTimeCell(form), 2);
    TInplaceEditLink* dateLink = date->GetEditLink();
    TDateTime day = EncodeDate(2026, 3, 14);
    // Half a day is noon. With the date kind the fraction is dropped, and the same day at midnight
    // comes back.
    dateLink->SetValue(TVariant::Date(day + 0.5));
    dateLink->GetValue(back);
    EXPECT_EQ(back, TVariant::Date(day));
    date->SetKind(TDateTimeKind::dtkTime);
    dateLink->SetValue(TVariant::Date(day + 0.75));
    dateLink->GetValue(back);
    // With the time kind the day is dropped and 0.75, six in the evening, remains. The tolerance
    // of 1e-6 of a day is under a tenth of a second.
    EXPECT_NEAR(back.AsDouble(), 0.75, 1e-6);
}

// Sends keys straight to an editor's KeyDown and looks at two things: whether the grid's OnKeyDown
// saw the key, and whether the key came back as 0, which means it was consumed. Three outcomes
// occur: seen and consumed, seen but left to the editor, and not seen by the grid at all. The last
// may still be consumed, as a read-only editor does with Delete and Shift+Insert.
TEST_F(GridCellsTest, EditorKeysGoToTheGridByTheirRules) {
    auto* numeric = Place(new TNumericCell(form), 1);
    auto* check = Place(new TCheckCell(form), 2);
    TNumericEditor* text = static_cast<TNumericLink*>(numeric->GetEditLink())->Editor();
    TCheckEditor* box = static_cast<TCheckLink*>(check->GetEditLink())->Editor();
    std::vector<TKey> seen;
    grid->OnKeyDown = [&seen](TObject*, TKey& key, TShiftState) { seen.push_back(key); };
    struct Case {
        const char* what;
        TControl* editor;
        TKey key;
        TShiftState shift;
        TGridOptions extra;
        int caret;        // -1: at the end of the text
        bool modifiable;
        bool gridSees;
        bool consumed;
    };
    const int end = -1;
    // Arrow keys depend on the caret once goAlwaysShowEditor is set. Left at position 0 of "1234"
    // is consumed because there is no text left to move through, while at position 1 it stays with
    // the editor. Ctrl makes it go to the grid from inside the text too. The check editor has no
    // caret, so Left is always consumed there.
    const std::vector<Case> cases = {
        {"Up", text, vk::Up, 0, 0, 0, true, true, true},
        {"Page Down", text, vk::Next, 0, 0, 0, true, true, true},
        {"Escape", text, vk::Escape, 0, 0, 0, true, true, true},
        {"Tab", text, vk::Tab, 0, 0, 0, true, true, true},
        {"Shift+Tab", text, vk::Tab, ssShift, 0, 0, true, true, true},
        {"Alt+Tab", text, vk::Tab, ssAlt, 0, 0, true, false, false},
        {"Left without the editor always shown", text, vk::Left, 0, 0, 0, true, true, false},
        {"Left at the left edge", text, vk::Left, 0, goAlwaysShowEditor, 0, true, true, true},
        {"Left inside the text", text, vk::Left, 0, goAlwaysShowEditor, 1, true, true, false},
        {"Ctrl+Left inside the text", text, vk::Left, ssCtrl, goAlwaysShowEditor, 1, true, true, true},
        {"End at the right edge", text, vk::End, 0, goAlwaysShowEditor, end, true, true, true},
        {"Right inside the text", text, vk::Right, 0, goAlwaysShowEditor, 1, true, true, false},
        {"Delete, read-only", text, vk::Delete, 0, 0, 0, false, false, true},
        {"Shift+Insert, read-only", text, vk::Insert, ssShift, 0, 0, false, false, true},
        {"Insert", text, vk::Insert, 0, 0, 0, true, true, true},
        {"F2", text, vk::F2, 0, 0, 0, true, true, true},
        {"check: Left always with the editor shown", box, vk::Left, 0, goAlwaysShowEditor, 0, true, true, true},
        {"check: Down", box, vk::Down, 0, 0, 0, true, true, true},
    };
    const TGridOptions base = grid->GetOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built from the saved base each time, so the extra option of one case does not carry over
        // to the next.
        grid->SetOptions(base | c.extra);
        // Put back to cell 1, 1 for every case, since a key passed to the grid, such as Page Down
        // or Tab, can move the current cell.
        grid->SetCol(1);
        grid->SetRow(1);
        numeric->SetCanModify(c.modifiable);
        text->SetText("1234");
        // For the end marker the caret goes behind the last character, position 4 in "1234".
        int caret = c.caret == end ? int(text->GetText().size()) : c.caret;
        text->SetSelStart(caret);
        text->SetSelLength(0);
        seen.clear();
        // KeyDown takes the key by reference and sets it to 0 when it consumes it, so it gets a
        // copy and the table stays unchanged.
        TKey key = c.key;
        if (c.editor == text) text->KeyDown(key, c.shift);
        else box->KeyDown(key, c.shift);
        EXPECT_EQ(!seen.empty(), c.gridSees);
        EXPECT_EQ(key == 0, c.consumed);
    }
    grid->SetOptions(base);
    // Tab and Escape characters never reach an editor.
    for (char32_t ch : {U'\t', char32_t(27)}) {
        char32_t k = ch;
        text->KeyPress(k);
        // As with KeyDown, 0 means the character was consumed.
        EXPECT_EQ(k, 0u);
    }
}

// The hint converts through the format's rate: 10.0 SEK times 0.9 is 9 EUR, passed to FormatAmount
// as 90000 ten-thousandths.
TEST_F(GridCellsTest, TheCurrencyHintShowsADoubleInTheHomeCurrency) {
    TCurrencyController controller;
    AddFormat(controller, "EUR", "E", 1, 0);
    AddFormat(controller, "SEK", "kr", 9, 1);   // 0.9 home units
    controller.SetDefaultCurrency("EUR");
    controller.SetHomeCurrencyLabel("Home:");
    auto* cell = Place(new TCurrencyGridCell(form));
    cell->SetCurrencyCode("SEK");
    // Starts non-empty, so the first check proves that GetHint clears the string when it has
    // nothing to show.
    std::string hint = "stale";
    cell->GetHint(TVariant(10.0), hint);
    EXPECT_EQ(hint, "");   // no controller
    cell->SetController(&controller);
    cell->GetHint(TVariant(10.0), hint);
    EXPECT_EQ(hint, "Home: " + controller.FormatAmount("EUR", 90000) + " EUR");
    // The same amount of 10, but as a currency variant, gets no hint. The text from the call
    // before must be wiped as well.
    cell->GetHint(TVariant::Currency(100000), hint);
    EXPECT_EQ(hint, "");
    // Must come before the end of the body, where the local controller is destroyed.
    TComponent::Free(cell);
}

// Paints the whole grid into a bitmap and counts the drawn pixels in the middle of one cell, split
// into those of the frame and those of the tick.
TEST_F(GridCellsTest, TheCheckCellPaintsAGlyphOnlyForAValue) {
    auto* cell = Place(new TCheckCell(form));
    TRect r = grid->CellRect(1, 2);
    auto darkInGlyph = [&](const TVariant& v) {
        values[{1, 2}] = v;
        TBitmap bitmap(grid->GetClientWidth(), grid->GetClientHeight());
        grid->Paint(bitmap.GetCanvas());
        int cx = (r.Left + r.Right) / 2;
        // The glyph is centred in the cell's height; its top is where the frame and tick zones are
        // measured from.
        int top = r.Top + (r.Height() - TCheckCell::GlyphSize) / 2;
        int frame = 0, tick = 0;
        // Sampled near the lower left corner, away from the centred glyph. The mask keeps the
        // three colour bytes only, so a differing high byte cannot make equal colours look
        // unequal.
        TColor background = bitmap.GetPixel(r.Left + 1, r.Bottom - 2) & 0xFFFFFF;
        for (int x = cx - 6; x <= cx + 6; ++x)
            for (int y = top; y < top + TCheckCell::GlyphSize; ++y) {
                TColor c = bitmap.GetPixel(x, y) & 0xFFFFFF;
                // The inner zone is seven columns by seven rows, up to 3 either side of the centre
                // and from 3 to 9 below the top. Everything outside it counts as frame.
                bool edge = std::abs(x - cx) > 3 || y < top + 3 || y > top + 9;
                // Window-coloured pixels are skipped besides the background, or a blank box on a
                // differently coloured cell would count as a tick.
                if (c != background && c != (ColorToRGB(clWindow) & 0xFFFFFF)) ++(edge ? frame : tick);
            }
        return std::pair{frame, tick};
    };
    grid->SetCol(2);   // the cell is neither focused nor selected
    grid->SetRow(1);
    auto [emptyFrame, emptyTick] = darkInGlyph(TVariant());
    EXPECT_EQ(emptyFrame + emptyTick, 0);
    auto [offFrame, offTick] = darkInGlyph(TVariant(false));
    EXPECT_GT(offFrame, 0);
    EXPECT_EQ(offTick, 0);
    auto [onFrame, onTick] = darkInGlyph(TVariant(true));
    EXPECT_GT(onFrame, 0);
    EXPECT_GT(onTick, 0);
    // A value that is no Boolean paints nothing and painting goes on.
    auto [badFrame, badTick] = darkInGlyph(TVariant("perhaps"));
    EXPECT_EQ(badFrame + badTick, 0);
    (void)cell;
}

// Follows an amount from the keyboard to the stored value. The first key goes to the grid and
// opens the editor, the rest go to the editor, and Tab makes the grid write the value back and
// move on. "1" and "2.5" join to 12.5, stored as 125000 ten-thousandths.
TEST_F(GridCellsTest, AnAmountTypedInTheGridLandsAsAnExactAmount) {
    TCurrencyController controller;
    AddFormat(controller, "EUR", "E", 1, 0);
    controller.SetDefaultCurrency("EUR");
    auto* cell = Place(new TCurrencyGridCell(form));
    cell->SetController(&controller);
    cell->SetDataType(TEditDataType::edCurrency);
    grid->SetCol(1);
    grid->SetRow(1);
    grid->SetFocus();
    ProcessEvents();
    Type(grid, "1");   // the first key opens the editor holding it
    ASSERT_TRUE(grid->GetEditorMode());
    Type(cell->Link()->Editor(), "2.5");
    PressKey(cell->Link()->Editor(), vk::Tab);
    EXPECT_EQ(grid->GetRow(), 2);   // the next editable cell
    EXPECT_EQ((values[{1, 1}]), TVariant::Currency(125000));
    TComponent::Free(cell);
}

// Needs neither form nor grid, so it does not use the fixture and has to start the application
// itself.
TEST(LinkCells, URLAndSearchCellsAreReadOnlyLinks) {
    StartApplication();
    TFont font;
    font.Name = "DejaVu Serif";
    // With a null owner the smart pointer is the only one to delete the cell. The given font
    // supplies the name, while colour and underline must still come from the hyperlink settings.
    // The search cell below shows that a null font is accepted too.
    std::unique_ptr<TURLCell> url(TURLCell::CreateWithFont(nullptr, &font));
    std::unique_ptr<TSearchCell> search(TSearchCell::CreateWithFont(nullptr, nullptr));
    for (THalvexCell* cell : {static_cast<THalvexCell*>(url.get()), static_cast<THalvexCell*>(search.get())}) {
        EXPECT_FALSE(cell->GetCanModify());
        EXPECT_EQ(cell->GetFont().Color, THalvexCell::GetHyperlinkColor());
        EXPECT_EQ(cell->GetHighlightTextColor(), THalvexCell::GetHyperlinkColor());
        EXPECT_EQ(cell->GetFont().Style.Underline, THalvexCell::GetHyperlinkUnderline());
        EXPECT_EQ(cell->GetCursor(), TCursor::crHandPoint);
        // Without an edit link there is no editor to open, which goes with GetCanModify being
        // false.
        EXPECT_EQ(cell->GetEditLink(), nullptr);
    }
    EXPECT_EQ(url->GetFont().Name, "DejaVu Serif");
}

}  // namespace
}  // namespace halvex
