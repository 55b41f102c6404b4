#pragma once
// The MARC editor window: any number of open records, one tab and one record
// display each, the rows of the current one painted in the record area and
// edited through one edit box laid over the part being edited. The frame
// (opening, captions, switching, the status line, closing with its
// questions, replies and lost connections) is editor_window.cpp; the editing
// surface (painting, scrolling, moving the edit box, keys, typing, value
// menus) is editor_surface.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/cat/editor_list.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/search/api_search.h"
#include "client/views/display_row.h"
#include "platform/ui/canvas.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCDisplay;
class TMARCDisplayRow;
class TMARCLabels;
class TMARCRec;
class TMARCTag;
class ITagPermissionApplier;
class ICommand;
class TEditorCommandStack;
class TFixedFieldEditor;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TTabSet;
}  // namespace ui

class TEditorRecordArea;

// The English text of a message of section "TEditorWindow", or the
// language table's.
std::string EditorMessage(const std::string& key, const std::string& english);
// "st", "nd", "rd" or "th" for a number ("th" for 11, 12 and 13).
std::string OrdinalSuffix(int number);
// A record counts as modified for the status line and the close questions.
bool IsRecordModified(const TMARCRec& record);

class TEditorWindow : public THalvexForm, public ICatEditor, public IISBNPrefixAdder {
public:
    explicit TEditorWindow(ui::TComponent* owner);
    ~TEditorWindow() override;

    // Makes, lists and activates a window (the EnsureEditorWindow factory).
    static TEditorWindow* CreateWindow();

    // ICatEditor.
    ui::TForm* GetEditorForm() override { return this; }
    TMARCRec* GetCurrentRecord() override;
    bool OpenRecordFile(const std::string& fileName) override;
    bool OpenWorkformFile(const std::string& fileName) override;
    void OpenDatabaseRecord(TPartialPtr<TMARCRec> record) override;
    void OpenRecord(TPartialPtr<TMARCRec> record, bool imported) override;
    void RefreshDisplay() override;
    void RefreshTabCaptions() override;
    bool IsRecordOpen(const std::string& controlNumber, TConnection* connection) override;
    int CountOpenRecordsOfFile(const std::string& fileName) override;
    void CloseCurrentRecord() override;
    void CloseRecordCommand() override { CloseRecordMenuItemClick(); }
    void DisplaySettingsChanged(bool labelsMode) override;

    // What saving, deleting and the file commands use (editor_record_io.cpp).
    TMARCDisplay* GetCurrentMARCDisplay() override { return current_; }
    void FocusEditor() override;
    bool IsMaskedChecked() override;
    bool IsCreateMultipleChecked() override;
    std::string GetStartISSN() override;
    std::string GetNumberToCreate() override;
    bool GetSentToDatabase() override { return Pending.Save; }
    void SetSentToDatabase(bool value) override { Pending.Save = value; }
    bool GetValidateOnlySent() override { return Pending.DatabaseValidation; }
    void SetValidateOnlySent(bool value) override { Pending.DatabaseValidation = value; }
    bool GetDeleteSent() override { return Pending.Delete; }
    void SetDeleteSent(bool value) override { Pending.Delete = value; }
    void SetEditorConnection(TConnection* connection) override;
    bool SaveRecordToFile() override;
    bool SaveRecordToFileAs(const std::string& fileName) override;
    bool AppendRecordToFile(const std::string& fileName) override;
    void RebuildDisplays() override;
    void ForgetFileRecord(const std::string& fileName, std::int32_t offset) override;
    void MoveFileOffsets(const std::string& fileName, std::int32_t offset, std::int32_t length) override;
    void ForgetFile(const std::string& fileName) override;
    // The editor's handlers of save, validation and delete replies, unless
    // other ones were installed.
    static void InstallRecordUpdateReplies();

