/*
 * Checks the grid arithmetic on a small template held in a string, and the key table, sections and
 * shared lists on the shipped template files. Caption texts for groups and for character positions
 * are checked as well. The template cache belongs to the program and not to a test, so the tests
 * that read the shipped files in full clear it first and see the load happen under their own error
 * handler. Sections are used in the order an editor needs: assign places, create the controls,
 * inspect them, free them.
 */
#include "client/cat/fields/tag_editor_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "client/cat/fields/fixed_field_descriptors.h"
#include "client/cat/fields/fixed_field_elements.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

class TagEditorManagerTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The tag classes are registered before a test makes its first record, since the material
        // codes and names checked below come from the tags the record creates.
        RegisterTypedTagClasses();
        RegisterSystemFieldClasses();
        // Collects error texts in Errors so that a test can assert that there were none. The
        // handler holds the fixture's address and is removed in TearDown before the fixture goes
        // away.
        SetErrorBoxHandler([this](const std::string& text) { Errors.push_back(text); });
    }
    void TearDown() override
    {
        SetErrorBoxHandler(nullptr);
        TUiTest::TearDown();
    }
    std::vector<std::string> Errors;
};

// Places are pairs of row and column. In the last case the flag on the second element ends row 1
// at column 2; the next three fill row 2, and column 3 ends that row without a flag, so the sixth
// element lands at (3,1).
TEST_F(TagEditorManagerTest, GridPlaces)
{
    struct {
        const char* Name;
        std::vector<bool> EndsRow;
        std::vector<std::pair<int, int>> Places;
    } cases[] = {
        {"four elements: three columns, then a new row", {false, false, false, false},
         {{1, 1}, {1, 2}, {1, 3}, {2, 1}}},
        {"a row end in column 1", {true, false, false}, {{1, 1}, {2, 1}, {2, 2}}},
        {"a row end in column 2, then one in column 3", {false, true, false, false, false, false},
         {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TFixedField>> owned;
        TFixedFieldList elements;
        for (bool ends : c.EndsRow) {
            owned.push_back(std::make_unique<TFixedField>("E", 0, 1));
            owned.back()->SetEndsRow(ends);
            // The list holds plain pointers; owned keeps the elements alive until the case is
            // done.
            elements.push_back(owned.back().get());
        }
        TTagEditorManager::AssignGrid(elements);
        for (size_t i = 0; i < elements.size(); ++i) {
            EXPECT_EQ(elements[i]->GetRow(), c.Places[i].first) << i;
            EXPECT_EQ(elements[i]->GetColumn(), c.Places[i].second) << i;
        }
    }
}

// Two ends its row, so Three opens row 2 in column 1 and column 3 stays empty. The expected sums
// are rebuilt from the elements' own widths and not from fixed pixels, so the test holds for any
// font.
TEST_F(TagEditorManagerTest, TheLayoutSums)
{
    std::istringstream in("[A]\nOne@8T 0 1 0 0\n a Apple\n b Banana\nTwo@8T 1 4 0 1 0 1\n a Apple\n"
                          "Three@8T 5 2 0 0\n");
    TFixedFieldFile file(in);
    const TFixedFieldList& elements = file.GetSection("A");
    TTagEditorManager::AssignGrid(elements);
    ui::TForm form(nullptr);
    auto* group = new ui::TGroupBox(&form);
    group->SetParent(&form);
    const ui::TFont font = group->GetFont();
    TTagEditorManager::LayoutGroup(elements, "Caption", 100, *group);
    const int side = TFixedField::GetButtonSide(font);
    // Two is multi-valued, so its column must also hold the choice button and the gap of 2 before
    // it.
    const int widthTwo = elements[1]->GetLabelWidth(font) + elements[1]->GetControlWidth(font) + side + 2;
    // Column 1 holds One and Three, column 2 Two (a multi-valued element).
    const int label1 = std::max(elements[0]->GetLabelWidth(font), elements[2]->GetLabelWidth(font));
    const int control1 = std::max(elements[0]->GetControlWidth(font), elements[2]->GetControlWidth(font));
    // 16 for the outer margins, 4 inside each of the two columns and 8 between them.
    EXPECT_EQ(group->GetWidth(), 16 + label1 + control1 + 4 + widthTwo + 4 + 8);
    const int rowHeight = TFixedField::GetRowHeight(font);
    // Two rows with one gap of 4, then half a row and 28 for the caption and borders.
    EXPECT_EQ(group->GetHeight(), 2 * rowHeight + 4 + rowHeight / 2 + 28);
    EXPECT_EQ(group->GetCaption(), "Caption");

    // With null for tag, record and click handler, the controls are still made and placed; the
    // positions are all that matters here.
    TTagEditorManager::CreateControls(elements, *group, form, nullptr, nullptr, nullptr);
    const ui::TLabel* label = elements[2]->GetLabelControl();
    // Row 2 starts one row step, rowHeight + 4, below row 1.
    EXPECT_EQ(label->GetTop(), rowHeight + 4 + label->GetHeight() / 2 + 23);
    EXPECT_EQ(label->GetLeft(), 8);
    EXPECT_EQ(elements[2]->GetEditControl()->GetTop(), label->GetTop() - 3);
    EXPECT_EQ(elements[1]->GetLabelControl()->GetLeft(), 8 + label1 + 4 + control1 + 8);
    ASSERT_NE(elements[1]->GetChoiceButton(), nullptr);
    EXPECT_EQ(elements[1]->GetChoiceButton()->GetLeft(),
              elements[1]->GetEditControl()->GetLeft() + elements[1]->GetEditControl()->GetWidth() + 2);
    EXPECT_EQ(TTagEditorManager::FindElementByButton(elements[1]->GetChoiceButton(), elements), elements[1]);
    // An edit control is not a choice button, so the search by pointer finds no element.
    EXPECT_EQ(TTagEditorManager::FindElementByButton(elements[0]->GetEditControl(), elements), nullptr);
    TTagEditorManager::FreeControls(elements);

    // A narrow grid still fits both buttons.
    TTagEditorManager::LayoutGroup({elements[2]}, "", 900, *group);
    // The buttons' width wins over the single narrow column: 900 + 4.
    EXPECT_EQ(group->GetWidth(), 904);
}

TEST_F(TagEditorManagerTest, TemplateKeys)
{
    // Forces the load to happen inside this test, so a message about a template lands in Errors.
    TTagEditorManager::ClearTemplateCache();
    TFixedFieldFile* file008 = TTagEditorManager::GetTemplateFile("008", 0);
    ASSERT_NE(file008, nullptr);
    // The streamed text is evaluated only if the check fails, and then the list has a first entry.
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_TRUE(file008->HasSection("BKS21"));
    // 100 and 123 both go through the key "1xx" and find their sections in one file.
    EXPECT_TRUE(TTagEditorManager::GetTemplateFile("100", 0)->HasSection("UNI100"));
    EXPECT_TRUE(TTagEditorManager::GetTemplateFile("123", 1)->HasSection("UNIAUTH123"));
    // The same tag number with a different record kind: 4 leads to the patron template, 0 to the
    // bibliographic one.
    EXPECT_TRUE(TTagEditorManager::GetTemplateFile("998", 4)->HasSection("PATLOC998"));
    EXPECT_TRUE(TTagEditorManager::GetTemplateFile("998", 0)->HasSection("BIB998"));
    // Comparing pointers shows that keys naming the same file share one loaded object, not two
    // equal copies.
    EXPECT_EQ(TTagEditorManager::GetTemplateFile("697", 0), TTagEditorManager::GetTemplateFile("698", 0));
    EXPECT_EQ(TTagEditorManager::GetTemplateFile("248", 4), TTagEditorManager::GetTemplateFile("997", 4));
    // 245 has the right length but no key; the next two fail on their length of 2 and 4.
    EXPECT_EQ(TTagEditorManager::GetTemplateFile("245", 0), nullptr);
    EXPECT_EQ(TTagEditorManager::GetTemplateFile("08", 0), nullptr);
    EXPECT_EQ(TTagEditorManager::GetTemplateFile("0088", 0), nullptr);
    // Loaded once for the program.
    EXPECT_EQ(TTagEditorManager::GetTemplateFile("008", 0), file008);
    EXPECT_EQ(TTagEditorManager::GetTemplateKeys().size(), 12u);
    // Keys are found regardless of letter case.
    EXPECT_EQ(TTagEditorManager::GetTemplateFileName("998pat"), "Catalog\\participantQel.tem");
}

// Every material type a field can give names a section of the shipped
// templates, and every shared list in them has a provider.
TEST_F(TagEditorManagerTest, EveryMaterialTypeLoadsFromTheShippedTemplates)
{
    TTagEditorManager::ClearTemplateCache();
    // A set, because many leaders and first characters lead to the same section and each section
    // needs loading once.
    std::set<std::pair<std::string, std::string>> wanted;  // tag, section
    auto record = MakePartial<TMARCRec>();
    for (char type : std::string("abcdefgijkmoprtuvxyzPqw")) {
        for (char level : std::string("ams")) {
            std::string leader = record->GetLeader();
            // In a MARC leader, position 6 is the type of record and position 7 the bibliographic
            // level. The 008 tag takes its material code from them, so the leader is set before
            // the tag is inserted.
            leader[6] = type;
            leader[7] = level;
            record->SetLeader(leader);
            wanted.insert({"008", record->InsertTag("008", "", "")->GetMaterialTypeCode()});
        }
    }
    // Puts an ordinary leader back, so the 006 and 007 tags below do not run under the last
    // combination of the loop.
    record->SetLeader("00000nam a2200000 a 4500");
    // The blank at the end of the list is a case of its own: a first character that names no type.
    for (char type : std::string("acdefgijkmoprstxz ")) {
        TMARCTag* tag = record->InsertTag("006", std::string(1, type), "");
        wanted.insert({"006", tag->GetMaterialTypeCode()});
    }
    for (char type : std::string("acdefghkmopqrstvzx ")) {
        TMARCTag* tag = record->InsertTag("007", std::string(1, type), "");
        wanted.insert({"007", tag->GetMaterialTypeCode()});
    }
    auto catmarc = MakePartial<TCatMARCRec>(kCATMARCRecordSyntax);
    wanted.insert({"008", catmarc->InsertTag("008", "", "")->GetMaterialTypeCode()});
    // For these tags the section name is put together from the tag number instead of being asked
    // from a tag.
    for (const char* code : {"100", "105", "106", "110", "115", "116", "117", "120", "121", "126", "130", "135",
                             "140", "141", "150", "154"})
        wanted.insert({code, std::string("UNI") + code});
    wanted.insert({"100", "UNIAUTH"});
    wanted.insert({"123", "UNIAUTH123"});
    wanted.insert({"030", "PAT030"});
    wanted.insert({"302", "PAT302"});
    wanted.insert({"248", "PATLOC248"});
    wanted.insert({"997", "PATLOC997"});
    // Guards the lists above: 19 first characters must come down to 17 different sections for 007.
    // For 008, 69 leaders and the CATMARC record must come down to 12.
    EXPECT_EQ(std::count_if(wanted.begin(), wanted.end(), [](const auto& w) { return w.first == "007"; }), 17);
    EXPECT_EQ(std::count_if(wanted.begin(), wanted.end(), [](const auto& w) { return w.first == "008"; }), 12);

    ui::TForm form(nullptr);
    auto* group = new ui::TGroupBox(&form);
    group->SetParent(&form);
    for (const auto& [tag, section] : wanted) {
        SCOPED_TRACE(tag + " " + section);
        TFixedFieldFile* file = TTagEditorManager::GetTemplateFile(tag, tag == "248" || tag == "997" ? 4 : 0);
        // Stops the test here, as the lines below use the file and its section.
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->HasSection(section));
        const TFixedFieldList& elements = file->GetSection(section);
        EXPECT_FALSE(elements.empty());
        TTagEditorManager::AssignGrid(elements);
        TTagEditorManager::CreateControls(elements, *group, form, nullptr, record.get(), nullptr);
        // An element that names a shared list must have received values. The provider may sit in
        // another template file, which works because the first lookup loads them all.
        for (const TFixedField* element : elements)
            EXPECT_TRUE(element->GetSharedListName().empty() || element->HasValues())
                << element->GetCaption() << " " << element->GetSharedListName();
        // All sections use the same form and group box, so the controls go before the next section
        // creates its own.
        TTagEditorManager::FreeControls(elements);
    }
    // These sections are not in the set above, so their presence is checked directly.
    for (const char* section : {"BIB998"})
        EXPECT_TRUE(TTagEditorManager::GetTemplateFile("998", 0)->HasSection(section));
    EXPECT_TRUE(TTagEditorManager::GetTemplateFile("697", 0)->HasSection("BIB697I8"));
    EXPECT_TRUE(TTagEditorManager::GetTemplateFile("698", 0)->HasSection("BIB698I9"));
    EXPECT_TRUE(Errors.empty());
}

// The leader makes the record a book, which is where "Book" in the first caption comes from. Tag
// 998 is asked twice: the ordinary editor uses the patron text passed in, the BI editor a fixed
// word.
TEST_F(TagEditorManagerTest, GroupCaptions)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    TMARCTag* tag008 = record->InsertTag("008", "", "");
    TMARCTag* tag030 = record->InsertTag("030", "  ", "");
    TMARCTag* tag998 = record->InsertTag("998", " 9", "");
    EXPECT_EQ(TTagEditorManager::GroupCaption(*tag008, false, "Patron"), "Book 008 Fixed Fields");
    EXPECT_EQ(TTagEditorManager::GroupCaption(*tag030, false, "Patron"), "Patron 030");
    EXPECT_EQ(TTagEditorManager::GroupCaption(*tag998, false, "Patron"), "Patron 998");
    EXPECT_EQ(TTagEditorManager::GroupCaption(*tag998, true, "Patron"), "Bibliographic 998");
}

