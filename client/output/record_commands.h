#pragma once
// The program's Print, Save and E-mail commands: the record printer, the
// record file saver and the record e-mailer, made at program start and
// behind the record output every window reaches (record_output.h). Each
// takes the data set, lets the user choose a generator in its window, makes
// the formatter and runs the generation; the data set is let go when the
// command returns. An exception of the generation aborts the formatter and
// goes on to the caller, whose handler shows it.

#include <memory>
#include <string>

#include "client/output/export/format_generator.h"
#include "client/output/formatters/print_device.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TExportDataSet;
class TPrintForm;
namespace ui {
class TForm;
}

class TRecordExporter : public TObject {
public:
    ~TRecordExporter() override = default;
    // Columns asks for the formatter that keeps the rest of wrapped columns.
    virtual void Export(std::shared_ptr<TExportDataSet> dataSet, bool columns) = 0;
    // The e-mailer's Send To filled; the others do nothing.
    virtual void ExportTo(std::shared_ptr<TExportDataSet> dataSet, const std::string& address) = 0;
};

class TRecordPrinter : public TRecordExporter {
public:
    // The Print window, then the print.
    void Export(std::shared_ptr<TExportDataSet> dataSet, bool columns) override;
    void ExportTo(std::shared_ptr<TExportDataSet>, const std::string&) override {}
    // Through the given generator: with the Print window (its copies and
    // background choice are kept for later prints), or without it on the
    // kept ones.
    void Print(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator, bool showDialog);

    // The last Print window was closed without OK.
    bool GetCancelled() const { return cancelled_; }
    int GetCopies() const { return copies_; }
    bool GetPrintInBackground() const { return printInBackground_; }
    // Shown while the second connection of a background print is made.
    ui::TForm* GetWaitWindow() const { return waitWindow_; }

    // What the print formatter draws on; nullptr: the program's printer.
    void SetPrintDevice(IPrintDevicePtr device) { device_ = std::move(device); }

private:
    // The window's range option, the formatter, the second connection when
    // asked and the generation; the second connection goes in every case.
    void Run(TExportDataSet& dataSet, const IFormatGeneratorPtr& generator, int option, int copies, bool columns,
             bool background);
    TConnection* OpenBackgroundConnection();

    bool cancelled_ = false;
    int copies_ = 0;
    bool printInBackground_ = false;
    ui::TForm* waitWindow_ = nullptr;
    IPrintDevicePtr device_;
};

class TRecordFileSaver : public TRecordExporter {
public:
    // "Save Records" with a filter entry per generator, then the file.
    void Export(std::shared_ptr<TExportDataSet> dataSet, bool columns) override;
    void ExportTo(std::shared_ptr<TExportDataSet>, const std::string&) override {}
    // Into a CSV file through the given generator: a name without ".csv"
    // gets it (the test is case-sensitive).
    void SaveToFile(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator);

    // The folder the next dialog starts in: the last one used, else the
    // user's documents folder.
    std::string GetInitialFolder() const;
    // The CSV rule on a chosen name.
    static std::string CSVFileName(const std::string& fileName);

private:
    // The "Warning!" question for an existing file: false when cancelled.
    static bool ChooseWriteMode(const std::string& fileName, TWriteMode& mode);
    void RememberFolder(const std::string& fileName);

    std::string lastFolder_;
};

class TRecordEmailer : public TRecordExporter {
public:
    // The E-mail window, which sends.
    void Export(std::shared_ptr<TExportDataSet> dataSet, bool columns) override;
    void ExportTo(std::shared_ptr<TExportDataSet> dataSet, const std::string& address) override;
    bool GetCancelled() const { return cancelled_; }

private:
    void Show(std::shared_ptr<TExportDataSet> dataSet, const std::string& address, bool columns);

    bool cancelled_ = false;
};

// The three commands of the run, made by InstallRecordCommands (which also
// installs them as the record output) and freed by RemoveRecordCommands;
// nullptr outside.
void InstallRecordCommands();
void RemoveRecordCommands();
TRecordPrinter* RecordPrinter();
TRecordFileSaver* RecordFileSaver();
TRecordEmailer* RecordEmailer();

}  // namespace halvex
