#pragma once
// What a binder may be asked to do, from the customer's general
// parameters: binding types (10020: 0 id, 1 name, 2 inactive, 3 default for
// the customer, 4 default for participants), attributes (10021: id, name,
// inactive), sizes (10022) and colours (10023: id, name, inactive,
// default), the print-receipts switch (10024) and the petty-cash limit
// (10025, in hundredths). Inactive rows are left out; a row that does not
// convert is left out with a log line. A manager reads the parameter once,
// when it is made, from the caller's connection (the current one when none
// is given); without one its table is empty.
//
// The binders' rate grids are built from these tables: TQelVendorBindingCodes
// gives the vendor record the ids, TQelVendorBindingNames the vendor window
// the names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

inline constexpr int32_t kBindingTypesParameter = 10020;
inline constexpr int32_t kBindingAttributesParameter = 10021;
inline constexpr int32_t kBindingSizesParameter = 10022;
inline constexpr int32_t kBindingColorsParameter = 10023;
inline constexpr int32_t kBindingPrintReceiptsParameter = 10024;
inline constexpr int32_t kBindingPettyCashParameter = 10025;

class IQelBindingType : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsQelDefault() const = 0;
    virtual bool IsParticipantDefault() const = 0;
};
class IQelBindingAttribute : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
};
class IQelBindingSize : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsDefault() const = 0;
};
class IQelBindingColor : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsDefault() const = 0;
};

// One entry: values fixed when made.
class TQelBindingEntry {
public:
    TQelBindingEntry(int32_t id, std::string name, bool firstDefault, bool secondDefault)
        : id_(id), name_(std::move(name)), firstDefault_(firstDefault), secondDefault_(secondDefault)
    {
    }

protected:
    const int32_t id_;
    const std::string name_;
    const bool firstDefault_;
    const bool secondDefault_;
};

class TQelBindingType : public IQelBindingType, private TQelBindingEntry {
public:
    TQelBindingType(int32_t id, std::string name, bool qelDefault, bool participantDefault)
        : TQelBindingEntry(id, std::move(name), qelDefault, participantDefault)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsQelDefault() const override { return firstDefault_; }
    bool IsParticipantDefault() const override { return secondDefault_; }
};
class TQelBindingAttribute : public IQelBindingAttribute, private TQelBindingEntry {
public:
    TQelBindingAttribute(int32_t id, std::string name) : TQelBindingEntry(id, std::move(name), false, false) {}
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
};
class TQelBindingSize : public IQelBindingSize, private TQelBindingEntry {
public:
    TQelBindingSize(int32_t id, std::string name, bool isDefault) : TQelBindingEntry(id, std::move(name), isDefault, false)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsDefault() const override { return firstDefault_; }
};
class TQelBindingColor : public IQelBindingColor, private TQelBindingEntry {
public:
    TQelBindingColor(int32_t id, std::string name, bool isDefault)
        : TQelBindingEntry(id, std::move(name), isDefault, false)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsDefault() const override { return firstDefault_; }
};

// What the four managers share: the entries in parameter order. FillList
// clears the strings and adds every name with its id as the object
// (ObjectId of client/organisation/reference_rows.h); GetName gives the
// name of the first entry with the id, the id in decimal when none has it.
class TQelBindingTable {
public:
    struct TRow {
        int32_t Id;
        std::string Name;
        bool FirstDefault;
        bool SecondDefault;
    };
    const std::vector<TRow>& Rows() const { return rows_; }
    void FillList(ui::TStrings& strings) const;
    void GetName(int32_t id, std::string& name) const;
    // The list index of the last row whose flag is set; index unchanged
    // when no row has it.
    void LastDefault(bool TRow::*flag, int& index) const;

protected:
    // flagColumns: the default columns the parameter has (0, 1 or 2).
    TQelBindingTable(IParameterSource* connection, int32_t number, int flagColumns, const char* list);

private:
    std::vector<TRow> rows_;
};

