#pragma once
// A scripted connection for search tests: it keeps what was sent and answers
// with responses built from the message classes, as a session hands them on
// (encoded and decoded again).

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/result_set_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"

namespace halvex::search_test {

inline TBERValue DiagFormat(int condition, const std::string& addInfo)
{
    TBERValue format = TBERValue::Sequence(3);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(condition);
    format[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return format;
}

// A NamePlusRecord holding an external record.
inline TBERValue NamePlusExternal(TBERValue external)
{
    TBERValue wrapper = TBERValue::Sequence(1);
    wrapper[0] = std::move(external);
    TBERValue namePlus = TBERValue::Sequence(2);
    namePlus[0] = TBERValue::Text("Default", TTagKind::TTbPChar);
    namePlus[1] = TBERValue::Choice(1, std::move(wrapper));
    return namePlus;
}

inline TBERValue NamePlusText(const std::string& text)
{
    return NamePlusExternal(TBERValue::ExternalOctets("1.2.840.10003.5.101", text));
}

inline TBERValue NamePlusDiagnostic(int condition)
{
    TBERValue namePlus = TBERValue::Sequence(2);
    namePlus[1] = TBERValue::Choice(2, TBERValue::Choice(-16, DiagFormat(condition, "")));
    return namePlus;
}

inline TBERValue ResponseRecords(std::vector<TBERValue> records)
{
    return TBERValue::Choice(28, TBERValue::SequenceOf(std::move(records)));
}

inline TBERValue Received(TBERValue record)
{
    return DecodePDU(EncodePDU(record));
}

inline TBERValue SearchResponseRecord(int count, bool status, std::vector<TBERValue> records, int resultSetStatus = -1)
{
    TBERValue search = TBERValue::Sequence(10);
    search[1] = TBERValue::Integer(count);
    search[2] = TBERValue::Integer(static_cast<int64_t>(records.size()));
    search[3] = TBERValue::Integer(static_cast<int64_t>(records.size()) + 1);
    search[4] = TBERValue::Boolean(status);
    if (resultSetStatus >= 0) search[5] = TBERValue::Integer(resultSetStatus);
    if (!records.empty()) search[7] = ResponseRecords(std::move(records));
    return TBERValue::Choice(23, std::move(search));
}

inline TBERValue PresentResponseRecord(std::vector<TBERValue> records, int presentStatus = 0)
{
    TBERValue present = TBERValue::Sequence(6);
    present[1] = TBERValue::Integer(static_cast<int64_t>(records.size()));
    present[2] = TBERValue::Integer(0);
    present[3] = TBERValue::Integer(presentStatus);
    if (!records.empty()) present[4] = ResponseRecords(std::move(records));
    return TBERValue::Choice(25, std::move(present));
}

// Shows nothing.
class TSilentSearchUI : public ISearchUI {
public:
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void ShowMessages(const std::string&, const std::vector<std::string>&) override {}
    void CloseRecordView() override {}
    std::vector<std::string> Errors;
};

// What one present asked for.
struct TSentPresent {
    int Start = 0;
    int Count = 0;
    std::string ElementSetName;
};

// A result set of Hits records "record <n>"; positions in Diagnostic16
// answer diagnostic 16; the search response carries the medium-set present
// number of records (capped by the hits).
class TFakeConnection : public TObject, public ISearchConnection {
public:
    TFakeConnection() : manager_(TResultSetManager::Create()) {}
    ~TFakeConnection() override { manager_->Release(); }

    TObject* GetConnectionObject() override { return this; }
    bool IsBusy() override { return Busy; }
    void SendAsync(TXarPDU& request,
                   std::function<void(TObject* connection, std::unique_ptr<TXarMessage> response)> handler) override
    {
        if (Busy) throw EClientIsBusy("The client is currently busy.");
        handler(this, SendRequest(request));
    }
    std::uint8_t GetServerKind() override { return ServerKind; }
    std::string GetDefaultDatabase() override { return "Default"; }
    std::string GetPreferredRecordSyntax() override { return PreferredSyntax; }
    TResultSetManager& GetResultSetManager() override { return *manager_; }

    std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) override
    {
        if (auto* search = dynamic_cast<TXarSearchRequest*>(&request)) {
            ++Searches;
            SearchSent = DecodePDU(search->Encode());
            if (OnSearch) return OnSearch(*search);
            const int piggy = std::min(Hits, search->GetInteger(3));
            std::vector<TBERValue> records;
            for (int p = 1; p <= piggy; ++p) records.push_back(RecordAt(p));
            return std::make_unique<TXarSearchResponse>(this, Received(SearchResponseRecord(Hits, true, std::move(records))));
        }
        if (auto* present = dynamic_cast<TXarPresentRequest*>(&request)) {
            Presents.push_back({present->GetInteger(1), present->GetInteger(2), present->GetElementSetName()});
            if (OnPresent) return OnPresent(*present);
            std::vector<TBERValue> records;
            const int start = present->GetInteger(1);
            for (int p = start; p < start + present->GetInteger(2) && p <= Hits; ++p) records.push_back(RecordAt(p));
            return std::make_unique<TXarPresentResponse>(this, Received(PresentResponseRecord(std::move(records))));
        }
        Others.push_back(request.GetDiscriminant());
        if (OnOther) return OnOther(request);
        return std::make_unique<TXarError>("unexpected request", this);
    }

    TBERValue RecordAt(int position) const
    {
        if (Diagnostic16.count(position)) return NamePlusDiagnostic(16);
        return NamePlusText("record " + std::to_string(position));
    }

    int Hits = 0;
    std::set<int> Diagnostic16;
    bool Busy = false;
    std::uint8_t ServerKind = 0;
    std::string PreferredSyntax;
    int Searches = 0;
    TBERValue SearchSent;
    std::vector<TSentPresent> Presents;
    std::function<std::unique_ptr<TXarMessage>(TXarSearchRequest&)> OnSearch;
    std::function<std::unique_ptr<TXarMessage>(TXarPresentRequest&)> OnPresent;
    // Any other request (extended services).
    std::vector<int> Others;
    std::function<std::unique_ptr<TXarMessage>(TXarPDU&)> OnOther;

private:
    TResultSetManager* manager_;
};

}  // namespace halvex::search_test
