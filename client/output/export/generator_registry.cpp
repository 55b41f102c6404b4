#include "client/output/export/generator_registry.h"

#include <algorithm>
#include <map>

#include "utilities/exceptions.h"

namespace halvex {
namespace {

std::map<std::string, TGeneratorMaker>& Makers()
{
    static std::map<std::string, TGeneratorMaker> makers;
    return makers;
}

}  // namespace

const std::vector<std::string>& TPSEGeneratorFactory::RowNames()
{
    static const std::vector<std::string> rows = {
        "TAcqzClaimGenerator",
        "TAcqzDistributionGenerator",
        "TAcqzOrderGenerator",
        "TAcqzReceiptGenerator",
        "TAcqzReceiptReportGenerator",
        "TAcqzQelVoucherGenerator",
        "TAcqzVoucherGenerator",
        "TBriefBibliographicGenerator",
        "TBriefHoldingsGenerator",
        "TBriefItemGenerator",
        "TBrowseGenerator",
        "TCardGenerator",
        "TCircAuditGenerator",
        "TCircRequestsGenerator",
        "TCircTransLogGenerator",
        "TISSNLOTGenerator",
        "TISSNLOTSubsetCardGenerator",
        "TISSNLOTSubsetGenerator",
        "TItemDataGenerator",
        "TLoansGenerator",
        "TLoansCustomGenerator",
        "TLSTWAGenerator",
        "TMARC2709Generator",
        "TPatronCardGenerator",
        "TMARCTextGenerator",
        "TMARC2709SubsetGenerator",
        "TMARCTextSubsetGenerator",
        "TPatronAccountCompleteDetailGenerator",
        "TPatronAccountTabDetailGenerator",
        "TPatronActivityCompleteDetailGenerator",
        "TPatronActivityTabDetailGenerator",
        "TSerialClaimGenerator",
        "TTextGenerator",
        "TThankYouGenerator",
        "TBibTreeViewGenerator",
        "TBibTreeGenerator",
        "THoldingsItemGenerator",
        "THoldingsFullGenerator",
        "TBibTreeMARCGenerator",
        "TCircAgencyRequestGenerator",
        "TCircARPullListGenerator",
        "TPurchaseRequestListGenerator",
        "TAcqzInvoiceGenerator",
        "TTarvikGenerate",
        "TAcqzReturnNoticeGenerator",
        "TAcqzReplacementNoticeGenerator",
        "TAcqzQelReceiptGenerator",
        "TQelBindingSlipGenerator",
    };
    return rows;
}

void TPSEGeneratorFactory::RegisterGenerator(const std::string& rowName, TGeneratorMaker maker)
{
    const auto& rows = RowNames();
    if (std::find(rows.begin(), rows.end(), rowName) == rows.end())
        throw EInvalidArgument("TPSEGeneratorFactory: no generator row " + rowName);
    if (maker) Makers()[rowName] = std::move(maker);
    else Makers().erase(rowName);
}

void TPSEGeneratorFactory::ClearRegisteredGenerators() { Makers().clear(); }

bool TPSEGeneratorFactory::IsRegistered(const std::string& rowName) { return Makers().count(rowName) > 0; }

std::vector<IFormatGeneratorPtr> TPSEGeneratorFactory::GetRegisteredGenerators(const TExportDataSet& dataSet)
{
    std::vector<IFormatGeneratorPtr> generators;
    for (const std::string& row : RowNames()) {
        const auto found = Makers().find(row);
        if (found == Makers().end()) continue;
        IFormatGeneratorPtr generator = found->second();
        if (generator && generator->SupportsDataSet(dataSet)) generators.push_back(std::move(generator));
    }
    return generators;
}

}  // namespace halvex
