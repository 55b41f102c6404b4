#pragma once
// Printing, saving and e-mailing the ISSN list of titles: the whole result
// list or the subset of checked titles as data sets, and the generators
// that lay them out as the list, MARC text, catalogue cards or an ISO 2709
// file. Program start registers the generators (InstallISSNLOTGenerators).

#include <memory>
#include <string>

#include "client/output/export/export_records.h"
#include "client/output/export/marc_generators.h"
#include "client/output/generators/view_generators.h"

namespace halvex {

class TDynamicRecordSet;
class TISSNTitleFormatter;

// The records of the list's search (not owned). Completing it fetches the
// records still missing, 30 a present, and answers false (the output then
// says its data are incomplete) when a fetch fails or is aborted.
class TExportISSNLOTData : public TExportSingleBibRecords {
public:
    explicit TExportISSNLOTData(TAPISearch* search) : TExportSingleBibRecords(search) {}
    // "ISSN Bibliographic Records".
    std::string GetFormatName() const override;
    // "ISSN List of Titles": the register's own list, with the ISSN.
    std::string GetPreferredFormat() const override;
    bool IsComplete() override;
};

// The checked titles: the subset's own records, read by index so that the
// View Record window paging the same subset keeps its position. Not a
// result-set data set: the shared record generators leave it alone.
class TExportISSNLOTSubsetData : public TExportDataSet {
public:
    TExportISSNLOTSubsetData(std::shared_ptr<TDynamicRecordSet> subset, TAPISearch* search, TConnection* connection);
    std::string GetFormatName() const override;
    std::string GetPreferredFormat() const override;
    std::string GetTitle() const override;
    TConnection* GetConnection() const override { return connection_; }
    TAPISearch* GetSearch() const { return search_; }
    int GetRecordCount() const;
    // The MARC record at index, nullptr outside the subset or without one.
    const TMARCRec* GetMARCRecord(int index) const;

private:
    std::shared_ptr<TDynamicRecordSet> subset_;
    TAPISearch* search_;
    TConnection* connection_;
};

class TISSNLOTGenerator : public TFormatGenerator {
public:
    // "ISSN List of Titles".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // Page headers on, then the frame's generation.
    void Generate() override;
    void GenerateBody() override;

protected:
    void WriteHeading();
    // One title: its cells, and its further titles in italics below.
    void WriteRecord(const TMARCRec& record, const TISSNTitleFormatter& titles);
};

class TISSNLOTSubsetGenerator : public TISSNLOTGenerator {
public:
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // "Selected Records".
    std::string GetSelectionText() const override;
    void GenerateBody() override;
};

class TMARCTextSubsetGenerator : public TMARCTextGenerator {
public:
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override;
    void GenerateBody() override;
};

class TISSNLOTSubsetCardGenerator : public TCardGenerator {
public:
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override;
    void GenerateBody() override;
};

class TMARC2709SubsetGenerator : public TMARC2709Generator {
public:
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override;
    // Only into a MARC exchange file: the subset's records, nothing else.
    void Generate() override;
};

void InstallISSNLOTGenerators();

}  // namespace halvex
