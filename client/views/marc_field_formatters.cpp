/*
 * Builds display text by joining a format's prefix, the translated value and the suffix into
 * pieces. For data fields FormatTag walks the subfields in record order, looks up a format for
 * each, and may then replace the piece by a location name, a telephone number or a date. Control
 * fields and the leader go the other way round: they walk the formats and cut out the characters
 * each one names. The member library factory is process-wide and must be installed before a
 * subfield formatter is built, while the phone formatter is consulted at each call.
 */
#include "client/views/marc_field_formatters.h"

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "utilities/date_formatter.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

TLibraryMembersFactory& MembersFactory() {
    static TLibraryMembersFactory factory;
    return factory;
}

TPhoneNumberFormatter& PhoneFormatter() {
    static TPhoneNumberFormatter formatter;
    return formatter;
}

// Used when there is no connection, no factory, or the factory returns null, so that callers get
// an object to ask instead of a null pointer.
class TNoLibraryMembers : public IViewLibraryMembers {
public:
    std::string GetMemberName(const std::string& symbol) override { return symbol; }
    bool IsTiedToTag(int) override { return false; }
};

class TConnectionView : public IViewConnection {
public:
    // Only a reference is kept, so the connection must outlive this view and the formatters that
    // share it.
    explicit TConnectionView(TConnection& connection) : connection_(connection) {}

    bool IsSymbolEditingEnabled() override { return connection_.GetGeneralParameters().IsSymbolEditingEnabled(); }
    std::string GetLocationName(int32_t number) override {
        return connection_.GetCirculationParameters().GetLocationName(number);
    }
    bool IsPatronEditorEnabled() override { return TPatronEditorParameters::IsEnabled(); }
    int32_t GetPatronActivityOption() override { return connection_.GetGeneralParameters().GetPatronActivityOption(); }
    std::shared_ptr<IViewLibraryMembers> GetLibraryMembers() override {
        std::shared_ptr<IViewLibraryMembers> members;
        if (MembersFactory()) members = MembersFactory()(&connection_);
        return members ? members : std::make_shared<TNoLibraryMembers>();
    }

private:
    TConnection& connection_;
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not expanded again. The searched text must not be empty, because an empty one matches
    // everywhere.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A tag outside a record gets -1, which matches neither kind 0 nor kind 4 and so turns off the
// rules tied to them.
int RecordKindOf(const TMARCTag& tag) { return tag.GetOwner() ? tag.GetOwner()->GetRecordKind() : -1; }

// The circulation module's text after an expired patron barcode.
std::string ExpiredText() {
    static const TMessageTable module("CircModule", {{"PatronBarcodeExpired", "Expired"}});
    return GetDataModuleMessage(module, "PatronBarcodeExpired");
}

// A prefix, the translated value and a suffix, each followed as a whole by a blank.
std::string Piece(const std::string& prefix, const std::string& value, const std::string& suffix) {
    return prefix + value + suffix + " ";
}

}  // namespace

void SetLibraryMembersFactory(TLibraryMembersFactory factory) { MembersFactory() = std::move(factory); }

void SetPhoneNumberFormatter(TPhoneNumberFormatter formatter) { PhoneFormatter() = std::move(formatter); }

std::string FormatPhoneNumber(const std::string& text) { return PhoneFormatter() ? PhoneFormatter()(text) : text; }

std::shared_ptr<IViewConnection> MakeViewConnection(TConnection* connection) {
    if (!connection) return nullptr;
    return std::make_shared<TConnectionView>(*connection);
}

// TMARCSubfieldFormatter

TMARCSubfieldFormatter::TMARCSubfieldFormatter(std::shared_ptr<IViewMARCCommon> common,
                                               std::shared_ptr<IViewConnection> connection)
    : common_(std::move(common)), connection_(std::move(connection)) {
    // Fetched once here: a factory installed later does not reach this formatter.
    members_ = connection_ ? connection_->GetLibraryMembers() : std::make_shared<TNoLibraryMembers>();
}

