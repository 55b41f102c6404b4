/*
 * Records are laid out by a display view and written to a formatter at percent positions on the
 * line. A GenerateBody picks records out of the data set, a view combiner walks the record's
 * fields, and small forwarder objects carry the results back into the generator's AddLine, or into
 * AddColumn and AddCell for a table. Subclasses therefore change the layout by overriding AddLine,
 * without touching the record walk. The list generators share columns_, which must be filled
 * before rows or cells are written, since these are placed by column index.
 */
#include "client/output/generators/view_generators.h"

#include <algorithm>

#include "client/opac/holdings/item_columns.h"
#include "client/output/export/export_data_sets.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/views/marc_combiners.h"
#include "client/views/marc_field_formatters.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "platform/ui/forms.h"
#include "utilities/bidi.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

constexpr const char* kInvalidChildren =
    "TBriefItemFormatGenerator: Invalid dataset type selected.  Please report this error.";

bool IsRightToLeft(const std::string& text) { return GetTextDirection(text) == tdRightToLeft; }

bool ApplicationReadsRightToLeft() { return ui::Application().GetBiDiMode() == ui::TBiDiMode::bdRightToLeft; }

// The record shown by a view generator: a copy, with a patron's secrets masked.
TPartialPtr<TMARCRec> ShownCopy(const TExportRecords& records, int index)
{
    TPartialPtr<TMARCRec> copy = records.GetMARCRecord(index);
    // The null test comes first because both calls dereference the record. A null result is passed
    // on, so callers test it before they write.
    if (copy && TPatronSecrets::IsPatronRecord(*copy)) TPatronSecrets::Mask(*copy);
    return copy;
}

TExportBibRecordWithChildren& ChildrenOf(TExportDataSet* dataSet)
{
    // The cast of a null data set is null too, so having no data set throws just like having one
    // of the wrong type.
    auto* children = dynamic_cast<TExportBibRecordWithChildren*>(dataSet);
    if (!children) throw Exception(kInvalidChildren);
    return *children;
}

}  // namespace

// The view's presentation hands its pairs to the generator that is writing.
class TBasicViewFormatGenerator::TLineForwarder : public IListCallback {
public:
    explicit TLineForwarder(TBasicViewFormatGenerator& generator) : generator_(generator) {}
    void WriteLine(const std::string& label, const std::string& value, int, int) override
    {
        // AddLine is virtual, so the pair gets the layout of the concrete generator. The two
        // numbers that come with it are ignored.
        generator_.AddLine(label, value);
    }

private:
    // Not owned: the generator holds this forwarder through a shared pointer, so a presentation
    // that keeps it must not write once the generator is gone.
    TBasicViewFormatGenerator& generator_;
};

TBasicViewFormatGenerator::TBasicViewFormatGenerator() : forwarder_(std::make_shared<TLineForwarder>(*this)) {}

TBasicViewFormatGenerator::~TBasicViewFormatGenerator() = default;

void TBasicViewFormatGenerator::GenerateBody()
{
    auto* records = dynamic_cast<TExportRecords*>(GetDataSet());
    // Another kind of data set writes nothing here, whereas the item and holdings generators
    // throw.
    if (!records) return;
    IPSEFormatter& formatter = *GetFormatter();
    const int count = records->GetRecordCount();
    // The formatter is asked before each record, so output ends early once it is no longer active.
    for (int i = 0; i < count && formatter.IsActive(); ++i) {
        if (TPartialPtr<TMARCRec> copy = ShownCopy(*records, i)) {
            WriteRecordThroughView(*copy);
            formatter.NewLine();
        }
        // Counted for a record without MARC data as well, so progress advances once for each
        // record visited.
        UpdateProgress();
    }
}

void TBasicViewFormatGenerator::WriteRecordThroughView(const TMARCRec& record)
{
    WriteThroughView(record, GetViewNumber(), GetPresentationOption());
}

