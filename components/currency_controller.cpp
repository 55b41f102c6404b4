/*
 * Turns exact ten-thousandth amounts into currency text and back, and tells joined clients when
 * the rules for doing so change. Each format or parse call first rebuilds one working format: the
 * locale's values go in, then the chosen currency's format is laid over them except for the
 * overridden parts. The list of formats reports its changes through its owning controller, and
 * batches fold many changes into one notice. Locale, shared controller and loader are process-wide
 * values kept in function-local statics. Table rows enter through LoadFormats, which reads them
 * all before it touches the list.
 */
#include "components/currency_controller.h"

#include <algorithm>
#include <utility>

#include "utilities/exceptions.h"
#include "utilities/text_routines.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

TCurrencyLocale& Locale()
{
    static TCurrencyLocale locale;
    return locale;
}

// Returns a reference to the pointer itself, so the install function can assign through it.
TCurrencyController*& SharedController()
{
    static TCurrencyController* controller = nullptr;
    return controller;
}

std::function<void(TCurrencyController&)>& FormatsLoader()
{
    static std::function<void(TCurrencyController&)> loader;
    return loader;
}

// Clamps before narrowing, because a bare cast to eight bits would wrap: 256 would turn into 0.
// With a cap of 9, 12 gives 9 and -1 gives 0.
std::uint8_t Capped(int value, int cap)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, cap));
}

// The first character of a text, whole.
std::string FirstCharacter(const std::string& text)
{
    if (text.empty()) return {};
    const int length = UTF8LeadByteLength(static_cast<std::uint8_t>(text[0]));
    // Takes at least one byte, whatever length the lead byte yields; substr stops at the end if
    // the text is shorter than that length.
    return text.substr(0, static_cast<size_t>(std::max(length, 1)));
}

// The decimal text of a magnitude of ten-thousandths: whole units and the
// four-digit fraction. Unsigned, so that INT64_MIN stays exact.
void SplitMagnitude(std::uint64_t magnitude, std::string& whole, std::string& fraction)
{
    whole = std::to_string(magnitude / 10000);
    fraction = std::to_string(magnitude % 10000);
    // The remainder loses its leading zeros as a number, so they are put back: 10500 splits into
    // "1" and "500", which becomes "0500". The remainder has one to four digits, so the
    // subtraction cannot wrap.
    fraction.insert(0, 4 - fraction.size(), '0');
}

// Adds one to a run of decimal digits; "999" becomes "1000".
void Increment(std::string& digits)
{
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when no digit stopped the carry, so every digit is now 0 and the number grows
    // by one place.
    digits.insert(0, 1, '1');
}

std::string Grouped(const std::string& whole, int groupSize, const std::string& separator)
{
    if (groupSize <= 0 || separator.empty()) return whole;
    std::string result;
    const size_t size = whole.size();
    for (size_t i = 0; i < size; ++i) {
        // Counts the digits still to come, so groups are measured from the right: in "1234567" by
        // 3, separators go in where 6 and 3 digits remain, giving "1,234,567". The test on i keeps
        // "123" from starting with a separator.
        if (i > 0 && (size - i) % static_cast<size_t>(groupSize) == 0) result += separator;
        result += whole[i];
    }
    return result;
}

// Reads a cell as a whole number. A column past the end of the row, an empty cell and a text of
// spaces all count as 0, so short rows are accepted.
std::int64_t CellInteger(const TCurrencyRow& row, size_t column)
{
    if (column >= row.size()) return 0;
    const TCurrencyCell& cell = row[column];
    if (const auto* number = std::get_if<std::int64_t>(&cell)) return *number;
    if (const auto* text = std::get_if<std::string>(&cell)) {
        std::string trimmed = *text;
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        // For a text of spaces only, the line above has already erased everything; here npos + 1
        // wraps to 0 and erasing from 0 on an empty string does nothing.
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        if (trimmed.empty()) return 0;
        const TDecimalAmount value = TDecimalAmount::Parse(trimmed);
        // Digits is the number itself only at scale 0; with a fraction it would be the value times
        // a power of ten, so such a text is refused.
        if (value.Scale != 0) throw EConvertError("'" + *text + "' is not a valid integer value");
        return value.Digits;
    }
    return 0;
}

