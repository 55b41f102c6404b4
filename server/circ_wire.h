#pragma once
// The small pieces of the circulation family's replies that the desk's
// operations share: fields by context tag, diagnostics, messages, amounts in
// hundredths and the private PDU around a reply's body.

#include <cstdint>
#include <string>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"

namespace halvex::server::circ_wire {

namespace bt = ber_tables;

inline constexpr int kCirculation = 5;
inline constexpr const char* kBib1 = "1.2.840.10003.4.1";

// The field [tag] of a structure, made present (the structure grows to its table).
inline TBERValue& F(TBERValue& seq, const TTagTable& table, int tag)
{
    const int slot = SlotOfTag(table, tag);
    if (seq.GetCount() < table.Count) seq.Items().resize(table.Count);
    return seq[static_cast<size_t>(slot)];
}
inline const TBERValue& R(const TBERValue& seq, const TTagTable& table, int tag) { return FieldOfTag(seq, table, tag); }
inline std::string Text(const TBERValue& seq, const TTagTable& table, int tag)
{
    const TBERValue& v = R(seq, table, tag);
    return v.IsPresent() ? v.GetText() : std::string();
}
inline int64_t Int(const TBERValue& seq, const TTagTable& table, int tag, int64_t absent)
{
    const TBERValue& v = R(seq, table, tag);
    return v.IsPresent() ? v.GetInt() : absent;
}

inline TBERValue DiagRec(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text(kBib1, TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(diag));
}

inline TBERValue Message(int code, const std::string& text)
{
    TBERValue message = TBERValue::Sequence(bt::T48);
    message[0] = TBERValue::Integer(code);
    if (!text.empty()) message[1] = TBERValue::Text(text, TTagKind::TTbPChar);
    return message;
}

inline TBERValue Amount(int64_t cents)
{
    TBERValue amount = TBERValue::Sequence(bt::T49);
    amount[0] = TBERValue::Integer(-1);
    amount[1] = TBERValue::Integer(cents);
    return amount;
}

inline TBERValue ReplyPdu(const TBERValue& request, int operation, TBERValue body)
{
    TBERValue pdu = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(request, 0).IsPresent()) pdu[0] = request[0];
    pdu[1] = TBERValue::Choice(kCirculation, TBERValue::Choice(operation, std::move(body)));
    return TBERValue::Choice(200, std::move(pdu));
}

}  // namespace halvex::server::circ_wire
