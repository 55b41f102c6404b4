/*
 * Composes the lines of a deposit or withdrawal receipt and sends them to the receipt printer.
 * Both public print methods go through the same two steps, first BuildLines() to fill the list and
 * then Print() to send it. Labels, closing texts and copies come from the printout layout if there
 * is one, and otherwise from the user's settings. The heading comes from the current location
 * first, whichever of the two is in use.
 */
#include "client/circ/accounts/deposit_account_receipt_formatter.h"

#include <charconv>

#include "client/circ/accounts/deposit_account_registry.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

using receipt_rules::AddTextLines;

// Label, a blank and the value; nothing for an empty label.
void AddLine(std::vector<std::string>& lines, const std::string& label, const std::string& value)
{
    // An empty label switches its line off, whereas an empty value still prints the label.
    if (!label.empty()) lines.push_back(label + " " + value);
}

}  // namespace

TDepositAccountReceiptFormatter::TDepositAccountReceiptFormatter(TConnection* connection, std::string patronId,
                                                                 std::string patronName)
    : connection_(connection), patronId_(std::move(patronId)), patronName_(std::move(patronName))
{
    // Without a manager, or if it returns no layout, config_ stays null, and that makes the other
    // methods fall back to the user's settings.
    if (ICircPrintoutConfigManagerPtr manager = TCircPrintoutConfigManagerFactory::GetManager(connection))
        config_ = manager->GetDepositAccountReceiptConfig();
}

// Takes the layout as given, without asking the manager; a null one means the user's settings.
TDepositAccountReceiptFormatter::TDepositAccountReceiptFormatter(TConnection* connection, std::string patronId,
                                                                 std::string patronName,
                                                                 ICircPrintoutConfigPtr config)
    : connection_(connection), patronId_(std::move(patronId)), patronName_(std::move(patronName)),
      config_(std::move(config))
{
}

std::string TDepositAccountReceiptFormatter::PaymentMethodText(int code)
{
    // The position in the table is the payment code, so the order must not change: code 1 is cash
    // and 2 is a check. Codes outside 0 to 4 give an empty text.
    static const char* const keys[] = {"PaymentMethodOther", "PaymentMethodCash", "PaymentMethodCheck",
                                       "PaymentMethodDebit", "PaymentMethodCredit"};
    return code >= 0 && code <= 4 ? GetNewMessage(keys[code]) : std::string();
}

int TDepositAccountReceiptFormatter::GetCopies() const
{
    if (config_) {
        const std::string text = config_->GetCopiesLabel();
        int copies = 1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
        // The layout holds the copies as text, and the whole text must be a number: "3" gives 3,
        // while "3x" or an empty text gives 1. The user's setting isn't consulted then.
        return error == std::errc() && end == text.data() + text.size() ? copies : 1;
    }
    return TDepositAccountReceiptRegistryInterface().GetCopiesToPrint();
}

// Starts from an empty list, so a formatter can be used again. Amounts are in cents; a balance of
// -1 and a reference of "-1" mean "not known" and drop their lines.
void TDepositAccountReceiptFormatter::BuildLines(bool deposit, int paymentMethod, int amount, TDateTime date,
                                                 int newBalance, const std::string& refNum,
                                                 const std::string& reason)
{
    lines_.clear();
    const TDepositAccountReceiptRegistryInterface settings;
    const ICircPrintoutConfig* config = config_.get();
    // Picks one label from either source: the getter is called on the layout if there is one, else
    // the name is looked up in the settings.
    const auto label = [&](const char* name, std::string (ICircPrintoutConfig::*getter)() const) {
        return config ? (config->*getter)() : settings.GetString(name);
    };
    // Heading: the location's receipt heading, else the user's text.
    std::string heading;
    // The heading stays empty if any link is missing: the connection, its circulation parameters
    // or the location they name. The starting text then takes its place, even when a layout is in
    // use.
    if (connection_) {
        const TLocationList locations(*connection_, -1);
        if (TCirculationParameters* circulation = connection_->GetCirculationParameterSet())
            if (const TLocationItem* location = locations.FindLocation(circulation->GetLocation()))
                heading = location->SlipHeading;
    }
    if (heading.empty()) heading = settings.GetString("StartingText");
    AddTextLines(lines_, heading);
    if (config) AddTextLines(lines_, config->GetHeadingText());

    // The name label governs the barcode line as well: with it empty, neither line is printed, so
    // the receipt doesn't identify the patron.
    const std::string nameLabel = label("PatronName", &ICircPrintoutConfig::GetPatronNameLabel);
    if (!nameLabel.empty()) {
        lines_.push_back(nameLabel + " " + patronName_);
        lines_.push_back(label("PatronBarcode", &ICircPrintoutConfig::GetPatronIdLabel) + " " + patronId_);
    }
    // The layout's getters are named for other receipts' fields: the transaction type uses the
    // fine code label here, and the withdrawal reason further down uses the notes label.
    AddLine(lines_, label("TransactionType", &ICircPrintoutConfig::GetFineCodeLabel),
            GetNewMessage(deposit ? "DepositAccountTransactionDeposit" : "DepositAccountTransactionWithdrawal"));
    const bool withTime = config ? config->GetIncludePaymentTime() : settings.GetTransactionTime();
    AddLine(lines_, label("TransactionDate", &ICircPrintoutConfig::GetPaymentDateLabel),
            TStringWizard::FormatDateTimeUTF8(withTime ? "ddddd tt" : "ddddd", date));
    if (deposit)
        AddLine(lines_, label("PaymentMethod", &ICircPrintoutConfig::GetPaymentTypeLabel),
                PaymentMethodText(paymentMethod));
    AddLine(lines_, label("TransactionAmount", &ICircPrintoutConfig::GetAmountPaidLabel), FormatCents(amount));
    if (newBalance != -1)
        AddLine(lines_, label("NewBalance", &ICircPrintoutConfig::GetNewBalanceLabel), FormatCents(newBalance));
    if (refNum != "-1")
        AddLine(lines_, label("TransactionReferenceNumber", &ICircPrintoutConfig::GetTransactionRefNumLabel), refNum);
    if (!deposit && !reason.empty())
        AddLine(lines_, label("WithdrawalReason", &ICircPrintoutConfig::GetNotesLabel), reason);
    // A layout brings two texts for the foot, printed closing text first; the settings have only
    // the one.
    if (config) {
        AddTextLines(lines_, config->GetClosingText());
        AddTextLines(lines_, config->GetEndingText());
    } else {
        AddTextLines(lines_, settings.GetString("EndingText"));
    }
}

void TDepositAccountReceiptFormatter::Print()
{
    // With no printer the receipt is dropped silently, but the lines are already built and
    // GetLines() still returns them.
    if (!GetReceiptPrinter()->HasPrinters()) return;
    ApplyReceiptPrinterSettings();
    PrintReceiptLines(lines_, GetCopies());
}

void TDepositAccountReceiptFormatter::PrintDepositReceipt(int paymentMethod, int amount, TDateTime transactionDate,
                                                          int newBalance, const std::string& transactionRefNum)
{
    BuildLines(true, paymentMethod, amount, transactionDate, newBalance, transactionRefNum, "");
    Print();
}

void TDepositAccountReceiptFormatter::PrintWithdrawalReceipt(int amount, int newBalance,
                                                             const std::string& transactionRefNum,
                                                             const std::string& reason, TDateTime transactionDate)
{
    // The -1 is only a filler, since BuildLines() uses the payment method for deposits alone.
    BuildLines(false, -1, amount, transactionDate, newBalance, transactionRefNum, reason);
    Print();
}

}  // namespace halvex
