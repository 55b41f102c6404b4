#pragma once
// "Generate Letter For Undelivered Periodical": the periodical titles whose
// issues did not arrive (from the connection's pending list, the record
// view, or typed in), the reminders frame of references, language, output
// and publisher, and the letter to the publisher. One window, reused by
// every opener.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/connection/undelivered_periodical_title.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;

class IDunqZunAuthSearchManager;
namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioGroup;
class TStringTree;
}  // namespace ui

// References, language, output and publisher of a reminder letter; the
// three reminder windows embed it.
class TZunRemindersFrame : public ui::TFrame {
public:
    explicit TZunRemindersFrame(ui::TComponent* owner);

    ui::TGroupBox* ReferenceInfo;
    ui::TEdit* LetterRefNoEdit;
    ui::TEdit* ZunRefNoEdit;
    ui::TRadioGroup* LanguageRadioGroup;
    ui::TRadioGroup* PSERadioGroup;
    ui::TGroupBox* PublisherInfo;
    ui::TEdit* PublisherNameEdit;
    ui::TEdit* PublisherAddressEdit;
    ui::TEdit* PublisherContactEdit;
};

class TUndeliveredPeriodicalsForm : public THalvexForm {
public:
    enum : int { colTitle, colVolume, colCount };

    explicit TUndeliveredPeriodicalsForm(ui::TComponent* owner);
    ~TUndeliveredPeriodicalsForm() override;

    // The open window or a new one (which takes the pending titles of the
    // connection), shown.
    static TUndeliveredPeriodicalsForm* Open(TConnection* connection);
    static TUndeliveredPeriodicalsForm* OpenForEntry(TConnection* connection, const std::string& term,
                                                     const std::string& displayText);
    static TUndeliveredPeriodicalsForm* OpenForPublisher(TConnection* connection, int64_t number);
    // A row for the record view's title, not opened for editing.
    static TUndeliveredPeriodicalsForm* AddPeriodicalTitle(TConnection* connection, const std::string& title,
                                                           const std::string& volume, int32_t missingIssueCount);

    void LoadPendingTitles();
    void AddTitle(const std::string& title, const std::string& volume, bool edit, int32_t count);
    void DeleteSelectedTitles();
    void ShowPublisherFromEntry(const std::string& term, const std::string& displayText);
    void ShowPublisherFromNumber(int64_t number);
    // True when the letter was produced (the pending list is then emptied).
    bool GenerateLetter();
    void LanguageClick();

    const std::vector<IUndeliveredPeriodicalTitlePtr>& GetTitles() const { return titles_; }
    std::uint8_t GetAddressLanguage() const { return addressLanguage_; }

    ui::TGroupBox* TitleInformation;
    ui::TStringTree* TitlesTree;
    ui::TButton* TitleAddBtn;
    ui::TButton* TitleSearchBtn;
    ui::TButton* TitleDeleteBtn;
    TZunRemindersFrame* ZunRemindersFrame;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* InvalidCount;
    TMessageString* NoTitles;

protected:
    void BeforeShow() override;

private:
    void FillPublisher(std::uint8_t language);
    void SetCell(int row, int column, const std::string& text);

    std::vector<IUndeliveredPeriodicalTitlePtr> titles_;
    std::shared_ptr<IDunqZunAuthSearchManager> authManager_;
    std::uint8_t addressLanguage_ = 0;
    ui::TEdit* cellEditor_ = nullptr;
    int editingColumn_ = 0;
};

}  // namespace halvex
