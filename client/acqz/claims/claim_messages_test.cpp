// The server's own claim syntax: a claim record held and encoded again
// octet for octet, the warning for another syntax, and the answer of the
// serials claim operation as the private family's factory makes it.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_messages.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// The external type table gives the layout of the claim body, the same one EncodeBody uses, so
// both sides of the comparisons share it.
const TTagEntry& ClaimEntry() { return FindExternalType(kClaimRecordSyntax)->Content; }

// Makes the server's answer for an operation; condition 0 leaves the diagnostic out. Encoding and
// decoding it again gives the factory a PDU in the form it has after arriving over a connection.
TBERValue ClaimAnswer(int operation, int condition)
{
    TBERValue body = TBERValue::Sequence(bt::T386);
    body[0] = TBERValue::Integer(1);
    if (condition) {
        TBERValue diag = TBERValue::Sequence(bt::T5);
        diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
        diag[1] = TBERValue::Integer(condition);
        diag[2] = TBERValue::Text("claim locked", TTagKind::TTbPChar);
        body[2] = TBERValue::Choice(-16, std::move(diag));
    }
    return DecodePDU(EncodePDU(NewPrivatePDU(psSerials, operation, std::move(body))));
}

using ClaimMessagesTest = ui::testing::TUiTest;

TEST_F(ClaimMessagesTest, AReceivedClaimRecordIsEncodedAgainOctetForOctet)
{
    TBERValue body = TBERValue::Sequence(bt::T384);
    // Indexed by slot number, so the zeros at 4, 5 and 7 to 10 are only fillers that the loop
    // never reads. Slot 11, for example, gets 7.
    const int32_t mandatory[] = {12, 345, 3, 1, 0, 0, 0, 0, 0, 0, 0, 7};
    for (size_t slot : {0, 1, 2, 3, 6, 11}) body[slot] = TBERValue::Integer(mandatory[slot]);
    body[4] = TBERValue::Text("v.3 no.2");
    // A negative number, a text with a letter outside ASCII and an empty text are the values most
    // easily changed on the way. The empty one must stay a present field and not vanish.
    body[8] = TBERValue::Integer(-5);
    body[12] = TBERValue::Text("Stürmer, Ann");
    body[19] = TBERValue::Text("");
    const std::string octets = EncodeValue(body, ClaimEntry());

    // The creator can be found only after registration, and the record is made through it, as a
    // received one would be.
    RegisterClaimMessageClasses();
    const TRecordClassCreator* creator = FindRecordClass(kClaimRecordSyntax);
    ASSERT_NE(creator, nullptr);
    TPartialPtr<TXarGeneralRecord> record = (*creator)(kClaimRecordSyntax, DecodeValue(octets, ClaimEntry()));
    auto* claim = dynamic_cast<TXarRecClaim*>(record.get());
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->EncodeBody(), octets);
}

TEST_F(ClaimMessagesTest, ANewBodyEncodesItsMandatoryFieldsAndAnotherSyntaxKeepsNone)
{
    TXarRecClaim made(kClaimRecordSyntax, TBERValue());
    ASSERT_TRUE(made.HasBody());
    // Reading the encoded octets back proves that the new body satisfies the table, not just that
    // its slots were set in memory.
    const TBERValue back = DecodeValue(made.EncodeBody(), ClaimEntry());
    EXPECT_EQ(back[0].GetInt(), -1);
    EXPECT_EQ(back[3].GetInt(), 2);
    EXPECT_EQ(back[4].GetText(), "");
    EXPECT_EQ(back[11].GetInt(), -1);
    // Slot 5 is not among those a new body fills, so it must still be absent after the round trip.
    EXPECT_FALSE(back[5].IsPresent());
    EXPECT_TRUE(Responder().Messages().empty());

    // Announced first, because the constructor itself shows the warning. The body passed in is
    // present, which shows that the syntax alone decides.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "TXarRecClaim: Bad record syntax !");
    TXarRecClaim wrong("1.2.840.10003.5.1000.24.1", TBERValue::Sequence(bt::T384));
    EXPECT_FALSE(wrong.HasBody());
    EXPECT_EQ(wrong.EncodeBody(), "");
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

TEST_F(ClaimMessagesTest, TheClaimOperationAnswerKeepsItsDiagnostic)
{
    RegisterClaimMessageClasses();
    // No connection is needed: the answer is made from the PDU alone.
    auto made = CreateServerMessageFromXar(nullptr, ClaimAnswer(kClaimOperationResponse, 1003));
    auto* answer = dynamic_cast<TXarClaimOperationResponse*>(made.get());
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->GetDiagnostic(), nullptr);
    EXPECT_EQ(answer->GetDiagnostic()->GetCondition(), 1003);
    EXPECT_EQ(answer->GetDiagnostic()->GetAddInfo(), "claim locked");
    made.reset();  // frees the diagnostic once (the sanitizers watch)

    // The same operation without a diagnostic is a valid answer and gives a null pointer, not an
    // error.
    auto plain = CreateServerMessageFromXar(nullptr, ClaimAnswer(kClaimOperationResponse, 0));
    ASSERT_NE(dynamic_cast<TXarClaimOperationResponse*>(plain.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarClaimOperationResponse*>(plain.get())->GetDiagnostic(), nullptr);

    struct Case {
        TBERValue record;
        const char* error;
    };
    // Each case fails one check only. The first has a body but operation 15; the second has the
    // right operation and no body, so it gets past the first check to the second.
    Case cases[] = {
        {ClaimAnswer(15, 0),
         "TXarClaimOperationResponse: A PDU that is not a ClaimOperationResponse was supplied to the constructor."},
        {NewPrivatePDU(psSerials, kClaimOperationResponse),
         "TXarClaimOperationResponse: a nil ClaimOperationResponse was supplied to the constructor."},
    };
    for (Case& c : cases) {
        try {
            // Constructed directly, since the factory has this class registered under operation 20
            // and the first case carries 15.
            TXarClaimOperationResponse response(nullptr, std::move(c.record));
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace halvex
