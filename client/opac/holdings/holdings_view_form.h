#pragma once
// "View Holdings Record": one MARC holdings record, with its summary
// holdings statement and a labelled display on the Full page, its items on
// the Items page and its fields on the MARC page. From it the holdings record
// is edited, masked, requested, relinked to and printed; claims, routing,
// reminders, check-in, notes and labels belong to other modules and are
// reached through IHoldingsViewServices. One window at a time: a holdings
// search delivers its record to it, and it shows itself when the first one
// arrives.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/opac/holdings/item_relinker.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
class TAction;
}  // namespace ui

class IHoldingsRecord;
class IOPACRecord;
class TItemListFrame;
class THeadingMenus;
class TMARCRec;
class TMARCTag;
class TMultiColumnListBox;
class TPersistentGrid;
class TXarRecord;

// The later modules' windows the holdings view opens. The default opens the
// editor and prints through the output service; the rest do nothing until
// their modules install themselves.
class IHoldingsViewServices : public virtual IInterface {
public:
    virtual void OpenInEditor(TConnection* connection, TMARCRec& holdings) = 0;
    // Serial claims (kind 1) of the holdings control number.
    virtual void ShowClaims(TConnection* connection, const std::string& holdingsId) = 0;
    // A copy of the holdings record and the title's control number.
    virtual void ShowRoutingList(TConnection* connection, const TMARCRec& holdings, const std::string& bibId) = 0;
    virtual void AddReminder(TConnection* connection, TMARCRec& holdings) = 0;
    virtual void ShowReminders(TConnection* connection, int holdingsId) = 0;
    // A new item under the holdings record, copying an item when one is given;
    // added runs after it was saved, closed when its window closes.
    virtual void CreateItem(TConnection* connection, TMARCRec& holdings, TMARCRec* bib, TXarRecord* copyFrom,
                            std::function<void()> added, std::function<void()> closed) = 0;
    // A stack request for the holdings record without an item.
    virtual void RequestUnlistedPart(TConnection* connection, TMARCRec& holdings) = 0;
    virtual void ShowHoldingRequests(TConnection* connection, const std::string& holdingsId) = 0;
    // Holdings notes (itemId -1) or the notes of an item.
    virtual void ShowNotes(TConnection* connection, TMARCRec& holdings, TMARCRec* bib, int holdingsId, int itemId,
                           bool mayEdit) = 0;
    virtual void AppendSpineLabel(TConnection* connection, TMARCRec& holdings, TMARCRec* bib) = 0;
    virtual void ClearSpineLabelFile() = 0;
    // Whether the serials windows (check-in, routing, reminders, claims) and
    // the spine labels are there; their entries are off while they are not.
    virtual bool OffersSerials() const = 0;
    // The claims window may come before the rest of the serials windows.
    virtual bool OffersClaims() const { return OffersSerials(); }
    // So may the check-in window.
    virtual bool OffersCheckIn() const { return OffersSerials(); }
    // So may the reminder windows.
    virtual bool OffersReminders() const { return OffersSerials(); }
    // So may the routing list.
    virtual bool OffersRoutingList() const { return OffersSerials(); }
    virtual bool OffersLabels() const = 0;
};
class TDefaultHoldingsViewServices : public IHoldingsViewServices {
public:
    void OpenInEditor(TConnection* connection, TMARCRec& holdings) override;
    void ShowClaims(TConnection*, const std::string&) override {}
    void ShowRoutingList(TConnection*, const TMARCRec&, const std::string&) override {}
    void AddReminder(TConnection*, TMARCRec&) override {}
    void ShowReminders(TConnection*, int) override {}
    void CreateItem(TConnection*, TMARCRec&, TMARCRec*, TXarRecord*, std::function<void()>,
                    std::function<void()>) override
    {
    }
    void RequestUnlistedPart(TConnection*, TMARCRec&) override {}
    void ShowHoldingRequests(TConnection*, const std::string&) override {}
    void ShowNotes(TConnection*, TMARCRec&, TMARCRec*, int, int, bool) override {}
    void AppendSpineLabel(TConnection*, TMARCRec&, TMARCRec*) override {}
    void ClearSpineLabelFile() override {}
    // The record's fields as text lines through the output service.
    bool OffersSerials() const override { return false; }
    bool OffersLabels() const override { return false; }
};
// nullptr restores the default.
void SetHoldingsViewServices(std::shared_ptr<IHoldingsViewServices> services);
IHoldingsViewServices& GetHoldingsViewServices();

class TOPACHoldingsViewForm : public THalvexForm, public IItemUpdater {
public:
    explicit TOPACHoldingsViewForm(ui::TComponent* owner);
    ~TOPACHoldingsViewForm() override;

