/*
 * Gives the rows of a QListWidget check boxes and reports the user's ticks. New rows get their box
 * when the model announces them, and the ticks live in the Qt items themselves, with no second
 * copy to keep in step. Whether OnClickCheck fires depends on the path: SetChecked and
 * MakeCheckable block the list's signals, while ToggleChecked, and Space through it, lets
 * itemChanged pass.
 */
#include "platform/ui/check_list_box.h"

#include <QtWidgets/QListWidget>

#include <string>

#include "utilities/exceptions.h"

#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

namespace {
QListWidget* List(const detail::ControlImpl* impl) { return static_cast<QListWidget*>(impl->widget.data()); }

// Qt gives a null item for an index outside 0 to count - 1, so callers check here before they use
// item(index).
void CheckRow(int index, int count)
{
    if (index < 0 || index >= count) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner)
{
    QListWidget* list = List(impl_.get());
    // New rows come through the model; each gets its box as it arrives.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [this] { MakeCheckable(); });
    QObject::connect(list, &QListWidget::itemChanged, list, detail::Guarded([this](QListWidgetItem* item) {
                         QListWidget* l = List(impl_.get());
                         if (OnClickCheck) OnClickCheck(this, l->row(item));
                     }));
}

void TCheckListBox::MakeCheckable() const
{
    QListWidget* list = List(impl_.get());
    // Giving a row its first check state raises itemChanged, which would reach OnClickCheck as if
    // the user had ticked.
    QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // Rows are user-checkable already; a row without a state shows no box.
        if (item->data(Qt::CheckStateRole).isValid()) continue;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

bool TCheckListBox::GetChecked(int index) const
{
    QListWidget* list = List(impl_.get());
    CheckRow(index, list->count());
    return list->item(index)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    QListWidget* list = List(impl_.get());
    CheckRow(index, list->count());
    QSignalBlocker block(list);
    list->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int TCheckListBox::CheckedCount() const
{
    QListWidget* list = List(impl_.get());
    int count = 0;
    for (int i = 0; i < list->count(); ++i) count += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

void TCheckListBox::ToggleChecked(int index)
{
    QListWidget* list = List(impl_.get());
    CheckRow(index, list->count());
    QListWidgetItem* item = list->item(index);
    // Through the item, so the change arrives as the user's does.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TCheckListBox::KeyDown(TKey& key, TShiftState shift)
{
    TListBox::KeyDown(key, shift);
    // The base class sees the key first and may change it, so it is tested afterwards. Space with
    // a modifier held is left alone, and so is Space without a current row.
    if (key != vk::Space || shift != 0) return;
    const int row = GetItemIndex();
    if (row < 0 || row >= GetItems().GetCount()) return;
    key = 0;
    ToggleChecked(row);
}

}  // namespace halvex::ui
