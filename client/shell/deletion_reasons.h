#pragma once
// Reasons for deleting: in the customer database mode (general parameter
// 156 set), deleting a purchase order, an invoice, a claim, a bibliographic
// record, an item or a payment needs a reason from a list the server keeps
// (general parameters 150 to 155). A deleting window calls
//
//     std::string reason;
//     if (!TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason)) return;  // refused
//     // send reason (empty outside the mode) with the delete request
//
// which asks with "Deletion Reason" only in that mode.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/object.h"

namespace halvex {

class IParameterSource;
class TMessageString;
class TOvelComboBox;
namespace ui {
class TButton;
class TLabel;
class TStrings;
}  // namespace ui

// The kinds of object that ask for a reason.
enum TDeletionKind : int {
    dkPurchaseOrder = 0,
    dkInvoice = 1,
    dkClaim = 2,
    dkBibRecord = 3,
    dkItem = 4,
    dkPayment = 5,
};

class TDeleteReason : public TObject {
public:
    TDeleteReason(std::string code, std::string description)
        : Code(std::move(code)), Description(std::move(description)) {}
    std::string Code;
    std::string Description;
};

class IDeleteReasons {
public:
    virtual ~IDeleteReasons() = default;
    // One row per reason in parameter order: code, " - ", description; the
    // reason as the row's object (owned by the list, alive while it is).
    virtual void FillStrings(ui::TStrings& strings) = 0;
};

// The reasons of one general parameter: cell 0 the code, cell 1 the
// description; a row without both as values is skipped.
class TDeleteReasons : public IDeleteReasons {
public:
    TDeleteReasons(IParameterSource* connection, int parameterNumber);
    void FillStrings(ui::TStrings& strings) override;
    int GetCount() const { return static_cast<int>(reasons_.size()); }
    const TDeleteReason& GetReason(int index) const { return *reasons_.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<TDeleteReason>> reasons_;
};

class TPODeleteReasons : public TDeleteReasons {
public:
    explicit TPODeleteReasons(IParameterSource* connection) : TDeleteReasons(connection, 150) {}
};
class TInvoiceDeleteReasons : public TDeleteReasons {
public:
    explicit TInvoiceDeleteReasons(IParameterSource* connection) : TDeleteReasons(connection, 151) {}
};
class TClaimDeleteReasons : public TDeleteReasons {
public:
    explicit TClaimDeleteReasons(IParameterSource* connection) : TDeleteReasons(connection, 152) {}
};
class TBibDeleteReasons : public TDeleteReasons {
public:
    explicit TBibDeleteReasons(IParameterSource* connection) : TDeleteReasons(connection, 153) {}
};
class TItemDeleteReasons : public TDeleteReasons {
public:
    explicit TItemDeleteReasons(IParameterSource* connection) : TDeleteReasons(connection, 154) {}
};
class TPaymentDeleteReasons : public TDeleteReasons {
public:
    explicit TPaymentDeleteReasons(IParameterSource* connection) : TDeleteReasons(connection, 155) {}
};

// The reasons of a kind; nullptr for a kind outside 0 to 5.
std::shared_ptr<TDeleteReasons> CreateDeleteReasons(int kind, IParameterSource* connection);

class TDeletionReasonForm : public THalvexForm {
public:
    explicit TDeletionReasonForm(ui::TComponent* owner);

    // Fills the box with the kind's reasons for the window's connection and
    // selects the first; the box and Save are enabled only with rows.
    void SetDeletionKind(int kind);
    // "<code>: <description>" once saved; empty before.
    const std::string& GetReason() const { return reason_; }

    void FormCreate();
    void SaveButtonClick();

    ui::TLabel* SelectDeletionReasonLabel;
    TOvelComboBox* DeleteReasonCombo;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;
    TMessageString* SelectReason;

private:
    std::shared_ptr<TDeleteReasons> reasons_;
    std::string reason_;
};

class TDeletionReasonHandler {
public:
    // True with reason empty outside the customer database mode. In it, asks
    // with "Deletion Reason": true with the chosen reason, or false after
    // "Transaction Canceled" when the user cancels.
    static bool AskDeletionReason(int kind, std::string& reason);
};

}  // namespace halvex
