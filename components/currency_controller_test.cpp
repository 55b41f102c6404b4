/*
 * Pins down how a currency controller lays out, parses and looks up amounts, how it reports
 * changes to its clients, and how one controller serves the free text routines. Amounts are whole
 * ten-thousandths, so 125000 stands for 12.50. The fixture gives each test a controller without
 * formats; tests fill it through AddFormat and Lay, and a recording client turns notifications
 * into strings that are compared as a list. The locale is state outside the controller, so the
 * fixture sets it back before and after each test.
 */
#include "components/currency_controller.h"

#include <gtest/gtest.h>

#include <climits>

#include "utilities/exceptions.h"
#include "utilities/text_routines.h"

namespace halvex {
namespace {

// A layout whose defaults turn 125000 into "$12.50", so a case names just the fields that differ.
// Designated initializers must follow the order of declaration: moving a field breaks the cases
// that set it together with others.
struct TLayout {
    const char* Symbol = "$";
    const char* Decimal = ".";
    const char* Thousands = ",";
    int Digits = 2;
    int Grouping = 3;
    bool LeadingZero = true;
    // Place of the symbol: 0 before the number, 1 after it, 2 before with a blank, 3 after with a
    // blank.
    int Order = 0;
    // Form of a negative amount: 0 gives ($1.00), 1 gives -$1.00, 2 gives $-1.00 and 3 gives
    // $1.00-.
    int NegativeOrder = 0;
};

// Goes through the public setters, so their limits and cuts apply to test layouts too. Code,
// description and conversion stay as they are.
void Lay(TCurrencyFormat& format, const TLayout& layout)
{
    format.SetCurrencySymbol(layout.Symbol);
    format.SetDecimalSeparator(layout.Decimal);
    format.SetThousandSeparator(layout.Thousands);
    format.SetDecimalDigits(layout.Digits);
    format.SetGroupingSize(layout.Grouping);
    format.SetLeadingZero(layout.LeadingZero);
    format.SetCurrencyFormat(layout.Order);
    format.SetNegativeCurrencyFormat(layout.NegativeOrder);
}

// Records what the controller tells it.
class TRecordingClient : public ICurrencyControllerClient {
public:
    void DefaultCurrencyChanged(TCurrencyController*) override { Calls.push_back("default"); }
    void FormatChanged(TCurrencyController*, const std::string& code) override { Calls.push_back("format " + code); }
    void ControllerChanged(TCurrencyController*) override { Calls.push_back("controller"); }
    // Entries stay in order of arrival, so one comparison checks the kind, the number and the
    // order of the calls.
    std::vector<std::string> Calls;
};

class CurrencyControllerTest : public ::testing::Test {
protected:
    // A test that changes the locale, as the formatting cases do with CurrencyDecimals, would
    // otherwise shift the results of the next one.
    void SetUp() override { SetCurrencyLocale(TCurrencyLocale{}); }
    void TearDown() override { SetCurrencyLocale(TCurrencyLocale{}); }

    // The format belongs to the controller's list, so the pointer is good until that format is
    // deleted or the list is cleared. Adding and filling in a format outside a batch brings
    // clients one report in all.
    TCurrencyFormat* AddFormat(const std::string& code, const TLayout& layout, const std::string& description = "")
    {
        TCurrencyFormat* format = Controller.GetFormats().Add();
        format->SetCurrencyCode(code);
        format->SetDescription(description);
        Lay(*format, layout);
        return format;
    }

