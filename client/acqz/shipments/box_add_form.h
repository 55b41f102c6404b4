#pragma once
// "Add/Update Box - QEL": packing a box for a participant. In add mode a new
// box gets its participant, delivery address and box type, then items by
// barcode or item id or whole titles (Insert Box Title), and is saved with
// its packing list and address label as CSV files when asked; in update mode
// an existing box by its id; in view mode a box read only. After a save the
// window exits, repeats its function or hands the box to a new shipment.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/organisation/locations.h"
#include "client/protocol/records/customer/qel_box_records.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class IQelBoxTitlesSearchManager;
class IQelShippingSearchManager;
class TMessageString;
namespace ui {
class TAction;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TRadioGroup;
class TStringTree;
class TTabSheet;
}  // namespace ui

class TAddBoxForm : public THalvexForm {
public:
    enum : int { kAddMode = 0, kViewMode = 1, kUpdateMode = 2 };

    explicit TAddBoxForm(ui::TComponent* owner);
    ~TAddBoxForm() override;

    static void RegisterWindow();
    // A window on the connection in the mode, for the box id (none in add
    // mode); nullptr when no box came, the window then being gone.
    static TAddBoxForm* OpenBox(TConnection* connection, int mode, const std::string& boxId);

    void ApplyMode(int mode);
    void LoadBox();
    // The box of the id from the server (locked in update mode); the old box
    // goes only when a new one came.
    bool FetchBox();
    void Refresh();
    void RefreshHeader();
    void FillParticipants();
    void FillAddresses();
    void FillBoxTypes();
    void ParticipantComboClick();
    void ParticipantComboChange();
    void AddressComboChange();
    void InsertItemsBtnClick();
    void BarcodeItemIdRadioGroupClick();
    void BarcodeEditChange();
    void AddBtnClick();
    // Whether the box holds the entry of the edit (barcode or item id).
    bool ItemAlreadyExist() const;
    void AddItem();
    void RemoveBtnClick();
    bool SaveBox();
    void SaveBtnClick();
    void SavePackingList();
    void SaveAddressLabel();
    void AfterAction();
    void CancelBtnClick();
    void StoreSaveOption();
    void RestoreSaveOption();

    int GetMode() const { return mode_; }
    const std::string& GetBoxId() const { return boxId_; }
    TQelBoxRecord* GetBox() const { return box_.get(); }
    std::vector<std::string>& GetItemIds() { return itemIds_; }
    const TLocationItem* ChosenParticipant() const;
    const TLocationItem* ChosenAddress() const;
    int32_t ChosenBoxTypeId() const;
    // The Overview rows: the first item of each title and issue with its copies.
    struct TOverviewRow {
        int ItemIndex;
        int Copies;
    };
    const std::vector<TOverviewRow>& GetOverviewRows() const { return overview_; }

    ui::TLabel* BoxIDLabel;
    ui::TLabel* BoxIDDataLabel;
    ui::TLabel* ParticipantLabel;
    ui::TComboBox* ParticipantCombo;
    ui::TLabel* AddressLabel;
    ui::TComboBox* AddressCombo;
    ui::TLabel* BoxTypeLabel;
    ui::TComboBox* BoxTypeCombo;
    ui::TLabel* ReceiptStatusLabel;
    ui::TLabel* ReceiptStatusDataLabel;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;
    ui::TGroupBox* WhenSavingRadioGroup;
    ui::TRadioButton* AddToShipmentRadioBtn;
    ui::TRadioButton* RepeatRadioBtn;
    ui::TRadioButton* ExitRadioBtn;
    ui::TCheckBox* PrintAddressLabelCheckBox;
    ui::TCheckBox* PrintPackingListCheckBox;
    ui::TPanel* BarcodeItemIdPanel;
    ui::TLabel* BarcodeLabel;
    ui::TEdit* BarcodeEdit;
    ui::TButton* AddBtn;
    ui::TRadioGroup* BarcodeItemIdRadioGroup;
    ui::TPageControl* ContentsPageControl;
    ui::TTabSheet* OverviewSheet;
    ui::TTabSheet* DetailsSheet;
    ui::TStringTree* BoxesTree;
    ui::TButton* InsertItemsBtn;
    ui::TStringTree* DetailBoxesTree;
    ui::TButton* RemoveBtn;
    ui::TPopupMenu* BoxMenu;
    ui::TAction* SavePackingListAsCSVAction;
    ui::TAction* SaveAddressLabelAsCSVAction;
    TMessageString* View;
    TMessageString* ItemIdLabelSTring;
    TMessageString* ItemBarcodeLabelString;
    TMessageString* ItemAlreadyExistText;
    TMessageString* NoItemExist;
    TMessageString* BoxIdDoesnotExist;
    TMessageString* BoxreadyforShipmentorShipped;
    TMessageString* AddBtnBarcodeString;
    TMessageString* AddBtnItemIdString;
    TMessageString* SelectTitle;
    TMessageString* WhenCancelling;

    void MessageHandler(ui::TMessage& message) override;

protected:
    void ConnectionChanged() override;

private:
    static constexpr unsigned kBoxFocusMessage = 0x0400 + 164;
    void FormClose(ui::TCloseAction& action);
    std::string ItemCell(int index, int column, bool details);
    TQelBoxItemRecord* ItemAt(int index);
    void RemoveItemId(int32_t itemId);

    int mode_ = kAddMode;
    std::string boxId_;
    std::unique_ptr<TLocationList> locations_;
    TLocationItem noParticipant_;
    std::shared_ptr<IQelBoxTitlesSearchManager> titles_;
    std::shared_ptr<IQelShippingSearchManager> shipping_;
    const TLocationItem* participant_ = nullptr;
    int32_t itemSearch_ = 0;
    int participantIndex_ = 0;
    TPartialPtr<TQelBoxRecord> box_;
    bool printPackingList_ = false;
    bool printAddressLabel_ = false;
    bool boxLoaded_ = false;
    std::vector<std::string> itemIds_;
    bool specialUpdate_ = false;
    // Items of the box as the trees show them, made again by Refresh.
    std::vector<TQelBoxItemRecord*> items_;
    std::vector<TOverviewRow> overview_;
    // The close of an update window waits for its last answer.
    bool closing_ = false;
};

}  // namespace halvex
