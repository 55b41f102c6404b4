#include "client/opac/headings/heading_list_form.h"

#include <algorithm>

#include "client/shell/module_actions.h"
#include "client/opac/headings/browse_data.h"
#include "client/opac/headings/browse_heading_types.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/opac/headings/cross_references_form.h"
#include "client/opac/headings/heading_manager.h"
#include "client/opac/headings/heading_menus.h"
#include "client/opac/headings/heading_seams.h"
#include "client/opac/opac_commands.h"
#include "client/opac/search/search_start.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_pdu.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

constexpr const char* kUnit = "THeadingListForm";
constexpr int kAuthorUse = 1003;
constexpr int kHeadingSearchKind = 3;

THeadingListForm*& TheForm()
{
    static THeadingListForm* form = nullptr;
    return form;
}

std::string Text(const char* key, const char* english) { return LegacyText(kUnit, key, english); }
void Error(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

std::string CodedId(int id) { return std::string(1, '\x01') + std::to_string(id); }

char TypeCodeOf(const TXarHeadingRecord& heading)
{
    const std::string type = heading.GetHeadingType();
    return type.empty() ? '\0' : type[0];
}

// 20 pixels wide: a page for notes, a plus for see also, an arrow for see.
ui::TBitmap DrawHeadingPicture(THeadingPicture kind)
{
    ui::TBitmap picture(20, 12);
    ui::TCanvas& canvas = picture.GetCanvas();
    canvas.SetBrushColor(ui::clWhite);
    canvas.FillRect({0, 0, 20, 12});
    canvas.SetPenColor(ui::clBlack);
    const bool notes = kind == THeadingPicture::Notes || kind == THeadingPicture::NotesSeeAlso;
    if (notes) {
        canvas.FrameRect({1, 1, 9, 11});
        for (int y : {4, 6, 8}) {
            canvas.MoveTo(3, y);
            canvas.LineTo(7, y);
        }
    }
    if (kind == THeadingPicture::SeeAlso || kind == THeadingPicture::NotesSeeAlso) {
        canvas.MoveTo(11, 6);
        canvas.LineTo(18, 6);
        canvas.MoveTo(14, 3);
        canvas.LineTo(14, 10);
    }
    if (kind == THeadingPicture::See) {
        canvas.MoveTo(3, 6);
        canvas.LineTo(16, 6);
        canvas.MoveTo(12, 3);
        canvas.LineTo(16, 6);
        canvas.MoveTo(12, 9);
        canvas.LineTo(16, 6);
    }
    return picture;
}

std::unique_ptr<TXarQueryNode> FilterLeaf(int use, const std::string& term)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

}  // namespace

const ui::TBitmap& THeadingListForm::Picture(THeadingPicture picture)
{
    static const ui::TBitmap pictures[] = {
        DrawHeadingPicture(THeadingPicture::Notes), DrawHeadingPicture(THeadingPicture::SeeAlso),
        DrawHeadingPicture(THeadingPicture::See), DrawHeadingPicture(THeadingPicture::NotesSeeAlso)};
    const int index = static_cast<int>(picture);
    return pictures[index < 0 || index > 3 ? 0 : index];
}

