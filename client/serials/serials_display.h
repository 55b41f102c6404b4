#pragma once
// The one-line text of a serial issue that staff see in holdings displays,
// item units and the check-in lists: "v. 12 no. 3   Mar. 2005", the
// enumeration and chronology three blanks apart, public notes after
// "  --". Every builder joins its parts with single blanks, skipping empty
// ones. A builder made from fields owns the values and pattern it read; one
// made from values and a pattern only uses them.

#include <memory>
#include <string>

namespace halvex {

class TMARCTag;
class TSerialsChronoValues;
class TSerialsEnumValues;
class TSerialsPattern;

class TSerialsEnumDisplay {
public:
    TSerialsEnumDisplay(const TMARCTag* holdings, const TMARCTag* pattern);
    TSerialsEnumDisplay(const TSerialsEnumValues* values, const TSerialsPattern* pattern);
    virtual ~TSerialsEnumDisplay();

    void SetLanguage(const std::string& language) { language_ = language; }
    const std::string& GetLanguage() const { return language_; }
    // Each level's range with its caption; the alternative levels after in
    // parentheses: "v. 5 no. 3 (no. 27)".
    virtual std::string GetDisplay() const;

protected:
    const TSerialsEnumValues* values_;
    const TSerialsPattern* pattern_;
    std::string language_;

private:
    std::unique_ptr<TSerialsEnumValues> ownedValues_;
    std::unique_ptr<TSerialsPattern> ownedPattern_;
};

// The whole start, "-", the whole end: "v. 1 no. 1-v. 1 no. 12"; a single
// issue without a dash. Each level's start and end are built apart, so a
// caption holding "-" stays whole.
class TSerialsEnumExpandedDisplay : public TSerialsEnumDisplay {
public:
    using TSerialsEnumDisplay::TSerialsEnumDisplay;
    std::string GetDisplay() const override;
};

class TSerialsChronoDisplay {
public:
    TSerialsChronoDisplay(const TMARCTag* holdings, bool omitUnclassified, const TMARCTag* pattern);
    TSerialsChronoDisplay(const TSerialsChronoValues* values, bool omitUnclassified, const TSerialsPattern* pattern);
    ~TSerialsChronoDisplay();

    void SetLanguage(const std::string& language) { language_ = language; }
    // Day, week, month, season and year: "5 Mar. 2005", "Dec. 2005-Jan. 2006";
    // in ideographic mode year first; the alternative in parentheses.
    std::string GetDisplay() const;

private:
    const TSerialsChronoValues* values_;
    const TSerialsPattern* pattern_;
    bool omitUnclassified_;
    std::string language_ = "English";
    std::unique_ptr<TSerialsChronoValues> ownedValues_;
    std::unique_ptr<TSerialsPattern> ownedPattern_;
};

class TSerialsNotesDisplay {
public:
    // Type of unit: the holdings field's $o, else the pattern's; notes: its
    // $z joined until the first empty one. holdings may be nullptr (nothing).
    TSerialsNotesDisplay(const TMARCTag* holdings, const TMARCTag* pattern);

    void SetShowTypeOfUnit(bool show) { showTypeOfUnit_ = show; }
    void SetLanguage(const std::string& language) { language_ = language; }
    const std::string& GetTypeOfUnit() const { return typeOfUnit_; }
    const std::string& GetNotes() const { return notes_; }
    // The type of unit when shown, then " --" and the notes.
    std::string GetDisplay() const;

private:
    std::string typeOfUnit_;
    std::string notes_;
    bool showTypeOfUnit_ = false;
    std::string language_;
};

// For a pattern whose captions run out of order ($a v. $i (year) $b no.):
// each value with its own caption, in the pattern's order.
class TSerialsCustomTagDisplay {
public:
    TSerialsCustomTagDisplay(const TMARCTag* holdings, const TMARCTag* pattern);
    void SetLanguage(const std::string& language) { language_ = language; }
    std::string GetDisplay() const;

private:
    const TMARCTag* holdings_;
    const TMARCTag* pattern_;
    std::string language_;
};

// The text of one holdings field through its pattern field.
class TSerialsTagDisplay {
public:
    TSerialsTagDisplay(const TMARCTag* holdings, bool omitUnclassified, const TMARCTag* pattern);
    ~TSerialsTagDisplay();

    // Among $a-$k in field order, a code lower than the one before it.
    static bool IsCaptionOrderBroken(const TMARCTag& pattern);

    void SetShowTypeOfUnit(bool show) { showTypeOfUnit_ = show; }
    void SetLanguage(const std::string& language) { language_ = language; }
    std::string GetDisplay() const;

private:
    // Read once and shared by the enumeration and chronology builders, and
    // by the next fields read through a pattern of the same subfields.
    std::shared_ptr<const TSerialsPattern> pattern_;
    std::unique_ptr<TSerialsEnumValues> enumValues_;
    std::unique_ptr<TSerialsChronoValues> chronoValues_;
    std::unique_ptr<TSerialsCustomTagDisplay> custom_;
    std::unique_ptr<TSerialsEnumDisplay> enumeration_;
    std::unique_ptr<TSerialsChronoDisplay> chronology_;
    std::unique_ptr<TSerialsNotesDisplay> notes_;
    bool showTypeOfUnit_ = false;
    std::string language_ = "English";
};

// A holdings field without a pattern field: its $a-$k as they stand, then
// its notes (with the type of unit when shown).
class TSerialsPatternlessTagDisplay {
public:
    explicit TSerialsPatternlessTagDisplay(const TMARCTag* holdings);
    void SetShowTypeOfUnit(bool show) { showTypeOfUnit_ = show; }
    std::string GetDisplay() const;

private:
    const TMARCTag* holdings_;
    TSerialsNotesDisplay notes_;
    bool showTypeOfUnit_ = false;
};

// General parameter 159 of the current connection: absent (or no
// connection) or 0 expands the enumeration; any other value does not.
class TExpandEnumInSerialsDisplayFlag {
public:
    static bool IsSet();
};

}  // namespace halvex
