#pragma once
// "Holding:": the notes and order data of a serial holdings record on one
// screen, read only. ShowNotes takes the record over; the window frees it,
// and itself, when it closes.
//
//   900-909 general notes     910-919 retention    920-929 receiving/handling
//   930-939 check-in          940-949 claiming (not 941)   950-959 routing
//   960-969 binding (not 961) 961 binding vendor   970-979 cataloguing
//   980-989 acquisitions      941 $a-$h the vendor and order data (first 941)
//   990 shelving labels: each $a after one blank (" Vol. 12")

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TMemo;
}  // namespace ui

class TSerialsHoldingsNotesForm : public THalvexForm {
public:
    explicit TSerialsHoldingsNotesForm(ui::TComponent* owner);
    ~TSerialsHoldingsNotesForm() override;

    // Keeps the record and fills the memos; the caller then shows the window.
    void ShowNotes(TPartialPtr<TMARCRec> record);
    TMARCRec* GetRecord() const { return record_.get(); }

    void FormCreate(ui::TObject* sender);
    void CloseBtnClick(ui::TObject* sender);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);

    ui::TMemo* GeneralHoldingNotesMemo;
    ui::TMemo* RetentionNotesMemo;
    ui::TMemo* ReceivingHandlingNotesMemo;
    ui::TMemo* CheckinNotesMemo;
    ui::TMemo* ClaimingNotesMemo;
    ui::TMemo* RoutingNotesMemo;
    ui::TMemo* BindingNotesMemo;
    ui::TMemo* VendorIDforBindingMemo;
    ui::TMemo* CatalogingNotesMemo;
    ui::TMemo* AcquisitionsNotesMemo;
    ui::TMemo* VendorIDMemo;
    ui::TMemo* VendorTitleMemo;
    ui::TMemo* PONumberMemo;
    ui::TMemo* VendorNameMemo;
    ui::TMemo* OrderDateMemo;
    ui::TMemo* PaidThroughMemo;
    ui::TMemo* InvoiceNumberMemo;
    ui::TMemo* InvoiceDateMemo;
    ui::TMemo* ShelvingLabelMemo;
    ui::TButton* CloseBtn;

    // Every memo in the order of the screen (and of the Tab key).
    const std::vector<ui::TMemo*>& GetMemos() const { return memos_; }

private:
    void SetLines(ui::TMemo* memo, const std::vector<std::string>& lines);

    TPartialPtr<TMARCRec> record_;
    std::vector<ui::TMemo*> memos_;
};

}  // namespace halvex
