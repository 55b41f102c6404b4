/*
 * Runs one search against a server and keeps its records by position in the result set, counted
 * from 1. Sending the search stores the records that come with the answer, and PresentMissing then
 * asks for the gaps in the current window. Replies pass through HandleOne, which records failures
 * in state_, and the validator turns the final state into messages. Errors are shown through one
 * replaceable UI object, except assertions, which are thrown on. A search deletes itself, late if
 * it is released during a callback, so its holder must go through Release.
 */
#include "client/protocol/search/api_search.h"

#include <algorithm>
#include <array>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/result_set_manager.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kMaxPresent = 1000;
constexpr int kRecordTooLarge = 16;

// Forwards each call to one connection, held by reference: the connection must outlive the link
// and the searches that share it.
class TConnectionSearchLink : public ISearchConnection {
public:
    explicit TConnectionSearchLink(TConnection& connection) : connection_(connection) {}
    TObject* GetConnectionObject() override { return &connection_; }
    std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) override { return connection_.SendRequest(request); }
    void SendAsync(TXarPDU& request,
                   std::function<void(TObject* connection, std::unique_ptr<TXarMessage> response)> handler) override
    {
        connection_.SendAsync(request, std::move(handler));
    }
    bool IsBusy() override { return connection_.GetSessionState() == ssBusy; }
    std::uint8_t GetServerKind() override { return connection_.GetServerKind(); }
    std::string GetDefaultDatabase() override { return connection_.GetDefaultDatabase(); }
    std::string GetPreferredRecordSyntax() override { return connection_.GetPreferredRecordSyntax(); }
    TResultSetManager& GetResultSetManager() override { return connection_.GetResultSetManager(); }

private:
    TConnection& connection_;
};

class TDefaultSearchUI : public ISearchUI {
public:
    void ShowError(const std::string& text) override { GetConnectionUI().ShowError(text); }
    void ShowMessages(const std::string&, const std::vector<std::string>&) override {}
    void CloseRecordView() override {}
};

std::shared_ptr<ISearchUI>& SearchUI()
{
    static std::shared_ptr<ISearchUI> ui = std::make_shared<TDefaultSearchUI>();
    return ui;
}

bool IsFullElementSet(const std::string& name)
{
    return name == "F" || name == "FA";
}

// Use attributes whose searches fetch full records in both sets.
bool WantsFullRecords(int useAttribute)
{
    static constexpr std::array<int, 10> kFull = {7, 8, 9, 12, 1018, 2021, 12101, 12130, 12136, 12300};
    // A search without a use attribute passes -1, which is not in the list, and so gets the F and
    // B sets.
    return std::find(kFull.begin(), kFull.end(), useAttribute) != kFull.end();
}

bool IsAssertion(const std::exception& e)
{
    return dynamic_cast<const EAssertionFailed*>(&e) != nullptr;
}

std::string ExceptionText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return std::string(own->ClassName()) + ": " + e.what();
    return std::string("Exception: ") + e.what();
}

}  // namespace

ISearchConnectionPtr SearchConnectionOf(TConnection& connection)
{
    return std::make_shared<TConnectionSearchLink>(connection);
}

void SetSearchUI(std::shared_ptr<ISearchUI> ui)
{
    // A null argument restores the default, so the slot is never empty and GetSearchUI can
    // dereference it.
    SearchUI() = ui ? std::move(ui) : std::make_shared<TDefaultSearchUI>();
}

ISearchUI& GetSearchUI()
{
    return *SearchUI();
}

// The deleter of TAPISearchPtr. It calls Release, not delete, because the pointer may be dropped
// inside a handler while the search is still running.
void ReleaseSearch(TAPISearch* search)
{
    if (search) search->Release();
}

TAPISearchPtr MakeSearch(ISearchConnectionPtr connection, std::unique_ptr<TXarSearchRequest> request)
{
    return TAPISearchPtr(new TAPISearch(std::move(connection), std::move(request)), &ReleaseSearch);
}

// ---------------------------------------------------------------------------
// Construction

