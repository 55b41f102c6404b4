// The PDU factories and the private request family.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/protocol/access_control.h"
#include "client/protocol/close_message.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/protocol_test_util.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/sort_messages.h"

namespace halvex {
namespace {

// A decoded PDU of the discriminant with an empty APDU of its table; what a
// session hands the factory after a round trip through the codec.
TBERValue EmptyAPDU(int discriminant, size_t slots = 12)
{
    // Puts the CHOICE together without the codec, so a test can use a discriminant or a slot count
    // that no table has to know.
    return TBERValue::Choice(discriminant, TBERValue::Sequence(slots));
}

// The one record of the private cases that is encoded and decoded again, so its configure body
// gets a real value in slot 0; slots 1 and 2 stay as Sequence(3) made them.
TBERValue ParameterResponseRecord()
{
    TBERValue configure = TBERValue::Sequence(3);
    configure[0] = TBERValue::Integer(2);
    return NewPrivatePDU(psGeneral, 0, std::move(configure));
}

TEST(PDUFactory, ChoosesTheClassByDiscriminant)
{
    // ClassName is compared as text, so a kind that falls back to the base class shows up as
    // "TXarPDU" and not merely as some non-null object.
    struct TCase {
        int Discriminant;
        const char* ClassName;
    };
    // The last three rows are the fallback: 27, 47 and 0 have no class here. The row for 47 holds
    // only while no creator is registered for it, which is why the test that registers one takes
    // it out again.
    const TCase cases[] = {
        {21, "TXarInitializeResponse"}, {23, "TXarSearchResponse"}, {25, "TXarPresentResponse"},
        {28, "TXarAccessControlRequest"}, {36, "TXarScanResponse"}, {44, "TXarSortResponse"},
        {48, "TXarClose"}, {27, "TXarPDU"}, {47, "TXarPDU"}, {0, "TXarPDU"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Discriminant);
        auto pdu = TXarPDU::CreateFromData(nullptr, EmptyAPDU(c.Discriminant));
        ASSERT_NE(pdu, nullptr);
        EXPECT_EQ(pdu->ClassName(), c.ClassName);
        EXPECT_EQ(pdu->GetDiscriminant(), c.Discriminant);
    }
}

TEST(PDUFactory, RefusesEveryClientToServerKind)
{
    // ADD_FAILURE records the failure without leaving the loop, so one accepted kind does not hide
    // the result for the kinds after it.
    for (int discriminant : {20, 22, 24, 26, 29, 31, 32, 33, 35, 43, 45, 46}) {
        SCOPED_TRACE(discriminant);
        try {
            TXarPDU::CreateFromData(nullptr, EmptyAPDU(discriminant));
            ADD_FAILURE() << "accepted";
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(), "Cannot create a client-to-server message from existing Xar record.");
        }
    }
}

TEST(PDUFactory, KeepsTheConnectionAndTheRecord)
{
    TObject connection;
    // Kind 27 has no class of its own, so this is the plain TXarPDU. Three slots differ from the
    // helper's default of 12, so the count shows that the very record passed in was kept.
    auto pdu = TXarPDU::CreateFromData(&connection, EmptyAPDU(27, 3));
    EXPECT_EQ(pdu->GetConnection(), &connection);
    EXPECT_EQ(pdu->GetAPDU().GetCount(), 3u);
}

TEST(PDUFactory, RegisteredClassTakesAnUnclaimedKind)
{
    // The fake class does not override ClassName, so the test recognises it by dynamic_cast.
    class TFakeExtendedServices : public TXarPDU {
    public:
        using TXarPDU::TXarPDU;
    };
    // The registration outlives this test body, because the factory looks creators up by
    // discriminant on each later call.
    RegisterPDUClass(47, [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
        return std::make_unique<TFakeExtendedServices>(connection, std::move(record));
    });
    auto pdu = TXarPDU::CreateFromData(nullptr, EmptyAPDU(47));
    EXPECT_NE(dynamic_cast<TFakeExtendedServices*>(pdu.get()), nullptr);
    // A null creator gives kind 47 back to the plain class. Left in place, the fake would break
    // the factory test that expects "TXarPDU" for 47 whenever the tests run in another order or
    // are repeated.
    RegisterPDUClass(47, nullptr);
    EXPECT_EQ(TXarPDU::CreateFromData(nullptr, EmptyAPDU(47))->ClassName(), "TXarPDU");
}

struct TPrivateCase {
    int Subsystem;
    int Operation;
    const char* ClassName;  // nullptr: refused with Error
    const char* Error;
};

// Accepted and refused operations are paired per subsystem, as with 7, where 15, 16 and 20 give a
// response and 1 is refused. Each refusal names its subsystem in its own wording, so the texts
// must match letter by letter.
const TPrivateCase kPrivateCases[] = {
    {3, 0, "TXarParameterResponse", nullptr},
    {3, 1, nullptr, "CreateServerMessageFromXar: Cannot create an unknown type of general subsystem message."},
    {4, 1, "TXarOvelResponse", nullptr},
    {4, 14, "TXarOvelResponse", nullptr},
    {4, 2, nullptr, "CreateServerMessageFromXar: Cannot create an unknown type of acquisitions subsystem message."},
    {5, 1, "TXarOvelResponse", nullptr},
    {5, 22, "TXarOvelResponse", nullptr},
    {6, 1, "TXarOvelResponse", nullptr},
    {6, 0, nullptr, "CreateServerMessageFromXar: Cannot create an unknown type of Cataloging Subsystem message."},
    {7, 15, "TXarOvelResponse", nullptr},
    {7, 16, "TXarOvelResponse", nullptr},
    {7, 20, "TXarOvelResponse", nullptr},
    {7, 1, nullptr, "CreateServerMessageFromXar: Cannot create an unknown type of Serial Subsystem message."},
};

TEST(PrivateFamily, FactoryChoosesBySubsystemAndOperation)
{
    for (const TPrivateCase& c : kPrivateCases) {
        SCOPED_TRACE(std::to_string(c.Subsystem) + "/" + std::to_string(c.Operation));
        // Row 3/0 needs a body that can be encoded; the other rows take a bare four-slot sequence,
        // since the factory chooses by subsystem and operation alone. The first record is made
        // with psGeneral and checked against the literal 3 below, so the two must stay equal.
        TBERValue record = c.Subsystem == 3 && c.Operation == 0
                               ? ParameterResponseRecord()
                               : NewPrivatePDU(c.Subsystem, c.Operation, TBERValue::Sequence(4));
        // Through the codec where the tables have the operation.
        if (c.Subsystem == 3 && c.Operation == 0) record = DecodePDU(EncodePDU(record));
        if (c.ClassName) {
            auto pdu = TXarPDU::CreateFromData(nullptr, std::move(record));
            EXPECT_EQ(pdu->ClassName(), c.ClassName);
            // The cast must also succeed for TXarParameterResponse in row 3/0, so that class has
            // to remain derived from TXarOvelResponse.
            auto* response = dynamic_cast<TXarOvelResponse*>(pdu.get());
            ASSERT_NE(response, nullptr);
            EXPECT_EQ(response->GetSubsystem(), c.Subsystem);
            EXPECT_EQ(response->GetOperation(), c.Operation);
        } else {
            try {
                TXarPDU::CreateFromData(nullptr, std::move(record));
                ADD_FAILURE() << "accepted";
            } catch (const EXarInvalidData& e) {
                EXPECT_STREQ(e.what(), c.Error);
            }
        }
    }
}

TEST(PrivateFamily, UnknownSubsystemIsRefused)
{
    // Built by hand because NewPrivatePDU has to be given a subsystem; here two slots are made and
    // no subsystem is put into either.
    TBERValue record = TBERValue::Choice(kPrivatePDU, TBERValue::Sequence(2));
    try {
        CreateServerMessageFromXar(nullptr, std::move(record));
        ADD_FAILURE() << "accepted";
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "CreateServerMessageFromXar: Cannot create an unknown subsystem message.");
    }
}

