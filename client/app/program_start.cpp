/*
 * Runs the program from its arguments to its exit code. RunProgram stores the arguments, sets the
 * title, installs the services, shows the splash screen, makes the long-lived objects and enters
 * the message loop. Make stores each data module in its global pointer and reports it to the
 * caller's hook. EndProgram undoes this after a normal end and after a caught exception alike, so
 * a step that registers something pointing into a module needs its counterpart there.
 */
#include "client/app/program_start.h"

#include "client/app/module_commands.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/app/program_services.h"
#include "client/app/questions_module.h"
#include "client/cat/cat_modules.h"
#include "client/circ/circ_modules.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/main/command_line.h"
#include "client/main/main_form.h"
#include "client/opac/narrowing/filter_lists.h"
#include "client/opac/opac_module.h"
#include "client/output/pse_module.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/regoffice/dunqzun_reminders_module.h"
#include "client/shell/splash_screen.h"
#include "platform/ui/forms.h"
#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {

bool IsLeakCheckRequested(int argc, char** argv) {
    // Tested from left to right: a missing or null first argument stops here, before std::string
    // is built from it, which is undefined for a null pointer.
    return argc > 1 && argv[1] != nullptr && std::string(argv[1]) == "-M";
}

// Settled at compile time: GCC defines this macro when AddressSanitizer is on, and LeakSanitizer
// comes with it.
bool IsSanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

// Takes the kind of build as a parameter, so either text can be had in any build.
std::string LeakCheckMessage(bool sanitizerBuild) {
    if (sanitizerBuild)
        return "Halvex: memory leak report (-M): LeakSanitizer is already on in this build and reports leaks "
               "when the program ends.";
    return "Halvex: memory leak report (-M): no leak checker is available in this build (build with "
           "HALVEX_SANITIZE=ON to get LeakSanitizer's report).";
}

namespace {

// The global is set before the hook runs, so a hook can already reach the new object through it.
// The application is the owner, which is why FreeComponents can free these objects at the end.
template <class T>
void Make(T*& global, const TStartHooks& hooks) {
    global = ui::Create<T>(&ui::Application());
    // Calling an empty std::function throws, hence the test.
    if (hooks.OnCreated) hooks.OnCreated(global);
}

// Step 7: the objects of the whole run, in exactly this order.
void CreateStartObjects(const TStartHooks& hooks) {
    ui::TApplication& app = ui::Application();
    Make(OldMessagesModule, hooks);
    // The lookup holds a pointer into the module from here on; EndProgram clears it before the
    // module is freed.
    SetOldMessagesModule(&OldMessagesModule->GetMessageTable());
    Make(DiagnosticMessageModule, hooks);
    // The first window made here, so the application's main window.
    HalvexMainForm = app.CreateForm<THalvexMainForm>();
    app.SetMainForm(HalvexMainForm);
    if (hooks.OnCreated) hooks.OnCreated(HalvexMainForm);
    Make(AcqModule, hooks);
    Make(GeneralDataModule, hooks);
    Make(CircModule, hooks);
    Make(OPACModule, hooks);
    Make(SearchTypesDataModule, hooks);
    SetSearchTypesModule(&SearchTypesDataModule->GetMessageTable());
    Make(NewMessages, hooks);
    Make(MARCLanguageNamesModule, hooks);
    Make(MARCLeaderFieldNamesModule, hooks);
    Make(RecordIdTypeModule, hooks);
    Make(MARC21CountriesModule, hooks);
    Make(CircPrintStringsModule, hooks);
    Make(SerialsValueStrings, hooks);
    Make(ImageModule, hooks);
    Make(FormOfItemStringModule, hooks);
    Make(FRBRImageModule, hooks);
    Make(AcqzImageModule, hooks);
    Make(EDIStringModule, hooks);
    Make(ASRModule, hooks);
    Make(CatModule, hooks);
    Make(Questions, hooks);
    Make(AcqSearchStrings, hooks);
    Make(FRBRFieldNamesModule, hooks);
    Make(QelCircularStrings, hooks);
    Make(DunqZunRemindersModule, hooks);
    Make(FinesModule, hooks);
    Make(PSEModule, hooks);
    Make(DuplicateTestsModule, hooks);
    Make(FrequencyTranslatorModule, hooks);
    Make(ItemStringsModule, hooks);
    Make(QelShippingPrintStringsModule, hooks);
    Make(QelShipmentStrings, hooks);
    InstallQelCodeTexts();
    // The menus take the modules' actions now that both exist.
    BindModuleActions(*HalvexMainForm);
}

void FreeSplashScreen() {
    // A normal run comes here twice, before the loop and again from EndProgram; the second call
    // finds null and does nothing. After a failure while the objects are being made, the call from
    // EndProgram is the one that takes the splash down.
    if (!SplashScreen) return;
    ui::TComponent::Free(SplashScreen);
    SplashScreen = nullptr;
}

// Program end: the application frees what it owns, last made first.
void EndProgram() {
    FreeSplashScreen();
    // The lookups let go of the modules first, while the tables they point to still exist.
    SetOldMessagesModule(nullptr);
    SetSearchTypesModule(nullptr);
    SetQelCodeTexts({});
    SetCircularStatusSource(nullptr);
    ui::TApplication& app = ui::Application();
    app.FreeComponents();
    app.SetMainForm(nullptr);
    // The objects are gone by now, so the global pointers to them must not outlive this step.
    ClearDataModuleGlobals();
    RemoveProgramServices();
}

}  // namespace

int RunProgram(int argc, char** argv, const TStartHooks& hooks) {
    // Step 1, before anything else: the leak report.
    if (IsLeakCheckRequested(argc, argv)) std::fprintf(stderr, "%s\n", LeakCheckMessage(IsSanitizerBuild()).c_str());

    // The program name and null entries are left out, but "-M" stays in: "halvex -M -D trace.log"
    // stores three arguments.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) arguments.emplace_back(argv[i]);
    SetProgramArguments(std::move(arguments));

    ui::TApplication::Initialize(argc, argv);
    ui::TApplication& app = ui::Application();
    // The language table appends the title's version to its database alias,
    // so the title comes before anything opens the table.
    app.SetTitle(kApplicationTitle);
    // Nothing has been installed or created yet, so this exit needs no EndProgram.
    if (!hooks.ShowMainForm) return 0;

    try {
        InstallProgramServices();
        TSingleton<TConnectionManager>::Instance();

        SplashScreen = ui::Create<TSplashScreen>(&app);
        if (hooks.OnCreated) hooks.OnCreated(SplashScreen);
        SplashScreen->Show();
        // The message loop starts only at Run, so the splash is painted here rather than left
        // waiting during the creation below.
        SplashScreen->Repaint();

        // Relative; the main window makes it absolute in the program folder.
        app.SetHelpFile(kHelpFile);
        CreateStartObjects(hooks);
        FreeSplashScreen();

        if (hooks.OnBeforeRun) hooks.OnBeforeRun();
        app.Run();
    } catch (const std::exception& e) {
        // The error is shown while the application's objects still exist; the cleanup follows, and
        // the exit code is 1 instead of 0.
        app.ShowException(e);
        EndProgram();
        return 1;
    }
    EndProgram();
    return 0;
}

}  // namespace halvex
