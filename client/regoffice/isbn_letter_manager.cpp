/*
 * Builds the letters that go to a publisher with its ISBN prefixes and prints, saves or mails
 * them. GenerateISBNLetters drives it: it stores the language, output kind and record in members,
 * has the publisher's data read from the record, builds the letters from templates and passes one
 * document to OutputDocument. The builders rely on those members, so they must be set first.
 * Static helpers work out the check digit worksheet and the list of ISBNs as plain data, which the
 * builders then write into bookmarks and table cells. A builder that fails tells the user itself
 * and returns null, so callers show nothing more.
 */
#include "client/regoffice/isbn_letter_manager.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "client/opac/opac_module.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/regoffice/reminder_fields.h"
#include "platform/ui/dialogs.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"
#include "utilities/isbn.h"

namespace halvex {

namespace {

constexpr int kLastWorksheetColumn = 19;
constexpr int kCheckDigitColumn = 21;
// Four title digits already mean 10,000 ISBNs for one prefix; five would mean 100,000.
constexpr int kMostListedTitleDigits = 4;

std::vector<std::string> HyphenParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '-')) parts.push_back(part);
    // getline yields no empty part after a final hyphen, so it is added here: "962-7001-" gives
    // three parts, the last one empty. An empty text gives none.
    if (!text.empty() && text.back() == '-') parts.emplace_back();
    return parts;
}

std::string PaddedLeft(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The cast is needed because isdigit is undefined for negative char values, which bytes outside
// ASCII can be.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

using TAdapter = TMARCGeneralAdapter;

void ISBNLetterProblemBox()
{
    ui::MessageDlg(GetOPACMessage("ProblemPrintingISBNLetter"), ui::TMsgDlgType::mtError, ui::mbOK);
}

// Stops at the first bookmark that cannot be set, leaving the document partly filled; the caller
// must then discard it.
bool FillISBNBookmarks(TOdfTextDocument& document, const std::vector<std::pair<const char*, std::string>>& values)
{
    for (const auto& [bookmark, value] : values)
        if (!document.SetBookmarkText(bookmark, value)) return false;
    return true;
}

}  // namespace

// Pads the publisher to five places and the title number to four, so that their last digits fall
// in the same worksheet columns whatever their length. "978-962-7001-00-3" becomes "978-962- 7001-
// 00-3". An ISBN with too few parts is returned unpadded.
std::string TDunqZunISBNLetterManager::AlignedISBN(const std::string& firstISBN)
{
    std::vector<std::string> parts = HyphenParts(firstISBN);
    // Publisher and title number by their places: a text replace could hit
    // the same digits earlier in the ISBN.
    const size_t publisher = TISBNUtils::HasFourParts(firstISBN) ? 1 : 2;
    if (parts.size() > publisher + 1) {
        parts[publisher] = PaddedLeft(parts[publisher], 5);
        parts[publisher + 1] = PaddedLeft(parts[publisher + 1], 4);
    }
    std::string aligned;
    for (size_t i = 0; i < parts.size(); ++i) aligned += (i ? "-" : "") + parts[i];
    return aligned;
}

std::string TDunqZunISBNLetterManager::CheckDigitDivisor(const std::string& firstISBN)
{
    return TISBNUtils::HasFourParts(firstISBN) ? "11" : "10";
}

