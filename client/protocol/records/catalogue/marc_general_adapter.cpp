/*
 * Turns the fields of a MARC record into display texts, codes and amounts. The dispatching getters
 * choose a rule by the record's format, and the rules read through small helpers that give empty
 * text for a missing record, field or subfield, which is why many getters have no checks of their
 * own. Many MARC 21 rules prefer the linked 880 field over the field itself. Currency parsing and
 * the customer mode depend on one shared services object, which starts out unset; the code that
 * uses it has a default for that case.
 */
#include "client/protocol/records/catalogue/marc_general_adapter.h"

#include <algorithm>
#include <cctype>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "utilities/date_time.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Created on first use, so the slot also exists when it is reached during static initialisation.
// It starts as a null pointer, and its users test for that.
std::shared_ptr<IMARCGeneralAdapterServices>& ServicesSlot() {
    static std::shared_ptr<IMARCGeneralAdapterServices> services;
    return services;
}

std::string Trim(const std::string& s) { return TStringWizard::TrimSpaces(s); }

// Empty text does not count as digits, so a missing number fails the test. The range check takes
// ASCII digits alone, whatever the locale.
bool IsDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Subfields of control fields do not exist: they read as empty.
std::string Sub(const TMARCTag* tag, char code) {
    // The cast also gives null for a null tag. This is what lets callers pass the result of First
    // or Alt straight in without a check.
    if (!dynamic_cast<const TMARCDataFieldTag*>(tag)) return "";
    return tag->GetSubfield(code, 0);
}

// Tells an absent subfield from an empty one, which Sub cannot do because both read as "".
bool HasSub(const TMARCTag* tag, char code) {
    if (!dynamic_cast<const TMARCDataFieldTag*>(tag)) return false;
    return tag->CountSubfields(code) > 0;
}

std::string Data(const TMARCTag* tag) { return tag ? tag->GetData() : ""; }

TMARCTag* First(const TMARCRec* record, int tagNumber) { return record ? record->FindTag(tagNumber, 0) : nullptr; }

std::string FirstSub(const TMARCRec* record, int tagNumber, char code) { return Sub(First(record, tagNumber), code); }

// False for a null record, so a getter that starts with this test may use the record freely
// afterwards.
bool IsBib(const TMARCRec* record) { return record && record->GetRecordKind() == kRecordKindBib; }
bool IsAuth(const TMARCRec* record) { return record && record->GetRecordKind() == kRecordKindAuthority; }

// Unlike the kind tests above, the format tests dereference the record; callers must rule out null
// first.
bool IsUNIMARC(const TMARCRec* record) {
    const int format = record->GetRecordFormat();
    return format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
}
bool IsCATMARC(const TMARCRec* record) { return record->GetRecordFormat() == kFormatCATMARC; }

// The alternate graphic of the record's first tag with the number.
const TMARCTag* Alt(const TMARCRec* record, int tagNumber) {
    return TMARCGeneralAdapter::PreferAlternateGraphic(record, First(record, tagNumber));
}

// The parts that are present, one blank between each and the next.
std::string JoinPresent(const TMARCTag* tag, const std::string& codes) {
    // The order of the codes decides, not the order in the field, and the first subfield of each
    // code is taken. With "anpvx", a field holding $v "3" and $a "Studies" gives "Studies 3". A
    // null tag gives "".
    std::string result;
    for (char code : codes) {
        const std::string part = Sub(tag, code);
        if (part.empty()) continue;
        if (!result.empty()) result += ' ';
        result += part;
    }
    return result;
}

// "Acme [Hong Kong]" becomes "Acme " with its blank; text that starts with a bracket becomes
// empty.
std::string BeforeBracket(const std::string& text) {
    const std::size_t pos = text.find('[');
    return pos == std::string::npos ? text : text.substr(0, pos);
}

// The 4 is the length of the text searched for: "ovel00123" gives "00123". The search is
// case-sensitive, and text without a match comes back whole.
std::string AfterOvel(const std::string& text) {
    const std::size_t pos = text.find("ovel");
    return pos == std::string::npos ? text : text.substr(pos + 4);
}

// The publication statement field of MARC 21 records.
const TMARCTag* PublicationField(const TMARCRec* record) {
    // 260 is read only when the record has no 264 at all. Among the 264s one with second indicator
    // "1" comes first, since that value marks publication rather than, say, distribution; failing
    // that, the first 264 serves.
    if (record->CountTags(264) == 0) return Alt(record, 260);
    const TMARCTag* tag = record->FindTagByIndicator2(264, "1", 0);
    if (!tag) tag = record->FindTag(264, 0);
    return TMARCGeneralAdapter::PreferAlternateGraphic(record, tag);
}

// The first subfield, else the other (authority records only).
std::string AuthText(const TMARCRec* record, int tagNumber, char first, char fallback) {
    // Also stops a null record. Past this point a missing field still gives "" because Sub accepts
    // a null tag.
    if (!IsAuth(record)) return "";
    const TMARCTag* tag = First(record, tagNumber);
    std::string text = Sub(tag, first);
    if (text.empty()) text = Sub(tag, fallback);
    return text;
}