    TCurrencyController Controller;
};

// An amount is first cut to the locale's decimals and then rounded to the format's digits. 12399
// is 1.2399: two locale decimals cut it to 1.23, while four let it round to 1.24. The two extremes
// matter because the magnitude of INT64_MIN does not fit into the signed type.
TEST_F(CurrencyControllerTest, FormatsAmountsAsTheFormatLaysThemOut)
{
    struct {
        const char* Name;
        TLayout Layout;
        int LocaleDecimals;
        TCurrencyAmount Amount;
        const char* Text;
    } cases[] = {
        {"twelve and a half", {}, 2, 125000, "$12.50"},
        {"cut to the locale's decimals, not rounded", {}, 2, 12399, "$1.23"},
        {"rounded to the format's digits", {}, 4, 12399, "$1.24"},
        {"half rounds away from zero", {}, 4, 12350, "$1.24"},
        {"no decimals", {.Digits = 0}, 2, 125000, "$13"},
        {"no decimals, below a half", {.Digits = 0}, 2, 124900, "$12"},
        {"grouping by three", {}, 2, 12345678905000, "$1,234,567,890.50"},
        {"grouping by two", {.Grouping = 2}, 2, 12345678900000, "$12,34,56,78,90.00"},
        {"no grouping", {.Grouping = 0}, 2, 12345678900000, "$1234567890.00"},
        {"carry into a new group", {.Digits = 1}, 4, 99999500, "$10,000.0"},
        {"symbol after", {.Order = 1}, 2, 125000, "12.50$"},
        {"symbol before, blank", {.Order = 2}, 2, 125000, "$ 12.50"},
        {"symbol after, blank, own separators",
         {.Symbol = "€", .Decimal = ",", .Thousands = ".", .Order = 3}, 2, 12345000, "1.234,50 €"},
        {"without leading zero", {.LeadingZero = false}, 2, 5000, "$.50"},
        {"with leading zero", {}, 2, 5000, "$0.50"},
        {"negative in parentheses", {.NegativeOrder = 0}, 2, -1234567, "($123.45)"},
        {"negative, sign first", {.NegativeOrder = 1}, 2, -1234567, "-$123.45"},
        {"negative, sign after the symbol", {.NegativeOrder = 2}, 2, -1234567, "$-123.45"},
        {"negative, sign last", {.NegativeOrder = 3}, 2, -1234567, "$123.45-"},
        {"negative that rounds to nothing", {.NegativeOrder = 1}, 4, -1, "$0.00"},
        {"the smallest amount", {}, 2, INT64_MIN, "($922,337,203,685,477.58)"},
        {"the largest amount", {}, 4, INT64_MAX, "$922,337,203,685,477.58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts from the default locale, so that the number of decimals is the one thing a case
        // changes in it.
        TCurrencyLocale locale;
        locale.CurrencyDecimals = static_cast<std::uint8_t>(c.LocaleDecimals);
        SetCurrencyLocale(locale);
        // An empty list keeps the layout of an earlier case from being found.
        Controller.GetFormats().Clear();
        AddFormat("USD", c.Layout);
        EXPECT_EQ(Controller.FormatAmount("USD", c.Amount), c.Text);
    }
}

// GBP is not in the list, so it shows the fallbacks: with EUR as default it finds the later euro,
// and with the unknown XXX it falls through to the krona, the first format.
TEST_F(CurrencyControllerTest, FindsTheLastFormatOfTheCodeThenTheDefaultsThenTheFirst)
{
    // An empty list offers no fallback, so the result is null.
    EXPECT_EQ(Controller.FindFormat("USD"), nullptr);
    // No formats: the locale alone.
    EXPECT_EQ(Controller.FormatAmount("USD", 125000), "$12.50");

    // The krona goes in first to be the last fallback. The two euros differ in their symbol, so a
    // formatted text also tells which one was found.
    TCurrencyFormat* kronor = AddFormat("SEK", {.Symbol = "kr", .Order = 3}, "Swedish krona");
    TCurrencyFormat* euro = AddFormat("EUR", {.Symbol = "E1"}, "Euro");
    TCurrencyFormat* laterEuro = AddFormat("EUR", {.Symbol = "E2"}, "Euro (later)");
    struct {
        const char* Default;
        const char* Code;
        TCurrencyFormat* Found;
    } cases[] = {
        {"", "EUR", laterEuro}, {"", "SEK", kronor}, {"", "GBP", kronor},      {"EUR", "GBP", laterEuro},
        {"SEK", "GBP", kronor}, {"XXX", "GBP", kronor}, {"EUR", "eur", laterEuro},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Default) + " / " + c.Code);
        Controller.SetDefaultCurrency(c.Default);
        EXPECT_EQ(Controller.FindFormat(c.Code), c.Found);
    }
    (void)euro;
    // An empty code is the default currency.
    Controller.SetDefaultCurrency("SEK");
    EXPECT_EQ(Controller.FormatAmount("", 125000), "12.50 kr");
    // The later euro's symbol "E2" stands directly before 12.50.
    EXPECT_EQ(Controller.FormatAmount("EUR", 125000), "E212.50");
}

TEST_F(CurrencyControllerTest, LocaleOverridesKeepTheirPartsFromTheLocale)
{
    AddFormat("EUR", {.Symbol = "€", .Decimal = ",", .Thousands = ".", .Order = 3});
    // The symbol and its place come from the locale, while the separators stay the format's own.
    Controller.SetLocaleOverrides({TCurrencyOverride::coCurrencySymbol, TCurrencyOverride::coCurrencyFormat});
    EXPECT_EQ(Controller.FormatAmount("EUR", 12345000), "$1.234,50");
    // The new set replaces the earlier one: "€" is back behind the number, and now the separators
    // are the locale's.
    Controller.SetLocaleOverrides({TCurrencyOverride::coDecimalSeparator, TCurrencyOverride::coThousandSeparator});
    EXPECT_EQ(Controller.FormatAmount("EUR", 12345000), "1,234.50 €");
}

// Symbol, blanks and thousands separators drop out, and a minus or parentheses make the amount
// negative. A fifth decimal decides the rounding: 1.23456 gives 12346 and 1.23454 gives 12345.
TEST_F(CurrencyControllerTest, ParsesTheDigitsAndTheFormatsDecimalSeparator)
{
    AddFormat("USD", {});
    AddFormat("EUR", {.Symbol = "€", .Decimal = ",", .Thousands = "."});
    struct {
        const char* Text;
        // An empty code is looked up like any other; with no default set, the first format, USD,
        // supplies the separator.
        const char* Code;
        TCurrencyAmount Amount;
    } cases[] = {
        {"(1,234.50)", "USD", -12345000}, {"1,234.50-", "USD", -12345000}, {"-$5", "USD", -50000},
        {"$ 12", "USD", 120000},          {"12.5", "", 125000},            {".5", "USD", 5000},
        {"1.23456", "USD", 12346},        {"1.23454", "USD", 12345},      {"1.234,5 €", "EUR", 12345000},
        {"1,5", "EUR", 15000},            {"0", "USD", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Controller.ParseAmount(c.Text, c.Code), c.Amount);
    }
    // A text without digits or with a second decimal separator throws instead of passing as zero.
    for (const char* text : {"abc", "$", "1.2.3"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Controller.ParseAmount(text, "USD"), EConvertError);
    }
    // An empty text fails as an assertion, not as a conversion error. The exception is caught by
    // hand because its message is checked as well.
    try {
        Controller.ParseAmount("", "USD");
        FAIL() << "an empty text was parsed";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("Empty string not expected"), std::string::npos);
    }
}

