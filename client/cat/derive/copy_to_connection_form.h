#pragma once
// "Choose Connection": where a copy of a record goes when more than one open
// connection could take it. A nil answer sends the copy to the local file of
// saved copies instead.

#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TConnection;
class TMARCRec;
namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui

class TCopyToConnectionForm : public THalvexForm {
public:
    explicit TCopyToConnectionForm(ui::TComponent* owner);

    // nullptr when the record may not go to another connection, when fewer
    // than two connections are open, or when the user cancels; the one other
    // connection that accepts the record without asking.
    static TConnection* ChooseDestination(const TMARCRec& record);

    // The connections listed, in the combo box's order.
    void SetConnections(const std::vector<TConnection*>& connections);
    TConnection* GetSelectedConnection() const;

    ui::TLabel* ConnectionLabel;
    ui::TComboBox* ConnectionComboBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    std::vector<TConnection*> connections_;
};

}  // namespace halvex
