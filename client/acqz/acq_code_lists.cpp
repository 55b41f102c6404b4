/*
 * Turns rows of the acquisitions parameters into typed entries such as fees, subject codes,
 * condition codes, SAP codes and taxes, and serves them as lists or single finds. Control runs
 * from a manager method through the shared templates to ReadCodeRows, which reads the parameter
 * and has a row function convert each row through the public factory of its type. The managers
 * keep a connection pointer and, for SAP codes, a parameter number, so results of two calls share
 * no entries. The predicates and loaders near the end work on such entries afterwards, one item at
 * a time, and skip items of another type.
 */
#include "client/acqz/acq_code_lists.h"

#include <functional>

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

// These numbers select the parameter under pkAcquisitions. The two fee lists share FeeOfRow and
// the three SAP lists share SAPOfRow, so a column change in just one of them needs a row function
// of its own.
constexpr int32_t kInvoiceFeesNumber = 10009;
constexpr int32_t kLineFeesNumber = 10013;
constexpr int32_t kSubjectCodesNumber = 10006;
constexpr int32_t kConditionCodesNumber = 10003;
constexpr int32_t kInvoiceSAPNumber = 10059;
constexpr int32_t kSAPNumber = 10060;
constexpr int32_t kCreditSAPNumber = 10061;
constexpr int32_t kTaxesNumber = 10057;

template <class I>
using TRowEntry = std::function<std::shared_ptr<I>(const TConfigurationParameter& p, int row)>;

// Reads every row of the list into an entry (a row that does not convert is
// left out) and hands the entry to take; take answers false to stop.
template <class I>
void ReadCodeRows(IParameterSource* given, int32_t number, const char* list, const TRowEntry<I>& entry,
                  const std::function<bool(const std::shared_ptr<I>&)>& take)
{
    // The shared pointer keeps the parameter alive for the whole walk. It is dereferenced nowhere
    // but in the row callback, so without a row to visit it is not touched here.
    const auto parameter = ReadParameter(ConnectionOrCurrent(given), pkAcquisitions, number);
    bool done = false;
    ForEachRow(parameter.get(), list, pkAcquisitions, number, [&](int row) {
        // The callback returns nothing and so cannot end the walk itself. Once take has answered
        // false, this flag makes the remaining rows pass by without being converted or offered.
        if (done) return;
        if (!take(entry(*parameter, row))) done = true;
    });
}

// Collects the entries that pass the filter, in the order the rows are visited. Duplicate ids are
// kept, since nothing here compares entries with each other. When no entry passes, the caller gets
// the list with nothing appended.
template <class I>
IListPtr CodeList(IParameterSource* given, int32_t number, const char* list, const TRowEntry<I>& entry,
                  const std::function<bool(const I&)>& filter)
{
    IListPtr result = TStdTypedListFactory::CreateList<I>();
    ReadCodeRows<I>(given, number, list, entry, [&](const std::shared_ptr<I>& item) {
        if (filter(*item)) result->Append(item);
        // True means go on, whether or not the filter took the entry. Returning the filter's
        // answer instead would end the list at the first row of another institution.
        return true;
    });
    return result;
}

template <class I>
IListPtr AllCodes(IParameterSource* given, int32_t number, const char* list, const TRowEntry<I>& entry)
{
    return CodeList<I>(given, number, list, entry, [](const I&) { return true; });
}

template <class I>
IListPtr InstitutionCodes(IParameterSource* given, int32_t number, const char* list, const TRowEntry<I>& entry,
                          int32_t institution)
{
    return CodeList<I>(given, number, list, entry,
                       [institution](const I& item) { return item.GetInstitutionId() == institution; });
}

// The three cell readers take the row first and then the column, both plain indexes into the
// parameter. The row functions count columns from 0.
int32_t CodeInteger(const TConfigurationParameter& p, int row, int column) { return p.GetValue({row, column}).AsInteger(); }
std::string CodeText(const TConfigurationParameter& p, int row, int column) { return p.GetValue({row, column}).AsString(); }
bool CodeFlag(const TConfigurationParameter& p, int row, int column) { return p.GetValue({row, column}).AsBoolean(); }

