#pragma once
// A message reporter that keeps every line, for the tests of record commands
// and managers.

#include <string>
#include <vector>

#include "utilities/message_interface.h"

namespace halvex::test {

class TMessageLines : public IMessageReporter {
public:
    void AddMessage(const std::string& text) override { Lines.push_back(text); }
    void AddMessages(const std::vector<std::string>& lines) override
    {
        Lines.insert(Lines.end(), lines.begin(), lines.end());
    }
    void ClearMessages() override { Lines.clear(); }
    void ShowIfNotEmpty() override { ++Shows; }
    void KeepOnClose() override {}
    // Every line, each ending in a line break (for failure output).
    std::string Text() const
    {
        std::string text;
        for (const std::string& line : Lines) text += line + "\n";
        return text;
    }
    std::vector<std::string> Lines;
    int Shows = 0;
};

}  // namespace halvex::test
