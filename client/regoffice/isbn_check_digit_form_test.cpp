// The ISBN check digit calculator: the completed ISBN of an industry and
// an input (hyphens kept, a check digit typed along replaced), the inputs
// refused; and the window over the stand-in, whose registration-office
// profile lists the industries.

#include "client/regoffice/isbn_check_digit_form.h"

#include <gtest/gtest.h>

#include "client/regoffice/regoffice_test_support.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

// The form keeps its texts in an unnamed namespace, so this copy has to be changed along with
// them.
constexpr const char* kInvalid = "Invalid ISBN input, please correct.";

TEST(ISBNCheckDigitCalculation, CompletesTheInputAfterTheIndustry)
{
    struct TCase {
        const char* Input;
        const char* Result;
        const char* Message;
    } const cases[] = {
        {"962-7001-00", "978-962-7001-00-3", ""},
        {"962700100", "978-962700100-3", ""},
        // The check digit typed along is worked out again.
        {"962-7001-00-3", "978-962-7001-00-3", ""},
        // No second hyphen before the check digit.
        {"962-7001-00-", "978-962-7001-00-3", ""},
        {"  962-7001-00  ", "978-962-7001-00-3", ""},
        {"962 7001-00", "", kInvalid},
        {"962-70A1-00", "", kInvalid},
        {"962-7001-0", "", kInvalid},
        {"962-7001-0000", "", kInvalid},
        {"   ", "", "Please enter ISBN input."},
    };
    // The refusals fail at different points. With 978 in front, "962 7001-00" has thirteen
    // characters without its hyphens, loses the last as if it were a check digit and then fails on
    // the blank; "962-70A1-00" has the right length but a letter; the last two inputs with digits
    // come to eleven and fourteen.
    for (const TCase& c : cases) {
        std::string message;
        EXPECT_EQ(TISBNCheckDigitCalculatorForm::CompleteISBN(978, true, c.Input, message), c.Result) << c.Input;
        EXPECT_EQ(message, c.Message) << c.Input;
    }
    std::string message;
    EXPECT_EQ(TISBNCheckDigitCalculatorForm::CompleteISBN(0, false, "962-7001-00", message), "");
    EXPECT_EQ(message, "Please select an industry code.");
    // Another industry and other hyphen places: the digits 979101234567, weighted 1 and 3 in turn,
    // add up to 102, and 8 more reach 110.
    EXPECT_EQ(TISBNCheckDigitCalculatorForm::CompleteISBN(979, true, "10-12345-67", message), "979-10-12345-67-8");
}

// One server serves the whole suite, while the language fixture, the connection handler and the
// login are made anew for each test.
class ISBNCheckDigitWindow : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { server_ = new server::testing::TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        handler_ = std::make_unique<TConnectionHandler>();
        connection_ = regoffice_testing::LogInToRegistrationOffice(*server_, *handler_);
        SetConnectionHandler(handler_.get());
    }
    // The global provider and handler pointers are cleared before the handler is destroyed, so
    // nothing reaches it through them afterwards. The language fixture goes last, after the base
    // class has torn down the user interface.
    void TearDown() override
    {
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
        language_.reset();
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TConnectionHandler> handler_;
    TConnection* connection_ = nullptr;
};

// The rows expected here come from the server's profile, so a change to its industries changes
// this test too.
TEST_F(ISBNCheckDigitWindow, TheIndustriesOfTheServerAndTheCalculation)
{
    TISBNCheckDigitCalculatorForm form(nullptr);
    ASSERT_EQ(form.IndustryCombo->GetItems().GetCount(), 2);
    EXPECT_EQ(form.IndustryCombo->GetItems().Get(0), "978 - Bookland");
    EXPECT_EQ(form.IndustryCombo->GetItems().Get(1), "979 - Bookland 979");

    // Without an industry, then with one; a refused input leaves the result.
    form.ISBNInputEdit->SetText("962-7001-00");
    // The expected message must be queued before the click, since the dialog is answered inside
    // it.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select an industry code.");
    form.CalculateBtnClick(nullptr);
    EXPECT_EQ(form.ResultEdit->GetText(), "");
    form.IndustryCombo->SetItemIndex(0);
    form.CalculateBtnClick(nullptr);
    EXPECT_EQ(form.ResultEdit->GetText(), "978-962-7001-00-3");
    // The input holds a letter O in place of a zero, so it has the right length and fails on the
    // digit test alone.
    form.ISBNInputEdit->SetText("962-70O1-00");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kInvalid);
    form.CalculateBtnClick(nullptr);
    EXPECT_EQ(form.ResultEdit->GetText(), "978-962-7001-00-3");
    // Two refusals gave two messages; the successful calculation between them showed none.
    EXPECT_EQ(Responder().Messages().size(), 2u);

    form.ClearBtnClick(nullptr);
    EXPECT_EQ(form.IndustryCombo->GetItemIndex(), -1);
    EXPECT_EQ(form.ISBNInputEdit->GetText(), "");
    EXPECT_EQ(form.ResultEdit->GetText(), "");
}

}  // namespace
}  // namespace halvex
