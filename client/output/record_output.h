#pragma once
// The shared record printer, file saver and e-mailer that windows hand
// their export data sets to. The output module installs them; until then
// nothing is printed, saved or sent.

#include <memory>
#include <string>

#include "client/output/browse_generator.h"

namespace halvex {

class IRecordOutput : public virtual IInterface {
public:
    virtual void Print(std::shared_ptr<TExportDataSet> dataSet) = 0;
    virtual void Save(std::shared_ptr<TExportDataSet> dataSet) = 0;
    // recipient: the address the e-mail step starts with (may be empty).
    virtual void EmailTo(std::shared_ptr<TExportDataSet> dataSet, const std::string& recipient) = 0;
};

void SetRecordOutput(std::shared_ptr<IRecordOutput> output);
// nullptr until one is installed.
std::shared_ptr<IRecordOutput> GetRecordOutput();

}  // namespace halvex
