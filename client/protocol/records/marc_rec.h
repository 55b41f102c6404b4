#pragma once
// The MARC record of the whole client: a server record holding a leader and an
// ordered list of tags, with the state the cataloguing windows need (where the
// record is stored, whether the copy in memory has been saved, its place in a
// record file). It observes its record model (marc_interfaces.h), so any change
// to the leader or a tag clears both saved flags.
//
// Tag numbers below 1000 are exact; 1000 and above are patterns made by
// TagCodeToNumber ("6**"), in which bits 8192, 4096 and 2048 make the hundreds,
// tens and units digit a wildcard and the low ten bits hold the other digits.
// Occurrences and indexes count from 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/xar_record.h"
#include "utilities/observer.h"

namespace halvex {

class IMARCRecord;
class IMARCRecordStore;
class TMARCTag;
struct TCurrentConnectionState;

inline constexpr const char* kMARC21RecordSyntax = "1.2.840.10003.5.10";

// '245' -> 245, '6**' -> 6744, '***' -> 14336. Raises EInvalidArgument
// "Tag code '<code>' is invalid" unless code is three digits or "*".
int TagCodeToNumber(const std::string& code);
// Whether the exact number matches the pattern.
bool TagMatchesPattern(int number, int pattern);
// Pads text with fill ('0' when fill is 0) up to width, on the left or on the
// right; never shortens.
std::string PadText(const std::string& text, char fill, int width, bool right);

// Fields read but not made into tags yet (the ISO 2709 reader's): the record
// makes them on its first need of a tag or of its record model.
class IPendingTags {
public:
    virtual ~IPendingTags() = default;
    virtual int Count() const = 0;
    // Appends the tags to record, whose quiet load this is.
    virtual void MakeTags(TMARCRec& record) = 0;
};

class TMARCRec : public TXarRecord, public IObserver {
public:
    explicit TMARCRec(const std::string& recordSyntaxOid = kMARC21RecordSyntax);
    ~TMARCRec() override;

    TMARCRec* GetMARCRecord() override { return this; }
    // The MARC format number (TGlobals); the format classes answer fixed ones.
    virtual int GetRecordFormat() const;
    virtual int GetRecordKind() const;
    bool IsAuthority() const;

    // Any change to the record model: the record is no longer saved.
    void Update(IInterface* source) override;

    // An independent copy: same class, syntax, owner, leader, tags, storage
    // state and saved flags; no RecordId, UpdateAction 0.
    TPartialPtr<TMARCRec> Clone() const;

    // Leader (always 24 characters).
    std::string GetLeader() const;
    void SetLeader(const std::string& text);
    // position 1 is leader/00; nothing outside 1-24.
    void SetLeaderChar(int position, char c);
    // The label of the leader row: message "ThreeCharLeaderAbbreviation" of
    // section "TMARCRec", "LDR" when missing or longer than three characters.
    static std::string GetLeaderAbbreviation();

