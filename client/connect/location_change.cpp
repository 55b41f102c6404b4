/*
 * Offers a connection's locations in a dialog and, as a separate step, moves the current
 * connection to another location. The dialog fills its list while it is being created and
 * afterwards only reports the selected id; it sends no change request itself. The changer sends
 * the request, and only after the server confirms it are the circulation parameters, dependent
 * parameters and main window caption brought up to date. A process-wide set of optional hooks lets
 * other code supply the message display and hear about a completed change.
 */
#include "client/connect/location_change.h"


#include "client/connect/legacy_messages.h"
#include "client/connect/questions.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;
using namespace parameter_reads;

namespace {

constexpr int kGeneral = 0;
constexpr int kOverrideUserLocationParameter = 109;
constexpr int kInstitutionParameter = 85;
constexpr int kLocationParameter = 10019;
constexpr int kOperationDone = 1;
constexpr size_t kComputerNameLength = 15;
constexpr const char* kNoLocations = "ERROR - Unable to retrieve locations";
constexpr const char* kNoConnectionDefault = "You must open a connection first";

std::string NoConnectionText()
{
    return LegacyMessage("OPACCmd", "NoConnection", kNoConnectionDefault);
}

// Runs for successful responses too, so warnings that accompany a completed change are also shown.
// A response without diagnostics opens no window.
void ShowDiagnostics(const TXarExtendedServicesResponse& response)
{
    std::vector<std::string> lines;
    for (int i = 0; i < response.GetDiagnosticCount(); ++i) lines.push_back(response.GetDiagnostic(i)->GetMessage());
    if (lines.empty()) return;
    if (const auto& create = GetLocationChangeHooks().CreateMessageReporter) {
        // The hook may be unset or may return null; both cases fall through to the plain message
        // box, so the lines are still shown.
        if (std::shared_ptr<IMessageReporter> reporter = create()) {
            reporter->AddMessages(lines);
            reporter->ShowIfNotEmpty();
            return;
        }
    }
    std::string text;
    // The separator goes before every line but the first: "A" and "B" become "A\r\nB", with no
    // trailing line break.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
}

}  // namespace

