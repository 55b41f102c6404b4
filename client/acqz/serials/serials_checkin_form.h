#pragma once
// "Serials Check-In": the expected and received issues of one serial
// holdings record. Every change is one serials request sent on the window's
// connection, after which both lists are read again. A holdings record at a
// location the user may not work with opens with Override in front of
// Check-In; once Override is pressed every change passes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui
class TConnection;
class TMARCRec;
class TPersistentGrid;
class TXarPDU;
class TXarRecSerialsCheckin;
class TXarSerialsIssueToModify;

// An issue as a holdings statement ("v. 12 no. 3   Mar. 2026") through the
// holdings record's 853 of the issue's link; without one (or for a special
// issue) the issue record's own display text.
std::string SerialIssueStatement(const TMARCRec* holdings, const TXarRecSerialsCheckin& issue);

class TSerialsCheckInForm : public THalvexForm {
public:
    enum : int {
        kExpectedIssue = 5,
        kExpectedDate = 6,
        kExpectedStatus = 7,
        kReceivedBinding = 3,
        kReceivedIssue = 4,
        kReceivedExpected = 5,
        kReceivedDate = 6,
    };
    static constexpr const char* kExpectedSetName = "SCHECKINE";
    static constexpr const char* kReceivedSetName = "SCHECKINR";

    explicit TSerialsCheckInForm(ui::TComponent* owner);
    ~TSerialsCheckInForm() override;

    // Takes both records (either may be absent), reads the lists and checks
    // the location.
    void ShowHoldings(TPartialPtr<TMARCRec> bibliographic, TPartialPtr<TMARCRec> holdings);
    // Finds the holdings record by its id (use 12104) and shows it; closes
    // when it is not found.
    void OpenByHoldingsId(const std::string& holdingsId);
    // Shows the window with the keys on Check-In when it is there.
    void Display();
    void SelectIssue(int32_t issueId);
    void RefreshAll();

    // Asked before every change; messages as error boxes when asked for.
    bool CanModifyHoldings(bool showMessages);

    void CheckInBtnClick();
    void OverrideBtnClick();
    void UnCheckinBtnClick();
    void ExpectedNextBtnClick();
    void DeleteIssues();
    void SetBindingStatus(int32_t status);
    // The issue editors; each change is sent when the editor closes with OK.
    void AddRegularIssue();
    void AddSpecialIssue();
    void EditIssue();

    // The commands on the issues and the records around them.
    void NotesBtnClick();
    void AddIssueNotePopUpMenuItemClick();
    void ClaimsBtnClick();
    void IssueRoutingBtnClick();
    void HoldingNotesPopupMenuItemClick();
    void SerialsRoutingActionExecute();
    void AddEditItemToBibActionExecute();
    void AddEditItemToHoldingsActionExecute();
    void RemindersPopupMenuItemClick();
    void AddRemindersActionExecute();
    void SetPreventReminders(bool prevent);
    void ExpectedAddCopiesActionExecute();
    void ReminderHoldPopupMenuItemClick();
    void ReminderClearPopupMenuItemClick();
    void BibRecordMenuItemClick();
    void HoldingsRecordPopupMenuItemClick();
    // Enables both "Issue &Routing" buttons when the holdings record has a
    // routing list with entries.
    void CheckRouting();
    // A link in the header opens, a search link on this window's connection.
    void HeaderGridCellClick(int column, int row);
    // The menus' state for the active tab and its selected issue.
    void UpdateMenuState();

    bool IsOverride() const { return override_; }
    bool IsRegistrationOffice() const { return registrationOffice_; }
    int ExpectedCount() const;
    int ReceivedCount() const;
    TXarRecSerialsCheckin* ExpectedIssue(int row) const;
    TXarRecSerialsCheckin* ReceivedIssue(int row) const;
    std::vector<std::string> ExpectedTexts(int row);
    std::vector<std::string> ReceivedTexts(int row);
    // The display text of an issue (its pattern's expanded display, or the
    // record's own text).
    std::string IssueDisplay(const TXarRecSerialsCheckin& issue) const;
    void SortExpected(int column);
    void SortReceived(int column);

