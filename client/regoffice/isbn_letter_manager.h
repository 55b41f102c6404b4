#pragma once
// The registration office's ISBN letters to a publisher given its prefixes:
// the acknowledgement, with the first ISBN of the first prefix worked out in
// a check-digit worksheet, and the list of every ISBN of every prefix, both
// from the data folder's Zun_ISBN_* templates, joined into one document when
// both are asked for, then printed, saved or e-mailed.

#include <cstdint>
#include <map>
#include <memory>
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

class TMARCRec;

class TDunqZunISBNLetterManager : public TDunqZunISBNManager {
public:
    // The letters for the prefixes (in the caller's order) of the
    // publisher's authority record: the acknowledgement, the list or both
    // in one document, in English (0) or Chinese (1), printed (output 0),
    // saved (1) or e-mailed (other). Unless noConfirm, asks first. True
    // when a letter went out.
    bool GenerateISBNLetters(const std::vector<std::string>& prefixes, const TMARCRec* record, bool acknowledge,
                             bool list, std::uint8_t language, std::uint8_t outputKind, bool noConfirm);

    // Name, address (with its AddressLanguage) and e-mail address from the
    // record alone: 160/560, 940 and 960, the Chinese readers when the
    // language is Chinese or the English one gave nothing.
    void ReadPublisherData();
    // Null (after its message) when the template is missing or cannot be filled.
    std::unique_ptr<TOdfTextDocument> BuildAcknowledgementLetter(const std::vector<std::string>& prefixes);
    std::unique_ptr<TOdfTextDocument> BuildListLetter(const std::vector<std::string>& prefixes);
    bool OutputDocument(TOdfTextDocument* document);
    bool ConfirmGenerate();

    // The template's file name of a letter ("Acknowledge" or "List").
    static std::string TemplateName(const char* letter, std::uint8_t language);

    // Where the templates are looked for instead of the data folders
    // (test hook).
    std::string TemplateFolder;

    std::uint8_t Language = 0;
    std::uint8_t OutputKind = 0;
    const TMARCRec* Record = nullptr;
    std::string PublisherName;
    std::string PublisherAddress;
    std::uint8_t AddressLanguage = 0;
    std::string EmailAddress;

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
