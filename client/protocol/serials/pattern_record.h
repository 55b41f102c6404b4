#pragma once
// A stored publication pattern of database "DEFAULT-PATTERN" (GRS-1,
// schema .9): (4,1) its id on the server, (4,2) its name, (4,3) the
// pattern: two indicators, then the 853's subfields in 0x1F form.

#include <string>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"

namespace halvex {

inline constexpr const char* kSerialPatternDatabase = "DEFAULT-PATTERN";

class TXarSerialPatternRecord : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // An empty record with its schema identifier.
    static TPartialPtr<TXarSerialPatternRecord> Create();

    // Element 1 as text; a text that is no integer stores -1.
    std::string GetRecordId() override;
    void SetRecordId(const std::string& text) override;
    std::string GetName() const;
    void SetName(const std::string& name);
    std::string GetPatternText() const;
    void SetPatternText(const std::string& text);
};

// Element 3 of any GRS-1 record ("" when it has none), as the load window
// reads every listed record.
std::string SerialPatternTextOf(const TXarGenericRecord& record);

// Makes searches deliver schema .9 records as TXarSerialPatternRecord.
void RegisterSerialPatternRecordClass();

}  // namespace halvex
