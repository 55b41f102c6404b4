// The MARC editor's tag and field commands: the Add Tag and Add Field
// dialogs, the tag clipboard's placement rules, Paste To All, the record type
// and level boxes with their generators, and the fixed-field dispatch.

#include <gtest/gtest.h>

#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/bib_level_generator.h"
#include "client/cat/editor/editor_clipboard.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/cat/fixedfield/patron_types.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "client/shell/data_modules.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

namespace tp = testing_parameters;
using testing_parameters::TItem;
using ui::mrCancel;
using ui::mrOk;

// Grants everything except adding the tags listed in AddDenied, so a test can make one tag number
// fail on permission while the others pass. An empty set refuses nothing.
class TAddingApplier : public ITagPermissionApplier {
public:
    std::set<int> AddDenied;
    bool CanEditTag(uint8_t, int32_t) override { return true; }
    bool CanAddTag(uint8_t, int32_t tag) override { return !AddDenied.count(tag); }
    bool CanDeleteTag(uint8_t, int32_t) override { return true; }
};

// The editor reads its connection, stored rows, patron types and ISSN categories from process-wide
// state. SetUp and TearDown bracket that state here, so a test that installs its own source need
// not undo it, and the next test starts without it.
class EditorTagsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The lambda captures this and hands out the address of the fixture's own Connection, so
        // it must not outlive the fixture. TearDown clears the provider for that reason.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &Connection; });
        TStoredRowManager::Instance().Reset();
    }
    void TearDown() override {
        TStoredRowManager::Instance().Reset();
        TEditorHelper::SetPatronInstitutionSource(nullptr);
        // The manager is held by raw pointer to an object local to the test body. That object is
        // already destroyed when TearDown runs, so the pointer is cleared before the base class
        // takes the rest down.
        TPatronTypeManagerFactory::SetManager(nullptr);
        SetISSNCategories(nullptr);
        SetCurrentConnectionProvider(nullptr);
        EditorTest::TearDown();
    }
    // Parameter 128 gives the default place of a pasted tag (1 sorted by number, 0 after the
    // cursor), and 129 says whether the user is asked. Call it before the paste it is meant to
    // govern.
    void Placement(bool sortedByDefault, bool ask) {
        Connection.General({tp::Flat(128, sortedByDefault ? 1 : 0), tp::Flat(129, ask ? 1 : 0)});
    }
    // The record moves into the window, so the caller's pointer is empty afterwards. Read what is
    // needed from it first, such as the subfield delimiter, and reach the record later through
    // GetCurrentRecord.
    TEditorWindow* Open(TPartialPtr<TMARCRec> record) {
        TEditorWindow* window = NewWindow();
        window->ShowRecord(std::move(record));
        return window;
    }
    // Finds the first row with the number, so with a repeated tag the later ones are not reachable
    // this way. It returns null when there is none, and the callers use the result unchecked: the
    // record they show has to contain the tag.
    static TMARCDisplayRow* RowOf(TEditorWindow* window, int tagNumber) {
        for (const auto& row : window->GetCurrentDisplay()->GetRows())
            if (row->GetTag() && row->GetTag()->GetTagNumber() == tagNumber) return row.get();
        return nullptr;
    }
    // Codes come in display order, repeats included, so comparing the list checks both where a tag
    // landed and that nothing else moved. Rows without a tag are left out.
    static std::vector<std::string> Tags(TEditorWindow* window) {
        std::vector<std::string> tags;
        for (const auto& row : window->GetCurrentDisplay()->GetRows())
            if (row->GetTag()) tags.push_back(row->GetTag()->GetTagCode());
        return tags;
    }
    static std::vector<std::string> Items(ui::TComboBox* box) {
        std::vector<std::string> items;
        for (int i = 0; i < box->GetItems().GetCount(); ++i) items.push_back(box->GetItems().Get(i));
        return items;
    }
    // Copies the record's 650 in the window (the current row).
    static void Copy650(TEditorWindow* window) {
        // Copy acts on the current row and part, so the row is made current first. The cursor is
        // still on 650 afterwards; a test that wants to paste elsewhere has to move it.
        window->EditPart(ekFieldData, RowOf(window, 650));
        window->CopyTagOrFieldMenuItemClick();
    }

    tp::TFakeConnection Connection;
};

