/*
 * Turns box and shipment records into the rows of three CSV documents. Each record type copies
 * what it needs in its constructor, so the generators work from plain values and do not go back to
 * the records. A generator needs its data set and formatter before Generate, which switches the
 * headers off and hands over to the base class; GenerateBody then writes the lines. Both lists
 * keep checking whether the formatter is still active, because an abort ends it midway.
 */
#include "client/acqz/shipments/packing_lists.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shipments/qel_box_types.h"
#include "client/organisation/locations.h"
#include "client/output/pse_module.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/customer/qel_box_records.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/shell/data_modules.h"
#include "components/currency_controller.h"
#include "utilities/csv.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Deleted commas, and a line break no longer ends the row.
std::string PackingValue(std::string value)
{
    // Rows are joined without quoting, so a comma left in a value would shift the columns after
    // it. Breaks are replaced one character at a time, so "\r\n" leaves two spaces.
    TCSVQuoting::RemoveCommas(value);
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

// Quotes nothing, so record values must go through PackingValue first. An empty field still gets
// its comma and holds its column: {"a", "", "b"} gives "a,,b".
std::string PackingLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line;
}

// The price in ten-thousandths as dollars, whatever its unit: the lists
// carry one currency. The controller's dollar writes a point, which the
// lists' comma removal leaves alone (a euro's "24,50" became "2450").
std::string PackingPrice(TCurrencyUnit* price)
{
    // A missing price counts as zero and prints as an amount, not as a blank. A value of 12.50 has
    // the digits 125000 at four decimals.
    const int64_t amount = price ? price->GetValue().Rescaled(4).Digits : 0;
    TCurrencyController* controller = GetSharedCurrencyController();
    if (controller && controller->FindFormat("USD")) return controller->FormatAmount("USD", amount);
    return TDecimalAmount{amount, 4}.Rescaled(2).ToString() + " USD";
}

// Builds a new location list on each call, so a shipping list builds one per box. Without a
// connection or a matching location the name is empty and the document is still made.
std::string ParticipantNameOf(TConnection* connection, int32_t participantId)
{
    if (!connection) return {};
    const TLocationList locations(connection, -1);
    const TLocationItem* location = locations.FindLocation(participantId);
    return location ? location->Name : std::string();
}

// The two issue columns by box type: 1 (empty, issue), 2 and any other (issue, empty).
void AddIssueColumns(std::vector<std::string>& fields, int32_t boxTypeId, const std::string& issue)
{
    // Both branches add exactly two fields, so the columns after them stay under their headings.
    // For "Vol. 1", type 1 gives ",Vol. 1" and type 2 gives "Vol. 1,".
    if (boxTypeId == 1) {
        fields.push_back("");
        fields.push_back(issue);
    } else {
        fields.push_back(issue);
        fields.push_back("");
    }
}

IFileFormatter* PackingFile(TFormatGenerator& generator) { return dynamic_cast<IFileFormatter*>(generator.GetFormatter()); }

}  // namespace

// When the strings module exists, its answer is final; otherwise the built-in table is searched
// with the name trimmed. A name the table lacks comes back unchanged, so a heading still has some
// text.
std::string QelShippingPrintText(const std::string& name)
{
    if (QelShippingPrintStringsModule) return QelShippingPrintStringsModule->GetText(name);
    for (const TMessageEntry& entry : QelShippingPrintTexts())
        if (entry.Name == TStringWizard::TrimSpaces(name)) return entry.Caption;
    return name;
}