THeadingListForm::THeadingListForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetName("HeadingListForm");
    SetCaption("List of Headings");
    SetKeyPreview(true);
    SetPosition(TPosition::poScreenCenter);
    TheForm() = this;

    SearchLabel = new TLabel(this);
    SearchLabel->SetName("SearchLabel");
    SearchLabel->SetShowAccelChar(false);
    CountLabel = new TLabel(this);
    CountLabel->SetName("CountLabel");
    CountLabel->SetCaption("0 / 0");
    CountLabel->SetAlignment(TAlignment::taRightJustify);
    HeadingListBox = new TMultiColumnListBox(this);
    HeadingListBox->SetName("HeadingListBox");
    HeadingListBox->AddSection("Hits", 60).Alignment = TAlignment::taRightJustify;
    HeadingListBox->AddSection("Heading", 420);
    HeadingListBox->SetVisibleHeader(false);
    HeadingListBox->SetScrollBars(TScrollStyle::ssNone);
    HeadingListBox->SetWordWrap(false);
    HeadingScrollBar = new TScrollBar(this, TScrollBarKind::sbVertical);
    HeadingScrollBar->SetName("HeadingScrollBar");
    HeadingScrollBar->SetRange(0, 20);
    HeadingScrollBar->SetPageSize(10);
    HeadingScrollBar->SetLargeChange(10);
    HeadingScrollBar->SetTabStop(false);
    HeadingTabControl = new TTabControl(this);
    HeadingTabControl->SetName("HeadingTabControl");
    HeadingTabControl->SetTabStop(false);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        return b;
    };
    ViewBtn = button("ViewBtn", "View");
    ViewBtn->SetDefault(true);
    BrowseBtn = button("BrowseBtn", "Browse");
    NotesBtn = button("NotesBtn", "Notes");
    DeleteBtn = button("DeleteBtn", "Delete");

    menus_ = std::make_unique<THeadingMenus>(*this, "Heading", [this] { UpdateActions(); });
    HeadingPopup = menus_->Popup;
    HeadingActions = menus_->AddHeadingActions({[this] { NextSearchActionExecute(this); },
                                                [this] { PreviousSearchActionExecute(this); },
                                                [this] { NewSearchActionExecute(this); },
                                                [this] { CopyHeadingActionExecute(this); },
                                                [this] { MergeHeadingActionExecute(this); },
                                                [this] { ViewAuthorityActionExecute(this); },
                                                [this] { AddHeadingToEditor(false); },
                                                [this] { AddHeadingToEditor(true); }});

    menus_->AddWhatsThis();
    menus_->AddPopupItem("", nullptr);
    NextSearchItem = menus_->AddPopupItem("NextSearchItem", HeadingActions.NextSearch);
    PreviousSearchItem = menus_->AddPopupItem("PreviousSearchItem", HeadingActions.PreviousSearch);
    menus_->AddPopupItem("", nullptr);
    NewSearchItem = menus_->AddPopupItem("NewSearchItem", HeadingActions.NewSearch);
    menus_->AddPopupItem("", nullptr);
    menus_->AddHeadingItems(HeadingActions, CopyHeadingItem, MergeHeadingItem, ViewAuthorityItem, AddAuthorityItem,
                            ReplaceHeadingItem);
    const THeadingActions& a = HeadingActions;
    menus_->AddMenu("HeadingsMenu", "List of Headings", 21,
                    {a.NextSearch, a.PreviousSearch, nullptr, a.NewSearch, nullptr, a.CopyHeading, a.MergeHeading,
                     nullptr, a.ViewAuthority, a.AddAuthority, a.ReplaceHeading});
    HeadingListBox->SetPopupMenu(HeadingPopup);
    HeadingTabControl->SetPopupMenu(HeadingPopup);

    auto& grid = SetGridLayout();
    auto& top = grid.AddRow(0, 0, 1, 3);
    top.Add(SearchLabel, 1);
    top.Add(CountLabel);
    grid.Add(HeadingListBox, 1, 0);
    grid.Add(HeadingScrollBar, 1, 1);
    grid.Add(HeadingTabControl, 2, 0, 1, 2);
    auto& buttons = grid.AddRow(1, 2, 2, 1).AddColumn();
    for (TButton* b : {ViewBtn, BrowseBtn, NotesBtn, DeleteBtn}) buttons.Add(b);
    buttons.AddStretch();
    grid.SetRowStretch(1, 1);
    grid.SetColumnStretch(0, 1);
    SetWidth(600);
    SetHeight(400);

    HeadingTabControl->OnChange() = [this](TObject* sender) { HeadingTabControlChange(sender); };
    ViewBtn->OnClick = [this](TObject* sender) { ViewActionExecute(sender); };
    BrowseBtn->OnClick = [this](TObject* sender) { BrowseActionExecute(sender); };
    NotesBtn->OnClick = [this](TObject* sender) { NotesActionExecute(sender); };
    DeleteBtn->OnClick = [this](TObject* sender) { DeleteActionExecute(sender); };
    HeadingListBox->GetList().OnClick = [this](TObject* sender) { HeadingListClick(sender); };
    HeadingListBox->GetList().OnDblClick = [this](TObject* sender) { ViewActionExecute(sender); };
    HeadingListBox->GetList().OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        HeadingListBoxKeyDown(sender, key, shift);
    };
    HeadingListBox->GetList().OnMouseMove = [this](TObject*, TShiftState, int x, int y) { UpdateLineHint(x, y); };
    HeadingScrollBar->OnScrollCode = [this](TObject* sender, TScrollCode code, int& position) {
        if (code != TScrollCode::scTrack) HeadingScrollBarScroll(sender, position);
    };
    OnMouseMove = [this](TObject*, TShiftState, int, int) { hint_->ReleaseHandle(); };
    OnDeactivate = [this](TObject*) { hint_->ReleaseHandle(); };
    OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    hint_ = std::make_unique<THintWindow>();
    SetMinSize(GetWidth(), GetHeight());
    UpdateActions();
    menus_->MergeIntoMainWindow();
}

