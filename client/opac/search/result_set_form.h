#pragma once
// The OPAC "List of Titles" window: one page of titles of a search at a
// time, each laid out by the server's list-of-titles view (20001) in a fixed
// number of lines, paged with the scroll bar and the keyboard; a click opens
// the title in the record view, a drag carries its record to other windows;
// sort, refine, print, save and e-mail. One instance; the titles search
// manager opens it and it reads the result only through ISearchManager.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/views/view_presentation.h"
#include "platform/ui/drag.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TScrollBar;
enum class TScrollCode;
}  // namespace ui
class IView;
class TEllipsisLabel;
class TMARCRec;
class TMessageString;

// A window that shows a server result set.
class IResultSetInterface : public virtual IInterface {
public:
    // Re-read the result set and show it again.
    virtual void Refresh() = 0;
    // 1 empty, 2 interim, 3 unchanged, 4 none.
    virtual void ResultSetStatusChanged(int status) = 0;
};

// Lines per title: general parameter 181 when it holds an integer of at
// least 1, else 4.
class TLOTDisplayParameter {
public:
    static int GetLinesPerTitle(TConnection* connection);
};

class TMARCRecordUtils {
public:
    // "English", or for a holdings record with an 008 the MARC language name
    // of its positions 23-25 (1-based).
    static void GetRecordLanguage(const TMARCRec& record, std::string& name);
};

// What a dragged title carries: its record (not owned), or none for FRBR
// works and expressions.
class TMARCRecordDragObject : public ui::TDragControlObject {
public:
    TMARCRecordDragObject(ui::TControl* control, TMARCRec* record) : TDragControlObject(control), record_(record) {}
    TMARCRec* GetRecord() const { return record_; }

private:
    TMARCRec* record_;
};

class TOPACResultSetForm : public THalvexForm, public IResultSetInterface {
public:
    explicit TOPACResultSetForm(ui::TComponent* owner);
    ~TOPACResultSetForm() override;

    // The single window, created (owned by the application) when absent.
    static TOPACResultSetForm* Open();
    static TOPACResultSetForm* Instance();

    void ShowManager(const std::shared_ptr<ISearchManager>& manager);
    const std::shared_ptr<ISearchManager>& GetManager() const { return manager_; }

    // IResultSetInterface.
    void Refresh() override;
    void ResultSetStatusChanged(int status) override;
    // The view's output for line `line` of title slot `row`.
    void AddLine(const std::string& leftText, const std::string& rightText, int line, int row);
    // The record of the last drag start.
    TMARCRec* GetCurrentRecord() const { return currentRecord_; }

    bool CanOutput() override { return manager_ != nullptr; }
    void DoOutput(int command) override;
    void LanguageChanged() override;

    int TitlesPerPage() const;
    // max(1, (panel height + line height - 16) / ((lines per title + 1) * line height)).
    static int TitlesPerPageFor(int panelHeight, int lineHeight, int linesPerTitle);
    int GetLineHeight() const { return lineHeight_; }
    int GetLinesPerTitle() const { return linesPerTitle_; }
    int GetMarkedSlot() const { return markedSlot_; }
    int GetSlotCount() const;
    // The labels of the title Return opens in the highlight colours, the others plain.
    void MarkCurrentTitle();
    ui::TLabel* LeftLabel(int index) const { return leftLabels_.at(static_cast<size_t>(index)); }
    ui::TLabel* RightLabel(int index) const { return rightLabels_.at(static_cast<size_t>(index)); }

    void BuildLines();
    void InitScrollBar();
    void ShowPosition();
    void ShowQueryText();
    void FetchPage();
    void DrawPage();
    void DrawTitle(TXarRecord& record, TMARCRec& marc, int slot);
    void OpenRecordAt(int slot);

    void ResultScrollBarScroll(ui::TObject* sender, ui::TScrollCode code, int& position);
    void FormKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
    void FormResize(ui::TObject* sender);
    void SortBtnClick(ui::TObject* sender);
    void RefineBtnClick(ui::TObject* sender);
    void LabelClick(ui::TObject* sender);
    void LabelMouseDown(ui::TObject* sender, int x, int y);
    void LabelMouseMove(ui::TObject* sender, ui::TShiftState shift, int x, int y);

    TEllipsisLabel* TermLabel;
    ui::TLabel* PositionLabel;
    ui::TPanel* ResultPanel;
    ui::TScrollBar* ResultScrollBar;
    ui::TButton* SortBtn;
    ui::TButton* RefineBtn;
    ui::TPopupMenu* ResultsPopup;
    ui::TMenuItem* WhatsThisItem;
    ui::TMenuItem* PrintItem;
    ui::TMenuItem* Print949Item;
    ui::TMenuItem* SaveItem;
    ui::TMenuItem* Save949Item;
    ui::TMenuItem* EmailItem;
    ui::TMenuItem* Email949Item;
    TMessageString* Holdings;
    TMessageString* SurrogateDiagnosticMessage;
    TMessageString* ListOfTitlesString;

private:
    class TCallbackLink;
    void AddTitleLabels(int slot);
    void RemoveTitleLabels();
    void Output(int command, bool withItems);
    void StartDrag(ui::TLabel* label);
    std::string Message(TMessageString* message) const;
    void Repage();

    std::shared_ptr<ISearchManager> manager_;
    std::shared_ptr<TCallbackLink> callback_;
    int lineHeight_ = 16;
    int linesPerTitle_ = 4;
    // The page's title that Return opens, counted from the top.
    int markedSlot_ = 0;
    std::vector<ui::TLabel*> leftLabels_;
    std::vector<ui::TLabel*> rightLabels_;
    TMARCRec* currentRecord_ = nullptr;
    std::unique_ptr<TMARCRecordDragObject> dragObject_;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int holdingsLineOffset_ = 0;
    bool resizeAttached_ = false;
    // The views of the page being drawn, by type of record and level.
    std::map<std::string, std::shared_ptr<IView>> pageViews_;
};

}  // namespace halvex
