// The captured extended-services exchanges (yaz-client with yaz-ztest and
// Zebra) read by our classes; expected values from the apdulog files.

#include <gtest/gtest.h>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_test_util.h"

namespace halvex {
namespace {

using testing::DecodeCapture;

// Registers the extended-services classes before each test, ahead of any decoding. SetUp runs once
// per test, so the registration is repeated within one process.
class ESCaptures : public ::testing::Test {
protected:
    void SetUp() override { RegisterExtendedServicesClasses(); }
};

// What one captured request must decode to. An Action of 0 ends the checks after the round trip,
// so the columns behind it are not looked at for that row.
struct TRequestCase {
    const char* File;
    const char* PackageType;
    int Action;  // 0: not an Update
    const char* Database;
    const char* RecordId;  // the opaque record id
    const char* RecordSyntax;
    size_t RecordLength;
};

TEST_F(ESCaptures, RequestsDecodeAndEncodeBack)
{
    const TRequestCase cases[] = {
        {"29-esRequest-itemorder-ILL-indefinite.ber", "1.2.840.10003.9.4", 0, "", "", "", 0},
        {"31-esRequest-update-insert-xml.ber", kUpdatePackageOid, 1, "Default", "rec-1", "1.2.840.10003.5.109.10", 36},
        {"33-esRequest-update0-delete.ber", kUpdate0PackageOid, 3, "Default", "rec-1", "1.2.840.10003.5.109.10", 9},
        {"z13-esRequest-update-insert-usmarc-record.ber", kUpdatePackageOid, 1, "bib", "ceo1",
         "1.2.840.10003.5.109.10", 130},
    };
    for (const TRequestCase& c : cases) {
        SCOPED_TRACE(c.File);
        const TBERValue pdu = DecodeCapture(c.File);
        // A fatal assertion, because everything below reads the alternative as an
        // extended-services request.
        ASSERT_EQ(pdu.GetChoice(), 46);
        const TBERValue& apdu = pdu.GetAlternative();
        // Slots count the fields of the APDU from 0, absent ones included: 2 is the package type,
        // 8 the task-specific parameters and 9 the wait action.
        EXPECT_EQ(apdu[1].GetInt(), 1);  // function create
        EXPECT_EQ(apdu[2].GetText(), c.PackageType);
        EXPECT_EQ(apdu[9].GetInt(), 2);  // waitIfPossible
        EXPECT_EQ(apdu[8].GetDirectReference(), c.PackageType);
        // what we send again is what came
        EXPECT_EQ(DecodePDU(EncodePDU(pdu)), pdu);
        if (c.Action == 0) {
            EXPECT_TRUE(apdu[8].IsRawContent());  // no table for item order: kept as it came
            continue;
        }
        const TBERValue& request = apdu[8].GetContent();
        // Alternative 1 is the request as the origin sends it; a response carries alternative 2,
        // the task package.
        ASSERT_EQ(request.GetChoice(), 1);
        const TBERValue& toKeep = request.GetAlternative()[0][0];
        EXPECT_EQ(toKeep[0].GetInt(), c.Action);
        EXPECT_EQ(toKeep[1].GetText(), c.Database);
        // The first index picks the notToKeep part, the second the list of supplied records inside
        // it.
        const TBERValue& supplied = request.GetAlternative()[1][0];
        ASSERT_EQ(supplied.GetCount(), 1u);
        // yaz-client sends the opaque alternative, number 3, whereas our own requests write the
        // string alternative, number 2.
        EXPECT_EQ(supplied[0][0].GetChoice(), 3);
        EXPECT_EQ(supplied[0][0].GetAlternative().GetText(), c.RecordId);
        EXPECT_EQ(supplied[0][3].GetDirectReference(), c.RecordSyntax);
        // Encoding 1 of an EXTERNAL is octet-aligned: the record travels as plain bytes, which is
        // why its length can be compared below.
        EXPECT_EQ(supplied[0][3].GetEncoding(), 1);
        EXPECT_EQ(supplied[0][3].GetContent().GetText().size(), c.RecordLength);
    }
}

TEST_F(ESCaptures, OurInsertCarriesTheSameUpdateAsYazClient)
{
    const TBERValue captured = DecodeCapture("31-esRequest-update-insert-xml.ber");
    const TBERValue& theirs = captured.GetAlternative()[8].GetContent().GetAlternative();
    TXarESUpdateRequest request(nullptr, "Default");
    // The same 36 characters as in the captured record. The action is left at the constructor's
    // insert.
    request.AddSuppliedText("", "1.2.840.10003.5.109.10", "<record><title>test</title></record>");
    // Our request goes through the encoder and back, so that two decoded trees are compared and
    // the codec is covered too.
    const TBERValue ours = DecodePDU(request.Encode());
    const TBERValue& mine = ours.GetAlternative()[8].GetContent().GetAlternative();
    EXPECT_EQ(mine[0], theirs[0]);                      // toKeep
    // Just the record itself is compared: the captured one has the id rec-1, while an empty note
    // gives ours no id.
    EXPECT_EQ(mine[1][0][0][3], theirs[1][0][0][3]);    // the record
    EXPECT_EQ(ours.GetAlternative()[2], captured.GetAlternative()[2]);  // package type
}

// Expected reading of one captured response, first by the response object, then by the validator.
// The two can differ: the row with condition 401 has operation status 1 but fails validation
// because no task package came. Condition and AddInfo count only when DiagnosticCount is above 0.
struct TResponseCase {
    const char* File;
    int OperationStatus;
    int DiagnosticCount;
    int Condition;       // of the first diagnostic
    const char* AddInfo;
    const char* PackageType;  // empty: no task package
    bool Update;
    bool ValidatorSuccess;
    const char* FirstMessage;
};

TEST_F(ESCaptures, ResponsesBecomeResponseObjects)
{
    const TResponseCase cases[] = {
        {"30-esResponse-itemorder-done.ber", 1, 0, 0, "", "1.2.840.10003.9.4", false, false,
         "ES Response has unknown task package type 1.2.840.10003.9.4"},
        {"32-esResponse-update-done-taskpackage.ber", 1, 0, 0, "", kUpdatePackageOid, true, true, ""},
        {"34-esResponse-diag-401.ber", 1, 1, 401, "xxxxxxxxxxxxxxxxxxxxxxxxxxxyyyyyyyyyyyyyy", "", false, false,
         "ES Response was missing a task package"},
        {"z14-esResponse-update-done.ber", 1, 0, 0, "", "", false, false, "ES Response was missing a task package"},
        {"z15-esResponse-diag-223-permission-denied.ber", 3, 1, 223, "", "", false, false,
         "Extended Services Request failed"},
    };
    // Declared outside the loop so that it outlives each PDU, whose task package names it as
    // owner.
    TObject connection;
    for (const TResponseCase& c : cases) {
        SCOPED_TRACE(c.File);
        auto pdu = TXarPDU::CreateFromData(&connection, DecodeCapture(c.File));
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(pdu.get());
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->GetOperationStatus(), c.OperationStatus);
        ASSERT_EQ(response->GetDiagnosticCount(), c.DiagnosticCount);
        if (c.DiagnosticCount > 0) {
            EXPECT_EQ(response->GetDiagnostic(0)->GetCondition(), c.Condition);
            EXPECT_EQ(response->GetDiagnostic(0)->GetAddInfo(), c.AddInfo);
            EXPECT_EQ(response->GetDiagnostic(0)->GetDiagnosticSetId(), "1.2.840.10003.4.1");
        }
        TXarTaskPackageRecord* package = response->GetTaskPackage();
        EXPECT_EQ(package != nullptr, std::string(c.PackageType) != "");
        if (package) {
            EXPECT_EQ(package->GetPackageType(), c.PackageType);
            EXPECT_EQ(package->GetTaskStatus(), 0);
            EXPECT_EQ(package->GetRecordSyntax(), kTaskPackageSyntax);
            EXPECT_EQ(package->GetOwner(), &connection);
            // Covers the refusal only; the next test reads a package that is an Update.
            if (!c.Update) {
                EXPECT_THROW(package->AsUpdate(), EInvalidCast);
            }
        }
        // The validator keeps a pointer to the response. Declared after pdu, it is destroyed
        // before it.
        TExtendedServicesValidator validator(response);
        EXPECT_EQ(validator.GetSuccess(), c.ValidatorSuccess);
        // An empty FirstMessage means that there must be no messages at all, not that the check is
        // skipped.
        if (*c.FirstMessage) {
            ASSERT_FALSE(validator.GetMessages().empty());
            EXPECT_EQ(validator.GetMessages()[0], c.FirstMessage);
        } else {
            EXPECT_TRUE(validator.GetMessages().empty());
        }
    }
}

TEST_F(ESCaptures, UpdateTaskPackageOfYazZtest)
{
    // Built without a connection, unlike in the test above.
    auto pdu = TXarPDU::CreateFromData(nullptr, DecodeCapture("32-esResponse-update-done-taskpackage.ber"));
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(pdu.get());
    ASSERT_NE(response, nullptr);
    ASSERT_NE(response->GetTaskPackage(), nullptr);
    const TXarUpdateTaskPackage& update = response->GetTaskPackage()->AsUpdate();
    EXPECT_EQ(update.GetUpdateStatus(), 1);
    EXPECT_EQ(update.GetDiagnosticCount(), 0);  // globalDiagnostics {} : present and empty
    ASSERT_EQ(update.GetRecordCount(), 1);
    const TXarUpdateRecordStructure& record = update.GetRecord(0);
    EXPECT_EQ(record.GetRecordStatus(), 1);
    // The record slot holds either a record or a diagnostic, so with a record present this one is
    // null.
    EXPECT_EQ(record.GetDiagnostic(), nullptr);
    EXPECT_EQ(record.GetCorrelationNote(), "");
    // A record that cannot be decoded does not throw; its error text is kept and shown here on
    // failure.
    ASSERT_NE(record.GetRecord(), nullptr) << record.GetRecordError();
    EXPECT_EQ(record.GetRecord()->GetRecordSyntax(), "1.2.840.10003.5.101");
    // The record syntax checked above is SUTRS, plain text, so there is no MARC record to hand
    // out.
    EXPECT_EQ(response->GetTaskPackage()->GetMARCRecord(), nullptr);
    EXPECT_EQ(response->GetTaskPackage()->GetRecordState(), 0);  // no description
}

}  // namespace
}  // namespace halvex