// Pins an out-of-range number to the nearest limit instead of letting it wrap. 4294967298 would
// wrap to a plausible 2; pinned, it reaches the format setters as a large value, which they cap in
// turn.
std::int32_t CellInt32(const TCurrencyRow& row, size_t column)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(CellInteger(row, column), INT32_MIN, INT32_MAX));
}

std::string CellText(const TCurrencyRow& row, size_t column)
{
    if (column >= row.size()) return {};
    const TCurrencyCell& cell = row[column];
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&cell)) return std::to_string(*number);
    return {};
}

}  // namespace

const TCurrencyLocale& CurrencyLocale()
{
    return Locale();
}

// Tells no client. The new settings show up at the next format or parse call, since the working
// format is rebuilt from them each time.
void SetCurrencyLocale(const TCurrencyLocale& locale)
{
    Locale() = locale;
}

// --- TCurrencyFormat --------------------------------------------------------

void TCurrencyFormat::SetCurrencyFormat(int order)
{
    // The cap of 3 is what lets the default branch of the switch in FormatValue stand for order 3.
    currencyFormat_ = Capped(order, 3);
}

void TCurrencyFormat::SetCurrencySymbol(const std::string& symbol)
{
    // Five bytes at most, and never half a character.
    size_t end = 0;
    while (end < symbol.size()) {
        const size_t length =
            static_cast<size_t>(std::max(UTF8LeadByteLength(static_cast<std::uint8_t>(symbol[end])), 1));
        // Stops before the character that would pass the limit: two three-byte signs make 6 bytes,
        // so only the first is kept.
        if (end + length > 5) break;
        end += length;
    }
    currencySymbol_ = symbol.substr(0, end);
}

void TCurrencyFormat::SetDecimalDigits(int digits)
{
    decimalDigits_ = Capped(digits, 9);
}

void TCurrencyFormat::SetDecimalSeparator(const std::string& separator)
{
    decimalSeparator_ = FirstCharacter(separator);
}

void TCurrencyFormat::SetGroupingSize(int size)
{
    groupingSize_ = Capped(size, 9);
}

void TCurrencyFormat::SetNegativeCurrencyFormat(int order)
{
    negativeCurrencyFormat_ = Capped(order, 3);
}

void TCurrencyFormat::SetThousandSeparator(const std::string& separator)
{
    thousandSeparator_ = FirstCharacter(separator);
}

void TCurrencyFormat::Assign(const TCurrencyFormat& other)
{
    if (&other == this) return;
    // Both sides keep the same limits, so passing stored values through the setters again does not
    // alter them.
    SetCurrencyCode(other.currencyCode_);
    SetCurrencyFormat(other.currencyFormat_);
    SetCurrencySymbol(other.currencySymbol_);
    SetDecimalDigits(other.decimalDigits_);
    SetDecimalSeparator(other.decimalSeparator_);
    SetGroupingSize(other.groupingSize_);
    SetLeadingZero(other.leadingZero_);
    SetNegativeCurrencyFormat(other.negativeCurrencyFormat_);
    SetThousandSeparator(other.thousandSeparator_);
}

void TCurrencyFormat::CopyFrom(const TCurrencyFormat& other)
{
    if (&other == this) return;
    Assign(other);
    description_ = other.description_;
    conversionValue_ = other.conversionValue_;
    conversionScale_ = other.conversionScale_;
    // Written directly, not through the setter, which would turn 0 into 1 and so lose the mark of
    // an alternative value that was never set.
    altConversionValue_ = other.altConversionValue_;
    altConversionScale_ = other.altConversionScale_;
}

