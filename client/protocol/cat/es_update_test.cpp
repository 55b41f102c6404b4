// The Update request as it travels, and the validator's verdicts on the
// responses a server gives.

#include "client/protocol/cat/es_update.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {
namespace {

using testing::ESResponseWithPackage;
using testing::TUpdateRecordSpec;
using testing::UpdateTaskPackage;

// Shared fixture for the request and validator tests. Its static helpers encode a request and
// decode it again, so the tests check what a server would read and not the request's in-memory
// state.
class ESUpdate : public ::testing::Test {
protected:
    void SetUp() override { RegisterExtendedServicesClasses(); }

    // The request as the server reads it: encoded and decoded again.
    static TBERValue ToKeepOf(const TXarESUpdateRequest& request)
    {
        // Member 8 of the request is the external holding the Update package. The chosen
        // alternative of its content has two parts: index 0 leads to the part holding action,
        // database and qualifier, and index 1, used by SuppliedOf, leads to the supplied records.
        return DecodePDU(request.Encode()).GetAlternative()[8].GetContent().GetAlternative()[0][0];
    }
    static TBERValue SuppliedOf(const TXarESUpdateRequest& request)
    {
        return DecodePDU(request.Encode()).GetAlternative()[8].GetContent().GetAlternative()[1][0];
    }
    // The qualifier's elements as (tag, content text) after the round trip.
    static std::vector<std::pair<int, std::string>> QualifierOf(const TXarESUpdateRequest& request)
    {
        const TBERValue toKeep = ToKeepOf(request);
        std::vector<std::pair<int, std::string>> result;
        // A request without a qualifier yields an empty list, so callers can test for absence
        // without decoding anything.
        if (!toKeep[4].IsPresent()) return result;
        EXPECT_EQ(toKeep[4].GetDirectReference(), kUpdateQualifierSyntax);
        TXarGenericRecord record(kUpdateQualifierSyntax, toKeep[4].GetContent());
        for (int i = 0; i < record.GetRoot()->GetChildCount(); ++i) {
            const TXarTaggedElement* element = record.GetRoot()->GetChild(i);
            EXPECT_EQ(element->GetTagType(), 4);
            // An element with children has no single text to compare, so it is reported as the
            // marker "subtree"; its children have to be looked up separately.
            result.emplace_back(element->GetTagValue().AsInteger(),
                                element->HasChildList() ? "subtree" : TGRS1TagAdapter::VariantToString("", element->GetContent()));
        }
        return result;
    }
};

TEST_F(ESUpdate, NewRequestTravelsAsInsertIntoTheDefaultDatabase)
{
    TXarESUpdateRequest request(nullptr);
    const TBERValue pdu = DecodePDU(request.Encode());
    const TBERValue& apdu = pdu.GetAlternative();
    EXPECT_EQ(apdu[2].GetText(), kUpdatePackageOid);
    EXPECT_EQ(apdu[8].GetDirectReference(), kUpdatePackageOid);
    // Encoding 0 is the single ASN.1 type form of an external, used for the package itself.
    // Supplied MARC records use 1, octet-aligned. Choice 1 of the content is the request side of
    // the Update package.
    EXPECT_EQ(apdu[8].GetEncoding(), 0);
    EXPECT_EQ(apdu[8].GetContent().GetChoice(), 1);
    const TBERValue toKeep = ToKeepOf(request);
    // Neither SetAction nor a database name was given, so this is uaInsert (1), and the name below
    // comes from the constructor's default argument.
    EXPECT_EQ(toKeep[0].GetInt(), 1);
    EXPECT_EQ(toKeep[1].GetText(), "DEFAULT");
    EXPECT_FALSE(toKeep[4].IsPresent());
    EXPECT_EQ(SuppliedOf(request).GetCount(), 0u);
}

TEST_F(ESUpdate, SuppliedRecordsTravelInReverseOrderWithTheirForms)
{
    TXarOctetRecord xml("1.2.840.10003.5.109.10", "<record/>");
    TXarESUpdateRequest request(nullptr, "bib");
    request.SetAction(TXarESUpdateRequest::uaReplace);
    request.AddSuppliedRecord("123456", &xml);
    // An empty record id with a null record covers two defaults at once: the id is left out of the
    // encoding, and an empty MARC record is sent in place of the missing one.
    request.AddSuppliedRecord("", nullptr);
    request.AddSuppliedText("barcode 4711", "1.2.840.10003.5.109.10", "<item/>");
    ASSERT_EQ(request.GetSuppliedRecordCount(), 3);

    // Additions go to the head of the list, so the calls made first, second and third are found at
    // indexes 2, 1 and 0.
    const TBERValue supplied = SuppliedOf(request);
    ASSERT_EQ(supplied.GetCount(), 3u);
    // last call first: the text with its note and record id "0"
    EXPECT_EQ(supplied[0][0].GetChoice(), 2);
    // AddSuppliedText takes no record id, yet one is sent: the string "0" under choice 2. This
    // differs from the empty id of the null record, which is omitted.
    EXPECT_EQ(supplied[0][0].GetAlternative().GetText(), "0");
    EXPECT_EQ(supplied[0][2][0].GetText(), "barcode 4711");
    EXPECT_FALSE(supplied[0][2][1].IsPresent());
    EXPECT_EQ(supplied[0][3].GetContent().GetText(), "<item/>");
    // nil record: an empty octet-aligned MARC record, no record id
    EXPECT_FALSE(supplied[1][0].IsPresent());
    EXPECT_FALSE(supplied[1][2].IsPresent());
    EXPECT_EQ(supplied[1][3].GetDirectReference(), "1.2.840.10003.5.10");
    EXPECT_EQ(supplied[1][3].GetEncoding(), 1);
    EXPECT_EQ(supplied[1][3].GetContent().GetText(), "");
    // the octet record with its own syntax
    EXPECT_EQ(supplied[2][0].GetAlternative().GetText(), "123456");
    EXPECT_EQ(supplied[2][3].GetDirectReference(), "1.2.840.10003.5.109.10");
    EXPECT_EQ(supplied[2][3].GetContent().GetText(), "<record/>");
    EXPECT_EQ(ToKeepOf(request)[0].GetInt(), 2);
    EXPECT_EQ(ToKeepOf(request)[1].GetText(), "bib");
}

TEST_F(ESUpdate, MARCRecordTravelsAsISO2709)
{
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/marc/zebra-sample-marc.mrc", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    // Takes the first record including its terminator 0x1d, as the ISO 2709 text must be complete.
    // Without a terminator, npos + 1 wraps to 0 and the text is empty.
    const std::string first = all.str().substr(0, all.str().find('\x1d') + 1);
    TMARCRec record;
    ParseRecord(record, first);
    TXarESUpdateRequest request(nullptr);
    request.AddSuppliedRecord(kNewRecordId, &record);
    const TBERValue supplied = SuppliedOf(request);
    EXPECT_EQ(supplied[0][0].GetAlternative().GetText(), "000000000");
    EXPECT_EQ(supplied[0][3].GetDirectReference(), "1.2.840.10003.5.10");
    EXPECT_EQ(supplied[0][3].GetEncoding(), 1);
    EXPECT_EQ(supplied[0][3].GetContent().GetText(), BuildRecordText(record, false));
    TMARCRec back;
    ParseRecord(back, supplied[0][3].GetContent().GetText());
    // The first five leader characters hold the record length, which depends on how the record was
    // written out, so the comparison starts after them.
    EXPECT_EQ(back.GetLeader().substr(5), record.GetLeader().substr(5));
}

TEST_F(ESUpdate, RecordOfAnotherClassIsRefused)
{
    TXarDiagRec diagnostic("1.2.840.10003.4.1", 1, "");
    TXarESUpdateRequest request(nullptr);
    try {
        request.AddSuppliedRecord("1", &diagnostic);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Sorry, cannot UPDATE with record type TXarDiagRec");
    }
    // The refusal must leave the list untouched, so a caller that catches the exception can go on
    // using the request without a half-added entry.
    EXPECT_EQ(request.GetSuppliedRecordCount(), 0);
}

TEST_F(ESUpdate, MaskingFollowsPermissionsAndRecordKind)
{
    // Denies just the holdings key, so the same function blocks the holdings call but lets the
    // bibliographic and item calls through.
    auto holdingsDenied = [](const std::string& key) { return key == "recordAccess.holdingsMasking.alter"; };
    TXarESUpdateRequest request(nullptr);
    request.SetMasking(true, kRecordKindHoldings, holdingsDenied);
    // Authority records get no masking element even with no permission function to object. The
    // empty function must not be invoked here, as calling an empty std::function throws.
    request.SetMasking(true, kRecordKindAuthority, nullptr);
    EXPECT_FALSE(request.HasActionQualifier());
    EXPECT_TRUE(QualifierOf(request).empty());

    request.SetMasking(true, kRecordKindBib, holdingsDenied);
    request.SetMasking(false, kRecordKindItem, holdingsDenied);
    const auto elements = QualifierOf(request);
    // The bibliographic call stored a true value under (4, 1) and the item call replaced it with
    // false, so one element remains and the last call wins.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].first, 1);
    EXPECT_EQ(elements[0].second, "False");
}

TEST_F(ESUpdate, QualifierSettersCollectInOneQualifier)
{
    TMARCRec bib;
    TXarESUpdateRequest request(nullptr);
    request.SetCatalogingText("saved by test");
    request.SetItemUpdateQualifier();
    request.SetImportQualifier("LC", 7, &bib);
    request.SetLoadOptions(true, "AB", "cd");
    request.SetCatalogingText("second text");
    const auto elements = QualifierOf(request);
    // Five calls leave four elements. Tag 32 was set first, but setting it again removes the old
    // element and appends the new one, giving the order 26, 14, 34, 32 instead of 32, 26, 14, 34.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0], std::make_pair(26, std::string("")));
    EXPECT_EQ(elements[1], std::make_pair(14, std::string("subtree")));
    // The literal is split after \x1f because the following "a" is a hex digit and would otherwise
    // be read as part of the escape. The common letters AB come before the bibliographic letters
    // cd.
    EXPECT_EQ(elements[2], std::make_pair(34, std::string("  \x1f" "aLOADOPT ABcd")));
    EXPECT_EQ(elements[3], std::make_pair(32, std::string("second text")));

    // the import pair under (4, 14)
    const TBERValue toKeep = ToKeepOf(request);
    TXarGenericRecord record(kUpdateQualifierSyntax, toKeep[4].GetContent());
    const TXarTaggedElement* pair = TGRS1TagAdapter::FindElement(4, 14, -1, false, record.GetRoot());
    // The pair is dereferenced by the lookups below, so a missing element has to end the test
    // here. The text sits under (4, 15) and the number under (4, 16).
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 15, -1, false, pair), "LC");
    EXPECT_EQ(TGRS1TagAdapter::GetInteger(0, 4, 16, -1, false, pair), 7);
}

