// Captions drawn for a narrower font stay whole: the layer measures them.

#include <QtGui/QFontMetrics>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QWidget>

#include <functional>

#include <gtest/gtest.h>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/qt/ui_p.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

using testing::ProcessEvents;
using testing::TUiTest;

QWidget* WidgetOf(const TControl* control) { return detail::ControlAccess::Impl(control)->widget; }

// The caption's own width in the font the control ends with, measured here.
int CaptionWidth(const TControl* control, const std::string& caption) {
    return QFontMetrics(WidgetOf(control)->font()).horizontalAdvance(QString::fromUtf8(caption.c_str()));
}

class TextFitTest : public TUiTest {
public:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        form->SetBounds(0, 0, 420, 200);
        panel = new TGroupBox(form);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 400, 180);
    }
    template <class T>
    T* Place(const std::string& caption, int left, int top, int width) {
        auto* control = new T(form);
        control->SetParent(panel);
        control->SetCaption(caption);
        control->SetBounds(left, top, width, 23);
        return control;
    }
    TEdit* Neighbour(int left, int top, int width) {
        auto* edit = new TEdit(form);
        edit->SetParent(panel);
        edit->SetBounds(left, top, width, 23);
        return edit;
    }
    TForm* form = nullptr;
    TGroupBox* panel = nullptr;
};

// Each kind of captioned control, drawn too narrow with a neighbour close on
// its right: on show it is wide enough for its caption, and the neighbour
// moved over rather than being covered.
TEST_F(TextFitTest, CaptionedControlsGrowAndPushTheirRow) {
    struct Case {
        const char* kind;
        std::function<TControl*(TextFitTest&)> make;
        std::string caption;
    };
    const Case cases[] = {
        {"label", [](TextFitTest& t) { return t.Place<TLabel>("Minimum Period Needed:", 8, 10, 60); },
         "Minimum Period Needed:"},
        {"button", [](TextFitTest& t) { return t.Place<TButton>("Accept All / Waive", 8, 40, 75); },
         "Accept All / Waive"},
        {"check box", [](TextFitTest& t) { return t.Place<TCheckBox>("Skip fines notification", 8, 70, 60); },
         "Skip fines notification"},
        {"radio button", [](TextFitTest& t) { return t.Place<TRadioButton>("Selected Time:", 8, 100, 40); },
         "Selected Time:"},
    };
    std::vector<std::pair<TControl*, TEdit*>> placed;
    for (const Case& c : cases) {
        TControl* control = c.make(*this);
        placed.push_back({control, Neighbour(control->GetLeft() + control->GetWidth() + 4, control->GetTop(), 80)});
    }
    form->Show();
    ProcessEvents();
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        auto [control, edit] = placed[i];
        EXPECT_GE(control->GetWidth(), CaptionWidth(control, cases[i].caption));
        EXPECT_GE(edit->GetLeft(), control->GetLeft() + control->GetWidth());
        EXPECT_EQ(edit->GetWidth(), 80);
    }
}

// A date picker shows its whole date: it grows to what its text needs.
TEST_F(TextFitTest, DatePickerGrowsToItsText) {
    auto* picker = new TDateTimePicker(form);
    picker->SetParent(panel);
    picker->SetKind(TDateTimeKind::dtkDate);
    picker->SetBounds(8, 10, 40, 23);
    form->Show();
    ProcessEvents();
    EXPECT_GE(picker->GetWidth(), WidgetOf(picker)->sizeHint().width());
}

// With no room to grow and none to push into, the caption gets a smaller
// font that holds it; the neighbour keeps its place.
TEST_F(TextFitTest, NoRoomShrinksTheFontInstead) {
    const std::string caption = "Patron Type:";
    auto* label = Place<TLabel>(caption, 8, 10, 0);
    const int natural = CaptionWidth(label, caption);
    label->SetWidth(natural * 4 / 5);
    TEdit* edit = Neighbour(8 + label->GetWidth(), 10, 400 - 8 - label->GetWidth());
    const int pointsBefore = WidgetOf(label)->font().pointSize();
    form->Show();
    ProcessEvents();
    EXPECT_EQ(edit->GetLeft(), 8 + natural * 4 / 5);
    EXPECT_LE(CaptionWidth(label, caption), label->GetWidth());
    EXPECT_LT(WidgetOf(label)->font().pointSizeF(), pointsBefore);
}

// Labels cut on purpose (ellipsis) and captions set after show that have
// only the room to their neighbour: nothing is pushed.
TEST_F(TextFitTest, ElidedLabelsStayAndLaterCaptionsUseTheRoomTheyHave) {
    auto* elided = Place<TLabel>("A title much longer than its label", 8, 10, 60);
    elided->SetEllipsis(true);
    auto* data = Place<TLabel>("-----", 8, 40, 30);
    TEdit* edit = Neighbour(130, 40, 80);
    form->Show();
    ProcessEvents();
    EXPECT_EQ(elided->GetWidth(), 60);
    data->SetCaption("12/24/2026 11:59 PM");
    ProcessEvents();
    EXPECT_EQ(edit->GetLeft(), 130);
    EXPECT_LE(data->GetLeft() + data->GetWidth(), 130);
    EXPECT_LE(CaptionWidth(data, "12/24/2026 11:59 PM"), data->GetWidth());
}

// A list column a little too narrow for a cell widens to it; one far too
// narrow for a long title keeps its width and cuts it, as lists always did.
TEST_F(TextFitTest, ListColumnsWidenForTextsSlightlyWiderOnly) {
    auto* list = new TListView(form);
    list->SetParent(panel);
    list->SetBounds(8, 10, 380, 150);
    const std::string due = "12/24/2026 11:59:00 PM";
    const int dueWidth = QFontMetrics(WidgetOf(list)->font()).horizontalAdvance(QString::fromUtf8(due.c_str()));
    list->AddColumn("Due Date/Time", dueWidth * 9 / 10);
    list->AddColumn("Title", 60);
    TListItem* item = list->GetItems().Add();
    item->SetCaption(due);
    item->GetSubItems().Add(std::string(200, 'W'));
    form->Show();
    ProcessEvents();
    auto* tree = static_cast<QTreeWidget*>(WidgetOf(list));
    EXPECT_GT(tree->columnWidth(0), dueWidth);
    EXPECT_EQ(tree->columnWidth(1), 60);
    EXPECT_EQ(list->GetColumn(0).Width, dueWidth * 9 / 10);
}

}  // namespace
}  // namespace halvex::ui
