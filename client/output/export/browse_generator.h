#pragma once
// Output of one browse page (Print, Save and E-mail of the Browse window):
// the data set that carries the page, and the generator that writes it as
// two columns, hits and terms, into an output formatter.

#include <functional>
#include <string>
#include <vector>

#include "client/output/export/export_data_set.h"
#include "client/output/export/format_generator.h"

namespace halvex {

class TConnection;
class TXarScanResponse;

// A message of the OPAC module by name, with its English text.
using TOutputMessageLookup = std::function<std::string(std::string_view name)>;

class TBrowseExportDataSet : public TExportDataSet {
public:
    // The response stays the browse tab's.
    TBrowseExportDataSet(const std::string& caption, TConnection* connection, const TXarScanResponse* response,
                         TOutputMessageLookup messages);
    // "Browse List".
    std::string GetFormatName() const override;
    // What was browsed: "Search:" and the tab's caption.
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    const TXarScanResponse* GetResponse() const { return response_; }

private:
    std::string title_;
    TConnection* connection_;
    const TXarScanResponse* response_;
    TOutputMessageLookup messages_;
};

class TBrowseGenerator : public TFormatGenerator {
public:
    explicit TBrowseGenerator(TOutputMessageLookup messages);
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override { return ""; }
    // Raises an exception for another data set.
    void GenerateBody() override;

    // The generator's bracketed heading-type text of a code; empty when it
    // has none.
    std::string HeadingTypeText(char code) const;

    // The list's lines as the browse window shows and sends them: the body
    // written into a text-lines formatter.
    std::vector<std::string> Lines(TExportDataSet& dataSet);

private:
    TOutputMessageLookup messages_;
};

}  // namespace halvex
