#pragma once
// "EDIFACT Tracker": per vendor, what the server's EDI jobs did, one tab per
// tracker database. Every tab list searches the vendor's entries (use 5057,
// GRS-1, 30 at a time), fills its rows as they are first asked for, keeps
// its search across tab changes and makes a new one on Refresh. Deletes and
// transmit-method changes use the window's own connection.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/edifact/edifact_tracker_records.h"
#include "client/output/letters/claim_letters.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
class TEDIFACTTrackerClaimPrintFrame;
class TEDIFACTTrackerPrintFrame;
class TMessageString;
class TMsgDispForm;
class TTitlesSearchManager;
class TXarESEdifactDeleteRequest;
class TXarRecord;
namespace ui {
class TButton;
class TCheckBox;
class TControl;
class TGroupBox;
class TMenuItem;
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
// diagnostics, when given, receives each diagnostic's condition and text.
void SendEdifactDelete(TXarESEdifactDeleteRequest& request, TMsgDispForm& messages,
                       std::vector<std::pair<int, std::string>>* diagnostics = nullptr);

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
    // A delivered date text: yyyymmdd in the user's date format, else as it is.
    static std::string DeliveredDateText(const std::string& text);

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

// What the MARC order and order response lists share: the order and its
// invoices, receipts and bibliographic record behind an entry, a download.
class TEDIFACTTrackerResponseList : public TEDIFACTTrackerList {
public:
    ui::TButton* UpdateOrderButton;
    ui::TButton* InvoiceButton;
    ui::TButton* ReceiveButton;
    ui::TButton* DownloadButton;
    ui::TGroupBox* DeleteOptionsGroup;
    ui::TCheckBox* FTPFileCheckBox;
    ui::TMenuItem* BibliographicRecordItem;

    void InvoiceClick();
    void ReceiveClick();
    void DownloadClick();
    void BibliographicRecordClick();
    // The record of the first selected row; nullptr when none.
    TEdifactTrackerRecord* SelectedEntry();

protected:
    TEDIFACTTrackerResponseList(ui::TComponent* owner, const char* name, const char* database, const char* download);
    std::string EmptyText(int column, const std::string* diagnostic) override;
    virtual int32_t OrderIdOf(TEdifactTrackerRecord& record) const = 0;
    virtual int32_t LineOf(TEdifactTrackerRecord& record) const = 0;
    virtual int32_t BibIdOf(TEdifactTrackerRecord& record) const = 0;
    // Below the list: the buttons, then the delete options.
    void Arrange(const std::vector<ui::TControl*>& buttons);

    TMessageString* MissingRecord;

private:
    const char* download_;
    std::shared_ptr<TTitlesSearchManager> bibManager_;
};

// The getters both record classes share, and the columns they fill alike.
template <class Record>
class TEDIFACTTrackerResponseFrame : public TEDIFACTTrackerResponseList {
protected:
    using TEDIFACTTrackerResponseList::TEDIFACTTrackerResponseList;
    int32_t OrderIdOf(TEdifactTrackerRecord& r) const override { return static_cast<Record&>(r).GetOrderId(); }
    int32_t LineOf(TEdifactTrackerRecord& r) const override { return static_cast<Record&>(r).GetLineNumber(); }
    int32_t BibIdOf(TEdifactTrackerRecord& r) const override { return static_cast<Record&>(r).GetBibId(); }
    // "PO ID", "Line #", "Date", "Vendor" and "Filename"; the others empty.
    std::string SharedText(Record& entry, int column)
    {
        switch (column) {
        case 0: return entry.GetOrderNumber();
        case 1: return entry.GetLineNumber() == 0 ? "" : std::to_string(entry.GetLineNumber());
        case 3: return DateText(entry.GetDate());
        case 5: return VendorName(entry.GetVendorId());
        case 6: return entry.GetFileName();
        default: return "";
        }
    }
};

class TEDIFACTTrackerMARCOrdersFrame : public TEDIFACTTrackerResponseFrame<TEdifactMARCOrderRecord> {
public:
    explicit TEDIFACTTrackerMARCOrdersFrame(ui::TComponent* owner);

    ui::TCheckBox* OrderLineCheckBox;
    ui::TCheckBox* CancelOrderLineCheckBox;
    ui::TCheckBox* BibCheckBox;
    TMessageString* NeedsApproval;
    TMessageString* Approved;
    TMessageString* Ordered;
    TMessageString* CreatedWithErrors;
    TMessageString* CreationFailed;
    TMessageString* BibInErrorState;
    TMessageString* BibDeleted;

    void UpdateOrderClick();
    void Delete() override;

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    std::string Description(TEdifactTrackerRecord& record) override;
    void SetButtons() override;
};

class TEDITrackerOrderResponsesFrame : public TEDIFACTTrackerResponseFrame<TEdifactOrderResponseRecord> {
public:
    explicit TEDITrackerOrderResponsesFrame(ui::TComponent* owner);

    ui::TButton* CancelButton;
    TMessageString* Rejected;
    TMessageString* Canceled;
    TMessageString* ChangeRequested;
    TMessageString* Accepted;
    TMessageString* CreationFailed;

    void UpdateOrderClick();
    void CancelClick();
    void Delete() override;
    // The description box's lines for an entry.
    std::vector<std::string> DescriptionLines(TEdifactOrderResponseRecord& entry);

protected:
    std::string RecordText(TEdifactTrackerRecord& record, int column) override;
    std::string Description(TEdifactTrackerRecord& record) override;
    void SetButtons() override;
};

// While open it is one of the claim windows the claim letters report their
// count to; the claim print tab asks the user itself once printing is done.
class TEDIFACTTrackerForm : public THalvexForm, public IClaimLetterCountReceiver {
public:
    explicit TEDIFACTTrackerForm(ui::TComponent* owner);
    ~TEDIFACTTrackerForm() override;

    void SetLettersGenerated(int) override {}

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
    TEDIFACTTrackerMARCOrdersFrame* MARCOrdersFrame;
    TEDITrackerOrderResponsesFrame* OrderResponsesFrame;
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
