/*
 * Lists the records of a local file by walking it from offset to offset: RecordSummary gives each
 * record's line and the distance to the next one. The dialog keeps only the path and the offsets,
 * in step with the list rows, and loads a record again from the file whenever it is edited,
 * extracted or previewed. Taking records out of the file moves the ones behind them, so Extract
 * corrects the later offsets and Delete works from the end. The preview form holds its own copies
 * and shows one table at a time.
 */
#include "client/cat/editor/multi_select_rec_dlg.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/cat/editor/editor_services.h"
#include "client/cat/record_files.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/read_file_dlg.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/tab_control.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr const char* kUnit = "TMultiSelectRecDlg";

// The lookup may give an empty text or hand back the key itself; either counts as untranslated and
// yields the English text.
std::string Text(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage(kUnit, key);
    return text.empty() || text == GetUnitMessageKey(kUnit, key) ? english : text;
}

// Empty parts are passed over, so a missing subfield leaves no double space: "A", "", "C" gives "A
// C".
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

// Takes the first subfield of each code, in the order of the codes and not of the field: with
// "abc", a field holding $c before $a still gives $a first.
std::string SubfieldsOf(const TMARCTag* tag, const char* codes) {
    if (!tag) return "";
    std::vector<std::string> parts;
    for (const char* code = codes; *code; ++code) parts.push_back(tag->GetSubfield(*code, 0));
    return Join(parts);
}

std::string AllSubfields(const TMARCTag* tag) {
    if (!tag) return "";
    std::vector<std::string> parts;
    for (int i = 0; i < tag->GetSubfieldCount(); ++i) parts.push_back(tag->GetSubfieldAt(i));
    return Join(parts);
}

// The non-sorting markers U+0088 and U+0089 (C2 88, C2 89) go.
std::string WithoutNonSortingMarkers(std::string text) {
    // After an erase the position stays, because the following bytes have moved up to it and may
    // be another marker. Any other character starting with C2, such as C2 A9, is kept and stepped
    // over.
    for (std::size_t at = text.find('\xC2'); at != std::string::npos; at = text.find('\xC2', at)) {
        if (at + 1 < text.size() && (text[at + 1] == '\x88' || text[at + 1] == '\x89'))
            text.erase(at, 2);
        else
            ++at;
    }
    return text;
}

// The bytes from offset up to and including the next record terminator;
// the rest of the file when there is none.
std::int64_t BytesToNextTerminator(const std::string& path, std::int64_t offset) {
    // If the file cannot be opened the loop is not entered and the result is 0, which ends the
    // listing in ListRecords.
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::int64_t length = 0;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually shorter than the buffer and puts the stream in a failed state,
        // but its bytes still count, so gcount decides and not the stream.
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        const char* end = std::find(buffer, buffer + got, '\x1D');
        // The terminator is counted in: found at index 99 of the first block it gives 100, the
        // distance to the byte after it.
        if (end != buffer + got) return length + (end - buffer) + 1;
        length += got;
    }
    return length;
}

// Integer division groups the tags: 100 to 199 give 1, 245 gives 2. The first match in record
// order wins.
const TMARCTag* FirstTagOfHundred(const TMARCRec& record, int hundred) {
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        if (tag && tag->GetTagNumber() / 100 == hundred) return tag;
    }
    return nullptr;
}

}  // namespace

