#pragma once
// The patron record converter: patron fields to a new patron MARC record,
// a record to new fields, and fields into an existing record, through the
// field builders (patron_builders.h) in a fixed order.
//
// The converter reads the server parameters of the connection it is given
// (the window's own); without one, those of the current connection.

#include <memory>

#include "client/circ/patrons/patron_fields.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/partial_interface.h"

namespace halvex {

class IParameterSource;

class IPatronConverter : public virtual IInterface {
public:
    // A new patron record (syntax 1.2.840.10003.5.10, leader/06 'P'); the
    // caller owns it.
    virtual TPartialPtr<TMARCRec> ToMARC(IPatronFields& fields, bool addTimestamp, bool writeRegistrationDate,
                                         bool writeExpirationDate) = 0;
    // New fields from the record; institutionNumber selects the home and
    // registering library in consortium mode. The loaded-secret fields get
    // the marker when the record holds only a secret's encrypted value.
    virtual IPatronFieldsPtr FromMARC(TMARCRec& record, int institutionNumber) = 0;
    // Writes the fields into an existing record.
    virtual void UpdateMARC(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                            bool writeRegistrationDate) = 0;
};
using IPatronConverterPtr = std::shared_ptr<IPatronConverter>;

class TPatronConverter : public IPatronConverter {
public:
    explicit TPatronConverter(IParameterSource* connection = nullptr);

    TPartialPtr<TMARCRec> ToMARC(IPatronFields& fields, bool addTimestamp, bool writeRegistrationDate,
                                 bool writeExpirationDate) override;
    IPatronFieldsPtr FromMARC(TMARCRec& record, int institutionNumber) override;
    void UpdateMARC(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                    bool writeRegistrationDate) override;

    // The record built last (owned by its caller) and the fields read last.
    TMARCRec* GetRecord() const { return record_; }
    const IPatronFieldsPtr& GetFields() const { return fields_; }

private:
    struct TRegistrationWrite {
        bool NewRecord;
        bool AddTimestamp;
        bool WriteRegistrationDate;
        bool WriteExpirationDate;
    };
    // The builders' writes in the order of a new record or of an update.
    void WriteFields(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                     const TRegistrationWrite& registration);

    IParameterSource* connection_;
    TMARCRec* record_ = nullptr;
    IPatronFieldsPtr fields_;
};

}  // namespace halvex
