/*
 * Picks the open connection that should receive a copy of a record, asking the user only when the
 * choice isn't settled. ChooseDestination wraps the handler's connections in permission sources,
 * lets the shared permission tests filter them, and returns a lone candidate at once. Otherwise it
 * shows the form, whose combo box and connections_ run in parallel, so the selected index leads
 * back to a connection.
 */
#include "client/cat/derive/copy_to_connection_form.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/record_permissions.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// Presents one connection to the permission tests by forwarding their questions to it. The pointer
// is not owned, so the connection must outlive the source.
class TPermissionSource : public IRecordPermissionSource {
public:
    explicit TPermissionSource(TConnection* connection) : connection_(connection) {}
    bool IsOwnServer() const override { return connection_->GetServerKind() == skHalvex; }
    bool PermissionDenied(const std::string& key) const override { return connection_->PermissionDenied(key); }
    std::string GetInfo() const override { return connection_->GetInfo(); }
    TConnection* Connection() const { return connection_; }

private:
    TConnection* connection_;
};

// The handler's connections as the permission tests see them; one source
// per connection, so that identity stands for the connection.
class THandlerLocator : public IRecordConnectionLocator {
public:
    // Takes a snapshot of the handler: connections opened later don't appear. A null handler
    // leaves the list empty and the current connection null, because the loop condition tests the
    // handler before asking it for a count.
    explicit THandlerLocator(TConnectionHandler* handler)
    {
        for (int i = 0; handler && i < handler->GetConnectionCount(); ++i)
            sources_.push_back(std::make_shared<TPermissionSource>(handler->GetConnection(i)));
        current_ = handler ? handler->GetCurrentConnection() : nullptr;
    }
    TRecordPermissionSourcePtr GetRecordConnection(const TMARCRec& record) const override
    {
        return Find(GetObjectConnection(&record));
    }
    TRecordPermissionSourcePtr GetCurrentConnection() const override { return Find(current_); }
    std::vector<TRecordPermissionSourcePtr> GetOpenConnections() const override
    {
        return {sources_.begin(), sources_.end()};
    }
    const std::vector<std::shared_ptr<TPermissionSource>>& Sources() const { return sources_; }

private:
    // Hands out the stored shared pointer rather than a new wrapper, so two lookups of one
    // connection compare equal. A null connection, or one the handler did not list, gives nullptr.
    TRecordPermissionSourcePtr Find(const TConnection* connection) const
    {
        for (const auto& source : sources_)
            if (connection && source->Connection() == connection) return source;
        return nullptr;
    }
    std::vector<std::shared_ptr<TPermissionSource>> sources_;
    TConnection* current_ = nullptr;
};

}  // namespace

TCopyToConnectionForm::TCopyToConnectionForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("CopyToConnectionForm");
    SetCaption("Choose Connection");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    ConnectionLabel = new TLabel(this);
    ConnectionLabel->SetName("ConnectionLabel");
    ConnectionLabel->SetCaption(
        "It is not obvious which connection to send the record copy to.  Please choose the desired destination "
        "connection:");
    ConnectionLabel->SetWordWrap(true);
    ConnectionComboBox = new TComboBox(this);
    ConnectionComboBox->SetName("ConnectionComboBox");
    // A drop-down list takes no typed text, so the choice is always an index into the items.
    ConnectionComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    ConnectionComboBox->SetMinSize(320, 0);
    ConnectionLabel->SetFocusControl(ConnectionComboBox);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(ConnectionLabel);
    column.Add(ConnectionComboBox);
    auto& buttons = column.AddRow();
    // The stretch comes before the buttons and takes the spare width, which pushes them to the
    // right end of the row.
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
}

// Fills connections_ and the items in the same order; GetSelectedConnection depends on that, since
// names may repeat and can't identify a connection. Calling it again replaces the earlier list.
void TCopyToConnectionForm::SetConnections(const std::vector<TConnection*>& connections)
{
    connections_ = connections;
    TStrings& items = ConnectionComboBox->GetItems();
    items.Clear();
    for (TConnection* connection : connections_) items.Add(connection->GetName());
    if (!connections_.empty()) ConnectionComboBox->SetItemIndex(0);
    SetActiveControl(ConnectionComboBox);
}

TConnection* TCopyToConnectionForm::GetSelectedConnection() const
{
    // The index is negative when nothing is selected, as with an empty list, so both bounds are
    // checked before the cast to size_t.
    const int index = ConnectionComboBox->GetItemIndex();
    return index >= 0 && index < static_cast<int>(connections_.size()) ? connections_[static_cast<size_t>(index)]
                                                                       : nullptr;
}

TConnection* TCopyToConnectionForm::ChooseDestination(const TMARCRec& record)
{
    const THandlerLocator locator(GetConnectionHandler());
    // General test first: a record that may not leave its connection ends here, before any single
    // destination is looked at.
    if (!CanCopyToAnotherConnection(locator, record)) return nullptr;
    const TConnection* own = GetObjectConnection(&record);
    std::vector<TConnection*> others;
    // CanEditRecord is asked of each destination, not of the record's own connection. With three
    // connections open, one of them the record's own, at most two remain.
    for (const auto& source : locator.Sources())
        if (source->Connection() != own && CanEditRecord(*source, &record)) others.push_back(source->Connection());
    if (others.size() == 1) return others.front();
    if (locator.Sources().size() < 2) return nullptr;
    // Every accepting connection but the record's own; two connections to
    // one server share a name, so the own one goes by identity.
    auto* form = ui::Create<TCopyToConnectionForm>(&Application());
    // Frees the form on every way out, exceptions included. The return value is worked out before
    // this destructor runs, so GetSelectedConnection still reads a live combo box.
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{form};
    form->SetConnections(others);
    return form->ShowModal() == mrOk ? form->GetSelectedConnection() : nullptr;
}

}  // namespace halvex
