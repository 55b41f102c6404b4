#pragma once
// A protocol data unit: one decoded PDU record of the codec (the root CHOICE
// of the APDUs: discriminant 20 initialize request ... 48 close, 200 the
// private family), owned by the object, bound to the connection it travels
// on. Responses are made from what a session decoded by CreateFromData.

#include <functional>
#include <memory>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/xar_message.h"

namespace halvex {

class TXarPDU : public TXarMessage {
public:
    // Over a decoded PDU record; without one, an empty record (discriminant 0,
    // no body) for request constructors to fill.
    explicit TXarPDU(TObject* connection);
    TXarPDU(TObject* connection, TBERValue record);
    ~TXarPDU() override;

    // The response object for a decoded incoming PDU, by its discriminant.
    // Client-to-server kinds raise EXarInvalidData; kinds without a class
    // give a plain TXarPDU.
    static std::unique_ptr<TXarPDU> CreateFromData(TObject* connection, TBERValue record);

    TObject* GetConnection() const { return connection_; }
    void SetConnection(TObject* connection) { connection_ = connection; }

    const TBERValue& GetPDURecord() const { return record_; }
    TBERValue& GetPDURecord() { return record_; }
    // The outermost discriminant.
    int GetDiscriminant() const { return record_.GetChoice(); }
    // The APDU's record (the alternative of the root CHOICE).
    const TBERValue& GetAPDU() const { return record_.GetAlternative(); }
    TBERValue& GetAPDU() { return record_.GetAlternative(); }

    // The BER octets of the PDU.
    std::string Encode() const;

protected:
    TBERValue record_;

private:
    TObject* connection_;
};

// Classes defined above this layer (the extended-services response, the
// private responses of the modules) join the factories here.
using TPDUCreator = std::function<std::unique_ptr<TXarPDU>(TObject* connection, TBERValue record)>;
// A class for an APDU discriminant that has no class of this layer.
void RegisterPDUClass(int discriminant, TPDUCreator creator);
// A class of the private family for a subsystem and operation; operation -1
// takes every operation of the subsystem (the circulation response factory).
void RegisterServerMessageClass(int subsystem, int operation, TPDUCreator creator);

// Field access for the message classes: a slot of a decoded SEQUENCE, absent
// when the sequence has no such slot.
const TBERValue& SlotOf(const TBERValue& seq, size_t index);
// The slot of the context-specific field [tag] of a table, -1 when it has
// none; and that field of a decoded SEQUENCE (absent when missing). Tables
// skip tags, so the modules' numbered fields are found by tag.
int SlotOfTag(const TTagTable& table, int tag);
const TBERValue& FieldOfTag(const TBERValue& seq, const TTagTable& table, int tag);
// Makes the PDU record a fresh APDU of the table, returning the APDU.
TBERValue& NewAPDU(TBERValue& record, int discriminant, const TTagTable& table);
// The message text "<name>: Invalid <kind> range (<index>)".
std::string InvalidRangeText(const std::string& messageName, const std::string& kind, long long index);

}  // namespace halvex
