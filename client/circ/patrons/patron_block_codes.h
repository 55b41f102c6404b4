#pragma once
// Patron reference data of the editors: the block codes a library defines
// (circulation parameter 19) followed by the server's six system blocks,
// the patron switches of the general parameters, and the phone format.
//
// Every reader takes the connection it works for (the window's own); the
// current connection stands in only when none is given.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IParameterSource;
namespace ui {
class TStrings;
}

class TBlockCode : public TObject {
public:
    TBlockCode(std::string code, std::string description, bool assignable)
        : Code(std::move(code)), Description(std::move(description)), Assignable(assignable) {}
    std::string Code;
    std::string Description;
    bool Assignable;
};

class TBlockCodeList {
public:
    // Without a connection the list is empty (not even the system blocks).
    explicit TBlockCodeList(IParameterSource* connection);

    int Count() const { return static_cast<int>(codes_.size()); }
    const TBlockCode& Get(int index) const { return *codes_.at(static_cast<size_t>(index)); }
    // Empties strings and adds the description of each assignable code with
    // its TBlockCode as object (the list keeps them).
    void ListAssignable(ui::TStrings& strings) const;
    // The first entry of the same code: flag codes (1-25) compare by number,
    // so a stored "05" finds "5"; others exactly. The code itself when none.
    std::string GetDescription(const std::string& code) const;

private:
    std::vector<std::unique_ptr<TBlockCode>> codes_;
};

// 127: the registering library of a patron may be changed.
class TEditRegisterLibraryFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr);
};

// 99: new patron records are checked for duplicates before they are saved.
class TCheckForNewDuplicatePatronsFlag {
public:
    static bool IsSet(IParameterSource* connection = nullptr);
};

class TMARCPhoneNumberAdapter {
public:
    // The pattern of TPatronPhoneNumberFormatFlag::GetFormat as an edit mask of the edit controls: "9" a required
    // digit "0", the mask's own characters escaped, literals not saved
    // (";0"); empty while the format is off.
    static std::string GetEditMask(IParameterSource* connection = nullptr);
    // The digits placed into the pattern when there are as many as it has
    // "9"s; otherwise the text unchanged.
    static std::string FormatPhoneNumber(const std::string& text, IParameterSource* connection = nullptr);
    // The same for a given format (what the two above use).
    static std::string EditMaskOf(const std::string& format);
    static std::string FormatWith(const std::string& format, const std::string& text);
};

}  // namespace halvex
