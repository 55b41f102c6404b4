// An OPAC record whose bibliographic and holdings records arrive as task
// packages (a saved record that the server holds as the result of an Update).

#include "client/cat/fields/task_package_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"

namespace halvex {
namespace {

std::string FirstMARCRecord()
{
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/marc/zebra-sample-marc.mrc", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.substr(0, std::stoul(all.substr(0, 5)));
}

// The task package of an Update (as a search of the task-package database
// returns it) with the record state as its description and, when given, the
// MARC record the Update returned.
TBERValue TaskPackageExternal(const std::string& state, const std::string& marc)
{
    const testing::TUpdateRecordSpec saved{1, "100 saved", {}};
    TBERValue response = testing::ESResponseWithPackage(1, kUpdatePackageOid, testing::UpdateTaskPackage(1, {}, {saved}));
    TBERValue external = response.GetAlternative()[3];
    external.GetContent()[5] = TBERValue::Text(state);
    TBERValue& record = external.GetContent()[10].GetContent().GetAlternative()[1][0][2][0];
    if (!marc.empty()) record[0] = TBERValue::Choice(1, TBERValue::ExternalOctets("1.2.840.10003.5.10", marc));
    const TTagEntry& entry = ber_tables::ExtendedServicesResponse.Entries[3];
    return DecodeValue(EncodeValue(external, entry), entry);
}

std::unique_ptr<TXarTaggedElement> ExternalElement(int32_t tag, int32_t occurrence, TBERValue external)
{
    TBERValue raw = test::RawElement(4, tag, occurrence);
    raw[3] = TBERValue::Choice(ckExternal, std::move(external));
    return std::make_unique<TXarTaggedElement>(std::move(raw));
}

std::unique_ptr<TXarTaggedElement> OctetsElement(int32_t tag, int32_t occurrence, const std::string& octets)
{
    TBERValue raw = test::RawElement(4, tag, occurrence);
    raw[3] = TBERValue::Choice(ckOctets, TBERValue::Text(octets, TTagKind::TTbOctStr));
    return std::make_unique<TXarTaggedElement>(std::move(raw));
}

// Bibliographic record: a task package with state 7 and a MARC record.
// Holdings 1: a task package with state 3 and no record; holdings 2: plain MARC.
TPartialPtr<TXarOvelOPACRecord> MakeTitle()
{
    auto opac = MakePartial<TXarOvelOPACRecord>();
    TXarTaggedElement* root = opac->GetRoot();
    root->AddElement(test::Element(1, 1, 1, "1.2.840.10003.13.1000.24.1"));
    root->AddElement(ExternalElement(81, 1, TaskPackageExternal("7", FirstMARCRecord())));
    root->AddElement(test::Element(4, 86, 1, 2));
    auto first = test::Element(4, 83, 1);
    first->AddElement(ExternalElement(70, 1, TaskPackageExternal("3", "")));
    root->AddElement(std::move(first));
    auto second = test::Element(4, 83, 2);
    second->AddElement(OctetsElement(70, 1, FirstMARCRecord()));
    root->AddElement(std::move(second));
    return opac;
}

class TaskPackageRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMARCRecordFactory(TMARCRecFactory::CreateRecord);
        RegisterExtendedServicesClasses();
    }
    void TearDown() override { SetTaskPackageRecordReader(nullptr); }
};

TEST_F(TaskPackageRecordTest, TaskPackagesStandForTheRecordTheirUpdateReturned)
{
    InstallTaskPackageRecordReader();
    auto title = MakeTitle();
    ASSERT_NE(dynamic_cast<TXarTaskPackageRecord*>(title->GetBibliographicRecord()), nullptr);
    TMARCRec* marc = title->GetMARCRecord();
    ASSERT_NE(marc, nullptr);
    EXPECT_GT(marc->GetTagCount(), 0);
    EXPECT_EQ(title->GetRecordState(), 7);

    // Holdings 1 is a task package without a returned record; 2 is MARC.
    EXPECT_EQ(title->GetHoldingsRecord(1), nullptr);
    TXarRecord* plain = title->GetHoldingsRecord(2);
    ASSERT_NE(dynamic_cast<TMARCRec*>(plain), nullptr);

    auto iterator = title->GetHoldingsIterator();
    struct {
        bool HasMARC;
        int State;
    } expected[] = {{false, 3}, {true, 0}};
    int position = 0;
    for (iterator->First(); !iterator->IsDone(); iterator->Next(), ++position) {
        SCOPED_TRACE(position);
        ASSERT_LT(position, 2);
        auto holdings = iterator->CurrentHoldings();
        EXPECT_EQ(holdings->GetMARCRecord() != nullptr, expected[position].HasMARC);
        EXPECT_EQ(holdings->GetRecordState(), expected[position].State);
    }
    EXPECT_EQ(position, 2);
}

TEST_F(TaskPackageRecordTest, WithoutTheReaderNoRecordIsATaskPackage)
{
    auto title = MakeTitle();
    EXPECT_EQ(title->GetRecordState(), 0);
    // The bibliographic record still answers its Update's MARC record itself.
    EXPECT_NE(title->GetMARCRecord(), nullptr);
    TXarRecord* holdings = title->GetHoldingsRecord(1);
    EXPECT_NE(dynamic_cast<TXarTaskPackageRecord*>(holdings), nullptr);
    EXPECT_EQ(title->GetHoldingsIterator()->GetCount(), 2);
}

}  // namespace
}  // namespace halvex
