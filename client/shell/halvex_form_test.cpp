/*
 * Exercises a window's setup and its answers to language, font and connection changes on real
 * forms, and tests the height arithmetic on its own. The fixtures prepare global state before a
 * form is created, because creation itself reads it: the language table, the INI file, the cascade
 * position and, for the connection tests, a handler whose current connection is main. TearDown
 * clears the strip provider and the handler again. Small form classes record the hook calls that
 * the tests compare.
 */
#include "client/shell/halvex_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/font_manager.h"
#include "utilities/singleton.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/form_translator.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class TCheckInForm : public THalvexForm {
public:
    explicit TCheckInForm(TComponent* owner) : THalvexForm(owner) {
        // The name ends in _2 while the table rows say CheckInForm, so a text that is found also
        // proves that the number is stripped for the lookup.
        SetName("CheckInForm_2");
        SetCaption("Check In");
        Label = new TLabel(this);
        Label->SetName("BarcodeLabel");
        Label->SetCaption("Barcode:");
        // Runs at the end of AfterConstruction, so the caption it records is already translated.
        OnCreate = [this](TObject*) { CaptionAtCreate = GetCaption(); };
    }
    void LanguageChanged() override {
        ++Changes;
        Status = GetText("", "StatusText", "Caption");
    }
    TLabel* Label;
    std::string CaptionAtCreate;
    std::string Status;
    int Changes = 0;
};

const char* const Rows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tSwedish\n"
    "CheckInForm\tFormCaption\tCaption\t1\tCheck In\tCheck In\tÅterlämning - ignored\n"
    "CheckInForm\tBarcodeLabel\tCaption\t2\tBarcode:\tBarcode:\tStreckkod:\n"
    "CheckInForm\tStatusText\tCaption\t3\tReady\tReady\tKlar\n";

// A program INI file of the test's own, so the user font is the test's.
class TIniFolder {
public:
    TIniFolder() {
        // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/halvex-form-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        // The INI file is a singleton, so the windows created later read their fonts from this
        // folder too.
        TSingleton<THalvexIniFile>::Instance().Open(dir_);
    }
    ~TIniFolder() { std::filesystem::remove_all(dir_); }
    TIniFileFontManager Fonts() { return TIniFileFontManager(TSingleton<THalvexIniFile>::Instance().GetIniFile()); }

private:
    std::string dir_;
};

class HalvexFormTest : public testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        fixture.Load(Rows);
        // The cascade position is a static that outlives a test. With Y = 0 the next
        // default-placed window starts under the strip.
        SetCascadePosition({0, 0});
    }
    void TearDown() override {
        // The provider and the handler are global and would otherwise reach into the next test.
        SetMainStripProvider(nullptr);
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }
    TIniFolder ini;
    testing_support::TLanguageFixture fixture;
};

TEST_F(HalvexFormTest, TranslatedBeforeTheCreationHandlerAndOnEverySwitch) {
    LanguageTable().LanguageName = "Swedish";
    auto* form = Create<TCheckInForm>(&Application());
    // The caption is cut before " -", where the server name goes.
    EXPECT_EQ(form->CaptionAtCreate, "Återlämning");
    EXPECT_EQ(form->Label->GetCaption(), "Streckkod:");
    EXPECT_EQ(form->Status, "Klar");
    EXPECT_EQ(form->Changes, 1);

    form->Show();
    // The switch posts its translate message, so the window changes once the events are processed.
    SwitchLanguage("English");
    testing::ProcessEvents();
    EXPECT_EQ(form->GetCaption(), "Check In");
    EXPECT_EQ(form->Label->GetCaption(), "Barcode:");
    EXPECT_EQ(form->Status, "Ready");
    EXPECT_EQ(form->Changes, 2);
}

