#pragma once
// What the acquisitions audit trail and transaction log windows share: the
// date-range frame on the left, the list of entries above their details on
// the right; Search runs only when the frame's range is sound, a heading
// sorts by its column (again: the other way), and the details follow a
// click and the release of Page Up, Page Down, Up and Down. Texts come
// from the language table under the window's section, with the window's
// own as fallback.

#include <string>
#include <utility>
#include <vector>

#include "client/shell/halvex_form.h"
#include "platform/ui/component.h"
#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

class TAcqSearchFiltersFrame;
namespace ui {
class TListView;
class TPopupMenu;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TCurrencyUnit;

// A detail row: label and value.
using TAcqLogDetailRows = std::vector<std::pair<std::string, std::string>>;

class TAcqLogWindow : public THalvexForm {
public:
    ~TAcqLogWindow() override;

    // Both scroll positions to the top (the list's).
    void ResetScrollPosition();
    void AcqSearchFiltersFrameSearchButtonClick();
    void AcqSearchFiltersFrameCloseButtonClick();
    void TreeClick();
    void TreeKeyUp(int key);
    void TreeHeaderClick(int column);
    // The details of the first selected entry.
    void ShowDetails();

    // The text of a window text: the language table's, else the fallback.
    std::string WindowText(const std::string& name, const std::string& fallback);
    // The cell of an entry's row, as the list shows it.
    virtual std::string CellText(int index, int column) = 0;
    virtual TAcqLogDetailRows DetailRows(int index) = 0;
    // Negative, 0 or positive for the entries' column.
    virtual int CompareEntries(int a, int b, int column) = 0;
    // The entry of a node, -1 for none.
    int EntryOf(const ui::TVirtualNode* node) const;
    std::string VendorName(int32_t id);
    std::string MoneyText(const TCurrencyUnit& amount) const;

    TAcqSearchFiltersFrame* AcqSearchFiltersFrame;
    ui::TStringTree* Tree;
    ui::TListView* DetailsView;
    ui::TPopupMenu* WhatsThisMenu;

protected:
    TAcqLogWindow(ui::TComponent* owner, const char* name, const std::string& caption, int help, const char* treeName,
                  int treeHelp, const char* detailsName, int labelWidth,
                  const std::vector<std::pair<const char*, int>>& headings);
    // Runs the search of the range and says how many entries it kept.
    virtual int RunManagerSearch(TDateTime from, TDateTime to) = 0;

    // The open window of the class to the front, else a new one on the
    // connection, shown with its scroll position reset.
    template <class Window>
    static Window* OpenWindow(const char* className, TConnection* connection)
    {
        if (auto* open = dynamic_cast<Window*>(FindOpen(className))) {
            open->Show();
            open->BringToFront();
            return open;
        }
        auto* form = ui::Create<Window>(ApplicationOwner());
        form->Bind(connection);
        return form;
    }

private:
    static ui::TForm* FindOpen(const char* className);
    static ui::TComponent* ApplicationOwner();
    void Bind(TConnection* connection);
    void RunSearch();
    void FillTree(int count);

    IListPtr vendors_;
    bool vendorsLoaded_ = false;
    bool descending_ = false;
};

}  // namespace halvex
