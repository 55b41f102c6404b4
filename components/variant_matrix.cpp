/*
 * Keeps a rectangular table as one deque per column, with the row count held separately. Each
 * change of rows must touch every column and rowCount_ together, because the accessors check
 * positions against rowCount_ and then index the deques unchecked.
 */
#include "components/variant_matrix.h"

namespace halvex {

int TVariantMatrix::AddColumn() {
    // Rows can exist without columns: after two AddRow calls on an empty matrix, the first column
    // starts with two empty values.
    columns_.emplace_back(size_t(rowCount_));
    return GetColCount();
}

int TVariantMatrix::AddRow() {
    for (auto& column : columns_) column.emplace_back();
    return ++rowCount_;
}

void TVariantMatrix::DeleteColumn(int index) {
    if (index < 0 || index >= GetColCount()) return;
    columns_.erase(columns_.begin() + index);
}

void TVariantMatrix::DeleteRow(int index) {
    if (index < 0 || index >= rowCount_) return;
    for (auto& column : columns_) column.erase(column.begin() + index);
    --rowCount_;
}

void TVariantMatrix::Clear() {
    columns_.clear();
    rowCount_ = 0;
}

void TVariantMatrix::SetColCount(int n) {
    while (GetColCount() > n) DeleteColumn(n);
    while (GetColCount() < n) AddColumn();
}

void TVariantMatrix::SetRowCount(int n) {
    if (n < 0) n = 0;
    if (rowCount_ > n) {
        // Cuts all surplus rows at once; growing goes through AddRow, which does its own counting.
        for (auto& column : columns_) column.resize(size_t(n));
        rowCount_ = n;
    }
    while (rowCount_ < n) AddRow();
}

void TVariantMatrix::GetValue(int col, int row, TVariant& value) const {
    if (col < 0 || col >= GetColCount() || row < 0 || row >= rowCount_) return;
    value = columns_[size_t(col)][size_t(row)];
}

void TVariantMatrix::SetValue(int col, int row, const TVariant& value) {
    if (col < 0 || col >= GetColCount() || row < 0 || row >= rowCount_) return;
    columns_[size_t(col)][size_t(row)] = value;
}

}  // namespace halvex
