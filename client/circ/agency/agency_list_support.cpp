#include "client/circ/agency/agency_list_support.h"

#include <charconv>

#include "client/circ/requests/circ_item_req_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/strings.h"
#include "utilities/string_wizard.h"

namespace halvex::agency_lists {

using namespace ui;

namespace {

int NumberOf(const std::string& text)
{
    int value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && at == text.data() + text.size() ? value : 0;
}

template <class T>
int Sign(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

std::string CellText(const TListItem* item, int column)
{
    if (!item) return {};
    if (column == 0) return item->GetCaption();
    TStrings& cells = const_cast<TListItem*>(item)->GetSubItems();
    return column - 1 < cells.GetCount() ? cells.Get(column - 1) : std::string();
}

int Compare(const TListItem* a, const TListItem* b, int column, TColumnKind kind,
            const std::function<TDateTime(const TListItem*, int)>& date, bool descending)
{
    int order = 0;
    switch (kind) {
    case TColumnKind::Text: order = Sign(CellText(a, column), CellText(b, column)); break;
    case TColumnKind::Number: order = Sign(NumberOf(CellText(a, column)), NumberOf(CellText(b, column))); break;
    case TColumnKind::Date: order = Sign(date(a, column), date(b, column)); break;
    }
    return descending ? -order : order;
}

void TSortState::Click(int column)
{
    if (column == Column) {
        Descending = !Descending;
    } else {
        Column = column;
        Descending = false;
    }
}

std::vector<TListItem*> SelectedItems(TListView& list)
{
    std::vector<TListItem*> items;
    TListItems& all = list.GetItems();
    for (int i = 0; i < all.GetCount(); ++i)
        if (all.GetItem(i)->GetSelected()) items.push_back(all.GetItem(i));
    return items;
}

TListItem* SingleSelected(TListView& list)
{
    const std::vector<TListItem*> items = SelectedItems(list);
    if (items.size() == 1) return items.front();
    MessageDlg(items.empty() ? kAgencyNoSelection : kAgencySingleSelection, TMsgDlgType::mtError, mbOK);
    return nullptr;
}

std::string DateAndTime(TDateTime value)
{
    return value == 0 ? std::string() : TStringWizard::FormatDateTimeUTF8("ddddd t", value);
}

std::string DateOnly(TDateTime value)
{
    return value == 0 ? std::string() : TStringWizard::FormatDateTimeUTF8("ddddd", value);
}

std::string CopiedDate(TDateTime value)
{
    return value == 0 ? std::string() : TStringWizard::FormatDateTimeUTF8("ddddd tt", value);
}

void CopySelected(TListView& list, const std::function<std::string(const TListItem*)>& line)
{
    const std::vector<TListItem*> items = SelectedItems(list);
    if (items.empty()) {
        MessageDlg(kAgencyNoSelection, TMsgDlgType::mtError, mbOK);
        return;
    }
    TListItems& all = list.GetItems();
    const TListItem* last = all.GetCount() > 0 ? all.GetItem(all.GetCount() - 1) : nullptr;
    std::string text;
    for (const TListItem* item : items) {
        text += line(item);
        if (item != last) text += "\r\n";
    }
    SetClipboardText(text);
}

void ShowBibRecord(TConnection* connection, int bibId)
{
    if (!connection) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 5, 12101, std::to_string(bibId));
    TTitlesSearchManager::Create(std::move(search), false, -1)->ShowResults(true);
}

void ShowBibRequestsOf(TConnection* connection, int bibId)
{
    if (connection) ShowBibRequests(connection, bibId);
}

}  // namespace halvex::agency_lists
