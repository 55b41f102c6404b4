#pragma once
// MARC tags: the fields of a MARC record. TMARCTag is the abstract tag that
// every caller reads and changes without knowing whether the field is a data
// field (TMARCDataFieldTag: two indicators, ordered subfields) or a control
// field (TRawTag: one text; TRawTypeDisplayedTag keeps the first character
// apart as display type). A tag keeps its content in an observable field of
// the owner record's IMARCRecord, so every change reaches the record.
//
// Three text forms of a field:
//  - display text: per subfield the delimiter D, the code, a blank and the
//    data, subfields separated by one blank ("\a Main title \b subtitle");
//    D is the owner's subfield delimiter, or Globals()'s without an owner;
//  - field data (ISO 2709): prefix 0x1E plus the two indicators (control
//    fields: 0x1E, plus the display type), content 0x1F code data per subfield;
//  - sort-safe ("stripped") text: without the non-filing marks.
//
// Occurrences and indexes count from 0. The subfield operations do not exist
// for control fields: calling one raises EAbstractError.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "utilities/algorithms.h"
#include "utilities/block_pool.h"
#include "utilities/exceptions.h"

namespace halvex {

class TMARCRec;
class TMARCTag;
class IDataField;
class IControlField;
class ISubfield;
class IMARCSubfieldStore;
class TMARCFieldNode;

// An operation that the object's class does not implement.
HALVEX_EXCEPTION(EAbstractError, Exception);

inline constexpr char kSubfieldMark = '\x1F';
inline constexpr char kFieldTerminator = '\x1E';
inline constexpr char kRecordTerminator = '\x1D';

// The text without the non-filing marks (U+0088, U+0089, U+0098, U+009C).
std::string RemoveNonFilingMarks(std::string_view text);

// A tag class: what the tag factory chooses and a clone is made of.
struct TMARCTagClassInfo {
    std::string_view Name;
    const TMARCTagClassInfo* Parent;  // nullptr for TMARCTag's direct children
    std::unique_ptr<TMARCTag> (*Create)(TMARCRec* owner);
};
using TMARCTagClass = const TMARCTagClassInfo*;

// A tag code or number text read as a decimal number; EConvertError
// "'<text>' is not a valid integer value" for anything else ("" included).
int ParseTagNumber(const std::string& text);

// Whether cls is the class called name or derives from it.
bool InheritsFrom(TMARCTagClass cls, std::string_view name);

// Class info for a tag class T constructible from its owner.
template <class T>
TMARCTagClassInfo MakeTagClassInfo(std::string_view name, TMARCTagClass parent) {
    return TMARCTagClassInfo{name, parent, [](TMARCRec* owner) -> std::unique_ptr<TMARCTag> {
                                 return std::make_unique<T>(owner);
                             }};
}

class TMARCTag : public TObject {
public:
    // owner is not owned; nullptr for a free-standing tag.
    explicit TMARCTag(TMARCRec* owner) : owner_(owner) {}
    ~TMARCTag() override = default;
    TMARCTag(const TMARCTag&) = delete;
    TMARCTag& operator=(const TMARCTag&) = delete;

    // Tags come and go by the thousand when record files are read.
    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FreeBlock(p, size); }

    TMARCRec* GetOwner() const { return owner_; }
    // Moves the tag's field into the new owner's record model, so that the
    // new owner observes it.
    virtual void SetOwner(TMARCRec* owner) { owner_ = owner; }

    virtual TMARCTagClass GetClass() const = 0;

