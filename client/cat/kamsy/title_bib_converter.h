#pragma once
// The title level as a MARC 21 record: the builders of its access points
// and the converter that sets the leader and runs every title builder in
// its order.
//
//   650  editable subjects: their field data, else $a the heading
//   651  places: their field data, else $a the text
//   653  index terms, two $a (heading, subheading); written by an update
//        only, so a new record never gets one
//   655  forms of title with a full stop, never "Non-specific"
//   659  read only: the English and Welsh halves of a place, paired by
//        their $9 (the same but for its last character, the English one
//        holds "E"); a half without its partner is dropped
//   700  people: their field data, else $a, $c and $d
//
// An item with neither text nor field data (a row added and left empty)
// writes no field. An update keeps the record's 787 and 659 fields.

#include <memory>
#include <string>
#include <vector>

#include "client/cat/kamsy/title_bib_fields.h"
#include "utilities/algorithms.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

class TMARCRec;

class TTitleBibSubjectTopicalTermFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibGeographicNameFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibIndexTermFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibIndexTermGenreFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

class TTitleBibIndexTermLocalFieldBuilder {
public:
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
    // Both 659 fields of each pair whose code (a pair's $9 without its last
    // character) is given go; every other 659 stays.
    static void DeletePairs(TMARCRec& record, const std::vector<std::string>& pairCodes);
};

class TTitleBibAddedEntryPersonalNameFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const ITitleBibFields& fields);
    static void ReadField(ITitleBibFields& fields, const TMARCRec& record);
};

// One half of a place waiting for its partner.
class IPlaceEntry : public virtual IInterface {
public:
    virtual std::string GetText() const = 0;
    // The $9 without its last character.
    virtual std::string GetKey() const = 0;
    virtual bool IsEnglish() const = 0;
};
using IPlaceEntryPtr = std::shared_ptr<IPlaceEntry>;

class TPlaceEntry : public IPlaceEntry {
public:
    TPlaceEntry(std::string text, bool english, const std::string& code);
    std::string GetText() const override { return text_; }
    std::string GetKey() const override { return key_; }
    bool IsEnglish() const override { return english_; }

private:
    std::string text_;
    bool english_;
    std::string key_;
};

// True for a place entry of the same key as the code.
class TPlaceEntryMatch : public IUnaryFunction {
public:
    explicit TPlaceEntryMatch(const std::string& code);
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string key_;
};

// The $9 of a 659 without its last character.
std::string PlacePairCode(const std::string& code);

class ITitleBibConverter : public virtual IInterface {
public:
    // A new record; with a reel record, its link to the reel comes last.
    virtual TPartialPtr<TMARCRec> CreateRecord(const ITitleBibFields& fields, const TMARCRec* reelRecord) = 0;
    virtual ITitleBibFieldsPtr ReadRecord(const TMARCRec& record) = 0;
    virtual void UpdateRecord(TMARCRec& record, const ITitleBibFields& fields) = 0;
};
using ITitleBibConverterPtr = std::shared_ptr<ITitleBibConverter>;

class TTitleBibConverter : public ITitleBibConverter {
public:
    TPartialPtr<TMARCRec> CreateRecord(const ITitleBibFields& fields, const TMARCRec* reelRecord) override;
    ITitleBibFieldsPtr ReadRecord(const TMARCRec& record) override;
    void UpdateRecord(TMARCRec& record, const ITitleBibFields& fields) override;
    // "ngm", "22", "5a", "4500"; the other positions as they are.
    static void SetLeader(TMARCRec& record);
};

}  // namespace halvex
