/*
 * Keeps plain values behind abstract interfaces: a setter overwrites its member without checking
 * it, and the getter returns what was last stored. Title texts and format codes are wrapped in
 * small objects so that they can sit in typed lists of interface items. The counts and the lists
 * are separate state, and nothing here keeps them in step. Formats, colour and nitrate are the
 * values that the 340 and 007 builders write to a record and fill in again when reading one. Codes
 * are kept as given; the carrier table beside those builders decides what a format code yields.
 */
#pragma once
// The accession level of the archive as its window and converter see it:
// one deposit received by the archive (who deposited it, when, how many
// reels and titles, in which physical formats, its state, copying and
// rights, notes). "?" stands for a value that is not stated.
//
// A model is made for one conversion, filled and dropped. The title and
// format lists are the model's own: AddTitle and AddFormat append, keeping
// order, duplicates and empty values.

#include <memory>
#include <string>

#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

// IInterface is a virtual base, so a class that implements several of these interfaces holds a
// single IInterface. C++ does not allow a static_cast from a virtual base down to a derived type,
// so items taken from a list are converted with Supports.
class IAccessionBibTitle : public virtual IInterface {
public:
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};
using IAccessionBibTitlePtr = std::shared_ptr<IAccessionBibTitle>;

// The text is empty until SetText is called. GetText returns a copy, so changing the returned
// string leaves the title as it was.
class TAccessionBibTitle : public IAccessionBibTitle {
public:
    std::string GetText() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

// A format code of list ACCBIB_FO ("FO_16").
class IAccessionBibFormat : public virtual IInterface {
public:
    virtual std::string GetCode() const = 0;
    // Accepts any text. A code that has no carrier row is noticed when the fields are written, not
    // here.
    virtual void SetCode(const std::string& code) = 0;
};
using IAccessionBibFormatPtr = std::shared_ptr<IAccessionBibFormat>;

// Searches compare the code text and not the object, so two instances with equal codes are
// interchangeable. The same class serves as the entry type of the category lists that decide a
// format's 007.
class TAccessionBibFormat : public IAccessionBibFormat {
public:
    std::string GetCode() const override { return code_; }
    void SetCode(const std::string& code) override { code_ = code; }

private:
    std::string code_;
};

// Each call makes a new title, so editing one does not touch another made earlier.
class TTitleFactory {
public:
    // A title reading "New Title".
    static IAccessionBibTitlePtr CreateTitle();
};

class TFormatFactory {
public:
    // Returns a new object on each call, with the code stored unchecked, even when it is empty.
    static IAccessionBibFormatPtr CreateFormat(const std::string& code);
};

// Every getter in the model's order, then every setter in the same order,
// AddTitle and AddFormat standing in for the list setters.
class IAccessionBibFields : public virtual IInterface {
public:
    virtual std::string GetDepositorId() const = 0;
    // Zero until a date is set, so test for zero before showing or converting the value.
    virtual TDateTime GetAccessionDate() const = 0;
    virtual std::string GetAccessionNumber() const = 0;
    virtual std::string GetDestination() const = 0;
    virtual std::string GetProcessed() const = 0;
    virtual std::string GetWithdrawn() const = 0;
    virtual std::string GetLoanDeposit() const = 0;
    virtual std::string GetTempLocation() const = 0;
    virtual std::string GetDescription() const = 0;
    // The number given to SetTitleCount, not the length of GetTitles. Zero can mean either that
    // nothing was set or that zero was stated.
    virtual int GetTitleCount() const = 0;
    virtual bool GetTitleCountApprox() const = 0;
    virtual int GetReelCount() const = 0;
    virtual bool GetReelCountApprox() const = 0;
    // The model's own lists (IAccessionBibTitle, IAccessionBibFormat).
    virtual IListPtr GetTitles() const = 0;
    // Both field writers walk this list from index 0, so the order of the AddFormat calls is also
    // the order in which the 007 fields are appended.
    virtual IListPtr GetFormats() const = 0;
    virtual std::string GetDates() const = 0;
    // The 007 of a motion picture takes the first character of this text; an empty text is written
    // as "|".
    virtual std::string GetNitrate() const = 0;
    // Goes into the 007 of motion pictures and videorecordings by its first character; the sound
    // and electronic fields do not carry it.
    virtual std::string GetColour() const = 0;
    virtual std::string GetCopyRequired() const = 0;
    virtual std::string GetCopyIssued() const = 0;
    virtual std::string GetOwnersRights() const = 0;
    virtual std::string GetSpecialConditions() const = 0;
    virtual std::string GetNotes() const = 0;