// Reads one language's address and reports through fromB which subfield was used last, so the
// caller knows where the text came from. For Chinese with an empty $b and a filled $a, the text is
// that of $a and fromB is false. When both are empty, fromB names the second one tried; for a
// record that is no authority it names the preferred one.
std::string AuthAddress(const TMARCRec* record, int tagNumber, bool chinese, bool& fromB) {
    fromB = chinese;
    if (!IsAuth(record)) return "";
    const TMARCTag* tag = First(record, tagNumber);
    std::string text = Sub(tag, chinese ? 'b' : 'a');
    if (text.empty()) {
        text = Sub(tag, chinese ? 'a' : 'b');
        fromB = !chinese;
    }
    return text;
}

// Shared by both authority publisher names. The bracketed part goes first, so that punctuation
// standing before the bracket becomes trailing and can be trimmed.
std::string PublisherNameFrom(const TMARCRec* record, int tagNumber) {
    return TStringWizard::TrimTrailingPunctuation(BeforeBracket(FirstSub(record, tagNumber, 'a')));
}

// With services installed their currency reader gets the text untouched; without them a plain
// decimal number is expected.
TDecimalAmount ParseAmount(const std::string& text) {
    const auto& services = ServicesSlot();
    if (services) return services->ParseCurrency(text);
    return TDecimalAmount::Parse(Trim(text));
}

// KeepNumberChars keeps the locale's decimal separator; the decimal reader wants ".".
std::string ToPlainDecimal(std::string text) {
    // With a comma as separator "12,50" becomes "12.50"; with a point nothing changes.
    const char separator = FormatSettings().DecimalSeparator;
    std::replace(text.begin(), text.end(), separator, '.');
    return text;
}

TDecimalAmount Price(const TMARCRec* record, int tagNumber, bool reduceRemainder) {
    // Covers the parsing and the calls to the services alike: a price that cannot be read gives an
    // empty amount instead of an exception.
    try {
        const TMARCTag* tag = First(record, tagNumber);
        if (!tag) return {};
        std::string text = Sub(tag, 'c');
        const auto& services = ServicesSlot();
        const std::string symbol = services ? services->GetDefaultCurrencySymbol() : "";
        // An empty symbol has to be excluded, because find would match it at position 0 and the
        // branch would run for any text.
        if (!symbol.empty()) {
            const std::size_t pos = text.find(symbol);
            // What stands before the symbol is dropped: with "$" as symbol, "pbk. : $ 25" leaves
            // "25". Without the symbol in it, the text is parsed whole.
            if (pos != std::string::npos) {
                text = Trim(text.substr(pos + symbol.size()));
                // Plain digits stay as they are; something like "25.00 per copy" is first reduced
                // to its number characters.
                if (reduceRemainder && !IsDigits(text)) text = TStringWizard::KeepNumberChars(text);
            }
        }
        return ParseAmount(text);
    } catch (...) {
        return {};
    }
}

}  // namespace

// Replaces the services for all later calls; a null pointer brings the defaults back.
void SetMARCGeneralAdapterServices(std::shared_ptr<IMARCGeneralAdapterServices> services) {
    ServicesSlot() = std::move(services);
}

// Refers to the slot itself, so a reference kept by a caller shows the new services after the next
// change.
const std::shared_ptr<IMARCGeneralAdapterServices>& GetMARCGeneralAdapterServices() { return ServicesSlot(); }

// Linked 880 fields

bool TMARCGeneralAdapter::HasValidLinkage(const TMARCTag* tag) {
    // Also false for a null tag and for control fields, so the functions below need no check of
    // their own.
    if (!HasSub(tag, '6')) return false;
    const std::string link = tag->GetSubfield('6', 0);
    // The order matters: the length is tested before the pieces are cut out and link[3] is read.
    // "880-01" passes, and so does "880-01/$1", as characters after the sixth are ignored.
    if (link.size() < 6 || !IsDigits(link.substr(0, 3)) || link[3] != '-') return false;
    const std::string occurrence = link.substr(4, 2);
    // The digit test comes first so that stoi cannot throw. Occurrence "00" is refused because in
    // MARC 21 it marks a field without a partner.
    return IsDigits(occurrence) && std::stoi(occurrence) > 0;
}

namespace {

// Requires a valid linkage, since the cut at position 4 throws on a shorter $6. The tag number
// carries no leading zeros: field 20 with $6 "880-01" gives "20-01", which is found inside the
// "020-01" of its 880. That is why the callers search for the key instead of comparing.
std::string LinkageKey(const TMARCTag* tag) {
    return std::to_string(tag->GetTagNumber()) + "-" + tag->GetSubfield('6', 0).substr(4, 2);
}

}  // namespace

TMARCTag* TMARCGeneralAdapter::FindLinked880(const TMARCRec* record, const TMARCTag* tag) {
    if (!record || !HasValidLinkage(tag)) return nullptr;
    const std::string key = LinkageKey(tag);
    // FindTag gives null past the last 880, which ends the loop. The first match wins.
    for (int i = 0; TMARCTag* candidate = record->FindTag(880, i); ++i)
        if (Sub(candidate, '6').find(key) != std::string::npos) return candidate;
    return nullptr;
}

// Collects all matching 880s where FindLinked880 stops at the first. They are appended, so what
// the list already holds stays in front, and the pointers still belong to the record.
void TMARCGeneralAdapter::AddLinked880Tags(const TMARCRec* record, const TMARCTag* tag,
                                           std::vector<TMARCTag*>& list) {
    if (!record || !HasValidLinkage(tag)) return;
    const std::string key = LinkageKey(tag);
    for (int i = 0; TMARCTag* candidate = record->FindTag(880, i); ++i)
        if (Sub(candidate, '6').find(key) != std::string::npos) list.push_back(candidate);
}

