#pragma once
// "Select Record": the records of a local record file, one line each, to
// edit, extract, delete or preview; and "Record Previewing", which shows the
// chosen records as tables of their fields, one tab each.
//
// Keys: the dialog opens with the focus in the record list; Space selects
// the current line (Ctrl+Space another one), Enter is Edit, Esc Cancel, Tab
// reaches Preview and Extract (Delete). The preview window opens on its first
// tab's table; Ctrl+Tab changes the tab, Esc closes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;
class TReadFileDlg;

namespace ui {
class TBoxLayout;
class TButton;
class TGroupBox;
class TLabel;
class TListBox;
class TStringTree;
class TTabControl;
}  // namespace ui

// The record's line in the list and its length in the file: a
// bibliographic record's 245 $a $b $c (its linked 880 when there is one;
// UNIMARC 200 $a $e $f), an authority record's first 1XX (UNIMARC 2XX),
// a holdings record's 004, a patron's 100 $a and "  (" 015 $a ")", without
// the non-sorting markers. A record that cannot be read gives an empty
// text and the bytes up to and including the next record terminator.
std::pair<std::string, std::int64_t> RecordSummary(const std::string& path, std::int64_t offset);

class TMultiSelectRecDlg : public THalvexForm {
public:
    explicit TMultiSelectRecDlg(ui::TComponent* owner);
    ~TMultiSelectRecDlg() override;

    // Lists the file's records and shows the dialog modally; true unless it
    // was cancelled.
    bool ShowForFile(const std::string& path);
    // The same with Delete in place of Extract and no Edit.
    bool ShowForDelete(const std::string& path);
    // A dialog owned by the main window, shown once and freed.
    static bool ShowDialogForFile(const std::string& path);
    static bool ShowDialogForDelete(const std::string& path);

    // Fills the list as ShowForFile does, without showing the dialog (the
    // progress box may stop it).
    void ListRecords(const std::string& path);
    int GetEntryCount() const { return static_cast<int>(offsets_.size()); }
    std::int64_t GetEntryOffset(int index) const { return offsets_.at(index); }

    void RecordSelectionListBoxClick();
    void EditBtnClick();
    void ExtractOrDeleteBtnClick();
    void PreviewBtnClick();

    ui::TLabel* FileLabel;
    ui::TLabel* FilenameLabel;
    ui::TGroupBox* RecordsGroupBox;
    ui::TListBox* RecordSelectionListBox;
    ui::TButton* EditBtn;
    ui::TButton* CancelBtn;
    ui::TButton* PreviewBtn;
    ui::TButton* ExtractOrDeleteBtn;

    // The progress box while listing; tests reach it through this hook
    // (called after every tenth record).
    std::function<void(TReadFileDlg& progress, int index)> OnListProgress;

private:
    std::vector<int> SelectedEntries() const;
    void Extract();
    void Delete();
    std::string path_;
    std::vector<std::int64_t> offsets_;
    bool deleting_ = false;
};

class TRecordPreviewingForm : public THalvexForm {
public:
    explicit TRecordPreviewingForm(ui::TComponent* owner);
    ~TRecordPreviewingForm() override;

    // A tab and a table for a copy of the record.
    void AddRecord(const TMARCRec& record);
    int GetRecordCount() const { return static_cast<int>(pages_.size()); }
    // The rows of a record's table: "Num", "First Ind", "Sec Ind" and
    // "Subfield data"; the leader first.
    const std::vector<std::vector<std::string>>& GetRows(int index) const { return pages_.at(index)->Rows; }
    ui::TStringTree* GetTree(int index) const { return pages_.at(index)->Tree; }
    void RecordTabControlChange();

    ui::TTabControl* RecordTabControl;

private:
    struct TPage {
        TPartialPtr<TMARCRec> Record;
        std::vector<std::vector<std::string>> Rows;
        ui::TStringTree* Tree = nullptr;
    };
    std::vector<std::unique_ptr<TPage>> pages_;
    ui::TBoxLayout* layout_ = nullptr;
};

}  // namespace halvex