// Numbers out of range are pulled to the nearest limit rather than refused. Texts are cut: a
// symbol to five bytes, a separator to its first character.
TEST_F(CurrencyControllerTest, WriteRulesHoldValuesInTheirRanges)
{
    TCurrencyFormat format;
    format.SetDecimalDigits(12);
    EXPECT_EQ(format.GetDecimalDigits(), 9);
    format.SetGroupingSize(10);
    EXPECT_EQ(format.GetGroupingSize(), 9);
    format.SetCurrencyFormat(4);
    EXPECT_EQ(format.GetCurrencyFormat(), 3);
    format.SetNegativeCurrencyFormat(15);
    EXPECT_EQ(format.GetNegativeCurrencyFormat(), 3);
    format.SetConversionValue(-5);
    EXPECT_EQ(format.GetConversionValue(), 1);
    format.SetConversionScale(-2);
    EXPECT_EQ(format.GetConversionScale(), 0);
    format.SetCurrencySymbol("ABCDEF");
    EXPECT_EQ(format.GetCurrencySymbol(), "ABCDE");
    // Never half a character: "kr€" is five bytes, a second "€" does not fit.
    format.SetCurrencySymbol("kr€€");
    EXPECT_EQ(format.GetCurrencySymbol(), "kr€");
    format.SetDecimalSeparator(",.");
    EXPECT_EQ(format.GetDecimalSeparator(), ",");
    // This apostrophe takes three bytes in UTF-8, so keeping one byte would leave a broken
    // character.
    format.SetThousandSeparator("’x");
    EXPECT_EQ(format.GetThousandSeparator(), "’");

    // A new format: conversion factor 1, the alternative one 0.
    const TCurrencyFormat fresh;
    EXPECT_EQ(fresh.GetConversionFactor(), (TDecimalAmount{1, 0}));
    EXPECT_EQ(fresh.GetAltConversionFactor(), (TDecimalAmount{0, 0}));
    format.SetConversionValue(125);
    format.SetConversionScale(2);
    // The digits 125 with scale 2 stand for the factor 1.25.
    EXPECT_EQ(format.GetConversionFactor(), (TDecimalAmount{125, 2}));

    // Assign takes the layout, not the description or the conversion.
    format.SetCurrencyCode("NOK");
    format.SetDescription("Norwegian krone");
    TCurrencyFormat copy;
    copy.Assign(format);
    EXPECT_EQ(copy.GetCurrencyCode(), "NOK");
    EXPECT_EQ(copy.GetCurrencySymbol(), "kr€");
    EXPECT_EQ(copy.GetDecimalDigits(), 9);
    EXPECT_EQ(copy.GetDescription(), "");
    // The source holds 125, so 1 shows that the copy kept its initial value.
    EXPECT_EQ(copy.GetConversionValue(), 1);
}

