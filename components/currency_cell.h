#pragma once
// The money cell (TCurrencyGridCell: the controller's table cell already has
// the shorter name): paints its value through the currency controller and edits
// it in place in a currency edit. The value is a currency amount (exact
// ten-thousandths) or a floating number; DataType says which the grid holds.

#include <string>

#include "components/cell_editing.h"
#include "components/currency_edit.h"

namespace halvex {

class TCurrencyGridCell;
class TCurrencyLink;

class TCurrencyEditor : public TOvelCurrencyEdit {
public:
    // Raises: editors are made by their link.
    explicit TCurrencyEditor(ui::TComponent* owner);
    static TCurrencyEditor* CreateWithGrid(TCurrencyLink* link, TAbstractHalvexGrid* grid);

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(ui::TKey& key, ui::TShiftState shift) override;
    bool WantsKey(ui::TKey key) const override;

private:
    TCurrencyEditor(TCurrencyLink* link, int);
    TCurrencyLink* link_;
};

class TCurrencyLink : public TCellEditLink {
public:
    explicit TCurrencyLink(ui::TComponent* owner);
    static TCurrencyLink* CreateWithGrid(TCurrencyGridCell* cell, TAbstractHalvexGrid* grid);

    // Empty: 0. edDouble, edCurrency: the amount; edString: the text;
    // edInteger: nothing.
    void SetValue(const TVariant& value) override;
    // edDouble: a double; edCurrency: the exact amount; edString: the text;
    // edInteger: the value stays as it was.
    void GetValue(TVariant& value) override;
    TCurrencyEditor* Editor() const { return editor_; }

private:
    TCurrencyLink(TCurrencyGridCell* cell, TAbstractHalvexGrid* grid, int);
    TCurrencyEditor* editor_;
};

class TCurrencyGridCell : public THalvexCell {
public:
    explicit TCurrencyGridCell(ui::TComponent* owner);

    void Paint(int col, int row, const TVariant& value, TGridDrawState state, const ui::TRect& rect) override;
    // Made on the first request with a grid; none without one.
    TInplaceEditLink* GetEditLink() override;
    TEditDataType GetDataType() override;
    // Only edInteger, edDouble and edCurrency are taken.
    void SetDataType(TEditDataType value) override;
    void SetGrid(TCustomHalvexGrid* grid) override;
    // For a double value: the amount in the home currency.
    void GetHint(const TVariant& value, std::string& hint) override;

    // Stored with the form; nothing uses it.
    int GetDecimals() const { return decimals_; }
    void SetDecimals(int decimals) { decimals_ = decimals; }
    // The editor's once the link exists.
    std::string GetCurrencyCode() const;
    void SetCurrencyCode(const std::string& code);
    TCurrencyController* GetController() const;
    void SetController(TCurrencyController* controller);
    int GetMaxLength() const;
    void SetMaxLength(int length);
    double GetMaxValue() const;
    void SetMaxValue(double value);
    double GetMinValue() const;
    void SetMinValue(double value);
    TCurrencyLink* Link() const { return link_; }

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    TCurrencyLink* link_ = nullptr;
    TEditDataType dataType_ = TEditDataType::edInteger;
    int decimals_ = 0;
    std::string currencyCode_;
    TCurrencyController* controller_ = nullptr;
    int maxLength_ = 0;
    double maxValue_ = 0;
    double minValue_ = 0;
};

}  // namespace halvex
