#pragma once
// The viewing-copy level as a MARC 21 holdings record (leader/17 "u"): one
// builder a field, the converter that runs them in the record's order, and
// the item a new copy gets on the server.
//
//   field  written from                               read into
//   004    "ovel" + the title's control number        -
//   007    the format's kind, its sound; colour        stereo/mono
//          unknown
//   008    holdings data, acquisition "z", lending "l" -
//   583    conservation, condition (always with its   the same
//          sound quality), a requested review
//   843    footage (approximate or not), running       the same
//          time, play speed, Dolby, aspect ratio;
//          the reason for the copy and the notes
//   852    part, "XrOmVD", "15000000", locations,      the same
//          status/format/location[/end number]
//   901    the host, only when both parts are given    the same
//   999    "HALVEXENDNUMBERNEEDED": the server numbers -
//          a copy without end number or host, once

#include <memory>
#include <string>

#include "client/cat/kamsy/view_reel_holdings_fields.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;

#define HALVEX_VIEW_HOLDINGS_BUILDER(name)                                            \
    class name {                                                                      \
    public:                                                                           \
        static void WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields); \
        static void ReadField(IViewReelHoldingsFields& fields, const TMARCRec& record);  \
    };
HALVEX_VIEW_HOLDINGS_BUILDER(TViewReelHoldingsDescriptionFieldBuilder)
HALVEX_VIEW_HOLDINGS_BUILDER(TViewHoldingsActionNoteFieldBuilder)
HALVEX_VIEW_HOLDINGS_BUILDER(TViewingHoldingsLocationFieldBuilder)
HALVEX_VIEW_HOLDINGS_BUILDER(TViewReelHoldingsBoundWithFieldBuilder)
#undef HALVEX_VIEW_HOLDINGS_BUILDER

class TViewHoldingsReproductionNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields);
    static void ReadField(IViewReelHoldingsFields& fields, const TMARCRec& record);
    // The first comma-separated item of text when it holds the label: the
    // item and its comma leave the front of text, and the value is the item
    // without the label, cut before endMarker when that occurs. Otherwise
    // empty, text unchanged.
    static std::string ExtractLabelledValue(std::string& text, const std::string& label,
                                            const std::string& endMarker = "");
};

class TViewingHoldingsDateFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields);
};

class TViewReelHoldingsLocalFieldBuilder {
public:
    static constexpr const char* kEndNumberNeeded = "HALVEXENDNUMBERNEEDED";
    // The end-number request of a copy without end number and host, unless
    // the record already asks.
    static void WriteField(TMARCRec& record, const IViewReelHoldingsFields& fields);
};

class IViewReelHoldingsConverter : public virtual IInterface {
public:
    // A new record the caller owns; titleRecord may be nullptr.
    virtual TPartialPtr<TMARCRec> CreateRecord(const IViewReelHoldingsFields& fields, const TMARCRec* titleRecord) = 0;
    virtual IViewReelHoldingsFieldsPtr ReadRecord(const TMARCRec& record) = 0;
    // The leader and the 004 stay.
    virtual void UpdateRecord(TMARCRec& record, const IViewReelHoldingsFields& fields) = 0;
};
using IViewReelHoldingsConverterPtr = std::shared_ptr<IViewReelHoldingsConverter>;

class TViewReelHoldingsConverter : public IViewReelHoldingsConverter {
public:
    TPartialPtr<TMARCRec> CreateRecord(const IViewReelHoldingsFields& fields, const TMARCRec* titleRecord) override;
    IViewReelHoldingsFieldsPtr ReadRecord(const TMARCRec& record) override;
    void UpdateRecord(TMARCRec& record, const IViewReelHoldingsFields& fields) override;

    // 05 "n", 06 "x", 07-09 blank, 10-11 "22", 17 "u", 18 "n", 19 blank,
    // 20-23 "4500".
    static void SetLeader(TMARCRec& record);
};

// The item a new viewing copy gets: under the holdings record (id, type
// code), at 15000000 with item class 104. Nothing without an id or a
// connection; EConvertError for an id or type that is no number. The
// record manager reports the server's answer in a message window.
class TItemBuilder {
public:
    static void BuildItem(const std::string& recordId, const std::string& recordType, TConnection* connection);
};

}  // namespace halvex