TEST_F(CurrencyControllerTest, TellsEveryClientOnceInJoiningOrder)
{
    TRecordingClient first;
    TRecordingClient second;
    int connects = 0;
    Controller.OnClientConnect = [&](TObject* sender) {
        EXPECT_EQ(sender, &Controller);
        ++connects;
    };
    Controller.AddClient(&first);
    Controller.AddClient(&second);
    Controller.AddClient(&first);
    EXPECT_EQ(Controller.GetClientCount(), 2);
    // A repeated AddClient makes no second entry in the list, yet the event fires for each of the
    // three calls.
    EXPECT_EQ(connects, 3);

    Controller.SetDefaultCurrency("USD");
    Controller.SetDefaultCurrency("USD");  // unchanged: nobody is told
    TCurrencyFormat* usd = AddFormat("USD", {});
    Controller.GetFormats().Changed(usd);
    // Two additions and a deletion inside the batch reach the clients as a single "controller"
    // entry.
    Controller.GetFormats().BeginUpdate();
    AddFormat("EUR", {});
    AddFormat("SEK", {});
    Controller.GetFormats().Delete(0);
    Controller.GetFormats().EndUpdate();
    Controller.SetLocaleOverrides({TCurrencyOverride::coLeadingZero});
    Controller.SetLocaleOverrides({TCurrencyOverride::coLeadingZero});
    Controller.GetFormats().Clear();
    Controller.GetFormats().Clear();  // already empty: no change

    // In order: the default currency, the added USD, its change, the batch, the overrides and the
    // first Clear. The repeated calls left no entry.
    const std::vector<std::string> expected = {"default", "controller", "format USD", "controller", "controller",
                                               "controller"};
    EXPECT_EQ(first.Calls, expected);
    EXPECT_EQ(second.Calls, expected);

    Controller.RemoveClient(&first);
    // Removing a client that has already left does nothing.
    Controller.RemoveClient(&first);
    Controller.SetDefaultCurrency("EUR");
    EXPECT_EQ(first.Calls.size(), expected.size());
    EXPECT_EQ(second.Calls.back(), "default");
}