template <class I, class F>
bool EntryMatches(const std::shared_ptr<IInterface>& item, F test)
{
    const std::shared_ptr<I> entry = Supports<I>(item);
    return entry && test(*entry);
}

// Base of the loaders. The text is shown and the id travels with it as the line's object, so a
// chosen line can be traced back to its code even when two codes have the same text.
template <class I, class F>
bool LoadEntry(ui::TStrings& strings, const std::shared_ptr<IInterface>& item, F text)
{
    if (const std::shared_ptr<I> entry = Supports<I>(item)) strings.AddObject(text(*entry), IdObject(entry->GetId()));
    // True also for an item that was skipped, so the result does not tell whether a line was
    // added.
    return true;
}

// --- fees ---

class TAcqFee : public IAcqFee {
public:
    // Entries are fixed once built: there are no setters, and the texts are held by value. An
    // entry therefore stays valid after the parameter it was read from is gone.
    TAcqFee(int32_t id, std::string name, int32_t institution, bool isDefault)
        : id_(id), name_(std::move(name)), institution_(institution), default_(isDefault)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    int32_t GetInstitutionId() const override { return institution_; }
    bool IsDefault() const override { return default_; }

private:
    int32_t id_;
    std::string name_;
    int32_t institution_;
    bool default_;
};

// Converts one fee row for both fee lists. A row of 7, Postage, 2, true becomes fee 7 named
// Postage of institution 2 with its default flag set.
std::shared_ptr<IAcqFee> FeeOfRow(const TConfigurationParameter& p, int row)
{
    const int32_t id = CodeInteger(p, row, 0);
    const std::string name = CodeText(p, row, 1);
    const int32_t institution = CodeInteger(p, row, 2);
    return TAcqFeeFactory::CreateFee(id, name, institution, CodeFlag(p, row, 3));
}

// Serves invoice fees and line fees from one class; the methods differ in the parameter number and
// the label passed along, while the row layout is the same.
class TAcqFeeManager : public IAcqFeeManager {
public:
    explicit TAcqFeeManager(IParameterSource* connection) : connection_(connection) {}
    IListPtr GetInvoiceFees() override { return AllCodes<IAcqFee>(connection_, kInvoiceFeesNumber, "invoice fees", FeeOfRow); }
    IListPtr GetLineFees() override { return AllCodes<IAcqFee>(connection_, kLineFeesNumber, "line fees", FeeOfRow); }
    IListPtr GetInstitutionInvoiceFees(int32_t institution) override
    {
        return InstitutionCodes<IAcqFee>(connection_, kInvoiceFeesNumber, "invoice fees", FeeOfRow, institution);
    }
    IListPtr GetInstitutionLineFees(int32_t institution) override
    {
        return InstitutionCodes<IAcqFee>(connection_, kLineFeesNumber, "line fees", FeeOfRow, institution);
    }
    // Walks the line fees until one belongs to the institution and is flagged. For institution 2
    // and the rows 5 (institution 1, default), 6 (institution 2, not default), 7 and 8 (both
    // institution 2, default) the answer is 7. Invoice fees are not looked at.
    int32_t GetDefaultLineFeeId(int32_t institution) override
    {
        // Stays -1 when no row qualifies, so callers must treat -1 as no default and not as an id.
        int32_t found = -1;
        ReadCodeRows<IAcqFee>(connection_, kLineFeesNumber, "line fees", FeeOfRow, [&](const IAcqFeePtr& fee) {
            // Here true means keep looking; the false further down is what stops the walk, so that
            // a later default cannot replace the first.
            if (fee->GetInstitutionId() != institution || !fee->IsDefault()) return true;
            found = fee->GetId();
            return false;
        });
        return found;
    }

private:
    // A plain pointer that is not owned: a connection given here must outlive the manager. Null is
    // kept as it is and resolved by ConnectionOrCurrent at each read. The other managers hold
    // theirs the same way.
    IParameterSource* connection_;
};

// --- subject codes ---

std::shared_ptr<IAcqSubjectCode> SubjectOfRow(const TConfigurationParameter& p, int row)
{
    const int32_t id = CodeInteger(p, row, 0);
    const std::string name = CodeText(p, row, 1);
    return TAcqSubjectCodeFactory::CreateSubjectCode(id, name, CodeInteger(p, row, 2));
}

