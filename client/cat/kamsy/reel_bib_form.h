#pragma once
// "Edit Reel Bib": the reel level's window. Four pages: the title, the
// running time (computed from the footage of a film gauge and its frame
// rate) and the reel number; stock, sound, colour, base and the other
// physical details; statuses, notes and actions; the titles the reel
// carries and its host. The value lists are REELBIB.TXT's twenty sections.
//
// A new reel starts from an accession (the record view's "Create Reel
// Bib"): the window keeps a copy of the accession only to link the reel to
// it; it shows the first entry of each combo box and Masked ticked. Opened
// on a stored reel, it shows the record's values; a reel without an 852 has
// its reel number group disabled.
//
// Title records dropped on the Linked Titles grid (title level only, each
// once) are listed at once. Once the server has saved the reel, the
// accession it came from and each dropped title get their 787 to it, then
// the saved reel opens in the record display. Every save writes the record
// to "Catalog/ReelBib.rec" under the user's data folder first.

#include <memory>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_level_form.h"
#include "client/cat/kamsy/kamsy_value_choice.h"
#include "client/cat/kamsy/reel_bib_fields.h"
#include "client/cat/kamsy/template_manager.h"

namespace halvex {

class TConnection;
class TMessageString;
class TPersistentGrid;

namespace ui {
class TCheckBox;
class TComboBox;
class TDragObject;
class TEdit;
class TGroupBox;
class TListBox;
class TMemo;
class TPageControl;
class TTabSheet;
}  // namespace ui

class TReelBibForm : public TKamsyLevelForm {
public:
    // connection: the window's; nullptr for the current one.
    TReelBibForm(ui::TComponent* owner, TConnection* connection);
    ~TReelBibForm() override;

    // A new reel of the accession (copied; the caller keeps its record),
    // owned by the application and shown.
    static TReelBibForm* NewFromAccession(const TMARCRec& accession, TConnection* connection = nullptr);
    // The window on a stored reel, which it takes over.
    static TReelBibForm* EditRecord(TPartialPtr<TMARCRec> record);

    bool IsFromAccession() const { return accessionRecord_ != nullptr; }
    const TMARCRec* GetAccessionRecord() const { return accessionRecord_.get(); }
    // The control numbers of the titles dropped in this window.
    const std::vector<std::string>& GetAddedTitles() const { return addedTitles_; }
    // The scratch record whose 787s the grid lists.
    const TMARCRec& GetLinksRecord() const { return *linksRecord_; }

    void CalculateRunTimeButtonClick(ui::TObject* sender);
    void LinkedTitlesGridCellClick(int column, int row);
    // Anything dragged may be dropped; only a title record is taken.
    bool LinkedTitlesGridDragOver(ui::TDragObject& object);
    void LinkedTitlesGridDragDrop(ui::TDragObject& object);

