/*
 * Builds small note records with a key in 035 $a, a heading in 245 $a and the text in 500 $a, and
 * stores two of them for the demo.
 */
#include "server/catalogue/demo_notes.h"

#include "server/catalogue.h"
#include "server/iso_record.h"

namespace halvex::server {

std::string NoteRecord(const std::string& key, const std::string& title, const std::string& text)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"035", DataField("  ", {{'a', key}})});
    record.Fields.push_back({"245", DataField("00", {{'a', title}})});
    record.Fields.push_back({"500", DataField("  ", {{'a', text}})});
    return BuildIso(record);
}

int AddDemoNotes(TCatalogue& catalogue)
{
    int added = 0;
    // The -1 asks for a new record. A note is counted when the store returns a positive number, so
    // the result lies between 0 and 2.
    if (catalogue.StoreRecord(-1, NoteRecord("OVELNOTEI000000001", "Item note",
                                             "Spine label faded; relabel before the next loan.")) > 0)
        ++added;
    if (catalogue.StoreRecord(-1, NoteRecord("OVELNOTEH000000001", "Holdings note",
                                             "Volumes 3 and 4 are bound together.")) > 0)
        ++added;
    return added;
}

}  // namespace halvex::server
