#pragma once
// What Tarvik prints: the station's transaction file as a table (the log),
// the receipts of the selected rows of the list, and the summary of the
// file's transactions by type. Each is built as a printout (circ_print.h)
// for the caller to print.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "offline/circ_print.h"
#include "utilities/date_time.h"

namespace halvex::tarvik {

// A column of the main window's list: its heading and its share of the
// list's width in whole percent.
struct TLogColumn {
    std::string Title;
    int Percent = 0;
};

// "Transaction Log for Station: <station>" over the file's raw fields, a
// row a line: the line's number from 0, its first four fields (type,
// time stamp, location, user) and the rest after the fourth ";" (the data,
// its own ";" kept). `shownName` is the file's name as the heading shows it.
std::unique_ptr<TCircPrint> LogPrintout(TPrintDevice& device, const std::string& station, const std::string& file,
                                        const std::string& shownName, const std::vector<TLogColumn>& columns,
                                        TDateTime now);

// The columns of a list row that a receipt prints.
struct TReceiptRow {
    std::string DateTime;
    std::string Location;
    std::string User;
    std::string Display;
};

// Types 1 (check-in), 2 (check-out), 3 (renewal) and 5 (payment) have
// receipts.
bool HasReceipt(int type);
// The receipt of `rows` (newest first) of one type; none for a type without one.
std::unique_ptr<TCircPrint> ReceiptPrintout(TPrintDevice& device, int type, const std::string& station,
                                            const std::vector<TReceiptRow>& rows);

// The lines of the file by type 0-7; a line of another type or none is not
// counted. A missing file counts nothing.
std::array<int, 8> CountTransactions(const std::string& file);

// The summary: its caption, the file's name and the counts of log-ins,
// check-ins, check-outs and renewals (payments are shown, not printed).
std::unique_ptr<TCircPrint> SummaryPrintout(TPrintDevice& device, const std::string& caption,
                                            const std::string& shownName, const std::array<int, 8>& counts,
                                            TDateTime now);

// The file's name as the printouts and the summary show it: in lower case.
std::string ShownFileName(const std::string& file);

}  // namespace halvex::tarvik
