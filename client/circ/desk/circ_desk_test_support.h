#pragma once
// What the desk's tests share: server messages over encoded values the
// test keeps alive, one exchange with a typed reply, and a presentation
// that records the rows a combiner writes.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/desk/circ_result_records.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/connection/connection.h"

namespace halvex::desk_testing {

class TMessages {
public:
    explicit TMessages(const std::vector<int>& codes)
    {
        values_.reserve(codes.size());
        for (int code : codes) values_.push_back(CircMessageValue(code, "Message " + std::to_string(code)));
        for (const TBERValue& value : values_) List.push_back(MakePartial<TXarMessageData>(&value));
    }
    TXarMessageDataList List;

private:
    std::vector<TBERValue> values_;
};

// The reply when it is of that class, else nullptr.
template <class T>
std::unique_ptr<T> Send(TConnection& connection, TXarPDU& request)
{
    auto reply = connection.SendRequest(request);
    auto* typed = dynamic_cast<T*>(reply.get());
    if (!typed) return nullptr;
    reply.release();
    return std::unique_ptr<T>(typed);
}

// Every write: "column Label width tag", then "v:text" or "a:text" (with the
// check-in record attached), and "key:barcode" after a keyed row. Owns the
// check-in records it was given, as a list row does.
class TRowRecorder : public IViewPresentation, public ICircRowKeys {
public:
    void WriteColumn(const std::string& caption, int width, int tag) override
    {
        Writes.push_back("column " + caption + " " + std::to_string(width) + " " + std::to_string(tag));
    }
    void WriteValue(const std::string& value) override { Writes.push_back("v:" + value); }
    void WriteValueWithAttachment(const std::string& value, TObject* attachment) override
    {
        Writes.push_back("a:" + value);
        auto* record = dynamic_cast<TCircCheckInRecord*>(attachment);
        if (record && (owned_.empty() || owned_.back().get() != record)) owned_.emplace_back(record);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return nullptr; }
    void SetRowKey(const std::string& key) override { Writes.push_back("key:" + key); }

    // The values written since the columns.
    std::vector<std::string> Values() const
    {
        std::vector<std::string> values;
        for (const std::string& write : Writes)
            if (write.rfind("column ", 0) != 0) values.push_back(write);
        return values;
    }
    std::vector<std::string> Writes;
    std::vector<std::unique_ptr<TCircCheckInRecord>> owned_;
};

}  // namespace halvex::desk_testing
