/*
 * Fills a combo box with the patron types of one institution and warns the desk about a patron
 * whose account is about to expire or whose barcode is marked invalid. Each combo entry carries
 * the type's place in the loaded list, so the selection can be traced back after sorting.
 * CheckAlerts fetches the patron's record and hands it to CheckExpiry and CheckBarcodes, which can
 * also be called directly with a record at hand. Both are steered by a pair of pending and shown
 * flags that last as long as the manager, so a check that is settled stays silent for later
 * records too.
 */
#include "client/circ/patron_editor/patron_alerts.h"

#include <cmath>

#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/date_formatter.h"
#include "utilities/date_time.h"

namespace halvex {

using patrons::IPatronType;
using patrons::IPatronTypePtr;

namespace {

// The search asks for records in the patron information syntax, but the data that comes back is
// parsed as MARC 21 in CheckAlerts.
constexpr const char* kPatronInfoSyntax = "1.2.840.10003.5.1000.24.31";
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";

// A missing field and an empty subfield both give an empty string. Callers that must tell them
// apart look for the tag first, as CheckExpiry does.
std::string FirstSubfield(const TMARCRec& record, int tag, char code)
{
    const TMARCTag* field = record.FindTag(tag, 0);
    return field ? field->GetSubfield(code, 0) : std::string();
}

}  // namespace

// An item that is no patron type still gets an entry, with an empty text, and still uses up a
// number. Otherwise the positions of the items after it would no longer match their places in the
// list. The combo holds only a raw pointer to the position object, and positions_ owns it.
bool TAddPatronType::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto type = Supports<IPatronType>(item);
    positions_.push_back(std::make_unique<TPatronTypePosition>(count_++));
    items_.AddObject(type ? type->GetCode() + " -- " + type->GetName() : std::string(), positions_.back().get());
    return true;
}

TPatronTypeSelection::TPatronTypeSelection(ui::TComponent* owner) : ui::TFrame(owner)
{
    SetName("PatronTypeSelection");
    PatronTypeCombo = new ui::TComboBox(this);
    PatronTypeCombo->SetName("PatronTypeCombo");
    PatronTypeCombo->SetParent(this);
    PatronTypeCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    PatronTypeCombo->SetBounds(0, 0, 200, 23);
}

void TPatronTypeSelection::LoadTypes(int institution, patrons::IPatronTypeManager& manager)
{
    // The entries go first, because they point to the position objects that the next line
    // destroys.
    PatronTypeCombo->Clear();
    positions_.clear();
    types_ = manager.ListForInstitution(institution);
    ForEach(types_->BeginIterator(), types_->EndIterator(),
            std::make_shared<TAddPatronType>(PatronTypeCombo->GetItems(), positions_));
    // From here on the combo index differs from the list index. If CHILD and ADULT are loaded at 0
    // and 1, ADULT moves to index 0 but keeps Position 1, which is why lookups go through the
    // position object.
    SortComboItems(*PatronTypeCombo);
}

IPatronTypePtr TPatronTypeSelection::GetSelectedType() const
{
    const int index = PatronTypeCombo->GetItemIndex();
    if (index < 0 || !types_) return nullptr;
    const auto* position = dynamic_cast<const TPatronTypePosition*>(PatronTypeCombo->GetItems().GetObject(index));
    return position ? Supports<IPatronType>(types_->GetItem(position->Position)) : nullptr;
}

void TPatronTypeSelection::SelectByCode(const std::string& code)
{
    if (!types_) return;
    ui::TStrings& items = PatronTypeCombo->GetItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        const auto* position = dynamic_cast<const TPatronTypePosition*>(items.GetObject(i));
        const auto type = position ? Supports<IPatronType>(types_->GetItem(position->Position)) : nullptr;
        if (type && type->GetCode() == code) {
            PatronTypeCombo->SetItemIndex(i);
            return;
        }
    }
}

