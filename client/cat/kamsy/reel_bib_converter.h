#pragma once
// The reel level as a MARC 21 record: the builders of its notes, location,
// links and host, and the converter that sets the leader and runs every
// reel builder in its order (007, 008, 040, 245, 490, 260, 300, 306, 340,
// 351, 500, 556, 562, 583, 852, 787, 901).
//
//   field  written from                             read into
//   351    "Reel level.", only when absent           -
//   500    derived-from-footage, one per line of     the same
//          the notes, timecode
//   556    shotlist                                  shotlist
//   562    burnt-in timecode, reel and production    the same ("?": none)
//          status
//   583    withdrawn (first indicator 0), preserved  the same
//          with the actions (first indicator 1)
//   852    part, "XrOmVD", "15000000", status/       part, status, format,
//          format/location[/end number]              location, end number
//   787    the links, "Accession" or "Title"         - (the window reads them)
//   901    host bib id, host reel holdings id        the same
//          (not trimmed)
//
// A stored reel without an 852 gets none on update, and reads back with
// its reel number not editable.

#include <memory>
#include <string>

#include "client/cat/kamsy/reel_bib_fields.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;

class TReelBibOrganizationFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
};

class TReelBibNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class TReelBibInfoNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class TReelBibIdNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class TReelBibActionNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class TReelBibLocationFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
    // WriteField only for a record that has an 852.
    static void Update(TMARCRec& record, const IReelBibFields& fields);
};

class TReelBibRelationshipFieldBuilder {
public:
    // Every 787 anew from the model's relationships: "Accession" links
    // (nngc) and title links (nngm) for any other label.
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void AddAccessionLink(TMARCRec& record, const std::string& title, const std::string& controlNumber);
    // Nothing without an accession record.
    static void LinkToAccession(TMARCRec& record, const TMARCRec* accessionRecord);
    // $w of the first 787 whose $g holds "Accession", without its
    // "(XrOmVD)"; empty when none.
    static std::string GetAccessionControlNumber(const TMARCRec* record);
};

class TReelBibBoundWithFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelBibFields& fields);
    static void ReadField(IReelBibFields& fields, const TMARCRec& record);
};

class IReelBibConverter : public virtual IInterface {
public:
    // A new record the caller owns; accessionRecord (may be nullptr) gets
    // its link.
    virtual TPartialPtr<TMARCRec> CreateRecord(const IReelBibFields& fields, const TMARCRec* accessionRecord) = 0;
    virtual IReelBibFieldsPtr ReadRecord(const TMARCRec& record) = 0;
    // The record's fields rewritten in place, the leader set again.
    virtual void UpdateRecord(TMARCRec& record, const IReelBibFields& fields) = 0;
};
using IReelBibConverterPtr = std::shared_ptr<IReelBibConverter>;

class TReelBibConverter : public IReelBibConverter {
public:
    TPartialPtr<TMARCRec> CreateRecord(const IReelBibFields& fields, const TMARCRec* accessionRecord) override;
    // The format code comes from the 852's shelf mark (empty without one);
    // the relationships stay empty (the window reads the 787s itself).
    IReelBibFieldsPtr ReadRecord(const TMARCRec& record) override;
    void UpdateRecord(TMARCRec& record, const IReelBibFields& fields) override;

    // 05 "n", 06 "i" (sound), "m" (computer file) or "g", 07 "m", 08-09
    // blank, 10-11 "22", 17 "5", 18 "a", 19 blank, 20-23 "4500".
    static void SetLeader(TMARCRec& record, const std::string& formatCode);
};

}  // namespace halvex
