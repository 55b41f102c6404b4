/*
 * Decides for each incoming MARC record whether its source connection calls for conversion to
 * UTF-8, and converts it in place with the converter kept for that connection. The hook leads to
 * ConvertIncomingRecord, which finds the connection, drops converters of vanished ones, checks
 * server kind and set, and goes on through ConvertRecordToUTF8. Bytes without a mapping are
 * reported to OnUnmapped or else to the logger.
 */
#include "client/charset/conversion_manager.h"

#include <vector>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/xar_record.h"
#include "utilities/charset_table.h"
#include "utilities/logger.h"

namespace halvex {

// Defined here, where TUTF8Converter is a complete type; the header only declares it, and the
// map's unique_ptr members need the full type for deletion.
TConversionManager::TConversionManager() = default;
TConversionManager::~TConversionManager() = default;

void TConversionManager::ConvertIncomingRecord(TXarRecord& record, TObject* connection) {
    TConnection* source = dynamic_cast<TConnection*>(connection);
    if (!source) source = GetObjectConnection(connection);
    if (!source) source = GetObjectConnection(&record);
    // Runs before the checks below, so records that need no conversion clean up too.
    DropGoneConnections(source);
    if (!source) return;
    if (source->GetServerKind() != skZ3950 && source->GetServerKind() != skZ3950Version3) return;
    const std::string& characterSet = source->GetDefaultCharacterSet();
    if (characterSet == "UTF8") return;
    TMARCRec* marc = record.GetMARCRecord();
    if (!marc) return;
    const TRecordConversion conversion = ConvertRecordToUTF8(*marc, characterSet, source);
    // A failed mapping also has a count of 0 and ends here without a report.
    if (conversion.UnmappedBytes == 0) return;
    if (OnUnmapped) {
        OnUnmapped(*source, *marc, conversion);
    } else {
        GetLogger().Log("Character conversion: %zu bytes of a record from %s had no mapping from %s\n",
                        conversion.UnmappedBytes, source->GetName().c_str(), characterSet.c_str());
    }
}

TRecordConversion TConversionManager::ConvertRecordToUTF8(TMARCRec& record, const std::string& characterSet,
                                                         const TConnection* connection) {
    // The reference points into the map, so the new converter is stored by the assignment below.
    std::unique_ptr<TUTF8Converter>& converter = converters_[connection];
    if (!converter) converter = std::make_unique<TUTF8Converter>();
    return ConvertRecord(*converter, TCharSetConverter::GetCharacterSetNumber(characterSet), true, &record);
}

TUTF8Converter* TConversionManager::GetConverter(const TConnection* connection) const {
    auto it = converters_.find(connection);
    return it == converters_.end() ? nullptr : it->second.get();
}

// Pointers handed out by GetConverter for this connection dangle afterwards.
void TConversionManager::ReleaseConnection(const TConnection* connection) { converters_.erase(connection); }

void TConversionManager::DropGoneConnections(const TConnection* keep) {
    // A freed connection's address may come back for a new one; its
    // converter would still convert correctly (mappers depend only on the
    // set's name), but it would hold mappers nobody needs.
    const TConnectionHandler* handler = GetConnectionHandler();
    if (!handler) return;
    std::vector<const TConnection*> gone;
    for (const auto& [connection, converter] : converters_)
        if (connection != keep && !handler->Contains(connection)) gone.push_back(connection);
    // Erased in a second pass, because erasing inside the loop over the map would invalidate its
    // iterator.
    for (const TConnection* connection : gone) converters_.erase(connection);
}

void InstallConversionManager(IConversionManagerPtr manager) {
    if (!manager) {
        SetMARCConversionHook(nullptr);
        return;
    }
    SetMARCConversionHook([manager = std::move(manager)](TXarRecord& record, TObject* connection) {
        manager->ConvertIncomingRecord(record, connection);
    });
}

}  // namespace halvex
