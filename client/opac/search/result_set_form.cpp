/*
 * Shows a search manager's titles page by page in pairs of labels. ShowManager takes over the
 * manager and resets the scroll bar; FetchPage then gets the page's records and DrawPage runs each
 * through a view, whose lines come back through TCallbackLink and AddLine into the labels. The
 * bar's position is the number of the first title shown, from 1, and slots count from 0, so their
 * sum names a title. Movement keys, resizing and the end of a scroll go through Repage. Label
 * indexes are computed from linesPerTitle_, so BuildLines rebuilds the labels when it changes.
 */
#include "client/opac/search/result_set_form.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/opac/opac_windows.h"
#include "client/opac/search/sort_result_set.h"
#include "client/output/export/export_records.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/shell/connection_configuration.h"
#include "client/views/marc_combiners.h"
#include "client/views/marc_field_formatters.h"
#include "client/views/view.h"
#include "components/hint_labels.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

constexpr int kListOfTitlesView = 20001;
constexpr int kLinesPerTitleParameter = 181;

// Holds the one form that Open made, or null. The destructor clears it, so Open can make a new
// form after the window has closed.
TOPACResultSetForm*& TheForm()
{
    static TOPACResultSetForm* form = nullptr;
    return form;
}

TConnection* ConnectionOfManager(ISearchManager& manager)
{
    TAPISearch* search = manager.GetSearch();
    return search ? dynamic_cast<TConnection*>(search->GetConnection().GetConnectionObject()) : nullptr;
}

// A leader that is too short reads as blanks, so the view choice in DrawTitle never indexes past
// its end.
char LeaderAt(const TMARCRec& record, size_t index)
{
    const std::string leader = record.GetLeader();
    return index < leader.size() ? leader[index] : ' ';
}

// The list's buttons leave Enter to the form: with the focus on one of
// them, Enter still opens the title (Space presses the button).
class TListButton : public ui::TButton {
public:
    using ui::TButton::TButton;
    bool WantsKey(ui::TKey key) const override { return key == ui::vk::Return || ui::TButton::WantsKey(key); }
};

}  // namespace

// The view's lines reach the window through this; the window outlives
// every presentation made during a DrawTitle.
class TOPACResultSetForm::TCallbackLink : public IListCallback {
public:
    explicit TCallbackLink(TOPACResultSetForm* form) : form_(form) {}
    void WriteLine(const std::string& label, const std::string& value, int tag, int lineIndex) override
    {
        // The tag is the slot that DrawTitle gave the presentation. AddLine takes the line before
        // the slot, so the two numbers change places here.
        form_->AddLine(label, value, lineIndex, tag);
    }

private:
    TOPACResultSetForm* form_;
};

// Takes the lines per title from the parameter if it is an integer from 1 to 100; 0, 101, text, a
// missing parameter or a standard exception all give 4.
int TLOTDisplayParameter::GetLinesPerTitle(TConnection* connection)
{
    if (!connection) return 4;
    try {
        const std::unique_ptr<TConfigurationParameter> parameter =
            connection->GetConfigurationParameter(0, kLinesPerTitleParameter);
        if (!parameter) return 4;
        const TParameterValue value = parameter->GetValue({0});
        // Below 1 the lines of a title cannot be laid out.
        if (value.IsInteger() && value.GetInteger() >= 1 && value.GetInteger() <= 100)
            return static_cast<int>(value.GetInteger());
    } catch (const std::exception&) {
        // A malformed parameter counts as absent.
    }
    return 4;
}

void TMARCRecordUtils::GetRecordLanguage(const TMARCRec& record, std::string& name)
{
    name = "English";
    if (record.GetRecordKind() != kRecordKindHoldings) return;
    const TMARCTag* field = record.FindTag(8, 0);
    if (!field) return;
    const std::string data = field->GetData();
    // The code fills offsets 22 to 24, so the field needs at least 25 characters. Each early
    // return leaves the name at English.
    if (data.size() < 25) return;
    const std::string language = TMARCLanguageNamesModule::Default().GetLanguageName(data.substr(22, 3));
    if (!language.empty()) name = language;
}

