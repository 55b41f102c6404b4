// The rule file a record is checked against, and runs of the validator:
// scripted stand-ins for each way a run can end, and the shipped
// halvex-validate on a good and a bad record.

#include "client/cat/editor/record_validation.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/cat/editor/editor_test_support.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

// Builds a record that has a leader and no fields, which keeps the cases of the rule table apart
// by leader and context alone.
TPartialPtr<TMARCRec> RecordWithLeader(const std::string& leader) {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(leader);
    return record;
}

TEST(RuleFileChoice, GeneralAndSpecificTables) {
    struct TCase {
        const char* Leader;
        bool Specific;
        std::vector<std::string> Existing;
        const char* Expected;
    } cases[] = {
        {"00000nam a2200000 a 4500", false, {}, "OVELBIB.VAL"},
        {"00000nz  a2200000n  4500", false, {}, "OVELAUT.VAL"},
        {"00000nx  a2200000n  4500", false, {}, "OVELHOL.VAL"},
        // The specific choice: by encoding level when its file exists,
        // else by type of record and bibliographic level.
        {"00000nam a22000007a 4500", true, {"OVELENCODELVL7.VAL"}, "OVELENCODELVL7.VAL"},
        {"00000nam a22000007a 4500", true, {}, "OVELBIMO.VAL"},
        {"00000n m a2200000 a 4500", true, {}, "OVELBIMO.VAL"},
        {"00000nas a2200000 a 4500", true, {}, "OVELBISE.VAL"},
        {"00000nai a2200000 a 4500", true, {}, "OVELBIB.VAL"},
        {"00000npc a2200000 a 4500", true, {}, "OVELBIMM.VAL"},
        {"00000njm a2200000 a 4500", true, {}, "OVELBIMU.VAL"},
        {"00000nem a2200000 a 4500", true, {}, "OVELBIMA.VAL"},
        {"00000ngm a2200000 a 4500", true, {}, "OVELBIVM.VAL"},
        {"00000nmm a2200000 a 4500", true, {}, "OVELBICO.VAL"},
        {"00000nz  a2200000n  4500", true, {}, "OVELAUT.VAL"},
    };
    for (const TCase& c : cases) {
        TRuleFileContext context;
        context.UseSpecificRuleFiles = c.Specific;
        const std::vector<std::string> existing = c.Existing;
        // Answers from the case's own list instead of the rule folder, so the expected names do
        // not depend on which rule files are installed. The list is captured by value, so the
        // function stays usable on its own.
        context.RuleFileExists = [existing](const std::string& name) {
            return std::find(existing.begin(), existing.end(), name) != existing.end();
        };
        EXPECT_EQ(TValidationFileSelector::GetRuleFileName(*RecordWithLeader(c.Leader), context), c.Expected)
            << c.Leader << (c.Specific ? " specific" : "");
    }
    // Registration-office authority files and the consortium's patron file.
    TRuleFileContext office;
    // UseSpecificRuleFiles stays false and RuleFileExists empty here: the office flag and the
    // record's fields are enough to pick these names.
    office.RegistrationOffice = true;
    auto publisher = RecordWithLeader("00000nz  a2200000n  4500");
    publisher->AppendTag("165", "  ", std::string(1, publisher->GetSubfieldDelimiter()) + "a Printer");
    EXPECT_EQ(TValidationFileSelector::GetRuleFileName(*publisher, office), "OVELAUTZUNPRINTER.VAL");
    // The 165 field is still in the record, so this also fixes the precedence: with both present,
    // 160 decides.
    publisher->AppendTag("160", "  ", std::string(1, publisher->GetSubfieldDelimiter()) + "a Publisher");
    EXPECT_EQ(TValidationFileSelector::GetRuleFileName(*publisher, office), "OVELAUTZUNPUB.VAL");
}

TEST(RuleFileChoice, RuleFilesResolveWithoutRegardToCase) {
    const std::string exact = FindRuleFile("OVELBIB.VAL");
    // Without this stop, a missing rule folder would make both lookups empty and the comparison
    // below would pass for nothing.
    ASSERT_FALSE(exact.empty());
    EXPECT_EQ(FindRuleFile("ovelbib.val"), exact);
    // Joined to the rule folder as a path, this name would lead back to the existing file; the
    // empty answer shows that a name with a folder part is not followed.
    EXPECT_EQ(FindRuleFile("../validate/OVELBIB.VAL"), "");
    EXPECT_EQ(FindRuleFile("NOSUCHFILE.VAL"), "");
}