TEST_F(HalvexFormTest, MissingTableKeepsDesignTexts) {
    fixture.LoadRaw("not a database");
    ASSERT_FALSE(LanguageTable().HasTable());
    LanguageTable().LanguageName = "Swedish";
    auto* form = Create<TCheckInForm>(&Application());
    EXPECT_EQ(form->GetCaption(), "Check In");
    EXPECT_EQ(form->Label->GetCaption(), "Barcode:");
    // The caption and the label have design texts to keep; GetText has none to fall back on and
    // returns an empty string.
    EXPECT_EQ(form->Status, "");
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Some rows traced: 800 x 700 allows -11 * 1024 / 800 = -14 by width and -11 * 768 / 700 = -12 by
// height, so -12 wins. With design -12 at 800 x 600 both bounds are -15.36, cut to -15. In the
// last row 512 * 20 / 10 is just 1024, which does not exceed the screen, so the user's -20 stands.
TEST(FitUserFontHeightTest, FitsTheScreenButNeverShrinksBelowTheDesign) {
    struct Case {
        int design, user, width, height, screenWidth, screenHeight, expected;
    } cases[] = {
        // Fits: the user's height unchanged, also below the design height.
        {-11, -13, 400, 300, 1024, 768, -13},
        {-11, -9, 400, 300, 1024, 768, -9},
        // Too wide: the truncated height of the width, -11 * 1024 / 900.
        {-11, -16, 900, 300, 1024, 768, -12},
        // Too tall: the height's bound is the smaller one, -11 * 768 / 700.
        {-11, -16, 800, 700, 1024, 768, -12},
        // Both bounds alike: the width's is taken.
        {-12, -20, 800, 600, 1024, 768, -15},
        // A window already as big as the screen keeps its design height.
        {-11, -16, 1024, 768, 1024, 768, -11},
        // Exactly filling the screen still fits.
        {-10, -20, 512, 384, 1024, 768, -20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitUserFontHeight(c.design, c.user, c.width, c.height, c.screenWidth, c.screenHeight), c.expected)
            << c.design << " " << c.user << " " << c.width << "x" << c.height;
}

// Counts the hooks and, with unsaved set, refuses to close like a window whose user keeps their
// work.
class TPlainForm : public THalvexForm {
public:
    explicit TPlainForm(TComponent* owner, TPosition position = TPosition::poDefault, bool unsaved = false)
        : THalvexForm(owner) {
        SetUniqueName("PlainForm");
        SetCaption("Patron Information");
        SetPosition(position);
        SetBounds(0, 0, 300, 200);
        if (unsaved)
            OnCloseQuery = [this](TObject*, bool& canClose) {
                ++Asked;
                canClose = false;
            };
    }
    void ConnectionChanged() override { ++ConnectionChanges; }
    void PermissionsApplied() override { ++PermissionRuns; }
    void Broadcast(TConnection* connection, const std::string& notice, bool flag) override {
        Notices.push_back(notice + (flag ? " saved" : " deleted"));
        (void)connection;
    }
    int Asked = 0;
    int ConnectionChanges = 0;
    int PermissionRuns = 0;
    std::vector<std::string> Notices;
};

// Meets both conditions of the hand-out in ApplyUserFont: the window owns it as a component, and
// dynamic_cast finds it to be an IUserFontTarget.
class TCellLike : public TComponent, public IUserFontTarget {
public:
    explicit TCellLike(TComponent* owner) : TComponent(owner) {}
    void SetUserFont(const TFont& font) override { Font = font; }
    TFont Font;
};

class TGridForm : public THalvexForm {
public:
    explicit TGridForm(TComponent* owner) : THalvexForm(owner) {
        Cell = new TCellLike(this);   // the first component the window owns
        SetUniqueName("GridForm");
    }
    TCellLike* Cell;
};

TEST_F(HalvexFormTest, TakesTheUserFontAndHandsItToCells) {
    TIniFileFontManager fonts = ini.Fonts();
    fonts.SetFontName("DejaVu Sans");
    fonts.SetFontSize(11);
    fonts.SetFontBold(true);
    auto* form = Create<TGridForm>(&Application());
    EXPECT_EQ(form->GetFont().Size, 11);
    EXPECT_TRUE(form->GetFont().Style.Bold);
    EXPECT_EQ(form->Cell->Font.Size, 11);
    EXPECT_TRUE(form->Cell->Font.Style.Bold);
    // Values scale from the design height to the user's.
    ASSERT_GT(form->GetDesignFontHeight(), 0);
    // At the design height itself the scaling cancels out: d * h / d is h exactly, with no
    // rounding to allow for.
    EXPECT_EQ(form->ScaleValue(form->GetDesignFontHeight()), std::abs(form->GetFont().Height));
}

TEST_F(HalvexFormTest, DefaultPlacedWindowsCascadeUnderTheMainStrip) {
    int screenWidth = Screen().GetWidth();
    int screenHeight = Screen().GetHeight();
    // The strip's bottom, 60, becomes the first window's top. Default placements then step the
    // shared position by 26: (0, 60), (26, 86), next (52, 112).
    SetMainStripProvider([=] { return Bounds(0, 0, screenWidth, 60); });
    auto* first = Create<TPlainForm>(&Application());
    auto* second = Create<TPlainForm>(&Application());
    auto* designed = Create<TPlainForm>(&Application(), TPosition::poDesigned);
    EXPECT_EQ(first->GetLeft(), 0);
    EXPECT_EQ(first->GetTop(), 60);
    EXPECT_EQ(second->GetLeft(), first->GetLeft() + 26);
    EXPECT_EQ(second->GetTop(), first->GetTop() + 26);
    // Still two steps of 26 after three windows, so the one with a designed position took no
    // cascade step.
    EXPECT_EQ(GetCascadePosition().X, 52);
    (void)designed;

    // The next window would leave the screen: back under the strip.
    SetCascadePosition({screenWidth - 100, screenHeight - 100});
    auto* restarted = Create<TPlainForm>(&Application());
    EXPECT_EQ(restarted->GetLeft(), 0);
    EXPECT_EQ(restarted->GetTop(), 60);
}

class HalvexFormConnectionTest : public HalvexFormTest {
protected:
    void SetUp() override {
        HalvexFormTest::SetUp();
        handler = std::make_unique<TConnectionHandler>();
        // The handler must be installed and its current connection set before a test creates a
        // window, which asks for both in AfterConstruction.
        SetConnectionHandler(handler.get());
        TConnectionSettings settings;
        settings.Name = "Main";
        settings.Info = "Main Library";
        settings.Address = "127.0.0.1";
        main = handler->AddConnection(settings, false);
        settings.Name = "Branch";
        settings.Info = "Branch Library";
        branch = handler->AddConnection(settings, false);
        handler->SetCurrentConnection(main);
    }
    void TearDown() override {
        // The windows hold plain pointers to connections, so they are freed first; the global
        // pointer is cleared before the handler it names is destroyed.
        Application().FreeComponents();
        SetConnectionHandler(nullptr);
        handler.reset();
        HalvexFormTest::TearDown();
    }
    std::unique_ptr<TConnectionHandler> handler;
    TConnection* main = nullptr;
    TConnection* branch = nullptr;
};

TEST_F(HalvexFormConnectionTest, BindsToTheCurrentConnectionWithTheServerInTheCaption) {
    int windowEvents = 0;
    handler->OnWindowConnectionChanged = [&](TConnectionHandler*) { ++windowEvents; };
    auto* form = Create<TPlainForm>(&Application());
    EXPECT_EQ(form->GetConnection(), main);
    EXPECT_EQ(form->GetCaption(), "Patron Information - Main Library");
    EXPECT_EQ(form->ConnectionChanges, 1);
    EXPECT_EQ(form->PermissionRuns, 1);
    EXPECT_EQ(windowEvents, 1);

    // Rebinding renews the suffix instead of adding one.
    form->SetConnection(branch);
    EXPECT_EQ(form->GetCaption(), "Patron Information - Branch Library");
    form->SetConnection(branch);
    // Two changes, main and then branch: the repeated branch returned at once.
    EXPECT_EQ(form->ConnectionChanges, 2);
    form->SetConnection(nullptr);
    EXPECT_EQ(form->GetCaption(), "Patron Information");

    // Without a connection the applicator does not run, nor its hook.
    form->ApplyPermissions();
    // One run for main and one for branch; neither the unbinding nor the direct call added to
    // them.
    EXPECT_EQ(form->PermissionRuns, 2);
    EXPECT_FALSE(form->IsPermissionDenied("circulation.checkout"));
}

TEST_F(HalvexFormConnectionTest, ConnectionLossReleasesWindowsButKeepsUnsavedWork) {
    auto* plain = Create<TPlainForm>(&Application());
    auto* unsaved = Create<TPlainForm>(&Application(), TPosition::poDefault, true);
    auto* other = Create<TPlainForm>(&Application());
    // Created bound to main like the others, then moved, so the loss of main must pass it by.
    other->SetConnection(branch);
    plain->Show();
    unsaved->Show();
    other->Show();

    RouteAPINotice(main, std::make_unique<TXarCloseError>("The server has closed the connection.", main));
    // Released but not yet deleted, so plain can still be asked. After ProcessEvents it is gone,
    // and the later check hands IsFormOpen just the pointer.
    EXPECT_TRUE(plain->IsReleased());
    EXPECT_FALSE(other->IsReleased());
    EXPECT_EQ(other->GetConnection(), branch);
    // The window with unsaved work was asked, said no, and stays unbound.
    EXPECT_FALSE(unsaved->IsReleased());
    EXPECT_EQ(unsaved->Asked, 1);
    EXPECT_EQ(unsaved->GetConnection(), nullptr);
    EXPECT_EQ(unsaved->GetCaption(), "Patron Information");
    ProcessEvents();
    EXPECT_FALSE(IsFormOpen(plain));
    EXPECT_TRUE(IsFormOpen(unsaved));
}

TEST_F(HalvexFormConnectionTest, DestroyingTheConnectionReachesWindowsThroughTheNoticeHandler) {
    auto* plain = Create<TPlainForm>(&Application());
    // Freeing the connection sends a destroy notice; through this handler it takes the same path
    // as a close by the server.
    main->OnNotice = RouteAPINotice;
    handler->FreeConnection(main);
    // No events were processed since the release, so the window still exists and can be read.
    EXPECT_TRUE(plain->IsReleased());
    EXPECT_EQ(plain->GetConnection(), nullptr);
}

TEST_F(HalvexFormConnectionTest, NoticesThatAreNoErrorsAreReported) {
    // Set up before the call, because the box needs its answer while the call runs.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "API message TXarConnect has no recipient.  It is recommended that you shut down all "
                              "connections and restart the client.");
    RouteAPINotice(main, std::make_unique<TXarConnect>());

    auto* form = Create<TPlainForm>(&Application());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "API message TXarConnect is of unknown type.  It is recommended that you shut down all "
                              "connections and restart the client.");
    // Dispatching borrows the message, so a local object will do, unlike RouteAPINotice, which
    // takes ownership.
    TXarConnect connect;
    form->DispatchAPIMessage(nullptr, connect);
    // An error dispatched by one window reaches every window.
    TXarError error("Socket Error # 10054", main);
    form->DispatchAPIMessage(nullptr, error);
    EXPECT_TRUE(form->IsReleased());
}

TEST_F(HalvexFormConnectionTest, BroadcastReachesEveryOpenWindow) {
    auto* first = Create<TPlainForm>(&Application());
    auto* second = Create<TPlainForm>(&Application());
    // Neither window was shown; being open is enough to be reached.
    BroadcastToForms(main, "101 101", false);
    BroadcastToForms(main, "7 105", true);
    // The flag shows in the last word: false is recorded as deleted, true as saved.
    EXPECT_EQ(first->Notices, (std::vector<std::string>{"101 101 deleted", "7 105 saved"}));
    EXPECT_EQ(second->Notices, first->Notices);
}

}  // namespace
}  // namespace halvex
