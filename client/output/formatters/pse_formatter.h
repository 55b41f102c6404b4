#pragma once
// The output target of every generator: the formatter. A generator decides
// what goes on a line and where (percentages of the usable width, 0 <= left <
// right <= 120, 100 being the right margin); the formatter makes that a
// printed page, a text file, an e-mail body or a MARC exchange file.
//
// The usual order: the options (SetBold(false), SetServerName, SetHeading,
// SetTitle), BeginDoc, lines (OutputLine, OutputStringWithWrap, NewLine,
// NewPage), EndDoc or Abort. Inside another generator's run SetOmitPageLine
// (true), BeginSection and SetOmitPageLine(false) stand in for BeginDoc.

#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

namespace ui {
struct TFont;
}

// Alignment codes of OutputLine and OutputStringWithWrap.
enum TOutputAlignment : int { oaLeft = 0, oaRight = 1, oaCentre = 2 };

class IPSEFormatter : public virtual IInterface {
public:
    // Stops the output without finishing it.
    virtual void Abort() = 0;
    // Ends the current line.
    virtual void NewLine() = 0;
    virtual void BeginDoc() = 0;
    // A further data set within running output: new headers, no new document.
    virtual void BeginSection() = 0;
    virtual void EndDoc() = 0;
    // How many bytes of text go on one line of the column.
    virtual int MaxWordExtent(const std::string& text, int left, int right) = 0;
    // One line of text in the column, not wrapped.
    virtual void OutputLine(const std::string& text, int alignment, int left, int right) = 0;
    // The text in the column over as many lines as it needs.
    virtual void OutputStringWithWrap(const std::string& text, int alignment, int left, int right) = 0;
    virtual void SetPrintHeaders(bool printHeaders) = 0;
    virtual void SetOmitPageLine(bool omitPageLine) = 0;
    virtual void SetHeading(const std::string& heading) = 0;
    virtual void SetBold(bool bold) = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetServerName(const std::string& serverName) = 0;
    virtual void NewPage() = 0;
    // The progress window's text.
    virtual std::string GetProgressText() = 0;
    // A print job runs, the file is open or an e-mail is being built.
    // Generators stop when it turns false.
    virtual bool IsActive() = 0;
};
using IPSEFormatterPtr = std::shared_ptr<IPSEFormatter>;

// The printer formatters' own settings; margins are inches.
class IPrintFormatter : public virtual IInterface {
public:
    // The printer of that name in the system's list; none (-1) when absent.
    virtual void SetPrinterName(const std::string& name) = 0;
    // A copy of the font is kept; its size becomes 10 points at BeginDoc.
    virtual void SetFont(const ui::TFont& font) = 0;
    virtual void SetHeaderGap(float inches) = 0;
    virtual void SetBottomMargin(float inches) = 0;
    virtual void SetLeftMargin(float inches) = 0;
    virtual void SetRightMargin(float inches) = 0;
    virtual void SetTopMargin(float inches) = 0;
};

// The column variants: the rest of a wrapped cell waits until FlushColumns
// writes it under its column.
class IColumnFormatter : public virtual IInterface {
public:
    // True when there were pieces to write.
    virtual bool FlushColumns() = 0;
};

// Every file formatter: a raw line straight into the file, past the layout
// (the CSV exports).
class IFileFormatter : public virtual IInterface {
public:
    virtual void WriteLine(const std::string& text) = 0;
};

// The MARC exchange file: records as ISO 2709 bytes.
class IMARC2709Formatter : public virtual IInterface {
public:
    virtual void Open() = 0;
    // The record's bytes as given, no line end; flushed at once.
    virtual void WriteRecord(const std::string& bytes) = 0;
    virtual void Close() = 0;
};

// Write modes of the file formatters.
enum class TWriteMode { wmOverwrite, wmAppend };

}  // namespace halvex