TAPISearch::TAPISearch(ISearchConnectionPtr connection, std::unique_ptr<TXarSearchRequest> request)
    : connection_(std::move(connection)), searchRequest_(std::move(request))
{
    // InitializeFromRequest.
    HX_ASSERT(searchRequest_ != nullptr, "TAPISearch: initialization with NIL search");
    HX_ASSERT(connection_ != nullptr, "TAPISearch: initialization without connection");
    // Both requests must name the same result set. The first present uses the element set in
    // string 4 of the search; after a present reply it changes to string 3.
    presentRequest_ = std::make_unique<TXarPresentRequest>(searchRequest_->GetConnection());
    presentRequest_->SetResultSetId(searchRequest_->GetString(1));
    presentRequest_->SetElementSetName(searchRequest_->GetString(4));
    presentRequest_->SetPreferredRecordSyntax(searchRequest_->GetString(5));
}

std::unique_ptr<TXarSearchRequest> TAPISearch::BuildSearchRequest(ISearchConnection& connection, int presentCount,
                                                                  int useAttribute, const std::string& databaseName)
{
    auto request = std::make_unique<TXarSearchRequest>(connection.GetConnectionObject());
    // Integer 1 is the small-set upper bound, 2 the large-set lower bound and 3 the medium-set
    // present number. With 1 and 10000 an skHalvex server can send records along with the search
    // for fewer than 10000 hits. With a lower bound of 1 any hits count as a large set, so other
    // servers send none and the records are fetched by present requests.
    const bool own = connection.GetServerKind() == skHalvex;
    if (own) {
        request->SetInteger(2, 10000);
        request->SetInteger(1, 1);
        request->SetInteger(3, presentCount);
    } else {
        request->SetInteger(2, 1);
        request->SetInteger(1, 0);
        request->SetInteger(3, 0);
    }
    if (WantsFullRecords(useAttribute)) {
        request->SetString(3, "FA");
        request->SetString(4, "FA");
    } else {
        request->SetString(3, "F");
        request->SetString(4, "B");
    }
    request->SetReplaceIndicator(true);
    request->SetString(2, databaseName.empty() ? connection.GetDefaultDatabase() : databaseName);
    std::string syntax = connection.GetPreferredRecordSyntax();
    if (syntax.empty()) syntax = own ? "1.2.840.10003.5.105" : "1.2.840.10003.5.10";
    request->SetString(5, syntax);
    return request;
}

TAPISearchPtr TAPISearch::CreateTermSearch(ISearchConnectionPtr connection, const std::string& databaseName,
                                           int presentCount, int useAttribute, const std::string& term)
{
    // Checked here as well as in the constructor, because BuildSearchRequest dereferences the
    // connection before that runs.
    HX_ASSERT(connection != nullptr, "TAPISearch: initialization without connection");
    auto request = BuildSearchRequest(*connection, presentCount, useAttribute, databaseName);
    TXarAttributesPlusTerm& simple = request->GetSimpleTerm();
    if (useAttribute != -1) simple.GetAttributes().Add(TXarAttribute::CreateNumeric(1, useAttribute));
    simple.GetTerm().SetText(term);
    auto search = MakeSearch(std::move(connection), std::move(request));
    // SendSearch takes the medium-set number from windowCount_, not from the request built above;
    // a negative count becomes 0 and does not wrap to a huge unsigned window.
    search->windowCount_ = presentCount < 0 ? 0 : static_cast<std::uint32_t>(presentCount);
    return search;
}

TAPISearchPtr TAPISearch::CreateForDatabase(ISearchConnectionPtr connection, const std::string& databaseName)
{
    HX_ASSERT(connection != nullptr, "TAPISearch: initialization without connection");
    auto request = BuildSearchRequest(*connection, 1, -1, databaseName);
    return MakeSearch(std::move(connection), std::move(request));
}

