#include "client/parameters/parameter_manager.h"

#include <gtest/gtest.h>

#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/ber_codec.h"
#include "utilities/node.h"

namespace halvex {
namespace {

using namespace testing_parameters;

// Through the encoder and decoder, unless the value is one the encoder
// refuses (then as a decoded value handed over directly).
std::unique_ptr<TConfigurationParameter> StoreOne(TXarParamManager& manager, TBERValue entry, bool wire = true) {
    const auto number = static_cast<int32_t>(entry[0].GetInt());
    TBERValue payload = Payload(0, {std::move(entry)});
    manager.StoreParameters(wire ? OverTheWire(payload) : payload);
    return manager.GetParameter(0, number);
}

// Every row of a parameter as "cell|cell|..." (sub-lists shown as (n)).
std::vector<std::string> Rows(const TConfigurationParameter& p) {
    std::vector<std::string> rows;
    for (int r = 0; r < p.GetCount(); ++r) {
        std::string row;
        for (int c = 0; c < p.GetCountAt({r}); ++c) {
            if (c) row += "|";
            if (p.GetCountAt({r, c}) > 0)
                row += "(" + std::to_string(p.GetCountAt({r, c})) + ")";
            else
                row += p.GetValue({r, c}).AsString();
        }
        rows.push_back(row);
    }
    return rows;
}

using Strings = std::vector<std::string>;

TEST(ParameterArrival, CodeListRowsRunToTheLongerOfCodesAndTexts) {
    struct Case {
        std::vector<int32_t> codes;
        std::vector<std::string> texts;
        bool withTexts;
        Strings rows;
    } cases[] = {
        {{1, 2, 3}, {"a", "b", "c", "d", "e"}, true, {"1|a", "2|b", "3|c", "0|d", "0|e"}},
        {{1, 2, 3, 4, 5}, {"a", "b", "c"}, true, {"1|a", "2|b", "3|c", "4|", "5|"}},
        {{7, 8}, {}, false, {"7|", "8|"}},
        // trailing blanks and control characters come off, leading ones stay
        {{9}, {"  Text \t\r\n  "}, true, {"9|  Text"}},
        // neither codes nor texts: a parameter without rows
        {{}, {}, true, {}},
    };
    for (const auto& c : cases) {
        TXarParamManager manager;
        // the text list is mandatory on the wire; its absence only reaches us decoded
        auto p = StoreOne(manager, CodeList(40, c.codes, c.texts, c.withTexts), c.withTexts);
        ASSERT_TRUE(p);
        EXPECT_EQ(Rows(*p), c.rows) << c.codes.size() << " codes, " << c.texts.size() << " texts";
        if (!c.rows.empty()) {
            EXPECT_TRUE(p->GetValue({0, 0}).IsInteger());
            EXPECT_TRUE(p->GetValue({0, 1}).IsText());
        }
    }
}

TEST(ParameterArrival, TextIsTheRootsOwnValue) {
    TXarParamManager manager;
    auto p = StoreOne(manager, TextParam(41, "Hello world  "));
    EXPECT_EQ(p->GetText(), "Hello world  ");
    EXPECT_EQ(p->GetCount(), 0);
    // a root without rows answers no node, even for the empty path
    EXPECT_TRUE(p->GetValue({}).IsEmpty());

    auto absent = StoreOne(manager, TextParam(42, nullptr));
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->GetText(), "");
    EXPECT_EQ(absent->GetCount(), 0);
}

TEST(ParameterArrival, PairListTrimsBothTexts) {
    TXarParamManager manager;
    auto p = StoreOne(manager, PairList(43, {{"A ", "Alpha  "}, {" B", "Beta\r\n"}}));
    EXPECT_EQ(Rows(*p), (Strings{"A|Alpha", " B|Beta"}));
}

TEST(ParameterArrival, NestedListKeepsTypesAndDepth) {
    TXarParamManager manager;
    auto p = StoreOne(manager, Nested(44, {TItem{1, "  one  ", TItem{TItem{5, "x"}, TItem{6}}}, TItem{2}, 7}));
    ASSERT_EQ(p->GetCount(), 3);
    EXPECT_EQ(p->GetValue({0, 0}).GetInteger(), 1);
    EXPECT_EQ(p->GetValue({0, 1}).GetText(), "one");  // spaces cut on both sides
    EXPECT_EQ(p->GetCountAt({0, 2}), 2);
    EXPECT_EQ(p->GetValue({0, 2, 0, 1}).GetText(), "x");
    EXPECT_EQ(p->GetValue({0, 2, 1, 0}).GetInteger(), 6);
    EXPECT_EQ(p->GetValue({1, 0}).GetInteger(), 2);
    EXPECT_EQ(p->GetValue({2}).GetInteger(), 7);
    // a cell that is a sub-list has no value of its own
    EXPECT_TRUE(p->GetValue({0, 2}).IsEmpty());
}

TEST(ParameterArrival, UnknownFormStoresAnEmptyTree) {
    TXarParamManager manager;
    TBERValue odd = Entry(45, TBERValue::Choice(9, TBERValue::Integer(3)));
    auto p = StoreOne(manager, std::move(odd), false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetCount(), 0);
    EXPECT_EQ(p->GetText(), "");
}

TEST(ParameterArrival, MalformedValuesStoreEmptyTreesWithoutRaising) {
    // Shapes that no decoder gives but a broken producer could: each must
    // leave an empty (or partial) tree, never an exception.
    std::vector<TBERValue> broken;
    broken.push_back(Entry(1, TBERValue()));                                    // no value at all
    broken.push_back(Entry(2, TBERValue::Integer(5)));                          // not a choice
    broken.push_back(Entry(3, TBERValue::Choice(pfCodeList, TBERValue())));     // code list missing
    broken.push_back(Entry(4, TBERValue::Choice(pfCodeList, TBERValue::Sequence(0))));
    broken.push_back(Entry(5, TBERValue::Choice(pfPairList, TBERValue::SequenceOf({TBERValue::Sequence(0)}))));
    broken.push_back(Entry(6, TBERValue::Choice(pfNestedList, TBERValue::SequenceOf({TBERValue::Integer(1)}))));
    broken.push_back(Entry(7, TBERValue::Choice(pfNestedList, TBERValue())));
    broken.push_back(TBERValue::Sequence(0));  // an entry without slots: number 0, no value
    TXarParamManager manager;
    EXPECT_NO_THROW(manager.StoreParameters(Payload(0, std::move(broken))));
    for (int n = 1; n <= 7; ++n) {
        auto p = manager.GetParameter(0, n);
        ASSERT_TRUE(p) << n;
        EXPECT_EQ(p->GetText(), "") << n;
        for (int r = 0; r < p->GetCount(); ++r)
            for (int c = 0; c < p->GetCountAt({r}); ++c) EXPECT_EQ(p->GetValue({r, c}).AsString(), "") << n;
    }
    EXPECT_EQ(manager.GetParameter(0, 5)->GetCount(), 1);  // the pair's row, with empty texts

    // payloads without a parameter list, or with nothing at all
    EXPECT_NO_THROW(manager.StoreParameters(TBERValue()));
    EXPECT_NO_THROW(manager.StoreParameters(TBERValue::Sequence(1)));
    EXPECT_NO_THROW(manager.StoreParameters(TBERValue::Integer(3)));
}

TEST(ParameterArrival, PayloadFromRawOctetsFailsInTheDecoderNotInTheCache) {
    // Truncated octets of a real payload: the codec refuses them; a payload
    // that decodes always stores.
    const std::string octets =
        EncodeValue(Payload(0, {CodeList(8, {1}, {"x"}), Flat(16, 1)}), PayloadEntry());
    for (size_t cut = 1; cut < octets.size(); ++cut) {
        TXarParamManager manager;
        try {
            TBERValue v = DecodeValue(std::string_view(octets).substr(0, cut), PayloadEntry());
            EXPECT_NO_THROW(manager.StoreParameters(v));
        } catch (const Exception&) {
        }
    }
}

// The two roads by which payloads reach the cache, as whole PDUs through the
// codec: the initialize response's other information, and the private
// parameter response.
TEST(ParameterArrival, FromTheInitializeResponsesOtherInformation) {
    const TBERValue payload = Payload(0, {Flat(22, 1), CodeList(13, {1, 2}, {"Adult", "Child"})});
    TBERValue init = TBERValue::Sequence(11);
    init[1] = TBERValue::Text("yyy", TTagKind::TTbBits);
    init[2] = TBERValue::Text("yynnnnyynynnnnn", TTagKind::TTbBits);
    init[3] = TBERValue::Integer(8192);
    init[4] = TBERValue::Integer(16384);
    init[5] = TBERValue::Integer(1);
    TBERValue unit = TBERValue::Sequence(2);
    unit[1] = TBERValue::Choice(4, TBERValue::ExternalValue("1.2.840.10003.10.1000.24.1", payload));
    init[10] = TBERValue::SequenceOf({std::move(unit)});

    const TBERValue pdu = DecodePDU(EncodePDU(TBERValue::Choice(21, std::move(init))));
    TXarParamManager manager;
    for (const TBERValue& item : pdu.GetAlternative()[10].Items()) {
        const TBERValue& information = item[1];
        if (information.GetChoice() != 4) continue;
        const TBERValue& external = information.GetAlternative();
        if (external.GetDirectReference() == "1.2.840.10003.10.1000.24.1" && external.GetEncoding() == 0)
            manager.StoreParameters(external.GetContent());
    }
    ASSERT_EQ(manager.GetCount(0), 2);
    EXPECT_EQ(manager.GetParameter(0, 22)->GetValue({0}).GetInteger(), 1);
    EXPECT_EQ(manager.GetParameter(0, 13)->GetValue({1, 1}).GetText(), "Child");
}

TEST(ParameterArrival, FromThePrivateParameterResponse) {
    TBERValue family = TBERValue::Sequence(2);
    family[1] = TBERValue::Choice(3, TBERValue::Choice(0, Payload(2, {Scalar(11, 4), TextParam(12, "20240131")})));
    const TBERValue pdu = DecodePDU(EncodePDU(TBERValue::Choice(200, std::move(family))));
    const TBERValue& operation = pdu.GetAlternative()[1];
    ASSERT_EQ(operation.GetChoice(), 3);                   // the general subsystem
    ASSERT_EQ(operation.GetAlternative().GetChoice(), 0);  // the parameter response
    TXarParamManager manager;
    manager.StoreParameters(operation.GetAlternative().GetAlternative());
    EXPECT_EQ(manager.GetParameter(2, 11)->GetValue({0, 0}).GetInteger(), 4);
    EXPECT_EQ(manager.GetParameter(2, 12)->GetText(), "20240131");
}

TEST(ParameterManager, StoringANumberAgainReplacesIt) {
    TXarParamManager manager;
    manager.StoreParameters(OverTheWire(Payload(0, {Flat(5, 1), Flat(6, 60)})));
    auto first = manager.GetParameter(0, 5);
    manager.StoreParameters(OverTheWire(Payload(0, {Flat(5, 2)})));
    EXPECT_EQ(manager.GetCount(0), 2);
    EXPECT_EQ(manager.GetParameter(0, 5)->GetValue({0}).GetInteger(), 2);
    EXPECT_EQ(manager.GetParameter(0, 6)->GetValue({0}).GetInteger(), 60);
    // the view made before the replacement still reads its own tree safely
    EXPECT_EQ(first->GetValue({0}).GetInteger(), 1);
    // a repeat inside one payload: the later one wins
    manager.StoreParameters(OverTheWire(Payload(0, {Flat(5, 3), Flat(5, 4)})));
    EXPECT_EQ(manager.GetCount(0), 2);
    EXPECT_EQ(manager.GetParameter(0, 5)->GetValue({0}).GetInteger(), 4);
}

TEST(ParameterManager, KindsAreSeparateAndOutOfRangeKindsIgnored) {
    TXarParamManager manager;
    for (int kind : {0, 1, 2, 3, 4, -1, 99}) manager.StoreParameters(OverTheWire(Payload(kind, {Flat(7, kind)})));
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(manager.GetCount(kind), 1);
        EXPECT_EQ(manager.GetParameter(kind, 7)->GetValue({0}).GetInteger(), kind);
    }
    EXPECT_EQ(manager.Find(4, 7), -1);
    EXPECT_EQ(manager.Find(-1, 7), -1);
    EXPECT_EQ(manager.GetParameter(4, 7), nullptr);
    EXPECT_EQ(manager.GetParameter(0, 8), nullptr);
    manager.Remove(1, 7);
    EXPECT_EQ(manager.Find(1, 7), -1);
    manager.Remove(1, 7);  // absent: nothing happens
    manager.Remove(9, 7);
    EXPECT_EQ(manager.GetCount(0), 1);
}