// Without a usable link the given tag comes back, null included, so callers test one result for
// both cases.
const TMARCTag* TMARCGeneralAdapter::PreferAlternateGraphic(const TMARCRec* record, const TMARCTag* tag) {
    if (const TMARCTag* linked = FindLinked880(record, tag)) return linked;
    return tag;
}

// Dispatching getters

std::string TMARCGeneralAdapter::GetTitle(const TMARCRec* record, bool withPart) {
    // Needed before the format test, which dereferences the record. The same holds for the getters
    // that follow.
    if (!record) return "";
    return IsUNIMARC(record) ? GetUNIMARCTitle(record) : GetMARC21Title(record, withPart);
}

std::string TMARCGeneralAdapter::GetAuthor(const TMARCRec* record) {
    if (!record) return "";
    return IsUNIMARC(record) ? GetUNIMARCAuthor(record) : GetMARC21Author(record);
}

std::string TMARCGeneralAdapter::GetPublication(const TMARCRec* record) {
    if (!record) return "";
    return IsUNIMARC(record) ? GetUNIMARCPublication(record) : GetMARC21Publication(record);
}

std::string TMARCGeneralAdapter::GetPlaceOfPublication(const TMARCRec* record) {
    if (!record) return "";
    return IsUNIMARC(record) ? GetUNIMARCPlaceOfPublication(record) : GetMARC21PlaceOfPublication(record);
}

std::string TMARCGeneralAdapter::GetPublicationDate(const TMARCRec* record) {
    if (!record) return "";
    return IsUNIMARC(record) ? GetUNIMARCPublicationDate(record) : GetMARC21PublicationDate(record);
}

std::string TMARCGeneralAdapter::GetPublisher(const TMARCRec* record) {
    if (!record) return "";
    return IsUNIMARC(record) ? GetUNIMARCPublisher(record) : GetMARC21Publisher(record);
}

std::string TMARCGeneralAdapter::GetEdition(const TMARCRec* record) {
    if (!record) return "";
    return IsUNIMARC(record) ? GetUNIMARCEdition(record) : GetMARC21Edition(record);
}

// Series is the one dispatching getter here with a CATMARC rule; the others treat such a record
// like MARC 21.
std::string TMARCGeneralAdapter::GetSeries(const TMARCRec* record) {
    if (!record) return "";
    if (IsUNIMARC(record)) return GetUNIMARCSeries(record);
    if (IsCATMARC(record)) return GetCATMARCSeries(record);
    return GetMARC21Series(record);
}

std::string TMARCGeneralAdapter::GetEditionStatement(const TMARCRec* record) {
    // The edition rules put a blank between two subfields even when the second is missing: "2nd
    // ed. " is trimmed to "2nd ed." here.
    return TStringWizard::TrimSpaces(GetEdition(record));
}

std::string TMARCGeneralAdapter::GetSeriesStatement(const TMARCRec* record) {
    return TStringWizard::TrimSpaces(GetSeries(record));
}

// Field rules

std::string TMARCGeneralAdapter::GetMARC21Title(const TMARCRec* record, bool withPart) {
    if (!IsBib(record)) return "";
    // A 245 that exists decides the title even when its subfields are empty; 130 and then 240 are
    // used only when there is no 245.
    if (const TMARCTag* tag = Alt(record, 245)) {
        // The blanks are added whether or not a subfield is present, so a lone $a "Cats" comes
        // back with three blanks after it. Callers that compare or show the title have to allow
        // for that.
        std::string title = Sub(tag, 'a') + " " + Sub(tag, 'b') + " " + Sub(tag, 'c') + " " + Sub(tag, 'h');
        if (withPart) title += " " + Sub(tag, 'n');
        return title;
    }
    if (const TMARCTag* tag = Alt(record, 130)) return Sub(tag, 'a');
    return Sub(Alt(record, 240), 'a');
}

std::string TMARCGeneralAdapter::GetUNIMARCTitle(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    // 200 decides if it is there. Otherwise a 500 with first indicator "1" goes before one with
    // "0", and a 500 with another indicator is not used.
    if (const TMARCTag* tag = First(record, 200)) return Sub(tag, 'a') + " " + Sub(tag, 'e') + " " + Sub(tag, 'b');
    if (const TMARCTag* tag = record->FindTagByIndicator1(500, "1", 0)) return Sub(tag, 'a');
    return Sub(record->FindTagByIndicator1(500, "0", 0), 'a');
}

std::string TMARCGeneralAdapter::GetMARC21Author(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    // Personal name, then corporate body, then meeting; the first field present decides. For the
    // last two the comma is added even without a $b, so "UNESCO" reads as "UNESCO, ".
    if (const TMARCTag* tag = Alt(record, 100)) return Sub(tag, 'a');
    if (const TMARCTag* tag = Alt(record, 110)) return Sub(tag, 'a') + ", " + Sub(tag, 'b');
    if (const TMARCTag* tag = Alt(record, 111)) return Sub(tag, 'a') + ", " + Sub(tag, 'b');
    return "";
}

