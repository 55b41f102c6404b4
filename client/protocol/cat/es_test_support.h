/*
 * Builds extended-services responses as value trees, without encoding them to bytes. The pieces
 * nest: diagnostics go into an Update's records or its global list, that Update alternative goes
 * into a task package, and the package goes into the response APDU. A slot that no builder fills
 * stays absent, which lets a test describe a server that leaves optional fields out.
 */
#pragma once
// Builders of the tests: extended-services responses as a server sends them.

#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/extended_services.h"

namespace halvex::testing {

inline TBERValue DiagRecValue(int condition, const std::string& addInfo = "")
{
    TBERValue format = TBERValue::Sequence(ber_tables::DefaultDiagFormat);
    // The object identifier of the Bib-1 diagnostic set.
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(condition);
    // Without additional information the slot is absent, not an empty string.
    if (!addInfo.empty()) format[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(format));
}

inline TBERValue DiagList(const std::vector<int>& conditions)
{
    TBERValue list = TBERValue::SequenceOf();
    // The text repeats the condition, as in "diag 222" for 222, so a test can tell the entries
    // apart.
    for (int condition : conditions) list.Items().push_back(DiagRecValue(condition, "diag " + std::to_string(condition)));
    return list;
}

// An APDU 47 whose task package carries the taskPackage alternative of
// packageOid; parametersOid is the direct reference of its parameters.
inline TBERValue ESResponseWithPackage(int operationStatus, const std::string& packageOid, TBERValue alternative,
                                       const std::string& parametersOid = "", int taskStatus = 2)
{
    // The package type and the reference of the parameters are set separately, so a test can make
    // the two disagree through parametersOid.
    TBERValue package = TBERValue::Sequence(ber_tables::TaskPackage);
    package[0] = TBERValue::Text(packageOid, TTagKind::TTbOID);
    package[5] = TBERValue::Text("Record insert operation");
    package[7] = TBERValue::Text("20261215093000");
    package[8] = TBERValue::Integer(taskStatus);
    package[10] = TBERValue::ExternalValue(parametersOid.empty() ? packageOid : parametersOid,
                                           TBERValue::Choice(2, std::move(alternative)));
    TBERValue pdu = TBERValue::Choice(47, TBERValue::Sequence(ber_tables::ExtendedServicesResponse));
    pdu.GetAlternative()[1] = TBERValue::Integer(operationStatus);
    // The record syntax is what marks the EXTERNAL's content as a task package.
    pdu.GetAlternative()[3] = TBERValue::ExternalValue(kTaskPackageSyntax, std::move(package));
    return pdu;
}

// One record of an Update's reply. An empty Note or Supplemental leaves its field out altogether.
// The validator takes a Status of 1 as success and any other as failure.
struct TUpdateRecordSpec {
    int Status;
    std::string Note;
    std::vector<int> Supplemental;
};

// The taskPackage alternative of an Update.
inline TBERValue UpdateTaskPackage(int updateStatus, const std::vector<int>& global,
                                   const std::vector<TUpdateRecordSpec>& records)
{
    // The path walks down the package's tables by entry, counted from 0: {1} is the taskPackage
    // alternative, number 2 as a choice, and each further number goes one level deeper.
    TBERValue alternative = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {1}));
    alternative[0] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {1, 0}));
    alternative[0][0] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {1, 0, 0}));
    alternative[0][0][0] = TBERValue::Integer(1);
    alternative[0][0][1] = TBERValue::Text("DEFAULT", TTagKind::TTbPChar);
    alternative[1] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {1, 1}));
    TBERValue target = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {1, 1, 0}));
    target[0] = TBERValue::Integer(updateStatus);
    if (!global.empty()) target[1] = DiagList(global);
    // With no records the slot stays absent, which the validator reports as a response without
    // record data.
    if (!records.empty()) {
        target[2] = TBERValue::SequenceOf();
        for (const TUpdateRecordSpec& spec : records) {
            // Slot 0 is left unset, so the record read back has neither a returned record nor a
            // diagnostic in its place.
            TBERValue record = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {1, 1, 0, 2}));
            if (!spec.Note.empty()) {
                record[1] = TBERValue::Sequence(es_detail::TableAt(kUpdatePackageOid, {1, 1, 0, 2, 1}));
                record[1][0] = TBERValue::Text(spec.Note, TTagKind::TTbPChar);
            }
            record[2] = TBERValue::Integer(spec.Status);
            if (!spec.Supplemental.empty()) record[3] = DiagList(spec.Supplemental);
            target[2].Items().push_back(std::move(record));
        }
    }
    alternative[1][0] = std::move(target);
    return alternative;
}

}  // namespace halvex::testing
