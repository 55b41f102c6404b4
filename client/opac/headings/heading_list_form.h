#pragma once
// The "List of Headings" window: the results of heading searches, one tab a
// search, one line a heading with its hit count and a picture for notes and
// see or see-also references. The list shows the result set from the scroll
// bar's position on, fetching what is missing; from a heading the user views
// its titles or its cross references, browses, views its authority, reads
// its notes, copies and merges headings and puts one into the record being
// edited. One window for the whole program; ShowHeadingList creates it.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/opac/headings/heading_menus.h"
#include "client/opac/headings/heading_text.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/search/api_search.h"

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
class TScrollBar;
class TTabControl;
}  // namespace ui
class THeadingMenus;
class TMultiColumnListBox;
class TXarHeadingRecord;

// One tab's search and where its list stands. The count of non-blind
// headings met belongs to the tab, so that one search's count never trims
// another search's list.
class TResultSetContainer {
public:
    TResultSetContainer(TAPISearchPtr search, int useAttribute)
        : Search(std::move(search)), UseAttribute(useAttribute)
    {
    }

    TAPISearchPtr Search;
    int UseAttribute = 0;
    // Indexes (from 0) in the result set.
    int SelectedPosition = 0;
    int TopPosition = 0;
    bool FirstDisplay = true;
    int ShownCount = 0;
    // Result positions (from 1) of the non-blind headings met, each once.
    std::vector<int> ShownPositions;
};

class THeadingListForm : public THalvexForm {
public:
    explicit THeadingListForm(ui::TComponent* owner);
    ~THeadingListForm() override;

    // Adds a tab for the search (database and element set already set) and
    // runs it with the window as receiver.
    static void ShowHeadingList(TConnection* connection, TAPISearchPtr search, int useAttribute,
                                const IOPACWindows::THeadingListFlags& flags);
    static THeadingListForm* Instance();

    // THalvexForm.
    void HandleSearchResult(TAPISearch& search) override;
    void HandleServerMessage(TXarPDU& pdu) override;
    // What a search run by this window hands back.
    void ReceiveObject(TObject* object);

    void AddTab(TAPISearchPtr search, int useAttribute);
    int FindTab(const TAPISearch* search) const;
    void ShowTab();
    void FillPage();
    void AddHeadingLine(TXarRecord* record);
    void SelectInPage();
    void UpdateCountLabel();
    void FinishList();
    int VisibleLines() const;
    TResultSetContainer* CurrentContainer() const;
    TXarHeadingRecord* SelectedHeading() const;
    // The current tab's use attribute, 1003 without tabs.
    int CurrentUseAttribute() const;
    void UpdateActions();

    void ViewActionExecute(ui::TObject* sender);
    void BrowseActionExecute(ui::TObject* sender);
    void DeleteActionExecute(ui::TObject* sender);
    void HeadingListClick(ui::TObject* sender);
    void HeadingTabControlChange(ui::TObject* sender);
    void ViewAuthorityActionExecute(ui::TObject* sender);
    void CopyHeadingActionExecute(ui::TObject* sender);
    void MergeHeadingActionExecute(ui::TObject* sender);
    void AddHeadingToEditor(bool replace);
    void NextSearchActionExecute(ui::TObject* sender);
    void PreviousSearchActionExecute(ui::TObject* sender);
    void NewSearchActionExecute(ui::TObject* sender);
    void NotesActionExecute(ui::TObject* sender);
    void HeadingScrollBarScroll(ui::TObject* sender, int position);
    void HeadingListBoxKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    void FormKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    void UpdateLineHint(int x, int y);

    int GetTabCount() const;
    int GetCopiedHeadingId() const { return copiedHeadingId_; }
    bool GetHasResults() const { return hasResults_; }
    const IOPACWindows::THeadingListFlags& GetFlags() const { return flags_; }
    ui::THintWindow& GetHint() { return *hint_; }

    ui::TLabel* SearchLabel;
    ui::TLabel* CountLabel;
    ui::TTabControl* HeadingTabControl;
    TMultiColumnListBox* HeadingListBox;
    ui::TScrollBar* HeadingScrollBar;
    ui::TButton* ViewBtn;
    ui::TButton* BrowseBtn;
    ui::TButton* NotesBtn;
    ui::TButton* DeleteBtn;
    ui::TPopupMenu* HeadingPopup;
    ui::TMenuItem* NextSearchItem;
    ui::TMenuItem* PreviousSearchItem;
    ui::TMenuItem* NewSearchItem;
    ui::TMenuItem* CopyHeadingItem;
    ui::TMenuItem* MergeHeadingItem;
    ui::TMenuItem* ViewAuthorityItem;
    ui::TMenuItem* AddAuthorityItem;
    ui::TMenuItem* ReplaceHeadingItem;
    THeadingActions HeadingActions{};
    // "List of Headings" (group 21), merged into the main window's menu.
    ui::TMainMenu* GetMergedMenu() const;

    // Pictures 0 to 3: notes, see also, see, notes with see also.
    static const ui::TBitmap& Picture(THeadingPicture picture);

private:
    void SelectTab(int index);
    void DeleteTab(int index);
    THeadingLineSettings LineSettings() const;
    // Moves the list so that the selected heading is on the page.
    void KeepSelectionVisible();

    std::vector<std::unique_ptr<TResultSetContainer>> containers_;
    IOPACWindows::THeadingListFlags flags_;
    THeadingLineSettings lineSettings_;
    int copiedHeadingId_ = -1;
    bool hasResults_ = false;
    bool filling_ = false;
    bool keeping_ = false;
    std::unique_ptr<ui::THintWindow> hint_;
    std::unique_ptr<THeadingMenus> menus_;
};

}  // namespace halvex