// Creates the controls and connects their events. What depends on the font or the saved size waits
// for OnCreate, where BuildLines also makes the first title labels.
TOPACResultSetForm::TOPACResultSetForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetName("OPACResultSetForm");
    SetCaption("List of Titles");
    SetHelpContext(37);
    // The form sees keys before the focused control, which FormKeyDown needs to page while a
    // button has the focus.
    SetKeyPreview(true);
    SetPosition(TPosition::poScreenCenter);

    Holdings = new TMessageString(this, "Holdings", "Holdings");
    SurrogateDiagnosticMessage =
        new TMessageString(this, "SurrogateDiagnosticMessage", "*** System Error in displaying record ***");
    ListOfTitlesString = new TMessageString(this, "ListOfTitlesString", "List of Titles");

    TermLabel = new TEllipsisLabel(this);
    TermLabel->SetName("TermLabel");
    // A query can contain an ampersand, which would otherwise be taken for an accelerator mark and
    // not shown.
    TermLabel->SetShowAccelChar(false);
    PositionLabel = new TLabel(this);
    PositionLabel->SetName("PositionLabel");
    PositionLabel->SetShowAccelChar(false);
    ResultPanel = new TPanel(this);
    ResultPanel->SetName("ResultPanel");
    ResultPanel->SetBevelOuter(TBevelCut::bvLowered);
    ResultPanel->SetColor(clWindow);
    ResultScrollBar = new TScrollBar(this, TScrollBarKind::sbVertical);
    ResultScrollBar->SetName("ResultScrollBar");
    ResultScrollBar->SetRange(1, 1);
    SortBtn = new TListButton(this);
    SortBtn->SetName("SortBtn");
    SortBtn->SetCaption("So&rt");
    RefineBtn = new TListButton(this);
    RefineBtn->SetName("RefineBtn");
    RefineBtn->SetCaption("Refine");

    ResultsPopup = new TPopupMenu(this);
    ResultsPopup->SetName("ResultsPopup");
    auto item = [this](const char* name, const char* caption) {
        auto* menuItem = new TMenuItem(this);
        menuItem->SetName(name);
        menuItem->SetCaption(caption);
        ResultsPopup->GetItems()->Add(menuItem);
        return menuItem;
    };
    WhatsThisItem = item("WhatsThisItem", "What's This?");
    item("N1", "-");
    PrintItem = item("PrintItem", "Print...");
    Print949Item = item("Print949Item", "Print with 949 tags...");
    SaveItem = item("SaveItem", "Save...");
    Save949Item = item("Save949Item", "Save with 949 tags...");
    EmailItem = item("EmailItem", "E-mail...");
    Email949Item = item("Email949Item", "E-mail with 949 tags...");
    PrintItem->OnClick = [this](TObject*) { Output(cmPrint, false); };
    Print949Item->OnClick = [this](TObject*) { Output(cmPrint, true); };
    SaveItem->OnClick = [this](TObject*) { Output(cmSave, false); };
    Save949Item->OnClick = [this](TObject*) { Output(cmSave, true); };
    EmailItem->OnClick = [this](TObject*) { Output(cmEmail, false); };
    Email949Item->OnClick = [this](TObject*) { Output(cmEmail, true); };
    WhatsThisItem->OnClick = [this](TObject*) {
        // The help page of the control the menu was opened on, else the window's.
        auto* control = dynamic_cast<TControl*>(ResultsPopup->GetPopupComponent());
        const int context = control && control->GetHelpContext() ? control->GetHelpContext() : GetHelpContext();
        if (context != 0) Application().HelpContext(context);
    };
    SetPopupMenu(ResultsPopup);
    ResultPanel->SetPopupMenu(ResultsPopup);

    auto& grid = SetGridLayout();
    grid.Add(TermLabel, 0, 0, 1, 2);
    grid.Add(ResultPanel, 1, 0);
    grid.Add(ResultScrollBar, 1, 1);
    auto& bottom = grid.AddRow(2, 0, 1, 2);
    bottom.Add(PositionLabel, 1);
    bottom.Add(SortBtn);
    bottom.Add(RefineBtn);
    grid.SetRowStretch(1, 1);
    grid.SetColumnStretch(0, 1);
    SetWidth(489);
    SetHeight(396);

    ResultScrollBar->OnScrollCode = [this](TObject* sender, TScrollCode code, int& position) {
        ResultScrollBarScroll(sender, code, position);
    };
    SortBtn->OnClick = [this](TObject* sender) { SortBtnClick(sender); };
    RefineBtn->OnClick = [this](TObject* sender) { RefineBtnClick(sender); };
    OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    OnCreate = [this](TObject*) {
        SetMinSize(489, 396);
        TCanvas canvas;
        canvas.SetFont(GetFont());
        // Measured before BuildLines, which sizes the slots with it; at least 1, so a line never
        // has zero height.
        lineHeight_ = std::max(1, canvas.TextHeight("Wg"));
        BuildLines();
        TOPACRegistryInterface registry;
        const int height = registry.ReadInteger("LOTHeight", 0);
        const int width = registry.ReadInteger("LOTWidth", 0);
        if (height > 0) SetHeight(height);
        if (width > 0) SetWidth(width);
        // Only now: restoring the size draws nothing.
        ResultPanel->OnResize = [this](TObject* sender) { FormResize(sender); };
        resizeAttached_ = true;
    };
    // While the controls are still there.
    OnDestroy = [this](TObject*) {
        // The drag uses an object this form owns, so it is ended while that object still exists. A
        // drag begun elsewhere is left alone.
        if (ui::IsDragging() && dragObject_ && ui::GetDragObject() == dragObject_.get()) ui::EndDragAt({-1, -1});
        // Detached here, so a resize during destruction cannot rebuild labels or fetch a page.
        ResultPanel->OnResize = nullptr;
        resizeAttached_ = false;
        TOPACRegistryInterface registry;
        registry.WriteInteger("LOTHeight", GetHeight());
        registry.WriteInteger("LOTWidth", GetWidth());
    };
    callback_ = std::make_shared<TCallbackLink>(this);
}

