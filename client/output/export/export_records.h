#pragma once
// The record data sets: the records of a result set, one record of a result
// set, or one free record, each read as the window holds it (the data set
// owns none of them). A record shown from a result set knows its search and
// position, so it prints from that search with the query as its title.

#include <memory>
#include <string>

#include "client/output/export/export_data_set.h"
#include "client/protocol/search/api_search.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;
class TXarRecord;

class TExportRecords : public TExportDataSet {
public:
    // The records of a result set.
    explicit TExportRecords(TAPISearch* search);
    // One record: when it belongs to a search at a position, that search and
    // position; else the record and the connection.
    TExportRecords(TXarRecord* record, TConnection* connection);

    // 1 for a single record, else the result count.
    int GetRecordCount() const;
    // Index 0 for a single record, 0 .. count - 1 for a result set
    // (ERangeError otherwise); the record stays the search's or window's.
    TXarRecord* GetRecord(int index) const;
    // A clone of the MARC record that GetRecord carries; nullptr when it
    // carries none. The caller owns it.
    TPartialPtr<TMARCRec> GetMARCRecord(int index) const;
    // The query text; "Single Record (see below)" for a free record.
    std::string GetTitle() const override;
    TConnection* GetConnection() const override;
    // A result set fetches its missing records, at most 1000 a present; a
    // cancel stops it between presents. False while busy, cancelled, failed
    // or when records are still missing.
    bool IsComplete() override;

    // One record (of a search or free), not a whole result set.
    bool IsSingleRecord() const { return record_ || position_ > 0; }
    TAPISearch* GetSearch() const { return search_; }
    int GetPosition() const { return position_; }

protected:
    // The search read from now on (records with items).
    void UseSearch(TAPISearch* search) { search_ = search; }
    // Keeps a record of the data set's own (FRBR un-grouping).
    void KeepRecord(TPartialPtr<TMARCRec> record, TConnection* connection);

private:
    [[noreturn]] static void NoRecords();
    TXarRecord* record_ = nullptr;
    int position_ = 0;
    TConnection* connection_ = nullptr;
    TAPISearch* search_ = nullptr;
    TPartialPtr<TXarRecord> kept_;
};

class TExportSingleMARCRecords : public TExportRecords {
public:
    using TExportRecords::TExportRecords;
};

class TExportSingleBibRecords : public TExportSingleMARCRecords {
public:
    explicit TExportSingleBibRecords(TAPISearch* search) : TExportSingleMARCRecords(search) {}
    // An FRBR expression or manifestation of an OPAC record is printed in
    // its combined form (searched again under element set "UF"); when that
    // fails, "UnFRBRizeFailed" is shown and the record given is printed.
    TExportSingleBibRecords(TXarRecord* record, TConnection* connection);
    // "Bibliographic Records".
    std::string GetFormatName() const override;
};

class TExportSingleAuthorityRecords : public TExportSingleMARCRecords {
public:
    using TExportSingleMARCRecords::TExportSingleMARCRecords;
    std::string GetFormatName() const override;
};

class TExportSingleHoldingsRecords : public TExportSingleMARCRecords {
public:
    using TExportSingleMARCRecords::TExportSingleMARCRecords;
    std::string GetFormatName() const override;
};

class TExportSinglePatronMARCRecords : public TExportSingleMARCRecords {
public:
    using TExportSingleMARCRecords::TExportSingleMARCRecords;
    // "Patron MARC Records".
    std::string GetFormatName() const override;
};

class TExportSingleCommunityInfoRecords : public TExportSingleMARCRecords {
public:
    using TExportSingleMARCRecords::TExportSingleMARCRecords;
    std::string GetFormatName() const override { return "Community Information Records"; }
};

class TExportSingleNoteInfoRecords : public TExportSingleMARCRecords {
public:
    using TExportSingleMARCRecords::TExportSingleMARCRecords;
    std::string GetFormatName() const override;
};

// The records of a result set fetched again with their items: the same
// query in element set "I", in the record syntax of the user's
// bibliographic MARC format, over the window the given search shows.
class TExportBibRecordsWithItems : public TExportSingleMARCRecords {
public:
    // Exception "TExportBibRecordsWithItems: unsuccessful server response."
    // when the search fails.
    explicit TExportBibRecordsWithItems(TAPISearch* search);
    ~TExportBibRecordsWithItems() override;
    std::string GetFormatName() const override { return {}; }
    TAPISearch* GetItemSearch() const { return itemSearch_.get(); }

    // The record syntax for a bibliographic MARC format number.
    static std::string ItemRecordSyntax(int marcFormat);

private:
    TAPISearchPtr itemSearch_;
};

// One bibliographic record with its items ("I") or holdings ("H").
class TExportBibRecordWithChildren : public TExportRecords {
public:
    // Exception unless the result set has exactly one hit.
    explicit TExportBibRecordWithChildren(TAPISearch* search);
    TExportBibRecordWithChildren(TXarRecord* record, TConnection* connection) : TExportRecords(record, connection) {}
    // "Items Menu", "Holdings Menu", else "Unspecified dataset type".
    std::string GetFormatName() const override;
    bool IsComplete() override { return true; }
    TXarRecord* GetBibRecord() const { return GetRecord(0); }
    const std::string& GetChildKind() const { return childKind_; }
    void SetChildKind(const std::string& kind) { childKind_ = kind; }

private:
    std::string childKind_;
};

class TExportHoldingsRecord : public TExportRecords {
public:
    using TExportRecords::TExportRecords;
    std::string GetFormatName() const override;
    TXarRecord* GetHoldingsRecord() const { return GetRecord(0); }
};

// The data set of one displayed record by its MARC record's kind; nullptr
// without a MARC record and for the item kind (3), which prints nothing.
std::shared_ptr<TExportRecords> CreateSingleRecordExport(TXarRecord* record, TConnection* connection);

}  // namespace halvex