// Compares each item with the rows found so far, so the work grows with items times rows. The
// first copy fills in the row's details; a later copy with the same key and issue just raises the
// count, and its own price, country or material code is not looked at. Five such items give one
// row with Copies 5.
TQelBoxTitles GroupQelBoxTitles(TQelBoxRecord& box)
{
    TQelBoxTitles titles;
    for (auto items = box.GetItems(); !items->IsDone(); items->Next()) {
        TQelBoxItemRecord& item = items->CurrentItem();
        bool counted = false;
        for (TQelBoxTitle& row : titles)
            if (row.TitleKey == item.GetTitleKey() && row.IssueVolume == item.GetIssueVolume()) {
                ++row.Copies;
                counted = true;
                break;
            }
        if (counted) continue;
        // A new row starts with Copies at 1, which already counts this item.
        TQelBoxTitle row;
        row.TitleKey = item.GetTitleKey();
        row.Title = item.GetTitle();
        row.IssueVolume = item.GetIssueVolume();
        row.LCCN = item.GetLCCN();
        // Any code other than "AS" prints as Monograph, an empty one included.
        row.MaterialType = item.GetMaterialCode() == "AS" ? "Serial" : "Monograph";
        row.Language = item.GetLanguage();
        row.Country = TMARC21CountriesModule::Default().GetCountryName(item.GetCountry());
        // A code the language table names nothing stands for itself.
        if (row.Country.empty()) row.Country = item.GetCountry();
        row.Publisher = item.GetPublisher();
        row.Price = PackingPrice(item.GetPrice());
        row.DatePublished = item.GetDatePublished();
        titles.push_back(std::move(row));
    }
    return titles;
}

// ------------------------------------------------------------ box packing list

TQelPackingListRecord::TQelPackingListRecord(TQelBoxRecord* box, TConnection* connection)
{
    if (!box) return;
    ParticipantName = ParticipantNameOf(connection, box->GetParticipantId());
    BoxId = box->GetBoxId();
    ShipmentId = box->GetShipmentId();
    BoxTypeId = box->GetBoxTypeId();
    TQelBoxTypeManager(connection).GetName(BoxTypeId, BoxTypeName);
    // The count stored on the box, not the sum of Copies over Titles; nothing here compares the
    // two.
    PieceCount = std::to_string(box->GetPieceCount());
    Titles = GroupQelBoxTitles(*box);
}

std::string TQelPackingListData::GetTitle() const { return GetPSEText("PSEPackingList"); }

bool TQelPackingListCSVGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TQelPackingListData*>(&dataSet) != nullptr;
}

void TQelPackingListCSVGenerator::Generate()
{
    // Set before the base class starts, since the body writes its own labels and column headings.
    GetFormatter()->SetPrintHeaders(false);
    TFormatGenerator::Generate();
}

void TQelPackingListCSVGenerator::GenerateBody()
{
    const auto* data = dynamic_cast<TQelPackingListData*>(GetDataSet());
    if (!data) throw Exception("TQelPackingListCSVGenerator: Invalid dataset type selected.  Please report this error.");
    IFileFormatter* file = PackingFile(*this);
    if (!file) return;
    const TQelPackingListRecord& r = data->GetRecord();
    const auto text = QelShippingPrintText;
    file->WriteLine(PackingLine({text("ParticipantDataLabel"), PackingValue(r.ParticipantName)}));
    file->WriteLine(PackingLine({text("BoxIdDataLabel"), PackingValue(r.BoxId)}));
    file->WriteLine(PackingLine({text("BoxTypeDataLabel"), PackingValue(r.BoxTypeName)}));
    file->WriteLine(PackingLine({text("ShipmentIdDataLabel"), PackingValue(r.ShipmentId)}));
    // Abort (at a progress update) ends the document: write no more of it.
    UpdateProgress();
    if (!GetFormatter()->IsActive()) return;
    // Eleven headings, in the order the rows below are filled: the title, two issue fields, six
    // values, the copies and the date. A column moved here must move there too.
    file->WriteLine(PackingLine({text("TitleColumn"), text("IssueVolumeNo"), text("VolumeNo"), text("LCCNColumnHeader"),
                                 text("MaterialTypeHeader"), text("LanguageHeader"), text("CountryHeader"),
                                 text("PublisherHeader"), text("PriceOfTitleHeader"), text("NumberOfCopiesHeader"),
                                 text("DatePublished")}));
    UpdateProgress();
    for (const TQelBoxTitle& row : r.Titles) {
        // An abort leaves the loop here, and the check after the loop then keeps the piece count
        // from being written to a formatter that has ended.
        if (!GetFormatter()->IsActive()) break;
        std::vector<std::string> fields = {PackingValue(row.Title)};
        AddIssueColumns(fields, r.BoxTypeId, PackingValue(row.IssueVolume));
        for (const std::string* value : {&row.LCCN, &row.MaterialType, &row.Language, &row.Country, &row.Publisher,
                                         &row.Price})
            fields.push_back(PackingValue(*value));
        fields.push_back(std::to_string(row.Copies));
        fields.push_back(PackingValue(row.DatePublished));
        file->WriteLine(PackingLine(fields));
        UpdateProgress();
    }
    if (!GetFormatter()->IsActive()) return;
    file->WriteLine(PackingLine({text("PieceCount"), PackingValue(r.PieceCount)}));
    UpdateProgress();
}

