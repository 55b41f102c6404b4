#pragma once
// The server-side EDI jobs of a vendor and its MARC download settings. A
// scheduler record (GRS-1 schema .24.18, database "DEFAULT-SCHEDULE", found
// by its id under use 12) names the program a job runs, its command line and
// when it runs; the client only stores them, it never runs the programs. The
// MARC order (82) and MARC request (97) configurations and the enriched-data
// field configurations (110) travel inside the vendor record.
//
//   scheduler   1 id (-1 until stored)   14 program (no getter)
//               15 command line           18 timing (TScheduleInformation)
//   timing      2 first run, 5 and 6 the window of a minutes or hours job
//               (all three now when absent), 3 interval, 4 its unit (0
//               minutes, 1 hours, 2 days, 3 weeks), 7-13 Monday to Sunday,
//               16 failed tries before notifying, 17 whom to notify
//   MARC order  83 separate order per line, 84 receive automatically,
//   / request   98 order at once (request), 85 load options, 86-96 field
//               mappings: order number, customer, order date, currency,
//               location, vendor title id, quantity, price, fund code,
//               vendor notes, library notes
//   mapping     its own tag the mapped field: 99 MARC tag (-1 absent),
//               100 subfield code
//   enriched    111 enriched-data type (0), 99 MARC tag (0), 100 subfield
//
// Sub-element wrappers are made on first use and kept; setting the cached
// one again changes nothing. A wrapper frees its element with it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"

namespace halvex {

// The programs of the vendor's six jobs (and of the one-off jobs).
inline constexpr const char* kOrderTransmissionProgram = "Plavo.exe";
inline constexpr const char* kInvoiceRetrievalProgram = "Murbel.exe";
inline constexpr const char* kMARCRetrievalProgram = "Fendle.exe";
inline constexpr const char* kClaimTransmissionProgram = "Quorl.exe";
inline constexpr const char* kOrderResponseProgram = "Sotrak.exe";

inline constexpr const char* kSchedulerDatabase = "DEFAULT-SCHEDULE";

// The vendor's MARC order and MARC request configurations.
inline constexpr int32_t kVendorMARCOrderTag = 82;
inline constexpr int32_t kVendorMARCRequestTag = 97;

using TScheduleClock = std::function<TDateTime()>;

class TScheduleInformation : public TAcqElementHolder {
public:
    explicit TScheduleInformation(TXarTaggedElement* element);
    // A new timing element (18) of its own.
    static std::unique_ptr<TScheduleInformation> CreateNew();

    TDateTime GetStartDateTime() const { return acq_grs1::DateTimeOr(GetElement(), 2, clock_()); }
    void SetStartDateTime(TDateTime value) { acq_grs1::WriteDateTime(GetElement(), 2, value); }
    int32_t GetInterval() const { return Integer(3, 0); }
    void SetInterval(int32_t value) { WriteInteger(3, value); }
    int32_t GetIntervalUnit() const { return Integer(4, 0); }
    void SetIntervalUnit(int32_t value) { WriteInteger(4, value); }
    TDateTime GetWindowStart() const { return acq_grs1::DateTimeOr(GetElement(), 5, clock_()); }
    void SetWindowStart(TDateTime value) { acq_grs1::WriteDateTime(GetElement(), 5, value); }
    TDateTime GetWindowEnd() const { return acq_grs1::DateTimeOr(GetElement(), 6, clock_()); }
    void SetWindowEnd(TDateTime value) { acq_grs1::WriteDateTime(GetElement(), 6, value); }
    bool IsMonday() const { return Boolean(7, false); }
    void SetMonday(bool value) { WriteBoolean(7, value); }
    bool IsTuesday() const { return Boolean(8, false); }
    void SetTuesday(bool value) { WriteBoolean(8, value); }
    bool IsWednesday() const { return Boolean(9, false); }
    void SetWednesday(bool value) { WriteBoolean(9, value); }
    bool IsThursday() const { return Boolean(10, false); }
    void SetThursday(bool value) { WriteBoolean(10, value); }
    bool IsFriday() const { return Boolean(11, false); }
    void SetFriday(bool value) { WriteBoolean(11, value); }
    bool IsSaturday() const { return Boolean(12, false); }
    void SetSaturday(bool value) { WriteBoolean(12, value); }
    bool IsSunday() const { return Boolean(13, false); }
    void SetSunday(bool value) { WriteBoolean(13, value); }
    int32_t GetTriesBeforeNotification() const { return Integer(16, 0); }
    void SetTriesBeforeNotification(int32_t value) { WriteInteger(16, value); }
    std::string GetNotificationEmail() const { return Text(17); }
    void SetNotificationEmail(const std::string& value) { WriteText(17, value); }

    // What "now" is for the absent times (the system clock unless set).
    void SetClock(TScheduleClock clock) { clock_ = clock ? std::move(clock) : TScheduleClock(Now); }

private:
    explicit TScheduleInformation(std::unique_ptr<TXarTaggedElement> element);
    TScheduleClock clock_ = Now;
};

class TSchedulerRecord : public TXarGenericRecord, public IRecordId {
public:
    // An empty record: the root with the schema only.
    TSchedulerRecord();
    // The schema factory's constructor.
    TSchedulerRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TSchedulerRecord() override;

    int32_t GetId() const { return acq_grs1::Integer(GetRoot(), 1, -1); }
    void SetId(int32_t id) { acq_grs1::WriteInteger(GetRoot(), 1, id); }
    void SetProgramName(const std::string& program) { acq_grs1::WriteText(GetRoot(), 14, program); }
    std::string GetArguments() const { return acq_grs1::Text(GetRoot(), 15); }
    void SetArguments(const std::string& arguments) { acq_grs1::WriteText(GetRoot(), 15, arguments); }
    // nullptr without a timing element.
    TScheduleInformation* GetScheduleInformation();
    // Never nullptr.
    void SetScheduleInformation(std::unique_ptr<TScheduleInformation> information);

