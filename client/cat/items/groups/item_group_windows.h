#pragma once
// The group windows of a title's item list, "Create Group" and "Show Group"
// (both embed the item list), the show-group manager that circulation
// windows call with a record id or a barcode, and TItemGroupWindows, the
// item list's group operations (create, show, make book or AV groups).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
}
class IHoldingsRecord;
class IOPACRecord;
class IView;
class TItemListFrame;
class TItemRecord;
class TMARCRec;
class TTitlesSearchManager;

// What both windows share: the title, its items in the list, view 20009.
class TItemGroupFormBase : public THalvexForm {
public:
    TItemGroupFormBase(ui::TComponent* owner, TConnection* connection);

    void SetMARCRecord(TMARCRec* record) { marc_ = record; }
    // The title's OPAC record (an object offering IOPACRecord; not owned).
    void SetRecord(TObject* record) { record_ = record; }
    void SetItemSource(std::shared_ptr<IHoldingsRecord> holdings) { holdings_ = std::move(holdings); }
    // Fills the list with the items that pass filter (see the item combiner).
    void Fill(int filter);
    std::vector<TItemRecord*> RowItems() const;
    TItemRecord* RowItem(int row) const;
    int RowCount() const;
    void ViewItem();

    TItemListFrame* ItemList;
    ui::TButton* ViewItemButton;
    ui::TButton* CloseButton;

protected:
    void HideFrameButtons();
    TMARCRec* marc_ = nullptr;
    TObject* record_ = nullptr;
    std::shared_ptr<IHoldingsRecord> holdings_;
    std::shared_ptr<IView> view_;
    bool showGroup_ = false;
};

class TCreateItemGroupForm : public TItemGroupFormBase {
public:
    TCreateItemGroupForm(ui::TComponent* owner, TConnection* connection);
    void FormShow();
    void UpdateButtons();
    // Only the chosen primary keeps its check mark.
    void ClearUngroupedChecks();
    void SetAsPrimary();
    void Save();
    int32_t GetPrimaryID() const { return primary_; }

    ui::TButton* SetPrimaryButton;
    ui::TButton* SaveButton;

private:
    int32_t primary_ = 0;
};

class TShowItemGroupForm : public TItemGroupFormBase {
public:
    TShowItemGroupForm(ui::TComponent* owner, TConnection* connection);
    // The OPAC record, and its bibliographic record as the window's MARC record.
    void SetOPACRecord(TObject* record);
    // -1: all groups.
    void SetGroupID(int32_t id) { groupId_ = id; }
    void FormShow();
    void UpdateButtons();
    void MarkPrimaries();
    // "Separate Item": asks, separates the selected rows, closes.
    void SeparateItems();

    static constexpr const char* ConfirmSeparationMessage = "Are you sure you want to separate the selected item(s)?";
    static constexpr const char* ConfirmPrimarySeparationMessage =
        "Separating a primary item will automatically separate all secondary items. Are you sure you want to "
        "continue?";

    ui::TButton* SeparateButton;

private:
    int32_t groupId_ = 0;
};

class IShowGroupManager : public virtual IInterface {
public:
    virtual void ShowGroupOfRecord(int64_t recordId) = 0;
    virtual void ShowGroupOfBarcode(const std::string& barcode) = 0;
};

class TShowGroupManager : public IShowGroupManager {
public:
    // A connection of its own for ShowGroupOfBarcode and its release; the
    // defaults open an extra connection to the current server for the
    // current user and disconnect it.
    using TOpenConnection = std::function<TConnection*()>;
    using TCloseConnection = std::function<void(TConnection*)>;
    TShowGroupManager(TOpenConnection open = {}, TCloseConnection close = {});

    void ShowGroupOfRecord(int64_t recordId) override;
    void ShowGroupOfBarcode(const std::string& barcode) override;

    // Runs before the window is shown modally (tests look at it there).
    std::function<void(TShowItemGroupForm&)> OnShow;
    int32_t GetGroupID() const { return groupId_; }

private:
    void Search(TConnection* connection, int use, const std::string& term);
    void Show(TConnection* connection);
    TOpenConnection open_;
    TCloseConnection close_;
    std::shared_ptr<TTitlesSearchManager> search_;
    int32_t groupId_ = 0;
};

// The item list's group operations over the window's connection.
class TItemGroupWindows {
public:
    explicit TItemGroupWindows(TConnection* connection) : connection_(connection) {}
    void CreateItemGroup(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings);
    void ShowItemGroups(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings,
                        int32_t groupId);
    // kind 0 book groups, 1 AV groups; the number of groups made.
    int CreateGroups(int kind, TObject* groupOwner);

private:
    TConnection* connection_;
};

}  // namespace halvex