std::string TMARCSubfieldFormatter::FormatSubfield(IViewMARCFieldFormatInfo* formatInfo, const std::string& value) {
    if (!formatInfo) return "";
    std::string result;
    try {
        const std::shared_ptr<IViewMARCSubfieldSpecifier> spec = formatInfo->AsSubfieldSpecifier();
        result = Piece(spec->GetPrefix(), common_->Translate(value, *formatInfo), spec->GetSuffix());
    } catch (const std::exception&) {
        // The error text replaces the whole piece, prefix, suffix and closing blank included; the
        // tag's other subfields are still formatted.
        result = kSubfieldFormatError;
    }
    // Formats write a line break as a backslash and an n. The replacement runs on the joined
    // piece, so the same two characters inside a value break the line as well, and the closing
    // blank lands after the break.
    ReplaceAll(result, "\\n", "\r\n");
    return result;
}

std::shared_ptr<IViewMARCFieldFormatInfo> TMARCSubfieldFormatter::FindFormat(char code, int occurrence) {
    const std::shared_ptr<IViewMARCFieldFormatInfoIterator> formats = common_->GetFieldFormatInfo();
    if (!formats) return nullptr;
    return common_->FindSubfieldFormat(code, std::to_string(occurrence), *formats);
}

std::string TMARCSubfieldFormatter::FormatSubfieldAt(char code, int occurrence, const std::string& value) {
    return FormatSubfield(FindFormat(code, occurrence).get(), value);
}

namespace {
// Registration and expiry (042 $a $b), a barcode's disabled and expiry
// dates (015 $d $f).
bool IsPatronDate(int tag, char code) {
    // In kind 4 records FormatTag parses the first eight characters of these subfields, so
    // 20281216093000 shows as the date 20281216. The date takes the place of the whole piece,
    // prefix and suffix included; a value that is no date keeps its piece.
    return (tag == 42 && (code == 'a' || code == 'b')) || (tag == 15 && (code == 'd' || code == 'f'));
}
}  // namespace

std::string TMARCSubfieldFormatter::FormatTag(const TMARCTag& tag) {
    const int number = tag.GetTagNumber();
    const int kind = RecordKindOf(tag);
    const bool memberField = connection_ && number >= 950 && number <= 998 && kind == 0 &&
                             connection_->IsSymbolEditingEnabled() && members_->IsTiedToTag(number);
    const bool barcodeField = connection_ && kind == 4 && (number == 15 || number == 17);
    std::string result;
    bool phoneMark = false;
    bool expiryArmed = false;
    for (int i = 0, count = tag.GetSubfieldCount(); i < count; ++i) {
        const char code = tag.GetSubfieldCodeAt(i);
        const std::string text = tag.GetSubfieldAt(i);
        const std::shared_ptr<IViewMARCFieldFormatInfo> format = FindFormat(code, tag.GetSubfieldOccurrence(i));
        std::string piece;
        if (memberField) {
            // Symbols are expanded before formatting, so the translation sees names instead of
            // symbols, and prefix and suffix appear once around the whole list.
            piece = FormatSubfield(format.get(), ExpandMemberSymbols(text));
        } else {
            piece = FormatSubfield(format.get(), text);
            // An empty piece means the row does not show this number, and then the telephone rule
            // below must not bring it back.
            phoneMark = !piece.empty() && (code == 'k' || code == 'j');
        }
        int location = 0;
        // The test runs on the finished piece. For 12 that is 12 and a blank, trimmed to 12, and
        // the location name then replaces it without a closing blank. Any prefix text keeps the
        // piece from being a number and so prevents the lookup.
        if (number == 852 && code == 'b' && connection_ && view_text::ParseWholeNumber(Trim(piece), location))
            piece = connection_->GetLocationName(location);
        // The formatter gets the raw value, so the format's prefix, suffix and closing blank do
        // not appear.
        if (number == 270 && (code == 'k' || code == 'j') && phoneMark) piece = FormatPhoneNumber(text);
        // A patron's dates travel as yyyymmdd; the desk reads them as dates.
        if (kind == 4 && !piece.empty() && IsPatronDate(number, code))
            if (const std::optional<TDateTime> date = TDateFormatter::YYYYMMDDToDate(text.substr(0, 8)))
                piece = FormatDateTime("ddddd", *date) + " ";
        // The barcode or its expiry arms the check even when the row does not show that subfield.
        // barcodeField already implies a connection, so the call needs no null check.
        if (barcodeField && (code == 'a' || code == 'f') && connection_->IsPatronEditorEnabled()) expiryArmed = true;
        result += piece;
    }
    // A row that shows nothing of the tag gets no lone expiry word.
    if (!result.empty() && expiryArmed) {
        // A $f that is not a yyyymmdd date names no expiry: the barcode is not expired.
        const std::string expiry = tag.GetSubfield('f', 0);
        if (!expiry.empty())
            if (const std::optional<TDateTime> date = TDateFormatter::YYYYMMDDToDate(expiry); date && Now() > *date)
                result += " " + ExpiredText();
    }
    return result;
}

