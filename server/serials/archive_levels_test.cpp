// The film archive's demo records: each level as the client tells it apart,
// and the links between them (787 and 004).

#include "server/serials/archive_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// One server and one set of demo records serve the whole suite, since starting the server and
// storing the records is needed only once. The tests share that state, so a test that changed a
// record would change what the others see.
class ArchiveLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the demo records go into the catalogue of the server created here,
        // and demo_ keeps their numbers for the tests.
        server_ = new testing::TTestServer();
        demo_ = AddDemoArchiveLevels(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static TIsoRecord Record(int64_t id)
    {
        const auto record = ParseIso(server_->Catalogue().GetRecord(id));
        // EXPECT and not ASSERT, because ASSERT can only return from a void function. A record
        // that does not parse is reported with its id, and the caller gets an empty record instead
        // of a dereferenced empty optional.
        EXPECT_TRUE(record) << id;
        return record ? *record : TIsoRecord{};
    }
    // Every 787 $w of the record, in order.
    static std::vector<std::string> Links(const TIsoRecord& record)
    {
        std::vector<std::string> links;
        for (const TIsoField& field : record.Fields) {
            if (field.Tag != "787") continue;
            // Subfield is asked by tag and code alone, which cannot pick one of several 787s. Each
            // field is therefore put into a record of its own and read there.
            TIsoRecord one;
            one.Fields.push_back(field);
            links.push_back(one.Subfield("787", 'g') + " " + one.Subfield("787", 'w'));
        }
        return links;
    }
    // The control number as the links write it, with the organisation code in front: 12 becomes
    // "(XrOmVD)12".
    static std::string W(int64_t id) { return "(XrOmVD)" + std::to_string(id); }

    static testing::TTestServer* server_;
    static TDemoArchiveLevels demo_;
};
testing::TTestServer* ArchiveLevels::server_ = nullptr;
TDemoArchiveLevels ArchiveLevels::demo_;

TEST_F(ArchiveLevels, TheLevelsAreLinkedToEachOther)
{
    const TIsoRecord accession = Record(demo_.Accession);
    EXPECT_EQ(accession.Subfield("351", 'c'), "Accession level.");
    // Compares order as well as content: with a reel 12 and a video 13 the list must be "Reel
    // (XrOmVD)12", then "Reel (XrOmVD)13".
    EXPECT_EQ(Links(accession), (std::vector<std::string>{"Reel " + W(demo_.Reel), "Reel " + W(demo_.ReelWithoutLocation)}));

    const TIsoRecord reel = Record(demo_.Reel);
    EXPECT_EQ(reel.Subfield("351", 'c'), "Reel level.");
    EXPECT_EQ(reel.Subfield("852", 'j'), "POSN/35_/Vault A/1");
    EXPECT_EQ(Links(reel), (std::vector<std::string>{"Accession " + W(demo_.Accession), "Title " + W(demo_.Title)}));
    const TIsoRecord video = Record(demo_.ReelWithoutLocation);
    EXPECT_EQ(video.Find("852"), nullptr);
    // The video has no title link, and the title below lists only the 35mm reel, so both
    // directions agree.
    EXPECT_EQ(Links(video), (std::vector<std::string>{"Accession " + W(demo_.Accession)}));

    const TIsoRecord title = Record(demo_.Title);
    EXPECT_EQ(title.Subfield("351", 'c'), "Title level.");
    EXPECT_EQ(Links(title), (std::vector<std::string>{"Reel " + W(demo_.Reel)}));
    for (const int64_t id : {demo_.Accession, demo_.Reel, demo_.ReelWithoutLocation, demo_.Title}) {
        // Leader/05 to 07 is "ngm": a new record, projected medium, monograph. Leader/17 "5" is a
        // preliminary level, and it is the same at all four levels, so only the 351 separates
        // them.
        EXPECT_EQ(Record(id).Leader.substr(5, 3), "ngm") << id;
        EXPECT_EQ(Record(id).Leader[17], '5') << id;
    }

    // Follows the 004 from the holdings record back to the record it belongs to.
    EXPECT_EQ(server_->Catalogue().TitleOfHoldings(demo_.ReelHoldings), demo_.Reel);
    EXPECT_EQ(server_->Catalogue().TitleOfHoldings(demo_.ViewingHoldings), demo_.Title);
}