std::string TMARCGeneralAdapter::GetUNIMARCAuthor(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = First(record, 700);
    // A 710 counts only with first indicator "0" or "1", tried in that order and after 700.
    if (!tag) tag = record->FindTagByIndicator1(710, "0", 0);
    if (!tag) tag = record->FindTagByIndicator1(710, "1", 0);
    if (!tag) return "";
    return Sub(tag, 'a') + ", " + Sub(tag, 'b');
}

std::string TMARCGeneralAdapter::GetMARC21Publication(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = PublicationField(record);
    // Without this check a record lacking both fields would give two blanks instead of an empty
    // text.
    if (!tag) return "";
    return Sub(tag, 'a') + " " + Sub(tag, 'b') + " " + Sub(tag, 'c');
}

std::string TMARCGeneralAdapter::GetMARC21PlaceOfPublication(const TMARCRec* record) {
    return IsBib(record) ? Sub(PublicationField(record), 'a') : "";
}

std::string TMARCGeneralAdapter::GetMARC21Publisher(const TMARCRec* record) {
    return IsBib(record) ? Sub(PublicationField(record), 'b') : "";
}

std::string TMARCGeneralAdapter::GetMARC21PublicationDate(const TMARCRec* record) {
    return IsBib(record) ? Sub(PublicationField(record), 'c') : "";
}

std::string TMARCGeneralAdapter::GetUNIMARCPublication(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = First(record, 210);
    if (!tag) return "";
    // UNIMARC keeps the publisher in $c and the date in $d, where the MARC 21 rule above reads $b
    // and $c.
    return Sub(tag, 'a') + " " + Sub(tag, 'c') + " " + Sub(tag, 'd');
}

std::string TMARCGeneralAdapter::GetUNIMARCPlaceOfPublication(const TMARCRec* record) {
    return IsBib(record) ? FirstSub(record, 210, 'a') : "";
}

std::string TMARCGeneralAdapter::GetUNIMARCPublisher(const TMARCRec* record) {
    return IsBib(record) ? FirstSub(record, 210, 'c') : "";
}

std::string TMARCGeneralAdapter::GetUNIMARCPublicationDate(const TMARCRec* record) {
    return IsBib(record) ? FirstSub(record, 210, 'd') : "";
}

std::string TMARCGeneralAdapter::GetMARC21Edition(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = Alt(record, 250);
    // The tag is tested so that a missing field gives "" and not the single joining blank.
    return tag ? Sub(tag, 'a') + " " + Sub(tag, 'b') : "";
}

std::string TMARCGeneralAdapter::GetUNIMARCEdition(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = First(record, 205);
    return tag ? Sub(tag, 'a') + " " + Sub(tag, 'f') : "";
}

std::string TMARCGeneralAdapter::GetMARC21Series(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    // The first field present decides, even if nothing is found in it. The code lists differ by
    // field: $l is read from 490 alone, $n and $p from 440 and 830, and $x is left out for 830.
    if (const TMARCTag* tag = Alt(record, 440)) return JoinPresent(tag, "anpvx");
    if (const TMARCTag* tag = Alt(record, 490)) return JoinPresent(tag, "alvx");
    if (const TMARCTag* tag = Alt(record, 830)) return JoinPresent(tag, "anpv");
    return "";
}

std::string TMARCGeneralAdapter::GetUNIMARCSeries(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = First(record, 225);
    if (!tag) tag = First(record, 410);
    // The tag may still be null here; JoinPresent then gives "".
    return JoinPresent(tag, "ahiv");
}

std::string TMARCGeneralAdapter::GetCATMARCSeries(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = First(record, 440);
    if (!tag) tag = First(record, 490);
    if (!tag) return "";
    const std::string b = Sub(tag, 'b');
    const std::string v = Sub(tag, 'v');
    std::string series = Sub(tag, 'a');
    // The colon appears when anything follows $a, the comma only between $b and $v. With $a "S",
    // $b "X" and $v "2" the result is "S:X,2"; without $b it is "S:2", without $v "S:X".
    if (!b.empty() || !v.empty()) series += ":";
    if (!b.empty()) {
        series += b;
        if (!v.empty()) series += ",";
    }
    return series + v;
}

std::string TMARCGeneralAdapter::GetSeriesVolume(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    // Without a 490 whose first indicator is "1", the volume comes from 440.
    const int tagNumber = record->FindTagByIndicator1(490, "1", 0) ? 490 : 440;
    return Sub(Alt(record, tagNumber), 'v');
}

void TMARCGeneralAdapter::GetAbbreviatedTitles(const TMARCRec* record, std::vector<std::string>& list) {
    if (!IsBib(record)) return;
    for (int i = 0; const TMARCTag* tag = record->FindTag(210, i); ++i) {
        const std::string text = Sub(tag, 'a') + " " + Sub(tag, 'b');
        // Trimming serves the test alone: a 210 with nothing in either subfield is left out, while
        // a kept text retains the blank that follows $a when $b is missing.
        if (!Trim(text).empty()) list.push_back(text);
    }
}

void TMARCGeneralAdapter::GetVaryingTitles(const TMARCRec* record, std::vector<std::string>& list) {
    if (!IsBib(record)) return;
    for (int i = 0; const TMARCTag* tag = record->FindTag(246, i); ++i) {
        const std::string text = Sub(tag, 'a');
        if (!text.empty()) list.push_back(text);
    }
}