    virtual void SetDepositorId(const std::string& value) = 0;
    virtual void SetAccessionDate(TDateTime value) = 0;
    virtual void SetAccessionNumber(const std::string& value) = 0;
    virtual void SetDestination(const std::string& value) = 0;
    virtual void SetProcessed(const std::string& value) = 0;
    virtual void SetWithdrawn(const std::string& value) = 0;
    virtual void SetLoanDeposit(const std::string& value) = 0;
    virtual void SetTempLocation(const std::string& value) = 0;
    virtual void SetDescription(const std::string& value) = 0;
    virtual void SetTitleCount(int value) = 0;
    // Independent of the number: a later SetTitleCount leaves the flag as it was, so set both when
    // the count changes.
    virtual void SetTitleCountApprox(bool value) = 0;
    virtual void SetReelCount(int value) = 0;
    virtual void SetReelCountApprox(bool value) = 0;
    // Leaves the title count alone: after two calls on a new model GetTitles holds two items while
    // GetTitleCount still returns 0.
    virtual void AddTitle(const std::string& text) = 0;
    // The code is not checked. One without a carrier row is skipped when the 340 fields are
    // written, yet still gets a 007, coded as a motion picture.
    virtual void AddFormat(const std::string& code) = 0;
    virtual void SetDates(const std::string& value) = 0;
    virtual void SetNitrate(const std::string& value) = 0;
    virtual void SetColour(const std::string& value) = 0;
    virtual void SetCopyRequired(const std::string& value) = 0;
    virtual void SetCopyIssued(const std::string& value) = 0;
    virtual void SetOwnersRights(const std::string& value) = 0;
    virtual void SetSpecialConditions(const std::string& value) = 0;
    virtual void SetNotes(const std::string& value) = 0;
};
using IAccessionBibFieldsPtr = std::shared_ptr<IAccessionBibFields>;

// Empty texts, a zero date, zero counts, false flags, empty lists.
class TAccessionBibFields : public IAccessionBibFields {
public:
    // Creates the two lists, which AddTitle and AddFormat use without a null check. The other
    // members get their start values from their own declarations or from std::string.
    TAccessionBibFields();

    std::string GetDepositorId() const override { return depositorId_; }
    TDateTime GetAccessionDate() const override { return accessionDate_; }
    std::string GetAccessionNumber() const override { return accessionNumber_; }
    std::string GetDestination() const override { return destination_; }
    std::string GetProcessed() const override { return processed_; }
    std::string GetWithdrawn() const override { return withdrawn_; }
    std::string GetLoanDeposit() const override { return loanDeposit_; }
    std::string GetTempLocation() const override { return tempLocation_; }
    std::string GetDescription() const override { return description_; }
    int GetTitleCount() const override { return titleCount_; }
    bool GetTitleCountApprox() const override { return titleCountApprox_; }
    int GetReelCount() const override { return reelCount_; }
    bool GetReelCountApprox() const override { return reelCountApprox_; }
    // Hands out the pointer to the live list, not a copy: titles added later show up in it, and a
    // caller that changes the list changes the model, although the getter is const.
    IListPtr GetTitles() const override { return titles_; }
    IListPtr GetFormats() const override { return formats_; }
    std::string GetDates() const override { return dates_; }
    std::string GetNitrate() const override { return nitrate_; }
    std::string GetColour() const override { return colour_; }
    std::string GetCopyRequired() const override { return copyRequired_; }
    std::string GetCopyIssued() const override { return copyIssued_; }
    std::string GetOwnersRights() const override { return ownersRights_; }
    std::string GetSpecialConditions() const override { return specialConditions_; }
    std::string GetNotes() const override { return notes_; }

    void SetDepositorId(const std::string& value) override { depositorId_ = value; }
    void SetAccessionDate(TDateTime value) override { accessionDate_ = value; }
    void SetAccessionNumber(const std::string& value) override { accessionNumber_ = value; }
    void SetDestination(const std::string& value) override { destination_ = value; }
    void SetProcessed(const std::string& value) override { processed_ = value; }
    void SetWithdrawn(const std::string& value) override { withdrawn_ = value; }
    void SetLoanDeposit(const std::string& value) override { loanDeposit_ = value; }
    void SetTempLocation(const std::string& value) override { tempLocation_ = value; }
    void SetDescription(const std::string& value) override { description_ = value; }
    void SetTitleCount(int value) override { titleCount_ = value; }
    void SetTitleCountApprox(bool value) override { titleCountApprox_ = value; }
    void SetReelCount(int value) override { reelCount_ = value; }
    void SetReelCountApprox(bool value) override { reelCountApprox_ = value; }
    void AddTitle(const std::string& text) override;
    void AddFormat(const std::string& code) override;
    void SetDates(const std::string& value) override { dates_ = value; }
    void SetNitrate(const std::string& value) override { nitrate_ = value; }
    void SetColour(const std::string& value) override { colour_ = value; }
    void SetCopyRequired(const std::string& value) override { copyRequired_ = value; }
    void SetCopyIssued(const std::string& value) override { copyIssued_ = value; }
    void SetOwnersRights(const std::string& value) override { ownersRights_ = value; }
    void SetSpecialConditions(const std::string& value) override { specialConditions_ = value; }
    void SetNotes(const std::string& value) override { notes_ = value; }

private:
    std::string depositorId_;
    // The explicit zero gives the date a defined value that stands for "no date".
    TDateTime accessionDate_ = 0;
    std::string accessionNumber_, destination_, processed_, withdrawn_, loanDeposit_, tempLocation_, description_;
    // Has to be set by the caller, since no method derives it from titles_.
    int titleCount_ = 0;
    bool titleCountApprox_ = false;
    int reelCount_ = 0;
    bool reelCountApprox_ = false;
    // Assigned in the constructor and not replaced by any method, so a pointer obtained from
    // GetTitles keeps following the model.
    IListPtr titles_;
    IListPtr formats_;
    std::string dates_, nitrate_, colour_, copyRequired_, copyIssued_, ownersRights_, specialConditions_, notes_;
};

}  // namespace halvex
