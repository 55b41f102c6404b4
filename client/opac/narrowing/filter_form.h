#pragma once
// The "Search Filters" dialogs of the Search window: the keyword page's
// (formats, languages, natures of contents, places of publication, included
// or excluded, publication and context years, record create and modify
// dates) and the heading page's (heading create and modify dates, and for
// publishers the publisher-prefix create date). Both edit the connection's
// search filters and write them only on OK, once every date range checks.
//
// A checked date range must not begin after it ends; a range of one day is
// allowed and is stored from 00:00 of its first day to 23:59 of its last.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/protocol/connection/search_filter.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TPopupMenu;
class TRadioButton;
}  // namespace ui
class TMARCRec;

// Whether a checked range is in order, with the error shown when not.
bool CheckFilterDateRange(bool use, TDateTime begin, TDateTime end);
// The range as the filters store it: whole days, the end at 23:59.
TSearchFilterDateRange FilterDateRange(bool use, TDateTime begin, TDateTime end);

// The two date ranges of a record: created and last modified.
class TRecordCreateModifyFiltersFrame : public ui::TFrame {
public:
    explicit TRecordCreateModifyFiltersFrame(ui::TComponent* owner);

    bool ValidateCreateDates();
    bool ValidateModifyDates();
    // Both boxes unchecked, the four dates today.
    void Clear();
    // The ranges of the filters into the controls; unused ranges leave them.
    void LoadRanges(const TSearchFilterDateRange& create, const TSearchFilterDateRange& modify);
    TSearchFilterDateRange CreateRange() const;
    TSearchFilterDateRange ModifyRange() const;
    void UseDateCheckboxClick(ui::TObject* sender);

    ui::TGroupBox* CreateDateGroupBox;
    ui::TCheckBox* UseCreateDateCheckbox;
    ui::TDateTimePicker* CreateDateBegin;
    ui::TDateTimePicker* CreateDateEnd;
    ui::TGroupBox* ModifiedDateGroupBox;
    ui::TCheckBox* UseModifyDateCheckbox;
    ui::TDateTimePicker* ModifyDateBegin;
    ui::TDateTimePicker* ModifyDateEnd;
};

class TOPACFilterForm : public THalvexForm {
public:
    // Reads the lists of the connection's parameters and shows its filters.
    TOPACFilterForm(ui::TComponent* owner, TConnection* connection);
    ~TOPACFilterForm() override;

    void OkBtnClick(ui::TObject* sender);
    void CancelBtnClick(ui::TObject* sender);
    void ClearBtnClick(ui::TObject* sender);
    void DateKeyPress(ui::TObject* sender, char32_t& key);
    void WhatsThisMenuItemClick(ui::TObject* sender);
    void LoadFromFilters();
    // False, with nothing written, when a date range is out of order.
    bool SaveToFilters();

    ui::TListBox* FormatListBox;
    ui::TRadioButton* FormatIncRadio;
    ui::TRadioButton* FormatExcRadio;
    ui::TListBox* LanguageListBox;
    ui::TRadioButton* LanguageIncRadio;
    ui::TRadioButton* LanguageExcRadio;
    ui::TListBox* NatureOfContentsListBox;
    ui::TRadioButton* NatureOfContentsIncRadio;
    ui::TRadioButton* NatureOfContentsExcRadio;
    ui::TListBox* PlaceListBox;
    ui::TRadioButton* PlaceIncRadio;
    ui::TRadioButton* PlaceExcRadio;
    ui::TEdit* PubDate1BeginEdit;
    ui::TEdit* PubDate1EndEdit;
    ui::TEdit* DateRangeBeginEdit;
    ui::TEdit* DateRangeEndEdit;
    TRecordCreateModifyFiltersFrame* RecordCreateModifyFiltersFrame;
    ui::TButton* OkBtn;
    ui::TButton* CancelBtn;
    ui::TButton* ClearBtn;
    ui::TPopupMenu* WhatsThisPopup;

private:
    void FillLists();
    TAbstractSearchFilter* Filters() const;
    TPartialPtr<TMARCRec> formatRecord_;
};

// The heading page's filters; the opener sets the heading type's use
// attribute before showing it.
class THeadingKWSearchFiltersForm : public THalvexForm {
public:
    THeadingKWSearchFiltersForm(ui::TComponent* owner, TConnection* connection);

    void SetUseAttribute(int useAttribute) { useAttribute_ = useAttribute; }
    int GetUseAttribute() const { return useAttribute_; }

    void FormShow(ui::TObject* sender);
    void OkBtnClick(ui::TObject* sender);
    void ClearBtnClick(ui::TObject* sender);
    void PublisherPrefixUseCreateDateCheckboxClick(ui::TObject* sender);
    // False, with nothing written, when a date range is out of order.
    bool SaveToFilters();

    TRecordCreateModifyFiltersFrame* RecordCreateModifyFiltersFrame;
    ui::TGroupBox* PublisherPrefixCreateDateGroupBox;
    ui::TCheckBox* PublisherPrefixUseCreateDateCheckbox;
    ui::TDateTimePicker* PublisherPrefixCreateDateBegin;
    ui::TDateTimePicker* PublisherPrefixCreateDateEnd;
    ui::TButton* OkBtn;
    ui::TButton* CancelBtn;
    ui::TButton* ClearBtn;

    static constexpr int kPublisherUse = 12163;

private:
    TAbstractSearchFilter* Filters() const;
    int useAttribute_ = -1;
};

}  // namespace halvex
