/*
 * Reads and writes the cataloging settings. Four switches go through a shared gate: on the
 * system's own server, permissions and a per-user value decide, elsewhere a plain key does. The
 * remaining getters read one value with a default or translate between format names, numbers and
 * record syntaxes. Editor shortcuts live in a subkey of the section, and since the store object
 * has one open key at a time, code that moves it there must bring it back to the section.
 */
#include "utilities/settings/cataloging_registry.h"

#include "platform/registry/registry.h"
#include "utilities/data_path.h"
#include "utilities/settings/settings_connection.h"

namespace halvex {

namespace {

constexpr const char* ShortCutsSubkey = "EditorShortCuts";

// The format names of the record model, by format number.
constexpr const char* FormatNames[] = {
    "MARC 21", "MARC 21 (ISSN Version)", "CATMARC", "SWEMARC", "UNIMARC (w/MARC21 Auth)", "UNIMARC (w/UNIMARC Auth)",
};

// What one gated switch needs: Key and Default serve the plain case, PerUserPrefix plus the user
// ID names the value on the system's own server, and the two permissions say what the server
// answers and whether the user may choose.
struct TGate {
    const char* Key;
    bool Default;
    const char* PerUserPrefix;
    const char* OnPermission;
    const char* ChangePermission;
};

const TGate ValidateAtSaveToFileTime{"ValidateAtSaveToFileTime", false, "UserBased-ValidateAtSaveToFileTime\\",
                                     "cataloging.saveToFileValidation.on",
                                     "cataloging.saveToFileValidation.change"};
const TGate ValidateAtSaveToDatabaseTime{
    "ValidateAtSaveToDatabaseTime", true, "UserBased-ValidateAtSaveToDatabaseTime\\",
    "cataloging.saveToDatabaseValidation.on", "cataloging.saveToDatabaseValidation.change"};
// The per-user prefix lacks the final "s" of the key, as stored by the system.
const TGate UseSpecificValidationRuleFiles{
    "UseSpecificValidationRuleFiles", false, "UserBased-UseSpecificValidationRuleFile\\",
    "cataloging.useBibRuleFileValidation.on", "cataloging.useBibRuleFileValidation.change"};
const TGate Edit008InMARCEditor{"Edit008InMARCEditor", false, "UserBased-EditFixedFields\\",
                                "cataloging.editFixedFields.on", "cataloging.editFixedFields.change"};

// A file below the user's data folder, where the Windows program had its own folder.
std::string DataFile(const std::string& relative) {
    std::string folder = GetUserDataFolder();
    // Adds the separator only where it is missing. An empty data folder leaves the relative path
    // as it is, not one starting at the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + relative;
}

bool OnOwnServer(const std::shared_ptr<ISettingsConnection>& connection) {
    // No connection counts as not being on the own server, so callers may use the connection
    // without a further null test once this is true.
    return connection && connection->GetServerKind() == 0;
}

// plainValue gives the answer off the system's own server; it is only asked
// for there, so that the fixed-field flag is fetched only when it counts.
template <typename PlainValue>
bool ReadGated(const TRegistryInterface& settings, const TGate& gate, PlainValue plainValue) {
    auto connection = GetCurrentSettingsConnection();
    if (!OnOwnServer(connection)) return plainValue();
    // The "on" permission gives the server's answer. A stored user value replaces it only when the
    // user may change the switch; for Edit008InMARCEditor and user ID 17 that value is
    // "UserBased-EditFixedFields\17". A value stored before the change permission was denied is
    // thus ignored.
    bool answer = !connection->PermissionDenied(gate.OnPermission);
    if (connection->PermissionDenied(gate.ChangePermission)) return answer;
    std::string perUser = gate.PerUserPrefix + connection->GetUserID();
    // Existence is tested first, because without a stored value the server's answer must hold and
    // not the gate's default.
    if (settings.GetRegistry().ValueExists(perUser)) return settings.ReadBool(perUser, gate.Default);
    return answer;
}

void WriteGated(TRegistryInterface& settings, const TGate& gate, bool value) {
    auto connection = GetCurrentSettingsConnection();
    if (!OnOwnServer(connection)) {
        settings.WriteBool(gate.Key, value);
    } else if (!connection->PermissionDenied(gate.ChangePermission)) {
        // The name is built exactly as in ReadGated; if the two differed, a saved choice would not
        // be found again.
        settings.WriteBool(gate.PerUserPrefix + connection->GetUserID(), value);
    }
    // The server decides and the user may not choose: nothing is stored.
}

bool ReadPlain(const TRegistryInterface& settings, const TGate& gate) {
    return settings.ReadBool(gate.Key, gate.Default);
}

// Puts the store object back on the section key however the caller leaves.
class TBackToSection {
public:
    TBackToSection(TRegistry& registry, std::string sectionKey)
        : registry_(registry), sectionKey_(std::move(sectionKey)) {}
    // Runs on early returns and exceptions as well, so an instance must be made before the open
    // key is moved.
    ~TBackToSection() { registry_.OpenKey(sectionKey_, false); }

private:
    TRegistry& registry_;
    std::string sectionKey_;
};

}  // namespace

bool TFixedFieldDirectEditFlag::IsAllowed() {
    auto connection = GetCurrentSettingsConnection();
    // Editing is allowed unless the server says otherwise: no connection, no value and 0 all allow
    // it, any other number forbids it.
    if (!connection) return true;
    auto value = connection->GetConfigurationInteger(0, 89);
    return !value || *value == 0;
}

TCatalogingRegistryInterface::TCatalogingRegistryInterface()
    : TRegistryInterface("Cataloging"), shortCuts_(std::make_shared<TShortCutList>()) {}

std::string TCatalogingRegistryInterface::CollapseWhitespace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inRun = false;
    for (char c : text) {
        bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        // Only the first blank of a run is written, so "a \t b" becomes "a b". Runs at either end
        // shrink to one blank too; they are not trimmed.
        if (blank && !inRun) out += ' ';
        if (!blank) out += c;
        inRun = blank;
    }
    return out;
}

