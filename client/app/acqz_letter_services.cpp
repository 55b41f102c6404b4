/*
 * Answers the letters' questions about accounts, addresses, statuses and other codes by asking the
 * matching manager on each call, with no cache here, and prints invoices and receiving reports for
 * the invoice window. Most look-ups that take a connection answer a null one with an empty string,
 * -1 or false. Installing publishes one look-up object and one output object through global
 * setters, and removing clears both. The invoice window's print request ends in
 * PrintInvoiceLetters, which other callers can also use directly with several invoices.
 */
#include "client/app/acqz_letter_services.h"

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_payment_methods.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_printer.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/output/letters/acqz_letter_services.h"
#include "client/output/receipts/receipt_print_handler.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "utilities/typed_list.h"

namespace halvex {
namespace {

// Order and invoice statuses are read through the same class, TAcqzStatuses, and this number alone
// decides which list an id is looked up in.
constexpr int32_t kOrderStatusesParameter = 10002;
constexpr int32_t kInvoiceStatusesParameter = 10015;

class TProgramLetterServices : public IAcqzLetterServices {
public:
    std::string GetAccountCode(TConnection* connection, int32_t accountId, int32_t fiscalYearId) override
    {
        const IAccountPtr account = Account(connection, accountId, fiscalYearId);
        // Account gives null both for a missing connection and for an account it cannot find, so
        // the two cases look alike to the letter: an empty code.
        return account ? account->GetNumber() : std::string();
    }
    std::string GetAccountName(TConnection* connection, int32_t accountId, int32_t fiscalYearId) override
    {
        const IAccountPtr account = Account(connection, accountId, fiscalYearId);
        return account ? account->GetName() : std::string();
    }
    std::string GetFiscalYearName(TConnection* connection, int32_t fiscalYearId) override
    {
        return connection ? TFiscalYearManager(connection).GetFiscalYearName(fiscalYearId) : std::string();
    }
    std::string GetLocationName(TConnection* connection, int32_t locationId) override
    {
        return connection ? TCirculationParameters(connection).GetLocationName(locationId) : std::string();
    }
    std::string GetAddressName(TConnection* connection, int32_t addressId) override
    {
        // An address id of -1 counts as no address and is answered before the manager is asked.
        if (!connection || addressId == -1) return std::string();
        const IAcqAddressPtr address = TAcqAddressManagerFactory::GetManager(connection)->FindAddress(addressId);
        return address ? address->GetName() : std::string();
    }
    std::string GetSourceOfSelectionName(TConnection* connection, int32_t id) override
    {
        if (!connection) return std::string();
        const TSourceOfSelectionList sources(connection);
        const TSourceOfSelection* source = sources.FindSource(id);
        // A source counts as found only if it carries the id asked for; any other result gives an
        // empty name. The name is copied into the return value before the local list is destroyed.
        return source && source->Id == id ? source->Name : std::string();
    }
    int32_t GetStatusType(TConnection* connection, int32_t statusId) override
    {
        if (!connection) return -1;
        // The status list is a temporary that lives until the end of this statement, so the type
        // has to be read here; a reference to the status kept for later would dangle.
        return TAcqzStatuses(connection, -1, kOrderStatusesParameter).FindStatus(statusId).StatusType;
    }
    std::string GetInvoiceStatusName(TConnection* connection, int32_t statusId) override
    {
        if (!connection) return std::string();
        // The statuses own the status found: keep them while it is read.
        const TAcqzStatuses statuses(connection, -1, kInvoiceStatusesParameter);
        const TAcqzStatus& status = statuses.FindStatus(statusId);
        // The status is not a pointer, so a miss cannot show as null, and comparing ids is what
        // tells a hit. If 7 is asked for and the status returned has id 3, the name is empty.
        return status.Id == statusId ? status.Name : std::string();
    }
    std::string GetPaymentMethodName(TConnection* connection, int32_t methodId) override
    {
        if (!connection) return std::string();
        const IListPtr methods = TAcqPaymentMethodManagerFactory::GetManager(connection)->GetPaymentMethods();
        // A null value marks the end of the list. Entries that are not payment methods fail the
        // cast and are passed over, and the first method with the id wins, so a later duplicate is
        // not reached.
        for (IStdIteratorPtr i = methods->BeginIterator(); i->GetValue(); i = i->Next())
            if (auto method = std::dynamic_pointer_cast<IAcqPaymentMethod>(i->GetValue()); method && method->GetId() == methodId)
                return method->GetName();
        return std::string();
    }
    std::string GetClaimReasonText(TConnection*, int32_t reason) override
    {
        // Claim reasons are looked up without the connection, so a null one makes no difference
        // here.
        return TClaimsReasonsManager().FindName(reason);
    }
    bool AllowsMultipleLocations(TConnection* connection) override
    {
        return TAcqAllowMultipleLocationsFlag::IsSet(connection);
    }
    bool PrintsVoucherSAPCode(TConnection* connection) override
    {
        // Only a value of exactly 1 prints the code; 0 and 2 both leave it out.
        return connection && TAcquisitionsParameters(connection).GetMappedValue10058(0) == 1;
    }
    std::string GetSAPCodeText(TConnection* connection, int32_t sapCode) override
    {
        if (!connection) return std::string();
        const IAcqSAPPtr code = TAcqSAPManagerFactory::GetManager(connection)->FindSAP(sapCode);
        return code ? code->GetDescription() : std::string();
    }
    bool IsCustomerDatabase() override { return TQelDatabaseFlag::IsSet(); }

private:
    static IAccountPtr Account(TConnection* connection, int32_t accountId, int32_t fiscalYearId)
    {
        if (!connection) return nullptr;
        // FindAccount takes the fiscal year before the account, the reverse of this method's own
        // order. Both are plain integers, so the compiler would not notice a swap.
        return TAcqzAccountFiscalYearFactory::GetManager()->FindAccount(fiscalYearId, accountId, connection);
    }
};

// The invoice window prints the invoice as the server keeps it, as a letter,
// and its receiving report.
class TProgramInvoiceOutput : public IInvoiceOutput {
public:
    void PrintInvoice(TConnection* connection, TXarRecAcqzInvoice& invoice, const std::string& templateFile) override
    {
        if (!connection) return;
        // Only the invoice number and vendor id are passed on, so nothing else held in the
        // window's record can reach the letter by this call.
        PrintInvoiceLetters({{invoice.GetInvoiceNumber(), invoice.GetInvoiceVendorId()}}, templateFile, *connection);
    }
    void PrintReceiptReport(TConnection* connection, TXarRecAcqzInvoice& invoice, TVendorRecord* vendor) override
    {
        PrintReceivingReport(connection, invoice, vendor);
    }
};

}  // namespace

void InstallAcqzLetterServices()
{
    SetAcqzLetterServices(std::make_shared<TProgramLetterServices>());
    // The output is registered by its address, so it must outlive the registration. A function
    // static does, and repeated installs pass the same object.
    static TProgramInvoiceOutput invoiceOutput;
    SetInvoiceOutput(&invoiceOutput);
}

void RemoveAcqzLetterServices()
{
    // Both slots are cleared whatever they hold, including a service that something else has set
    // since.
    SetAcqzLetterServices(nullptr);
    SetInvoiceOutput(nullptr);
}

void PrintInvoiceLetters(const std::vector<std::pair<std::string, int32_t>>& invoices, const std::string& templateName,
                         TConnection& connection)
{
    auto printer = TInvoicePrinter::Create(templateName, connection);
    // One printer collects the invoices in the order given, and Print runs once after the last is
    // added. An empty list still creates a printer and calls Print.
    for (const auto& [number, vendorId] : invoices) printer->AddInvoice(number, vendorId);
    printer->Print();
}

}  // namespace halvex
