#pragma once
// The next free ISBN publisher prefix of an industry, a country and a range
// from the library server's ISBN publisher prefix service, asked over the
// connection of the window that wants it.

#include <cstdint>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;

class IISBNPublisherPrefix : public virtual IInterface {
public:
    // Empty when the server granted none.
    virtual std::string GetPrefix() const = 0;
};

class TISBNPublisherPrefix : public IISBNPublisherPrefix {
public:
    // Sends the request and reads the reply: a reply of another kind and a
    // failed package without diagnostics show their errors, a refusal's
    // diagnostics go to a message window.
    TISBNPublisherPrefix(TConnection* connection, int32_t industry, int32_t country, int32_t range);
    std::string GetPrefix() const override { return prefix_; }

private:
    std::string prefix_;
};

}  // namespace halvex