TEST(ParameterManager, DestroyingTheCacheFreesEveryValue) {
    // A view outliving the cache keeps its tree; the tree frees its values
    // when the last holder goes (the sanitizer build reports a leak otherwise).
    std::unique_ptr<TConfigurationParameter> kept;
    {
        TXarParamManager manager;
        manager.StoreParameters(OverTheWire(Payload(2, {Nested(3, {TItem{1, "a", TItem{TItem{2}}}})})));
        kept = manager.GetParameter(2, 3);
    }
    EXPECT_EQ(kept->GetValue({0, 1}).GetText(), "a");
}

TEST(ConfigurationParameter, PathsThatLeadNowhereAnswerEmpty) {
    TXarParamManager manager;
    auto p = StoreOne(manager, Nested(9, {TItem{1, "a"}, TItem{2, "b"}, TItem{3, "c"}}));
    struct Case {
        TIndexPath path;
        bool hasValue;
        int count;
    } cases[] = {
        {{}, false, 3},      // the root: no own value, three rows
        {{0}, false, 2},     // a row
        {{0, 1}, true, 0},   // a cell
        {{0, 7}, false, 0},  // past the row's cells
        {{9}, false, 0},     // past the rows
        {{-1}, false, 0},
        {{0, -1}, false, 0},
        {{0, 1, 0}, false, 0},  // below a leaf
        {{2, 0}, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!p->GetValue(c.path).IsEmpty(), c.hasValue) << ::testing::PrintToString(c.path);
        EXPECT_EQ(p->GetCountAt(c.path), c.count) << ::testing::PrintToString(c.path);
    }
}

