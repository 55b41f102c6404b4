#pragma once
// The shared record printer, file saver and e-mailer that windows hand
// their export data sets to. Program start installs the real commands
// (record_commands.h); until then nothing is printed, saved or sent. The
// data set is the command's from the call on: it is let go when the
// command returns, printed, saved, sent or cancelled.

#include <memory>
#include <string>

#include "client/output/export/export_data_set.h"
#include "client/output/export/format_generator.h"

namespace halvex {

class IRecordOutput : public virtual IInterface {
public:
    // columns: the formatter that keeps the rest of wrapped columns (item
    // lists).
    virtual void Print(std::shared_ptr<TExportDataSet> dataSet, bool columns) = 0;
    virtual void Save(std::shared_ptr<TExportDataSet> dataSet, bool columns) = 0;
    virtual void Email(std::shared_ptr<TExportDataSet> dataSet, bool columns) = 0;
    // The E-mail window with its Send To filled (the address may be empty).
    virtual void EmailTo(std::shared_ptr<TExportDataSet> dataSet, const std::string& address) = 0;
    // Through a generator the caller chose: printed with the Print window,
    // or without it with the copies and background choice of the last one.
    virtual void PrintWith(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator,
                           bool showDialog) = 0;
    // Saved as a CSV file through the caller's generator.
    virtual void SaveToFile(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator) = 0;
    // Whether the last Print or E-mail window was closed without OK.
    virtual bool IsPrintCancelled() const = 0;
    virtual bool IsEmailCancelled() const = 0;

    // The window commands 30 (print), 31 (save) and 32 (e-mail).
    void Output(int command, std::shared_ptr<TExportDataSet> dataSet, bool columns = false);
};

void SetRecordOutput(std::shared_ptr<IRecordOutput> output);
// nullptr until one is installed.
std::shared_ptr<IRecordOutput> GetRecordOutput();

}  // namespace halvex
