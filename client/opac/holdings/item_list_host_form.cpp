/*
 * Builds a window around the item list frame and fills it with one title's record. ShowTitle keeps
 * the connection and title number; Load then searches for that number and hands the record's items
 * and views to the frame. UpdateItems repeats Load when the frame reports changed items, and it is
 * also passed to the relinking as its callback. The form owns the fetched record and the frame
 * only uses its items, so the frame is cleared before the record is replaced.
 */
#include "client/opac/holdings/item_list_host_form.h"

#include "client/opac/holdings/item_list_frame.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/views/view.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace {
constexpr int kUseBibId = 12101;
constexpr int kItemView = 20020;
constexpr int kBriefView = 20001;
}  // namespace

TItemListHostForm::TItemListHostForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("ItemListHostForm");
    SetCaption("Items");
    ItemList = new TItemListFrame(this);
    ItemList->OnItemsChanged = [this] { UpdateItems(); };
    const auto button = [this](const char* name, ui::TAction* action) {
        auto* b = new ui::TButton(this);
        b->SetName(name);
        if (action) b->SetAction(action);
        return b;
    };
    HoldButton = button("HoldButton", ItemList->HoldItemsAction);
    ReleaseButton = button("ReleaseButton", ItemList->ReleaseAction);
    RelinkButton = button("RelinkButton", ItemList->RelinkAction);
    // With no action behind it, this button needs its caption and click handler set by hand.
    CloseButton = button("CloseButton", nullptr);
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };
    // The held items go to the title shown here. The record is looked up at the click because a
    // reload replaces it, and the cast succeeds because Load stores a record only after the same
    // cast has worked.
    ItemList->RelinkAction->OnExecute = [this](TObject*) {
        TXarRecord* record = record_.get();
        TMARCRec* marc = record ? dynamic_cast<IOPACRecord*>(record)->GetMARCRecord() : nullptr;
        RelinkHeldItems(GetConnection(), marc, [this] { UpdateItems(); });
    };
    auto& column = SetColumnLayout();
    column.Add(ItemList, 1);
    auto& buttons = column.AddRow();
    buttons.Add(HoldButton);
    buttons.Add(ReleaseButton);
    buttons.Add(RelinkButton);
    buttons.AddStretch();
    buttons.Add(CloseButton);
    SetBounds(80, 80, 820, 560);
}

TItemListHostForm::~TItemListHostForm() = default;

bool TItemListHostForm::ShowTitle(TConnection* connection, int64_t titleId)
{
    SetConnection(connection);
    titleId_ = titleId;
    return Load();
}

void TItemListHostForm::UpdateItems() { Load(); }

bool TItemListHostForm::Load()
{
    TConnection* connection = GetConnection();
    if (!connection) return false;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT", 1, kUseBibId,
                                                        std::to_string(titleId_));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    auto* opac = dynamic_cast<IOPACRecord*>(found.get());
    // Returning before anything is cleared keeps the previous record and its rows on show when the
    // fetch fails. A null result ends here too, as dynamic_cast of null gives null.
    if (!opac || !opac->GetMARCRecord()) return false;
    // The frame lets go of the old record's items before they go.
    ItemList->Clear();
    // Only the ownership moves, so opac still points at the same object below.
    record_ = std::move(found);
    TMARCRec* marc = opac->GetMARCRecord();
    const std::string leader = marc->GetLeader();
    // Leader positions 6 and 7 are the record type and bibliographic level: "00000nam" gives 'a'
    // and 'm'. A leader that is too short gives a blank.
    const char type = leader.size() > 6 ? leader[6] : ' ';
    const char level = leader.size() > 7 ? leader[7] : ' ';
    ItemList->LoadTitleItems(connection, opac->GetItemIterator(), 0, marc,
                             TViewFactory::CreateView(connection, kItemView, type, level),
                             dynamic_cast<IOPACRequests*>(record_.get()));
    ItemList->ShowBriefRecord(TViewFactory::CreateView(connection, kBriefView, type, level), marc);
    ItemList->LoadLocationFilter(*opac->GetItemIterator());
    return true;
}

}  // namespace halvex
