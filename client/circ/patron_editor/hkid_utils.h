#pragma once
// The customer library's identity numbers and reference lists: the HKID
// check character, English and Chinese titles of address by index, and the
// districts (general parameter 25) and reading-programme nominators (24) the
// server supplies.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TConnection;
namespace ui {
class TStrings;
}

class THKIDUtils {
public:
    // One capital and six digits, or two capitals and six digits, then a
    // digit or 'A' as check character.
    static bool IsWellFormed(const std::string& id);
    // 'A'-'Z' 10-35, '0'-'9' 0-9, anything else (the blank before a
    // one-letter number) 36.
    static int CharValue(char ch);
    // Well formed, and the weighted sum with the check character divides by 11.
    static bool IsValid(const std::string& id);
};

class TDunqTitleTranslator {
public:
    // -1 for a text outside the four titles.
    static int GetEnglishTitleIndex(const std::string& title);
    static int GetChineseTitleIndex(const std::string& title);
    // Empty for an index outside 0-3.
    static void GetEnglishTitle(int index, std::string& title);
    static void GetChineseTitle(int index, std::string& title);
    static const std::vector<std::string>& EnglishTitles();
    static const std::vector<std::string>& ChineseTitles();
};

// A code and its name, as one row of the server's list.
struct TDunqCodedName : public TObject {
    std::string Code;
    std::string Name;
};
class TDistrict : public TDunqCodedName {};
class TNominator : public TDunqCodedName {};

class TDunqCodedList {
public:
    int GetCount() const { return static_cast<int>(entries_.size()); }
    const TDunqCodedName& GetEntry(int index) const { return *entries_.at(static_cast<size_t>(index)); }
    // "code -- name" a line, each line's object its entry.
    void FillStrings(ui::TStrings& strings) const;
    // The index of the entry with that code; -1 when none.
    int IndexOfCode(const std::string& code) const;

protected:
    // Rows [code, name] of a general parameter of the connection; none
    // without a connection or parameter.
    void Load(TConnection* connection, int parameter);

    std::vector<std::unique_ptr<TDunqCodedName>> entries_;
};

class TDistrictList : public TDunqCodedList {
public:
    explicit TDistrictList(TConnection* connection);
};

class TNominatorList : public TDunqCodedList {
public:
    explicit TNominatorList(TConnection* connection);
};

}  // namespace halvex
