#pragma once
// "Edit Reel Holdings": one copy of a reel. Three pages: the reel number,
// locations, laboratories and acquisition; the sound tracks, the dates of
// examination, reinspection and review and the condition found; the
// technical notes and the reason for copying. The reel number's lists come
// from REELBIB.TXT, the others from REELHOLD.TXT.
//
// A new holdings record starts from a reel (the record view's "Create Reel
// Holdings"): the reel number is taken from the reel's first 852, and the
// window keeps a copy of the reel to link the holdings to it. Once the
// server has saved the holdings record (and only then), the reel as stored
// now is fetched anew and gives up its first 852: the reel number has
// moved to the copy. Every save writes the record to
// "Catalog/ReelHoldings.rec" under the user's data folder first.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_holdings_form.h"
#include "client/cat/kamsy/kamsy_value_choice.h"
#include "client/cat/kamsy/reel_holdings_fields.h"
#include "client/cat/kamsy/template_manager.h"

namespace halvex {

class TConnection;

class TReelHoldingsForm : public TKamsyHoldingsForm {
public:
    // connection: the window's; nullptr for the current one.
    TReelHoldingsForm(ui::TComponent* owner, TConnection* connection);
    ~TReelHoldingsForm() override;

    // New holdings of the reel (copied; the caller keeps its record), owned
    // by the application and shown.
    static TReelHoldingsForm* NewFromReelBib(const TMARCRec& reelBib, TConnection* connection = nullptr);
    // The window on stored holdings, which it takes over.
    static TReelHoldingsForm* EditRecord(TPartialPtr<TMARCRec> record);

    const TMARCRec* GetReelBibRecord() const { return reelBibRecord_.get(); }

    ui::TPageControl* ReelHoldingsPageControl;
    // Screen 1, after the reel number and locations.
    ui::TListBox* LabsUsedListBox;
    ui::TComboBox* AcquiredCreatedCombo;
    ui::TComboBox* PaidForCombo;
    // Screen 2.
    ui::TComboBox* Track1Combo;
    ui::TComboBox* Track2Combo;
    ui::TComboBox* Track3Combo;
    ui::TComboBox* Track4Combo;
    ui::TComboBox* InspectionCombo;
    ui::TComboBox* GeneralCondCombo;
    ui::TComboBox* BaseCombo;
    ui::TComboBox* WindCombo;
    ui::TComboBox* OilCombo;
    ui::TComboBox* DirtCombo;
    ui::TComboBox* CrinkleCombo;
    ui::TComboBox* HypoCombo;
    ui::TComboBox* MouldCombo;
    ui::TComboBox* StretchCombo;
    ui::TComboBox* VinegarCombo;
    ui::TComboBox* WaterCombo;
    ui::TComboBox* LeaderCombo;
    ui::TComboBox* BrittlenessCombo;
    ui::TComboBox* DyeFadingCombo;
    ui::TComboBox* InstabilityCombo;
    ui::TComboBox* CurlingCombo;
    ui::TComboBox* BucklingCombo;
    ui::TComboBox* PerfQualityCombo;
    ui::TComboBox* PerfTypeCombo;
    ui::TComboBox* EmulsionCombo;
    ui::TComboBox* ShrinkageCombo;
    ui::TComboBox* SoundQualityCombo;
    ui::TComboBox* DropoutCombo;
    ui::TComboBox* SpliceQualityCombo;
    ui::TEdit* ApproxNoEdit;
    // Screen 3.
    ui::TMemo* ReasonforArchiveDuplicationMemo;

protected:
    TPartialPtr<TMARCRec> CreateRecord() override;
    void UpdateRecord(TMARCRec& record) override;
    std::string GetDumpFile() const override { return "/Catalog/ReelHoldings.rec"; }
    void RecordSaved(TConnection* connection, const std::string& id, const std::string& type) override;

private:
    void BuildScreen1();
    void BuildScreen2();
    void BuildScreen3();
    void LoadValueLists();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void ShowReelNumber(const TMARCRec& reelBib);
    void ShowFields(const IReelHoldingsFields& fields);
    IReelHoldingsFieldsPtr BuildFields() const;
    TKamsyValueChoice* Choice(ui::TComboBox* combo) const;

    ITemplateFieldManagerPtr recordLists_;
    ITemplateFieldManagerPtr holdingsLists_;
    std::vector<std::unique_ptr<TKamsyValueChoice>> choices_;
    TKamsyValueChoice* archiveStatus_ = nullptr;
    TKamsyValueChoice* reelFormat_ = nullptr;
    TKamsyValueChoice* location_ = nullptr;
    TKamsyValueChoice* labs_ = nullptr;
    // The REELHOLD.TXT combo boxes' choices.
    std::map<ui::TComboBox*, TKamsyValueChoice*> comboChoices_;
    TPartialPtr<TMARCRec> reelBibRecord_;
};

}  // namespace halvex