class TAcqSubjectCodeManager : public IAcqSubjectCodeManager {
public:
    explicit TAcqSubjectCodeManager(IParameterSource* connection) : connection_(connection) {}
    IListPtr GetSubjectCodes() override
    {
        return AllCodes<IAcqSubjectCode>(connection_, kSubjectCodesNumber, "subject codes", SubjectOfRow);
    }
    IListPtr GetInstitutionSubjectCodes(int32_t institution) override
    {
        return InstitutionCodes<IAcqSubjectCode>(connection_, kSubjectCodesNumber, "subject codes", SubjectOfRow,
                                                 institution);
    }

private:
    IParameterSource* connection_;
};

// --- condition codes ---

class TAcqConditionCode : public IAcqConditionCode {
public:
    TAcqConditionCode(int32_t id, std::string name, int32_t institution, bool isDefault)
        : id_(id), name_(std::move(name)), institution_(institution), default_(isDefault)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsDefault() const override { return default_; }
    int32_t GetInstitutionId() const override { return institution_; }

private:
    int32_t id_;
    std::string name_;
    int32_t institution_;
    bool default_;
};

// Here the default flag comes before the institution, the reverse of the fee rows, while
// CreateConditionCode takes the institution first. Mind the order when editing: bool and int32_t
// convert into each other, so swapped arguments would compile without an error.
std::shared_ptr<IAcqConditionCode> ConditionOfRow(const TConfigurationParameter& p, int row)
{
    const int32_t id = CodeInteger(p, row, 0);
    const std::string name = CodeText(p, row, 1);
    const bool isDefault = CodeFlag(p, row, 2);
    return TAcqConditionCodeFactory::CreateConditionCode(id, name, CodeInteger(p, row, 3), isDefault);
}

class TAcqConditionCodeManager : public IAcqConditionCodeManager {
public:
    explicit TAcqConditionCodeManager(IParameterSource* connection) : connection_(connection) {}
    IListPtr GetConditionCodes() override
    {
        return AllCodes<IAcqConditionCode>(connection_, kConditionCodesNumber, "condition codes", ConditionOfRow);
    }
    IListPtr GetInstitutionConditionCodes(int32_t institution) override
    {
        return InstitutionCodes<IAcqConditionCode>(connection_, kConditionCodesNumber, "condition codes",
                                                   ConditionOfRow, institution);
    }
    // Both name and institution must match, so a code of the same name at another institution is
    // passed over. The name comparison is case-sensitive, and blanks count.
    IAcqConditionCodePtr FindConditionCode(const std::string& name, int32_t institution) override
    {
        IAcqConditionCodePtr found;
        ReadCodeRows<IAcqConditionCode>(connection_, kConditionCodesNumber, "condition codes", ConditionOfRow,
                                        [&](const IAcqConditionCodePtr& code) {
                                            if (code->GetName() != name || code->GetInstitutionId() != institution)
                                                return true;
                                            found = code;
                                            return false;
                                        });
        return found;
    }

private:
    IParameterSource* connection_;
};

// --- SAP codes ---

class TAcqSAP : public IAcqSAP {
public:
    TAcqSAP(int32_t id, std::string code, std::string description, bool isDefault, int32_t institution)
        : id_(id), code_(std::move(code)), description_(std::move(description)), default_(isDefault),
          institution_(institution)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetCode() const override { return code_; }
    std::string GetDescription() const override { return description_; }
    bool IsDefault() const override { return default_; }
    int32_t GetInstitutionId() const override { return institution_; }

private:
    int32_t id_;
    std::string code_;
    std::string description_;
    bool default_;
    int32_t institution_;
};

// Both the row and CreateSAP have the default flag before the institution, unlike the fee and
// condition factories. The same silent bool and integer conversion applies if the two are swapped.
std::shared_ptr<IAcqSAP> SAPOfRow(const TConfigurationParameter& p, int row)
{
    const int32_t id = CodeInteger(p, row, 0);
    const std::string code = CodeText(p, row, 1);
    const std::string description = CodeText(p, row, 2);
    const bool isDefault = CodeFlag(p, row, 3);
    return TAcqSAPFactory::CreateSAP(id, code, description, isDefault, CodeInteger(p, row, 4));
}

