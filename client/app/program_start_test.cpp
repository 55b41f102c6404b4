#include "client/app/program_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/app/program_services.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/circ/circ_modules.h"
#include "client/shell/data_modules.h"
#include "client/main/main_form.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/shell/splash_screen.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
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
    // The class of a title's first item as an OPAC record builds it.
    std::string titleItemClass;
    // The top of a new "Item Information" window and the bottom of the
    // main window's strip.
    int itemWindowTop = -1, stripBottom = -1;
    // Of the main menu as the loop starts: shown entries without a caption,
    // letters marked twice in the circulation menu or one of its submenus
    // ("&Circulation: r"), and the entries that are on.
    std::vector<std::string> blankEntries, hotkeyClashes;
    std::vector<std::string> enabledEntries;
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

    // A title with one item, as the server sends it: the item count (4, 85)
    // and the item (4, 82).
    static std::string TitleItemClass() {
        auto title = MakePartial<TXarOvelOPACRecord>();
        title->GetRoot()->AddElement(test::Element(4, 85, 1, 1));
        auto item = test::Element(4, 82, 1);
        item->AddElement(test::Element(4, 1, 1, 0));
        title->GetRoot()->AddElement(std::move(item));
        TXarOvelItemRecord* built = title->GetItem(1);
        if (!built) return "none";
        return dynamic_cast<TItemRecord*>(built) ? "TItemRecord" : "plain";
    }

    // The letter a caption marks ("E&xit": x); 0 when none.
    static char HotkeyOf(const std::string& caption) {
        for (size_t i = 0; i + 1 < caption.size(); ++i)
            if (caption[i] == '&') {
                if (caption[i + 1] != '&') return caption[i + 1];
                ++i;
            }
        return 0;
    }

    static void WalkMenu(ui::TMenuItem* menu, TRunRecord& record) {
        std::map<char, int> marked;
        for (int i = 0; i < menu->GetCount(); ++i) {
            ui::TMenuItem* item = menu->GetItem(i);
            if (!item->GetVisible() || item->GetCaption() == "-") continue;
            if (item->GetCaption().empty()) record.blankEntries.push_back(menu->GetCaption() + " > " + item->GetName());
            // The letters of the desk's menu (the other menus keep their
            // captions as they were designed).
            const bool desk =
                menu == HalvexMainForm->CirculationMenu || menu->GetParent() == HalvexMainForm->CirculationMenu;
            if (const char letter = desk ? HotkeyOf(item->GetCaption()) : 0)
                if (++marked[char(std::tolower(static_cast<unsigned char>(letter)))] == 2)
                    record.hotkeyClashes.push_back(menu->GetCaption() + ": " +
                                                   char(std::tolower(static_cast<unsigned char>(letter))));
            if (item->GetEnabled() && !item->GetName().empty()) record.enabledEntries.push_back(item->GetName());
            if (item->GetCount() > 0) WalkMenu(item, record);
        }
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
            record.titleItemClass = TitleItemClass();
            WalkMenu(HalvexMainForm->MainMenu->GetItems(), record);
            auto* item = ui::Create<TItemInformationForm>(&ui::Application());
            record.itemWindowTop = item->GetTop();
            record.stripBottom = HalvexMainForm->GetTop() + HalvexMainForm->GetHeight();
            ui::TComponent::Free(item);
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
    std::vector<std::string> modulesLeft;
    for (ui::TDataModule* module : ui::Application().DataModules()) modulesLeft.push_back(module->ClassName());
    EXPECT_EQ(modulesLeft, std::vector<std::string>());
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
    // The item lists of titles find their rows only among the item module's
    // records.
    EXPECT_EQ(run.titleItemClass, "TItemRecord");
}

TEST_F(ProgramStartTest, EveryMenuEntryHasACaptionAndTheDesksMenuItsOwnLetters) {
    TRunRecord run = Run({});
    EXPECT_EQ(run.blankEntries, std::vector<std::string>());
    EXPECT_EQ(run.hotkeyClashes, std::vector<std::string>());
    const auto on = [&run](const std::string& name) {
        return std::find(run.enabledEntries.begin(), run.enabledEntries.end(), name) != run.enabledEntries.end();
    };
    // Windows not built yet: their entries are off, not silent. Without a
    // record the copy commands are off too.
    for (const char* name : {"SaveAsFRBRRecordMenuItem", "SaveAsCombinedMenuItem", "SaveCopyToDatabaseMenuItem"})
        EXPECT_FALSE(on(name)) << name;
    // The ones that open what is there stay on.
    for (const char* name : {"EditWorkformMenuItem", "EditLocalRecordMenuItem", "EditItemRecordsMenuItem",
                             "LoadOptionsMenuItem", "ImportRecordsMenuItem"})
        EXPECT_TRUE(on(name)) << name;
    // The item window opens under the main window's menus, not over them.
    EXPECT_GT(run.stripBottom, 0);
    EXPECT_GE(run.itemWindowTop, run.stripBottom);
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
