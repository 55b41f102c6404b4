// The linked titles' tree as drawn into a text file: the marks and branch
// columns of a small tree, the selected nodes with their "|" columns, an
// empty selection, and a very long row of siblings.

#include "client/output/generators/tree_generators.h"

#include <gtest/gtest.h>

#include <any>

#include "client/output/export/export_data_sets.h"
#include "client/output/export/export_trees.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/generators/install_generators.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/forms.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

class TreeGeneratorsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("treegen");
        tree_ = new ui::TStringTree(&ui::Application());
        tree_->SetMultiSelect(true);
        // The window's texts come through OnGetText, as the record view's do.
        tree_->OnGetText = [](ui::TObject*, ui::TVirtualNode* node, int, std::string& text) {
            text = std::any_cast<std::string>(node->Data);
        };
    }
    void TearDown() override
    {
        ui::TComponent::Free(tree_);
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        folders_.reset();
        TUiTest::TearDown();
    }
    ui::TVirtualNode* Add(ui::TVirtualNode* parent, const std::string& text)
    {
        return tree_->AddChild(parent, text);
    }
    // The tree drawn with the scope into a text file: its lines with the
    // blanks at their ends dropped.
    std::vector<std::string> Draw(int scope)
    {
        TExportBibTreeData data(tree_, nullptr, "View Record");
        TBibTreeGenerator generator;
        generator.SetOption(scope);
        generator.SetDataSet(&data);
        const std::string path = folders_->Root() + "/tree.txt";
        generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
        generator.Generate();
        std::vector<std::string> lines = output_test::FileLines(path);
        for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
        return lines;
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    ui::TStringTree* tree_ = nullptr;
};

TEST_F(TreeGeneratorsTest, TheWholeTreeShowsMarksAndTheBranchesOfLaterSiblings)
{
    ui::TVirtualNode* root = Add(nullptr, "Root");
    ui::TVirtualNode* first = Add(root, "First child");
    Add(first, "Grandchild");
    Add(root, "Second child");
    tree_->FullExpand();
    // A column is 3 percent of a file's 128 characters: 3.84, so the
    // columns start at 0, 3, 7 and 11.
    EXPECT_EQ(Draw(btsWholeTree), (std::vector<std::string>{
                                      "-  Root",
                                      "   -   First child",
                                      "   |   `   Grandchild",
                                      "   `   Second child",
                                  }));
    // Closed, a parent shows "+" and its children are still written.
    tree_->SetExpanded(first, false);
    EXPECT_EQ(Draw(btsWholeTree)[1], "   +   First child");
}

TEST_F(TreeGeneratorsTest, TheSelectionAndTheFirstSelectedNodeWithItsDescendants)
{
    ui::TVirtualNode* root = Add(nullptr, "Root");
    ui::TVirtualNode* a = Add(root, "A");
    Add(a, "A1");
    ui::TVirtualNode* b = Add(root, "B");
    ui::TVirtualNode* c = Add(root, "C");
    tree_->FullExpand();
    // Nothing selected: nothing to print.
    EXPECT_TRUE(Draw(btsSelected).empty());
    EXPECT_TRUE(Draw(btsFirstSelectedWithDescendants).empty());

    for (ui::TVirtualNode* node : {a, b, c}) tree_->SetSelected(node, true);
    // Each line after the first has a "|" while the one before it had a
    // later sibling; C has none, so nothing would follow its column.
    EXPECT_EQ(Draw(btsSelected), (std::vector<std::string>{"-  A", "|  `   B", "|  `   C"}));
    // A with its child, not its siblings.
    EXPECT_EQ(Draw(btsFirstSelectedWithDescendants), (std::vector<std::string>{"-  A", "|  `   A1"}));
}

TEST_F(TreeGeneratorsTest, ALongRowOfSiblingsIsWrittenWithoutRunningTheStackDown)
{
    constexpr int kSiblings = 100000;
    for (int i = 0; i < kSiblings; ++i) Add(nullptr, "Title " + std::to_string(i));
    const std::vector<std::string> lines = Draw(btsWholeTree);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kSiblings));
    EXPECT_EQ(lines.front(), "`  Title 0");
    EXPECT_EQ(lines.back(), "`  Title 99999");
}

TEST_F(TreeGeneratorsTest, TheRegistryOffersTheTreeHoldingsAndLetterFormatsForTheirDataSets)
{
    InstallOutputGenerators();
    const auto names = [](const TExportDataSet& data) {
        std::vector<std::string> found;
        for (const auto& generator : TPSEGeneratorFactory::GetRegisteredGenerators(data))
            found.push_back(generator->GetFormatName());
        return found;
    };
    EXPECT_EQ(names(TExportBibTreeData(tree_, nullptr, "View Record")), std::vector<std::string>{"Bibliographic Tree"});
    EXPECT_EQ(names(TExportBibTreeViewData(tree_, nullptr, "View Record", nullptr)),
              (std::vector<std::string>{"Bibliographic Tree - Full View", "Bibliographic Tree - MARC View"}));
    auto holdings = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    holdings->SetLeader("00000nx  a2200000 a 4500");
    EXPECT_EQ(names(TExportHoldingsRecord(holdings.get(), nullptr)),
              (std::vector<std::string>{"Holdings Record Item List", "Full"}));
    // The letters print as text lines of their own format only.
    TExportThankYouData letters({"Dear publisher,", "thank you."}, "Thank You Letter");
    EXPECT_EQ(names(letters), std::vector<std::string>{"Thank You Letter"});
    TThankYouGenerator generator;
    generator.SetDataSet(&letters);
    const std::string path = folders_->Root() + "/letters.txt";
    generator.SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
    generator.Generate();
    EXPECT_EQ(output_test::FileLines(path), (std::vector<std::string>{"Dear publisher,", "thank you."}));
}

}  // namespace
}  // namespace halvex
