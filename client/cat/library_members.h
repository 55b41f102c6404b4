#pragma once
// The member libraries of a consortium, read once from general parameter 86
// (rows: symbol, name, tag number): their symbols and names, the name of a
// symbol, and whether a tag number belongs to a member.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
namespace ui { class TStrings; }

inline constexpr std::int32_t kLibraryMembersParameter = 86;

class ILibraryMember : public virtual IInterface {
public:
    virtual const std::string& GetSymbol() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual int GetTag() const = 0;
};
using ILibraryMemberPtr = std::shared_ptr<ILibraryMember>;

class TLibraryMember : public ILibraryMember {
public:
    TLibraryMember(std::string symbol, std::string name, int tag);
    const std::string& GetSymbol() const override { return symbol_; }
    const std::string& GetName() const override { return name_; }
    int GetTag() const override { return tag_; }

private:
    std::string symbol_;
    std::string name_;
    int tag_;
};

// A member whose symbol equals the text exactly (case counts).
class TSymbolMatch : public IUnaryFunction {
public:
    explicit TSymbolMatch(std::string symbol) : symbol_(std::move(symbol)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string symbol_;
};

class TTagMatch : public IUnaryFunction {
public:
    explicit TTagMatch(int tag) : tag_(tag) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int tag_;
};

class ILibraryMembersManager : public virtual IInterface {
public:
    // Appended in the parameter's row order.
    virtual void GetSymbols(ui::TStrings& strings) = 0;
    virtual void GetNames(ui::TStrings& strings) = 0;
    // The first member's with exactly this symbol; the symbol itself when none.
    virtual std::string GetNameOfSymbol(const std::string& symbol) = 0;
    virtual bool HasTag(int tag) = 0;
};
using ILibraryMembersManagerPtr = std::shared_ptr<ILibraryMembersManager>;

class TLibraryMembersManager : public ILibraryMembersManager {
public:
    // Reads the connection's parameter 86; nullptr: the current connection.
    // Without the parameter the list is empty.
    explicit TLibraryMembersManager(IParameterSource* connection = nullptr);

    void GetSymbols(ui::TStrings& strings) override;
    void GetNames(ui::TStrings& strings) override;
    std::string GetNameOfSymbol(const std::string& symbol) override;
    bool HasTag(int tag) override;

private:
    IListPtr members_;
};

}  // namespace halvex
