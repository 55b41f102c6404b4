#pragma once
// EXTERNALs encoded as they are made.

#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex {

// An EXTERNAL (single ASN.1 type) whose content is written at once, by its
// OID's row, and kept as octets: it encodes to the octets
// TBERValue::ExternalValue(oid, content) would, and a reply of many records
// need not hold every record's tree until it is sent. With the trace on, the
// value itself (the trace shows its fields). Throws for an OID without a row.
TBERValue EncodedExternal(std::string oid, TBERValue content);

}  // namespace halvex
