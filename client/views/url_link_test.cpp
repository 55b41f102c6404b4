// Web links: only http, https and mailto addresses reach the shell; anything
// else (a local file, a program handler) is refused with the message box.

#include <gtest/gtest.h>

#include "client/views/view_hyperlink.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace halvex::ui::testing;

class URLLinkTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        ui::SetShellOpenHandler([this](const std::string& url) {
            Opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        ui::SetShellOpenHandler(nullptr);
        TUiTest::TearDown();
    }
    std::vector<std::string> Opened;
};

TEST_F(URLLinkTest, WebAndMailAddressesOpenThroughTheShell) {
    for (const char* url : {"https://catalogue.example.org/record/12", "HTTP://example.org", "mailto:desk@example.org"}) {
        TURLLink link(url);
        link.Execute();
    }
    // The shell gets the address as checked (scheme in lower case).
    EXPECT_EQ(Opened, (std::vector<std::string>{"https://catalogue.example.org/record/12", "http://example.org",
                                                "mailto:desk@example.org"}));
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(URLLinkTest, OtherAddressesAreRefusedWithTheMessage) {
    const char* refused[] = {"/etc/passwd", "file:///etc/passwd", "ftp://files.example.org/a", "javascript:alert(1)",
                             "https://", "https://example.org/\x07", "telnet://host"};
    for (const char* url : refused) {
        Responder().ExpectMessage(ui::mrOk, "CannotPerformOpMessage");
        TURLLink(url).Open();
    }
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Responder().Messages().size(), std::size(refused));
}

TEST_F(URLLinkTest, AnEmptyAddressDoesNothing) {
    TURLLink("").Execute();
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(Responder().Messages().empty());
}

}  // namespace
}  // namespace halvex
