// The library symbol request and response on the wire: the request's three
// fields, the record id's conversion, the symbol's length, and the response
// as the private family's factory makes it from a decoded PDU.

#include "client/protocol/cat/library_symbol_messages.h"

#include <gtest/gtest.h>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Encodes the record and decodes it again, so the checks see what the codec carries and not merely
// the value as it was built.
TBERValue SymbolWire(const TBERValue& record) { return DecodePDU(EncodePDU(record)); }

// Makes a reply as the server would send it. A condition of 0 leaves the diagnostic slot absent,
// which is how the success case is built.
TBERValue SymbolResponseRecord(int operation, bool status, int condition = 0)
{
    TBERValue body = TBERValue::Sequence(bt::T414);
    body[0] = TBERValue::Boolean(status);
    if (condition) {
        TBERValue diag = TBERValue::Sequence(bt::T5);
        diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
        diag[1] = TBERValue::Integer(condition);
        diag[2] = TBERValue::Text("already there", TTagKind::TTbPChar);
        body[1] = TBERValue::Choice(-16, std::move(diag));
    }
    return SymbolWire(NewPrivatePDU(psCataloguing, operation, std::move(body)));
}

TEST(LibrarySymbolMessages, TheRequestCarriesActionRecordAndSymbolThroughTheCodec)
{
    TXarModifyLibrarySymbolRequest request(nullptr);
    request.SetAction(kLibrarySymbolAdd);
    request.SetBibIDAsString("1234");
    request.SetSymbol("HCL");
    const TBERValue sent = SymbolWire(request.GetPDURecord());
    EXPECT_EQ(PrivateSubsystemOf(sent), psCataloguing);
    EXPECT_EQ(PrivateOperationOf(sent), kModifyLibrarySymbolRequest);
    const TBERValue& body = PrivateOperationRecordOf(sent);
    EXPECT_EQ(body[0].GetInt(), 1);
    EXPECT_EQ(body[1].GetInt(), 1234);
    EXPECT_EQ(body[2].GetText(), "HCL");

    // A request left as made still encodes: action 0, record 0, no symbol.
    TXarModifyLibrarySymbolRequest empty(nullptr);
    // A copy, not a reference like body above: the decoded PDU here is a temporary that ends with
    // this statement, while sent lives to the end of the test.
    const TBERValue blank = PrivateOperationRecordOf(SymbolWire(empty.GetPDURecord()));
    EXPECT_EQ(blank[0].GetInt(), 0);
    EXPECT_EQ(blank[1].GetInt(), 0);
    EXPECT_EQ(blank[2].GetText(), "");
}

TEST(LibrarySymbolMessages, ARecordIdThatIsNoNumberAndAnOverlongSymbolAreRefused)
{
    TXarModifyLibrarySymbolRequest request(nullptr);
    // In turn: no digits at all, a letter after the number, no number, a leading space, which
    // from_chars does not skip, and a value too large for 32 bits.
    for (const char* text : {"", "12a", "abc", " 12", "99999999999"})
        EXPECT_THROW(request.SetBibIDAsString(text), EConvertError) << text;
    try {
        request.SetBibIDAsString("x");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "String passed to SetBibIDAsString could not converted to an integer");
    }
    // A negative number is a decimal integer like any other and reaches the slot with its sign.
    request.SetBibIDAsString("-7");
    EXPECT_EQ(request.GetOperationRecord()[1].GetInt(), -7);
    // Cutting a long symbol could name another library: it is refused.
    request.SetSymbol(std::string(255, 'S'));
    // One character over the limit throws before the slot is written, so the 255 characters set
    // just before must still be there.
    EXPECT_THROW(request.SetSymbol(std::string(256, 'S')), ELibrarySymbolError);
    EXPECT_EQ(request.GetOperationRecord()[2].GetText().size(), 255u);
}

TEST(LibrarySymbolMessages, TheFactoryMakesTheResponseAndRefusesOtherCataloguingChoices)
{
    // The factory can make this response only once it is registered, so this comes before the
    // first CreateServerMessageFromXar.
    RegisterModifyLibrarySymbolResponse();
    auto made = CreateServerMessageFromXar(nullptr, SymbolResponseRecord(kModifyLibrarySymbolResponse, false, 224));
    auto* response = dynamic_cast<TXarModifyLibrarySymbolResponse*>(made.get());
    ASSERT_NE(response, nullptr);
    EXPECT_FALSE(response->GetStatus());
    ASSERT_NE(response->GetDiagnostic(), nullptr);
    EXPECT_EQ(response->GetDiagnostic()->GetCondition(), 224);
    EXPECT_EQ(response->GetDiagnostic()->GetAddInfo(), "already there");

    // Without a condition the diagnostic slot stays absent, and GetDiagnostic must give nullptr
    // rather than an empty object.
    auto changed = CreateServerMessageFromXar(nullptr, SymbolResponseRecord(kModifyLibrarySymbolResponse, true));
    auto* ok = dynamic_cast<TXarModifyLibrarySymbolResponse*>(changed.get());
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->GetStatus());
    EXPECT_EQ(ok->GetDiagnostic(), nullptr);

    // The request's own choice never comes from the server.
    TXarModifyLibrarySymbolRequest request(nullptr);
    // The request has operation 0, while the registration above covers operation 1. The error has
    // to come from the factory, as the message text shows, and not from the response's
    // constructor.
    try {
        CreateServerMessageFromXar(nullptr, SymbolWire(request.GetPDURecord()));
        ADD_FAILURE() << "no error";
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(),
                     "CreateServerMessageFromXar: Cannot create an unknown type of Cataloging Subsystem message.");
    }
    // Subsystem and operation are right here but no body was given, so the constructor gets past
    // its first check and stops at the second.
    EXPECT_THROW(TXarModifyLibrarySymbolResponse(nullptr, NewPrivatePDU(psCataloguing, 1)), EXarInvalidData);
    // Here a body is present but the operation is the request's 0, which the first check refuses.
    EXPECT_THROW(TXarModifyLibrarySymbolResponse(nullptr, SymbolWire(request.GetPDURecord())), EXarInvalidData);
}

}  // namespace
}  // namespace halvex
