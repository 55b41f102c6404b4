/*
 * Turns an accepted offline folder into a running program: the settings are built first, the main
 * form gets a reference to them, and the message loop runs only after a login. A refused folder or
 * an exception caught here gives exit code 1.
 */
#include "offline/tarvik_program.h"

#include <exception>
#include <string>

#include "offline/main_form.h"
#include "offline/tarvik_globals.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/station_files.h"

namespace halvex::tarvik {

int RunTarvik(int argc, char** argv) {
    ui::TApplication::Initialize(argc, argv);
    ui::TApplication& app = ui::Application();
    std::string why;
    const std::string folder = OfflineFolder(&why);
    if (folder.empty()) {
        ui::MessageDlg("Tarvik cannot keep its files in the offline folder: " + why + ".", ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return 1;
    }
    int status = 0;
    {
        // Before any window: the windows read it.
        TTarvikGlobals globals(folder);
        app.SetTitle(kTarvikTitle);
        try {
            auto* mainForm = app.CreateForm<TMainForm>(globals);
            app.SetMainForm(mainForm);
            if (mainForm->LogInAtStart()) app.Run();
        } catch (const std::exception& e) {
            app.ShowException(e);
            status = 1;
        }
        // Inside the block, so the windows are freed while the settings they refer to still exist.
        app.FreeComponents();
        app.SetMainForm(nullptr);
    }
    return status;
}

}  // namespace halvex::tarvik
