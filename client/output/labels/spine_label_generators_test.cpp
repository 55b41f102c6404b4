// The label generators without a server: what each makes of a template's
// pieces (the first token that matches, lower-case words and plain text
// copied or dropped), the title's values, the call number's fallbacks, the
// holdings label's 852 subfields, the publisher label, and a missing
// template.

#include "client/output/labels/spine_label_generators.h"

#include <gtest/gtest.h>

#include <fstream>

#include "client/cat/items/item_record.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using server::DataField;

TPartialPtr<TMARCRec> Record(const std::string& leader, const std::vector<server::TIsoField>& fields)
{
    server::TIsoRecord record;
    record.Leader = leader;
    record.Fields = fields;
    TPartialPtr<TXarRecord> parsed = TMARCRecFactory::CreateRecord(server::BuildIso(record), "1.2.840.10003.5.10");
    return TPartialPtr<TMARCRec>(dynamic_cast<TMARCRec*>(parsed.release()));
}

TPartialPtr<TMARCRec> Title(std::vector<server::TIsoField> more = {})
{
    std::vector<server::TIsoField> fields{
        {"001", "hxlabel9"},
        {"050", DataField("00", {{'a', "QA76.9"}, {'b', ".L50"}})},
        {"100", DataField("1 ", {{'a', "Lindqvist Berg, Maja,"}, {'d', "1970-"}})},
        {"245", DataField("10", {{'a', " Spine labels "}, {'n', "Part 2,"}, {'p', "Call numbers /"},
                                 {'n', "no. 3"}, {'c', "Maja Lindqvist."}})},
        {"300", DataField("  ", {{'a', " xii, 240 p. "}, {'b', "ill."}, {'a', "1 map"}})},
        {"505", DataField("0 ", {{'a', "Shelving"}, {'g', "pt. 1"}, {'r', "M. L."}, {'t', "Calls"}, {'u', "https://x"}})},
        {"505", DataField("0 ", {{'a', "Printers"}})},
    };
    fields.insert(fields.end(), more.begin(), more.end());
    return Record("00000nam a2200000 a 4500", fields);
}

class SpineLabelGeneratorTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        item_->SetBarcode("39700001");
        item_->SetCopyNumber(12);
        item_->SetCallNumber("PZ7 .S5");
        item_->SetUnits("v. 2");
        item_->SetAccessionNumber("ACC-7");
        item_->SetOtherAccessionNumber("AV 77");
    }
    // A template file of its own; its lines as given.
    std::string Template(const std::string& name, const std::string& text)
    {
        const std::string path = folders_.Root() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TLabelLines ItemLabel(const std::string& text, const TMARCRec* bib)
    {
        TItemSpineLabelGenerator generator(nullptr, *item_, bib, Template("item.txt", text));
        TLabelLines lines;
        generator.GenerateLabel(lines);
        return lines;
    }

    testing_support::TTemporaryUserFolders folders_{"spine-labels"};
    TPartialPtr<TItemRecord> item_ = MakePartial<TItemRecord>();
};