TOPACResultSetForm::~TOPACResultSetForm()
{
    if (TheForm() == this) TheForm() = nullptr;
    manager_.reset();
    GetOPACWindows().CloseRecordView();
}

TOPACResultSetForm* TOPACResultSetForm::Open()
{
    if (!TheForm()) TheForm() = ui::Create<TOPACResultSetForm>(&ui::Application());
    return TheForm();
}

TOPACResultSetForm* TOPACResultSetForm::Instance() { return TheForm(); }

std::string TOPACResultSetForm::Message(TMessageString* message) const { return GetComponentMessage(this, message->GetName()); }

void TOPACResultSetForm::ShowManager(const std::shared_ptr<ISearchManager>& manager)
{
    try {
        IOPACWindows& windows = GetOPACWindows();
        if (windows.IsRecordViewOpen()) windows.HideRecordView();
        manager_ = manager;
        if (!manager_) return;
        SetConnection(ConnectionOfManager(*manager_));
        TConnection* connection = GetConnection();
        const bool holdings = manager_->GetSearchKind() == 4;
        RefineBtn->SetEnabled(connection && !holdings);
        SortBtn->SetEnabled(connection && connection->SupportsOption(8) && !holdings);
        SetCaption(Message(holdings ? Holdings : ListOfTitlesString));
        UpdateCaption();
        // Puts the bar back to 1; ShowPosition, FetchPage and DrawPage all read its position, so
        // this has to come before them.
        InitScrollBar();
        ShowQueryText();
        ShowPosition();
        SetWindowState(ui::TWindowState::wsNormal);
        Show();
        FetchPage();
        DrawPage();
    } catch (const std::exception&) {
        Release();
    }
}

void TOPACResultSetForm::Refresh()
{
    if (!manager_) return;
    // The kept records are dropped first, so FetchPage asks for them anew; the scroll position is
    // not reset.
    manager_->ClearRecords();
    FetchPage();
    DrawPage();
}

