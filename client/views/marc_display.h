#pragma once
// A MARC record laid out as the cataloguing editor's display rows: labelled
// mode (one row per control field and per subfield occurrence, labels from the
// label file) or tag mode (one row per field). The display paints the rows
// that fit the editor's window, finds the row under the mouse, keeps the
// current and the selected rows, inserts and deletes rows together with the
// record's fields and subfields, and writes the displayed field order into
// the record's sort field. The record is not owned.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/views/display_row.h"
#include "client/views/labeled_display_row.h"
#include "utilities/typed_list.h"

namespace halvex {

class TMARCRec;
class TMARCLabels;
class ITagPermissionApplier;
class TCatalogingRegistryInterface;

using TDisplayRowList = std::vector<std::unique_ptr<TMARCDisplayRow>>;

// The message of a cataloguing-rules address the desktop could not open.
std::string CannotOpenRulesText(const std::string& address);

class TMARCDisplay : public TObject {
public:
    enum : std::uint8_t { dmLabels = 0, dmTags = 1 };
    static constexpr int kTagModeSpacing = 4;
    static constexpr int kLabelModeSpacing = 8;

    TMARCDisplay(TMARCRec* record, std::shared_ptr<ITagPermissionApplier> applier, std::uint8_t mode);
    ~TMARCDisplay() override;
    TMARCDisplay(const TMARCDisplay&) = delete;
    TMARCDisplay& operator=(const TMARCDisplay&) = delete;

    // The row the editor works in; nullptr when none.
    TMARCDisplayRow* CurrentRow = nullptr;

    TMARCRec* GetRecord() const { return record_; }
    // Shows another record (Refresh); the old one is not freed.
    void SetRecord(TMARCRec* record);
    std::uint8_t GetMode() const { return mode_; }
    void SetMode(std::uint8_t mode);
    int GetSpacing() const { return mode_ == dmTags ? kTagModeSpacing : kLabelModeSpacing; }
    int GetScrollOffset() const { return scrollOffset_; }
    // The fields in display order of the last build.
    const std::vector<TMARCTag*>& GetFieldList() const { return fieldList_; }

    // Rebuilds the rows; in tag mode the fields keep their selection.
    void Refresh();

    const TDisplayRowList& GetRows() const { return rows_; }
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    TMARCDisplayRow* RowAt(int index) const;
    int IndexOfRow(const TMARCDisplayRow* row) const;
    // Refilled at each call: the selected rows in display order.
    const std::vector<TMARCDisplayRow*>& GetSelectedRows();
    std::vector<TMARCDisplayRow*> GetRowsOfField(const TMARCTag* tag) const;
    // The rows of the occurrence-th field (from 0) with that number.
    std::vector<TMARCDisplayRow*> GetRowsOfTag(int tagNumber, int occurrence) const;
    TMARCDisplayRow* PreviousRow(const TMARCDisplayRow* row) const;
    TMARCDisplayRow* NextRow(const TMARCDisplayRow* row) const;
    // The first painted row whose element under the point is not a label.
    TMARCDisplayRow* RowAtPoint(int x, int y) const;
    // n from 1 among the painted rows.
    TMARCDisplayRow* VisibleRow(int n) const;
    int VisibleOrdinal(const TMARCDisplayRow* row) const;
    TMARCDisplayRow* FirstVisibleRow() const { return VisibleRow(1); }
    // The Top of the first row below y; y when none (scrolling by rows).
    int NextRowTop(int y) const;
    // The first row of the field at index, and the index after its last row;
    // -1 outside the list.
    int FieldStartIndex(int index) const;
    int FieldEndIndex(int index) const;
    // The first row whose field has a higher number; the count when none.
    static int GetInsertionIndex(int tagNumber, const TDisplayRowList& rows);

    int GetTotalHeight(TCanvas& canvas, const TRect& rect, bool force);
    int GetMinRowHeight(TCanvas& canvas, const TRect& rect);
    // Paints the rows wholly inside [scrollPosition, scrollPosition + height).
    void Paint(TCanvas& canvas, const TRect& rect, int scrollPosition);

    // The first row of a data field; labels is opened for the call when nullptr.
    std::unique_ptr<TFieldDisplayRow> CreateFieldRow(TMARCTag* tag, const std::string& label, bool vertical,
                                                     TMARCLabels* labels, int occurrence, bool repeatable,
                                                     char subfieldCode) const;
    // Frees the field's rows; the field stays in the record.
    void RemoveRowsOfField(const TMARCTag* tag);
    // Later occurrences of the same subfield move up by one.
    TMARCDisplayRow* InsertRow(int index, std::unique_ptr<TMARCDisplayRow> row);
    // Deletes the row's subfield occurrence or field from the record.
    void DeleteRow(TMARCDisplayRow* row);
    // A copy of the field in the record, placed by number, and its tag row.
    TMARCDisplayRow* InsertFieldCopy(const TMARCTag* tag, int index);
    void RemoveEmptyFields();
    // Writes the displayed field order into the record's sort field without
    // marking the record changed.
    void SaveTagOrder();
    void ShowTagHelp(const TMARCDisplayRow* row) const;
    // Opens the outside reference of the cataloguing rules for the field
    // (MARC 21 bibliographic and authority records; tag help for 039, 949,
    // 999). Raises Exception CannotOpenRulesText when the desktop fails.
    void ShowCataloguingRules(const TMARCDisplayRow* row) const;

private:
    void Build();
    void BuildTagRows();
    void BuildLabelRows(const TCatalogingRegistryInterface& settings);
    void RemoveRowsWhere(const std::function<bool(const TMARCDisplayRow&)>& condition);
    void ApplyEditRules(const TCatalogingRegistryInterface& settings);
    bool CanEdit(const TMARCTag* tag) const;
    void SaveSelection();
    // Each field's occurrence not counting the sort fields, which the saved
    // order replaces.
    std::unordered_map<const TMARCTag*, int> OccurrencesWithoutSortFields() const;

    TMARCRec* record_;
    std::vector<TMARCTag*> fieldList_;
    std::uint8_t mode_;
    TDisplayRowList rows_;
    std::vector<TMARCDisplayRow*> selectedRows_;
    int scrollOffset_ = 0;
    std::shared_ptr<ITagPermissionApplier> applier_;
    int totalHeight_ = 0;
    int minRowHeight_ = 10000;
    IListPtr savedStates_;
};

}  // namespace halvex
