#pragma once
// One section of the product key in the user's settings store, with typed
// reads that never fail (each names the default for a missing or unreadable
// value) and typed writes. Settings objects are short-lived and cache
// nothing: every read sees what the store holds at that moment, also what
// another window or the offline program wrote a moment before.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/date_time.h"

namespace halvex {

class TRegistry;

// The product key, from the root of the user's store.
inline constexpr const char* ProductKey = "\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\";

class TRegistryInterface {
public:
    // Opens the section key, creating it and its parents when absent. A key
    // that cannot be opened is not reported: reads then give their defaults
    // and writes raise ERegistryException.
    explicit TRegistryInterface(const std::string& section);
    virtual ~TRegistryInterface();
    TRegistryInterface(const TRegistryInterface&) = delete;
    TRegistryInterface& operator=(const TRegistryInterface&) = delete;

    const std::string& GetSection() const { return section_; }
    // ProductKey followed by the section name.
    std::string GetSectionKey() const;

    // A REG_DWORD of 4 bytes; any nonzero value is true.
    bool ReadBool(const std::string& name, bool defaultValue) const;
    // A REG_DWORD of 4 bytes, signed, little-endian.
    std::int32_t ReadInteger(const std::string& name, std::int32_t defaultValue) const;
    // A REG_SZ or REG_EXPAND_SZ (not expanded), up to its first zero byte.
    std::string ReadString(const std::string& name, const std::string& defaultValue) const;
    // The first byte of the stored string; an empty string gives the default.
    char ReadChar(const std::string& name, char defaultValue) const;
    // A REG_BINARY of exactly 8 bytes: a little-endian IEEE double.
    TDateTime ReadDateTime(const std::string& name, TDateTime defaultValue) const;

    // Each replaces a value of that name whatever its type; a refused write
    // raises ERegistryException naming the value.
    void WriteBool(const std::string& name, bool value);
    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteString(const std::string& name, const std::string& value);
    void WriteChar(const std::string& name, char value);
    void WriteDateTime(const std::string& name, TDateTime value);

    // The store object, open on the section key; subclasses and owners use it
    // to test for values, switch to subkeys and back, and run transactions.
    TRegistry& GetRegistry() const { return *registry_; }

private:
    std::string section_;
    std::unique_ptr<TRegistry> registry_;
};

}  // namespace halvex