// ------------------------------------------------------------ shipping packing list

TQelBoxRecordData::TQelBoxRecordData(TQelBoxRecord& box, TConnection* connection)
{
    BoxId = box.GetBoxId();
    ParticipantName = ParticipantNameOf(connection, box.GetParticipantId());
    Pieces = box.GetPieceCount();
    PieceCount = std::to_string(Pieces);
    BoxTypeId = box.GetBoxTypeId();
    Titles = GroupQelBoxTitles(box);
}

TQelShippingPackingListRecord::TQelShippingPackingListRecord(TQelShipmentRecord& shipment, TConnection* connection,
                                                             const std::vector<std::string>& participantIds)
{
    ShipmentId = shipment.GetShipmentId();
    TrackingNumber = shipment.GetTrackingNumber();
    DateOfShipment = shipment.GetShipmentDate();
    // Goes by id first and box second, so Boxes follows the order of the ids. The assigned boxes
    // are walked again for each id; a box whose participant is not listed is left out, and an id
    // given twice adds its boxes twice.
    for (const std::string& text : participantIds) {
        int32_t participant = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), participant);
        // The whole text must be a number in int32 range: "12" passes, while "12a", " 12" and an
        // empty string are skipped without an error.
        if (error != std::errc() || end != text.data() + text.size()) continue;
        for (auto boxes = shipment.GetAssignedBoxes(); !boxes->IsDone(); boxes->Next())
            if (boxes->GetCurrent().GetParticipantId() == participant) Boxes.emplace_back(boxes->GetCurrent(), connection);
    }
}

std::string TQelShippingPackingListData::GetTitle() const { return GetPSEText("PSEPackingList"); }

bool TQelShippingPackingListCSVGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TQelShippingPackingListData*>(&dataSet) != nullptr;
}

void TQelShippingPackingListCSVGenerator::Generate()
{
    GetFormatter()->SetPrintHeaders(false);
    TFormatGenerator::Generate();
}

