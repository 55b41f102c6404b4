#pragma once
// Road tests: the real programs as scripts/run.sh starts them, driven as a
// user drives them. The stand-in server runs with its demo on a fresh data
// folder and a free port; the real client runs with a new user's
// configuration folder whose HALVEX.INI names that port in its entry
// "Library server on this computer". Keys go through the X server (XTest) to
// whichever window has the focus; what the client shows is read from the X
// server (window titles) and from the client itself through its read-only
// test observation (HALVEX_TEST_OBSERVE, platform/ui): captions, the focused
// control and the texts of every visible control. What the server stored is
// read from its SQLite file (read-only) or asked over Z39.50.
//
//   TRoad road(RoadPrograms());
//   ASSERT_TRUE(road.Start()) << road.Why();
//   ASSERT_TRUE(road.WaitForWindow("Connect to Server")) << road.Why();
//   road.Keys("Return");
//   ...
//   EXPECT_TRUE(road.ErrorWindows().empty());
//
// Run under run_on_xvfb.sh (cmake halvex_xvfb_test): the client gets the
// test's own X server. Every wait is a cap, never a delay.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace halvex::test_support {

struct TRoadPrograms {
    std::string Server;      // halvex-server
    std::string Client;      // halvex
    std::string Source;      // the checkout (data/HALVEX.INI, server/demo)
    std::string SharedData;  // the shared test data (its marc/ is the demo catalogue)
    // An installed copy's folders in place of the checkout's: the server's
    // demo configuration (passed as --config) and the client's data folder
    // (its HALVEX.INI); empty for the checkout's server/demo and data.
    std::string ServerConfig;
    std::string ClientData;
};

struct TShownText {
    std::string Kind;     // label, button, check, edit, memo, combo, tab, current-tab, header, item, current-item,
                          // menu, current-menu, disabled-menu, painted
    std::string Control;  // the control's name ("" when it has none)
    std::string Text;
};

// Where something is on the screen: a control by its name, a label or a
// menu bar entry also by its text.
struct TShownPlace {
    std::string Control;
    std::string Text;
    int X = 0, Y = 0, Width = 0, Height = 0;