    ui::TPageControl* PageControl;
    ui::TTabSheet* Screen1Sheet;
    ui::TTabSheet* Screen2Sheet;
    ui::TTabSheet* Screen3Sheet;
    ui::TTabSheet* Screen4Sheet;
    // Screen 1.
    ui::TEdit* TitleEdit;
    ui::TEdit* SeriesTitleEdit;
    ui::TGroupBox* ReelInfoGroupBox;
    ui::TEdit* MinutesEdit;
    ui::TEdit* SecondsEdit;
    ui::TEdit* FootageEdit;
    ui::TCheckBox* ApproxCheckBox;
    ui::TCheckBox* DerivedFromFootageCheckBox;
    ui::TButton* CalculateRunTimeButton;
    ui::TGroupBox* ReelNumberGroupBox;
    ui::TComboBox* ArchiveStatusCombo;
    ui::TComboBox* ReelFormatCombo;
    ui::TComboBox* LocationCombo;
    ui::TEdit* EndNumberField;
    ui::TEdit* PartNumberEdit;
    ui::TEdit* StockDateEdit;
    // Screen 2.
    ui::TListBox* StockTypeListBox;
    ui::TListBox* SoundSilentListBox;
    ui::TListBox* ColorTypeListBox;
    ui::TListBox* BaseTypeListBox;
    ui::TListBox* TintToneListBox;
    ui::TListBox* ColorMethodListBox;
    ui::TEdit* AspectRatioEdit;
    ui::TEdit* FrameRateEdit;
    ui::TComboBox* StereoMonoCombo;
    ui::TComboBox* PlaySpeedCombo;
    ui::TComboBox* DolbyCombo;
    ui::TComboBox* CanSizeCombo;
    ui::TComboBox* SignalCombo;
    ui::TComboBox* TimecodeCombo;
    ui::TCheckBox* BurnInTimeCodeCheckBox;
    // Screen 3.
    ui::TComboBox* ReelStatusCombo;
    ui::TComboBox* ProductionStatusCombo;
    ui::TMemo* NotesMemo;
    ui::TComboBox* WithdrawnCombo;
    ui::TComboBox* PreservedCombo;
    ui::TMemo* ActionTakenMemo;
    ui::TMemo* ActionRequiredMemo;
    ui::TComboBox* ShotlistCombo;
    // Screen 4.
    TPersistentGrid* LinkedTitlesGrid;
    ui::TEdit* HostBibIdEdit;
    ui::TEdit* HostReelHoldingsIdEdit;
    TMessageString* CannotComputeRunTimeMessage;

protected:
    TPartialPtr<TMARCRec> CreateRecord() override;
    void UpdateRecord(TMARCRec& record) override;
    std::string GetDumpFile() const override { return "/Catalog/ReelBib.rec"; }
    void RecordSaved(TConnection* connection, const std::string& id, const std::string& type) override;

private:
    void BuildScreen1();
    void BuildScreen2();
    void BuildScreen3();
    void BuildScreen4();
    void LoadValueLists();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void ShowFields(const IReelBibFields& fields);
    void SelectListValues(TKamsyValueChoice& choice, const IList& values);
    void LoadLinkedTitles();
    void RefreshLinkedTitles();
    void AddLinkedTitle(const TMARCRec& title);
    bool IsLinked(const std::string& controlNumber) const;
    IReelBibFieldsPtr BuildFields() const;
    void CalculateRunningTime();

    ITemplateFieldManagerPtr lists_;
    std::vector<std::unique_ptr<TKamsyValueChoice>> choices_;
    TKamsyValueChoice* format_ = nullptr;
    TKamsyValueChoice* archiveStatus_ = nullptr;
    TKamsyValueChoice* location_ = nullptr;
    TKamsyValueChoice* stockTypes_ = nullptr;
    TKamsyValueChoice* soundSilent_ = nullptr;
    TKamsyValueChoice* colourTypes_ = nullptr;
    TKamsyValueChoice* baseTypes_ = nullptr;
    TKamsyValueChoice* tintTones_ = nullptr;
    TKamsyValueChoice* colourMethods_ = nullptr;
    TKamsyValueChoice* stereoMono_ = nullptr;
    TKamsyValueChoice* playSpeed_ = nullptr;
    TKamsyValueChoice* dolby_ = nullptr;
    TKamsyValueChoice* canSize_ = nullptr;
    TKamsyValueChoice* signal_ = nullptr;
    TKamsyValueChoice* timecode_ = nullptr;
    TKamsyValueChoice* reelStatus_ = nullptr;
    TKamsyValueChoice* productionStatus_ = nullptr;
    TKamsyValueChoice* withdrawn_ = nullptr;
    TKamsyValueChoice* preserved_ = nullptr;
    TKamsyValueChoice* shotlist_ = nullptr;
    TPartialPtr<TMARCRec> accessionRecord_;
    std::vector<std::string> addedTitles_;
    TPartialPtr<TMARCRec> linksRecord_;
};

}  // namespace halvex
