#pragma once
// The registration office's ISBN letters to a publisher given its prefixes:
// the acknowledgement, with the first ISBN of the first prefix worked out in
// a check-digit worksheet, and the list of every ISBN of every prefix. This
// holds the letters' contents; the documents are built from them.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/regoffice/letter_output.h"

namespace halvex {

// The check-digit worksheet of one ISBN: its digits, their weights and
// products under character positions, and the weighted total.
struct TISBNWorksheet {
    // The ISBN with the publisher padded to 5 and the title number to 4
    // characters by leading blanks, the check digit last.
    std::string Aligned;
    // One entry per character position: " " under a character that is no digit.
    std::vector<std::string> Weights;
    std::vector<std::string> Products;  // "+" and the product
    int Total = 0;
    // The table cells to write, by (row, column), both from 1.
    std::map<std::pair<int, int>, std::string> Cells;
};

// The list letter's table text: the ISBNs of each prefix as "|"-separated
// cells, 4 to a row, with empty cells closing a prefix's rows.
struct TISBNListText {
    std::string Text;
    int RowCount = 0;  // the ISBN counts divided by 4, added up
    // Prefixes left out: they leave more than four title digits, so their
    // lists would run to a hundred thousand ISBNs or more.
    std::vector<std::string> Refused;
};

class TDunqZunISBNLetterManager : public TDunqZunISBNManager {
public:
    // The first ISBN's text aligned for the worksheet; the ISBN as
    // TISBNUtils::GetFirstISBN writes it.
    static std::string AlignedISBN(const std::string& firstISBN);
    // The worksheet of the first ISBN: columns 2 to 19 hold a character
    // position each, from column 6 for an ISBN-10 and from 2 for an
    // ISBN-13; row 2 the digits, row 3 the weights, row 4 the products, and
    // row 4, column 21 "+" and the check digit.
    static TISBNWorksheet BuildCheckDigitWorksheet(const std::string& firstISBN);
    // "11" for an ISBN-10, "10" for an ISBN-13.
    static std::string CheckDigitDivisor(const std::string& firstISBN);
    // The publisher identifiers (each prefix's last part), joined by ", ".
    static std::string PublisherIdentifiers(const std::vector<std::string>& prefixes);
    static TISBNListText BuildListText(const std::vector<std::string>& prefixes);
};

}  // namespace halvex
