#pragma once
// "EDIFACT Tracker": per vendor, what the server's EDI jobs did, one tab per
// tracker database. Every tab list searches the vendor's entries (use 5057,
// GRS-1, 30 at a time), fills its rows as they are first asked for, keeps
// its search across tab changes and makes a new one on Refresh. Deletes and
// transmit-method changes use the window's own connection.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
class TEDIFACTTrackerClaimPrintFrame;
class TEDIFACTTrackerPrintFrame;
class TEdifactTrackerRecord;
class TMessageString;
class TMsgDispForm;
class TXarESEdifactDeleteRequest;
class TXarRecord;
namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TMemo;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

inline constexpr int kEdifactTrackerFetchCount = 30;
inline constexpr int kEdifactTrackerUse = 5057;

// Inserts a one-off scheduler record for the job; reports go to a
// "Messages" window shown when it holds any (after beforeMessages, run once
// it was stored). True when it was stored.
bool RequestEdifactJob(TConnection* connection, const std::string& program, const std::string& arguments,
                       const std::function<void()>& beforeMessages = {});

// Sends a tracker delete and adds its diagnostics to messages: only a reply
// whose package is the request's counts. A transport failure, or a refusal
// without diagnostics, is said as "Transmission of delete request failed: ".
void SendEdifactDelete(TXarESEdifactDeleteRequest& request, TMsgDispForm& messages);

// What every tab's list shares.
class TEDIFACTTrackerList : public ui::TFrame {
public:
    ~TEDIFACTTrackerList() override;

    // Keeps the values, takes the vendor list, loads the list (again from
    // the kept search when there is one) and sets the buttons.
    void Load(ui::TMemo* memo, TConnection* connection, int32_t vendorId);
    // A new search.
    void Refresh();
    TAPISearch* GetSearch() const { return search_.get(); }

    // The entry of a row, fetched with its page when missing; nullptr when
    // the position holds none.
    TEdifactTrackerRecord* RecordAt(int row);
    // The records of the selected rows (rows without one left out).
    std::vector<TEdifactTrackerRecord*> SelectedRecords();
    int SelectedCount() const;
    std::string CellText(int row, int column);
    std::string VendorName(int32_t id);
    // A frame's text: the language table's under the frame, else the caption.
    std::string Message(const TMessageString* message) const;

    ui::TStringTree* Tree;
    ui::TButton* RefreshButton;
    ui::TButton* DeleteButton;
    TMessageString* NoRecords;

protected:
    TEDIFACTTrackerList(ui::TComponent* owner, const char* name, const char* database,
                        const std::vector<std::pair<const char*, int>>& columns);

    virtual std::string RecordText(TEdifactTrackerRecord& record, int column) = 0;
    // A row whose position holds no record (or a diagnostic, with its text).
    virtual std::string EmptyText(int column, const std::string* diagnostic);
    virtual std::string Description(TEdifactTrackerRecord& record);
    virtual void SetButtons() = 0;
    virtual void Delete() = 0;
    // The list's click: the first entry's description, then the buttons.
    virtual void ListClick();
    bool RequestJob(const char* program, const std::string& arguments);
    std::string DateText(double value) const;

    TConnection* connection_ = nullptr;
    int32_t vendorId_ = -1;
    ui::TMemo* memo_ = nullptr;
    ui::TPopupMenu* WhatsThisMenu;

private:
    void LoadList();
    int RowOf(const ui::TVirtualNode* node) const;

    std::string database_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    IListPtr vendors_;
    bool fetching_ = false;
};

class TEDIFACTTrackerInvoicesList : public TEDIFACTTrackerList {
public:
    explicit TEDIFACTTrackerInvoicesList(ui::TComponent* owner);

    ui::TButton* UpdateInvoiceButton;
    ui::TButton* PayInvoiceButton;
    ui::TButton* DownloadInvoicesButton;
    ui::TGroupBox* DeleteOptionsGroup;
    ui::TCheckBox* InvoiceCheckBox;
    ui::TCheckBox* FTPFileCheckBox;
    TMessageString* Successful;
    TMessageString* WithErrors;
    TMessageString* Failed;