std::string TMARCSubfieldFormatter::ExpandMemberSymbols(const std::string& value) {
    std::string result;
    std::size_t start = 0;
    // Every blank ends a symbol, so two in a row give an empty symbol with a line of its own: in
    // A, two blanks, B the symbols start at 0, 2 and 3. An empty value still makes one pass, with
    // an empty symbol.
    for (bool first = true;; first = false) {
        const std::size_t blank = value.find(' ', start);
        const std::string symbol = value.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (!first) result += "\r\n";
        result += members_->GetMemberName(symbol) + " ";
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return result;
}

// TMARCFixedFieldTagsFormatter

std::string TMARCFixedFieldTagsFormatter::FormatPart(IViewMARCFieldFormatInfo& formatInfo) {
    try {
        const std::shared_ptr<IViewMARCFixedFieldSpecifier> spec = formatInfo.AsFixedFieldSpecifier();
        const int start = spec->GetStartPosition();
        const int end = spec->GetEndPosition();
        std::string prefix = spec->GetPrefix();
        std::string value;
        if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag_)) {
            // Formats of a typed field name its type as their first character.
            if (prefix.empty() || prefix[0] != typed->GetDisplayType()) return "";
            // The type character only selects the format and is not shown: a format starting aMap:
            // displays Map: for type a.
            prefix.erase(0, 1);
            value = view_text::Characters(tag_.GetData(), start, end);
        } else if (dynamic_cast<const THalvexTag*>(&tag_)) {
            // The system tag's positions count from its system data, six characters in.
            value = view_text::Characters(tag_.GetSubfield('a', 0), start - 7, end - 7);
        } else {
            value = view_text::Characters(tag_.GetData(), start, end);
        }
        // A range without characters drops the whole piece, so a prefix never stands alone. A 008
        // cut to 30 characters shows nothing for positions 35 to 37.
        if (value.empty()) return "";
        return Piece(prefix, common_->Translate(value, formatInfo), spec->GetSuffix());
    } catch (const std::exception&) {
        return kFixedFieldFormatError;
    }
}

std::string TMARCFixedFieldTagsFormatter::FormatTag() {
    std::string result;
    const std::shared_ptr<IViewMARCFieldFormatInfoIterator> formats = common_->GetFieldFormatInfo();
    if (!formats) return result;
    // Text follows the order of the formats, not of the data, so positions 35 to 37 can come
    // before 7 to 10. Null entries are skipped.
    for (formats->First(); !formats->IsDone(); formats->Next())
        if (const std::shared_ptr<IViewMARCFieldFormatInfo> format = formats->Current()) result += FormatPart(*format);
    return result;
}

// TMARCLeaderFormatter

std::string TMARCLeaderFormatter::FormatPart(IViewMARCFieldFormatInfo& formatInfo) {
    try {
        const std::shared_ptr<IViewMARCFixedFieldSpecifier> spec = formatInfo.AsFixedFieldSpecifier();
        // Positions count from zero and include both ends: 6 to 7 of 01234cam is am.
        const std::string value = view_text::Characters(leader_, spec->GetStartPosition(), spec->GetEndPosition());
        if (value.empty()) return "";
        return Piece(spec->GetPrefix(), common_->Translate(value, formatInfo), spec->GetSuffix());
    } catch (const std::exception&) {
        return kLeaderFormatError;
    }
}

std::string TMARCLeaderFormatter::FormatLeader() {
    std::string result;
    const std::shared_ptr<IViewMARCFieldFormatInfoIterator> formats = common_->GetFieldFormatInfo();
    if (!formats) return result;
    for (formats->First(); !formats->IsDone(); formats->Next())
        if (const std::shared_ptr<IViewMARCFieldFormatInfo> format = formats->Current()) result += FormatPart(*format);
    return result;
}

}  // namespace halvex
