#pragma once
// Test support: the record both line editors' tests drop on their
// Bibliographic Information list.

#include <string>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex::po_line_test {

// A book with the given control number, ISBN 9780000000999, author "New,
// Author" and title "A Dropped Title".
inline TPartialPtr<TMARCRec> DroppedTitle(const std::string& controlNumber)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("001", controlNumber);
    record->InsertTagFromFieldData("020", std::string("  ") + kSubfieldMark + "a9780000000999");
    record->InsertTagFromFieldData("100", std::string("1 ") + kSubfieldMark + "aNew, Author");
    record->InsertTagFromFieldData("245", std::string("10") + kSubfieldMark + "aA Dropped Title");
    return record;
}

}  // namespace halvex::po_line_test
