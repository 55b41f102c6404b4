#pragma once
// Test helpers: scan responses built by hand, entry by entry.

#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"

namespace halvex::scan_test {

// A term-info entry; count -1 sends no count, units its other information.
inline TBERValue TermEntry(const std::string& term, int count, std::vector<TBERValue> units = {})
{
    TBERValue info = TBERValue::Sequence(ber_tables::T94);
    info[0] = TBERValue::Choice(45, TBERValue::Text(term, TTagKind::TTbOctets));
    if (count >= 0) info[4] = TBERValue::Integer(count);
    if (!units.empty()) info[6] = TBERValue::SequenceOf(std::move(units));
    return TBERValue::Choice(1, std::move(info));
}

// A successful scan response APDU with the entries.
inline TBERValue Response(std::vector<TBERValue> entries)
{
    TBERValue scan = TBERValue::Sequence(ber_tables::T97);
    scan[2] = TBERValue::Integer(0);
    scan[3] = TBERValue::Integer(static_cast<int64_t>(entries.size()));
    TBERValue lists = TBERValue::Sequence(ber_tables::T96);
    lists[0] = TBERValue::SequenceOf(std::move(entries));
    scan[5] = std::move(lists);
    return TBERValue::Choice(36, std::move(scan));
}

}  // namespace halvex::scan_test
