/*
 * Runs a server and a graphical client as child processes under one temporary folder and drives
 * the client as a user would: XTest sends keys and mouse events, and a Unix socket gives back a
 * tab-separated account of its windows. StartServer comes before StartClient, which writes the
 * port found into the client's settings. Asking for the windows after input also makes the client
 * catch up. Waits poll against a steady-clock deadline. The demo database is loaded once into a
 * shared folder under a file lock, and roads copy it from there.
 */
#include "utilities/testing/road.h"

#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include "utilities/testing/demo_copies.h"
#include "utilities/utf8.h"

// Xlib last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace halvex::test_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A file that cannot be opened reads as empty, so the loops that watch a log may ask before it
// exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empty parts are dropped, so doubled spaces between chords do no harm. The plus key cannot be
// written as a sign for the same reason: "ctrl++" leaves only "ctrl", while the name "ctrl+plus"
// works.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Turns backslash-t into a tab and backslash-n into a line feed; after a backslash any other
// character stands for itself, so a doubled one gives one. A lone backslash at the very end is
// kept.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Fields of one line, split at tabs (the texts carry theirs escaped).
std::vector<std::string> Fields(const std::string& line) {
    // The line is cut before the fields are unescaped, so an escaped tab inside a text does not
    // part it. Empty fields are kept to hold the positions, and an empty line still gives one
    // empty field, which is why the parsers can read f[0] without a check.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(Unescaped(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Starts args[0], a path that is not looked up on PATH, with exactly the environment given. The
// log is emptied first and takes both streams: standard output must be opened before standard
// error is made a copy of it. Returns -1 when the start fails; otherwise the caller owns the child
// and has to reap it, by Stop or waitpid.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> argStore = args;
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = environment;
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// The environment with some variables replaced.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::string> out;
    // Names are compared whole, up to the first '=', so replacing HOME leaves an entry named
    // HOMEPAGE alone. With no values the environment passes through as it is, which is how the
    // server gets it.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [n, v] : values)
            if (n == name) replaced = true;
        if (!replaced) out.push_back(entry);
    }
    for (const auto& [n, v] : values) out.push_back(n + "=" + v);
    return out;
}

// Ends a child and reaps it: SIGTERM first, then SIGKILL if it is still there after ten seconds. A
// child that has already ended is only reaped, by the first waitpid. The exit code is written for
// a normal exit alone, so after a death by signal the caller's own value stands. Setting pid to -1
// makes a second call do nothing.
void Stop(pid_t& pid, int* exitCode = nullptr) {
    if (pid <= 0) return;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > until) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (exitCode && WIFEXITED(status)) *exitCode = WEXITSTATUS(status);
    pid = -1;
}

}  // namespace

// ---- what the client shows

bool TShownWindow::Shows(const std::string& part) const {
    if (Caption.find(part) != std::string::npos) return true;
    for (const auto& t : Texts)
        if (t.Text.find(part) != std::string::npos) return true;
    return false;
}

// An empty kind takes the control's texts of all kinds; they come in the order the client reported
// them.
std::vector<std::string> TShownWindow::TextsOf(const std::string& control, const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& t : Texts)
        if (t.Control == control && (kind.empty() || t.Kind == kind)) out.push_back(t.Text);
    return out;
}

bool TShownWindow::IsDisabled(const std::string& control) const {
    return std::find(Disabled.begin(), Disabled.end(), control) != Disabled.end();
}

// A control name, when given, must match in full, and a text then narrows it by prefix. Without a
// control the text prefix alone decides, and with both empty nothing is found. The first match
// wins. The pointer leads into Places, so it lasts no longer than the window object: keep the list
// from Windows() alive while using it.
const TShownPlace* TShownWindow::PlaceOf(const std::string& control, const std::string& text) const {
    for (const auto& p : Places) {
        if (!control.empty() && p.Control == control && (text.empty() || p.Text.rfind(text, 0) == 0)) return &p;
        if (control.empty() && !text.empty() && p.Text.rfind(text, 0) == 0) return &p;
    }
    return nullptr;
}

std::string TShownWindow::Dump() const {
    std::string out = "window \"" + Caption + "\"" + (Active ? " active" : "") + (Modal ? " modal" : "") +
                      (Focus.empty() ? "" : " focus " + Focus) + "\n";
    for (const auto& t : Texts) out += "  " + t.Kind + " " + t.Control + ": " + t.Text + "\n";
    for (const auto& control : Disabled) out += "  disabled " + control + "\n";
    return out;
}