TEST_F(SpineLabelGeneratorTest, TheItemLabelsPieces)
{
    TPartialPtr<TMARCRec> bib = Title();
    const struct {
        const char* Template;
        TLabelLines Lines;
    } cases[] = {
        // The template line of the example: a breakout, then copy and barcode.
        {"CALLBREAKOUT\r\nCOPYZEROPAD BARCODE\r\n", {"PZ7", ".S5", "012 39700001"}},
        // CALLBREAKOUT before CALL, COPYZEROPAD before COPY; a lower-case
        // word and plain text copied as they stand, every blank too.
        {"CALL / call c.COPY  COPYZEROPAD\n", {"PZ7 .S5 / call c.12  012"}},
        {"Property of  the Library\n\n", {"Property of  the Library", ""}},
        {"AUTHOR|TITLE\n", {"Lindqvist| Spine labels  Maja Lindqvist."}},
        {"BIB-ID UNITS ACCESSION AV-ACCESSION\n", {"hxlabel9 v. 2 ACC-7 AV 77"}},
        {"FULL-AUTHOR\nVERBOSE-TITLE\nUNIFORM-TITLE\n",
         {"Lindqvist Berg, Maja,", "Spine labels Part 2, Call numbers / no. 3", ""}},
        {"NOTECONTENTS\nNOTEMISC;NOTESTMT;NOTETITLE;NOTEURI\nPHYSICAL-DESCRIPTION-EXTENT\n",
         {"Shelving -- Printers", "pt. 1;M. L.;Calls;https://x", "xii, 240 p. 1 map"}},
        // The publisher tokens are not the item label's: copied.
        {"ENGLISH_MAIN_ADDRESS\n", {"ENGLISH_MAIN_ADDRESS"}},
        // Without a connection the names and the issue are empty.
        {"[LOC][CODE][ENUMCHRONBREAKOUT]\n", {"[][][]"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemLabel(c.Template, bib.get()), c.Lines) << c.Template;
    // Without a title its values are empty, the item's stay.
    EXPECT_EQ(ItemLabel("AUTHOR.TITLE.BIB-ID.BARCODE", nullptr), TLabelLines{"...39700001"});
}

TEST_F(SpineLabelGeneratorTest, CopyNumbersAndCallNumbers)
{
    for (const auto& [copy, padded] : std::vector<std::pair<int, std::string>>{{12, "012"}, {1234, "1234"}, {1, "001"}}) {
        item_->SetCopyNumber(copy);
        EXPECT_EQ(ItemLabel("COPYZEROPAD", nullptr), TLabelLines{padded}) << copy;
    }
    // An item without a call number takes the title's first 099, 090, 050.
    item_->SetCallNumber("");
    TPartialPtr<TMARCRec> only050 = Title();
    EXPECT_EQ(ItemLabel("CALL", only050.get()), TLabelLines{"QA76.9 .L50"});
    TPartialPtr<TMARCRec> with099 = Title({{"090", DataField("  ", {{'a', "QA 1"}})},
                                           {"099", DataField("  ", {{'a', " 813.54 "}, {'a', "B12 "}})}});
    EXPECT_EQ(ItemLabel("LCCALLBREAKOUT", with099.get()), (TLabelLines{"", "813", ".54", "B12"}));
    EXPECT_EQ(ItemLabel("CALL", nullptr), TLabelLines{""});
}

TEST_F(SpineLabelGeneratorTest, HoldingsLabelKnowsFiveTokens)
{
    TPartialPtr<TMARCRec> holdings = Record("00000ny  a2200000   4500",
                                            {{"852", DataField("0 ", {{'b', "10000"}, {'h', "Z 671"}, {'i', ".H65"},
                                                                      {'k', "REF"}, {'h', "ignored"}})}});
    TPartialPtr<TMARCRec> bib = Title();
    TCatalogingRegistryInterface settings;
    settings.SetHoldingsSpineLabelTemplate(Template("hold.txt", "CALL|LCCALLBREAKOUT\ncall COPY TITLE\nplain\n"));
    TLabelLines lines;
    THoldingsSpineLabelGenerator(*holdings, bib.get()).GenerateLabel(lines);
    // The points are broken in the first word after the class letters only.
    EXPECT_EQ(lines, (TLabelLines{"Z 671.H65Z", "671.H65", " Spine labels  Maja Lindqvist.", ""}));
    // The subfields the setting lists, each entry trimmed, longer ones left out.
    settings.SetHoldingsSpineLabelSubfields(" k , hh,h");
    EXPECT_EQ(THoldingsSpineLabelGenerator(*holdings, nullptr).GetCallNumber(), "REFZ 671");
}

TEST_F(SpineLabelGeneratorTest, PublisherLabelKnowsItsTokensInAnyCase)
{
    TPartialPtr<TMARCRec> authority = Record("00000nz  a2200000n  4500",
                                             {{"040", DataField("  ", {{'b', "eng"}})},
                                              {"160", DataField("  ", {{'a', "Halvex Press"}})},
                                              {"931", DataField("  ", {{'a', "Ada Contact"}})}});
    TCatalogingRegistryInterface().SetPublisherLabelTemplate(
        Template("pub.txt", "ENGLISH_PUBLISHER_NAME\nTo: english_main_contact, CALL\nA plain line\n"));
    TAuthPublisherLabelGenerator generator(*authority);
    TLabelLines lines;
    generator.GenerateLabel(lines);
    EXPECT_EQ(lines, (TLabelLines{"Halvex Press", "Ada Contact", ""}));
}

TEST_F(SpineLabelGeneratorTest, AMissingTemplateIsSaidAndGivesNoLines)
{
    const std::string missing = folders_.Root() + "/none.txt";
    Responder().ExpectMessage(ui::mrOk, "Could not find spine label template file: " + missing);
    TItemSpineLabelGenerator generator(nullptr, *item_, nullptr, missing);
    TLabelLines lines;
    generator.GenerateLabel(lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Responder().Pending(), 0u);
}

}  // namespace
}  // namespace halvex
