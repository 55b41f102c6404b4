/*
 * Builds the request that adds or deletes a library symbol, and checks and unpacks the server's
 * answer. The request's constructor lays down a complete body and each setter then overwrites one
 * slot of it, so setters may run in any order and the last value wins. The response is made by the
 * factory function registered at the end, which takes over the decoded record.
 */
#include "client/protocol/cat/library_symbol_messages.h"

#include <charconv>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// The request body's slots (table T413) and the response's (T414).
enum : size_t { kAction = 0, kBibId = 1, kSymbol = 2 };
enum : size_t { kStatus = 0, kDiagnostic = 1 };

}  // namespace

TXarModifyLibrarySymbolRequest::TXarModifyLibrarySymbolRequest(TObject* connection)
    : TXarOvelRequest(connection, psCataloguing)
{
    // body refers to the value held in the PDU, so filling its slots here changes the request
    // itself; the setters reach the same value through GetOperationRecord.
    TBERValue& body = SetOperation(kModifyLibrarySymbolRequest, TBERValue::Sequence(bt::T413));
    // Every field is required on the wire: "empty" is 0, 0 and no text.
    body[kAction] = TBERValue::Integer(0);
    body[kBibId] = TBERValue::Integer(0);
    body[kSymbol] = TBERValue::Text("");
}

void TXarModifyLibrarySymbolRequest::SetAction(int value)
{
    GetOperationRecord()[kAction] = TBERValue::Integer(value);
}

void TXarModifyLibrarySymbolRequest::SetBibId(std::int32_t number)
{
    GetOperationRecord()[kBibId] = TBERValue::Integer(number);
}

void TXarModifyLibrarySymbolRequest::SetBibIDAsString(const std::string& text)
{
    std::int32_t number = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over: "+12"
    // reads as 12.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, number);
    // Trailing text shows only in end: "12a" parses as 12 and stops at the a. A number beyond 32
    // bits sets error, and a lone "+" leaves first equal to last.
    if (first == last || error != std::errc() || end != last)
        throw EConvertError("String passed to SetBibIDAsString could not converted to an integer");
    SetBibId(number);
}

void TXarModifyLibrarySymbolRequest::SetSymbol(const std::string& text)
{
    // Checked before the slot is written, so a refused symbol leaves the earlier one in place.
    if (text.size() > kMaxLibrarySymbolLength)
        throw ELibrarySymbolError("A library symbol may have at most 255 characters.");
    GetOperationRecord()[kSymbol] = TBERValue::Text(text);
}

TXarModifyLibrarySymbolResponse::TXarModifyLibrarySymbolResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    if (GetSubsystem() != psCataloguing || GetOperation() != kModifyLibrarySymbolResponse)
        throw EXarInvalidData(
            "TXarModifyLibrarySymbolResponse.Create received an invalid system or subsystem kind");
    TBERValue& body = GetOperationRecord();
    if (!body.IsPresent()) throw EXarInvalidData("TXarModifyLibrarySymbolResponse.Create received a nil response");
    // The count is tested first because the diagnostic's index is valid only in a body of two
    // slots.
    if (body.GetCount() > kDiagnostic && body[kDiagnostic].IsPresent())
        diagnostic_ = TXarDiagRec::Create(&body[kDiagnostic]);
}

TXarModifyLibrarySymbolResponse::~TXarModifyLibrarySymbolResponse() = default;

bool TXarModifyLibrarySymbolResponse::GetStatus() const
{
    return SlotOf(GetOperationRecord(), kStatus).GetBool();
}

void RegisterModifyLibrarySymbolResponse()
{
    RegisterServerMessageClass(psCataloguing, kModifyLibrarySymbolResponse,
                               [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
                                   return std::make_unique<TXarModifyLibrarySymbolResponse>(connection,
                                                                                           std::move(record));
                               });
}

}  // namespace halvex
