#pragma once
// Print, Save and E-mail of "View Requests": the requests of a title, a
// holdings record or an item, laid out by the library's template
// "requestsprint.utf" (its View, AuthorTitle, RequestCount and PostTable
// sections; the last once per request). The generator only answers the
// value of each field name of the template.

#include <memory>
#include <string>

#include "client/output/letters/acqz_generate.h"

namespace halvex {

class TCircRequestsGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;

    void GenerateBody() override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;

    // The text of a field name for the request at Row; empty for a name it
    // does not know (the field is left out) and while the formatter is not
    // active.
    std::string GetKeywordValue(const std::string& keyword) const;

    // The request being written.
    int Row = 0;
};

}  // namespace halvex