void TBasicViewFormatGenerator::WriteThroughView(const TMARCRec& record, int viewNumber, int option)
{
    // The connection may be null. The view is still asked for, and the combiner is given a
    // connection only when there is one.
    TConnection* connection = GetDataSet() ? GetDataSet()->GetConnection() : nullptr;
    const std::shared_ptr<IView> view = TViewFactory::CreateView(
        connection, viewNumber, TMARCGeneralAdapter::GetRecordType(record), TMARCGeneralAdapter::GetBibLevel(record));
    // Without a view for this number, type and level, nothing is written and the caller carries
    // on.
    if (!view) return;
    auto presentation = TViewPresentationFactory::CreateListCallbackPresentation(forwarder_, option, 0);
    TListViewMARCCombiner combiner(view->GetFields(record.GetRecordSyntax()), presentation, record);
    if (connection) combiner.SetConnection(MakeViewConnection(connection));
    combiner.Write(0);
}

// ---------------------------------------------------------------------------

std::string TBriefBibliographicGenerator::GetFormatName() const { return GetPSEText("PSEBriefBibFormat"); }

bool TBriefBibliographicGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportSingleBibRecords*>(&dataSet) != nullptr;
}

void TBriefBibliographicGenerator::AddLine(const std::string& label, const std::string& value)
{
    IPSEFormatter& formatter = *GetFormatter();
    // Only the value decides the side. Right-to-left puts the value in 0 to 80 and the label in 82
    // to 100; otherwise the label has 0 to 20 and the value 22 to 100. Both leave a gap of 2.
    if (IsRightToLeft(value)) {
        formatter.OutputLine(label, oaLeft, 82, 100);
        formatter.OutputStringWithWrap(value, oaLeft, 0, 80);
    } else {
        formatter.OutputLine(label, oaLeft, 0, 20);
        formatter.OutputStringWithWrap(value, oaLeft, 22, 100);
    }
    formatter.NewLine();
}

std::string TCardGenerator::GetFormatName() const { return GetPSEText("PSEFullFormat"); }

bool TCardGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportSingleBibRecords*>(&dataSet) != nullptr;
}

void TCardGenerator::AddLine(const std::string& label, const std::string& value)
{
    IPSEFormatter& formatter = *GetFormatter();
    // Unlike the brief list, a right-to-left application mirrors the card even when the value
    // itself reads left to right. Both parts are then also aligned right.
    if (IsRightToLeft(value) || ApplicationReadsRightToLeft()) {
        formatter.OutputLine(label, oaRight, 72, 100);
        formatter.OutputStringWithWrap(value, oaRight, 0, 70);
    } else {
        formatter.OutputLine(label, oaLeft, 0, 30);
        formatter.OutputStringWithWrap(value, oaLeft, 32, 100);
    }
    formatter.NewLine();
}

// ---------------------------------------------------------------------------

TListColumn TListViewFormatGenerator::ItemColumn(int position, int width)
{
    TListColumn column;
    column.Left = position;
    // Position 20 with width 10 gives 20 to 28, and position 95 with width 10 is cut to 95 to 100.
    // Widths 1 and 2 skip the gap, which would leave them no room: position 20 with width 2 gives
    // 20 to 22. Width 0, or a start at 100, gives Left equal to Right, so the column is not shown.
    column.Right = std::min(width < 3 ? position + width : position + width - 2, 100);
    return column;
}

void TListViewFormatGenerator::AddLine(const std::string& label, const std::string& value)
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.OutputLine(label, oaLeft, 0, 20);
    formatter.OutputStringWithWrap(value, oaLeft, 22, 100);
    auto* columns = dynamic_cast<IColumnFormatter*>(&formatter);
    // A formatter that handles columns may finish the line itself, which it reports by returning
    // true. The line is ended here only if it has no column support or returned false.
    if (!columns || !columns->FlushColumns()) formatter.NewLine();
}

