#pragma once
// The value store of a persistent grid: a table of TVariant values, column
// by column. It grows and shrinks by whole columns and rows, hands out copies
// and ignores positions outside the table.

#include <deque>
#include <vector>

#include "components/variant.h"

namespace halvex {

class TVariantMatrix {
public:
    TVariantMatrix() = default;

    // Appends a column of RowCount empty values; answers the new column count.
    int AddColumn();
    // Appends one empty value to every column; answers the new row count.
    int AddRow();
    // Both ignored outside the table; later columns or rows move up one.
    void DeleteColumn(int index);
    void DeleteRow(int index);
    void Clear();

    int GetColCount() const { return int(columns_.size()); }
    // Columns from index n on go; new ones are empty.
    void SetColCount(int n);
    int GetRowCount() const { return rowCount_; }
    // Rows past n go from the end; new ones are empty.
    void SetRowCount(int n);

    // Inside the table `value` becomes a copy of the stored one; outside it is
    // left as it was.
    void GetValue(int col, int row, TVariant& value) const;
    // Inside the table the stored value becomes a copy; outside nothing.
    void SetValue(int col, int row, const TVariant& value);

private:
    // Columns of values; a deque grows without moving what it holds.
    std::vector<std::deque<TVariant>> columns_;
    int rowCount_ = 0;
};

}  // namespace halvex
