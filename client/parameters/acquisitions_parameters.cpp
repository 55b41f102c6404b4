/*
 * Answers lookups on acquisitions settings from parameter trees taken from the connection. Load
 * takes the trees and builds name lists over three of them, Unload drops both, and Reload puts a
 * server request between the two. The row number ties a name list to its tree: a code leads to a
 * row and the row to a name, or the other way round. Order types, payment types, transmission
 * methods and value lists come from constants here instead, some worded through a message
 * callback.
 */
#include "client/parameters/acquisitions_parameters.h"

#include "client/parameters/parameter_reads.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace parameter_reads;

namespace {

constexpr int32_t vendorsNumber = 10050;
constexpr int32_t accountsNumber = 10051;
// Cells 2 and 3 of an address row are its enabled flag and institution.
constexpr int kFirstMemberCell = 4;

// What a reload asks the server for: the set's own parameters and those the
// acquisitions managers read themselves.
const std::vector<int32_t> reloadNumbers{10051, 10050, 5000,  10003, 10006, 10008, 10009,
                                         47,    10012, 10013, 10014, 10052, 10053, 10054,
                                         10055, 10057, 10059, 10060, 10061, 10062, 10066};

// A comparison that cannot be made counts as no match, so one malformed row
// does not hide the rows after it.
bool Matches(const TParameterValue& cell, int32_t code) {
    try {
        return cell.Equals(TParameterValue(int64_t{code}));
    } catch (const EVariantError&) {
        return false;
    }
}

// With duplicate codes the first row wins. The tree is dereferenced only inside the loop, so
// nothing is read when there are no rows.
int FindCodeRow(const TConfigurationParameter* p, int32_t code) {
    for (int row = 0; row < RowCount(p); ++row)
        if (Matches(p->GetValue({row, 0}), code)) return row;
    return -1;
}

int32_t IntegerAt(const TConfigurationParameter* p, const TIndexPath& path) { return IntegerOr(ValueAt(p, path), -1); }

// Accepts any row number, including the -1 of a failed search, and answers with empty text, so
// callers can pass a search result straight in.
std::string NameAt(const TParameterStrings* names, int row) {
    return names && row >= 0 && row < names->GetCount() ? names->Get(row) : std::string();
}

// Codes start at 1 while positions start at 0, so the two must not be mixed: in slot 1 "Fax" has
// code 3 but position 2. Slot 2 repeats slot 1 and adds two entries.
TCodedNames SlotEntries(int slot) {
    switch (slot) {
    case 0:
        return {{"Approver", 1}};
    case 1:
        return {{"Courier", 1}, {"E-Mail", 2}, {"Fax", 3}, {"Mail", 4}};
    case 2:
        return {{"Courier", 1}, {"E-Mail", 2}, {"Fax", 3}, {"Mail", 4}, {"X12", 5}, {"No Method Specified", 6}};
    case 3:
        return {{"Credit", 1}, {"Check", 2}};
    default:
        return {};
    }
}

}  // namespace

// The connection is checked once here; Load, Reload and the request methods then use it without a
// further check. It is kept for them and must outlive this object.
TAcquisitionsParameters::TAcquisitionsParameters(IParameterSource* connection) : connection_(connection) {
    if (!connection_) throw Exception("TAcquisitionsParameters must have a valid connection.");
    Load();
}

TAcquisitionsParameters::~TAcquisitionsParameters() { Unload(); }

// --- loading ---

