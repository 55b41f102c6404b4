/*
 * Turns typed settings into registry values and back over one TRegistry that the constructor opens
 * on the section key. A read fetches the raw value, checks its type and, for numbers, its exact
 * size, and gives the caller's default when a check fails. A write encodes to the form that the
 * matching read accepts, so the two sides must change together. Numbers pass through the two
 * little-endian helpers, text through a zero-terminated string.
 */
#include "utilities/settings/registry_interface.h"

#include <bit>
#include <cstring>

#include "platform/registry/registry.h"

namespace halvex {

namespace {

// Walks from the last byte to the first, so data[0] ends up lowest: bytes 02 01 give 0x0102. More
// than 8 bytes would push the later ones out of v, so callers check the size first.
std::uint64_t LittleEndian(const std::string& data) {
    std::uint64_t v = 0;
    // The unsigned char cast keeps a byte such as 0xFB from being sign-extended where char is
    // signed, which would set the higher bits of v.
    for (std::size_t i = data.size(); i-- > 0;) v = (v << 8) | static_cast<unsigned char>(data[i]);
    return v;
}

// Inverse of LittleEndian for the lowest size bytes; higher bytes of v are dropped.
std::string LittleEndianBytes(std::uint64_t v, std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i, v >>= 8) data[i] = static_cast<char>(v & 0xFF);
    return data;
}

}  // namespace

TRegistryInterface::TRegistryInterface(const std::string& section)
    : section_(section), registry_(std::make_unique<TRegistry>()) {
    // Reads and writes pass bare value names, so they act on the key that registry_ has open; code
    // that moves it through GetRegistry must return here first.
    registry_->OpenKey(GetSectionKey(), true);
}

// Defined here because the header only forward-declares TRegistry, and unique_ptr needs the
// complete type to delete it.
TRegistryInterface::~TRegistryInterface() = default;

std::string TRegistryInterface::GetSectionKey() const { return ProductKey + section_; }

bool TRegistryInterface::ReadBool(const std::string& name, bool defaultValue) const {
    auto value = registry_->ReadValue(name);
    if (!value || value->Type != TRegDataType::rdInteger || value->Data.size() != 4) return defaultValue;
    return LittleEndian(value->Data) != 0;
}

std::int32_t TRegistryInterface::ReadInteger(const std::string& name, std::int32_t defaultValue) const {
    auto value = registry_->ReadValue(name);
    if (!value || value->Type != TRegDataType::rdInteger || value->Data.size() != 4) return defaultValue;
    // 0xFFFFFFFB becomes -5 here: narrowed to 32 bits first, then reinterpreted as signed.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(value->Data)));
}

std::string TRegistryInterface::ReadString(const std::string& name, const std::string& defaultValue) const {
    auto value = registry_->ReadValue(name);
    if (!value ||
        (value->Type != TRegDataType::rdString && value->Type != TRegDataType::rdExpandString))
        return defaultValue;
    // Data without a zero is returned whole, so text stored unterminated still reads.
    auto zero = value->Data.find('\0');
    return zero == std::string::npos ? value->Data : value->Data.substr(0, zero);
}

char TRegistryInterface::ReadChar(const std::string& name, char defaultValue) const {
    std::string text = ReadString(name, "");
    return text.empty() ? defaultValue : text.front();
}

TDateTime TRegistryInterface::ReadDateTime(const std::string& name, TDateTime defaultValue) const {
    auto value = registry_->ReadValue(name);
    if (!value || value->Type != TRegDataType::rdBinary || value->Data.size() != 8) return defaultValue;
    // Reinterprets the 64 bits as a double; a numeric conversion would give a different value.
    return std::bit_cast<double>(LittleEndian(value->Data));
}

void TRegistryInterface::WriteBool(const std::string& name, bool value) {
    registry_->WriteValue(name, TRegDataType::rdInteger, LittleEndianBytes(value ? 1 : 0, 4));
}

void TRegistryInterface::WriteInteger(const std::string& name, std::int32_t value) {
    registry_->WriteValue(name, TRegDataType::rdInteger,
                          LittleEndianBytes(static_cast<std::uint32_t>(value), 4));
}

void TRegistryInterface::WriteString(const std::string& name, const std::string& value) {
    // Stored zero-terminated, as the registry keeps REG_SZ data.
    std::string data = value;
    // The terminator counts in the stored size: "abc" takes 4 bytes.
    data += '\0';
    registry_->WriteValue(name, TRegDataType::rdString, data);
}

void TRegistryInterface::WriteChar(const std::string& name, char value) {
    WriteString(name, std::string(1, value));
}

void TRegistryInterface::WriteDateTime(const std::string& name, TDateTime value) {
    registry_->WriteValue(name, TRegDataType::rdBinary, LittleEndianBytes(std::bit_cast<std::uint64_t>(value), 8));
}

}  // namespace halvex
