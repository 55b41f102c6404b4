#pragma once
// A pending piece of a column cell: what did not fit on the current line of
// a column formatter, kept to be written under the same column on the next.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IColumnData : public virtual IInterface {
public:
    virtual std::string GetText() const = 0;
    virtual bool GetRightJustify() const = 0;
    virtual int GetLeftPercent() const = 0;
    virtual int GetRightPercent() const = 0;
    // The formatter's line counter when the piece was made.
    virtual int GetRow() const = 0;
};
using IColumnDataPtr = std::shared_ptr<IColumnData>;

class TColumnData : public IColumnData {
public:
    TColumnData(std::string text, int row, int rightPercent, int leftPercent, bool rightJustify);

    std::string GetText() const override { return text_; }
    bool GetRightJustify() const override { return rightJustify_; }
    int GetLeftPercent() const override { return leftPercent_; }
    int GetRightPercent() const override { return rightPercent_; }
    int GetRow() const override { return row_; }

private:
    std::string text_;
    bool rightJustify_;
    int leftPercent_;
    int rightPercent_;
    int row_;
};

class TColumnDataFactory {
public:
    static void CreateColumnData(const std::string& text, bool rightJustify, IColumnDataPtr& columnData, int row,
                                 int rightPercent, int leftPercent);
};

class IPSEFormatter;

// The pending pieces of a column formatter and its row counter.
class TColumnPieces {
public:
    bool IsEmpty() const { return pieces_.empty(); }
    int GetRow() const { return row_; }
    const std::vector<IColumnDataPtr>& GetPieces() const { return pieces_; }
    // The rest of a cell, with the current row counter.
    void Store(const std::string& text, int alignment, int left, int right);
    // FlushColumns of the formatter that owns the pieces: a new line, then
    // each piece (also those stored on the way) under its column, a piece
    // stored during this pass on a line of its own; a last new line. False
    // when nothing was pending.
    bool Flush(IPSEFormatter& formatter);

private:
    std::vector<IColumnDataPtr> pieces_;
    int row_ = 0;
};

}  // namespace halvex
