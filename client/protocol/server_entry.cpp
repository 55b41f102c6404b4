/*
 * Loads a server entry from its INI section into memory, tracks whether it was changed, and writes
 * it back. The constructor reads the plain keys and then the attributes; the setters go through
 * Change, which raises the modified mark, and Save writes the whole entry only while that mark is
 * up. The password is held in the clear in memory and passes through the INI file's secret box on
 * the way in and out. The section name, not the display name, identifies the entry throughout.
 */
#include "client/protocol/server_entry.h"

#include <algorithm>

#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/secret_box.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr const char* ServersSection = "Servers";
constexpr const char* NewName = "New";
constexpr const char* DefaultDatabase = "DEFAULT";
constexpr const char* DefaultCharacterSet = "UTF8";

// Blanks as the system trims them: spaces and control characters.
bool IsBlank(const std::string& s) {
    // The cast matters where char is signed: the bytes of a UTF-8 letter such as "ö" would be
    // negative and count as blank. An empty string is blank too, since all_of holds for no
    // characters.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

TServer::TServer(THalvexIniFile* iniFile, std::string section) : iniFile_(iniFile), section_(std::move(section)) {
    // Must come before Read, which dereferences the pointer.
    HX_ASSERT(iniFile_ != nullptr, "TServerInfo: nil INI file in constructor");
    Read();
    // By section, not by looking the Name up in "Servers": a new entry is not
    // listed there yet, and two entries may share a name.
    auto manager = std::make_shared<TAttributeManager>(*iniFile_, section_);
    // Kept beyond the constructor because Save and Delete go through the same manager.
    attributeManager_ = manager;
    attributes_ = manager->GetAttributes();
}

void TServer::Read() {
    const THalvexIniFile& ini = *iniFile_;
    name_ = ini.ReadString(section_, "Name", "");
    // The remaining keys of a section without a Name are not looked at, so a stray Port=99 there
    // has no effect. Fields not set here keep their member initializers.
    if (name_.empty()) {
        name_ = NewName;
        port_ = DefaultPort;
        defaultDatabase_ = DefaultDatabase;
        color_ = DefaultColor;
        defaultCharacterSet_ = DefaultCharacterSet;
        modified_ = true;
        return;
    }
    info_ = ini.ReadString(section_, "Info", "");
    address_ = ini.ReadString(section_, "Address", "");
    port_ = ini.ReadInteger(section_, "Port", DefaultPort);
    ssl_ = ini.ReadBool(section_, "SSL", false);
    defaultDatabase_ = ini.ReadString(section_, "DefaultDatabase", DefaultDatabase);
    preferredRecordSyntax_ = ini.ReadString(section_, "PreferredRecordSyntax", "");
    // The file holds the colour as a signed number: 0x8000000F is 2147483663 unsigned, and less
    // 2^32 that is -2147483633. The casts here and in Save carry the same 32 bits both ways.
    color_ = static_cast<std::uint32_t>(ini.ReadInteger(section_, "Color", static_cast<std::int32_t>(DefaultColor)));
    defaultCharacterSet_ = ini.ReadString(section_, "DefaultCharacterSet", DefaultCharacterSet);
    // The first switch that is on wins, so guest beats a user name login when both are set.
    // DisabledLogin is not consulted; it is merely the result when the other three are off.
    if (ini.ReadBool(section_, "GuestLogin", false))
        loginKind_ = LoginKindGuest;
    else if (ini.ReadBool(section_, "UserNameLogin", false))
        loginKind_ = LoginKindUserName;
    else if (ini.ReadBool(section_, "UserAndPassLogin", false))
        loginKind_ = LoginKindUserAndPassword;
    else
        loginKind_ = LoginKindDisabled;
    userID_ = ini.ReadString(section_, "UserID", "");
    genericZ3950_ = ini.ReadBool(section_, "GenericZ3950", false);
    // Clear the mark before reading the password, because ReadPassword may raise it again.
    modified_ = false;
    password_ = ReadPassword();
}

std::string TServer::ReadPassword() {
    std::string stored = iniFile_->ReadString(section_, "Password", "");
    if (stored.empty()) return {};
    // A value that fails to decrypt reads as empty without marking the entry, so opening and
    // saving it unchanged leaves the stored text alone.
    if (TSecretBox::IsProtected(stored)) return iniFile_->GetSecretBox().Unprotect(stored).value_or("");
    // In the clear, from an older program: it still logs in, and the entry is
    // due for saving so that the next save stores it encrypted.
    modified_ = true;
    return stored;
}

std::string TServer::ProtectedPassword() const {
    try {
        return iniFile_->GetSecretBox().Protect(password_);
    } catch (const ESecretBoxError&) {
        // Without a key the password is not stored at all (never in the
        // clear); the login dialog asks for it next time.
        return {};
    }
}

void TServer::Save() {
    if (modified_) {
        THalvexIniFile& ini = *iniFile_;
        // The list is keyed by section with the name as value, so renaming an entry updates its
        // line and doesn't add a second one.
        ini.WriteString(ServersSection, section_, name_);
        ini.WriteString(section_, "Name", name_);
        ini.WriteString(section_, "Info", info_);
        ini.WriteString(section_, "Address", address_);
        ini.WriteInteger(section_, "Port", port_);
        ini.WriteBool(section_, "SSL", ssl_);
        ini.WriteString(section_, "DefaultDatabase", defaultDatabase_);
        ini.WriteString(section_, "PreferredRecordSyntax", preferredRecordSyntax_);
        ini.WriteInteger(section_, "Color", static_cast<std::int32_t>(color_));
        ini.WriteString(section_, "DefaultCharacterSet", defaultCharacterSet_);
        attributeManager_->SaveAttributes(attributes_);
        // Comparing one kind four times puts exactly one switch at 1, which clears whatever switch
        // an earlier save had set.
        ini.WriteBool(section_, "DisabledLogin", loginKind_ == LoginKindDisabled);
        ini.WriteBool(section_, "GuestLogin", loginKind_ == LoginKindGuest);
        ini.WriteBool(section_, "UserNameLogin", loginKind_ == LoginKindUserName);
        ini.WriteBool(section_, "UserAndPassLogin", loginKind_ == LoginKindUserAndPassword);
        ini.WriteString(section_, "UserID", userID_);
        ini.WriteString(section_, "Password", ProtectedPassword());
        ini.WriteBool(section_, "GenericZ3950", genericZ3950_);
    }
    // Reached only if no write threw; after an exception the entry stays marked and can be saved
    // again.
    modified_ = false;
}

// Works on the file alone: the fields and the modified mark stay as they were, so a Save on a
// still modified entry would write it anew.
void TServer::Delete() {
    iniFile_->EraseSection(section_);
    iniFile_->DeleteKey(ServersSection, section_);
    attributeManager_->DeleteAttributes();
}

template <class T>
void TServer::Change(T& field, const T& value) {
    // Exact comparison, so a change of letter case counts as a change.
    if (field == value) return;
    field = value;
    modified_ = true;
}

// Replaces a wholly blank name but doesn't trim others: "  Spaced  " keeps its spaces.
void TServer::SetName(const std::string& name) { Change(name_, IsBlank(name) ? std::string(NewName) : name); }
void TServer::SetInfo(const std::string& info) { Change(info_, info); }
void TServer::SetAddress(const std::string& address) { Change(address_, address); }
void TServer::SetPort(std::int32_t port) { Change(port_, port); }
void TServer::SetSSL(bool ssl) { Change(ssl_, ssl); }
void TServer::SetDefaultDatabase(const std::string& database) { Change(defaultDatabase_, database); }
void TServer::SetPreferredRecordSyntax(const std::string& syntax) { Change(preferredRecordSyntax_, syntax); }
void TServer::SetColor(std::uint32_t color) { Change(color_, color); }
void TServer::SetDefaultCharacterSet(const std::string& characterSet) {
    Change(defaultCharacterSet_, characterSet);
}

void TServer::SetLoginKind(std::uint8_t loginKind) {
    // Any other kind would be written with none of the four switches set.
    if (loginKind > LoginKindUserAndPassword)
        throw ERangeError("TServer: Invalid login kind (" + std::to_string(loginKind) + ")");
    Change(loginKind_, loginKind);
}

void TServer::SetUserID(const std::string& userID) { Change(userID_, userID); }
void TServer::SetPassword(const std::string& password) { Change(password_, password); }
void TServer::SetGenericZ3950(bool genericZ3950) { Change(genericZ3950_, genericZ3950); }

// Matches the two spellings exactly. The entry itself keeps the stored form, so "UTF-8" is saved
// and shown unconverted.
std::string LoaderCharacterSetName(const std::string& stored) {
    if (stored == "UTF-8") return "UTF8";
    if (stored == "Big5 (HKSCS)") return "Big5(HKSCS)";
    return stored;
}

}  // namespace halvex
