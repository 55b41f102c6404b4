#pragma once
// The search criteria of the circulation history windows (the transaction
// log, the audit trail): barcodes, receipt and reference numbers, a period,
// locations from a two-level tree of institutions and their locations, and
// the log's two filters. The frame validates and hands the values out; the
// host window builds and sends its own request.

#include <memory>
#include <string>
#include <vector>

#include "client/organisation/consortium_locations.h"
#include "client/organisation/institutions.h"
#include "client/protocol/circ/audit_trail.h"
#include "platform/ui/forms.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TListItem;
class TMaskEdit;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

// The institutions that own at least one location, first level, and their
// locations beneath, several selectable at once.
class TInstitutionLocationSelection : public ui::TFrame {
public:
    explicit TInstitutionLocationSelection(ui::TComponent* owner);
    ~TInstitutionLocationSelection() override;

    void Fill(const IInstitutionManagerPtr& institutions, const IConsortiumLocationManagerPtr& locations);
    // A new list of ILocation of the selected nodes in tree order: a selected
    // institution gives all its locations (its own selected ones not again).
    IListPtr GetSelectedLocations() const;
    int InstitutionCount() const;

    ui::TStringTree* LocationTree = nullptr;

private:
    // What an institution node holds: the institution and its locations.
    struct TNodeData {
        IInstitutionPtr Institution;
        IListPtr Locations;
    };
    void InitNode(ui::TVirtualNode* parent, ui::TVirtualNode* node, bool& hasChildren);
    std::string NodeText(ui::TVirtualNode* node) const;
    static const TNodeData* DataOf(const ui::TVirtualNode* node);

    IListPtr institutions_;
    IConsortiumLocationManagerPtr manager_;
};

// True for an institution without any location.
class TInstitutionIsEmpty : public IUnaryFunction {
public:
    explicit TInstitutionIsEmpty(IConsortiumLocationManagerPtr manager) : manager_(std::move(manager)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    IConsortiumLocationManagerPtr manager_;
};

class TCircSearchParametersFrame : public ui::TFrame {
public:
    explicit TCircSearchParametersFrame(ui::TComponent* owner);

    // The locations of the current connection; the electronic reference
    // shows only with general parameter 141 at 1.
    void Initialize();
    void LoadLocations();
    // Sets SearchParametersValid; a refusal shows its box.
    void Validate();
    void SearchBtnClick(ui::TObject* sender);
    void UseDateTimeCheckboxClick(ui::TObject* sender);

    std::string GetItemBarcode() const;
    std::string GetPatronBarcode() const;
    std::string GetReceiptNumber() const;
    std::string GetETRN() const;
    bool UseDates() const;
    bool FilterByLocation() const;
    bool ShowDenied() const;
    bool PatronInitiatedOnly() const;
    TDateTime GetBeginDate() const;
    TDateTime GetEndDate() const;
    bool UseBeginTime() const;
    bool UseEndTime() const;
    TDateTime GetBeginTime() const;
    TDateTime GetEndTime() const;
    // Trimmed and read as a number; -1 when empty or not a number.
    int GetTransactionRefNum() const;
    // The selected locations' numbers, for the request to take over.
    std::unique_ptr<TCircLocationList> GetLocationNumbers() const;
    // New entries of the selected locations with the location filter on;
    // empty otherwise.
    IListPtr GetSelectedLocations() const;

    void SetItemBarcode(const std::string& text);
    void SetPatronBarcode(const std::string& text);
    void SetReceiptNumber(const std::string& text);
    void SetBeginDate(TDateTime value);
    void SetEndDate(TDateTime value);
    void SetTransactionRefNum(int number);

    // The lines joined by the translated " AND ".
    std::string JoinSearchTerms(const std::vector<std::string>& lines) const;
    // The period and the locations into a history request, each with its
    // line for the criteria memo (both windows send and show them alike).
    void AddPeriodAndLocations(TXarCircHistoryRequest& request, std::vector<std::string>& criteria) const;

    // The Enter and digit rules of the host's edit fields: Enter runs search
    // (the key swallowed); the reference number takes digits and backspace.
    void EditFieldKeyPress(ui::TObject* sender, char32_t& key, const std::function<void()>& search);

    bool SearchParametersValid = false;

    ui::TLabel* UserInstructions = nullptr;
    ui::TLabel* ItemBarcodeLabel = nullptr;
    ui::TMaskEdit* ItemBarcodeEdit = nullptr;
    ui::TLabel* PatronBarcodeLabel = nullptr;
    ui::TMaskEdit* PatronBarcodeEdit = nullptr;
    ui::TLabel* ReceiptNumberLabel = nullptr;
    ui::TMaskEdit* ReceiptNumberEdit = nullptr;
    ui::TLabel* TransRefNumberLabel = nullptr;
    ui::TMaskEdit* TransactionRefNumEdit = nullptr;
    ui::TLabel* ETRNLabel = nullptr;
    ui::TMaskEdit* ETRNEdit = nullptr;
    ui::TButton* SearchBtn = nullptr;
    ui::TButton* CloseBtn = nullptr;
    ui::TGroupBox* FilterGroupBox = nullptr;
    ui::TCheckBox* UseDateTimeCheckbox = nullptr;
    ui::TLabel* FromDateLabel = nullptr;
    ui::TDateTimePicker* DateBegin = nullptr;
    ui::TDateTimePicker* TimeBegin = nullptr;
    ui::TLabel* ToDateLabel = nullptr;
    ui::TDateTimePicker* DateEnd = nullptr;
    ui::TDateTimePicker* TimeEnd = nullptr;
    ui::TCheckBox* LocationCheckBox = nullptr;
    TInstitutionLocationSelection* InstitutionLocationSelection = nullptr;
    ui::TCheckBox* DeniedCheckBox = nullptr;
    ui::TCheckBox* PatronInitiatedCheckBox = nullptr;

private:
    std::string Message(const char* name) const;
};

// The circulation module's texts the frame shows.
std::string CircHistoryModuleText(const char* key);

// How the history windows show a moment and a day.
std::string CircHistoryWhen(TDateTime value);
std::string CircHistoryDay(TDateTime value);
// A history list's cell text: the caption for column 0, else the sub-item.
std::string CircHistoryCellText(const ui::TListItem* item, int column);

}  // namespace halvex