TEST(ConfigurationParameter, ViewOverNothingAnswersDefaults) {
    TConfigurationParameter p(nullptr);
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_EQ(p.GetText(), "");
    EXPECT_TRUE(p.GetValue({}).IsEmpty());
    EXPECT_TRUE(p.GetValue({0, 0}).IsEmpty());
    EXPECT_EQ(p.GetCountAt({}), 0);
    EXPECT_EQ(p.FindRow(0, TParameterValue(int64_t{1})), -1);
    EXPECT_EQ(TConfigurationParameter::FindNode(nullptr, {}), nullptr);
}

TEST(ConfigurationParameter, FindRowComparesAsVariants) {
    TXarParamManager manager;
    auto p = StoreOne(manager, Nested(13, {TItem{"A", "Adult"}, TItem{"J"}, TItem{"A", "Again"},
                                           TItem{TItem{1}, "list"}}));
    EXPECT_EQ(p->FindRow(0, TParameterValue("A")), 0);          // the first of two
    EXPECT_EQ(p->FindRow(0, TParameterValue("a")), -1);         // texts: case counts
    EXPECT_EQ(p->FindRow(1, TParameterValue("Again")), 2);      // row 1 has no cell 1: skipped
    EXPECT_EQ(p->FindRow(-1, TParameterValue("A")), -1);
    EXPECT_EQ(p->FindRow(5, TParameterValue("A")), -1);
    EXPECT_EQ(p->FindRow(1, TParameterValue("list")), 3);  // a sub-list cell has no value: skipped for cell 0
    EXPECT_EQ(p->FindRow(0, TParameterValue("list")), -1);

    // an integer against a text that holds a number compares as numbers
    auto numbers = StoreOne(manager, Nested(14, {TItem{"12", 5}, TItem{12, 6}}));
    EXPECT_EQ(numbers->FindRow(0, TParameterValue(int64_t{12})), 0);
    EXPECT_EQ(numbers->FindRow(1, TParameterValue("6")), 1);
}

