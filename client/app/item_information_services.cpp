#include "client/app/item_information_services.h"

#include "client/cat/items/duplicate_barcode_records.h"
#include "client/cat/items/groups/item_group_windows.h"
#include "client/cat/items/item_information_form.h"
#include "client/cat/items/item_update_services.h"
#include "client/opac/item_services.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/dialogs.h"

namespace halvex {

namespace {

class TItemInformationWindowService : public IItemWindowService {
public:
    void ShowItem(const std::string& id, const std::string& idType, TMARCRec* holdings, TMARCRec* bib,
                  TConnection* connection, std::function<void()> itemChanged) override
    {
        TItemInformationForm* window = TItemInformationForm::ShowItem(id, idType, connection, bib, holdings);
        if (window && itemChanged)
            window->OnItemChanged = [itemChanged](TItemInformationForm*, int32_t) { itemChanged(); };
    }
    // The item list asks for groups without a connection: they go over the
    // current one.
    void CreateItemGroup(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings) override
    {
        TItemGroupWindows(CurrentConnection()).CreateItemGroup(bib, groupOwner, std::move(holdings));
    }
    void ShowItemGroups(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings,
                        int32_t groupId) override
    {
        TItemGroupWindows(CurrentConnection()).ShowItemGroups(bib, groupOwner, std::move(holdings), groupId);
    }
    int CreateGroups(int kind, TObject* groupOwner) override
    {
        return TItemGroupWindows(CurrentConnection()).CreateGroups(kind, groupOwner);
    }

private:
    static TConnection* CurrentConnection()
    {
        TConnectionHandler* handler = GetConnectionHandler();
        return handler ? handler->GetCurrentConnection() : nullptr;
    }
};

class TShellItemUpdateDialogs : public IItemUpdateDialogs {
public:
    bool Confirm(const std::string& text) override
    {
        return ui::MessageDlg(text, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes;
    }
    bool Warn(const std::string& text) override
    {
        return ui::MessageDlg(text, ui::TMsgDlgType::mtWarning, ui::mbYesNo) == ui::mrYes;
    }
    void ShowError(const std::string& text) override { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
    // The window's own "Messages" window takes the lines.
    std::shared_ptr<IMessageReporter> NewMessageWindow() override { return nullptr; }
};

}  // namespace

void InstallItemInformationWindows()
{
    SetItemWindowService(std::make_shared<TItemInformationWindowService>());
    SetItemUpdateDialogs(std::make_shared<TShellItemUpdateDialogs>());
    // The server's challenge for a barcode on several patrons or items.
    RegisterDuplicateBarcodeRecordClasses();
}

void RemoveItemInformationWindows()
{
    SetItemWindowService(nullptr);
    SetItemUpdateDialogs(nullptr);
}

}  // namespace halvex
