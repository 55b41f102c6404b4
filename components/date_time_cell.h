#pragma once
// The date or time cell: a date (or a time of day) painted in the user's
// format and picked in place in a date-time picker.

#include "components/cell_editing.h"
#include "platform/ui/com_ctrls.h"

namespace halvex {

class TDateTimeCell;
class TDateTimeLink;

enum class TDTCalAlignment { dtaLeft, dtaRight };
enum class TDTDateFormat { dfShort, dfLong };

class TDateTimeEditor : public ui::TDateTimePicker {
public:
    // Raises: editors are made by their link.
    explicit TDateTimeEditor(ui::TComponent* owner);
    static TDateTimeEditor* CreateWithGrid(TDateTimeLink* link, TAbstractHalvexGrid* grid);

    // Kept for the cell (the picker has no check box nor calendar side).
    TDTCalAlignment GetCalAlignment() const { return calAlignment_; }
    void SetCalAlignment(TDTCalAlignment alignment) { calAlignment_ = alignment; }
    bool GetChecked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool GetShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool show) { showCheckbox_ = show; }
    TDTDateFormat GetDateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat format) { dateFormat_ = format; }
    // 0: no limit.
    TDateTime GetMinDate() const { return minDate_; }
    void SetMinDate(TDateTime value);
    TDateTime GetMaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime value);

    // The kind, shown in the user's short date or long time format (as the
    // cell paints it).
    void SetKind(ui::TDateTimeKind kind);
    void SetDateMode(ui::TDTDateMode mode);

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(ui::TKey& key, ui::TShiftState shift) override;
    bool WantsKey(ui::TKey key) const override;

private:
    TDateTimeEditor(TDateTimeLink* link, int);
    TDateTimeLink* link_;
    TDTCalAlignment calAlignment_ = TDTCalAlignment::dtaLeft;
    bool checked_ = true;
    bool showCheckbox_ = false;
    TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
    TDateTime minDate_ = 0;
    TDateTime maxDate_ = 0;
};

class TDateTimeLink : public TCellEditLink {
public:
    explicit TDateTimeLink(ui::TComponent* owner);
    static TDateTimeLink* CreateWithGrid(TDateTimeCell* cell, TAbstractHalvexGrid* grid);

    void Deselect() override {}
    void SelectAll() override {}
    // The picker's time (time kind) or date from the value; an empty value
    // gives today.
    void SetValue(const TVariant& value) override;
    // The picker's time or date as a date value.
    void GetValue(TVariant& value) override;
    TDateTimeEditor* Editor() const { return editor_; }

private:
    TDateTimeLink(TDateTimeCell* cell, TAbstractHalvexGrid* grid, int);
    TDateTimeEditor* editor_;
};

class TDateTimeCell : public THalvexCell {
public:
    explicit TDateTimeCell(ui::TComponent* owner);

    // Time kind: the long time format; else the date in the short date format.
    void Paint(int col, int row, const TVariant& value, TGridDrawState state, const ui::TRect& rect) override;
    // Made on the first request, with or without a grid.
    TInplaceEditLink* GetEditLink() override;
    TEditDataType GetDataType() override { return TEditDataType::edDateTime; }
    void SetDataType(TEditDataType) override {}
    void SetGrid(TCustomHalvexGrid* grid) override;

    // The editor's once the link exists.
    TDTCalAlignment GetCalAlignment() const;
    void SetCalAlignment(TDTCalAlignment alignment);
    bool GetChecked() const;
    void SetChecked(bool checked);
    TDTDateFormat GetDateFormat() const;
    void SetDateFormat(TDTDateFormat format);
    ui::TDTDateMode GetDateMode() const;
    void SetDateMode(ui::TDTDateMode mode);
    ui::TDateTimeKind GetKind() const;
    void SetKind(ui::TDateTimeKind kind);
    TDateTime GetMaxDate() const;
    void SetMaxDate(TDateTime value);
    TDateTime GetMinDate() const;
    void SetMinDate(TDateTime value);
    bool GetShowCheckbox() const;
    void SetShowCheckbox(bool show);
    TDateTimeLink* Link() const { return link_; }

private:
    TDateTimeLink* link_ = nullptr;
    TDTCalAlignment calAlignment_ = TDTCalAlignment::dtaLeft;
    bool checked_ = true;
    TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
    ui::TDTDateMode dateMode_ = ui::TDTDateMode::dmComboBox;
    ui::TDateTimeKind kind_ = ui::TDateTimeKind::dtkDate;
    TDateTime maxDate_ = 0;
    TDateTime minDate_ = 0;
    bool showCheckbox_ = false;
};

// The picker's display format for the system's format letters: "m/d/yyyy"
// gives "M/d/yyyy", "h:nn:ss AMPM" "h:mm:ss AP".
std::string PickerFormat(const std::string& format);

}  // namespace halvex