    // The single window; nullptr when none is open.
    static TOPACHoldingsViewForm* Instance();
    // Creates the window when there is none, binds it, hides it and runs the
    // holdings search with it as receiver; it shows itself on the record.
    static void ShowHoldingsSearch(TConnection* connection, TAPISearchPtr search);

    void BeforeDestruction() override;
    void HandleServerMessage(TXarPDU& pdu) override;
    void HandleSearchResult(TAPISearch& search) override;
    bool CanOutput() override;
    void DoOutput(int command) override;
    void LanguageChanged() override;
    void UpdateItems() override;

    // Commands.
    void EditBtnClick();
    void MaskedCheckBoxClick();
    void ClaimsBtnClick();
    void AddItemBtnClick();
    void RefreshBtnClick();
    void RequestHoldingsBtnClick();
    void StackRequestButtonClick();
    void BibRecordMenuItemClick();
    void MoreNotesMenuItemClick();
    void RoutingListClick();
    void RemindersClick();
    void AddReminderClick();
    void ViewHoldingRequestsClick();
    void HoldItemsForRelinkClick();
    void SerialsCheckInExecute();
    void RelinkExecute();
    void FormActivate();
    void Reload();

    bool IsRestricted();
    bool IsEditAllowed();
    // Opens the address of the focused MARC row's electronic-location field.
    void FollowMARCLink();
    void UpdateButtons();
    void UpdateRecordState();
    TMARCRec* GetHoldingsRecord() const { return holdingsRecord_; }
    TMARCRec* GetBibRecord() const { return bibRecord_; }
    IOPACRecord* GetOPACRecord() const { return opac_; }
    TAPISearch* GetSearch() const { return search_.get(); }
    bool GetShowWhenLoaded() const { return showWhenLoaded_; }
    // The window's texts (section "OPACHoldingsViewForm").
    static std::string Message(const char* key);

    ui::TLabel* RecordStateLabel;
    ui::TPageControl* ViewHoldingsRecordPageControl;
    ui::TTabSheet* FullTabSheet;
    TPersistentGrid* FullGrid;
    TMultiColumnListBox* FullTabListBox;
    ui::TTabSheet* ItemsTabSheet;
    TItemListFrame* ItemFrame;
    ui::TTabSheet* MARCTabSheet;
    TPersistentGrid* BibGrid;
    ui::TStringTree* RecordTree;
    ui::TCheckBox* MaskedCheckBox;
    ui::TButton* StackRequestButton;
    ui::TButton* RequestHoldingsBtn;
    ui::TButton* EditBtn;
    ui::TButton* ClaimsBtn;
    ui::TButton* AddItemBtn;
    ui::TButton* RefreshBtn;
    ui::TButton* CloseBtn;
    ui::TAction* BibRecordAction = nullptr;
    ui::TAction* MoreNotesAction = nullptr;
    ui::TAction* SerialsCheckInAction = nullptr;
    ui::TAction* RoutingListAction = nullptr;
    ui::TAction* RemindersAction = nullptr;
    ui::TAction* AddReminderAction = nullptr;
    ui::TAction* RelinkAction = nullptr;
    ui::TAction* ViewItemStackRequestsAction = nullptr;
    ui::TAction* ViewHoldingRequestsAction = nullptr;
    ui::TAction* SpineLabelAction = nullptr;
    ui::TAction* ClearLabelFileAction = nullptr;
    ui::TAction* PrintAction = nullptr;
    ui::TAction* SaveAction = nullptr;
    ui::TAction* EmailAction = nullptr;
    ui::TMenuItem* StackRequestSeparator;
    ui::TMenuItem* ViewItemStackRequestsItem;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;

private:
    void ClearDisplay();
    void DisplayRecord(TXarRecord* record);
    void ShowAll();
    void FillFullPage();
    void FillItemsPage();
    void FillMARCPage();
    void RefreshAfterItemChange();
    void SetMaskedQuietly(bool masked);
    void ErrorBox(const std::string& text);
    std::string HoldingsControlNumber() const;
    std::shared_ptr<IHoldingsRecord> FirstHoldings() const;
    bool CanEditNotes();
    std::string MARCRowLink(ui::TVirtualNode* node) const;

    TAPISearchPtr search_{nullptr, ReleaseSearch};
    TXarRecord* record_ = nullptr;
    IOPACRecord* opac_ = nullptr;
    TMARCRec* holdingsRecord_ = nullptr;
    TMARCRec* bibRecord_ = nullptr;
    bool showWhenLoaded_ = false;
    bool itemWindowOpen_ = false;
    std::vector<TMARCTag*> fieldList_;
    ui::TTabSheet* pageToRestore_ = nullptr;
    std::unique_ptr<THeadingMenus> menus_;
    friend class THoldingsViewTestAccess;
};

}  // namespace halvex
