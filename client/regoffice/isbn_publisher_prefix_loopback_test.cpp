// The ISBN publisher prefix service over the real connection to the stand-in
// server: the next free element of a range in both ISBN forms, the same
// element again until an authority's 920 takes it, and the refusals of an
// exhausted and an unknown range in the message window.

#include "client/regoffice/isbn_publisher_prefix.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/regoffice/regoffice_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// The ranges of the office's profile (general parameter 173).
constexpr int kTwoDigitRange = 1;  // 978-962, 10 - 49
constexpr int kOneDigitRange = 2;  // 978-962, 5 - 9
constexpr int kThirteenRange = 4;  // 979-988, 10 - 19

class ISBNPublisherPrefixTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        server_.emplace();
        connection_ = regoffice_testing::LogInToRegistrationOffice(*server_, handler_);
        SetConnectionHandler(&handler_);
    }
    void TearDown() override
    {
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        TUiTest::TearDown();
        language_.reset();
    }
    std::string Ask(int industry, int country, int range)
    {
        return TISBNPublisherPrefix(connection_, industry, country, range).GetPrefix();
    }
    // A publisher authority holding the prefixes in 920 $a.
    void TakePrefixes(const std::vector<std::string>& prefixes)
    {
        server::TIsoRecord record;
        record.Leader = "00000nz  a2200000n  4500";
        record.Fields.push_back({"001", "889" + std::to_string(++taken_)});
        record.Fields.push_back({"160", server::DataField("  ", {{'a', "Prefix House " + std::to_string(taken_)}})});
        for (const std::string& prefix : prefixes)
            record.Fields.push_back({"920", server::DataField("  ", {{'a', prefix}})});
        server_->Catalogue().LoadRecords(server::BuildIso(record));
    }
    std::vector<std::string> Messages()
    {
        auto* messages = dynamic_cast<TMsgDispForm*>(FindFormByClass("TMsgDispForm"));
        return messages ? messages->GetMessages() : std::vector<std::string>{};
    }

    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    int taken_ = 0;
};

TEST_F(ISBNPublisherPrefixTest, TheNextFreeElementUntilAnAuthorityTakesIt)
{
    EXPECT_EQ(Ask(978, 962, kTwoDigitRange), "962-10");
    EXPECT_EQ(Ask(978, 962, kTwoDigitRange), "962-10") << "free until an authority holds it";
    TakePrefixes({"962-10", "962-11"});
    EXPECT_EQ(Ask(978, 962, kTwoDigitRange), "962-12");
    EXPECT_EQ(Ask(979, 988, kThirteenRange), "979-988-10");
    // A one-digit element as the window pads it is taken all the same.
    TakePrefixes({"962-05"});
    EXPECT_EQ(Ask(978, 962, kOneDigitRange), "962-6");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ISBNPublisherPrefixTest, AnExhaustedOrUnknownRangeIsRefusedWithItsDiagnostic)
{
    TakePrefixes({"962-5", "962-6", "962-7", "962-8", "962-9"});
    EXPECT_EQ(Ask(978, 962, kOneDigitRange), "");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("range 5 - 9 has no free publisher element"), std::string::npos) << Messages()[0];
    while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);
    // The range must belong to the industry and country asked.
    EXPECT_EQ(Ask(979, 962, kOneDigitRange), "");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("range 2 is not known"), std::string::npos) << Messages()[0];
}

}  // namespace
}  // namespace halvex
