#pragma once
// The circulation vocabulary shared by the desk's windows: the message keys
// of activity groups, request types, levels and statuses, the Yes/No texts,
// one caption/value line of the "Information" window and the base of the
// patron activity and account items.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

// The keys (GetUnitMessage("CircObj", key) gives the text); an empty key
// outside a table's range.
std::string CircActivityGroupKey(int index);   // 0-19
std::string CircRequestTypeKey(int index);     // 0-10
std::string CircRequestLevelKey(int index);    // 1-5
std::string CircRequestStatusKey(int index);   // 1-5
std::string CircOnOffKey(int index);           // 0-1
std::string CircRequestActivityKey(bool active);
// The texts: the language table's entry, else the old-messages module's
// caption, else the key.
std::string CircObjText(const std::string& key);

class TYesNoTranslator {
public:
    static std::string Translate(bool value);
};

// One caption/value line of the circulation "Information" window.
class TItemData {
public:
    TItemData(std::string caption, std::string value) : Caption(std::move(caption)), Value(std::move(value)) {}
    std::string Caption;
    std::string Value;
};
using TItemDataList = std::vector<std::unique_ptr<TItemData>>;

// Base of the items of the patron activity and account lists.
class TXarPatDataItem : public TObject {
public:
    explicit TXarPatDataItem(TObject* connection) : connection_(connection) {}

    TObject* GetConnection() const { return connection_; }
    // -1 until a subclass sets it; 0 for summary lines.
    int GetItemKind() const { return itemKind_; }

    // The base raises Exception "GetTableInfo - Undeclared function in
    // object" (and the like for the other two).
    virtual std::vector<std::string>& GetTableInfo(std::vector<std::string>& list);
    virtual TItemDataList& GetMoreInfo(TItemDataList& list);
    virtual std::vector<std::string>& GetNotes(std::vector<std::string>& list);

    // A fixed-point amount (four decimals) in the default currency.
    std::string FormatAmount(int64_t amount) const;

protected:
    void SetItemKind(int kind) { itemKind_ = kind; }

private:
    TObject* connection_;
    int itemKind_ = -1;
};

}  // namespace halvex
