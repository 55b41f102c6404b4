// The small pieces of the shell: hyperlink options, the connection's MARC
// format, closing all windows, the file-reading dialog and the browse filter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "client/shell/browse_filter.h"
#include "client/shell/connection_configuration.h"
#include "client/shell/hyperlink_color_form.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/shell/read_file_dlg.h"
#include "client/shell/window_manager.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// A settings store of the test's own.
class ShellUtilitiesTest : public testing::TUiTest {
protected:
    // Points HALVEX_CONFIG_DIR at a fresh temporary directory, so settings written by a test stay
    // out of the user's own and each test starts with none stored.
    void SetUp() override {
        TUiTest::SetUp();
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/halvex-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const char* old = std::getenv("HALVEX_CONFIG_DIR");
        // Copies the old value, because setenv may invalidate the pointer from getenv. The
        // optional keeps a variable that was unset apart from one set to an empty string.
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
    }
    // The UI is torn down first, while the temporary settings are still in place; then the
    // variable is restored and the directory deleted.
    void TearDown() override {
        TUiTest::TearDown();
        if (saved_) setenv("HALVEX_CONFIG_DIR", saved_->c_str(), 1);
        else unsetenv("HALVEX_CONFIG_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
    std::optional<std::string> saved_;
};

TEST_F(ShellUtilitiesTest, HyperlinkOptionsShowAndStoreTheColour) {
    // Colours are stored as integers with red in the lowest byte, then green, then blue. So 255 is
    // pure red, 128 is maroon, 8421376 (hex 808000) is teal with green and blue at 128, and
    // 16711680 (hex FF0000) is pure blue.
    struct Case {
        std::int32_t stored;
        const char* checked;   // nullptr: no button
        const char* choose;    // nullptr: OK without choosing
        std::int32_t written;
    } cases[] = {
        {255, "RedRadioButton", nullptr, 255},
        {8421376, "TealRadioButton", "MaroonRadioButton", 128},
        // Black has no button: none is checked and OK stores blue.
        {0, nullptr, nullptr, 16711680},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends this settings object before the form is created, so the form
            // starts from values already written.
            TControlRegistryInterface settings;
            settings.WriteInteger("HyperlinkColor", c.stored);
            settings.WriteBool("HyperlinkUnderline", false);
        }
        auto* form = Create<THyperlinkColorForm>(&Application());
        EXPECT_EQ(form->GetCaption(), "Hyperlink Options");
        // The responder has to be set up before ShowModal, which does not return until the dialog
        // is closed by the clicks in here.
        Responder().ExpectForm("THyperlinkColorForm", [&](TForm& shown) {
            for (const char* name : {"MaroonRadioButton", "GreenRadioButton", "OliveRadioButton", "NavyRadioButton",
                                     "PurpleRadioButton", "TealRadioButton", "RedRadioButton", "LimeRadioButton",
                                     "YellowRadioButton", "BlueRadioButton", "FuchsiaRadioButton", "AquaRadioButton"}) {
                auto* button = dynamic_cast<TRadioButton*>(shown.FindComponent(name));
                ASSERT_NE(button, nullptr) << name;
                // The null test comes first, as building a std::string from a null pointer is
                // undefined. With no expected button the right side is false for all twelve names.
                EXPECT_EQ(button->GetChecked(), c.checked && std::string(c.checked) == name) << name;
            }
            auto* underline = dynamic_cast<TCheckBox*>(shown.FindComponent("UnderlineCheckBox"));
            EXPECT_FALSE(underline->GetChecked());
            // Underline was stored as false, so one click turns it on, and the check after the
            // dialog expects true.
            Click(underline);
            if (c.choose) Click(dynamic_cast<TControl*>(shown.FindComponent(c.choose)));
            Click(dynamic_cast<TControl*>(shown.FindComponent("OKButton")));
        });
        EXPECT_EQ(form->ShowModal(), mrOk);
        TComponent::Free(form);
        TControlRegistryInterface settings;
        // The default of -1 equals none of the expected colours, so a value that was never written
        // shows up as a failure.
        EXPECT_EQ(settings.ReadInteger("HyperlinkColor", -1), c.written) << c.stored;
        EXPECT_TRUE(settings.ReadBool("HyperlinkUnderline", false));
    }
}

TEST_F(ShellUtilitiesTest, HyperlinkOptionsCancelWritesNothing) {
    auto* form = Create<THyperlinkColorForm>(&Application());
    Responder().ExpectForm("THyperlinkColorForm", [](TForm& shown) {
        Click(dynamic_cast<TControl*>(shown.FindComponent("RedRadioButton")));
        Click(dynamic_cast<TControl*>(shown.FindComponent("CancelButton")));
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // The directory is new for this test, so getting the default back proves that Cancel stored
    // nothing, even though a colour had been chosen.
    EXPECT_EQ(TControlRegistryInterface().ReadInteger("HyperlinkColor", -1), -1);
}

// Stands in for a server connection and answers from a map. A number not in the map returns false
// and leaves the caller's value untouched.
class TFlagConnection : public IMARCFlagConnection {
public:
    std::map<int, std::string> Parameters;
    bool GetConfigurationParameter(int number, std::string& value) override {
        auto it = Parameters.find(number);
        if (it == Parameters.end()) return false;
        value = it->second;
        return true;
    }
    std::string GetPreferredRecordSyntax() override { return "1.2.840.10003.5.10"; }
};

// Parameter 48 carries the flag and 49 the sub-flag. With flag 1 the sub-flag decides the
// authority format: 0 gives MARC21 and 7 gives UNIMARC. The pairs 0/8 and 9/0 are expected to end
// up as plain MARC 21.
TEST_F(ShellUtilitiesTest, ConnectionConfigurationStoresTheServersMARCFormat) {
    struct Case {
        const char* flag;
        const char* subFlag;
        const char* format;
    } cases[] = {
        {"0", "6", "MARC 21 (ISSN Version)"},
        {"5", "0", "CATMARC"},
        {"1", "0", "UNIMARC (w/MARC21 Auth)"},
        {"1", "7", "UNIMARC (w/UNIMARC Auth)"},
        {"0", "8", "MARC 21"},
        {"9", "0", "MARC 21"},
    };
    for (const Case& c : cases) {
        // Resets the stored name on each pass. Otherwise the last case could pass on the MARC 21
        // left by the one before it.
        TCatalogingRegistryInterface().SetBibliographicMARCFormatName("none");
        auto connection = std::make_shared<TFlagConnection>();
        connection->Parameters = {{48, c.flag}, {49, c.subFlag}};
        TConnectionConfiguration(connection).Apply();
        EXPECT_EQ(TCatalogingRegistryInterface().GetBibliographicMARCFormatName(), c.format) << c.flag << c.subFlag;
    }
    // Without a connection nothing is stored.
    TCatalogingRegistryInterface().SetBibliographicMARCFormatName("kept");
    // The cast gives the null a definite pointer type, since the class is also constructed from a
    // shared_ptr above.
    TConnectionConfiguration(static_cast<TConnection*>(nullptr)).Apply();
    EXPECT_EQ(TCatalogingRegistryInterface().GetBibliographicMARCFormatName(), "kept");
}

// Refuses every close query, so it shows what happens to a window that will not go.
class TStubbornForm : public THalvexForm {
public:
    explicit TStubbornForm(TComponent* owner) : THalvexForm(owner) {
        SetUniqueName("StubbornForm");
        OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    }
};

// Asks to be freed when closed, so a successful close can be seen by the form no longer being
// open.
class TFreedOnClose : public THalvexForm {
public:
    explicit TFreedOnClose(TComponent* owner) : THalvexForm(owner) {
        SetUniqueName("FreedOnClose");
        OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    }
};

// Behaves just like its base and differs only in its dynamic type, which is what the
// message-window test needs.
class TDerivedMsgDispForm : public TMsgDispForm {
public:
    using TMsgDispForm::TMsgDispForm;
};

TEST_F(ShellUtilitiesTest, CloseAllWindowsLeavesTheMainWindowAndARefusingOne) {
    auto* main = Create<TFreedOnClose>(&Application());
    // The main form is of the class that frees itself on closing, so its survival can only come
    // from being skipped, not from refusing.
    Application().SetMainForm(main);
    auto* stubborn = Create<TStubbornForm>(&Application());
    auto* freed = Create<TFreedOnClose>(&Application());
    auto* messages = Create<TMsgDispForm>(&Application());
    for (TForm* form : std::vector<TForm*>{main, stubborn, freed, messages}) form->Show();

    TWindowManager::CloseAllWindows();
    ProcessEvents();
    EXPECT_TRUE(IsFormOpen(main));
    EXPECT_TRUE(main->GetVisible());
    EXPECT_TRUE(IsFormOpen(stubborn));
    EXPECT_TRUE(stubborn->GetVisible());
    EXPECT_FALSE(IsFormOpen(freed));
    EXPECT_FALSE(IsFormOpen(messages));
    // Takes the test's form out of the application again, so that it is not left as the main form
    // for later tests.
    Application().SetMainForm(nullptr);
}

// Covers a shown window marked to be kept and one never shown; both must be freed. The derived
// form must survive, so the match is on the exact class and a plain dynamic_cast would be too
// wide.
TEST_F(ShellUtilitiesTest, CloseAllMessageWindowsFreesOnlyThatClass) {
    auto* kept = Create<TMsgDispForm>(&Application());
    kept->KeepOnClose();
    auto* hidden = Create<TMsgDispForm>(&Application());
    auto* derived = Create<TDerivedMsgDispForm>(&Application());
    auto* other = Create<TStubbornForm>(&Application());
    kept->Show();
    TWindowManager::CloseAllMessageWindows();
    // No ProcessEvents comes before these checks, so the windows must already be gone when the
    // call returns.
    EXPECT_FALSE(IsFormOpen(kept));
    EXPECT_FALSE(IsFormOpen(hidden));
    EXPECT_TRUE(IsFormOpen(derived));
    EXPECT_TRUE(IsFormOpen(other));
}

TEST_F(ShellUtilitiesTest, ReadFileDialogCountsAndCancels) {
    auto* dialog = Create<TReadFileDlg>(&Application());
    EXPECT_EQ(dialog->GetCaption(), "Reading...");
    EXPECT_EQ(dialog->RecordCountLabel->GetCaption(), "0");
    EXPECT_FALSE(dialog->GetCancelled());
    dialog->Show();
    dialog->SetRecordCount(120);
    EXPECT_EQ(dialog->RecordCountLabel->GetCaption(), "120");
    // The dialog was opened with Show and not ShowModal, so this checks the mark set by the click
    // handler and not a modal result.
    Click(dialog->CancelBtn);
    EXPECT_TRUE(dialog->GetCancelled());
}

// Needs no fixture, as it touches neither windows nor settings. The filter is one object for the
// process, so the last value set here remains after the test.
TEST(BrowseFilterTest, OneValueForTheWholeRun) {
    TBrowseFilter& filter = TBrowseFilter::Instance();
    EXPECT_EQ(&filter, &TSingleton<TBrowseFilter>::Instance());
    struct Case {
        std::int32_t value;
    } cases[] = {{TBrowseFilter::ProvisionalAuthorities}, {TBrowseFilter::PermanentAuthorities},
                 {TBrowseFilter::AllHeadings}};
    EXPECT_EQ(TBrowseFilter::ProvisionalAuthorities, 2);
    EXPECT_EQ(TBrowseFilter::PermanentAuthorities, 1);
    for (const Case& c : cases) {
        filter.SetFilter(c.value);
        // Reads through a fresh Instance call, not the reference used for writing, to show that
        // both reach the same stored value.
        EXPECT_EQ(TBrowseFilter::Instance().GetFilter(), c.value);
    }
}

}  // namespace
}  // namespace halvex
