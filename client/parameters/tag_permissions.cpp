/*
 * Decides whether a MARC tag may be added, edited or deleted for a record kind, from the rows of
 * general parameter 91. TTagPermissionsParameter turns each row into a permission and sorts them
 * by pattern; Find returns the first that fits both kind and tag. TTagPermissionApplier builds
 * that table once and reads one denial flag of the permission found. Without a connection, a
 * parameter or a matching row the answer is yes, while a matching row with an unreadable code
 * denies everything.
 */
#include "client/parameters/tag_permissions.h"

#include <algorithm>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"

namespace halvex {

namespace {

constexpr int32_t MarkedCode = 7;
// A cell that is not an integer: everything denied.
constexpr int32_t MalformedCode = 6;

class TTagPermissionRecordType : public ITagPermissionRecordType {
public:
    TTagPermissionRecordType(std::string name, int32_t type) : name_(std::move(name)), type_(type) {}
    std::string GetName() const override { return name_; }
    int32_t GetRecordType() const override { return type_; }
    void SetName(const std::string& name) override { name_ = name; }
    void SetRecordType(int32_t type) override { type_ = type; }

private:
    std::string name_;
    int32_t type_;
};

// Keeps the three denials and the mark, not the code: GetCode encodes them anew, so it follows any
// later change through the setters.
class TTagPermission : public ITagPermission {
public:
    TTagPermission(int32_t id, std::string tag, int32_t code) : tag_(std::move(tag)), id_(id) {
        SetCode(code);
        // SetCode leaves the mark alone, so it is set here. Without it a permission made with code
        // 7 would report 5, the code for add and edit denied.
        marked_ = code == MarkedCode;
    }

