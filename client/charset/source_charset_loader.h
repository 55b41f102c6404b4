#pragma once
// The list of source character sets that the record-load options and the
// batch conversion offer: the cataloguing module's texts for them, each
// with the client's character-set number as the entry's object (a
// TInteger that lives as long as the program).

namespace halvex {

namespace ui {
class TStrings;
}

class TSourceCharSetLoader {
public:
    // Clears list, then adds the 25 entries in their fixed order.
    static void FillCharacterSetList(ui::TStrings& list);
    // The number an entry's object carries; -1 for an object not made here.
    static int GetEntryNumber(const ui::TStrings& list, int index);
};

}  // namespace halvex
