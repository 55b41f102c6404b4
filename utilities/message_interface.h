#pragma once
// What lower layers report messages to. The message window of the application
// shell shows them; TMessageSink drops them.

#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IMessageReporter : public virtual IInterface {
public:
    virtual void AddMessage(const std::string& text) = 0;
    virtual void AddMessages(const std::vector<std::string>& lines) = 0;
    virtual void ClearMessages() = 0;
    virtual void ShowIfNotEmpty() = 0;
    virtual void KeepOnClose() = 0;
};

class TMessageSink : public IMessageReporter {
public:
    void AddMessage(const std::string& /*text*/) override {}
    void AddMessages(const std::vector<std::string>& /*lines*/) override {}
    void ClearMessages() override {}
    void ShowIfNotEmpty() override {}
    void KeepOnClose() override {}
};

}  // namespace halvex
