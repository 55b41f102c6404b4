#pragma once
// Output of one browse page (Print, Save and E-mail of the Browse window):
// the data set that carries the page, and the generator that writes it as
// two columns, hits and terms, through the part of the output formatter it
// uses. Until the output framework arrives the formatter writes plain text
// lines, which go to the program's output service.

#include <functional>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TConnection;
class TXarScanResponse;

// A message of the OPAC module by name, with its English text.
using TOutputMessageLookup = std::function<std::string(std::string_view name)>;

// The data sets the generators write.
class TExportDataSet : public virtual IInterface {
public:
    virtual std::string GetTitle() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual TConnection* GetConnection() const = 0;
    virtual bool IsComplete() const { return true; }
};

enum class TColumnAlignment { Left, Right };

// The formatter's operations the generators use.
class IPSEFormatter {
public:
    virtual ~IPSEFormatter() = default;
    virtual bool IsOutputOpen() const = 0;
    virtual void NewLine() = 0;
    virtual void SetBold(bool bold) = 0;
    // Text between two fractions of the line width (percent).
    virtual void WriteColumn(const std::string& text, int fromPercent, int toPercent, TColumnAlignment alignment,
                             bool wordWrap) = 0;
};

// Lines of a fixed width (80 characters); a wrapped column goes on under
// itself on the next lines.
class TTextPSEFormatter : public IPSEFormatter {
public:
    explicit TTextPSEFormatter(int width = 80) : width_(width) {}
    bool IsOutputOpen() const override { return true; }
    void NewLine() override;
    void SetBold(bool) override {}
    void WriteColumn(const std::string& text, int fromPercent, int toPercent, TColumnAlignment alignment,
                     bool wordWrap) override;
    // The finished lines (and the one being written, when not empty).
    std::vector<std::string> GetLines() const;

private:
    void Put(std::vector<std::string>& rows, size_t row, int from, const std::string& text);

    int width_;
    std::vector<std::string> lines_;
    std::vector<std::string> current_;
};

class TBrowseExportDataSet : public TExportDataSet {
public:
    // The response stays the browse tab's.
    TBrowseExportDataSet(const std::string& caption, TConnection* connection, const TXarScanResponse* response,
                         TOutputMessageLookup messages);
    std::string GetTitle() const override;
    std::string GetDescription() const override { return description_; }
    TConnection* GetConnection() const override { return connection_; }
    const TXarScanResponse* GetResponse() const { return response_; }

private:
    std::string description_;
    TConnection* connection_;
    const TXarScanResponse* response_;
    TOutputMessageLookup messages_;
};

class TBrowseGenerator {
public:
    explicit TBrowseGenerator(TOutputMessageLookup messages);
    std::string GetFormatName() const;
    std::string GetFileFilter() const { return "|*.txt|"; }
    bool Supports(const TExportDataSet& dataSet) const;
    std::string GetSelectionText() const { return ""; }
    // Raises an exception for another data set.
    void GenerateBody(const TExportDataSet& dataSet, IPSEFormatter& formatter);

    // The generator's bracketed heading-type text of a code; empty when it
    // has none.
    std::string HeadingTypeText(char code) const;

private:
    TOutputMessageLookup messages_;
};

}  // namespace halvex
