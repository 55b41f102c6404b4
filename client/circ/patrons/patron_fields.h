#pragma once
// The patron as the patron windows see it: one flat set of named values
// (names, addresses, identifiers, secrets, dates, flags) with its barcodes,
// notes, blocks and history as lists of small reference-counted objects. The
// patron record converter (patron_converter.h) moves it to and from the
// patron MARC record; nothing here knows about tags.
//
// Dates are day counts (utilities/date_time.h), 0 meaning not set. A date
// subfield whose text is not a valid yyyymmdd reads as 0, and its text is
// kept beside the fields under the subfield's name ("042b") so that a write
// gives it back unchanged while the date stays 0; setting the date drops it.
//
// Secrets: the plain value as typed, the value as read (or the marker below)
// and the server's encrypted form, which is never shown and goes back
// unchanged under the password rule.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

class IPatronHistory;
class IPatronNote;
using IPatronHistoryPtr = std::shared_ptr<IPatronHistory>;

// Put into a loaded-secret field when the record holds only the encrypted
// value; never written into a record.
inline constexpr const char* kEncryptedValueMarker = "GPQKWEHYE_NDYQKSPP";

// Whether the encrypted subfield (015 $c, 016 $c, 019 $b) is written: a new
// plain value was typed, or only the encrypted value was loaded.
bool ShouldWriteEncryptedValue(const std::string& plain, const std::string& loaded);

// One library card number. Dates 0 when unset.
class IPatronBarcode : public virtual IInterface {
public:
    virtual std::string GetValue() const = 0;
    virtual std::string GetDisabledReason() const = 0;
    virtual TDateTime GetDisabledDate() const = 0;
    virtual TDateTime GetExpireDate() const = 0;
    virtual void SetValue(const std::string& value) = 0;
    virtual void SetDisabledReason(const std::string& reason) = 0;
    virtual void SetDisabledDate(TDateTime date) = 0;
    virtual void SetExpireDate(TDateTime date) = 0;
    // A malformed 015 $d / $f as read, kept while its date is 0.
    virtual std::string GetDisabledDateText() const = 0;
    virtual std::string GetExpireDateText() const = 0;
    virtual void SetDisabledDateText(const std::string& text) = 0;
    virtual void SetExpireDateText(const std::string& text) = 0;
};
using IPatronBarcodePtr = std::shared_ptr<IPatronBarcode>;

class TPatronBarcodeFactory {
public:
    static IPatronBarcodePtr CreateBarcode();
    static IPatronBarcodePtr CreateBarcode(const std::string& value);
    static IPatronBarcodePtr CreateBarcode(const std::string& value, const std::string& disabledReason,
                                           TDateTime disabledDate, TDateTime expireDate);
};

// One block on the patron: the flag blocks 01-25 have two-digit codes.
class IPatronBlock : public virtual IInterface {
public:
    virtual std::string GetCode() const = 0;
    virtual std::string GetText() const = 0;
    virtual TDateTime GetDate() const = 0;
    virtual void SetCode(const std::string& code) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetDate(TDateTime date) = 0;
    // A malformed 043 $d as read, kept while the date is 0.
    virtual std::string GetDateText() const = 0;
    virtual void SetDateText(const std::string& text) = 0;
};
using IPatronBlockPtr = std::shared_ptr<IPatronBlock>;

class TPatronBlockFactory {
public:
    static IPatronBlockPtr CreateBlock(const std::string& code);
    static IPatronBlockPtr CreateBlock(const std::string& code, const std::string& text);
    static IPatronBlockPtr CreateBlock(const std::string& code, const std::string& text, TDateTime date);
};

