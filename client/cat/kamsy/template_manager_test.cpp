// The archive's value-list files: how entries split, where sections begin
// and end (CR LF files too), the lookups' letter case, and a missing file.

#include "client/cat/kamsy/template_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"
#include "platform/ui/strings.h"

namespace halvex::kamsy_test {
namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

// Flattens a list into pairs in file order for comparing whole sections at once. A list that
// FindList does not return looks the same as an empty one.
TEntries EntriesOf(const ITemplateFieldManager& manager, const std::string& name)
{
    TEntries entries;
    const ITemplateFieldListPtr list = manager.FindList(name);
    if (!list) return entries;
    const IListPtr fields = list->GetFields();
    for (int i = 0; i < fields->Count(); ++i) {
        const auto field = Supports<ITemplateField>(fields->GetItem(i));
        entries.emplace_back(field->GetDescription(), field->GetCode());
    }
    return entries;
}

TEST(TemplateLines, DescriptionBeforeTheFirstCommaCodeAfterTheLast)
{
    struct TCase {
        std::string Line, Description, Code;
    };
    // Inner fields between the first and the last comma belong to neither part: "a, b, c" gives
    // "a" and "c". Blanks are removed only in front of a code, and a line made of blanks keeps
    // them as its description with an empty code.
    const TCase cases[] = {
        {"Film reel, FO_16", "Film reel", "FO_16"},
        {"  Film reel ,FO_16", "  Film reel ", "FO_16"},
        {"Nitrate", "Nitrate", "Nitrate"},
        {"   Nitrate", "   Nitrate", "Nitrate"},
        {"Yes,", "Yes", "Yes"},
        {"a, b, c", "a", "c"},
        {",CODE", "", "CODE"},
        {"   ", "   ", ""},
        {"", "", ""},
    };
    for (const TCase& c : cases) {
        std::string description, code;
        SplitTemplateLine(c.Line, description, code);
        EXPECT_EQ(description, c.Description) << "[" << c.Line << "]";
        EXPECT_EQ(code, c.Code) << "[" << c.Line << "]";
    }
}

class TemplateManagerTest : public KamsyTest {
protected:
    // Writes the content, loads one section into a fresh manager and returns its entries; items,
    // when given, receives what a control would show. The file must be written before the reader
    // is built, because the constructor opens it.
    TEntries Load(const std::string& content, const std::string& section, std::vector<std::string>* items = nullptr)
    {
        WriteList("LISTS.TXT", content);
        TTemplateManager file("LISTS.TXT");
        auto manager = std::make_shared<TTemplateFieldManager>();
        ui::TStringList shown;
        // A stale item, so that a load that fails to clear the items is noticed when they are
        // compared.
        shown.Add("left over");
        file.LoadItems(section, shown, *manager);
        if (items) *items = shown.ToVector();
        return EntriesOf(*manager, section);
    }
};

TEST_F(TemplateManagerTest, WhereSectionsBeginAndEnd)
{
    struct TCase {
        const char* Name;
        std::string Content;
        std::string Section;
        TEntries Entries;
    };
    // Headers count only in column 1 and only up to the bracket. Inside a section just a line of
    // length 0 ends it, so "[B]" directly after an entry is read as description and code at once.
    // In the CR LF case the line "\r\n" shrinks to length 0 and keeps "z, 3" out.
    const TCase cases[] = {
        {"text after the bracket", "[A] comment\nx, 1\n\n[B]\ny, 2\n", "A", {{"x", "1"}}},
        {"a blank before the bracket", " [A]\nx, 1\n", "A", {}},
        {"no closing bracket", "[A\nx, 1\n", "A", {{"x", "1"}}},
        {"no empty line between sections", "[A]\nx, 1\n[B]\ny, 2\n", "A", {{"x", "1"}, {"[B]", "[B]"}, {"y", "2"}}},
        {"an empty first line is an entry", "[A]\n\nx, 1\n\n", "A", {{"", ""}, {"x", "1"}}},
        {"blanks do not end a section", "[A]\nx, 1\n   \ny, 2\n\nz, 3\n", "A", {{"x", "1"}, {"   ", ""}, {"y", "2"}}},
        {"the last section ends with the file", "[A]\nx, 1\n\n[B]\ny, 2\nz, 3", "B", {{"y", "2"}, {"z", "3"}}},
        {"only the first section of a name", "[A]\nx, 1\n\n[A]\ny, 2\n", "A", {{"x", "1"}}},
        {"names compare exactly", "[a]\nx, 1\n", "A", {}},
        {"a header as the last line", "[A]", "A", {}},
        {"CR LF lines", "[A]\r\nx, 1\r\ny, 2\r\n\r\nz, 3\r\n", "A", {{"x", "1"}, {"y", "2"}}},
        {"a CR LF line of blanks", "[A]\r\nx, 1\r\n  \r\ny, 2\r\n", "A", {{"x", "1"}, {"  ", ""}, {"y", "2"}}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Load(c.Content, c.Section), c.Entries) << c.Name;
}

TEST_F(TemplateManagerTest, LoadItemsShowsTheDescriptionsAndAddsTheListFirst)
{
    std::vector<std::string> items;
    EXPECT_EQ(Load("[A]\nFilm reel, FO_16\nVideo, FO_VHS\n", "A", &items),
              (TEntries{{"Film reel", "FO_16"}, {"Video", "FO_VHS"}}));
    // Exactly two items also shows that "left over" was removed before the descriptions went in.
    EXPECT_EQ(items, (std::vector<std::string>{"Film reel", "Video"}));

    // A section the file lacks: the items are cleared and an empty list of
    // that name is current, so entries added later land in it.
    WriteList("LISTS.TXT", "[A]\nx, 1\n");
    TTemplateManager file("LISTS.TXT");
    TTemplateFieldManager manager;
    ui::TStringList shown;
    shown.Add("left over");
    file.LoadItems("MISSING", shown, manager);
    EXPECT_EQ(shown.GetCount(), 0);
    // ASSERT, because the steps after it rely on the list for "MISSING" being there.
    ASSERT_NE(manager.FindList("MISSING"), nullptr);
    manager.AddField("added", "later");
    EXPECT_EQ(manager.GetCode("MISSING", "added"), "later");
    // Each load reads the file from its start.
    file.LoadFields("A", manager);
    // The search for "MISSING" ran to the end of the file, so this load on the same reader works
    // only if the stream is reset and rewound.
    EXPECT_EQ(manager.GetDescription("A", "1"), "x");
}

TEST_F(TemplateManagerTest, LookupsAndTheirLetterCase)
{
    WriteList("LISTS.TXT", "[REELBIB_SM]\nMono, SM_M\nStereo, SM_S\nmono, SM_X\n\n[Other]\nMono, OTHER\n");
    TTemplateManager file("LISTS.TXT");
    TTemplateFieldManager manager;
    // No list is current yet, so this entry goes nowhere; the lookup of "dropped" further down
    // confirms that it did not turn up in the first list.
    manager.AddField("before any list", "dropped");
    file.LoadFields("REELBIB_SM", manager);
    file.LoadFields("Other", manager);
    // A code by description ignores case and takes the first match.
    EXPECT_EQ(manager.GetCode("REELBIB_SM", "MONO"), "SM_M");
    // A description by code does not.
    EXPECT_EQ(manager.GetDescription("REELBIB_SM", "SM_S"), "Stereo");
    // The entry's code is "SM_S". Codes are compared byte for byte, unlike descriptions.
    EXPECT_EQ(manager.GetDescription("REELBIB_SM", "sm_s"), "");
    // A list asked for in another case is found, but not used.
    EXPECT_EQ(manager.GetCode("reelbib_sm", "Mono"), "");
    // "Mono" is in both lists with different codes, so the answer shows that a lookup stays within
    // the list it names.
    EXPECT_EQ(manager.GetCode("Other", "Mono"), "OTHER");
    EXPECT_EQ(manager.GetCode("REELBIB_SM", "dropped"), "");
    // A second load of a name adds a second list; lookups keep the first.
    WriteList("LISTS.TXT", "[Other]\nMono, NEWER\n");
    // A second reader on the rewritten file, filling the same manager, as when one window loads
    // from several files.
    TTemplateManager again("LISTS.TXT");
    again.LoadFields("Other", manager);
    EXPECT_EQ(manager.GetCode("Other", "Mono"), "OTHER");
}

// The message belongs to the constructor, not to the loads, so a window that loads many sections
// from a missing file shows one dialog.
TEST_F(TemplateManagerTest, AMissingFileIsReportedOnceAndGivesEmptyLists)
{
    // Has to be set up before the reader is built, since the dialog appears during construction.
    // The expected text contains the full path, which tells the user where the file was looked
    // for.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "The value list file " + Dir() + "/data/Catalog/Kamsy/NOFILE.TXT is missing.");
    TTemplateManager file("NOFILE.TXT");
    Responder().VerifyAndClear();
    // Empties the record, so that the final check sees only messages raised by the two loads.
    Responder().ClearMessages();
    TTemplateFieldManager manager;
    ui::TStringList shown;
    shown.Add("left over");
    file.LoadItems("A", shown, manager);
    file.LoadFields("B", manager);
    EXPECT_EQ(shown.GetCount(), 0);
    // Both lists exist though nothing was read, so code that fetches them after a failed open gets
    // empty lists and not nullptr.
    EXPECT_NE(manager.FindList("A"), nullptr);
    EXPECT_NE(manager.FindList("B"), nullptr);
    EXPECT_TRUE(Responder().Messages().empty());
}

}  // namespace
}  // namespace halvex::kamsy_test
