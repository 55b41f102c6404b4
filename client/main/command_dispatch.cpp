#include "client/main/command_dispatch.h"

#include <map>
#include <string>
#include <vector>

#include "client/cat/cataloging_commands.h"
#include "client/opac/opac_commands.h"
#include "platform/ui/component.h"
#include "platform/ui/dialogs.h"
#include "utilities/message_interface.h"

namespace halvex {

namespace {

std::map<int, TShellCommand>& Commands()
{
    static std::map<int, TShellCommand> commands;
    return commands;
}

TModuleCommandHandler& OPACHandler()
{
    static TModuleCommandHandler handler;
    return handler;
}

TModuleCommandHandler& CatalogingHandler()
{
    static TModuleCommandHandler handler;
    return handler;
}

TMessageWindowFactory& Factory()
{
    static TMessageWindowFactory factory;
    return factory;
}

// Collects the lines and shows them in one box.
class TMessageBoxReporter : public IMessageReporter {
public:
    void AddMessage(const std::string& text) override { lines_.push_back(text); }
    void AddMessages(const std::vector<std::string>& lines) override
    {
        lines_.insert(lines_.end(), lines.begin(), lines.end());
    }
    void ClearMessages() override { lines_.clear(); }
    void ShowIfNotEmpty() override
    {
        if (lines_.empty() || shown_ == lines_.size()) return;
        std::string text;
        for (const std::string& line : lines_) text += (text.empty() ? "" : "\n") + line;
        shown_ = lines_.size();
        ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
    }
    void KeepOnClose() override {}

private:
    std::vector<std::string> lines_;
    size_t shown_ = 0;
};

}  // namespace

TCommandRange GetCommandRange(long long tag)
{
    // Unsigned, as the tags were compared: a negative tag is far out of every range.
    const unsigned long long t = static_cast<unsigned long long>(tag);
    if (t >= 1 && t <= 99) return TCommandRange::crShell;
    if (t >= 100 && t <= 199) return TCommandRange::crOPAC;
    if (t >= 300 && t <= 399) return TCommandRange::crCataloging;
    if (t >= 600 && t <= 699) return TCommandRange::crWindow;
    return TCommandRange::crNone;
}

void RegisterShellCommand(int tag, TShellCommand command)
{
    if (command) Commands()[tag] = std::move(command);
    else Commands().erase(tag);
}

void UnregisterShellCommand(int tag) { Commands().erase(tag); }

const TShellCommand* FindShellCommand(int tag)
{
    auto it = Commands().find(tag);
    return it == Commands().end() ? nullptr : &it->second;
}

void ClearShellCommands() { Commands().clear(); }

void SetMessageWindowFactory(TMessageWindowFactory factory) { Factory() = std::move(factory); }

std::shared_ptr<IMessageReporter> CreateMessageWindow()
{
    if (Factory())
        if (auto window = Factory()()) return window;
    return std::make_shared<TMessageBoxReporter>();
}

void SetOPACCommandHandler(TModuleCommandHandler handler) { OPACHandler() = std::move(handler); }

void SetCatalogingCommandHandler(TModuleCommandHandler handler) { CatalogingHandler() = std::move(handler); }

void DispatchOPACCommand(ui::TComponent* component)
{
    if (!component) return;
    if (OPACHandler()) OPACHandler()(component);
    else HandleOPACCommand(component);
}

void DispatchCatalogingCommand(ui::TComponent* component)
{
    if (!component) return;
    if (CatalogingHandler()) CatalogingHandler()(component);
    else HandleCatalogingCommand(component);
}

}  // namespace halvex
