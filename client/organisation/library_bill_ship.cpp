/*
 * Turns the decoded data of a bill-to and ship-to record into two parts and builds printable
 * address text from a part. The record checks its syntax first and then fills the parts from slots
 * 0 and 1 of its data; the getters read the parts without going back to the data.
 */
#include "client/organisation/library_bill_ship.h"

#include "client/protocol/record_factory.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// An index past the end gives one shared absent value, so a part with fewer fields than expected
// reads its missing tail as absent.
const TBERValue& Slot(const TBERValue& value, size_t index)
{
    static const TBERValue absent;
    return index < value.GetCount() ? value[index] : absent;
}

}  // namespace

TXarRecLibrary::TXarRecLibrary(const TBERValue& part)
{
    if (!part.IsPresent()) return;
    for (int field = 0; field < TextCount; ++field) {
        const TBERValue& text = Slot(part, static_cast<size_t>(field));
        if (text.IsPresent()) texts_[static_cast<size_t>(field)] = text.GetText();
    }
    // TextCount is also the index of the number, because the texts take slots 0 to 12.
    const TBERValue& number = Slot(part, TextCount);
    if (number.IsPresent()) number_ = static_cast<int32_t>(number.GetInt());
}

TXarRecLibrary::TXarRecLibrary(const TXarRecLibrary* source)
{
    HX_ASSERT(source != nullptr, "TXarRecLibrary: nil in copy constructor");
    texts_ = source->texts_;
    number_ = source->number_;
}

std::string TXarRecLibrary::GetText(int field) const
{
    // The element getters pass element - 1, so element 0 arrives as -1 and element 14 as 13; both
    // give an empty text.
    return field >= 0 && field < TextCount ? texts_[static_cast<size_t>(field)] : std::string();
}

std::string TXarRecLibrary::GetAddressText() const
{
    // State and postal code make one part; without either there is no blank
    // between them, and without both no part (no ",  ," in a printed address).
    std::string stateAndCode = GetText(9);
    if (!GetText(10).empty()) stateAndCode += (stateAndCode.empty() ? "" : " ") + GetText(10);
    const std::string parts[] = {GetText(2), GetText(4), GetText(5), GetText(6), GetText(7),
                                 GetText(8), stateAndCode, GetText(12)};
    std::string text;
    for (const std::string& part : parts) {
        // With only fields 2 "Main" and 6 "Hall" filled, the result is "Main, Hall".
        if (part.empty()) continue;
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

TXarRecLibraryBillShip::TXarRecLibraryBillShip(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // Both arguments were moved into the base, so the body must use the getters from here on.
    HX_ASSERT(GetRecordSyntax() == kLibraryBillShipSyntax, "TXarRecLibraryBillShip: Invalid Syntax.");
    billTo_ = std::make_unique<TXarRecLibrary>(Slot(GetData(), 0));
    shipTo_ = std::make_unique<TXarRecLibrary>(Slot(GetData(), 1));
}

TPartialPtr<TXarRecLibraryBillShip> TXarRecLibraryBillShip::CreateCopy(const TXarRecLibraryBillShip& record)
{
    auto copy = MakePartial<TXarRecLibraryBillShip>(record.GetRecordSyntax(), record.GetData());
    // The constructor has already built parts from the data; these copies of the source's parts
    // replace them.
    copy->billTo_ = std::make_unique<TXarRecLibrary>(record.billTo_.get());
    copy->shipTo_ = std::make_unique<TXarRecLibrary>(record.shipTo_.get());
    return copy;
}

void RegisterLibraryBillShipClass() { RegisterRecordClassOf<TXarRecLibraryBillShip>(kLibraryBillShipSyntax); }

}  // namespace halvex