TAPISearch::~TAPISearch()
{
    // Stored records have this search as their owner, so they go while it is still whole.
    records_.clear();
    // The manager may delete itself in this call when its connection has released it and this was
    // the last name, so nothing may use it afterwards.
    if (resultSetManager_ && !resultSetName_.empty()) resultSetManager_->RemoveName(resultSetName_);
}

void TAPISearch::ApplyFilter(const TXarQueryNode& node)
{
    HX_ASSERT(state_ == ssNotStarted, "TAPISearch: Cannot apply filters to a search that has already started.");
    HX_ASSERT(filter_ == nullptr,
              "TAPISearch: Filters have already been applied to this result set.  They cannot be applied again.");
    // Two copies are made: this one stays as the mark that a filter is in place, the other becomes
    // part of the query that is sent.
    filter_ = TXarQueryNode::CreateCopy(&node);
    searchRequest_->GetQuery().AddNode(0, TXarQueryNode::CreateCopy(&node));
}

// ---------------------------------------------------------------------------
// Running

void TAPISearch::SendSearch()
{
    HX_ASSERT(searchResponse_ == nullptr, "TAPISearch: already started!");
    TResultSetManager& manager = connection_->GetResultSetManager();
    // With the requested name taken, say R, the search is sent as R1. The name goes into both
    // requests, or the presents would read another search's set.
    const std::string name = manager.GetUniqueName(searchRequest_->GetString(1));
    searchRequest_->SetString(1, name);
    presentRequest_->SetResultSetId(name);
    // Recorded before sending, so that a second search started meanwhile gets another name; the
    // two members let the destructor remove it even when the send throws.
    manager.AddName(name);
    resultSetManager_ = &manager;
    resultSetName_ = name;

    // The medium-set number is kept below the large-set lower bound: with a bound of 10000 a
    // window of 20 sends 20 and a window of 20000 sends 9999; with a bound of 1 it is 0.
    const int largeLower = searchRequest_->GetInteger(2);
    const int medium = windowCount_ < static_cast<std::uint32_t>(std::max(largeLower, 0))
                           ? static_cast<int>(windowCount_)
                           : largeLower - 1;
    searchRequest_->SetInteger(3, std::max(medium, 0));

    HandleOne(connection_->SendRequest(*searchRequest_));
    // HandleOne changes the state for failures and empty results, so an untouched state means a
    // usable answer.
    if (state_ == ssNotStarted) state_ = ssReady;
}

void TAPISearch::Execute()
{
    try {
        SendSearch();
        if (state_ == ssReady) PresentMissing();
    } catch (const std::exception& e) {
        if (IsAssertion(e)) throw;
        ShowException(e);
        SetError();
    }
}

// Runs body so that the search may be released from inside it. Release only marks the state while
// callbackDepth_ is above 0, and the outermost call does the delete once the count is back at 0. A
// false result means the object is gone and no member may be touched.
bool TAPISearch::Notify(const std::function<void()>& body)
{
    ++callbackDepth_;
    try {
        body();
    } catch (const std::exception& e) {
        if (IsAssertion(e)) {
            --callbackDepth_;
            throw;
        }
        // An exception from the handler ends here and is shown; the caller does not see it.
        ShowException(e);
    }
    --callbackDepth_;
    if (callbackDepth_ == 0 && state_ == ssReleased) {
        delete this;
        return false;
    }
    return true;
}

void TAPISearch::Run(const TSearchHandler& handler, TObject* target)
{
    ExecuteAndNotify(handler, target);
}

void TAPISearch::ExecuteAndNotify(const TSearchHandler& handler, TObject* target)
{
    HX_ASSERT(static_cast<bool>(handler), "TAPISearch: NULL event handler passed");
    Notify([&] {
        // Execute catches its own errors and sets the state, so the handler is called for failed
        // searches too and has to look at the outcome.
        Execute();
        handler(target, connection_->GetConnectionObject(), this);
    });
}

