#pragma once
// The base of the two holdings windows (a reel's copy, a title's viewing
// copy): the controls both have, and the parts of the pages they lay out
// alike — the reel number with the copy's locations, the dates of
// examination, reinspection and review, and Ctrl+Tab from page to page.

#include "client/cat/kamsy/kamsy_level_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

class TKamsyHoldingsForm : public TKamsyLevelForm {
public:
    explicit TKamsyHoldingsForm(ui::TComponent* owner);
    ~TKamsyHoldingsForm() override;

    ui::TTabSheet* Screen1Sheet;
    ui::TTabSheet* Screen2Sheet;
    ui::TTabSheet* Screen3Sheet;
    // Screen 1.
    ui::TGroupBox* ReelNumberGroupBox;
    ui::TComboBox* ArchiveStatusCombo;
    ui::TComboBox* ReelFormatCombo;
    ui::TComboBox* LocationCombo;
    ui::TLabel* EndNumberField;
    ui::TEdit* PartNumberEdit;
    ui::TEdit* PermanentLocationEdit;
    ui::TEdit* TemporaryLocationEdit;
    // Either window's dates and technical notes.
    ui::TDateTimePicker* ReinspectionDateTimePicker;
    ui::TDateTimePicker* DateExaminedDateTimePicker;
    ui::TDateTimePicker* ReviewDateTimePicker;
    ui::TMemo* OtherTechnicalNotesMemo;

protected:
    // Screen "index of 3" of the page control.
    ui::TTabSheet* AddSheet(ui::TPageControl* pages, const char* name, int index);
    // The "Reel Number" box (its combo boxes in style, the end number's
    // caption as given) and the two locations under it, into column.
    void BuildReelNumber(ui::TBoxLayout& column, ui::TComboBoxStyle style, const char* endCaption);
    // The "Date Info" box, to be placed by the caller.
    ui::TGroupBox* BuildDateInfo();
    // All three dates today, only the examination's ticked.
    void StartDates();
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous page, its first
    // control (of first) focused.
    void TurnPage(ui::TKey& key, ui::TShiftState shift, ui::TPageControl* pages, ui::TControl* const (&first)[3]);

    // The end and part numbers and the two locations, to or from fields.
    template <class Fields>
    void ShowPlaces(const Fields& fields)
    {
        EndNumberField->SetCaption(fields.GetEndNumber());
        PartNumberEdit->SetText(fields.GetPartNumber());
        PermanentLocationEdit->SetText(fields.GetPermanentLocation());
        TemporaryLocationEdit->SetText(fields.GetTemporaryLocation());
    }
    template <class Fields>
    void ReadPlaces(Fields& fields) const
    {
        fields.SetEndNumber(EndNumberField->GetCaption());
        fields.SetPartNumber(PartNumberEdit->GetText());
        fields.SetPermanentLocation(PermanentLocationEdit->GetText());
        fields.SetTemporaryLocation(TemporaryLocationEdit->GetText());
    }
    // The three dates and their ticks, to or from fields.
    template <class Fields>
    void ShowDates(const Fields& fields)
    {
        ReinspectionDateTimePicker->SetDateTime(fields.GetReinspectionDate());
        ReinspectionDateTimePicker->SetChecked(fields.GetReinspected());
        DateExaminedDateTimePicker->SetDateTime(fields.GetDateExamined());
        ReviewDateTimePicker->SetDateTime(fields.GetReviewDate());
        ReviewDateTimePicker->SetChecked(fields.GetReviewRequested());
    }
    template <class Fields>
    void ReadDates(Fields& fields) const
    {
        fields.SetReinspected(ReinspectionDateTimePicker->GetChecked());
        fields.SetReinspectionDate(ReinspectionDateTimePicker->GetDateTime());
        fields.SetDateExamined(DateExaminedDateTimePicker->GetDateTime());
        fields.SetReviewRequested(ReviewDateTimePicker->GetChecked());
        fields.SetReviewDate(ReviewDateTimePicker->GetDateTime());
    }
};

}  // namespace halvex
