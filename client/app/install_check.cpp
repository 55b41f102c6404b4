#include "client/app/install_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/app/program_start.h"
#include "client/cat/editor/record_validation.h"
#include "client/shell/data_modules.h"
#include "client/main/main_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/char_mapper.h"
#include "utilities/charset_table.h"
#include "utilities/data_path.h"
#include "utilities/language/language_table.h"

namespace halvex {

namespace {

constexpr unsigned kRunCheck = ui::WM_USER + 90;

// Answers every dialog as nobody at the screen would, and keeps a list.
class TUnattendedResponder : public ui::IModalResponder {
public:
    ui::TModalResult Respond(ui::TDialogRequest& request) override {
        using Kind = ui::TDialogRequest::Kind;
        if (request.kind == Kind::MessageBox) {
            messages.push_back(request.text);
            std::fprintf(stderr, "halvex: message box: %s\n", request.text.c_str());
            return (request.buttons & ui::mbOK) ? ui::mrOk : ui::mrCancel;
        }
        if (request.kind == Kind::ModalForm) forms.push_back(request.className);
        return ui::mrCancel;
    }
    std::vector<std::string> messages;
    std::vector<std::string> forms;
};

// Runs the checks from the message loop, after the main window's first
// message (the server choice) was handled, then closes the main window.
class TCheckRunner : public ui::TForm {
public:
    TCheckRunner(ui::TComponent* owner, bool& passed) : TForm(owner), passed_(passed) { SetName("InstallCheck"); }
    void MessageHandler(ui::TMessage& message) override {
        if (message.Msg != kRunCheck) {
            TForm::MessageHandler(message);
            return;
        }
        if (ui::Application().ExchangeDepth() > 0) {
            PostMessage(kRunCheck);
            return;
        }
        passed_ = Check();
        if (HalvexMainForm) HalvexMainForm->Close();
    }

private:
    static bool Check() {
        bool passed = true;
        const std::string folder = GetShippedDataFolder();
        std::printf("data folder: %s\n", folder.empty() ? "(none found)" : folder.c_str());
        if (folder.empty()) passed = false;

        const bool table = LanguageTable().HasTable();
        std::printf("language table: %s\n", table ? "open" : "missing");
        passed = passed && table;

        // MARC-8 into UTF-8, as a record from another server is converted:
        // ANSEL's acute accent comes before its letter.
        const int marc8 = TCharSetConverter::GetCharacterSetNumber("MARC-8");
        const std::string file = TCharSetConverter::GetMappingFile(marc8, true);
        const std::string path = ResolveDataPath("catalog\\mappings\\" + file).value_or("(not found)");
        TUTF8Converter converter;
        const std::string converted = converter.ConvertText(marc8, true, "Caf\xE2" "e");
        const bool mapped = converter.GetCachedCount() > 0 && converted != "Caf\xE2" "e" &&
                            converter.GetUnmappedCount() == 0;
        std::printf("character mapping %s: %s, \"Caf<acute>e\" -> \"%s\"\n", file.c_str(), path.c_str(),
                    converted.c_str());
        passed = passed && mapped;

        // What "Launch Tarvik Client" starts.
        const std::string tarvik = THalvexMainForm::FindTarvikProgram();
        std::printf("offline program: %s\n", tarvik.empty() ? "(not found)" : tarvik.c_str());
        passed = passed && !tarvik.empty();

        // What a save with "Validate when Saving to Database" runs; without
        // it no record can be saved.
        const std::string validator = FindValidatorWithoutAsking();
        std::printf("record validator: %s\n", validator.empty() ? "(not found)" : validator.c_str());
        passed = passed && !validator.empty();
        return passed;
    }
    bool& passed_;
};

}  // namespace

bool IsInstallCheckRequested(int argc, char** argv) {
    return argc == 2 && argv[1] != nullptr && std::string(argv[1]) == kCheckInstallSwitch;
}

int RunInstallCheck(int argc, char** argv) {
    // Nobody is at a screen: the check must start where there is no display
    // too, so it takes the window system that needs none, whatever is set.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TUnattendedResponder responder;
    ui::SetModalResponder(&responder);
    bool passed = false;
    TStartHooks hooks;
    hooks.OnBeforeRun = [&passed] {
        auto* runner = ui::Create<TCheckRunner>(&ui::Application(), passed);
        runner->PostMessage(kRunCheck);
    };
    // The check's own switch is no option of the program.
    std::vector<char*> arguments{argv[0], nullptr};
    (void)argc;
    const int status = RunProgram(1, arguments.data(), hooks);
    ui::SetModalResponder(nullptr);
    for (const std::string& form : responder.forms) std::printf("window answered with Cancel: %s\n", form.c_str());
    std::printf("message boxes: %zu\n", responder.messages.size());
    const bool ok = status == 0 && passed && responder.messages.empty();
    std::printf("%s\n", ok ? "check passed" : "check FAILED");
    return ok ? 0 : 1;
}

}  // namespace halvex
