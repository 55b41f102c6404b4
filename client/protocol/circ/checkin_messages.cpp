/*
 * Builds the outgoing check-in body by wire tag and gives typed read access to the reply. The
 * request constructor fills the fields that go out without a setter call, and the setters then
 * overwrite or remove fields one at a time. The response constructor checks the operation first,
 * hands the shared results to its base class, and makes a part object for those of its five
 * optional parts that are present. Parts hold references into the response's body and decode at
 * the time of the call, so they must not be used after the response is gone.
 */
#include "client/protocol/circ/checkin_messages.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"

namespace halvex {

namespace bt = ber_tables;

TXarCkInRequest::TXarCkInRequest(TObject* connection) : TXarCircRequest(connection, coCkInRequest, bt::T232)
{
    // Field gives nullptr only without a body, and the base constructor has just set one, so the
    // results are dereferenced unchecked here, unlike in the setters.
    SetCircText(*Field(1), std::string());
    for (int tag : {3, 4, 5, 9}) SetCircInteger(*Field(tag), 0);
}

void TXarCkInRequest::SetText(int index, const std::string& text)
{
    TBERValue* f = index == 1 ? Field(1) : index == 2 ? Field(7) : nullptr;
    // The two texts go out with different wire kinds, so the kind has to follow the index together
    // with the tag.
    if (f) SetCircText(*f, text, index == 1 ? TTagKind::TTbPChar : TTagKind::TTbString);
}

void TXarCkInRequest::SetField(int index, int value)
{
    // Slot 0 is a filler so that the index is used directly: index 4 gives tag 6 and index 6 gives
    // tag 9. Tag 7 is left out because it is a text and belongs to SetText.
    static constexpr int kTags[] = {0, 3, 4, 5, 6, 8, 9};
    if (index < 1 || index > 6) return;
    TBERValue* f = Field(kTags[index]);
    if (!f) return;
    // For these two indexes -1 takes the field out of the body; for the others -1 would be sent as
    // a value.
    if (index == 4 || index == 5) SetCircOptionalInteger(*f, value, -1);
    else SetCircInteger(*f, value);
}

void TXarCkInRequest::SetCheckInDate(TDateTime value)
{
    if (TBERValue* f = Field(2)) SetCircDateTimeText(*f, value);
}

// ---------------------------------------------------------------------------

const TBERValue& TXarCircCkinPart::Field(int tag) const
{
    return CircField(part_, table_, tag);
}

std::string TXarCircCkinPart::Text(int tag) const
{
    return CircText(Field(tag));
}

int TXarCircCkinPart::Integer(int tag, int defaultValue) const
{
    return static_cast<int>(CircInteger(Field(tag), defaultValue));
}

TDateTime TXarCircCkinPart::DateText(int tag) const
{
    return CircDateTimeText(Field(tag));
}

TDateTime TXarCircCkinPart::ZDate(int tag) const
{
    return CircZDateTime(Field(tag));
}

TXarCircCkinTransitInfo::TXarCircCkinTransitInfo(const TBERValue& part) : TXarCircCkinPart(part, bt::T225) {}
TXarCircCkinBookingInfo::TXarCircCkinBookingInfo(const TBERValue& part) : TXarCircCkinPart(part, bt::T226) {}
TXarCircCkinBibInfo::TXarCircCkinBibInfo(const TBERValue& part) : TXarCircCkinPart(part, bt::T229) {}
TXarCircCkinBillInfo::TXarCircCkinBillInfo(const TBERValue& part) : TXarCircCkinPart(part, bt::T230) {}
TXarCircCkinAgencyRequestInfo::TXarCircCkinAgencyRequestInfo(const TBERValue& part)
    : TXarCircCkinPart(part, bt::T228)
{
}

TXarCircCkinRequestInfo::TXarCircCkinRequestInfo(const TBERValue& part) : TXarCircCkinPart(part, bt::T227)
{
    // The booking is nested inside the request part, so its reference leads into the same body and
    // shares its lifetime.
    const TBERValue& booking = Field(9);
    if (booking.IsPresent()) booking_ = std::make_unique<TXarCircCkinBookingInfo>(booking);
}

TXarCircCkinRequestInfo::~TXarCircCkinRequestInfo() = default;

// ---------------------------------------------------------------------------

TXarCkInResponse::TXarCkInResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    // This has to come first: the tags below are read through T231 and would pick out unrelated
    // fields in another operation's body.
    RequireCircOperation(coCkInResponse, "Create: PDU is not a circ CkIn Response");
    SetSuccess(CircBoolean(Field(10)));
    SetMessages(Field(12));
    SetDiagnostics(Field(9));
    SetTransactionRef(static_cast<int>(CircInteger(Field(19))));
    if (Field(2).IsPresent()) transit_ = std::make_unique<TXarCircCkinTransitInfo>(Field(2));
    if (Field(3).IsPresent()) request_ = std::make_unique<TXarCircCkinRequestInfo>(Field(3));
    if (Field(4).IsPresent()) bib_ = std::make_unique<TXarCircCkinBibInfo>(Field(4));
    if (Field(5).IsPresent()) bill_ = std::make_unique<TXarCircCkinBillInfo>(Field(5));
    if (Field(18).IsPresent()) agency_ = std::make_unique<TXarCircCkinAgencyRequestInfo>(Field(18));
}

TXarCkInResponse::~TXarCkInResponse() = default;

const TBERValue& TXarCkInResponse::Field(int tag) const
{
    return CircField(GetOperationBody(), bt::T231, tag);
}

int TXarCkInResponse::GetStatus() const { return static_cast<int>(CircInteger(Field(1))); }
std::string TXarCkInResponse::GetPatronBarcode() const { return CircText(Field(6)); }
TDateTime TXarCkInResponse::GetDueDate() const { return CircDateTimeText(Field(7)); }
int64_t TXarCkInResponse::GetFineAmount() const { return CircAmount(Field(8), 0); }
std::string TXarCkInResponse::GetItemBarcode() const { return CircText(Field(11)); }
std::string TXarCkInResponse::GetPatronName() const { return CircText(Field(14)); }
TDateTime TXarCkInResponse::GetCheckOutDate() const { return CircDateTimeText(Field(15)); }
int TXarCkInResponse::GetPieces() const { return static_cast<int>(CircInteger(Field(16))); }
std::string TXarCkInResponse::GetPiecesText() const { return CircText(Field(17)); }
TDateTime TXarCkInResponse::GetCheckInDate() const { return CircDateTimeText(Field(20)); }

}  // namespace halvex