    // The cataloguing menu's commands and the editor's part of its state
    // (editor_menu_state.cpp).
    void CutText() override;
    void CopyText() override;
    void PasteText() override;
    void AddTagOrField() override;
    void DeleteTagOrField() override;
    void CopyTagOrField() override;
    void PasteTagOrField() override;
    void EditCodedField() override;
    void AddMenuFacts(TRecordMenuFacts& record, TEditorMenuFacts& editor) override;
    void ApplyMenuState(const TRecordMenuState& record, const TEditorMenuState& editor) override;
    void SetCopying(bool value) override { Pending.SaveCopy = value; }
    // The main window's items and the editor's own follow the record (and
    // with it the row) or the current row alone.
    void UpdateRecordMenus();
    void UpdateEditorMenus();

    // The ISSN register's create-multiple panel (editor_issn_panel.cpp):
    // shown for ISSN records, usable at the first bibliographic level; both
    // edits take digits only.
    void UpdateCreateMultiplePanel();
    void CreateMultipleCheckBoxClick();
    static void DigitsOnlyKeyPress(char32_t& key);
    // The Masked box for the current record (editor_masked_box.cpp): shown
    // for bibliographic and holdings records, enabled by the masking right,
    // checked as the server has the record (or by the masking settings for
    // a record not from the database).
    void UpdateMaskedCheckBox();
    // "Merge Record with Workform...", "&Card Screen Preview..." and
    // "&Duplicate Record in New Window" (editor_merge.cpp).
    void MergeRecordMenuItemClick();
    void CardScreenPreviewMenuItemClick();
    void DuplicateRecordInNewWindowMenuItemClick();
    // "&Remember for Thank You Letter": the thank-you secretary remembers
    // the current record's gift.
    void RememberForThankYouLetterMenuItemClick();
    // "Save/Create Purchase Order" (editor_output.cpp): offered for a
    // record the selection list marked "BI Selected"; true when it is.
    bool CreatePOActionUpdate();
    void CreatePOActionExecute();

    // ISBN prefixes (editor_isbn_prefixes.cpp): the prefixes as 920 fields,
    // the record then saved and kept open; the two commands of authority
    // records.
    void AddPrefixes(const std::vector<std::string>& lines) override;
    void UpdateISBNCommands();
    void CreateISBNPrefixActionExecute();
    void GenerateISBNLettersActionExecute();
    // The record's state for the ISBN commands: its state on the server for
    // an authority record from the database, else -1.
    static int ISBNRecordState(TMARCRec& record);

    // Searches and headings from the current field, the authority
    // database action, 880 fields and title-word abbreviations
    // (editor_field_actions.cpp).
    // A window connection that is initialised and supports option 7, and a
    // field numbered 10 to 998 that is not the UNIMARC coded 100.
    bool CanSearchCurrentTag();
    bool HasSearchedTag() const { return SearchedTagNumber != -1 && SearchedTagOccurrence != -1; }
    // The current field's heading text; with subfieldB its $b when it has
    // one; a 240 takes the record's first 130.
    std::string GetFieldHeadingText(bool subfieldB);
    // One of the search actions (browse 101-116, keyword 151-156): the
    // OPAC search window on the heading, the field remembered as searched.
    void StartFieldSearch(int command, bool subfieldB);
    // Ctrl+Shift+S: heading suggestions for the current field.
    void SuggestHeadings();
    // A heading search a browse or heading list window starts for this
    // window: bySearch sets the heading-insertion-by-search flag (a heading
    // record replaces the searched field), else heading-for-insertion (an
    // authority record is added); the reply comes back through the flags.
    // The window owns the search and releases it.
    void RunHeadingSearch(TAPISearchPtr search, bool bySearch, bool option1, bool option2);
    bool IsAuthorityRecord();
    // 5 merge, 6 override, -1 neither (or not an authority record).
    int GetAuthorityDatabaseAction();
    void AuthorityDBActionMergeActionExecute();
    void AuthorityDBActionOverrideActionExecute();
    // Both marks cleared, then set from the load options for an authority.
    void ResetDatabaseActions();
    // "Create Authority Record(s)...": a bibliographic record of MARC 21,
    // the ISSN profile or UNIMARC with UNIMARC authorities.
    bool CreateAuthRecordsActionUpdate();
    void CreateAuthRecordsMenuItemClick();
    bool Generate880ActionUpdate();
    void Generate880ActionExecute();
    void ZAZIVMenuItemClick();
    // The word around the caret between the nearest blanks.
    static std::string WordAround(const std::string& text, int caret);
    void ComponentMemoMouseMove();
    // The enabled states of the field actions for the current row.
    void UpdateFieldActions();