// A position can have three outcomes: a name, "Undefined", or the bare number when nothing is
// known for it, as with position 40. The name depends on the material: position 22 is "Target
// Audience" for BKS21 and "Undefined" for HOLD21. The authority and holdings descriptors take the
// position alone.
TEST_F(TagEditorManagerTest, PositionCaptions)
{
    struct {
        std::string Caption;
        std::string Expected;
    } cases[] = {
        {T008BibDescriptor::Describe(22, "BKS21"), "008 Position: 22: Target Audience"},
        {T008BibDescriptor::Describe(22, "HOLD21"), "008 Position: 22: Undefined"},
        {T008BibDescriptor::Describe(32, "BKS21"), "008 Position: 32: Undefined"},
        {T008BibDescriptor::Describe(35, "MAP21"), "008 Position: 35: Language"},
        {T008BibDescriptor::Describe(28, "MAP21"), "008 Position: 28: Government Pulication"},
        {T006BibDescriptor::Describe(1, "MAP21"), "006 Position: 1: Relief"},
        {T006BibDescriptor::Describe(0, "SER21"), "006 Position: 0: Form of material"},
        {T006BibDescriptor::Describe(5, "SER21"), "006 Position: 5"},
        {T007BibDescriptor::Describe(2, "MOVIES21"), "007 Position: 2: Undefined"},
        {T007BibDescriptor::Describe(1, "KIT21"), "007 Position: 1: Specific Material Designation"},
        {T007BibDescriptor::Describe(4, "GLOBES21"), "007 Position: 4: Physical Medium"},
        {T008AuthDescriptor::Describe(11), "008 Position: 11: Subject heading system/thesauras"},
        {T008HoldDescriptor::Describe(40), "008 Position: 40"},
        {T008HoldDescriptor::Describe(23), "008 Position: 23: Language"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Caption, c.Expected);
}

}  // namespace
}  // namespace halvex
