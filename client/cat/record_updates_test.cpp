// The checks and keys of saving and deleting records, and the commands'
// questions, without a server.

#include "client/cat/record_updates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iterator>

#include "client/cat/cat_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using cat_test::TFakeCatalogueServices;
using cat_test::TFakeCatEditor;

// The delimiter is set to a backslash before a test adds fields, so field text can be written as
// printable characters: "\\a Title" in the source is one backslash, the code a, a blank and the
// value. The record has no owner and no fields yet.
TPartialPtr<TMARCRec> Record(const std::string& leader) {
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetSubfieldDelimiter('\\');
    record->SetLeader(leader);
    return record;
}

// The use attribute tells the server which kind of number the term is. Kinds 0, 5 and 6 share
// 12101, while kind 4 is the odd one: it puts "105:" before the number and uses the plain
// attribute 12.
TEST(ModLockTarget, EachKindHasItsTermAndAttribute) {
    struct TCase {
        int Kind;
        std::string Term;
        int Use;  // 0: raises
    } cases[] = {{0, "17", 12101}, {1, "17", 12102}, {2, "17", 12104}, {3, "", 0},
                 {4, "105:17", 12},   {5, "17", 12101}, {6, "17", 12101}, {7, "", 0}};
    for (const TCase& c : cases) {
        std::string term;
        // Starts at a value no case expects, so a call that returned without setting it would fail
        // the comparison.
        int use = -1;
        if (!c.Use) {
            try {
                GetModLockTarget(c.Kind, "17", term, use);
                // Reached only if the call returned instead of raising, which is the failure for
                // kinds 3 and 7.
                ADD_FAILURE() << c.Kind;
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "Cannot modlock record of unsupported type.");
            }
            // After a raise neither output is looked at, so nothing is promised about their
            // values.
            continue;
        }
        GetModLockTarget(c.Kind, "17", term, use);
        EXPECT_EQ(term, c.Term) << c.Kind;
        EXPECT_EQ(use, c.Use) << c.Kind;
    }
}

// The markers may be absent, or an end marker may come first with no start before it, but a start
// must be closed, must not be nested and must not follow an end.
TEST(NonSortingArea, MarkersAreCountedAsCodePoints) {
    // In UTF-8 the control characters U+0088 and U+0089 take two bytes each. Keeping them in
    // variables also ends each hex escape, which would otherwise swallow a following letter from a
    // to f.
    const std::string start = "\xC2\x88", end = "\xC2\x89";
    const std::string diaeresis = "e\xCC\x88";  // U+0308: its 88 is no marker
    struct TCase {
        std::string Text;
        bool Proper;
    } cases[] = {
        {"The title", true},
        {start + "The " + end + "title", true},
        {"The " + end + "title", true},
        {end + "The " + start + "title", false},
        {start + "A " + start + "The " + end + "x", false},
        {start + "The title", false},
        {diaeresis + "t" + end + "title", true},
        {diaeresis + diaeresis, true},
        {start + diaeresis + end, true},
        {end + "x" + end, false},
    };
    // The diaeresis cases tell code points from bytes. Counted by bytes, two letters with a
    // diaeresis would show two 88 bytes, hence two unclosed starts, and the text would be refused;
    // counted by code points there is no marker at all and it passes.
    for (const TCase& c : cases) EXPECT_EQ(IsProperNonSortingText(c.Text), c.Proper) << c.Text;
}

// Gives each test its own user folder and a fake catalogue service, which the commands reach
// through a global setting rather than a parameter.
class CatCommands : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        folders_.emplace("catcmd");
        // A failed assertion leaves SetUp at once and the test body is then not run, so no test
        // writes outside the temporary folder.
        ASSERT_TRUE(folders_->Made());
        dir_ = folders_->Root();
        services_ = std::make_shared<TFakeCatalogueServices>();
        SetCatalogueServices(services_);
    }
    void TearDown() override {
        // The global must be cleared here, or the fake would stay installed after the test that
        // made it.
        SetCatalogueServices(nullptr);
        folders_.reset();
        TUiTest::TearDown();
    }
    // Optional, so that the folders are made after the base class is set up and removed before it
    // is torn down.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::string dir_;
    // Shared with the global setting, so a test can change the answer to validation and read how
    // often it was asked.
    std::shared_ptr<TFakeCatalogueServices> services_;
};