TEST(ConfigurationParameter, FindRowRaisesWhenATextIsNoNumber) {
    TXarParamManager manager;
    auto p = StoreOne(manager, Nested(13, {TItem{"A", "Adult"}, TItem{3, "Child"}}));
    EXPECT_THROW(p->FindRow(0, TParameterValue(int64_t{3})), EVariantTypeCastError);
    EXPECT_EQ(p->FindRow(0, TParameterValue("3")), 1);
}

TEST(ParameterValue, ConversionsAndComparisons) {
    const TParameterValue empty, one(int64_t{1}), text("  42 "), word("abc"), yes("True");
    EXPECT_EQ(empty.AsInteger(), 0);
    EXPECT_EQ(empty.AsString(), "");
    EXPECT_FALSE(empty.AsBoolean());
    EXPECT_EQ(text.AsInteger(), 42);
    EXPECT_EQ(TParameterValue("2.5").AsInteger(), 2);  // rounded to even
    EXPECT_EQ(one.AsString(), "1");
    EXPECT_TRUE(yes.AsBoolean());
    EXPECT_FALSE(TParameterValue("false").AsBoolean());
    EXPECT_TRUE(TParameterValue("-1").AsBoolean());
    EXPECT_THROW(word.AsInteger(), EVariantTypeCastError);
    EXPECT_THROW(word.AsBoolean(), EVariantTypeCastError);
    EXPECT_THROW(TParameterValue(int64_t{1} << 40).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(TParameterValue("99999999999").AsInteger(), EVariantOverflowError);
    EXPECT_TRUE(empty.Equals(TParameterValue()));
    EXPECT_FALSE(empty.Equals(one));
    EXPECT_FALSE(one.Equals(empty));
    EXPECT_TRUE(TParameterValue("1").Equals(one));
    EXPECT_TRUE(one.Equals(TParameterValue("1.0")));
    EXPECT_THROW(one.Equals(word), EVariantTypeCastError);
    EXPECT_THROW(TParameterValue("").Equals(one), EVariantTypeCastError);
    try {
        word.AsInteger();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Integer)");
        EXPECT_STREQ(e.ClassName(), "EVariantTypeCastError");
    }
}