void TListViewFormatGenerator::BuildItemColumns()
{
    // Cleared before the early return below, so a data set without an OPAC record leaves no
    // columns from an earlier run.
    columns_.clear();
    auto* children = dynamic_cast<TExportBibRecordWithChildren*>(GetDataSet());
    TXarRecord* record = children ? children->GetBibRecord() : nullptr;
    if (!dynamic_cast<IOPACRecord*>(record)) return;
    TItemColumns items;
    LoadRecordItemColumns(record, 20009, children->GetConnection(), items);
    IPSEFormatter& formatter = *GetFormatter();
    int position = 0;
    for (const TItemColumnInfo& item : items) {
        const TListColumn column = ItemColumn(position, item.Width);
        // Advances by the full width rather than from the column's right edge, which keeps the
        // gap: widths 10 and 20 give 0 to 8 and 10 to 28.
        position = std::min(position + item.Width, 100);
        // Hidden columns are stored too, because WriteItemRow matches the values of a row to
        // columns by index.
        columns_.push_back(column);
        if (column.Shown()) formatter.OutputLine(item.Caption, oaLeft, column.Left, column.Right);
    }
    if (!items.empty()) formatter.NewLine();
}

// Cuts one value off the front of the row for each column. With three columns, "A", tab, "B" puts
// A in the first and B in the second, then stops. Values beyond the last column are dropped, and
// with no columns only the line end is written.
bool TListViewFormatGenerator::WriteItemRow(const std::string& rowText, int)
{
    IPSEFormatter& formatter = *GetFormatter();
    auto* columns = dynamic_cast<IColumnFormatter*>(&formatter);
    std::string rest = rowText;
    bool tabFound = true;
    for (size_t index = 0; index < columns_.size() && tabFound; ++index) {
        const TListColumn& column = columns_[index];
        const size_t tab = rest.find('\t');
        if (tab == std::string::npos) {
            if (column.Shown()) formatter.OutputStringWithWrap(rest, oaLeft, column.Left, column.Right);
            if (columns) columns->FlushColumns();
            tabFound = false;
        } else {
            // The value of a hidden column is skipped but still cut off below, so later values
            // stay in their own columns.
            if (column.Shown()) formatter.OutputStringWithWrap(rest.substr(0, tab), oaLeft, column.Left, column.Right);
            rest.erase(0, tab + 1);
        }
    }
    formatter.NewLine();
    UpdateProgress();
    return true;
}

// ---------------------------------------------------------------------------

std::string TBriefItemGenerator::GetFormatName() const { return GetPSEText("PSEBriefItemsFormat"); }

bool TBriefItemGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportBibRecordWithChildren*>(&dataSet) != nullptr;
}

void TBriefItemGenerator::GenerateBody()
{
    TExportBibRecordWithChildren& children = ChildrenOf(GetDataSet());
    IPSEFormatter& formatter = *GetFormatter();
    if (TPartialPtr<TMARCRec> copy = ShownCopy(children, 0)) {
        WriteThroughView(*copy, 20009, 5);
        formatter.NewLine();
    }
    formatter.NewLine();
    // Must come before the items are formatted, since WriteItemRow reads the columns built here.
    // Both steps use view 20009.
    BuildItemColumns();
    TXarRecord* record = children.GetBibRecord();
    if (dynamic_cast<IOPACRecord*>(record))
        FormatRecordItems(
            record, 20009, children.GetConnection(),
            [this](const std::string& row, int index) { return WriteItemRow(row, index); }, '\t');
}

// ---------------------------------------------------------------------------

// The table's presentation hands columns and cells to the generator.
class TBriefHoldingsGenerator::TCellForwarder : public IColumnCallback {
public:
    explicit TCellForwarder(TBriefHoldingsGenerator& generator) : generator_(generator) {}
    void WriteColumn(const std::string& caption, int widthPercent, int) override
    {
        generator_.AddColumn(caption, widthPercent);
    }
    void WriteValue(const std::string& value, int columnIndex) override { generator_.AddCell(value, columnIndex); }

private:
    TBriefHoldingsGenerator& generator_;
};

