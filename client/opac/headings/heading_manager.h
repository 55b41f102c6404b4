#pragma once
// The archive catalogue's title editor as a heading target. The heading
// windows send a chosen heading to the active MARC editor, else to the open
// title editor, which takes the parts of the heading it keeps (its text and
// field data, or a name's parts) from the authority or heading record the
// window's search brings. The title editor is built elsewhere: it makes
// itself known through SetTitleEditorFinder.

#include <functional>
#include <string>

#include "client/opac/search/search_start.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TMARCTag;
class TXarHeadingRecord;

// The open title editor, as the heading windows see it.
class ITitleHeadingEditor {
public:
    virtual ~ITitleHeadingEditor() = default;
    // Whether the heading the search brings replaces the searched one.
    virtual void SetReplaceMode(bool replace) = 0;
    // Runs the search with the editor as its receiver.
    virtual void TakeHeadingSearch(TConnection* connection, TAPISearchPtr search) = 0;
};

struct THeadingParts {
    std::string DisplayText;  // the subfield texts joined by blanks
    std::string FieldData;    // the field as subfield-coded data
};

struct TNameParts {
    std::string Name;    // $a
    std::string Titles;  // $c
    std::string Dates;   // $d
    std::string FieldData;
};

class TKamsyHeadingManager {
public:
    // The open title editor, nullptr when none.
    static ITitleHeadingEditor* GetTitleEditor();
    // nullptr: no title editor.
    static void SetTitleEditorFinder(std::function<ITitleHeadingEditor*()> finder);

    // The first field tagged 100 to 199, nullptr when none.
    static const TMARCTag* FindHeadingField(const TMARCRec& record);
    // Empty without a heading field (or a record).
    static THeadingParts GetHeading(const TMARCRec& record);
    static THeadingParts GetHeadingFromHeadingRecord(const TXarHeadingRecord* record);
    static TNameParts GetNameParts(const TMARCRec& record);
    // From the heading record's field text: its first subfield is the name;
    // a c after it the titles, a d after it the dates (the rest of the text).
    static TNameParts GetNamePartsFromHeadingRecord(const TXarHeadingRecord* record);
};

// Whether a heading window has an editor to send a heading to: the active
// MARC editor, else the open title editor.
bool HasHeadingEditor();
// The search of the heading goes to the active MARC editor, else to the
// open title editor (told whether it replaces a heading).
void SendHeadingSearch(TConnection* connection, TAPISearchPtr search, bool replace, int useAttribute);

}  // namespace halvex