bool TCatalogingRegistryInterface::GetValidateAtSaveToFileTime() const {
    // The gate appears twice: ReadGated uses it on the own server, and the lambda reads its plain
    // key elsewhere.
    return ReadGated(*this, ValidateAtSaveToFileTime, [&] { return ReadPlain(*this, ValidateAtSaveToFileTime); });
}

void TCatalogingRegistryInterface::SetValidateAtSaveToFileTime(bool value) {
    WriteGated(*this, ValidateAtSaveToFileTime, value);
}

bool TCatalogingRegistryInterface::GetValidateAtSaveToDatabaseTime() const {
    return ReadGated(*this, ValidateAtSaveToDatabaseTime,
                     [&] { return ReadPlain(*this, ValidateAtSaveToDatabaseTime); });
}

void TCatalogingRegistryInterface::SetValidateAtSaveToDatabaseTime(bool value) {
    WriteGated(*this, ValidateAtSaveToDatabaseTime, value);
}

bool TCatalogingRegistryInterface::GetUseSpecificValidationRuleFiles() const {
    return ReadGated(*this, UseSpecificValidationRuleFiles,
                     [&] { return ReadPlain(*this, UseSpecificValidationRuleFiles); });
}

void TCatalogingRegistryInterface::SetUseSpecificValidationRuleFiles(bool value) {
    WriteGated(*this, UseSpecificValidationRuleFiles, value);
}

bool TCatalogingRegistryInterface::GetEdit008InMARCEditor() const {
    return ReadGated(*this, Edit008InMARCEditor, [&] {
        // Off the own server both the connection's flag and the stored value must allow it. The
        // setter does not ask the flag, so a stored true can still read as false.
        return TFixedFieldDirectEditFlag::IsAllowed() && ReadPlain(*this, Edit008InMARCEditor);
    });
}

void TCatalogingRegistryInterface::SetEdit008InMARCEditor(bool value) {
    WriteGated(*this, Edit008InMARCEditor, value);
}

bool TCatalogingRegistryInterface::GetUsePatronEditor() const {
    auto connection = GetCurrentSettingsConnection();
    // This switch has no plain key: off the own server the answer is false whatever is stored.
    if (!OnOwnServer(connection)) return false;
    // A stored choice never switches on what the server switches off.
    if (connection->PermissionDenied("cataloging.usePatronEditor.on")) return false;
    if (connection->PermissionDenied("cataloging.usePatronEditor.change")) return true;
    // Unlike the gated switches, a user who may choose but has stored nothing gets false here, and
    // the value is not kept per user ID.
    return ReadBool("UsePatronEditor", false);
}

char TCatalogingRegistryInterface::GetMARCEditorSubfieldDelimiter() const {
    char c = ReadChar("MARCEditorSubfieldDelimiter", '\\');
    // Only "$" and the backslash come out; any other stored character reads as the backslash.
    return c == '$' ? '$' : '\\';
}

