// The e-mail address check.

#include "client/output/formatters/email_address.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(EmailAddressValidator, AcceptsAddressesAndRefusesTheRest)
{
    // A \x escape takes in every hex digit that follows it. Here "s" and "k" end the escapes; a
    // letter from a to f in their place would need a split literal.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"   ", true},
        {" librarian@halvex.example ", true},
        {"first.last@mail.city-library.org", true},
        {"\"odd name\"@library.org", true},
        {"\"with \\\" quote\"@library.org", true},
        {"\xC3\xA5sa@bibliotek.se", true},  // bytes above 127 are atom characters
        {"a--b@x-y--z.org", true},
        {"librarian@localhost", false},       // one label
        {"librarian@halvex.", false},         // ends on a dot
        {"librarian@-halvex.org", false},
        {"librarian@halvex-.org", false},
        {"librarian.@halvex.org", false},
        {".librarian@halvex.org", false},
        {"libra rian@halvex.org", false},
        {"librarian@@halvex.org", false},
        {"librarian", false},
        {"\"open@halvex.org", false},
        {"\"a\r\"@halvex.org", false},
        {"lib@hal_vex.org", false},
        {"first..last@halvex.org", false},
        {"a@halvex.org,b@halvex.org", false},
        {"a@halvex.org, b@halvex.org", false},
        {"librarian@bibliot\xC3\xA9k.se", false},  // not in a domain
        {"librarian@halvex-.", false},
        {"\"a\".b@halvex.org", true},
    };
    for (const auto& [address, valid] : cases) EXPECT_EQ(TEmailAddressValidator::IsValid(address), valid) << address;
}

}  // namespace
}  // namespace halvex
