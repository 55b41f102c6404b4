// The label files: output names, where each kind's template and output
// lie, the byte-order-mark line, emptying that never touches a template,
// and two programs appending at once.

#include "client/output/labels/label_file_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "client/output/labels/label_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

class LabelFileTest : public ::testing::Test {
protected:
    void TearDown() override { connection_.reset(); }
    std::string Labels() const { return folders_.DataFolder() + "/labels"; }

    testing_support::TTemporaryUserFolders folders_{"label-files"};
    std::unique_ptr<label_test::TParameter141Connection> connection_;
};

TEST_F(LabelFileTest, OutputNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"LabInput.txt", "LabInput.OUT"},  {"/x/labels.txt", "/x/labels.OUT"}, {"spine", "spine.OUT"},
        {"/x.d/spine", "/x.d/spine.OUT"},  {"/x.d/a.b.c", "/x.d/a.b.OUT"},   {"C:\\Lab.v2\\in", "C:\\Lab.v2\\in.OUT"},
        {"/x/labels.", "/x/labels.OUT"},
    };
    for (const auto& [name, output] : cases) EXPECT_EQ(TLabelFileHandler::GetOutputFileName(name), output) << name;
}

TEST_F(LabelFileTest, EachKindsTemplateAndOutput)
{
    // Defaults: in the label folder, made private.
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::Spine), Labels() + "/SpineLab.txt");
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::HoldingsSpine), Labels() + "/HoldSpineLab.txt");
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::Property), Labels() + "/PropLab.OUT");
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::Publisher), Labels() + "/PubLab.txt");
    struct stat info{};
    ASSERT_EQ(stat(Labels().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(TLabelFileHandler::GetTemplateName(TLabelKind::Spine), "LabInput.txt");
    EXPECT_EQ(TLabelFileHandler::GetTemplateName(TLabelKind::Property), "PropLab.txt");
    EXPECT_EQ(TLabelFileHandler::GetTemplateName(TLabelKind::Publisher), "");
    // A template is looked for in the label folder first, then in the data
    // folders, its name's case aside; a missing one where the label folder
    // would hold it.
    std::ofstream(folders_.DataFolder() + "/holdlabinput.TXT") << "CALL\n";
    EXPECT_EQ(TLabelFileHandler::FindTemplate("HoldLabInput.txt"), folders_.DataFolder() + "/holdlabinput.TXT");
    std::ofstream(Labels() + "/HoldLabInput.txt") << "CALL\n";
    EXPECT_EQ(TLabelFileHandler::FindTemplate("HoldLabInput.txt"), Labels() + "/HoldLabInput.txt");
    EXPECT_EQ(TLabelFileHandler::FindTemplate("none.txt"), Labels() + "/none.txt");
    // A configured name: its output beside an absolute one, else in the
    // label folder; an explicit template (a batch's) before either.
    TCatalogingRegistryInterface settings;
    settings.SetSpineLabelTemplate("/srv/labels.d/spine.lab");
    settings.SetHoldingsSpineLabelTemplate("Hold.txt");
    EXPECT_EQ(TLabelFileHandler::FindTemplate(TLabelFileHandler::GetTemplateName(TLabelKind::Spine)),
              "/srv/labels.d/spine.lab");
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::Spine), "/srv/labels.d/spine.OUT");
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::HoldingsSpine), Labels() + "/Hold.OUT");
    EXPECT_EQ(TLabelFileHandler::GetTemplateName(TLabelKind::Spine, "/tmp/cd.txt"), "/tmp/cd.txt");
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::Spine, "/tmp/cd.txt"), "/tmp/cd.OUT");
    // The explicit template is the item spine label's alone.
    EXPECT_EQ(TLabelFileHandler::GetOutputFile(TLabelKind::Property, "/tmp/cd.txt"), Labels() + "/PropLab.OUT");
}

TEST_F(LabelFileTest, EmptyingKeepsTheTemplateAndWritesTheMarkFor141)
{
    fs::create_directories(Labels());
    std::ofstream(Labels() + "/PropLab.txt") << "BARCODE\n";
    std::ofstream(Labels() + "/PropLab.OUT") << "old,label\r\n";
    TLabelFileHandler::ClearPropertyLabelFile();
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/PropLab.OUT"), "");
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/PropLab.txt"), "BARCODE\n");
    // With general parameter 141 = 1 a file starts with the mark's line.
    connection_ = std::make_unique<label_test::TParameter141Connection>(1);
    TLabelFileHandler::ClearSpineLabelFile();
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/SpineLab.txt"), "\xEF\xBB\xBF\r\n");
    TLabelFileHandler::AppendLines(Labels() + "/new.txt", {"a,b", "a,b"}, TLabelFileHandler::WritesByteOrderMark());
    TLabelFileHandler::AppendLines(Labels() + "/new.txt", {"c"}, TLabelFileHandler::WritesByteOrderMark());
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/new.txt"), "\xEF\xBB\xBF\r\na,b\r\na,b\r\nc\r\n");
    connection_ = std::make_unique<label_test::TParameter141Connection>(0);
    EXPECT_FALSE(TLabelFileHandler::WritesByteOrderMark());
    // An old file without its last line end gets one before the label.
    std::ofstream(Labels() + "/torn.txt", std::ios::binary) << "half";
    TLabelFileHandler::AppendLines(Labels() + "/torn.txt", {"d"}, false);
    EXPECT_EQ(label_test::ReadLabelFile(Labels() + "/torn.txt"), "half\r\nd\r\n");
    // A folder that is no folder: raised.
    EXPECT_THROW(TLabelFileHandler::AppendLines(Labels() + "/torn.txt/x", {"e"}, false), EFileError);
}

TEST_F(LabelFileTest, TwoProgramsAppendingAtOnceKeepEveryLine)
{
    fs::create_directories(Labels());
    const std::string file = Labels() + "/SpineLab.txt";
    constexpr int kLines = 150;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            for (int n = 0; n < kLines; ++n)
                TLabelFileHandler::AppendLines(file, {"program " + std::to_string(child) + " label " + std::to_string(n) +
                                                      ",QA,76,.73"},
                                               false);
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::istringstream lines(label_test::ReadLabelFile(file));
    std::set<std::string> seen;
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        EXPECT_EQ(line.substr(line.size() - 10), ",QA,76,.73") << line;
        seen.insert(line);
    }
    EXPECT_EQ(seen.size(), 2u * kLines);
}

}  // namespace
}  // namespace halvex
