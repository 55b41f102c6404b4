#pragma once
// The generators that lay records out through a display view: the "List of
// Titles" (brief), the full card display, and a title with its items or its
// holdings as a list of columns. Positions are percents of the line: a
// label and its value side by side, mirrored for right-to-left text.

#include <memory>
#include <string>
#include <vector>

#include "client/output/export/format_generator.h"

namespace halvex {

class IColumnCallback;
class TMARCRec;
class TXarRecord;

class TBasicViewFormatGenerator : public TFormatGenerator {
public:
    TBasicViewFormatGenerator();
    ~TBasicViewFormatGenerator() override;

    // Every record that carries a MARC record, through the view.
    void GenerateBody() override;
    // One displayed field.
    virtual void AddLine(const std::string& label, const std::string& value) = 0;
    // The view definition the records are laid out by.
    virtual int GetViewNumber() const = 0;
    // The most label and value pairs handed on (0: all).
    virtual int GetPresentationOption() const { return 0; }

    // The record's fields through the view of its type and level on the
    // data set's connection, each to AddLine.
    void WriteRecordThroughView(const TMARCRec& record);

protected:
    // The view's fields of the record, each to AddLine, with that view number.
    void WriteThroughView(const TMARCRec& record, int viewNumber, int option);

private:
    class TLineForwarder;
    std::shared_ptr<TLineForwarder> forwarder_;
};

class TBriefBibliographicGenerator : public TBasicViewFormatGenerator {
public:
    // "List of Titles".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    int GetViewNumber() const override { return 20001; }
    int GetPresentationOption() const override { return 4; }
    void AddLine(const std::string& label, const std::string& value) override;
};

class TCardGenerator : public TBasicViewFormatGenerator {
public:
    // "Full".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    int GetViewNumber() const override { return 20003; }
    void AddLine(const std::string& label, const std::string& value) override;
};

// A column of a list: its left and right percent. A column whose pair would
// not be a column (its width is 0, or it starts at the right margin) keeps
// its place in the rows but writes nothing.
struct TListColumn {
    int Left = 0;
    int Right = 0;
    bool Shown() const { return Left < Right; }
};

class TListViewFormatGenerator : public TBasicViewFormatGenerator {
public:
    int GetPresentationOption() const override { return 5; }
    void AddLine(const std::string& label, const std::string& value) override;

    // The item view's column captions as one row; Columns from their widths.
    void BuildItemColumns();
    // One item: its tab-separated values, each in its column. Always true.
    bool WriteItemRow(const std::string& rowText, int rowIndex);
    const std::vector<halvex::TListColumn>& GetColumns() const { return columns_; }

    // The column of width at running position P: from P to P + width - 2
    // (a gap of 2) from width 3 on, never past 100.
    static halvex::TListColumn ItemColumn(int position, int width);

protected:
    std::vector<halvex::TListColumn> columns_;
};

class TBriefItemGenerator : public TListViewFormatGenerator {
public:
    // "Items Menu List".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    int GetViewNumber() const override { return 20009; }
    void GenerateBody() override;
};

class TBriefHoldingsGenerator : public TListViewFormatGenerator {
public:
    TBriefHoldingsGenerator();
    ~TBriefHoldingsGenerator() override;
    // "Holdings Menu List".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    int GetViewNumber() const override { return 20002; }
    void GenerateBody() override;

    // The table's callbacks: a column from the right of the last one, and a
    // cell in its column (column 0 starts a row).
    void AddColumn(const std::string& caption, int width);
    void AddCell(const std::string& text, int columnIndex);
    void ClearColumns() { columns_.clear(); }

protected:
    // What a table presentation hands its columns and cells to.
    std::shared_ptr<IColumnCallback> CellCallback() const;

private:
    class TCellForwarder;
    std::shared_ptr<TCellForwarder> cells_;
};

}  // namespace halvex
