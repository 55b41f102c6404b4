#pragma once
// Menu command dispatch by tag range (compared unsigned): 1-99 shell
// commands, 100-199 the OPAC, 300-399 cataloguing, 600-699 the active
// window's own HandleCommand. Commands whose windows belong to other parts of
// the shell (the about box, the connection list...) are registered here by
// program start; an unregistered one says it is not available.

#include <functional>
#include <memory>

namespace halvex {

class IMessageReporter;
namespace ui { class TComponent; }

// Shell command tags.
enum : int {
    cmExit = 10,
    cmAbout = 11,
    cmNewConnection = 15,
    cmCloseConnection = 16,
    cmConnectionList = 17,
    cmChangePassword = 33,
    cmFirstTool = 50,
    cmLastTool = 59,
};

// The range a tag falls in.
enum class TCommandRange { crNone, crShell, crOPAC, crCataloging, crWindow };
TCommandRange GetCommandRange(long long tag);

// A shell command carried out by another part of the shell; owner is the
// main window. A registered command replaces the main window's own one.
using TShellCommand = std::function<void(ui::TComponent* owner)>;
void RegisterShellCommand(int tag, TShellCommand command);
void UnregisterShellCommand(int tag);
// nullptr when none is registered.
const TShellCommand* FindShellCommand(int tag);
void ClearShellCommands();

// The message display window of the password change; without a factory a
// plain information box shows the lines.
using TMessageWindowFactory = std::function<std::shared_ptr<IMessageReporter>()>;
void SetMessageWindowFactory(TMessageWindowFactory factory);
std::shared_ptr<IMessageReporter> CreateMessageWindow();

// The receivers of the OPAC and cataloguing ranges: HandleOPACCommand and
// HandleCatalogingCommand unless replaced (nullptr restores them).
using TModuleCommandHandler = std::function<void(ui::TComponent* sender)>;
void SetOPACCommandHandler(TModuleCommandHandler handler);         // test hook
void SetCatalogingCommandHandler(TModuleCommandHandler handler);  // test hook
void DispatchOPACCommand(ui::TComponent* component);
// Passes the component to the cataloguing command handler when it is one.
void DispatchCatalogingCommand(ui::TComponent* component);

// The text of an unregistered shell command.
inline constexpr const char* kCommandNotAvailable = "This command is not available.";

}  // namespace halvex
