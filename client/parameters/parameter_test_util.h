#pragma once
// Test helpers: parameter payloads built as the codec's value trees, and a
// parameter source that answers requests from a table of "server" values,
// sending every payload through the real encoder and decoder on the way.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/parameters/parameter_manager.h"
#include "client/protocol/ber/ber_codec.h"

namespace halvex::testing_parameters {

// The parameter-set structure as the initialize response's user information carries it.
inline const TTagEntry& PayloadEntry() {
    const TExternalType* row = FindExternalType("1.2.840.10003.10.1000.24.1");
    if (!row) throw Exception("no external row for the parameter payload");
    return row->Content;
}

// One item of a nested list (form 7): an integer, a text or a sub-list.
struct TItem {
    enum { Int, Str, List } Kind;
    int64_t Number = 0;
    std::string Text;
    std::vector<TItem> Items;

    TItem(int value) : Kind(Int), Number(value) {}
    TItem(int64_t value) : Kind(Int), Number(value) {}
    TItem(const char* text) : Kind(Str), Text(text) {}
    TItem(std::string text) : Kind(Str), Text(std::move(text)) {}
    TItem(std::initializer_list<TItem> items) : Kind(List), Items(items) {}
};

inline TBERValue ItemValue(const TItem& item) {
    switch (item.Kind) {
    case TItem::Int:
        return TBERValue::Choice(1, TBERValue::Integer(item.Number));
    case TItem::Str:
        return TBERValue::Choice(2, TBERValue::Text(item.Text, TTagKind::TTbPChar));
    case TItem::List: {
        std::vector<TBERValue> items;
        for (const TItem& i : item.Items) items.push_back(ItemValue(i));
        return TBERValue::Choice(3, TBERValue::SequenceOf(std::move(items)));
    }
    }
    return {};
}

inline TBERValue Entry(int32_t number, TBERValue value) {
    TBERValue entry = TBERValue::Sequence(2);
    entry[0] = TBERValue::Integer(number);
    entry[1] = std::move(value);
    return entry;
}

// Form 7: a list of items; a table is a list of rows that are lists of cells.
inline TBERValue Nested(int32_t number, std::vector<TItem> items) {
    std::vector<TBERValue> values;
    for (const TItem& i : items) values.push_back(ItemValue(i));
    return Entry(number, TBERValue::Choice(pfNestedList, TBERValue::SequenceOf(std::move(values))));
}

// A one-row scalar at [0, 0].
inline TBERValue Scalar(int32_t number, TItem value) { return Nested(number, {TItem{value}}); }
// A scalar at [0].
inline TBERValue Flat(int32_t number, TItem value) { return Nested(number, {value}); }

inline TBERValue CodeList(int32_t number, const std::vector<int32_t>& codes,
                          const std::vector<std::string>& texts, bool withTexts = true) {
    TBERValue list = TBERValue::Sequence(2);
    list[0] = TBERValue::IntList(codes);
    if (withTexts) list[1] = TBERValue::StrList(texts);
    return Entry(number, TBERValue::Choice(pfCodeList, std::move(list)));
}

inline TBERValue TextParam(int32_t number, const char* text) {
    return Entry(number, TBERValue::Choice(pfText, text ? TBERValue::Text(text, TTagKind::TTbOctets) : TBERValue()));
}

inline TBERValue PairList(int32_t number, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<TBERValue> values;
    for (const auto& [a, b] : pairs) {
        TBERValue pair = TBERValue::Sequence(2);
        pair[0] = TBERValue::Text(a, TTagKind::TTbPChar);
        pair[1] = TBERValue::Text(b, TTagKind::TTbPChar);
        values.push_back(std::move(pair));
    }
    return Entry(number, TBERValue::Choice(pfPairList, TBERValue::SequenceOf(std::move(values))));
}

inline TBERValue Payload(int kind, std::vector<TBERValue> entries) {
    TBERValue payload = TBERValue::Sequence(3);
    payload[0] = TBERValue::Integer(kind);
    payload[2] = TBERValue::SequenceOf(std::move(entries));
    return payload;
}

// The payload as the connection receives it: encoded and decoded again.
inline TBERValue OverTheWire(const TBERValue& payload) {
    return DecodeValue(EncodeValue(payload, PayloadEntry()), PayloadEntry());
}

// A connection stand-in: its cache, and the server's parameters by kind and
// number, sent when a request asks for them.
class TFakeParameterSource : public IParameterSource {
public:
    std::unique_ptr<TConfigurationParameter> GetConfigurationParameter(int kind, int32_t number) override {
        ++Reads;
        return Manager.GetParameter(kind, number);
    }

    void RequestParameters(int kind, const std::vector<int32_t>& numbers) override {
        Requests.emplace_back(kind, numbers);
        if (BeforeReply) BeforeReply(kind, numbers);
        std::vector<TBERValue> entries;
        for (int32_t n : UniqueParameterNumbers(numbers)) {
            auto it = Server.find({kind, n});
            if (it != Server.end()) entries.push_back(it->second);
        }
        Manager.StoreParameters(OverTheWire(Payload(kind, std::move(entries))));
    }

    // Stores parameters as the initialize response would, through the wire form.
    void Arrive(int kind, std::vector<TBERValue> entries) {
        Manager.StoreParameters(OverTheWire(Payload(kind, std::move(entries))));
    }

    // What the server answers to a later request.
    void Serve(int kind, TBERValue entry) {
        const auto number = static_cast<int32_t>(entry[0].GetInt());
        Server[{kind, number}] = std::move(entry);
    }

    TXarParamManager Manager;
    std::map<std::pair<int, int32_t>, TBERValue> Server;
    std::vector<std::pair<int, std::vector<int32_t>>> Requests;
    std::function<void(int kind, const std::vector<int32_t>& numbers)> BeforeReply;
    int Reads = 0;
};

}  // namespace halvex::testing_parameters