// True for a block whose code equals the given one exactly ("5" is not "05").
class TPatronBlockCodeMatch : public IUnaryFunction {
public:
    explicit TPatronBlockCodeMatch(std::string code) : code_(std::move(code)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string code_;
};

// The plain fields: X(name) per field of each type.
#define HALVEX_PATRON_TEXT_FIELDS(X)                                                                              \
    X(PatronType) X(Title) X(FirstName) X(LastName) X(MiddleName) X(InCareOfTitle) X(InCareOfFirstName)           \
    X(InCareOfLastName) X(CompanyName) X(PrimaryCity) X(PrimaryState) X(PrimaryPostalCode) X(PrimaryCounty)       \
    X(PrimaryCountry) X(SecondaryCity) X(SecondaryState) X(SecondaryPostalCode) X(SecondaryCounty)                \
    X(SecondaryCountry) X(PrimaryPhone) X(SecondaryPhone) X(PrimaryEmail) X(BirthdateText) X(AlternateBarcode)    \
    X(HKID) X(HKIDDisabledReason) X(Password) X(LoadedPassword) X(EncryptedPassword) X(AlternatePassword)         \
    X(LoadedAlternatePassword) X(EncryptedAlternatePassword) X(PIN) X(LoadedPIN) X(EncryptedPIN)                  \
    X(PassportNumber) X(PassportIssuingCountry) X(VisaNumber) X(BirthCertificateNumber)                           \
    X(BirthCertificatePlaceOfIssue) X(OtherIDNumber) X(OtherIDPlaceOfIssue) X(CellPhone) X(HomeLibraryName)       \
    X(HomeLibraryNumber) X(RegisteringLibraryName) X(RegisteringLibraryNumber) X(LanguagePreference)              \
    X(PrimaryAddressMiscellaneous) X(GuarantorTitle) X(GuarantorChineseTitle) X(GuarantorName)                    \
    X(GuarantorChineseName) X(GuarantorHKID) X(GuarantorAddress) X(GuarantorPhone) X(GuarantorAlternatePhone)     \
    X(SecondGuarantorTitle) X(SecondGuarantorChineseTitle) X(SecondGuarantorName) X(SecondGuarantorChineseName)   \
    X(SecondGuarantorHKID) X(SecondGuarantorAddress) X(SecondGuarantorPhone) X(SecondGuarantorAlternatePhone)     \
    X(ReadingProgramCategory) X(ReadingProgramNominator) X(ReadingProgramID) X(ChineseName) X(ChineseTitle)       \
    X(Occupation) X(District) X(Affiliation) X(InstitutionName) X(College) X(Department) X(AcademicClass)         \
    X(Major) X(AcademicMinor) X(Degree) X(Course) X(AcademicMiscellaneous) X(RecordPermission) X(NonLibraryUse)   \
    X(Suffix) X(SecondaryEmail) X(CorporateName) X(DisputeCount) X(LostCount) X(Gender)

#define HALVEX_PATRON_BOOL_FIELDS(X)                                                                              \
    X(InCareOf) X(HasCompanyName) X(HasBirthdate) X(NameDisplay) X(ValidName) X(RecallProtection)                 \
    X(PrimaryEmailDisabled) X(KeepHistory) X(AllowDuplicateCheckouts) X(IsMinor) X(SecondaryEmailDisabled)        \
    X(BlockEResources) X(PhoneCallOptIn)

#define HALVEX_PATRON_INT_FIELDS(X) X(CommunicationPreference) X(HKIDOptInStatus) X(ProxyNotification)

// X(name, subfield whose malformed text the date keeps)
#define HALVEX_PATRON_DATE_FIELDS(X)                                                                              \
    X(Birthdate, "100d") X(HKIDDisabledDate, "017d") X(HKIDOptInDate, "017p") X(HKIDExpireDate, "017f")           \
    X(PassportExpirationDate, "022b") X(VisaExpirationDate, "022e") X(ExpirationDate, "042b")                     \
    X(RegistrationDate, "042a") X(ReadingProgramDateJoined, "303d") X(DegreeDate, "301h")

class IPatronFields : public virtual IInterface {
public:
#define HALVEX_TEXT_ACCESSORS(name)                         \
    virtual std::string Get##name() const = 0;              \
    virtual void Set##name(const std::string& value) = 0;
#define HALVEX_BOOL_ACCESSORS(name)       \
    virtual bool Get##name() const = 0;   \
    virtual void Set##name(bool value) = 0;
#define HALVEX_INT_ACCESSORS(name)           \
    virtual int32_t Get##name() const = 0;   \
    virtual void Set##name(int32_t value) = 0;
#define HALVEX_DATE_ACCESSORS(name, key)       \
    virtual TDateTime Get##name() const = 0;   \
    virtual void Set##name(TDateTime value) = 0;
    HALVEX_PATRON_TEXT_FIELDS(HALVEX_TEXT_ACCESSORS)
    HALVEX_PATRON_BOOL_FIELDS(HALVEX_BOOL_ACCESSORS)
    HALVEX_PATRON_INT_FIELDS(HALVEX_INT_ACCESSORS)
    HALVEX_PATRON_DATE_FIELDS(HALVEX_DATE_ACCESSORS)
#undef HALVEX_TEXT_ACCESSORS
#undef HALVEX_BOOL_ACCESSORS
#undef HALVEX_INT_ACCESSORS
#undef HALVEX_DATE_ACCESSORS

    // The owned street lines; callers change them in place.
    virtual std::vector<std::string>& GetPrimaryStreetLines() = 0;
    virtual std::vector<std::string>& GetSecondaryStreetLines() = 0;
    // The lines of a text (line breaks separate them) replace the list.
    virtual void SetPrimaryStreetText(const std::string& text) = 0;
    virtual void SetSecondaryStreetText(const std::string& text) = 0;

    // The object lists: the patron's own, so appending changes the patron.
    virtual IListPtr GetBarcodes() const = 0;
    virtual void SetBarcodes(IListPtr list) = 0;
    virtual IListPtr GetNotes() const = 0;
    virtual void SetNotes(IListPtr list) = 0;
    virtual IListPtr GetBlocks() const = 0;
    virtual void SetBlocks(IListPtr list) = 0;
    virtual IPatronHistoryPtr GetHistory() const = 0;