// The demo book (as written before the scope) in the record class of a format.
TPartialPtr<TMARCRec> OfFormat(int format, const std::string& book) {
    // The text stays the same for every format; only the record syntax OID differs, and it decides
    // which record class the factory builds.
    return TMARCRecFactory::CreateRecord(book, Globals().GetRecordSyntaxOid(format));
}

// ---- Add Tag

TEST_F(EditorTagsTest, AddTagChecksTheEntryInOrder) {
    // Each entry is meant to trip one check, and an empty failure means the entry is accepted. 001
    // and 856 give the same message for different reasons: only 856 is in AddDenied, so 001 is
    // refused without the applier's help.
    struct Case {
        std::string number;
        std::string indicators;
        std::string failure;
    } cases[] = {
        {"", "", "The tag number is required."},
        {"24a", "", "The tag number must be numeric."},
        {"1000", "", "The tag number must not exceed three digits."},
        {"245", "123", "The tag indicators must not exceed two digits."},
        {"001", "", "Sorry, a tag with this number cannot be added to the record"},
        {"856", "", "Sorry, a tag with this number cannot be added to the record"},
        {"39", "", ""},  // the hidden list is compared as typed: "039" is hidden, "39" is not
        {"008", "", ""},
        {"245", "10", ""},
    };
    auto applier = std::make_shared<TAddingApplier>();
    applier->AddDenied.insert(856);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto* dialog = ui::Create<TAddTagDlg>(nullptr);
        dialog->SetRecordKind(kRecordKindBib, applier);
        // Starts from a valid number, so the outcome depends only on the texts typed into the two
        // edits below.
        dialog->SetTagNumber("500");
        dialog->TagNumberEdit->SetText(c.number);
        dialog->TagIndicatorsEdit->SetText(c.indicators);
        EXPECT_EQ(dialog->CheckEntry(), c.failure);
        // OK has to show the very text CheckEntry returned and leave the dialog open. Accepted
        // entries are not taken through OK here.
        if (!c.failure.empty()) {
            Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, c.failure);
            dialog->OKBtnClick();
            EXPECT_NE(dialog->GetModalResult(), mrOk);
        }
        ui::TComponent::Free(dialog);
    }
}

TEST_F(EditorTagsTest, AddTagIndicatorsAndPlacementFollowTheNumber) {
    auto* dialog = ui::Create<TAddTagDlg>(nullptr);
    dialog->SetTagNumber("245");
    dialog->SetIndicators("10");
    EXPECT_TRUE(dialog->TagIndicatorsEdit->GetEnabled());
    // Setting the text is enough to update the dialog; no handler is called by hand. 008 is a
    // control field and has no indicators, so the box is disabled and GetIndicators gives an empty
    // string although "10" was set before.
    dialog->TagNumberEdit->SetText("008");
    EXPECT_FALSE(dialog->TagIndicatorsEdit->GetEnabled());
    EXPECT_EQ(dialog->GetIndicators(), "");
    dialog->TagNumberEdit->SetText("245");
    EXPECT_TRUE(dialog->TagIndicatorsEdit->GetEnabled());
    EXPECT_TRUE(dialog->TagPositionRadioGroup->GetEnabled());
    ui::TComponent::Free(dialog);

    // Holdings, the cursor on 852 with 866 below: a field may follow the
    // cursor only while its number keeps the order.
    struct Case {
        std::string number;
        bool positionFree;
    } cases[] = {{"853", true}, {"866", true}, {"900", false}, {"851", false}};
    // With the cursor on 852 and 866 next, 853 fits between them and 866 may still stand before
    // its equal. 900 would come after 866 and 851 before 852, so for those the choice is closed.
    for (const Case& c : cases) {
        auto* holdings = ui::Create<TAddTagDlg>(nullptr);
        holdings->SetTagNumber("852");
        holdings->SetHoldingsMode(866);
        // After the cursor is chosen before the number is typed. For 900 and 851 the false result
        // therefore shows that the dialog withdrew the choice, not that it was never made.
        holdings->SetTagPosition(true);
        holdings->TagNumberEdit->SetText(c.number);
        EXPECT_EQ(holdings->TagPositionRadioGroup->GetEnabled(), c.positionFree) << c.number;
        if (!c.positionFree) { EXPECT_FALSE(holdings->GetTagPosition()) << c.number; }
        ui::TComponent::Free(holdings);
    }
    // Sorted placement is fixed when the sort field is ignored.
    TCatalogingRegistryInterface().SetIgnoreOvelSORTTag(true);
    // 500 is an ordinary tag, like the 245 that left the group enabled above, and no holdings mode
    // is set. Only the registry setting can account for the disabled group.
    auto* fixed = ui::Create<TAddTagDlg>(nullptr);
    fixed->SetTagNumber("500");
    EXPECT_FALSE(fixed->TagPositionRadioGroup->GetEnabled());
    ui::TComponent::Free(fixed);
}

