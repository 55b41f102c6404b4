#pragma once
// What a box and a shipment print: the packing list of one box (a row per
// title and issue with its copies), the shipping packing list of a shipment
// (a section per chosen participant over all its boxes) and a box's address
// label, each a data set made from the records when it is made and a CSV
// generator that writes it into a file formatter only (a printer or e-mail
// gets nothing). Values lose their commas and line breaks; the label quotes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/output/export/format_generator.h"
#include "utilities/date_time.h"

namespace halvex {

class TConnection;
class TQelBoxRecord;
class TQelShipmentRecord;

// One title (by title key and exact issue text) of one box, with its copies.
// Both lists read it; the shipping list leaves language and date out.
struct TQelBoxTitle {
    int32_t TitleKey = 0;
    std::string Title;
    std::string IssueVolume;
    std::string LCCN;
    std::string MaterialType;
    std::string Language;
    std::string Country;
    std::string Publisher;
    std::string Price;
    int32_t Copies = 1;
    std::string DatePublished;
};
using TQelBoxTitles = std::vector<TQelBoxTitle>;

// The box's items grouped in the order of their first copy.
TQelBoxTitles GroupQelBoxTitles(TQelBoxRecord& box);
// A label or heading of the packing lists by name.
std::string QelShippingPrintText(const std::string& name);

class TQelPackingListRecord {
public:
    // nullptr: every field empty, no rows.
    TQelPackingListRecord(TQelBoxRecord* box, TConnection* connection);
    std::string ParticipantName;
    std::string BoxId;
    std::string BoxTypeName;
    int32_t BoxTypeId = 0;
    std::string ShipmentId;
    std::string PieceCount;
    TQelBoxTitles Titles;
};

class TQelPackingListData : public TExportDataSet {
public:
    TQelPackingListData(TQelBoxRecord* box, TConnection* connection) : record_(box, connection) {}
    std::string GetFormatName() const override { return {}; }
    // "Packing List".
    std::string GetTitle() const override;
    TConnection* GetConnection() const override { return nullptr; }
    const TQelPackingListRecord& GetRecord() const { return record_; }

private:
    TQelPackingListRecord record_;
};

class TQelPackingListCSVGenerator : public TFormatGenerator {
public:
    std::string GetFormatName() const override { return "Packing List"; }
    std::string GetFileFilter() const override { return {}; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
};

struct TQelBoxRecordData {
    TQelBoxRecordData(TQelBoxRecord& box, TConnection* connection);
    std::string ParticipantName;
    std::string BoxId;
    std::string PieceCount;
    TQelBoxTitles Titles;
    int32_t BoxTypeId = 0;
    int32_t Pieces = 0;
};

class TQelShippingPackingListRecord {
public:
    // participantIds: location ids in decimal, in the order of the sections.
    TQelShippingPackingListRecord(TQelShipmentRecord& shipment, TConnection* connection,
                                  const std::vector<std::string>& participantIds);
    std::string ShipmentId;
    std::string TrackingNumber;
    TDateTime DateOfShipment = 0;
    std::vector<TQelBoxRecordData> Boxes;
};

class TQelShippingPackingListData : public TExportDataSet {
public:
    TQelShippingPackingListData(TQelShipmentRecord& shipment, TConnection* connection,
                                const std::vector<std::string>& participantIds)
        : record_(shipment, connection, participantIds)
    {
    }
    std::string GetFormatName() const override { return {}; }
    std::string GetTitle() const override;
    TConnection* GetConnection() const override { return nullptr; }
    const TQelShippingPackingListRecord& GetRecord() const { return record_; }

private:
    TQelShippingPackingListRecord record_;
};

class TQelShippingPackingListCSVGenerator : public TFormatGenerator {
public:
    std::string GetFormatName() const override { return "Packing List"; }
    std::string GetFileFilter() const override { return {}; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
};

class TQelAddressLabelRecord {
public:
    TQelAddressLabelRecord(TQelBoxRecord* box, TConnection* connection);
    std::string ParticipantName;
    std::string AddressText;
    std::string BoxId;
};

class TQelAddressLabelData : public TExportDataSet {
public:
    TQelAddressLabelData(TQelBoxRecord* box, TConnection* connection) : record_(box, connection) {}
    std::string GetFormatName() const override { return {}; }
    // "AddressLabel".
    std::string GetTitle() const override;
    TConnection* GetConnection() const override { return nullptr; }
    const TQelAddressLabelRecord& GetRecord() const { return record_; }

private:
    TQelAddressLabelRecord record_;
};

class TQelAddressLabelCSVGenerator : public TFormatGenerator {
public:
    std::string GetFormatName() const override { return "Address Label"; }
    std::string GetFileFilter() const override { return {}; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
};

}  // namespace halvex
