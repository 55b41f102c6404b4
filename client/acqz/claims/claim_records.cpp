/*
 * Keeps serial and acquisitions claims as GRS-1 element trees and gives typed access to their
 * entries and holdings statements. The tree under the root holds the data; on first use, a record
 * or entry builds a list of wrappers over the matching elements and from then on hands out
 * iterators over that list. New entries must be added through those iterators, so that tree and
 * list stay in step. The rest puts the month, season and ordinal words of an issue into the
 * letter's language.
 */
#include "client/acqz/claims/claim_records.h"

#include <array>
#include <charconv>

#include "client/acqz/shared/scheduler_record.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/serials/serials_value_strings.h"

namespace halvex {

namespace {

constexpr int32_t kClaimInfoTag = 27;
constexpr int32_t kHoldingsTag = 36;

using TClaimInfoList = std::vector<std::unique_ptr<TClaimInfo>>;
using TASNList = std::vector<std::unique_ptr<TASNElement>>;

// A new element of the tag under parent, before its index-th one of the tag
// (counted from 0; appended when there is none).
TXarTaggedElement* InsertAt(TXarTaggedElement* parent, std::unique_ptr<TXarTaggedElement> element, int index)
{
    // InsertElement counts positions from 1, so index 0 becomes position 1.
    return parent->InsertElement(std::move(element), index + 1);
}

// Every occurrence of what in text replaced by with.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    // An empty search text is found at every position, so the loop below would not end.
    if (what.empty()) return text;
    std::string::size_type at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // The search goes on behind the inserted text. A replacement that contains the searched
        // word, such as the same word again, is therefore not replaced a second time.
        at += with.size();
    }
    return text;
}

// Doubled blanks give empty words: "a  b" becomes "a", "" and "b". JoinBlanks can so restore the
// text exactly, and word positions stay the same between calls. An empty text gives one empty
// word.
std::vector<std::string> SplitBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

std::string JoinBlanks(const std::vector<std::string>& words)
{
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) text += (i ? " " : "") + words[i];
    return text;
}

// True for an empty text as well; callers that need a digit have to test for that themselves.
bool AllDigits(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The whole text must be the number: "12a" fails because reading stops early, and 99999999999
// fails because it does not fit 32 bits.
bool ToInt32(const std::string& text, int32_t& value)
{
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return !text.empty() && error == std::errc() && end == last;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string TASNIterator::GetText()
{
    return TGRS1TagAdapter::VariantToString("", Item("ClaimInformation").GetElement()->GetContent());
}

void TASNIterator::SetText(const std::string& text)
{
    Item("ClaimInformation").GetElement()->SetContent(ElementValue(text));
}

// ---------------------------------------------------------------------------

TClaimInfo::TClaimInfo(TXarTaggedElement* element) : TAcqElementHolder(element, "ClaimInformation") {}

TClaimInfo::~TClaimInfo() = default;

// Built from the elements on the first call and kept. A statement put under the element by other
// means after that would not appear in the list.
TASNList* TClaimInfo::HoldingsList()
{
    if (!holdings_) {
        holdings_ = std::make_unique<TASNList>();
        const int count = acq_grs1::CountChildren(GetElement(), kHoldingsTag);
        for (int n = 1; n <= count; ++n)
            holdings_->push_back(std::make_unique<TASNElement>(acq_grs1::Child(GetElement(), kHoldingsTag, n)));
    }
    return holdings_.get();
}

std::unique_ptr<TASNIterator> TClaimInfo::GetHoldings()
{
    // The iterator works on the list owned by this entry, so it must not outlive the entry. The
    // function it receives makes the element in the tree and returns its wrapper, which keeps both
    // in the same order.
    TXarTaggedElement* element = GetElement();
    return std::make_unique<TASNIterator>(HoldingsList(), [element](int index) {
        std::unique_ptr<TXarTaggedElement> statement = acq_grs1::NewElement(kHoldingsTag);
        // Gives the new statement a text content from the start, so it has a value to read before
        // SetText is called.
        statement->SetContent(ElementValue(std::string()));
        return std::make_unique<TASNElement>(InsertAt(element, std::move(statement), index));
    });
}

// ---------------------------------------------------------------------------

TClaimRecordBase::TClaimRecordBase(int schema) : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, GetRoot());
}

