/*
 * Keeps a tree of menu items, with a QAction behind each item and a QMenu built when it is first
 * needed, and shows the tree in a QMenuBar or as a pop-up. Property changes go straight to the
 * QAction, while Insert and Remove keep the Qt widgets in step with the tree. A choice comes back
 * from Qt through the triggered signal to Click. For a main menu, GetShownItems works out the top
 * level from its own and the merged menus' entries; the bar, the hotkey search and the short cut
 * search of a merged menu all read it.
 */
#include "platform/ui/menus.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>

#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

namespace detail {

// Qt side of one item. It owns the action and the submenu, but not the bar: the parent widget may
// delete that, and the QPointer then reads as null, so that MenuBarOf builds a new one.
struct MenuItemImpl {
    std::unique_ptr<QAction> action;
    std::unique_ptr<QMenu> submenu;
    QPointer<QMenuBar> bar;   // the root of a main menu
    std::string caption;
    TShortCut shortCut = 0;
    bool isRoot = false;
    bool isMainRoot = false;

    // Gives the widget that holds the item's children, building the submenu on first use and
    // filling it with the children present by then. For a main menu's root it is the bar, which is
    // null until MenuBarOf has run.
    QWidget* Container(TMenuItem* item) {
        if (isMainRoot) return bar;
        if (!submenu) {
            submenu = std::make_unique<QMenu>();
            // Opening a submenu runs its parent item's OnClick, which may still change the
            // entries; the children's actions are updated after it, just before they are seen.
            QObject::connect(submenu.get(), &QMenu::aboutToShow, submenu.get(), detail::Guarded([item] {
                if (!item->GetParent()) return;   // pop-up roots prepare in Popup
                if (item->OnClick) item->OnClick(item);
                UpdateMenuActions(item);
            }));
            if (!isRoot) action->setMenu(submenu.get());
            for (int i = 0; i < item->GetCount(); ++i) submenu->addAction(item->GetItem(i)->Impl()->action.get());
        }
        return submenu.get();
    }
    void Refresh() {
        QString text = Q(caption);
        // Qt menus draw what follows a tab as the short cut column. This is display only: the key
        // is not set on the QAction, and FindShortCut does the matching.
        if (shortCut) text += "\t" + Q(ShortCutToText(shortCut));
        // A separator draws no text: some styles would show the "-".
        action->setText(caption == "-" ? QString() : text);
        action->setSeparator(caption == "-");
    }
};

// Builds the bar from GetShownItems, so entries and merges made before there was a bar are picked
// up here. A later call with another parent moves the same bar instead of building a second one.
QMenuBar* MenuBarOf(TMainMenu* menu, QWidget* parent) {
    TMenuItem* root = menu->GetItems();
    auto* impl = root->Impl();
    if (!impl->bar) {
        impl->bar = new QMenuBar(parent);
        for (TMenuItem* item : menu->GetShownItems()) impl->bar->addAction(item->Impl()->action.get());
    } else if (impl->bar->parentWidget() != parent) {
        impl->bar->setParent(parent);
    }
    return impl->bar;
}

}  // namespace detail

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), impl_(std::make_unique<detail::MenuItemImpl>()) {
    detail::EnsureApp();
    impl_->action = std::make_unique<QAction>();
    QObject::connect(impl_->action.get(), &QAction::triggered, impl_->action.get(), detail::Guarded([this] {
        // An item with children runs its OnClick from aboutToShow, so triggered counts for leaves
        // alone.
        if (items_.empty()) Click();
    }));
}

TMenuItem::~TMenuItem() {
    if (action_) action_->UnregisterClient(this);
    // Children are not freed here but cut loose, so that their own destructors do not call Remove
    // on a parent that is gone.
    for (TMenuItem* child : items_) child->parent_ = nullptr;
    if (parent_) parent_->Remove(this);
}

std::string TMenuItem::GetCaption() const { return impl_->caption; }

void TMenuItem::SetCaption(const std::string& caption) {
    impl_->caption = caption;
    impl_->Refresh();
}

void TMenuItem::SetHint(const std::string& hint) {
    hint_ = hint;
    // "Open|Opens a file" gives the status tip "Open"; without a "|" the whole hint is used.
    impl_->action->setStatusTip(Q(hint.substr(0, hint.find('|'))));
}

