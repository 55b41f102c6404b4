#pragma once
// "Edit Title Bib": the title level's window. Four pages: the titles,
// format, languages, running time, date and description; synopsis,
// production, cast, notes and the shot list; the credits, forms of title
// and the place names of the record's 659 pairs; its places, subjects and
// people and the reels it is linked to. The value lists are TITLEBIB.TXT's
// TITLEBIB_DS, TITLEBIB_OF and TITLEBIB_FOT.
//
// A new title starts from a reel (the record view's "Create Title Bib"):
// the window keeps a copy of the reel to link the title to it; once the
// server has saved the title, the reel (fetched anew, so that changes made
// to it meanwhile stay) gets its 787 "Title" and is replaced on the server.
// Opened on a stored title, it shows the record's values; the distributor
// it read goes back with the record though no control shows it, and place
// pairs deleted from the Place Info list are deleted from the record.
//
// Places, subjects and people: rows added and typed, or taken from the
// authority file. "Search ... Authorities" opens the Search window on the
// list's search and its term; a heading window's "Add Authority" then
// hands the chosen authority to this window (a row added), its replace
// (browse mode) the chosen heading (the selected row replaced). A row
// edited in place is saved as edited: a person's edited part replaces its
// subfield, a place or subject edited loses the field it came with.
//
// The window answers the heading windows while it is open (the first
// title window open, when there are several).

#include <memory>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_level_form.h"
#include "client/cat/kamsy/template_manager.h"
#include "client/cat/kamsy/title_bib_fields.h"
#include "client/opac/headings/heading_manager.h"

namespace halvex {

class TConnection;
class TMultiColumnListBox;
class TPersistentGrid;

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TListBox;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioGroup;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

// What an authority search started from the window is for.
enum class TTitleAuthoritySearch { None, Subject, Place, People, SeriesByBrowse, SeriesByKeyword };

class TTitleBibForm : public TKamsyLevelForm, public ITitleHeadingEditor {
public:
    // connection: the window's; nullptr for the current one.
    TTitleBibForm(ui::TComponent* owner, TConnection* connection);
    ~TTitleBibForm() override;

    // A new title of the reel (copied; the caller keeps its record), owned
    // by the application and shown.
    static TTitleBibForm* NewForReel(const TMARCRec& reelRecord, TConnection* connection = nullptr);
    // The window on a stored title, which it takes over.
    static TTitleBibForm* EditRecord(TPartialPtr<TMARCRec> record);
    // The first title window open; nullptr when none.
    static TTitleBibForm* FindTitleBibForm();

    // The heading a browse window hands over replaces the selected row of
    // the list whose search is pending.
    void SetHeadingBrowseMode(bool browse);
    void SetReplaceMode(bool replace) override { SetHeadingBrowseMode(replace); }
    void TakeHeadingSearch(TConnection* connection, TAPISearchPtr search) override;
    void HandleSearchResult(TAPISearch& search) override;

    bool IsNewFromReel() const { return reelRecord_ != nullptr; }
    const TMARCRec* GetReelRecord() const { return reelRecord_.get(); }
    TTitleAuthoritySearch GetPendingSearch() const { return pending_; }
    bool IsHeadingBrowseMode() const { return browseMode_; }
    // The window's own lists (ITitleBibIndexedValue, ITitleBibSubjectHeading,
    // ITitleBibPersonalNameEntry).
    const IListPtr& GetPlacesList() const { return places_; }
    const IListPtr& GetSubjectsList() const { return subjects_; }
    const IListPtr& GetPeopleList() const { return people_; }

    void PlaceInfoDeleteButtonClick(ui::TObject* sender);
    void LinkedTitlesGridCellClick(int column, int row);
    void AddButtonClick(ui::TStringTree& tree);
    void DeleteButtonClick(ui::TStringTree& tree);
    void SearchAuthorities(TTitleAuthoritySearch kind);
    void SearchSeriesAuthorities(TTitleAuthoritySearch kind);
    void CreateNewAuthority();
    void CreateNewSeriesAuthority();