    // Serial patterns of holdings records (editor_serial_patterns.cpp).
    // The pattern text of an 853: its two indicators (a blank for each
    // blank one) and its data text.
    static std::string PatternText(const TMARCTag& field);
    // The pattern editor keeps every subfield of the field: those of the
    // pattern itself and the link, materials, note and public note ones.
    static bool PassesPatternTest(const TMARCTag& field);
    void AddNewSerialsPatternClick();
    void Edit853TagPatternClick();
    void SavePatternMenuItemClick();
    void LoadPatternMenuItemClick();
    void DeletePatternMenuItemClick();
    // The pattern editor changed the record or closed.
    void HandleUpdateEvent();
    void UpdateSerialPatternItems();

    // Editor shortcuts, "Insert String" and control characters
    // (editor_shortcuts.cpp).
    // Inserts text at the caret as one undoable step.
    void InsertTextAtCaret(const std::string& text);
    // A shortcut key with a modifier in tag or field data; true when a
    // shortcut took it.
    bool HandleShortCutKey(ui::TKey key, ui::TShiftState shift);
    void InsertControlCharacter(char32_t character);
    // Every display in labels mode (on) or tags mode; the first row's first
    // part is edited.
    void SetLabelsMode(bool on);
    // F1 in the type box (TypeComboBoxKeyDown) and the level box.
    void TypeComboBoxKeyDown(ui::TKey& key, ui::TShiftState shift);
    void BibLevelComboBoxKeyDown(ui::TKey& key, ui::TShiftState shift);
    ui::TMenuItem* InsertStringMenuItem = nullptr;
    ui::TMenuItem* InsertUnicodeControlCharacterMenuItem = nullptr;
    ui::TMenuItem* Generate880TagMenuItem = nullptr;
    ui::TMenuItem* AuthorityDBActionMergeMenuItem = nullptr;
    ui::TMenuItem* AuthorityDBActionOverrideMenuItem = nullptr;
    ui::TMenuItem* AuthorityDBActionMergeMainMenuItem = nullptr;
    ui::TMenuItem* AuthorityDBActionOverrideMainMenuItem = nullptr;

    // The common path of every open. False when the record was refused (it
    // is freed then); the window takes the record.
    bool ShowRecord(TPartialPtr<TMARCRec> record);
    TMARCDisplay* GetCurrentDisplay() const { return current_; }
    TMARCDisplay* FindDisplay(const TMARCRec* record) const;
    int GetDisplayCount() const { return static_cast<int>(displays_.size()); }
    TMARCDisplay* GetDisplay(int index) const;
    // Selects display i as the tab set's click does; without rebuild its
    // rows, kept in step with the record, are only laid out again.
    void SelectDisplay(int index, bool rebuild = true);
    static std::string GetRecordCaption(const TMARCRec& record);

    // Closing.
    bool ConfirmCloseRecord(TMARCRec& record);
    void CloseRecord(TMARCDisplay* display, bool closeWhenEmpty);
    void CloseDisplay(TMARCDisplay* display, bool closeWhenEmpty);
    bool CloseQuery() override;

    // A tag code may be added to the current record; shows why not.
    bool CanAddTag(const std::string& tagCode, bool restricted699Option);

