/*
 * Fills a list with the source character sets to choose from and reads the number of a chosen
 * entry back. One constant table feeds both the message table, which supplies the texts by message
 * name, and a vector of boxed numbers in the same order. An entry in a list points at its box in
 * that vector, and reading back recognises the box by its address, not by the entry's text or
 * position.
 */
#include "client/charset/source_charset_loader.h"

#include <memory>
#include <vector>

#include "platform/ui/strings.h"
#include "utilities/boxed.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

struct TSourceSet {
    const char* message;
    int number;
    const char* text;
};

// The native texts are those of the cataloguing module's messages.
constexpr TSourceSet kSourceSets[] = {
    {"CharSetALA", 7, "ALA"},
    {"CharSetANSI8", 8, "ANSI-8"},
    {"CharSetANSI8Hebrew", 9, "ANSI-8 + Hebrew"},
    {"CharSetBIG5", 1, "Big5"},
    {"CharSetBIG5HKSCS", 30, "Big5 (HKSCS)"},
    {"CharSetCCCII", 2, "CCCII"},
    {"CharSetCP850", 11, "CP-850"},
    {"CharSetEUROPA3", 12, "Europa-3"},
    {"CharSetGB18030", 3, "GB18030"},
    {"CharSetGB2312", 4, "GB2312"},
    {"CharSetISO5426", 13, "ISO-5426"},
    {"CharSetISO6937_2", 14, "ISO-6937/2"},
    {"CharSetISO6937_2_ARABIC", 15, "ISO-6937/2 + Arabic"},
    {"CharSetISO6937_2_GREEK", 16, "ISO6937/2 + Greek"},
    {"CharSetMARC8", 5, "MARC-8"},
    {"CharSetOCLC", 17, "OCLC"},
    {"CharSetPC8", 18, "PC-8"},
    {"CharSetClassicThai", 19, "TIS620-Classic Thai"},
    {"CharSetUTF8_MappedOut", 20, "UTF-8 (mapping out separate diacritics)"},
    {"CharSetUTF8NoMapping", 29, "UTF-8 no mapping"},
    {"CharSetWinARABIC", 21, "Windows Arabic"},
    {"CharSetWinCYRILLIC", 22, "Windows Cyrillic"},
    {"CharSetWinHEBREW", 23, "Windows Hebrew"},
    {"CharSetWinLATIN1", 24, "Windows Latin 1"},
    {"CharSetWinLATIN2", 25, "Windows Latin 2"},
};
constexpr size_t kCount = std::size(kSourceSets);

const TMessageTable& CatModuleMessages() {
    static const TMessageTable table = [] {
        std::vector<TMessageEntry> entries;
        for (const TSourceSet& set : kSourceSets) entries.push_back({set.message, set.text});
        return TMessageTable("CatModule", std::move(entries));
    }();
    return table;
}

// The entries' objects, alive as long as the program: lists hold them unowned.
const std::vector<std::unique_ptr<TInteger>>& Numbers() {
    // Built on first use in table order, so Numbers()[i] belongs to kSourceSets[i]. The boxes must
    // stay where they are, since filled lists keep their addresses.
    static const std::vector<std::unique_ptr<TInteger>> numbers = [] {
        std::vector<std::unique_ptr<TInteger>> made;
        for (const TSourceSet& set : kSourceSets) made.push_back(std::make_unique<TInteger>(set.number));
        return made;
    }();
    return numbers;
}

}  // namespace

void TSourceCharSetLoader::FillCharacterSetList(ui::TStrings& list) {
    list.Clear();
    const TMessageTable& messages = CatModuleMessages();
    // An entry's position says nothing about its number: the first entry, ALA, carries 7 and the
    // fourth, Big5, carries 1.
    for (size_t i = 0; i < kCount; ++i)
        list.AddObject(GetDataModuleMessage(messages, kSourceSets[i].message), Numbers()[i].get());
}

int TSourceCharSetLoader::GetEntryNumber(const ui::TStrings& list, int index) {
    TObject* object = list.GetObject(index);
    // Comparing addresses means no foreign object is cast to TInteger. A TInteger made elsewhere
    // gives -1 even if its value is in the table.
    for (const auto& number : Numbers())
        if (object == number.get()) return number->GetValue();
    return -1;
}

}  // namespace halvex
