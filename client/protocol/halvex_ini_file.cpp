#include "client/protocol/halvex_ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

#include "client/protocol/secret_box.h"
#include "platform/registry/ini_file.h"
#include "platform/registry/user_folders.h"
#include "utilities/data_path.h"

namespace halvex {

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Makes the folder and any missing parents, each new one mode 0700.
bool MakeFolders(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return true;
    struct stat st{};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Gives the user a copy of the installation's default file. It is linked into
// place whole and never over a file that appeared meanwhile (another copy of
// the program starting at the same time). Without a default there is nothing
// to copy: the file starts empty on the first write.
void CopyInstallationDefault(const std::string& fileName) {
    std::optional<std::string> source = ResolveDataPath(THalvexIniFile::FileName);
    if (!source) return;
    std::ifstream in(*source, std::ios::binary);
    if (!in) return;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;

    std::string temp = fileName + ".tmp" + std::to_string(getpid());
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    bool ok = WriteAll(fd, content) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) link(temp.c_str(), fileName.c_str());
    unlink(temp.c_str());
}

}  // namespace

THalvexIniFile::THalvexIniFile() = default;

THalvexIniFile::~THalvexIniFile() = default;

void THalvexIniFile::Initialize() { Open(GetUserConfigFolder()); }

void THalvexIniFile::Finalize() {
    iniFile_.reset();
    secretBox_.reset();
}

void THalvexIniFile::Open(const std::string& configFolder) {
    const std::string folder = WithSlash(configFolder);
    // The first write creates the file, but not its folder.
    MakeFolders(folder);
    // A file that differs from the usual name only in case is the user's too.
    std::optional<std::string> existing = ResolveCaseInsensitive(folder, FileName);
    std::string fileName = existing ? *existing : folder + FileName;
    if (!existing) CopyInstallationDefault(fileName);
    fileName_ = fileName;
    iniFile_ = std::make_shared<TIniFile>(fileName);
    secretBox_ = std::make_unique<TSecretBox>(folder + KeyFileName);
}

std::vector<std::string> THalvexIniFile::ReadSection(const std::string& section) const {
    return iniFile_->ReadSection(section);
}

std::vector<std::string> THalvexIniFile::ReadSectionValues(const std::string& section) const {
    return iniFile_->ReadSectionValues(section);
}

void THalvexIniFile::EraseSection(const std::string& section) { iniFile_->EraseSection(section); }

void THalvexIniFile::DeleteKey(const std::string& section, const std::string& key) {
    iniFile_->DeleteKey(section, key);
}

bool THalvexIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return iniFile_->ValueExists(section, key);
}

std::string THalvexIniFile::ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
    return iniFile_->ReadString(section, key, defaultValue);
}

std::int32_t THalvexIniFile::ReadInteger(const std::string& section, const std::string& key,
                                         std::int32_t defaultValue) const {
    return iniFile_->ReadInteger(section, key, defaultValue);
}

bool THalvexIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
    return iniFile_->ReadBool(section, key, defaultValue);
}

void THalvexIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    iniFile_->WriteString(section, key, value);
}

void THalvexIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
    iniFile_->WriteInteger(section, key, value);
}

void THalvexIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    iniFile_->WriteBool(section, key, value);
}

}  // namespace halvex