// One class for the three SAP lists; the number given at construction decides which is read.
class TAcqSAPManager : public IAcqSAPManager {
public:
    TAcqSAPManager(IParameterSource* connection, int32_t number) : connection_(connection), number_(number) {}
    // Compares the id alone, with no regard to institution, and searches just the list of this
    // manager. An id taken from the credit list must be looked up through the credit manager.
    IAcqSAPPtr FindSAP(int32_t id) override
    {
        IAcqSAPPtr found;
        ReadCodeRows<IAcqSAP>(connection_, number_, "SAP codes", SAPOfRow, [&](const IAcqSAPPtr& code) {
            if (code->GetId() != id) return true;
            found = code;
            return false;
        });
        return found;
    }
    IListPtr GetSAPCodes() override { return AllCodes<IAcqSAP>(connection_, number_, "SAP codes", SAPOfRow); }
    IListPtr GetInstitutionSAPCodes(int32_t institution) override
    {
        return InstitutionCodes<IAcqSAP>(connection_, number_, "SAP codes", SAPOfRow, institution);
    }

private:
    IParameterSource* connection_;
    // Set once by the factory method and not changed afterwards, so a manager stays with its list.
    int32_t number_;
};

// --- taxes ---

class TAcqTax : public IAcqTax {
public:
    TAcqTax(int32_t id, std::string name, int32_t value, int32_t institution)
        : id_(id), name_(std::move(name)), value_(value), institution_(institution)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    int32_t GetValue() const override { return value_; }
    int32_t GetInstitutionId() const override { return institution_; }

private:
    int32_t id_;
    std::string name_;
    int32_t value_;
    int32_t institution_;
};

// The value column is taken as a whole number without scaling or range check, so its unit is
// whatever the parameter holds.
std::shared_ptr<IAcqTax> TaxOfRow(const TConfigurationParameter& p, int row)
{
    const int32_t id = CodeInteger(p, row, 0);
    const std::string name = CodeText(p, row, 1);
    const int32_t value = CodeInteger(p, row, 2);
    return TAcqTaxFactory::CreateTax(id, name, value, CodeInteger(p, row, 3));
}

class TAcqTaxManager : public IAcqTaxManager {
public:
    explicit TAcqTaxManager(IParameterSource* connection) : connection_(connection) {}
    IListPtr GetTaxes() override { return AllCodes<IAcqTax>(connection_, kTaxesNumber, "taxes", TaxOfRow); }
    IListPtr GetInstitutionTaxes(int32_t institution) override
    {
        return InstitutionCodes<IAcqTax>(connection_, kTaxesNumber, "taxes", TaxOfRow, institution);
    }

private:
    IParameterSource* connection_;
};

}  // namespace

// --- factories, predicates and loaders ---

IAcqFeePtr TAcqFeeFactory::CreateFee(int32_t id, const std::string& name, int32_t institution, bool isDefault)
{
    return std::make_shared<TAcqFee>(id, name, institution, isDefault);
}

// Looks at the id and not at the institution or at which fee list the item came from. Search a
// list that is already narrowed when ids may repeat.
bool TAcqFeeIdMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqFee>(item, [this](const IAcqFee& fee) { return fee.GetId() == id_; });
}

// Appends to the strings it was constructed with and does not clear them first, so loading twice
// doubles the lines. The strings are held by reference and must outlive the loader.
bool TAcqFeeLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    return LoadEntry<IAcqFee>(strings_, item, [](const IAcqFee& fee) { return fee.GetName(); });
}

// Creating a manager reads nothing; the parameter is first needed when one of its methods is
// called.
IAcqFeeManagerPtr TAcqFeeManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TAcqFeeManager>(connection);
}

IAcqSubjectCodePtr TAcqSubjectCodeFactory::CreateSubjectCode(int32_t id, const std::string& name, int32_t institution)
{
    // A subject code has no default flag, so the shared id, name and institution entry is enough
    // and no class of its own is defined here.
    return std::make_shared<TIdNameInstitutionEntry<IAcqSubjectCode>>(id, name, institution);
}

bool TAcqSubjectIdMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqSubjectCode>(item, [this](const IAcqSubjectCode& code) { return code.GetId() == id_; });
}

