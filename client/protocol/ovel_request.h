#pragma once
// The private request family: PDU 200, whose body chooses a subsystem
// (3 general, 4 acquisitions, 5 circulation, 6 cataloguing, 7 serials) and
// within it an operation; requests and responses of a subsystem are told
// apart by their operation numbers.

#include <memory>

#include "client/protocol/xar_pdu.h"

namespace halvex {

constexpr int kPrivatePDU = 200;

enum TPrivateSubsystem : int {
    psGeneral = 3,
    psAcquisitions = 4,
    psCirculation = 5,
    psCataloguing = 6,
    psSerials = 7,
};

// The private PDU record's subsystem and operation discriminants (-1 when
// the record is not a private PDU or has none), and the operation's record.
int PrivateSubsystemOf(const TBERValue& record);
int PrivateOperationOf(const TBERValue& record);
TBERValue& PrivateOperationRecordOf(TBERValue& record);
const TBERValue& PrivateOperationRecordOf(const TBERValue& record);

// A fresh private PDU record: no reference id, the subsystem, and the
// operation with its record (operation 0 and none for an empty body).
TBERValue NewPrivatePDU(int subsystem, int operation = 0, TBERValue operationRecord = TBERValue());

// A private request for subsystems 4 to 7; the subclass sets the operation.
class TXarOvelRequest : public TXarPDU {
public:
    // Another subsystem raises EXarInvalidData "TXarOvelRequest: Invalid subsystem".
    TXarOvelRequest(TObject* connection, int subsystem);

    // The private PDU's record (reference id, subsystem CHOICE).
    TBERValue& GetBody() { return GetAPDU(); }
    int GetSubsystem() const;
    int GetOperation() const;
    // Sets the operation and its record; returns the record for filling.
    TBERValue& SetOperation(int operation, TBERValue operationRecord);
    TBERValue& GetOperationRecord();
};

// A received private PDU; subclasses check the subsystem and operation.
class TXarOvelResponse : public TXarPDU {
public:
    // A record that is not PDU 200 raises EXarInvalidData
    // "TXarOvelResponse: PDU is not Ovel Response".
    TXarOvelResponse(TObject* connection, TBERValue record);

    TBERValue& GetBody() { return GetAPDU(); }
    int GetSubsystem() const;
    int GetOperation() const;
    TBERValue& GetOperationRecord();
    const TBERValue& GetOperationRecord() const;

protected:
    // For subclass constructors: raises EXarInvalidData with error unless the
    // PDU is the operation of the subsystem and has its record.
    void RequireOperation(int subsystem, int operation, const char* error) const;
};

// The object for a received private PDU by subsystem and operation. Table
// rows whose class has not joined (RegisterServerMessageClass) give a plain
// TXarOvelResponse; operations outside the table raise EXarInvalidData.
std::unique_ptr<TXarPDU> CreateServerMessageFromXar(TObject* connection, TBERValue record);

}  // namespace halvex
