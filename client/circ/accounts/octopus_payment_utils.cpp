/*
 * Splits a patron's account into the four amounts a card terminal charges, and trades a request
 * file and an answer file with that terminal through a folder. The helpers in TOctopusPaymentUtils
 * total the balances, build the request XML, parse the answer and lay out the receipt, while
 * TOctopusExchange does the file work in its folder. Start comes first, then Poll is repeated
 * until it returns true, and RemoveRequest withdraws the request file. Start deletes any earlier
 * answer, so a later Poll does not take an old result for the new one.
 */
#include "client/circ/accounts/octopus_payment_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "client/circ/desk/fca_utils.h"
#include "client/circ/patron_info/circ_pat_info_texts.h"
#include "client/protocol/circ/patron_account_record.h"
#include "utilities/int_unit.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

// Together these four groups hold exactly the codes that IsOctopusCategory accepts, with no code
// in two groups. A code added there but not here would let an account through while its balance is
// missing from all four amounts.
constexpr int kOctopusOverdue[] = {4, 6, 21};
constexpr int kOctopusRequest[] = {13, 14, 15, 16, 17};
constexpr int kOctopusReplacementCard[] = {19};
constexpr int kOctopusMisc[] = {20};

// The array length is deduced as N, so groups of any size work without a separate count. A null
// record totals 0; balances of 150 in category 4 and 50 in category 21 give an overdue sum of 200.
template <size_t N>
int64_t OctopusGroupSum(TXarPatAccountRecord* record, const int (&codes)[N])
{
    int64_t total = 0;
    if (!record) return 0;
    for (int code : codes)
        for (TXarPatAccountItem* item : record->GetItemsOfCategory(code)) total += item->GetBalanceCents();
    return total;
}

// Works character by character on the input, so the ampersands it writes are not escaped a second
// time.
std::string OctopusXmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Walks siblings in the loop and children by recursion, so a known element is found at any depth.
// If a name occurs twice, the later one in document order wins. MSG_1 to MSG_8 go to Messages[0]
// to Messages[7].
void CollectAnswer(xmlNode* node, TOctopusAnswer& answer)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(node->name);
        std::string* field = nullptr;
        if (name == "DEVICE_ID") field = &answer.DeviceId;
        else if (name == "TRAN_DATE") field = &answer.TransactionDate;
        else if (name == "REC_NO") field = &answer.ReceiptNumber;
        else if (name == "CARD_NO") field = &answer.CardNumber;
        else if (name == "CARD_BAL") field = &answer.CardBalance;
        else if (name.size() == 5 && name.rfind("MSG_", 0) == 0 && name[4] >= '1' && name[4] <= '8')
            field = &answer.Messages[static_cast<size_t>(name[4] - '1')];
        if (field) {
            // The first text or CDATA child supplies the value. An element without one leaves the
            // field as it was.
            for (xmlNode* child = node->children; child; child = child->next)
                if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
                    *field = child->content ? reinterpret_cast<const char*>(child->content) : "";
                    break;
                }
        }
        CollectAnswer(node->children, answer);
    }
}

std::string OctopusLabel(const char* name, const char* fallback) { return patinfo_texts::NewOrDefault(name, fallback); }

// Empty text counts as 0, and text that does not parse is printed unchanged, so one odd amount
// does not stop the receipt.
std::string OctopusMoney(const std::string& text)
{
    try {
        return FormatCurrencyAmount(TDecimalAmount::Parse(text.empty() ? "0" : text));
    } catch (const std::exception&) {
        return text;
    }
}

std::string OctopusAmountLine(const char* name, const char* fallback, const std::string& amount)
{
    return PadString(OctopusLabel(name, fallback), ' ', 20, true) + "\t" + PadString(OctopusMoney(amount), ' ', 10, false);
}

}  // namespace

// Must accept the same codes as the four group arrays above.
bool TOctopusPaymentUtils::IsOctopusCategory(int category)
{
    return category == 4 || category == 6 || (category >= 13 && category <= 17) || category == 19 || category == 20 ||
           category == 21;
}

// A single category outside the list refuses the whole account, since the terminal request has no
// amount to put it in. A record with no categories returns true, a null one false.
bool TOctopusPaymentUtils::CanPayAccountByOctopus(TXarPatAccountRecord* record)
{
    if (!record) return false;
    for (int i = 0; i < record->GetCategoryCount(); ++i)
        if (!IsOctopusCategory(record->GetCategory(i))) return false;
    return true;
}

int64_t TOctopusPaymentUtils::GetOverdueFineAmount(TXarPatAccountRecord* record) { return OctopusGroupSum(record, kOctopusOverdue); }
int64_t TOctopusPaymentUtils::GetRequestFeeAmount(TXarPatAccountRecord* record) { return OctopusGroupSum(record, kOctopusRequest); }
int64_t TOctopusPaymentUtils::GetReplacementCardAmount(TXarPatAccountRecord* record)
{
    return OctopusGroupSum(record, kOctopusReplacementCard);
}
int64_t TOctopusPaymentUtils::GetMiscFeeAmount(TXarPatAccountRecord* record) { return OctopusGroupSum(record, kOctopusMisc); }

