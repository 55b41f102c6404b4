// FRBR entity marks written into records, and new expressions and
// manifestations made from workforms and opened in a stand-in editor.

#include "client/cat/linked/frbr_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/cat/cat_test_support.h"
#include "client/cat/record_files.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using cat_test::TFakeCatEditor;

// "tag ind $a..." lines of the record's 004 and 999 fields.
std::vector<std::string> FrbrLinks(const TMARCRec& record)
{
    std::vector<std::string> lines;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        if (tag->GetTagNumber() == 4) lines.push_back("004 " + tag->GetData());
        if (tag->GetTagNumber() == 999) lines.push_back("999 " + tag->GetRawSubfield('a', 0));
    }
    return lines;
}

// An empty controlNumber leaves 001 out, which is how a workform without a number of its own is
// made here. Each string in system999 becomes a separate 999 field with that string as its $a, in
// the order given.
TPartialPtr<TMARCRec> FrbrRecord(const std::string& controlNumber, const std::vector<std::string>& system999)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    if (!controlNumber.empty()) record->InsertTag("001", "", controlNumber);
    record->AppendTag("245", "10", "\\aSource title");
    for (const std::string& a : system999) record->AppendTag("999", "  ", "\\a" + a);
    return record;
}

class FRBRBuilder : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterTypedTagClasses();
        RegisterSystemFieldClasses();
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/halvex-frbr-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The last argument makes setenv replace a value inherited from the environment, so each
        // test's configuration lies inside its own temporary folder.
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        source_ = FrbrRecord("000000042", {"HALVEXW"});
    }
    void TearDown() override
    {
        // CatSys() is reached globally and a test below leaves its temporary folder in
        // CurrentFolder, so that state is ended before the folder itself is deleted.
        FinalizeCatSys();
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }
    // A workform file of the record.
    std::string Workform(const std::string& name, TMARCRec& record)
    {
        const std::string path = dir_ + "/" + name;
        // Marks the caller's own record, which stays a workform after the call.
        record.SetIsWorkform(true);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << BuildRecordText(record, false);
        return path;
    }

    std::string dir_;
    TPartialPtr<TMARCRec> source_;
};

TEST_F(FRBRBuilder, TheMarksReplaceEverySystemFieldAndNameTheEntity)
{
    struct TCase {
        std::vector<std::string> Before;
        bool Manifestation;
        std::vector<std::string> After;
        std::string Name;
    } cases[] = {
        {{}, false, {"999 HALVEXE"}, "Expression"},
        {{"HALVEX W   x    ", "OVELSORT245"}, true, {"999 OVELSORT245", "999 HALVEXM"}, "Manifestation"},
        {{"HALVEXE", "HALVEXM"}, true, {"999 HALVEXM"}, "Manifestation"},
    };
    // Case 1 has no 999, so the mark is simply added. In case 2 the old work mark goes although
    // blanks and other data follow it, while OVELSORT245 stays and comes before the new mark. In
    // case 3 two entity marks shrink to one.
    for (const TCase& c : cases) {
        auto record = FrbrRecord("1", c.Before);
        if (c.Manifestation) TFRBRMARCAdapter::MakeManifestation(record.get());
        else TFRBRMARCAdapter::MakeExpression(record.get());
        EXPECT_EQ(FrbrLinks(*record), c.After);
        EXPECT_EQ(TFRBRMARCAdapter::GetEntityName(record.get()), c.Name);
    }
    // The fixture's source carries HALVEXW and is named a work; a record without a mark has an
    // empty name.
    EXPECT_EQ(TFRBRMARCAdapter::GetEntityName(source_.get()), "Work");
    EXPECT_EQ(TFRBRMARCAdapter::GetEntityName(FrbrRecord("1", {}).get()), "");
    // Null has to be accepted quietly. There is nothing to compare, so the check is that the call
    // returns.
    TFRBRMARCAdapter::MakeExpression(nullptr);
}

