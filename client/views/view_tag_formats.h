#pragma once
// The small value objects that read a view row's texts: tag specifications
// ("245****": tag, indicator 1, indicator 2, occurrence), fixed-field formats
// ("%35.37") and subfield formats ("%g* - "), one format of a row with its
// code and translation lists, the two finders the formatters use, and the
// typed iterators through which views hand out their rows and parts.
//
// Positions in fixed-field formats count whole UTF-8 characters from 0; the
// other texts are cut at ASCII characters, so byte and character positions
// agree there.

#include <memory>
#include <string>
#include <vector>

#include "utilities/iterators.h"
#include "utilities/object.h"

namespace halvex {

class TMARCTag;

class IViewMARCTagInformation : public virtual IInterface {
public:
    // Characters 1-3 as a number; -1 when they are not one.
    virtual int GetTagNumber() = 0;
    virtual std::string GetIndicator1() = 0;
    virtual std::string GetIndicator2() = 0;
    virtual std::string GetOccurrence() = 0;
    // Tag 10 or more and not 999.
    virtual bool IsDataField() = 0;
    // Tag 1 to 10, or 999 (010 is both: callers test for a data field first).
    virtual bool IsControlField() = 0;
    virtual bool MatchesIndicators(const TMARCTag& tag) = 0;
    virtual bool IsAnyIndicator1() = 0;
    virtual bool IsAnyIndicator2() = 0;
};

class IViewMARCFixedFieldSpecifier : public virtual IInterface {
public:
    virtual int GetStartPosition() = 0;
    virtual int GetEndPosition() = 0;
    virtual std::string GetPrefix() = 0;
    virtual std::string GetSuffix() = 0;
};

class IViewMARCSubfieldSpecifier : public virtual IInterface {
public:
    // '\0' when the format has no code.
    virtual char GetCode() = 0;
    virtual std::string GetOccurrence() = 0;
    virtual std::string GetPrefix() = 0;
    virtual std::string GetSuffix() = 0;
    virtual bool IsAllOccurrences() = 0;
};

class IViewMARCFieldFormatInfo : public virtual IInterface {
public:
    // A new specifier over the format text on every call. A text without
    // "%" raises EConvertError from the fixed-field reading.
    virtual std::shared_ptr<IViewMARCFixedFieldSpecifier> AsFixedFieldSpecifier() = 0;
    virtual std::shared_ptr<IViewMARCSubfieldSpecifier> AsSubfieldSpecifier() = 0;
    virtual std::string GetCodeList() = 0;
    virtual std::string GetTranslationList() = 0;
    virtual int GetIndex() = 0;
};

// Typed iterators: the index iterator plus Current in the item's own type
// (nullptr when done).
class IViewMARCTagInformationIterator : public virtual IIterator {
public:
    virtual std::shared_ptr<IViewMARCTagInformation> Current() = 0;
};
class IViewMARCFieldFormatInfoIterator : public virtual IIterator {
public:
    virtual std::shared_ptr<IViewMARCFieldFormatInfo> Current() = 0;
};

class IViewTranslationFinder : public virtual IInterface {
public:
    virtual std::string Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) = 0;
};

class IViewSubfieldFormatFinder : public virtual IInterface {
public:
    // Leaves formatInfos where the search stopped.
    virtual std::shared_ptr<IViewMARCFieldFormatInfo> Find(char code, const std::string& occurrence,
                                                           IViewMARCFieldFormatInfoIterator& formatInfos) = 0;
};

// An iterator over an interface list whose Current casts to Item.
template <class Iterator, class Item>
class TViewTypedIterator : public TInterfaceListIterator, public Iterator {
public:
    explicit TViewTypedIterator(std::shared_ptr<TInterfaceList> list) : TInterfaceListIterator(std::move(list)) {}
    std::shared_ptr<Item> Current() override { return Supports<Item>(CurrentInterface()); }
};

class TViewMARCTagInformationIterator
    : public TViewTypedIterator<IViewMARCTagInformationIterator, IViewMARCTagInformation> {
public:
    using TViewTypedIterator::TViewTypedIterator;
};
class TViewMARCFieldFormatInfoIterator
    : public TViewTypedIterator<IViewMARCFieldFormatInfoIterator, IViewMARCFieldFormatInfo> {
public:
    using TViewTypedIterator::TViewTypedIterator;
};