TEST_F(CatCommands, ASixCharacterISSNStopsTheSaveBeforeValidation) {
    // Validation is switched on so that a count of zero below means the ISSN check came first, not
    // that validation was off.
    TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(true);
    TFakeCatEditor editor;
    editor.Hold(Record("00000nas a2200000 a 4500"));
    editor.createMultiple = true;
    editor.startISSN = "123456";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "The start ISSN must have seven characters.");
    SaveRecordToDatabase();
    Responder().VerifyAndClear();
    EXPECT_EQ(services_->validations, 0);
    EXPECT_FALSE(editor.sentToDatabase);

    // Seven characters pass on to validation, which refuses here.
    editor.startISSN = "1234567";
    // The refusal keeps the second save from going further, while the count of one shows that it
    // got past the length check.
    services_->valid = false;
    SaveRecordToDatabase();
    EXPECT_EQ(services_->validations, 1);
    EXPECT_FALSE(editor.sentToDatabase);
}

TEST_F(CatCommands, AnImproperNonSortingAreaStopsTheSaveAndNamesTheSubfield) {
    TFakeCatEditor editor;
    editor.Hold(Record("00000nam a2200000 a 4500"));
    // The end marker stands before the start marker, the order that the non-sorting check refuses.
    // A hex escape takes in every hex digit after it, so the letter following each marker here
    // must not be one; T and t are not.
    editor.record->AppendTag("245", "10", "\\a \xC2\x89The \xC2\x88title");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    SaveRecordToDatabase();
    Responder().VerifyAndClear();
    ASSERT_EQ(Responder().Messages().size(), 1u);
    const std::string text = Responder().Messages()[0].text;
    // A search that may only match at position 0 tests the beginning of the text, so the rest of
    // the message may vary.
    EXPECT_EQ(text.rfind("A non-sorting/filing area is improperly specified.", 0), 0u) << text;
    EXPECT_NE(text.find(" See 245 a"), std::string::npos) << text;
    EXPECT_FALSE(editor.sentToDatabase);
}

// The record has no owner, so neither command finds a connection. Each has to report this in its
// own words and leave the editor's sent flags alone.
TEST_F(CatCommands, WithoutAConnectionNothingIsSentOrDeleted) {
    TFakeCatEditor editor;
    editor.Hold(Record("00000nam a2200000 a 4500"));
    editor.record->AppendTag("245", "10", "\\a Title");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "The record cannot be sent to the database \r\nbecause the connection to the database "
                              "is down.");
    SaveRecordToDatabase();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Deleting the record from the database cannot be performed \r\nbecause the connection "
                              "to the database is down.");
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_FALSE(editor.sentToDatabase);
    EXPECT_FALSE(editor.deleteSent);
    // Nothing was sent, so nothing was dumped either.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/data/Catalog/MARCDump.rec"));
}

TEST_F(CatCommands, TheDeleteQuestionFitsTheRecordAndOnlyYesGoesOn) {
    // A connection that was never opened: the questions come before the send.
    TConnectionHandler handler;
    TConnectionSettings entry;
    entry.Name = "nowhere";
    entry.Address = "127.0.0.1";
    entry.Port = 1;
    TConnection* connection = handler.AddConnection(entry, false);
    TFakeCatEditor editor;
    editor.Hold(Record("00000ny  a2200000 a 4500"));
    // The commands take the connection from the record's owner. With an owner set they get past
    // the "connection is down" message and reach the question.
    editor.record->SetOwner(connection);
    const std::string holdings =
        "All associated check-in, claim, reminder, and routing information will be deleted.  Do you wish to "
        "continue?";
    // Both ways of declining must end the same: nothing sent and the update action still 0, so
    // that a later save does not go out as a delete.
    for (ui::TModalResult answer : {ui::mrNo, ui::mrCancel}) {
        Responder().ExpectMessage(answer, ui::TMsgDlgType::mtConfirmation, holdings);
        DeleteRecordFromDatabase();
        Responder().VerifyAndClear();
        EXPECT_FALSE(editor.deleteSent);
        EXPECT_EQ(editor.record->GetUpdateAction(), 0);
    }
    // Yes: sent, and the closed connection refuses it; the flag goes back.
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation, holdings);
    // Two messages are expected from one command, first the question and then the error from the
    // failed send.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_FALSE(editor.deleteSent);
    EXPECT_EQ(editor.record->GetUpdateAction(), 0);

    // Without the warnings nothing is asked.
    TCatalogingRegistryInterface().SetShowDeleteWarnings(false);
    // Only the error is expected now. A confirmation would be an extra message, so this also shows
    // that the delete still goes on to the send without being asked.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    // Detaches the record from the connection before the local objects are destroyed.
    editor.record->SetOwner(nullptr);
}

