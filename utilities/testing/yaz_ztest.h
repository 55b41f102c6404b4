#pragma once

// yaz-ztest as a real Z39.50 peer for tests: a loopback port of its own, a
// temporary working folder (its scan reads "dummy-words" there), stopped and
// cleaned up with the object.
//
// A port found free can be taken by another process before yaz-ztest binds it
// (tests run in parallel, and so do other builds): a port counts as ours only
// when our child process holds the socket listening on it.

#include <sys/types.h>

#include <string>
#include <vector>

namespace halvex::test_support {

// A loopback TCP port nobody listens on right now.
int UnusedPort();

class TYazZtest {
public:
    TYazZtest() = default;
    TYazZtest(const TYazZtest&) = delete;
    TYazZtest& operator=(const TYazZtest&) = delete;
    ~TYazZtest();

    // True when yaz-ztest is not installed: callers skip.
    static bool Missing();
    // The installed program; empty when missing.
    static std::string Program();

    // Starts `program` on 127.0.0.1:`port` in a fresh temporary folder; the
    // file `wordsFile` (when given) becomes its "dummy-words", else an empty
    // one is written. Does not wait for it to accept.
    bool Start(const std::string& program, int port, const std::string& wordsFile = "");
    // Starts the installed yaz-ztest on an unused port and waits until it
    // accepts connections; when the port was taken first, tries another.
    bool Start();
    // The same with `wordsFile` as above, `options` before the listener
    // address (for example {"-C", "cert.pem"}) and listener kind "tcp" or "ssl".
    bool StartListening(const std::string& wordsFile, const std::vector<std::string>& options = {},
                        const std::string& listenerKind = "tcp");
    // Waits until the child listens on the port, at most `timeoutMs`; false
    // at once when it has ended (its port was taken, or it failed).
    bool WaitAccepting(int timeoutMs = 5000);

    int GetPort() const { return port_; }
    const std::string& GetFolder() const { return folder_; }

private:
    bool MakeFolder(const std::string& wordsFile);
    bool Spawn(const std::string& program, const std::vector<std::string>& options, const std::string& listener);
    void StopChild();

    pid_t pid_ = -1;
    int port_ = 0;
    std::string folder_;
};

}  // namespace halvex::test_support
