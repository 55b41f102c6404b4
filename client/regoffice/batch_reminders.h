#pragma once
// "Batch Reminders": one run writes to every publisher whose periodical
// issues are overdue. The search manager asks the server for the reminders
// of a date range and language filter (one GRS-1 record); the letter
// manager turns each reminder into an undelivered-periodicals letter,
// looking up the periodicals' records and the publisher's authority; the
// output manager joins the letters into one document that is printed or
// saved. E-mail goes letter by letter.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/xar_record.h"
#include "client/regoffice/reminder_fields.h"
#include "client/regoffice/reminder_letter_manager.h"
#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioGroup;
}  // namespace ui

class TBatchReminderManager {
public:
    explicit TBatchReminderManager(TConnection* connection) : connection_(connection) {}
    // True when the server sent a usable record; the validator's messages
    // are shown in a message window.
    bool Search(bool includeGovernmentPublications, const std::vector<int>& languages, TDateTime from,
                TDateTime to);
    // The reminders of the kept record (of IZunReminder); nullptr when it is
    // no reminder record.
    IListPtr GetReminders() const;

private:
    TConnection* connection_;
    TPartialPtr<TXarRecord> record_;
};

class TDunqZunBatchReminderLetterManager {
public:
    explicit TDunqZunBatchReminderLetterManager(TConnection* connection) : connection_(connection) {}
    void Produce(const IListPtr& reminders, std::uint8_t language, std::uint8_t outputKind);
    const std::vector<std::shared_ptr<TDunqZunUndeliveredPeriodicalFields>>& GetLetters() const { return letters_; }

    // Where the templates are looked for (test hook).
    std::string TemplateFolder;

private:
    void BuildLetter(const std::shared_ptr<class IZunReminder>& reminder);

    TConnection* connection_;
    std::uint8_t language_ = rlEnglish;
    std::uint8_t outputKind_ = roPrint;
    std::vector<std::shared_ptr<TDunqZunUndeliveredPeriodicalFields>> letters_;
    std::uint8_t addressLanguage_ = 0;
};

class TDunqZunBatchReminderOutputManager : public TDunqZunReminderLetterManager {
public:
    // The letters built in a folder of the run's own (removed afterwards)
    // and joined, one page each, then printed or saved. A letter that
    // cannot be built stops the run: nothing is printed or saved. True when
    // the joined letters went out.
    bool Run(const std::vector<std::shared_ptr<TDunqZunUndeliveredPeriodicalFields>>& letters,
             std::uint8_t outputKind, std::uint8_t language);
};

// The letter's missing-issue count: 5 minus the copies received, never below 0.
int32_t MissingIssueCount(int32_t receivedCount);

class TDunqZunBatchRemindersForm : public THalvexForm {
public:
    explicit TDunqZunBatchRemindersForm(ui::TComponent* owner);
    ~TDunqZunBatchRemindersForm() override;

    void OKClick();

    ui::TLabel* LanguageFilterLabel;
    ui::TListBox* LanguageFilterListBox;
    ui::TCheckBox* GovernmentCheckBox;
    ui::TGroupBox* DateRangeGroup;
    ui::TLabel* FromLabel;
    ui::TDateTimePicker* FromDatePicker;
    ui::TLabel* ToLabel;
    ui::TDateTimePicker* ToDatePicker;
    ui::TRadioGroup* LanguageRadioGroup;
    ui::TRadioGroup* OutputRadioGroup;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    // Where the letters' templates are looked for (test hook).
    std::string TemplateFolder;

protected:
    void BeforeShow() override;

private:
    std::unique_ptr<TBatchReminderManager> search_;
};

// The main window's "Generate Batch Reminder Letters".
void RegisterBatchRemindersWindow();

}  // namespace halvex
