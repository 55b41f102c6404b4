#pragma once
// "Insert Box Title": the titles waiting to be boxed for the Add Box
// window's participant and box type, one ticked row per title whose copies
// go into the box. Unticking a row takes its copies out at once; OK adds the
// copies of the ticked titles not yet in the box. The Add Box window shows
// its box again whenever this window closes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shipments/qel_box_titles_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TAddBoxForm;
class TLocationItem;
namespace ui {
class TButton;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class TInsertBoxTitleForm : public THalvexForm {
public:
    explicit TInsertBoxTitleForm(ui::TComponent* owner);
    ~TInsertBoxTitleForm() override;

    // Closes an open one, then shows a new one modally when the search found
    // titles; a failed search has told the user why.
    static void Open(TAddBoxForm* addBox, const TLocationItem* participant, TQelBoxRecord* box, int32_t boxTypeId);
    // One copy of the title as a new item at the end of the box, the piece
    // count up by one.
    static void AddCopyToBox(TQelBoxRecord& box, TInsertBoxTitleRecord& title, TInsertBoxCopyRecord& copy);

    bool RunSearch();
    void FormShow();
    void InsertBoxTitleTreeChecked(ui::TVirtualNode* node);
    void OKBtnClick();
    // The position in the item-id list of the first entry of that value; -1 when none.
    int ListedPosition(int32_t itemId) const;
    // Whether a copy of the title is in the item-id list.
    bool IsListed(TInsertBoxTitleRecord& title) const;
    TInsertBoxTitleRecord* TitleAt(int row) const;

    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    ui::TStringTree* InsertBoxTitleTree;

private:
    void RemovalPass(ui::TVirtualNode* node);
    void AddingPass(ui::TVirtualNode* node);

    const TLocationItem* participant_ = nullptr;
    int32_t boxTypeId_ = 0;
    TQelBoxRecord* box_ = nullptr;
    TAddBoxForm* addBox_ = nullptr;
    std::shared_ptr<IQelBoxTitlesSearchManager> manager_;
    const IQelBoxTitlesSearchManager::TTitles* titles_ = nullptr;
};

}  // namespace halvex
