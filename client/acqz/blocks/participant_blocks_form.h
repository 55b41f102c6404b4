#pragma once
// "Participant Blocks - QEL": the blocked order lines of the server, narrowed
// to chosen participants (the locations of the current location's
// institution) and to a range of block days; a block can be deleted, or a
// new order started for its participant from the blocked order. The
// acquisitions module's "Participant Blocks" brings the open window to the
// front or makes one.

#include <memory>
#include <string>

#include "client/acqz/blocks/participant_blocks_manager.h"
#include "client/organisation/locations.h"
#include "client/shell/halvex_form.h"
#include "utilities/typed_list.h"

namespace halvex {

class TMessageString;
namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TListBox;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class TParticipantBlocksForm : public THalvexForm {
public:
    explicit TParticipantBlocksForm(ui::TComponent* owner);
    ~TParticipantBlocksForm() override;

    static void RegisterWindow();
    // The open window to the front, else a new one on the connection, with
    // the focus on its first control.
    static TParticipantBlocksForm* OpenBlocks(TConnection* connection);

    void FormCreate();
    void FillParticipantList();
    void ParticipantsCheckBoxClick();
    void UseDateCheckBoxClick();
    void SearchBtnClick();
    void DeleteBlockBtnClick();
    void CreateOrderBtnClick();
    void HeaderClick(int column);

    // The cell texts of the columns (participant, quantity, title, reason,
    // vendor, price, order number, date).
    std::string CellText(const IParticipantBlocksResponse& block, int column) const;
    int CompareBlocks(const IParticipantBlocksResponse& a, const IParticipantBlocksResponse& b, int column) const;
    // The block of a node; nullptr for none.
    static IParticipantBlocksResponsePtr BlockOf(const ui::TVirtualNode* node);
    IParticipantBlocksResponsePtr SelectedBlock() const;

    const TLocationList* GetLocations() const { return locations_.get(); }
    const IParticipantBlocksManagerPtr& GetManager() const { return manager_; }
    bool GetSortAscending() const { return sortAscending_; }

    ui::TStringTree* ParticipantBlocksTree;
    ui::TButton* DeleteBlockBtn;
    ui::TButton* CreateOrderBtn;
    ui::TButton* CancelBtn;
    ui::TGroupBox* FiltersGroupBox;
    ui::TGroupBox* DateRangeGroupBox;
    ui::TCheckBox* UseDateCheckBox;
    ui::TLabel* StartDateLabel;
    ui::TDateTimePicker* StartDateTimePicker;
    ui::TLabel* StopDateLabel;
    ui::TDateTimePicker* StopDateTimePicker;
    ui::TCheckBox* ParticipantsCheckBox;
    ui::TListBox* ParticipantsListBox;
    ui::TButton* SearchBtn;
    TMessageString* Inactive;
    TMessageString* FundsDepleted;
    TMessageString* SelectLine;

protected:
    void ConnectionChanged() override;

private:
    void RunSearch();
    std::string VendorName(int32_t vendorId) const;
    std::string ReasonText(int32_t reason) const;
    // The price in ten-thousandths of its currency; a block without one is
    // 0 in the default currency.
    void PriceOf(const IParticipantBlocksResponse& block, std::string& currency, int64_t& amount) const;

    std::unique_ptr<TLocationList> locations_;
    IListPtr vendors_;
    TParticipantBlockList blocks_;
    IParticipantBlocksManagerPtr manager_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};

}  // namespace halvex