// Works on digit strings, so no floating-point error can enter. With two locale decimals, 19999 is
// cut to "1" and "99" and shows as 1.99 at two digits, not 2.00. The currency code has no part in
// it; the layout comes from the fields alone.
std::string TCurrencyFormat::FormatValue(const std::string& /*currencyCode*/, TCurrencyAmount amount) const
{
    const bool negative = amount < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string whole;
    std::string fraction;
    SplitMagnitude(magnitude, whole, fraction);

    // The locale's currency decimals cut the amount first; the format's
    // decimal digits then round what is left.
    fraction.resize(std::min<size_t>(fraction.size(), Locale().CurrencyDecimals));
    const size_t digits = decimalDigits_;
    if (fraction.size() > digits) {
        const bool roundUp = fraction[digits] >= '5';
        fraction.resize(digits);
        if (roundUp) {
            // Whole and fraction are joined so that a carry can cross the decimal point, then
            // split again from the right. 9.96 at one digit: "99" becomes "100", which splits into
            // "10" and "0".
            std::string all = whole + fraction;
            Increment(all);
            whole = all.substr(0, all.size() - digits);
            fraction = all.substr(all.size() - digits);
        }
    } else {
        // Also fills up when the format wants more digits than the locale's cut left, so 1.25 at
        // four digits shows as 1.2500.
        fraction.append(digits - fraction.size(), '0');
    }
    // Tested after rounding, so a small negative amount that rounds away takes the positive
    // layout: -40 with two decimals gives "$0.00", not "($0.00)".
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;

    // The zero is dropped only when decimals follow, as in ".50"; with no decimals the text would
    // otherwise hold no digit at all.
    if (whole == "0" && !leadingZero_ && digits > 0) whole.clear();
    std::string number = Grouped(whole, groupingSize_, thousandSeparator_);
    if (digits > 0) number += decimalSeparator_ + fraction;

    const std::string& symbol = currencySymbol_;
    if (!negative || zero) {
        switch (currencyFormat_) {
        case 0: return symbol + number;
        case 1: return number + symbol;
        case 2: return symbol + " " + number;
        default: return number + " " + symbol;
        }
    }
    switch (negativeCurrencyFormat_) {
    case 0: return "(" + symbol + number + ")";
    case 1: return "-" + symbol + number;
    case 2: return symbol + "-" + number;
    default: return symbol + number + "-";
    }
}

// Keeps digits and decimal separators and skips the rest, such as symbols, spaces and thousands
// separators. With "." as the decimal separator, "($1,234.50)" leaves "1234.50" and the negative
// mark, which gives -12345000.
TCurrencyAmount TCurrencyFormat::ParseText(const std::string& text) const
{
    std::string kept;
    bool negative = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '(' || c == ')' || c == '-') negative = true;
        if (c >= '0' && c <= '9') {
            kept += c;
            ++i;
        } else if (!decimalSeparator_.empty() && text.compare(i, decimalSeparator_.size(), decimalSeparator_) == 0) {
            kept += '.';
            i += decimalSeparator_.size();
        } else {
            // Skipping byte by byte is enough for UTF-8 text, because the bytes of a multi-byte
            // character never equal an ASCII digit, bracket or minus sign.
            ++i;
        }
    }
    if (kept.empty() || kept == ".") throw EConvertError("'" + text + "' is not a valid currency value");
    const TCurrencyAmount value = TDecimalAmount::Parse(kept).Rescaled(CurrencyAmountScale).Digits;
    // The kept text holds no sign, so the parsed value is not negative and negating it cannot
    // overflow.
    return negative ? -value : value;
}

// --- TCurrencyFormats -------------------------------------------------------

TCurrencyFormat* TCurrencyFormats::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        throw ERangeError("TCurrencyFormats: List index out of bounds (" + std::to_string(index) + ")");
    // The list keeps ownership. The pointer stays good while other formats are added or deleted,
    // since the vector moves only the unique_ptr and not the format.
    return items_[static_cast<size_t>(index)].get();
}

