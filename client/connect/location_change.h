#pragma once
// The user's circulation location: the locations of general parameter 2,
// the "Choose Location" window (also the circulation desk's pickup-location
// chooser), and the change itself, which the server confirms through an
// extended service before the client's parameters, windows and the main
// window's caption follow it. Right after each login the workstation's
// computer name may pick the location by itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/organisation/locations.h"
#include "client/shell/halvex_form.h"
#include "utilities/message_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TStrings;
}  // namespace ui
class IParameterSource;
class TConnection;
class TMessageString;

class TLocationChangeForm : public THalvexForm {
public:
    // The location chooser (change mode) over the connection's accessible
    // locations, with the current one selected.
    static TLocationChangeForm* Create(TConnection* connection);
    // The pickup chooser over the pickup locations, locationId preselected.
    static TLocationChangeForm* CreateForPickup(TConnection* connection, std::int32_t locationId);

    TLocationChangeForm(ui::TComponent* owner, TConnection* connection);

    // The selected location's id; -1 without one.
    std::int32_t GetSelectedLocation() const;
    bool IsChangeMode() const { return changeMode_; }

    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationComboBox;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* ChoosePickupLocationString;

private:
    void LoadLocations(bool pickup, std::int32_t locationId);
    void BuildList();
    void ShowNoLocations();

    TConnection* connection_;
    std::unique_ptr<TLocationList> locations_;
    bool changeMode_ = true;
};

// What a location change brings up to date outside this unit (set by the
// shell): the open windows' location-changed hooks and the message window
// for the server's diagnostics.
struct TLocationChangeHooks {
    std::function<void(TConnection& connection)> LocationChanged;
    // A message display for the server's diagnostics; without one they are
    // shown in an error box.
    std::function<std::shared_ptr<IMessageReporter>()> CreateMessageReporter;
};
TLocationChangeHooks& GetLocationChangeHooks();

class TLocationChanger {
public:
    // After a login: when general parameter 109 is set, the location whose
    // workstation-name prefix begins the computer name.
    static void ApplyWorkstationLocation(TConnection& connection);
    // Asks the server to change the current connection's location; true when
    // it confirmed and the client's parameters followed.
    static bool ChangeLocation(TConnection* connection, std::int32_t locationId);
};

// The current location's name in the main window's caption.
void ShowLocationInCaption(TConnection& connection);

}  // namespace halvex
