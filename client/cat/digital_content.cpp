#include "client/cat/digital_content.h"

#include "client/cat/catalogue_services.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/dialogs.h"

namespace halvex {

namespace {

TFenraManagerFactory& Factory()
{
    static TFenraManagerFactory factory;
    return factory;
}

}  // namespace

TFenraObjectManager MakeFenraObjectManager(const std::string& pid)
{
    if (Factory()) return Factory()(pid);
    return TFenraObjectManager(pid);
}

void SetFenraManagerFactory(TFenraManagerFactory factory) { Factory() = std::move(factory); }

void AddRepositoryLink(TMARCRec& record, const std::string& pid)
{
    const std::string d(1, record.GetSubfieldDelimiter());
    record.AppendTag("856", "1 ", d + "i FENRA " + d + "w " + pid);
}

bool AddDigitalContent(TMARCRec& record, const TUpdateReplyHandler& reply, const std::function<void()>& refresh)
{
    const std::string pid = TMARCGeneralAdapter::Get856w(&record);
    TFenraObjectManager manager = MakeFenraObjectManager(pid);
    bool added = false;
    if (pid.empty()) {
        if (manager.IsValidPID()) {
            AddRepositoryLink(record, manager.GetPID());
            UpdateRecordOnServer(record.GetInDatabase() ? 2 : 1, record, false, false,
                                 reply ? reply : [](TObject*, TObject& answer) {
                                     auto* pdu = dynamic_cast<TXarPDU*>(&answer);
                                     if (!pdu) return;
                                     TExtendedServicesValidator validator(pdu);
                                     if (!validator.GetSuccess()) CatalogueServices().ShowMessages(validator.GetMessages());
                                 });
            if (refresh) refresh();
            added = true;
        } else {
            ui::MessageDlg(kDigitalContentFailedText, ui::TMsgDlgType::mtError, ui::mbOK);
        }
    }
    manager.ShowObject();
    return added;
}

void WithdrawRepositoryObjectOf(const std::string& pid)
{
    if (!pid.empty()) MakeFenraObjectManager(pid).DeactivateObject();
}

}  // namespace halvex