ui::TMainMenu* THeadingListForm::GetMergedMenu() const { return menus_->Menu; }

THeadingListForm::~THeadingListForm()
{
    if (TheForm() == this) TheForm() = nullptr;
}

THeadingListForm* THeadingListForm::Instance() { return TheForm(); }

int THeadingListForm::GetTabCount() const { return HeadingTabControl->GetTabCount(); }

void THeadingListForm::ShowHeadingList(TConnection* connection, TAPISearchPtr search, int useAttribute,
                                       const IOPACWindows::THeadingListFlags& flags)
{
    if (!connection || !search) return;
    RegisterHeadingRecordClass();
    THeadingListForm* form = Instance();
    if (!form) form = ui::Create<THeadingListForm>(&ui::Application());
    TAPISearch* running = search.get();
    form->AddTab(std::move(search), useAttribute);
    form->flags_ = flags;
    running->ExecuteAndNotify(
        [](TObject* target, TObject*, TAPISearch* done) {
            if (auto* window = dynamic_cast<THeadingListForm*>(target)) window->ReceiveObject(done);
        },
        form);
}

void THeadingListForm::ReceiveObject(TObject* object)
{
    if (auto* search = dynamic_cast<TAPISearch*>(object)) {
        HandleSearchResult(*search);
        return;
    }
    Error("Received illegal PDU class " + (object ? object->ClassName() : std::string("nil")));
}

void THeadingListForm::HandleServerMessage(TXarPDU& pdu)
{
    Error("Received illegal PDU class " + pdu.ClassName());
}

void THeadingListForm::AddTab(TAPISearchPtr search, int useAttribute)
{
    // The same caption rule as the Browse window's tabs.
    const std::string caption = BrowseTabCaption(search->GetQueryText());
    containers_.push_back(std::make_unique<TResultSetContainer>(std::move(search), useAttribute));
    HeadingTabControl->AddTabObject(caption, containers_.back().get());
    UpdateActions();
}

int THeadingListForm::FindTab(const TAPISearch* search) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        auto* container = static_cast<TResultSetContainer*>(HeadingTabControl->GetTabObject(i));
        if (container && container->Search.get() == search) return i;
    }
    return -1;
}

TResultSetContainer* THeadingListForm::CurrentContainer() const
{
    const int index = HeadingTabControl->GetTabIndex();
    return index < 0 ? nullptr : static_cast<TResultSetContainer*>(HeadingTabControl->GetTabObject(index));
}

int THeadingListForm::CurrentUseAttribute() const
{
    TResultSetContainer* container = CurrentContainer();
    return container ? container->UseAttribute : kAuthorUse;
}

