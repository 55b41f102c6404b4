#pragma once
// Patron address labels: the label values of a patron record ($PREFIX ...
// $COUNTRY), one label printed at once with the user's layout, printer and
// font, and labels for a list of patron barcodes appended as comma-separated
// lines to the ".OUT" file beside a label template, for mail-merge.
//
// The labels are laid out by the output module's layout interpreter; the
// "Label Printing Progress" window is reached through ILabelProgress, which
// the program fills with the output module's window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/output/layout_interpreter.h"
#include "platform/ui/canvas.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TRegistryInterface;

class TPatronAddressLabelValues : public IVariableTokenValues {
public:
    // The record is not owned and may be nullptr.
    explicit TPatronAddressLabelValues(const TMARCRec* record);
    std::vector<std::string> GetTokenNames() const override;
    std::string GetTokenValue(const std::string& token) const override;

private:
    const TMARCRec* record_;
};

// "Label Printing Progress": total and current count, Close enabled or not,
// finished, and whether the user cancelled.
class ILabelProgress : public virtual IInterface {
public:
    virtual void SetTotal(int total) = 0;
    virtual void SetCurrent(int current) = 0;
    virtual void SetCloseEnabled(bool enabled) = 0;
    virtual void SetCompleted() = 0;
    virtual bool IsCancelled() = 0;
};
using TLabelProgressFactory = std::function<std::shared_ptr<ILabelProgress>()>;
// The program installs the output module's window; without one the labels
// print with a progress that shows nothing. nullptr restores that.
void SetLabelProgressFactory(TLabelProgressFactory factory);

// A font kept in one registry section as prefix + "Name", "Size", "Color",
// "Bold", "Italic", "Underline", "StrikeOut".
class TRegistryFontAdapter {
public:
    // Without a default font: Arial 12, no style, colour 0.
    TRegistryFontAdapter(const std::string& section, const std::string& valuePrefix,
                         const ui::TFont* defaultFont = nullptr);
    ~TRegistryFontAdapter();
    const ui::TFont& GetFont();
    void SetFont(const ui::TFont& font);

private:
    std::unique_ptr<TRegistryInterface> registry_;
    std::string prefix_;
    ui::TFont default_;
    ui::TFont font_;
};

// The section "PatronAddressLabelSetup".
class TPatronAddressLabelConfiguration {
public:
    TPatronAddressLabelConfiguration();
    ~TPatronAddressLabelConfiguration();
    static std::string DefaultLayout();
    std::string GetLayout() const;
    void SetLayout(const std::string& text);
    // Empty: the system's default printer, or a PDF file when there is none.
    std::string GetPrinterName() const;
    void SetPrinterName(const std::string& name);
    const ui::TFont& GetFont();
    void SetFont(const ui::TFont& font);

private:
    std::unique_ptr<TRegistryInterface> registry_;
    std::unique_ptr<TRegistryFontAdapter> font_;
};

class TPatronAddressLabelPrinter {
public:
    // Where the label goes when the system has no printer (a PDF file).
    static void SetFallbackPdfFile(const std::string& path);
    // The label of the record on the configured printer; nothing when the
    // layout yields no lines. False when nothing was printed.
    static bool PrintLabel(const TMARCRec* record);
};

class TPatronLabelGenerator {
public:
    explicit TPatronLabelGenerator(std::string templateFileName);
    // The template file name with its extension replaced by "OUT" (".OUT"
    // appended when it has none).
    static std::string OutputFileName(const std::string& templateFileName);
    // False when the template cannot be read; nothing is written then.
    bool ReadTemplate();
    // Appends the record's label as one line of the output file (a new file
    // starts with a line holding only the byte-order mark). False when the
    // file could not be written.
    bool Generate(const TMARCRec* record);
    // One label line as a value: quotes doubled, and quoted when it holds a
    // comma, a quote, CR or LF.
    static std::string CsvValue(const std::string& line);

private:
    std::string templateFileName_;
    std::string template_;
    bool read_ = false;
};

class TPatronLabelManager {
public:
    // The search runs on this connection.
    explicit TPatronLabelManager(TConnection* connection);
    ~TPatronLabelManager();
    // The labels of the barcodes in order. A barcode without a patron writes
    // no label; the barcodes that found none are listed at the end. An
    // unreadable template, or an output file that is the template itself,
    // stops the run before anything is written (false).
    bool GenerateLabels(const std::vector<std::string>& barcodes, const std::string& templateFileName);
    const std::vector<std::string>& GetUnknownBarcodes() const { return unknown_; }

private:
    bool FetchPatron(const std::string& barcode);

    TConnection* connection_;
    TPartialPtr<TMARCRec> currentRecord_;
    std::vector<std::string> unknown_;
};

}  // namespace halvex