std::pair<std::string, std::int64_t> RecordSummary(const std::string& path, std::int64_t offset) {
    TPartialPtr<TMARCRec> record;
    // Failed assertions pass through to the caller. Other exceptions only make this record count
    // as unreadable, so one bad record does not stop the listing.
    try {
        record = TMARCRecFactory::LoadRecordFromFile(path, offset);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
        record = nullptr;
    }
    // An unreadable record is skipped, not the rest of the file.
    if (!record) return {"", BytesToNextTerminator(path, offset)};
    const int format = record->GetRecordFormat();
    const bool unimarc = format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
    std::string text;
    switch (record->GetRecordKind()) {
        case kRecordKindBib:
            if (unimarc) {
                text = SubfieldsOf(record->FindTag(200, 0), "aef");
            } else {
                const TMARCTag* title = record->FindTag(245, 0);
                if (title) title = TMARCGeneralAdapter::PreferAlternateGraphic(record.get(), title);
                text = SubfieldsOf(title, "abc");
            }
            break;
        case kRecordKindCommunity: text = SubfieldsOf(record->FindTag(245, 0), "abc"); break;
        case kRecordKindAuthority: text = AllSubfields(FirstTagOfHundred(*record, unimarc ? 2 : 1)); break;
        case kRecordKindHoldings:
            // A holdings record without a 004 keeps an empty text but still gets its line and its
            // length.
            if (const TMARCTag* link = record->FindTag(4, 0)) text = link->GetData();
            break;
        case kRecordKindPatron: {
            const TMARCTag* name = record->FindTag(100, 0);
            text = name ? name->GetSubfield('a', 0) : "";
            const TMARCTag* id = record->FindTag(15, 0);
            const std::string number = id ? id->GetSubfield('a', 0) : "";
            // The brackets appear only with a number: "Reader, Ann" and "123" give "Reader, Ann
            // (123)", without a number the name stands alone.
            if (!number.empty()) text += "  (" + number + ")";
            break;
        }
        default: break;
    }
    // The length is measured from the offset asked for, not from where the record starts. With
    // offset 100, a record found at 102 and 500 bytes long, the result is 502 and the next offset
    // 602.
    std::int64_t length = record->GetFileLength();
    // The record may start after blanks between records.
    length += record->GetFileOffset() - offset;
    // Without a usable length from the record, the next terminator in the file decides.
    if (length <= 0) length = BytesToNextTerminator(path, offset);
    return {WithoutNonSortingMarkers(text), length};
}

// ---- Select Record