bool TAPISearch::UpdateAndNotify(const TSearchHandler& handler, TObject* form)
{
    HX_ASSERT(static_cast<bool>(handler), "TAPISearch: Update received nil handler");
    HX_ASSERT(!InErrorState(), "TAPISearch: cannot update from error state");
    if (connection_->IsBusy() || !HasMissingRecords()) return false;
    // The search may be deleted when Notify returns, so nothing after it uses a member.
    Notify([&] {
        Update();
        handler(form, connection_->GetConnectionObject(), this);
    });
    return false;
}

void TAPISearch::Update()
{
    HX_ASSERT(!InErrorState(), "TAPISearch: cannot update from error state");
    if (connection_->IsBusy()) return;
    try {
        PresentMissing();
    } catch (const std::exception& e) {
        if (IsAssertion(e)) throw;
        ShowException(e);
        SetError();
    }
}

void TAPISearch::Refresh(std::uint32_t position, const std::string& elementSetName)
{
    HX_ASSERT(!InErrorState(), "TAPISearch: cannot refresh from error state");
    if (connection_->IsBusy()) return;
    try {
        FetchRecord(position, elementSetName);
    } catch (const std::exception& e) {
        if (IsAssertion(e)) throw;
        ShowException(e);
        SetError();
    }
}

void TAPISearch::RefreshAndNotify(std::uint32_t position, const std::string& elementSetName,
                                  const TSearchHandler& handler, TObject* form)
{
    HX_ASSERT(!InErrorState(), "TAPISearch: cannot refresh from error state");
    HX_ASSERT(static_cast<bool>(handler), "TAPISearch: refresh: nil event handler.");
    if (connection_->IsBusy()) return;
    Notify([&] {
        Refresh(position, elementSetName);
        handler(form, connection_->GetConnectionObject(), this);
    });
}

void TAPISearch::Release()
{
    // Inside a callback, code further up the stack still uses this object, so the delete is left
    // to Notify.
    if (callbackDepth_ > 0) {
        state_ = ssReleased;
        return;
    }
    delete this;
}

// ---------------------------------------------------------------------------
// Responses

void TAPISearch::HandleResponse(std::unique_ptr<TXarMessage> response)
{
    HandleOne(std::move(response));
    PresentMissing();
}

void TAPISearch::HandleOne(std::unique_ptr<TXarMessage> response)
{
    if (!response) {
        SetError();
        return;
    }
    // The cast is tried first and ownership released only when it fits, so the message stays owned
    // in every branch.
    if (dynamic_cast<TXarSearchResponse*>(response.get())) {
        HandleSearchResponse(std::unique_ptr<TXarSearchResponse>(static_cast<TXarSearchResponse*>(response.release())));
    } else if (dynamic_cast<TXarPresentResponse*>(response.get())) {
        HandlePresentResponse(
            std::unique_ptr<TXarPresentResponse>(static_cast<TXarPresentResponse*>(response.release())));
    } else if (dynamic_cast<TXarError*>(response.get())) {
        SetError();
    } else {
        SetError();
        GetSearchUI().ShowError("TAPISearch: unexpected response: " + std::string(response->ClassName()));
    }
}

void TAPISearch::HandleSearchResponse(std::unique_ptr<TXarSearchResponse> response)
{
    HX_ASSERT(searchResponse_ == nullptr, "TAPISearch: cannot re-use SearchResponse");
    searchResponse_ = std::move(response);
    TXarSearchResponse& search = *searchResponse_;
    // A false status still passes when integer 4 is 1; the records are then taken as usual.
    if (!search.GetSearchStatus() && search.GetInteger(4) != 1) {
        state_ = ssSearchFailed;
        return;
    }
    const int count = search.GetInteger(1);
    if (count <= 0) {
        state_ = ssNoHits;
        return;
    }
    const std::string small = searchRequest_->GetString(3);
    const std::string medium = searchRequest_->GetString(4);
    const bool full =
        count > searchRequest_->GetInteger(1) ? (medium == "F" || small == "FA") : IsFullElementSet(small);
    const int returned = search.GetInteger(2);
    // Each record is read once, into the store: taken, not copied.
    for (int i = 0; i < returned; ++i) {
        auto record = search.TakeRecord(i);
        // A null record leaves its position empty, and PresentMissing asks for it later if it lies
        // in the window.
        if (!record) continue;
        Store(static_cast<std::uint32_t>(i + 1), std::move(record), full);
    }
}

