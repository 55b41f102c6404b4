#pragma once
// Patron Information's Print, Save and E-mail: one tab or every tab of the
// Activity and Account pages, and the patron record as a card. The tab and
// complete generators are registered; each tab is written by a section
// generator of its kind (a detail list through the category's view, or a
// summary of counts or amounts).

#include <string>
#include <vector>

#include "client/opac/holdings/item_columns.h"
#include "client/output/generators/view_generators.h"

namespace halvex {

class TExportDataSet;

// The section generators (not registered).
class TPatronGenerator : public TFormatGenerator {
public:
    std::string GetFileFilter() const override { return "|*.*|"; }
    std::string GetSelectionText() const override { return {}; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void GenerateBody() override;
    void Generate() override;
    virtual void WriteHeadings() = 0;
    virtual void WriteBody() = 0;
};

class TPatronViewFormatGenerator : public TListViewFormatGenerator {
public:
    std::string GetFileFilter() const override { return "|*.*|"; }
    int GetViewNumber() const override { return 0; }
    void Generate() override;
    // The view's captions in bold, the columns from their widths; the last
    // caption to 100 when lastToMargin.
    void WriteColumnHeadings(int viewNumber, bool lastToMargin);
    void WriteColumnHeadings(const std::vector<TItemColumnInfo>& items, bool lastToMargin);
    // One entry: its tab-separated values in the columns, the last one to
    // the right margin; values beyond the last column are dropped.
    bool WriteRow(const std::string& text, int index);
};

class TPatronActivityGenerator : public TPatronViewFormatGenerator {
public:
    // "Patron Activity - Detail".
    std::string GetFormatName() const override { return "Patron Activity - Detail"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void GenerateBody() override;
    // The detail view of an activity category; 0 for one without a view.
    static int ActivityViewNumber(int category);
};

class TPatronAccountGenerator : public TPatronViewFormatGenerator {
public:
    std::string GetFormatName() const override { return "Patron Account - Detail"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void GenerateBody() override;
};

class TPatronActivitySummaryGenerator : public TPatronGenerator {
public:
    std::string GetFormatName() const override { return "Patron Activity - Summary"; }
    void WriteHeadings() override;
    void WriteBody() override;
    // The category's text; a number outside the categories prints as itself.
    static std::string CategoryText(int category);
};

class TPatronAccountSummaryGenerator : public TPatronGenerator {
public:
    std::string GetFormatName() const override { return "Patron Account - Summary"; }
    void WriteHeadings() override;
    void WriteBody() override;
};

// The registered ones: any file, and no selection to ask about.
class TPatronDetailGenerator : public TFormatGenerator {
public:
    std::string GetFileFilter() const override { return "|*.*|"; }
    std::string GetSelectionText() const override { return {}; }
};

class TPatronActivityTabDetailGenerator : public TPatronDetailGenerator {
public:
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // The shown tab only, as a document of its own.
    void Generate() override;
    void GenerateBody() override {}
};

class TPatronActivityCompleteDetailGenerator : public TPatronDetailGenerator {
public:
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // Every tab as a section of one document.
    void GenerateBody() override;
};

class TPatronAccountTabDetailGenerator : public TPatronDetailGenerator {
public:
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override {}
};

class TPatronAccountCompleteDetailGenerator : public TPatronDetailGenerator {
public:
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void GenerateBody() override;
};

class TPatronCardGenerator : public TCardGenerator {
public:
    // "Card".
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    int GetViewNumber() const override { return 20006; }
    std::string GetSelectionText() const override { return TFormatGenerator::GetSelectionText(); }
};

}  // namespace halvex