    virtual void DeleteSubfields(char code) = 0;
    virtual std::string GetIndicator1() const = 0;
    virtual std::string GetIndicators() const = 0;
    virtual std::string GetIndicator2() const = 0;
    virtual std::string GetSubfield(char code, int occurrence) const = 0;
    virtual std::string GetSubfieldAt(int index) const = 0;
    virtual std::string GetRawSubfieldAt(int index) const = 0;
    virtual char GetSubfieldCodeAt(int index) const = 0;
    virtual int GetSubfieldCount() const = 0;
    virtual int GetSubfieldOccurrence(int index) const = 0;
    virtual int CountSubfields(char code) const = 0;
    virtual std::string GetSubfieldsText(const std::string& codes) const = 0;
    virtual std::string GetRawSubfield(char code, int occurrence) const = 0;
    virtual std::string GetData() const = 0;
    virtual std::string GetRawData() const = 0;
    virtual int GetTagNumber() const = 0;
    virtual std::string GetFieldPrefix() const = 0;
    virtual void SetIndicator1(const std::string& text) = 0;
    virtual void SetIndicators(const std::string& text) = 0;
    virtual void SetIndicator2(const std::string& text) = 0;
    virtual void SetSubfield(char code, int occurrence, const std::string& text) = 0;
    virtual void SetSubfieldAt(int index, const std::string& text) = 0;
    virtual void SetSubfieldCodeAt(int index, char code) = 0;
    virtual void SetData(const std::string& text) = 0;
    virtual void SetTagNumber(int number) = 0;
    virtual void SetRawSubfield(char code, int occurrence, const std::string& text) = 0;
    virtual std::string GetLetterSubfieldsText() const = 0;
    virtual std::string GetAllSubfieldsText() const = 0;
    virtual std::string CleanText(const std::string& text) const = 0;
    virtual std::string GetFieldData(bool dummyData) const = 0;
    // Appends GetFieldData(dummyData) to text (the writer's way: one buffer
    // for the whole record).
    virtual void AppendFieldData(std::string& text, bool dummyData) const;
    virtual void DeleteSubfield(char code, int occurrence) = 0;
    virtual void DeleteSubfieldAt(int index) = 0;
    virtual void InsertSubfieldInOrder(char code, const std::string& data) = 0;
    virtual void InsertSubfieldAt(int index, const std::string& codeText, const std::string& data) = 0;
    virtual void MoveSubfield(char code, int fromOccurrence, int toOccurrence) = 0;
    virtual std::string GetMaterialTypeCode() const = 0;
    virtual std::string GetSubfieldCodes() const = 0;
    virtual bool SubfieldHasTextAt(int index) const = 0;
    virtual bool SubfieldIsEmpty(char code, int occurrence) const = 0;
    // A tag of the same class without owner that shares nothing with this one.
    virtual std::unique_ptr<TMARCTag> Clone() const;
    virtual std::string GetMaterialTypeName() const = 0;

    // "001", "245"; four or more digits are not cut.
    std::string GetTagCode() const;
    // "" gives 0; a text that is not a number raises EConvertError and
    // changes nothing.
    void SetTagCode(const std::string& text);

protected:
    // The subfield delimiter of the display text.
    char GetDelimiter() const;
    // Clears the owner's saved flags.
    void MarkOwnerChanged() const;

private:
    TMARCRec* owner_;
};

class TMARCDataFieldTag : public TMARCTag {
public:
    static const TMARCTagClassInfo ClassInfo;

    explicit TMARCDataFieldTag(TMARCRec* owner);
    ~TMARCDataFieldTag() override;

    TMARCTagClass GetClass() const override { return &ClassInfo; }
    void SetOwner(TMARCRec* owner) override;
    const std::shared_ptr<IDataField>& GetField() const { return field_; }

