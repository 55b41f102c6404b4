#pragma once
// The schema table of GRS-1 records: schema identifier
// 1.2.840.10003.13.1000.24.n to record class. The module record classes
// join their rows as they are built; a row without a class, and a schema
// that no row names, make a plain TXarGenericRecord.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/generic_record.h"

namespace halvex {

// Builds the record of a schema over the root that the factory made (the
// generic or the class's own CreateWithRoot); may choose a class by content
// and make nothing (nullptr).
using TSchemaRecordCreator = std::function<TPartialPtr<TXarGenericRecord>(
    const std::string& recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root)>;

// The schema identifier of row n.
std::string SchemaOid(int n);

// Gives the row of schemaOid its class. A schema that has no row fails the
// assertion "TXarGenericRecord: no schema row for <oid>".
void RegisterSchemaRecordClass(const std::string& schemaOid, TSchemaRecordCreator creator);
// The row for a class built by its (record syntax, element list, root)
// constructor.
template <class T>
void RegisterSchemaRecordClassOf(const std::string& schemaOid)
{
    RegisterSchemaRecordClass(schemaOid, [](const std::string& syntax, auto list,
                                            std::unique_ptr<TXarTaggedElement> root) -> TPartialPtr<TXarGenericRecord> {
        return MakePartial<T>(syntax, std::move(list), std::move(root));
    });
}

// The class name the table names for the schema; empty when no row does.
std::string GetSchemaClassName(const std::string& schemaOid);
// Whether the row of the schema has its class; false without a row.
bool IsSchemaClassRegistered(const std::string& schemaOid);
// The creator for a schema, nullptr when none (schema_factory.cpp's table).
const TSchemaRecordCreator* FindSchemaRecordClass(const std::string& schemaOid);

// Puts the GRS-1 syntax into the record class table, so that present and
// search responses give their GRS-1 records through the schema factory.
// Idempotent.
void RegisterGRS1RecordClass();

}  // namespace halvex