bool TAcqSubjectCodeLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    return LoadEntry<IAcqSubjectCode>(strings_, item, [](const IAcqSubjectCode& code) { return code.GetName(); });
}

IAcqSubjectCodeManagerPtr TAcqSubjectCodeManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TAcqSubjectCodeManager>(connection);
}

IAcqConditionCodePtr TAcqConditionCodeFactory::CreateConditionCode(int32_t id, const std::string& name,
                                                                   int32_t institution, bool isDefault)
{
    return std::make_shared<TAcqConditionCode>(id, name, institution, isDefault);
}

bool TAcqConditionCodeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqConditionCode>(item, [this](const IAcqConditionCode& code) { return code.GetId() == id_; });
}

// Ignores the institution, so several codes can match in a list of all institutions. To find the
// default of one institution, apply it to the list from GetInstitutionConditionCodes.
bool TAcqConditionDefaultMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqConditionCode>(item, [](const IAcqConditionCode& code) { return code.IsDefault(); });
}

bool TAcqConditionCodeLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    return LoadEntry<IAcqConditionCode>(strings_, item, [](const IAcqConditionCode& code) { return code.GetName(); });
}

IAcqConditionCodeManagerPtr TAcqConditionCodeManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TAcqConditionCodeManager>(connection);
}

IAcqSAPPtr TAcqSAPFactory::CreateSAP(int32_t id, const std::string& code, const std::string& description,
                                     bool isDefault, int32_t institution)
{
    return std::make_shared<TAcqSAP>(id, code, description, isDefault, institution);
}

bool TAcqSAPIdMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqSAP>(item, [this](const IAcqSAP& code) { return code.GetId() == id_; });
}

// Compares the code text alone, without the description. The combined text that TAcqSAPLoader puts
// in a chooser will therefore not match here; use the id stored with the line instead.
bool TAcqSAPCodeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqSAP>(item, [this](const IAcqSAP& code) { return code.GetCode() == code_; });
}

bool TAcqSAPDefault::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqSAP>(item, [](const IAcqSAP& code) { return code.IsDefault(); });
}

bool TAcqSAPLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    // Code 4711 with description Books shows as 4711 Books. The blank is added even when the
    // description is empty, so the text then ends in a blank.
    return LoadEntry<IAcqSAP>(strings_, item,
                         [](const IAcqSAP& code) { return code.GetCode() + " " + code.GetDescription(); });
}

// This and the next two factory methods build the same class and differ in the number alone.
// Choosing the wrong one still gives a working manager, but over another list of codes.
IAcqSAPManagerPtr TAcqSAPManagerFactory::GetInvoiceSAPManager(IParameterSource* connection)
{
    return std::make_shared<TAcqSAPManager>(connection, kInvoiceSAPNumber);
}

IAcqSAPManagerPtr TAcqSAPManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TAcqSAPManager>(connection, kSAPNumber);
}

IAcqSAPManagerPtr TAcqSAPManagerFactory::GetCreditSAPManager(IParameterSource* connection)
{
    return std::make_shared<TAcqSAPManager>(connection, kCreditSAPNumber);
}

IAcqTaxPtr TAcqTaxFactory::CreateTax(int32_t id, const std::string& name, int32_t value, int32_t institution)
{
    return std::make_shared<TAcqTax>(id, name, value, institution);
}

bool TAcqTaxIdMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqTax>(item, [this](const IAcqTax& tax) { return tax.GetId() == id_; });
}

// Exact text comparison without the institution, so equal tax names at two institutions both match
// in an unfiltered list.
bool TAcqTaxNameMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    return EntryMatches<IAcqTax>(item, [this](const IAcqTax& tax) { return tax.GetName() == name_; });
}

bool TAcqTaxLoader::Execute(const std::shared_ptr<IInterface>& item)
{
    // The chooser line shows the name alone; the tax value is not part of it and has to be fetched
    // from the entry with the stored id.
    return LoadEntry<IAcqTax>(strings_, item, [](const IAcqTax& tax) { return tax.GetName(); });
}

IAcqTaxManagerPtr TAcqTaxManagerFactory::GetManager(IParameterSource* connection)
{
    return std::make_shared<TAcqTaxManager>(connection);
}

}  // namespace halvex
