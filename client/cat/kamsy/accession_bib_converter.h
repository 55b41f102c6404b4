#pragma once
// The accession level as a MARC 21 record: one builder per field, each a
// pair of class procedures (write the field from the model, read it back),
// and the converter that runs them. Counts come as integers; "?" stands for
// a value that is not stated.
//
//   field    written from                       read into
//   007      formats, colour, base (base of film)  colour, base
//   008      dates (the date entered kept)         -
//   040      constant, only when absent            -
//   245      titles                                titles (first 245 only)
//   260      dates                                 dates
//   300      reel count                            reel count
//   340      formats                               formats
//   351      "Accession level.", only when absent  -
//   500      notes                                 notes
//   520      title count, description              title count, description
//   533      copy required and issued              copy required and issued
//   540      special conditions, owner's rights    the same
//   541/961  loan/deposit (961 $m PURCHASE/DONATION)  loan/deposit
//   559      destination, temporary location       the same
//   583      withdrawn, processed (exact "Yes")    withdrawn, processed
//   960      accession date, only when absent      - (the window reads it)
//
// The depositor and the accession number are not written into the record:
// the depositor goes with the save.

#include <memory>
#include <string>

#include "client/cat/kamsy/accession_bib_fields.h"
#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;

class TAccessionBibDateTagBuilder {
public:
    // The first 008 anew, 40 characters: its date entered (today when there
    // was none), the type of date and dates from the first and the last run
    // of digits, "xxk", 17 blanks and "||| d".
    static void WriteField(TMARCRec& record, const std::string& dates);
};

class TAccessionBibTitleFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const IList& titles);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibPublicationFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const std::string& dates);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibPhysDescFieldBuilder {
public:
    static void WriteField(TMARCRec& record, int reelCount, bool approx);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const std::string& notes);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibSummaryNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, int titleCount, bool approx, const std::string& description);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibReproductionNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const std::string& copyRequired, const std::string& copyIssued);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibTermsNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const std::string& specialConditions, const std::string& ownersRights);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

// 541, and $m of the first 961.
class TAccessionBibSourceNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const std::string& loanDeposit);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibLocalNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const std::string& destination, const std::string& tempLocation);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibActionNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, const std::string& withdrawn, const std::string& processed);
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

class TAccessionBibOrderDateTagBuilder {
public:
    // Only a record without 960 gets one ($q yyyymmdd).
    static void WriteField(TMARCRec& record, TDateTime accessionDate);
};

class TAccessionBibRelationshipFieldBuilder {
public:
    // After a new reel made from an accession was saved: the accession
    // (fetched by its id) gets a 787 "Reel" to it and is replaced on the
    // server. Failures are listed in a message window, which shows itself
    // when it holds messages; true when the accession was replaced.
    static bool AddReelLink(const std::string& accessionId, const std::string& reelId, const std::string& reelTitle,
                            TConnection* connection);
};

class IAccessionBibConverter : public virtual IInterface {
public:
    // A new record the caller owns.
    virtual TPartialPtr<TMARCRec> CreateRecord(const IAccessionBibFields& fields) = 0;
    virtual IAccessionBibFieldsPtr ReadRecord(const TMARCRec& record) = 0;
    // The writes of CreateRecord from the 007 on; the leader stays.
    virtual void UpdateRecord(TMARCRec& record, const IAccessionBibFields& fields) = 0;
};
using IAccessionBibConverterPtr = std::shared_ptr<IAccessionBibConverter>;

class TAccessionBibConverter : public IAccessionBibConverter {
public:
    TPartialPtr<TMARCRec> CreateRecord(const IAccessionBibFields& fields) override;
    IAccessionBibFieldsPtr ReadRecord(const TMARCRec& record) override;
    void UpdateRecord(TMARCRec& record, const IAccessionBibFields& fields) override;

private:
    void WriteFields(TMARCRec& record, const IAccessionBibFields& fields);
};

}  // namespace halvex