TEST_F(ESUpdate, StringListRefusesASecondQualifier)
{
    TXarESUpdateRequest lists(nullptr);
    lists.SetStringList({"one", "two"});
    const auto elements = QualifierOf(lists);
    // Each string becomes an element of its own in list order; they do not replace one another as
    // repeated calls of the other setters do.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].second, "one");
    EXPECT_EQ(elements[1].second, "two");

    TXarESUpdateRequest mixed(nullptr);
    mixed.SetBatchDeleteQualifier();
    // The batch delete element is already in the qualifier, and SetStringList asserts instead of
    // mixing its strings with it.
    EXPECT_THROW(mixed.SetStringList({"one"}), EAssertionFailed);
}

TEST_F(ESUpdate, BibliographicOnlyQualifiersSkipOtherRecords)
{
    // The syntax is the one MARC records travel with, but the object is not a TMARCRec. The
    // setters go by the class, so even the FRBR predicate returning true below adds nothing.
    TXarOctetRecord octets("1.2.840.10003.5.10", "");
    TXarESUpdateRequest request(nullptr);
    request.SetSpecialUpdateQualifier(&octets);
    request.SetTextNumberQualifier("x", 1, nullptr);
    request.SetFRBRQualifier(&octets, [](const TXarRecord&) { return true; });
    EXPECT_FALSE(request.HasActionQualifier());
    TMARCRec bib;
    request.SetFRBRQualifier(&bib, [](const TXarRecord&) { return false; });
    EXPECT_FALSE(request.HasActionQualifier());
    request.SetFRBRQualifier(&bib, [](const TXarRecord&) { return true; });
    request.SetSpecialUpdateQualifier(&bib);
    const auto elements = QualifierOf(request);
    // Only the last two calls added elements: FRBR as tag 2, then special update as tag 17, in
    // call order.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].first, 2);
    EXPECT_EQ(elements[1].first, 17);
}