// With no 999 field one is added; with several, only the last is changed. Occurrences count from
// 0.
TEST_F(CatCommands, MarkLoadOptionsSetsTheFlagOfTheLastField) {
    auto record = Record("00000nam a2200000 a 4500");
    MarkLoadOptions(*record);
    ASSERT_NE(record->FindTag(999, 0), nullptr);
    EXPECT_EQ(record->FindTag(999, 0)->GetData(), "\\a LOADOPT \\f 1");
    // This second 999 has no $f, so the next call has to add one to it rather than overwrite a
    // value.
    record->AppendTag("999", "  ", "\\a LOADOPT \\x 2");
    MarkLoadOptions(*record);
    EXPECT_EQ(record->FindTag(999, 0)->GetData(), "\\a LOADOPT \\f 1");
    EXPECT_EQ(record->FindTag(999, 1)->GetSubfield('f', 0), "1");
    // Marking a record that already has a 999 must not append another, or repeated saves would
    // pile them up.
    EXPECT_EQ(record->FindTag(999, 2), nullptr);
}

TEST_F(CatCommands, ADumpThatCannotBeWrittenOnlyWarns) {
    std::filesystem::create_directories(dir_ + "/data");
    // A plain file takes the name of the dump's folder, so the folder cannot be made. The unnamed
    // stream closes at the end of the statement, so the file is on disk before the dump is tried.
    std::ofstream(dir_ + "/data/Catalog") << "a file where the folder should be";
    auto record = Record("00000nam a2200000 a 4500");
    record->AppendTag("245", "10", "\\a Title");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "Could not write to ../Catalog/MARCDump.rec back-up file. Check to make sure file is not "
                              "set to be read-only and that you have sufficient file space available.");
    WriteMARCDump(*record, kMARCDumpFile);
    Responder().VerifyAndClear();
    // Outside the data folder nothing is written.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "");
    // From the data folder this path would lead to escape.rec in the folder above, which is where
    // the check below looks.
    WriteMARCDump(*record, "../escape.rec");
    Responder().VerifyAndClear();
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/escape.rec"));
}

TEST_F(CatCommands, APatronsDumpHoldsNoSecretAndLeavesTheRecordAsItWas) {
    auto record = Record("00000nP  a2200000   4500");
    // The dump must keep $a but leave out $b and $c, so each subfield has a value that can be
    // searched for in the file.
    record->AppendTag("015", "  ", "\\a 21234000012345 \\b plainpin \\c token-1");
    record->AppendTag("100", "1 ", "\\a Reader, Rita");
    WriteMARCDump(*record, kMARCDumpFile);
    // Binary, so that the bytes of the dump are read as they were written.
    std::ifstream in(dir_ + "/data/Catalog/MARCDump.rec", std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string dumped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(dumped.find("Reader, Rita"), std::string::npos);
    EXPECT_NE(dumped.find("21234000012345"), std::string::npos);
    EXPECT_EQ(dumped.find("plainpin"), std::string::npos);
    EXPECT_EQ(dumped.find("token-1"), std::string::npos);
    // The editor's own record keeps them.
    EXPECT_EQ(record->FindTag(15, 0)->GetSubfield('b', 0), "plainpin");
}

TEST_F(CatCommands, AKeyWithoutAUseAttributeOpensNothing) {
    // An unknown type gives 0 instead of raising. For the two known types here the attribute is
    // 12000 plus the type, so "104" becomes 12104.
    EXPECT_EQ(UseAttributeOfType("999"), 0);
    EXPECT_EQ(UseAttributeOfType("104"), 12104);
    EXPECT_EQ(UseAttributeOfType("128"), 12128);
    TFakeCatEditor editor;
    // Called with no connection, this must leave the editor's list of reopened records empty.
    OpenRecordByKey(nullptr, "17 101", true);
    EXPECT_TRUE(editor.reopened.empty());
}

}  // namespace
}  // namespace halvex
