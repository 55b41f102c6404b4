/*
 * Builds acquisition reminder records, new or from decoded parts, and registers their class under
 * its schema so that the GRS-1 factory can create them.
 */
#include "client/acqz/reminders/acquisition_reminder_record.h"

#include "client/acqz/shared/scheduler_record.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

TAcquisitionReminderRecord::TAcquisitionReminderRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    // The schema identifier is what the factory matches, so a new record carries it from the
    // start.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kAcqReminderSchema)), 1, 1, -1, false, GetRoot());
}

TAcquisitionReminderRecord::TAcquisitionReminderRecord(std::string recordSyntax, TBERValue elementList,
                                                       std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

void TAcquisitionReminderRecord::SetRecordId(const std::string& text) { SetReminderId(AcqRecordIdNumber(text)); }

void RegisterAcquisitionReminderRecordClass()
{
    // The static initialiser runs once, however often this is called, and registers the general
    // GRS-1 class before the schema that builds on it.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TAcquisitionReminderRecord>(SchemaOid(kAcqReminderSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
