#pragma once
// MARC field labels: per record format, the labels that name a tag and
// subfield, whether it repeats, and per tag the names and values of its
// indicators, each in several label languages. Language 0 is the default
// language and holds the definitions; the other languages hold only texts.
//
// The set lives in one file, named by the cataloguing setting
// "LabelSourceFile", in one of two forms:
//  - a MARC label record (".rec", one ISO 2709 record): 050 $a the names of
//    languages 1, 2, ...; per format a label tag (100 ... 700) with one field
//    per label ($a text, $b tag, $c subfield, $d "R"/"NR" in the default
//    language; $a only, indicators the language number, in the others) and an
//    indicator tag (150 ... 750; $a tag, $b/$d names, $c/$e values);
//  - a text file ("labels.txt"): "$"-separated lines LANGUAGE, LABEL and
//    INDICATOR; indicator values are joined by ",".
// The record form holds at most two languages and one record's worth; saving
// more turns the set into the text form for good.
//
// In the text form a "$", a "," or a "\" inside a value is written with a "\"
// in front, so that no value breaks the line's fields (line breaks become
// blanks); a "\" before any other character is read as itself, as files
// without escapes have it. In the record form the ISO 2709 structure
// bytes (0x1D, 0x1E, 0x1F) cannot be stored and are dropped from values.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace halvex {

// The label formats: record kinds 0, 1, 2, 4, 5, 6 (kind 3 has no labels).
// A number outside them raises Exception with the texts of the record model.
std::string LabelFormatFileName(int format);
int LabelFormatLabelTag(int format);
int LabelFormatIndicatorTag(int format);
// Label or indicator tag to format.
int LabelTagToFormat(int tagNumber);

class TMARCLabels {
public:
    // The file of the cataloguing settings (its default when the setting is
    // empty), found without regard to case when it exists under another case.
    TMARCLabels();
    // The given file; mostly for tests and the label editor's "open".
    explicit TMARCLabels(const std::string& fileName);

    // Shown when the set turns into the text form, and when a text save
    // fails; the message texts come with the call. Unset: nothing is shown.
    std::function<void(const std::string& text)> OnInformation;
    std::function<void(const std::string& text)> OnError;

    const std::string& GetFileName() const { return fileName_; }
    bool GetSaved() const { return saved_; }
    bool IsRecordForm() const { return recordForm_; }

    int GetCurrentFormat() const { return currentFormat_; }
    void SetCurrentFormat(int format);

    // Languages.
    int LanguageCount() const;
    std::vector<std::string> LanguageNames();
    void SelectLanguage(const std::string& name);
    int GetCurrentLanguage() const { return currentLanguage_; }
    std::string CurrentLanguageName() const;
    void AddLanguage();
    void RenameLanguage(int position, const std::string& name);
    void DeleteLanguage(int position);
    void SortLanguages();

    // Labels of the current format.
    std::vector<std::string> LabelTexts() const;
    void AddLabel();
    void SetLabelText(int position, const std::string& text);
    void DeleteLabel(int position);
    void SortLabels();
    std::string GetLabelTag(int position) const;
    void SetLabelTag(int position, const std::string& tag);
    std::string GetLabelSubfield(int position) const;
    void SetLabelSubfield(int position, const std::string& subfield);
    std::string GetLabelRepeatable(int position) const;
    void SetLabelRepeatable(int position, const std::string& repeatable);

    // Lookup in the current format and language.
    std::string GetLabel(int tagNumber, char subfieldCode) const;
    bool IsRepeatable(int tagNumber, char subfieldCode) const;

    // Indicators of a target tag (as typed) in the current format and language.
    std::string GetIndicator1Name(const std::string& tag) const;
    void SetIndicator1Name(const std::string& tag, const std::string& name);
    std::vector<std::string> GetIndicator1Values(const std::string& tag) const;
    void SetIndicator1Values(const std::string& tag, const std::vector<std::string>& values);
    std::string GetIndicator2Name(const std::string& tag) const;
    void SetIndicator2Name(const std::string& tag, const std::string& name);
    std::vector<std::string> GetIndicator2Values(const std::string& tag) const;
    void SetIndicator2Values(const std::string& tag, const std::vector<std::string>& values);

    // The first problem found, or "No Error".
    std::string Validate() const;

    // Returns false when the text save failed (the error event has been told).
    bool Save();
    bool SaveAsText();
    void ConvertToText();

private:
    struct TLabel {
        std::string Tag;
        std::string Subfield;
        std::string Repeatable;
        std::map<int, std::string> Texts;  // by language code
    };
    struct TIndicators {
        std::string Tag;
        std::string Name1;
        std::vector<std::string> Values1;
        std::string Name2;
        std::vector<std::string> Values2;
    };
    struct TLanguage {
        std::string Name;
        int Code = 0;
    };
    struct TFormatLabels {
        std::vector<TLabel> Labels;
        std::map<int, std::vector<TIndicators>> Indicators;  // by language code
    };

    void Open(const std::string& fileName);
    void LoadRecord();
    void LoadText();
    void EnsureDefaultLanguage();
    int CurrentCode() const;
    bool CurrentIsDefault() const;
    TFormatLabels& Current() { return formats_[currentFormat_]; }
    const TFormatLabels* CurrentOrNull() const;
    const TLabel* LabelAt(int position) const;
    TLabel* LabelAt(int position);
    int FindMatch(int tagNumber, char subfieldCode) const;
    const TIndicators* FindIndicators(const std::string& tag) const;
    TIndicators& IndicatorsFor(const std::string& tag);
    void Changed() { saved_ = false; }
    void DropOrphanIndicators();
    std::vector<std::string> BuildTextLines() const;
    void WriteRecord();
    void SwitchToText();

    std::string fileName_;
    bool saved_ = false;
    bool recordForm_ = true;
    int currentFormat_ = 0;
    int currentLanguage_ = 0;
    std::string leader_;
    std::vector<TLanguage> languages_;  // position 0: the default language
    std::map<int, TFormatLabels> formats_;
    std::vector<std::string> otherLines_;  // text-form lines of no known kind, kept
};

}  // namespace halvex
