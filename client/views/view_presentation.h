#pragma once
// Presentations: where a view combiner writes what it finds in a record,
// column headers first and then values, without knowing the control. Each
// presentation decides how values group into rows for its control (a grid,
// a multi-column list box, a memo, a list view, a string tree) or caller
// (a line or column callback). A presentation refers to its control and
// holds the state of the row being written: one presentation serves one
// combiner run.
//
// Links given to a presentation pass to it: it keeps them with their value
// (grid cells, list values) or lets them go.

#include <memory>
#include <string>
#include <vector>

#include "client/views/view_hyperlink.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TComponent;
class TControl;
class TListView;
class TMemo;
class TStringTree;
}  // namespace ui
class TPersistentGrid;
class TMultiColumnListBox;

class IViewLinkPresentation;

class IViewPresentation : public virtual IInterface {
public:
    // widthPercent: of the control's width.
    virtual void WriteColumn(const std::string& caption, int widthPercent, int tag) = 0;
    // The next value, left to right, row after row.
    virtual void WriteValue(const std::string& value) = 0;
    // As WriteValue; the presentation may keep the object (not owned) with the row.
    virtual void WriteValueWithAttachment(const std::string& value, TObject* attachment) = 0;
    // The link part; nullptr when the presentation shows no links. It lives
    // as long as the presentation.
    virtual IViewLinkPresentation* AsLinkPresentation() = 0;
};

class IViewLinkPresentation : public virtual IInterface {
public:
    // Opens a row whose first column is the electronic-data symbol column.
    virtual void ShowElectronicDataSymbol(bool show) = 0;
    // Adds that symbol column in front of the others.
    virtual void AddElectronicDataColumn() = 0;
    virtual void WriteValueWithURLLink(const std::string& value, std::shared_ptr<TURLLink> link) = 0;
    virtual void WriteValueWithSearchLink(const std::string& value, std::shared_ptr<TSearchLink> link) = 0;
};

// Marks the row being written with a leading "* ".
class IRowMarker : public virtual IInterface {
public:
    virtual void MarkRow() = 0;
};

class IListViewValue : public virtual IInterface {
public:
    virtual std::string GetLabel() = 0;
    virtual std::string GetValue() = 0;
    virtual bool HasLink() = 0;
    // nullptr without a link.
    virtual std::shared_ptr<IViewHyperlink> GetLink() = 0;
};
using TListViewValues = std::vector<std::shared_ptr<IListViewValue>>;

class IListValueSource : public virtual IInterface {
public:
    // The values collected so far.
    virtual std::shared_ptr<TListViewValues> GetListValues() = 0;
};

// Callers that take view output themselves (result-set windows, output
// generators, the item information window).
class IListCallback : public virtual IInterface {
public:
    virtual void WriteLine(const std::string& label, const std::string& value, int tag, int lineIndex) = 0;
};

// Holdings output generators.
class IColumnCallback : public virtual IInterface {
public:
    virtual void WriteColumn(const std::string& caption, int widthPercent, int columnIndex) = 0;
    virtual void WriteValue(const std::string& value, int columnIndex) = 0;
};

class TListViewValue : public IListViewValue {
public:
    TListViewValue(std::string label, std::string value, std::shared_ptr<TSearchLink> searchLink,
                   std::shared_ptr<TURLLink> urlLink);

    std::string GetLabel() override { return label_; }
    std::string GetValue() override { return value_; }
    bool HasLink() override { return searchLink_ || urlLink_; }
    // The search link when both were somehow set.
    std::shared_ptr<IViewHyperlink> GetLink() override;

private:
    std::string label_;
    std::string value_;
    std::shared_ptr<TSearchLink> searchLink_;
    std::shared_ptr<TURLLink> urlLink_;
};

class TViewListValueFactory {
public:
    TViewListValueFactory() = delete;
    static std::shared_ptr<IListViewValue> CreateValue(const std::string& label, const std::string& value);
    static std::shared_ptr<IListViewValue> CreateValueWithSearchLink(const std::string& label, const std::string& value,
                                                                     std::shared_ptr<TSearchLink> link);
    static std::shared_ptr<IListViewValue> CreateValueWithURLLink(const std::string& label, const std::string& value,
                                                                  std::shared_ptr<TURLLink> link);
};

// What a grid's link cell holds as its data: the link of its value.
class TViewLinkData : public TObject {
public:
    explicit TViewLinkData(std::shared_ptr<IViewHyperlink> link) : Link(std::move(link)) {}
    std::shared_ptr<IViewHyperlink> Link;
};

// The longest piece of a grid cell; longer values go on in rows of their own.
inline constexpr int kGridPieceLength = 1000;
// The text cut into pieces of at most kGridPieceLength characters, each
// ending after the last blank or carriage return before the limit when there
// is one. An empty text is one empty piece.
std::vector<std::string> CutIntoGridPieces(const std::string& text);

// What a list-box row reads when all its values are empty.
inline constexpr const char* kNoValuesToDisplay = "Source record contained no value(s) to display";

class TViewPresentationFactory {
public:
    TViewPresentationFactory() = delete;

    // By the control's class, tested in this order: a list view (any kind),
    // a multi-column list box, a persistent grid (with maxRows: 0 no limit,
    // negative writes nothing), a memo, a string tree; nullptr for any other
    // control. Prepares the control: the grid, list box and list view are
    // emptied; the memo and the tree are not touched.
    static std::shared_ptr<IViewPresentation> CreatePresentation(ui::TControl* control, int maxRows);
    // maxLines 0 or less: no limit.
    static std::shared_ptr<IViewPresentation> CreateListCallbackPresentation(std::shared_ptr<IListCallback> callback,
                                                                             int maxLines, int tag);
    static std::shared_ptr<IViewPresentation> CreateColumnCallbackPresentation(
        std::shared_ptr<IColumnCallback> callback);
};

// Readies a grid for a view's label and value rows: no fixed rows or
// columns, a label column and a value column of read-only cells on the
// window colour (owned by owner, named <prefix>LabelCell and
// <prefix>WordWrapCell), the value cells wrapping; the grid is emptied.
void PrepareLabelValueGrid(TPersistentGrid& grid, ui::TComponent* owner, const std::string& prefix, int labelWidth,
                           int valueWidth);

}  // namespace halvex
