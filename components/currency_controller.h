#pragma once
// Money as the library's server configures it: the currency formats, the
// default (home) currency, and the amount texts shown and typed in every
// money control. Amounts are exact fixed point: int64 ten-thousandths of the
// currency unit (12.5 is 125000).
//
// A format lays an amount out as the regional settings' currency formatter
// does: rounded to its decimal digits, grouped, with its symbol placed by its
// positive order (0 "$1.00", 1 "1.00$", 2 "$ 1.00", 3 "1.00 $") and a
// negative amount by its negative order (0 "($1.00)", 1 "-$1.00",
// 2 "$-1.00", 3 "$1.00-").
//
// The controls that show amounts join the controller as clients and are
// told when the default currency, one format or the whole list changes. The
// general data module keeps the one shared controller and fills it from the
// server's currency table (LoadFormats); this library knows nothing of
// server parameters.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/component.h"
#include "utilities/int_unit.h"

namespace halvex {

// Ten-thousandths of the currency unit.
using TCurrencyAmount = std::int64_t;
inline constexpr std::int32_t CurrencyAmountScale = 4;

// The user's regional currency settings: where a format part is taken from
// the locale, and what the controller starts every call from.
struct TCurrencyLocale {
    std::string CurrencyString = "$";
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    std::uint8_t CurrencyFormat = 0;
    std::uint8_t NegativeCurrencyFormat = 0;
    std::uint8_t CurrencyDecimals = 2;
};
const TCurrencyLocale& CurrencyLocale();
// The platform sets the user's own once at start; tests set their own.
void SetCurrencyLocale(const TCurrencyLocale& locale);

// The parts of a format that can be kept from the locale, in order.
enum class TCurrencyOverride {
    coCurrencySymbol,
    coDecimalSeparator,
    coGroupingSize,
    coLeadingZero,
    coNegativeCurrencyFormat,
    coDecimalDigits,
    coCurrencyFormat,
    coThousandSeparator,
};
using TCurrencyOverrides = std::set<TCurrencyOverride>;

class TCurrencyFormat : public TObject {
public:
    TCurrencyFormat() = default;

    // Every setter stores its value through the write rule given with it.
    const std::string& GetCurrencyCode() const { return currencyCode_; }
    void SetCurrencyCode(const std::string& code) { currencyCode_ = code; }
    // Positive order; 4 and above are stored as 3.
    std::uint8_t GetCurrencyFormat() const { return currencyFormat_; }
    void SetCurrencyFormat(int order);
    // At most 5 bytes, cut before a character that would not fit whole.
    const std::string& GetCurrencySymbol() const { return currencySymbol_; }
    void SetCurrencySymbol(const std::string& symbol);
    // 10 and above are stored as 9.
    std::uint8_t GetDecimalDigits() const { return decimalDigits_; }
    void SetDecimalDigits(int digits);
    // One character: the first of the text (empty for an empty text).
    const std::string& GetDecimalSeparator() const { return decimalSeparator_; }
    void SetDecimalSeparator(const std::string& separator);
    const std::string& GetDescription() const { return description_; }
    void SetDescription(const std::string& description) { description_ = description; }
    // Digits per group; 0 groups nothing; 10 and above are stored as 9.
    std::uint8_t GetGroupingSize() const { return groupingSize_; }
    void SetGroupingSize(int size);
    bool GetLeadingZero() const { return leadingZero_; }
    void SetLeadingZero(bool leadingZero) { leadingZero_ = leadingZero; }
    // Negative order; 4 and above are stored as 3.
    std::uint8_t GetNegativeCurrencyFormat() const { return negativeCurrencyFormat_; }
    void SetNegativeCurrencyFormat(int order);
    const std::string& GetThousandSeparator() const { return thousandSeparator_; }
    void SetThousandSeparator(const std::string& separator);
    // Values of 0 or less are stored as 1 (value) and 0 (scale).
    std::int32_t GetConversionValue() const { return conversionValue_; }
    void SetConversionValue(std::int32_t value) { conversionValue_ = value <= 0 ? 1 : value; }
    std::int32_t GetConversionScale() const { return conversionScale_; }
    void SetConversionScale(std::int32_t scale) { conversionScale_ = scale <= 0 ? 0 : scale; }
    std::int32_t GetAltConversionValue() const { return altConversionValue_; }
    void SetAltConversionValue(std::int32_t value) { altConversionValue_ = value <= 0 ? 1 : value; }
    std::int32_t GetAltConversionScale() const { return altConversionScale_; }
    void SetAltConversionScale(std::int32_t scale) { altConversionScale_ = scale <= 0 ? 0 : scale; }
    // Home-currency units one unit of this currency is worth: value / 10^scale,
    // exactly. The alternative factor is 0 until its value is set (clients then
    // use the main one).
    TDecimalAmount GetConversionFactor() const { return {conversionValue_, conversionScale_}; }
    TDecimalAmount GetAltConversionFactor() const { return {altConversionValue_, altConversionScale_}; }

