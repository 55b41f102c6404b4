/*
 * Checks identity numbers by their shape and a checksum modulo 11, converts titles of address to
 * and from an index, and loads lists of codes and names from the connection's general parameters.
 * The English and Chinese titles are parallel lists, so one index names the same title in both. A
 * coded list is loaded by its constructor and keeps ownership of its entries, even after
 * FillStrings has attached them to display lines.
 */
#include "client/circ/patron_editor/hkid_utils.h"

#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The length alone decides how many capitals are expected: 8 characters mean one and 9 mean two,
// followed by six digits and the check character. Other lengths return early, so the indexing and
// back() below stay in range.
bool THKIDUtils::IsWellFormed(const std::string& id)
{
    size_t prefix = 0;
    if (id.size() == 8)
        prefix = 1;
    else if (id.size() == 9)
        prefix = 2;
    else
        return false;
    for (size_t i = 0; i < prefix; ++i)
        if (!IsCapital(id[i])) return false;
    for (size_t i = prefix; i < prefix + 6; ++i)
        if (!IsDigit(id[i])) return false;
    const char check = id.back();
    return IsDigit(check) || check == 'A';
}

int THKIDUtils::CharValue(char ch)
{
    // 'A' is 65 in ASCII, so taking off 55 gives 10, and 'Z' gives 35.
    if (IsCapital(ch)) return ch - 55;
    if (IsDigit(ch)) return ch - '0';
    return 36;
}

bool THKIDUtils::IsValid(const std::string& id)
{
    if (!IsWellFormed(id)) return false;
    // A blank in front brings the one-letter form to nine places, so both forms share the same
    // weights.
    const std::string nine = id.size() == 8 ? " " + id : id;
    int sum = 0;
    // The weights run from 9 down to 2, and the check character counts once. For A1234563 the sum
    // is 324 + 80 + 7 + 12 + 15 + 16 + 15 + 12 + 3 = 484, which is 44 x 11.
    for (int i = 1; i <= 8; ++i) sum += CharValue(nine[static_cast<size_t>(i - 1)]) * (10 - i);
    sum += nine[8] == 'A' ? 10 : nine[8] - '0';
    return sum % 11 == 0;
}

const std::vector<std::string>& TDunqTitleTranslator::EnglishTitles()
{
    // The order must match ChineseTitles: index 2 is "Miss" here and "小姐" there.
    static const std::vector<std::string> titles{"Mr.", "Mrs.", "Miss", "Ms."};
    return titles;
}

const std::vector<std::string>& TDunqTitleTranslator::ChineseTitles()
{
    static const std::vector<std::string> titles{"先生", "太太", "小姐", "女士"};
    return titles;
}

namespace {

int IndexIn(const std::vector<std::string>& titles, const std::string& title)
{
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return static_cast<int>(i);
    return -1;
}

void TitleAt(const std::vector<std::string>& titles, int index, std::string& title)
{
    // The index is tested as a signed number before the cast, since a negative one would turn into
    // a huge size_t.
    title = index >= 0 && index < static_cast<int>(titles.size()) ? titles[static_cast<size_t>(index)] : "";
}

}  // namespace

int TDunqTitleTranslator::GetEnglishTitleIndex(const std::string& title) { return IndexIn(EnglishTitles(), title); }
int TDunqTitleTranslator::GetChineseTitleIndex(const std::string& title) { return IndexIn(ChineseTitles(), title); }
void TDunqTitleTranslator::GetEnglishTitle(int index, std::string& title) { TitleAt(EnglishTitles(), index, title); }
void TDunqTitleTranslator::GetChineseTitle(int index, std::string& title) { TitleAt(ChineseTitles(), index, title); }

void TDunqCodedList::Load(TConnection* connection, int parameter)
{
    // Cleared before the early returns, so a load that finds nothing leaves an empty list rather
    // than the old entries.
    entries_.clear();
    if (!connection) return;
    std::unique_ptr<TConfigurationParameter> rows = connection->GetConfigurationParameter(pkGeneral, parameter);
    if (!rows) return;
    for (int i = 0; i < rows->GetCount(); ++i) {
        auto entry = std::make_unique<TDunqCodedName>();
        entry->Code = rows->GetValue({i, 0}).AsString();
        entry->Name = rows->GetValue({i, 1}).AsString();
        entries_.push_back(std::move(entry));
    }
}

void TDunqCodedList::FillStrings(ui::TStrings& strings) const
{
    strings.Clear();
    // The strings receive plain pointers to entries this list owns, so the list must outlive their
    // use, and another Load makes them invalid.
    for (const auto& entry : entries_)
        strings.AddObject(entry->Code + " -- " + entry->Name, const_cast<TDunqCodedName*>(entry.get()));
}

int TDunqCodedList::IndexOfCode(const std::string& code) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->Code == code) return static_cast<int>(i);
    return -1;
}

TDistrictList::TDistrictList(TConnection* connection) { Load(connection, 25); }
TNominatorList::TNominatorList(TConnection* connection) { Load(connection, 24); }

}  // namespace halvex