TEST(PrivateFamily, CirculationGoesToItsFactoryWithEveryOperation)
{
    std::vector<int> seen;
    // The creator holds a reference to the local vector, so it must be unregistered before this
    // test returns; a later circulation message would otherwise write to a dead object.
    RegisterServerMessageClass(psCirculation, -1, [&seen](TObject* connection, TBERValue record) {
        // The operation is read before the record is moved into the response on the next line.
        seen.push_back(PrivateOperationOf(record));
        return std::unique_ptr<TXarPDU>(std::make_unique<TXarOvelResponse>(connection, std::move(record)));
    });
    // One registration under -1 must catch all three operations, in the order they are sent: 1, 7,
    // 22.
    for (int operation : {1, 7, 22}) CreateServerMessageFromXar(nullptr, NewPrivatePDU(psCirculation, operation));
    RegisterServerMessageClass(psCirculation, -1, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{1, 7, 22}));
}

TEST(PrivateFamily, OvelRequestAcceptsSubsystemsFourToSeven)
{
    // 3 and 8 are the direct neighbours of the accepted range 4 to 7, so a bound that is off by
    // one fails here.
    for (int subsystem : {2, 3, 8, -1}) {
        SCOPED_TRACE(subsystem);
        try {
            TXarOvelRequest request(nullptr, subsystem);
            ADD_FAILURE() << "accepted";
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(), "TXarOvelRequest: Invalid subsystem");
        }
    }
    for (int subsystem = 4; subsystem <= 7; ++subsystem) {
        TXarOvelRequest request(nullptr, subsystem);
        EXPECT_EQ(request.GetDiscriminant(), kPrivatePDU);
        EXPECT_EQ(request.GetSubsystem(), subsystem);
        // A fresh request already reports operation 0, which is also a real operation number.
        // Whether an operation has been set can therefore be told only from the presence of its
        // record.
        EXPECT_EQ(request.GetOperation(), 0);
        EXPECT_FALSE(request.GetOperationRecord().IsPresent());
    }
}