    ui::TPageControl* PageControl;
    ui::TTabSheet* Screen1Sheet;
    ui::TTabSheet* Screen2Sheet;
    ui::TTabSheet* Screen3Sheet;
    ui::TTabSheet* Screen4Sheet;
    // Screen 1.
    ui::TCheckBox* ArchiveTitleCheckBox;
    ui::TEdit* OriginalTitleEdit;
    ui::TEdit* WelshTitleEdit;
    ui::TRadioGroup* WelshTranslationRadioGroup;
    ui::TEdit* EnglishTranslationEdit;
    ui::TRadioGroup* EnglishTranslationRadioGroup;
    ui::TEdit* SeriesTitleEdit;
    ui::TEdit* VersionEdit;
    ui::TComboBox* DubbedSubtitledCombo;
    ui::TComboBox* OriginalFormatCombo;
    ui::TEdit* OriginalLanguageEdit;
    ui::TEdit* MinutesEdit;
    ui::TEdit* SecondsEdit;
    ui::TEdit* NewLanguageEdit;
    ui::TEdit* DateEdit;
    ui::TCheckBox* SoundCheckBox;
    ui::TMemo* DescriptionMemo;
    // Screen 2.
    ui::TMemo* SynopsisMemo;
    ui::TMemo* ProductionCompanyMemo;
    ui::TMemo* CastMemo;
    ui::TMemo* TitleSourceMemo;
    ui::TMemo* DateSourceMemo;
    ui::TMemo* OtherNotesMemo;
    ui::TEdit* ShotlistURLEdit;
    ui::TButton* CreateShotlistButton;
    // Screen 3.
    ui::TEdit* DirectorEdit;
    ui::TEdit* ProducerEdit;
    ui::TEdit* DesignEdit;
    ui::TEdit* PhotographyEdit;
    ui::TEdit* LightingEdit;
    ui::TEdit* MusicEdit;
    ui::TEdit* SoundCreditEdit;
    ui::TEdit* EditorEdit;
    ui::TEdit* NarratorEdit;
    ui::TEdit* ScriptEdit;
    ui::TEdit* ScreenplayEdit;
    ui::TEdit* BasedOnEdit;
    ui::TMemo* OtherCreditsMemo;
    ui::TMemo* RelatedMaterialMemo;
    ui::TListBox* FormOfTitleListBox;
    TMultiColumnListBox* PlaceInfoListBox;
    ui::TButton* PlaceInfoDeleteButton;
    // Screen 4.
    ui::TStringTree* PlaceTree;
    ui::TButton* PlaceAddButton;
    ui::TButton* PlaceDeleteButton;
    ui::TStringTree* SubjectTree;
    ui::TButton* SubjectAddButton;
    ui::TButton* SubjectDeleteButton;
    ui::TStringTree* PeopleTree;
    ui::TButton* PeopleAddButton;
    ui::TButton* PeopleDeleteButton;
    TPersistentGrid* LinkedTitlesGrid;
    // The lists' menu and the series title's.
    ui::TPopupMenu* ListsMenu;
    ui::TMenuItem* CreateNewAuthorityItem;
    ui::TMenuItem* SearchPeopleItem;
    ui::TMenuItem* SearchPlaceItem;
    ui::TMenuItem* SearchSubjectItem;
    ui::TPopupMenu* SeriesTitleMenu;
    ui::TMenuItem* SearchTitleAuthoritiesItem;
    ui::TMenuItem* SearchTitleKeywordItem;
    ui::TMenuItem* CreateSeriesAuthorityItem;

protected:
    TPartialPtr<TMARCRec> CreateRecord() override;
    void UpdateRecord(TMARCRec& record) override;
    std::string GetDumpFile() const override { return "/Catalog/TitleBib.rec"; }
    void RecordSaved(TConnection* connection, const std::string& id, const std::string& type) override;

private:
    void BuildScreen1();
    void BuildScreen2();
    void BuildScreen3();
    void BuildScreen4();
    void BuildMenus();
    ui::TStringTree* MakeList(const char* name);
    void LoadValueLists();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void ShowFields(const ITitleBibFields& fields);
    void LoadLinkedTitles();
    ITitleBibFieldsPtr BuildFields() const;
    IList& ListOf(const ui::TStringTree& tree) const;
    void RebuildTree(ui::TStringTree& tree);
    std::string NodeText(const ui::TStringTree& tree, ui::TVirtualNode* node, int column) const;
    void EditNodeText(ui::TStringTree& tree, ui::TVirtualNode* node, int column, const std::string& text);
    void AppendFound(ui::TStringTree& tree, std::shared_ptr<IInterface> item);
    void TakeAuthorityRecord(TAPISearch& search);
    void TakeHeadingRecord(TAPISearch& search);

    ITemplateFieldManagerPtr lists_;
    TPartialPtr<TMARCRec> reelRecord_;
    IListPtr places_, subjects_, people_;
    // What the record had that no control shows.
    std::string distributor_;
    // The codes of the place pairs the record has and those deleted.
    std::vector<std::string> placeCodes_, deletedPlaceCodes_;
    TTitleAuthoritySearch pending_ = TTitleAuthoritySearch::None;
    bool browseMode_ = false;
    TTitleAuthoritySearch browseKind_ = TTitleAuthoritySearch::None;
};

}  // namespace halvex