int TCatalogingRegistryInterface::GetBibliographicMARCFormat() const {
    std::string name = GetBibliographicMARCFormatName();
    // The position in FormatNames is the format number, so the table's order must not change. The
    // comparison is exact, and an unknown name gives 0, "MARC 21".
    for (int i = 0; i < static_cast<int>(std::size(FormatNames)); ++i)
        if (name == FormatNames[i]) return i;
    return 0;
}

void TCatalogingRegistryInterface::SetBibliographicMARCFormatByRecordSyntax(const std::string& oid) {
    // A record syntax not listed here keeps 0. The numbers index FormatNames: "1.2.840.10003.5.1"
    // gives 4 and stores "UNIMARC (w/MARC21 Auth)". The name is stored, not the number.
    int format = 0;
    if (oid == "1.2.840.10003.5.1") format = 4;
    else if (oid == "1.2.840.10003.5.22") format = 2;
    else if (oid == "1.2.840.10003.5.1000.24.40") format = 1;
    SetBibliographicMARCFormatName(FormatNames[format]);
}

std::string TCatalogingRegistryInterface::GetTessumLocation() const {
    return ReadString("TessumLocation", DataFile("Tessum/tessum"));
}

std::string TCatalogingRegistryInterface::GetOCLCImportExportFile() const {
    return ReadString("OCLCImportExportFile", DataFile("OCLC/Passport/Export.dat"));
}

std::string TCatalogingRegistryInterface::GetLabelFolder() const {
    return ReadString("LabelFolder", DataFile("labels"));
}

std::string TCatalogingRegistryInterface::GetDefaultLabelSourceFile() {
    // A fixed place below the data folder; no stored setting is consulted.
    return DataFile("Catalog/Labels.rec");
}

std::string TCatalogingRegistryInterface::GetMARCEditorDefaultHoldingsWorkform() const {
    return ReadString("MARCEditorDefaultHoldingsWorkform", DataFile("Catalog/Holds.wfm"));
}

std::string TCatalogingRegistryInterface::GetSavedCopiesRec() const {
    // The default is a folder and keeps its closing "/".
    return ReadString("SavedCopiesRec", DataFile("Catalog/"));
}

std::shared_ptr<TShortCutList> TCatalogingRegistryInterface::GetEditorShortCuts() {
    TRegistry& registry = GetRegistry();
    // Made before the subkey is opened, so both returns below leave the store object on the
    // section key.
    TBackToSection back(registry, GetSectionKey());
    // The same list object is emptied and filled again, so a caller holding the pointer from an
    // earlier call sees its contents change.
    shortCuts_->clear();
    // When the subkey cannot be opened the caller gets an empty list, not nullptr.
    if (!registry.OpenKey(GetSectionKey() + "\\" + ShortCutsSubkey, true)) return shortCuts_;
    for (const auto& name : registry.GetValueNames()) {
        std::uint16_t code = 0;
        // A value someone added by hand under another name is no shortcut;
        // it must not cost the user the others.
        if (!ParseShortCutName(name, code)) continue;
        // The value's name carries the key code and its text is what the shortcut is made with.
        shortCuts_->push_back(TShortCutFactory::CreateShortCut(code, ReadString(name, "")));
    }
    return shortCuts_;
}

void TCatalogingRegistryInterface::SetEditorShortCuts(std::shared_ptr<TShortCutList> list) {
    // A null list becomes an empty one, so shortCuts_ is never null. The list is shared with the
    // caller, not copied, and a later GetEditorShortCuts refills that same object.
    shortCuts_ = list ? std::move(list) : std::make_shared<TShortCutList>();
    TRegistry& registry = GetRegistry();
    // Declared before the transaction and so destroyed after it: the transaction ends first, then
    // the section key is opened again.
    TBackToSection back(registry, GetSectionKey());
    std::string subkey = GetSectionKey() + "\\" + ShortCutsSubkey;
    // The old list goes and the new one comes in one transaction, so that the
    // editor (or another copy of the program) never reads half a list.
    TRegistryTransaction transaction(registry);
    // Deleting the whole subkey removes shortcuts that are no longer in the list; writing over it
    // would leave their values behind.
    registry.DeleteKey(subkey);
    if (!registry.OpenKey(subkey, true)) throw ERegistryException("Failed to create key " + subkey);
    TShortCutRegistrySetter setter(registry);
    // The setter works on the same store object, so the new subkey must be open before this loop.
    for (const auto& item : *shortCuts_) setter.Apply(item);
    // Reached only when each shortcut was applied; an exception above leaves without committing.
    transaction.Commit();
}

}  // namespace halvex
