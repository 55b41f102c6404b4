#pragma once
// "SICI Check-In": serial issues checked in one after another by the code
// printed on each (a SICI typed or a SISAC barcode scanned; scanners type
// the code and Enter). The ISSN finds the title, a choice comes up only
// when several titles or holdings records answer, and the expected issue
// whose enumeration and chronology match the code is checked in and added
// to the history. When none matches, the clerk may open "Serials Check-In"
// on the holdings record.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "client/serials/serial_codes.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TListBox;
class TPanel;
class TScrollBar;
}  // namespace ui
class IOPACRecord;
class TMARCRec;
class TMARCTag;
class TMessageString;
class TMultiColumnListBox;
class TXarRecord;

// An expected issue's 863 against the code: the levels from $a on, then
// the chronology from $i (from the next code when there are no levels).
// Whole numbers compare as numbers, so "03" matches "3".
bool SICIIssueMatches(const TSerialCodeValues& code, const TMARCTag& field);

class TSICICheckinForm : public THalvexForm {
public:
    explicit TSICICheckinForm(ui::TComponent* owner);
    ~TSICICheckinForm() override;

    // The acquisitions action: one window at a time.
    static void RegisterWindow();

    void CheckInButtonClick();
    int HistoryCount() const;
    std::string HistoryLine(int row) const;

    ui::TLabel* CodeLabel;
    ui::TEdit* SICICodeEdit;
    ui::TButton* CheckInButton;
    ui::TButton* CloseButton;
    TMultiColumnListBox* HistoryList;
    TMessageString* NoHoldings;
    TMessageString* IssueNotFound;
    TMessageString* NoBibsFound;

protected:
    void HandleServerMessage(TXarPDU& pdu) override;

private:
    void BibSearchReceived(TAPISearch* search);
    void HoldingsChosen(TXarRecord& record);
    void ExpectedReceived(TAPISearch* search);
    void SendCheckIn(int32_t issueId);
    void OpenCheckInWindow();
    void EndChain();

    TSerialCodeValues code_;
    TAPISearchPtr bibSearch_{nullptr, &ReleaseSearch};
    TAPISearchPtr expected_{nullptr, &ReleaseSearch};
    TPartialPtr<TMARCRec> bibliographic_;
    TPartialPtr<TMARCRec> holdings_;
    std::string title_;
    std::string issueText_;
    bool pendingRefetch_ = false;
    uint32_t refetchPosition_ = 0;
};

// The title choice: a page of titles, four lines each through the list of
// titles view, paged by the scroll bar and Page Up/Down. A row's labels or
// the row itself (with Enter) choose it.
class TSICIMultipleBibsForm : public THalvexForm {
public:
    explicit TSICIMultipleBibsForm(ui::TComponent* owner);
    // The result-set position chosen, -1 for Cancel.
    static int Choose(TAPISearch& search);

    void ShowSearch(TAPISearch& search);
    // Page start plus row, when that record is there.
    void ChooseRow(int row);
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    int GetChosen() const { return chosen_; }
    std::string RowText(int row) const;
    void ScrollTo(int position);

    ui::TLabel* PromptLabel;
    ui::TPanel* ResultPanel;
    ui::TScrollBar* ResultScrollBar;
    ui::TButton* CancelButton;

protected:
    void HandleServerMessage(TXarPDU& pdu) override;

private:
    struct TRow {
        ui::TPanel* Panel = nullptr;
        std::vector<ui::TLabel*> Captions, Values;
    };
    void BuildRows();
    void FillPage();
    void PageKey(int step);

    TAPISearch* search_ = nullptr;
    std::vector<TRow> rows_;
    int chosen_ = -1;
};

// The holdings choice: the title in brief through the holdings view, and
// one line per holdings record with its location and copy number.
class TSICIMultipleHoldingsForm : public THalvexForm {
public:
    explicit TSICIMultipleHoldingsForm(ui::TComponent* owner);
    // The holdings position chosen (from 1), -1 for Cancel.
    static int Choose(TConnection* connection, IOPACRecord& record);

    void ShowRecord(IOPACRecord& record);
    void SelectButtonClick();

    ui::TLabel* PromptLabel;
    ui::TListBox* HoldingsBriefGrid;
    TMultiColumnListBox* HoldingsListBox;
    ui::TButton* SelectButton;
    ui::TButton* CancelButton;
    TMessageString* NoHoldingsData;

private:
    int chosen_ = -1;
};

}  // namespace halvex