void TAPISearch::HandlePresentResponse(std::unique_ptr<TXarPresentResponse> response)
{
    presentResponse_ = std::move(response);
    TXarPresentResponse& present = *presentResponse_;
    const std::string elementSet = presentRequest_->GetElementSetName();
    const int returned = present.GetInteger(1);
    if (returned == 0 || present.GetInteger(3) == 5) {
        state_ = ssPresentFailed;
    } else {
        const int start = presentRequest_->GetInteger(1);
        const bool full = IsFullElementSet(elementSet);
        for (int i = 0; i < returned; ++i) {
            auto record = present.TakeRecord(i);
            if (!record) continue;
            const auto position = static_cast<std::uint32_t>(start + i);
            auto stored = records_.find(position);
            auto* oldGeneric =
                stored != records_.end() ? dynamic_cast<TXarGenericRecord*>(stored->second.get()) : nullptr;
            auto* newGeneric = dynamic_cast<TXarGenericRecord*>(record.get());
            if (oldGeneric && !full) {
                // A partial fetch for a record someone may be reading (the
                // OPAC record asks from inside its own call): merge, and never
                // replace it by an answer that is no record of its kind.
                if (!newGeneric) continue;
                if (oldGeneric->IsOPACRecord() && newGeneric->IsOPACRecord()) {
                    oldGeneric->MergeOPACGroups(newGeneric);
                } else {
                    // Every top-level tag the reply carries.
                    std::set<std::pair<int32_t, int32_t>> tags;
                    const TXarTaggedElement* root = newGeneric->GetRoot();
                    for (int c = 0; c < root->GetChildCount(); ++c) {
                        const TXarTaggedElement* child = root->GetChild(c);
                        const ElementValue tag = child->GetTagValue();
                        if (tag.GetType() == ElementValue::TType::Integer)
                            tags.insert({child->GetTagType(), tag.AsInteger()});
                    }
                    // The set holds a tag once even if the reply repeats it, so each tag is merged
                    // once.
                    for (const auto& [type, number] : tags) oldGeneric->MergeTags(newGeneric, {type, number, -1});
                }
                // The held object stays, with its address and its full-record flag; the reply's
                // record is dropped.
                continue;
            }
            Store(position, std::move(record), full);
        }
    }
    // An element set asked for by one fetch must not carry over; the next present uses string 3 of
    // the search.
    presentRequest_->SetElementSetName(searchRequest_->GetString(3));
}

void TAPISearch::Store(std::uint32_t position, TPartialPtr<TXarRecord> record, bool fullRecord)
{
    record->SetOwner(this);
    record->SetResultSetPosition(position);
    record->SetFullRecord(fullRecord);
    // Replaces a record already held there, so a pointer got from FindRecord for this position
    // must not be used afterwards.
    records_[position] = std::move(record);
}

void TAPISearch::SetError()
{
    // ssReleased must survive an error, or Notify would not see that it has to delete the search.
    if (state_ != ssReleased) state_ = ssError;
}

void TAPISearch::ShowException(const std::exception& e)
{
    GetSearchUI().ShowError(ExceptionText(e));
}

// ---------------------------------------------------------------------------
// Missing records

bool TAPISearch::IsDiagnostic16(std::uint32_t position) const
{
    auto found = records_.find(position);
    if (found == records_.end()) return false;
    const auto* diagnostic = dynamic_cast<const TXarDiagRec*>(found->second.get());
    return diagnostic && diagnostic->GetCondition() == kRecordTooLarge;
}