TEST_F(EditorTagsTest, AddingTags) {
    TEditorWindow* window = Open(MakeBook());
    // A second 008 is refused; the record keeps its fields.
    Responder().ExpectMessage(mrOk, "This tag or label already exists  in a record. It cannot be duplicated.");
    EXPECT_FALSE(window->AddTag("008", "", false, true, "", ""));
    auto without = MakeBook();
    // The first 008 has to go before a new one can be accepted. With it removed, the same AddTag
    // call that was refused above succeeds.
    without->DeleteTag(8, 0);
    window->ShowRecord(std::move(without));
    ASSERT_TRUE(window->AddTag("008", "", false, true, "", ""));
    EXPECT_FALSE(RowOf(window, 8)->Editable);
    EXPECT_TRUE(RowOf(window, 8)->UsesFixedFieldEditor);
    // A 006 with its type and data in the editor's form.
    ASSERT_TRUE(window->AddTag("006", "", false, true, "a     r     000 0", "m"));
    EXPECT_EQ(RowOf(window, 6)->GetText(ekDisplayType), "m");
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"006", "007", "008", "245", "500", "650"}));
}

// ---- Add Field

constexpr const char* kLabels =
    "LANGUAGE$Default$0\n"
    "LABEL$Bib$0$Title$245$a$NR\n"
    "LABEL$Bib$0$Remainder of title$245$b$NR\n"
    "LABEL$Bib$0$Topical term$650$a$NR\n"
    "LABEL$Bib$0$General subdivision$650$x$R\n";

// The list shows the four labels in the order of kLabels, so the indexes in the cases are
// positions in that text: 0 is 245 $a, 2 is 650 $a and 3 is 650 $x.
TEST_F(EditorTagsTest, AddFieldAssociatesOnlyWhatTheCurrentFieldCanTake) {
    WriteLabels(kLabels);
    auto record = MakeBook();
    const char d = record->GetSubfieldDelimiter();
    // Gives 650 one $a and one $x. The labels mark $a as NR and $x as R, so the same field refuses
    // a second $a but takes a second $x.
    record->FindTag(650, 0)->SetData(std::string(1, d) + "a Libraries " + d + "x History");
    TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(true);
    TEditorWindow* window = Open(std::move(record));
    TMARCDisplayRow* current = RowOf(window, 650);
    struct Case {
        int label;
        int association;  // 0 associate, 1 do not
        bool enabled;
    } cases[] = {
        {0, 1, false},  // another tag's label
        {2, 1, false},  // 650 $a is not repeatable and the field has one
        {3, 0, true},   // 650 $x repeats
    };
    // The answer is scripted before the menu click, because the dialog runs inside that click.
    // Setting the item index does not stand for a user's click, so the handler is called after
    // each selection.
    Responder().ExpectForm("TAddFieldDlg", [&](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAddFieldDlg&>(form);
        ASSERT_EQ(dialog.FieldLabelListBox->GetItems().GetCount(), 4);
        for (const Case& c : cases) {
            dialog.FieldLabelListBox->SetItemIndex(c.label);
            dialog.FieldLabelListBoxClick();
            EXPECT_EQ(dialog.FieldAssociationGroupBox->GetItemIndex(), c.association) << c.label;
            EXPECT_EQ(dialog.FieldAssociationGroupBox->GetEnabled(), c.enabled) << c.label;
        }
        // Chooses 650 $x again after the loop, so the answer that OK returns does not depend on
        // the order of the cases.
        dialog.FieldLabelListBox->SetItemIndex(3);
        dialog.FieldLabelListBoxClick();
        dialog.SetModalResult(mrOk);
    });
    window->EditPart(ekSubfieldData, current);
    window->AddTagOrFieldMenuItemClick();
    // A new $x below the current element, in the current field.
    TMARCTag* field = window->GetCurrentRecord()->FindTag(650, 0);
    EXPECT_EQ(field->CountSubfields('x'), 2);
    EXPECT_EQ(window->GetCurrentPart(), ekSubfieldData);
    EXPECT_EQ(window->GetCurrentRow()->GetTag(), field);
    window->UndoMenuItemClick();
    // The tag is looked up again instead of read through field, so the check does not rely on undo
    // keeping the same tag object.
    EXPECT_EQ(window->GetCurrentRecord()->FindTag(650, 0)->CountSubfields('x'), 1);
}