void TAcquisitionsParameters::Load() {
    // Makes repeated calls cheap, so a getter can call Load before it reads.
    if (loaded_) return;
    addresses_ = connection_->GetConfigurationParameter(pkAcquisitions, 10052);
    // The list gets a bare pointer to the tree and reads its column 1. The tree has to be fetched
    // first and stay held for as long as the list is used.
    groupNames_ = std::make_unique<TParameterStrings>(addresses_.get(), 1);
    variance_ = connection_->GetConfigurationParameter(pkAcquisitions, 10053);
    receiptFlag_ = connection_->GetConfigurationParameter(pkAcquisitions, 47);
    distribution_ = connection_->GetConfigurationParameter(pkAcquisitions, 10054);
    lists_ = connection_->GetConfigurationParameter(pkAcquisitions, 10055);
    listNames_ = std::make_unique<TParameterStrings>(lists_.get(), 1);
    taxList_ = connection_->GetConfigurationParameter(pkGeneral, 10056);
    taxHandling_ = connection_->GetConfigurationParameter(pkGeneral, 10058);
    chooseByLocation_ = connection_->GetConfigurationParameter(pkAcquisitions, 10062);
    invoiceFlag_ = connection_->GetConfigurationParameter(pkGeneral, 10064);
    categories_ = connection_->GetConfigurationParameter(pkAcquisitions, 10066);
    categoryNames_ = std::make_unique<TParameterStrings>(categories_.get(), 1);
    // Only empty places are made here; GetValueList fills each one when it is first asked for.
    slots_.clear();
    slots_.resize(ValueListCount);
    // Set even if some trees were not found, so an absent parameter is not looked up again until
    // the next Unload or Reload.
    loaded_ = true;
}

void TAcquisitionsParameters::Unload() {
    if (!loaded_) return;
    slots_.clear();
    // The name lists go before the trees they were built over, so that none is left pointing at a
    // released tree.
    groupNames_.reset();
    listNames_.reset();
    categoryNames_.reset();
    addresses_.reset();
    variance_.reset();
    receiptFlag_.reset();
    distribution_.reset();
    lists_.reset();
    taxList_.reset();
    taxHandling_.reset();
    chooseByLocation_.reset();
    invoiceFlag_.reset();
    categories_.reset();
    loaded_ = false;
}

void TAcquisitionsParameters::Reload() {
    // The views go before the request: its reply replaces their trees.
    Unload();
    // This asks for the acquisitions group only. The general parameters 10056, 10058 and 10064 are
    // not requested; Load takes them again as the connection then has them.
    connection_->RequestParameters(pkAcquisitions, reloadNumbers);
    Load();
}

// Load holds neither the vendors nor the accounts parameter, so these two requests need no Unload
// first, unlike Reload.
void TAcquisitionsParameters::RequestVendors() { connection_->RequestParameters(pkAcquisitions, {vendorsNumber}); }

void TAcquisitionsParameters::RequestAccounts() { connection_->RequestParameters(pkAcquisitions, {accountsNumber}); }

// --- scalars and key tables ---

bool TAcquisitionsParameters::IsParameter47Set() {
    try {
        return AsInteger(receiptFlag_.get(), {0, 0}) != 0;
    } catch (const EVariantError&) {
        return false;
    }
}

// There is no catch here, unlike for parameter 47: an EVariantError from a value that cannot be
// read as an integer goes on to the caller.
int32_t TAcquisitionsParameters::GetDistributionMode() { return AsInteger(distribution_.get(), {0, 0}); }

int32_t TAcquisitionsParameters::GetParameter10062() {
    // Loads first and so also works after Unload. Most getters here do not, and read whatever is
    // held at the moment.
    Load();
    return AsInteger(chooseByLocation_.get(), {0, 0});
}

// The try covers both the comparison and the value, so a matching row with an unreadable value is
// passed over as well. With rows (7, unreadable) and (7, 2), key 7 gives 2. The result 0 can mean
// no usable row or a row that really maps to 0.
int32_t TAcquisitionsParameters::MappedInteger(const TConfigurationParameter* table, int32_t key) {
    for (int row = 0; row < RowCount(table); ++row) {
        try {
            if (table->GetValue({row, 0}).Equals(Number(key))) return table->GetValue({row, 1}).AsInteger();
        } catch (const EVariantError&) {
        }
    }
    return 0;
}

int32_t TAcquisitionsParameters::GetMappedValue10056(int32_t key) { return MappedInteger(taxList_.get(), key); }

int32_t TAcquisitionsParameters::GetMappedValue10058(int32_t key) { return MappedInteger(taxHandling_.get(), key); }

// The same walk as MappedInteger, with the value read as a flag and false when no row can be used.
bool TAcquisitionsParameters::GetMappedFlag10064(int32_t key) {
    const TConfigurationParameter* table = invoiceFlag_.get();
    for (int row = 0; row < RowCount(table); ++row) {
        try {
            if (table->GetValue({row, 0}).Equals(Number(key))) return table->GetValue({row, 1}).AsBoolean();
        } catch (const EVariantError&) {
        }
    }
    return false;
}

