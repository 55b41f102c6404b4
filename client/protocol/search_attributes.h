#pragma once
// The search attributes a server entry offers (for servers that are not the
// system's own, the OPAC builds its use attributes from them). In the program
// INI file an entry in section S keeps them as
//
//   [SAttributes]          one line an attribute, in order: SAttribute<n>=<Name>
//   [SAttribute<n>]        Name=..., Value=<use attribute>, SearchType=<0, 1 or 2>
//
// with n counting from 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class THalvexIniFile;

// What an attribute is offered for.
constexpr std::int32_t SearchTypeBrowse = 0;
constexpr std::int32_t SearchTypeKeyword = 1;
constexpr std::int32_t SearchTypeBoth = 2;

class IServerAttribute : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual std::int32_t GetValue() const = 0;
    virtual std::int32_t GetSearchType() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetValue(std::int32_t value) = 0;
    virtual void SetSearchType(std::int32_t searchType) = 0;
};

using IServerAttributePtr = std::shared_ptr<IServerAttribute>;

class TServerAttribute : public IServerAttribute {
public:
    TServerAttribute(std::string name, std::int32_t value, std::int32_t searchType);
    std::string GetName() const override { return name_; }
    std::int32_t GetValue() const override { return value_; }
    std::int32_t GetSearchType() const override { return searchType_; }
    void SetName(const std::string& name) override { name_ = name; }
    void SetValue(std::int32_t value) override { value_ = value; }
    void SetSearchType(std::int32_t searchType) override { searchType_ = searchType; }

private:
    std::string name_;
    std::int32_t value_;
    std::int32_t searchType_;
};

class TServerAttributeFactory {
public:
    static IServerAttributePtr CreateAttribute(const std::string& name, std::int32_t value, std::int32_t searchType);
};

class IAttributeManager : public virtual IInterface {
public:
    // A new typed list of IServerAttribute, in file order. A Value or
    // SearchType that is missing or no number reads as -1.
    virtual IListPtr GetAttributes() = 0;
    // Replaces the stored attributes by the list's, numbered from 0 in list
    // order (items that are no attributes are skipped).
    virtual void SaveAttributes(const IListPtr& list) = 0;
    // Erases the attribute sections last read or written, and the list section.
    virtual void DeleteAttributes() = 0;
};

using IAttributeManagerPtr = std::shared_ptr<IAttributeManager>;

class TAttributeManager : public IAttributeManager {
public:
    // The manager of the entry in that section of the file (a server entry
    // makes its own so, whether or not the file lists it yet).
    TAttributeManager(THalvexIniFile& iniFile, std::string section);

    // The manager of the server with that Name: the section of the first line
    // of "Servers" whose value is exactly the name, or the empty section when
    // none is (the search builders look a connection's server up so).
    static IAttributeManagerPtr Create(const std::string& serverName);
    static IAttributeManagerPtr Create(THalvexIniFile& iniFile, const std::string& serverName);
    static std::string FindServerSection(const THalvexIniFile& iniFile, const std::string& serverName);

    const std::string& GetSection() const { return section_; }

    IListPtr GetAttributes() override;
    void SaveAttributes(const IListPtr& list) override;
    void DeleteAttributes() override;

private:
    std::string ListSection() const;
    std::string AttributeSection(int index) const;
    // Whether a line of the list section names one of this entry's own
    // attribute sections, which alone may be erased.
    bool IsOwnAttributeSection(const std::string& section) const;

    THalvexIniFile& iniFile_;
    std::string section_;
    // The attribute sections named by the list section when it was last read
    // or written.
    std::vector<std::string> attributeLines_;
};

}  // namespace halvex