void THeadingListForm::HandleSearchResult(TAPISearch& search)
{
    const int tab = FindTab(&search);
    if (tab < 0) {
        Error(Text("UnknownResultSet", "Unable to find the tab to display these results."));
        return;
    }
    HeadingTabControl->SetTabIndex(tab);
    if (search.ShowErrors()) {
        DeleteTab(tab);
        return;
    }
    TResultSetContainer* container = CurrentContainer();
    if (container->FirstDisplay) {
        container->FirstDisplay = false;
        ShowTab();
    } else {
        FillPage();
    }
    SetWindowState(ui::TWindowState::wsNormal);
    Show();
}

THeadingLineSettings THeadingListForm::LineSettings() const
{
    TOPACRegistryInterface registry;
    THeadingLineSettings settings;
    settings.ShowBlindReferences = registry.GetShowBlindReferences();
    settings.ShowHeadingTypes = registry.GetShowHeadingTypes();
    settings.ShowAuthoritySource = registry.GetShowAuthoritySource();
    settings.MultiLingual = TMultiLingualSubjectHeadingsFlag::IsSet();
    return settings;
}

void THeadingListForm::ShowTab()
{
    TResultSetContainer* container = CurrentContainer();
    if (!container) {
        HeadingListBox->Clear();
        SearchLabel->SetCaption("");
        CountLabel->SetCaption("");
        UpdateActions();
        return;
    }
    if (TConnection* connection = dynamic_cast<TConnection*>(container->Search->GetConnection().GetConnectionObject());
        connection && connection != GetConnection())
        SetConnection(connection);
    SearchLabel->SetCaption(container->Search->GetQueryText());
    HeadingScrollBar->SetPosition(container->TopPosition);
    FillPage();
    FinishList();
    if (GetVisible() && HeadingListBox->GetList().CanFocus()) HeadingListBox->GetList().SetFocus();
    SetActiveControl(&HeadingListBox->GetList());
}

void THeadingListForm::FillPage()
{
    filling_ = true;
    HeadingListBox->Clear();
    TResultSetContainer* container = CurrentContainer();
    if (!container) {
        filling_ = false;
        return;
    }
    lineSettings_ = LineSettings();
    container->TopPosition = HeadingScrollBar->GetPosition();
    if (container->ShownCount != 0 && container->ShownCount < container->TopPosition) {
        filling_ = false;
        UpdateActions();
        return;
    }
    TAPISearch& search = *container->Search;
    const int count = search.GetResultCount();
    hasResults_ = count > 0;
    {
        ui::TRedrawLock lock(HeadingListBox);
        for (int i = container->TopPosition; i < count; ++i) {
            const auto position = static_cast<std::uint32_t>(i + 1);
            TXarRecord* record = search.FindRecord(position);
            if (!record && !search.InErrorState()) {
                // Fetch the rest of the result set from the page's first line on.
                search.SetWindowStart(static_cast<std::uint32_t>(container->TopPosition + 1));
                search.SetWindowCount(static_cast<std::uint32_t>(count));
                search.Update();
                record = search.FindRecord(position);
            }
            if (record) AddHeadingLine(record);
        }
    }
    const int lines = HeadingListBox->GetItems().GetCount();
    const int page = VisibleLines();
    HeadingScrollBar->SetPageSize(page);
    HeadingScrollBar->SetLargeChange(page);
    const int maximum = lines < page ? lines : std::max(HeadingScrollBar->GetMax(), lines);
    // The range always holds the page that starts at the top line.
    HeadingScrollBar->SetRange(0, std::max(maximum, container->TopPosition + page - 1));
    HeadingScrollBar->SetPosition(container->TopPosition);
    filling_ = false;
    SelectInPage();
}

int THeadingListForm::VisibleLines() const
{
    ui::TBitmap scratch(1, 1);
    scratch.GetCanvas().SetFont(GetFont());
    const int h = std::max(1, scratch.GetCanvas().TextHeight("Ag"));
    return std::max(1, (HeadingListBox->GetList().GetClientHeight() + h) / h);
}

