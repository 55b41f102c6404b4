// Starting an analytic record from a host: the workform by level, the check
// of the host's 035, and the record view's command that may link the host
// into the record already open in the editor.

#include "client/cat/derive/analytic_records.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/cat/cat_test_support.h"
#include "client/cat/derive/derive_test_support.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/records_test_support.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using cat_test::TFakeCatEditor;
using derive_test::FieldText;
using derive_test::MakeRecord;

// Must equal the displayed text of the message CatsysLinkAnalyticRecord, since the expected dialog
// is matched against it.
constexpr const char* kLinkQuestion = "Do you wish to link the bib info to the record already in the MARC Editor?";

// Gives the tests a monograph host without an 035, plus temporary user folders and a settings
// scope that last for one test.
class AnalyticRecords : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_.emplace("analytics");
        // A failure here ends SetUp() and skips the test body. TearDown() still runs, and
        // resetting an empty optional does nothing.
        ASSERT_TRUE(folders_->Made());
        scope_.emplace('\\', kFormatMARC21);
        // Leader index 7 is m, the bibliographic level that selects AnalyticA.wfm.
        host_ = MakeRecord("00000nam a2200000 a 4500", "001 ovel123\n003 XYZ\n100 1  \\a Smith, John.\n"
                                                       "245 10 \\a Host title");
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp(), so the settings scope ends while the temporary
        // folders still exist.
        scope_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }
    // Accepts either separator. Without one, npos + 1 wraps to 0 and the whole name comes back.
    static std::string FileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<test::TSettingsScope> scope_;
    TPartialPtr<TMARCRec> host_;
};

TEST_F(AnalyticRecords, TheWorkformFollowsTheHostsLevelAndGetsTheHostItemEntry)
{
    // Nothing passes the fake to the code under test; having it in scope is enough for
    // EnsureEditorWindow() to return it.
    TFakeCatEditor editor;
    TAnalyticRecordCreator::CreateAnalytic(host_.get());
    ASSERT_EQ(editor.workforms.size(), 1u);
    EXPECT_EQ(FileName(editor.workforms[0]), "AnalyticA.wfm");
    ASSERT_NE(editor.record, nullptr);
    EXPECT_EQ(editor.record->GetLeader()[7], 'a');
    // In $7, p is the personal name entry, 1 the first indicator of the 100, and a and m the
    // host's leader at index 6 and 7. $w joins the 003 with the digits of the 001: XYZ and ovel123
    // give (XYZ)123.
    EXPECT_EQ(FieldText(editor.record->FindTag(773, 0)),
              "773 __ \\7 p1am \\w (XYZ)123 \\a Smith, John. \\t Host title");
    EXPECT_EQ(editor.refreshes, 1);

    // SetLeaderChar() counts from 1, so 8 is the character read as GetLeader()[7]. Changing m to s
    // selects the other workform.
    host_->SetLeaderChar(8, 's');
    TAnalyticRecordCreator::CreateAnalytic(host_.get());
    ASSERT_EQ(editor.workforms.size(), 2u);
    EXPECT_EQ(FileName(editor.workforms[1]), "AnalyticB.wfm");
    EXPECT_EQ(editor.record->GetLeader()[7], 'b');
    EXPECT_EQ(editor.record->FindTag(773, 0)->GetSubfield('7', 0), "p1as");
}

TEST_F(AnalyticRecords, A035SourceNeedsTheHosts035)
{
    // With the option off, CanCreateAnalytic() returns true without looking at the 035 fields.
    TCatalogingRegistryInterface().SetUse035ForAnalyticControlNumberTag(true);
    EXPECT_FALSE(TAnalyticRecordCreator::CanCreateAnalytic(host_.get()));
    TFakeCatEditor editor;
    // The expectation has to be in place before the call, because the dialog is answered while
    // CreateAnalytic() runs.
    ui::testing::Responder().ExpectMessage(
        ui::mrOk, ui::TMsgDlgType::mtError,
        "Sorry, the parent bib record does not contain an 035 tag with subfield 'a'.  An analytic record cannot be "
        "created. You can change  your Cataloging Option Analytic Record Control Number Source Tag setting or add an "
        "035 to the parent bib.");
    TAnalyticRecordCreator::CreateAnalytic(host_.get());
    ui::testing::Responder().VerifyAndClear();
    EXPECT_TRUE(editor.workforms.empty());
    // The field exists but its $a is empty after trimming, so the answer stays false.
    host_->AppendTag("035", "  ", "\\a ");
    EXPECT_FALSE(TAnalyticRecordCreator::CanCreateAnalytic(host_.get()));
    host_->AppendTag("035", "  ", "\\a (OCoLC)42");
    EXPECT_TRUE(TAnalyticRecordCreator::CanCreateAnalytic(host_.get()));
}

TEST_F(AnalyticRecords, TheRecordViewsCommandMayLinkTheOpenRecord)
{
    TFakeCatEditor editor;
    // A monograph open: no question, a new analytic.
    editor.Hold(MakeRecord("00000nam a2200000 a 4500", "245 10 \\a Open book"));
    LinkAnalyticRecord(host_.get());
    EXPECT_EQ(editor.workforms.size(), 1u);

    struct TCase {
        ui::TModalResult Answer;
        bool Linked;
        // Counts the workform left from the call above: No opens one more and gives 2, while Yes
        // and Cancel stay at 1.
        size_t Workforms;
    } cases[] = {{ui::mrYes, true, 1}, {ui::mrNo, false, 2}, {ui::mrCancel, false, 1}};
    for (const TCase& c : cases) {
        editor.workforms.resize(1);
        // A fresh record with level a brings up the question, and no 773 from an earlier round can
        // affect the checks.
        editor.Hold(MakeRecord("00000naa a2200000 a 4500", "245 10 \\a Open article"));
        TMARCRec* open = editor.record.get();
        ui::testing::Responder().ExpectMessage(c.Answer, ui::TMsgDlgType::mtConfirmation, kLinkQuestion);
        LinkAnalyticRecord(host_.get());
        ui::testing::Responder().VerifyAndClear();
        EXPECT_EQ(editor.workforms.size(), c.Workforms) << c.Answer;
        if (c.Linked) {
            // Linking must change the open record in place, not put another in the editor.
            ASSERT_EQ(editor.record.get(), open);
            EXPECT_NE(open->FindTag(773, 0), nullptr);
        } else if (c.Workforms == 2) {
            // After No the editor holds the new analytic, so the check goes through editor.record
            // and not the earlier pointer.
            EXPECT_NE(editor.record->FindTag(773, 0), nullptr);
        } else {
            EXPECT_EQ(open->FindTag(773, 0), nullptr);
        }
    }
}

}  // namespace
}  // namespace halvex
