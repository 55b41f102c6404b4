#pragma once
// One acquisition reminder: a GRS-1 record of schema .24.30 kept in
// "DEFAULT-ACQREMINDER", its fields tag-type-4 elements under the root. The
// server fills the title, quantity, order number, vendor, user, order type,
// claim count and renewal flag; the client writes the rest.

#include <cstdint>
#include <string>

#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"

namespace halvex {

inline constexpr int kAcqReminderSchema = 30;

class TAcquisitionReminderRecord : public TXarGenericRecord, public IRecordId {
public:
    // A new reminder: the root with the schema only.
    TAcquisitionReminderRecord();
    TAcquisitionReminderRecord(std::string recordSyntax, TBERValue elementList,
                               std::unique_ptr<TXarTaggedElement> root);

    int32_t GetReminderId() const { return Int(1, -1); }
    int32_t GetPurchaseOrderId() const { return Int(2, -1); }
    int32_t GetOrderLineId() const { return Int(3, -1); }
    std::string GetTitle() const { return acq_grs1::Text(GetRoot(), 4); }
    int32_t GetReminderType() const { return Int(5, 0); }
    TDateTime GetIgnoreUntilDate() const { return acq_grs1::DateTimeOr(GetRoot(), 6, 0); }
    int32_t GetLocationId() const { return Int(7, 0); }
    // -1: not shown.
    int32_t GetQuantity() const { return Int(8, 0); }
    std::string GetPONumber() const { return acq_grs1::Text(GetRoot(), 9); }
    std::string GetVendorName() const { return acq_grs1::Text(GetRoot(), 10); }
    std::string GetRemarks() const { return acq_grs1::Text(GetRoot(), 11); }
    std::string GetUserName() const { return acq_grs1::Text(GetRoot(), 12); }
    int32_t GetOrderType() const { return Int(13, 0); }
    int32_t GetClaimCount() const { return Int(14, 0); }
    bool GetRenewalAllowed() const { return acq_grs1::Boolean(GetRoot(), 15, false); }

    void SetReminderId(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 1, value); }
    void SetPurchaseOrderId(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 2, value); }
    void SetOrderLineId(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 3, value); }
    void SetReminderType(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 5, value); }
    void SetIgnoreUntilDate(TDateTime value) { acq_grs1::WriteDateTime(GetRoot(), 6, value); }
    void SetLocationId(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 7, value); }
    void SetRemarks(const std::string& value) { acq_grs1::WriteText(GetRoot(), 11, value); }

    // The reminder id in decimal; a text that is no whole number sets -1.
    std::string GetRecordId() override { return std::to_string(GetReminderId()); }
    void SetRecordId(const std::string& text) override;

private:
    int32_t Int(int32_t tag, int32_t absent) const { return acq_grs1::Integer(GetRoot(), tag, absent); }
};

// Joins the record to the GRS-1 factory by its schema (once).
void RegisterAcquisitionReminderRecordClass();

}  // namespace halvex