TEST_F(EditorTagsTest, AddFieldForAHeadingNeedsALabel) {
    WriteLabels(kLabels);
    auto record = MakeBook();
    TEditorWindow* window = Open(std::move(record));
    auto heading = MakePartial<TMARCRec>();
    // No label in kLabels has a $q, so there is nothing to offer for this heading. The dialog
    // reports an error and ends with mrCancel without being shown.
    heading->AppendTag("100", "1 ", std::string(1, heading->GetSubfieldDelimiter()) + "q Someone");
    auto* dialog = ui::Create<TAddFieldDlg>(window);
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "");
    EXPECT_EQ(dialog->ShowForHeading(RowOf(window, 245), "Default", *heading->FindTag(100, 0)), mrCancel);
    ui::TComponent::Free(dialog);
    // A heading whose first subfield has labels: none of their tags is the
    // heading's, so none is chosen and OK waits for one.
    heading->FindTag(100, 0)->SetData(std::string(1, heading->GetSubfieldDelimiter()) + "a Someone");
    dialog = ui::Create<TAddFieldDlg>(window);
    Responder().ExpectForm("TAddFieldDlg", [](ui::TForm& form) {
        auto& d = dynamic_cast<TAddFieldDlg&>(form);
        // Labels are matched by the heading's first subfield alone: $a occurs in 245 $a and 650
        // $a, which makes two, although the heading itself is a 100. Index 1 is the 650, and its
        // tag code becomes the answer.
        EXPECT_EQ(d.FieldLabelListBox->GetItems().GetCount(), 2);
        EXPECT_FALSE(d.OKButton->GetEnabled());
        d.FieldLabelListBox->SetItemIndex(1);
        d.FieldLabelListBoxClick();
        EXPECT_TRUE(d.OKButton->GetEnabled());
        d.SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowForHeading(RowOf(window, 245), "Default", *heading->FindTag(100, 0)), mrOk);
    EXPECT_EQ(dialog->GetAnswer().TagCode, "650");
    ASSERT_EQ(dialog->GetHeadingLabels().size(), 1u);
    EXPECT_EQ(dialog->GetHeadingLabels()[0].Label, "Topical term");
    ui::TComponent::Free(dialog);
}

// ---- paste