// Lays out the check digit sum character by character. Weights and Products are kept parallel to
// the aligned text, with a blank entry for a hyphen or padding, so one index serves all three. The
// total includes the check digit and for a valid ISBN is a multiple of CheckDigitDivisor:
// 978-962-7001-00-3 gives 87 + 3 = 90.
TISBNWorksheet TDunqZunISBNLetterManager::BuildCheckDigitWorksheet(const std::string& firstISBN)
{
    TISBNWorksheet sheet;
    sheet.Aligned = AlignedISBN(firstISBN);
    const std::string& text = sheet.Aligned;
    const bool isbn10 = TISBNUtils::HasFourParts(firstISBN);
    if (isbn10) {
        sheet.Weights = {"10", "9", "8", "7", "6", "5", "4", "3", "2"};
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (!IsDigit(text[i])) {
                // Inserting a blank pushes the remaining weights one place right, so the next
                // digit finds its own weight at index i. In "962- 7001-  00-7" the blanks for
                // places 3 and 4 move weight 7 to place 5, where the publisher's 7 stands.
                sheet.Weights.insert(sheet.Weights.begin() + static_cast<std::ptrdiff_t>(std::min(i, sheet.Weights.size())),
                                     " ");
                sheet.Products.emplace_back(" ");
                continue;
            }
            const int weight = i < sheet.Weights.size() ? std::stoi(sheet.Weights[i]) : 0;
            const int product = (text[i] - '0') * weight;
            sheet.Total += product;
            sheet.Products.push_back("+" + std::to_string(product));
        }
        // The loop stops before the last character because the check digit has weight 1 and may be
        // X, which counts as ten. For 962-7001-00-7 the sum is 213 + 7 = 220, or 20 times 11.
        if (!text.empty()) {
            const char check = text.back();
            if (IsDigit(check)) sheet.Total += check - '0';
            else if (check == 'X' || check == 'x') sheet.Total += 10;
        }
    } else {
        int weight = 1;
        for (char c : text) {
            if (!IsDigit(c)) {
                sheet.Weights.emplace_back(" ");
                sheet.Products.emplace_back(" ");
                continue;
            }
            const int product = (c - '0') * weight;
            sheet.Weights.push_back(std::to_string(weight));
            sheet.Products.push_back("+" + std::to_string(product));
            sheet.Total += product;
            // The weight changes only after a digit, so hyphens and padding do not upset the
            // alternation of 1 and 3.
            weight = weight == 1 ? 3 : 1;
        }
    }
    // The two starting columns make both kinds end alike. With a three-digit group the aligned
    // ISBN-13 has 20 characters and the ISBN-10 has 16, so the last title digit falls in column 19
    // (2 + 17 or 6 + 13) and the check digit in column 21. Rows 2, 3 and 4 take the digits,
    // weights and products.
    const int first = isbn10 ? 6 : 2;
    for (size_t i = 0; i < text.size() && first + static_cast<int>(i) <= kLastWorksheetColumn; ++i) {
        const int column = first + static_cast<int>(i);
        if (IsDigit(text[i])) sheet.Cells[{2, column}] = std::string(1, text[i]);
        if (i < sheet.Weights.size() && sheet.Weights[i] != " ") sheet.Cells[{3, column}] = sheet.Weights[i];
        if (i < sheet.Products.size() && sheet.Products[i] != " ") sheet.Cells[{4, column}] = sheet.Products[i];
    }
    // The loop above stops at column 19, so the check digit gets its cell here, as the last term
    // of the sum.
    sheet.Cells[{4, kCheckDigitColumn}] = "+" + TISBNUtils::GetLastPart(firstISBN);
    return sheet;
}

std::string TDunqZunISBNLetterManager::PublisherIdentifiers(const std::vector<std::string>& prefixes)
{
    std::string joined;
    for (const std::string& prefix : prefixes) joined += (joined.empty() ? "" : ", ") + TISBNUtils::GetLastPart(prefix);
    return joined;
}

// Makes one text of ISBNs separated by '|', which BuildListLetter cuts into rows of four. Prefixes
// with too many title digits are sorted out first, so the gaps are placed only between prefixes
// that are really listed.
TISBNListText TDunqZunISBNLetterManager::BuildListText(const std::vector<std::string>& prefixes)
{
    TISBNListText list;
    std::vector<std::string> listed;
    for (const std::string& prefix : prefixes) {
        if (TISBNUtils::GetTitleDigits(prefix) > kMostListedTitleDigits) list.Refused.push_back(prefix);
        else listed.push_back(prefix);
    }
    for (size_t p = 0; p < listed.size(); ++p) {
        const std::string all = TISBNUtils::GetAllISBNs(listed[p]);
        int count = 0;
        for (size_t from = 0; from < all.size();) {
            size_t end = all.find("\r\n", from);
            if (end == std::string::npos) end = all.size();
            if (!list.Text.empty()) list.Text += '|';
            list.Text.append(all, from, end - from);
            ++count;
            // Skips the line break; after a last ISBN without one this passes the end and finishes
            // the loop.
            from = end + 2;
        }
        list.RowCount += count / 4;
        // Leaves an empty row between two prefixes and starts the next in the first column. Ten
        // ISBNs end in the middle of a row, so two more cells fill it: with the bar the next ISBN
        // adds, seven bars make six empty cells, 11 to 16, and it starts in cell 17. Counts of
        // 100, 1,000 and 10,000 fill their rows, so four empty cells are enough.
        if (listed.size() > 1 && p + 1 < listed.size()) {
            if (count == 10) list.Text += "||";
            list.Text += "||||";
        }
    }
    return list;
}