std::string TMARCGeneralAdapter::GetPublisherNumber(const TMARCRec* record) {
    return IsBib(record) ? FirstSub(record, 28, 'a') : "";
}

std::string TMARCGeneralAdapter::GetOtherStandardIdentifier(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    for (int i = 0; const TMARCTag* tag = record->FindTag(24, i); ++i) {
        const std::string ind1 = tag->GetIndicator1();
        // Types 3 and 4 and other indicators are passed over. The first field of an accepted type
        // ends the search, even when its $a is empty.
        if (ind1.size() == 1 && std::string("01278").find(ind1[0]) != std::string::npos) return Sub(tag, 'a');
    }
    return "";
}

std::string TMARCGeneralAdapter::GetPublisherName(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    // Tries the first 264 whatever its second indicator. When its $b is empty, the general
    // publisher rule gets its turn, which looks for the publication 264 or, without any 264, for
    // 260.
    std::string name = Sub(Alt(record, 264), 'b');
    if (name.empty()) name = GetMARC21Publisher(record);
    return TStringWizard::TrimTrailingPunctuation(BeforeBracket(name));
}

std::string TMARCGeneralAdapter::GetISBNText(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const std::string text = FirstSub(record, 20, 'a');
    // "0-12-345678-9 (pbk.)" gives "0-12-345678-9". Hyphens stay and the length is not limited,
    // unlike in NormalizeISBN. Text that starts with any other character gives "".
    const std::size_t end = text.find_first_not_of("0123456789Xx-");
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string TMARCGeneralAdapter::Get856w(const TMARCRec* record) {
    if (!IsBib(record)) return "";
    const TMARCTag* tag = record->FindTagByIndicator1(856, "1", 0);
    // The second indicator must be blank too. Only the first 856 with first indicator "1" is
    // looked at; if that one fails, the result is empty.
    if (!tag || !Trim(tag->GetIndicator2()).empty()) return "";
    return Sub(tag, 'w');
}

bool TMARCGeneralAdapter::HasFenraObject(const TMARCRec* record) {
    if (!IsBib(record)) return false;
    const TMARCTag* tag = record->FindTagByIndicator1(856, "1", 0);
    // The $i value must match exactly, in capitals, and an object without an id in $w does not
    // count.
    return tag && Sub(tag, 'i') == "FENRA" && !Sub(tag, 'w').empty();
}

// Standard numbers

std::string TMARCGeneralAdapter::NormalizeISBN(const std::string& text) {
    std::string isbn;
    for (char c : text) {
        // Hyphens are skipped before the length is tested, so they take no room:
        // "978-0-12-345678-6" gives "9780123456786".
        if (c == '-') continue;
        // The first foreign character ends the number, so "0123456789 (pbk.)" stops at the blank
        // and a leading blank gives "". A fourteenth character ends it as well. A small "x" is
        // kept as it is.
        if (!((c >= '0' && c <= '9') || c == 'X' || c == 'x') || isbn.size() == 13) break;
        isbn += c;
    }
    return isbn;
}

std::string TMARCGeneralAdapter::GetISBN(const TMARCRec* record) {
    if (!record) return "";
    // UNIMARC and CATMARC numbers are returned as they stand in the field; the cleaning below
    // applies to the remaining formats.
    if (IsUNIMARC(record)) return FirstSub(record, 10, 'a');
    if (IsCATMARC(record)) {
        const std::string isbn = FirstSub(record, 21, 'a');
        return isbn.empty() ? FirstSub(record, 20, 'a') : isbn;
    }
    // The 13-character cap applies to the ISBN's own characters, so that a
    // hyphenated ISBN-13 keeps all its digits.
    return NormalizeISBN(FirstSub(record, 20, 'a'));
}

std::string TMARCGeneralAdapter::GetISSN(const TMARCRec* record) {
    if (!record) return "";
    if (IsUNIMARC(record)) return FirstSub(record, 11, 'a');
    if (IsCATMARC(record)) {
        const std::string issn = FirstSub(record, 22, 'a');
        return issn.empty() ? FirstSub(record, 20, 'a') : issn;
    }
    // Nine characters are an ISSN with its hyphen, so "1234-5678 (online)" gives "1234-5678".
    return FirstSub(record, 22, 'a').substr(0, 9);
}

std::string TMARCGeneralAdapter::GetStandardNumber(const TMARCRec* record) {
    // The ISBN goes first; the ISSN is read only when there is none. Both getters accept a null
    // record, so this one does too.
    const std::string isbn = GetISBN(record);
    return isbn.empty() ? GetISSN(record) : isbn;
}

// Control numbers and codes

std::string TMARCGeneralAdapter::GetControlNumber(const TMARCRec* record) {
    // A null record or a missing 001 passes through First and Data as empty text, so no check is
    // needed.
    return AfterOvel(Data(First(record, 1)));
}

std::string TMARCGeneralAdapter::GetParentBibId(const TMARCRec* record) {
    // The cast fails for a missing 004 and for one of another tag class; both give "".
    const auto* tag = dynamic_cast<const TParentBibIdTag*>(First(record, 4));
    return tag ? AfterOvel(tag->GetParentId()) : "";
}

std::string TMARCGeneralAdapter::GetRecordTypeCode(const TMARCRec* record) {
    if (!record) return "";
    switch (record->GetRecordKind()) {
        case kRecordKindBib: return "101";
        case kRecordKindAuthority: return "102";
        case kRecordKindHoldings: return "104";
        case kRecordKindItem: return "128";
        case kRecordKindPatron: return "105";
        case kRecordKindCommunity: return "137";
        default: return "";
    }
}

char TMARCGeneralAdapter::GetRecordType(const TMARCRec& record) {
    const std::string leader = record.GetLeader();
    // The full 24 characters of a MARC leader are required, although only the seventh is read. A
    // blank there counts as 'a'.
    HX_ASSERT(leader.size() >= 24, "TMARCGeneralAdapter: leader too short");
    return leader[6] == ' ' ? 'a' : leader[6];
}

void TMARCGeneralAdapter::SetRecordType(TMARCRec& record, char value) {
    // SetLeaderChar counts from 1, so 7 is the leader[6] that GetRecordType reads. Both saved
    // marks are cleared, so that the changed record no longer passes for stored.
    record.SetLeaderChar(7, value);
    record.SetSavedToFile(false);
    record.SetSavedToDatabase(false);
}

char TMARCGeneralAdapter::GetBibLevel(const TMARCRec& record) { return GetRecordBibLevel(record); }

void TMARCGeneralAdapter::SetBibLevel(TMARCRec& record, char value) { SetRecordBibLevel(record, value); }

THalvexTag* TMARCGeneralAdapter::FindHalvexTag(const TMARCRec& record) { return halvex::FindHalvexTag(record); }

std::string TMARCGeneralAdapter::GetFixedFieldDates(const TMARCRec* record) {
    const std::string data = Data(First(record, 8));
    // substr throws when it starts beyond the end, hence the length tests; a cut-off date is taken
    // as far as it goes.
    const std::string first = data.size() > 7 ? Trim(data.substr(7, 4)) : "";
    const std::string second = data.size() > 11 ? Trim(data.substr(11, 4)) : "";
    std::string dates = first;
    // "1999" and "2001" give "1999-2001", a blank second date gives "1999", and a second date
    // alone gives "-2001".
    if (!second.empty()) dates += "-" + second;
    return dates;
}

std::string TMARCGeneralAdapter::GetCatalogingLanguage(const TMARCRec* record) { return FirstSub(record, 40, 'b'); }
std::string TMARCGeneralAdapter::GetSubjectConventions(const TMARCRec* record) { return FirstSub(record, 40, 'f'); }
std::string TMARCGeneralAdapter::GetMeetingName(const TMARCRec* record) { return FirstSub(record, 111, 'a'); }

std::string TMARCGeneralAdapter::GetKeyTitle(const TMARCRec* record) {
    const TMARCTag* tag = First(record, 222);
    std::string title = Sub(tag, 'a');
    // Tests for the subfield so that a title without $b gets no trailing blank.
    if (HasSub(tag, 'b')) title += " " + Sub(tag, 'b');
    return title;
}

std::string TMARCGeneralAdapter::GetCountryCode044(const TMARCRec* record) { return FirstSub(record, 44, 'c'); }
std::string TMARCGeneralAdapter::GetISSNCentreCode(const TMARCRec* record) { return FirstSub(record, 22, '2'); }
std::string TMARCGeneralAdapter::GetISSNL(const TMARCRec* record) { return FirstSub(record, 22, 'l'); }

void TMARCGeneralAdapter::GetCancelledISSNLs(const TMARCRec* record, std::vector<std::string>& list) {
    const TMARCTag* tag = First(record, 22);
    // Also returns for a null tag, which the loop below would dereference.
    if (!HasSub(tag, 'm')) return;
    for (int i = 0; i < tag->CountSubfields('m'); ++i) {
        const std::string issn = tag->GetSubfield('m', i);
        // Compared with the whole list, so numbers the caller put there earlier are not repeated
        // either.
        if (std::find(list.begin(), list.end(), issn) == list.end()) list.push_back(issn);
    }
}

std::string TMARCGeneralAdapter::GetTitleForInstitution(const TMARCRec* record, const std::string& institution) {
    if (!record) return "";
    std::string title;
    for (int i = 0; const TMARCTag* tag = record->FindTag(245, i); ++i) {
        // Assigned before the test, so without a match the last 245 supplies the title. With "A"
        // for X, "B" for Y and "C" for Z, institution Y gets "B" and an unlisted one gets "C".
        title = Sub(tag, 'a');
        if (Sub(tag, '5') == institution) break;
    }
    return title;
}

bool TMARCGeneralAdapter::IsSerial(const TMARCRec* record) { return record && GetBibLevel(*record) == 's'; }

std::string TMARCGeneralAdapter::GetAuthorName(const TMARCRec* record, bool invert) {
    if (!record) return "";
    // The fields of both format families are tried in turn, without asking for the format: 100,
    // then 700, then the corporate name in 110. The last is returned as it is, never inverted.
    const TMARCTag* tag = First(record, 100);
    if (!tag) tag = First(record, 700);
    if (!tag) return FirstSub(record, 110, 'a');
    std::string name = Sub(tag, 'a');
    // Stops here so that $h or $m cannot produce a name that begins with a comma or a blank.
    if (name.empty()) return name;
    if (HasSub(tag, 'h')) name += ", " + Sub(tag, 'h');
    if (HasSub(tag, 'm')) name += " " + Sub(tag, 'm');
    // $a "Chan" and $h "Tai Man" make "Chan, Tai Man", or "Tai Man Chan" when inverted.
    return invert ? InvertName(name) : name;
}

std::string TMARCGeneralAdapter::InvertName(const std::string& text) {
    // The first comma splits the name: "Smith, John, 1950-" becomes "John, 1950- Smith". Text
    // without a comma comes back unchanged and untrimmed.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return text;
    return Trim(text.substr(comma + 1)) + " " + Trim(text.substr(0, comma));
}

// Authority subject codes

char TMARCGeneralAdapter::GetAuthoritySubjectSystem(const TMARCRec* record) {
    const std::string data = Data(First(record, 8));
    // Position 11 needs twelve characters; a missing or shorter 008 reads as a blank. The record
    // kind is not tested, so callers should pass authority records, where this position holds the
    // subject system.
    return data.size() < 12 ? ' ' : data[11];
}

char TMARCGeneralAdapter::GetSubjectIndicator2(const TMARCRec* record) {
    // Translates the authority code into the second indicator of a subject heading. 4, 8 and 9
    // stay as they are, and an unknown code gives a blank. '7' says that the source is named in
    // $2, and GetSubjectSource supplies a text for the same three codes r, s and z; the two
    // switches have to change together.
    switch (const char code = GetAuthoritySubjectSystem(record)) {
        case '4':
        case '8':
        case '9': return code;
        case 'a': return '0';
        case 'b': return '1';
        case 'c': return '2';
        case 'd': return '3';
        case 'k': return '5';
        case 'v': return '6';
        case 'r':
        case 's':
        case 'z': return '7';
        default: return ' ';
    }
}

std::string TMARCGeneralAdapter::GetSubjectSource(const TMARCRec* record) {
    switch (GetAuthoritySubjectSystem(record)) {
        case 'r': return "aat";
        case 's': return "sears";
        // For this code the record itself names its conventions, so the result may be empty when
        // 040 has no $f.
        case 'z': return FirstSub(record, 40, 'f');
        default: return "";
    }
}

// Local fields

int TMARCGeneralAdapter::CountOnesIn007(const TMARCRec* record) {
    // Only the first 25 characters count. A missing 007 is empty text, for which the cut at 0 is
    // allowed and the count is 0.
    const std::string data = Data(First(record, 7)).substr(0, 25);
    return static_cast<int>(std::count(data.begin(), data.end(), '1'));
}

namespace {

bool CustomerMode() {
    const auto& services = ServicesSlot();
    // Without services the program counts as not being in customer mode.
    return services && services->IsCustomerDatabase();
}

}  // namespace

bool TMARCGeneralAdapter::IsBISelected(const TMARCRec* record) {
    // The defaults of the two status tests are opposite: outside customer mode no record is
    // selected, yet HasOpenBIStatus calls every record open.
    if (!record || !CustomerMode()) return false;
    return Trim(FirstSub(record, 998, 'f')) == "BI Selected";
}

bool TMARCGeneralAdapter::HasOpenBIStatus(const TMARCRec* record) {
    if (!record || !CustomerMode()) return true;
    const TMARCTag* tag = First(record, 998);
    // In customer mode a record without a 998 is not open, the same as one with an empty status.
    if (!tag) return false;
    const std::string status = Trim(Sub(tag, 'f'));
    // Listed by exclusion: any status other than these counts as open, "BI Selected" among them.
    return !(status.empty() || status == "BI Deleted" || status == "BI Saved" || status == "BI Ordered");
}

std::string TMARCGeneralAdapter::GetLocal998b(const TMARCRec* record) {
    return IsBib(record) ? FirstSub(record, 998, 'b') : "";
}

TDecimalAmount TMARCGeneralAdapter::GetLocal998Amount(const TMARCRec* record) {
    if (!IsBib(record)) return {};
    try {
        // The order matters: KeepNumberChars goes by the locale's separator, so the change to a
        // point has to follow it. With a decimal comma "USD 12,50" becomes "12,50" and then
        // "12.50".
        return TDecimalAmount::Parse(ToPlainDecimal(TStringWizard::KeepNumberChars(FirstSub(record, 998, 'a'))));
    } catch (...) {
        return {};
    }
}

// The last argument differs: a remainder after the currency symbol is parsed as it stands for 020,
// while for 876 it is first reduced to its number characters.
TDecimalAmount TMARCGeneralAdapter::GetPrice020(const TMARCRec* record) { return Price(record, 20, false); }
TDecimalAmount TMARCGeneralAdapter::GetPrice876(const TMARCRec* record) { return Price(record, 876, true); }

bool TMARCGeneralAdapter::Matches015(const TMARCRec* record, const std::string& text) {
    // Nothing to compare counts as a match, for a missing record as for a missing 015. A 015
    // without $a is different: it matches blank text alone.
    if (!record) return true;
    const TMARCTag* tag = First(record, 15);
    if (!tag) return true;
    return Trim(Sub(tag, 'a')) == Trim(text);
}

// Digital objects

std::string TMARCGeneralAdapter::GetFenraObjectId(const TMARCTag* tag) {
    // The class test also rejects a null tag, so the indicators can be read below.
    if (!dynamic_cast<const TFenraDigitalContentTag*>(tag)) return "";
    if (tag->GetIndicator1() != "1" || !Trim(tag->GetIndicator2()).empty() || Sub(tag, 'i') != "FENRA") return "";
    return Sub(tag, 'w');
}

// Appends an 856 in the form GetFenraObjectId accepts: first indicator "1", second blank, $i
// "FENRA" and the id in $w. The id "42" gives the two indicators followed by $iFENRA and $w42.
void TMARCGeneralAdapter::AddFenraLink(TMARCRec& record, const std::string& objectId) {
    // From field data, so that the factory makes the link's own tag class.
    record.AppendTagObject(
        TMARCTagFactory::CreateTagFromText(&record, 856, std::string("1 \x1F" "iFENRA\x1F" "w") + objectId));
}

// Registration-office authority fields

std::string TMARCGeneralAdapter::GetEnglishISBNContact(const TMARCRec* r) { return AuthText(r, 930, 'a', 'b'); }
// The Chinese getters prefer $b and fall back to $a, the English ones the other way round. A field
// filled in for one language therefore answers for both.
std::string TMARCGeneralAdapter::GetChineseISBNContact(const TMARCRec* r) { return AuthText(r, 930, 'b', 'a'); }
std::string TMARCGeneralAdapter::GetEnglishMainContact(const TMARCRec* r) { return AuthText(r, 931, 'a', 'b'); }
std::string TMARCGeneralAdapter::GetChineseMainContact(const TMARCRec* r) { return AuthText(r, 931, 'b', 'a'); }
std::string TMARCGeneralAdapter::GetEnglishAltContact(const TMARCRec* r) { return AuthText(r, 932, 'a', 'b'); }
std::string TMARCGeneralAdapter::GetChineseAltContact(const TMARCRec* r) { return AuthText(r, 932, 'b', 'a'); }

// The address getters follow the same preference but also report in fromB which subfield was read,
// because the text alone does not show whether the fallback was used.
std::string TMARCGeneralAdapter::GetEnglishISBNAddress(const TMARCRec* r, bool& fromB) {
    return AuthAddress(r, 940, false, fromB);
}
std::string TMARCGeneralAdapter::GetChineseISBNAddress(const TMARCRec* r, bool& fromB) {
    return AuthAddress(r, 940, true, fromB);
}
std::string TMARCGeneralAdapter::GetEnglishMainAddress(const TMARCRec* r, bool& fromB) {
    return AuthAddress(r, 941, false, fromB);
}
std::string TMARCGeneralAdapter::GetChineseMainAddress(const TMARCRec* r, bool& fromB) {
    return AuthAddress(r, 941, true, fromB);
}
std::string TMARCGeneralAdapter::GetEnglishAltAddress(const TMARCRec* r, bool& fromB) {
    return AuthAddress(r, 942, false, fromB);
}
std::string TMARCGeneralAdapter::GetChineseAltAddress(const TMARCRec* r, bool& fromB) {
    return AuthAddress(r, 942, true, fromB);
}

// These texts use the contact rule: the preferred subfield, then the other, without telling which.
std::string TMARCGeneralAdapter::GetEnglish960Text(const TMARCRec* r) { return AuthText(r, 960, 'a', 'b'); }
std::string TMARCGeneralAdapter::GetChinese960Text(const TMARCRec* r) { return AuthText(r, 960, 'b', 'a'); }
std::string TMARCGeneralAdapter::GetEnglish961Text(const TMARCRec* r) { return AuthText(r, 961, 'a', 'b'); }
std::string TMARCGeneralAdapter::GetChinese961Text(const TMARCRec* r) { return AuthText(r, 961, 'b', 'a'); }
std::string TMARCGeneralAdapter::GetEnglish962Text(const TMARCRec* r) { return AuthText(r, 962, 'a', 'b'); }
std::string TMARCGeneralAdapter::GetChinese962Text(const TMARCRec* r) { return AuthText(r, 962, 'b', 'a'); }

std::string TMARCGeneralAdapter::GetEnglishPublisherName(const TMARCRec* record) {
    if (!IsAuth(record)) return "";
    // The cataloguing language decides which field holds which name. In a record catalogued in
    // "eng" the English name is in 160 and the Chinese one in 560; in others it is the reverse. An
    // "eng" record without 160 falls back to 560, but a record in another language has no such
    // fallback here.
    const bool english = Trim(GetCatalogingLanguage(record)) == "eng";
    return PublisherNameFrom(record, english && First(record, 160) ? 160 : 560);
}

std::string TMARCGeneralAdapter::GetChinesePublisherName(const TMARCRec* record) {
    if (!IsAuth(record)) return "";
    const bool english = Trim(GetCatalogingLanguage(record)) == "eng";
    // Mirrors the English rule: an "eng" record with only a 160 gives that same name for both
    // languages.
    return PublisherNameFrom(record, english && First(record, 560) ? 560 : 160);
}

bool TMARCGeneralAdapter::HasTag160(const TMARCRec* record) { return IsAuth(record) && First(record, 160); }
bool TMARCGeneralAdapter::HasTag165(const TMARCRec* record) { return IsAuth(record) && First(record, 165); }

std::vector<std::string> TMARCGeneralAdapter::GetTag920List(const TMARCRec* record) {
    std::vector<std::string> list;
    if (!IsAuth(record)) return list;
    // A 920 without $a adds an empty entry, so the index in the list equals the occurrence of the
    // field.
    for (int i = 0; const TMARCTag* tag = record->FindTag(920, i); ++i) list.push_back(Sub(tag, 'a'));
    return list;
}

}  // namespace halvex
