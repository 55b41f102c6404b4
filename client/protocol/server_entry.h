#pragma once
// One server entry of the program INI file: a section (the server list names
// them "Server<n>" and lists each in section "Servers" as <section>=<Name>)
// with the server's address, port, TLS switch, defaults, login and search
// attributes.
//
//   [Server0]
//   Name=Main library          the entry exists only when this key does
//   Info=...                   shown in the server choice and window captions
//   Address=..., Port=210, SSL=0, DefaultDatabase=DEFAULT, PreferredRecordSyntax=
//   Color=-2147483633          the Windows colour value (system colours 0x800000nn)
//   DefaultCharacterSet=UTF8
//   DisabledLogin / GuestLogin / UserNameLogin / UserAndPassLogin   one of them 1
//   UserID=..., Password=...   the password encrypted (secret_box.h)
//   GenericZ3950=0

#include <cstdint>
#include <string>

#include "client/protocol/search_attributes.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class THalvexIniFile;

// How the entry logs in without asking.
constexpr std::uint8_t LoginKindDisabled = 0;      // the login dialog asks
constexpr std::uint8_t LoginKindGuest = 1;
constexpr std::uint8_t LoginKindUserName = 2;
constexpr std::uint8_t LoginKindUserAndPassword = 3;

class TServer : public TObject {
public:
    static constexpr std::int32_t DefaultPort = 210;
    // The button-face system colour as the file writes it (-2147483633).
    static constexpr std::uint32_t DefaultColor = 0x8000000F;

    // Reads the entry in section; a section without a Name is a new entry
    // with the defaults, marked modified. iniFile must outlive the entry
    // (assertion "TServerInfo: nil INI file in constructor" for nullptr).
    TServer(THalvexIniFile* iniFile, std::string section);

    // Writes a modified entry, in the file's usual order; clears the mark.
    void Save();
    // Erases the entry's section, its line in "Servers" and its attributes.
    void Delete();

    THalvexIniFile& GetIniFile() const { return *iniFile_; }
    const std::string& GetSection() const { return section_; }
    const IAttributeManagerPtr& GetAttributeManager() const { return attributeManager_; }
    // The entry's attributes (a typed list of IServerAttribute), as read when
    // the entry was made; editors change the list in place and mark the entry
    // modified.
    const IListPtr& GetAttributes() const { return attributes_; }

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    const std::string& GetName() const { return name_; }
    const std::string& GetInfo() const { return info_; }
    const std::string& GetAddress() const { return address_; }
    std::int32_t GetPort() const { return port_; }
    const std::string& GetDefaultDatabase() const { return defaultDatabase_; }
    const std::string& GetPreferredRecordSyntax() const { return preferredRecordSyntax_; }
    std::uint32_t GetColor() const { return color_; }
    bool GetSSL() const { return ssl_; }
    const std::string& GetDefaultCharacterSet() const { return defaultCharacterSet_; }
    std::uint8_t GetLoginKind() const { return loginKind_; }
    const std::string& GetUserID() const { return userID_; }
    // The clear password; empty when the stored value could not be decrypted
    // (another user's or machine's key, a damaged value).
    const std::string& GetPassword() const { return password_; }
    bool GetGenericZ3950() const { return genericZ3950_; }

    // Each marks the entry modified when the value changes.
    // An empty name (after trimming blanks) stores "New".
    void SetName(const std::string& name);
    void SetInfo(const std::string& info);
    void SetAddress(const std::string& address);
    void SetPort(std::int32_t port);
    void SetSSL(bool ssl);
    void SetDefaultDatabase(const std::string& database);
    void SetPreferredRecordSyntax(const std::string& syntax);
    void SetColor(std::uint32_t color);
    void SetDefaultCharacterSet(const std::string& characterSet);
    // 0 to 3; ERangeError for any other kind.
    void SetLoginKind(std::uint8_t loginKind);
    void SetUserID(const std::string& userID);
    void SetPassword(const std::string& password);
    void SetGenericZ3950(bool genericZ3950);

private:
    void Read();
    std::string ReadPassword();
    std::string ProtectedPassword() const;
    template <class T>
    void Change(T& field, const T& value);

    THalvexIniFile* iniFile_;
    std::string section_;
    IAttributeManagerPtr attributeManager_;
    bool modified_ = false;
    std::string name_;
    std::string info_;
    std::string address_;
    std::int32_t port_ = DefaultPort;
    std::string defaultDatabase_;
    std::string preferredRecordSyntax_;
    std::uint32_t color_ = DefaultColor;
    bool ssl_ = false;
    IListPtr attributes_;
    std::string defaultCharacterSet_;
    std::uint8_t loginKind_ = LoginKindDisabled;
    std::string userID_;
    std::string password_;
    bool genericZ3950_ = false;
};

// The character-set name an entry stores as the server setup shows it
// ("UTF-8", "Big5 (HKSCS)") in the form the record loaders read ("UTF8",
// "Big5(HKSCS)"); any other name as it is.
std::string LoaderCharacterSetName(const std::string& stored);

}  // namespace halvex
