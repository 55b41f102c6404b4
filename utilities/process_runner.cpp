/*
 * Turns a configured command into words, finds the program file a name stands for, and starts a
 * program by handing its argument vector to TChildProcess.
 */
#include "utilities/process_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "utilities/child_process.h"

namespace halvex {

std::vector<std::string> SplitCommandLine(const std::string& command)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            // A quote starts a word by itself, so "" yields an empty argument instead of
            // vanishing.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before reuse.
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    // The last word has no blank after it; an unclosed quote also ends here with what it gathered.
    if (inWord) words.push_back(std::move(word));
    return words;
}

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat st{};
    // Folders can carry the execute bit too, hence the test for a regular file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindExecutable(const std::string& name)
{
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Each round takes one entry up to the next ":"; after the last, start is size + 1 and the
    // loop ends.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        // An empty PATH entry would mean the working folder: never searched.
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

void StartProgram(const std::vector<std::string>& argv)
{
    // Nobody watches it: the child's end is reaped by a waiting thread.
    TChildProcess::Start(argv);
}

}  // namespace halvex
