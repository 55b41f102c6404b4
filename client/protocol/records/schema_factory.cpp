#include "client/protocol/records/schema_factory.h"

#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/acquisitions/acq_search_resp.h"
#include "client/protocol/records/customer/participant_blocks.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "client/protocol/records/customer/qel_binding_title_records.h"
#include "client/protocol/records/customer/qel_box_records.h"
#include "client/protocol/records/customer/qel_shipment_records.h"

namespace halvex {

namespace {

struct TSchemaRow {
    int Number;
    const char* ClassName;
    TSchemaRecordCreator Creator;  // empty until the class joins
};

constexpr const char* kSchemaPrefix = "1.2.840.10003.13.1000.24.";

template <class T>
TSchemaRecordCreator CreatorOf()
{
    return [](const std::string& syntax, TBERValue list,
              std::unique_ptr<TXarTaggedElement> root) -> TPartialPtr<TXarGenericRecord> {
        return MakePartial<T>(syntax, std::move(list), std::move(root));
    };
}

std::vector<TSchemaRow>& SchemaTable()
{
    // In the order the rows are compared.
    static std::vector<TSchemaRow> table{
        {1, "TXarOvelOPACRecord", {}},
        {3, "TXarPatronActivityRecord", {}},
        {4, "TXarHeadingRecord", {}},
        {5, "TLinkedBibRecord", {}},
        {26, "TLinkedBibRecord", {}},
        {6, "TXarPatAccountRecord", {}},
        {8, "TVendorRecord", {}},
        {9, "TXarSerialPatternRecord", {}},
        {10, "TPurchaseRequestRecord", CreatorOf<TPurchaseRequestRecord>()},
        {14, "TArchiveRecord", {}},
        {17, "TSerialAbbreviationRecord", {}},
        {19, "TEdifactInvoiceRecord", {}},
        {20, "TEdifactOrderRecord", {}},
        {22, "TEdifactPrintOrderRecord", {}},
        {27, "TEdifactMARCOrderRecord", {}},
        {28, "TEdifactClaimRecord", {}},
        {29, "TEdifactPrintClaimRecord", {}},
        {24, "TSerialClaimRecord", {}},
        {23, "TAcqzClaimRecord", {}},
        {18, "TSchedulerRecord", {}},
        {12, "TXarPickRecord", CreatorOf<TXarPickRecord>()},
        {11, "TXarPatronProfileRecord", CreatorOf<TXarPatronProfileRecord>()},
        {25, "TItemBookingRecord", {}},
        {30, "TAcquisitionReminderRecord", {}},
        {31, "TDuplicatePatronBarcodeRecord", {}},
        {32, "TDuplicateItemBarcodeRecord", {}},
        {33, "TASRRecord", {}},
        {34, "TASRStackRequestRecord", {}},
        {36, "TCheckOutLimitRecord", {}},
        {37, "TASREventRecord", {}},
        {38, "TEdifactOrderResponseRecord", {}},
        {39, "TAgencyRequestPrerequisiteRecord", {}},
        {40, "TAgencyRequestManageRecord", {}},
        {42, "TAgencyRequestPullListRecord", {}},
        {41, "TAgencyRequestDetailRecord", {}},
        {43, "TPatronLostDamagedItem", {}},
        {45, "TTarvikErrorsWarningsRecord", {}},
        {44, "TCustAcctFundSummary", {}},
        {47, "TQuestionRecord", {}},
        {52, "TAccountSearchResp", CreatorOf<TAccountSearchResp>()},
        {53, "TPRSearchResp", CreatorOf<TPRSearchResp>()},
        {48, "TPOSearchResp", CreatorOf<TPOSearchResp>()},
        {49, "TReceiptSearchResp", CreatorOf<TReceiptSearchResp>()},
        {50, "TInvoiceSearchResp", CreatorOf<TInvoiceSearchResp>()},
        {51, "TPaymentSearchResp", CreatorOf<TPaymentSearchResp>()},
        {54, "TItemUnitsSearchRecord", {}},
        {55, "TAcqAuditResponse", {}},
        {56, "TAcqTransLogResponse", {}},
        {57, "TBulkSerialsRecord", {}},
        {58, "TParticipantBlocksResponse", CreatorOf<TParticipantBlocksResponse>()},
        {59, "TZunReminderResponse", {}},
        {60, "TGRS1DepositAccountSearchRecord", {}},
        {61, "TQelBindingListRecord", {}},
        {62, "TQelInsertBindingTitleRecord", CreatorOf<TQelInsertBindingTitleRecord>()},
        {63, "TQelBindingInvoiceRecord", CreatorOf<TQelBindingInvoiceRecord>()},
        {66, "TInsertBoxTitleRecord", CreatorOf<TInsertBoxTitleRecord>()},
        {64, "TQelShippingRecordFactory", &TQelShippingRecordFactory::CreateRecord},
        {67, "TQelShipmentInvoiceRecord", CreatorOf<TQelShipmentInvoiceRecord>()},
        {68, "TQelBindingTitleEligibleCopyRecord", CreatorOf<TQelBindingTitleEligibleCopyRecord>()},
    };
    return table;
}

// The row of a schema identifier; nullptr when none.
TSchemaRow* FindRow(const std::string& schemaOid)
{
    const std::string prefix = kSchemaPrefix;
    if (schemaOid.size() <= prefix.size() || schemaOid.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const std::string number = schemaOid.substr(prefix.size());
    for (TSchemaRow& row : SchemaTable())
        if (number == std::to_string(row.Number)) return &row;
    return nullptr;
}

}  // namespace

std::string SchemaOid(int n)
{
    return kSchemaPrefix + std::to_string(n);
}

void RegisterSchemaRecordClass(const std::string& schemaOid, TSchemaRecordCreator creator)
{
    TSchemaRow* row = FindRow(schemaOid);
    HX_ASSERT(row != nullptr, "TXarGenericRecord: no schema row for " + schemaOid);
    row->Creator = std::move(creator);
}

std::string GetSchemaClassName(const std::string& schemaOid)
{
    const TSchemaRow* row = FindRow(schemaOid);
    return row ? row->ClassName : "";
}

bool IsSchemaClassRegistered(const std::string& schemaOid)
{
    const TSchemaRow* row = FindRow(schemaOid);
    return row && row->Creator;
}

const TSchemaRecordCreator* FindSchemaRecordClass(const std::string& schemaOid)
{
    const TSchemaRow* row = FindRow(schemaOid);
    return row && row->Creator ? &row->Creator : nullptr;
}

void RegisterGRS1RecordClass()
{
    RegisterRecordClass(GRS1RecordSyntax,
                        [](const std::string& syntax, TBERValue data) -> TPartialPtr<TXarGeneralRecord> {
                            if (auto record = TXarGenericRecord::CreateRecord(syntax, std::move(data)))
                                return TPartialPtr<TXarGeneralRecord>(record.release());
                            // A schema whose class made nothing: the syntax, no data.
                            return MakePartial<TXarGeneralRecord>(syntax, TBERValue());
                        });
}

}  // namespace halvex