    void UpdateInvoiceClick();
    void PayInvoiceClick();
    void DownloadInvoicesClick();
    void Delete() override;

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    std::string EmptyText(int column, const std::string* diagnostic) override;
    void SetButtons() override;
};

class TEDIFACTTrackerOrdersFrame : public TEDIFACTTrackerList {
public:
    explicit TEDIFACTTrackerOrdersFrame(ui::TComponent* owner);

    ui::TButton* UploadOrdersButton;
    ui::TButton* ChangeTransmitButton;
    ui::TButton* UpdateOrderButton;
    ui::TButton* UploadSelectedButton;
    TMessageString* ErrorSending;
    TMessageString* NeedsApproval;
    TMessageString* Approved;
    TMessageString* ConfirmDelete;
    TMessageString* TransmitNotUpdated;

    void UploadOrdersClick();
    void UploadSelectedClick();
    void UpdateOrderClick();
    void ChangeTransmitClick();
    void Delete() override;
    // "-v 12 -o 101 102 7" for the selected orders.
    std::string UploadSelectedArguments();

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    void SetButtons() override;
};

class TEDIFACTTrackerClaimsFrame : public TEDIFACTTrackerList {
public:
    explicit TEDIFACTTrackerClaimsFrame(ui::TComponent* owner);

    ui::TButton* UploadClaimsButton;
    ui::TButton* ChangeTransmitButton;
    TMessageString* ErrorSending;
    TMessageString* NotTransmitted;
    TMessageString* MissingRecord;
    TMessageString* ConfirmDelete;

    void UploadClaimsClick();
    void ChangeTransmitClick();
    void Delete() override;

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    std::string EmptyText(int column, const std::string* diagnostic) override;
    void SetButtons() override;
};

// The tabs whose actions are not here yet: their entries only.
class TEDIFACTTrackerEntriesFrame : public TEDIFACTTrackerList {
public:
    TEDIFACTTrackerEntriesFrame(ui::TComponent* owner, const char* name, const char* database, int kind);

    void Delete() override {}

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    void SetButtons() override {}

private:
    int kind_;
};

class TEDIFACTTrackerForm : public THalvexForm {
public:
    explicit TEDIFACTTrackerForm(ui::TComponent* owner);
    ~TEDIFACTTrackerForm() override;

    // The vendor's tracker, shown, its "Invoices" tab loaded.
    static TEDIFACTTrackerForm* Open(TConnection* connection, int32_t vendorId);

    void LoadActiveTab();
    void PageChange();
    TEDIFACTTrackerList* ActiveList() const;
    int32_t GetVendorId() const { return vendorId_; }

    ui::TPageControl* ErrorLogPageControl;
    ui::TTabSheet* InvoicesTab;
    ui::TTabSheet* OrdersTab;
    ui::TTabSheet* PrintOrdersTab;
    ui::TTabSheet* MARCOrdersTab;
    ui::TTabSheet* OrderResponsesTab;
    ui::TTabSheet* ClaimsTab;
    ui::TTabSheet* ClaimsPrintTab;
    TEDIFACTTrackerInvoicesList* InvoiceList;
    TEDIFACTTrackerOrdersFrame* OrdersFrame;
    TEDIFACTTrackerPrintFrame* PrintFrame;
    TEDIFACTTrackerEntriesFrame* MARCOrdersFrame;
    TEDIFACTTrackerEntriesFrame* OrderResponsesFrame;
    TEDIFACTTrackerClaimsFrame* ClaimsFrame;
    TEDIFACTTrackerClaimPrintFrame* ClaimPrintFrame;
    ui::TMemo* DiagnosticsMemo;
    ui::TButton* CloseButton;

private:
    int32_t vendorId_ = -1;
    std::string designCaption_;
    std::vector<TEDIFACTTrackerList*> lists_;
};

}  // namespace halvex