void THeadingListForm::AddHeadingLine(TXarRecord* record)
{
    auto* heading = dynamic_cast<TXarHeadingRecord*>(record);
    if (!heading) {
        HeadingListBox->GetItems().Add("\t" + Text("InvalidHeading", "Error - Invalid heading data"));
        return;
    }
    if (heading->IsBlind() && !lineSettings_.ShowBlindReferences) return;
    TResultSetContainer* container = CurrentContainer();
    const int row = HeadingListBox->GetItems().AddObject(
        HitsText(*heading) + "\t" + HeadingText(*heading, container ? container->UseAttribute : 0, lineSettings_),
        heading);
    const THeadingPicture picture = HeadingPictureOf(*heading);
    if (picture != THeadingPicture::None) HeadingListBox->SetBitmap(row, &Picture(picture));
    if (!heading->IsBlind() && container) {
        const int position = static_cast<int>(heading->GetResultSetPosition());
        std::vector<int>& shown = container->ShownPositions;
        if (std::find(shown.begin(), shown.end(), position) == shown.end()) shown.push_back(position);
    }
}

void THeadingListForm::SelectInPage()
{
    TResultSetContainer* container = CurrentContainer();
    const int lines = HeadingListBox->GetItems().GetCount();
    int row = -1;
    for (int i = 0; container && i < lines && row < 0; ++i) {
        auto* heading = dynamic_cast<TXarHeadingRecord*>(HeadingListBox->GetItems().GetObject(i));
        if (heading && static_cast<int>(heading->GetResultSetPosition()) == container->SelectedPosition + 1) row = i;
    }
    // A heading scrolled off the page gives the selection to the page's first line.
    if (row < 0 && lines > 0) row = 0;
    filling_ = true;
    HeadingListBox->SetItemIndex(row);
    if (row >= 0) HeadingListBox->SetSelected(row, true);
    filling_ = false;
    HeadingListClick(this);
}

TXarHeadingRecord* THeadingListForm::SelectedHeading() const
{
    const int row = HeadingListBox->GetItemIndex();
    if (row < 0 || row >= HeadingListBox->GetItems().GetCount()) return nullptr;
    return dynamic_cast<TXarHeadingRecord*>(HeadingListBox->GetItems().GetObject(row));
}

void THeadingListForm::HeadingListClick(ui::TObject*)
{
    if (filling_) return;
    TResultSetContainer* container = CurrentContainer();
    if (container) {
        if (TXarHeadingRecord* heading = SelectedHeading())
            container->SelectedPosition = static_cast<int>(heading->GetResultSetPosition()) - 1;
        KeepSelectionVisible();
        UpdateCountLabel();
    }
    UpdateActions();
}

void THeadingListForm::KeepSelectionVisible()
{
    TResultSetContainer* container = CurrentContainer();
    const int row = HeadingListBox->GetItemIndex();
    const int page = VisibleLines();
    if (!container || row < page || keeping_) return;
    // Scroll so that the selected line is the page's last one.
    keeping_ = true;
    HeadingScrollBar->SetPosition(std::max(0, container->SelectedPosition - page + 1));
    FillPage();
    keeping_ = false;
}

void THeadingListForm::UpdateCountLabel()
{
    TResultSetContainer* container = CurrentContainer();
    if (!container) return;
    const int count = container->Search->GetResultCount();
    const bool blind = lineSettings_.ShowBlindReferences;
    container->ShownCount = static_cast<int>(container->ShownPositions.size());
    const std::vector<int>& shown = container->ShownPositions;
    if (TXarHeadingRecord* heading = SelectedHeading()) {
        const int position = static_cast<int>(heading->GetResultSetPosition());
        if (blind) {
            CountLabel->SetCaption(std::to_string(position) + " / " + std::to_string(count));
        } else {
            std::vector<int> sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            const auto at = std::find(sorted.begin(), sorted.end(), position);
            const int place = at == sorted.end() ? 0 : static_cast<int>(at - sorted.begin()) + 1;
            CountLabel->SetCaption(std::to_string(place) + " / " + std::to_string(container->ShownCount));
        }
    } else {
        CountLabel->SetCaption(std::to_string(container->SelectedPosition + 1) + " / " +
                               std::to_string(blind ? count : container->ShownCount));
    }
}

