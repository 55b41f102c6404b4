#pragma once
// The summary holdings statement of a MARC holdings record, written into a
// multi-column list box: the basic unit (863/866 through the 853 patterns),
// then "Supplements" (864/867, 854) and "Indexes" (865/868, 855). Fields are
// ordered by their link and sequence numbers (subfield 8), a textual field
// stands in for the compressible enumeration fields of its link, and a
// textual field with link 0 replaces the whole group. The record itself is
// never changed: the builder works on copies of its fields.

#include <memory>
#include <string>
#include <vector>

namespace halvex {

class TConnection;
class TMARCRec;
class TMARCTag;
class TMultiColumnListBox;

// How the serials module words an enumeration field: through its pattern
// field (853-855), or without one. The plain stand-in joins the field's
// subfield values (all but the link, subfield 8) with blanks.
class ISerialsTagDisplays {
public:
    virtual ~ISerialsTagDisplays() = default;
    // value is the display's start value (0 here); language the name of the
    // record's language (008/22-24), empty without an 008.
    virtual std::string PatternDisplay(const TMARCTag& field, int value, const TMARCTag& pattern, bool supplement,
                                       const std::string& language) = 0;
    virtual std::string PatternlessDisplay(const TMARCTag& field, bool supplement) = 0;
};
class TPlainSerialsTagDisplays : public ISerialsTagDisplays {
public:
    std::string PatternDisplay(const TMARCTag& field, int value, const TMARCTag& pattern, bool supplement,
                               const std::string& language) override;
    std::string PatternlessDisplay(const TMARCTag& field, bool supplement) override;
};
// nullptr restores the plain stand-in.
void SetSerialsTagDisplays(std::shared_ptr<ISerialsTagDisplays> displays);
ISerialsTagDisplays& GetSerialsTagDisplays();

// Subfield 8 of one field (not owned): link number before the first ".",
// sequence number after it.
class THoldingsTagControlSubfieldInfo {
public:
    explicit THoldingsTagControlSubfieldInfo(const TMARCTag* field) : field_(field) {}
    std::string GetLinkNumber() const;
    std::string GetSequenceNumber() const;

private:
    const TMARCTag* field_;
};

// Negative when a sorts before b: by link value, then by sequence value
// ("02" < "2" < "10"); fields without subfield 8 are equal to every field.
int CompareByLinkAndSequence(const TMARCTag& a, const TMARCTag& b);

// The text of one field: the serial display of an enumeration field
// (863-865) through the first field numbered patternTag whose subfield 8 is
// the link number, or the textual form of any other field.
class THoldingsTagFormatter {
public:
    THoldingsTagFormatter(const TMARCRec& record, int patternTag, std::string linkNumber, const TMARCTag& field);
    std::string Format() const;
    // Subfield a, then " -- " and each subfield z ("-- " first without an a).
    std::string FormatTextual() const;
    std::string FormatEnumeration() const;

private:
    const TMARCRec& record_;
    int patternTag_;
    std::string linkNumber_;
    const TMARCTag& field_;
};

// With institution expansion: the institution named by the first word of
// the text, a line break and five blanks before the rest; the text as it is
// when no institution (with a name) has that code.
std::string ExpandInstitutionCode(const std::string& text, TConnection* connection);

// Cuts a text into pieces of at most 1024 characters (never inside a
// character); an empty text gives none.
std::vector<std::string> CutHoldingsLine(const std::string& text);

// One group of the statement.
class THoldingsDisplayBuilder {
public:
    THoldingsDisplayBuilder(const TMARCRec& record, TConnection* connection, TMultiColumnListBox& target);
    ~THoldingsDisplayBuilder();
    void Build(int enumerationTag, int textualTag, int patternTag);

private:
    using TFieldList = std::vector<std::unique_ptr<TMARCTag>>;
    bool EnumerationGoesFirst(const TMARCTag& e) const;
    void EmitEnumeration(int patternTag);
    void EmitCompressible(const TMARCTag& e, const std::string& link, int patternTag);
    bool IsLinkUsed(const std::string& link, const std::string& sequence) const;
    void RememberLinks(const TMARCTag& t);
    void EmitLine(const TMARCTag& field, const std::string& link, int patternTag);

    const TMARCRec& record_;
    TConnection* connection_;
    TMultiColumnListBox& target_;
    TFieldList enumeration_;
    TFieldList textual_;
    std::vector<std::string> usedLinks_;
};

class THoldingsFormatter {
public:
    THoldingsFormatter(const TMARCRec& record, TConnection* connection, TMultiColumnListBox& target);
    ~THoldingsFormatter();
    // Appends the whole statement; the caller empties the list box first.
    void Display();

private:
    const TMARCRec& record_;
    TMultiColumnListBox& target_;
    std::unique_ptr<THoldingsDisplayBuilder> builder_;
};

}  // namespace halvex
