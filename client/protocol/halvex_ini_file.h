#pragma once
// The program's INI file "HALVEX.INI": the server list with each server's
// settings and search attributes (server_entry.h, search_attributes.h), the
// switch that allows server setup, the interface font and the Tools menu.
//
// The file lives in the user's configuration folder. When the user has none
// yet, the installation's default (a HALVEX.INI in the data folder) is copied
// there on first use, so an administrator can ship a server list while every
// user keeps changes of their own. Secrets stored in the file (the saved login
// password) are encrypted with the user's key file beside it (secret_box.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/singleton.h"

namespace halvex {

class TIniFile;
class TSecretBox;

class THalvexIniFile : public TSingletonObject {
public:
    static constexpr const char* FileName = "HALVEX.INI";
    static constexpr const char* KeyFileName = "secret.key";

    THalvexIniFile();  // through TSingleton<THalvexIniFile>::Instance() only
    ~THalvexIniFile() override;

    // Points the instance at the HALVEX.INI of another configuration folder
    // (copying the installation's default there when it has none). The first
    // use opens GetUserConfigFolder(); tests open a temporary folder. Objects
    // that took GetIniFile() before keep the file they had.
    void Open(const std::string& configFolder);

    // The file's full name; its folder ends in '/'.
    const std::string& GetFileName() const { return fileName_; }
    // For the readers of their own keys in the file (the font manager).
    std::shared_ptr<TIniFile> GetIniFile() const { return iniFile_; }
    // Encrypts and decrypts the secrets kept in the file.
    const TSecretBox& GetSecretBox() const { return *secretBox_; }

    // Each passes straight to the INI file; writes reach the disk at once and
    // report nothing when they fail.
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

protected:
    void Initialize() override;
    void Finalize() override;

private:
    std::string fileName_;
    std::shared_ptr<TIniFile> iniFile_;
    std::unique_ptr<TSecretBox> secretBox_;
};

}  // namespace halvex