// A window line opens a record, and the lines after it fill that record until the next window
// line. "window", "1", "0", "Main" parted by tabs gives an active window, not modal, with the
// caption Main. Unknown lines and detail lines with too few fields are passed over.
std::vector<TShownWindow> ParseShownWindows(const std::string& answer) {
    std::vector<TShownWindow> windows;
    std::istringstream in(answer);
    bool busy = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "busy") {
            busy = true;
        } else if (f[0] == "window" && f.size() >= 4) {
            TShownWindow w;
            // The busy line stands for the whole answer, not for one window: it marks the windows
            // listed after it.
            w.Busy = busy;
            w.Active = f[1] == "1";
            w.Modal = f[2] == "1";
            w.Caption = f[3];
            windows.push_back(std::move(w));
        } else if (windows.empty()) {
            // Details that come before the first window have no record to go to, and back() on an
            // empty list would be undefined.
            continue;
        } else if (f[0] == "disabled" && f.size() >= 2) {
            windows.back().Disabled.push_back(f[1]);
        } else if (f[0] == "focus" && f.size() >= 2) {
            windows.back().Focus = f[1];
        } else if (f[0] == "text" && f.size() >= 4) {
            windows.back().Texts.push_back({f[1], f[2], f[3]});
        } else if (f[0] == "frame" && f.size() >= 5) {
            windows.back().Frame = {"", "", std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), std::atoi(f[3].c_str()),
                                    std::atoi(f[4].c_str())};
        } else if (f[0] == "place" && f.size() >= 7) {
            windows.back().Places.push_back({f[1], f[2], std::atoi(f[3].c_str()), std::atoi(f[4].c_str()),
                                             std::atoi(f[5].c_str()), std::atoi(f[6].c_str())});
        }
    }
    return windows;
}

std::vector<TLiveForm> ParseLiveForms(const std::string& answer) {
    std::vector<TLiveForm> forms;
    std::istringstream in(answer);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Fields(line);
        // Seven fields are required and an eighth is optional, its flag false when absent. The
        // seventh field is a string that goes into the record ahead of the flags, so the order
        // here differs from the order on the line.
        if (f[0] != "form" || f.size() < 7) continue;
        forms.push_back({f[1], f[6], f[2] == "1", f[3] == "1", f[4] == "1", f[5] == "1", f.size() > 7 && f[7] == "1"});
    }
    return forms;
}

// ---- the X side

struct TRoad::X {
    // Null until Open() succeeds. The other methods use it unchecked, so their callers go through
    // Open() first.
    Display* display = nullptr;
    // A key code without symbols, looked for when first needed and then used again; 0 while none
    // is known.
    KeyCode scratch = 0;

    // Connects once and afterwards only reports that there is a connection; a failed attempt is
    // made again on the next call. The error handler holds for the whole process, not just for
    // this display.
    bool Open() {
        if (!display) {
            // A window the program closes between the listing and the read of
            // its name is BadWindow; Xlib's own handler would end the test.
            XSetErrorHandler([](Display*, XErrorEvent* error) {
                if (error->error_code != BadWindow) std::fprintf(stderr, "X error %d\n", error->error_code);
                return 0;
            });
            display = XOpenDisplay(nullptr);
        }
        return display != nullptr;
    }
    ~X() {
        if (display) XCloseDisplay(display);
    }

    // Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME; a window with neither
    // gives "". The length 1024 counts units of 32 bits, so up to 4096 bytes of a title are read.
    std::string Name(Window w) {
        Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string name;
        if (XGetWindowProperty(display, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            name.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
            if (!name.empty()) return name;
        }
        char* plain = nullptr;
        if (XFetchName(display, w, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
        return name;
    }

    // The focus may sit on an inner window without a name, so the search climbs from parent to
    // parent until one has a name. It stops below the root, whose own name is no window title. No
    // focus, or focus that follows the pointer, gives "".
    std::string FocusTitle() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        while (focus != 0 && focus != PointerRoot) {
            std::string name = Name(focus);
            if (!name.empty()) return name;
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(display, focus, &root, &parent, &children, &n)) break;
            if (children) XFree(children);
            if (parent == root) break;
            focus = parent;
        }
        return {};
    }

    // Looks only at the direct children of the root window, in stacking order from the bottom up,
    // and leaves out unmapped and nameless ones.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        Window root = DefaultRootWindow(display), parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(display, root, &root, &parent, &children, &n)) return titles;
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a;
            // A window may close after the listing. The call then fails and the window is skipped,
            // which works because the handler set in Open() returns where the default one would
            // exit.
            if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
            std::string name = Name(children[i]);
            if (!name.empty()) titles.push_back(name);
        }
        if (children) XFree(children);
        return titles;
    }

    // Modifiers go down in the order given and come up in reverse, around one press of the key, as
    // a hand would do it. XSync returns once the X server has taken all of these events; whether
    // the client has read them is for the caller to wait for.
    void Press(const std::vector<KeySym>& modifiers, KeyCode code) {
        std::vector<KeyCode> mods;
        for (KeySym m : modifiers) mods.push_back(XKeysymToKeycode(display, m));
        for (KeyCode m : mods) XTestFakeKeyEvent(display, m, True, 0);
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
        for (auto it = mods.rbegin(); it != mods.rend(); ++it) XTestFakeKeyEvent(display, *it, False, 0);
        XSync(display, False);
    }

    void PressSym(KeySym sym, std::vector<KeySym> modifiers) {
        KeyCode code = XKeysymToKeycode(display, sym);
        if (!code) {
            // A character the keyboard map lacks: bound to a free key code for one press.
            if (!scratch) {
                int minCode = 0, maxCode = 0, per = 0;
                XDisplayKeycodes(display, &minCode, &maxCode);
                KeySym* map = XGetKeyboardMapping(display, minCode, maxCode - minCode + 1, &per);
                // Goes from the highest code down to the first one with no symbol at all. The map
                // holds `per` symbols for each code, so code c starts at (c - minCode) * per: with
                // minCode 8 and 7 symbols each, code 10 starts at 14.
                for (int c = maxCode; c >= minCode && !scratch; --c) {
                    bool empty = true;
                    for (int i = 0; i < per; ++i)
                        if (map[(c - minCode) * per + i] != NoSymbol) empty = false;
                    if (empty) scratch = static_cast<KeyCode>(c);
                }
                if (map) XFree(map);
                if (!scratch) return;
            }
            // Bound on both the plain and the shifted level, so the character comes out the same
            // with or without Shift.
            KeySym pair[2] = {sym, sym};
            XChangeKeyboardMapping(display, scratch, 2, pair, 1);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));  // clients read the mapping change
            Press(modifiers, scratch);
            // Unbound again after the press, which leaves the code free for the next missing
            // character.
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(display, scratch, 2, none, 1);
            XSync(display, False);
            return;
        }
        int per = 0;
        KeySym* syms = XGetKeyboardMapping(display, code, 1, &per);
        const KeySym unshifted = (syms && per > 0) ? syms[0] : NoSymbol;
        if (syms) XFree(syms);
        // A symbol that is not the first on its key is pressed with Shift. For 'A' the key is the
        // one whose first symbol is 'a'; the two differ, so Shift is added. For 'a' they agree and
        // the key goes alone.
        if (unshifted != sym) modifiers.push_back(XK_Shift_L);
        Press(modifiers, code);
    }
};

// ---- the road