void TOPACResultSetForm::ResultSetStatusChanged(int status)
{
    if (status == 1 || status == 4) Release();
}

void TOPACResultSetForm::AddLine(const std::string& leftText, const std::string& rightText, int line, int row)
{
    // A line below its own slot (the holdings lines) is dropped rather than
    // written over the next title.
    if (line < 0 || line + holdingsLineOffset_ >= linesPerTitle_) return;
    const size_t index = static_cast<size_t>(row * linesPerTitle_ + line + holdingsLineOffset_);
    if (index < leftLabels_.size()) {
        leftLabels_[index]->SetCaption(leftText);
        ShowControlIfPermitted(leftLabels_[index]);
    }
    if (index < rightLabels_.size()) {
        rightLabels_[index]->SetCaption(rightText);
        ShowControlIfPermitted(rightLabels_[index]);
    }
}

void TOPACResultSetForm::DoOutput(int command) { Output(command, false); }

void TOPACResultSetForm::Output(int command, bool withItems)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!manager_ || !manager_->GetSearch() || !output) return;
    TAPISearch* search = manager_->GetSearch();
    // The "949" entries fetch the records again with their items.
    std::shared_ptr<TExportDataSet> data;
    if (withItems) data = std::make_shared<TExportBibRecordsWithItems>(search);
    else data = std::make_shared<TExportSingleBibRecords>(search);
    output->Output(command, std::move(data));
}

void TOPACResultSetForm::LanguageChanged()
{
    if (manager_ && manager_->GetCount() > 1 && manager_->IsTitleList()) {
        ShowQueryText();
        DrawPage();
    }
}

int TOPACResultSetForm::TitlesPerPage() const
{
    return TitlesPerPageFor(ResultPanel->GetClientHeight(), lineHeight_, linesPerTitle_);
}

// A slot is its lines plus one blank line, but the last title needs no blank below, and 16 pixels
// are kept as margin. With four lines of 15 pixels a slot is 75: a panel of 300 gives (300 + 15 -
// 16) / 75 = 3 titles, and 301 gives 4. A panel too small for one title still counts as one, so
// the page keys never get a step of zero.
int TOPACResultSetForm::TitlesPerPageFor(int panelHeight, int lineHeight, int linesPerTitle)
{
    const int slot = (linesPerTitle + 1) * lineHeight;
    if (slot <= 0) return 1;
    return std::max(1, (panelHeight + lineHeight - 16) / slot);
}

int TOPACResultSetForm::GetSlotCount() const
{
    return linesPerTitle_ > 0 ? static_cast<int>(leftLabels_.size()) / linesPerTitle_ : 0;
}

void TOPACResultSetForm::BuildLines()
{
    const int lines = TLOTDisplayParameter::GetLinesPerTitle(GetConnection());
    // Slots of another line count are laid out anew.
    if (lines != linesPerTitle_) {
        while (!leftLabels_.empty()) RemoveTitleLabels();
        // Changed only after the old labels are gone, because RemoveTitleLabels takes the old
        // number of lines per slot; TitlesPerPage below needs the new one.
        linesPerTitle_ = lines;
    }
    const int wanted = TitlesPerPage();
    while (GetSlotCount() < wanted) AddTitleLabels(GetSlotCount());
    while (GetSlotCount() > wanted) RemoveTitleLabels();
    // The right labels keep to the panel's right edge.
    const int width = std::max(1, ResultPanel->GetClientWidth() - 126);
    for (ui::TLabel* label : rightLabels_) label->SetWidth(width);
}

