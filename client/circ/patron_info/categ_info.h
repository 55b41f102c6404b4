#pragma once
// The category tabs of the patron information window's activity and
// account pages: a category number, its tab text and the commands (button
// tags) it offers, and the placing of those commands' buttons at the bottom
// right of a page. Also the comparison of the date-time texts the activity
// lists show.

#include <functional>
#include <string>
#include <vector>

namespace halvex {

class TConnection;

namespace ui {
class TButton;
class TWinControl;
}  // namespace ui

// Activity commands (button tags).
enum : int {
    acInfo = 0, acRenew = 1, acDispute = 2, acDelete = 3, acWaive = 4, acReinstate = 5, acNotes = 6,
    acExtractToFile = 7, acCheckIn = 8, acCancel = 9, acBill = 10, acInactive = 11, acActive = 12,
    acDamaged = 13, acLost = 14, acChangeDueDate = 15, acChangeRequestExpireDate = 16,
    acChangeRequestPkupLocation = 17,
};

// Account commands (button tags).
enum : int {
    adInfo = 0, adPayment = 1, adModify = 2, adAdd = 3, adWaive = 4, adDelete = 5, adDispute = 6, adNotes = 7,
    adReinstate = 8, adAdjust = 9, adDepositAccount = 10, adDamaged = 11, adLost = 12,
};

class TCategInfo {
public:
    TCategInfo(TConnection* connection, int category) : connection_(connection), category_(category) {}
    virtual ~TCategInfo() = default;

    int GetCategory() const { return category_; }
    TConnection* GetConnection() const { return connection_; }
    virtual std::string GetTabName() const = 0;
    // In button order, right to left from the page's right edge.
    virtual std::vector<int> GetCommands() const = 0;

    // The window's side of placing: the button of a command (nullptr when
    // the window has none), whether the user may use it, its caption.
    struct TButtonSource {
        std::function<ui::TButton*(int command)> GetCommandButton;
        std::function<bool(ui::TButton*)> IsPermitted;
        std::function<std::string(int command, ui::TButton*)> Caption;
        std::function<int(int value)> Scale;
    };
    // Hides the buttons placed before, then shows the category's permitted
    // buttons along the bottom of the page, right to left, 8 scaled pixels
    // apart, each with its command as Tag and the handler as its click.
    void PlaceCommandButtons(ui::TWinControl& page, std::vector<ui::TButton*>& placed, const TButtonSource& source,
                             const std::function<void(ui::TButton*)>& handler) const;

private:
    TConnection* connection_;
    int category_;
};

class TActivCategInfo : public TCategInfo {
public:
    using TCategInfo::TCategInfo;
    // The "CircObj" text of the category's key.
    std::string GetTabName() const override;
    std::vector<int> GetCommands() const override;
};

// A fee category of the account page: the fee code's name, and the
// commands the category offers ("Deposit Acct" on the Summary only while
// patron deposit accounts are enabled).
class TAcctCategInfo : public TCategInfo {
public:
    TAcctCategInfo(TConnection* connection, int category, bool depositAccounts = false)
        : TCategInfo(connection, category), depositAccounts_(depositAccounts) {}
    std::string GetTabName() const override;
    std::vector<int> GetCommands() const override;

private:
    bool depositAccounts_;
};

// A fee category of "Session Payment": as the account page's, but the
// Summary never offers "Deposit Acct" and a fee category only Info and
// Payment.
class TAcctSessionCategInfo : public TAcctCategInfo {
public:
    TAcctSessionCategInfo(TConnection* connection, int category) : TAcctCategInfo(connection, category, false) {}
    std::vector<int> GetCommands() const override;
};

class TDateSorter {
public:
    // -1, 0, 1; the locale's AM/PM words count as "AM"/"PM", and a text that
    // does not convert counts as 0.
    static int CompareDateTimeTexts(const std::string& first, const std::string& second);
};

}  // namespace halvex