    // Copies the code and the eight layout parts; not the description nor
    // the conversion values.
    void Assign(const TCurrencyFormat& other);
    // All of it, description and conversion values too.
    void CopyFrom(const TCurrencyFormat& other);

    // The amount's text: cut to the locale's currency decimals, then rounded
    // (half away from zero) to DecimalDigits and laid out by this format.
    std::string FormatValue(const std::string& currencyCode, TCurrencyAmount amount) const;
    // The digits of text, with this format's decimal separator read as the
    // decimal point; negative when "(", ")" or "-" stands anywhere. A text
    // that leaves no number raises EConvertError (EIntOverflow beyond range).
    TCurrencyAmount ParseText(const std::string& text) const;

private:
    std::string currencyCode_;
    std::uint8_t currencyFormat_ = 0;
    std::string currencySymbol_;
    std::uint8_t decimalDigits_ = 0;
    std::string decimalSeparator_;
    std::string description_;
    std::uint8_t groupingSize_ = 0;
    bool leadingZero_ = false;
    std::uint8_t negativeCurrencyFormat_ = 0;
    std::string thousandSeparator_;
    std::int32_t conversionValue_ = 1;
    std::int32_t conversionScale_ = 0;
    std::int32_t altConversionValue_ = 0;
    std::int32_t altConversionScale_ = 0;
};

class TCurrencyController;

// A control joined to the controller. The controller holds clients as plain
// references in joining order; a client leaves (RemoveClient) before it goes,
// and asks for the controller's free notification to drop its reference
// when the controller goes first.
class ICurrencyControllerClient {
public:
    virtual ~ICurrencyControllerClient() = default;
    virtual void DefaultCurrencyChanged(TCurrencyController* sender) = 0;
    virtual void FormatChanged(TCurrencyController* sender, const std::string& currencyCode) = 0;
    virtual void ControllerChanged(TCurrencyController* sender) = 0;
};

// The controller's formats, in the order they were added.
class TCurrencyFormats : public TObject {
public:
    explicit TCurrencyFormats(TCurrencyController* owner) : owner_(owner) {}

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TCurrencyFormats: List index out of bounds (i)".
    TCurrencyFormat* GetItem(int index) const;
    // A new empty format at the end (conversion value 1, scale 0).
    TCurrencyFormat* Add();
    void Delete(int index);
    void Clear();
    // Replaces the list by copies of other's formats, whole.
    void Assign(const TCurrencyFormats& other);

    // Changes inside a batch are told once, at its end, as a change of the
    // whole list.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Tells the clients that this format changed (writing a format's
    // properties tells nobody by itself).
    void Changed(const TCurrencyFormat* item);

private:
    void Update(const TCurrencyFormat* item);

    TCurrencyController* owner_;
    std::vector<std::unique_ptr<TCurrencyFormat>> items_;
    int updateCount_ = 0;
};

// One cell of the server's currency table as the general data module reads
// it: empty, an integer or a text.
using TCurrencyCell = std::variant<std::monostate, std::int64_t, std::string>;
using TCurrencyRow = std::vector<TCurrencyCell>;

class TCurrencyController : public ui::TComponent {
public:
    explicit TCurrencyController(ui::TComponent* owner = nullptr);
    ~TCurrencyController() override;