int32_t TAcquisitionsParameters::Variance(int row) {
    // Each row is one integer: the row's own value, or its first cell.
    const TParameterValue own = ValueAt(variance_.get(), {row});
    // If row 0 is the plain integer 5, it is taken here. If it is a list holding 5, its own value
    // is empty and the line below reads 5 from the first cell. -1 stands for a value that is no
    // integer.
    if (!own.IsEmpty()) return IntegerOr(own, -1);
    return IntegerAt(variance_.get(), {row, 0});
}

// The three limits share parameter 10053 and are told apart only by row position: 0, 1 and 2.
int32_t TAcquisitionsParameters::GetVarianceLimit() { return Variance(0); }

int32_t TAcquisitionsParameters::GetVarianceCheck() { return Variance(1); }

int32_t TAcquisitionsParameters::GetVarianceOverride() { return Variance(2); }

// --- addresses ---

int32_t TAcquisitionsParameters::GetAddressId(int row) { return GetGroupCode(row); }

// Addresses and groups are the same rows of parameter 10052 under two sets of names, so a change
// to the group methods changes these too.
std::string TAcquisitionsParameters::GetAddressName(int32_t id) { return GetGroupName(id); }

int32_t TAcquisitionsParameters::GetAddressIdByName(const std::string& name) { return GetGroupCodeByName(name); }

std::vector<std::string> TAcquisitionsParameters::GetAddressNamesForLocation(int32_t location) {
    Load();
    std::vector<std::string> names;
    for (int row = 0; row < RowCount(addresses_.get()); ++row)
        for (int member = 0; member < GetGroupMemberCount(row); ++member)
            if (Matches(addresses_->GetValue({row, member + kFirstMemberCell, 0}), location)) {
                names.push_back(NameAt(groupNames_.get(), row));
                // Leaves the member loop only, so a row is named once even if it lists the
                // location several times, and the search goes on with the next row.
                break;
            }
    return names;
}

// --- groups ---

int32_t TAcquisitionsParameters::GetGroupCode(int row) { return IntegerAt(addresses_.get(), {row, 0}); }

std::string TAcquisitionsParameters::GetGroupName(int32_t code) {
    return NameAt(groupNames_.get(), FindCodeRow(addresses_.get(), code));
}

int TAcquisitionsParameters::GetGroupMemberCount(int row) {
    const int cells = CountAt(addresses_.get(), {row});
    // Members follow the four fixed cells: a row of 7 cells has 3 members, in cells 4 to 6. A row
    // with 4 cells or fewer gives 0, never a negative count.
    return cells > kFirstMemberCell ? cells - kFirstMemberCell : 0;
}

int32_t TAcquisitionsParameters::GetGroupMember(int row, int index) {
    // Without the lower bound an index of -1 would read cell 3, the institution, as if it were a
    // member.
    if (index < 0 || index >= GetGroupMemberCount(row)) return -1;
    return IntegerAt(addresses_.get(), {row, index + kFirstMemberCell, 0});
}

// Differs from GetAddressNamesForLocation in having no break: a group that lists the number twice
// appears twice in the result.
std::vector<std::string> TAcquisitionsParameters::GetGroupNamesFor(int32_t number) {
    Load();
    std::vector<std::string> names;
    for (int row = 0; row < RowCount(addresses_.get()); ++row)
        for (int member = 0; member < GetGroupMemberCount(row); ++member)
            if (Matches(addresses_->GetValue({row, member + kFirstMemberCell, 0}), number))
                names.push_back(NameAt(groupNames_.get(), row));
    return names;
}

int32_t TAcquisitionsParameters::GetGroupCodeByName(const std::string& name) {
    Load();
    const int row = groupNames_ ? groupNames_->IndexOf(name) : -1;
    // The position in the name list is used as the row in the tree, which holds because the list
    // was built over that tree. For a name that occurs twice, the code comes from the row IndexOf
    // picks.
    return row < 0 ? -1 : GetGroupCode(row);
}

// The pointer is null while nothing is loaded and stops being valid at the next Unload or Reload,
// so callers should fetch it again and not keep it. The same goes for the list and category names.
const TParameterStrings* TAcquisitionsParameters::GetGroupNames() { return groupNames_.get(); }

// --- distribution lists ---

