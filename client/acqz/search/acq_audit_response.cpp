/*
 * Reads audit trail entries out of their GRS-1 records and makes copies that no longer depend on
 * them. TAcqAuditResponse looks its elements up at each getter call, while TAcqAuditResponseRecord
 * holds plain values. ValuesOf and CreateRecord lead from the first to the second through
 * TAcqAuditValues.
 */
#include "client/acqz/search/acq_audit_response.h"

#include "client/acqz/search/acq_trans_log_response.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

int32_t AuditInteger(const TXarGenericRecord& r, int32_t tag) { return acq_grs1::Integer(r.GetRoot(), tag, 0); }
std::string AuditText(const TXarGenericRecord& r, int32_t tag) { return acq_grs1::Text(r.GetRoot(), tag); }

}  // namespace

// Rebuilds the unit from its underlying record, so the result shares no ownership with the source.
std::shared_ptr<const TCurrencyUnit> CopyCurrencyUnit(const TCurrencyUnit* unit)
{
    if (!unit) return nullptr;
    return std::shared_ptr<const TCurrencyUnit>(TCurrencyUnit::CreateFrom(unit->GetIntUnitRecord()));
}

std::string TAcqAuditResponse::GetAccountNumber() const { return AuditText(*this, 1); }
TDateTime TAcqAuditResponse::GetDate() const { return acq_grs1::DateTimeOr(GetRoot(), 2, 0); }
std::string TAcqAuditResponse::GetFiscalYear() const { return AuditText(*this, 3); }
std::shared_ptr<const TCurrencyUnit> TAcqAuditResponse::GetAmount() const
{
    // The element is read again at each call, so a caller that needs the amount several times
    // should keep the returned pointer.
    return std::shared_ptr<const TCurrencyUnit>(acq_grs1::Amount(GetRoot(), 4));
}
int32_t TAcqAuditResponse::GetAction() const { return AuditInteger(*this, 5); }
std::string TAcqAuditResponse::GetPOId() const { return AuditText(*this, 6); }
int32_t TAcqAuditResponse::GetLineNumber() const { return AuditInteger(*this, 7); }
std::string TAcqAuditResponse::GetInvoiceId() const { return AuditText(*this, 8); }
int32_t TAcqAuditResponse::GetLocationId() const { return AuditInteger(*this, 9); }
int32_t TAcqAuditResponse::GetOperatorId() const { return AuditInteger(*this, 10); }
int32_t TAcqAuditResponse::GetVendorId() const { return AuditInteger(*this, 11); }
std::string TAcqAuditResponse::GetMachineName() const { return AuditText(*this, 12); }
std::string TAcqAuditResponse::GetAccountName() const { return AuditText(*this, 13); }
std::string TAcqAuditResponse::GetCreditNumber() const { return AuditText(*this, 14); }
std::string TAcqAuditResponse::GetShipmentId() const { return AuditText(*this, 15); }

TAcqAuditResponseRecord::TAcqAuditResponseRecord(const TAcqAuditValues& values) : values_(values)
{
    // The member initializer has copied only the pointer, which still shares the caller's unit.
    // This replaces it with a unit of the record's own.
    values_.Amount = CopyCurrencyUnit(values.Amount.get());
}

IAcqAuditResponsePtr TAcqAuditResponseFactory::CreateRecord(const TAcqAuditValues& values)
{
    return std::make_shared<TAcqAuditResponseRecord>(values);
}

TAcqAuditValues TAcqAuditResponseFactory::ValuesOf(const IAcqAuditResponse& e)
{
    // The values are matched by position, so their order must be that of the fields in
    // TAcqAuditValues. Swapping two of the same type, such as location and operator, would still
    // compile and quietly exchange them.
    return {e.GetAccountNumber(), e.GetDate(),       e.GetFiscalYear(),  e.GetAmount(),      e.GetAction(),
            e.GetPOId(),          e.GetLineNumber(), e.GetInvoiceId(),   e.GetLocationId(),  e.GetOperatorId(),
            e.GetVendorId(),      e.GetMachineName(), e.GetAccountName(), e.GetCreditNumber(), e.GetShipmentId()};
}

void RegisterAcqAuditRecordClasses()
{
    // The initializer of a local static runs once, even with concurrent first calls, so later
    // searches pass through without registering again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TAcqAuditResponse>(SchemaOid(kAcqAuditResponseSchema));
        RegisterSchemaRecordClassOf<TAcqTransLogResponse>(SchemaOid(kAcqTransLogResponseSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
