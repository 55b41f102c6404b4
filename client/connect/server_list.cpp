/*
 * Reads the server entries and the Tools menu from the program's INI file and keeps them as lists.
 * Server entries are loaded once, changed in memory and written back only by Save; deleted ones
 * wait in a second list until then. New entries get section names from a counter that loading sets
 * above every number found. Tool items are read-only and, when executed, try a program first, then
 * the desktop, then the data folder.
 */
#include "client/connect/server_list.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <optional>

#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/server_entry.h"
#include "platform/ui/forms.h"
#include "utilities/data_path.h"
#include "utilities/process_runner.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

constexpr const char* kServersSection = "Servers";
constexpr const char* kSectionPrefix = "Server";
constexpr const char* kSearchPdf = "search.pdf";

// The number of a "Servers" key: the rest after "Server" as a decimal
// number, 0 for any other key or a rest that is no number (or too large).
std::int64_t EntryNumber(const std::string& key)
{
    const std::string prefix = kSectionPrefix;
    if (key.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string rest = key.substr(prefix.size());
    size_t pos = 0;
    bool negative = false;
    // One leading sign is accepted, so "Server+7" gives 7 and "Server-5" gives -5; a sign with no
    // digits after it gives 0.
    if (pos < rest.size() && (rest[pos] == '-' || rest[pos] == '+')) negative = rest[pos++] == '-';
    if (pos == rest.size()) return 0;
    std::int64_t value = 0;
    for (; pos < rest.size(); ++pos) {
        if (rest[pos] < '0' || rest[pos] > '9') return 0;
        value = value * 10 + (rest[pos] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the key is.
        // 2147483647 still counts, 2147483648 gives 0.
        if (value > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return negative ? -value : value;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

THalvexIniFile& ProgramIniFile()
{
    return TSingleton<THalvexIniFile>::Instance();
}

}  // namespace

TServerList::TServerList() : TServerList(ProgramIniFile()) {}

TServerList::TServerList(THalvexIniFile& iniFile) : iniFile_(iniFile)
{
    Load();
}

TServerList::~TServerList() = default;

void TServerList::Load()
{
    for (const std::string& key : iniFile_.ReadSection(kServersSection)) {
        // Counted before the name check below. With Server3 and Server10 the counter ends at 11; a
        // key that yields 0 still raises it to 1, and a negative number cannot take it below 0.
        nextNumber_ = std::max(nextNumber_, EntryNumber(key) + 1);
        // A listed key without an entry of its own still keeps its number.
        if (iniFile_.ReadString(key, "Name", "").empty()) continue;
        servers_.push_back(std::make_unique<TServer>(&iniFile_, key));
    }
}

TServer* TServerList::GetServer(int index) const
{
    if (index < 0 || index >= GetCount())
        throw ERangeError("TServerList: Data out of range (" + std::to_string(index) + ")");
    return servers_[static_cast<size_t>(index)].get();
}

TServer* TServerList::FindServer(const std::string& name) const
{
    for (auto it = servers_.rbegin(); it != servers_.rend(); ++it)
        if ((*it)->GetName() == name) return it->get();
    return nullptr;
}

bool TServerList::IsSetupAllowed() const
{
    return iniFile_.ReadInteger("Main", "SrvSetup", 0) != 0;
}

bool TServerList::IsModified() const
{
    // A deleted entry is no longer in servers_, so its pending removal has to be reported from
    // here.
    if (!deleted_.empty()) return true;
    for (const auto& server : servers_)
        if (server->IsModified()) return true;
    return false;
}

TServer* TServerList::NewServer()
{
    servers_.push_back(std::make_unique<TServer>(&iniFile_, kSectionPrefix + std::to_string(nextNumber_)));
    // The counter only rises, so the number of an entry deleted from this list is not given out
    // again by it.
    ++nextNumber_;
    return servers_.back().get();
}

void TServerList::DeleteServer(TServer* server)
{
    for (auto it = servers_.begin(); it != servers_.end(); ++it) {
        if (it->get() != server) continue;
        // Ownership moves, the object stays: pointers to the entry remain valid until the next
        // Save. The return matters too, since erase invalidates the iterator.
        deleted_.push_back(std::move(*it));
        servers_.erase(it);
        return;
    }
    HX_ASSERT(false, "ServerList: attempt to delete unknown server");
}

void TServerList::Save()
{
    for (const auto& server : deleted_) server->Delete();
    // Emptied so that IsModified no longer reports these entries and a second Save does not delete
    // them again.
    deleted_.clear();
    for (const auto& server : servers_) server->Save();
}

// ---------------------------------------------------------------------------

TToolMenuItem::TToolMenuItem(std::string caption, std::string command)
    : caption_(std::move(caption)), command_(std::move(command))
{
}

void TToolMenuItem::Execute() const
{
    // A program is started with its words as an argument vector, never
    // through a shell; anything else goes to the desktop.
    const std::vector<std::string> argv = SplitCommandLine(command_);
    // An empty command has no first word, hence the check before argv[0].
    if (!argv.empty() && !FindExecutable(argv[0]).empty()) {
        StartProgram(argv);
        return;
    }
    if (ui::ShellOpen(command_)) return;
    if (command_ == kSearchPdf) {
        // The manual ships in the data folder beside the program.
        if (std::optional<std::string> found = ResolveDataPath(kSearchPdf)) {
            if (ui::ShellOpen(*found)) return;
        }
    }
    std::error_code ignored;
    // The error_code overload keeps exists from throwing. A path that is not there reports ENOENT,
    // one that exists but could not be opened EACCES.
    const bool missing = !std::filesystem::exists(command_, ignored);
    throw EOSError(std::strerror(missing ? ENOENT : EACCES));
}

TToolMenuList::TToolMenuList() : TToolMenuList(ProgramIniFile()) {}

TToolMenuList::TToolMenuList(const THalvexIniFile& iniFile)
{
    Load(iniFile);
}

void TToolMenuList::Load(const THalvexIniFile& iniFile)
{
    struct TLine {
        std::string Name;
        std::string Value;
    };
    std::vector<TLine> lines;
    for (const std::string& line : iniFile.ReadSectionValues("Tools")) {
        // Only the first "=" splits the line: "A=b=c" has the caption "A" and the command "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        lines.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    for (const TLine& line : lines) {
        // A caption listed twice runs the command of its first line, as a
        // look-up by name does.
        std::string command = line.Value;
        // The search reaches the line itself at the latest, so it always finds a match. Captions
        // differing only in case count as the same.
        for (const TLine& first : lines) {
            if (EqualsIgnoringCase(first.Name, line.Name)) {
                command = first.Value;
                break;
            }
        }
        items_.push_back(std::make_unique<TToolMenuItem>(line.Name, command));
    }
}

const TToolMenuItem& TToolMenuList::GetItem(int index) const
{
    // The negative check must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= GetCount())
        throw ERangeError("TToolMenuList: Data out of range (" + std::to_string(index) + ")");
    return *items_[static_cast<size_t>(index)];
}

}  // namespace halvex
