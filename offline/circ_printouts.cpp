/*
 * Builds the ready-made printouts, namely the transaction log, the receipts and the summary, and
 * counts a transaction file's lines by type. The builders only assemble parts; drawing starts when
 * the caller runs Print on the result. The log and the count read the file through the same line
 * reader, and both treat ";" as the field separator. The summary does not read the file itself: it
 * shows counts handed to it in the form CountTransactions returns, indexed by transaction type.
 */
#include "offline/circ_printouts.h"

#include <fstream>

#include "offline/transaction_texts.h"

namespace halvex::tarvik {

namespace {

// Edits a copy of the line's font and sets it back, so the printout's default font and the lines
// added later stay as they are. The returned line is owned by the printout.
TPrintLine& TitleLine(TCircPrint& printout, const std::string& text) {
    TPrintLine& line = printout.AddLine(text);
    ui::TFont font = line.GetFont();
    font.Size = 12;
    font.Style.Bold = true;
    font.Style.Underline = true;
    line.SetFont(font);
    line.SetAlignment(ui::TAlignment::taCenter);
    return line;
}

void FooterLine(TCircPrint& printout, const std::string& text) {
    TPrintLine& line = printout.AddLine(text);
    ui::TFont font = line.GetFont();
    font.Style.Bold = true;
    line.SetFont(font);
    line.SetAlignment(ui::TAlignment::taCenter);
}

void DateTimeLine(TCircPrint& printout, const std::string& when) {
    TPrintLine& line = printout.AddLine("Date/Time: " + when);
    ui::TFont font = line.GetFont();
    font.Style.Italic = true;
    line.SetFont(font);
}

// The whole number before the first ";"; -1 when it is none.
int TypeOfLine(const std::string& line) {
    // Without a ";" find gives npos, and substr then takes the whole line.
    const std::string text = line.substr(0, line.find(';'));
    size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Refuses an empty text, a lone sign and more than nine digits. Nine digits reach 999999999 at
    // most, so the sum below stays within a 32-bit int. "2;alice" gives 2, "+3" gives 3 and "2x"
    // gives -1.
    if (i == text.size() || text.size() - i > 9) return -1;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// In these formats "ddddd" is the short date and "nn" the minutes, as "mm" would mean the month.
std::string NowText(TDateTime now) { return FormatDateTime("ddddd hh:nn:ss", now); }

// Calls `take` with each line of the file, without its line break, until
// the file ends or cannot be read further.
template <class TTake>
void ForEachLine(const std::string& file, TTake take) {
    // A file that cannot be opened yields no lines: the log then has just its heading row, and the
    // counts are all 0. Binary mode leaves a "\r" in place on each platform, so it is dropped by
    // hand below.
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        take(line);
    }
}

// The fixed texts of one receipt, found by its transaction type. The station is appended directly
// to Heading, which therefore ends in a blank.
struct TReceiptKind {
    int Type;
    const char* Title;
    const char* Heading;
    const char* Footer;
};

constexpr TReceiptKind kReceipts[] = {
    {ttCheckIn, "Circ Checkin Receipt", "Checkin Receipt from Station: ", "Fines are payable in 30 days"},
    {ttCheckOut, "Circ Checkout Receipt", "Checkout Receipt from Station: ", "All items are subject to recall"},
    {ttRenewal, "Circ Renew Receipt", "Renew Receipt from Station: ", "All items are subject to recall"},
    {ttPayment, "Circ Payment Receipt", "Payment Receipt from Station: ", "Thank you for your payment"},
};

// Points into the constant table, so the result stays valid; null for a type without a receipt.
const TReceiptKind* ReceiptKind(int type) {
    for (const TReceiptKind& kind : kReceipts)
        if (kind.Type == type) return &kind;
    return nullptr;
}

}  // namespace

// Lowers the letters A to Z and leaves other bytes alone: "Trans01.DAT" is shown as "trans01.dat".
// The result is for display; the file is opened under its real name, which matters where names are
// case-sensitive.
std::string ShownFileName(const std::string& file) {
    std::string shown = file;
    for (char& c : shown)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return shown;
}

// Reads the whole file while building, so lines written to it later do not appear in this
// printout.
std::unique_ptr<TCircPrint> LogPrintout(TPrintDevice& device, const std::string& station, const std::string& file,
                                        const std::string& shownName, const std::vector<TLogColumn>& columns,
                                        TDateTime now) {
    auto printout = std::make_unique<TCircPrint>("Circ Transaction Log", device);
    TitleLine(*printout, "Transaction Log for Station: " + station);
    TPrintLine& name = printout->AddLine("(File: " + shownName + ")");
    ui::TFont font = name.GetFont();
    font.Size = 9;
    font.Style.Italic = true;
    name.SetFont(font);
    name.SetAlignment(ui::TAlignment::taCenter);
    printout->AddBlankLine();
    DateTimeLine(*printout, NowText(now));
    printout->AddBlankLine();

    TPrintTable& table = printout->Add<TPrintTable>();
    table.SetHeaderRow(true);
    std::vector<std::string> headings;
    for (size_t i = 0; i < columns.size(); ++i) {
        table.SetColumnWidth(static_cast<int>(i), columns[i].Percent);
        headings.push_back(columns[i].Title);
    }
    // Must be added before the file's lines, as the table draws row 0 in the header font.
    table.AddRow(std::move(headings));
    int number = 0;
    ForEachLine(file, [&](const std::string& line) {
        // Numbering starts at 0 with the first line of the file; the heading row is not counted.
        std::vector<std::string> cells{std::to_string(number++)};
        // The first four fields; the data after the fourth ";" stays whole.
        size_t start = 0;
        // "2;20240105143200;12;alice;P0;I;1" as the first line becomes "0", "2", "20240105143200",
        // "12", "alice" and "P0;I;1". With fewer than four separators the loop stops early, and
        // what is left becomes the last cell. How many cells are drawn depends on the columns
        // passed in.
        for (int field = 0; field < 4; ++field) {
            const size_t end = line.find(';', start);
            if (end == std::string::npos) break;
            cells.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        cells.push_back(line.substr(start));
        table.AddRow(std::move(cells));
    });
    return printout;
}

// Uses the same lookup as ReceiptPrintout, so it is true exactly for the types that get a printout
// there.
bool HasReceipt(int type) { return ReceiptKind(type) != nullptr; }

std::unique_ptr<TCircPrint> ReceiptPrintout(TPrintDevice& device, int type, const std::string& station,
                                            const std::vector<TReceiptRow>& rows) {
    const TReceiptKind* kind = ReceiptKind(type);
    if (!kind) return nullptr;
    auto printout = std::make_unique<TCircPrint>(kind->Title, device);
    TitleLine(*printout, kind->Heading + station);
    printout->AddBlankLine();
    // Each row becomes a block of its own under the one title. Without rows the receipt is just
    // title, blank line and footer.
    for (const TReceiptRow& row : rows) {
        DateTimeLine(*printout, row.DateTime);
        printout->AddLine("Location: " + row.Location);
        printout->AddLine("Username: " + row.User);
        printout->AddBlankLine();
        size_t start = 0;
        // Puts each ";"-separated piece on its own line, without its leading blanks: "a; b" gives
        // "a" and "b". The last piece is added before the loop ends, so a text without ";" still
        // gives one line.
        for (;;) {
            const size_t end = row.Display.find(';', start);
            std::string piece = row.Display.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // For a piece of blanks only, find_first_not_of gives npos and erase empties it; the
            // empty line still takes its height on the page.
            piece.erase(0, piece.find_first_not_of(' '));
            printout->AddLine(piece);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        printout->AddBlankLine();
    }
    FooterLine(*printout, kind->Footer);
    return printout;
}

std::array<int, 8> CountTransactions(const std::string& file) {
    std::array<int, 8> counts{};
    ForEachLine(file, [&](const std::string& line) {
        const int type = TypeOfLine(line);
        // Keeps the index inside the array: lines without a valid type come as -1 and are left
        // out, as are types of 8 and above.
        if (type >= 0 && type < 8) ++counts[size_t(type)];
    });
    return counts;
}

std::unique_ptr<TCircPrint> SummaryPrintout(TPrintDevice& device, const std::string& caption,
                                            const std::string& shownName, const std::array<int, 8>& counts,
                                            TDateTime now) {
    auto printout = std::make_unique<TCircPrint>("Tarvik Summary", device);
    TitleLine(*printout, caption);
    printout->AddBlankLine();
    DateTimeLine(*printout, NowText(now));
    printout->AddBlankLine();
    // A table of its own because its columns are split 25 to 75, unlike the 10, 15 and 75 of the
    // counts below.
    TPrintTable& file = printout->Add<TPrintTable>();
    file.SetColumnWidth(0, 25);
    file.SetColumnWidth(1, 75);
    file.AddRow({"Transaction File:", shownName});
    TPrintTable& table = printout->Add<TPrintTable>();
    table.SetColumnWidth(0, 10);
    table.SetColumnWidth(1, 15);
    table.SetColumnWidth(2, 75);
    const std::pair<const char*, int> rows[] = {
        {"Logins:", ttLogIn}, {"Checkins:", ttCheckIn}, {"Checkouts:", ttCheckOut}, {"Renewals:", ttRenewal}};
    // The empty first cell indents the labels by the first column's 10 percent of the page.
    for (const auto& [label, type] : rows) table.AddRow({"", label, std::to_string(counts[size_t(type)])});
    printout->AddBlankLine();
    return printout;
}

}  // namespace halvex::tarvik