TEST_F(EditorTagsTest, PasteBeforeAnyCopyRaises) {
    TEditorWindow* window = Open(MakeBook());
    // Paste is a static call that receives no window, so an active editor is set first. The
    // exception then comes from the empty clipboard and not from the lack of an editor.
    SetActiveEditor(window);
    try {
        TEditorHelper::Paste(false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Paste was allowed to be called prior to cut/copy.");
    }
}

// The copied 650 lands right behind 245 when placed after the cursor, and behind the existing 650
// when sorted. An empty dialog list means that no question may appear, and Cancel leaves the five
// original tags.
TEST_F(EditorTagsTest, PastedTagsGoWhereTheParametersSay) {
    struct Case {
        const char* name;
        bool sortedByDefault;
        bool ask;
        int cursorTag;
        std::vector<ui::TModalResult> dialog;  // the placement question and its answer
        bool afterCursorChosen;
        std::vector<std::string> tags;
    } cases[] = {
        {"no question, after the cursor", false, false, 245, {}, false,
         {"007", "008", "245", "650", "500", "650"}},
        {"no question, sorted", true, false, 245, {}, false, {"007", "008", "245", "500", "650", "650"}},
        {"asked: after the cursor", false, true, 245, {mrOk}, true, {"007", "008", "245", "650", "500", "650"}},
        {"asked: sorted", false, true, 245, {mrOk}, false, {"007", "008", "245", "500", "650", "650"}},
        {"asked: Cancel", false, true, 245, {mrCancel}, false, {"007", "008", "245", "500", "650"}},
        {"the cursor on the same tag: no question", false, true, 650, {}, false,
         {"007", "008", "245", "500", "650", "650"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placement(c.sortedByDefault, c.ask);
        TEditorWindow* window = Open(MakeBook());
        Copy650(window);
        // Copying left the cursor on 650. Without this move every case would become the one where
        // the cursor is on the same tag and no question is asked.
        window->EditPart(ekFieldData, RowOf(window, c.cursorTag));
        // The form opens only in the paste below, after this loop has ended. The answer is
        // therefore captured by value, while c lives through the whole iteration and can be
        // captured by reference.
        for (ui::TModalResult answer : c.dialog)
            Responder().ExpectForm("TPasteTagDlg", [&c, answer](ui::TForm& form) {
                auto& dialog = dynamic_cast<TPasteTagDlg&>(form);
                EXPECT_TRUE(dialog.GetAfterCursor());  // 128 off: after the cursor is offered
                dialog.SetAfterCursor(c.afterCursorChosen);
                dialog.SetModalResult(answer);
            });
        window->PasteTagOrFieldMenuItemClick();
        EXPECT_EQ(Tags(window), c.tags);
        // An answer still pending would mean that the placement question never came up, which the
        // tag list alone might not show.
        EXPECT_EQ(Responder().Pending(), 0u);
        window->CloseDisplay(window->GetCurrentDisplay(), true);
    }
}

TEST_F(EditorTagsTest, PasteRefusalsAndHoldings) {
    Placement(false, true);
    // The sort field ignored: the question is never shown; the place is
    // parameter 128's (off: after the cursor).
    TCatalogingRegistryInterface().SetIgnoreOvelSORTTag(true);
    TEditorWindow* window = Open(MakeBook());
    Copy650(window);
    window->EditPart(ekFieldData, RowOf(window, 245));
    window->PasteTagOrFieldMenuItemClick();
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "650", "500", "650"}));
    // Switched off again so that the missing question in the holdings case is due to the record
    // kind and not to this setting.
    TCatalogingRegistryInterface().SetIgnoreOvelSORTTag(false);

    // Into a holdings record: straight in by number, no question.
    auto holdings = MakePartial<TMARCRec>();
    holdings->SetLeader("00000nx  a2200000 a 4500");
    const char d = holdings->GetSubfieldDelimiter();
    holdings->AppendTag("852", "  ", std::string(1, d) + "a Main");
    holdings->AppendTag("866", "  ", std::string(1, d) + "a v.1-");
    window->ShowRecord(std::move(holdings));
    ASSERT_EQ(window->GetCurrentRecord()->GetRecordKind(), kRecordKindHoldings);
    window->EditPart(ekFieldData, RowOf(window, 852));
    window->PasteTagOrFieldMenuItemClick();
    // 650 comes before 852 although the cursor is on 852 and parameter 128 is off, which elsewhere
    // means after the cursor. The pasted row then becomes the current one.
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"650", "852", "866"}));
    EXPECT_EQ(window->GetCurrentPart(), ekFieldData);
    EXPECT_EQ(window->GetCurrentRow()->GetTag()->GetTagNumber(), 650);

    // A tag row into a labels display.
    TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(true);
    window->ShowRecord(MakeBook());
    Responder().ExpectMessage(mrOk, "You can paste a field only into a labeled field display.");
    window->PasteTagOrFieldMenuItemClick();
}

// Knows two types, neither of them STAFF, and notes which institution it was asked about. The test
// can then tell that the institution supplied by the callback reached the lookup.
class TFakePatronTypes : public IPatronTypeManager {
public:
    std::vector<TPatronType> GetPatronTypes(const std::string& institution) override {
        Asked = institution;
        return {{"ADULT", "Adult", "1"}, {"CHILD", "Child", "1"}};
    }
    std::string Asked;
};