    void DeleteSubfields(char code) override;
    std::string GetIndicator1() const override;
    std::string GetIndicators() const override;
    std::string GetIndicator2() const override;
    std::string GetSubfield(char code, int occurrence) const override;
    std::string GetSubfieldAt(int index) const override;
    std::string GetRawSubfieldAt(int index) const override;
    char GetSubfieldCodeAt(int index) const override;
    int GetSubfieldCount() const override;
    int GetSubfieldOccurrence(int index) const override;
    int CountSubfields(char code) const override;
    std::string GetSubfieldsText(const std::string& codes) const override;
    std::string GetRawSubfield(char code, int occurrence) const override;
    std::string GetData() const override;
    std::string GetRawData() const override;
    int GetTagNumber() const override;
    std::string GetFieldPrefix() const override;
    void SetIndicator1(const std::string& text) override;
    void SetIndicators(const std::string& text) override;
    void SetIndicator2(const std::string& text) override;
    // Tags 999 and 901 store the text unchanged, the others CleanText(text).
    void SetSubfield(char code, int occurrence, const std::string& text) override;
    void SetSubfieldAt(int index, const std::string& text) override;
    void SetSubfieldCodeAt(int index, char code) override;
    // Replaces all subfields by those of a display text; a text without a
    // leading delimiter starts with subfield a.
    void SetData(const std::string& text) override;
    void SetTagNumber(int number) override;
    void SetRawSubfield(char code, int occurrence, const std::string& text) override;
    std::string GetLetterSubfieldsText() const override;
    std::string GetAllSubfieldsText() const override;
    // Without leading and trailing blanks.
    std::string CleanText(const std::string& text) const override;
    std::string GetFieldData(bool dummyData) const override;
    void AppendFieldData(std::string& text, bool dummyData) const override;
    void DeleteSubfield(char code, int occurrence) override;
    void DeleteSubfieldAt(int index) override;
    // After the last subfield with the code, else before the first subfield
    // whose code byte is not below it, else at the end.
    void InsertSubfieldInOrder(char code, const std::string& data) override;
    // Before index (at the end past it); code "a" when codeText is empty.
    void InsertSubfieldAt(int index, const std::string& codeText, const std::string& data) override;
    void MoveSubfield(char code, int fromOccurrence, int toOccurrence) override;
    std::string GetMaterialTypeCode() const override { return " "; }
    std::string GetSubfieldCodes() const override;
    // Data holding a character other than blank , / : ;
    bool SubfieldHasTextAt(int index) const override;
    bool SubfieldIsEmpty(char code, int occurrence) const override;
    std::unique_ptr<TMARCTag> Clone() const override;
    std::string GetMaterialTypeName() const override { return " "; }

    // Parts of a display text, used by SetData and the typed tags: the number
    // of subfield parts, and the n-th (from 1) as code, blank and data.
    static int CountSubfieldParts(const std::string& text, char delimiter);
    static std::string GetSubfieldPart(const std::string& text, char delimiter, int n);
    // -1 when the subfield does not exist.
    int IndexOfSubfield(char code, int occurrence) const;

protected:
    // The subfield at index, nullptr outside the field.
    std::shared_ptr<ISubfield> SubfieldAt(int index) const;
    std::shared_ptr<ISubfield> FindSubfield(char code, int occurrence) const;
    void AppendSubfield(char code, const std::string& data);
    // Removes all subfields.
    void ClearSubfields();

private:
    friend class TMARCTagFactory;
    // The field's subfields by index while the field holds them compactly
    // (nobody has asked for its subfield list).
    bool IsCompact() const;
    int FindCompact(char code, int occurrence) const;
    std::string CompactText(const char* codes, bool withCodes) const;

    TMARCFieldNode* node_ = nullptr;        // field_'s
    IMARCSubfieldStore* store_ = nullptr;  // field_'s
    std::shared_ptr<IDataField> field_;
};

class TRawTag : public TMARCTag {
public:
    static const TMARCTagClassInfo ClassInfo;

    explicit TRawTag(TMARCRec* owner);
    ~TRawTag() override;

    TMARCTagClass GetClass() const override { return &ClassInfo; }
    void SetOwner(TMARCRec* owner) override;
    const std::shared_ptr<IControlField>& GetField() const { return field_; }

    // True when the text is empty or blanks only.
    bool IsBlank() const;

