#include "client/acqz/search/po_id_sorter.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace halvex {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Sign(int value) { return (value > 0) - (value < 0); }

// Two digit runs by their value, whatever their length or leading zeros.
int CompareNumbers(std::string_view a, std::string_view b)
{
    while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return Sign(a.compare(b));
}

int Rank(const std::string& id)
{
    if (id.empty()) return 0;
    for (char c : id)
        if (!IsDigit(c)) return 2;
    return 1;
}

// Digit runs as numbers, other characters by code; a digit run before any
// other character; a text that is a beginning of the other first.
int CompareMixed(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = IsDigit(a[i]), db = IsDigit(b[j]);
        if (da && db) {
            size_t ei = i, ej = j;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            if (const int c = CompareNumbers(a.substr(i, ei - i), b.substr(j, ej - j))) return c;
            i = ei;
            j = ej;
        } else if (da != db) {
            return da ? -1 : 1;
        } else {
            const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
            if (ca != cb) return ca < cb ? -1 : 1;
            ++i;
            ++j;
        }
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

int TPOIdSorter::Compare(const std::string& poId1, int lineNumber1, const std::string& poId2, int lineNumber2)
{
    const int rank1 = Rank(poId1), rank2 = Rank(poId2);
    if (rank1 != rank2) return rank1 < rank2 ? -1 : 1;
    int result = rank1 == 1 ? CompareNumbers(poId1, poId2) : CompareMixed(poId1, poId2);
    // Ids equal as numbers but written apart ("007", "7") keep an order of their own.
    if (result == 0) result = Sign(poId1.compare(poId2));
    if (result != 0) return result;
    return lineNumber1 == lineNumber2 ? 0 : (lineNumber1 < lineNumber2 ? -1 : 1);
}

}  // namespace halvex