    // Fields and rows (tags mode, and labels mode's AddField). AddTag puts
    // the row at the field's sorted place or after the current row; data is
    // in the editor's text form; specialType is a 006/007 type.
    bool AddTag(const std::string& tagCode, const std::string& indicators, bool restricted699Option, bool sorted,
                const std::string& data, const std::string& specialType);
    TMARCDisplayRow* InsertTagRow(const std::string& tagCode, const std::string& indicators, const std::string& data,
                                  const std::string& specialType);
    bool AddField(const std::string& label, const std::string& tagCode, bool toCurrentField, bool beforeCurrent,
                  const std::string& data, bool repeatable, char elementCode, const std::string& specialType,
                  const std::string& indicators);
    void SelectTag(TMARCTag* field);
    // Opens the editor that fits the field (fixed fields, patron types, BI
    // profiles).
    void EditFixedField(TMARCTag* field);
    void EditorEdit008Click();
    // The kind's tag permissions the window asks.
    const std::shared_ptr<ITagPermissionApplier>& GetTagPermissionApplier() const { return applier_; }
    void SetTagPermissionApplier(std::shared_ptr<ITagPermissionApplier> applier) { applier_ = std::move(applier); }

    // Tag and field commands of the menus.
    void AddTagOrFieldMenuItemClick();
    void CopyTagOrFieldMenuItemClick();
    void PasteTagOrFieldMenuItemClick();
    void PasteTagOrFieldToAllMenuItemClick();
    void PasteTagMenuItemClick();
    void PasteFieldMenuItemClick();
    void DeleteTagOrFieldMenuItemClick();
    void TypeComboBoxChange();
    void BibLevelComboBoxChange();
    // The display the stored rows were copied from; nullptr when none is open.
    TMARCDisplay* GetTagClipboardSource() const;
    void SetTagClipboardSource(TMARCDisplay* display) { tagClipboardSource_ = display; }

    // Undo.
    TEditorCommandStack& GetCommandStack() { return *commands_; }
    void PushCommand(std::shared_ptr<ICommand> command);
    // A change no command records: the display's commands, which find their
    // rows by index, can no longer be undone.
    void DropCommandsOf(const TMARCDisplay* display);

    // The editing surface.
    TMARCDisplayRow* GetCurrentRow() const;
    void SetCurrentRow(TMARCDisplayRow* row);
    TElementKind GetCurrentPart() const;
    void SetCurrentPart(TElementKind part);
    void EditPart(TElementKind part, TMARCDisplayRow* row);
    void ShowCurrentPart();
    void MoveToColumn(TMARCDisplayRow* row, int x);
    void ScrollToRow(TMARCDisplayRow* row);
    void NextPart();
    void PreviousPart();
    // The rectangle the rows are painted in (record area coordinates).
    ui::TRect GetRecordArea() const;
    int GetScrollPosition() const;
    // Lays the rows out at the scroll position (a paint pass off screen), so
    // that rows and parts have their places between real paints.
    void LayoutRows();
    // The off-screen canvas the rows are laid out on, in the area's font.
    ui::TCanvas& LayoutCanvas();
    // After rows were inserted or deleted in place: lays them out, sets up
    // the scroll bar and edits the current part again, without making the
    // rows anew from the record.
    void RedrawRows();
    // Recomputes the display's total height unless told not to.
    void SetUpScrollBar(bool recompute = true);
    void FitEditBox();
    void PaintRecordArea(ui::TCanvas& canvas);
    void FormResize();
    void VertScrollBarScroll(int& position);
    void EditorMouseDown(ui::TMouseButton button, int x, int y);
    void WindowKeyDown(ui::TKey& key, ui::TShiftState shift);
    bool GetOvertype() const { return overtype_; }

    // Edit box events.
    void ComponentMemoChange();
    void ComponentMemoKeyPress(char32_t& key);
    void ComponentMemoKeyDown(ui::TKey& key, ui::TShiftState shift);
    void ComponentMemoKeyUp(ui::TKey& key, ui::TShiftState shift);
    void ComponentMemoMouseClick();
    void ComponentMemoDblClick();
    // The click rules of the fixed-field editors (008, 006/007, patron and
    // BI profile fields).
    bool ClickOpensFixedFieldEditor(const TMARCDisplayRow& row) const;
    void ComponentMemoUpdate008Position();

    // Value menus and clipboard.
    void SpecialTypePopUpMenuClick(ui::TMenuItem* item);
    void IndicatorPopUpMenuClick(ui::TMenuItem* item);
    void BuildFF007PopupMenu();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void UndoMenuItemClick();
    // The typing run: the display and row index typed into, -1 when none.
    int GetTypingRunRow() const { return typingRunRow_; }
    void CloseTypingRun();