TEST_F(CurrencyControllerTest, LoadsTheServersTableInOneBatch)
{
    TRecordingClient client;
    Controller.AddClient(&client);
    // This format must be gone after the load. Its own report is cleared, so that the list holds
    // what the load sends.
    AddFormat("OLD", {});
    client.Calls.clear();

    // code, value, scale, description, symbol, digits, decimal, grouping,
    // leading zero, order, negative order, thousands, default, alt value, alt scale
    const std::vector<TCurrencyRow> rows = {
        {std::string("USD"), int64_t{1}, int64_t{0}, std::string("US dollar"), std::string("$"), int64_t{2},
         std::string("."), int64_t{3}, int64_t{1}, int64_t{0}, int64_t{1}, std::string(","), int64_t{1}},
        {std::string("EUR"), int64_t{108}, int64_t{2}, std::string("Euro"), std::string("€"), std::string("2"),
         std::string(",x"), int64_t{3}, int64_t{1}, int64_t{3}, int64_t{3}, std::string("."), int64_t{0}, int64_t{5},
         int64_t{1}},
    };
    // The first row ends before the alternative factor, which may be left out. The second gives
    // its digits as the text "2" and a separator ",x" that is cut to ",".
    Controller.LoadFormats(rows);
    EXPECT_EQ(client.Calls, (std::vector<std::string>{"default", "controller"}));
    EXPECT_EQ(Controller.GetDefaultCurrency(), "USD");
    // The old entry shows that the list is replaced, not appended to.
    std::vector<std::string> codes{"stale"};
    Controller.GetCurrencyCodes(codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"USD", "EUR"}));
    std::vector<std::string> descriptions;
    Controller.GetCurrencyDescriptions(descriptions);
    EXPECT_EQ(descriptions, (std::vector<std::string>{"US dollar", "Euro"}));
    const TCurrencyFormat* euro = Controller.FindFormat("EUR");
    EXPECT_EQ(euro->GetConversionFactor(), (TDecimalAmount{108, 2}));
    EXPECT_EQ(euro->GetAltConversionFactor(), (TDecimalAmount{5, 1}));
    EXPECT_EQ(Controller.FindFormat("USD")->GetAltConversionFactor(), (TDecimalAmount{0, 0}));
    // The negative order places symbol and sign by itself: "€" stands in front here, although
    // order 3 puts it behind positive amounts.
    EXPECT_EQ(Controller.FormatAmount("EUR", -12345000), "€1.234,50-");
    EXPECT_EQ(Controller.FormatAmount("", -12345000), "-$1,234.50");

    // A text where a number belongs changes nothing.
    client.Calls.clear();
    // The failing row must leave both the formats and the clients untouched, so an error in the
    // table cannot leave a half-loaded list.
    const std::vector<TCurrencyRow> bad = {{std::string("GBP"), std::string("one")}};
    EXPECT_THROW(Controller.LoadFormats(bad), EConvertError);
    EXPECT_EQ(Controller.GetFormats().GetCount(), 2);
    EXPECT_TRUE(client.Calls.empty());
    // The controller belongs to the fixture and outlives this local client.
    Controller.RemoveClient(&client);
}

// Unlike Assign, this copy includes the description and the conversion. The controller gets
// objects of its own, as the differing pointers show.
TEST_F(CurrencyControllerTest, SetFormatsCopiesWholeFormats)
{
    TCurrencyController other;
    TCurrencyFormat* yen = other.GetFormats().Add();
    yen->SetCurrencyCode("JPY");
    yen->SetDescription("Yen");
    yen->SetConversionValue(7);
    yen->SetConversionScale(3);
    Controller.SetFormats(other.GetFormats());
    ASSERT_EQ(Controller.GetFormats().GetCount(), 1);
    const TCurrencyFormat* copy = Controller.GetFormats().GetItem(0);
    EXPECT_NE(copy, yen);
    EXPECT_EQ(copy->GetDescription(), "Yen");
    EXPECT_EQ(copy->GetConversionFactor(), (TDecimalAmount{7, 3}));
    // An index equal to the count is already out of range.
    EXPECT_THROW(Controller.GetFormats().GetItem(1), ERangeError);
}

TEST_F(CurrencyControllerTest, TheSharedControllerFormatsTheTextRoutinesAmounts)
{
    // Without an installed controller the amount comes out with two decimals and no symbol.
    EXPECT_EQ(FormatCurrencyAmount(TDecimalAmount{125, 1}), "12.50");
    {
        TCurrencyController shared;
        TCurrencyFormat* format = shared.GetFormats().Add();
        format->SetCurrencyCode("SEK");
        Lay(*format, {.Symbol = "kr", .Decimal = ",", .Thousands = " ", .Order = 3});
        shared.SetDefaultCurrency("SEK");
        InstallSharedCurrencyController(&shared);
        EXPECT_EQ(GetSharedCurrencyController(), &shared);
        // 123456 with scale 1 is 12345.6, padded to the format's two digits.
        EXPECT_EQ(FormatCurrencyAmount(TDecimalAmount{123456, 1}), "12 345,60 kr");
        EXPECT_EQ(FormatCents(-250), "(kr2,50)");

        int loads = 0;
        // The loader captures locals by reference, so it has to be taken out again before this
        // block ends.
        SetCurrencyFormatsLoader([&](TCurrencyController& controller) {
            EXPECT_EQ(&controller, &shared);
            ++loads;
        });
        EnsureCurrencyFormatsLoaded();
        EXPECT_EQ(loads, 1);
        SetCurrencyFormatsLoader(nullptr);
    }
    // A controller that goes takes its installation with it.
    EXPECT_EQ(GetSharedCurrencyController(), nullptr);
    EXPECT_EQ(FormatCurrencyAmount(TDecimalAmount{125, 1}), "12.50");
    EnsureCurrencyFormatsLoaded();  // nothing installed: nothing happens
}

}  // namespace
}  // namespace halvex
