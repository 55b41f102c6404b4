/*
 * Turns a character position in MARC fields 006, 007 and 008 into a caption such as "008 Position:
 * 22: Target Audience". A descriptor picks a table, by material type where the meaning depends on
 * it, finds the range that holds the position and passes its text to Caption. Bibliographic 006
 * has no table of its own and reuses the 008 material tables with shifted positions. The tables
 * are built during static initialisation, so another unit's static initialiser must not call the
 * descriptors.
 */
#include "client/cat/fields/fixed_field_descriptors.h"

#include <cstring>
#include <vector>

#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace {

// Positions from .. to (inclusive) and their text.
struct TRange {
    // Positions count from 0. Ranges within one table do not overlap, so the order of the rows
    // does not affect the result.
    int From;
    int To;
    const char* Text;
};

struct TTable {
    const char* MaterialType;
    std::vector<TRange> Ranges;
};

// Begins with a colon and a space like the table texts, because Caption joins it directly to the
// number.
constexpr const char* kUndefined = ": Undefined";

// nullptr means that no range holds the position; what is shown then is left to the callers.
const char* Find(const std::vector<TRange>& ranges, int position)
{
    for (const TRange& range : ranges)
        if (position >= range.From && position <= range.To) return range.Text;
    return nullptr;
}

const TTable* FindTable(const std::vector<TTable>& tables, const std::string& materialType)
{
    // Compares contents and not pointers, as one side is a std::string; the match is exact, case
    // included.
    for (const TTable& table : tables)
        if (materialType == table.MaterialType) return &table;
    return nullptr;
}

// Positions that mean the same for all bibliographic materials. The gap from 18 to 34 is filled by
// kMaterial008.
const std::vector<TRange> kCommon008 = {
    {0, 5, ": Date Entered"}, {6, 6, ": Publication Status"}, {7, 10, ": Date 1"},   {11, 14, ": Date 2"},
    {15, 17, ": Publication Place"}, {35, 37, ": Language"}, {38, 38, ": Modified Record"},
    {39, 39, ": Cataloging Source"},
};

// Positions are those of 008, yet T006BibDescriptor reads these rows too, so a change here can
// also change 006 captions. A gap, such as 32 in "BKS21", ends as ": Undefined".
const std::vector<TTable> kMaterial008 = {
    {"BKS21",
     {{18, 21, ": Illustrations"}, {22, 22, ": Target Audience"}, {23, 23, ": Form"}, {24, 27, ": Contents"},
      {28, 28, ": Govt. Publication"}, {29, 29, ": Conf. Publication"}, {30, 30, ": Festschrift"},
      {31, 31, ": Index"}, {33, 33, ": Fiction"}, {34, 34, ": Biography"}}},
    {"SER21",
     {{18, 18, ": Frequency"}, {19, 19, ": Regularity"}, {20, 20, ": ISSN Center"}, {21, 21, ": Serial Type"},
      {22, 22, ": Physical Medium"}, {23, 23, ": Form"}, {24, 24, ": Entire Work"}, {25, 27, ": Contents"},
      {28, 28, ": Govt. Publication"}, {29, 29, ": Conf. Publication"}, {33, 33, ": Alphabet"},
      {34, 34, ": S/L Entry"}}},
    {"COMP21", {{22, 22, ": Target Audience"}, {26, 26, ": Type of Computer File"}, {28, 28, ": Government Publication"}}},
    {"MAP21",
     {{18, 21, ": Relief"}, {22, 23, ": Projection"}, {25, 25, ": Type of Cartographic Material"},
      {28, 28, ": Government Pulication"}, {29, 29, ": Form of Item"}, {31, 31, ": Index"},
      {33, 34, ": Special Format Char."}}},
    {"MIXED21", {{23, 23, ": Date Form of Item"}}},
    {"MUSIC21",
     {{18, 19, ": Form of Composition"}, {20, 20, ": Format of Music"}, {21, 21, ": Music Parts"},
      {22, 22, ": Target Audience"}, {23, 23, ": Form of Item"}, {24, 29, ": Accompanying Matter"},
      {30, 31, ": Literary Text for Sound Recordings"}, {33, 33, ": Transposition and Arrangement"}}},
    {"VIS21",
     {{18, 20, ": Running Time"}, {22, 22, ": Target Audience"}, {28, 28, ": Government Publication"},
      {29, 29, ": Form of Item"}, {33, 33, ": Type of Visual Material"}, {34, 34, ": Technique"}}},
};