TEST(PrivateFamily, OvelRequestEncodesItsOperation)
{
    // Cataloguing operation 0: three fields, all mandatory.
    TXarOvelRequest request(nullptr, psCataloguing);
    // SetOperation returns a reference to the record inside the request, so the fields filled in
    // afterwards are part of what Encode writes.
    TBERValue& operation = request.SetOperation(0, TBERValue::Sequence(3));
    operation[0] = TBERValue::Integer(7);
    operation[1] = TBERValue::Integer(1);
    operation[2] = TBERValue::Text("ABC");
    TBERValue decoded = DecodePDU(request.Encode());
    // The checks read the decoded copy and not the request, so they cover the tables in both
    // directions.
    EXPECT_EQ(PrivateSubsystemOf(decoded), psCataloguing);
    EXPECT_EQ(PrivateOperationOf(decoded), 0);
    EXPECT_EQ(PrivateOperationRecordOf(decoded)[2].GetText(), "ABC");
    EXPECT_FALSE(decoded.GetAlternative()[0].IsPresent());  // no reference id
}

// Every constructor over a received PDU refuses another kind of PDU (and an
// empty record) with EXarInvalidData and its own text.
TEST(ResponseConstructors, RefuseThePDUOfAnotherKind)
{
    using TMake = std::function<void(TBERValue)>;
    // Each Make builds a temporary response and drops it at once; only what the constructor throws
    // matters.
    struct TCase {
        const char* Name;
        TMake Make;
        const char* Error;
    };
    // The "parameters" row expects the TXarOvelResponse text: the base constructor runs first and
    // refuses a PDU outside the private family before TXarParameterResponse can look at the
    // operation.
    const TCase cases[] = {
        {"init", [](TBERValue r) { TXarInitializeResponse(nullptr, std::move(r)); },
         "TXarInitializeResponse: cannot create from  an APDU that is not an InitializeResponse."},
        {"search", [](TBERValue r) { TXarSearchResponse(nullptr, std::move(r)); },
         "TXarSearchResponse.Create: PDU is not a Search Response"},
        {"present", [](TBERValue r) { TXarPresentResponse(nullptr, std::move(r)); },
         "Create: PDU is not a Present Response"},
        {"scan", [](TBERValue r) { TXarScanResponse(nullptr, std::move(r)); }, "Create: PDU is not a Scan Response"},
        {"close", [](TBERValue r) { TXarClose(nullptr, std::move(r)); }, "Create: PDU is not a Close message"},
        {"access", [](TBERValue r) { TXarAccessControlRequest(nullptr, std::move(r)); },
         "Create: PDU is not AccessControlRequest"},
        {"sort", [](TBERValue r) { TXarSortResponse(nullptr, std::move(r)); },
         "Sort response: PDU is not a sort response"},
        {"ovel", [](TBERValue r) { TXarOvelResponse(nullptr, std::move(r)); },
         "TXarOvelResponse: PDU is not Ovel Response"},
        {"parameters", [](TBERValue r) { TXarParameterResponse(nullptr, std::move(r)); },
         "TXarOvelResponse: PDU is not Ovel Response"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A close is the wrong kind for all but the close; a search response for the close.
        TBERValue wrong = std::string(c.Name) == "close" ? EmptyAPDU(23) : EmptyAPDU(48);
        EXPECT_THROW(c.Make(std::move(wrong)), EXarInvalidData);
        try {
            // A search request, kind 22, is wrong for every row, so one record serves for
            // comparing all the texts. EXPECT_THROW checks only the type, hence the try block.
            c.Make(TBERValue::Choice(22, TBERValue::Sequence(11)));
            ADD_FAILURE() << "accepted a search request";
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(), c.Error);
        }
        // A default value has no alternative at all, so a constructor must check the discriminant
        // before it reaches into the APDU.
        EXPECT_THROW(c.Make(TBERValue()), EXarInvalidData);
    }
}