    // The bibliographic and the holdings record through view 20005.
    TPersistentGrid* HeaderGrid;
    ui::TPageControl* PageControl;
    ui::TTabSheet* ExpectedTab;
    ui::TTabSheet* ReceivedTab;
    ui::TStringTree* ExpectedIssueTree;
    ui::TStringTree* ReceivedIssueTree;
    ui::TButton* CheckInBtn;
    ui::TButton* OverrideBtn;
    ui::TButton* ExpectedNextBtn;
    ui::TButton* UnCheckinBtn;
    ui::TButton* CloseBtn;
    ui::TMainMenu* MainMenu;
    ui::TMenuItem* SerialsCheckInMenu;
    ui::TMenuItem* SerialsIssueMenuItem;
    ui::TPopupMenu* CheckInPopupMenu;
    ui::TMenuItem* SerialsIssuePopupMenuItem;
    ui::TMenuItem* BindingStatusMenu;
    ui::TButton* ExpectedNotesBtn;
    ui::TButton* ReceivedNotesBtn;
    ui::TButton* ClaimsBtn;
    ui::TButton* ReceivedClaimsBtn;
    ui::TButton* ExpectedIssueRoutingBtn;
    ui::TButton* ReceivedIssueRoutingBtn;
    ui::TButton* ExpectedAddCopiesBtn;
    // Main menu and pop-up twins, in that order.
    struct TCommandItems {
        ui::TMenuItem* Main = nullptr;
        ui::TMenuItem* Popup = nullptr;
        void SetEnabled(bool on) const;
        void SetVisible(bool on) const;
        void SetCaption(const std::string& caption) const;
    };
    TCommandItems HoldingsNotesItems, SerialsRoutingItems, AddEditItemToBibItems, AddEditItemToHoldingsItems,
        RemindersItems, AddRemindersItems, PreventRemindersItems, BibRecordItems, HoldingsRecordItems,
        AddIssueNoteItems;
    ui::TMenuItem* ReminderHoldPopupMenuItem;
    ui::TMenuItem* ReminderClearPopupMenuItem;
    std::vector<ui::TMenuItem*> PreventRemindersYesItems, PreventRemindersNoItems;

private:
    void LoadLists();
    // With routing shown at check-in: the selected issue's routing sheet,
    // "TSerialsIssueRoutingForm" of the window registry (Kind the issue id,
    // Marks the holdings id and the issue's display text).
    void ShowIssueRouting();
    void CheckIn();
    void BuildMenus();
    void BuildCommandItems(ui::TMenuItem* mainParent, ui::TMenuItem* popupParent);
    // The selected issue of the active tab; nullptr (after saying so when
    // asked) without one.
    TXarRecSerialsCheckin* SelectedIssue(bool complain) const;
    // The issue as it stands, ready for one changed value.
    static TXarSerialsIssueToModify ModifyOf(const TXarRecSerialsCheckin& issue);
    void SendModify(const TXarSerialsIssueToModify& modify);
    void EditNote(TXarRecSerialsCheckin& issue, int mode);
    void OpenItem(bool underHoldings);
    void SetItemCaptions(const TXarRecSerialsCheckin* issue);
    int32_t HoldingsId() const;
    std::vector<ui::TMenuItem*> addItems_, bindingItems_;
    void SaveSettings() const;
    bool LoadList(bool expected);
    void FillHeader();
    void CheckLocation();
    // Sends on the window's connection and handles the reply; false when
    // the window closed.
    bool Send(TXarPDU& request);
    void SelectFirst(ui::TStringTree* tree);
    std::vector<TXarRecSerialsCheckin*> Selected(ui::TStringTree* tree) const;
    void FillExpected(ui::TVirtualNode* node, int column, std::string& text);
    void FillReceived(ui::TVirtualNode* node, int column, std::string& text);
    void Sort(ui::TStringTree* tree, bool expected, int column);
    std::string UnitMessage(const std::string& key, const char* english) const;

    TPartialPtr<TMARCRec> bibliographic_;
    TPartialPtr<TMARCRec> holdings_;
    TAPISearchPtr expected_{nullptr, &ReleaseSearch};
    TAPISearchPtr received_{nullptr, &ReleaseSearch};
    std::vector<int> expectedOrder_, receivedOrder_;
    bool override_ = false;
    bool registrationOffice_ = false;
    // Five copies were just added: the reply asks for the check-in.
    bool copiesAdded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int expectedSortColumn_ = 4;
    bool expectedDescending_ = false;
    int receivedSortColumn_ = 6;
    bool receivedDescending_ = false;
};

}  // namespace halvex