// Describe answers positions 0 and 1 before the lookup, and 2 has no row, so the tables begin at
// 3. "COMP21" and "MAP21" are keys here and in kMaterial008 with different meanings, so the two
// sets must stay apart.
const std::vector<TTable> kMaterial007 = {
    {"COMP21",
     {{3, 3, ": Color"}, {4, 4, ": Dimensions"}, {5, 5, ": Sound"}, {6, 8, ": Image Bit Depth"},
      {9, 9, ": File Formats"}, {10, 10, ": Quality Assurance Targets"}, {11, 11, ": Antecedent/source"},
      {12, 12, ": Level of compression"}, {13, 13, ": Reformatting quality"}}},
    {"MAP21",
     {{3, 3, ": Color"}, {4, 4, ": Physical Medium"}, {5, 5, ": Type of reproduction"},
      {6, 6, ": Production/reproduction details"}, {7, 7, ": Positive/negative aspect"}}},
    {"GLOBES21",
     {{3, 3, ": Color"}, {4, 4, ": Physical Medium"}, {5, 5, ": Type of reproduction"},
      {6, 6, ": Production/reproduction details"}, {7, 7, ": Positive/negative aspect"}}},
    {"MICROFORMS21",
     {{3, 3, ": Positive/negative aspect"}, {4, 4, ": Dimensions"}, {5, 5, ": Reduction ratio range"},
      {6, 8, ": Reduction ratio"}, {9, 9, ": Color"}, {10, 10, ": Emulsion on film"}, {11, 11, ": Generation"},
      {12, 12, ": Base of film"}}},
    {"MOVIES21",
     {{3, 3, ": Color"}, {4, 4, ": Motion picture presentation format"}, {5, 5, ": Sound on medium or separate"},
      {6, 6, ": Medium for sound"}, {7, 7, ": Dimensions"}, {8, 8, ": Configuration of playback channels"},
      {9, 9, ": Production elements"}, {10, 10, ": Positive/negative aspect"}, {11, 11, ": Generation"},
      {12, 12, ": Base of film"}, {13, 13, ": Refined categories of color"},
      {14, 14, ": Kind of color stock or print"}, {15, 15, ": Deterioration stage"}, {16, 16, ": Completeness"},
      {17, 22, ": Film inspection date"}}},
    {"NONPROJGRAPH21",
     {{3, 3, ": Color"}, {4, 4, ": Primary support material"}, {5, 5, ": Secondary support material"}}},
    {"PROJGRAPH21",
     {{3, 3, ": Color"}, {4, 4, ": Base of emulsion"}, {5, 5, ": Sound on medium or separate"},
      {6, 6, ": Medium for sound"}, {7, 7, ": Dimensions"}, {8, 8, ": Secondary support materials"}}},
    {"REMOTEIMAGE21",
     {{3, 3, ": Altitude of sensor"}, {4, 4, ": Attitude of sensor"}, {5, 5, ": Cloud Cover"},
      {6, 6, ": Platform construction type"}, {7, 7, ": Platform use category"}, {8, 8, ": Sensor type"},
      {9, 10, ": Data type"}}},
    {"SOUND21",
     {{3, 3, ": Speed"}, {4, 4, ": Configuration of playback channels"}, {5, 5, ": Groove width/groove pitch"},
      {6, 6, ": Dimensions"}, {7, 7, ": Tape width"}, {8, 8, ": Tape configuration"},
      {9, 9, ": Kind of disk, cylinder or tape"}, {10, 10, ": Kind of material"}, {11, 11, ": Kind of cutting"},
      {12, 12, ": Special playback characteristics"}, {13, 13, ": Capture and storage technique"}}},
    {"TACMAT21",
     {{3, 4, ": Class of braille writing"}, {5, 5, ": Level of contraction"}, {6, 8, ": Braille music format"},
      {9, 9, ": Specific physical characteristics"}}},
};

// The material type plays no part here. Gaps such as 18 to 27 are captioned ": Undefined".
const std::vector<TRange> kAuthority008 = {
    {0, 5, ": Date Entered"},
    {6, 6, ": Direct or indirect geographic subdivision"},
    {7, 7, ": Romanization scheme"},
    {8, 8, ": Language catalog"},
    {9, 9, ": Kind of record"},
    {10, 10, ": Descriptive cataloging rules"},
    {11, 11, ": Subject heading system/thesauras"},
    {12, 12, ": Type of series"},
    {13, 13, ": Numbered or unnumbered series"},
    {14, 14, ": Heading use - main or added entry"},
    {15, 15, ": Heading use - subject added entry"},
    {16, 16, ": Heading use - series added entry"},
    {17, 17, ": Type of subject subdivision"},
    {28, 28, ": Type of government agency"},
    {29, 29, ": Reference evaluation"},
    {31, 31, ": Record update in process"},
    {32, 32, ": Undifferentiated personal name"},
    {33, 33, ": Level of establishment"},
    {38, 38, ": Modified Record"},
    {39, 39, ": Cataloging Source"},
};