int TAcquisitionsParameters::IndexOfListCode(int32_t code) { return FindCodeRow(lists_.get(), code); }

std::string TAcquisitionsParameters::GetListName(int32_t code) {
    return NameAt(listNames_.get(), IndexOfListCode(code));
}

int32_t TAcquisitionsParameters::GetListCode(int row) { return IntegerAt(lists_.get(), {row, 0}); }

int32_t TAcquisitionsParameters::GetListCell3(int row) { return IntegerAt(lists_.get(), {row, 3}); }

int32_t TAcquisitionsParameters::GetListCodeByName(const std::string& name) {
    const int row = listNames_ ? listNames_->IndexOf(name) : -1;
    return row < 0 ? -1 : GetListCode(row);
}

const TParameterStrings* TAcquisitionsParameters::GetListNames() { return listNames_.get(); }

// Cell 5 of a list row is itself a list of entries, with the code in cell 0 and the name in cell
// 1. Cell 6 holds a second such list, read by the Sub6 methods.
int TAcquisitionsParameters::GetSubCount(int row) { return CountAt(lists_.get(), {row, 5}); }

TParameterValue TAcquisitionsParameters::Sub5(int row, int index, int cell) {
    return ValueAt(lists_.get(), {row, 5, index, cell});
}

// Gives the position within this row's entries, not a code; the first match wins and -1 means
// none.
int TAcquisitionsParameters::IndexOfSubCode(int row, int32_t code) {
    for (int index = 0; index < GetSubCount(row); ++index)
        if (Matches(Sub5(row, index, 0), code)) return index;
    return -1;
}

int32_t TAcquisitionsParameters::GetSubCode(int row, int index) { return IntegerOr(Sub5(row, index, 0), -1); }

std::string TAcquisitionsParameters::GetSubName(int row, int index) {
    const TParameterValue name = Sub5(row, index, 1);
    // A missing name or one that is not text reads as empty, without an exception.
    return name.IsText() ? name.GetText() : std::string();
}

int TAcquisitionsParameters::GetSub6Count(int row) { return CountAt(lists_.get(), {row, 6}); }

int32_t TAcquisitionsParameters::GetSub6Cell(int row, int index, int cell) {
    // Cells 0, 2 and 3 are the only ones given out. Any other gets -1, even if the tree has a
    // value there, so -1 does not prove that the entry is missing.
    if (cell != 0 && cell != 2 && cell != 3) return -1;
    return IntegerAt(lists_.get(), {row, 6, index, cell});
}

// --- categories ---

int TAcquisitionsParameters::IndexOfCategory(int32_t code) { return FindCodeRow(categories_.get(), code); }

std::string TAcquisitionsParameters::GetCategoryName(int32_t code) {
    return NameAt(categoryNames_.get(), IndexOfCategory(code));
}

int32_t TAcquisitionsParameters::GetCategoryCode(int row) { return IntegerAt(categories_.get(), {row, 0}); }

bool TAcquisitionsParameters::GetCategoryFlag(int row) {
    // A flag that cannot be converted counts as not set, so one malformed row does not stop a
    // caller going through the categories.
    try {
        return ValueAt(categories_.get(), {row, 2}).AsBoolean();
    } catch (const EVariantError&) {
        return false;
    }
}

const TParameterStrings* TAcquisitionsParameters::GetCategoryNames() { return categoryNames_.get(); }

// --- fixed lists ---

std::string TAcquisitionsParameters::UnitMessage(const std::string& key) const {
    // The message source is optional. Without one the key itself is the text, so order type 1
    // reads "Serial".
    return messages_ ? messages_(UnitSection, key) : key;
}

std::string TAcquisitionsParameters::ModuleMessage(const std::string& key) const {
    return messages_ ? messages_(ModuleSection, key) : key;
}

std::vector<std::string> TAcquisitionsParameters::GetOrderTypeNames() {
    std::vector<std::string> names;
    // The position of a name equals its order type code, so callers can turn one into the other
    // directly. A new type has to be added at the end.
    for (int32_t code = 0; code <= 5; ++code) names.push_back(GetOrderTypeName(code));
    return names;
}