TBriefHoldingsGenerator::TBriefHoldingsGenerator() : cells_(std::make_shared<TCellForwarder>(*this)) {}

TBriefHoldingsGenerator::~TBriefHoldingsGenerator() = default;

std::shared_ptr<IColumnCallback> TBriefHoldingsGenerator::CellCallback() const { return cells_; }

std::string TBriefHoldingsGenerator::GetFormatName() const { return GetPSEText("PSEBriefHoldingsFormat"); }

bool TBriefHoldingsGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportBibRecordWithChildren*>(&dataSet) != nullptr;
}

void TBriefHoldingsGenerator::AddColumn(const std::string& caption, int width)
{
    // Starts at the previous column's right edge, where BuildItemColumns advances by full width:
    // widths 10 and 20 give 0 to 8 and 8 to 26.
    const int left = columns_.empty() ? 0 : columns_.back().Right;
    const TListColumn column = ItemColumn(left, width);
    columns_.push_back(column);
    if (column.Shown()) GetFormatter()->OutputLine(caption, oaLeft, column.Left, column.Right);
}

void TBriefHoldingsGenerator::AddCell(const std::string& text, int columnIndex)
{
    IPSEFormatter& formatter = *GetFormatter();
    // Ends the caption line before the first row and the previous row before each later one. It
    // happens even if column 0 is hidden.
    if (columnIndex == 0) formatter.NewLine();
    // A cell with an index outside the known columns writes nothing, but still counts as progress.
    if (columnIndex >= 0 && columnIndex < static_cast<int>(columns_.size())) {
        const TListColumn& column = columns_[static_cast<size_t>(columnIndex)];
        if (column.Shown()) formatter.OutputLine(text, oaLeft, column.Left, column.Right);
    }
    UpdateProgress();
}

void TBriefHoldingsGenerator::GenerateBody()
{
    TExportBibRecordWithChildren& children = ChildrenOf(GetDataSet());
    IPSEFormatter& formatter = *GetFormatter();
    if (TPartialPtr<TMARCRec> copy = ShownCopy(children, 0)) {
        WriteThroughView(*copy, 20002, 5);
        formatter.NewLine();
    }
    TXarRecord* record = children.GetBibRecord();
    auto* opac = dynamic_cast<IOPACRecord*>(record);
    // The title's pairs are already written by now; a record that is not an OPAC record just gets
    // no table.
    if (!opac) return;
    // AddColumn appends, so columns left from an earlier run would shift the new ones to the right
    // and put cells under the wrong index.
    ClearColumns();
    TConnection* connection = children.GetConnection();
    TMARCRec* marc = record->GetMARCRecord();
    // Without a MARC record there is no type or level to read, so blanks are passed for both.
    const std::shared_ptr<IView> view =
        marc ? TViewFactory::CreateView(connection, 20002, TMARCGeneralAdapter::GetRecordType(*marc),
                                        TMARCGeneralAdapter::GetBibLevel(*marc))
             : TViewFactory::CreateView(connection, 20002, ' ', ' ');
    if (!view) return;
    // The cast above only tests the record; the combiner is given this shared pointer.
    std::shared_ptr<IOPACRecord> shared = record->GetInterface<IOPACRecord>();
    if (!shared) return;
    TTabularViewMARCCombiner combiner(view->GetMARCColumns(), connection,
                                      TViewPresentationFactory::CreateColumnCallbackPresentation(cells_), shared);
    if (connection) combiner.SetConnection(MakeViewConnection(connection));
    // The callbacks run from here: captions go through AddColumn, values through AddCell.
    combiner.Write(0);
    // Ends the last row, as AddCell ends a line only when the next row begins.
    formatter.NewLine();
}

}  // namespace halvex