// --- validator -------------------------------------------------------------

struct TValidatorCase {
    const char* Name;
    int OperationStatus;
    int UpdateStatus;
    std::vector<int> Global;
    std::vector<TUpdateRecordSpec> Records;
    bool Success;
    bool Processed;
    const char* RecordId;
    const char* RecordNote;
    std::vector<std::string> Messages;
};

TEST_F(ESUpdate, ValidatorVerdicts)
{
    // Record text is split at blanks into id and note: " 123456  replaced ok " gives "123456" and
    // "replaced ok". Record status 4 is a failure, and global diagnostic 222 then decides whether
    // the record counts as processed. Update status 3 ends in the global diagnostics, so the id
    // "9" is not picked up. With status 2 the records are still read, and the first one's id
    // survives the second one's failure.
    const TValidatorCase cases[] = {
        {"replace done", 1, 1, {}, {{1, " 123456  replaced ok ", {}}}, true, true, "123456", "replaced ok", {}},
        {"failure with 222", 1, 1, {222}, {{4, "123456 x", {10, 11}}}, false, false, "123456", "x",
         {"Record Update failed", "diag 10", "diag 11"}},
        {"failure without 222", 1, 1, {}, {{4, "", {}}}, false, true, "", "", {"Record Update failed"}},
        {"3312 clears earlier messages", 1, 1, {}, {{4, "", {5, 3312, 6}}}, false, true, "", "",
         {"diag 3312", "diag 6"}},
        {"no records", 1, 1, {}, {}, false, false, "", "", {"ES Update response does not contain record data"}},
        {"update failed", 1, 3, {1, 2}, {{1, "9", {}}}, false, false, "", "",
         {"Extended Services Update failed", "diag 1", "diag 2"}},
        // the second of two records failed: the update did not succeed
        {"second record failed", 1, 2, {}, {{1, "100 first", {}}, {4, "", {30}}}, false, true, "100", "first",
         {"Record Update failed", "diag 30"}},
        // an insert done with a warning still hands out the new id
        {"insert with warning", 1, 1, {}, {{1, "4711", {1001}}}, true, true, "4711", "", {"diag 1001"}},
    };
    for (const TValidatorCase& c : cases) {
        // Names the row in failure output, since the rows share the same expectations.
        SCOPED_TRACE(c.Name);
        TXarExtendedServicesResponse response(
            nullptr, ESResponseWithPackage(c.OperationStatus, kUpdatePackageOid,
                                           UpdateTaskPackage(c.UpdateStatus, c.Global, c.Records)));
        // The validator keeps a plain pointer to the response, so the response is declared first
        // and outlives it.
        TExtendedServicesValidator validator(&response);
        EXPECT_EQ(validator.GetSuccess(), c.Success);
        EXPECT_EQ(validator.GetRecordProcessed(), c.Processed);
        EXPECT_EQ(validator.GetRecordId(), c.RecordId);
        EXPECT_EQ(validator.GetRecordNote(), c.RecordNote);
        EXPECT_EQ(validator.GetMessages(), c.Messages);
        EXPECT_EQ(validator.GetResponse(), &response);
    }
}

