/*
 * Answers whether a record is a task package and what its state is by a run-time cast to the
 * extended services' class, and hands the answering object to the OPAC record code.
 */
#include "client/cat/fields/task_package_reader.h"

#include <memory>

#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/catalogue/opac_record.h"

namespace halvex {

namespace {

class TTaskPackageRecordReader : public ITaskPackageRecordReader {
public:
    bool IsTaskPackageRecord(TXarRecord& record) const override
    {
        return dynamic_cast<TXarTaskPackageRecord*>(&record) != nullptr;
    }
    int GetRecordState(TXarRecord& record) const override
    {
        auto* package = dynamic_cast<TXarTaskPackageRecord*>(&record);
        // State 0 also stands for a record of another class, so it alone does not prove a task
        // package.
        return package ? package->GetRecordState() : 0;
    }
};

}  // namespace

void InstallTaskPackageRecordReader()
{
    SetTaskPackageRecordReader(std::make_shared<TTaskPackageRecordReader>());
}

}  // namespace halvex
