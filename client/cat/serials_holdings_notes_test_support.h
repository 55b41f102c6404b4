/*
 * Builds one record whose fields are chosen to test the window's sorting, skipping and joining,
 * and returns it to the caller as a fresh object each time. Tests compare the exact texts, so a
 * change here means a change there.
 */
#pragma once
// A serial holdings record with a note of every kind, for the notes window's tests.

#include "client/protocol/records/marc_rec.h"

namespace halvex::test {

inline TPartialPtr<TMARCRec> SerialHoldingsWithNotes()
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000ny  a2200000un 4500");
    record->AppendTag("001", "", "4711");
    record->AppendTag("852", "0 ", "\\a 1 \\b 10000 \\h PER 05");
    // Placed before the 900 on purpose of the order check: the window must show them by tag.
    record->AppendTag("901", "  ", "\\a Issues 1-3 missing");
    record->AppendTag("900", "  ", "\\a Gift of the Friends");
    record->AppendTag("915", "  ", "\\a Keep five years");
    record->AppendTag("941", "  ",
                      "\\a VEND7 \\a VEND8 \\b T-100 \\c PO-2026-17 \\d Harrassowitz \\e 20260105 \\f 2026 \\g "
                      "INV-42 \\h 20260201");
    // A second 941, whose $a must not appear in any memo.
    record->AppendTag("941", "  ", "\\a IGNORED");
    record->AppendTag("945", "  ", "\\a Claim after 60 days");
    record->AppendTag("961", "  ", "\\a BIND3");
    record->AppendTag("963", "  ", "\\a Bind yearly in blue");
    // Two $a in one field are joined to a single line, while the next 990 makes a line of its own.
    record->AppendTag("990", "  ", "\\a Vol. \\a 12");
    record->AppendTag("990", "  ", "\\a 2026");
    return record;
}

}  // namespace halvex::test
