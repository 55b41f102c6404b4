/*
 * Applies permission rows to small windows built in code and checks what is visible afterwards.
 * Rows sends a new parameter 1 to the fake connection, and ApplyPermissions runs a fresh
 * applicator over the form, as a new pass would. What was hidden earlier is known only through the
 * marks kept on the form, so the order of rows, passes and direct visibility changes within a test
 * matters. Form and frame reuse a component name on purpose, to show which window name a row
 * applies to.
 */
#include "client/permissions/permission_applicator.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/parameters/permissions.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex::permissions_test {

using testing_parameters::Nested;
using testing_parameters::TFakeParameterSource;
using testing_parameters::TItem;
using namespace halvex::ui;

// The language module's action: menu items bound to it are never touched.
class TLanguageAction : public TAction {
public:
    using TAction::TAction;
};

// A frame with components of its own. PrepTimeEdit also exists on the form, so a row can hit one
// and must miss the other.
class TItemListFrame : public TFrame {
public:
    explicit TItemListFrame(TComponent* owner) : TFrame(owner) {
        // The instance name ends in 1, but rows find the frame as ItemListFrame, from its class
        // name.
        SetName("ItemListFrame1");
        PrepTimeEdit = Named(new TEdit(this), "PrepTimeEdit");
        BarcodeLabel = Named(new TLabel(this), "BarcodeLabel");
    }
    template <class T>
    static T* Named(T* component, const char* name) {
        // Returns the component so that creating, naming and storing fit in one statement. The
        // owner passed to the constructor frees it.
        component->SetName(name);
        return component;
    }
    TEdit* PrepTimeEdit;
    TLabel* BarcodeLabel;
};

// Holds one example of each case the applicator has to tell apart: plain controls, a label hidden
// by design, a frame, a separator beside a normal tool button, a language item beside a normal
// menu item, and two tab sheets.
class TItemBookingForm : public TForm {
public:
    explicit TItemBookingForm(TComponent* owner) : TForm(owner) {
        SetName("ItemBookingForm");
        PrepTimeEdit = Named(new TEdit(this), "PrepTimeEdit");
        DurationEdit = Named(new TEdit(this), "DurationEdit");
        LimitEdit = Named(new TEdit(this), "LimitEdit");
        HintLabel = Named(new TLabel(this), "HintLabel");
        HintLabel->SetVisible(false);  // shown by the window only when it has a hint
        OkBtn = Named(new TButton(this), "OkBtn");
        ItemList = new TItemListFrame(this);
        Tools = Named(new TToolBar(this), "Tools");
        Separator = Named(new TToolButton(this), "Separator");
        Separator->SetStyle(TToolButtonStyle::tbsSeparator);
        Separator->SetParent(Tools);
        SaveButton = Named(new TToolButton(this), "SaveButton");
        SaveButton->SetParent(Tools);
        Menu = Named(new TMainMenu(this), "Menu");
        English = Named(new TLanguageAction(this), "English");
        EnglishItem = Named(new TMenuItem(this), "EnglishItem");
        // This action is what exempts the item; PrintItem has none and is controlled.
        EnglishItem->SetAction(English);
        Menu->GetItems()->Add(EnglishItem);
        PrintItem = Named(new TMenuItem(this), "PrintItem");
        PrintItem->SetCaption("&Print");
        Menu->GetItems()->Add(PrintItem);
        Pages = Named(new TPageControl(this), "Pages");
        Sheet1 = Named(new TTabSheet(this), "Sheet1");
        Sheet1->SetPageControl(Pages);
        Sheet2 = Named(new TTabSheet(this), "Sheet2");
        Sheet2->SetPageControl(Pages);
        NameEdit = Named(new TEdit(this), "NameEdit");
        // The form owns the edit and the sheet is only its parent. The applicator reaches it
        // through the owner, HideEmptyTabSheets through the parent.
        NameEdit->SetParent(Sheet1);
        NoteEdit = Named(new TEdit(this), "NoteEdit");
        NoteEdit->SetParent(Sheet2);
        NoteLabel = Named(new TLabel(this), "NoteLabel");
        NoteLabel->SetParent(Sheet2);
        SetMenu(Menu);
    }
    template <class T>
    static T* Named(T* component, const char* name) {
        component->SetName(name);
        return component;
    }

    TEdit *PrepTimeEdit, *DurationEdit, *LimitEdit, *NameEdit, *NoteEdit;
    TLabel *HintLabel, *NoteLabel;
    TButton* OkBtn;
    TItemListFrame* ItemList;
    TToolBar* Tools;
    TToolButton *Separator, *SaveButton;
    TMainMenu* Menu;
    TLanguageAction* English;
    TMenuItem *EnglishItem, *PrintItem;
    TPageControl* Pages;
    TTabSheet *Sheet1, *Sheet2;
};

// Has a component of the same name under another class name, so the rows for ItemBookingForm must
// not reach it.
class TOtherForm : public TForm {
public:
    explicit TOtherForm(TComponent* owner) : TForm(owner) {
        PrepTimeEdit = new TEdit(this);
        PrepTimeEdit->SetName("PrepTimeEdit");
    }
    TEdit* PrepTimeEdit;
};

