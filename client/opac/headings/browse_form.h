#pragma once
// The "Browse" window: any number of browses of the server's indexes, one a
// tab, each showing ten terms a page with their hit counts; paging, skipping
// and moving to the top or bottom re-scan from the page's first term with
// the filters the browse started with. A line opens its titles or its cross
// references, an authority, or goes to the record being edited. One window
// for the whole program; OpenBrowse creates it on first use.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/opac/headings/heading_menus.h"
#include "client/opac/headings/browse_data.h"
#include "client/opac/search/search_start.h"

namespace halvex {

namespace ui {
class TAction;
class TBitmap;
class TMainMenu;
class TButton;
class THintWindow;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TTabControl;
}  // namespace ui
class THeadingMenus;
class TMultiColumnListBox;
class TXarMessage;

// Where the titles and authority searches of browse lines go: by default a
// new titles search manager that shows them. Tests take the search instead;
// nullptr restores the manager.
void SetBrowseSearchHandOver(TSearchHandOver handOver);

class TOPACBrowseForm : public THalvexForm {
public:
    explicit TOPACBrowseForm(ui::TComponent* owner);
    ~TOPACBrowseForm() override;

    // Starts a browse in the single window (DisplayText empty: Term).
    static void OpenBrowse(TConnection* connection, const std::string& term, const std::string& displayText,
                           int useAttribute);
    static TOPACBrowseForm* Instance();

    // Takes the request; false (the request freed) when a scan is pending or
    // the send failed.
    bool StartScan(std::unique_ptr<TXarScanRequest> request, const std::string& displayText,
                   const TBrowseFilterChoice& flags, TConnection* connection);
    void PageBy(int lines);
    void ScanFrom(const std::string& text);
    void ReceiveMessage(std::unique_ptr<TXarMessage> message);
    void HandleScanResponse(std::unique_ptr<TXarScanResponse> response);
    bool ValidateScanResponse(const TXarScanResponse& response);
    bool RetryWithDisplayTerm(const TXarScanResponse& response);
    void ShowScanResponse(std::unique_ptr<TXarScanResponse> response);
    void SearchTitles(const TXarEntry& entry, int useAttribute, const ScanData& data);
    void ShowCrossReferences(const TXarEntry& entry, const ScanData& data);
    void ConnectionLost(TConnection* connection);

    // THalvexForm.
    void LanguageChanged() override;
    void APIErrorHandler(TXarError& notice) override;
    bool CanOutput() override { return true; }
    void DoOutput(int command) override;

    // The page as the generator writes it (print, save, e-mail).
    std::vector<std::string> PageLines() const;

    void ShowList();
    // By the settings ShowList read last.
    void AddEntryLine(const TXarEntry& entry);
    TXarEntry* SelectedEntry() const;
    ScanData* CurrentScanData() const;
    int FindTab(const ScanData* data) const;
    void UpdateLineHint(int x, int y);
    void UpdateCommands();

    void BrowseTabControlChange(ui::TObject* sender);
    void ViewBtnClick(ui::TObject* sender);
    void BrowseListBoxDblClick(ui::TObject* sender);
    void BrowseListBoxClick(ui::TObject* sender);
    void PageUpBtnClick(ui::TObject* sender);
    void PageDownBtnClick(ui::TObject* sender);
    void SkipBtnClick(ui::TObject* sender);
    void DeleteBtnClick(ui::TObject* sender);
    void NextSearchExecute(ui::TObject* sender);
    void PreviousSearchExecute(ui::TObject* sender);
    void NewSearchExecute(ui::TObject* sender);
    void ViewAuthorityExecute(ui::TObject* sender);
    void AddHeadingToEditor(bool replace);
    void CopyHeadingExecute(ui::TObject* sender);
    void MergeHeadingExecute(ui::TObject* sender);
    void CopyActionExecute(ui::TObject* sender);
    void NormalizedLabelClick(ui::TObject* sender);
    void RegistrationLetterExecute(int letter);
    void FormKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    // The heading merge was answered: re-read the page.
    void MergeCompleted() { PageBy(0); }

    bool HasLines() const { return hasLines_; }
    int GetCurrentUseAttribute() const { return currentUseAttribute_; }
    const std::string& GetCopiedHeadingId() const { return copiedHeadingId_; }
    bool IsScanPending() const { return pending_ != nullptr; }
    int GetTabCount() const;
    ui::THintWindow& GetHint() { return *hint_; }
    // Whether the skip dialog's choice comes from the user (nullptr) or from
    // a test's function.
    std::function<int(bool& top, bool& bottom)> SkipChooser;

    ui::TLabel* TermLabel;
    ui::TLabel* QuestionLabel;
    ui::TLabel* NormalizedLabel;
    ui::TTabControl* BrowseTabControl;
    TMultiColumnListBox* BrowseListBox;
    ui::TButton* ViewBtn;
    ui::TButton* PreviousBtn;
    ui::TButton* NextBtn;
    ui::TButton* SkipBtn;
    ui::TButton* DeleteBtn;
    ui::TPopupMenu* BrowsePopup;
    ui::TMenuItem* NextSearchItem;
    ui::TMenuItem* PreviousSearchItem;
    ui::TMenuItem* NewSearchItem;
    ui::TMenuItem* CopyHeadingItem;
    ui::TMenuItem* MergeHeadingItem;
    ui::TMenuItem* ViewAuthorityItem;
    ui::TMenuItem* AddAuthorityItem;
    ui::TMenuItem* ReplaceHeadingItem;
    ui::TMenuItem* CopyItem;
    ui::TMenuItem* PrintItem;
    ui::TMenuItem* SaveItem;
    ui::TMenuItem* EmailItem;
    ui::TMenuItem* ReminderLetterItem;
    ui::TMenuItem* UndeliveredBookItem;
    ui::TMenuItem* UndeliveredPeriodicalItem;
    THeadingActions HeadingActions{};
    ui::TAction* CopyAction;
    ui::TAction* ZunMissingIncorrectReminderAction;
    ui::TAction* ZunUndeliveredBookExistingAction;
    ui::TAction* ZunUndeliveredPeriodicalExistingAction;
    // "Edit" (group 2) and "Browse" (group 21), merged into the main window's menu.
    ui::TMainMenu* GetMergedMenu() const;

    // The pictures of see-also and see-only lines.
    static const ui::TBitmap& PlusPicture();
    static const ui::TBitmap& MinusPicture();

private:
    void SendScan(ScanData& data, bool reportThisError);
    void DeleteTab(int index);
    void SelectTab(int index);
    bool OwnServer(const ScanData& data) const;
    void AddHeadingFilter(TXarScanRequest& request, const ScanData& data) const;
    TBrowseLineSettings LineSettings() const;

    // The tabs' browses, in tab order.
    std::vector<std::unique_ptr<ScanData>> scans_;
    // A new browse until its first good response.
    std::unique_ptr<ScanData> newScan_;
    ScanData* pending_ = nullptr;
    bool hasLines_ = false;
    int currentUseAttribute_ = 0;
    std::string copiedHeadingId_;
    bool registrationOffice_ = false;
    std::unique_ptr<ui::THintWindow> hint_;
    std::unique_ptr<THeadingMenus> menus_;
    // The OPAC settings the lines of the page being shown are made by.
    TBrowseLineSettings lineSettings_;
};

}  // namespace halvex