// Moves the decimal point in the text without converting to a number: 1234 becomes 12.34 and -1234
// becomes -12.34. The sign is set aside first so that it does not count as a digit. Nothing checks
// that the rest are digits.
std::string TOctopusPaymentUtils::CentsToAmountText(const std::string& cents)
{
    std::string digits = cents;
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    while (digits.size() < 2) digits.insert(0, "0");
    std::string whole = digits.substr(0, digits.size() - 2);
    return (negative ? "-" : "") + whole + "." + digits.substr(digits.size() - 2);
}

// Negating as unsigned keeps the lowest int64_t value from overflowing. For -1205 the parts are 12
// and 5; the 5 is padded to 05, giving -12.05.
std::string TOctopusPaymentUtils::GroupTotalText(int64_t cents)
{
    const bool negative = cents < 0;
    const uint64_t value = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string fraction = std::to_string(value % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(value / 100) + "." + fraction;
}

// The amounts go in as they are, so they must already be plain amount text such as 12.05; the
// barcode alone is escaped.
std::string TOctopusPaymentUtils::RequestText(const TOctopusAnswer& amounts, const std::string& patronBarcode,
                                              int patronId)
{
    return "<TRANSACTION><OF_AMT>" + amounts.OverdueAmount + "</OF_AMT><RF_AMT>" + amounts.RequestFeeAmount +
           "</RF_AMT><RC_AMT>" + amounts.ReplacementCardAmount + "</RC_AMT><MC_AMT>" + amounts.MiscFeeAmount +
           "</MC_AMT><LIB_CARD_NO>" + OctopusXmlEscaped(patronBarcode) + "</LIB_CARD_NO><PATRON_ID>" +
           std::to_string(patronId) + "</PATRON_ID></TRANSACTION>\r\n";
}

// True means that the XML was well formed, not that it held any expected field. On false the
// caller's answer is unchanged.
bool TOctopusPaymentUtils::ParseAnswer(const std::string& xml, TOctopusAnswer& answer)
{
    if (xml.empty() || xml.size() > TOctopusExchange::MaxAnswerSize) return false;
    // No network, no DTD, no entities: the file is the terminal's, not ours.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    // Starts as a copy, so fields the XML does not mention, such as the amounts sent, keep their
    // values.
    TOctopusAnswer read = answer;
    CollectAnswer(xmlDocGetRootElement(doc), read);
    xmlFreeDoc(doc);
    answer = std::move(read);
    return true;
}

// The whole text must be one number: 12a fails, and so do a leading space or plus sign and a value
// beyond 64 bits. On failure number may already have been changed, to 12 in the first case, so use
// it only after true.
bool TOctopusPaymentUtils::ConvertCardNumber(const std::string& text, int64_t& number)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, error] = std::from_chars(begin, end, number);
    return error == std::errc() && ptr == end && !text.empty();
}

// Appends to lines without clearing them. The date is the text before the first space and the time
// the text after the last one; with no space, both lines show the whole text.
void TOctopusPaymentUtils::BuildReceipt(std::vector<std::string>& lines, const TOctopusReceiptData& data)
{
    const std::string& date = data.TransactionDate;
    const size_t first = date.find(' ');
    const size_t last = date.rfind(' ');
    const std::string card = data.LibraryCardNumber;
    lines.push_back(OctopusLabel("OctopusReceiptNumLabel", "Receipt No.:") + " " + data.ReceiptNumber);
    lines.push_back("");
    lines.push_back(OctopusLabel("OctopusReceiptDateLabel", "Date:") + " " + date.substr(0, first));
    lines.push_back(OctopusLabel("OctopusReceiptTimeLabel", "Time:") + " " +
                    (last == std::string::npos ? date : date.substr(last + 1)));
    lines.push_back("");
    lines.push_back(OctopusLabel("OctopusReceiptPatronIdLabel", "Patron ID:") + " " + std::to_string(data.PatronId));
    lines.push_back("");
    // Replaces the last four characters, so ABCD1234 prints as ABCD****. A number of four
    // characters or fewer prints as the asterisks alone.
    lines.push_back(OctopusLabel("OctopusReceiptBarcodeLabel", "Library Card No.:") + " " +
                    (card.size() > 4 ? card.substr(0, card.size() - 4) : std::string()) + "****");
    lines.push_back("");
    lines.push_back(OctopusLabel("OctopusReceiptPaymentCodeLabel", "Payment Code"));
    lines.push_back(OctopusAmountLine("OctopusReceiptOverdueLabel", "Overdue Fine:", data.OverdueAmount));
    lines.push_back(OctopusAmountLine("OctopusReceiptRequestLabel", "Reservation Fee:", data.RequestFeeAmount));
    lines.push_back(OctopusAmountLine("OctopusReceiptReplacementLabel", "Repl. Card Fee:", data.ReplacementCardAmount));
    lines.push_back(OctopusAmountLine("OctopusReceiptMiscLabel", "Misc. Fee:", data.MiscFeeAmount));
    lines.push_back("");
    lines.push_back(OctopusAmountLine("OctopusReceiptDeductedLabel", "Amount Deducted:", data.DeductedAmount));
    lines.push_back(OctopusAmountLine("OctopusReceiptBalanceLabel", "Remaining Amount:", data.CardBalance));
    lines.push_back("");
    lines.push_back(OctopusLabel("OctopusReceiptDeviceLabel", "Device No.:") + " " + data.DeviceId);
    lines.push_back(data.Messages[0]);
    // The second message is a layout command and is not printed itself. The first one is printed
    // even when empty, while those from the third on are skipped if empty.
    if (data.Messages[1] == "PRINT_BLANKLINE@") lines.push_back("\r\n");
    for (size_t i = 2; i < data.Messages.size(); ++i)
        if (!data.Messages[i].empty()) lines.push_back(data.Messages[i]);
    lines.push_back("");
}