class PermissionApplicatorTest : public testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        Form = Create<TItemBookingForm>(&Application());
    }
    void TearDown() override {
        // The form goes while the UI set up by the base fixture still exists.
        TComponent::Free(Form);
        // The error handler is not tied to the form, so it is cleared here or it would carry over
        // into the next test.
        SetParameterErrorHandler(nullptr);
        TUiTest::TearDown();
    }

    void Rows(std::vector<TItem> rows) { Connection.Arrive(pkGeneral, {Nested(1, std::move(rows))}); }
    // The applicator lives for this one pass, so nothing it holds itself can carry over to the
    // next.
    void ApplyPermissions() { TPermissionApplicator(&Connection, Form).Apply(); }

    TFakeParameterSource Connection;
    TItemBookingForm* Form = nullptr;
};

TEST_F(PermissionApplicatorTest, AnyValueButOneHidesTheControlOfThatWindowOnly) {
    // Three rows hide: one says 0, one says 2 and one has no value at all. Only the row with 1
    // leaves its button visible.
    Rows({TItem{"ItemBookingForm", "PrepTimeEdit", 0}, TItem{"ItemBookingForm", "DurationEdit", 2},
          TItem{"ItemBookingForm", "LimitEdit"}, TItem{"ItemBookingForm", "OkBtn", 1}});
    auto* other = Create<TOtherForm>(&Application());
    ApplyPermissions();
    TPermissionApplicator(&Connection, other).Apply();
    EXPECT_FALSE(Form->PrepTimeEdit->GetVisible());
    EXPECT_FALSE(Form->DurationEdit->GetVisible());
    EXPECT_FALSE(Form->LimitEdit->GetVisible());
    EXPECT_TRUE(Form->OkBtn->GetVisible());
    EXPECT_TRUE(other->PrepTimeEdit->GetVisible());
    EXPECT_TRUE(Form->ItemList->PrepTimeEdit->GetVisible()) << "a frame is looked up under its own name";
    TComponent::Free(other);
}

TEST_F(PermissionApplicatorTest, FramesAreLookedUpUnderTheirOwnClassName) {
    // BarcodeLabel belongs to the frame, so the row that names it under the form finds nothing to
    // hide.
    Rows({TItem{"ItemListFrame", "PrepTimeEdit", 0}, TItem{"ItemBookingForm", "BarcodeLabel", 0}});
    ApplyPermissions();
    EXPECT_FALSE(Form->ItemList->PrepTimeEdit->GetVisible());
    EXPECT_TRUE(Form->ItemList->BarcodeLabel->GetVisible());
    EXPECT_TRUE(Form->PrepTimeEdit->GetVisible());
}

TEST_F(PermissionApplicatorTest, ControlsHiddenByTheWindowStayHidden) {
    // No row: the hidden label is left alone; a row that shows it does not show it either.
    Rows({});
    ApplyPermissions();
    EXPECT_FALSE(Form->HintLabel->GetVisible());
    Rows({TItem{"ItemBookingForm", "HintLabel", 1}});
    ApplyPermissions();
    EXPECT_FALSE(Form->HintLabel->GetVisible());
    // The label is already hidden when the 0 arrives, so it gets no mark, and removing the row
    // afterwards does not show it.
    Rows({TItem{"ItemBookingForm", "HintLabel", 0}});
    ApplyPermissions();
    Rows({});
    ApplyPermissions();
    EXPECT_FALSE(Form->HintLabel->GetVisible()) << "hidden by design before the permission came";
}

TEST_F(PermissionApplicatorTest, WhatAPermissionHidItShowsAgainWhenThePermissionGoes) {
    Rows({TItem{"ItemBookingForm", "PrepTimeEdit", 0}, TItem{"ItemBookingForm", "PrintItem", 0}});
    ApplyPermissions();
    EXPECT_FALSE(Form->PrepTimeEdit->GetVisible());
    EXPECT_FALSE(Form->PrintItem->GetVisible());
    ApplyPermissions();  // a second pass changes nothing
    EXPECT_FALSE(Form->PrepTimeEdit->GetVisible());
    // The mark is still set, so the next pass hides the edit again instead of taking it for a
    // window's own choice.
    Form->PrepTimeEdit->SetVisible(true);  // the window's own logic shows it
    ApplyPermissions();
    EXPECT_FALSE(Form->PrepTimeEdit->GetVisible()) << "the permission still hides it";
    // Covers both ways back: PrepTimeEdit gets a 1, and the row of PrintItem is simply gone.
    Rows({TItem{"ItemBookingForm", "PrepTimeEdit", 1}});
    ApplyPermissions();
    EXPECT_TRUE(Form->PrepTimeEdit->GetVisible());
    EXPECT_TRUE(Form->PrintItem->GetVisible());
}