    // Tag access; a tagNumber may be a pattern unless stated.
    int GetTagCount() const { return pending_ ? pending_->Count() : static_cast<int>(tags_.size()); }
    TMARCTag* GetTag(int index) const;
    TMARCTag* FindTag(int tagNumber, int occurrence) const;
    int CountTags(int tagNumber) const;
    TMARCTag* FindTagByIndicators(int tagNumber, const std::string& indicators, int occurrence) const;
    TMARCTag* FindTagByIndicator1(int tagNumber, const std::string& ind1, int occurrence) const;
    TMARCTag* FindTagByIndicator2(int tagNumber, const std::string& ind2, int occurrence) const;
    TMARCTag* FindTagByBothIndicators(int tagNumber, const std::string& ind1, const std::string& ind2,
                                      int occurrence) const;
    int CountTagsWithIndicators(int tagNumber, const std::string& indicators) const;
    // The views' lookup: tags with these indicators that qualify by their
    // count of subfield 9 and the current connection (TGlobals).
    TMARCTag* FindViewTag(int tagNumber, const std::string& indicators, int subfield9Mode,
                          int occurrence) const;
    // The same for a given connection's state (a view reads its own
    // connection, not whichever is current).
    TMARCTag* FindViewTag(int tagNumber, const std::string& indicators, int subfield9Mode, int occurrence,
                          const TCurrentConnectionState& connection) const;
    // Every tag FindViewTag finds, in their order (occurrence i is element
    // i): one pass for a caller that walks them all.
    std::vector<TMARCTag*> FindViewTags(int tagNumber, const std::string& indicators, int subfield9Mode,
                                        const TCurrentConnectionState& connection) const;
    // Exact numbers only; -1 when absent.
    int IndexOfTag(int tagNumber, int occurrence) const;
    // The occurrence among all tags with the number of the n-th one with
    // these indicators; -1 when absent.
    int OccurrenceOfTagWithIndicators(int tagNumber, const std::string& indicators, int n) const;
    // How many tags with its number come before it; 0 when not in the record.
    int GetTagOccurrence(const TMARCTag* tag) const;
    int IndexOfTagObject(const TMARCTag* tag) const;

    // Adding tags (tag codes read as decimal numbers; EConvertError otherwise).
    void AppendTag(const std::string& tagCode, const std::string& indicators, const std::string& data);
    TMARCTag* InsertTag(const std::string& tagCode, const std::string& indicators, const std::string& data);
    TMARCTag* InsertTagFromFieldData(const std::string& tagCode, const std::string& fieldData);
    // Takes over a tag made elsewhere (the tag factory, the ISO 2709 reader)
    // and makes this record its owner: at the end, or at GetInsertPosition.
    TMARCTag* AppendTagObject(std::unique_ptr<TMARCTag> tag);
    TMARCTag* InsertTagObject(std::unique_ptr<TMARCTag> tag);

    // Deleting tags; a deleted tag is freed.
    void DeleteTagAt(int index);
    void DeleteTag(int tagNumber, int occurrence);
    void DeleteTagWithIndicators(int tagNumber, const std::string& indicators, int n);
    void DeleteTags(int tagNumber);
    void DeleteTagObject(const TMARCTag* tag);
    // DeleteSubfields(code) on every tag with the number; nothing below 10.
    void DeleteSubfieldsInTags(char code, int tagNumber);
    // Every tag from 900 on except the system tag.
    void DeleteLocalFields();
    // Removes blank control fields, subfields without text and data fields
    // left without subfields; 008 and the UNIMARC 100 stay.
    void RemoveEmptyFields();

    // Order: after all tags with a lower or equal number; holdings
    // 853-855/863-868 by the link and sequence of subfield 8.
    int GetInsertPosition(const TMARCTag* tag) const;
    void Reposition(const TMARCTag* tag);
    // Moves the fromOccurrence-th tag with number and indicators just before
    // the toOccurrence-th; nothing when either is missing.
    void MoveTag(int tagNumber, const std::string& indicators, int fromOccurrence, int toOccurrence);

    // A message text for the storage flags ("New Record", "OPAC", ...).
    std::string GetStateName() const;
    // Sets leader/09 for the character set the record will be written in;
    // UNIMARC records are left alone.
    void SetCharacterCoding(const std::string& name);

    // The record model the tags keep their fields in.
    const std::shared_ptr<IMARCRecord>& GetMARCRecordInterface() const {
        if (pending_) MakePendingTags();
        return marcRecord_;
    }
    // Direct access to its field lists, for the tag classes.
    IMARCRecordStore* GetRecordStore() const {
        if (pending_) MakePendingTags();
        return store_;
    }
    // A bulk load that nobody but this record observes (the ISO 2709
    // reader): the record model does not notify meanwhile, so the saved
    // flags are the loader's to set. False, and nothing changes, when the
    // load could be observed; EndQuietLoad after a true answer.
    bool BeginQuietLoad();
    void EndQuietLoad();
    // Room for that many more tags.
    void ReserveTags(int count);
    // Takes the fields a quiet load read without tags (replacing any tags
    // the record had): they become tags, in their order, when one is first
    // needed. Until then the record is as it was read.
    void SetPendingTags(std::unique_ptr<IPendingTags> pending);
    // nullptr once the tags are made (or when there were none pending).
    const IPendingTags* GetPendingTags() const { return pending_.get(); }