void TQelShippingPackingListCSVGenerator::GenerateBody()
{
    const auto* data = dynamic_cast<TQelShippingPackingListData*>(GetDataSet());
    if (!data)
        throw Exception("TQelShippingPackingListCSVGenerator: Invalid dataset type selected.  Please report this error.");
    IFileFormatter* file = PackingFile(*this);
    if (!file) return;
    const TQelShippingPackingListRecord& r = data->GetRecord();
    const auto text = QelShippingPrintText;
    // Sections go by name and not by id, so two locations with the same name share one section and
    // one total. Names keep the order of their first box.
    std::vector<std::string> names;
    for (const TQelBoxRecordData& box : r.Boxes)
        if (std::find(names.begin(), names.end(), box.ParticipantName) == names.end()) names.push_back(box.ParticipantName);
    std::string date;
    // Zero leaves the field empty. The whole part is the day and the fraction the time: 45000.5
    // prints date and time, 45000.0 the date alone.
    if (r.DateOfShipment != 0) {
        date = FormatDateTime("ddddd", r.DateOfShipment);
        if (r.DateOfShipment != std::floor(r.DateOfShipment)) date += " " + FormatDateTime("tt", r.DateOfShipment);
    }
    for (const std::string& name : names) {
        file->WriteLine(PackingLine({text("ParticipantDataLabel"), PackingValue(name)}));
        file->WriteLine(PackingLine({text("ShipmentIdDataLabel"), PackingValue(r.ShipmentId)}));
        file->WriteLine(PackingLine({text("DateOfShipment"), PackingValue(date)}));
        file->WriteLine(PackingLine({text("TrackingNumber"), PackingValue(r.TrackingNumber)}));
        // Ten headings for the ten fields of a row. Unlike in the box list, the material type
        // comes after the publisher, so the two field orders are not interchangeable.
        file->WriteLine(PackingLine({text("BoxIdDataLabel"), text("TitleColumn"), text("IssueVolumeNo"),
                                     text("VolumeNo"), text("LCCNColumnHeader"), text("CountryHeader"),
                                     text("PublisherHeader"), text("MaterialTypeHeader"), text("PriceOfTitleHeader"),
                                     text("NumberOfCopiesHeader")}));
        UpdateProgress();
        if (!GetFormatter()->IsActive()) return;
        // The participant's total over its boxes.
        int64_t pieces = 0;
        for (const TQelBoxRecordData& box : r.Boxes) {
            if (!GetFormatter()->IsActive()) break;
            if (box.ParticipantName != name) continue;
            // Added before the rows are written, so a box without titles still counts towards the
            // total.
            pieces += box.Pieces;
            for (const TQelBoxTitle& row : box.Titles) {
                std::vector<std::string> fields = {PackingValue(box.BoxId), PackingValue(row.Title)};
                AddIssueColumns(fields, box.BoxTypeId, PackingValue(row.IssueVolume));
                for (const std::string* value : {&row.LCCN, &row.Country, &row.Publisher, &row.MaterialType, &row.Price})
                    fields.push_back(PackingValue(*value));
                fields.push_back(std::to_string(row.Copies));
                file->WriteLine(PackingLine(fields));
                UpdateProgress();
                if (!GetFormatter()->IsActive()) return;
            }
        }
        if (!GetFormatter()->IsActive()) return;
        file->WriteLine(PackingLine({text("PieceCount"), std::to_string(pieces)}));
        UpdateProgress();
        if (!GetFormatter()->IsActive()) return;
        // A line holding a lone tab closes each section, the last one included.
        file->WriteLine("\t");
    }
}

// ------------------------------------------------------------ address label

TQelAddressLabelRecord::TQelAddressLabelRecord(TQelBoxRecord* box, TConnection* connection)
{
    if (!box) return;
    ParticipantName = ParticipantNameOf(connection, box->GetParticipantId());
    AddressText = box->GetAddressText();
    BoxId = box->GetBoxId();
}

std::string TQelAddressLabelData::GetTitle() const { return GetPSEText("PSEAddressLabel"); }

bool TQelAddressLabelCSVGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TQelAddressLabelData*>(&dataSet) != nullptr;
}

void TQelAddressLabelCSVGenerator::Generate()
{
    GetFormatter()->SetPrintHeaders(false);
    TFormatGenerator::Generate();
}

void TQelAddressLabelCSVGenerator::GenerateBody()
{
    const auto* data = dynamic_cast<TQelAddressLabelData*>(GetDataSet());
    if (!data) throw Exception("TQelAddressLabelCSVGenerator: Invalid dataset type selected.  Please report this error.");
    IFileFormatter* file = PackingFile(*this);
    if (!file) return;
    const TQelAddressLabelRecord& r = data->GetRecord();
    // One value a line, in this order. The loop variable is a copy because QuoteIfComma changes
    // its argument while the record is const. PackingValue is not used, so an address keeps its
    // commas.
    for (std::string value : {r.ParticipantName, r.AddressText, r.BoxId}) {
        TCSVQuoting::QuoteIfComma(value);
        file->WriteLine(value);
    }
    // The body's single update comes after the last line, so its writes need no active checks
    // between them.
    UpdateProgress();
}

}  // namespace halvex