TEST_F(PermissionApplicatorTest, SeparatorsAndLanguageItemsAreNeverTouched) {
    // Each of the five rows says 0, but only SaveButton is a controlled component. The page
    // control and the sheet are not among the controlled classes, so their rows have no effect.
    Rows({TItem{"ItemBookingForm", "Separator", 0}, TItem{"ItemBookingForm", "EnglishItem", 0},
          TItem{"ItemBookingForm", "SaveButton", 0}, TItem{"ItemBookingForm", "Pages", 0},
          TItem{"ItemBookingForm", "Sheet1", 0}});
    ApplyPermissions();
    EXPECT_TRUE(Form->Separator->GetVisible());
    EXPECT_TRUE(Form->EnglishItem->GetVisible());
    EXPECT_FALSE(Form->SaveButton->GetVisible());
    EXPECT_TRUE(Form->Pages->GetVisible());
    EXPECT_TRUE(Form->Sheet1->GetVisible());
    EXPECT_FALSE(TPermissionApplicator::IsControlled(Form->Pages));
    EXPECT_TRUE(TPermissionApplicator::IsContainer(Form->ItemList));
}

TEST_F(PermissionApplicatorTest, WithoutConnectionOrParameterNothingIsHidden) {
    // No rows are sent in this test: first there is no connection at all, then one without
    // parameter 1.
    TPermissionApplicator none(nullptr, Form);
    none.Apply();
    EXPECT_TRUE(none.IsVisible(Form->PrepTimeEdit));
    TPermissionApplicator noParameter(&Connection, Form);
    noParameter.Apply();
    EXPECT_TRUE(Form->PrepTimeEdit->GetVisible());
    // The window name comes from the class alone and is known even without permissions.
    EXPECT_EQ(none.GetWindowName(), "ItemBookingForm");
}

TEST_F(PermissionApplicatorTest, IsVisibleAnswersForSingleComponents) {
    Rows({TItem{"ItemBookingForm", "OkBtn", 0}, TItem{"ItemBookingForm", "Pages", 0}});
    TPermissionApplicator applicator(&Connection, Form);
    EXPECT_FALSE(applicator.IsVisible(Form->OkBtn));
    // Pages has a row of 0 but is not controlled, and LimitEdit is controlled but has no row. Both
    // count as visible.
    EXPECT_TRUE(applicator.IsVisible(Form->Pages));
    EXPECT_TRUE(applicator.IsVisible(Form->LimitEdit));
    // Applies to the one component given, without a pass over the rest of the form.
    applicator.ApplyComponent(Form->OkBtn);
    EXPECT_FALSE(Form->OkBtn->GetVisible());
    EXPECT_TRUE(Form->LimitEdit->GetVisible());
}

TEST_F(PermissionApplicatorTest, EmptyTabSheetsLoseTheirTabAndGetTagOne) {
    Rows({TItem{"ItemBookingForm", "NoteEdit", 0}, TItem{"ItemBookingForm", "NoteLabel", 0}});
    // This has to come first, since the tabs are judged by what the permissions left visible. Both
    // controls of Sheet2 are hidden, while NameEdit keeps Sheet1.
    ApplyPermissions();
    TVisualPermissionUtil::HideEmptyTabSheets(Form->Pages);
    EXPECT_TRUE(Form->Sheet1->GetTabVisible());
    EXPECT_EQ(Form->Sheet1->GetTag(), 0);
    EXPECT_FALSE(Form->Sheet2->GetTabVisible());
    EXPECT_EQ(Form->Sheet2->GetTag(), 1);
}

TEST_F(PermissionApplicatorTest, MarksOfAFreedControlDoNotOutliveIt) {
    Rows({TItem{"ItemBookingForm", "LimitEdit", 0}});
    ApplyPermissions();
    // Freeing the marked edit must also drop its mark. The new edit may get the same address, and
    // with a stale mark the last pass would show it although it was hidden from the start.
    TComponent::Free(Form->LimitEdit);
    auto* fresh = new TEdit(Form);
    fresh->SetName("LimitEdit");
    fresh->SetVisible(false);
    Rows({});
    ApplyPermissions();
    EXPECT_FALSE(fresh->GetVisible());
}

TEST_F(PermissionApplicatorTest, MalformedNamedPermissionIsShownInAnErrorBox) {
    InstallPermissionErrorBox();
    Connection.Arrive(pkGeneral, {Nested(9, {TItem{"a.b", "yes"}})});
    // The answer to the box is arranged beforehand, because the box opens during the
    // IsPermissionGranted call below.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, {});
    EXPECT_FALSE(IsPermissionGranted(Connection, "a.b"));
    ASSERT_EQ(Responder().Messages().size(), 1u);
    // rfind from position 0 returns 0 only if the text starts with this phrase, so the rest of the
    // message is left open.
    EXPECT_EQ(Responder().Messages()[0].text.rfind("An improperly formed permission parameter (", 0), 0u);
}

// The constructor must assert before it asks the window for its class name. No connection is
// needed to get that far.
TEST(PermissionApplicatorAssert, ANilWindowIsAProgrammingError) {
    EXPECT_THROW(TPermissionApplicator(nullptr, nullptr), EAssertionFailed);
}

}  // namespace halvex::permissions_test