// The rows cover 0 to 31 without a gap, and T008HoldDescriptor relies on that limit.
const std::vector<TRange> kHoldings008 = {
    {0, 5, ": Date Entered"},
    {6, 6, ": Receipt or acquisition status"},
    {7, 7, ": Method of acquisition"},
    {8, 11, ": Expected acquisition end date"},
    {12, 12, ": General retention policy"},
    {13, 13, ": Policy type"},
    {14, 14, ": Number of units"},
    {15, 15, ": Unit type"},
    {16, 16, ": Completeness"},
    {17, 19, ": Number of copies reported"},
    {20, 20, ": Lending policy"},
    {21, 21, ": Reproduction policy"},
    {22, 24, ": Language"},
    {25, 25, ": Separate or composite copy report"},
    {26, 31, ": Date of report"},
};

// The material text of a bibliographic 008 position; nullptr when the type
// has no table.
const char* Material008(int position, const std::string& materialType, bool& hasTable)
{
    const TTable* table = FindTable(kMaterial008, materialType);
    // Tells an unknown type from a known type with a gap at this position, as nullptr is returned
    // for both.
    hasTable = table != nullptr;
    return table ? Find(table->Ranges, position) : nullptr;
}

std::string Caption(const char* field, int position, const char* text)
{
    // A null text must not be appended to a std::string, so it becomes an empty one and the
    // caption ends at the number.
    return std::string(field) + " Position: " + std::to_string(position) + (text ? text : "");
}

}  // namespace

std::string T008BibDescriptor::Describe(int position, const TMARCTag& tag)
{
    return Describe(position, tag.GetMaterialTypeCode());
}

std::string T008BibDescriptor::Describe(int position, const std::string& materialType)
{
    // Positions 35 to 39 stay with the common rows. Those from 40 up take the material path, where
    // no table has a row for them.
    const bool materialPosition = (position >= 18 && position <= 34) || position >= 40;
    bool hasTable = false;
    const char* text = materialPosition ? Material008(position, materialType, hasTable) : nullptr;
    // A gap in a known type is not looked up again. An unknown type falls back to the common rows,
    // which have nothing at these positions, so it ends as ": Undefined" too.
    if (!materialPosition || !hasTable) text = Find(kCommon008, position);
    // With "SER21", 26 lies in 25 to 27 and gives "008 Position: 26: Contents"; 32 lies in no
    // range and gives "008 Position: 32: Undefined".
    return Caption("008", position, text ? text : kUndefined);
}

std::string T006BibDescriptor::Describe(int position, const TMARCTag& tag)
{
    return Describe(position, tag.GetMaterialTypeCode());
}

std::string T006BibDescriptor::Describe(int position, const std::string& materialType)
{
    // Answered before the type is looked at, so it holds for unknown types as well.
    if (position == 0) return Caption("006", position, ": Form of material");
    for (const char* type : {"BKS21", "COMP21", "MAP21", "MIXED21", "MUSIC21", "VIS21"}) {
        if (materialType != type) continue;
        bool hasTable = false;
        // Position 1 of 006 stands for 18 of 008, hence 17. For "BKS21", 5 becomes 22 and gives ":
        // Target Audience"; 18 becomes 35, past the last row, and gives ": Undefined".
        const char* text = Material008(position + 17, materialType, hasTable);
        return Caption("006", position, text ? text : kUndefined);
    }
    // A type outside the list gets the bare number, as in "006 Position: 5", and not ":
    // Undefined".
    return Caption("006", position, nullptr);
}

std::string T007BibDescriptor::Describe(int position, const TMARCTag& tag)
{
    return Describe(position, tag.GetMaterialTypeCode());
}

std::string T007BibDescriptor::Describe(int position, const std::string& materialType)
{
    if (position == 0) return Caption("007", position, ": Category of material");
    if (position == 1) return Caption("007", position, ": Specific Material Designation");
    const TTable* table = FindTable(kMaterial007, materialType);
    // An unknown type and a gap are treated alike. For "MICROFORMS21", 7 lies in 6 to 8 and gives
    // "007 Position: 7: Reduction ratio".
    const char* text = table ? Find(table->Ranges, position) : nullptr;
    return Caption("007", position, text ? text : kUndefined);
}

std::string T008AuthDescriptor::Describe(int position)
{
    const char* text = Find(kAuthority008, position);
    return Caption("008", position, text ? text : kUndefined);
}

std::string T008HoldDescriptor::Describe(int position)
{
    const char* text = Find(kHoldings008, position);
    // From 32 on the caption ends at the number: 23 gives "008 Position: 23: Language", 32 gives
    // "008 Position: 32".
    return Caption("008", position, position >= 32 ? nullptr : (text ? text : kUndefined));
}

}  // namespace halvex