class IQelBindingTypeManager : public virtual IInterface {
public:
    virtual void FillList(ui::TStrings& strings) = 0;
    virtual void FillListWithDefaults(ui::TStrings& strings, int& qelDefault, int& participantDefault) = 0;
    virtual void GetName(int32_t id, std::string& name) = 0;
};
class IQelBindingAttributeManager : public virtual IInterface {
public:
    virtual void FillList(ui::TStrings& strings) = 0;
    virtual void GetName(int32_t id, std::string& name) = 0;
};
class IQelBindingSizeManager : public virtual IInterface {
public:
    virtual void FillList(ui::TStrings& strings) = 0;
    virtual void FillListWithDefault(ui::TStrings& strings, int& defaultIndex) = 0;
    virtual void GetName(int32_t id, std::string& name) = 0;
};
class IQelBindingColorManager : public virtual IInterface {
public:
    virtual void FillList(ui::TStrings& strings) = 0;
    virtual void FillListWithDefault(ui::TStrings& strings, int& defaultIndex) = 0;
    virtual void GetName(int32_t id, std::string& name) = 0;
};

class TQelBindingTypeManager : public IQelBindingTypeManager, public TQelBindingTable {
public:
    explicit TQelBindingTypeManager(IParameterSource* connection = nullptr);
    void FillList(ui::TStrings& strings) override { TQelBindingTable::FillList(strings); }
    void FillListWithDefaults(ui::TStrings& strings, int& qelDefault, int& participantDefault) override;
    void GetName(int32_t id, std::string& name) override { TQelBindingTable::GetName(id, name); }
    std::vector<std::shared_ptr<IQelBindingType>> GetTypes() const;
};
class TQelBindingAttributeManager : public IQelBindingAttributeManager, public TQelBindingTable {
public:
    explicit TQelBindingAttributeManager(IParameterSource* connection = nullptr);
    void FillList(ui::TStrings& strings) override { TQelBindingTable::FillList(strings); }
    void GetName(int32_t id, std::string& name) override { TQelBindingTable::GetName(id, name); }
    std::vector<std::shared_ptr<IQelBindingAttribute>> GetAttributes() const;
};
class TQelBindingSizeManager : public IQelBindingSizeManager, public TQelBindingTable {
public:
    explicit TQelBindingSizeManager(IParameterSource* connection = nullptr);
    void FillList(ui::TStrings& strings) override { TQelBindingTable::FillList(strings); }
    void FillListWithDefault(ui::TStrings& strings, int& defaultIndex) override;
    void GetName(int32_t id, std::string& name) override { TQelBindingTable::GetName(id, name); }
    std::vector<std::shared_ptr<IQelBindingSize>> GetSizes() const;
};
class TQelBindingColorManager : public IQelBindingColorManager, public TQelBindingTable {
public:
    explicit TQelBindingColorManager(IParameterSource* connection = nullptr);
    void FillList(ui::TStrings& strings) override { TQelBindingTable::FillList(strings); }
    void FillListWithDefault(ui::TStrings& strings, int& defaultIndex) override;
    void GetName(int32_t id, std::string& name) override { TQelBindingTable::GetName(id, name); }
    std::vector<std::shared_ptr<IQelBindingColor>> GetColors() const;
};

class TQelBindingPrintReceipts {
public:
    // Parameter 10024 holds an integer other than 0.
    static bool IsOn(IParameterSource* connection = nullptr);
};

class TQelBindingPettyCashLimit {
public:
    // Parameter 10025 in hundredths, exact (12345 is 123.45); 0 when it is
    // absent or no integer.
    static TDecimalAmount GetLimit(IParameterSource* connection = nullptr);
};

// The ids a binder's zero rates are built of, read from the connection at
// each call.
class TQelVendorBindingCodes : public IVendorBindingCodes {
public:
    explicit TQelVendorBindingCodes(IParameterSource* connection = nullptr) : connection_(connection) {}
    std::vector<int32_t> GetBindingTypeIds() const override;
    std::vector<int32_t> GetBindingSizeIds() const override;
    std::vector<int32_t> GetBindingAttributeIds() const override;

private:
    IParameterSource* connection_;
};

// The names the vendor window's binding-rate page shows.
class TQelVendorBindingNames : public IVendorBindingNames {
public:
    std::string BindingTypeName(int32_t id) const override;
    std::string BindingSizeName(int32_t id) const override;
    std::string BindingAttributeName(int32_t id) const override;
};

// Joins the binding tables to the vendor window and the binding-list record
// to the record factory, at program start.
void InstallBindingServices();

}  // namespace halvex