TEST_F(EditorTagsTest, APatronTypeOfAnotherInstitutionIsNotPasted) {
    TFakePatronTypes types;
    TPatronTypeManagerFactory::SetManager(&types);
    TEditorHelper::SetPatronInstitutionSource([](TEditorWindow&, std::string& institution) {
        institution = "1";
        return true;
    });
    auto source = MakeBook();
    const char d = source->GetSubfieldDelimiter();
    source->AppendTag("030", "  ", std::string(1, d) + "a STAFF");
    TEditorWindow* window = Open(std::move(source));
    window->EditPart(ekFieldData, RowOf(window, 30));
    window->CopyTagOrFieldMenuItemClick();
    auto patron = MakePartial<TMARCRec>();
    // The P at leader position 6 (counted from 0) makes this a patron record. The check of 030
    // against the institution's types is exercised only on pasting into this kind.
    patron->SetLeader("00000nP  a2200000 a 4500");
    patron->AppendTag("100", "  ", std::string(1, d) + "a Reader");
    window->ShowRecord(std::move(patron));
    ASSERT_EQ(window->GetCurrentRecord()->GetRecordKind(), kRecordKindPatron);
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtWarning,
                              "Invalid Patron Type for your institution, paste action was canceled.");
    window->PasteTagOrFieldMenuItemClick();
    EXPECT_EQ(window->GetCurrentRecord()->FindTag(30, 0), nullptr);
    EXPECT_EQ(types.Asked, "1");
    // A type of the institution is pasted.
    window->SelectDisplay(0);
    // The value is changed in the source tab and copied again, because the clipboard still holds
    // the field with STAFF. Display 0 is the book and display 1 the patron, in the order they were
    // shown.
    RowOf(window, 30)->GetTag()->SetSubfield('a', 0, "ADULT");
    window->EditPart(ekFieldData, RowOf(window, 30));
    window->CopyTagOrFieldMenuItemClick();
    window->SelectDisplay(1);
    window->PasteTagOrFieldMenuItemClick();
    EXPECT_NE(window->GetCurrentRecord()->FindTag(30, 0), nullptr);
}

TEST_F(EditorTagsTest, PasteToAllReachesEveryRecordButTheSource) {
    // Asking is on, yet no placement form is scripted: Paste To All is expected to go through
    // without the question.
    Placement(false, true);
    TEditorWindow* first = NewWindow();
    for (const char* title : {"One", "Two", "Three"}) first->ShowRecord(MakeBook(title));
    TEditorWindow* second = NewWindow();
    second->ShowRecord(MakeBook("Four"));
    second->ShowRecord(MakeBook("Five"));
    // Showing a record makes it current, so this window would otherwise stay on its last tab.
    // Moving it to tab 0 lets the check at the end tell whether the tab was kept.
    second->SelectDisplay(0);
    // Copied from the middle tab of the first window.
    first->SelectDisplay(1);
    SetActiveEditor(first);
    TMARCDisplay* source = first->GetCurrentDisplay();
    first->EditPart(ekFieldData, RowOf(first, 500));
    first->CopyTagOrFieldMenuItemClick();
    first->PasteTagOrFieldToAllMenuItemClick();
    // Counts the 500 fields by asking for occurrence 0, 1 and so on until FindTag returns null.
    // Every book starts with one, so 2 means the note was pasted and 1 that the record was left
    // alone.
    auto notes = [](TEditorWindow* window, int tab) {
        TMARCRec* record = window->GetDisplay(tab)->GetRecord();
        int count = 0;
        while (record->FindTag(500, count)) ++count;
        return count;
    };
    EXPECT_EQ(notes(first, 0), 2);
    EXPECT_EQ(notes(first, 1), 1);
    EXPECT_EQ(notes(first, 2), 2);
    EXPECT_EQ(notes(second, 0), 2);
    EXPECT_EQ(notes(second, 1), 2);
    // Each window keeps its tab; the source is in front.
    EXPECT_EQ(second->TabSet->GetTabIndex(), 0);
    EXPECT_EQ(first->GetCurrentDisplay(), source);
    EXPECT_EQ(GetActiveEditor(), first);
    EXPECT_EQ(Responder().Pending(), 0u);
}

// ---- type and level

