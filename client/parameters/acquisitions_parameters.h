#pragma once
// Typed access to the acquisitions parameters (kind 1) and three general key
// tables for the acquisitions windows, and the fixed value lists of the order
// header. One set per connection, made (and loaded) by the connection on
// first use and owned by it.
//
//   kind/number  content                                           accessor
//   1/10052  acquisitions addresses: 0 id, 1 name, 2 enabled,        GetAddress..., GetGroup...
//            3 institution, 4.. served locations (sub-lists whose
//            cell 0 is a location id); the group accessors read the
//            same rows (code, name, members from cell 4)
//   1/10053  rows 0, 1, 2: variance limit (ten-thousandths),        GetVariance...
//            check switch, override switch
//   1/47     [0, 0] copied into new receipt lines                    IsParameter47Set
//   1/10054  [0, 0] distribution mode                                GetDistributionMode
//   1/10055  distribution lists: 0 code, 1 name, 3 an integer,       GetList..., GetSub...
//            5 entries (0 code, 1 name), 6 entries (integers 0, 2, 3)
//   0/10056  key table: 0 key, 1 integer (invoice line tax list)     GetMappedValue10056
//   0/10058  key table: 0 key, 1 integer (tax handling)              GetMappedValue10058
//   1/10062  [0, 0] 1: accounts and order or ship-to addresses are   GetParameter10062
//            chosen by location; otherwise by institution
//   0/10064  key table: 0 key, 1 Boolean (invoice window flag)       GetMappedFlag10064
//   1/10066  purchase-request categories: 0 code, 1 name, 2 flag     GetCategory...
//
// Absent parameters read as empty: integer accessors 0 or -1 as listed,
// texts empty, Booleans false, counts 0.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/parameters/coded_names.h"
#include "client/parameters/parameter_manager.h"

namespace halvex {

// A message text by section and key; answers the key when it knows none.
// Unit messages come under the section "TAcquisitionsParameters", messages of
// the new-messages module under "NewMessages".
using TParameterMessageLookup = std::function<std::string(const std::string& section, const std::string& key)>;

class TAcquisitionsParameters : public TObject {
public:
    static constexpr int ValueListCount = 10;
    static constexpr const char* UnitSection = "TAcquisitionsParameters";
    static constexpr const char* ModuleSection = "NewMessages";

    // Raises "TAcquisitionsParameters must have a valid connection." for
    // nullptr; then Load.
    explicit TAcquisitionsParameters(IParameterSource* connection);
    ~TAcquisitionsParameters() override;

    void Load();
    void Unload();
    bool IsLoaded() const { return loaded_; }
    // Unload, then one request of kind 1 for the acquisitions parameters, then
    // Load from whatever the cache then holds.
    void Reload();
    // Single requests for the vendor (10050) and account (10051) parameters;
    // the set's own views are not touched.
    void RequestVendors();
    void RequestAccounts();

    void SetMessageLookup(TParameterMessageLookup lookup) { messages_ = std::move(lookup); }

    bool IsParameter47Set();
    int32_t GetDistributionMode();
    int32_t GetParameter10062();
    int32_t GetMappedValue10056(int32_t key);
    int32_t GetMappedValue10058(int32_t key);
    bool GetMappedFlag10064(int32_t key);

    // -1 when the value is not an integer.
    int32_t GetVarianceLimit();
    int32_t GetVarianceCheck();
    int32_t GetVarianceOverride();

    // The address of a row, of an id, of a name; -1 or empty when none.
    int32_t GetAddressId(int row);
    std::string GetAddressName(int32_t id);
    int32_t GetAddressIdByName(const std::string& name);
    // The names of the addresses that serve the location, in row order.
    std::vector<std::string> GetAddressNamesForLocation(int32_t location);

    int32_t GetGroupCode(int row);
    std::string GetGroupName(int32_t code);
    int GetGroupMemberCount(int row);
    int32_t GetGroupMember(int row, int index);
    // The names of all groups, in row order, once per member entry equal to number.
    std::vector<std::string> GetGroupNamesFor(int32_t number);
    int32_t GetGroupCodeByName(const std::string& name);
    const TParameterStrings* GetGroupNames();

    int IndexOfListCode(int32_t code);
    std::string GetListName(int32_t code);
    int32_t GetListCode(int row);
    int32_t GetListCell3(int row);
    int32_t GetListCodeByName(const std::string& name);
    const TParameterStrings* GetListNames();
    int GetSubCount(int row);
    int IndexOfSubCode(int row, int32_t code);
    int32_t GetSubCode(int row, int index);
    std::string GetSubName(int row, int index);
    int GetSub6Count(int row);
    // Cells 0, 2 and 3 of an entry of cell 6; -1 otherwise.
    int32_t GetSub6Cell(int row, int index, int cell);

    int IndexOfCategory(int32_t code);
    std::string GetCategoryName(int32_t code);
    int32_t GetCategoryCode(int row);
    bool GetCategoryFlag(int row);
    const TParameterStrings* GetCategoryNames();

    std::vector<std::string> GetOrderTypeNames();
    std::string GetOrderTypeName(int32_t code);
    static bool IsContinuationOrderType(int32_t code);
    static bool IsSerialOrderType(int32_t code);
    std::vector<std::string> GetPaymentTypeNames();
    std::string GetPaymentTypeName(int32_t code);
    std::string GetTransmissionMethodName(int32_t code);

    // Slots 0-9, filled on first use (slot 2: the order header's bill methods).
    // ERangeError "TAcquisitionsParameters: Data out of range" for another slot.
    const TCodedNames& GetValueList(int slot);
    std::string GetValueText(int slot, int32_t code);
    // -1 for a text that is blank, or not listed.
    int32_t GetValueCode(int slot, const std::string& text);
    int IndexOfValueCode(int slot, int32_t code);
    int32_t GetFirstValueCode(int slot);

private:
    std::string UnitMessage(const std::string& key) const;
    std::string ModuleMessage(const std::string& key) const;
    int32_t Variance(int row);
    int32_t MappedInteger(const TConfigurationParameter* table, int32_t key);
    TParameterValue Sub5(int row, int index, int cell);

    IParameterSource* connection_;
    TParameterMessageLookup messages_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<TCodedNames>> slots_;

    std::unique_ptr<TConfigurationParameter> addresses_;      // 1/10052
    std::unique_ptr<TConfigurationParameter> variance_;       // 1/10053
    std::unique_ptr<TConfigurationParameter> receiptFlag_;    // 1/47
    std::unique_ptr<TConfigurationParameter> distribution_;   // 1/10054
    std::unique_ptr<TConfigurationParameter> lists_;          // 1/10055
    std::unique_ptr<TConfigurationParameter> taxList_;        // 0/10056
    std::unique_ptr<TConfigurationParameter> taxHandling_;    // 0/10058
    std::unique_ptr<TConfigurationParameter> chooseByLocation_;  // 1/10062
    std::unique_ptr<TConfigurationParameter> invoiceFlag_;    // 0/10064
    std::unique_ptr<TConfigurationParameter> categories_;     // 1/10066
    std::unique_ptr<TParameterStrings> groupNames_;
    std::unique_ptr<TParameterStrings> listNames_;
    std::unique_ptr<TParameterStrings> categoryNames_;
};

}  // namespace halvex
