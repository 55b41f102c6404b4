// Library symbols on the stand-in: a request adds or deletes one symbol of a
// bibliographic record; a duplicate, an absent symbol, an unknown record or
// a profile without recordAccess.update gives false with a diagnostic.

#include "server/catalogue/library_symbols.h"

#include <gtest/gtest.h>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue.h"
#include "server/parameter_table.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// Slot 1 nests two CHOICEs, subsystem 6 and inside it operation 0, around the body of action,
// record and symbol; slot 0 of the request stays unset. Nothing is checked here, so a step can
// pass an empty symbol or an unknown record straight through.
TBERValue SymbolRequestBody(int action, int64_t record, const std::string& symbol)
{
    TBERValue body = TBERValue::Sequence(bt::T413);
    body[0] = TBERValue::Integer(action);
    body[1] = TBERValue::Integer(record);
    body[2] = TBERValue::Text(symbol);
    TBERValue request = TBERValue::Sequence(bt::T490);
    request[1] = TBERValue::Choice(6, TBERValue::Choice(0, std::move(body)));
    return request;
}

struct TSymbolOutcome {
    bool Status = false;
    int64_t Condition = 0;
};

// Peels the reply layer by layer, the private PDU, its slot 1, the subsystem and the operation,
// down to the body with the status and the diagnostic. The diagnostic is optional, so its
// condition is read only when the slot exists and is present; 0 stands for no diagnostic.
TSymbolOutcome SymbolOutcomeOf(const TBERValue& reply)
{
    const TBERValue& body = reply.GetAlternative()[1].GetAlternative().GetAlternative();
    TSymbolOutcome outcome{body[0].GetBool(), 0};
    if (body.GetCount() > 1 && body[1].IsPresent()) outcome.Condition = body[1].GetAlternative()[1].GetInt();
    return outcome;
}

TEST(LibrarySymbols, AddAndDeleteChangeTheListAndRefuseWhatCannotChange)
{
    testing::TTempDir dir;
    TCatalogue catalogue((dir.Path() / "symbols.db").string());
    testing::FillCatalogue(catalogue);
    const int64_t record = catalogue.AllRecords().front();
    TParameterTable parameters;
    parameters.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");

    // The steps share one catalogue and depend on their order: the second add of HCL fails because
    // the first went through, and the last step can delete HCL for the same reason. Refused steps
    // must leave no trace, so after two adds and one delete only HCO is left.
    const struct {
        int Action;
        int64_t Record;
        const char* Symbol;
        const char* Profile;
        bool Status;
        int64_t Condition;
    } steps[] = {
        {1, record, "HCL", "librarian", true, 0},
        {1, record, "HCL", "librarian", false, 224},      // already there
        {1, record, "HCO", "clerk", true, 0},
        {0, record, "HBR", "librarian", false, 1001},     // not there
        {1, 99999999, "HCL", "librarian", false, 1028},   // no such record
        {1, record, "", "librarian", false, 1001},
        {1, record, "HBR", "guest", false, 1014},         // read only
        {0, record, "HCL", "librarian", true, 0},
    };
    for (const auto& step : steps) {
        const TBERValue reply =
            LibrarySymbolReply(catalogue, &parameters, step.Profile, SymbolRequestBody(step.Action, step.Record, step.Symbol));
        ASSERT_TRUE(reply.IsPresent());
        EXPECT_EQ(reply.GetChoice(), 200);
        const TSymbolOutcome outcome = SymbolOutcomeOf(reply);
        EXPECT_EQ(outcome.Status, step.Status) << step.Action << " " << step.Symbol << " " << step.Profile;
        EXPECT_EQ(outcome.Condition, step.Condition) << step.Action << " " << step.Symbol;
    }
    EXPECT_EQ(LibrarySymbolsOf(catalogue, record), std::vector<std::string>{"HCO"});

    // Other cataloguing operations are not this service's.
    TBERValue other = TBERValue::Sequence(bt::T490);
    // Differs from a valid request in the operation, 1 instead of 0, so matching the subsystem
    // alone is not enough.
    other[1] = TBERValue::Choice(6, TBERValue::Choice(1, TBERValue::Sequence(bt::T414)));
    EXPECT_FALSE(LibrarySymbolReply(catalogue, &parameters, "librarian", other).IsPresent());
}

}  // namespace
}  // namespace halvex::server