void TOPACResultSetForm::AddTitleLabels(int slot)
{
    using namespace ui;
    // With four lines of 15 pixels, slot 2 starts at 2 * 75 + 8 = 158.
    const int top = slot * (linesPerTitle_ + 1) * lineHeight_ + 8;
    TFont bold = GetFont();
    bold.Style.Bold = true;
    const auto make = [&](int left, int width, int y) {
        auto* label = new TLabel(this);
        label->SetParent(ResultPanel);
        label->SetShowAccelChar(false);
        label->SetCursor(TCursor::crHandPoint);
        label->SetTag(slot);
        // Hidden until AddLine gives it text; DrawPage hides it again before each drawing.
        label->SetVisible(false);
        label->SetBounds(left, y, width, lineHeight_);
        label->OnClick = [this](TObject* sender) { LabelClick(sender); };
        label->OnMouseDown = [this](TObject* sender, TMouseButton, TShiftState, int x, int y) {
            LabelMouseDown(sender, x, y);
        };
        label->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
            LabelMouseMove(sender, shift, x, y);
        };
        return label;
    };
    for (int line = 0; line < linesPerTitle_; ++line) {
        const int y = top + line * lineHeight_;
        TLabel* left = make(8, 110, y);
        left->SetFont(bold);
        leftLabels_.push_back(left);
        // The right column starts at 118, where the left one ends (8 + 110), and leaves 8 pixels
        // at the panel's edge, hence 126.
        rightLabels_.push_back(make(118, std::max(1, ResultPanel->GetClientWidth() - 126), y));
    }
}

void TOPACResultSetForm::RemoveTitleLabels()
{
    // Takes the last slot only, from the back, so the indexes of the slots before it stay valid.
    for (int line = 0; line < linesPerTitle_ && !leftLabels_.empty(); ++line) {
        ui::TComponent::Free(leftLabels_.back());
        leftLabels_.pop_back();
        ui::TComponent::Free(rightLabels_.back());
        rightLabels_.pop_back();
    }
}

void TOPACResultSetForm::InitScrollBar()
{
    const int count = manager_ ? manager_->GetCount() : 0;
    const int page = TitlesPerPage();
    // The range runs from 1 even for an empty result, so the position set below is always within
    // it.
    ResultScrollBar->SetRange(1, std::max(1, count));
    ResultScrollBar->SetPageSize(page);
    ResultScrollBar->SetLargeChange(page);
    ResultScrollBar->SetPosition(1);
    ResultScrollBar->SetEnabled(page < count);
}

void TOPACResultSetForm::ShowPosition()
{
    if (!manager_) return;
    const int position = ResultScrollBar->GetPosition();
    const int maximum = manager_->GetCount();
    // The last page can be short: position 9 with four titles a page and 10 in all shows 9 - 10 /
    // 10.
    const int last = std::min(position + TitlesPerPage() - 1, maximum);
    const std::string caption =
        manager_->GetSearchKind() == 4 ? Message(Holdings) : GetUnitMessage("Results", "Titles");
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " %d - %d / %d", position, last, maximum);
    PositionLabel->SetCaption(caption + numbers);
}

void TOPACResultSetForm::ShowQueryText()
{
    if (manager_) TermLabel->SetCaption(manager_->GetQueryText());
}

void TOPACResultSetForm::FetchPage()
{
    if (!manager_) return;
    // Has to precede the fetch, so the list gets brief records; OpenRecordAt can fetch a title
    // again when it is opened.
    manager_->UseBriefElementSets();
    manager_->FetchRange(ResultScrollBar->GetPosition(), TitlesPerPage());
}