void THeadingListForm::FinishList()
{
    TResultSetContainer* container = CurrentContainer();
    ui::TStrings& items = HeadingListBox->GetItems();
    if (items.GetCount() > 0 && !lineSettings_.ShowBlindReferences && container && container->ShownCount > 0)
        while (items.GetCount() > container->ShownCount) items.Delete(items.GetCount() - 1);
    if (items.GetCount() == 0) {
        items.Add("\t" + (hasResults_ ? Text("NoTermsDisplayed", "No results qualified for display.")
                                      : Text("NoTermsReturned", "No results found.")));
        CountLabel->SetCaption("0 / 0");
    }
    UpdateActions();
}

void THeadingListForm::UpdateActions()
{
    TXarHeadingRecord* heading = SelectedHeading();
    const char code = heading ? TypeCodeOf(*heading) : '\0';
    const bool authority = heading && std::string("lnop").find(code) == std::string::npos;
    HeadingActions.ViewAuthority->SetEnabled(authority);
    HeadingActions.CopyHeading->SetEnabled(authority);
    HeadingActions.MergeHeading->SetEnabled(authority && copiedHeadingId_ != -1);
    const bool insertable = heading && !heading->IsSeeOnly() && code != 'k';
    HeadingActions.AddAuthority->SetEnabled(insertable && HasHeadingEditor());
    HeadingActions.ReplaceHeading->SetEnabled(insertable && GetOPACWindows().CanReplaceHeading());
    NotesBtn->SetEnabled(heading && HasHeadingNotes(*heading));
    ViewBtn->SetEnabled(heading != nullptr);
    BrowseBtn->SetEnabled(heading != nullptr);
    DeleteBtn->SetEnabled(GetTabCount() > 0);
    HeadingActions.NextSearch->SetEnabled(GetTabCount() > 1);
    HeadingActions.PreviousSearch->SetEnabled(GetTabCount() > 1);
}

// ---------------------------------------------------------------------------

void THeadingListForm::ViewActionExecute(ui::TObject*)
{
    TXarHeadingRecord* heading = SelectedHeading();
    TConnection* connection = GetConnection();
    if (!heading || !connection) return;
    const std::string term = CodedId(heading->GetHeadingId());
    if (heading->GetReferenceCount() > 0) {
        std::vector<int> locations;
        TAbstractSearchFilter* filters = connection->GetSearchFilters();
        if (flags_.FiltersUsed && filters)
            for (int i = 0; i < filters->GetLocationCount(); ++i)
                if (filters->IsLocationSelected(i)) locations.push_back(filters->GetLocationId(i));
        TOPACCrossReferencesForm::StartCrossReferences(connection, term, flags_.ItemClassFilter,
                                                       flags_.CollectionGroupFilter, flags_.FondsFilter, locations,
                                                       heading->GetHeading());
        return;
    }
    if (heading->GetHitCount() <= 0) {
        ui::MessageDlg(Text("NoRecords", "This term has no records.  Please select a term with records to view"),
                       ui::TMsgDlgType::mtWarning, ui::mbOK);
        return;
    }
    try {
        TAPISearchPtr search =
            TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), connection->GetDefaultDatabase());
        if (connection->GetServerKind() == skHalvex) search->GetSearchRequest().SetInteger(3, 5);
        search->SetWindowCount(5);
        search->SetQueryText(GetSearchAttributeCaption(std::to_string(CurrentUseAttribute()), kHeadingSearchKind) +
                             ": " + heading->GetHeading());
        TXarQuery& query = search->GetSearchRequest().GetQuery();
        if (TAbstractSearchFilter* filters = connection->GetSearchFilters()) {
            if (flags_.FiltersUsed && filters->UseFilters) filters->ApplyLocationFilter(query);
            if (flags_.FondsFilter && filters->FondsFilterAnswered) query.AddNode(kOperatorAnd, FilterLeaf(12134, "1"));
            if (flags_.CircularStatusFilter) filters->ApplyCircularStatusFilter(query);
            if (flags_.NoOrdersFilter) filters->ApplyNoOrdersFilter(query);
            if (flags_.NoCircularsFilter) filters->ApplyNoCircularsFilter(query);
            if (flags_.CollectionGroupFilter) filters->ApplyCollectionGroupFilter(query);
            if (flags_.ItemClassFilter) filters->ApplyItemClassFilter(query);
        }
        TXarAttributesPlusTerm& line = query.AddAttributesPlusTermFirst(kOperatorAnd);
        line.GetTerm().SetText(term);
        line.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 2000));
        HandOverHeadingSearch(std::move(search));
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

