#pragma once
// Test support for the invoice line window: a small invoice window hosting
// it, the stand-in's connection with a few parameters of the test's own in
// front (the rest read through the real connection), and the lines of the
// stand-in's orders for invoicing.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/invoices/invoice_line_form.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/search/api_search.h"

namespace halvex::invoice_line_test {

namespace tp = testing_parameters;

// The connection's parameters, with the overridden ones answered first.
class TOverriddenParameters : public IParameterSource {
public:
    explicit TOverriddenParameters(IParameterSource* real) : real_(real) {}
    std::unique_ptr<TConfigurationParameter> GetConfigurationParameter(int kind, int32_t number) override
    {
        if (overridden_.count({kind, number})) return manager_.GetParameter(kind, number);
        return real_->GetConfigurationParameter(kind, number);
    }
    void RequestParameters(int kind, const std::vector<int32_t>& numbers) override
    {
        real_->RequestParameters(kind, numbers);
    }
    void Override(int kind, TBERValue entry)
    {
        overridden_.insert({kind, static_cast<int32_t>(entry[0].GetInt())});
        manager_.StoreParameters(tp::OverTheWire(tp::Payload(kind, {std::move(entry)})));
    }

private:
    IParameterSource* real_;
    TXarParamManager manager_;
    std::set<std::pair<int, int32_t>> overridden_;
};

class TLineHost : public THalvexForm, public IInvoiceLineOwner {
public:
    TLineHost(ui::TComponent* owner, IParameterSource* connection, TConnection* session)
        : THalvexForm(owner), connection_(connection), session_(session)
    {
    }
    IParameterSource* GetInvoiceLineConnection() override { return connection_; }
    TConnection* GetInvoiceLineSession() override { return session_; }
    void ShowAccountManagement() override { ++AccountWindows; }
    int AccountWindows = 0;

private:
    IParameterSource* connection_;
    TConnection* session_;
};

// The order offered for invoicing, by its id.
inline std::unique_ptr<TXarAcqzPOForInvoice> OrderForInvoicing(TConnection& connection, int orderId)
{
    TAPISearchPtr search = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(connection), -1,
                                                                std::to_string(orderId));
    search->Execute();
    auto* order = dynamic_cast<TXarAcqzPOForInvoice*>(search->FindRecord(1));
    return order ? TXarAcqzPOForInvoice::CreateCopy(order) : nullptr;
}

// The invoice line the invoice window makes of the order's line.
inline std::unique_ptr<TXarAcqzInvoiceLineItem> LineOf(const TXarAcqzPOForInvoice& order, int lineNumber,
                                                       IParameterSource* connection, int32_t statusId = 1,
                                                       bool byIssue = false)
{
    for (int i = 0; i < order.Lines->GetCount(); ++i) {
        const TXarAcqzPOLineForInvoiceRecord& line = order.Lines->GetLine(i);
        if (line.POLineNumber == lineNumber)
            return TXarAcqzInvoiceLineItem::CreateFromPO(order.POId, 0, byIssue, false, connection, order.PaymentType,
                                                         order.PONumber, statusId, 1, line);
    }
    return nullptr;
}

inline const TXarAcqzPOLineForInvoiceRecord* OrderLineOf(const TXarAcqzPOForInvoice& order, int lineNumber)
{
    for (int i = 0; i < order.Lines->GetCount(); ++i)
        if (order.Lines->GetLine(i).POLineNumber == lineNumber) return &order.Lines->GetLine(i);
    return nullptr;
}

// A volume part as the codec hands it over.
inline TBERValue VolumePart(const char* volume, int ordered, int received, const char* price)
{
    TBERValue part = invoice_test::Part(ordered, received, 0, price);
    part[0] = TBERValue::Text(volume);
    return part;
}

}  // namespace halvex::invoice_line_test