    std::string GetTag() const override { return tag_; }
    const std::vector<ITagPermissionRecordTypePtr>& GetRecordTypes() const override { return types_; }
    std::string GetRecordTypesText() const override {
        std::string text;
        for (const auto& type : types_) {
            if (!text.empty()) text += ", ";
            text += type->GetName();
        }
        return text;
    }
    bool IsAddDenied() const override { return addDenied_; }
    bool IsEditDenied() const override { return editDenied_; }
    bool IsDeleteDenied() const override { return deleteDenied_; }
    int32_t GetId() const override { return id_; }
    int32_t GetCode() const override { return EncodeTagPermission(addDenied_, editDenied_, deleteDenied_, marked_); }
    bool IsMarked() const override { return marked_; }
    void SetTag(const std::string& tag) override { tag_ = tag; }
    void AddRecordType(const std::string& name, int32_t type) override {
        types_.push_back(TTagPermissionRecordTypeFactory::CreateRecordType(name, type));
    }
    void ClearRecordTypes() override { types_.clear(); }
    void SetAddDenied(bool denied) override { addDenied_ = denied; }
    void SetEditDenied(bool denied) override { editDenied_ = denied; }
    void SetDeleteDenied(bool denied) override { deleteDenied_ = denied; }
    void SetCode(int32_t code) override {
        // For example, 5 denies adding and editing but not deleting. Outside 0 to 7, a negative
        // code denies nothing and a larger one only adding.
        addDenied_ = code >= 3;
        editDenied_ = code == 1 || code == 2 || code == 5 || code == 6 || code == 7;
        deleteDenied_ = code == 0 || code == 2 || code == 4 || code == 6;
    }
    void SetMarked(bool marked) override { marked_ = marked; }

private:
    std::string tag_;
    std::vector<ITagPermissionRecordTypePtr> types_;
    bool addDenied_ = false;
    bool editDenied_ = false;
    bool deleteDenied_ = false;
    int32_t id_;
    bool marked_ = false;
};

// Patterns have three characters, so a shorter tag needs its leading zeros to match: 8 becomes
// "008".
std::string TagText(int32_t tag) {
    std::string text = std::to_string(tag);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

}  // namespace

ITagPermissionPtr TTagPermissionFactory::CreateTagPermission(int32_t id, const std::string& tag, int32_t code) {
    return std::make_shared<TTagPermission>(id, tag, code);
}

ITagPermissionRecordTypePtr TTagPermissionRecordTypeFactory::CreateRecordType(const std::string& name, int32_t type) {
    return std::make_shared<TTagPermissionRecordType>(name, type);
}

int32_t EncodeTagPermission(bool addDenied, bool editDenied, bool deleteDenied, bool marked) {
    // The mark outranks the denials: a marked permission encodes as 7 whatever they are.
    if (marked) return 7;
    if (addDenied) {
        if (editDenied && deleteDenied) return 6;
        if (editDenied) return 5;
        if (deleteDenied) return 4;
        return 3;
    }
    if (editDenied && deleteDenied) return 2;
    if (editDenied) return 1;
    return 0;
}

bool TagPatternMatches(const std::string& pattern, const std::string& tag) {
    if (pattern.empty()) return false;
    if (pattern == tag) return true;
    // Guards the indexing below. Patterns of another length can match only by equality, tested
    // above.
    if (pattern.size() != 3 || tag.size() < 3) return false;
    // "24x" matches "245" by its first two characters. "2xx" fails here, as "2x" is not "24", and
    // matches below by its first character. An "x" counts only at the end, so "2x5" does not match
    // "245".
    if (pattern[2] == 'x' && pattern.compare(0, 2, tag, 0, 2) == 0) return true;
    return pattern[1] == 'x' && pattern[2] == 'x' && pattern[0] == tag[0];
}

// The two numberings differ, so they must not be compared directly: bibliographic is kind 0 but
// code 1, authority kind 1 but code 0, patron kind 4 but code 3. A kind not listed matches no row,
// which leaves its tags free.
bool RecordTypeMatchesKind(int32_t recordType, uint8_t recordKind) {
    switch (recordKind) {
    case 0:
        return recordType == 1;
    case 1:
        return recordType == 0;
    case 2:
        return recordType == 2;
    case 4:
        return recordType == 3;
    default:
        return false;
    }
}

TTagPermissionsParameter::TTagPermissionsParameter() {
    IParameterConnection* connection = GetCurrentParameterConnection();
    if (!connection) return;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, 91);
    if (!parameter) return;
    for (int row = 0, n = parameter->GetCount(); row < n; ++row) {
        const TParameterValue pattern = parameter->GetValue({row, 0});
        const TParameterValue code = parameter->GetValue({row, 1});
        const TParameterValue type = parameter->GetValue({row, 2});
        const int64_t wideCode = code.GetInteger();
        // A pattern cell that is no text becomes an empty pattern, which matches no tag. The range
        // test precedes the cast because 4294967296 would narrow to 0 and deny only deletion; it
        // gets MalformedCode instead.
        auto permission = TTagPermissionFactory::CreateTagPermission(
            -1, pattern.IsText() ? pattern.GetText() : std::string(),
            code.IsInteger() && wideCode >= INT32_MIN && wideCode <= INT32_MAX ? static_cast<int32_t>(wideCode)
                                                                             : MalformedCode);
        // A row whose type is no integer gets no record type, so it stays in the list but Find
        // never returns it.
        if (type.IsInteger()) permission->AddRecordType("", static_cast<int32_t>(type.GetInteger()));
        permissions_.push_back(std::move(permission));
    }
    // Stable, so that of two rows with the same pattern the first still wins.
    std::stable_sort(permissions_.begin(), permissions_.end(),
                     [](const ITagPermissionPtr& a, const ITagPermissionPtr& b) { return a->GetTag() < b->GetTag(); });
}

ITagPermissionPtr TTagPermissionsParameter::Find(uint8_t recordKind, int32_t tag) const {
    const std::string text = TagText(tag);
    for (const auto& permission : permissions_) {
        const auto& types = permission->GetRecordTypes();
        const bool kindMatches = std::any_of(types.begin(), types.end(), [&](const ITagPermissionRecordTypePtr& t) {
            return RecordTypeMatchesKind(t->GetRecordType(), recordKind);
        });
        // The sort makes the first match the most specific one, as digits come before "x": "245",
        // then "24x", then "2xx". That permission decides alone; denials of wider patterns are not
        // added to it.
        if (kindMatches && TagPatternMatches(permission->GetTag(), text)) return permission;
    }
    return nullptr;
}

// The table is always made here, so the three tests use it without a null check. A later change of
// connection does not reach an existing applier.
TTagPermissionApplier::TTagPermissionApplier() : parameter_(std::make_unique<TTagPermissionsParameter>()) {}

bool TTagPermissionApplier::CanEditTag(uint8_t recordKind, int32_t tag) {
    const auto permission = parameter_->Find(recordKind, tag);
    // The null test must come first: no matching row means allowed, and there is then no
    // permission to ask.
    return !permission || !permission->IsEditDenied();
}

bool TTagPermissionApplier::CanAddTag(uint8_t recordKind, int32_t tag) {
    const auto permission = parameter_->Find(recordKind, tag);
    return !permission || !permission->IsAddDenied();
}

bool TTagPermissionApplier::CanDeleteTag(uint8_t recordKind, int32_t tag) {
    const auto permission = parameter_->Find(recordKind, tag);
    return !permission || !permission->IsDeleteDenied();
}

}  // namespace halvex
