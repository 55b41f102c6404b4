#pragma once
// "Edit Viewing Reel Holdings": a viewing copy of a title. Three pages: the
// reel number, locations, footage, running time and sound; condition,
// conservation and the dates of examination, reinspection and review; the
// reason for the copy, notes and the host of a reel bound with another.
// The lists are VIEWHOLD.TXT's eight sections, pick-only; every save of
// this window is masked.
//
// A new copy starts from a title (the record view's "Create Viewing Reel
// Holdings"): the window keeps a copy of the title to link the holdings to
// it and fills nothing from it. Once the server has saved a new copy that
// is not bound with a host reel (both host edits empty), the copy gets its
// item. Every save writes the record to "Catalog/ViewReelHoldings.rec"
// under the user's data folder first. With an empty archive-status or
// format list, Save writes an empty code and the reel number keeps its
// slashes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_holdings_form.h"
#include "client/cat/kamsy/kamsy_value_choice.h"
#include "client/cat/kamsy/template_manager.h"
#include "client/cat/kamsy/view_reel_holdings_fields.h"

namespace halvex {

class TConnection;

class TViewingReelHoldingsForm : public TKamsyHoldingsForm {
public:
    // connection: the window's; nullptr for the current one.
    TViewingReelHoldingsForm(ui::TComponent* owner, TConnection* connection);
    ~TViewingReelHoldingsForm() override;

    // A new copy of the title (copied; the caller keeps its record), owned
    // by the application and shown.
    static TViewingReelHoldingsForm* NewFromTitle(const TMARCRec& title, TConnection* connection = nullptr);
    // The window on a stored copy, which it takes over.
    static TViewingReelHoldingsForm* EditRecord(TPartialPtr<TMARCRec> record);

    const TMARCRec* GetTitleRecord() const { return titleRecord_.get(); }
    bool IsNewCopy() const { return newCopy_; }
    // Whether the saved copy gets an item (recomputed at each save).
    bool GetsItem() const { return item_; }

    ui::TPageControl* ViewReelHoldingsPageControl;
    // Screen 1, after the reel number and locations.
    ui::TEdit* FootageEdit;
    ui::TCheckBox* ApproxCheckBox;
    ui::TEdit* MinEdit;
    ui::TEdit* SecEdit;
    ui::TComboBox* PlaySpeedCombo;
    ui::TComboBox* StereoMonoCombo;
    ui::TComboBox* DolbyCombo;
    ui::TEdit* AspectRatioEdit;
    // Screen 2.
    ui::TComboBox* SoundQualityCombo;
    ui::TComboBox* PreservedCombo;
    ui::TMemo* ActionTakenMemo;
    ui::TMemo* ActionRequiredMemo;
    // Screen 3.
    ui::TMemo* ReasonForArchiveDupMemo;
    ui::TMemo* NotesMemo;
    ui::TEdit* HostBibIdEdit;
    ui::TEdit* HostReelItemEdit;

protected:
    TPartialPtr<TMARCRec> CreateRecord() override;
    void UpdateRecord(TMARCRec& record) override;
    std::string GetDumpFile() const override { return "/Catalog/ViewReelHoldings.rec"; }
    void RecordSaved(TConnection* connection, const std::string& id, const std::string& type) override;

private:
    void BuildScreen1();
    void BuildScreen2();
    void BuildScreen3();
    void LoadValueLists();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void ShowFields(const IViewReelHoldingsFields& fields);
    IViewReelHoldingsFieldsPtr BuildFields();

    ITemplateFieldManagerPtr lists_;
    std::vector<std::unique_ptr<TKamsyValueChoice>> choices_;
    std::map<ui::TComboBox*, TKamsyValueChoice*> comboChoices_;
    TPartialPtr<TMARCRec> titleRecord_;
    bool newCopy_ = false;
    bool item_ = true;
};

}  // namespace halvex
