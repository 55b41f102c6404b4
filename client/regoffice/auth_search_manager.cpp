/*
 * Finds an authority record by term or by number and reads names, contacts, addresses and e-mail
 * texts from it, in English (language 0) or Chinese (1). A main search gives the first record;
 * when that is catalogued in another language than the one asked for, a linked search by its
 * control number is run on first need and then kept. The getters combine both records, with rules
 * of their own for which text wins. A new main search drops the linked one, so the two always
 * belong together.
 */
#include "client/regoffice/auth_search_manager.h"

#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

using TAdapter = TMARCGeneralAdapter;

// Tag 932 selects the alternative contact, any other tag the main one. A missing record gives an
// empty text, so callers can pass on the result of GetAuthorityRecord unchecked.
std::string ContactOf(const TMARCRec* record, int tag, bool chinese)
{
    if (!record) return "";
    if (tag == 932) return chinese ? TAdapter::GetChineseAltContact(record) : TAdapter::GetEnglishAltContact(record);
    return chinese ? TAdapter::GetChineseMainContact(record) : TAdapter::GetEnglishMainContact(record);
}

// Sets addressLanguage to 1 when the adapter reports fromB and to 0 otherwise. Without a record it
// is left untouched, so the caller must have given it a value beforehand.
std::string AddressOf(const TMARCRec* record, int tag, bool chinese, std::uint8_t& addressLanguage)
{
    if (!record) return "";
    bool fromB = false;
    const std::string text = tag == 942 ? (chinese ? TAdapter::GetChineseAltAddress(record, fromB)
                                                   : TAdapter::GetEnglishAltAddress(record, fromB))
                                        : (chinese ? TAdapter::GetChineseMainAddress(record, fromB)
                                                   : TAdapter::GetEnglishMainAddress(record, fromB));
    addressLanguage = fromB ? 1 : 0;
    return text;
}

std::string EmailOf(const TMARCRec* record, int tag, bool chinese)
{
    if (!record) return "";
    if (tag == 962) return chinese ? TAdapter::GetChinese962Text(record) : TAdapter::GetEnglish962Text(record);
    return chinese ? TAdapter::GetChinese961Text(record) : TAdapter::GetEnglish961Text(record);
}

std::shared_ptr<TTitlesSearchManager> RunSearch(TAPISearchPtr search)
{
    auto manager = TTitlesSearchManager::Create(std::move(search), false, 0);
    // Diagnostics go to the message window; no results window opens.
    manager->ShowResults(false);
    return manager;
}

}  // namespace

TDunqZunAuthSearchManager::TDunqZunAuthSearchManager(TConnection* connection) : connection_(connection) {}
TDunqZunAuthSearchManager::~TDunqZunAuthSearchManager() = default;

std::shared_ptr<TDunqZunAuthSearchManager> TDunqZunAuthSearchManager::CreateFromEntry(TConnection* connection,
                                                                                      const std::string& term,
                                                                                      const std::string& displayText)
{
    auto manager = std::make_shared<TDunqZunAuthSearchManager>(connection);
    // Without a connection the manager is still returned, but holds no search, and
    // GetAuthorityRecord then gives nullptr.
    if (!connection) return manager;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 5, 2007, term);
    // The text has to be set before SetSearch, which takes the search over and runs it at once.
    search->SetQueryText(displayText);
    manager->SetSearch(std::move(search));
    return manager;
}

std::shared_ptr<TDunqZunAuthSearchManager> TDunqZunAuthSearchManager::CreateFromNumber(TConnection* connection,
                                                                                       int64_t number)
{
    auto manager = std::make_shared<TDunqZunAuthSearchManager>(connection);
    if (!connection) return manager;
    manager->SetSearch(
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12102, std::to_string(number)));
    return manager;
}

void TDunqZunAuthSearchManager::SetSearch(TAPISearchPtr search)
{
    mainSearch_ = RunSearch(std::move(search));
    // The linked record was found by the control number of the previous main record, so it must
    // not survive a new search.
    linkedSearch_.reset();
}

// Returns the main record when its language matches or links are not to be followed, else the
// linked one. For language 1 and a main record marked "eng" the linked record is returned if there
// is one; otherwise the "eng" record itself comes back, so callers cannot take the language of the
// result for granted.
TMARCRec* TDunqZunAuthSearchManager::GetAuthorityRecord(std::uint8_t language, bool followLink)
{
    TMARCRec* record = mainSearch_ ? mainSearch_->GetMARCRecord(1) : nullptr;
    if (!record) return nullptr;
    // The comparison below is exact, so a padded "eng " would count as another language without
    // the trimming.
    const std::string cataloguing = TStringWizard::TrimSpaces(TAdapter::GetCatalogingLanguage(record));
    const bool matches = (language == 0 && cataloguing == "eng") || (language == 1 && cataloguing == "chi");
    if (!followLink || matches) return record;
    // The search is kept even when it finds nothing, so the getters, which come here several times
    // per call, do not ask the server again.
    if (!linkedSearch_ && connection_) {
        const std::string number = TAdapter::GetControlNumber(record);
        linkedSearch_ =
            RunSearch(TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 1, 12170, number));
    }
    if (linkedSearch_ && linkedSearch_->GetCount() > 0)
        if (TMARCRec* linked = linkedSearch_->GetMARCRecord(1)) return linked;
    return record;
}