std::string TAcquisitionsParameters::GetOrderTypeName(int32_t code) {
    static const char* const unitKeys[] = {"Monograph", "Serial", "StandingOrder", "MonographicSet", "PlannedOrder"};
    // Codes 0 to 4 index the table, and the range check keeps the access inside it. Code 5 has its
    // text in the other message section, and 6 or -1 gives an empty name.
    if (code >= 0 && code <= 4) return UnitMessage(unitKeys[code]);
    if (code == 5) return ModuleMessage("MultiVolume");
    return {};
}

// By the table above these are StandingOrder, MonographicSet and PlannedOrder. Serial, code 1, is
// not among them and has its own test below.
bool TAcquisitionsParameters::IsContinuationOrderType(int32_t code) { return code == 2 || code == 3 || code == 4; }

bool TAcquisitionsParameters::IsSerialOrderType(int32_t code) { return code == 1; }

std::vector<std::string> TAcquisitionsParameters::GetPaymentTypeNames() {
    // Position 2 reads "Donation" although payment type 2 is named "Deposit".
    return {UnitMessage("Standard"), UnitMessage("Prepaid"), ModuleMessage("Donation"), ModuleMessage("PrepaidSpecial"),
            ModuleMessage("VendorDeposit")};
}

std::string TAcquisitionsParameters::GetPaymentTypeName(int32_t code) {
    switch (code) {
    case 0:
        return UnitMessage("Standard");
    case 1:
        return UnitMessage("Prepaid");
    case 2:
        return UnitMessage("Deposit");
    case 3:
        return ModuleMessage("PrepaidSpecial");
    case 4:
        return ModuleMessage("VendorDeposit");
    default:
        return {};
    }
}

std::string TAcquisitionsParameters::GetTransmissionMethodName(int32_t code) {
    static const char* const keys[] = {"Print", "Email", "EDI", "EDIPrint"};
    // The bounds must match the four keys: a longer table needs a higher limit here, or its new
    // codes read as empty text.
    return code >= 0 && code <= 3 ? UnitMessage(keys[code]) : std::string();
}

// --- value lists ---

const TCodedNames& TAcquisitionsParameters::GetValueList(int slot) {
    if (slot < 0 || slot >= ValueListCount) throw ERangeError("TAcquisitionsParameters: Data out of range");
    // Unload leaves no places at all. They are made again here, so the value lists, being
    // constants, can be used without loading.
    if (slots_.size() != static_cast<size_t>(ValueListCount)) slots_.resize(ValueListCount);
    auto& list = slots_[static_cast<size_t>(slot)];
    if (!list) list = std::make_unique<TCodedNames>(SlotEntries(slot));
    return *list;
}

std::string TAcquisitionsParameters::GetValueText(int slot, int32_t code) {
    try {
        const TCodedNames& list = GetValueList(slot);
        // The code is searched for, not used as an index: slot 2 with code 5 finds position 4,
        // "X12", while slot 1 has no code 5 and gives empty text.
        const int index = IndexOfCode(list, code);
        return index < 0 ? std::string() : list[static_cast<size_t>(index)].Name;
    } catch (const ERangeError&) {
        return {};
    }
}

int32_t TAcquisitionsParameters::GetValueCode(int slot, const std::string& text) {
    // Blank text is answered before any search, so an empty input field reads as no choice.
    // Otherwise "Fax" in slot 1 gives 3.
    if (TStringWizard::TrimSpaces(text).empty()) return -1;
    try {
        const TCodedNames& list = GetValueList(slot);
        const int index = IndexOfName(list, text);
        return index < 0 ? -1 : list[static_cast<size_t>(index)].Code;
    } catch (const ERangeError&) {
        return -1;
    }
}

// Returns the position, as a selection in a list needs it: code 6 in slot 2 gives 5.
int TAcquisitionsParameters::IndexOfValueCode(int slot, int32_t code) {
    try {
        return IndexOfCode(GetValueList(slot), code);
    } catch (const ERangeError&) {
        return -1;
    }
}

int32_t TAcquisitionsParameters::GetFirstValueCode(int slot) {
    try {
        const TCodedNames& list = GetValueList(slot);
        // front() needs at least one entry, hence the check. Slot 3 gives 1, the code of "Credit".
        return list.empty() ? -1 : list.front().Code;
    } catch (const ERangeError&) {
        return -1;
    }
}

}  // namespace halvex
