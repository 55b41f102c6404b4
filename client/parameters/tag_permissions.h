#pragma once
// Which MARC tags a record kind may have added, edited or deleted: general
// parameter 91 of the current connection, rows (tag pattern, permission
// code, record type code). A pattern is a tag ("245"), a tag with its last
// digit "x" ("24x") or its last two ("2xx"). Codes 0-7 decode as
//   code:        0 1 2 3 4 5 6 7
//   add denied:  - - - y y y y y
//   edit denied: - y y - - y y y
//   delete den.: y - y - y - y -
// and 7 also sets the mark. Record type codes: 0 authority, 1 bibliographic,
// 2 holdings, 3 patron. A tag that no row matches is free.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class ITagPermissionRecordType : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual int32_t GetRecordType() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetRecordType(int32_t type) = 0;
};
using ITagPermissionRecordTypePtr = std::shared_ptr<ITagPermissionRecordType>;

class ITagPermission : public virtual IInterface {
public:
    virtual std::string GetTag() const = 0;
    virtual const std::vector<ITagPermissionRecordTypePtr>& GetRecordTypes() const = 0;
    // The record type names joined by ", ".
    virtual std::string GetRecordTypesText() const = 0;
    virtual bool IsAddDenied() const = 0;
    virtual bool IsEditDenied() const = 0;
    virtual bool IsDeleteDenied() const = 0;
    virtual int32_t GetId() const = 0;
    virtual int32_t GetCode() const = 0;
    virtual bool IsMarked() const = 0;
    virtual void SetTag(const std::string& tag) = 0;
    virtual void AddRecordType(const std::string& name, int32_t type) = 0;
    virtual void ClearRecordTypes() = 0;
    virtual void SetAddDenied(bool denied) = 0;
    virtual void SetEditDenied(bool denied) = 0;
    virtual void SetDeleteDenied(bool denied) = 0;
    // Decodes the three denials; the mark stays as it is.
    virtual void SetCode(int32_t code) = 0;
    virtual void SetMarked(bool marked) = 0;
};
using ITagPermissionPtr = std::shared_ptr<ITagPermission>;

class TTagPermissionFactory {
public:
    // The mark is set for code 7.
    static ITagPermissionPtr CreateTagPermission(int32_t id, const std::string& tag, int32_t code);
};

class TTagPermissionRecordTypeFactory {
public:
    static ITagPermissionRecordTypePtr CreateRecordType(const std::string& name, int32_t type);
};

// The code of three denials and a mark, as the table above encodes them.
int32_t EncodeTagPermission(bool addDenied, bool editDenied, bool deleteDenied, bool marked);

// Whether a pattern matches a three-digit tag text; an empty pattern matches nothing.
bool TagPatternMatches(const std::string& pattern, const std::string& tag);
// Whether a record type code belongs to a record kind of the record model
// (0 bibliographic, 1 authority, 2 holdings, 4 patron).
bool RecordTypeMatchesKind(int32_t recordType, uint8_t recordKind);

// The permissions of parameter 91, sorted by pattern text (an exact tag
// before its "x" patterns); rows of equal pattern keep their order.
class TTagPermissionsParameter : public TObject {
public:
    // Reads the current connection's parameter 91; empty without one.
    TTagPermissionsParameter();
    // The first permission that matches the kind and tag; nullptr when none.
    ITagPermissionPtr Find(uint8_t recordKind, int32_t tag) const;
    const std::vector<ITagPermissionPtr>& GetPermissions() const { return permissions_; }

private:
    std::vector<ITagPermissionPtr> permissions_;
};

class ITagPermissionApplier : public virtual IInterface {
public:
    virtual bool CanEditTag(uint8_t recordKind, int32_t tag) = 0;
    virtual bool CanAddTag(uint8_t recordKind, int32_t tag) = 0;
    virtual bool CanDeleteTag(uint8_t recordKind, int32_t tag) = 0;
};
using ITagPermissionApplierPtr = std::shared_ptr<ITagPermissionApplier>;

// Reads the table once, when made.
class TTagPermissionApplier : public ITagPermissionApplier {
public:
    TTagPermissionApplier();
    bool CanEditTag(uint8_t recordKind, int32_t tag) override;
    bool CanAddTag(uint8_t recordKind, int32_t tag) override;
    bool CanDeleteTag(uint8_t recordKind, int32_t tag) override;

private:
    std::unique_ptr<TTagPermissionsParameter> parameter_;
};

}  // namespace halvex