TEST_F(ArchiveLevels, TheRecordsOfTheLevelOrder)
{
    EXPECT_EQ(Record(demo_.ReelAndAccession).Subfield("351", 'c'), "Reel level. Accession level.");
    const TIsoRecord second = Record(demo_.SecondTitle351);
    std::vector<std::string> levels;
    // Reads every 351, because the level text stands in the second one. The first four octets of
    // the data are two indicators, the subfield delimiter and the code, so substr(4) leaves the
    // text of a field with a single subfield.
    for (const TIsoField& field : second.Fields)
        if (field.Tag == "351") levels.push_back(field.Data.substr(4));
    EXPECT_EQ(levels, (std::vector<std::string>{"Arranged by the donor.", "Title level."}));
    const TIsoRecord levelOne = Record(demo_.TitleWithLevel1);
    EXPECT_EQ(levelOne.Leader[17], '1');
    EXPECT_EQ(levelOne.Subfield("351", 'c'), "Title level.");
}

TEST_F(ArchiveLevels, TwoTitlesNoReelCarriesYet)
{
    for (const auto& [id, title] : {std::pair{demo_.PierOpeningTitle, "Kestrel Bay pier opening."},
                                    std::pair{demo_.LifeboatDayTitle, "Kestrel Bay lifeboat day."}}) {
        const TIsoRecord record = Record(id);
        EXPECT_EQ(record.Subfield("245", 'a'), title);
        EXPECT_EQ(record.Subfield("351", 'c'), "Title level.");
        EXPECT_EQ(record.Leader.substr(5, 3), "ngm");
        EXPECT_TRUE(Links(record).empty()) << id;
    }
    // Fixes the order of the demo set: the pier opening title has to have a higher number than the
    // deposit.
    EXPECT_GT(demo_.PierOpeningTitle, demo_.Deposit);
}

TEST_F(ArchiveLevels, TheDepositNamesItsDepositorInItsAcquisitionsEntry)
{
    const TIsoRecord deposit = Record(demo_.Deposit);
    EXPECT_EQ(deposit.Subfield("351", 'c'), "Accession level.");
    EXPECT_EQ(deposit.Subfield("533", 'n'), "Copy required: Yes");
    ASSERT_NE(deposit.Find("008"), nullptr);
    // The 008 of a bibliographic record has a fixed length of 40 characters.
    EXPECT_EQ(deposit.Find("008")->Data.size(), 40u);
    EXPECT_EQ(DepositorOf(server_->Catalogue(), demo_.Deposit), kDemoDepositor);

    // (4, 100) holding the order part (4, 101) with the vendor (4, 107).
    TBERValue elements = TBERValue::SequenceOf();
    AppendDepositorStatus(server_->Catalogue(), demo_.Deposit, elements);
    ASSERT_EQ(elements.GetCount(), 1u);
    // Slot 1 of an element is its tag value and slot 3 its content, each a choice. In an element
    // that holds others, slot 0 of the chosen content is the list of children.
    const auto tagOf = [](const TBERValue& element) { return SlotOf(element, 1).GetAlternative().GetInt(); };
    const auto children = [](const TBERValue& element) { return SlotOf(SlotOf(element, 3).GetAlternative(), 0); };
    EXPECT_EQ(tagOf(elements[0]), 100);
    const TBERValue order = children(elements[0]);
    // The counts are asserted before each index, so a missing level ends the test here rather than
    // reading past the list.
    ASSERT_EQ(order.GetCount(), 1u);
    EXPECT_EQ(tagOf(order[0]), 101);
    const TBERValue vendor = children(order[0]);
    ASSERT_EQ(vendor.GetCount(), 1u);
    EXPECT_EQ(tagOf(vendor[0]), 107);
    // The vendor element is a leaf: its content is the number itself, with no list of children to
    // open.
    EXPECT_EQ(SlotOf(vendor[0], 3).GetAlternative().GetInt(), kDemoDepositor);

    // A record saved without a depositor has none.
    TBERValue none = TBERValue::SequenceOf();
    AppendDepositorStatus(server_->Catalogue(), demo_.Accession, none);
    EXPECT_EQ(none.GetCount(), 0u);
}

}  // namespace
}  // namespace halvex::server
