#pragma once
// Where a stack request starts from the catalogue: a selected item of a
// title's item list, or a holdings record without an item ("Unlisted
// Part"). The manager finds the record the request is for, makes sure a
// patron is chosen (the last one, or one looked up by barcode in "Enter
// Patron Info For Stack Request") and opens "New Stack Request".
//
// The last patron is remembered for the login it was chosen under: another
// server, another connection or a new login forgets it, so a request never
// goes to the reader of another session.

#include <cstdint>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/singleton.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TMaskEdit;
}  // namespace ui

class TMARCRec;
class TMessageString;
class TXarOvelItemRecord;

class TASRRequestPatronInfoForm : public THalvexForm {
public:
    TASRRequestPatronInfoForm(ui::TComponent* owner, TConnection* connection);
    ~TASRRequestPatronInfoForm() override;

    void OKButtonClick(ui::TObject* sender);
    void BarcodeEditKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);

    // After OK: what was typed and the patron's record (nullptr until found).
    const std::string& GetBarcode() const { return barcode_; }
    const TMARCRec* GetPatronRecord() const { return patron_.get(); }
    TPartialPtr<TMARCRec> TakePatronRecord();

    ui::TLabel* BarcodeLabel = nullptr;
    ui::TLabel* UserInstructions = nullptr;
    ui::TMaskEdit* BarcodeEdit = nullptr;
    ui::TButton* OKButton = nullptr;
    ui::TButton* CancelBtn = nullptr;
    TMessageString* ValidPatronBarcode = nullptr;
    TMessageString* IncorrectHits = nullptr;

private:
    std::string barcode_;
    TPartialPtr<TMARCRec> patron_;
};

class TASRManager : public TSingletonObject {
public:
    // marcRecord: the holdings record of an unlisted part (nullptr: the
    // item's parent record is fetched). connection nullptr: the current one.
    void RequestForItem(const TMARCRec* marcRecord, const TXarOvelItemRecord* itemRecord,
                        TConnection* connection = nullptr);

    // The remembered patron of the connection's login; empty for another.
    std::string GetPatronName(TConnection* connection) const;
    std::string GetPatronBarcode(TConnection* connection) const;
    const TMARCRec* GetRequestRecord() const { return record_.get(); }
    void Forget();

protected:
    void Initialize() override { Forget(); }
    void Finalize() override { Forget(); }

private:
    bool Remembered(TConnection* connection) const;
    void FetchParentRecord(const TXarOvelItemRecord& item, TConnection* connection);
    bool AskForPatron(TConnection* connection);

    std::uint64_t login_ = 0;
    std::string patronBarcode_;
    std::string patronName_;
    TPartialPtr<TMARCRec> patron_;
    TPartialPtr<TMARCRec> record_;
};

}  // namespace halvex
