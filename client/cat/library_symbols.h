#pragma once
// "Add/Delete Library Symbol": adds one of the member libraries' symbols to a
// bibliographic record, or deletes one from it, through the private
// cataloguing request. In add mode with a default symbol set it sends that
// symbol without showing itself.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/cat/library_members.h"

namespace halvex {

class TConnection;
class TXarMessage;
namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui

enum : int { lsmDelete = 0, lsmAdd = 1 };

class TModifyLibrarySymbolForm : public THalvexForm {
public:
    // The members are read from connection (the window's own), which the
    // requests go to.
    TModifyLibrarySymbolForm(ui::TComponent* owner, TConnection* connection);

    // 1 shows only "&Add", 0 only "&Delete".
    void SetMode(int mode);
    int GetMode() const { return mode_; }
    void SetRecordKey(const std::string& key) { recordKey_ = key; }
    const std::string& GetRecordKey() const { return recordKey_; }
    // Callers that add quietly clear it.
    void SetShowSuccess(bool value) { showSuccess_ = value; }
    bool GetShowSuccess() const { return showSuccess_; }

    // Runs for the record key; true when a request was sent.
    bool Execute();
    bool AddSymbol(const std::string& symbol);
    void DeleteSelectedSymbol();
    // False when the reply shows nothing changed.
    bool ShowResponse(TXarMessage* response);

    void AddButtonClick();
    void DeleteButtonClick() { DeleteSelectedSymbol(); }

    ui::TLabel* SymbolLabel;
    ui::TComboBox* SymbolCombo;
    ui::TButton* AddButton;
    ui::TButton* DeleteButton;
    ui::TButton* CancelButton;

private:
    void FormCreate();
    ILibraryMembersManager& Members();
    // Sends the request; raises what building or sending raises.
    void Send(int action, const std::string& symbol);

    int mode_ = lsmAdd;
    std::string recordKey_;
    bool showSuccess_ = true;
    ILibraryMembersManagerPtr members_;
    int result_ = 0;
};

// Adds the user's default symbol to a record of the connection without a
// window or a success message (after a copy is saved).
void AddDefaultSymbolQuietly(TConnection* connection, const std::string& recordId);

}  // namespace halvex
