#include "client/regoffice/isbn_letter_manager.h"

#include <cctype>
#include <sstream>

#include "utilities/isbn.h"

namespace halvex {

namespace {

constexpr int kLastWorksheetColumn = 19;
constexpr int kCheckDigitColumn = 21;
constexpr int kMostListedTitleDigits = 4;

std::vector<std::string> HyphenParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '-')) parts.push_back(part);
    if (!text.empty() && text.back() == '-') parts.emplace_back();
    return parts;
}

std::string PaddedLeft(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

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
            weight = weight == 1 ? 3 : 1;
        }
    }
    const int first = isbn10 ? 6 : 2;
    for (size_t i = 0; i < text.size() && first + static_cast<int>(i) <= kLastWorksheetColumn; ++i) {
        const int column = first + static_cast<int>(i);
        if (IsDigit(text[i])) sheet.Cells[{2, column}] = std::string(1, text[i]);
        if (i < sheet.Weights.size() && sheet.Weights[i] != " ") sheet.Cells[{3, column}] = sheet.Weights[i];
        if (i < sheet.Products.size() && sheet.Products[i] != " ") sheet.Cells[{4, column}] = sheet.Products[i];
    }
    sheet.Cells[{4, kCheckDigitColumn}] = "+" + TISBNUtils::GetLastPart(firstISBN);
    return sheet;
}

std::string TDunqZunISBNLetterManager::PublisherIdentifiers(const std::vector<std::string>& prefixes)
{
    std::string joined;
    for (const std::string& prefix : prefixes) joined += (joined.empty() ? "" : ", ") + TISBNUtils::GetLastPart(prefix);
    return joined;
}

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
            from = end + 2;
        }
        list.RowCount += count / 4;
        if (listed.size() > 1 && p + 1 < listed.size()) {
            if (count == 10) list.Text += "||";
            list.Text += "||||";
        }
    }
    return list;
}

}  // namespace halvex