bool TMenuItem::GetEnabled() const { return impl_->action->isEnabled(); }
void TMenuItem::SetEnabled(bool enabled) { impl_->action->setEnabled(enabled); }
bool TMenuItem::GetVisible() const { return impl_->action->isVisible(); }
void TMenuItem::SetVisible(bool visible) { impl_->action->setVisible(visible); }
bool TMenuItem::GetChecked() const { return impl_->action->isChecked(); }

void TMenuItem::SetChecked(bool checked) {
    // A QAction must be checkable to show a check, so that comes first. A plain item gives it up
    // again when unchecked, while a radio item stays checkable.
    if (checked) impl_->action->setCheckable(true);
    impl_->action->setChecked(checked);
    if (!checked && !radioItem_) impl_->action->setCheckable(false);
    // Checking one radio item unchecks its siblings of the same group index. Those calls pass
    // false and so never reach this branch, which ends the recursion.
    if (checked && radioItem_ && parent_)
        for (TMenuItem* sibling : parent_->items_)
            if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->SetChecked(false);
}

void TMenuItem::SetRadioItem(bool radio) {
    radioItem_ = radio;
    impl_->action->setCheckable(radio || GetChecked());
}

bool TMenuItem::GetDefault() const {
    QFont f = impl_->action->font();
    return f.bold();
}

void TMenuItem::SetDefault(bool value) {
    QFont f = impl_->action->font();
    f.setBold(value);
    impl_->action->setFont(f);
}

TShortCut TMenuItem::GetShortCut() const { return impl_->shortCut; }

void TMenuItem::SetShortCut(TShortCut shortCut) {
    impl_->shortCut = shortCut;
    impl_->Refresh();
}

void TMenuItem::SetImageIndex(int index) { imageIndex_ = index; }

void TMenuItem::SetAction(TBasicAction* action) {
    TBasicAction::Link(this, action_, action, [this] { SyncFromAction(); });
}

void TMenuItem::SyncFromAction() {
    auto* a = dynamic_cast<TAction*>(action_);
    if (!a) return;
    SetCaption(a->GetCaption());
    SetHint(a->GetHint());
    SetEnabled(a->GetEnabled());
    SetVisible(a->GetVisible());
    SetChecked(a->GetChecked());
    SetShortCut(a->GetShortCut());
    SetImageIndex(a->GetImageIndex());
    // A help context of 0 in the action leaves the item's own in place.
    if (a->GetHelpContext()) helpContext_ = a->GetHelpContext();
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == action_) action_ = nullptr;
}

