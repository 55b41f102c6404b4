#pragma once
// "View Record": one catalogue record at a time, from a position of a search
// manager's result set (paged with "<", ">", Page Up and Page Down), from a
// client-side record set it observes, or a single record handed over. The
// record is laid out on the tabs Full, Items, Holdings, MARC, Statuses,
// Circulars, XML and Shipment as the record and the user's permissions
// allow; the window remembers per record kind where it was left and on
// which tab. The program keeps one shared window (Shared()).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/cat_record_view.h"
#include "client/opac/record_view/linked_bib_tree.h"
#include "utilities/partial_interface.h"
#include "client/shell/halvex_form.h"
#include "client/opac/holdings/item_relinker.h"
#include "client/opac/record_view/record_view_placement.h"
#include "client/opac/record_view/record_view_record_set.h"
#include "client/opac/record_view/record_view_seams.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TListView;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TStringTree;
class TSplitter;
class TTabSheet;
class TTimer;
struct TVirtualNode;
class TXmlView;
class TAction;
class TActionList;
}  // namespace ui

class ISearchManager;
class TExportDataSet;
class IOPACRecord;
class TItemListFrame;
class TListViewValue;
class TMARCRec;
class TMARCTag;
class TOPACAcqStatusFrame;
class TPersistentGrid;
class TXarRecord;
class IListViewValue;
class TLinkedBibRecord;
class TMARCRecordDragObject;
class TXMLEditWatch;
class IISBNPrefixAdder;

