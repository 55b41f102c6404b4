/*
 * Turns a decoded record into the message object that matches its discriminant, and holds the
 * helpers that messages use to reach their slots. CreateFromData handles the built-in kinds
 * itself, passes the private family to CreateServerMessageFromXar, and consults the registered
 * creators only after that. The two registries are shared by the whole process, so a class must be
 * registered before the first record that needs it arrives. The record is moved along this path
 * and ends up in the new object.
 */
#include "client/protocol/xar_pdu.h"

#include <map>
#include <utility>

#include "client/protocol/access_control.h"
#include "client/protocol/close_message.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/sort_messages.h"

namespace halvex {

namespace {

// A static inside the function is built at the first call, so a registration made during static
// initialisation still finds a live map.
std::map<int, TPDUCreator>& PDUClasses()
{
    static std::map<int, TPDUCreator> classes;
    return classes;
}

// Keyed by subsystem and operation; operation -1 serves as the entry for a whole subsystem.
std::map<std::pair<int, int>, TPDUCreator>& ServerMessageClasses()
{
    static std::map<std::pair<int, int>, TPDUCreator> classes;
    return classes;
}

template <class T>
std::unique_ptr<TXarPDU> Make(TObject* connection, TBERValue record)
{
    return std::make_unique<T>(connection, std::move(record));
}

bool IsClientToServer(int discriminant)
{
    switch (discriminant) {
    case 20: case 22: case 24: case 26: case 29: case 31:
    case 32: case 33: case 35: case 43: case 45: case 46:
        return true;
    default:
        return false;
    }
}

// The rows of the private family's table other than the general subsystem's.
bool IsKnownServerMessage(int subsystem, int operation)
{
    // Circulation accepts any operation, so its messages never reach the unknown-type errors.
    switch (subsystem) {
    case psAcquisitions:
        return operation == 1 || operation == 14;
    case psCirculation:
        return true;
    case psCataloguing:
        return operation == 1;
    case psSerials:
        return operation == 15 || operation == 16 || operation == 20;
    default:
        return false;
    }
}

}  // namespace

// Choice 0 around an absent value is a placeholder, which request constructors replace through
// NewAPDU.
TXarPDU::TXarPDU(TObject* connection) : record_(TBERValue::Choice(0, TBERValue())), connection_(connection) {}

TXarPDU::TXarPDU(TObject* connection, TBERValue record) : record_(std::move(record)), connection_(connection) {}

TXarPDU::~TXarPDU() = default;

std::string TXarPDU::Encode() const
{
    return EncodePDU(record_);
}

std::unique_ptr<TXarPDU> TXarPDU::CreateFromData(TObject* connection, TBERValue record)
{
    // A nil record counts as 0, which matches no built-in case; unless a creator is registered for
    // 0 it becomes a plain TXarPDU.
    const int discriminant = record.IsPresent() ? record.GetChoice() : 0;
    switch (discriminant) {
    case 21:
        return Make<TXarInitializeResponse>(connection, std::move(record));
    case 23:
        return Make<TXarSearchResponse>(connection, std::move(record));
    case 25:
        return Make<TXarPresentResponse>(connection, std::move(record));
    case 28:
        return Make<TXarAccessControlRequest>(connection, std::move(record));
    case 36:
        return Make<TXarScanResponse>(connection, std::move(record));
    case 44:
        return Make<TXarSortResponse>(connection, std::move(record));
    case 48:
        return Make<TXarClose>(connection, std::move(record));
    case kPrivatePDU:
        return CreateServerMessageFromXar(connection, std::move(record));
    default:
        break;
    }
    // This test precedes the registry lookup, so registering a class for a request such as 43 does
    // not make it readable here.
    if (IsClientToServer(discriminant))
        throw EXarInvalidData("Cannot create a client-to-server message from existing Xar record.");
    const auto it = PDUClasses().find(discriminant);
    if (it != PDUClasses().end() && it->second) return it->second(connection, std::move(record));
    return std::make_unique<TXarPDU>(connection, std::move(record));
}

void RegisterPDUClass(int discriminant, TPDUCreator creator)
{
    // Registering the same discriminant again replaces the earlier creator.
    PDUClasses()[discriminant] = std::move(creator);
}

void RegisterServerMessageClass(int subsystem, int operation, TPDUCreator creator)
{
    ServerMessageClasses()[{subsystem, operation}] = std::move(creator);
}

std::unique_ptr<TXarPDU> CreateServerMessageFromXar(TObject* connection, TBERValue record)
{
    // Both numbers are read before the record is moved into the new object.
    const int subsystem = PrivateSubsystemOf(record);
    const int operation = PrivateOperationOf(record);
    // The general subsystem is settled here and does not consult the registry: operation 0 is the
    // parameter response, anything else is an error.
    if (subsystem == psGeneral) {
        if (operation == 0) return Make<TXarParameterResponse>(connection, std::move(record));
        throw EXarInvalidData("CreateServerMessageFromXar: Cannot create an unknown type of general subsystem message.");
    }
    if (subsystem < psAcquisitions || subsystem > psSerials)
        throw EXarInvalidData("CreateServerMessageFromXar: Cannot create an unknown subsystem message.");
    if (!IsKnownServerMessage(subsystem, operation)) {
        switch (subsystem) {
        case psAcquisitions:
            throw EXarInvalidData(
                "CreateServerMessageFromXar: Cannot create an unknown type of acquisitions subsystem message.");
        case psCataloguing:
            throw EXarInvalidData(
                "CreateServerMessageFromXar: Cannot create an unknown type of Cataloging Subsystem message.");
        default:
            throw EXarInvalidData("CreateServerMessageFromXar: Cannot create an unknown type of Serial Subsystem message.");
        }
    }
    auto& classes = ServerMessageClasses();
    auto it = classes.find({subsystem, operation});
    // The exact pair wins over the subsystem-wide entry. Circulation operation 7 tries
    // {psCirculation, 7}, then {psCirculation, -1}, and with neither becomes a TXarOvelResponse.
    if (it == classes.end()) it = classes.find({subsystem, -1});
    if (it != classes.end() && it->second) return it->second(connection, std::move(record));
    return Make<TXarOvelResponse>(connection, std::move(record));
}

const TBERValue& SlotOf(const TBERValue& seq, size_t index)
{
    // The absent value is static because a reference to it is returned. A sequence with fewer
    // slots than the index therefore reads like one whose slot is empty.
    static const TBERValue absent;
    return index < seq.GetCount() ? seq[index] : absent;
}

int SlotOfTag(const TTagTable& table, int tag)
{
    constexpr uint8_t kContextClass = 2;
    // The row number in the table is also the slot number in the sequence. The class must match as
    // well, since the same tag number may occur in another class; -1 means no such row.
    for (uint32_t i = 0; i < table.Count; ++i)
        if (table[i].TagNumber == tag && table[i].TagClass == kContextClass) return static_cast<int>(i);
    return -1;
}

const TBERValue& FieldOfTag(const TBERValue& seq, const TTagTable& table, int tag)
{
    static const TBERValue absent;
    const int slot = SlotOfTag(table, tag);
    // An unknown tag, a nil sequence and a short sequence all give an absent value, so callers
    // need no checks of their own.
    return slot < 0 || !seq.IsPresent() ? absent : SlotOf(seq, static_cast<size_t>(slot));
}

TBERValue& NewAPDU(TBERValue& record, int discriminant, const TTagTable& table)
{
    // Whatever the record held is discarded. The returned reference points inside it and is valid
    // only until the record is assigned again.
    record = TBERValue::Choice(discriminant, TBERValue::Sequence(table));
    return record.GetAlternative();
}

std::string InvalidRangeText(const std::string& messageName, const std::string& kind, long long index)
{
    // For "Present", "record" and 5 this gives "Present: Invalid record range (5)".
    return messageName + ": Invalid " + kind + " range (" + std::to_string(index) + ")";
}

}  // namespace halvex