void TOPACResultSetForm::DrawPage()
{
    // Every label is blanked first, because the drawing below touches only lines that are written.
    for (size_t i = 0; i < leftLabels_.size(); ++i) {
        leftLabels_[i]->SetCaption("");
        leftLabels_[i]->SetVisible(false);
        rightLabels_[i]->SetCaption("");
        rightLabels_[i]->SetVisible(false);
    }
    if (!manager_) return;
    // Views are shared within one drawing and not beyond it, so a new connection never meets a
    // view made for the old one.
    pageViews_.clear();
    const int position = ResultScrollBar->GetPosition();
    const int count = manager_->GetCount();
    // The panel height and the labels can be out of step until BuildLines has run, so the smaller
    // number limits the loop.
    const int slots = std::min(TitlesPerPage(), GetSlotCount());
    TMARCFlag flavour(MakeMARCFlagConnection(GetConnection()));
    for (int slot = 0; slot < slots && position + slot <= count; ++slot) {
        TXarRecord* record = manager_->GetRecord(position + slot);
        if (!record) continue;
        if (TMARCRec* marc = record->GetMARCRecord()) {
            // Done before drawing, title by title, since records of one list may come in different
            // syntaxes.
            if (flavour.IsMultiFormat())
                TCatalogingRegistryInterface().SetBibliographicMARCFormatByRecordSyntax(record->GetRecordSyntax());
            // An exception costs this title alone: its slot gets the message and the loop goes on.
            try {
                DrawTitle(*record, *marc, slot);
            } catch (const std::exception&) {
                AddLine("", Message(SurrogateDiagnosticMessage), 0, slot);
            }
        } else if (dynamic_cast<TXarDiagRec*>(record)) {
            holdingsLineOffset_ = 0;
            AddLine("", Message(SurrogateDiagnosticMessage), 0, slot);
        }
    }
    holdingsLineOffset_ = 0;
    MarkCurrentTitle();
}

void TOPACResultSetForm::MarkCurrentTitle()
{
    // The title Return opens is shown as chosen; it stays on a title of the set.
    if (manager_) {
        // With 10 titles, position 9 and four slots, two titles are on the page, so the mark is
        // held to slot 0 or 1. An empty result gives slot 0.
        const int titles = manager_->GetCount() - ResultScrollBar->GetPosition() + 1;
        markedSlot_ = std::clamp(markedSlot_, 0, std::max(0, std::min(TitlesPerPage(), titles) - 1));
    }
    for (size_t i = 0; i < leftLabels_.size(); ++i) {
        for (ui::TLabel* label : {leftLabels_[i], rightLabels_[i]}) {
            // Both labels of each line carry the slot as their tag, so the mark covers the whole
            // title. The others get the normal colours back, which clears an earlier mark.
            const bool marked = label->GetTag() == markedSlot_;
            ui::TFont font = label->GetFont();
            font.Color = marked ? ui::clHighlightText : ui::clWindowText;
            label->SetFont(font);
            label->SetColor(marked ? ui::clHighlight : ResultPanel->GetColor());
        }
    }
}

void TOPACResultSetForm::DrawTitle(TXarRecord& record, TMARCRec& marc, int slot)
{
    holdingsLineOffset_ = 0;
    TConnection* connection = GetConnection();
    const auto write = [&](TMARCRec& shown, const std::string& syntax) {
        // One view per type and level for the whole page.
        const std::string key{LeaderAt(shown, 6), LeaderAt(shown, 7)};
        // A reference into the map, so a view created below is kept for the next title. A leader
        // starting 00000nam gives the key am; if no view can be made, these lines are left out.
        std::shared_ptr<IView>& view = pageViews_[key];
        if (!view) view = TViewFactory::CreateView(connection, kListOfTitlesView, key[0], key[1]);
        if (!view) return;
        auto presentation = TViewPresentationFactory::CreateListCallbackPresentation(callback_, linesPerTitle_, slot);
        TListViewMARCCombiner combiner(view->GetFields(syntax), presentation, shown);
        combiner.SetConnection(MakeViewConnection(connection));
        combiner.Write(0);
    };
    write(marc, marc.GetRecordSyntax());
    if (manager_ && manager_->GetSearchKind() == 4) {
        if (IOPACRecord* opac = dynamic_cast<IOPACRecord*>(&record)) {
            TXarRecord* holdings = opac->GetHoldingsCount() > 0 ? opac->GetHoldingsRecord(1) : nullptr;
            if (TMARCRec* holdingsMarc = holdings ? holdings->GetMARCRecord() : nullptr) {
                holdingsLineOffset_ = 1;
                write(*holdingsMarc, "");
                holdingsLineOffset_ = 0;
            }
        }
    }
}