    void DeleteSubfields(char code) override;
    std::string GetIndicator1() const override { return ""; }
    std::string GetIndicators() const override { return ""; }
    std::string GetIndicator2() const override { return ""; }
    std::string GetSubfield(char code, int occurrence) const override;
    std::string GetSubfieldAt(int index) const override;
    std::string GetRawSubfieldAt(int index) const override;
    char GetSubfieldCodeAt(int index) const override;
    int GetSubfieldCount() const override { return 0; }
    int GetSubfieldOccurrence(int index) const override;
    int CountSubfields(char code) const override;
    std::string GetSubfieldsText(const std::string& codes) const override;
    std::string GetRawSubfield(char code, int occurrence) const override;
    std::string GetData() const override;
    std::string GetRawData() const override;
    int GetTagNumber() const override;
    std::string GetFieldPrefix() const override;
    // Raise Exception "Illegal attempt to set indicators in a fixed field".
    void SetIndicator1(const std::string& text) override;
    void SetIndicators(const std::string& text) override;
    void SetIndicator2(const std::string& text) override;
    void SetSubfield(char code, int occurrence, const std::string& text) override;
    void SetSubfieldAt(int index, const std::string& text) override;
    void SetSubfieldCodeAt(int index, char code) override;
    void SetData(const std::string& text) override;
    void SetTagNumber(int number) override;
    void SetRawSubfield(char code, int occurrence, const std::string& text) override;
    std::string GetLetterSubfieldsText() const override;
    std::string GetAllSubfieldsText() const override;
    std::string CleanText(const std::string& text) const override;
    std::string GetFieldData(bool dummyData) const override;
    void DeleteSubfield(char code, int occurrence) override;
    void DeleteSubfieldAt(int index) override;
    void InsertSubfieldInOrder(char code, const std::string& data) override;
    void InsertSubfieldAt(int index, const std::string& codeText, const std::string& data) override;
    void MoveSubfield(char code, int fromOccurrence, int toOccurrence) override;
    std::string GetMaterialTypeCode() const override { return ""; }
    std::string GetSubfieldCodes() const override { return ""; }
    bool SubfieldHasTextAt(int index) const override;
    bool SubfieldIsEmpty(char code, int occurrence) const override;
    std::unique_ptr<TMARCTag> Clone() const override;
    std::string GetMaterialTypeName() const override { return ""; }

private:
    friend class TMARCTagFactory;

    TMARCFieldNode* node_ = nullptr;  // field_'s
    std::shared_ptr<IControlField> field_;
};

// A control field whose first character (006/00, 007/00) is held apart.
class TRawTypeDisplayedTag : public TRawTag {
public:
    static const TMARCTagClassInfo ClassInfo;

    explicit TRawTypeDisplayedTag(TMARCRec* owner) : TRawTag(owner) {}

    TMARCTagClass GetClass() const override { return &ClassInfo; }

    char GetDisplayType() const { return displayType_; }
    // Clears the owner's saved flags too: the type is not part of the
    // observed field.
    void SetDisplayType(char type);

    std::string GetFieldPrefix() const override;
    std::unique_ptr<TMARCTag> Clone() const override;

private:
    char displayType_ = ' ';
};

// Function objects over one ISubfield at a time.

// True for the occurrence-th subfield with the code; one instance serves one pass.
class TSubfieldMatch : public IUnaryFunction {
public:
    TSubfieldMatch(char code, int occurrence) : code_(code), occurrence_(occurrence) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    char code_;
    int occurrence_;
    int seen_ = 0;
};

// True when the subfield's code is one of the characters of codes.
class TSubfieldSetMatch : public IUnaryFunction {
public:
    explicit TSubfieldSetMatch(std::string codes) : codes_(std::move(codes)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string codes_;
};

// Appends 0x1F, code and data (or "DUMMY DATA") of every subfield the
// predicate accepts; answers what the predicate answered.
class TSubfieldCollector : public IUnaryFunction {
public:
    TSubfieldCollector(std::shared_ptr<IUnaryFunction> predicate, bool dummyData)
        : predicate_(std::move(predicate)), dummyData_(dummyData) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;
    const std::string& GetText() const { return text_; }

private:
    std::shared_ptr<IUnaryFunction> predicate_;
    bool dummyData_;
    std::string text_;
};

// Appends, for every accepted subfield, the separator (unless the text is
// still empty) and either delimiter, code, blank and data, or the data alone.
class TTextSubfieldCollector : public IUnaryFunction {
public:
    TTextSubfieldCollector(std::shared_ptr<IUnaryFunction> predicate, char delimiter, bool withCodes,
                           std::string separator)
        : predicate_(std::move(predicate)),
          delimiter_(delimiter),
          withCodes_(withCodes),
          separator_(std::move(separator)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;
    const std::string& GetText() const { return text_; }

private:
    std::shared_ptr<IUnaryFunction> predicate_;
    char delimiter_;
    bool withCodes_;
    std::string separator_;
    std::string text_;
};

}  // namespace halvex
