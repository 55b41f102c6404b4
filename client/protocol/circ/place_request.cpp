#include "client/protocol/circ/place_request.h"

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circ_wire.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

int IntegerTag(int index)
{
    static constexpr int kTags[] = {0, 2, 3, 5, 6, 10, 11, 12, 14, 15, 16};
    return index >= 1 && index <= 10 ? kTags[index] : 0;
}

int TextTag(int index)
{
    static constexpr int kTags[] = {0, 1, 4, 9};
    return index >= 1 && index <= 3 ? kTags[index] : 0;
}

}  // namespace

TXarHRLPRequest::TXarHRLPRequest(TObject* connection) : TXarCircRequest(connection, coHRLPRequest, bt::T195)
{
    SetCircInteger(*Field(3), -1);
    SetCircText(*Field(4), std::string());
    SetCircInteger(*Field(11), -1);
}

void TXarHRLPRequest::SetField(int index, int value)
{
    const int tag = IntegerTag(index);
    if (tag == 0) return;
    TBERValue* field = Field(tag);
    if (!field) return;
    if (tag == 3 || tag == 11) SetCircInteger(*field, value);
    else SetCircOptionalInteger(*field, value, -1);
}

int64_t TXarHRLPRequest::GetField(int index)
{
    const int tag = IntegerTag(index);
    return tag == 0 ? -1 : GetFieldInteger(tag);
}

void TXarHRLPRequest::SetText(int index, const std::string& text)
{
    const int tag = TextTag(index);
    if (tag == 0) return;
    TBERValue* field = Field(tag);
    if (!field) return;
    if (tag != 4 && text.empty()) *field = TBERValue();
    else SetCircText(*field, text);
}

std::string TXarHRLPRequest::GetText(int index)
{
    const int tag = TextTag(index);
    return tag == 0 ? "" : GetFieldText(tag);
}

}  // namespace halvex
