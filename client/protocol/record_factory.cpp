/*
 * Turns a received record into the record object that fits it. CreateFromData picks by the kind of
 * the record; a retrieval record goes on to CreateRecordFromExternal, which picks by encoding and
 * then by record syntax. Decoded content goes to the class table, octets of a MARC syntax to the
 * MARC factory, and a syntax without a class is kept in a plain record. Table, factory and
 * conversion hook are process-wide, so they must be filled before the first record that needs
 * them.
 */
#include "client/protocol/record_factory.h"

#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace {

struct TRecordClassRow {
    std::string RecordSyntax;
    TRecordClassCreator Creator;
};

// Built on first use, so a registration run from another file's static initializer finds the table
// ready whatever the initialization order.
std::vector<TRecordClassRow>& ClassTable()
{
    // The classes of this layer; the others join through RegisterRecordClass.
    static std::vector<TRecordClassRow> table = [] {
        std::vector<TRecordClassRow> rows;
        rows.push_back({"1.2.840.10003.5.102",
                        [](const std::string& syntax, TBERValue data) -> TPartialPtr<TXarGeneralRecord> {
                            return MakePartial<TXarOPACRecord>(syntax, std::move(data));
                        }});
        return rows;
    }();
    return table;
}

TMARCRecordFactory& MARCFactory()
{
    static TMARCRecordFactory factory;
    return factory;
}

TMARCRecordHook& MARCHook()
{
    static TMARCRecordHook hook;
    return hook;
}

// The record CHOICE's discriminants (NamePlusRecord.record).
constexpr int32_t kRetrievalRecord = 1;
constexpr int32_t kSurrogateDiagnostic = 2;
constexpr int32_t kStartingFragment = 3;
constexpr int32_t kFinalFragment = 5;

}  // namespace

void RegisterRecordClass(const std::string& recordSyntax, TRecordClassCreator creator)
{
    for (TRecordClassRow& row : ClassTable()) {
        if (row.RecordSyntax == recordSyntax) {
            row.Creator = std::move(creator);
            return;
        }
    }
    ClassTable().push_back({recordSyntax, std::move(creator)});
}

// The pointer leads into the table's vector: a later registration may move the rows, so use it at
// once. A row with an empty creator counts as no row.
const TRecordClassCreator* FindRecordClass(const std::string& recordSyntax)
{
    for (const TRecordClassRow& row : ClassTable())
        if (row.RecordSyntax == recordSyntax && row.Creator) return &row.Creator;
    return nullptr;
}

void SetMARCRecordFactory(TMARCRecordFactory factory)
{
    MARCFactory() = std::move(factory);
}

TPartialPtr<TXarRecord> CreateMARCRecord(const std::string& octets, const std::string& recordSyntax)
{
    const TMARCRecordFactory& factory = MARCFactory();
    // Calling an empty std::function would throw std::bad_function_call.
    if (!factory) return nullptr;
    return factory(octets, recordSyntax);
}

bool IsMARCRecordSyntax(const std::string& recordSyntax)
{
    return recordSyntax == "1.2.840.10003.5.10" || recordSyntax == "1.2.840.10003.5.22" ||
           recordSyntax == "1.2.840.10003.5.25" || recordSyntax == "1.2.840.10003.5.1" ||
           recordSyntax == "1.2.840.10003.5.1000.24.40";
}

TPartialPtr<TXarRecord> CreateRecordFromExternal(TBERValue& external)
{
    const std::string syntax = external.GetDirectReference();
    TBERValue content = std::move(external.GetContent());
    // A moved-from value need not be empty, so the external's content is cleared explicitly.
    external.GetContent().Clear();
    switch (external.GetEncoding()) {
    case 0:
        // Creators take decoded content, so raw content skips the table and becomes a general
        // record even when its syntax has a class.
        if (!external.IsRawContent()) {
            if (const TRecordClassCreator* creator = FindRecordClass(syntax)) {
                if (auto record = (*creator)(syntax, std::move(content))) return record;
                // No fallback here: content was already moved into the creator, so its nullptr
                // goes to the caller.
                return nullptr;
            }
        }
        return MakePartial<TXarGeneralRecord>(syntax, std::move(content));
    case 1:
        if (IsMARCRecordSyntax(syntax)) {
            // With no factory set, a 1.2.840.10003.5.10 record ends as a TXarOctetRecord.
            if (auto record = CreateMARCRecord(content.GetText(), syntax)) return record;
        }
        return MakePartial<TXarOctetRecord>(syntax, content.GetText());
    case 2:
        return MakePartial<TXarOctetRecord>(syntax, content.GetText());
    default:
        throw EInvalidPointer("TXarRecord: invalid encoding");
    }
}

TPartialPtr<TXarRecord> TXarRecord::CreateFromData(TBERValue* record)
{
    if (!record || !record->IsPresent()) throw EInvalidPointer("TXarRecord: Nil record in constructor");
    const int32_t kind = record->GetChoice();
    if (kind == kRetrievalRecord) {
        // retrievalRecord: the EXTERNAL inside its explicit wrapper
        TBERValue& wrapper = record->GetAlternative();
        if (wrapper.GetCount() < 1 || !wrapper[0].IsPresent())
            throw EInvalidPointer("TXarRecord: Nil record in constructor");
        return CreateRecordFromExternal(wrapper[0]);
    }
    if (kind == kSurrogateDiagnostic) return TXarDiagRec::Create(&record->GetAlternative());
    // The range also takes 4, which has no constant here. The fragment's data is not read.
    if (kind >= kStartingFragment && kind <= kFinalFragment) return MakePartial<TXarRecord>("FRAGMENT");
    throw EInvalidPointer("TXarRecord: invalid record kind");
}

void SetMARCConversionHook(TMARCRecordHook hook)
{
    MARCHook() = std::move(hook);
}

void ConvertMARCRecord(TXarRecord& record, TObject* connection)
{
    if (const TMARCRecordHook& hook = MARCHook()) hook(record, connection);
}

}  // namespace halvex
