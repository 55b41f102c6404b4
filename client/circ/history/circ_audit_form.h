#pragma once
// "Audit Trail": what happened to a patron's fines and fees (assessments,
// payments, disputes, reinstatements, waivers, deletions, changes) by item
// or patron barcode, receipt, reference numbers, period and location, with
// amounts and payment methods, the labelled details and notes of the
// selected entry, the patron or item behind it, and the list printed, saved,
// e-mailed or written as CSV in the order it is shown.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/audit_trail.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TAction;
class TListItem;
class TListView;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
}  // namespace ui
class TCircSearchParametersFrame;
class TExportCircAuditData;

// The window's type text: the audit type, " - ", the fine code's name and
// " *" for an entry with a reason or a note.
std::string AuditTypeText(const TXarAuditData& entry);
// What "Display Note" shows: the note, else the reason's text, else the
// lost/damaged note.
std::string AuditDisplayNote(const TXarAuditData& entry, TConnection* connection);
bool AuditHasNote(const TXarAuditData& entry);

class TCircAuditForm : public THalvexForm {
public:
    explicit TCircAuditForm(ui::TComponent* owner);
    ~TCircAuditForm() override;

    // Made, bound, shown with its fields filled (the reference when not -1)
    // and, with runNow, searched at once.
    static TCircAuditForm* ShowAuditTrail(const std::string& itemBarcode, const std::string& patronBarcode,
                                          TConnection* connection, bool runNow, const std::string& receipt = "",
                                          int transRefNum = -1);

    bool CanOutput() override { return true; }
    void DoOutput(int command) override;

    void FormShow();
    void SearchParametersFrameSearchBtnClick(ui::TObject* sender);
    void AuditPopupMenuPopup(ui::TObject* sender);
    void AuditListSelectItem(ui::TListItem* item, bool selected);
    void AuditListColumnClick(int column);
    int AuditListCompare(const ui::TListItem* a, const ui::TListItem* b) const;
    void DisplayNoteActionUpdate(ui::TObject* sender);
    void DisplayNoteActionExecute(ui::TObject* sender);
    void PatronRecordMenuItemClick(ui::TObject* sender);
    void PatronActivityMenuItemClick(ui::TObject* sender);
    void PatronAccountMenuItemClick(ui::TObject* sender);
    void ItemRecordMenuItemClick(ui::TObject* sender);
    void PrintMenuItemClick(ui::TObject* sender);
    void SaveMenuItemClick(ui::TObject* sender);
    void EmailMenuItemClick(ui::TObject* sender);
    void SaveAsCSVActionExecute(ui::TObject* sender);

    const std::vector<std::unique_ptr<TXarAuditData>>& GetEntries() const { return entries_; }
    TXarAuditData* EntryOf(const ui::TListItem* item) const;
    std::shared_ptr<TExportCircAuditData> MakeDataSet() const;
    // The rows of a reply's entries, the first selected (the search's last step).
    void FillList(const TXarAuditResponse& response);
    // The details rows of an entry: label and value.
    std::vector<std::pair<std::string, std::string>> DetailRows(const TXarAuditData& entry) const;

    ui::TPageControl* AuditPageControl = nullptr;
    ui::TTabSheet* SearchCriteriaTabSheet = nullptr;
    ui::TTabSheet* ResultsTabSheet = nullptr;
    TCircSearchParametersFrame* SearchParametersFrame = nullptr;
    ui::TMemo* SearchCriteria = nullptr;
    ui::TListView* AuditList = nullptr;
    ui::TListView* AuditDetailsView = nullptr;
    ui::TPopupMenu* AuditMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* NoteMenuSeparator = nullptr;
    ui::TMenuItem* DisplayNoteMenuItem = nullptr;
    ui::TMenuItem* PatronMenuSeparator = nullptr;
    ui::TMenuItem* PatronRecordMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;
    ui::TMenuItem* PatronAccountMenuItem = nullptr;
    ui::TMenuItem* ItemMenuSeparator = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* PSEMenuSeparator = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;
    ui::TMenuItem* SaveAsCSVMenuItem = nullptr;
    ui::TAction* DisplayNoteAction = nullptr;
    ui::TAction* SaveAsCSVAction = nullptr;

private:
    void RunSearch();
    void HandleReply(TXarMessage* reply);
    TXarAuditData* Selected() const;
    std::string Message(const char* name) const;

    std::vector<std::unique_ptr<TXarAuditData>> entries_;
    std::vector<std::string> criteria_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    bool runNow_ = false;
};

}  // namespace halvex
