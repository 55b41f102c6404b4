// The application's hint: what the mouse is over, for a status bar.

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QStatusTipEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/qt/ui_p.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

QWidget* HintWidgetOf(const TControl* control) { return detail::ControlAccess::Impl(control)->widget; }

class ApplicationHintTest : public testing::TUiTest {
protected:
    void TearDown() override {
        // The handler goes first: it captures a local of the test body that no longer exists, and
        // clearing the hint could otherwise call it. The application object outlives a single
        // test, so its hint is cleared too.
        Application().OnHint = nullptr;
        Application().SetHint("");
        testing::TUiTest::TearDown();
    }
};

// A hint may hold two texts split by a bar: the part before it becomes the tool tip and the part
// after it reaches OnHint. A hint without a bar, such as "Renew", reaches OnHint whole.
TEST_F(ApplicationHintTest, TheLongHintOfWhatTheMouseIsOverReachesOnHint) {
    auto* form = Create<TForm>(&Application());
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetHint("Check In|Check in the items");
    auto* plain = new TButton(form);
    plain->SetParent(form);
    plain->SetHint("Renew");
    form->Show();
    std::vector<std::string> shown;
    Application().OnHint = [&](TObject*) { shown.push_back(Application().GetHint()); };

    // What the window system sends when the mouse enters and leaves them.
    for (TControl* control : {static_cast<TControl*>(button), static_cast<TControl*>(plain)}) {
        QWidget* widget = HintWidgetOf(control);
        QStatusTipEvent enter(widget->statusTip());
        QCoreApplication::sendEvent(widget, &enter);
        // An empty tip is how Qt reports that the mouse has left, so each control adds two entries
        // to shown: its long hint, then an empty string.
        QStatusTipEvent leave(QString{});
        QCoreApplication::sendEvent(widget, &leave);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Check in the items", "", "Renew", ""}));
    EXPECT_EQ(HintWidgetOf(button)->toolTip().toStdString(), "Check In");
}

TEST_F(ApplicationHintTest, AMenuEntrysHintToo) {
    auto* form = Create<TForm>(&Application());
    auto* menu = new TMainMenu(form);
    auto* file = menu->GetItems()->AddItem("File");
    auto* exit = file->AddItem("Exit");
    exit->SetHint("Exit the system");
    form->SetMenu(menu);
    form->Show();
    // What the menu does when the mouse is over the entry.
    QAction* entry = nullptr;
    // The menu entry is reached through Qt, by its text, among the actions of all widgets; entry
    // stays null when none matches.
    for (QWidget* widget : QApplication::allWidgets())
        for (QAction* action : widget->actions())
            if (action->text() == "Exit") entry = action;
    ASSERT_NE(entry, nullptr);
    // Qt sends a status tip event to the form's widget here, the same kind of event the other test
    // builds by hand.
    entry->showStatusText(HintWidgetOf(form));
    EXPECT_EQ(Application().GetHint(), "Exit the system");
}

}  // namespace
}  // namespace halvex::ui
