// halvex_card_terminal --folder DIR [--delay MS] [--halves] [--bad-card]
//                      [--never] [--timeout SECONDS]
//
// A stand-in for the card payment terminal program: waits for the client's
// request "trans_jw_oc.xml" in the exchange folder, prints it, takes it away
// and, after the delay, writes the answer "trans_oc_jw.xml": device "DEV-7",
// receipt "OC000123", card 9876543210123 (an unreadable number with
// --bad-card), balance 88.50, MSG_1 "Thank you", MSG_2 "PRINT_BLANKLINE@",
// MSG_3 "Octopus Cards Ltd". With --halves the answer is written in two
// parts 800 ms apart (the client must read it again); with --never the
// request is taken and nothing comes back. One exchange, then it exits.
// Exit status: 0 answered, 2 no request before the time-out, 3 wrong use.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

bool WriteAll(int fd, const std::string& text)
{
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder;
    int delay = 300, timeout = 60;
    bool halves = false, badCard = false, never = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
        else if (arg == "--delay" && i + 1 < argc) delay = std::atoi(argv[++i]);
        else if (arg == "--timeout" && i + 1 < argc) timeout = std::atoi(argv[++i]);
        else if (arg == "--halves") halves = true;
        else if (arg == "--bad-card") badCard = true;
        else if (arg == "--never") never = true;
        else {
            std::cerr << "usage: halvex_card_terminal --folder DIR [--delay MS] [--halves] [--bad-card] [--never]\n";
            return 3;
        }
    }
    if (folder.empty() || folder[0] != '/') {
        std::cerr << "an absolute --folder is needed\n";
        return 3;
    }
    const std::string request = folder + "/trans_jw_oc.xml";
    const std::string answer = folder + "/trans_oc_jw.xml";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    std::string text;
    for (;;) {
        // Only a regular file, never through a link.
        const int fd = open(request.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            char buffer[4096];
            ssize_t got;
            while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
            close(fd);
            unlink(request.c_str());
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::cout << text << std::flush;
    if (never) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const std::string body = std::string("<?xml version=\"1.0\"?><ANSWER><DEVICE_ID>DEV-7</DEVICE_ID>"
                                         "<TRAN_DATE>2026-12-18 10:15:00</TRAN_DATE><REC_NO>OC000123</REC_NO>"
                                         "<CARD_NO>") +
                             (badCard ? "98765X" : "9876543210123") +
                             "</CARD_NO><CARD_BAL>88.50</CARD_BAL><MSG_1>Thank you</MSG_1>"
                             "<MSG_2>PRINT_BLANKLINE@</MSG_2><MSG_3>Octopus Cards Ltd</MSG_3></ANSWER>\r\n";
    const int out = open(answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return 3;
    if (halves) {
        WriteAll(out, body.substr(0, body.size() / 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        WriteAll(out, body.substr(body.size() / 2));
    } else {
        WriteAll(out, body);
    }
    close(out);
    return 0;
}
