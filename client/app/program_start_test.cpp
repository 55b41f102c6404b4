#include "client/app/program_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/app/program_services.h"
#include "client/circ/circ_modules.h"
#include "client/data_modules.h"
#include "client/main/main_form.h"
#include "client/splash_screen.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

constexpr unsigned kCloseMainWindow = ui::WM_USER + 77;

// Closes the main window from the message loop: the scripted exit of a run.
class TCloser : public ui::TForm {
public:
    explicit TCloser(ui::TComponent* owner) : TForm(owner) { SetName("Closer"); }
    void MessageHandler(ui::TMessage& message) override {
        if (message.Msg == kCloseMainWindow) {
            if (HalvexMainForm) HalvexMainForm->Close();
            return;
        }
        TForm::MessageHandler(message);
    }
};

// What a run looked like from the inside.
struct TRunRecord {
    std::vector<std::string> created;
    std::vector<bool> createdAsDataModule;
    bool splashShownDuringCreation = true;
    std::string helpFileBeforeMainWindow;
    std::string title;
    bool splashGoneBeforeLoop = false;
    bool mainFormIsApplicationsMain = false;
    bool everyGlobalSetAndOwned = false;
    std::string circYes, legacyNoConnection, newMessagesBooked, oldMessagesCardView;
    std::string keywordGeneral, controlBibId, browseAuthor, operatorAndNot;
    int exitCode = -1;
};

class ProgramStartTest : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // A language table, so that the main window starts translated.
        language.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n"
                      "CircModule\tCircObjNo\tCaption\t1\tNo\n"
                      "SearchTypesDataModule\tSearchAttributesBrowse1003\tCaption\t1\tAuteur\n");
    }

    static std::vector<std::string> GlobalsSet() {
        std::vector<std::string> missing;
        const std::pair<const char*, ui::TComponent*> globals[] = {
            {"OldMessagesModule", OldMessagesModule},
            {"DiagnosticMessageModule", DiagnosticMessageModule},
            {"HalvexMainForm", HalvexMainForm},
            {"CircModule", CircModule},
            {"SearchTypesDataModule", SearchTypesDataModule},
            {"NewMessages", NewMessages},
            {"QelShipmentStrings", QelShipmentStrings},
        };
        for (auto& [name, object] : globals)
            if (!object) missing.push_back(name);
        return missing;
    }

    TRunRecord Run(std::vector<std::string> arguments) {
        TRunRecord record;
        TStartHooks hooks;
        hooks.OnCreated = [&record](ui::TComponent* object) {
            record.created.push_back(object->ClassName());
            record.createdAsDataModule.push_back(dynamic_cast<ui::TDataModule*>(object) != nullptr);
            if (record.created.size() == 2) record.helpFileBeforeMainWindow = ui::Application().GetHelpFile();
            if (record.created.size() > 1 && !(SplashScreen && SplashScreen->GetVisible()))
                record.splashShownDuringCreation = false;
        };
        hooks.OnBeforeRun = [&record] {
            record.title = ui::Application().GetTitle();
            bool splashForm = false;
            for (ui::TForm* form : ui::Application().Forms())
                if (form->ClassName() == "TSplashScreen") splashForm = true;
            record.splashGoneBeforeLoop = SplashScreen == nullptr && !splashForm;
            record.mainFormIsApplicationsMain = HalvexMainForm && ui::Application().GetMainForm() == HalvexMainForm;
            record.everyGlobalSetAndOwned = GlobalsSet().empty();
            record.circYes = GetDataModuleMessage(CircModule, "CircObjYes");
            record.legacyNoConnection = GetUnitMessage("THalvexMainForm", "NoConnection");
            record.newMessagesBooked = GetDataModuleMessage(NewMessages, "ItemIsBookedStatus");
            record.oldMessagesCardView = GetDataModuleMessage(OldMessagesModule, "CardViewNonCirculating");
            record.keywordGeneral = GetSearchAttributeCaption("1016", 1);
            record.controlBibId = GetSearchAttributeCaption("12101", 2);
            record.browseAuthor = GetSearchAttributeCaption("1003", 0);
            record.operatorAndNot = GetDataModuleMessage(SearchTypesDataModule, "SearchOperatorAndNot");
            auto* closer = ui::Create<TCloser>(&ui::Application());
            closer->PostMessage(kCloseMainWindow);
        };
        std::vector<char*> argv;
        std::string program = "halvex";
        argv.push_back(program.data());
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The main window's first message opens the server choice.
        Responder().ExpectForm("TServerChoiceForm", ui::mrCancel);
        record.exitCode = RunProgram(int(argv.size()) - 1, argv.data(), hooks);
        return record;
    }

    testing_support::TLanguageFixture language;
};