// A Chinese name is looked for in the record obtained for English first, and in the Chinese one
// only when that gives nothing. Any language but 1 is treated as English and does not go on to the
// second record.
std::string TDunqZunAuthSearchManager::GetPublisherName(std::uint8_t language)
{
    TMARCRec* english = GetAuthorityRecord(0, true);
    std::string name = language == 1 ? TAdapter::GetChinesePublisherName(english)
                                     : TAdapter::GetEnglishPublisherName(english);
    if (language == 1 && name.empty()) name = TAdapter::GetChinesePublisherName(GetAuthorityRecord(1, true));
    return name;
}

// Tries the tag and then, if allowed, the fallback tag in the first record, before turning to the
// second. For Chinese with 932 and 931, a 932 text in the second record replaces whatever the
// first one gave; its 931 is read only if everything before was empty. For English the second
// record is asked only when the first has no text, and then for its Chinese contact.
std::string TDunqZunAuthSearchManager::Contact(std::uint8_t language, int tag, int fallbackTag, bool fallback)
{
    const bool chinese = language == 1;
    TMARCRec* english = GetAuthorityRecord(0, true);
    std::string result = ContactOf(english, tag, chinese);
    if (fallback && result.empty()) result = ContactOf(english, fallbackTag, chinese);
    if (chinese || result.empty()) {
        TMARCRec* other = GetAuthorityRecord(1, true);
        const std::string text = ContactOf(other, tag, true);
        // An empty text from the second record must not wipe out what the first one gave.
        if (other && !text.empty()) result = text;
    }
    if (fallback && result.empty()) {
        if (!chinese) result = ContactOf(english, fallbackTag, false);
        if (chinese || result.empty()) result = ContactOf(GetAuthorityRecord(1, true), fallbackTag, true);
    }
    return result;
}

// Follows the same order as Contact, and in addition carries along the language flag that
// AddressOf reports.
std::string TDunqZunAuthSearchManager::Address(std::uint8_t language, int tag, int fallbackTag, bool fallback,
                                               std::uint8_t& addressLanguage)
{
    const bool chinese = language == 1;
    TMARCRec* english = GetAuthorityRecord(0, true);
    std::string result = AddressOf(english, tag, chinese, addressLanguage);
    if (fallback && result.empty()) result = AddressOf(english, fallbackTag, chinese, addressLanguage);
    if (chinese || result.empty()) {
        TMARCRec* other = GetAuthorityRecord(1, true);
        // Starts from the current flag, because AddressOf does not write it when there is no
        // second record.
        std::uint8_t otherLanguage = addressLanguage;
        const std::string text = AddressOf(other, tag, true, otherLanguage);
        if (other) addressLanguage = otherLanguage;
        if (other && !text.empty()) result = text;
    }
    if (fallback && result.empty()) {
        if (!chinese) result = AddressOf(english, fallbackTag, false, addressLanguage);
        if (chinese || result.empty()) result = AddressOf(GetAuthorityRecord(1, true), fallbackTag, true, addressLanguage);
    }
    return result;
}

// Has no fallback tag, so 961 and 962 are each looked up alone. For English the second record is
// consulted only when the first gives an empty text; without a second record the first result
// stands.
std::string TDunqZunAuthSearchManager::Email(std::uint8_t language, int tag)
{
    const bool chinese = language == 1;
    std::string result = EmailOf(GetAuthorityRecord(0, true), tag, chinese);
    if (chinese || result.empty())
        if (TMARCRec* other = GetAuthorityRecord(1, true)) result = EmailOf(other, tag, true);
    return result;
}

// The periodical getters prefer the alternative field and fall back to the main one, here from 932
// to 931.
std::string TDunqZunAuthSearchManager::GetPeriodicalContact(std::uint8_t language) { return Contact(language, 932, 931, true); }
// With the fallback off the second tag is not read; it just repeats the first.
std::string TDunqZunAuthSearchManager::GetBookContact(std::uint8_t language) { return Contact(language, 931, 931, false); }
std::string TDunqZunAuthSearchManager::GetPeriodicalAddress(std::uint8_t language, std::uint8_t& addressLanguage)
{
    // Cleared first, so that the caller gets 0 and not an old value when no record is found.
    addressLanguage = 0;
    return Address(language, 942, 941, true, addressLanguage);
}
std::string TDunqZunAuthSearchManager::GetBookAddress(std::uint8_t language, std::uint8_t& addressLanguage)
{
    addressLanguage = 0;
    return Address(language, 941, 941, false, addressLanguage);
}
std::string TDunqZunAuthSearchManager::GetBookEmail(std::uint8_t language) { return Email(language, 961); }
std::string TDunqZunAuthSearchManager::GetPeriodicalEmail(std::uint8_t language) { return Email(language, 962); }

}  // namespace halvex
