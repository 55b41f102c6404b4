/*
 * Tests the text lookups, search tables, window searches and shell opening against a small Swedish
 * language table. The fixture loads the table before each test, and local frame and form classes
 * supply the names from which sections are derived. Message boxes are answered by Responder(), so
 * an expected box is announced before the call that shows it. The window tests depend on which
 * forms have been created, shown, closed or hidden up to that point.
 */
#include "utilities/language/utility_routines.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/message_string.h"

namespace halvex {
namespace {

using namespace ui;

// Its class name matters: without the "T" it is the section "BibFrame" used in Rows.
class TBibFrame : public TFrame {
public:
    explicit TBibFrame(TComponent* owner) : TFrame(owner) { Title = new TMessageString(this, "TitleText", "Title"); }
    TMessageString* Title;
};

// The default name carries a "_2" suffix so that lookups must cut it to reach the "PatronEditor"
// rows. Saved has a row there and Plain has none, which covers both the translated text and the
// caption fallback.
class TLookupForm : public TForm {
public:
    explicit TLookupForm(TComponent* owner, const char* name = "PatronEditor_2") : TForm(owner) {
        SetName(name);
        Saved = new TMessageString(this, "SavedMessage", "Saved.");
        Plain = new TMessageString(this, "PlainMessage", "Plain native");
    }
    TMessageString* Saved;
    TMessageString* Plain;
};

// Tab-separated text with a header line. LooseKey and Ready have rows but no message string in
// these tests, so a translation found for them can only come from the table.
const char* const Rows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tSwedish\n"
    "PatronEditor\tSavedMessage\tCaption\t1\tSaved.\tSparad.\n"
    "PatronEditor\tLooseKey\tCaption\t2\tx\tLös nyckel\n"
    "BibFrame\tTitleText\tCaption\t3\tTitle\tTitel\n"
    "OPACModule\tCannotPerformOpMessage\tCaption\t4\tx\tKan inte öppna.\n"
    "GeneralDataModule\tReady\tCaption\t5\tx\tKlar\n";

class UtilityRoutinesTest : public testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        fixture.Load(Rows);
        // The expected texts are those of the Swedish column.
        LanguageTable().LanguageName = "Swedish";
    }
    testing_support::TLanguageFixture fixture;
};

TEST_F(UtilityRoutinesTest, LookupsFallBackToCaptionThenKey) {
    auto* form = Create<TLookupForm>(&Application());
    auto* frame = new TBibFrame(form);
    auto* module = Create<TDataModule>(&Application());
    module->SetName("GeneralDataModule");
    // Has no row under GeneralDataModule, so its caption is the expected result.
    auto* native = new TMessageString(module, "Native", "Native text");
    EXPECT_EQ(GetFormMessage(form, form->Saved), "Sparad.");         // section PatronEditor
    EXPECT_EQ(GetFormMessage(form, form->Plain), "Plain native");
    EXPECT_EQ(GetFormMessage(form, nullptr), "");
    EXPECT_EQ(GetComponentMessage(form, "LooseKey"), "Lös nyckel");
    EXPECT_EQ(GetComponentMessage(form, "PlainMessage"), "Plain native");
    // Neither a row nor a component exists, so the last fallback, the key itself, is returned.
    EXPECT_EQ(GetComponentMessage(form, "NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(GetFrameMessage(frame, "TitleText"), "Titel");        // section BibFrame
    EXPECT_EQ(GetFrameMessageString(frame, frame->Title), "Titel");
    EXPECT_EQ(GetFrameMessageString(frame, nullptr), "");
    EXPECT_EQ(GetDataModuleMessage(module, "Ready"), "Klar");
    EXPECT_EQ(GetDataModuleMessageString(module, native), "Native text");

    // The expected text is the translation, which shows that the box goes through the lookup and
    // does not take the caption "Saved." directly.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Sparad.");
    EXPECT_EQ(ShowFormMessage(form, form->Saved, TMsgDlgType::mtConfirmation, mbYesNo), mrYes);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "Titel");
    EXPECT_EQ(ShowFrameMessage(frame, "TitleText", TMsgDlgType::mtWarning, mbOK), mrOk);
    TComponent::Free(module);
}

TEST_F(UtilityRoutinesTest, MissingTableWarnsOnce) {
    EXPECT_TRUE(CheckLanguageTable());
    // Replaces the good table with text that is not a table, so HasTable() turns false for the
    // second check.
    fixture.LoadRaw("corrupt");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "The language table is corrupt or missing.  Translations will be unavailable.");
    EXPECT_FALSE(CheckLanguageTable());
}