void TMenuItem::Add(TMenuItem* item) { Insert(GetCount(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    HX_ASSERT(item && item != this, "Menu item cannot be inserted");
    if (item->parent_) item->parent_->Remove(item);
    if (index < 0 || index > GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    QAction* before = index < GetCount() ? items_[size_t(index)]->impl_->action.get() : nullptr;
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    if (impl_->isMainRoot) {
        // With menus merged, the new entry may be hidden by its group index or stand elsewhere
        // than its index says, so the whole bar is worked out again. Without a bar nothing is
        // needed, as MenuBarOf fills it later.
        if (auto* main = dynamic_cast<TMainMenu*>(menu_); main && !main->merged_.empty())
            main->RefillBar();
        else if (impl_->bar)
            impl_->bar->insertAction(before, item->impl_->action.get());
    } else {
        // For the first child, Container builds the submenu from items_, which already holds the
        // new item. Inserting the action again does not double it, since Qt moves an action the
        // widget already has.
        impl_->Container(this)->insertAction(before, item->impl_->action.get());
    }
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    if (impl_->bar) impl_->bar->removeAction(item->impl_->action.get());
    if (impl_->submenu) impl_->submenu->removeAction(item->impl_->action.get());
}

TMenuItem* TMenuItem::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[size_t(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

TMenu* TMenuItem::GetMenu() const {
    const TMenuItem* i = this;
    while (i->parent_) i = i->parent_;
    return i->menu_;
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    // Looks at direct children only, with the hotkey marks taken off both captions: "Open" finds
    // "&Open".
    for (TMenuItem* item : items_)
        if (StripHotkey(item->GetCaption()) == StripHotkey(caption)) return item;
    return nullptr;
}

TMenuItem* TMenuItem::AddItem(const std::string& caption, std::intptr_t tag, TShortCut shortCut) {
    // The new item gets this item's owner, so items added this way from a menu's root down belong
    // to the menu, not to their parent items.
    auto* item = new TMenuItem(GetOwner() ? GetOwner() : this);
    item->SetCaption(caption);
    item->SetTag(tag);
    item->SetShortCut(shortCut);
    Add(item);
    return item;
}

void TMenuItem::Click() {
    if (!GetEnabled()) return;
    // A handler on the item takes precedence: the linked action is executed only when OnClick is
    // not set.
    if (OnClick) OnClick(this);
    else if (action_) action_->Execute();
}

// ---- menus

TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(this)) {
    root_->menu_ = this;
    root_->Impl()->isRoot = true;
}

TMenu::~TMenu() = default;

namespace {
// Searches depth first in menu order. A hidden item hides its whole subtree, and an item with
// children is searched through while its own short cut is passed over.
TMenuItem* FindShortCutIn(TMenuItem* parent, TShortCut sc) {
    for (int i = 0; i < parent->GetCount(); ++i) {
        TMenuItem* item = parent->GetItem(i);
        if (!item->GetVisible()) continue;
        if (item->GetCount() > 0) {
            if (TMenuItem* found = FindShortCutIn(item, sc)) return found;
            continue;
        }
        if (item->GetShortCut() == sc) {
            // The action gets its update before GetEnabled is read, so a state changed by it
            // counts for this key press.
            if (item->GetAction()) item->GetAction()->Update();
            return item->GetEnabled() ? item : nullptr;
        }
    }
    return nullptr;
}

TMenuItem* FindByName(TMenuItem* parent, const std::string& name) {
    for (int i = 0; i < parent->GetCount(); ++i) {
        TMenuItem* item = parent->GetItem(i);
        if (item->GetName() == name) return item;
        if (TMenuItem* found = FindByName(item, name)) return found;
    }
    return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const {
    // 0 means no short cut; searching for it would match the first leaf without a key.
    if (!shortCut) return nullptr;
    // A main menu's merged entries answer too; the entries they replace do not.
    if (auto* main = dynamic_cast<const TMainMenu*>(this); main && !main->merged_.empty()) {
        for (TMenuItem* entry : main->GetShownItems()) {
            if (!entry->GetVisible()) continue;
            // FindShortCutIn looks only at the children of what it is given, so a top entry
            // without children is compared here.
            if (entry->GetCount() == 0 && entry->GetShortCut() == shortCut) return entry->GetEnabled() ? entry : nullptr;
            if (TMenuItem* found = FindShortCutIn(entry, shortCut)) return found;
        }
        return nullptr;
    }
    return FindShortCutIn(root_, shortCut);
}

TMenuItem* TMenu::FindItemByName(const std::string& name) const { return FindByName(root_, name); }

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) { GetItems()->Impl()->isMainRoot = true; }

TMainMenu::~TMainMenu() {
    for (TMainMenu* menu : merged_) RemoveFreeNotification(menu);
}

void TMainMenu::Merge(TMainMenu* menu) {
    // A menu is held once at most, so a single Unmerge takes it out completely.
    if (!menu || menu == this || IsMerged(menu)) return;
    merged_.push_back(menu);
    // Being told when the other menu is freed lets Notification drop the pointer before
    // GetShownItems follows it again.
    FreeNotification(menu);
    RefillBar();
}

void TMainMenu::Unmerge(TMainMenu* menu) {
    const auto found = std::find(merged_.begin(), merged_.end(), menu);
    if (found == merged_.end()) return;
    merged_.erase(found);
    RemoveFreeNotification(menu);
    RefillBar();
}

bool TMainMenu::IsMerged(const TMainMenu* menu) const {
    return std::find(merged_.begin(), merged_.end(), menu) != merged_.end();
}

// Works out the top level without changing either menu. With own groups 0, 2, 20, 30 and merged
// groups 2, 21, the own entry of group 2 drops out, the merged 2 goes in after 0 and 21 after 20,
// giving 0, 2, 20, 21, 30.
std::vector<TMenuItem*> TMainMenu::GetShownItems() const {
    std::vector<TMenuItem*> merged;
    for (const TMainMenu* menu : merged_)
        for (int i = 0; i < menu->GetItems()->GetCount(); ++i) merged.push_back(menu->GetItems()->GetItem(i));
    // One merged entry hides all of this menu's own entries with the same group index, not just
    // one of them.
    const auto replaced = [&merged](const TMenuItem* item) {
        return std::any_of(merged.begin(), merged.end(),
                           [item](const TMenuItem* m) { return m->GetGroupIndex() == item->GetGroupIndex(); });
    };
    std::vector<TMenuItem*> shown;
    for (int i = 0; i < GetItems()->GetCount(); ++i)
        if (!replaced(GetItems()->GetItem(i))) shown.push_back(GetItems()->GetItem(i));
    // Each merged entry after the last shown entry of its group index or below.
    for (TMenuItem* item : merged) {
        // An entry below all shown group indexes stays at the front. Equal indexes count as
        // passed, so merged entries of one group keep their order.
        auto at = shown.begin();
        for (auto i = shown.begin(); i != shown.end(); ++i)
            if ((*i)->GetGroupIndex() <= item->GetGroupIndex()) at = i + 1;
        shown.insert(at, item);
    }
    return shown;
}

namespace detail {

// Gives the character after the first single "&", or 0 when there is none: "Save && E&xit" gives
// "x". An "&" at the very end marks nothing.
char HotkeyOf(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return caption[i + 1];
        ++i;  // "&&" is a plain "&"
    }
    return 0;
}

bool OpenMenuByHotkey(TMainMenu* menu, char letter) {
    QMenuBar* bar = menu->GetItems()->Impl()->bar;
    if (!bar || !letter) return false;
    // Folds the case of ASCII letters only; other characters have to match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (TMenuItem* item : menu->GetShownItems()) {
        if (!item->GetVisible() || !item->GetEnabled() || lower(HotkeyOf(item->GetCaption())) != lower(letter))
            continue;
        QWidget* window = bar->window();
        window->raise();
        window->activateWindow();
        bar->setActiveAction(item->Impl()->action.get());
        return true;
    }
    return false;
}

}  // namespace detail

void TMainMenu::RefillBar() {
    QMenuBar* bar = GetItems()->Impl()->bar;
    if (!bar) return;
    // actions() returns a list of its own, so removing from the bar does not disturb the loop.
    for (QAction* action : bar->actions()) bar->removeAction(action);
    for (TMenuItem* item : GetShownItems()) bar->addAction(item->Impl()->action.get());
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    // The component is on its way out, so it is only compared by address and not used as a menu.
    const auto found = std::find(merged_.begin(), merged_.end(), component);
    if (found == merged_.end()) return;
    // Must come before RefillBar, which reads the items of all menus still in the list.
    merged_.erase(found);
    RefillBar();
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::Prepare() {
    if (OnPopup) OnPopup(this);
    UpdateMenuActions(GetItems());
}

TMenuItem* TPopupMenu::Popup(int x, int y) {
    // Runs ahead of both ways of showing the menu, so OnPopup can still change the entries and
    // their state.
    Prepare();
    TMenuItem* root = GetItems();
    if (IModalResponder* responder = GetModalResponder()) {
        TDialogRequest request;
        request.kind = TDialogRequest::Kind::Popup;
        request.className = ClassName();
        request.caption = GetName();
        request.menu = this;
        responder->Respond(request);
        if (request.chosen && request.chosen->GetEnabled() && request.chosen->GetVisible()) {
            // With a responder no Qt menu opens and no triggered signal comes, so the choice is
            // run here. After exec below, the signal has already run it.
            request.chosen->Click();
            return request.chosen;
        }
        return nullptr;
    }
    detail::RefuseHeadless("pop-up menu " + GetName());
    auto* menu = static_cast<QMenu*>(root->Impl()->Container(root));
    QAction* chosen = menu->exec(QPoint(x, y));
    for (int i = 0; chosen && i < root->GetCount(); ++i)
        if (root->GetItem(i)->Impl()->action.get() == chosen) return root->GetItem(i);
    return nullptr;
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == TOperation::opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

// Updates one level only; deeper levels get their turn when their own submenu opens.
void UpdateMenuActions(TMenuItem* parent) {
    for (int i = 0; i < parent->GetCount(); ++i)
        if (TBasicAction* a = parent->GetItem(i)->GetAction()) a->Update();
}

// Drops single "&" marks and turns "&&" into a plain "&": "Save && E&xit" becomes "Save & Exit".
// An "&" at the end is dropped too.
std::string StripHotkey(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            out += caption[++i];
            continue;
        }
        if (caption[i] == '&') continue;
        out += caption[i];
    }
    return out;
}

}  // namespace halvex::ui