    // Whether a block's code equals the code exactly.
    virtual bool HasBlock(const std::string& code) const = 0;
    // Appends a note made from captions (patron_notes.h).
    virtual void AddNote(const std::string& tag, const std::string& firstIndicatorCaption,
                         const std::string& secondIndicatorCaption, const std::string& text,
                         const std::string& tValue) = 0;
    // Appends a block with that code and text and no date.
    virtual void AddBlock(const std::string& code, const std::string& text) = 0;
    // Codes of blocks removed while editing; never stored.
    virtual std::vector<std::string>& GetRemovedBlockCodes() = 0;
    virtual void AddRemovedBlockCode(const std::string& code) = 0;

    // The malformed text a date subfield held when read ("042b"); empty
    // when it was valid, absent, or the date has been set since.
    virtual std::string GetDateText(const std::string& subfield) const = 0;
    virtual void SetDateText(const std::string& subfield, const std::string& text) = 0;
};
using IPatronFieldsPtr = std::shared_ptr<IPatronFields>;

class TPatronFields : public IPatronFields {
public:
    // Birthdate and ExpirationDate now, RecordPermission and NonLibraryUse "0".
    TPatronFields();

#define HALVEX_TEXT_MEMBERS(name)                                      \
    std::string Get##name() const override { return name##_; }         \
    void Set##name(const std::string& value) override { name##_ = value; }
#define HALVEX_BOOL_MEMBERS(name)                               \
    bool Get##name() const override { return name##_; }         \
    void Set##name(bool value) override { name##_ = value; }
#define HALVEX_INT_MEMBERS(name)                                  \
    int32_t Get##name() const override { return name##_; }        \
    void Set##name(int32_t value) override { name##_ = value; }
#define HALVEX_DATE_MEMBERS(name, key)                      \
    TDateTime Get##name() const override { return name##_; } \
    void Set##name(TDateTime value) override                \
    {                                                       \
        name##_ = value;                                    \
        dateTexts_.erase(key);                              \
    }
    HALVEX_PATRON_TEXT_FIELDS(HALVEX_TEXT_MEMBERS)
    HALVEX_PATRON_BOOL_FIELDS(HALVEX_BOOL_MEMBERS)
    HALVEX_PATRON_INT_FIELDS(HALVEX_INT_MEMBERS)
    HALVEX_PATRON_DATE_FIELDS(HALVEX_DATE_MEMBERS)
#undef HALVEX_TEXT_MEMBERS
#undef HALVEX_BOOL_MEMBERS
#undef HALVEX_INT_MEMBERS
#undef HALVEX_DATE_MEMBERS

    std::vector<std::string>& GetPrimaryStreetLines() override { return primaryStreetLines_; }
    std::vector<std::string>& GetSecondaryStreetLines() override { return secondaryStreetLines_; }
    void SetPrimaryStreetText(const std::string& text) override;
    void SetSecondaryStreetText(const std::string& text) override;

    IListPtr GetBarcodes() const override { return barcodes_; }
    void SetBarcodes(IListPtr list) override { barcodes_ = std::move(list); }
    IListPtr GetNotes() const override { return notes_; }
    void SetNotes(IListPtr list) override { notes_ = std::move(list); }
    IListPtr GetBlocks() const override { return blocks_; }
    void SetBlocks(IListPtr list) override { blocks_ = std::move(list); }
    IPatronHistoryPtr GetHistory() const override { return history_; }

    bool HasBlock(const std::string& code) const override;
    void AddNote(const std::string& tag, const std::string& firstIndicatorCaption,
                 const std::string& secondIndicatorCaption, const std::string& text,
                 const std::string& tValue) override;
    void AddBlock(const std::string& code, const std::string& text) override;
    std::vector<std::string>& GetRemovedBlockCodes() override { return removedBlockCodes_; }
    void AddRemovedBlockCode(const std::string& code) override { removedBlockCodes_.push_back(code); }

    std::string GetDateText(const std::string& subfield) const override;
    void SetDateText(const std::string& subfield, const std::string& text) override;

private:
#define HALVEX_TEXT_FIELD(name) std::string name##_;
#define HALVEX_BOOL_FIELD(name) bool name##_ = false;
#define HALVEX_INT_FIELD(name) int32_t name##_ = 0;
#define HALVEX_DATE_FIELD(name, key) TDateTime name##_ = 0;
    HALVEX_PATRON_TEXT_FIELDS(HALVEX_TEXT_FIELD)
    HALVEX_PATRON_BOOL_FIELDS(HALVEX_BOOL_FIELD)
    HALVEX_PATRON_INT_FIELDS(HALVEX_INT_FIELD)
    HALVEX_PATRON_DATE_FIELDS(HALVEX_DATE_FIELD)
#undef HALVEX_TEXT_FIELD
#undef HALVEX_BOOL_FIELD
#undef HALVEX_INT_FIELD
#undef HALVEX_DATE_FIELD

    std::vector<std::string> primaryStreetLines_;
    std::vector<std::string> secondaryStreetLines_;
    std::vector<std::string> removedBlockCodes_;
    IListPtr barcodes_;
    IListPtr notes_;
    IListPtr blocks_;
    IPatronHistoryPtr history_;
    std::map<std::string, std::string> dateTexts_;
};

}  // namespace halvex
