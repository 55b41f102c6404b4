#pragma once
// Patron notes: the nine note fields of the patron record (500-504, 506, 515,
// 541, 551), their type names and the captions of their two indicators.
//
// A note keeps the indicator values it was read with and shows the captions
// of the current language for them; a caption chosen by the user sets the
// value it stands for. So a note survives a language change, and a value
// that has no caption (a second indicator "4") is written back as read.

#include <memory>
#include <string>
#include <vector>

#include "utilities/message_lookup.h"
#include "utilities/object.h"

namespace halvex {

class IPatronNote : public virtual IInterface {
public:
    virtual std::string GetTag() const = 0;
    // The text of the type whose tag is the note's; empty for other tags.
    virtual std::string GetTypeName() const = 0;
    virtual std::string GetFirstIndicatorCaption() const = 0;
    virtual std::string GetSecondIndicatorCaption() const = 0;
    virtual std::string GetContent() const = 0;
    virtual std::string GetSubfieldT() const = 0;
    virtual bool GetFlag() const = 0;
    // The tag of type index (0-8); any other index leaves the tag empty.
    virtual void SetTypeIndex(int index) = 0;
    // A caption of the current language sets its value; another text is
    // shown as it is and leaves the value alone.
    virtual void SetFirstIndicatorCaption(const std::string& caption) = 0;
    virtual void SetSecondIndicatorCaption(const std::string& caption) = 0;
    virtual void SetContent(const std::string& content) = 0;
    virtual void SetSubfieldT(const std::string& value) = 0;
    virtual void SetFlag(bool flag) = 0;
    // The indicator characters the note is written with.
    virtual std::string GetFirstIndicatorValue() const = 0;
    virtual std::string GetSecondIndicatorValue() const = 0;
};
using IPatronNotePtr = std::shared_ptr<IPatronNote>;

class TPatronNoteFactory {
public:
    // From captions (the editors): a caption without a pair gives value "0".
    static IPatronNotePtr Create(const std::string& tag, const std::string& firstCaption,
                                 const std::string& secondCaption, const std::string& content,
                                 const std::string& subfieldT, bool flag);
    // From the record's indicators; a blank indicator reads "0".
    static IPatronNotePtr CreateFromIndicators(const std::string& tag, const std::string& firstValue,
                                               const std::string& secondValue, const std::string& content,
                                               const std::string& subfieldT);
    // A copy with the same values (the editor's own list).
    static IPatronNotePtr Copy(const IPatronNote& note);
};

class TPatronNoteTranslator {
public:
    // The text of note type 0-8; any other number as decimal text.
    static std::string GetNoteTypeName(int number);
    // The tag of note type 0-8; empty otherwise.
    static std::string GetNoteTypeTag(int number);
    // The note tags in the order the builder reads and writes them.
    static const std::vector<int>& GetNoteTags();
};

class IPatronNoteType : public virtual IInterface {
public:
    virtual std::string GetCaption() const = 0;
    virtual std::string GetTag() const = 0;
};
using IPatronNoteTypePtr = std::shared_ptr<IPatronNoteType>;

class IPatronNoteTypeManager : public virtual IInterface {
public:
    // Empties strings, then the texts of types 0-6 (a position is its index).
    virtual void FillCaptions(std::vector<std::string>& strings) const = 0;
};

class TPatronNoteTypeManager : public IPatronNoteTypeManager {
public:
    // Types 0-6 with their texts in the current language.
    TPatronNoteTypeManager();
    void FillCaptions(std::vector<std::string>& strings) const override;
    const std::vector<IPatronNoteTypePtr>& GetTypes() const { return types_; }

private:
    std::vector<IPatronNoteTypePtr> types_;
};

// A (caption, value) pair of an indicator.
class IPatronNoteIndicator : public virtual IInterface {
public:
    virtual std::string GetCaption() const = 0;
    virtual std::string GetValue() const = 0;
};
using IPatronNoteIndicatorPtr = std::shared_ptr<IPatronNoteIndicator>;

class TPatronNoteFirstIndicator;
class TPatronNoteSecondIndicator;

class IPatronNoteIndicatorManager : public virtual IInterface {
public:
    virtual void FillFirstCaptions(std::vector<std::string>& strings) const = 0;
    virtual void FillSecondCaptions(std::vector<std::string>& strings) const = 0;
    // "0" when no pair has the caption.
    virtual std::string FirstValueForCaption(const std::string& caption) const = 0;
    virtual std::string SecondValueForCaption(const std::string& caption) const = 0;
    // "Do not print on notices" / "0" when no pair has the value.
    virtual std::string FirstCaptionForValue(const std::string& value) const = 0;
    virtual std::string SecondCaptionForValue(const std::string& value) const = 0;
    // Whether a pair has the caption.
    virtual bool HasFirstCaption(const std::string& caption) const = 0;
    virtual bool HasSecondCaption(const std::string& caption) const = 0;
};

class TPatronNoteIndicatorManager : public IPatronNoteIndicatorManager {
public:
    // The two first and four second pairs, captions in the current language.
    TPatronNoteIndicatorManager();
    void FillFirstCaptions(std::vector<std::string>& strings) const override;
    void FillSecondCaptions(std::vector<std::string>& strings) const override;
    std::string FirstValueForCaption(const std::string& caption) const override;
    std::string SecondValueForCaption(const std::string& caption) const override;
    std::string FirstCaptionForValue(const std::string& value) const override;
    std::string SecondCaptionForValue(const std::string& value) const override;
    bool HasFirstCaption(const std::string& caption) const override;
    bool HasSecondCaption(const std::string& caption) const override;

private:
    std::vector<IPatronNoteIndicatorPtr> first_;
    std::vector<IPatronNoteIndicatorPtr> second_;
};

// The captions' message components of the item strings module ("ItemStringsModule").
const TMessageTable& PatronNoteIndicatorMessageTable();

// At most 2000 bytes of a note's content, cut before a character that would
// not fit whole.
std::string CutNoteContent(const std::string& content);

}  // namespace halvex