TMultiSelectRecDlg::TMultiSelectRecDlg(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("MultiSelectRecDlg");
    SetCaption("Select Record");
    SetPosition(TPosition::poScreenCenter);
    SetWidth(560);
    SetHeight(400);

    FileLabel = new TLabel(this);
    FileLabel->SetName("FileLabel");
    FileLabel->SetCaption("File: ");
    FilenameLabel = new TLabel(this);
    FilenameLabel->SetName("FilenameLabel");
    RecordsGroupBox = new TGroupBox(this);
    RecordsGroupBox->SetName("RecordsGroupBox");
    RecordsGroupBox->SetCaption("Records");
    RecordSelectionListBox = new TListBox(RecordsGroupBox);
    RecordSelectionListBox->SetName("RecordSelectionListBox");
    RecordSelectionListBox->SetMultiSelect(true);
    RecordSelectionListBox->OnClick = [this](TObject*) { RecordSelectionListBoxClick(); };
    // ShowForDelete hides the Edit button, and a double click then does nothing.
    RecordSelectionListBox->OnDblClick = [this](TObject*) {
        if (EditBtn->GetVisible()) EditBtnClick();
    };
    auto& group = RecordsGroupBox->SetColumnLayout();
    group.Add(RecordSelectionListBox, 1);

    EditBtn = new TButton(this);
    EditBtn->SetName("EditBtn");
    EditBtn->SetCaption("Edit");
    // Edit, Preview and Extract start disabled, since nothing is selected yet;
    // RecordSelectionListBoxClick enables them.
    EditBtn->SetEnabled(false);
    EditBtn->SetDefault(true);
    EditBtn->OnClick = [this](TObject*) { EditBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    PreviewBtn = new TButton(this);
    PreviewBtn->SetName("PreviewBtn");
    PreviewBtn->SetCaption("Preview");
    PreviewBtn->SetEnabled(false);
    PreviewBtn->OnClick = [this](TObject*) { PreviewBtnClick(); };
    ExtractOrDeleteBtn = new TButton(this);
    ExtractOrDeleteBtn->SetName("ExtractOrDeleteBtn");
    ExtractOrDeleteBtn->SetCaption("Extract");
    ExtractOrDeleteBtn->SetEnabled(false);
    ExtractOrDeleteBtn->OnClick = [this](TObject*) { ExtractOrDeleteBtnClick(); };

    auto& column = SetColumnLayout();
    auto& file = column.AddRow();
    file.Add(FileLabel);
    file.Add(FilenameLabel, 1);
    column.Add(RecordsGroupBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(EditBtn);
    buttons.Add(ExtractOrDeleteBtn);
    buttons.Add(PreviewBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(RecordSelectionListBox);
}

TMultiSelectRecDlg::~TMultiSelectRecDlg() = default;

bool TMultiSelectRecDlg::ShowDialogForFile(const std::string& path) {
    ui::TOwnedPtr<TMultiSelectRecDlg> dialog(ui::Create<TMultiSelectRecDlg>(ui::Application().GetMainForm()));
    return dialog->ShowForFile(path);
}

bool TMultiSelectRecDlg::ShowDialogForDelete(const std::string& path) {
    ui::TOwnedPtr<TMultiSelectRecDlg> dialog(ui::Create<TMultiSelectRecDlg>(ui::Application().GetMainForm()));
    return dialog->ShowForDelete(path);
}

// Edit also stops being the default button, so that Enter is not tied to a hidden button. The flag
// set here makes ExtractOrDeleteBtnClick choose Delete.
bool TMultiSelectRecDlg::ShowForDelete(const std::string& path) {
    deleting_ = true;
    EditBtn->SetVisible(false);
    EditBtn->SetDefault(false);
    ExtractOrDeleteBtn->SetCaption(Text("Delete", "Delete"));
    ExtractOrDeleteBtn->SetHelpContext(628);
    return ShowForFile(path);
}

// Row i of the list and offsets_[i] belong to the same record. Both are emptied and filled
// together, and the other methods rely on that.
void TMultiSelectRecDlg::ListRecords(const std::string& path) {
    path_ = path;
    offsets_.clear();
    RecordSelectionListBox->Clear();
    ui::TOwnedPtr<TReadFileDlg> box(ui::Create<TReadFileDlg>(this));
    TReadFileDlg& progress = *box;
    progress.Show();
    const std::int64_t count = CountRecordsInFile(path);
    std::int64_t offset = 0;
    // Cancelling keeps the records listed so far, and the dialog works on with this shorter list.
    for (std::int64_t i = 0; i < count && !progress.GetCancelled(); ++i) {
        const auto [summary, length] = RecordSummary(path, offset);
        // The lines count from 0, while the number given to a loaded record counts from 1: the
        // line "4." is record 5 of the file.
        RecordSelectionListBox->GetItems().Add(std::to_string(i) + ".  " + summary);
        offsets_.push_back(offset);
        if (i % 10 == 0) {
            progress.SetRecordCount(static_cast<int>(i));
            if (OnListProgress) OnListProgress(progress, static_cast<int>(i));
        }
        // Without progress in the file the same record would be read again for every remaining
        // count. Its line has already been added.
        if (length <= 0) break;
        offset += length;
    }
    progress.Close();
    FilenameLabel->SetCaption(path);
}

bool TMultiSelectRecDlg::ShowForFile(const std::string& path) {
    ListRecords(path);
    return ShowModal() != ui::mrCancel;
}

// The rows come in ascending order, which is also file order. Extract and Delete both depend on it
// when they handle offsets.
std::vector<int> TMultiSelectRecDlg::SelectedEntries() const {
    std::vector<int> selected;
    for (int i = 0; i < RecordSelectionListBox->GetItems().GetCount(); ++i)
        if (RecordSelectionListBox->GetSelected(i)) selected.push_back(i);
    return selected;
}

void TMultiSelectRecDlg::RecordSelectionListBoxClick() {
    const bool any = !SelectedEntries().empty();
    EditBtn->SetEnabled(any);
    ExtractOrDeleteBtn->SetEnabled(any);
    PreviewBtn->SetEnabled(any);
}

namespace {
// Takes over the record and passes it on to the editor manager; without a manager nothing is
// opened.
void EditAsNew(TPartialPtr<TMARCRec> record) {
    if (IEditorManager* manager = GetEditorManager()) manager->EditRecord(std::move(record), nullptr, false);
}
}  // namespace

void TMultiSelectRecDlg::EditBtnClick() {
    ui::TBusyCursor busy;
    for (int i : SelectedEntries()) {
        TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(path_, offsets_[i]);
        // A record that does not load is left out and the other selected ones are still opened.
        if (!record) continue;
        record->SetRecordNumberInFile(i + 1);
        EditAsNew(std::move(record));
    }
    SetModalResult(ui::mrOk);
}

void TMultiSelectRecDlg::ExtractOrDeleteBtnClick() {
    try {
        // Exceptions from either path end in a message, and the dialog stays open because no modal
        // result has been set. Failed assertions are passed on.
        if (deleting_)
            Delete();
        else
            Extract();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TMultiSelectRecDlg::Extract() {
    ui::TBusyCursor busy;
    // The backup comes before the first removal, so an exception from it leaves the method with
    // the file's records still in place.
    BackupRecordFile(path_, "old");
    const std::vector<int> selected = SelectedEntries();
    for (int i : selected) {
        TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(path_, offsets_[i]);
        if (!record) continue;
        // The record is about to leave the file, so its ties to it are cleared before the editor
        // receives it.
        record->SetFileName("");
        record->SetInFile(false);
        record->SetSavedToFile(false);
        EditAsNew(std::move(record));
        // The distance to the next entry must be taken before the offsets change. With offsets 0,
        // 500, 1200 and 1500, extracting row 1 gives 700, and rows 2 and 3 move to 500 and 800.
        // The last entry gets 0, as no later one needs moving.
        const std::int64_t next = i + 1 < GetEntryCount() ? offsets_[i + 1] : offsets_[i];
        RemoveRecordFromFile(path_, offsets_[i]);
        const std::int64_t length = next - offsets_[i];
        for (int j = i + 1; j < GetEntryCount(); ++j) offsets_[j] -= length;
    }
    SetModalResult(ui::mrOk);
}

void TMultiSelectRecDlg::Delete() {
    // The question is asked only if the settings want warnings. Any answer but Yes returns with
    // the file untouched and the dialog still open.
    if (TCatalogingRegistryInterface().GetShowDeleteWarnings() &&
        ui::MessageDlg(Text("ConfirmDeleteRecords", "Are you sure you want to delete the selected records?"),
                       ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel) != ui::mrYes)
        return;
    int count = 0;
    {
        ui::TBusyCursor busy;
        try {
            // As in Extract, the copy is made before anything is removed.
            BackupRecordFile(path_, "old");
            const std::vector<int> selected = SelectedEntries();
            // Going from the last selected record to the first needs no correction of offsets:
            // with 500 and 1500 selected, removing the one at 1500 leaves 500 valid.
            for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
                RemoveRecordFromFile(path_, offsets_[*it]);
                ++count;
            }
        } catch (const EAssertionFailed&) {
            // Other exceptions are handled here and not in ExtractOrDeleteBtnClick, so the closing
            // message still tells how many records were removed before the failure.
            throw;
        } catch (const std::exception& e) {
            ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
        }
    }
    ui::MessageDlg(std::to_string(count) + " " + Text("RecordsDeleted", "The records have been deleted."),
                   ui::TMsgDlgType::mtInformation, ui::mbOK);
    SetModalResult(ui::mrOk);
}

void TMultiSelectRecDlg::PreviewBtnClick() {
    ui::TOwnedPtr<TRecordPreviewingForm> window(ui::Create<TRecordPreviewingForm>(this));
    TRecordPreviewingForm& preview = *window;
    {
        // The busy cursor covers only the loading; its block ends before the window is shown
        // modally.
        ui::TBusyCursor busy;
        for (int i : SelectedEntries()) {
            TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(path_, offsets_[i]);
            if (!record) continue;
            record->SetRecordNumberInFile(i + 1);
            preview.AddRecord(*record);
        }
    }
    preview.ShowModal();
}

// ---- Record Previewing

TRecordPreviewingForm::TRecordPreviewingForm(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("RecordPreviewingForm");
    SetCaption("Record Previewing");
    SetPosition(TPosition::poScreenCenter);
    SetWidth(600);
    SetHeight(440);
    RecordTabControl = new TTabControl(this);
    RecordTabControl->SetName("RecordTabControl");
    RecordTabControl->OnChange() = [this](TObject*) { RecordTabControlChange(); };
    // The layout is kept because AddRecord adds a table to it for each record later on.
    layout_ = &SetColumnLayout();
    layout_->Add(RecordTabControl);
    // RecordTabControlChange gives the focus only in a visible window, so it runs again on showing
    // to put the focus in the current table.
    OnShow = [this](TObject*) { RecordTabControlChange(); };
    // Esc closes; Ctrl+Tab and Ctrl+Shift+Tab change the tab.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key == vk::Escape) {
            key = 0;
            SetModalResult(mrCancel);
        } else if (key == vk::Tab && (shift & ssCtrl) && RecordTabControl->GetTabCount() > 0) {
            const int count = RecordTabControl->GetTabCount();
            // Going back is a step of count - 1, which keeps the sum from becoming negative: with
            // three tabs, from tab 0, (0 + 2) % 3 is tab 2.
            const int step = (shift & ssShift) ? count - 1 : 1;
            RecordTabControl->SetTabIndex((RecordTabControl->GetTabIndex() + step) % count);
            // The direct call switches the tables whether or not SetTabIndex reports a change;
            // running it twice gives the same result.
            RecordTabControlChange();
            key = 0;
        }
    };
}

TRecordPreviewingForm::~TRecordPreviewingForm() = default;

// The page is stored only at the end, so until then pages_.size() is the new page's index and
// pages_.empty() marks the first one.
void TRecordPreviewingForm::AddRecord(const TMARCRec& record) {
    auto page = std::make_unique<TPage>();
    page->Record = record.Clone();
    TMARCRec& copy = *page->Record;
    // Each row has exactly four cells, one per column; the leader has no indicators and leaves
    // those two empty.
    page->Rows.push_back({TMARCRec::GetLeaderAbbreviation(), "", "", copy.GetLeader()});
    for (int i = 0; i < copy.GetTagCount(); ++i) {
        const TMARCTag* tag = copy.GetTag(i);
        if (!tag) continue;
        page->Rows.push_back({tag->GetTagCode(), tag->GetIndicator1(), tag->GetIndicator2(), tag->GetData()});
    }
    auto* tree = new ui::TStringTree(this);
    tree->SetName("RecordTree" + std::to_string(pages_.size()));
    // The design's 37, 15 and 25 pixels fit no caption in today's fonts.
    tree->AddColumn("Num", 48);
    tree->AddColumn("First Ind", 64);
    tree->AddColumn("Sec Ind", 60);
    tree->AddColumn("Subfield data", 412);
    tree->SetRowSelect(true);
    // The page lives on the heap, so this pointer stays valid when its owner moves into pages_ and
    // when that vector grows.
    TPage* raw = page.get();
    tree->OnGetText = [raw](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        // A missing node becomes row -1. Outside the stored rows and the four columns the text is
        // left as it was.
        const int row = node ? node->Index() : -1;
        if (row >= 0 && row < static_cast<int>(raw->Rows.size()) && column >= 0 && column < 4)
            text = raw->Rows[row][column];
    };
    tree->SetRootNodeCount(static_cast<int>(page->Rows.size()));
    page->Tree = tree;
    layout_->Add(tree, 1);
    tree->SetVisible(pages_.empty());
    const std::string name = std::filesystem::path(copy.GetFileName()).filename().string();
    // The caption joins file name and record number: record 3 of /tmp/books.rec is "books.rec:3".
    RecordTabControl->AddTabObject(name + ":" + std::to_string(copy.GetRecordNumberInFile()), raw);
    pages_.push_back(std::move(page));
    if (pages_.size() == 1) RecordTabControl->SetTabIndex(0);
}

void TRecordPreviewingForm::RecordTabControlChange() {
    const int current = RecordTabControl->GetTabIndex();
    // Tab i belongs to pages_[i], as AddRecord adds both in the same order. With no tab selected
    // all tables are hidden.
    for (int i = 0; i < GetRecordCount(); ++i) pages_[i]->Tree->SetVisible(i == current);
    if (current >= 0 && current < GetRecordCount() && GetVisible()) pages_[current]->Tree->SetFocus();
}

}  // namespace halvex
