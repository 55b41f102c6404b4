#pragma once
// Payments with an Octopus stored-value card. A card terminal program on
// the workstation talks to the reader; the client and it exchange one XML
// file each way ("trans_jw_oc.xml" the request, "trans_oc_jw.xml" the
// answer) in a folder private to the user. Only some fee codes may be paid
// by card, each in one of the terminal's four groups.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

class TXarPatAccountRecord;

// What the terminal answered (and what was sent), as texts.
struct TOctopusAnswer {
    std::string DeviceId, TransactionDate, ReceiptNumber, CardNumber, CardBalance;
    std::string OverdueAmount = "0", RequestFeeAmount = "0", ReplacementCardAmount = "0", MiscFeeAmount = "0";
    std::string DeductedAmount;
    std::array<std::string, 8> Messages;
};

// What the card receipt prints.
struct TOctopusReceiptData {
    std::string ReceiptNumber, TransactionDate, LibraryCardNumber;
    int PatronId = -1;
    std::string OverdueAmount, RequestFeeAmount, ReplacementCardAmount, MiscFeeAmount;
    std::string DeductedAmount, CardBalance, DeviceId, CardNumber;
    std::array<std::string, 8> Messages;
};

class TOctopusPaymentUtils {
public:
    // 4, 6, 21 overdue; 13-17 request fees; 19 replacement card; 20 other.
    static bool IsOctopusCategory(int category);
    // Every category of the account is one of those (true for no entries).
    static bool CanPayAccountByOctopus(TXarPatAccountRecord* record);
    // Group totals of the balances, in cents.
    static int64_t GetOverdueFineAmount(TXarPatAccountRecord* record);
    static int64_t GetRequestFeeAmount(TXarPatAccountRecord* record);
    static int64_t GetReplacementCardAmount(TXarPatAccountRecord* record);
    static int64_t GetMiscFeeAmount(TXarPatAccountRecord* record);
    // Decimal cents with a point before the last two digits: "1250" gives
    // "12.50", "50" ".50", "5" ".05".
    static std::string CentsToAmountText(const std::string& cents);
    // A group total: two decimals with a point whatever the locale.
    static std::string GroupTotalText(int64_t cents);
    // The request line, CR LF ended; the barcode is XML-escaped.
    static std::string RequestText(const TOctopusAnswer& amounts, const std::string& patronBarcode, int patronId);
    // The answer's thirteen elements into the answer; false for a document
    // that does not parse (a half-written file). Nesting is not looked at.
    static bool ParseAnswer(const std::string& xml, TOctopusAnswer& answer);
    // The card receipt's body.
    static void BuildReceipt(std::vector<std::string>& lines, const TOctopusReceiptData& data);
    // The terminal's CARD_NO as a 64-bit number in decimal; false when it is
    // not one.
    static bool ConvertCardNumber(const std::string& text, int64_t& number);
};

// The file exchange with the terminal, polled by the dialog's timer.
class TOctopusExchange {
public:
    static constexpr const char* RequestFile = "trans_jw_oc.xml";
    static constexpr const char* AnswerFile = "trans_oc_jw.xml";
    static constexpr size_t MaxAnswerSize = 64 * 1024;

    // "CardTerminalFolder" of section "CIRC", else $XDG_RUNTIME_DIR/halvex/card
    // (/tmp/halvex-<uid>/card without it).
    static std::string ConfiguredFolder();
    // "CardTerminalTimeout" of section "CIRC" in seconds, 120 by default.
    static int ConfiguredTimeoutSeconds();

    explicit TOctopusExchange(std::string folder);
    // Checks (and makes) the folder, removes an old answer and writes the
    // request through a temporary file; false with the reason.
    bool Start(const std::string& requestText, std::string& reason);
    // True once a whole answer was read into `answer`.
    bool Poll(TOctopusAnswer& answer);
    // Removes the request the terminal has not taken yet.
    void RemoveRequest();
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace halvex