// The local static is built on first use and every caller gets the same object, so a hook set here
// stays in force until it is replaced. Callers test a hook before calling it.
TLocationChangeHooks& GetLocationChangeHooks()
{
    static TLocationChangeHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------------------

TLocationChangeForm::TLocationChangeForm(TComponent* owner, TConnection* connection)
    : THalvexForm(owner), connection_(connection)
{
    SetName("LocationChangeForm");
    SetCaption("Choose Location");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    LocationComboBox = new TComboBox(this);
    LocationComboBox->SetName("LocationComboBox");
    LocationComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    LocationComboBox->SetHelpContext(556);
    LocationComboBox->SetMinSize(240, 0);
    LocationLabel = new TLabel(this);
    LocationLabel->SetName("LocationLabel");
    LocationLabel->SetCaption("Location:");
    LocationLabel->SetFocusControl(LocationComboBox);
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // The buttons have no click handlers here; their modal results end the dialog, and the caller
    // then reads the selection.
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetHelpContext(558);
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetHelpContext(557);
    ChoosePickupLocationString = new TMessageString(this, "ChoosePickupLocationString", "Choose Pickup Location");

    auto& column = SetColumnLayout();
    column.AddForm().AddRow(LocationLabel, LocationComboBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
}

TLocationChangeForm* TLocationChangeForm::Create(TConnection* connection)
{
    auto* form = ui::Create<TLocationChangeForm>(&Application(), connection);
    form->changeMode_ = true;
    form->LoadLocations(false, -1);
    return form;
}

TLocationChangeForm* TLocationChangeForm::CreateForPickup(TConnection* connection, std::int32_t locationId)
{
    auto* form = ui::Create<TLocationChangeForm>(&Application(), connection);
    form->changeMode_ = false;
    form->LoadLocations(true, locationId);
    return form;
}

// Builds the list afresh on each call. Without a connection locations_ stays null, which
// LoadLocations checks before using it. A consortium passes -1 in place of an institution id;
// otherwise the connection's own institution is passed.
void TLocationChangeForm::BuildList()
{
    locations_.reset();
    if (connection_ == nullptr) return;
    const std::int32_t institution = connection_->GetGeneralParameters().IsConsortium()
                                         ? -1
                                         : connection_->GetCirculationParameters().GetInstitution();
    locations_ = std::make_unique<TLocationList>(*connection_, institution);
}

void TLocationChangeForm::ShowNoLocations()
{
    // The error text is not one of the items, so the style must first allow free text; a pure
    // drop-down list shows only its own entries.
    LocationComboBox->SetStyle(TComboBoxStyle::csDropDown);
    LocationComboBox->SetText(kNoLocations);
    LocationComboBox->SetEnabled(false);
    OKBtn->SetEnabled(false);
}

// Fills the combo box and preselects an entry. Pickup mode also changes the caption and help
// contexts and uses locationId; change mode ignores locationId and looks for the connection's
// current location.
void TLocationChangeForm::LoadLocations(bool pickup, std::int32_t locationId)
{
    TStrings& items = LocationComboBox->GetItems();
    items.Clear();
    if (pickup) {
        SetCaption(GetFormMessage(this, ChoosePickupLocationString) + " - " +
                   (connection_ != nullptr ? connection_->GetInfo() : std::string()));
        OKBtn->SetHelpContext(60);
        CancelBtn->SetHelpContext(59);
        LocationComboBox->SetHelpContext(3761);
        SetHelpContext(3760);
    }
    BuildList();
    if (locations_) {
        if (pickup)
            locations_->ListPickupLocations(items);
        else
            locations_->ListAccessibleLocations(items);
        SetActiveControl(LocationComboBox);
    }
    // This return also guards the code below: with a null connection nothing was listed, so
    // neither locations_ nor connection_ is dereferenced further down.
    if (items.GetCount() == 0) {
        ShowNoLocations();
        return;
    }
    // Reverses what ShowNoLocations set, so a reload that finds locations leaves a usable dialog.
    LocationComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    LocationComboBox->SetEnabled(true);
    OKBtn->SetEnabled(true);
    if (pickup) {
        // The first entry is the fallback if the wanted id is unknown or its name is not among the
        // listed items. With -1 passed and no such location, index 0 stays selected.
        LocationComboBox->SetItemIndex(0);
        if (const TLocationItem* wanted = locations_->FindLocation(locationId)) {
            for (int i = 0; i < items.GetCount(); ++i)
                if (items.Get(i) == wanted->Name) {
                    LocationComboBox->SetItemIndex(i);
                    break;
                }
        }
        return;
    }
    const std::int32_t current = connection_->GetCirculationParameters().GetLocation();
    // Unlike pickup mode there is no fallback: if the current location is not listed, nothing is
    // selected and GetSelectedLocation returns -1.
    LocationComboBox->SetItemIndex(-1);
    for (int i = 0; i < items.GetCount(); ++i)
        if (static_cast<const TLocationItem*>(items.GetObject(i))->Id == current) {
            LocationComboBox->SetItemIndex(i);
            break;
        }
}

// Returns the id held by the selected item's object, or -1 if there is no selection or the item
// has no object. Callers must check for -1 before using the result as a location.
std::int32_t TLocationChangeForm::GetSelectedLocation() const
{
    const int index = LocationComboBox->GetItemIndex();
    if (index < 0 || index >= LocationComboBox->GetItems().GetCount()) return -1;
    const auto* entry = static_cast<const TLocationItem*>(LocationComboBox->GetItems().GetObject(index));
    // The caption follows once the server has confirmed the change.
    return entry != nullptr ? entry->Id : -1;
}

// ---------------------------------------------------------------------------

void TLocationChanger::ApplyWorkstationLocation(TConnection& connection)
{
    const auto flag = connection.GetConfigurationParameter(kGeneral, kOverrideUserLocationParameter);
    // The value falls back to 0, so the workstation's location is applied only when the parameter
    // holds a nonzero number.
    if (IntegerOr(ValueAt(flag.get(), {0}), 0) == 0) return;
    TLocationList locations(connection, -1);
    const TLocationItem* entry = locations.FindLocationByWorkstation(GetComputerName(kComputerNameLength));
    if (entry != nullptr) ChangeLocation(&connection, entry->Id);
}

// Works on the handler's current connection. Returns true only after the server has reported the
// operation as done and the local state has been refreshed; exceptions on the way are shown in a
// message box and give false.
bool TLocationChanger::ChangeLocation(TConnection*, std::int32_t locationId)
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler != nullptr ? handler->GetCurrentConnection() : nullptr;
    if (connection == nullptr) {
        MessageDlg(NoConnectionText(), TMsgDlgType::mtError, mbOK);
        return false;
    }
    try {
        TCirculationParameters& circulation = connection->GetCirculationParameters();
        // Must be read before the reload below, as it is compared with the new value to detect a
        // change of institution.
        const std::int32_t institution = circulation.GetInstitution();
        TXarESChangeLocationRequest request(connection);
        request.SetInteger(1, locationId);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // The cast yields null both for a missing reply and for one of another class; the message
        // then names "nil" or the actual class.
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        if (response == nullptr) {
            MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nil")) +
                           " instead of a location change response",
                       TMsgDlgType::mtError, mbOK);
            return false;
        }
        ShowDiagnostics(*response);
        if (response->GetOperationStatus() != kOperationDone) return false;
        // The new id is stored before the dependent data is fetched again, and nothing local is
        // touched if the server refused.
        circulation.SetLocation(locationId);
        circulation.Reload();
        circulation.RebuildLocations();
        connection->RequestParameters(kGeneral, {kLocationParameter});
        // A move within the same institution skips these requests. If it goes from institution 1
        // to 2, the institution parameter and the acquisitions parameters are fetched again.
        if (circulation.GetInstitution() != institution) {
            connection->RequestParameters(kGeneral, {kInstitutionParameter});
            connection->GetAcquisitionsParameters().Reload();
        }
        if (const auto& changed = GetLocationChangeHooks().LocationChanged) changed(*connection);
        // Comes after RebuildLocations, because the caption takes the location's name from the
        // circulation parameters.
        ShowLocationInCaption(*connection);
        return true;
    } catch (const std::exception& e) {
        MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

// Replaces only the location segment of the main window's caption. Does nothing when there is no
// main form.
void ShowLocationInCaption(TConnection& connection)
{
    TForm* main = Application().GetMainForm();
    if (main == nullptr) return;
    TCirculationParameters& circulation = connection.GetCirculationParameters();
    main->SetCaption(ReplaceCaptionSegment(main->GetCaption(), circulation.GetLocationName(circulation.GetLocation())));
}

}  // namespace halvex