    char GetSubfieldDelimiter() const { return subfieldDelimiter_; }
    void SetSubfieldDelimiter(char delimiter) { subfieldDelimiter_ = delimiter; }
    const std::string& GetRecordId() const { return recordId_; }
    void SetRecordId(const std::string& id) { recordId_ = id; }
    bool GetInDatabase() const { return inDatabase_; }
    void SetInDatabase(bool value) { inDatabase_ = value; }
    bool GetInFile() const { return inFile_; }
    void SetInFile(bool value) { inFile_ = value; }
    bool GetIsWorkform() const { return isWorkform_; }
    void SetIsWorkform(bool value) { isWorkform_ = value; }
    const std::string& GetFileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    const std::string& GetSourceFileName() const { return sourceFileName_; }
    void SetSourceFileName(const std::string& name) { sourceFileName_ = name; }
    std::int32_t GetFileOffset() const { return fileOffset_; }
    void SetFileOffset(std::int32_t offset) { fileOffset_ = offset; }
    std::int32_t GetRecordNumberInFile() const { return recordNumberInFile_; }
    void SetRecordNumberInFile(std::int32_t number) { recordNumberInFile_ = number; }
    std::int32_t GetFileLength() const { return fileLength_; }
    void SetFileLength(std::int32_t length) { fileLength_ = length; }
    bool GetSavedToFile() const { return savedToFile_; }
    void SetSavedToFile(bool value) { savedToFile_ = value; }
    std::int32_t GetUpdateAction() const { return updateAction_; }
    void SetUpdateAction(std::int32_t action) { updateAction_ = action; }
    bool GetSavedToDatabase() const { return savedToDatabase_; }
    void SetSavedToDatabase(bool value) { savedToDatabase_ = value; }
    bool GetISSNRegisterControl() const { return issnRegisterControl_; } void SetISSNRegisterControl(bool value) { issnRegisterControl_ = value; }

protected:
    // An empty record of this record's own class (the format classes override it).
    virtual TPartialPtr<TMARCRec> CreateInstance(const std::string& recordSyntaxOid) const;

private:
    template <class Pred>
    TMARCTag* FindNth(int tagNumber, int occurrence, Pred pred) const;
    template <class Pred>
    int CountWhere(int tagNumber, Pred pred) const;
    void InsertAt(int index, std::unique_ptr<TMARCTag> tag);
    // The tags, made first from what is pending.
    std::vector<std::unique_ptr<TMARCTag>>& Tags() const {
        if (pending_) MakePendingTags();
        return tags_;
    }
    [[gnu::noinline]] void MakePendingTags() const;
    // The tags' count once made (a tag that cannot be made is not counted).
    int MadeTagCount() const { return static_cast<int>(Tags().size()); }

    char subfieldDelimiter_;
    std::string recordId_;
    IMARCRecordStore* store_ = nullptr;  // marcRecord_'s
    std::shared_ptr<IMARCRecord> marcRecord_;
    std::shared_ptr<IObserver> observer_;
    mutable std::vector<std::unique_ptr<TMARCTag>> tags_;
    mutable std::unique_ptr<IPendingTags> pending_;
    bool inDatabase_ = false;
    bool inFile_ = false;
    bool isWorkform_ = false;
    std::string fileName_;
    std::string sourceFileName_;
    std::int32_t fileOffset_ = 0;
    std::int32_t recordNumberInFile_ = 0;
    std::int32_t fileLength_ = 0;
    bool savedToFile_ = false;
    std::int32_t updateAction_ = 0;
    bool savedToDatabase_ = false;
    bool issnRegisterControl_ = false;  // set by the serials subsystem
};

}  // namespace halvex
