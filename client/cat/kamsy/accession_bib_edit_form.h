#pragma once
// "Edit Accession Bib": the accession level's window. Three pages: the
// depositor (one of the connection's active vendors), the accession's
// dates, states and counts; the formats, colour and base, copies, dates
// and the titles of the deposit; rights, conditions, notes and the titles
// linked to the record. The value lists are ACCBIB.TXT's nine sections.
//
// A new window starts with today's date, the first depositor, the first
// entry of each combo box, no format and Masked ticked. Opened on a stored
// record, it shows the record's values, the date of its 960 and, when the
// record's OPAC record names its depositor (the order part of its first
// acquisitions entry), that depositor, which is then fixed: the save sends
// no depositor again. Saving a new accession sends the chosen depositor
// with the record. A count that is no whole number stops the save.

#include <memory>
#include <string>
#include <vector>

#include "client/cat/kamsy/accession_bib_fields.h"
#include "client/cat/kamsy/kamsy_level_form.h"
#include "client/cat/kamsy/kamsy_value_choice.h"
#include "client/cat/kamsy/template_manager.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
class TOvelComboBox;
class TPersistentGrid;

namespace ui {
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TListBox;
class TMemo;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui

inline constexpr int kAccessionBibHelpContext = 3734;

class TAccessionBibEditForm : public TKamsyLevelForm {
public:
    // connection: the window's; nullptr for the current one.
    TAccessionBibEditForm(ui::TComponent* owner, TConnection* connection);
    ~TAccessionBibEditForm() override;

    // A new accession on the current connection, owned by the application.
    static TAccessionBibEditForm* ShowNew(TConnection* connection = nullptr);
    // The window on a stored record, which it takes over.
    static TAccessionBibEditForm* EditRecord(TPartialPtr<TMARCRec> record);

    bool IsDepositorFixed() const { return depositorFixed_; }
    // The titles behind the tree, in order.
    std::vector<std::string> GetTitleTexts() const;

    void TitleAddButtonClick(ui::TObject* sender);
    void TitleDeleteButtonClick(ui::TObject* sender);
    void LinkedTitlesGridCellClick(int column, int row);

    ui::TPageControl* PageControl;
    ui::TTabSheet* Screen1Sheet;
    ui::TTabSheet* Screen2Sheet;
    ui::TTabSheet* Screen3Sheet;
    // Screen 1.
    TOvelComboBox* DepositorList;
    ui::TEdit* DepositorIdEdit;
    ui::TDateTimePicker* AccessionDate;
    ui::TComboBox* AccessionTo;
    ui::TEdit* LocationEdit;
    ui::TEdit* AccessionNoEdit;
    ui::TComboBox* AccessionProcessed;
    ui::TComboBox* AccessionLoanDeposit;
    ui::TEdit* AccessionPreviousRefEdit;
    ui::TComboBox* AccessionWithdrawn;
    ui::TEdit* ReelCountEdit;
    ui::TCheckBox* ReelCountApprox;
    ui::TEdit* TitleCountEdit;
    ui::TCheckBox* TitleCountApprox;
    ui::TMemo* DescriptionMemo;
    // Screen 2.
    ui::TListBox* FormatList;
    ui::TComboBox* NitrateCombo;
    ui::TComboBox* ColourCombo;
    ui::TComboBox* CopyRequiredCombo;
    ui::TComboBox* CopyIssuedCombo;
    ui::TEdit* DateEdit;
    ui::TButton* TitleAddButton;
    ui::TButton* TitleDeleteButton;
    ui::TStringTree* TitleTree;
    // Screen 3.
    ui::TMemo* OwnersRightsMemo;
    ui::TMemo* ConditionsMemo;
    ui::TMemo* NotesMemo;
    TPersistentGrid* LinkedTitlesGrid;
    ui::TPopupMenu* WhatsThisMenu;

protected:
    TPartialPtr<TMARCRec> CreateRecord() override;
    void UpdateRecord(TMARCRec& record) override;
    int GetDepositorId() override;
    bool KeepsRecordAfterSave() const override { return false; }

private:
    void BuildScreen1();
    void BuildScreen2();
    void BuildScreen3();
    void LoadDepositors();
    void LoadValueLists();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    // The model of what the controls show; EConvertError for a count that
    // is no whole number.
    IAccessionBibFieldsPtr BuildFields() const;
    void ShowFields(const IAccessionBibFields& fields);
    void ShowLinkedTitles();
    void ShowRecordDepositor();
    void RebuildTitleTree();

    ITemplateFieldManagerPtr lists_;
    std::vector<std::unique_ptr<TKamsyValueChoice>> choices_;
    TKamsyValueChoice* loanDeposit_ = nullptr;
    TKamsyValueChoice* destination_ = nullptr;
    TKamsyValueChoice* processed_ = nullptr;
    TKamsyValueChoice* withdrawn_ = nullptr;
    TKamsyValueChoice* formats_ = nullptr;
    TKamsyValueChoice* nitrate_ = nullptr;
    TKamsyValueChoice* colour_ = nullptr;
    TKamsyValueChoice* copyRequired_ = nullptr;
    TKamsyValueChoice* copyIssued_ = nullptr;
    IListPtr vendors_;
    IListPtr titles_;
    bool depositorFixed_ = false;
};

// Registers (or, with false, removes) the window under its class name for
// the main window's "Create Line Item/Accession Bib".
void RegisterAccessionBibWindow(bool on);

}  // namespace halvex