    // Handlers of the frame.
    void TabSetClick();
    void NextButtonClick();
    void PreviousButtonClick();
    void CloseRecordMenuItemClick();
    void FormActivate();
    void FormKeyPress(char32_t& key);
    void RefreshStatusLine();
    void RefreshModifiedPanel();
    void SetMenuCaptionsForMode();
    void ConnectionLost(TConnection* connection);

    // Placement while painting: a maximised window is moved below the main
    // window once (until it leaves the maximised state), and with more than
    // one record open and the edit box shown the window reaches the bottom
    // of the screen's work area.
    void AdjustPlacement();
    bool IsPlacedBelowMainWindow() const { return placedBelowMain_; }

    // Hooks of the base window.
    void MessageHandler(ui::TMessage& message) override;
    void LanguageChanged() override;
    void APIErrorHandler(TXarError& notice) override;
    void HandleServerMessage(TXarPDU& pdu) override;
    void HandleSearchResult(TAPISearch& search) override;
    bool CanOutput() override;
    void DoOutput(int command) override;
    void HandleCommand(int tag) override;
    void KeyPress(char32_t& key) override;

    // Pending replies, tested in this order.
    struct TPendingReplies {
        bool OpenBySearch = false;
        bool HeadingForInsertion = false;
        bool HeadingInsertionBySearch = false;
        bool DatabaseValidation = false;
        bool Save = false;
        bool SaveCopy = false;
        bool Delete = false;
    } Pending;
    bool ReplaceCurrentRecord = false;
    bool CreatePurchaseOrder = false;
    bool KeepAfterSave = false;
    int SearchedTagNumber = -1;
    int SearchedTagOccurrence = -1;
    bool HeadingInsertionOption1 = false;
    bool HeadingInsertionOption2 = false;
    bool Imported = false;

    // Controls.
    ui::TPanel* StatusPanel;
    ui::TPanel* MARCTypePanel;
    ui::TButton* PreviousButton;
    ui::TButton* NextButton;
    ui::TComboBox* FormatComboBox;
    ui::TPanel* RecOriginPanel;
    ui::TPanel* ModifiedPanel;
    ui::TPanel* TypeAndBibLevelPanel;
    ui::TComboBox* TypeComboBox;
    ui::TComboBox* BibLevelComboBox;
    ui::TCheckBox* MaskedCheckBox;
    ui::TTabSet* TabSet;
    ui::TScrollBar* VertScrollBar;
    TEditorRecordArea* RecordArea;
    ui::TPanel* CreateMultiplePanel;
    ui::TCheckBox* CreateMultipleCheckBox;
    ui::TLabel* StartISSNLabel;
    ui::TEdit* StartISSNEdit;
    ui::TLabel* NumberToCreateLabel;
    ui::TEdit* NumberToCreateEdit;
    ui::TPanel* DirectEditPanel;
    ui::TPanel* SaveInstructionPanel;
    ui::TPopupMenu* EditorPopUpMenu;
    ui::TPopupMenu* FF006PopupMenu;
    ui::TPopupMenu* FF007PopupMenu;
    ui::TPopupMenu* IndicatorPopupMenu;
    ui::TMainMenu* MARCEditorMainMenu;
    ui::TMemo* EditBox = nullptr;

