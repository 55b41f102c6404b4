#pragma once
// The server entries of the program INI file as one list (the server choice
// and setup windows and a reconnect each read their own; the file is the
// shared state), and the Tools menu entries of the same file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/exceptions.h"
#include "utilities/object.h"
#include "utilities/process_runner.h"  // EOSError

namespace halvex {

class THalvexIniFile;
class TServer;

// A tool command the desktop could not open.

class TServerList : public TObject {
public:
    // Loads the list from the program INI file singleton (or the given file).
    TServerList();
    explicit TServerList(THalvexIniFile& iniFile);
    ~TServerList() override;
    TServerList(const TServerList&) = delete;
    TServerList& operator=(const TServerList&) = delete;

    int GetCount() const { return static_cast<int>(servers_.size()); }
    // ERangeError "TServerList: Data out of range (n)" outside the list.
    TServer* GetServer(int index) const;
    // The last entry of exactly that Name; nullptr when none.
    TServer* FindServer(const std::string& name) const;
    // "SrvSetup" of section "Main" is not 0.
    bool IsSetupAllowed() const;
    bool IsModified() const;
    // Appends an entry in section "Server<next number>" with the defaults.
    TServer* NewServer();
    // Moves an entry to the deleted list; the next Save erases it from the file.
    void DeleteServer(TServer* server);
    // Erases the deleted entries, then writes every modified one.
    void Save();

    std::int64_t GetNextEntryNumber() const { return nextNumber_; }

private:
    void Load();

    THalvexIniFile& iniFile_;
    std::vector<std::unique_ptr<TServer>> servers_;
    std::vector<std::unique_ptr<TServer>> deleted_;
    std::int64_t nextNumber_ = 0;
};

class TToolMenuItem : public TObject {
public:
    TToolMenuItem(std::string caption, std::string command);

    const std::string& GetCaption() const { return caption_; }
    const std::string& GetCommand() const { return command_; }
    // Starts a program (the words after it its arguments) without a shell,
    // else opens the command with the desktop. "search.pdf" is also looked
    // for in the data folder; a command that cannot be opened raises EOSError.
    void Execute() const;

private:
    std::string caption_;
    std::string command_;
};

class TToolMenuList : public TObject {
public:
    // The "caption=command" lines of section "Tools", in file order.
    TToolMenuList();
    explicit TToolMenuList(const THalvexIniFile& iniFile);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TToolMenuList: Data out of range (n)".
    const TToolMenuItem& GetItem(int index) const;

private:
    void Load(const THalvexIniFile& iniFile);

    std::vector<std::unique_ptr<TToolMenuItem>> items_;
};

}  // namespace halvex
