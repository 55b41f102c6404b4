#pragma once
// The formatters that turn one MARC tag, or the leader, into the display text
// of one view row: the subfield formatter for data fields, the fixed-field
// formatter for control fields, the leader formatter. Each writes, for every
// format of the row that applies, the prefix, the value translated through
// the row's code lists and the suffix, each piece followed by a blank. A
// format that cannot be read writes its error text in place of its piece.
//
// The subfield formatter carries four rules tied to a connection: member
// library symbols in 950-998, location names in 852 $b, telephone numbers in
// 270 and expired patron barcodes. Without a connection they are skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/views/view_rows.h"

namespace halvex {

class TConnection;
class TMARCTag;

inline constexpr const char* kSubfieldFormatError = "<Error in subfield view format>";
inline constexpr const char* kFixedFieldFormatError = "<Error in fixed field view format>";
inline constexpr const char* kLeaderFormatError = "<Error in leader field view format>";

// The member libraries of a connection (symbol and tag number, from its
// general parameters).
class IViewLibraryMembers : public virtual IInterface {
public:
    // The name of the member library with that symbol; the symbol itself when none has it.
    virtual std::string GetMemberName(const std::string& symbol) = 0;
    // Whether a member library is tied to that tag number.
    virtual bool IsTiedToTag(int tagNumber) = 0;
};
// Record management installs the real managers; without a factory a
// connection has no member libraries.
using TLibraryMembersFactory = std::function<std::shared_ptr<IViewLibraryMembers>(TConnection* connection)>;
void SetLibraryMembersFactory(TLibraryMembersFactory factory);

// The patrons module installs the phone-number mask; without one numbers
// stay as they are.
using TPhoneNumberFormatter = std::function<std::string(const std::string& text)>;
void SetPhoneNumberFormatter(TPhoneNumberFormatter formatter);
std::string FormatPhoneNumber(const std::string& text);

// What the view formatters read of a connection.
class IViewConnection : public virtual IInterface {
public:
    // General parameter 8.
    virtual bool IsSymbolEditingEnabled() = 0;
    // The circulation parameters' name of a location; the number when none has it.
    virtual std::string GetLocationName(int32_t number) = 0;
    // The customer variant of the patron editor is on.
    virtual bool IsPatronEditorEnabled() = 0;
    // General parameter 36.
    virtual int32_t GetPatronActivityOption() = 0;
    virtual std::shared_ptr<IViewLibraryMembers> GetLibraryMembers() = 0;
};
// nullptr for no connection.
std::shared_ptr<IViewConnection> MakeViewConnection(TConnection* connection);

class TMARCSubfieldFormatter {
public:
    TMARCSubfieldFormatter(std::shared_ptr<IViewMARCCommon> common, std::shared_ptr<IViewConnection> connection);

    // One subfield value through one format; empty without a format.
    std::string FormatSubfield(IViewMARCFieldFormatInfo* formatInfo, const std::string& value);
    // Through the row's format for the code and occurrence.
    std::string FormatSubfieldAt(char code, int occurrence, const std::string& value);
    // All subfields of a data field.
    std::string FormatTag(const TMARCTag& tag);
    // Each blank-separated symbol as its member library's name, followed by
    // a blank; symbols after the first on lines of their own.
    std::string ExpandMemberSymbols(const std::string& value);

private:
    std::shared_ptr<IViewMARCFieldFormatInfo> FindFormat(char code, int occurrence);

    std::shared_ptr<IViewMARCCommon> common_;
    std::shared_ptr<IViewConnection> connection_;
    std::shared_ptr<IViewLibraryMembers> members_;
};

class TMARCFixedFieldTagsFormatter {
public:
    TMARCFixedFieldTagsFormatter(const TMARCTag& tag, std::shared_ptr<IViewMARCCommon> common)
        : tag_(tag), common_(std::move(common)) {}

    std::string FormatPart(IViewMARCFieldFormatInfo& formatInfo);
    // Every format of the row in order, joined.
    std::string FormatTag();

private:
    const TMARCTag& tag_;
    std::shared_ptr<IViewMARCCommon> common_;
};

class TMARCLeaderFormatter {
public:
    TMARCLeaderFormatter(std::string leader, std::shared_ptr<IViewMARCCommon> common)
        : leader_(std::move(leader)), common_(std::move(common)) {}

    std::string FormatPart(IViewMARCFieldFormatInfo& formatInfo);
    std::string FormatLeader();

private:
    std::string leader_;
    std::shared_ptr<IViewMARCCommon> common_;
};

}  // namespace halvex