void TOPACResultSetForm::OpenRecordAt(int slot)
{
    if (!manager_) return;
    const int position = slot + ResultScrollBar->GetPosition();
    TXarRecord* record = manager_->GetRecord(position);
    if (!record) return;
    // Disabled while the title opens, so a second click or key cannot start another opening; the
    // guard enables the form again on every way out, exceptions included.
    SetEnabled(false);
    struct TEnable {
        TOPACResultSetForm* Form;
        ~TEnable() { Form->SetEnabled(true); }
    } enable{this};
    // Holds the manager for the whole call, even if the list is given another one while a window
    // opens.
    std::shared_ptr<ISearchManager> manager = manager_;
    if (manager->GetSearchKind() == 4) {
        try {
            IOPACRecord* opac = dynamic_cast<IOPACRecord*>(record);
            TXarRecord* holdings = opac && opac->GetHoldingsCount() > 0 ? opac->GetHoldingsRecord(1) : nullptr;
            TMARCRec* holdingsMarc = holdings ? holdings->GetMARCRecord() : nullptr;
            TConnection* connection = GetConnection();
            if (!holdingsMarc || !connection) return;
            // A holdings title is opened by a new search for the control number of its first
            // holdings record, not from this result set.
            auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12104,
                                                       TMARCGeneralAdapter::GetControlNumber(holdingsMarc));
            GetOPACWindows().ShowHoldingsSearch(connection, std::move(search));
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        }
        return;
    }
    TAPISearch* search = manager->GetSearch();
    // The list asked for this record in brief form, so on servers of kind 0 it is requested again
    // before the view shows it.
    if (search && search->GetConnection().GetServerKind() == 0) manager->RefreshRecord(position, "FA");
    GetOPACWindows().ShowRecordView(manager, position);
}

void TOPACResultSetForm::Repage()
{
    // All three steps read the bar's position, so callers set it beforehand. Fetching precedes
    // drawing, which asks the manager for the records one by one.
    ShowPosition();
    FetchPage();
    DrawPage();
}

void TOPACResultSetForm::ResultScrollBarScroll(ui::TObject*, ui::TScrollCode code, int&)
{
    // While the thumb is dragged only the numbers follow; records are fetched once, when the
    // scroll ends.
    if (code == ui::TScrollCode::scTrack)
        ShowPosition();
    else if (code == ui::TScrollCode::scEndScroll)
        Repage();
}

void TOPACResultSetForm::FormKeyDown(ui::TObject*, ui::TKey& key, ui::TShiftState)
{
    int delta = 0;
    switch (key) {
    case ui::vk::Prior:
        delta = -TitlesPerPage();
        break;
    case ui::vk::Next:
        delta = TitlesPerPage();
        break;
    case ui::vk::Up:
        delta = -ResultScrollBar->GetSmallChange();
        break;
    case ui::vk::Down:
        delta = ResultScrollBar->GetSmallChange();
        break;
    case ui::vk::Home:
    case ui::vk::End:
        // The first and the last title: the mark goes with them, also to a
        // last title below the page's top.
        ResultScrollBar->SetPosition(key == ui::vk::Home ? ResultScrollBar->GetMin() : ResultScrollBar->GetMax());
        // For End this is one past the last slot; MarkCurrentTitle, at the end of Repage, brings
        // it back to the last title on the page.
        markedSlot_ = key == ui::vk::Home ? 0 : TitlesPerPage();
        Repage();
        key = 0;
        return;
    case ui::vk::Return:
        // The marked title opens, as a click on it does (the buttons still
        // take Space and their accelerators).
        key = 0;
        // The key is already consumed, because opening can show a message box with an event loop
        // of its own.
        OpenRecordAt(markedSlot_);
        return;
    default:
        return;
    }
    // The mark moves within the page where the bar can go no further (the
    // set's last titles), and Up takes it back to the top before the page
    // moves.
    if (key == ui::vk::Up && markedSlot_ > 0) {
        --markedSlot_;
    } else {
        const int before = ResultScrollBar->GetPosition();
        ResultScrollBar->SetPosition(before + delta);
        // What the bar could not travel goes to the mark. Take Next with four titles a page,
        // position 5 and mark 1, where the bar stops at 7: 1 + 4 - 2 = 3. When the bar moves the
        // full way, the mark keeps its slot.
        markedSlot_ = std::max(0, markedSlot_ + delta - (ResultScrollBar->GetPosition() - before));
    }
    Repage();
    key = 0;
}