TPatronAlertManager::TPatronAlertManager(TConnection* connection) : connection_(connection) {}

TConnection* TPatronAlertManager::Connection() const
{
    // The current connection is looked up on each call and not remembered, so a manager without
    // its own follows a change of connection.
    if (connection_) return connection_;
    return GetConnectionHandler() ? GetConnectionHandler()->GetCurrentConnection() : nullptr;
}

void TPatronAlertManager::CheckAlerts(const std::string& patronBarcode, const std::string& usedBarcode)
{
    TConnection* connection = Connection();
    if (!connection) return;
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection), kPatronInfoSuffix,
                                                      patronBarcode, kCircUsePatronBarcode, kPatronInfoSyntax, false);
    search->Execute();
    TPartialPtr<TMARCRec> record;
    if (search->GetResultCount() > 0)
        if (const auto* iso = dynamic_cast<const TXarRecExt2709*>(search->FindRecord(1)))
            record = TMARCRecFactory::CreateRecord(iso->RecordData(), kMARC21Syntax);
    // A patron who is not found leaves both checks pending, so a later call can still warn.
    if (!record) return;
    if (expiryPending_ && !expiryShown_) CheckExpiry(record.get());
    if (barcodePending_ && !barcodeShown_) CheckBarcodes(record.get(), usedBarcode);
}

// A type that no longer exists or a date outside the alert range settles the check for good. A
// record without field 030 or 042, or a type with zero alert days, only skips this record and
// leaves the check pending for the next one.
void TPatronAlertManager::CheckExpiry(const TMARCRec* record)
{
    if (!expiryPending_ || expiryShown_ || !record) return;
    if (!record->FindTag(30, 0)) return;
    const IPatronTypePtr type =
        patrons::TPatronTypeManagerFactory::GetManager(Connection())->FindByCode(FirstSubfield(*record, 30, 'a'));
    if (!type) {
        expiryPending_ = false;
        return;
    }
    const int alertDays = type->GetAlertDays();
    if (alertDays == 0) return;
    if (!record->FindTag(42, 0)) return;
    const std::string text = FirstSubfield(*record, 42, 'b').substr(0, 8);
    // A text that is no date counts as today.
    const TDateTime expiry = TDateFormatter::YYYYMMDDToDate(text).value_or(Date());
    // Both dates are cut to whole days, so that the time of day cannot shift the limits. With 14
    // alert days an expiry today and one in 14 days both warn, while yesterday and the 15th day do
    // not.
    const double today = std::floor(Date());
    const double day = std::floor(expiry);
    if (day < today || day > today + alertDays) {
        expiryPending_ = false;
        return;
    }
    ui::MessageDlg(GetDiagnosticMessage("Diagnostic24059") + " " +
                       FormatDateTime("c", day),
                   ui::TMsgDlgType::mtWarning, ui::mbOK);
    expiryShown_ = true;
    expiryPending_ = false;
}

void TPatronAlertManager::CheckBarcodes(const TMARCRec* record, const std::string& usedBarcode)
{
    if (!barcodePending_ || barcodeShown_ || !record) return;
    for (int i = 0, count = record->CountTags(15); i < count && !barcodeShown_; ++i) {
        const TMARCTag* tag = record->FindTag(15, i);
        // The barcode must match the one used at the desk exactly and have a non-empty subfield x.
        // Other invalid barcodes of the same patron give no warning.
        if (tag->GetSubfield('x', 0).empty() || tag->GetSubfield('a', 0) != usedBarcode) continue;
        ui::MessageDlg(GetDiagnosticMessage("Diagnostic24062"),
                       ui::TMsgDlgType::mtWarning, ui::mbOK);
        barcodeShown_ = true;
    }
}

void TPatronAlertManager::DisableAlerts()
{
    // The shown flags stay as they are, so they still tell whether a warning was given before the
    // alerts were turned off.
    expiryPending_ = false;
    barcodePending_ = false;
}

}  // namespace halvex