class TViewMARCTagInformation : public IViewMARCTagInformation {
public:
    explicit TViewMARCTagInformation(std::string spec);

    int GetTagNumber() override { return tagNumber_; }
    std::string GetIndicator1() override { return Part(3, 1); }
    std::string GetIndicator2() override { return Part(4, 1); }
    std::string GetOccurrence() override { return Part(5, 2); }
    bool IsDataField() override { return tagNumber_ >= 10 && tagNumber_ != 999; }
    bool IsControlField() override { return (tagNumber_ >= 1 && tagNumber_ <= 10) || tagNumber_ == 999; }
    bool MatchesIndicators(const TMARCTag& tag) override;
    bool IsAnyIndicator1() override { return GetIndicator1() == "*"; }
    bool IsAnyIndicator2() override { return GetIndicator2() == "*"; }

private:
    std::string Part(std::size_t start, std::size_t length) const;

    std::string spec_;
    int tagNumber_;
};

class TViewMARCFixedFieldSpecifier : public IViewMARCFixedFieldSpecifier {
public:
    // Raises EConvertError for a text without "%" or a start that is no number.
    explicit TViewMARCFixedFieldSpecifier(const std::string& format);

    int GetStartPosition() override { return start_; }
    int GetEndPosition() override { return end_; }
    std::string GetPrefix() override { return prefix_; }
    std::string GetSuffix() override { return suffix_; }

private:
    int start_ = 0;
    int end_ = 0;
    std::string prefix_;
    std::string suffix_;
};

class TViewMARCSubfieldSpecifier : public IViewMARCSubfieldSpecifier {
public:
    explicit TViewMARCSubfieldSpecifier(const std::string& format);

    char GetCode() override { return code_; }
    std::string GetOccurrence() override { return occurrence_; }
    std::string GetPrefix() override { return prefix_; }
    std::string GetSuffix() override { return suffix_; }
    bool IsAllOccurrences() override { return occurrence_ == "*"; }

private:
    char code_ = '\0';
    std::string occurrence_;
    std::string prefix_;
    std::string suffix_;
};

class TViewMARCFieldFormatInfo : public IViewMARCFieldFormatInfo {
public:
    TViewMARCFieldFormatInfo(std::string format, std::string codeList, std::string translationList, int index)
        : format_(std::move(format)),
          codeList_(std::move(codeList)),
          translationList_(std::move(translationList)),
          index_(index) {}

    std::shared_ptr<IViewMARCFixedFieldSpecifier> AsFixedFieldSpecifier() override;
    std::shared_ptr<IViewMARCSubfieldSpecifier> AsSubfieldSpecifier() override;
    std::string GetCodeList() override { return codeList_; }
    std::string GetTranslationList() override { return translationList_; }
    int GetIndex() override { return index_; }
    const std::string& GetFormat() const { return format_; }

private:
    std::string format_;
    std::string codeList_;
    std::string translationList_;
    int index_;
};

class TViewTranslationFinder : public IViewTranslationFinder {
public:
    std::string Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) override;
};

class TViewSubfieldFormatFinder : public IViewSubfieldFormatFinder {
public:
    std::shared_ptr<IViewMARCFieldFormatInfo> Find(char code, const std::string& occurrence,
                                                   IViewMARCFieldFormatInfoIterator& formatInfos) override;
};

// Small text helpers the view units share.
namespace view_text {
// The comma-separated items of a text ("" gives no items).
std::vector<std::string> SplitCommas(const std::string& text);
// The text as a whole decimal number (an optional sign, digits only).
bool ParseWholeNumber(const std::string& text, int& value);
// Without leading and trailing blanks and control characters.
std::string TrimControls(const std::string& text);
// Characters start..end (0-based, inclusive) of a UTF-8 text; shorter when
// the text ends first.
std::string Characters(const std::string& text, int start, int end);
}  // namespace view_text

}  // namespace halvex
