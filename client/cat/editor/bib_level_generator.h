#pragma once
// The bibliographic levels that fit a record (the MARC editor's level box)
// and every MARC 21 pair of type of record and level (the purchase request
// window's type and level box). Each item reads "(" code ") " name; the
// names are messages of the cataloguing module.

#include <memory>
#include <string>
#include <vector>

namespace halvex {

class TConnection;
class TMARCRec;

// A choice and the code it stands for ("am": type a, level m).
struct TLevelItem {
    std::string Text;
    std::string Code;
};
using TLevelItems = std::vector<TLevelItem>;

// The serials module's ISSN record categories and the connection's flavour.
class IISSNCategories {
public:
    virtual ~IISSNCategories() = default;
    // The connection speaks the ISSN variant of MARC 21.
    virtual bool IsISSNMARC21(TConnection* connection);
    // One "(" number ") " name per category; none until the serials module
    // installs its list.
    virtual std::vector<std::string> GetCategories() { return {}; }
};
void SetISSNCategories(std::shared_ptr<IISSNCategories> categories);
IISSNCategories& ISSNCategories();

class TBibLevelGenerator {
public:
    TBibLevelGenerator(const TMARCRec& record, TConnection* connection);
    // Empties items and fills them with the record's levels.
    void Generate(TLevelItems& items) const;
    // The seven MARC 21 levels for one type of record.
    static void AddTypeLevels(char typeCode, const std::string& typeText, TLevelItems& items);

private:
    const TMARCRec& record_;
    TConnection* connection_;
};

class TRecordTypeBibLevelGenerator {
public:
    // 14 types x 7 levels, "aa" to "ti".
    void Generate(TLevelItems& items) const;
};

}  // namespace halvex