TEST_F(ESUpdate, ValidatorKeepsCodesAndDiagnosticsPerMessage)
{
    TXarExtendedServicesResponse response(
        nullptr, ESResponseWithPackage(1, kUpdatePackageOid, UpdateTaskPackage(1, {222}, {{4, "", {5, 3312}}})));
    TExtendedServicesValidator validator(&response);
    // Codes are padded to six digits, and the validator's own message gets 000000. With 222 among
    // the global diagnostics, 3312 does not clear the earlier messages; the table row without 222
    // shows the clearing.
    EXPECT_EQ(validator.GetMessageCodes(), (std::vector<std::string>{"000000", "000005", "003312"}));
    ASSERT_EQ(validator.GetDiagnosticCount(), 3);
    // The validator's own message holds a null entry, which keeps diagnostic and message indexes
    // aligned; 3312 is therefore at index 2.
    EXPECT_EQ(validator.GetDiagnostic(0), nullptr);
    EXPECT_EQ(validator.GetDiagnostic(2)->GetCondition(), 3312);
    EXPECT_TRUE(validator.HasDiagnostic(5));
    EXPECT_FALSE(validator.HasDiagnostic(222));  // global diagnostics are no messages here
    // Code 000000 belongs to a message without a diagnostic, so searching for condition 0 must
    // skip the null entry and find nothing.
    EXPECT_FALSE(validator.HasDiagnostic(0));
}

TEST_F(ESUpdate, ValidatorRefusesOtherAnswers)
{
    TXarPDU plain(nullptr);
    // A PDU of another class is reported through the messages, with its class name, because the
    // constructor does not raise.
    EXPECT_EQ(TExtendedServicesValidator(&plain).GetMessages(),
              std::vector<std::string>{"Extended Services Validator given unsupported PDU TXarPDU"});

    // The class is right here but the package type is a private one, so the check goes past the
    // PDU class and the message names the type's OID.
    TXarExtendedServicesResponse foreign(
        nullptr, ESResponseWithPackage(1, PrivatePackageOid(28), TBERValue::Sequence(es_detail::TableAt(PrivatePackageOid(28), {1}))));
    TExtendedServicesValidator other(&foreign);
    EXPECT_FALSE(other.GetSuccess());
    EXPECT_EQ(other.GetMessages(),
              std::vector<std::string>{"ES Response has unknown task package type 1.2.840.10003.9.1000.24.28"});
}

}  // namespace
}  // namespace halvex