TEST_F(UtilityRoutinesTest, SearchTypeTables) {
    const struct {
        int index, kind, attribute;
    } cases[] = {{11, 0, 12130}, {16, 0, -1}, {-1, 0, -1}, {7, 1, 5}, {21, 2, 12160}, {5, 3, 12164}, {0, 4, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSearchTypeAttribute(c.index, c.kind), c.attribute) << c.index << "/" << c.kind;
    EXPECT_EQ(GetSearchTypeName(21, 2), "Zun Number");
    EXPECT_EQ(GetSearchTypeName(22, 2), "");
    // The last value belongs to the unknown kind 4, whose empty table reports 0 and not -1.
    const int highs[] = {15, 10, 21, 5, 0};
    for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(GetSearchTypeHigh(kind), highs[kind]);
    EXPECT_EQ(FindKeywordSearchAttribute("tse"), 5);
    EXPECT_EQ(FindKeywordSearchAttribute("TSE"), -1);
    const struct {
        const char* link;
        int attribute;
    } links[] = {{"", 12101}, {"101", 12101}, {"102", 12102}, {"128", 12128}, {"103", -1}, {"1010", -1}};
    for (const auto& c : links) EXPECT_EQ(GetLinkSearchAttribute(c.link), c.attribute) << c.link;
}

// Derives from TLookupForm so that a search by the base class name could wrongly pick it up if
// subclasses counted.
class TOtherForm : public TLookupForm {
public:
    explicit TOtherForm(TComponent* owner) : TLookupForm(owner, "PatronEditor_3") {}
};

TEST_F(UtilityRoutinesTest, FindsFormsByExactClass) {
    auto* base = Create<TLookupForm>(&Application());
    auto* derived = Create<TOtherForm>(&Application());
    base->Show();
    derived->Show();
    EXPECT_EQ(FindFormByClass("TLookupForm"), base);
    EXPECT_EQ(FindFormByClass("TOtherForm"), derived);
    EXPECT_EQ(FindFormByClass("TNothing"), nullptr);
    // Starts with an entry that must not survive, to show that the search replaces the list's
    // contents.
    std::vector<TForm*> list{derived};
    FindFormsByClass("TLookupForm", list);
    EXPECT_EQ(list, std::vector<TForm*>{base});
    EXPECT_TRUE(IsFormOpen(base));
    EXPECT_FALSE(IsFormOpen(nullptr));
    TComponent::Free(derived);
    // The pointer is dangling here, which is allowed because IsFormOpen only compares it with the
    // existing windows.
    EXPECT_FALSE(IsFormOpen(derived));
}

// Only a shown window that is not closing is open: one closed (hidden), one
// released, one never shown and one kept hidden by its owner all still exist
// but are skipped, and the shown one behind them is found.
TEST_F(UtilityRoutinesTest, LookupsOfOpenWindowsSkipHiddenAndClosingOnes) {
    auto* closed = Create<TLookupForm>(&Application(), "ClosedLookup");
    closed->Show();
    closed->Close();
    auto* released = Create<TLookupForm>(&Application(), "ReleasedLookup");
    released->Show();
    // Makes Close release the form, where the one above is only closed.
    released->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    released->Close();
    auto* kept = Create<TLookupForm>(&Application(), "KeptLookup");
    kept->SetKeptHidden(true);
    kept->Show();
    kept->Hide();
    auto* unshown = Create<TLookupForm>(&Application(), "UnshownLookup");
    EXPECT_EQ(FindFormByClass("TLookupForm"), nullptr);
    // Holds a closed form beforehand, so an empty result proves both the clearing and the
    // skipping.
    std::vector<TForm*> list{closed};
    FindFormsByClass("TLookupForm", list);
    EXPECT_TRUE(list.empty());
    auto* open = Create<TLookupForm>(&Application(), "OpenLookup");
    open->Show();
    EXPECT_EQ(FindFormByClass("TLookupForm"), open);
    FindFormsByClass("TLookupForm", list);
    EXPECT_EQ(list, std::vector<TForm*>{open});
    EXPECT_EQ(Application().OpenForms(), std::vector<TForm*>{open});
    // Existence and being open are separate: these windows are missing from OpenForms() but still
    // listed in Forms().
    for (TForm* form : {closed, kept, unshown}) EXPECT_TRUE(IsFormOpen(form));
    kept->Show();
    // Once shown again, the kept window counts as open and comes before the other one, because the
    // first match in OpenForms() is returned.
    EXPECT_EQ(FindFormByClass("TLookupForm"), kept);
}

TEST_F(UtilityRoutinesTest, ShellOpensOnlySafeTargetsAndReportsTheRest) {
    std::vector<std::string> opened;
    // Stands in for the real opening and records each target that gets through. It reports
    // success, so no error box is due for those.
    SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::string document = fixture.Folder() + "/notes.txt";
    // The file has to exist, since a path is only accepted for an existing document. The temporary
    // stream closes it at the end of this statement.
    std::ofstream(document) << "x";
    // Neither reaches the handler nor shows a box, so the count below is three and not four.
    halvex::ShellOpen("");
    halvex::ShellOpen("https://example.org/help");
    halvex::ShellOpen("mailto:desk@example.org");
    halvex::ShellOpen(document);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://example.org/help");
    for (const char* refused : {"javascript:alert(1)", "/no/such/document.pdf", "rm -rf /"}) {
        // The text comes from the OPACModule row, which is found whether or not a module of that
        // name exists.
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Kan inte öppna.");
        halvex::ShellOpen(refused);
    }
    // The count is unchanged, so none of the refused targets reached the handler.
    EXPECT_EQ(opened.size(), 3u);
    // The handler refers to the local vector, so it must be removed before the test ends.
    SetShellOpenHandler(nullptr);

    // Only the difference is checked, so earlier beeps do not matter.
    int beeps = GetBeepCount();
    DefaultBeep();
    PlayAsteriskSound();
    EXPECT_EQ(GetBeepCount(), beeps + 2);
}

}  // namespace
}  // namespace halvex