TClaimRecordBase::TClaimRecordBase(std::string recordSyntax, TBERValue elementList,
                                   std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

TClaimRecordBase::~TClaimRecordBase() = default;

std::vector<std::string> TClaimInfo::GetHoldingsTexts()
{
    std::vector<std::string> texts;
    for (auto holdings = GetHoldings(); !holdings->IsDone(); holdings->Next()) texts.push_back(holdings->GetText());
    return texts;
}

// The pointers belong to the record's own list. They hold only as long as the record lives and the
// entry is not removed.
std::vector<IClaimInfo*> TClaimRecordBase::GetClaimEntries()
{
    std::vector<IClaimInfo*> entries;
    for (auto iterator = GetClaimInformation(); !iterator->IsDone(); iterator->Next())
        entries.push_back(iterator->GetCurrent());
    return entries;
}

std::unique_ptr<TClaimInformationIterator> TClaimRecordBase::GetClaimInformation()
{
    // Children are counted from 1 in tree order. The list is kept for the life of the record,
    // since each wrapper takes its element out of the record when destroyed and so must not be a
    // temporary.
    if (!entries_) {
        entries_ = std::make_unique<TClaimInfoList>();
        const int count = acq_grs1::CountChildren(GetRoot(), kClaimInfoTag);
        for (int n = 1; n <= count; ++n)
            entries_->push_back(std::make_unique<TClaimInfo>(acq_grs1::Child(GetRoot(), kClaimInfoTag, n)));
    }
    TXarTaggedElement* root = GetRoot();
    return std::make_unique<TClaimInformationIterator>(entries_.get(), [root](int index) {
        return std::make_unique<TClaimInfo>(InsertAt(root, acq_grs1::NewElement(kClaimInfoTag), index));
    });
}

void TClaimRecordBase::SetRecordId(const std::string& text) { SetClaimId(AcqRecordIdNumber(text)); }

// ---------------------------------------------------------------------------

TSerialClaimRecord::TSerialClaimRecord() : TClaimRecordBase(kSerialClaimSchema) {}

TSerialClaimRecord::TSerialClaimRecord(std::string recordSyntax, TBERValue elementList,
                                       std::unique_ptr<TXarTaggedElement> root)
    : TClaimRecordBase(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

std::string TSerialClaimRecord::GetLanguageName() const
{
    return TMARCLanguageNamesModule::Default().GetLanguageName(acq_grs1::Text(GetRoot(), 38));
}

std::string TSerialClaimRecord::GetLocalizedIssue() const { return LocalizeIssue(GetIssue(), GetLanguageName()); }

// Works in three passes over the text: months, seasons, then ordinals word by word. The look-ups
// take the language as an argument, so one call does not affect the next.
std::string TSerialClaimRecord::LocalizeIssue(const std::string& issue, const std::string& languageName)
{
    static const std::array<const char*, 12> kMonths = {"Jan.", "Feb.", "Mar.", "Apr.", "May",  "June",
                                                        "July", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
    static const std::array<const char*, 4> kSeasons = {"Spring", "Summer", "Autumn", "Winter"};
    // A key the table lacks gives the module's English word, which keeps the
    // word as it stands.
    std::string text = issue;
    for (int n = 1; n <= 12; ++n) {
        // Keys have two digits: n = 4 gives "MonthName04" and replaces "Apr.", which is at index 3
        // of the table.
        const std::string key = std::string("MonthName") + (n < 10 ? "0" : "") + std::to_string(n);
        text = ReplaceAll(text, kMonths[static_cast<size_t>(n - 1)], SerialsValueText(key, languageName));
    }
    // Seasons are numbered from 21, so Spring (n = 0) is "SeasonName21" and Winter (n = 3)
    // "SeasonName24".
    for (int n = 0; n < 4; ++n)
        text = ReplaceAll(text, kSeasons[static_cast<size_t>(n)],
                          SerialsValueText("SeasonName" + std::to_string(21 + n), languageName));
    const int words = static_cast<int>(SplitBlanks(text).size());
    // Each word is tried with all four English suffixes. LocalizeOrdinal returns the text
    // unchanged where the suffix does not fit, so most of these calls do nothing.
    for (int i = 1; i <= words; ++i)
        for (const char* suffix : {"st", "nd", "rd", "th"}) text = LocalizeOrdinal(text, suffix, languageName, i);
    return text;
}

// Replaces one English suffix and leaves the number alone. For "12th issue" at position 1, the
// digits give 12 and the suffix comes from "OrdinalSuffix12". The text comes back as it was when
// the position is out of range or the word is no such ordinal.
std::string TSerialClaimRecord::LocalizeOrdinal(const std::string& text, const std::string& suffix,
                                                const std::string& languageName, int wordPosition)
{
    std::vector<std::string> words = SplitBlanks(text);
    if (wordPosition < 1 || wordPosition > static_cast<int>(words.size())) return text;
    std::string word = words[static_cast<size_t>(wordPosition - 1)];
    if (!word.empty() && std::string(".,-;:/").find(word.back()) != std::string::npos) word.pop_back();
    // The length is compared first because the subtraction is unsigned: for a word shorter than
    // the suffix it would wrap to a huge position, and compare would throw.
    if (word.size() < suffix.size() || word.compare(word.size() - suffix.size(), suffix.size(), suffix) != 0)
        return text;
    // Takes off two characters, the length of each suffix LocalizeIssue passes. This keeps words
    // such as "month" out, which end in "th" but are not numbers.
    if (!AllDigits(word.substr(0, word.size() - 2))) return text;
    int32_t n = 0;
    if (!ToInt32(ReplaceAll(word, suffix, ""), n)) return text;  // the suffix alone, or too long a number
    // Numbers above 100 count by their last two digits, so 112 is treated as 12 and keeps the form
    // of the teens.
    const int32_t d = n <= 100 ? n : n % 100;
    // Below 30 the number is its own key; from 30 on only the last digit counts, moved into the
    // twenties. So 43 uses key 23, and 143 becomes 43 and then 23 too.
    const int32_t k = d < 30 ? d : d % 10 + 20;
    words[static_cast<size_t>(wordPosition - 1)] =
        ReplaceAll(word, suffix, SerialsValueText("OrdinalSuffix" + std::to_string(k), languageName));
    return JoinBlanks(words);
}

// ---------------------------------------------------------------------------

TAcqzClaimRecord::TAcqzClaimRecord() : TClaimRecordBase(kAcqzClaimSchema) {}

TAcqzClaimRecord::TAcqzClaimRecord(std::string recordSyntax, TBERValue elementList,
                                   std::unique_ptr<TXarTaggedElement> root)
    : TClaimRecordBase(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

void RegisterClaimRecordClasses()
{
    // The classes are registered under the same schema numbers that the constructors write into
    // new records, so a claim stored by this client can come back as the class it was made from.
    // The static makes repeated calls do nothing more.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TSerialClaimRecord>(SchemaOid(kSerialClaimSchema));
        RegisterSchemaRecordClassOf<TAcqzClaimRecord>(SchemaOid(kAcqzClaimSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