TEST_F(FRBRBuilder, TheDefaultWorkformsOpenLinkedToTheSource)
{
    TFakeCatEditor editor;
    TFRBRBuilder::CreateExpression(source_.get(), true);
    ASSERT_TRUE(editor.record);
    EXPECT_TRUE(TFRBRMARCAdapter::IsExpression(editor.record.get()));
    // An entity's link carries no level.
    EXPECT_EQ(FrbrLinks(*editor.record), (std::vector<std::string>{"004 000000042", "999 HALVEXE"}));
    // The opened record must not pass for the workform file it was read from: it is not in a file
    // and has no file name.
    EXPECT_FALSE(editor.record->GetInFile());
    EXPECT_TRUE(editor.record->GetFileName().empty());

    TFRBRBuilder::CreateManifestation(source_.get(), true);
    EXPECT_EQ(FrbrLinks(*editor.record), (std::vector<std::string>{"004 000000042", "999 HALVEXM"}));
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(FRBRBuilder, AChosenWorkformBecomesTheEntityAndItsFolderIsRemembered)
{
    TFakeCatEditor editor;
    // The workform brings a work mark with extra data and a 004 to some other record. Neither may
    // survive: the expected list holds only the link to the source, 000000042, and the
    // manifestation mark.
    auto form = FrbrRecord("", {"HALVEXW   other data"});
    form->AppendTag("004", "", "999999999");
    const std::string path = Workform("mine.wfm", *form);
    Responder().ExpectOpenFile(path, [](ui::TOpenDialog& dialog) {
        EXPECT_EQ(dialog.Title, "Create Record");
        EXPECT_EQ(dialog.Filter, "User Workforms (*.wfm)|*.WFM|All Files (*.*)|*.*|");
    });
    TFRBRBuilder::CreateManifestation(source_.get(), false);
    ASSERT_TRUE(editor.record);
    EXPECT_EQ(FrbrLinks(*editor.record), (std::vector<std::string>{"004 000000042", "999 HALVEXM"}));
    EXPECT_EQ(CatSys().CurrentFolder, dir_);

    // Cancelled: nothing opens; a file that is not there: the message.
    editor.Hold(nullptr);
    // An empty path plays the cancelled dialog.
    Responder().ExpectOpenFile("");
    TFRBRBuilder::CreateExpression(source_.get(), false);
    Responder().ExpectOpenFile(dir_ + "/gone.wfm").ExpectMessage(ui::mrOk, "The workform does not exist.");
    TFRBRBuilder::CreateExpression(source_.get(), false);
    // Hold(nullptr) emptied the editor beforehand, so an editor still empty shows that neither the
    // cancel nor the missing file opened anything.
    EXPECT_FALSE(editor.record);
    // Zero pending means both dialogs and the message really came up; an answer left in the queue
    // would show a step that was skipped.
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(FRBRBuilder, TheCommandOffersToLinkTheEntityAlreadyInTheEditor)
{
    const std::string question = "Do you wish to link the bib id to the expression record already in the MARC Editor?";
    struct TCase {
        ui::TModalResult Answer;
        std::vector<std::string> Links;
        int Refreshes;
    } cases[] = {
        {ui::mrYes, {"004 000000042", "999 HALVEXE"}, 1},
        {ui::mrNo, {"004 000000042", "999 HALVEXE"}, 0},  // a new one from the default workform
        {ui::mrCancel, {"999 HALVEXE"}, 0},
    };
    // Yes adds the 004 to the held record in place and refreshes the editor once. No leaves that
    // record alone and puts a new one in the editor, so there is no refresh. Cancel leaves the
    // held record with just its own 999.
    for (const TCase& c : cases) {
        TFakeCatEditor editor;
        editor.Hold(FrbrRecord("", {"HALVEXE"}));
        TMARCRec* before = editor.record.get();
        Responder().ExpectMessage(c.Answer, question);
        TFRBRBuilder::CreateExpressionCommand(source_.get());
        EXPECT_EQ(FrbrLinks(*editor.record), c.Links);
        EXPECT_EQ(editor.refreshes, c.Refreshes);
        EXPECT_EQ(editor.record.get() == before, c.Answer != ui::mrNo);
    }
    // A manifestation in the editor is no expression: no question.
    TFakeCatEditor editor;
    editor.Hold(FrbrRecord("", {"HALVEXM"}));
    TFRBRBuilder::CreateExpressionCommand(source_.get());
    EXPECT_TRUE(TFRBRMARCAdapter::IsExpression(editor.record.get()));
    EXPECT_EQ(Responder().Pending(), 0u);
}

}  // namespace
}  // namespace halvex