    const std::string& GetDefaultCurrency() const { return defaultCurrency_; }
    // A different code is stored and told to every client.
    void SetDefaultCurrency(const std::string& code);
    TCurrencyFormats& GetFormats() { return formats_; }
    const TCurrencyFormats& GetFormats() const { return formats_; }
    void SetFormats(const TCurrencyFormats& formats) { formats_.Assign(formats); }
    const TCurrencyOverrides& GetLocaleOverrides() const { return localeOverrides_; }
    // A different set is stored and told to every client as a controller change.
    void SetLocaleOverrides(const TCurrencyOverrides& overrides);
    // Put before home-currency equivalents in the clients' hints.
    const std::string& GetHomeCurrencyLabel() const { return homeCurrencyLabel_; }
    void SetHomeCurrencyLabel(const std::string& label) { homeCurrencyLabel_ = label; }
    // Fired each time a client joins (also when it had joined before).
    std::function<void(TObject* sender)> OnClientConnect;

    // The format of the code: the last one with that code, else the last one
    // of the default currency, else the first; nullptr only for an empty list.
    TCurrencyFormat* FindFormat(const std::string& currencyCode) const;
    // An empty code is the default currency. Without formats the locale alone.
    std::string FormatAmount(const std::string& currencyCode, TCurrencyAmount amount);
    // An empty text is a programming error ("Empty string not expected").
    TCurrencyAmount ParseAmount(const std::string& text, const std::string& currencyCode);

    void AddClient(ICurrencyControllerClient* client);
    void RemoveClient(ICurrencyControllerClient* client);
    int GetClientCount() const { return static_cast<int>(clients_.size()); }
    // Clear the list, then the codes (descriptions) of the formats in order.
    void GetCurrencyCodes(std::vector<std::string>& list) const;
    void GetCurrencyDescriptions(std::vector<std::string>& list) const;

    // Copies each of the eight parts from source unless it is overridden.
    static void ApplyFormat(TCurrencyFormat& target, const TCurrencyFormat& source,
                            const TCurrencyOverrides& overrides);

    // Replaces the formats by one per row of the server's currency table, in
    // one batch (one ControllerChanged):
    //   0 code  1 conversion value  2 conversion scale  3 description
    //   4 symbol  5 decimal digits  6 decimal separator (first character)
    //   7 grouping size  8 leading zero  9 positive order  10 negative order
    //   11 thousands separator (first character)  12 the integer 1 makes the
    //   row's code the default currency  13, 14 alternative conversion value
    //   and scale
    // A numeric column holding a text that is no number raises EConvertError
    // and changes nothing.
    void LoadFormats(const std::vector<TCurrencyRow>& rows);

private:
    friend class TCurrencyFormats;
    void NotifyFormatChanged(const std::string& currencyCode);
    void NotifyControllerChanged();
    // The working format as the locale gives it, then the code's format over it.
    void PrepareWorkingFormat(const std::string& currencyCode);

    std::string defaultCurrency_;
    TCurrencyFormats formats_{this};
    TCurrencyOverrides localeOverrides_;
    std::string homeCurrencyLabel_;
    TCurrencyFormat working_;
    std::vector<ICurrencyControllerClient*> clients_;
};

// The general data module's controller. Installing it also makes it the
// formatter of the text routines' money texts (FormatCurrencyAmount);
// nullptr removes both.
void InstallSharedCurrencyController(TCurrencyController* controller);
TCurrencyController* GetSharedCurrencyController();

// The general data module's loading of the server's formats, run before a
// caller needs the current connection's currencies; program start installs
// it. Without one, or without a shared controller, nothing happens.
void SetCurrencyFormatsLoader(std::function<void(TCurrencyController& controller)> loader);
void EnsureCurrencyFormatsLoaded();

}  // namespace halvex