    // The id in decimal; a text that is not a whole number sets -1.
    std::string GetRecordId() override { return std::to_string(GetId()); }
    void SetRecordId(const std::string& text) override;

private:
    std::unique_ptr<TScheduleInformation> information_;
};

class TFieldMappingRecord : public TAcqElementHolder {
public:
    explicit TFieldMappingRecord(TXarTaggedElement* element);
    // A new mapping element with the tag of the mapped field.
    static std::unique_ptr<TFieldMappingRecord> CreateNew(int32_t tag);

    int32_t GetMARCTag() const { return Integer(99, -1); }
    void SetMARCTag(int32_t tag) { WriteInteger(99, tag); }
    std::string GetSubfield() const { return Text(100); }
    void SetSubfield(const std::string& code) { WriteText(100, code); }

private:
    explicit TFieldMappingRecord(std::unique_ptr<TXarTaggedElement> element);
};

// What the MARC order and MARC request configurations share.
class TVendorMARCConfig : public TAcqElementHolder {
public:
    bool IsSeparateOrderPerLine() const { return Boolean(83, false); }
    void SetSeparateOrderPerLine(bool value) { WriteBoolean(83, value); }
    std::string GetMatchMergeOptions() const { return Text(85); }
    void SetMatchMergeOptions(const std::string& value) { WriteText(85, value); }

    TFieldMappingRecord* GetPONumberMapping() { return Mapping(86); }
    void SetPONumberMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(86, std::move(m)); }
    TFieldMappingRecord* GetCustomerMapping() { return Mapping(87); }
    void SetCustomerMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(87, std::move(m)); }
    TFieldMappingRecord* GetOrderDateMapping() { return Mapping(88); }
    void SetOrderDateMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(88, std::move(m)); }
    TFieldMappingRecord* GetCurrencyCodeMapping() { return Mapping(89); }
    void SetCurrencyCodeMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(89, std::move(m)); }
    TFieldMappingRecord* GetLocationMapping() { return Mapping(90); }
    void SetLocationMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(90, std::move(m)); }
    TFieldMappingRecord* GetVendorTitleIdMapping() { return Mapping(91); }
    void SetVendorTitleIdMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(91, std::move(m)); }
    TFieldMappingRecord* GetQuantityMapping() { return Mapping(92); }
    void SetQuantityMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(92, std::move(m)); }
    TFieldMappingRecord* GetPriceMapping() { return Mapping(93); }
    void SetPriceMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(93, std::move(m)); }
    TFieldMappingRecord* GetFundCodeMapping() { return Mapping(94); }
    void SetFundCodeMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(94, std::move(m)); }
    TFieldMappingRecord* GetVendorNotesMapping() { return Mapping(95); }
    void SetVendorNotesMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(95, std::move(m)); }
    TFieldMappingRecord* GetLibraryNotesMapping() { return Mapping(96); }
    void SetLibraryNotesMapping(std::unique_ptr<TFieldMappingRecord> m) { SetMapping(96, std::move(m)); }
    // A mapping by its element, 86 to 96.
    TFieldMappingRecord* GetMappingOf(int32_t tag) { return Mapping(tag); }
    void SetMappingOf(int32_t tag, std::unique_ptr<TFieldMappingRecord> m) { SetMapping(tag, std::move(m)); }

protected:
    TVendorMARCConfig(TXarTaggedElement* element, const std::string& name);
    explicit TVendorMARCConfig(std::unique_ptr<TXarTaggedElement> element);
    ~TVendorMARCConfig() override;

private:
    static constexpr int32_t kFirstMapping = 86;
    TFieldMappingRecord* Mapping(int32_t tag);
    void SetMapping(int32_t tag, std::unique_ptr<TFieldMappingRecord> mapping);
    std::array<std::unique_ptr<TFieldMappingRecord>, 11> mappings_;
};

class TVendorMARCOrder : public TVendorMARCConfig {
public:
    explicit TVendorMARCOrder(TXarTaggedElement* element);
    static std::unique_ptr<TVendorMARCOrder> CreateNew();

    bool IsAutoReceive() const { return Boolean(84, false); }
    void SetAutoReceive(bool value) { WriteBoolean(84, value); }

private:
    explicit TVendorMARCOrder(std::unique_ptr<TXarTaggedElement> element);
};

class TVendorMARCRequest : public TVendorMARCConfig {
public:
    explicit TVendorMARCRequest(TXarTaggedElement* element);
    static std::unique_ptr<TVendorMARCRequest> CreateNew();

    bool IsOrderImmediately() const { return Boolean(98, false); }
    void SetOrderImmediately(bool value) { WriteBoolean(98, value); }

private:
    explicit TVendorMARCRequest(std::unique_ptr<TXarTaggedElement> element);
};

class TVendorEnrichedConfig : public TAcqElementHolder {
public:
    explicit TVendorEnrichedConfig(TXarTaggedElement* element);

    int32_t GetEnrichedTypeId() const { return Integer(111, 0); }
    void SetEnrichedTypeId(int32_t id) { WriteInteger(111, id); }
    int32_t GetMARCTag() const { return Integer(99, 0); }
    void SetMARCTag(int32_t tag) { WriteInteger(99, tag); }
    std::string GetSubfield() const { return Text(100); }
    void SetSubfield(const std::string& code) { WriteText(100, code); }
};

// A decimal record id; -1 for a text that is no whole number.
int32_t AcqRecordIdNumber(const std::string& text);

}  // namespace halvex
