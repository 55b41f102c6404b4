#pragma once
// Conversion of MARC records that arrive from other servers in another
// character set than the client's UTF-8. The search and present responses
// hand every MARC record they unpack to the record factory's conversion hook;
// InstallConversionManager puts a manager behind that hook.
//
// Each connection gets a converter of its own that keeps its mappers, so a
// mapping file is read once per connection, not once per record. A mapping
// that fails to load is not kept: the next record tries again.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "client/charset/record_converter.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TUTF8Converter;
class TXarRecord;

class IConversionManager : public virtual IInterface {
public:
    // A record a response unpacked, after its connection was set.
    virtual void ConvertIncomingRecord(TXarRecord& record, TObject* connection) = 0;
};
using IConversionManagerPtr = std::shared_ptr<IConversionManager>;

class TConversionManager : public IConversionManager {
public:
    TConversionManager();
    ~TConversionManager() override;
    TConversionManager(const TConversionManager&) = delete;
    TConversionManager& operator=(const TConversionManager&) = delete;

    // Converts the record's MARC record when its connection (connection, or
    // else the record's owner chain) is another server than the own one and
    // its server entry names a character set other than "UTF8".
    void ConvertIncomingRecord(TXarRecord& record, TObject* connection) override;

    // Converts with the connection's converter (made on first use).
    TRecordConversion ConvertRecordToUTF8(TMARCRec& record, const std::string& characterSet,
                                          const TConnection* connection);

    // The connection's converter; nullptr before its first record.
    TUTF8Converter* GetConverter(const TConnection* connection) const;
    std::size_t GetConverterCount() const { return converters_.size(); }
    // Drops the converter of a connection that is going away. Converters of
    // connections the program's connection handler no longer holds are
    // dropped on the next record anyway.
    void ReleaseConnection(const TConnection* connection);

    // A record that had bytes no mapping covered. Without a handler the
    // program's logger gets a line.
    std::function<void(const TConnection& connection, const TMARCRec& record, const TRecordConversion& conversion)>
        OnUnmapped;

private:
    void DropGoneConnections(const TConnection* keep);

    std::unordered_map<const TConnection*, std::unique_ptr<TUTF8Converter>> converters_;
};

// Installs the manager behind the record factory's conversion hook; nullptr
// removes the hook. The hook keeps the manager alive.
void InstallConversionManager(IConversionManagerPtr manager);

}  // namespace halvex