// Returns a half-open range, the first position and one past the last; {0, 0} means none, as
// positions start at 1. In a window with 3 held, 4 to 6 missing and 7 held, the result is {4, 7}.
// A given-up position ends a run and is not asked for again.
std::pair<std::uint32_t, std::uint32_t> TAPISearch::NextMissingRange() const
{
    if (!searchResponse_) return {0, 0};
    const int count = GetResultCount();
    if (count <= 0) return {0, 0};
    // Added in 64 bits so that a large start and count cannot wrap, then cut to the number of
    // hits.
    const std::uint64_t windowEnd =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(windowStart_) + windowCount_, static_cast<std::uint64_t>(count));
    for (std::uint64_t p = windowStart_; p <= windowEnd; ++p) {
        const auto position = static_cast<std::uint32_t>(p);
        if (givenUp_.count(position)) continue;
        auto found = records_.find(position);
        if (found == records_.end()) {
            std::uint64_t last = p + 1;
            while (last <= windowEnd && !records_.count(static_cast<std::uint32_t>(last)) &&
                   !givenUp_.count(static_cast<std::uint32_t>(last)))
                ++last;
            return {position, static_cast<std::uint32_t>(last)};
        }
        // A record refused as too large in a batch may fit alone, so it forms a range of one.
        if (IsDiagnostic16(position)) return {position, position + 1};
    }
    return {0, 0};
}

bool TAPISearch::HasMissingRecords() const
{
    return NextMissingRange().first != 0;
}

void TAPISearch::PresentMissing()
{
    // The range is worked out anew after each reply, so whatever arrived shrinks it. With 2500
    // records missing from position 1, the requests start at 1, 1001 and 2001 and ask for 1000,
    // 1000 and 500, if each is filled.
    for (auto range = NextMissingRange(); range.first != 0 && state_ != ssPresentFailed; range = NextMissingRange()) {
        const auto [first, last] = range;
        const int count = static_cast<int>(std::min<std::uint32_t>(kMaxPresent, last - first));
        // A reply that changes nothing would repeat the same request for ever; the present request
        // still holds the last start and count, so comparing with them ends the loop.
        if (presentRequest_->GetInteger(1) == static_cast<int>(first) && presentRequest_->GetInteger(2) == count)
            throw ERangeError(
                "TAPISearch: Update present request is identical to the last one. Loop halted. Please report this "
                "error.");
        // Noted before sending, as the reply may replace the record.
        const bool tooLarge = IsDiagnostic16(first);
        try {
            presentRequest_->SetInteger(1, static_cast<int>(first));
            presentRequest_->SetInteger(2, count);
            HandleOne(connection_->SendRequest(*presentRequest_));
        } catch (const std::exception& e) {
            if (IsAssertion(e)) throw;
            ShowException(e);
            SetError();
            continue;
        }
        // Asked alone and still too large: the position stays a diagnostic.
        if (tooLarge && IsDiagnostic16(first)) givenUp_.insert(first);
    }
}

void TAPISearch::FetchRecord(std::uint32_t position, const std::string& elementSetName)
{
    if (position < 1 || static_cast<std::int64_t>(position) > GetResultCount())
        throw ERangeError("TAPISearch: Record " + std::to_string(position) + " out of bounds.");
    // With no element set a held record is enough; with one it is fetched again even if held.
    if (elementSetName.empty() && records_.count(position)) return;
    presentRequest_->SetInteger(1, static_cast<int>(position));
    presentRequest_->SetInteger(2, 1);
    if (!elementSetName.empty()) presentRequest_->SetElementSetName(elementSetName);
    try {
        HandleOne(connection_->SendRequest(*presentRequest_));
    } catch (...) {
        // Taken back on failure too, or later presents would keep the one-time element set.
        presentRequest_->SetElementSetName(searchRequest_->GetString(3));
        throw;
    }
    // Needed beside the reset in HandlePresentResponse, which a null or error reply never reaches.
    presentRequest_->SetElementSetName(searchRequest_->GetString(3));
    // Asked alone: a position still too large is done.
    if (IsDiagnostic16(position))
        givenUp_.insert(position);
    else
        givenUp_.erase(position);
    PresentMissing();
}

// ---------------------------------------------------------------------------
// Results

