// The label layout interpreter: the lines a layout gives for a provider's
// values, where an empty variable takes its following punctuation and
// blanks with it, and the tree the parser builds.

#include "client/output/layout_interpreter.h"

#include <gtest/gtest.h>

#include <map>

#include "utilities/tokenizer.h"

namespace halvex {
namespace {

class TMapValues : public IVariableTokenValues {
public:
    explicit TMapValues(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    std::vector<std::string> GetTokenNames() const override
    {
        return {"$NAME", "$CITY", "$STATE", "$ZIP_CODE", "$COUNTRY"};
    }
    std::string GetTokenValue(const std::string& name) const override
    {
        const auto found = values_.find(name);
        return found == values_.end() ? "" : found->second;
    }

private:
    std::map<std::string, std::string> values_;
};

using TLines = std::vector<std::string>;

TEST(LayoutInterpreter, LinesOfALayout)
{
    const TMapValues values({{"$NAME", "Ada Reader"}, {"$CITY", "Halvex City"}, {"$ZIP_CODE", "10001"},
                             {"$COUNTRY", "Halvexia"}});
    const struct {
        const char* Layout;
        TLines Lines;
    } cases[] = {
        // An empty state: the comma after the city stays, the blank after the
        // state goes, the zip code follows the comma's blank.
        {"$CITY, $STATE $ZIP_CODE", {"Halvex City, 10001"}},
        // An empty first variable takes the comma and blank after it.
        {"$STATE, $CITY", {"Halvex City"}},
        // No final line break: the last line still ends.
        {"$NAME\r\n$COUNTRY", {"Ada Reader", "Halvexia"}},
        {"$NAME\r\n$COUNTRY\r\n", {"Ada Reader", "Halvexia"}},
        // A lone line feed is a character of the line; a lone CR ends one.
        {"$NAME\n$COUNTRY\r$CITY", {"Ada Reader\nHalvexia", "Halvex City"}},
        // A word that is no variable is static text, its colon punctuation.
        {"Attn: $NAME", {"Attn: Ada Reader"}},
        // Static text ends the suppression; a variable's case must match.
        {"$STATE Dept. $city", {"Dept. $city"}},
        // A line whose variables are all empty is still a line.
        {"$NAME\r\n$STATE, \r\nTo: $STATE\r\n", {"Ada Reader", "", "To: "}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(InterpretLayout(c.Layout, values), c.Lines) << c.Layout;
}

TEST(LayoutInterpreter, TheTreeOfALine)
{
    const TMapValues values({});
    TTokenizer tokenizer("$CITY, x\r\n\r\n$STATE", LayoutOperators(values));
    const TLayout layout(tokenizer, values);
    ASSERT_EQ(layout.GetCount(), 3);
    const TLayoutLine& first = layout.GetLine(0);
    ASSERT_EQ(first.GetCount(), 5);
    EXPECT_NE(dynamic_cast<const TLayoutVariableToken*>(&first.GetValue(0)), nullptr);
    EXPECT_NE(dynamic_cast<const TLayoutPunctuation*>(&first.GetValue(1)), nullptr);
    EXPECT_NE(dynamic_cast<const TLayoutWhitespace*>(&first.GetValue(2)), nullptr);
    EXPECT_NE(dynamic_cast<const TLayoutStaticText*>(&first.GetValue(3)), nullptr);
    EXPECT_EQ(first.GetValue(3).GetText(), "x");
    EXPECT_NE(dynamic_cast<const TLayoutLineEnd*>(&first.GetValue(4)), nullptr);
    EXPECT_EQ(first.GetValue(4).GetText(), "\r");
    // An empty line is its line end alone; the text's end adds one.
    EXPECT_EQ(layout.GetLine(1).GetCount(), 1);
    ASSERT_EQ(layout.GetLine(2).GetCount(), 2);
    EXPECT_NE(dynamic_cast<const TLayoutLineEnd*>(&layout.GetLine(2).GetValue(1)), nullptr);
}

}  // namespace
}  // namespace halvex
