#pragma once
// Cells that show a link: the URL cell (a web address kept for the cell's
// user) and the search cell (a search term, wrapping like the word-wrap
// cell). Both are read-only, in the link colour, underlined when the
// "Controls" settings say so, with the hand cursor; the view presentations
// make one per row with a link or search object as the cell's data.

#include <string>

#include "components/word_wrap_cell.h"

namespace halvex {

class TURLCell : public THalvexCell {
public:
    explicit TURLCell(ui::TComponent* owner);
    // The font first (when given), then as the ordinary constructor.
    static TURLCell* CreateWithFont(ui::TComponent* owner, const ui::TFont* font);

    TInplaceEditLink* GetEditLink() override { return nullptr; }
    TEditDataType GetDataType() override { return TEditDataType::edString; }
    void SetDataType(TEditDataType) override {}

    const std::string& GetURL() const { return url_; }
    void SetURL(const std::string& url) { url_ = url; }

private:
    std::string url_;
};

class TSearchCell : public TWordWrapCell {
public:
    explicit TSearchCell(ui::TComponent* owner);
    static TSearchCell* CreateWithFont(ui::TComponent* owner, const ui::TFont* font);
};

// What both constructors do: read-only, link colour and underline, hand cursor.
void MakeLinkCell(THalvexCell& cell);

}  // namespace halvex
