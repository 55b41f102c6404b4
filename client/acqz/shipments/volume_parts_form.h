#pragma once
// "Volume/Parts": which of a multi-volume line's parts are received now.
// The receipts window hands in the parts not fully received; after OK it
// takes the to-receive list back, each part holding the copies to receive.
// In the customer database mode "Apply and Distribute" asks the server to
// spread a quantity of each chosen volume over the line's locations.

#include <cstdint>
#include <memory>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
class TXarAcqzReceiptVolumePartList;
class TXarAcqzReceiptVolumeRecord;
namespace ui {
class TButton;
class TLabel;
class TStringTree;
class TVirtualNode;
}  // namespace ui

class TVolumePartsForm : public THalvexForm {
public:
    explicit TVolumePartsForm(ui::TComponent* owner);
    ~TVolumePartsForm() override;

    // The window takes the list. Without one: the error box, the window
    // closes and false comes back.
    bool ShowParts(std::unique_ptr<TXarAcqzReceiptVolumePartList> parts, int32_t lineId);
    // nullptr until a part was moved; the window keeps the list.
    TXarAcqzReceiptVolumePartList* GetToReceive() const { return toReceive_.get(); }
    TXarAcqzReceiptVolumePartList* GetNotReceived() const { return notReceived_.get(); }

    void AddVolumeBtnClick();
    void RemoveVolumeBtnClick();
    void ApplyBtnClick();
    void ApplyDistributeBtnClick();

    ui::TLabel* VolumesLabel;
    ui::TStringTree* AvailableVolumesTree;
    ui::TLabel* VolumesToReceiveLabel;
    ui::TStringTree* SelectedVolumesTree;
    ui::TButton* AddVolumeBtn;
    ui::TButton* RemoveVolumeBtn;
    ui::TButton* ApplyBtn;
    ui::TButton* ApplyDistributeBtn;
    ui::TButton* CancelBtn;
    TMessageString* CannotDistribute;

private:
    void RebuildTrees();
    static void Fill(ui::TStringTree* tree, TXarAcqzReceiptVolumePartList* list);
    static TXarAcqzReceiptVolumeRecord* PartOf(ui::TVirtualNode* node);

    std::unique_ptr<TXarAcqzReceiptVolumePartList> notReceived_;
    std::unique_ptr<TXarAcqzReceiptVolumePartList> toReceive_;
    int32_t lineId_ = -1;
};

}  // namespace halvex