// Language 1 selects the Chinese template and other values the English one, as in
// "Zun_ISBN_List_Chi.dot". OpenISBNTemplate maps this name before looking for the file.
std::string TDunqZunISBNLetterManager::TemplateName(const char* letter, std::uint8_t language)
{
    return std::string("Zun_ISBN_") + letter + (language == 1 ? "_Chi.dot" : "_Eng.dot");
}

bool TDunqZunISBNLetterManager::ConfirmGenerate()
{
    return ui::MessageDlg(GetOPACMessage("PrintISBNLetters"), ui::TMsgDlgType::mtConfirmation,
                          ui::mbYesNo) == ui::mrYes;
}

// Needs Language and Record set. An English letter falls back to the Chinese entry for name,
// address and email separately, so it can mix the two; a Chinese letter uses the Chinese entries
// alone.
void TDunqZunISBNLetterManager::ReadPublisherData()
{
    const bool chinese = Language == 1;
    PublisherName = chinese ? "" : TAdapter::GetEnglishPublisherName(Record);
    if (PublisherName.empty()) PublisherName = TAdapter::GetChinesePublisherName(Record);
    bool fromB = false;
    PublisherAddress = chinese ? "" : TAdapter::GetEnglishISBNAddress(Record, fromB);
    if (PublisherAddress.empty()) PublisherAddress = TAdapter::GetChineseISBNAddress(Record, fromB);
    // fromB comes from the last address lookup made, the one whose address is kept, and later
    // steers how that address is split into lines.
    AddressLanguage = fromB ? 1 : 0;
    EmailAddress = chinese ? "" : TAdapter::GetEnglish960Text(Record);
    if (EmailAddress.empty()) EmailAddress = TAdapter::GetChinese960Text(Record);
}

