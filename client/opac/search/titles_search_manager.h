#pragma once
// The titles search manager runs one prepared search, opens what fits its
// result (the list of titles, the record view, the holdings view or list,
// the patron windows, serials check-in) and then pages the windows through
// the result set as their ISearchManager. Windows hold it by shared
// reference; the search and its records go with the last holder.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/search/api_search.h"
#include "utilities/object.h"

namespace halvex {

class IOPACRecord;
class TConnection;
class TMARCFlag;
class TMARCRec;
class TXarRecord;

class ISearchManager : public virtual IInterface {
public:
    // Frees the fetched records and starts the present window at 1 again.
    virtual void ClearRecords() = 0;
    // Fetches the records still missing from start to start + count - 1;
    // nothing while the connection is busy.
    virtual void FetchRange(int start, int count) = 0;
    // 0 before the search ran.
    virtual int GetCount() = 0;
    // The fetched record at a position from 1, nullptr when none; the search
    // keeps it.
    virtual TXarRecord* GetRecord(int position) = 0;
    virtual void RefreshRecord(int position, const std::string& elementSetName) = 0;
    // Hits, and record 1 unfetched, a diagnostic, or a bibliographic,
    // community-information or note record.
    virtual bool IsTitleList() = 0;
    virtual std::string GetResultSetName() = 0;
    virtual TAPISearch* GetSearch() = 0;
    virtual std::string GetQueryText() = 0;
    virtual int GetSearchKind() = 0;
    virtual void ShowResults(bool showFlag) = 0;
    // After the search ran: the bibliographic MARC record at a position
    // (-1: record 1); nullptr when none.
    virtual TMARCRec* GetMARCRecord(int position) = 0;
    virtual IOPACRecord* GetOPACRecord(int position) = 0;
    // "B" for the small and medium sets and for presents.
    virtual void UseBriefElementSets() = 0;
};

class TTitlesSearchManager : public ISearchManager, public std::enable_shared_from_this<TTitlesSearchManager> {
public:
    // Mode 1 fetches every record in "FA"; other modes leave the element
    // sets as the search has them.
    static std::shared_ptr<TTitlesSearchManager> Create(TAPISearchPtr search, bool purchaseRequest, int mode);
    TTitlesSearchManager(TAPISearchPtr search, bool purchaseRequest, int mode);
    ~TTitlesSearchManager() override;

    void ClearRecords() override;
    void FetchRange(int start, int count) override;
    int GetCount() override;
    TXarRecord* GetRecord(int position) override;
    void RefreshRecord(int position, const std::string& elementSetName) override;
    bool IsTitleList() override;
    std::string GetResultSetName() override;
    TAPISearch* GetSearch() override { return search_.get(); }
    std::string GetQueryText() override;
    int GetSearchKind() override;
    void ShowResults(bool showFlag) override;
    TMARCRec* GetMARCRecord(int position) override;
    IOPACRecord* GetOPACRecord(int position) override;
    void UseBriefElementSets() override;

    // The window for several hits that belong in a list of titles, and the
    // one for a single record.
    virtual void ShowList();
    virtual void ShowSingle();

    bool GetExecuted() const { return executed_; }
    // The search's connection, nullptr when it is not a TConnection.
    TConnection* GetConnection() const;

protected:
    void EnsureExecuted();
    void OpenHoldingsOfRecord(TXarRecord& record);
    void OpenPatronOfRecord(TXarRecord& record);
    // The message window's one line.
    void Report(const std::string& text);

    std::unique_ptr<TMARCFlag> flavour_;
    TAPISearchPtr search_;
    bool purchaseRequest_;
    bool executed_ = false;
};

}  // namespace halvex
