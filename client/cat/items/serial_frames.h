#pragma once
// Plain enumeration and chronology frames for the item units editor until
// the serials module brings its own: one edit per level, captioned from the
// captions-and-pattern field (853) given.

#include <string>
#include <vector>

#include "platform/ui/forms.h"

namespace halvex {

class TMARCRec;
class TMARCTag;

// The language name of a holdings record's 008 (positions 23-25, from 1);
// "English" without an 008.
std::string HoldingsRecordLanguage(const TMARCRec* record);

namespace ui {
class TEdit;
class TLabel;
}  // namespace ui

// The captions of one 853 field: enumeration levels $a-$f and the
// alternative $g-$h, chronology levels $i-$l and the alternative $m.
struct TSerialsPattern {
    std::vector<std::string> Enumeration;   // six
    std::vector<std::string> Enumeration2;  // two
    std::vector<std::string> Chronology;    // four
    std::vector<std::string> Chronology2;   // one
    // nullptr gives no captions.
    static TSerialsPattern Create(const TMARCTag* field);
};

// Edits for count levels; the first edits take the first list, the rest
// the second. Values read back up to the last filled edit of each list.
class TSerialsLevelFrame : public ui::TFrame {
public:
    TSerialsLevelFrame(ui::TComponent* owner, const std::string& name, int firstCount, int secondCount);

    void SetValues(const std::vector<std::string>& values) { Fill(0, firstCount_, values); }
    void SetValues2(const std::vector<std::string>& values) { Fill(firstCount_, secondCount_, values); }
    std::vector<std::string> GetValues() const { return Read(0, firstCount_); }
    std::vector<std::string> GetValues2() const { return Read(firstCount_, secondCount_); }
    ui::TEdit* LevelEdit(int index) const { return edits_.at(static_cast<std::size_t>(index)); }
    ui::TLabel* LevelLabel(int index) const { return labels_.at(static_cast<std::size_t>(index)); }
    int LevelCount() const { return static_cast<int>(edits_.size()); }

protected:
    // A level without caption is shown by its number and stays usable.
    void SetCaptions(const std::vector<std::string>& first, const std::vector<std::string>& second);

private:
    void Fill(int from, int count, const std::vector<std::string>& values);
    std::vector<std::string> Read(int from, int count) const;

    int firstCount_, secondCount_;
    std::vector<ui::TEdit*> edits_;
    std::vector<ui::TLabel*> labels_;
};

class TEnumerationEditFrame : public TSerialsLevelFrame {
public:
    explicit TEnumerationEditFrame(ui::TComponent* owner);
    void SetPattern(const TSerialsPattern& pattern) { SetCaptions(pattern.Enumeration, pattern.Enumeration2); }
};

class TChronologyEditFrame : public TSerialsLevelFrame {
public:
    explicit TChronologyEditFrame(ui::TComponent* owner);
    void SetPattern(const TSerialsPattern& pattern) { SetCaptions(pattern.Chronology, pattern.Chronology2); }
    void SetRecordLanguage(const std::string& language) { language_ = language; }
    const std::string& GetRecordLanguage() const { return language_; }

private:
    std::string language_ = "English";
};

}  // namespace halvex