    bool Holds(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

struct TShownWindow {
    std::string Caption;
    bool Active = false;
    bool Modal = false;
    std::string Focus;  // the focused control's name, in the active window
    std::vector<TShownText> Texts;
    TShownPlace Frame;  // the window itself
    std::vector<TShownPlace> Places;
    std::vector<std::string> Disabled;  // the named controls that take no input
    // The program answered from inside an exchange with its server (the same
    // for every window of one answer): a key sent now is handled there.
    bool Busy = false;

    // The place of the control (any text when `text` is empty), or of the
    // label or menu entry whose text starts with `text` when `control` is
    // empty; nullptr when it is not shown.
    const TShownPlace* PlaceOf(const std::string& control, const std::string& text = "") const;
    // Some text of the window contains `part`.
    bool Shows(const std::string& part) const;
    // The texts of one control, or of one kind when `kind` is given.
    std::vector<std::string> TextsOf(const std::string& control, const std::string& kind = "") const;
    // The named control is shown but takes no input.
    bool IsDisabled(const std::string& control) const;
    // Everything, one text a line (for failure messages).
    std::string Dump() const;
};

// A window the client still has, shown or hidden (released ones left out).
struct TLiveForm {
    std::string Class;
    std::string Caption;
    bool Visible = false;
    // Kept hidden on purpose by its owner, to be shown again.
    bool Kept = false;
    // Owned by the application: nothing frees it but its own closing.
    bool OwnedByApplication = false;
    // Shown once and hidden since (one never shown is not closed).
    bool Closed = false;
    // The application's main window.
    bool Main = false;
};

constexpr int kRoadWaitMs = 60000;

class TRoad {
public:
    explicit TRoad(TRoadPrograms programs);
    ~TRoad();  // ends the client, then the server; removes the folders
    TRoad(const TRoad&) = delete;
    TRoad& operator=(const TRoad&) = delete;

    // The server, then the client. False with Why() when either cannot start
    // (no X display, the server not listening).
    bool Start();
    bool StartServer();
    bool StartClient();
    // The server ended at once, as by a crash or a power cut (SIGKILL).
    bool KillServer();
    // The server started again on the same data folder and port (once
    // killed). False with Why() when it does not listen again.
    bool RestartServer();
    // Options the next StartServer passes to halvex-server after its own.
    std::vector<std::string> ServerOptions;
    // False: the next StartServer names no saved-list file nor port, as the
    // README's demo start does.
    bool SavedListsOption = true;
    // Server entries the next StartClient adds to the new user's HALVEX.INI
    // after "Library server on this computer": each the lines of its section
    // (Name=..., Info=..., Address=...), the section header left out.
    std::vector<std::string> ExtraServerEntries;
    // A program that needs no server (Tarvik), in place of the client: the
    // road's home folder, the test's X display and observation, and the
    // environment given on top. False with Why() when it cannot start.
    bool StartProgram(const std::string& program,
                      const std::vector<std::pair<std::string, std::string>>& environment = {});
    // The road's own folder, for a program's files.
    const std::string& Folder() const { return root_; }
    // Why the last step failed.
    const std::string& Why() const { return why_; }

    int Port() const { return port_; }
    const std::string& ServerData() const { return serverData_; }
    const std::string& ConfigFolder() const { return config_; }
    // The server's SQLite catalogue (read it read-only).
    std::string ServerDatabase() const;
    std::string ServerLog() const;
    std::string ClientLog() const;

    // ---- keys (to the window with the focus, through the X server)
    // X key names with "+"-joined modifiers, several separated by blanks:
    // "Return", "alt+c", "shift+Tab", "F12", "ctrl+s".
    void Keys(const std::string& chords);
    // Text typed key by key.
    void Type(const std::string& text);

    // ---- the mouse (through the X server), the left button
    // A click on the centre of a place.
    void Click(const TShownPlace& at);
    // Pressed on the centre of `from`, moved in steps to the point and let
    // go there, as a hand drags.
    void Drag(const TShownPlace& from, int toX, int toY);

    // ---- what the window system says
    std::string FocusedTitle();
    // The captions of the mapped top-level windows.
    std::vector<std::string> TopLevelTitles();
    // Waits until the window with the focus has a title starting with `title`.
    bool WaitForWindow(const std::string& title, int timeoutMs = kRoadWaitMs);

    // ---- what the client says it shows (empty when it does not answer)
    std::vector<TShownWindow> Windows();
    std::optional<TShownWindow> ActiveWindow();
    // Waits until the active window's caption starts with `caption` and it
    // shows `text` ("" for any).
    bool WaitForShown(const std::string& caption, const std::string& text = "", int timeoutMs = kRoadWaitMs);
    // Waits until `condition` on the shown windows holds.
    bool WaitUntil(const std::function<bool(const std::vector<TShownWindow>&)>& condition,
                   int timeoutMs = kRoadWaitMs);
    // Error windows: captions "Error", "Exception" boxes, "Please report this error".
    std::vector<std::string> ErrorWindows();
    // Every window the client still has, shown or hidden.
    std::vector<TLiveForm> LiveForms();
    // Runs as every road ends, while its client still runs (road_support.h
    // installs the check of the windows left alive).
    static void SetEndCheck(std::function<void(TRoad&)> check);

    // The client still runs; its exit code once it ended (-1 before).
    bool ClientRunning();
    // The client's process id (-1 before it started).
    pid_t ClientPid() const { return client_; }
    bool WaitForClientExit(int timeoutMs = kRoadWaitMs);
    int ClientExitCode() const { return clientExit_; }

private:
    // The client's observation answer ("" when it does not answer).
    std::string Observe();
    void StopClient();
    void StopServer();
    bool Fail(const std::string& why);
    // The demo's database copied into the road's server folder.
    bool CopyDemoDatabase(const std::vector<std::string>& serverArgs);
    // halvex-server's arguments for a start on that port (0: a free one).
    std::vector<std::string> ServerArguments(int port) const;

    TRoadPrograms programs_;
    std::string root_;
    std::string serverData_;
    std::string config_;
    std::string home_;
    std::string socket_;
    int port_ = 0;
    pid_t server_ = -1;
    pid_t client_ = -1;
    int clientExit_ = -1;
    std::string why_;
    struct X;
    X* x_ = nullptr;
};

// Parses the client's observation answer (exposed for its own test).
std::vector<TShownWindow> ParseShownWindows(const std::string& answer);
std::vector<TLiveForm> ParseLiveForms(const std::string& answer);

}  // namespace halvex::test_support