    // Menu items.
    ui::TMenuItem* NextRecordMenuItem;
    ui::TMenuItem* PreviousRecordMenuItem;
    ui::TMenuItem* UndoMenuItem;
    ui::TMenuItem* CutMenuItem;
    ui::TMenuItem* CopyMenuItem;
    ui::TMenuItem* PasteMenuItem;
    ui::TMenuItem* AddTagOrFieldMenuItem;
    ui::TMenuItem* CopyTagOrFieldMenuItem;
    ui::TMenuItem* PasteTagOrFieldMenuItem;
    ui::TMenuItem* PasteTagOrFieldToAllMenuItem;
    ui::TMenuItem* DeleteTagOrFieldMenuItem;
    ui::TMenuItem* CloseRecordMenuItem;
    ui::TMenuItem* EditMenu;
    ui::TMenuItem* MARCEditorMenu;
    ui::TMenuItem* CutMainMenuItem;
    ui::TMenuItem* CopyMainMenuItem;
    ui::TMenuItem* PasteMainMenuItem;
    ui::TMenuItem* AddTagMainMenuItem;
    ui::TMenuItem* CopyTagMainMenuItem;
    ui::TMenuItem* PasteTagMainMenuItem;
    ui::TMenuItem* PasteTagToAllMainMenuItem;
    ui::TMenuItem* DeleteTagMainMenuItem;
    ui::TMenuItem* ValidateRecordMainMenuItem;

private:
    struct TOpenDisplay;
    void BuildControls();
    void BuildMenus();
    void BuildFieldActionMenus();
    void BuildInsertMenus();
    void FillFieldSearchMenu(ui::TMenuItem* parent, bool keyword, bool popup);
    void SetDatabaseActionMarks(bool merge, bool override_);
    void BuildSerialPatternMenus();
    void EditSerialsPattern(TMARCTag* field);
    TConnection* PatternConnection();
    void CreateEditBox();
    // The pending flags in their fixed order, for a PDU or a search.
    void HandleReply(TObject& reply, TXarPDU* pdu);
    void Place();
    std::string FormMessage(const std::string& component, const std::string& english);
    void AfterCurrentChanged();
    void RefreshMainCommands();
    void FillTypeBoxes();
    void FillBibLevelBox();
    TOpenDisplay* Entry(const TMARCDisplay* display) const;
    int IndexOfDisplay(const TMARCDisplay* display) const;
    void SetEditText(const std::string& text);
    bool RunTextCommand(int kind);
    void EnableTagCommands();
    void PageBy(int direction);
    void DispatchMovementKey(ui::TKey& key, ui::TShiftState shift);
    bool CaretOnFirstLine() const;
    bool CaretOnLastLine() const;
    int EditBoxLineCount() const;
    bool RowHasPart(const TMARCDisplayRow* row, TElementKind part) const;
    bool TagNumberAllowed(const std::string& code, const TMARCDisplayRow* row);
    TMARCLabels* GetLabels();

    std::vector<std::unique_ptr<TOpenDisplay>> displays_;
    TMARCDisplay* current_ = nullptr;
    std::shared_ptr<ITagPermissionApplier> applier_;
    std::shared_ptr<TEditorCommandStack> commands_;
    TMARCDisplay* tagClipboardSource_ = nullptr;
    TFixedFieldEditor* fixedFieldEditor_ = nullptr;
    // Typing run: display and row index, and where the caret was.
    const TMARCDisplay* typingRunDisplay_ = nullptr;
    int typingRunRow_ = -1;
    int typingRunCaret_ = -1;
    bool keyHandled_ = false;
    bool overtype_ = false;
    int lineCount_ = 1;
    bool paintingSuspended_ = true;
    bool settingEditText_ = false;
    bool closing_ = false;
    bool placedBelowMain_ = false;
    bool placementPosted_ = false;
    // Posted by a paint that finds the placement to mend: the window moves
    // after the paint, not inside it.
    static constexpr unsigned kAdjustPlacementMessage = 0x0400 + 81;
    // Posted: the lost connection's notice is still being handed round when
    // the loss is found, and a box shown then would let the connection go
    // under the windows not yet told.
    static constexpr unsigned kNotSavedMessage = 0x0400 + 82;
    bool PlacementNeeded() const;
    void SetFrameBounds(int left, int top, int width, int height);
    std::string tagAtEditStart_;
    std::string wordUnderMouse_;
    // The record's 853 fields as the pattern editor found them.
    std::string patternFieldsBefore_;
    std::vector<ui::TMenuItem*> fieldSearchItems_;
    ui::TBitmap layoutBitmap_;
    std::unique_ptr<TMARCLabels> labels_;
};

}  // namespace halvex