TRoad::TRoad(TRoadPrograms programs) : programs_(std::move(programs)), x_(new X) {
    // mkdtemp writes the real name over the X's in pattern. When it fails root_ stays empty, which
    // StartServer and StartProgram refuse and which the destructor checks before it removes
    // anything.
    std::string pattern = (fs::temp_directory_path() / "halvex-road-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
    serverData_ = root_ + "/server";
    config_ = root_ + "/config";
    home_ = root_ + "/home";
    // A socket path must stay short (108 bytes).
    socket_ = root_ + "/observe";
}

namespace {
// One check for the whole process. A static inside a function is built on first use, so it can be
// set even while other globals are still being initialised.
std::function<void(TRoad&)>& EndCheck() {
    static std::function<void(TRoad&)> check;
    return check;
}
}  // namespace

// Replaces the check set before; an empty function turns it off, as the destructor tests it before
// the call.
void TRoad::SetEndCheck(std::function<void(TRoad&)> check) { EndCheck() = std::move(check); }

TRoad::~TRoad() {
    // The check comes first because it may ask the client what it shows, and so needs it running.
    // The client is stopped before the server it talks to, and the folder goes last, when neither
    // has files in it to write.
    if (EndCheck() && ClientRunning()) EndCheck()(*this);
    StopClient();
    StopServer();
    delete x_;
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
}

// Returns false so that a caller can give its reason and leave in one statement. Only the latest
// reason is kept.
bool TRoad::Fail(const std::string& why) {
    why_ = why;
    return false;
}

bool TRoad::Start() { return StartServer() && StartClient(); }

std::string TRoad::ServerDatabase() const { return serverData_ + "/catalogue.db"; }
// Covers the first run only: after RestartServer the new process writes to server-restarted.log.
std::string TRoad::ServerLog() const { return ReadFile(root_ + "/server.log"); }
std::string TRoad::ClientLog() const { return ReadFile(root_ + "/client.log"); }

// Loading the demo takes an instrumented server seconds of a core, more than
// most roads spend on their keys: it is loaded once for each server program
// and set of options, into a folder beside the roads' own, and each road
// starts from a copy of what it made (as a second start of the demo on its
// data folder does).
bool TRoad::CopyDemoDatabase(const std::vector<std::string>& args) {
    std::error_code error;
    // The demo dates some rows from today: a copy serves the day it was made.
    const std::time_t now = std::time(nullptr);
    std::string key = DemoCopyStamp(programs_.Server, now);
    if (key.empty()) return true;  // Spawn says why
    // The data folder differs from road to road and would keep them from sharing, so the option
    // and its value stay out of the key. The rest goes in line by line: stamp, server path, then
    // options. PruneStaleDemoCopies relies on the first two lines being these.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data") {
            ++i;  // the road's own folder
            continue;
        }
        key += '\n' + args[i];
    }
    char name[32];
    // The key holds line feeds and slashes, so its hash in 16 hex digits serves as the folder
    // name, and as the lock's with ".lock" added.
    std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(key));
    const fs::path demos = fs::temp_directory_path() / "halvex-road-demos";
    const fs::path demo = demos / name;
    fs::create_directories(demos, error);
    // One road makes it while the others started beside it wait.
    const int lock = open((demos / (std::string(name) + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return Fail("cannot lock " + demos.string());
    // Waits for as long as another road takes to load the demo. The ready file is looked for only
    // after this, so a road that waited finds the finished copy and does not load it again.
    flock(lock, LOCK_EX);
    bool ready = fs::exists(demo / "ready");
    if (!ready) {
        // Without a ready file, whatever lies here was left by an attempt that did not finish.
        fs::remove_all(demo, error);
        fs::create_directories(demo / "data", error);
        std::vector<std::string> making = args;
        // The maker runs with the road's own arguments, but on the shared folder. This is why the
        // folder must directly follow "--data" in the list.
        for (size_t i = 0; i + 1 < making.size(); ++i)
            if (making[i] == "--data") making[i + 1] = (demo / "data").string();
        pid_t maker = Spawn(making, EnvironmentWith({}), (demo / "server.log").string());
        const auto until = Clock::now() + std::chrono::minutes(3);
        while (maker > 0 && Clock::now() < until) {
            if (ReadFile((demo / "server.log").string()).find("listening on") != std::string::npos) {
                // Loading counts as done when the server says that it listens. The data is used
                // only if the server then ends with 0: Stop leaves -1 here after a death by
                // signal.
                int exitCode = -1;
                Stop(maker, &exitCode);
                ready = exitCode == 0;
                break;
            }
            int status = 0;
            // A maker that ended by itself is reaped here. The -1 ends the loop and keeps the Stop
            // below from signalling a process number that may belong to another by then.
            if (waitpid(maker, &status, WNOHANG) == maker) maker = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Stop(maker);
        // Written last, as its presence is what tells other roads that the data is complete.
        if (ready) std::ofstream(demo / "ready") << key;
    }
    // Copies of a server since rebuilt or of another day serve no road.
    PruneStaleDemoCopies(demos.string(), name, now);
    // The lock is still held while copying, so another road's pruning, which skips locked copies,
    // cannot remove the folder halfway through. Files already in the road's folder are left as
    // they are.
    if (ready) {
        for (const auto& entry : fs::directory_iterator(demo / "data", error))
            if (!entry.path().string().ends_with("-shm"))
                fs::copy(entry.path(), fs::path(serverData_) / entry.path().filename(),
                         fs::copy_options::recursive | fs::copy_options::skip_existing, error);
    }
    flock(lock, LOCK_UN);
    close(lock);
    // Without a copy the road loads the demo itself, and says why if it fails.
    return true;
}

// Serves the first start, with port 0, and the restart, with the port already known.
// CopyDemoDatabase also builds its key from this list, so a new option here leads to a demo copy
// of its own.
std::vector<std::string> TRoad::ServerArguments(int port) const {
    const std::string config =
        programs_.ServerConfig.empty() ? programs_.Source + "/server/demo" : programs_.ServerConfig;
    std::vector<std::string> args = {programs_.Server,
                                     "--data", serverData_,
                                     "--demo", programs_.SharedData + "/marc",
                                     "--port", std::to_string(port)};
    if (SavedListsOption)
        args.insert(args.end(), {"--saved-lists", config + "/saved-lists.txt", "--saved-lists-port", "0"});
    if (!programs_.ServerConfig.empty()) args.insert(args.end(), {"--config", programs_.ServerConfig});
    args.insert(args.end(), ServerOptions.begin(), ServerOptions.end());
    return args;
}

bool TRoad::StartServer() {
    if (root_.empty()) return Fail("no temporary folder");
    fs::create_directories(serverData_);
    // Port 0: the server takes a free one and names it, so tests side by
    // side never race for a port.
    const std::vector<std::string> args = ServerArguments(0);
    // A road that already has a database keeps it, with whatever was changed in it; only a fresh
    // one takes the shared copy.
    if (!fs::exists(ServerDatabase()) && !CopyDemoDatabase(args)) return false;
    server_ = Spawn(args, EnvironmentWith({}), root_ + "/server.log");
    if (server_ < 0) return Fail("cannot start " + programs_.Server);
    const std::regex listening("listening on 127\\.0\\.0\\.1:(\\d+)");
    // Loading the demo takes a while on a busy machine.
    const auto until = Clock::now() + std::chrono::minutes(3);
    // The log is read whole on each turn until the line with the port turns up. A server that ends
    // first is noticed at once, so the three minutes are spent only on one that hangs.
    while (Clock::now() < until) {
        const std::string log = ServerLog();
        std::smatch m;
        if (std::regex_search(log, m, listening)) {
            port_ = std::stoi(m[1].str());
            return true;
        }
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_) {
            // Already reaped, so StopServer must have nothing left to signal.
            server_ = -1;
            return Fail("the server ended: " + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Fail("the server did not listen: " + ServerLog());
}

bool TRoad::StartClient() {
    if (!port_) return Fail("no server");
    if (!x_->Open()) return Fail("no X display (DISPLAY)");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x_->display, &event, &error, &major, &minor)) return Fail("the X server has no XTest");
    fs::create_directories(config_);
    fs::permissions(config_, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(home_);
    // scripts/run.sh's first run: the shipped server list with the first
    // entry on the server's port.
    const std::string data = programs_.ClientData.empty() ? programs_.Source + "/data" : programs_.ClientData;
    std::istringstream shipped(ReadFile(data + "/HALVEX.INI"));
    std::string ini;
    // `inside` says that the current line belongs to [Server0], `done` that its port has been
    // written. With port 40123 a line "Port=210" there becomes "Port=40123"; a section without one
    // gets it before the next header, or after the loop when it is the last. Names are compared in
    // lower case and without the carriage return, but other lines are copied as they were.
    bool inside = false, done = false;
    for (std::string line; std::getline(shipped, line);) {
        std::string trimmed = line;
        if (!trimmed.empty() && trimmed.back() == '\r') trimmed.pop_back();
        std::string lower;
        for (char c : trimmed) lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (!lower.empty() && lower.front() == '[') {
            if (inside && !done) {
                ini += "Port=" + std::to_string(port_) + "\n";
                done = true;
            }
            inside = lower == "[server0]";
        } else if (inside && lower.rfind("port", 0) == 0 && lower.find('=') != std::string::npos) {
            if (!done) ini += "Port=" + std::to_string(port_) + "\n";
            done = true;
            // The shipped port line is dropped, as are repeats of it in the same section.
            continue;
        }
        ini += line + "\n";
    }
    if (inside && !done) ini += "Port=" + std::to_string(port_) + "\n";
    for (size_t i = 0; i < ExtraServerEntries.size(); ++i) {
        const std::string section = "Server" + std::to_string(i + 1);
        const std::string& entry = ExtraServerEntries[i];
        const size_t name = entry.find("Name=");
        // For "Name=Local" followed by a line feed, name is 0 and the line feed is at 10, so 10 -
        // 0 - 5 = 5 characters give "Local". Without a line feed the length is huge and substr
        // stops at the end. An entry with no name is shown as its section.
        const std::string shown =
            name == std::string::npos ? section : entry.substr(name + 5, entry.find('\n', name) - name - 5);
        // Listed in [Servers] after the first entry, its own section at the end.
        const size_t first = ini.find("\nServer0=");
        // Each entry goes directly below the Server0 line, so two of them are listed as Server0,
        // Server2, Server1, while their sections follow in the order 1, 2. Without a Server0 line
        // only the section is added.
        const size_t end = first == std::string::npos ? std::string::npos : ini.find('\n', first + 1);
        if (end != std::string::npos) ini.insert(end + 1, section + "=" + shown + "\n");
        ini += "\n[" + section + "]\n" + entry + (entry.empty() || entry.back() == '\n' ? "" : "\n");
    }
    std::ofstream(config_ + "/HALVEX.INI") << ini;

    const std::vector<std::string> args = {programs_.Client};
    // The folders for home and settings lie under the road's own, so a run neither reads nor
    // changes the user's. The xcb platform makes the client's windows X windows, which the X calls
    // here can reach. HALVEX_TEST_OBSERVE names the socket that Observe() connects to.
    client_ = Spawn(args,
                    EnvironmentWith({{"HALVEX_CONFIG_DIR", config_},
                                     {"HOME", home_},
                                     {"XDG_CONFIG_HOME", home_ + "/.config"},
                                     {"XDG_DATA_HOME", home_ + "/.local/share"},
                                     {"XDG_RUNTIME_DIR", root_},
                                     {"QT_QPA_PLATFORM", "xcb"},
                                     {"HALVEX_TEST_OBSERVE", socket_}}),
                    root_ + "/client.log");
    if (client_ < 0) return Fail("cannot start " + programs_.Client);
    // Forgets the exit code of an earlier client. No window need be up yet on return; the waiting
    // methods are there for that.
    clientExit_ = -1;
    return true;
}

// Runs another program in the client's place, with no server and no HALVEX.INI written for it. It
// is kept in client_, so keys, waits and StopClient work on it as they do on the client.
bool TRoad::StartProgram(const std::string& program,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
    if (root_.empty()) return Fail("no temporary folder");
    if (!x_->Open()) return Fail("no X display (DISPLAY)");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x_->display, &event, &error, &major, &minor)) return Fail("the X server has no XTest");
    fs::create_directories(home_);
    std::vector<std::pair<std::string, std::string>> values = {{"HOME", home_},
                                                               {"XDG_CONFIG_HOME", home_ + "/.config"},
                                                               {"XDG_DATA_HOME", home_ + "/.local/share"},
                                                               {"XDG_RUNTIME_DIR", root_},
                                                               {"QT_QPA_PLATFORM", "xcb"},
                                                               {"HALVEX_TEST_OBSERVE", socket_}};
    values.insert(values.end(), environment.begin(), environment.end());
    client_ = Spawn({program}, EnvironmentWith(values), root_ + "/client.log");
    if (client_ < 0) return Fail("cannot start " + program);
    clientExit_ = -1;
    return true;
}

void TRoad::StopClient() { Stop(client_, &clientExit_); }
// SIGKILL leaves the server no chance to close its files in order, unlike StopServer. The data
// folder and port_ stay, which is what RestartServer needs.
bool TRoad::KillServer() {
    if (server_ <= 0) return Fail("no server to kill");
    kill(server_, SIGKILL);
    int status = 0;
    waitpid(server_, &status, 0);
    server_ = -1;
    return true;
}

// Starts the server again on the same data and the same port, since the running client's settings
// name that port. It needs a server that listened once and has been stopped or killed since. The
// log is a new file because Spawn would empty the first one.
bool TRoad::RestartServer() {
    if (server_ > 0) return Fail("the server still runs");
    if (port_ <= 0) return Fail("the server never listened");
    const std::vector<std::string> args = ServerArguments(port_);
    const std::string log = root_ + "/server-restarted.log";
    server_ = Spawn(args, EnvironmentWith({}), log);
    if (server_ < 0) return Fail("cannot start " + programs_.Server + " again");
    const std::string listening = "listening on 127.0.0.1:" + std::to_string(port_);
    const auto until = Clock::now() + std::chrono::minutes(3);
    while (Clock::now() < until) {
        if (ReadFile(log).find(listening) != std::string::npos) return true;
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_) {
            server_ = -1;
            return Fail("halvex-server ended on its restart:\n" + ReadFile(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Fail("halvex-server does not listen again on port " + std::to_string(port_) + ":\n" + ReadFile(log));
}

void TRoad::StopServer() { Stop(server_); }

// Asks without waiting, and reaps a client that has ended. A normal exit keeps its code, and a
// death by signal becomes 128 plus the signal: SIGKILL, 9, gives 137. Later calls see client_ at
// -1 and leave the code as it is.
bool TRoad::ClientRunning() {
    if (client_ <= 0) return false;
    int status = 0;
    if (waitpid(client_, &status, WNOHANG) == client_) {
        clientExit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        client_ = -1;
        return false;
    }
    return true;
}

// On a time-out the client is left running. With no client at all this is true at once.
bool TRoad::WaitForClientExit(int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ClientRunning()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// ---- keys

void TRoad::Keys(const std::string& chords) {
    if (!x_->Open()) return;
    for (const std::string& chord : Split(chords, ' ')) {
        // In "ctrl+shift+s" the last part is the key and those before it are modifiers. The key
        // goes by its X keysym name, where case counts: "Return", not "return". A modifier other
        // than shift, ctrl, control or alt is taken as Super, and a key name X does not know is
        // passed over.
        std::vector<std::string> parts = Split(chord, '+');
        if (parts.empty()) continue;
        std::vector<KeySym> modifiers;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const std::string& m = parts[i];
            modifiers.push_back(m == "shift" ? XK_Shift_L : (m == "ctrl" || m == "control") ? XK_Control_L
                                                        : m == "alt" ? XK_Alt_L : XK_Super_L);
        }
        const KeySym sym = XStringToKeysym(parts.back().c_str());
        if (sym == NoSymbol) continue;
        x_->PressSym(sym, modifiers);
        // The client has read the key before the next one goes (its answer
        // comes from its event loop, after the X events queued before it).
        Windows();
    }
}

void TRoad::Type(const std::string& text) {
    if (!x_->Open()) return;
    for (char32_t cp : UTF8ToUTF32(text)) {
        // Beyond Latin-1 a keysym is the code point plus 0x01000000: U+20AC becomes 0x010020AC.
        // PressSym finds a key for it or lends it the scratch code.
        KeySym sym;
        if (cp == '\n') sym = XK_Return;
        else if (cp == '\t') sym = XK_Tab;
        else if (cp == ' ') sym = XK_space;
        else if (cp < 0x100) sym = static_cast<KeySym>(cp);  // Latin-1 keysyms are their code points
        else sym = static_cast<KeySym>(0x01000000 + cp);
        x_->PressSym(sym, {});
    }
    // One look at the end is enough to let the client catch up with the whole text, where Keys
    // takes one after each chord.
    Windows();
}

// ---- the mouse

void TRoad::Click(const TShownPlace& at) {
    if (!x_->Open()) return;
    // Aims at the middle of the place, in screen coordinates: X 10 and Width 5 give 12. The -1
    // means the screen the pointer is on.
    XTestFakeMotionEvent(x_->display, -1, at.X + at.Width / 2, at.Y + at.Height / 2, 0);
    XTestFakeButtonEvent(x_->display, 1, True, 0);
    XTestFakeButtonEvent(x_->display, 1, False, 0);
    XSync(x_->display, False);
    Windows();
}

void TRoad::Drag(const TShownPlace& from, int toX, int toY) {
    if (!x_->Open()) return;
    Display* d = x_->display;
    const int x0 = from.X + from.Width / 2, y0 = from.Y + from.Height / 2;
    // Each step read by the client before the next.
    const auto settle = [&] {
        XSync(d, False);
        Windows();
    };
    XTestFakeMotionEvent(d, -1, x0, y0, 0);
    settle();
    XTestFakeButtonEvent(d, 1, True, 0);
    settle();
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target. From 100 to
        // 220 the first step is 100 + 120 * 1 / 12 = 110 and the twelfth is 220.
        XTestFakeMotionEvent(d, -1, x0 + (toX - x0) * i / kSteps, y0 + (toY - y0) * i / kSteps, 0);
        settle();
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    settle();
}

// ---- what is shown

std::string TRoad::FocusedTitle() { return x_->Open() ? x_->FocusTitle() : std::string(); }

std::vector<std::string> TRoad::TopLevelTitles() { return x_->Open() ? x_->Titles() : std::vector<std::string>{}; }

// The title need only begin with the text given. It is looked at before the deadline is checked,
// so a time-out of 0 still gets one look, and a client that has ended stops the wait early.
bool TRoad::WaitForWindow(const std::string& title, int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::string now = FocusedTitle();
        if (now.rfind(title, 0) == 0) return true;
        if (Clock::now() > until || !ClientRunning())
            return Fail("no window \"" + title + "\" has the focus (it is \"" + now + "\")");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// An empty list can also mean that the client has ended or does not open its socket yet, so the
// waits take it as "not now" and look again.
std::vector<TShownWindow> TRoad::Windows() { return ParseShownWindows(Observe()); }

std::vector<TLiveForm> TRoad::LiveForms() { return ParseLiveForms(Observe()); }

// Connecting is the whole request: nothing is sent, and the answer ends when the client closes its
// side. Each call makes a new connection. Windows() and LiveForms() parse the same text and pick
// different lines from it.
std::string TRoad::Observe() {
    if (!ClientRunning()) return {};
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return {};
    }
    // A program busy outside its event loop answers late; a caller's wait goes on.
    timeval limit{15, 0};
    // The limit holds for each read, not for the whole answer. When it runs out read fails, and
    // what has come so far is returned.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string answer;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        answer.append(buffer, size_t(n));
    }
    close(fd);
    return answer;
}

std::optional<TShownWindow> TRoad::ActiveWindow() {
    // The loop keeps the temporary list alive, and the window returned is a copy taken out of it.
    for (auto& w : Windows())
        if (w.Active) return w;
    return std::nullopt;
}

bool TRoad::WaitUntil(const std::function<bool(const std::vector<TShownWindow>&)>& condition, int timeoutMs) {
    const auto start = Clock::now();
    const auto until = start + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition(Windows())) return true;
        // Taken after the look, so the time the look cost counts as waited. The pause further down
        // is a fifth of that time within limits: 30 ms after 100 ms, 100 ms after 500 ms, and 200
        // ms from one second on.
        const auto now = Clock::now();
        if (now > until) return Fail("the condition did not hold in time");
        if (!ClientRunning()) return Fail("the client ended (" + std::to_string(clientExit_) + "): " + ClientLog());
        // Each look makes the client describe every window, about as costly
        // as the wait between looks: a long wait looks less often, at most a
        // fifth of the time waited so far later than it could.
        std::this_thread::sleep_for(std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(now - start) / 5,
                                               std::chrono::milliseconds(30), std::chrono::milliseconds(200)));
    }
}

bool TRoad::WaitForShown(const std::string& caption, const std::string& text, int timeoutMs) {
    std::string last;
    const bool ok = WaitUntil(
        [&](const std::vector<TShownWindow>& windows) {
            // Emptied on every look, so the message describes the last look and not an earlier
            // window that has since closed.
            last.clear();
            for (const auto& w : windows) {
                if (w.Active) last = w.Dump();
                // Caption and text must hold for the same active window; the caption is matched by
                // its beginning, the text anywhere in the window, and an empty text asks for the
                // caption alone.
                if (w.Active && w.Caption.rfind(caption, 0) == 0 && (text.empty() || w.Shows(text))) return true;
            }
            return false;
        },
        timeoutMs);
    if (!ok) why_ = "no active window \"" + caption + "\" showing \"" + text + "\"; the active window:\n" + last;
    return ok;
}

std::vector<std::string> TRoad::ErrorWindows() {
    std::vector<std::string> errors;
    for (const auto& w : Windows()) {
        // Only the caption must match in full; the two phrases may stand anywhere in the caption
        // or the texts. An empty result also comes from a client that gives no answer, so it tells
        // little unless the client is known to run.
        if (w.Caption == "Error" || w.Shows("has been raised") || w.Shows("Please report this error"))
            errors.push_back(w.Dump());
    }
    return errors;
}

}  // namespace halvex::test_support