std::string TOctopusExchange::ConfiguredFolder()
{
    const std::string stored = TCIRCRegistryInterface().GetCardTerminalFolder();
    if (!stored.empty()) return stored;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path is taken, because a relative one would depend on the working
    // directory.
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/halvex/card";
    // The effective user id in the name gives each user a separate folder.
    return "/tmp/halvex-" + std::to_string(geteuid()) + "/card";
}

// Zero or a negative setting means the default of 120 seconds.
int TOctopusExchange::ConfiguredTimeoutSeconds()
{
    const int seconds = TCIRCRegistryInterface().GetCardTerminalTimeout();
    return seconds > 0 ? seconds : 120;
}

TOctopusExchange::TOctopusExchange(std::string folder) : folder_(std::move(folder)) {}

// Puts a new request in place. On false, reason keeps any text already in it, or gets a general
// one if it is empty.
bool TOctopusExchange::Start(const std::string& requestText, std::string& reason)
{
    // The file calls below work relative to this descriptor, so they stay in the checked folder
    // even if its path is renamed meanwhile.
    const int fd = TFCAUtils::OpenCheckedFolder(folder_, &reason);
    if (fd < 0) return false;
    // Removed before the new request appears, or Poll could return the previous transaction's
    // answer.
    unlinkat(fd, AnswerFile, 0);
    // Written whole under a temporary name, then renamed: the terminal never
    // sees half a request, and a planted link is replaced, not followed.
    const std::string temporary = std::string(RequestFile) + ".tmp";
    // A temporary file left by an interrupted run would make O_EXCL fail.
    unlinkat(fd, temporary.c_str(), 0);
    const int out = openat(fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    if (ok) {
        // A short write counts as failure, since the file would hold half a request.
        ok = write(out, requestText.data(), requestText.size()) == static_cast<ssize_t>(requestText.size());
        // close stands first so that it runs even after a failed write; its own error also fails
        // the request.
        ok = close(out) == 0 && ok;
    }
    struct stat info {};
    // Anything but a regular file under the final name, a symbolic link included, stops the
    // exchange. A missing file makes fstatat fail and passes.
    if (ok && fstatat(fd, RequestFile, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode)) {
        reason = "the request file is not a regular file";
        ok = false;
    }
    if (ok) ok = renameat(fd, temporary.c_str(), fd, RequestFile) == 0;
    if (!ok) {
        if (reason.empty()) reason = "the request file cannot be written";
        unlinkat(fd, temporary.c_str(), 0);
    }
    close(fd);
    return ok;
}

// False covers an unopenable folder, a missing answer and one that does not parse, so the caller
// can simply try again but cannot tell these apart.
bool TOctopusExchange::Poll(TOctopusAnswer& answer)
{
    const int fd = TFCAUtils::OpenCheckedFolder(folder_, nullptr);
    if (fd < 0) return false;
    // O_NONBLOCK keeps the open from waiting if the name is a FIFO; the regular file test below
    // then leaves the text empty, which ParseAnswer refuses.
    const int in = openat(fd, AnswerFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    close(fd);
    if (in < 0) return false;
    struct stat info {};
    std::string text;
    if (fstat(in, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= MaxAnswerSize) {
        char buffer[4096];
        ssize_t got;
        // The file can grow after fstat, so the size is watched here too. The loop may overshoot
        // by one buffer, and ParseAnswer then rejects the text as too long.
        while ((got = read(in, buffer, sizeof buffer)) > 0 && text.size() <= MaxAnswerSize)
            text.append(buffer, static_cast<size_t>(got));
    }
    close(in);
    // A file still being written does not parse yet: read again next round.
    return TOctopusPaymentUtils::ParseAnswer(text, answer);
}

// Leaves the answer file alone, and a request that is already gone is no error.
void TOctopusExchange::RemoveRequest()
{
    const int fd = TFCAUtils::OpenCheckedFolder(folder_, nullptr);
    if (fd < 0) return;
    unlinkat(fd, RequestFile, 0);
    close(fd);
}

}  // namespace halvex
