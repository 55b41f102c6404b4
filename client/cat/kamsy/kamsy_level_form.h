#pragma once
// The base of the archive level windows (accession, reel, title, reel
// holdings, viewing copies): the road every level saves, closes and deletes
// by. A level gives its converter (a new record from the controls, or the
// controls written into the record it holds) and lays out its pages above
// the row of "Masked", "Delete", "Save" and "Close".
//
// Save: the record made or updated, bound to the window's connection, sent
// through the editor manager (with the level's depositor, -1 for none, and
// the Masked box). Save stays off until the answer is in. Only an answer
// that reports the record saved ends the window: it opens the saved record
// in the record display, shows the server's messages and closes. A refusal,
// an answer without a task result, or a save that never went keeps the
// window, its values and its record.
//
// Close (the button or any other way): the lock of a record opened from the
// server is given up, once. A record this window made holds no lock.

#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;

namespace ui {
class TBoxLayout;
class TButton;
class TCheckBox;
}  // namespace ui

class TKamsyLevelForm : public THalvexForm {
public:
    explicit TKamsyLevelForm(ui::TComponent* owner);
    ~TKamsyLevelForm() override;

    // A stored record, fetched locked from the server: the window takes it
    // over and works on its connection.
    void TakeStoredRecord(TPartialPtr<TMARCRec> record);
    TMARCRec* GetRecord() const { return record_.get(); }
    // A save went out and its answer is not in.
    bool IsSaveOut() const { return saveOut_; }

    void SaveButtonClick(ui::TObject* sender);
    void CloseButtonClick(ui::TObject* sender);
    void DeleteButtonClick(ui::TObject* sender);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    // The answer to a save.
    void HandleServerMessage(TXarPDU& pdu) override;

    ui::TCheckBox* MaskedCheckBox;
    ui::TButton* DeleteButton;
    ui::TButton* SaveButton;
    ui::TButton* CloseButton;

protected:
    // Masked at the left, the buttons at the right, as the level's last row.
    void AddButtonRow(ui::TBoxLayout& column);

    // The level's converter: a new record from the controls, or the
    // controls written into the record the window holds. Either may raise
    // (a count that is no number): nothing is sent then.
    virtual TPartialPtr<TMARCRec> CreateRecord() = 0;
    virtual void UpdateRecord(TMARCRec& record) = 0;
    // The depositor vendor of the save; -1 for none.
    virtual int GetDepositorId() { return -1; }
    // False: the window forgets its record once it is saved.
    virtual bool KeepsRecordAfterSave() const { return true; }
    // The file (under the user's data folder) the record is dumped to
    // before it is sent; empty for none.
    virtual std::string GetDumpFile() const { return ""; }
    // The server saved the record as id (type its three-digit code), before
    // its display opens: the links a level writes into other records.
    virtual void RecordSaved(TConnection* /*connection*/, const std::string& /*id*/, const std::string& /*type*/) {}

private:
    bool SendRecord();
    void SaveAnswered();
    void ReleaseRecord();

    TPartialPtr<TMARCRec> record_;
    bool fromServer_ = false;
    bool released_ = false;
    bool saveOut_ = false;
};

}  // namespace halvex