namespace {

// An empty folder means the program's own data; otherwise only the given folder is searched,
// ignoring case.
std::unique_ptr<TOdfTextDocument> OpenISBNTemplate(const std::string& folder, const std::string& dotName)
{
    const std::string name = MapWordTemplateName(dotName);
    const std::optional<std::string> path = folder.empty() ? ResolveDataPath(name) : ResolveCaseInsensitive(folder, name);
    if (!path) {
        ui::MessageDlg(GetOPACMessage("NoISBNTemplateFile"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return nullptr;
    }
    auto document = std::make_unique<TOdfTextDocument>();
    // The shipped templates are folders of their parts; a library's own is a file.
    std::error_code failed;
    // With an error code is_directory does not throw; a failure counts as "not a folder" and the
    // path is tried as a file.
    if (!(std::filesystem::is_directory(*path, failed) ? document->OpenParts(*path) : document->Open(*path))) {
        ISBNLetterProblemBox();
        return nullptr;
    }
    return document;
}

}  // namespace

std::unique_ptr<TOdfTextDocument>
TDunqZunISBNLetterManager::BuildAcknowledgementLetter(const std::vector<std::string>& prefixes)
{
    std::unique_ptr<TOdfTextDocument> document = OpenISBNTemplate(TemplateFolder, TemplateName("Acknowledge", Language));
    if (!document) return nullptr;
    try {
        // Thrown into the handler below so that an empty list ends in the same message, and
        // front() is not called on an empty vector.
        if (prefixes.empty()) throw std::invalid_argument("no prefix");
        // The worked example uses the first prefix only, while PUB_ID names them all.
        const std::string first = TISBNUtils::GetFirstISBN(prefixes.front());
        const TISBNWorksheet sheet = BuildCheckDigitWorksheet(first);
        const std::string total = std::to_string(sheet.Total);
        std::vector<std::pair<const char*, std::string>> values = {{"PUBLISHER", PublisherName}};
        const char* const lines[] = {"ADDRESS_ONE", "ADDRESS_TWO", "ADDRESS_THREE", "ADDRESS_FOUR"};
        for (int line = 1; line <= 4; ++line)
            values.push_back(
                {lines[line - 1], TDunqZunAddressParser::GetAddressLine(PublisherAddress, line, 4, AddressLanguage)});
        values.insert(values.end(), {{"PUB_ID", PublisherIdentifiers(prefixes)},
                                     {"ISBN_TOTAL", total},
                                     {"ISBN_TOTAL_TWO", total},
                                     {"ISBN", first},
                                     {"ISBN_DIVISOR", CheckDigitDivisor(first)}});
        bool filled = FillISBNBookmarks(*document, values);
        for (const auto& [place, text] : sheet.Cells)
            filled = filled && document->SetTableCellText(1, place.first, place.second, text);
        if (filled) return document;
    } catch (const std::exception&) {
        // A prefix without title numbers has no first ISBN.
    }
    // Reached both when a bookmark or cell could not be filled and after an exception.
    ISBNLetterProblemBox();
    return nullptr;
}

std::unique_ptr<TOdfTextDocument> TDunqZunISBNLetterManager::BuildListLetter(const std::vector<std::string>& prefixes)
{
    std::unique_ptr<TOdfTextDocument> document = OpenISBNTemplate(TemplateFolder, TemplateName("List", Language));
    if (!document) return nullptr;
    try {
        const TISBNListText list = BuildListText(prefixes);
        // Refused prefixes are named to the user, and the letter goes on with the others; it is
        // given up only when none is left.
        if (!list.Refused.empty()) {
            std::string named;
            for (const std::string& prefix : list.Refused) named += (named.empty() ? "" : ", ") + prefix;
            ui::MessageDlg("No ISBN list is made for " + named +
                               ": a prefix that leaves more than four digits for the title numbers has too many ISBNs "
                               "to list.",
                           ui::TMsgDlgType::mtInformation, ui::mbOK);
            if (list.Text.empty()) return nullptr;
        }
        std::vector<std::vector<std::string>> rows;
        // An empty piece between two bars becomes an empty cell, which is how the gaps from
        // BuildListText reach the table. The last row may have fewer than four cells. An empty
        // text makes no rows, and the table is then left out.
        for (size_t from = 0; !list.Text.empty();) {
            if (rows.empty() || rows.back().size() == 4) rows.emplace_back();
            const size_t bar = list.Text.find('|', from);
            rows.back().push_back(list.Text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        if (document->SetBookmarkText("PUBLISHER", PublisherName) &&
            (rows.empty() || document->InsertTableAtBookmark("TABLE_START", rows, 4, false)))
            return document;
    } catch (const std::exception&) {
        // A prefix without title numbers has no ISBNs.
    }
    ISBNLetterProblemBox();
    return nullptr;
}

bool TDunqZunISBNLetterManager::OutputDocument(TOdfTextDocument* document)
{
    switch (OutputKind) {
    case 0:
        return PrintDocument(document);
    case 1:
        return SaveDocument(document);
    default:
        return EmailDocument(document, EmailAddress);
    }
}

// Returns false when the user declines, when no letter is asked for, and when building or output
// fails, so the result alone does not tell these apart. Record keeps the caller's pointer without
// owning it, so the record must live through the call.
bool TDunqZunISBNLetterManager::GenerateISBNLetters(const std::vector<std::string>& prefixes, const TMARCRec* record,
                                                    bool acknowledge, bool list, std::uint8_t language,
                                                    std::uint8_t outputKind, bool noConfirm)
{
    if (!noConfirm && !ConfirmGenerate()) return false;
    Language = language;
    OutputKind = outputKind;
    Record = record;
    ReadPublisherData();
    // If the list cannot be built, its builder has already told the user and the acknowledgement
    // goes out alone; a failed append stops both.
    if (acknowledge) {
        std::unique_ptr<TOdfTextDocument> letter = BuildAcknowledgementLetter(prefixes);
        if (!letter) return false;
        // Both letters go out as one document, the list after a page break.
        if (list)
            if (std::unique_ptr<TOdfTextDocument> listed = BuildListLetter(prefixes))
                if (!letter->AppendDocument(*listed)) {
                    ISBNLetterProblemBox();
                    return false;
                }
        return OutputDocument(letter.get());
    }
    if (!list) return false;
    std::unique_ptr<TOdfTextDocument> listed = BuildListLetter(prefixes);
    return listed && OutputDocument(listed.get());
}

}  // namespace halvex
