#pragma once
// Code tables of general (and one acquisitions) parameter read into
// (code, description) entries, for the combo boxes of the patron editor and
// the parameter fields of the cataloguing editor. Each retriever reads its
// table from the current connection once, when it is made.
//
// Source subfield -> parameter:
//   030a general 13 (patron types)    248a general 2 (locations)
//   302c 77  302d 76  302j 78  302k 79  302l 81  302m 82  302n 80
//   997a general 164                  998Pf acquisitions 10065
// Alternative controlled values (general 81 split by code prefix, and two more):
//   302a 81 "AFF"  302b 81 "INS"  302e 81 "CLA"  302f 81 "MAJ"  302g 82  302i 80

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IParameterSource;

class IParameterEntry : public virtual IInterface {
public:
    virtual std::string GetCode() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual int32_t GetIndex() const = 0;
};
using IParameterEntryPtr = std::shared_ptr<IParameterEntry>;

class IParameterRetriever : public virtual IInterface {
public:
    // Append every entry's code / description, in order.
    virtual void GetCodes(std::vector<std::string>& strings) const = 0;
    virtual void GetDescriptions(std::vector<std::string>& strings) const = 0;
    // The description of the first entry with that code; the code itself when none.
    virtual std::string GetDescription(const std::string& code) const = 0;
    // The code of the first entry with that description; the description itself when none.
    virtual std::string GetCode(const std::string& description) const = 0;
    // The index of the first entry with that description; -1 when none.
    virtual int32_t GetIndex(const std::string& description) const = 0;
};
using IParameterRetrieverPtr = std::shared_ptr<IParameterRetriever>;

class TParameterRetriever : public IParameterRetriever {
public:
    // By the first table; any other subfield gives an empty list.
    explicit TParameterRetriever(const std::string& subfieldTag);
    // The same from a given connection's parameters (nullptr: the current one).
    TParameterRetriever(const std::string& subfieldTag, IParameterSource* connection);
    // General parameter `number` when general is true; no list otherwise.
    TParameterRetriever(int32_t number, bool general);

    void GetCodes(std::vector<std::string>& strings) const override;
    void GetDescriptions(std::vector<std::string>& strings) const override;
    std::string GetDescription(const std::string& code) const override;
    std::string GetCode(const std::string& description) const override;
    int32_t GetIndex(const std::string& description) const override;

    const std::vector<IParameterEntryPtr>& GetEntries() const { return entries_; }
    int32_t GetParameterNumber() const { return number_; }

protected:
    TParameterRetriever() = default;
    // One entry per row and one blank entry after the last row (the combo
    // boxes offer it as "none").
    virtual void Retrieve();
    // The current connection's view of the chosen parameter; nullptr when none.
    std::unique_ptr<class TConfigurationParameter> FetchParameter() const;

    int32_t number_ = -1;
    IParameterSource* connection_ = nullptr;  // nullptr: the current connection
    bool general_ = false;
    bool acquisitions_ = false;
    std::vector<IParameterEntryPtr> entries_;
};

class TAltControlledValueParameterRetriever : public TParameterRetriever {
public:
    // By the second table; any other subfield gives an empty list.
    explicit TAltControlledValueParameterRetriever(const std::string& subfieldTag);
    TAltControlledValueParameterRetriever(const std::string& subfieldTag, IParameterSource* connection);
    // General 81 with these prefixes.
    static std::shared_ptr<TAltControlledValueParameterRetriever> CreateAffiliations();
    static std::shared_ptr<TAltControlledValueParameterRetriever> CreateInstitutions();
    static std::shared_ptr<TAltControlledValueParameterRetriever> CreateClasses();
    static std::shared_ptr<TAltControlledValueParameterRetriever> CreateMajors();

    const std::string& GetPrefix() const { return prefix_; }

protected:
    TAltControlledValueParameterRetriever(int32_t number, std::string prefix);
    // With a prefix: only codes that begin with it, the prefix cut off,
    // descriptions trimmed, indexes counted over the kept entries, no blank
    // entry. Without one: every row and the blank entry.
    void Retrieve() override;

private:
    std::string prefix_;
};

// Whether a subfield's values come from the alternative retrievers.
bool IsAltControlledValueTag(const std::string& subfieldTag);

}  // namespace halvex
