#pragma once
// The character-set lists of the options dialog, the server setup window
// and the record-load options: the cataloguing module's texts for the sets, each with the
// client's character-set number as the entry's object (a TInteger that
// lives as long as the program). Windows store and pass on the number,
// never the position.

namespace halvex {

namespace ui {
class TStrings;
}

// The destination sets of saved record files (22 entries).
class TDestinationCharSetLoader {
public:
    static void FillCharacterSetList(ui::TStrings& list);
    // The number an entry's object carries; -1 for an object not made here.
    static int GetEntryNumber(const ui::TStrings& list, int index);
};

// The load character sets of a server entry (7 entries).
class TServerSetupCharSetLoader {
public:
    static void FillCharacterSetList(ui::TStrings& list);
    static int GetEntryNumber(const ui::TStrings& list, int index);
};

// The sets the server's record loader reads (25 entries): the load options
// window and the load options of the EDI MARC imports.
class TServerDestinationCharSetLoader {
public:
    static void FillCharacterSetList(ui::TStrings& list);
    static int GetEntryNumber(const ui::TStrings& list, int index);
};

}  // namespace halvex
