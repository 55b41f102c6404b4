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

// One row of general parameter 2.
class TLocationEntry : public TObject {
public:
    std::int32_t Id = -1;
    std::string Name;
    bool Accessible = false;
    bool Pickup = false;
    std::int32_t Institution = 0;
    std::string WorkstationPrefix;
    // Column 8: the heading of receipts printed at this location (empty
    // when the column holds no text).
    std::string ReceiptHeading;
    // Column 6: 1 closed stack, 2 reading room, 3 way station, 0 none.
    std::int32_t Kind = 0;
};

class TLocationList : public TObject {
public:
    // The rows of the connection's general parameter 2: all of them for
    // institution -1, else those of that institution.
    TLocationList(IParameterSource& connection, std::int32_t institution);

    int GetCount() const { return static_cast<int>(entries_.size()); }
    const TLocationEntry& GetEntry(int index) const { return *entries_.at(static_cast<size_t>(index)); }
    // Clear strings and add the name (object: the entry) of every location
    // with the accessible (column 3) or pickup (column 4) flag.
    void ListAccessibleLocations(ui::TStrings& strings) const;
    void ListPickupLocations(ui::TStrings& strings) const;
    // The first entry with that id; nullptr when none.
    const TLocationEntry* FindLocation(std::int32_t id) const;
    // The entry whose non-empty workstation-name prefix begins name, compared
    // in upper case; the longest prefix wins, the later entry on equal length.
    const TLocationEntry* FindByWorkstationName(const std::string& name) const;

    // Clear strings and add the name (object: the entry) of every library:
    // the locations whose id is a positive multiple of 10000.
    void ListLibraries(ui::TStrings& strings) const;

private:
    std::vector<std::unique_ptr<TLocationEntry>> entries_;
};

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