// Hand-made records of the right kind but the wrong shape are read safely.
TEST(ResponseConstructors, MisshapenRecordsNeverCrash)
{
    // Four wrong shapes: no body, a sequence without slots, text where a sequence belongs, and a
    // sequence that is too short. Field access by slot has to cope with each of them.
    const TBERValue bodies[] = {TBERValue(), TBERValue::Sequence(0), TBERValue::Text("x"), TBERValue::Sequence(2)};
    // These are the kinds with a class of this layer plus the private family, 200; a plain TXarPDU
    // would not read the body.
    for (int discriminant : {21, 23, 25, 28, 36, 44, 48, 200}) {
        for (const TBERValue& body : bodies) {
            SCOPED_TRACE(discriminant);
            // Both outcomes pass, an object or any Exception. Only a null result, a foreign
            // exception type or a crash fails, so a constructor may become stricter without a
            // change here.
            try {
                auto pdu = TXarPDU::CreateFromData(nullptr, TBERValue::Choice(discriminant, body));
                ASSERT_NE(pdu, nullptr);
            } catch (const Exception&) {
                // refused: fine
            }
        }
    }
}

TEST(ResponseConstructors, ParameterResponseWantsConfigureOperation)
{
    // The records miss in turn by operation, by subsystem and by having no operation body given.
    // All are private PDUs, so they get past the base constructor and the text comes from
    // TXarParameterResponse. The loop variable is a copy because elements of an initializer list
    // are const and could not be moved from.
    for (TBERValue record : {NewPrivatePDU(psGeneral, 1, TBERValue::Sequence(3)), NewPrivatePDU(psCirculation, 0),
                             NewPrivatePDU(psGeneral, 0)}) {
        try {
            TXarParameterResponse response(nullptr, std::move(record));
            ADD_FAILURE() << "accepted";
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(), "Create: PDU is not ConfigureOperation");
        }
    }
}

TEST(TransportMessages, CarryTheirTexts)
{
    TObject connection;
    TXarDestroy destroy(&connection);
    EXPECT_EQ(destroy.GetText(), "The socket has been closed.");
    EXPECT_EQ(destroy.GetConnection(), &connection);
    TXarCloseError closed("The server has closed the connection.", &connection);
    // A close error must stay a kind of TXarError, so that code which tests for the general error
    // also recognises it.
    EXPECT_NE(dynamic_cast<TXarError*>(&closed), nullptr);
    EXPECT_EQ(EClientIsBusy(ClientIsBusyText()).ClassName(), std::string("EClientIsBusy"));
    EXPECT_EQ(ClientIsBusyText(), "The client is currently busy.");
}

}  // namespace
}  // namespace halvex
