/*
 * Holds the process-wide window interface that the connection layer calls, and copies a server
 * list entry into settings a connection can keep.
 */
#include "client/protocol/connection/connection_ui.h"


#include "client/protocol/server_entry.h"

namespace halvex {

namespace {

std::shared_ptr<IConnectionUI>& Installed()
{
    static std::shared_ptr<IConnectionUI> ui = std::make_shared<TSilentConnectionUI>();
    return ui;
}

}  // namespace

TConnectionSettings TConnectionSettings::FromServer(const TServer& server)
{
    TConnectionSettings settings;
    settings.Name = server.GetName();
    settings.Info = server.GetInfo();
    settings.Address = server.GetAddress();
    settings.Port = server.GetPort();
    settings.SSL = server.GetSSL();
    settings.DefaultDatabase = server.GetDefaultDatabase();
    settings.PreferredRecordSyntax = server.GetPreferredRecordSyntax();
    settings.Color = server.GetColor();
    // The one field not copied as it stands: the entry's character set value becomes a name.
    settings.DefaultCharacterSet = LoaderCharacterSetName(server.GetDefaultCharacterSet());
    settings.LoginKind = server.GetLoginKind();
    settings.UserID = server.GetUserID();
    settings.Password = server.GetPassword();
    settings.GenericZ3950 = server.GetGenericZ3950();
    return settings;
}

// The reference lasts only as long as the installed object, so don't hold it across a
// SetConnectionUI.
IConnectionUI& GetConnectionUI()
{
    return *Installed();
}

void SetConnectionUI(std::shared_ptr<IConnectionUI> ui)
{
    // A null argument puts the silent implementation back, which keeps the dereference in
    // GetConnectionUI valid.
    Installed() = ui ? std::move(ui) : std::make_shared<TSilentConnectionUI>();
}

}  // namespace halvex
