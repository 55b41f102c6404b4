/*
 * Keeps the rests of column cells and writes them under their columns on later lines. Store marks
 * a piece with the current row counter; Flush raises the counter and hands each piece to the
 * formatter, whose wrapping may call Store again.
 */
#include "client/output/formatters/column_data.h"

#include "client/output/formatters/pse_formatter.h"

namespace halvex {

TColumnData::TColumnData(std::string text, int row, int rightPercent, int leftPercent, bool rightJustify)
    : text_(std::move(text)), rightJustify_(rightJustify), leftPercent_(leftPercent), rightPercent_(rightPercent),
      row_(row)
{
}

void TColumnDataFactory::CreateColumnData(const std::string& text, bool rightJustify, IColumnDataPtr& columnData,
                                          int row, int rightPercent, int leftPercent)
{
    columnData = std::make_shared<TColumnData>(text, row, rightPercent, leftPercent, rightJustify);
}

void TColumnPieces::Store(const std::string& text, int alignment, int left, int right)
{
    IColumnDataPtr piece;
    TColumnDataFactory::CreateColumnData(text, alignment == oaRight, piece, row_, right, left);
    pieces_.push_back(std::move(piece));
}

bool TColumnPieces::Flush(IPSEFormatter& formatter)
{
    if (pieces_.empty()) return false;
    formatter.NewLine();
    ++row_;
    // Writing a piece may store the rest of it at the end of the list.
    for (size_t i = 0; i < pieces_.size(); ++i) {
        // An index and a copied pointer, because a Store during the call may reallocate pieces_.
        const IColumnDataPtr piece = pieces_[i];
        // Pieces stored at row 0 share the first line once row_ is 1; a rest stored during this
        // pass carries 1 and starts a new line.
        if (piece->GetRow() == row_) formatter.NewLine();
        formatter.OutputStringWithWrap(piece->GetText(), piece->GetRightJustify() ? oaRight : oaLeft,
                                       piece->GetLeftPercent(), piece->GetRightPercent());
    }
    formatter.NewLine();
    pieces_.clear();
    return true;
}

}  // namespace halvex
