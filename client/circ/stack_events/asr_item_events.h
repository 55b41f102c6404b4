#pragma once
// "ASR Event Details by Item": one row per event of an item's stack requests
// (placed, routed, issued, received back ...), a panel spelling out the
// chosen event, and from a row the patron's record, activity and account,
// the item record and the request's details.

#include <cstdint>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TButton;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TStringTree;
class TVirtualNode;
}  // namespace ui

class IASREventRecord;
class TXarRecord;

class TASREvents : public THalvexForm {
public:
    explicit TASREvents(ui::TComponent* owner);
    ~TASREvents() override;

    // A row per event (IASREventRecord), the first selected with its details.
    void SetEvents(IListPtr events, int32_t itemId);
    int GetItemId() const { return itemId_; }
    // The record the events read from, kept as long as the rows.
    void KeepRecord(TPartialPtr<TXarRecord> record) { record_ = std::move(record); }

    std::string EventText(ui::TVirtualNode* node, int column) const;
    void EventLogTreeHeaderClick(int column);
    void ShowEventDetails();
    void ASRItemDetailPopupMenuPopup(ui::TObject* sender);
    void PatronRecordMenuItemClick(ui::TObject* sender);
    void PatronActivityMenuItemClick(ui::TObject* sender);
    void PatronAccountMenuItemClick(ui::TObject* sender);
    void ItemRecordMenuItemClick(ui::TObject* sender);
    void StackRequestDetailsMenuItemClick(ui::TObject* sender);
    void CloseBtnClick(ui::TObject* sender);

    ui::TStringTree* EventLogTree = nullptr;
    ui::TScrollBox* InfoScroll = nullptr;
    ui::TPanel* InfoLines = nullptr;
    ui::TButton* CloseBtn = nullptr;
    ui::TPopupMenu* ASRItemDetailPopupMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* PatronRecordMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;
    ui::TMenuItem* PatronAccountMenuItem = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* StackRequestDetailsMenuItem = nullptr;

private:
    std::shared_ptr<IASREventRecord> Focused() const;
    std::string Message(const char* key) const;
    int CompareEvents(ui::TVirtualNode* a, ui::TVirtualNode* b, int column) const;

    TPartialPtr<TXarRecord> record_;
    IListPtr events_;
    int32_t itemId_ = 0;
    int sortColumn_ = 2;
    bool descending_ = false;
};

// Opens the window (the application's) on the connection for the events,
// shown without blocking, in date order.
TASREvents* ShowASREvents(IListPtr events, int32_t itemId, TConnection* connection);

// The item's events as "DEFAULT-ASREVENTS" answers them (use 12128), shown;
// false when the item has none.
bool ShowASREventsForItem(TConnection* connection, int32_t itemId);

}  // namespace halvex