TEST_F(EditorTagsTest, TypeAndLevelLists) {
    // The selections follow leader positions 6 and 7, counted from 0. In "00000nam" these are a
    // and m. In "00000nnm" the type n is unknown, and the one level offered keeps the leader's m
    // but is named as unknown.
    struct Case {
        const char* name;
        std::string registryFormat;
        std::string leader;
        std::size_t types;
        std::string firstType;
        std::string lastType;
        std::string selectedType;
        std::size_t levels;
        std::string selectedLevel;
    } cases[] = {
        {"CATMARC book", "CATMARC", "00000nam a2200000 a 4500", 14, "(a) Language material",
         "(r) Tridimensional objects", "(a) Language material", 7, "(m) Monograph/Item"},
        // n is in no set: every list, and the unknown type.
        {"MARC 21, type n", "MARC 21", "00000nnm a2200000 a 4500", 22, "(a) Language material", "(n) Unknown type",
         "(n) Unknown type", 1, "(m) Unknown or inappropriate bib level"},
        {"holdings x", "MARC 21", "00000nx  a2200000 a 4500", 3, "(v) Multipart item holdings",
         "(y) Serial item holdings", "(x) Single-part item holdings", 0, ""},
        {"authority z", "MARC 21", "00000nz  a2200000 a 4500", 1, "(z) Authority data", "(z) Authority data",
         "(z) Authority data", 16, "( ) Unknown or inappropriate bib level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCatalogingRegistryInterface().SetBibliographicMARCFormatName(c.registryFormat);
        auto record = MakeBook();
        record->SetLeader(c.leader);
        TEditorWindow* window = Open(std::move(record));
        const std::vector<std::string> types = Items(window->TypeComboBox);
        // Stops the test on a wrong count before front and back are used, which would be undefined
        // on an empty list.
        ASSERT_EQ(types.size(), c.types);
        EXPECT_EQ(types.front(), c.firstType);
        EXPECT_EQ(types.back(), c.lastType);
        EXPECT_EQ(window->TypeComboBox->GetText(), c.selectedType);
        EXPECT_EQ(Items(window->BibLevelComboBox).size(), c.levels);
        EXPECT_EQ(window->BibLevelComboBox->GetText(), c.selectedLevel);
        window->CloseDisplay(window->GetCurrentDisplay(), true);
    }
}

// Without the program's names module the window names the types itself,
// and no module of its own stays registered with the application.
TEST_F(EditorTagsTest, TheTypeListWithoutTheNamesModuleLeavesNoModuleBehind) {
    ASSERT_EQ(MARCLeaderFieldNamesModule, nullptr);
    // The lists are compared by pointer and in order, so a module that the window creates for its
    // own use has to be gone again by the time the record is shown.
    const std::vector<ui::TDataModule*> before = ui::Application().DataModules();
    TEditorWindow* window = Open(MakeBook());
    EXPECT_EQ(window->TypeComboBox->GetText(), "(a) Language material");
    EXPECT_EQ(ui::Application().DataModules(), before);
    window->CloseDisplay(window->GetCurrentDisplay(), true);
}

TEST_F(EditorTagsTest, ChoosingTypeAndLevelChangesTheRecord) {
    TEditorWindow* window = Open(MakeBook());
    TMARCRec* record = window->GetCurrentRecord();
    const int map = window->TypeComboBox->GetItems().IndexOf("(e) Cartographic material");
    ASSERT_GE(map, 0);
    window->TypeComboBox->SetItemIndex(map);
    window->TypeComboBoxChange();
    EXPECT_EQ(record->GetLeader()[6], 'e');
    // Looked up only after the type has changed, because the levels offered depend on the record's
    // type and an index taken earlier could point at another entry.
    const int serial = window->BibLevelComboBox->GetItems().IndexOf("(s) Serial");
    window->BibLevelComboBox->SetItemIndex(serial);
    window->BibLevelComboBoxChange();
    EXPECT_EQ(record->GetLeader()[7], 's');
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");
}

class TFakeCategories : public IISSNCategories {
public:
    bool IsISSNMARC21(TConnection*) override { return true; }
    std::vector<std::string> GetCategories() override { return {"(1) Fresh", "(2) Legal"}; }
};

// The lambda joins the codes of the generated levels, so "abcdmsi" stands for seven entries in
// that order. The book's text is built once, outside any format scope, and each call reads it
// again in its own format.
TEST_F(EditorTagsTest, LevelGenerators) {
    const std::string book = BuildRecordText(*MakeBook(), false);
    auto levels = [&book](const std::string& leader, int format) {
        TFormatScope scope(format);
        auto record = OfFormat(format, book);
        record->SetLeader(leader);
        EXPECT_EQ(record->GetRecordFormat(), format);
        TLevelItems items;
        TBibLevelGenerator(*record, nullptr).Generate(items);
        std::string codes;
        for (const TLevelItem& item : items) codes += item.Code;
        return codes;
    };
    EXPECT_EQ(levels("00000nam a2200000 a 4500", kFormatMARC21), "abcdmsi");
    EXPECT_EQ(levels("00000n m a2200000 a 4500", kFormatMARC21), "abcdmsi");
    // The same leader with type l gives four levels in this format and a single one in MARC 21 on
    // the next line, so the list depends on format and type together.
    EXPECT_EQ(levels("00000nlm a2200000 a 4500", kFormatUNIMARCWithMARC21Auth), "acms");
    EXPECT_EQ(levels("00000nlm a2200000 a 4500", kFormatMARC21), "l");
    EXPECT_EQ(levels("00000nam a2200000 a 4500", kFormatSWEMARC), "abcdems");
    EXPECT_EQ(levels("00000nx  a2200000 a 4500", kFormatMARC21), "");
    // Installed only after the lists above have been checked: from here on the categories replace
    // the normal levels, and a book of type a gets two entries instead of seven.
    SetISSNCategories(std::make_shared<TFakeCategories>());
    TLevelItems items;
    TBibLevelGenerator(*MakeBook(), nullptr).Generate(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Text, "(1) Fresh");

    // Reuses the list that still holds two entries, so the exact count also shows that Generate
    // starts afresh. Each code is a type letter followed by a level letter: 98 is 14 types times 7
    // levels, from "aa" to "ti". The installed ISSN categories do not enter into it.
    TRecordTypeBibLevelGenerator().Generate(items);
    ASSERT_EQ(items.size(), 98u);
    EXPECT_EQ(items.front().Code, "aa");
    EXPECT_EQ(items.front().Text, "(a) Language material (a) Monographic Component Part");
    EXPECT_EQ(items.back().Code, "ti");
}

// ---- fixed fields

class TRecordingFixedFields : public IFixedFieldServices {
public:
    void EditFixedField(TEditorWindow&, TMARCRec&, TMARCTag& field) override {
        Opened.push_back(field.GetTagNumber());
    }
    std::vector<int> Opened;
};

TEST_F(EditorTagsTest, FixedFieldEditorsOpenOnTheCodedField) {
    // The test keeps its own shared reference, so it can read Opened after handing the object
    // over.
    auto fixed = std::make_shared<TRecordingFixedFields>();
    SetFixedFieldServices(fixed);
    TEditorWindow* window = Open(MakeBook());
    window->EditorEdit008Click();
    // A 007 without its type asks for it first.
    dynamic_cast<TRawTypeDisplayedTag*>(window->GetCurrentRecord()->FindTag(7, 0))->SetDisplayType(' ');
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "You must specify the special type of this tag first");
    // The blank type stops the call before it reaches the services. The list checked at the end
    // proves it, since it holds no 7.
    window->EditFixedField(window->GetCurrentRecord()->FindTag(7, 0));
    // UNIMARC bibliographic records code their data in 100.
    const std::string book = BuildRecordText(*MakeBook(), false);
    TFormatScope scope(kFormatUNIMARCWithUNIMARCAuth);
    auto unimarc = OfFormat(kFormatUNIMARCWithUNIMARCAuth, book);
    unimarc->AppendTag("100", "  ", std::string(1, unimarc->GetSubfieldDelimiter()) + "a 20260101d1995    m  y0engy0103    ba");
    window->ShowRecord(std::move(unimarc));
    window->EditorEdit008Click();
    // The same command opened 008 for the first record and 100 for the UNIMARC one, so the
    // record's format decides which field is edited.
    EXPECT_EQ(fixed->Opened, (std::vector<int>{8, 100}));
}

}  // namespace
}  // namespace halvex::editor_test