class TOPACRecordViewForm : public THalvexForm,
                            public IItemUpdater,
                            public IRecordSetObserver,
                            public ICatRecordView {
public:
    explicit TOPACRecordViewForm(ui::TComponent* owner);
    ~TOPACRecordViewForm() override;

    // The program-wide window; nullptr when none is open.
    static TOPACRecordViewForm*& Shared();
    // The shared window, made when there is none.
    static TOPACRecordViewForm* OpenShared();

    // Raises ERangeError "SetSearch: position out of range." before anything
    // changes when position is outside 1 .. Count.
    void SetSearch(std::shared_ptr<ISearchManager> manager, int position, bool keepTab);
    void SetRecordSet(IDynamicRecordSet* recordSet, int position);
    // nullptr empties the window.
    void ShowRecord(TXarRecord* object);
    void GoToPosition(int position);
    void RefreshRecord();

    TXarRecord* GetCurrentObject() const { return currentObject_; }
    TMARCRec* GetCurrentMARCRecord() const { return currentMARC_; }
    int GetPosition() const { return position_; }
    const std::shared_ptr<ISearchManager>& GetSearchManager() const { return manager_; }
    bool GetStartTabChosen() const { return startTabChosen_; }
    // Whether the window's connection is a guest login to the own server
    // and the Full tab is visible.
    bool IsGuestView();

    // IItemUpdater.
    void UpdateItems() override { RefreshRecord(); }
    // IRecordSetObserver.
    void RecordSetChanged() override;
    // ICatRecordView.
    TMARCRec* GetViewRecord() override { return currentMARC_; }
    int GetSpecialState() override;
    void SetCopying(bool value) override { awaitingSaveCopy_ = value; }
    void SetSaving(bool value) override { awaitingUpdate_ = value; }
    void HandleViewReply(TObject* connection, TObject& reply) override;
    // Opens the record for modification on the server (its mod lock).
    void RequestModLock() override;
    bool GetAwaitingSaveCopy() const { return awaitingSaveCopy_; }
    bool GetAwaitingUpdate() const { return awaitingUpdate_; }

    // THalvexForm.
    void LanguageChanged() override;
    void HandleServerMessage(TXarPDU& pdu) override;
    bool CanOutput() override { return currentObject_ != nullptr; }
    void Broadcast(TConnection* connection, const std::string& notice, bool updated) override;

    // Copy (Ctrl+C) on the Holdings, Items, MARC and Full tabs.
    void CopyToClipboard();
    bool CanCopy();
    void RestorePlacement();
    void SavePlacement();
    void LayOutButtons();
    // The holdings record of the selected Holdings row, nullptr without one.
    TMARCRec* GetSelectedHoldingsRecord();
    // The holdings number of the row-th (from 1) shown holdings row.
    int MapHoldingsRow(int row);
    // The page visibilities, by page index.
    std::array<bool, rvpPageCount> VisiblePages() const;
    int MARCRowCount() const;
    // A cell of the Circulars and Shipment tabs, row from 0.
    std::string CircularText(int index, int column);
    std::string ShipmentText(int index, int column);
    // A cell of the MARC tab (columns Num, First Ind, Sec Ind, Subfield data).
    std::string MARCText(int row, int column) const;

    ui::TPanel* HeaderPanel;
    ui::TButton* PrevButton;
    ui::TButton* NextButton;
    ui::TLabel* BiblioPositionLabel;
    ui::TLabel* RecordStateLabel;
    ui::TPageControl* RecordViewPage;
    std::array<ui::TTabSheet*, rvpPageCount> Sheets{};
    ui::TTabSheet* FullSheet;
    ui::TTabSheet* BriefSheet;
    ui::TTabSheet* HoldingsSheet;
    ui::TTabSheet* MARCSheet;
    ui::TTabSheet* StatusSheet;
    ui::TTabSheet* CircularsSheet;
    ui::TTabSheet* XMLTabSheet;
    ui::TTabSheet* ShipmentSheet;
    TPersistentGrid* FullGrid;
    ui::TLabel* TotalRequestsLabel;
    ui::TLabel* TotalRequestsCountLabel;
    ui::TLabel* UnsatisfiedRequestsLabel;
    ui::TLabel* UnsatisfiedRequestsCountLabel;
    TItemListFrame* ItemFrame;
    ui::TListView* HoldingsListBox;
    ui::TLabel* HoldingsSelectionLabel;
    ui::TStringTree* HoldingsBriefTree;
    ui::TStringTree* MARCTree;
    TOPACAcqStatusFrame* StatusFrame;
    ui::TStringTree* CircularsTree;
    ui::TXmlView* XMLView;
    ui::TStringTree* ShipmentTree;
    ui::TPanel* ButtonPanel;
    ui::TButton* ViewArchiveButton;
    ui::TButton* AgencyReqButton;
    ui::TButton* CloseButton;
    ui::TButton* RefreshButton;
    ui::TButton* RequestBibButton;
    ui::TButton* AddItemButton;
    ui::TButton* EditButton;
    ui::TCheckBox* MaskedCheckBox;
    ui::TMainMenu* MainMenu;
    ui::TMenuItem* ViewRecordMenu;
    ui::TPopupMenu* RecordViewPopup;
    ui::TPopupMenu* AuthorityPopup;
    ui::TPopupMenu* XMLPopupMenu;
    ui::TMenuItem* WhatsThisItem;
    ui::TMenuItem* DeleteXMLItem;
    ui::TActionList* ActionList;
    ui::TAction* CopyAction;

    // Design pixels between the bottom buttons' left edges.
    static constexpr int kButtonGap = 92;

    // ---- Linked and FRBR record tree (record_view_tree.cpp)
    // Loads the group of the record with that control number and shows the
    // record's node (the first node when none has that id).
    void LoadLinkedTree(const std::string& controlNumber);
    void ShowLinkedNode(ui::TVirtualNode* node, bool refresh);
    // Reloads the group for the selected node's entity.
    void RefreshLinkedTree();
    void ShowTreePanel();
    void HideTreePanel();
    bool GetReverseFRBR() const { return reverseFRBR_; }
    TLinkedBibRecord* GetLinkedRecord() const { return linkedRecord_.get(); }
    const TLinkedTree& GetLinkedTree() const { return linkedTree_; }
    // The model node behind a node of LinkedBibStringTree.
    static TLinkedTreeNode* LinkedNodeOf(ui::TVirtualNode* node);
    ui::TVirtualNode* SelectedLinkedNode() const;
    const std::vector<std::string>& GetExpandedNodeIds() const { return expandedNodeIds_; }
    bool TreePanelShown() const;
    void ShowReverseFRBR();
    void ShowNormalFRBR();
    void InsertChildRecord();
    void CreateChildRecord();
    // step +1 adds a level, -1 removes one.
    void ChangeChildLevel(int step);
    void ChangeOrder();
    // Brings the tree actions' enabled and visible states up to date.
    void UpdateTreeActions();

    ui::TSplitter* TreeSplitter;
    ui::TPanel* TreePanel;
    ui::TStringTree* LinkedBibStringTree;
    ui::TAction* ShowReverseFRBRAction;
    ui::TAction* ShowNormalFRBRAction;
    ui::TAction* ExpandAllAction;
    ui::TAction* CollapseAllAction;
    ui::TAction* InsertChildRecordAction;
    ui::TAction* CreateChildRecordAction;
    ui::TAction* AddChildLevelAction;
    ui::TAction* RemoveChildLevelAction;
    ui::TAction* ChangeOrderAction;
    ui::TMenuItem* N3;
    ui::TMenuItem* ChangeOrderItem;
    static constexpr int kTreePanelHeight = 84;

    // ---- Record changes (record_view_changes.cpp)
    void SetMasking(bool masked);
    void EditRecord();
    void EditXML();
    void XMLEditTimerTimer();
    void DeleteXMLFromDatabase();
    void ShowUpdateResult(TXarPDU& reply);
    void RefetchRecordForUpdate();
    void HandleRefetchResult(TXarPDU& reply);
    void SaveCopyToDatabase();
    void ReplaceRecordInEditor();
    void AddPrefixes(const std::vector<std::string>& lines);
    // mode: lsmAdd or lsmDelete of the library symbol window.
    void ModifySymbol(int mode);
    void AddSymbol();
    void DeleteSymbol();
    void AddDigitalContent();
    const std::string& GetXMLFileName() const { return xmlFileName_; }
    bool GetAwaitingRefetch() const { return awaitingRefetch_; }
    bool XMLEditRunning() const { return xmlWatch_ != nullptr; }
    ui::TTimer* XMLEditTimer;
    ui::TAction* SaveCopyAction;
    ui::TAction* ReplaceRecordAction;
    ui::TAction* AddSymbolAction;
    ui::TAction* DeleteSymbolAction;
    ui::TAction* FenraObjectManagementAction;
    ui::TMenuItem* FenraSeparatorPopUpMenuItem;

    // ---- Requests, items, holdings and merge (record_view_commands.cpp)
    void PlaceTitleRequest();
    void HandleRequestResponse(TXarPDU& response);
    void ShowRequests();
    void PlaceAgencyRequest();
    void AddItem();
    void ShowItemBookings();
    void SearchItemUnits();
    void RelinkItems();
    void ChangeItemOrder();
    void ViewHoldingsRecord();
    void CheckInSerials();
    void HoldHoldingsForRelink();
    void RelinkHoldings();
    void ReleaseHoldings();
    void StartBulkCheckIn();
    void HoldBibForMerge();
    void MergeBib();
    void ReleaseBib();
    void AddToPurchaseOrder();
    // The record-creation commands, by the k...Create constants.
    enum {
        kCreateHoldings,
        kCreateHoldingsFromWorkform,
        kCreateExpression,
        kCreateExpressionFromWorkform,
        kCreateManifestation,
        kCreateManifestationFromWorkform,
        kCreateAnalytic,
        kCreateAuthority
    };
    void CreateRecord(int command);
    // Print, Print Tree, Save and E-mail (the main window's 30, 31, 32).
    enum { kOutputPrint, kOutputPrintTree, kOutputSave, kOutputEmail };
    void OutputRecord(int command);
    void DoOutput(int command) override
    {
        OutputRecord(command == 31 ? kOutputSave : command == 32 ? kOutputEmail : kOutputPrint);
    }
    // What an output command hands on: the tree as shown when printing with
    // a tree, the whole tree for Print Tree, the record with its items or
    // holdings on those tabs, else the record.
    std::shared_ptr<TExportDataSet> ExportData(bool forPrint, bool wholeTree);
    // Brings the command actions' captions and enabled states up to date.
    void UpdateCommandActions();
    int32_t GetHeldBibForMerge() const { return heldBibForMerge_; }
    bool AddItemWindowOpen() const { return addItemWindow_ != nullptr; }
    ui::TAction* RequestsAction;
    ui::TAction* ItemBookingsAction;
    ui::TAction* RelinkItemsAction;
    ui::TAction* ChangeItemOrderAction;
    ui::TAction* HoldHoldingsAction;
    ui::TAction* RelinkHoldingsAction;
    ui::TAction* ReleaseHoldingsAction;
    ui::TAction* HoldBibAction;
    ui::TAction* MergeBibAction;
    ui::TAction* ReleaseBibAction;
    ui::TAction* AddToPurchaseOrderAction;
    ui::TAction* BulkCheckInAction;
    // In the order of the creation commands.
    std::vector<ui::TAction*> CreationActions;
    std::vector<ui::TAction*> OutputActions;

    // ---- The menus, the remaining commands and dragging (record_view_menus.cpp)
    void ShowHoldingsNotes();
    void ShowBibStackRequests();
    void AddAuthorityToEditor();
    void ReplaceHeadingInEditor();
    bool ArchiveCreationEnabled(TArchiveCreation kind);
    void CreateArchiveRecord(TArchiveCreation kind);
    // The registration office's commands, by RegistrationActions' order.
    enum {
        kCreateISBNPrefix,
        kHoldPublisher,
        kClearPublisherLabels,
        kGenerateISBNLetters,
        kGenerateReminder,
        kGenerateUndeliveredBook,
        kGenerateUndeliveredPeriodical,
        kAddToUndeliveredBook,
        kAddToUndeliveredPeriodical
    };
    void RunRegistrationCommand(int command);
    // "What's This?" of the popup the item belongs to.
    void WhatsThis(TObject* item);
    // Starts dragging the record from source; the drag object lives until the drag ends.
    void StartRecordDrag(ui::TControl* source);
    TMARCRecordDragObject* GetDragObject() const { return dragObject_.get(); }
    bool GetRegistrationOfficeMode() const { return registrationOfficeMode_; }
    // The entries only a registration office sees.
    std::vector<ui::TMenuItem*> RegistrationOfficeMenuItems() const;
    ui::TAction* NotesAction;
    ui::TAction* BibStackRequestsAction;
    ui::TAction* ItemStackRequestsAction;
    ui::TAction* ReserveListMenuAction;
    ui::TAction* AddAuthorityAction;
    ui::TAction* ReplaceHeadingAction;
    std::vector<ui::TAction*> ArchiveActions;
    std::vector<ui::TAction*> RegistrationActions;
    ui::TMenuItem* RecordViewWhatsThisItem = nullptr;
    ui::TMenuItem* AuthorityWhatsThisItem = nullptr;
    ui::TMenuItem* N5 = nullptr;
    ui::TMenuItem* ViewItemStackRequestsMenuItem = nullptr;
    ui::TMenuItem* ViewBibStackRequestsMenuItem = nullptr;
    ui::TMenuItem* BulkCheckInSeparator = nullptr;
    ui::TMenuItem* BulkCheckInMenuItem = nullptr;
    ui::TMenuItem* Separator4 = nullptr;
    ui::TMenuItem* ZunUndeliverableLetterSeparatorPopUpMenuItem = nullptr;
    ui::TMenuItem* AddToUndeliveredBookMenuItem = nullptr;
    ui::TMenuItem* AddToUndeliveredPeriodicalMenuItem = nullptr;
    ui::TButton* HoldingsViewRecordButton;
    ui::TButton* HoldingsCheckInButton;
    ui::TButton* HoldingsItemSearchButton;

private:
    void BuildCommandActions();
    void BuildMenuCommands();
    void ArrangeMenus();
    // What the window's creation hides: stack requests, bulk check-in, the registration office's entries.
    void ApplyMenuVisibility();
    TMARCRec* DraggedRecordOf(TMARCRec* record);
    TPartialPtr<TMARCRec> dragRecord_;
    std::shared_ptr<TMARCRecordDragObject> dragObject_;
    int dragStartX_ = 0, dragStartY_ = 0;
    bool registrationOfficeMode_ = false;
    // "Create ISBN Prefix" adds through it for as long as its window stays open.
    std::shared_ptr<IISBNPrefixAdder> prefixAdder_;
    bool HasControlNumberForCreation();
    int32_t heldBibForMerge_ = -1;
    ui::TForm* addItemWindow_ = nullptr;
    std::shared_ptr<bool> commandsAlive_ = std::make_shared<bool>(true);

    void BuildTreeControls();
    void BuildTreeActions();
    void BuildChangeControls();
    void FillLinkedStringTree();
    void RememberExpandedNodes();
    void RestoreExpandedNodes();
    void ClearLinkedTree();
    TPartialPtr<TLinkedBibRecord> LoadLinkedRecord(const std::string& controlNumber);
    bool HierarchiesEnabled() const;
    bool FRBREnabled() const;
    void EndXMLEdit(bool unlock);
    void SendUpdate(int action);

    void ClearSource();
    void ClearDisplay();
    void DisplayCurrentRecord(bool keepTab);
    void FillTabs(bool keepTab);
    void FillFullTab();
    void FillItemsTab();
    void FillHoldingsTab();
    void FillMARCTab();
    void FillStatusesTab();
    void FillShipmentTab();
    // The Box ID column as wide as its widest id, cell margins included.
    void FitBoxIdColumn();
    static constexpr int kBoxIdColumnWidth = 80;
    static constexpr int kBoxIdColumnMargin = 16;
    // The MARC tab's tag column as wide as "LDR" and its tags, beside the
    // indent the tree gives its first column.
    void FitTagColumn();
    static constexpr int kTagColumnWidth = 48;
    static constexpr int kTreeIndent = 20;
    void FillCircularsTab();
    void FillXMLTab();
    void UpdateRequestCounts();
    void UpdateHoldingsSelectionLabel();
    void UpdatePositionLabel();
    void UpdateStateLabel();
    void UpdateRecordCaption();
    void UpdateNavigationButtons();
    void UpdateEditButton();
    void UpdateAddItemButton();
    void UpdateRequestButton();
    void UpdateMaskedCheckBox();
    void UpdateAgencyRequestButton();
    void SelectPopupMenus();
    void ChooseStartTab();
    void PageChanged();
    void ShowPage(int page);
    void HidePage(int page, bool clearStartTab);
    bool PageVisible(int page) const;
    void SetCurrent(TXarRecord* object);
    IOPACRecord* OPAC() const;
    // A general parameter of the window's connection taken as a flag.
    bool Flag(int number) const;
    bool OwnServer() const;
    TPlacementKind PlacementKind() const;
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    void FollowHoldingsBriefLink();
    void FollowMARCLink();
    void FollowGridLink(int col, int row);
    void PlaceButton(ui::TButton* button, int left);

    std::shared_ptr<ISearchManager> manager_;
    IDynamicRecordSet* recordSet_ = nullptr;
    int position_ = -1;
    TXarRecord* currentObject_ = nullptr;
    TMARCRec* currentMARC_ = nullptr;
    bool startTabChosen_ = false;
    int lastUserPage_ = -1;
    bool agencyRequestsOn_ = false;
    bool awaitingSaveCopy_ = false;
    bool awaitingRefetch_ = false;
    bool awaitingUpdate_ = false;
    std::vector<TMARCTag*> marcTags_;
    std::vector<std::shared_ptr<IListViewValue>> holdingsBriefValues_;
    int32_t hyperlinkColor_ = 0;
    bool hyperlinkUnderline_ = true;
    bool filling_ = false;

    // Linked tree.
    TPartialPtr<TLinkedBibRecord> linkedRecord_;
    TLinkedTree linkedTree_;
    bool reverseFRBR_ = false;
    bool loadingTree_ = false;
    std::vector<std::string> expandedNodeIds_;
    int treePanelHeight_ = kTreePanelHeight;

    // XML edit.
    std::string xmlFileName_;
    std::unique_ptr<TXMLEditWatch> xmlWatch_;
    TPartialPtr<TMARCRec> xmlRecord_;
    bool xmlUpdateRunning_ = false;
};

}  // namespace halvex