// Outside a batch the clients are told at once, while the new format is still blank. Callers that
// fill it in should do so between BeginUpdate and EndUpdate.
TCurrencyFormat* TCurrencyFormats::Add()
{
    items_.push_back(std::make_unique<TCurrencyFormat>());
    TCurrencyFormat* item = items_.back().get();
    Update(nullptr);
    return item;
}

void TCurrencyFormats::Delete(int index)
{
    // Called only for its bounds check, which throws before the erase could use a bad position.
    GetItem(index);
    items_.erase(items_.begin() + index);
    Update(nullptr);
}

void TCurrencyFormats::Clear()
{
    if (items_.empty()) return;
    BeginUpdate();
    items_.clear();
    EndUpdate();
}

void TCurrencyFormats::Assign(const TCurrencyFormats& other)
{
    // Without this, the clear below would empty the source before it is copied.
    if (&other == this) return;
    BeginUpdate();
    try {
        items_.clear();
        for (const auto& item : other.items_) Add()->CopyFrom(*item);
    } catch (...) {
        // The batch must be closed on failure too, or the count would stay above zero and silence
        // later notices. Clients are also told, as the list may already differ.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCurrencyFormats::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, so the count never drops below zero. With
    // nested batches only the outermost end sends the notice.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0) Update(nullptr);
}

void TCurrencyFormats::Changed(const TCurrencyFormat* item)
{
    Update(item);
}

// Every notice of the list passes through here. A null item means the whole list; a single item's
// change inside a batch is dropped, as the notice at the batch's end covers it.
void TCurrencyFormats::Update(const TCurrencyFormat* item)
{
    if (updateCount_ > 0 || owner_ == nullptr) return;
    if (item)
        owner_->NotifyFormatChanged(item->GetCurrencyCode());
    else
        owner_->NotifyControllerChanged();
}

// --- TCurrencyController ----------------------------------------------------

TCurrencyController::TCurrencyController(ui::TComponent* owner) : ui::TComponent(owner) {}

TCurrencyController::~TCurrencyController()
{
    // The clients learn of it through the free notification; none is called.
    clients_.clear();
    // The installed formatter holds a plain pointer to this controller, so it has to be removed
    // before the object is gone. If another controller has been installed since, that one stays.
    if (SharedController() == this) InstallSharedCurrencyController(nullptr);
}

void TCurrencyController::SetDefaultCurrency(const std::string& code)
{
    if (code == defaultCurrency_) return;
    defaultCurrency_ = code;
    // A copy: a client may leave while it is told.
    const auto clients = clients_;
    for (ICurrencyControllerClient* client : clients) client->DefaultCurrencyChanged(this);
}

void TCurrencyController::SetLocaleOverrides(const TCurrencyOverrides& overrides)
{
    if (overrides == localeOverrides_) return;
    localeOverrides_ = overrides;
    NotifyControllerChanged();
}

void TCurrencyController::NotifyFormatChanged(const std::string& currencyCode)
{
    // Walks a copy, as joining or leaving during the round would invalidate iterators into the
    // live list. A client that joins meanwhile is not told this time.
    const auto clients = clients_;
    for (ICurrencyControllerClient* client : clients) client->FormatChanged(this, currencyCode);
}

void TCurrencyController::NotifyControllerChanged()
{
    const auto clients = clients_;
    for (ICurrencyControllerClient* client : clients) client->ControllerChanged(this);
}

TCurrencyFormat* TCurrencyController::FindFormat(const std::string& currencyCode) const
{
    const auto last = [this](const std::string& code) -> TCurrencyFormat* {
        // Searched from the end, so a later format hides an earlier one with the same code: for
        // USD, EUR, USD, the code USD finds index 2.
        for (int i = formats_.GetCount(); i-- > 0;)
            if (formats_.GetItem(i)->GetCurrencyCode() == code) return formats_.GetItem(i);
        return nullptr;
    };
    if (TCurrencyFormat* format = last(currencyCode)) return format;
    if (TCurrencyFormat* format = last(defaultCurrency_)) return format;
    return formats_.GetCount() > 0 ? formats_.GetItem(0) : nullptr;
}

// Sets all eight layout parts on every call, because the working format is reused and a part left
// out would linger from the previous currency. Grouping by 3 and the leading zero are fixed here,
// as the locale has no field for them; they are what remains when those two parts are overridden.
void TCurrencyController::PrepareWorkingFormat(const std::string& currencyCode)
{
    const TCurrencyLocale& locale = Locale();
    working_.SetCurrencySymbol(locale.CurrencyString);
    working_.SetDecimalSeparator(locale.DecimalSeparator);
    working_.SetGroupingSize(3);
    working_.SetLeadingZero(true);
    working_.SetNegativeCurrencyFormat(locale.NegativeCurrencyFormat);
    working_.SetDecimalDigits(locale.CurrencyDecimals);
    working_.SetCurrencyFormat(locale.CurrencyFormat);
    working_.SetThousandSeparator(locale.ThousandSeparator);
    if (const TCurrencyFormat* format = FindFormat(currencyCode)) ApplyFormat(working_, *format, localeOverrides_);
}

// Writes the shared working format, so calls on one controller must not run at the same time.
std::string TCurrencyController::FormatAmount(const std::string& currencyCode, TCurrencyAmount amount)
{
    const std::string code = currencyCode.empty() ? defaultCurrency_ : currencyCode;
    PrepareWorkingFormat(code);
    return working_.FormatValue(code, amount);
}

// Uses the same preparation as FormatAmount, so the decimal separator read is the one that would
// be written, locale override included.
TCurrencyAmount TCurrencyController::ParseAmount(const std::string& text, const std::string& currencyCode)
{
    HX_ASSERT(!text.empty(), "Empty string not expected");
    PrepareWorkingFormat(currencyCode);
    return working_.ParseText(text);
}

void TCurrencyController::AddClient(ICurrencyControllerClient* client)
{
    if (client != nullptr && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
    // Fires after the client is in the list, so a handler already counts it and notices it
    // triggers reach it.
    if (OnClientConnect) OnClientConnect(this);
}

void TCurrencyController::RemoveClient(ICurrencyControllerClient* client)
{
    const auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it != clients_.end()) clients_.erase(it);
}

// Repeated codes stay in, so each position matches the index in the format list and the entry at
// that position from GetCurrencyDescriptions.
void TCurrencyController::GetCurrencyCodes(std::vector<std::string>& list) const
{
    list.clear();
    for (int i = 0; i < formats_.GetCount(); ++i) list.push_back(formats_.GetItem(i)->GetCurrencyCode());
}

void TCurrencyController::GetCurrencyDescriptions(std::vector<std::string>& list) const
{
    list.clear();
    for (int i = 0; i < formats_.GetCount(); ++i) list.push_back(formats_.GetItem(i)->GetDescription());
}

void TCurrencyController::ApplyFormat(TCurrencyFormat& target, const TCurrencyFormat& source,
                                      const TCurrencyOverrides& overrides)
{
    // An overridden part is simply not written, so the target keeps what it held; in the working
    // format that is the locale's value.
    const auto kept = [&](TCurrencyOverride part) { return overrides.count(part) != 0; };
    if (!kept(TCurrencyOverride::coCurrencySymbol)) target.SetCurrencySymbol(source.GetCurrencySymbol());
    if (!kept(TCurrencyOverride::coDecimalSeparator)) target.SetDecimalSeparator(source.GetDecimalSeparator());
    if (!kept(TCurrencyOverride::coGroupingSize)) target.SetGroupingSize(source.GetGroupingSize());
    if (!kept(TCurrencyOverride::coLeadingZero)) target.SetLeadingZero(source.GetLeadingZero());
    if (!kept(TCurrencyOverride::coNegativeCurrencyFormat))
        target.SetNegativeCurrencyFormat(source.GetNegativeCurrencyFormat());
    if (!kept(TCurrencyOverride::coDecimalDigits)) target.SetDecimalDigits(source.GetDecimalDigits());
    if (!kept(TCurrencyOverride::coCurrencyFormat)) target.SetCurrencyFormat(source.GetCurrencyFormat());
    if (!kept(TCurrencyOverride::coThousandSeparator)) target.SetThousandSeparator(source.GetThousandSeparator());
}

void TCurrencyController::LoadFormats(const std::vector<TCurrencyRow>& rows)
{
    // Every row is read before anything changes, so a bad cell leaves the
    // formats as they were.
    std::vector<TCurrencyFormat> loaded(rows.size());
    std::vector<std::string> defaultCodes;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCurrencyRow& row = rows[i];
        TCurrencyFormat& format = loaded[i];
        format.SetCurrencyCode(CellText(row, 0));
        format.SetConversionValue(CellInt32(row, 1));
        format.SetConversionScale(CellInt32(row, 2));
        format.SetDescription(CellText(row, 3));
        format.SetCurrencySymbol(CellText(row, 4));
        format.SetDecimalDigits(CellInt32(row, 5));
        format.SetDecimalSeparator(CellText(row, 6));
        format.SetGroupingSize(CellInt32(row, 7));
        format.SetLeadingZero(CellInteger(row, 8) != 0);
        format.SetCurrencyFormat(CellInt32(row, 9));
        format.SetNegativeCurrencyFormat(CellInt32(row, 10));
        format.SetThousandSeparator(CellText(row, 11));
        // Several rows may carry the mark. Their codes are applied in row order, so the last one
        // remains the default.
        if (CellInteger(row, 12) == 1) defaultCodes.push_back(format.GetCurrencyCode());
        // A row without this column must leave the value at 0, meaning not set; reading it anyway
        // would give 0, which the setter stores as 1.
        if (row.size() > 13) format.SetAltConversionValue(CellInt32(row, 13));
        if (row.size() > 14) format.SetAltConversionScale(CellInt32(row, 14));
    }
    formats_.BeginUpdate();
    try {
        // The old formats go only after the default is set: clients told of
        // it at once still hold them.
        const int old = formats_.GetCount();
        // The new formats go behind the old ones. As FindFormat searches from the end, a client
        // that formats an amount during the default-currency notice already gets the new format
        // for a code present in both.
        for (const TCurrencyFormat& format : loaded) formats_.Add()->CopyFrom(format);
        // The default is set as its row is met, which clients are told at once.
        for (const std::string& code : defaultCodes) SetDefaultCurrency(code);
        // Each deletion moves the rest down, so index 0 is the next old format. With 2 old and 3
        // new, two deletions leave just the 3 new ones.
        for (int i = 0; i < old; ++i) formats_.Delete(0);
    } catch (...) {
        formats_.EndUpdate();
        throw;
    }
    formats_.EndUpdate();
}

// --- The shared controller --------------------------------------------------

void InstallSharedCurrencyController(TCurrencyController* controller)
{
    // Only the pointer is kept; ownership stays with the caller. A second install replaces the
    // first.
    SharedController() = controller;
    if (controller == nullptr) {
        SetCurrencyAmountFormatter(nullptr);
        return;
    }
    SetCurrencyAmountFormatter([controller](const std::string& currencyCode, std::int64_t amount) {
        return controller->FormatAmount(currencyCode, amount);
    });
}

TCurrencyController* GetSharedCurrencyController()
{
    return SharedController();
}

void SetCurrencyFormatsLoader(std::function<void(TCurrencyController& controller)> loader)
{
    FormatsLoader() = std::move(loader);
}

void EnsureCurrencyFormatsLoaded()
{
    // Runs the loader on every call and keeps no record of earlier loads, so the loader itself
    // must decide whether a reload is needed. The first test matters because calling an empty
    // std::function throws.
    if (FormatsLoader() && SharedController() != nullptr) FormatsLoader()(*SharedController());
}

}  // namespace halvex