class RecordValidationTest : public EditorTest {
protected:
    // A test stopped by an ASSERT leaves the one window behind, and the next test would get it
    // from Instance. The progress function is put back because the tests install lambdas that
    // refer to their own local counters, which are gone by now.
    void TearDown() override {
        if (TMARCValidationInterface* window = TMARCValidationInterface::GetInstance()) ui::TComponent::Free(window);
        SetValidationProgress(nullptr);
        EditorTest::TearDown();
    }
    // A validator script in the test's folder, made the setting.
    std::string Script(const std::string& body) {
        const std::string path = Dir() + "/validator.sh";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is made executable and run. Each call overwrites the same path,
        // which lets a loop change the validator's behaviour from case to case.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        TCatalogingRegistryInterface().SetTessumLocation(path);
        return path;
    }
    std::vector<std::string> MemoLines(TMARCValidationInterface& window) {
        std::vector<std::string> lines;
        for (int i = 0; i < window.ErrorMemo->GetLines().GetCount(); ++i)
            lines.push_back(window.ErrorMemo->GetLines().Get(i));
        return lines;
    }
};

TEST_F(RecordValidationTest, EachWayARunEnds) {
    const std::string capture = Dir() + "/seen.rec";
    struct TCase {
        std::string Body;
        bool Valid;
        std::vector<std::string> Lines;  // empty: a failure text
    } cases[] = {
        {"cp \"$1\" '" + capture + "'; printf 'No errors\\n' > \"$3\"", true, {"No Errors"}},
        {"printf '245: Indicator 1 must be 0 or 1\\n500: Subfield _z is not allowed.\\n' > \"$3\"", false,
         {"245: Indicator 1 must be 0 or 1", "500: Subfield _z is not allowed."}},
        {": > \"$3\"", false, {}},
        {"printf 'No errors here\\n' > \"$3\"", false, {"No errors here"}},
    };
    // The scripts get the record as $1, the rules as $2 and the result path as $3. Only the whole
    // line "No errors" passes: "No errors here" fails, and so does a result file that exists but
    // is empty.
    for (const TCase& c : cases) {
        Script(c.Body);
        TMARCValidationInterface* window = TMARCValidationInterface::Instance(nullptr);
        auto record = MakeBook("Secret title");
        EXPECT_EQ(window->ValidateRecord(*record), c.Valid) << c.Body;
        // Whole lists are compared, so the empty result file must leave a memo with no lines.
        EXPECT_EQ(MemoLines(*window), c.Lines) << c.Body;
        EXPECT_EQ(window->GetVisible(), !c.Valid) << c.Body;
        EXPECT_EQ(window->ValidationFileLabel->GetCaption(), "OVELBIB.VAL");
        // Freed in each round so that the next one starts with a new, hidden window; the check
        // after it shows that the instance pointer is cleared too.
        ui::TComponent::Free(window);
        EXPECT_EQ(TMARCValidationInterface::GetInstance(), nullptr);
    }
    // The validator saw a placeholder in every data subfield, never the
    // record's own text.
    std::ifstream in(capture, std::ios::binary);
    std::ostringstream seen;
    seen << in.rdbuf();
    // This check gives the next one its worth: a capture that is missing or empty would also lack
    // the title.
    EXPECT_NE(seen.str().find("DUMMY DATA"), std::string::npos);
    EXPECT_EQ(seen.str().find("Secret title"), std::string::npos);
    EXPECT_NE(seen.str().find("950101s1995"), std::string::npos);  // control fields keep theirs
}

TEST_F(RecordValidationTest, NoResultAKillAndACrashFailTheValidation) {
    struct TCase {
        std::string Body;
        std::string Text;
    } cases[] = {
        {"exit 0", "Failed to create the validation result file."},
        {"exec sleep 30", "did not finish in time"},
        {"kill -SEGV $$", "ended abnormally"},
    };
    // A clean exit code without a result file is still a failure. The sleep is started with exec
    // so that the process killed at the limit is the sleep itself and no child outlives it; the
    // last script sends the signal to its own shell.
    for (const TCase& c : cases) {
        Script(c.Body);
        TMARCValidationInterface* window = TMARCValidationInterface::Instance(nullptr);
        // The limit belongs to the window, and each round makes a new one that starts at 60
        // seconds, so it is set again every time.
        window->SetTimeLimit(500);
        int boxes = 0;
        // Only the calls with true are counted, so one run that shows and then closes its box
        // gives 1.
        SetValidationProgress([&](bool running) { boxes += running ? 1 : 0; });
        auto record = MakeBook();
        EXPECT_FALSE(window->ValidateRecord(*record)) << c.Body;
        const std::string text = window->ErrorMemo->GetText();
        EXPECT_NE(text.find("An attempt to run the validation executable as follows:"), std::string::npos) << text;
        EXPECT_NE(text.find(c.Text), std::string::npos) << text;
        EXPECT_TRUE(window->GetVisible());
        EXPECT_EQ(boxes, 1);
        ui::TComponent::Free(window);
    }
}

TEST_F(RecordValidationTest, ASettingThatNamesNoProgramFallsBackToTheShippedOne) {
    TCatalogingRegistryInterface().SetTessumLocation(Dir() + "/none");
    TMARCValidationInterface* window = TMARCValidationInterface::Instance(nullptr);
    const std::string shipped = FindShippedValidator();
    // An empty path here would let the last comparison succeed with no validator found at all.
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(std::filesystem::path(shipped).filename(), "halvex-validate");
    EXPECT_EQ(window->LocateValidator(), shipped);
}

