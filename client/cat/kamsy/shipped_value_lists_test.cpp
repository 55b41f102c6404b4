// The value lists shipped in data/catalog/kamsy: every section the archive
// windows load is there, and the codes and texts the builders compare are
// entries of their lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/cat/kamsy/template_manager.h"

namespace halvex::kamsy_test {
namespace {

// Runs against the value lists in the source tree instead of files a test writes itself, so an
// edit to the shipped data can fail here.
class ShippedValueLists : public KamsyTest {
protected:
    void SetUp() override
    {
        KamsyTest::SetUp();
        // Set after the base SetUp, so that this folder is the one in force when the test body
        // runs. The last argument, 1, replaces a value that is already set.
        setenv("HALVEX_DATA_DIR", (std::string(HALVEX_SOURCE_DIR) + "/data").c_str(), 1);
    }
};

// What one section has to contain. A section with neither codes nor texts is still checked for
// having at least one entry. Entries beyond those named here are allowed.
struct TSection {
    std::string Name;
    // Codes the builders compare (empty: only the texts count).
    std::vector<std::string> Codes;
    // Descriptions the builders compare; the first entry when it is "?".
    std::vector<std::string> Texts;
};

// Loads each section through the real reader and manager, then looks up the codes and texts the
// table names. A code or description renamed in the data must be changed here and in the code that
// compares it.
TEST_F(ShippedValueLists, EverySectionHoldsWhatTheBuildersCompare)
{
    // Shared by REELBIB_FO and VIEWHOLD_FO, so a format code has to be present in both lists.
    // Codes compare exactly, underscores and case included.
    const std::vector<std::string> reelFormats = {
        "16_", "35_", "9.5", "R8_", "S8_", "OF_", "SFF", "1L_", "1S_", "BCL", "BCS", "DIG", "HI8", "OVC", "SVH", "UMH",
        "UML", "UMS", "VHS", "8MM", "VRL", "VRS", "XXX", "DGB", "DVC", "DVD", "DVP", "MDV", "BDVD", "HDVD", "HDC",
        "XDC", "HDV", "BSX", "ORV", "MIMX", "GTPT", "OS_", "AC_", "ARL", "ARS", "CD", "DAT", "MCD", "FDK", "HDD", "CDRO"};
    const std::vector<std::string> speeds = {"?", "1 7/8", "3.75", "7.5", "15", "30"};
    // Used for REELBIB_PR. VIEWHOLD_PR spells out its own texts further down, because "?" and "No"
    // are not demanded there.
    const std::vector<std::string> preserved = {"?", "Yes", "No(but intended)", "No(no intention)", "No(see notes)"};
    struct TFile {
        std::string Name;
        std::vector<TSection> Sections;
    };
    // Only a leading "?" ties a text to a position; the order of the other texts is free.
    // "Non-specific" in TITLEBIB_FOT must be found both as a code and as a description, which an
    // entry line without a comma provides.
    const TFile files[] = {
        {"ACCBIB.TXT",
         {{"ACCBIB_LD", {}, {"?", "Purchased"}},
          {"ACCBIB_DEST", {}, {"?"}},
          {"ACCBIB_PRO", {}, {"Yes", "No"}},
          {"ACCBIB_YESNO", {}, {"Yes", "No"}},
          {"ACCBIB_FO",
           {"FO_16", "FO_1IN", "FO_35", "FO_8MM", "FO_AUD_CAS", "FO_AUD_REL", "FO_BETA", "FO_DIG", "FO_HI8",
            "FO_OTH_FI", "FO_OTH_SO", "FO_ST8", "FO_SU8", "FO_SVHS", "FO_UM_HI", "FO_UM_LOW", "FO_UM_SP", "FO_VHS",
            "FO_VID_CAS", "FO_VID_REL", "FO_95", "DGB", "DVC", "DVD", "DVP", "MDV", "CD", "DAT", "FDK", "HDD", "CDRO",
            "SFF", "BDVD", "HDVD", "MCD", "HDC", "XDC", "HDV", "BSX", "ORV", "MIMX", "GTPT"},
           {}},
          {"ACCBIB_NITRATE", {"i"}, {}},
          {"ACCBIB_COLOR", {"b", "c"}, {}},
          {"ACCBIB_COPYREQ", {}, {"?"}},
          {"ACCBIB_COPYISS", {}, {"?"}}}},
        {"REELBIB.TXT",
         {{"REELBIB_FO", reelFormats, {}},
          {"REELBIB_AS",
           {"POSN", "POSP", "MGD_", "MG__", "MSM_", "MSOP", "M___", "MND_", "MN__", "MSON", "VSM_", "VSOP", "V___"},
           {}},
          {"REELBIB_LO", {}, {}},
          {"REELBIB_STT", {}, {}},
          {"REELBIB_SS", {}, {}},
          {"REELBIB_CT", {"CT_BW", "CT_COLOUR", "CT_MIXED"}, {}},
          {"REELBIB_BT", {"BT_ACCETAT", "BT_NITRATE", "BT_MIXED", "BT_POLYEST"}, {}},
          {"REELBIB_TT", {}, {}},
          {"REELBIB_CM", {}, {}},
          {"REELBIB_SM", {}, {"?", "Mono", "Stereo"}},
          {"REELBIB_PS", {}, speeds},
          {"REELBIB_DO", {}, {"?"}},
          {"REELBIB_CS", {}, {"?", "Cassette", "Other"}},
          {"REELBIB_SIT", {}, {"?"}},
          {"REELBIB_TC", {}, {"?"}},
          {"REELBIB_RS", {}, {"?", "Inter POS", "Dupe POS", "Inter NEG", "Dupe NEG", "Orig NEG"}},
          {"REELBIB_PRS", {}, {"?"}},
          {"REELBIB_WD", {}, {"No", "Yes"}},
          {"REELBIB_PR", {}, preserved},
          {"REELBIB_SL", {}, {}}}},
        {"REELHOLD.TXT",
         {{"REELHOLD_LU", {}, {}},
          {"REELHOLD_AC", {}, {"?"}},
          {"REELHOLD_PF", {}, {"?"}},
          {"REELHOLD_TR", {}, {"?"}},
          {"REELHOLD_IN", {}, {"?"}},
          {"REELHOLD_GC", {}, {"?"}},
          {"REELHOLD_WD", {}, {"?"}},
          {"REELHOLD_HO", {}, {"?"}},
          {"REELHOLD_VR", {}, {"?"}},
          {"REELHOLD_LR", {}, {"?"}},
          {"REELHOLD_PT", {}, {"?"}},
          {"REELHOLD_SQ", {}, {"?"}},
          {"REELHOLD_DO", {}, {"?"}}}},
        {"VIEWHOLD.TXT",
         {{"VIEWHOLD_AS", {"V___"}, {}},
          {"VIEWHOLD_FO", reelFormats, {}},
          {"VIEWHOLD_LO", {}, {}},
          {"VIEWHOLD_PS", {}, speeds},
          {"VIEWHOLD_SM", {}, {"?", "Mono", "Stereo"}},
          {"VIEWHOLD_DO", {}, {"?"}},
          {"VIEWHOLD_SQ", {}, {"?"}},
          {"VIEWHOLD_PR", {}, {"Yes", "No(but intended)", "No(no intention)", "No(see notes)"}}}},
        {"TITLEBIB.TXT",
         {{"TITLEBIB_DS", {}, {"Dubbed", "Subtitled", "None"}},
          {"TITLEBIB_OF",
           {},
           {"not allocated", "Film - 35mm or better", "Film - 16mm", "Film - 9.5/8mm", "Other", "Unknown",
            "Broadcast audio - digital", "Broadcast audio - analogue", "Domestic audio - digital",
            "Domestic audio - analogue"}},
          {"TITLEBIB_FOT", {"Non-specific"}, {"Non-specific"}}}},
    };
    for (const TFile& file : files) {
        // A new manager for each file, so that lookups cannot be answered by a list from another
        // file.
        auto lists = std::make_shared<TTemplateFieldManager>();
        // One reader serves all sections of its file, whatever their order there, since each load
        // searches from the top.
        TTemplateManager reader(file.Name);
        for (const TSection& section : file.Sections) {
            reader.LoadFields(section.Name, *lists);
            const ITemplateFieldListPtr list = lists->FindList(section.Name);
            // The loop below uses the list, so a null one ends the whole test here. A section
            // absent from the file does not show up at this point, because loading adds an empty
            // list even then.
            ASSERT_NE(list, nullptr) << section.Name;
            const IListPtr fields = list->GetFields();
            // This is the check that notices an absent section: its list exists but has no
            // entries. It is an EXPECT, so the remaining sections are still examined.
            EXPECT_GT(fields->Count(), 0) << file.Name << " " << section.Name;
            // An unknown code answers with an empty description, so an entry whose description is
            // itself empty would fail as well.
            for (const std::string& code : section.Codes)
                EXPECT_NE(lists->GetDescription(section.Name, code), "") << section.Name << " " << code;
            // The texts are compared by hand, not through GetCode, because GetCode ignores case:
            // "yes" in the data would pass for "Yes" there, but fails here.
            for (const std::string& text : section.Texts) {
                bool found = false;
                for (int i = 0; i < fields->Count() && !found; ++i)
                    found = Supports<ITemplateField>(fields->GetItem(i))->GetDescription() == text;
                EXPECT_TRUE(found) << section.Name << " " << text;
            }
            // The count is tested again because the EXPECT_GT above lets the test go on with an
            // empty list, which has no item 0.
            if (!section.Texts.empty() && section.Texts.front() == "?" && fields->Count() > 0) {
                EXPECT_EQ(Supports<ITemplateField>(fields->GetItem(0))->GetDescription(), "?") << section.Name;
            }
        }
    }
    // Nothing went missing on the way.
    EXPECT_TRUE(ui::testing::Responder().Messages().empty());
}

}  // namespace
}  // namespace halvex::kamsy_test
