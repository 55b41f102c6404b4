#pragma once
// Patron types offered in a combo box (one institution's, sorted), and the
// desk's warnings about a patron: the account expires within the type's
// alert days, or the patron was found by a barcode marked invalid. Each
// warning comes at most once per manager.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/patrons/patron_types.h"
#include "platform/ui/forms.h"
#include "utilities/algorithms.h"

namespace halvex {

class IParameterSource;
class TConnection;
class TMARCRec;
namespace ui {
class TComboBox;
class TStrings;
}  // namespace ui

// A type's place in the frame's list, the object of its combo entry.
class TPatronTypePosition : public TObject {
public:
    explicit TPatronTypePosition(int position) : Position(position) {}
    int Position;
};

// Adds "code -- name" per type with its running position.
class TAddPatronType : public IUnaryFunction {
public:
    TAddPatronType(ui::TStrings& items, std::vector<std::unique_ptr<TPatronTypePosition>>& positions)
        : items_(items), positions_(positions) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& items_;
    std::vector<std::unique_ptr<TPatronTypePosition>>& positions_;
    int count_ = 0;
};

class TPatronTypeSelection : public ui::TFrame {
public:
    explicit TPatronTypeSelection(ui::TComponent* owner);

    void LoadTypes(int institution, patrons::IPatronTypeManager& manager);
    // nullptr when nothing is selected.
    patrons::IPatronTypePtr GetSelectedType() const;
    // The first entry of the code; the selection stays when none has it.
    void SelectByCode(const std::string& code);

    ui::TComboBox* PatronTypeCombo = nullptr;

private:
    IListPtr types_;
    std::vector<std::unique_ptr<TPatronTypePosition>> positions_;
};

class IPatronAlertManager : public virtual IInterface {
public:
    virtual void CheckAlerts(const std::string& patronBarcode, const std::string& usedBarcode) = 0;
    virtual void CheckExpiry(const TMARCRec* record) = 0;
    virtual void CheckBarcodes(const TMARCRec* record, const std::string& usedBarcode) = 0;
    virtual void DisableAlerts() = 0;
};

class TPatronAlertManager : public IPatronAlertManager {
public:
    // The connection the window works on; the current one without.
    explicit TPatronAlertManager(TConnection* connection);

    // Fetches the patron of the barcode (":PATINFO", use 126) and checks it.
    void CheckAlerts(const std::string& patronBarcode, const std::string& usedBarcode) override;
    void CheckExpiry(const TMARCRec* record) override;
    void CheckBarcodes(const TMARCRec* record, const std::string& usedBarcode) override;
    void DisableAlerts() override;

    bool IsExpiryPending() const { return expiryPending_; }
    bool IsExpiryShown() const { return expiryShown_; }
    bool IsBarcodePending() const { return barcodePending_; }
    bool IsBarcodeShown() const { return barcodeShown_; }

private:
    TConnection* Connection() const;

    TConnection* connection_;
    bool expiryPending_ = true;
    bool expiryShown_ = false;
    bool barcodePending_ = true;
    bool barcodeShown_ = false;
};

}  // namespace halvex