int TAPISearch::GetResultCount() const
{
    return searchResponse_ ? searchResponse_->GetInteger(1) : 0;
}

bool TAPISearch::IsFinished() const
{
    return searchResponse_ && (state_ == ssSearchFailed || state_ == ssPresentFailed || state_ == ssNoHits ||
                               state_ == ssReady);
}

TXarRecord* TAPISearch::FindRecord(std::uint32_t position) const
{
    auto found = records_.find(position);
    return found == records_.end() ? nullptr : found->second.get();
}

TPartialPtr<TXarRecord> TAPISearch::ExtractRecord(std::uint32_t position)
{
    auto found = records_.find(position);
    if (found == records_.end()) return nullptr;
    TPartialPtr<TXarRecord> record = std::move(found->second);
    // The position counts as missing from here on, so a later Update fetches it again if the
    // window covers it.
    records_.erase(found);
    // The record now lives apart from the search, which may go first; 0 is no valid position in a
    // result set.
    record->SetOwner(connection_->GetConnectionObject());
    record->SetResultSetPosition(0);
    return record;
}

void TAPISearch::ClearRecords()
{
    records_.clear();
    givenUp_.clear();
    state_ = ssReady;
    windowStart_ = 1;
    // A real range has a count of at least 1, so the next present cannot trip the repeat check
    // even if it asks for the same range as before.
    presentRequest_->SetInteger(2, 0);
    GetSearchUI().CloseRecordView();
}

int TAPISearch::GetDiagnosticCount() const
{
    // A present reply takes precedence over the search reply; GetDiagnostic chooses the same way,
    // so the count and the index refer to one reply.
    if (presentResponse_) return presentResponse_->GetInteger(4);
    if (searchResponse_) return searchResponse_->GetDiagnosticCount();
    return 0;
}

TXarDiagRec* TAPISearch::GetDiagnostic(int index) const
{
    if (presentResponse_) return presentResponse_->GetDiagnostic(index);
    if (searchResponse_) return searchResponse_->GetDiagnostic(index);
    throw ERangeError("TAPISearch: no diagnostics");
}

bool TAPISearch::Failed() const
{
    return !TSearchValidator(this).GetValid();
}

bool TAPISearch::ShowErrors() const
{
    TSearchValidator validator(this);
    if (!validator.GetMessages().empty()) GetSearchUI().ShowMessages("Messages", validator.GetMessages());
    return !validator.GetValid();
}

// ---------------------------------------------------------------------------
// Validator

TSearchValidator::TSearchValidator(const TObject* search)
{
    HX_ASSERT(search != nullptr, "Search Validator given nil search");
    search_ = dynamic_cast<const TAPISearch*>(search);
    if (!search_) {
        messages_.push_back("Search Validator given unsupported PDU " + std::string(search->ClassName()));
        return;
    }
    const std::uint8_t state = search_->GetState();
    // These states carry no diagnostics worth listing, so one fixed message stands for them all.
    if (!search_->GetSearchResponse() || state == ssNotStarted || state == ssError || state == ssReleased) {
        messages_.push_back("Search validator: result set internal error");
        return;
    }
    if (state == ssSearchFailed || state == ssPresentFailed) {
        const int count = search_->GetDiagnosticCount();
        for (int i = 0; i < count; ++i) {
            if (const TXarDiagRec* diagnostic = search_->GetDiagnostic(i))
                messages_.push_back(FormatDiagnostic(*diagnostic));
        }
        // A failure without diagnostics still gets a message, so an invalid result never has an
        // empty list.
        if (messages_.empty()) messages_.push_back(GetUnitMessage("TAPISearch", "TASSearchFailed"));
        return;
    }
    // valid_ is set only here: at least one hit and none of the states turned away above.
    if (search_->GetResultCount() > 0) {
        valid_ = true;
        return;
    }
    messages_.push_back(GetUnitMessage("TAPISearch", search_->HasFilter() ? "TASNoHitsWithFilters" : "TASNoHits"));
}

}  // namespace halvex
