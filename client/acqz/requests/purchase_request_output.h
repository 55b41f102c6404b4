#pragma once
// Print and E-mail of "Purchase Request List": the requests handed over,
// one page each, laid out by a purchase-request template of the data
// folders ("purchaserequest.utf" unless the user chose another), and the
// status and group names the list and its pages show.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/output/letters/acqz_generate.h"
#include "client/output/export/export_data_sets.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
class TPurchaseRequestRecord;

inline constexpr const char* kDefaultPurchaseRequestTemplate = "purchaserequest.utf";

class TPurchaseRequestListExportDataSet : public TExportRecordList {
public:
    // The records stay the caller's; templateName is a file name of the
    // data folders, empty for the default template.
    TPurchaseRequestListExportDataSet(std::vector<TPurchaseRequestRecord*> requests, std::string templateName,
                                      TConnection* connection);

    // "Purchase Request Records".
    std::string GetFormatName() const override;
    int GetPurchaseRequestCount() const { return static_cast<int>(requests_.size()); }
    // nullptr outside 0 .. count - 1.
    TPurchaseRequestRecord* GetPurchaseRequest(int index) const;
    const std::string& GetTemplateName() const { return templateName_; }

private:
    std::vector<TPurchaseRequestRecord*> requests_;
    std::string templateName_;
};

// Names of a request's ids, read from the connection's parameters on every call.
class TPurchaseRequestTranslator {
public:
    // Empty for an unknown status.
    static std::string GetStatusName(int32_t statusId, IParameterSource* connection);
    // The id in decimal for an unknown group.
    static std::string GetGroupName(int32_t groupId, IParameterSource* connection);
};

class TPurchaseRequestListGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;

    void GenerateBody() override;
    // The chosen template when it is a plain name of the data folders, else
    // the default one; the default also when the chosen one cannot be read.
    std::unique_ptr<TAcqzFileParser> CreateParser() override;

    // The text of a template field for the request at Row; empty for an
    // unknown name, a row without a request and while nothing is written.
    std::string GetFieldText(const std::string& key) const;

    // The request being written.
    int Row = 0;

private:
    TPurchaseRequestListExportDataSet* Data() const;
    std::string VendorName(int32_t vendorId) const;

    IListPtr vendors_;
};

// The generator's row of the program's generators (program start).
void InstallPurchaseRequestListGenerator();

}  // namespace halvex
