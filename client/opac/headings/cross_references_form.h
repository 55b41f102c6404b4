#pragma once
// The "Cross References" window: for one heading, its authority record with
// its title count and the related authorities that the server's
// cross-reference search returns, each with its title count and its
// relationship. From it the user views titles, browses a related heading,
// views an authority, reads authority notes and puts an authority heading
// into the record being edited. Each start opens a new window.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/opac/headings/heading_seams.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace ui {
class TBitmap;
class TButton;
class TGroupBox;
class TLabel;
class TMemo;
class TAction;
class TMainMenu;
class TMenuItem;
class TPanel;
class TPopupMenu;
}  // namespace ui
class TMultiColumnListBox;
class TMARCRec;
class TXarQuery;
class THeadingMenus;

// The title count in an authority record's system field: the nine
// characters after "BIBCOUNT"; 0 when there is none or it is no number.
int BibCount(const TMARCRec* record);
// Subfield a of the first 1XX, without non-filing marks; empty without one.
std::string FirstHeadingOf(const TMARCRec& record);
// The relationship of a related authority to the searched heading: from the
// 5XX whose $a is the searched heading, else from the first 5XX; its $w
// ($5 for UNIMARC authorities) in square brackets; empty for other codes.
std::string RelationshipText(const TMARCRec& record, const std::string& searchedHeading);
// The browse index of an authority's bibliographic level; 0 for none.
int UseAttributeOfBibLevel(char level);

class TOPACCrossReferencesForm : public THalvexForm, public IAuthorityNotesReceiver {
public:
    explicit TOPACCrossReferencesForm(ui::TComponent* owner);
    ~TOPACCrossReferencesForm() override;

    // Term: "\x01" and the heading id. LocationValues may be empty.
    static void StartCrossReferences(TConnection* connection, const std::string& term, bool itemClassFilter,
                                     bool collectionGroupFilter, bool fondsFilter,
                                     const std::vector<int>& locationValues, const std::string& headingText);

    // THalvexForm.
    void HandleSearchResult(TAPISearch& search) override;
    void LanguageChanged() override;
    void ReceiveObject(TObject* object);

    // IAuthorityNotesReceiver.
    void AddNote(int tag, const std::string& text) override;

    void FillList();
    void ShowSearchedHeading(TMARCRec* record);
    void AddReferenceLine(TMARCRec* record);
    std::string HeadingOf(const TMARCRec* record) const;
    void SearchTitlesOf(const std::string& term, const std::string& text, int useAttribute);
    void UpdateButtons();
    void ShowNotesPage(const std::string& text);
    void ShowListPage();
    void FillNotes(const TMARCRec& record);
    // The record of the searched heading (position 1) and of a list line.
    TMARCRec* SearchedRecord() const;
    TMARCRec* SelectedRecord() const;

    void ViewHeadingBtnClick(ui::TObject* sender);
    void ViewBtnClick(ui::TObject* sender);
    void BrowseBtnClick(ui::TObject* sender);
    void ViewNotesBtnClick(ui::TObject* sender);
    void HeadingNotesBtnClick(ui::TObject* sender);
    void XRefListClick(ui::TObject* sender);
    void ViewAuthorityClick(ui::TObject* sender);
    void AddAuthorityActionExecute(ui::TObject* sender);
    void ReplaceHeadingActionExecute(ui::TObject* sender);

    bool IsNotesPageShown() const;
    const std::vector<int>& GetLocationValues() const { return locationValues_; }
    TAPISearch* GetSearch() const { return search_.get(); }

    ui::TGroupBox* SearchedGroup;
    ui::TLabel* HeadingLabel;
    ui::TButton* ViewHeadingBtn;
    ui::TButton* HeadingNotesBtn;
    ui::TPanel* CrossReferencesPageControl;
    ui::TPanel* CrossReferencesTabSheet;
    ui::TPanel* NotesTabSheet;
    ui::TLabel* RefTypeLabel;
    TMultiColumnListBox* XRefList;
    ui::TLabel* NotesHeadingLabel;
    ui::TMemo* NotesMemo;
    ui::TButton* ViewBtn;
    ui::TButton* BrowseBtn;
    ui::TButton* ViewNotesBtn;
    ui::TPopupMenu* XRefPopup;
    ui::TMenuItem* ViewAuthorityItem;
    ui::TMenuItem* AddAuthorityItem;
    ui::TMenuItem* ReplaceHeadingItem;
    ui::TAction* ViewAuthorityAction;
    ui::TAction* AddAuthorityAction;
    ui::TAction* ReplaceHeadingAction;
    // "Cross References" (group 21), merged into the main window's menu while the window lives.
    ui::TMainMenu* GetMergedMenu() const;

    // The picture of lines whose authority has notes.
    static const ui::TBitmap& NotesPicture();

private:
    void AddLocationFilter(TXarQuery& query) const;
    void AddCarriedFilters(TXarQuery& query) const;
    // The selected line's authority fetched again by its control number.
    void SendAuthorityToEditor(bool replace);

    std::unique_ptr<THeadingMenus> menus_;
    TAPISearchPtr search_{nullptr, ReleaseSearch};
    std::string headingText_;
    bool locationUsed_ = false;
    std::vector<int> locationValues_;
    bool fondsFilter_ = false;
    bool collectionGroupFilter_ = false;
    bool itemClassFilter_ = false;
    bool notesShown_ = false;
};

}  // namespace halvex