void TOPACResultSetForm::FormResize(ui::TObject*)
{
    if (!resizeAttached_) return;
    const int page = TitlesPerPage();
    ResultScrollBar->SetPageSize(page);
    ResultScrollBar->SetLargeChange(page);
    if (manager_) ResultScrollBar->SetEnabled(page < manager_->GetCount());
    // The labels have to fit the new height before Repage fills them, and the right column gets
    // its new width here too.
    BuildLines();
    Repage();
}

void TOPACResultSetForm::SortBtnClick(ui::TObject*)
{
    if (!manager_) return;
    auto* dialog = ui::Create<TOPACSortResultSetForm>(this);
    dialog->SetConnection(GetConnection());
    dialog->SetResultSetName(manager_->GetResultSetName());
    const ui::TModalResult result = dialog->ShowModal();
    ui::TComponent::Free(dialog);
    // The list can be released while the modal dialog runs; it is then left as it is.
    if (result != ui::mrOk || IsReleased()) return;
    SetEnabled(false);
    ResultPanel->SetVisible(false);
    ResultScrollBar->SetPosition(ResultScrollBar->GetMin());
    Repage();
    ResultPanel->SetVisible(true);
    SetEnabled(true);
}

void TOPACResultSetForm::RefineBtnClick(ui::TObject*)
{
    if (!manager_) return;
    GetOPACWindows().OpenRefineSearch(GetConnection(), manager_->GetQueryText(), manager_->GetResultSetName());
}

void TOPACResultSetForm::LabelClick(ui::TObject* sender)
{
    if (auto* label = dynamic_cast<ui::TLabel*>(sender)) OpenRecordAt(label->GetTag());
}

void TOPACResultSetForm::LabelMouseDown(ui::TObject*, int x, int y)
{
    // The press point is kept so that LabelMouseMove can tell a drag from a click that slips a
    // little.
    mouseX_ = x;
    mouseY_ = y;
}

void TOPACResultSetForm::LabelMouseMove(ui::TObject* sender, ui::TShiftState shift, int x, int y)
{
    if (!(shift & ui::ssLeft) || ui::IsDragging()) return;
    const int threshold = ui::GetDragThreshold();
    // Either axis alone can start the drag: with a threshold of 4, a move of 5 across and 0 down
    // is enough, 4 and 4 is not.
    if (std::abs(x - mouseX_) <= threshold && std::abs(y - mouseY_) <= threshold) return;
    if (auto* label = dynamic_cast<ui::TLabel*>(sender)) StartDrag(label);
}

void TOPACResultSetForm::StartDrag(ui::TLabel* label)
{
    if (!manager_) return;
    const int position = label->GetTag() + ResultScrollBar->GetPosition();
    currentRecord_ = manager_->GetRecord(position) ? manager_->GetMARCRecord(position) : nullptr;
    // currentRecord_ keeps the record even when, for an FRBR record that is no manifestation, the
    // drag carries none.
    TMARCRec* carried = currentRecord_;
    if (carried && TFRBRMARCAdapter::IsFRBRRecord(carried) && !TFRBRMARCAdapter::IsManifestation(carried))
        carried = nullptr;
    // Owned by the form and passed to BeginDrag as a bare pointer, so it must last until the end
    // callback resets it.
    dragObject_ = std::make_unique<TMARCRecordDragObject>(label, carried);
    // The button release ends the drag, not a click on the title.
    ui::TNotifyEvent click = std::move(label->OnClick);
    // A moved-from handler has no specified content, so it is emptied explicitly.
    label->OnClick = nullptr;
    ui::BeginDrag(label, dragObject_.get(), [this, label, click](ui::TControl*) {
        label->OnClick = click;
        dragObject_.reset();
    });
}

}  // namespace halvex