TEST(ParameterStrings, OneColumnAsAReadOnlyList) {
    TXarParamManager manager;
    auto p = StoreOne(manager, Nested(18, {TItem{1, "Book"}, TItem{2, "Video"}, TItem{3}}));
    TParameterStrings names(p.get(), 1);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_EQ(names.ToVector(), (Strings{"Book", "Video", ""}));
    EXPECT_EQ(names.IndexOf("Video"), 1);
    EXPECT_EQ(names.IndexOf("VIDEO"), 1);
    EXPECT_EQ(names.IndexOf("Tape"), -1);
    TParameterStrings codes(p.get(), 0);
    EXPECT_EQ(codes.Get(2), "3");
    for (int bad : {3, -1}) {
        try {
            names.Get(bad);
            ADD_FAILURE() << bad;
        } catch (const ERangeError& e) {
            EXPECT_STREQ(e.what(), "String parameter index out of bounds");
        }
    }
    struct Op {
        std::function<void()> run;
        const char* text;
    } ops[] = {
        {[&] { names.Clear(); }, "TParameterStrings: Clear not allowed"},
        {[&] { names.Delete(0); }, "TParameterStrings: Delete not allowed"},
        {[&] { names.Insert(0, "x"); }, "TParameterStrings: Insert not allowed"},
    };
    for (const auto& op : ops) {
        try {
            op.run();
            ADD_FAILURE() << op.text;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), op.text);
        }
    }
    EXPECT_EQ(names.GetCount(), 3);
    TParameterStrings none(nullptr, 1);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.IndexOf(""), -1);
}

TEST(ParameterHelpers, RequestNumbersAndReplyText) {
    EXPECT_EQ(UniqueParameterNumbers({12, 5, 12, 7, 5}), (std::vector<int32_t>{12, 5, 7}));
    EXPECT_EQ(UnexpectedParameterResponseText("TXarSearchResponse"),
              "Unexpected parameter update response: TXarSearchResponse");
}

}  // namespace
}  // namespace halvex