TEST_F(RecordValidationTest, TheShippedValidatorOnAGoodAndABadRecord) {
    TCatalogingRegistryInterface().SetTessumLocation(HALVEX_VALIDATOR_EXE);
    auto good = MakeBook();
    EXPECT_TRUE(TMARCValidationInterface::Validate(*good));
    // The window may be released through the event queue, so pending events are handled before
    // asking whether it is gone.
    ui::testing::ProcessEvents();
    EXPECT_EQ(TMARCValidationInterface::GetInstance(), nullptr);  // released unseen

    auto bad = MakeBook();
    bad->AppendTag("100", "10", std::string(1, bad->GetSubfieldDelimiter()) + "a Author");
    // First indicator 3 breaks the rule for 245, and the 100 above breaks its own with second
    // indicator 0. The findings are expected with 245 first, since the 100 was appended behind it.
    bad->FindTag(245, 0)->SetIndicators("30");
    EXPECT_FALSE(TMARCValidationInterface::Validate(*bad));
    TMARCValidationInterface* window = TMARCValidationInterface::GetInstance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVisible());
    EXPECT_EQ(MemoLines(*window), (std::vector<std::string>{"245: Indicator 1 must be 0 or 1 but it's \"3\"",
                                                            "100: Indicator 2 must be blank but it's \"0\""}));
    window->OKButton->Click();
    ui::testing::ProcessEvents();
    EXPECT_EQ(TMARCValidationInterface::GetInstance(), nullptr);
}

// An import starts the next record's validator while the record before is
// at the server: the run is taken only by a record that gives the validator
// the same input, and never shows anything before its record's turn.
TEST_F(RecordValidationTest, ARunStartedAheadCountsOnlyForTheRecordItWasStartedOn) {
    const std::string runs = Dir() + "/runs";
    // Each start leaves one line in the runs file, then exec hands the three arguments unchanged
    // to the shipped validator, whose findings and exit status become the script's.
    Script("echo run >> '" + runs + "'; exec '" + std::string(HALVEX_VALIDATOR_EXE) + "' \"$@\"");
    const auto runCount = [&] {
        std::ifstream in(runs);
        int count = 0;
        for (std::string line; std::getline(in, line);) ++count;
        return count;
    };
    auto good = MakeBook();
    auto bad = MakeBook();
    bad->FindTag(245, 0)->SetIndicators("30");
    const std::vector<std::string> badLines = {"245: Indicator 1 must be 0 or 1 but it's \"3\""};
    TMARCValidationInterface* window = TMARCValidationInterface::Instance(nullptr);
    int boxes = 0;
    SetValidationProgress([&](bool running) { boxes += running ? 1 : 0; });

    window->ValidateAhead(*bad);
    ui::testing::ProcessEvents();
    EXPECT_FALSE(window->GetVisible());
    EXPECT_EQ(boxes, 0);
    // The findings come from the run started ahead: the count of runs stays at 1, yet the progress
    // box is shown once, now that the record's turn has come.
    EXPECT_FALSE(window->ValidateRecord(*bad));
    EXPECT_EQ(MemoLines(*window), badLines);
    EXPECT_EQ(runCount(), 1);
    EXPECT_EQ(boxes, 1);
    // The same window serves the whole test, so it is hidden here to let the later visibility
    // check speak for the passing record alone.
    window->Hide();

    // Started on one record, another comes: its own findings.
    window->ValidateAhead(*bad);
    EXPECT_TRUE(window->ValidateRecord(*good));
    EXPECT_EQ(MemoLines(*window), std::vector<std::string>{"No Errors"});
    EXPECT_FALSE(window->GetVisible());
    window->ValidateAhead(*good);
    // The record object is the same but its validator input is not, so the run started ahead,
    // which would have passed, must not be used.
    good->FindTag(245, 0)->SetIndicators("30");  // changed after the start
    EXPECT_FALSE(window->ValidateRecord(*good));
    EXPECT_EQ(MemoLines(*window), badLines);
    window->Hide();

    // Dropped, or passed over by a second start: run again.
    auto other = MakeBook();
    window->ValidateAhead(*bad);
    window->DropAhead();
    // Counted relative to this point, because a run that was dropped may or may not have reached
    // its echo.
    const int before = runCount();
    EXPECT_TRUE(window->ValidateRecord(*other));
    EXPECT_EQ(runCount(), before + 1);
    window->ValidateAhead(*bad);
    window->ValidateAhead(*other);
    EXPECT_TRUE(window->ValidateRecord(*other));
    // Five ValidateRecord calls, five boxes; the six ValidateAhead calls added none.
    EXPECT_EQ(boxes, 5);
}

}  // namespace
}  // namespace halvex::editor_test
