#pragma once
// The number cell: quantities, rates and counts edited in place in a numeric
// edit with a fixed number of decimals. It paints as the base cell does.

#include "components/cell_editing.h"
#include "components/numeric_edit.h"

namespace halvex {

class TNumericCell;
class TNumericLink;

class TNumericEditor : public TOvelNumericEdit {
public:
    // Raises: editors are made by their link.
    explicit TNumericEditor(ui::TComponent* owner);
    static TNumericEditor* CreateWithGrid(TNumericLink* link, TAbstractHalvexGrid* grid);

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(ui::TKey& key, ui::TShiftState shift) override;
    bool WantsKey(ui::TKey key) const override;

private:
    TNumericEditor(TNumericLink* link, int);
    TNumericLink* link_;
};

class TNumericLink : public TCellEditLink {
public:
    explicit TNumericLink(ui::TComponent* owner);
    static TNumericLink* CreateWithGrid(TNumericCell* cell, TAbstractHalvexGrid* grid);

    // Empty: 0; numbers: the value; edString: the text.
    void SetValue(const TVariant& value) override;
    // edInteger, edDouble: a double; edCurrency: the exact amount; edString:
    // the text. The text is read first.
    void GetValue(TVariant& value) override;
    TNumericEditor* Editor() const { return editor_; }

private:
    TNumericLink(TNumericCell* cell, TAbstractHalvexGrid* grid, int);
    TNumericEditor* editor_;
};

class TNumericCell : public THalvexCell {
public:
    explicit TNumericCell(ui::TComponent* owner);

    // Made on the first request with a grid; none without one.
    TInplaceEditLink* GetEditLink() override;
    TEditDataType GetDataType() override;
    // Only edInteger, edDouble and edCurrency are taken.
    void SetDataType(TEditDataType value) override;
    void SetGrid(TCustomHalvexGrid* grid) override;

    // The editor's once the link exists.
    int GetDecimals() const;
    void SetDecimals(int decimals);
    int GetMaxLength() const;
    void SetMaxLength(int length);
    double GetMaxValue() const;
    void SetMaxValue(double value);
    double GetMinValue() const;
    void SetMinValue(double value);
    TNumericLink* Link() const { return link_; }

private:
    TNumericLink* link_ = nullptr;
    TEditDataType dataType_ = TEditDataType::edInteger;
    int decimals_ = 2;
    int maxLength_ = 0;
    double maxValue_ = 0;
    double minValue_ = 0;
};

// The shortest decimal that reads back as the double; and back.
TDecimalAmount DoubleToDecimal(double value);
double DecimalToDouble(const TDecimalAmount& value);

}  // namespace halvex