void THeadingListForm::BrowseActionExecute(ui::TObject*)
{
    TXarHeadingRecord* heading = SelectedHeading();
    if (!heading || !GetConnection()) return;
    try {
        GetOPACWindows().OpenBrowse(GetConnection(), heading->GetHeading(), "", CurrentUseAttribute());
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

void THeadingListForm::ViewAuthorityActionExecute(ui::TObject*)
{
    TXarHeadingRecord* heading = SelectedHeading();
    if (!heading || !GetConnection()) return;
    StartControlNumberSearch(*GetConnection(), std::to_string(heading->GetHeadingId()), 12102, true);
}

void THeadingListForm::NotesActionExecute(ui::TObject*)
{
    if (TXarHeadingRecord* heading = SelectedHeading())
        THeadingNotesForm::ShowNotes(heading->GetNotes(), heading->GetSeeAlsoNotes());
}

void THeadingListForm::CopyHeadingActionExecute(ui::TObject*)
{
    TXarHeadingRecord* heading = SelectedHeading();
    copiedHeadingId_ = heading ? heading->GetHeadingId() : -1;
    UpdateActions();
}

void THeadingListForm::MergeHeadingActionExecute(ui::TObject*)
{
    TXarHeadingRecord* heading = SelectedHeading();
    if (!heading || copiedHeadingId_ == -1) return;
    try {
        GetOPACWindows().MergeHeadings(GetConnection(), "DEFAULT-A", std::to_string(copiedHeadingId_), 0,
                                       std::to_string(heading->GetHeadingId()), nullptr);
    } catch (const EClientIsBusy&) {
        ui::Beep();
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

void THeadingListForm::AddHeadingToEditor(bool replace)
{
    if (!HasHeadingEditor()) {
        Error(LegacyText("TOPACBrowseForm", "NoEditor", "No editor window available!"));
        return;
    }
    TXarHeadingRecord* heading = SelectedHeading();
    if (!heading || !GetConnection()) {
        Error(LegacyText("TOPACBrowseForm", "NoTermCopy", "You must select a term to copy"));
        return;
    }
    try {
        TConnection& connection = *GetConnection();
        const char* syntax = replace ? "1.2.840.10003.5.105" : "1.2.840.10003.5.10";
        TAPISearchPtr search =
            replace ? TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "DEFAULT-HEADINGS", 1, 12,
                                                   std::to_string(heading->GetHeadingId()))
                    : TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "", 5, 2007,
                                                   CodedId(heading->GetHeadingId()));
        search->GetSearchRequest().SetString(5, syntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
        SendHeadingSearch(&connection, std::move(search), replace, CurrentUseAttribute());
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

// ---------------------------------------------------------------------------

void THeadingListForm::HeadingTabControlChange(ui::TObject*) { ShowTab(); }

void THeadingListForm::SelectTab(int index)
{
    HeadingTabControl->SetTabIndex(index);
    HeadingTabControlChange(this);
}

void THeadingListForm::DeleteTab(int index)
{
    if (index < 0 || index >= GetTabCount()) return;
    auto* container = static_cast<TResultSetContainer*>(HeadingTabControl->GetTabObject(index));
    // The lines point into the search's records.
    filling_ = true;
    HeadingListBox->Clear();
    filling_ = false;
    HeadingTabControl->DeleteTabObject(index);
    containers_.erase(std::remove_if(containers_.begin(), containers_.end(),
                                     [container](const auto& c) { return c.get() == container; }),
                      containers_.end());
    UpdateActions();
    if (GetTabCount() > 0) {
        SelectTab(std::max(0, index - 1));
        return;
    }
    Close();
}

void THeadingListForm::DeleteActionExecute(ui::TObject*) { DeleteTab(HeadingTabControl->GetTabIndex()); }

void THeadingListForm::NextSearchActionExecute(ui::TObject*)
{
    const int count = GetTabCount();
    if (count == 0) return;
    SelectTab((HeadingTabControl->GetTabIndex() + 1) % count);
}

void THeadingListForm::PreviousSearchActionExecute(ui::TObject*)
{
    const int count = GetTabCount();
    if (count == 0) return;
    const int index = HeadingTabControl->GetTabIndex();
    SelectTab(index <= 0 ? count - 1 : index - 1);
}

void THeadingListForm::NewSearchActionExecute(ui::TObject*) { OpenOPACSearchPage(100); }

void THeadingListForm::HeadingScrollBarScroll(ui::TObject*, int position)
{
    HeadingScrollBar->SetPosition(position);
    FillPage();
}

void THeadingListForm::HeadingListBoxKeyDown(ui::TObject*, ui::TKey& key, ui::TShiftState)
{
    TResultSetContainer* container = CurrentContainer();
    if (!container) return;
    const int count = container->Search->GetResultCount();
    if (key == ui::vk::Home) {
        container->SelectedPosition = 0;
        container->TopPosition = 0;
        HeadingScrollBar->SetPosition(0);
        FillPage();
        key = 0;
    } else if (key == ui::vk::End) {
        container->SelectedPosition = std::max(0, count - 1);
        container->TopPosition = container->SelectedPosition;
        const int last = HeadingListBox->GetItems().GetCount() - 1;
        filling_ = true;
        HeadingListBox->SetItemIndex(last);
        filling_ = false;
        HeadingListClick(this);
        key = 0;
    } else if (key == ui::vk::Up && HeadingListBox->GetItemIndex() <= 0 && container->TopPosition > 0) {
        // Above the page's first line: one line back.
        container->SelectedPosition = container->TopPosition - 1;
        HeadingScrollBar->SetPosition(container->TopPosition - 1);
        FillPage();
        key = 0;
    }
}

void THeadingListForm::FormKeyDown(ui::TObject*, ui::TKey& key, ui::TShiftState shift)
{
    const bool ctrl = (shift & ui::ssCtrl) != 0;
    if (ctrl && key == ui::vk::Tab) {
        if (shift & ui::ssShift)
            PreviousSearchActionExecute(this);
        else
            NextSearchActionExecute(this);
        key = 0;
    } else if (ctrl && (key == 'C' || key == 'V')) {
        UpdateActions();
        if (key == 'C' && CopyHeadingItem->GetEnabled()) CopyHeadingActionExecute(this);
        if (key == 'V' && MergeHeadingItem->GetEnabled()) MergeHeadingActionExecute(this);
        key = 0;
    }
}

void THeadingListForm::UpdateLineHint(int x, int y)
{
    if (!IsActive()) return;
    ui::TControl& list = HeadingListBox->GetList();
    const int row = HeadingListBox->ItemAtPos({x, y}, true);
    const bool inside = x >= 0 && y >= 0 && x < list.GetWidth() - 60 && y < list.GetHeight() - 50;
    const ui::TBitmap* picture = row >= 0 && inside ? HeadingListBox->GetBitmap(row) : nullptr;
    const bool see = picture == &Picture(THeadingPicture::See);
    if (!picture || (!see && picture != &Picture(THeadingPicture::SeeAlso))) {
        hint_->ReleaseHandle();
        return;
    }
    const std::string text = GetNewMessage(see ? "SeeHint" : "SeeAlsoHint");
    const ui::TPoint at = list.ClientToScreen({x, y});
    hint_->ActivateHint({at.X + 10, at.Y + 10, at.X + hint_->TextWidth(text) + 18, at.Y + 25}, text);
}

}  // namespace halvex
