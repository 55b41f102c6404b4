/*
 * Fills lists with character-set names and turns a list position back into the client's set
 * number. The three loaders differ only in the numbers, and their order, that they hand to Fill,
 * which empties the list and adds each set's message text with a shared number object. NumberOf
 * goes the other way by comparing an entry's object with those same shared objects. The map of
 * sets feeds both the message table and the lists.
 */
#include "client/charset/charset_lists.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/strings.h"
#include "utilities/boxed.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

struct TCharSet {
    const char* Message;
    const char* Text;
};

// Every set by its client number; the native texts are the cataloguing
// module's messages.
const std::map<int, TCharSet>& CharSets()
{
    // The numbers have gaps: 10, 17 and 29 have no entry. Fill looks numbers up with at(), so
    // passing it one without an entry throws std::out_of_range.
    static const std::map<int, TCharSet> sets = {
        {1, {"CharSetBig5", "Big5"}},
        {2, {"CharSetCCCII", "CCCII"}},
        {3, {"CharSetGB18030", "GB18030"}},
        {4, {"CharSetGB2312", "GB2312"}},
        {5, {"CharSetMARC8", "MARC-8"}},
        {6, {"CharSetUTF8", "UTF-8"}},
        {7, {"CharSetALA", "ALA"}},
        {8, {"CharSetANSI8", "ANSI-8"}},
        {9, {"CharSetANSI8Hebrew", "ANSI-8 + Hebrew"}},
        {11, {"CharSetCP850", "CP-850"}},
        {12, {"CharSetEUROPA3", "Europa-3"}},
        {13, {"CharSetISO5426", "ISO-5426"}},
        {14, {"CharSetISO6937_2", "ISO-6937/2"}},
        {15, {"CharSetISO6937_2_Arabic", "ISO-6937/2 + Arabic"}},
        {16, {"CharSetISO6937_2_Greek", "ISO6937/2 + Greek"}},
        {18, {"CharSetPC8", "PC-8"}},
        {19, {"CharSetClassicThai", "TIS620-Classic Thai"}},
        {20, {"CharSetUTF8_MappedOut", "UTF-8 (mapping out separate diacritics)"}},
        {21, {"CharSetWinARABIC", "Windows Arabic"}},
        {22, {"CharSetWinCYRILLIC", "Windows Cyrillic"}},
        {23, {"CharSetWinHEBREW", "Windows Hebrew"}},
        {24, {"CharSetWinLATIN1", "Windows Latin 1"}},
        {25, {"CharSetWinLATIN2", "Windows Latin 2"}},
        {26, {"CharSetWinCataloging", "Windows Cataloging"}},
        {27, {"CharSetWinEastEurope", "Windows East Europe"}},
        {28, {"CharSetNoMapping", "No mapping"}},
        {30, {"CharSetBIG5HKSCS", "Big5 (HKSCS)"}},
        {31, {"CharSetANSI8Swiss", "ANSI Z39.47 (ANSI8) Swiss Version"}},
        {32, {"CharSetGBK", "GBK"}},
    };
    return sets;
}

const TMessageTable& Messages()
{
    static const TMessageTable table = [] {
        std::vector<TMessageEntry> entries;
        for (const auto& [number, set] : CharSets()) entries.push_back({set.Message, set.Text});
        return TMessageTable("CatModule", std::move(entries));
    }();
    return table;
}

// The entries' objects, alive as long as the program: lists hold them unowned.
TInteger* NumberObject(int number)
{
    // One object per number, made on first request. Because NumberObject(6) gives the same address
    // for every list, the address alone identifies the number.
    static std::map<int, std::unique_ptr<TInteger>> numbers;
    auto& slot = numbers[number];
    if (!slot) slot = std::make_unique<TInteger>(number);
    return slot.get();
}

void Fill(ui::TStrings& list, std::initializer_list<int> numbers)
{
    // Clearing first makes a second fill replace the entries instead of doubling them.
    list.Clear();
    for (int number : numbers)
        list.AddObject(GetDataModuleMessage(Messages(), CharSets().at(number).Message), NumberObject(number));
}

int NumberOf(const ui::TStrings& list, int index)
{
    if (index < 0 || index >= list.GetCount()) return -1;
    TObject* object = list.GetObject(index);
    // Only addresses are compared and the object is not read, so a null or foreign object simply
    // matches nothing and ends in -1.
    for (const auto& [number, set] : CharSets())
        if (object == NumberObject(number)) return number;
    return -1;
}

}  // namespace

void TDestinationCharSetLoader::FillCharacterSetList(ui::TStrings& list)
{
    // This is the display order, sorted by text and not by number: Windows Cataloging (26) stands
    // before Windows Cyrillic (22).
    Fill(list, {7, 8, 1, 30, 2, 11, 12, 3, 4, 13, 14, 5, 28, 19, 6, 21, 26, 22, 27, 23, 24, 25});
}

int TDestinationCharSetLoader::GetEntryNumber(const ui::TStrings& list, int index) { return NumberOf(list, index); }

void TServerSetupCharSetLoader::FillCharacterSetList(ui::TStrings& list) { Fill(list, {1, 30, 2, 3, 4, 5, 6}); }

int TServerSetupCharSetLoader::GetEntryNumber(const ui::TStrings& list, int index) { return NumberOf(list, index); }

void TServerDestinationCharSetLoader::FillCharacterSetList(ui::TStrings& list)
{
    // Leaves out 4, 6, 26 and 27 of the known sets; 20 is the only UTF-8 variant here.
    Fill(list, {7, 8, 9, 31, 1, 30, 2, 11, 12, 3, 32, 13, 14, 15, 16, 5, 28, 18, 19, 20, 21, 22, 23, 24, 25});
}

int TServerDestinationCharSetLoader::GetEntryNumber(const ui::TStrings& list, int index)
{
    return NumberOf(list, index);
}

}  // namespace halvex
