#pragma once
// "Holdings List": the holdings records of a holdings search (an ASN)
// with their control number and location. Records are fetched 15 at a time
// from the first row that needs one, before the rows are shown or moved to;
// View opens the chosen record in the holdings view, Check In opens serial
// check-in on it.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
class TButton;
class TLabel;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class ISearchManager;
class TEllipsisLabel;
class TMARCRec;

class THoldingsResultSetForm : public THalvexForm {
public:
    explicit THoldingsResultSetForm(ui::TComponent* owner);
    ~THoldingsResultSetForm() override;

    // Opens a new window over the manager; nullptr when it could not open.
    static THoldingsResultSetForm* ShowList(const std::shared_ptr<ISearchManager>& manager);

    // The records of a row (0-based), when its record is an OPAC record
    // with exactly one holdings; nullptr otherwise. Fetches nothing.
    TMARCRec* GetBibRecord(int row) const;
    TMARCRec* GetHoldingsRecord(int row) const;
    // Fetches 15 records from the row's position when the manager does not
    // hold that record yet.
    void EnsureRowFetched(int row);
    int GetSelectedRow() const;
    void UpdatePositionLabel();
    // The focus to the previous (-1) or next (1) row; with extend the old
    // row stays selected.
    void MoveFocus(int step, bool extend);
    void ViewActionExecute();
    void CheckInActionExecute();
    // The control number View opens: the 001 after the first "ovel".
    static std::string ControlNumberOf(const TMARCRec& holdings);

    ISearchManager* Manager() const { return manager_.get(); }

    TEllipsisLabel* TermLabel;
    ui::TLabel* PositionLabel;
    ui::TStringTree* RecordTree;
    ui::TActionList* Actions;
    ui::TAction* ViewAction;
    ui::TAction* CheckInAction;
    ui::TButton* ViewBtn;
    ui::TButton* CheckInBtn;

private:
    void UpdateActions();
    std::string CellText(int row, int column) const;

    std::shared_ptr<ISearchManager> manager_;
};

}  // namespace halvex
