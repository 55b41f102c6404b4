#pragma once
// The reel holdings level as a MARC 21 holdings record: one builder a
// field and the converter that runs them in the record's order.
//
//   field  written from                              read into
//   004    "ovel" + the reel's control number        -
//   007    the reel's first 007; a film gets its     -
//          inspection date (yyyymm) at 17-22
//   008    holdings data; 07 the accession's way of  -
//          acquisition (ACCBIB_LD), "z" for none
//   541    acquired/created (" 1"), paid for (" 0")  the same ("?": none)
//   562    the tracks that are not "?"               the same
//   583    examined, re-inspected, the assessment;   the same
//          a second 583 for a requested review
//   843    the laboratories, the reason for copying  the same
//   852    part, "XrOmVD", "15000000", locations,    the same
//          status/format/location/end number
//
// 004 and 008 are written once, on a new record; an update leaves them.

#include <memory>

#include "client/cat/kamsy/reel_holdings_fields.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;

class TReelHoldingsRelatedRecordFieldBuilder {
public:
    // Nothing without a reel.
    static void WriteField(TMARCRec& record, const TMARCRec* reelBibRecord);
};

// A film 007 (category "m") carries the reinspection month at 17-22: a
// 007 shorter than a reel's is first filled out with "|", one that holds a
// date there has it replaced. Other 007s are copied and never changed.
class TReelHoldingsDescriptionFieldBuilder {
public:
    // The reel's first 007.
    static void WriteField(TMARCRec& record, const IReelHoldingsFields& fields, const TMARCRec* reelBibRecord);
    // The record's first 007, in place.
    static void UpdateField(TMARCRec& record, const IReelHoldingsFields& fields);
};

class TReelHoldingsDateFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IReelHoldingsFields& fields, const TMARCRec* reelBibRecord);
    // 008/07: the accession's ACCBIB_LD code behind the reel (fetched over
    // the reel's connection), "z" for no reel, no link, no connection, no
    // record, no 541 $c or a code that is not one character.
    static char GetAcquisitionMethod(const TMARCRec* reelBibRecord);
};

#define HALVEX_REEL_HOLDINGS_BUILDER(name)                                      \
    class name {                                                                \
    public:                                                                     \
        static void WriteField(TMARCRec& record, const IReelHoldingsFields& fields); \
        static void ReadField(IReelHoldingsFields& fields, const TMARCRec& record);  \
    };
HALVEX_REEL_HOLDINGS_BUILDER(TReelHoldingsImmediateSourceFieldBuilder)
HALVEX_REEL_HOLDINGS_BUILDER(TReelHoldingsCopyVersionIDFieldBuilder)
HALVEX_REEL_HOLDINGS_BUILDER(TReelHoldingsActionNoteFieldBuilder)
HALVEX_REEL_HOLDINGS_BUILDER(TReelHoldingsReproductionNoteFieldBuilder)
HALVEX_REEL_HOLDINGS_BUILDER(TReelHoldingsLocationFieldBuilder)
#undef HALVEX_REEL_HOLDINGS_BUILDER

class IReelHoldingsConverter : public virtual IInterface {
public:
    // A new record the caller owns; reelBibRecord may be nullptr.
    virtual TPartialPtr<TMARCRec> CreateRecord(const IReelHoldingsFields& fields, const TMARCRec* reelBibRecord) = 0;
    virtual IReelHoldingsFieldsPtr ReadRecord(const TMARCRec& record) = 0;
    virtual void UpdateRecord(TMARCRec& record, const IReelHoldingsFields& fields) = 0;
};
using IReelHoldingsConverterPtr = std::shared_ptr<IReelHoldingsConverter>;

class TReelHoldingsConverter : public IReelHoldingsConverter {
public:
    TPartialPtr<TMARCRec> CreateRecord(const IReelHoldingsFields& fields, const TMARCRec* reelBibRecord) override;
    IReelHoldingsFieldsPtr ReadRecord(const TMARCRec& record) override;
    void UpdateRecord(TMARCRec& record, const IReelHoldingsFields& fields) override;

    // 05 "n", 06 "x", 07-08 blank, 09 "a", 10-11 "22", 17 "1", 18 "n",
    // 19 blank, 20-23 "4500".
    static void SetLeader(TMARCRec& record);
};

}  // namespace halvex
