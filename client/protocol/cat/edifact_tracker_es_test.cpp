// The tracker deletes' request parts as they go out: integers only when
// set, every flag always.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/protocol/cat/edifact_tracker_es.h"

namespace halvex {
namespace {

// "[tag]=value" of each present field, in order.
std::string Fields(const TXarESPackageRequest& request)
{
    const TBERValue& part = request.GetRequestPart();
    std::string out;
    for (size_t slot = 0; slot < part.GetCount(); ++slot) {
        const TBERValue& v = part[slot];
        // An integer that was not set is absent and vanishes from the text here, while a flag set
        // to false is present and prints as F.
        if (!v.IsPresent()) continue;
        out += "[" + std::to_string(slot + 1) + "]=";
        // Whatever is not a boolean is read as an integer, which is enough because the delete
        // requests hold just these two kinds.
        out += v.GetKind() == TTagKind::TTbBool ? (v.GetBool() ? "T" : "F") : std::to_string(v.GetInt());
        out += " ";
    }
    return out;
}

TEST(EdifactTrackerDeleteRequests, OnlySetIntegersAndEveryFlag)
{
    const struct {
        const char* name;
        // Each case builds its request inside a function, so construction happens in the loop
        // below.
        std::function<std::string()> fields;
        std::string expected;
    } cases[] = {
        {"orders, no ids",
         [] {
             TXarESEdifactOrdersDeleteRequest r(nullptr);
             // Writes the value the constructor has already put there; the expected text shows
             // that repeating it changes nothing.
             r.SetDeleteOrder(false);
             return Fields(r);
         },
         "[3]=F "},
        {"orders with the order",
         [] {
             TXarESEdifactOrdersDeleteRequest r(nullptr);
             r.SetOrderId(5660);
             r.SetDeleteOrder(true);
             // Set last but expected first: the output follows the slot order, not the order of
             // the calls.
             r.SetEntryId(7);
             return Fields(r);
         },
         "[1]=7 [2]=5660 [3]=T "},
        {"failed invoice with its file",
         [] {
             TXarESEdifactInvoiceDeleteRequest r(nullptr);
             r.SetEntryId(3);
             // Slot 2 is not touched in this case. Its F comes from the base constructor, which
             // clears slots 2 and 3 when told of two flags.
             r.SetDeleteFile(true);
             return Fields(r);
         },
         "[1]=3 [3]=F [4]=T "},
        {"MARC order",
         [] {
             TXarESEdifactOrderRequestDeleteRequest r(nullptr);
             // Five flags fill slots 2 to 6, printed as [3] to [7].
             r.SetOrderEntryId(9);
             r.SetDeleteBib(true);
             return Fields(r);
         },
         "[2]=9 [3]=F [4]=F [5]=T [6]=F [7]=F "},
        {"MARC order forced",
         [] {
             TXarESEdifactOrderRequestDeleteRequest r(nullptr);
             r.SetOrderEntryId(9);
             r.SetDeleteBib(true);
             r.SetForceBibDelete(true);
             return Fields(r);
         },
         "[2]=9 [3]=F [4]=F [5]=T [6]=F [7]=T "},
        {"claim",
         [] {
             TXarESEdifactClaimsDeleteRequest r(nullptr);
             r.SetClaimId(9101);
             r.SetDeleteClaim(true);
             return Fields(r);
         },
         "[2]=9101 [3]=T "},
        {"order response",
         [] {
             TXarESEdifactOrderResponseDeleteRequest r(nullptr);
             r.SetMatchedEntryId(4);
             return Fields(r);
         },
         "[2]=4 [3]=F "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fields(), c.expected) << c.name;
}

}  // namespace
}  // namespace halvex
