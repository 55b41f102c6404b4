#pragma once
// The windows in which staff add and change one serial issue: the regular
// issue editor (enumeration and chronology typed against the issue's
// pattern, building the issue's 863 subfield text), the special issue
// editor (free text), and the two small questions of the regular editor
// (which issue of a period this is, how many issues to expect). The
// editors send nothing; their callers read the text and dates after OK.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui
class TChronologyEditFrame;
class TEnumerationEditFrame;
class TMARCRec;
class TMARCTag;
class TSerialsPattern;
class TXarRecSerialsCheckin;

// A unit message: the language table's entry under unit joined to key,
// the English text when the table has none.
std::string SerialsUnitMessage(const std::string& unit, const std::string& key, const char* english);

// The field of record with tag whose link ($8, else $6, read up to its
// first ".") equals link; nullptr when there is none.
class TLinkedMARCTag {
public:
    TLinkedMARCTag(const TMARCRec* record, int32_t link, int tag);
    TMARCTag* Tag() const { return tag_; }

private:
    TMARCTag* tag_ = nullptr;
};

// The 853 that new issues of a holdings record follow: the first 853, or a
// later one linked higher (ties keep the earlier); none without an 853 or
// when the first one's link is no number of 0 or more.
TMARCTag* NewIssuePatternField(const TMARCRec& holdings);

// "Issue": which issue of a period with more issues than its pattern's
// finest chronology level can tell apart.
class TSerialsGetExtraIssueDataForm : public THalvexForm {
public:
    explicit TSerialsGetExtraIssueDataForm(ui::TComponent* owner);

    // caption: the finest chronology caption ("(month)"); display: the
    // period's name ("January"); value: its value ("1"); frequency: $w.
    void Setup(const std::string& caption, const std::string& display, const std::string& value,
               const std::string& frequency);
    // How many issues such a period has: weekly months 1, 4, 7 and 10 get 5,
    // the others 4.
    static int IssueCount(const std::string& caption, const std::string& value, const std::string& frequency);
    int GetCount() const { return count_; }
    std::string GetIssueNumber() const { return number_; }

    void OKButtonClick();

    ui::TLabel* PromptLabel;
    ui::TLabel* EditLabel;
    ui::TEdit* EditBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    int count_ = 0;
    std::string number_;
};

// "Expected issues": the count of expected issues, never below the issues
// already added.
class TEditNumberOfExpectedIssuesForm : public THalvexForm {
public:
    TEditNumberOfExpectedIssuesForm(ui::TComponent* owner, int count, int minimum);
    int Count() const { return count_; }

    void OKButtonClick();

    ui::TLabel* PromptLabel;
    ui::TEdit* NumberOfExpIssuesEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    int count_;
    int minimum_;
};

class TSerialsEditRegularIssueForm : public THalvexForm {
public:
    static constexpr const char* kUnit = "TSerialsEditRegularIssueForm";

    explicit TSerialsEditRegularIssueForm(ui::TComponent* owner);
    ~TSerialsEditRegularIssueForm() override;

    // A new issue of a holdings record (not owned); false, after saying so,
    // when the record has no usable 853.
    bool SetupForHoldings(const TMARCRec* holdings);
    // A new issue of a pattern field (not owned) in a language.
    bool SetupForPattern(const TMARCTag* pattern, const std::string& language);
    // An issue of a holdings record; neither is owned.
    bool SetupForIssue(const TMARCRec* holdings, const TXarRecSerialsCheckin* issue, bool isExpected);
    // An issue of a pattern field given by its 863 subfield text; the
    // expected count is asked for on OK when isExpected.
    bool SetupForPatternIssue(const TMARCTag* pattern, const std::string& language, int minimumCount,
                              int expectedCount, bool isExpected, const std::string& issueData);

    const TMARCTag* GetPatternField() const;
    const TMARCTag* GetLinkedPatternField(int32_t link) const;
    // "$a12 $b3 $i2005 $j3 ": the filled boxes in order, then the extra
    // issue ("$k2", no blank after it).
    std::string BuildIssueText(const TMARCTag* pattern) const;
    // Empty when a box holds what no issue text can carry, else the reason.
    std::string CheckValues() const;

    TDateTime GetExpectedDate() const;
    void SetExpectedDate(TDateTime value);
    // None when the issue is not received.
    std::optional<TDateTime> GetReceivedDate() const;
    void SetReceivedDate(TDateTime value);
    int ExpectedIssueCount() const { return expectedCount_; }

    void OKBtnClick();
    // True when the issue needs no extra-issue number or one was given.
    bool CheckExtraIssue(const TMARCTag& pattern);
    void ReceivedDateEditKeyPress(char32_t key);

    ui::TGroupBox* DatesGroupBox;
    ui::TLabel* ExpectedDateLabel;
    ui::TLabel* ReceivedDateLabel;
    ui::TDateTimePicker* ExpectedDateEdit;
    ui::TDateTimePicker* ReceivedDateEdit;
    TEnumerationEditFrame* EnumerationFrame;
    TChronologyEditFrame* ChronologyFrame;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    // Missing853Tag when there is no pattern.
    bool RefuseWithoutPattern(const TMARCTag* pattern) const;
    bool SetupForNew(const TMARCTag* pattern, const std::string& language);
    void ShowPattern(const TMARCTag* pattern, const std::string& language);
    void ShowIssue(const TMARCTag& pattern, const std::string& fieldData);
    void EnableDate(ui::TLabel* label, ui::TDateTimePicker* picker, bool enabled);
    std::string Message(const std::string& key, const char* english) const;

    const TMARCRec* holdings_ = nullptr;
    const TXarRecSerialsCheckin* issue_ = nullptr;
    const TMARCTag* pattern_ = nullptr;
    std::unique_ptr<TSerialsPattern> shownPattern_;
    std::string extraText_;
    char extraCode_ = ' ';
    bool askCount_ = false;
    int expectedCount_ = 0;
    int minimumCount_ = 0;
};

class TSerialsEditSpecialIssueForm : public THalvexForm {
public:
    static constexpr const char* kUnit = "TSerialsEditSpecialIssueForm";

    explicit TSerialsEditSpecialIssueForm(ui::TComponent* owner);

    void SetupForAdd();
    void SetupForIssue(const TXarRecSerialsCheckin* issue, bool isExpected);
    void SetupForText(const std::string& text);

    TDateTime GetExpectedDate() const;
    void SetExpectedDate(TDateTime value);
    std::string GetText() const;
    void SetText(const std::string& text);
    // None when the issue is expected.
    std::optional<TDateTime> GetReceivedDate() const;
    void SetReceivedDate(TDateTime value);

    void OKBtnClick();
    void ReceivedDateEditKeyPress(char32_t key);

    ui::TLabel* TextLabel;
    ui::TEdit* TextEdit;
    ui::TLabel* ExpectedDateLabel;
    ui::TDateTimePicker* ExpectedDateEdit;
    ui::TLabel* ReceivedDateLabel;
    ui::TDateTimePicker* ReceivedDateEdit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    std::string Message(const std::string& key, const char* english) const;

    const TXarRecSerialsCheckin* issue_ = nullptr;
    bool adding_ = false;
    bool expected_ = false;
    bool changed_ = false;
    bool loading_ = false;
};

}  // namespace halvex
