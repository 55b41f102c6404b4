#pragma once
// "Items": one title's items in the item list frame, with the frame's
// relinking actions as buttons. It fetches the title's full OPAC record
// itself and reloads it whenever the items changed on the server, so it
// serves as the frame's window until the record windows embed the frame.

#include <cstdint>
#include <memory>

#include "client/shell/halvex_form.h"
#include "client/opac/holdings/item_relinker.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
}
class TItemListFrame;
class TXarRecord;

class TItemListHostForm : public THalvexForm, public IItemUpdater {
public:
    explicit TItemListHostForm(ui::TComponent* owner);
    ~TItemListHostForm() override;

    // Fetches the title (bibliographic record number) on the connection and
    // shows its items; false when it cannot be fetched.
    bool ShowTitle(TConnection* connection, int64_t titleId);
    // IItemUpdater: fetch and show the title again.
    void UpdateItems() override;
    TXarRecord* GetRecord() const { return record_.get(); }

    TItemListFrame* ItemList;
    ui::TButton* HoldButton;
    ui::TButton* ReleaseButton;
    ui::TButton* RelinkButton;
    ui::TButton* CloseButton;

private:
    bool Load();

    int64_t titleId_ = -1;
    TPartialPtr<TXarRecord> record_;
};

}  // namespace halvex
