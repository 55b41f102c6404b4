#pragma once
// The record class table and the hooks through which record classes defined
// above this layer (MARC records, GRS-1 records by schema, the modules'
// server records) join the retrieval-record factory. A syntax whose class
// has not joined is kept as a TXarGeneralRecord or TXarOctetRecord.

#include <functional>
#include <string>
#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/xar_record.h"

namespace halvex {

// Builds a record of a class of the table from the decoded content
// (TXarGeneralRecord.CreateRecord); may choose another class by content.
using TRecordClassCreator = std::function<TPartialPtr<TXarGeneralRecord>(const std::string& recordSyntax, TBERValue data)>;

// Adds a row to the class table, or replaces the creator of a row already
// there, so the table keeps its order.
void RegisterRecordClass(const std::string& recordSyntax, TRecordClassCreator creator);
// The row for a class built by its (record syntax, content) constructor.
template <class T>
void RegisterRecordClassOf(const std::string& recordSyntax)
{
    RegisterRecordClass(recordSyntax, [](const std::string& syntax, TBERValue data) -> TPartialPtr<TXarGeneralRecord> {
        return MakePartial<T>(syntax, std::move(data));
    });
}
// The creator of the first row for recordSyntax, or nullptr.
const TRecordClassCreator* FindRecordClass(const std::string& recordSyntax);

// The MARC record factory: a record for the ISO 2709 octets of the syntax,
// or nullptr when it makes nothing. Empty (the default) makes nothing.
using TMARCRecordFactory = std::function<TPartialPtr<TXarRecord>(const std::string& octets, const std::string& recordSyntax)>;
void SetMARCRecordFactory(TMARCRecordFactory factory);
TPartialPtr<TXarRecord> CreateMARCRecord(const std::string& octets, const std::string& recordSyntax);

// Whether octet-aligned records of the syntax go to the MARC record factory.
bool IsMARCRecordSyntax(const std::string& recordSyntax);

// The record object for a retrieval record's EXTERNAL, by its encoding; the
// external gives up its content. An unknown encoding raises EInvalidPointer
// "TXarRecord: invalid encoding".
TPartialPtr<TXarRecord> CreateRecordFromExternal(TBERValue& external);

// What responses do with a MARC record before handing it out (conversion to
// the client's character set for the connection); empty does nothing.
using TMARCRecordHook = std::function<void(TXarRecord& record, TObject* connection)>;
void SetMARCConversionHook(TMARCRecordHook hook);
void ConvertMARCRecord(TXarRecord& record, TObject* connection);

}  // namespace halvex
