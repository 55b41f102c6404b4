#pragma once

// yaz-ztest as a real Z39.50 peer for tests: a loopback port of its own, a
// temporary working folder (its scan reads "dummy-words" there), stopped and
// cleaned up with the object.

#include <sys/types.h>

#include <string>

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
    // accepts connections.
    bool Start();
    // Polls the port until a connection is accepted, at most `timeoutMs`.
    bool WaitAccepting(int timeoutMs = 5000);

    int GetPort() const { return port_; }
    const std::string& GetFolder() const { return folder_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string folder_;
};

}  // namespace halvex::test_support
