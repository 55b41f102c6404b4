#pragma once
// "Insert Binding List Title- QEL": the ordered titles ready for binding,
// found by the filters, ticked, given their binding on the "Binding" page
// and put on the binding list that opened the window. The running cost of
// the ticked titles, with the list's estimate, must stay within the petty
// cash limit; when a binding table offers nothing to choose (no size,
// colour or binding type), nothing can be inserted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_cost.h"
#include "client/acqz/binding/binding_insert.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"
#include "utilities/int_unit.h"

namespace halvex {

class TBindingListForm;
class TLocationList;
class TMessageString;
class TQelBindingListRecord;
class TVendorRecord;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TStringTree;
class TTabSheet;
class TVirtualNode;
}  // namespace ui

inline constexpr const char* kBindingChoicesNeededMsg = "A binding type, size and colour are needed to insert titles.";

class TBindingListTitleSearchForm : public THalvexForm {
public:
    explicit TBindingListTitleSearchForm(ui::TComponent* owner);
    ~TBindingListTitleSearchForm() override;

    // Closes an open one and shows a new one modally for the list.
    static ui::TModalResult Open(TBindingListForm& window, int32_t listType, TQelBindingListRecord& record,
                                 const std::string& listId, int32_t binderId, int32_t scope);
    // What Open does before the window shows: the arguments kept, the lists
    // filled, the caption set.
    void Prepare(TBindingListForm& window, int32_t listType, TQelBindingListRecord& record, const std::string& listId,
                 int32_t binderId, int32_t scope);

    void SearchButtonClick();
    void SetCriteria();
    void DropListedTitles();
    // The cost of the ticked rows and the petty cash check, which enables OK.
    void RecomputeCost();
    void OKButtonClick();
    void CheckBoxClick();
    void HeaderClick(int column);

    TDecimalAmount GetSelectedCost() const { return SelectedCost; }
    const std::vector<TQelInsertBindingTitleRecord*>& GetShownTitles() const { return shown_; }
    std::vector<TQelInsertBindingTitleRecord*> TickedTitles() const;
    IQelBindingTitleSearchManager& GetSearchManager() { return *SearchManager; }
    // Another search manager (a recording one).
    void SetSearchManager(std::shared_ptr<IQelBindingTitleSearchManager> m) { SearchManager = std::move(m); }  // test hook
    std::string RowText(const ui::TVirtualNode* node, int column) const;

    ui::TEdit* OrderIdEdit;
    ui::TEdit* LCCNEdit;
    ui::TEdit* PublisherEdit;
    ui::TComboBox* CountryCombo;
    ui::TComboBox* MaterialTypeCombo;
    ui::TCheckBox* VendorCheckBox;
    ui::TListBox* VendorListBox;
    ui::TCheckBox* ParticipantCheckBox;
    ui::TListBox* ParticipantListBox;
    ui::TButton* SearchButton;
    ui::TButton* CloseButton;
    ui::TPageControl* Pages;
    ui::TTabSheet* TitlesTab;
    ui::TTabSheet* BindingTab;
    ui::TLabel* CostLabel;
    ui::TLabel* CurrencyLabel;
    ui::TLabel* ChoicesLabel;
    ui::TStringTree* TitleTree;
    ui::TLabel* BinderNameLabel;
    ui::TComboBox* QelTypeCombo;
    ui::TListBox* QelAttributeList;
    ui::TComboBox* ParticipantTypeCombo;
    ui::TListBox* ParticipantAttributeList;
    ui::TComboBox* SizeCombo;
    ui::TComboBox* ColorCombo;
    ui::TButton* OKButton;
    TMessageString* MonographMV;
    TMessageString* Serial;
    TMessageString* NoRecords;
    TMessageString* CannotAddTitlesToBindingList;

private:
    bool ChoicesComplete() const;
    TBindingInsertChoices Choices() const;
    bool IsQelLocation(int32_t location) const;

    TBindingListForm* ListWindow = nullptr;
    int32_t ListType = 0;
    int32_t Scope = 2;
    int32_t BinderId = 0;
    std::string ListId;
    TQelBindingListRecord* ListRecord = nullptr;
    TVendorRecord* Binder = nullptr;
    IQelBindingCostCalculatorPtr CostCalculator;
    std::unique_ptr<TLocationList> Locations;
    std::shared_ptr<IQelBindingTitleSearchManager> SearchManager;
    std::vector<TQelInsertBindingTitleRecord*> shown_;
    TDecimalAmount SelectedCost{0, 0};
    TDecimalAmount PettyCashLimit{-1, 0};
    bool descending_ = false;
};

}  // namespace halvex
