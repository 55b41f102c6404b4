// The lists demonstration window by keyboard alone on a real X display: a
// vendor picked by typing, the combo opened and closed, headings walked with
// the arrows and copied, the orders grid reached by Tab and walked by row.

#include <gtest/gtest.h>

#include "components/demo/lists_demo.h"
#include "platform/ui/real_display.h"

namespace halvex::demo {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

TEST(ListsKeyboard, PicksAVendorAndCopiesAHeading) {
    HALVEX_REQUIRE_REAL_DISPLAY();
    auto* form = Create<TListsDemoForm>(&Application());
    form->SetBounds(40, 40, 640, 520);
    TOvelComboBox* combo = form->VendorCombo;
    TMultiColumnListBox* list = form->HeadingsList;
    int row = -1;

    TKeyScript script;
    script.WaitForWindow("Lists and Pickers")
        .ExpectFocus("VendorCombo")
        .Type("a")
        .WaitFor("a picks ABC Books", [&] { return combo->GetText() == "ABC Books"; })
        .Type("bd")
        .WaitFor("abd picks ABD Press", [&] { return combo->GetText() == "ABD Press"; })
        .Type("q")
        .Keys("alt+Down")
        // The keys arrive in order: once the list is down, q has been handled.
        .WaitFor("the list drops down with q dropped", [&] {
            return combo->GetDroppedDown() && combo->GetText() == "ABD Press" && combo->GetItemIndex() == 1;
        })
        .Keys("Escape")
        .WaitFor("Escape closes it on the same vendor",
                 [&] { return !combo->GetDroppedDown() && combo->GetText() == "ABD Press"; })
        .Keys("Tab Tab")
        .WaitFor("the heading list has the focus", [&] { return list->GetList().Focused(); })
        .Keys("Down")
        .WaitFor("a current heading", [&] { return list->GetItemIndex() >= 0; })
        .Do([&] { row = list->GetItemIndex(); })
        .Keys("Down")
        .WaitFor("the next heading", [&] { return list->GetItemIndex() == row + 1; })
        .Keys("ctrl+c")
        .WaitFor("the heading is on the clipboard", [&] {
            std::string text = list->GetItems().Get(list->GetItemIndex());
            for (char& c : text)
                if (c == '\t') c = ' ';
            return GetClipboardText() == text;
        })
        .Keys("Tab Tab")
        .WaitFor("the orders grid has the focus", [&] { return form->OrdersGrid->Focused(); })
        .Keys("Down Down")
        .WaitFor("the third order is current", [&] {
            return form->OrdersGrid->GetRow() == 2 && form->OrdersGrid->GetCells(0, 2) == "ORD-0107";
        });
    script.Start();
    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