TEST_F(ProgramStartTest, MakesTheObjectsOfTheRunInOrderThenRunsTheLoop) {
    TRunRecord run = Run({});
    const std::vector<std::string> expected = {
        "TSplashScreen",
        "TOldMessagesModule", "TDiagnosticMessageModule", "THalvexMainForm", "TAcqModule", "TGeneralDataModule",
        "TCircModule", "TOPACModule", "TSearchTypesDataModule", "TNewMessages", "TMARCLanguageNamesModule",
        "TMARCLeaderFieldNamesModule", "TRecordIdTypeModule", "TMARC21CountriesModule", "TCircPrintStringsModule",
        "TSerialsValueStrings", "TImageModule", "TFormOfItemStringModule", "TFRBRImageModule", "TAcqzImageModule",
        "TEDIStringModule", "TASRModule", "TCatModule", "TQuestions", "TAcqSearchStrings", "TFRBRFieldNamesModule",
        "TQelCircularStrings", "TDunqZunRemindersModule", "TFinesModule", "TPSEModule", "TDuplicateTestsModule",
        "TFrequencyTranslatorModule", "TItemStringsModule", "TQelShippingPrintStringsModule", "TQelShipmentStrings",
    };
    EXPECT_EQ(run.created, expected);
    ASSERT_EQ(run.createdAsDataModule.size(), expected.size());
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(run.createdAsDataModule[i], expected[i] != "THalvexMainForm") << expected[i];
    EXPECT_TRUE(run.splashShownDuringCreation);
    EXPECT_EQ(run.helpFileBeforeMainWindow, "Help\\HALVEX.HLP");
    EXPECT_EQ(run.title, "Halvex 16.1");
    EXPECT_TRUE(run.splashGoneBeforeLoop);
    EXPECT_TRUE(run.mainFormIsApplicationsMain);
    EXPECT_TRUE(run.everyGlobalSetAndOwned);
    EXPECT_EQ(run.exitCode, 0);

    // Program end: the application freed them and the references are clear.
    EXPECT_EQ(HalvexMainForm, nullptr);
    EXPECT_EQ(GeneralDataModule, nullptr);
    EXPECT_TRUE(ui::Application().DataModules().empty());
}

TEST_F(ProgramStartTest, ModulesCarryTheirTextsForBothKindsOfLookup) {
    TRunRecord run = Run({});
    EXPECT_EQ(run.circYes, "Yes");
    EXPECT_EQ(run.legacyNoConnection, "No Connection");
    EXPECT_EQ(run.newMessagesBooked, "Booked");
    EXPECT_EQ(run.oldMessagesCardView, "Non-circulating");
    // The search lists' captions come from the search-types module, the
    // language table first.
    EXPECT_EQ(run.keywordGeneral, "General");
    EXPECT_EQ(run.controlBibId, "Bib ID");
    EXPECT_EQ(run.browseAuthor, "Auteur");
    EXPECT_EQ(run.operatorAndNot, "and not");
    // Once the run is over the legacy lookup has no module: its name shows.
    EXPECT_EQ(GetUnitMessage("THalvexMainForm", "NoConnection"), "THalvexMainFormNoConnection");
}

TEST(ProgramStartLeakCheck, OnlyAnExactFirstDashMSwitchesTheReportOn) {
    const struct {
        std::vector<std::string> arguments;
        bool requested;
    } cases[] = {
        {{"-M"}, true},
        {{"-M", "-D", "trace.log"}, true},
        {{"-m"}, false},
        {{"-D", "trace.log", "-M"}, false},
        {{"-C", "-M"}, false},
        {{"-MD"}, false},
        {{"/M"}, false},
        {{}, false},
    };
    const std::string message = LeakCheckMessage(IsSanitizerBuild());
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        std::string program = "halvex";
        std::vector<char*> argv{program.data()};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int argc = int(argv.size()) - 1;
        std::string line = c.arguments.empty() ? std::string("(none)") : c.arguments[0];
        EXPECT_EQ(IsLeakCheckRequested(argc, argv.data()), c.requested) << line;

        // A run without a main window ends after the title: only the report shows.
        TStartHooks hooks;
        hooks.ShowMainForm = false;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(argc, argv.data(), hooks), 0);
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find(message) != std::string::npos, c.requested) << line << ": " << printed;
    }
}

}  // namespace
}  // namespace halvex
