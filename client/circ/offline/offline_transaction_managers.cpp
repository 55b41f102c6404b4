#include "client/circ/offline/offline_transaction_managers.h"

#include <unistd.h>

#include <exception>
#include <memory>

#include "client/circ/offline/tarvik_ini.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/net/sha256.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/date_time.h"
#include "utilities/station_files.h"

namespace halvex {
namespace {

const std::string kOfflinePackage = PrivatePackageOid(21);

TConnection* CurrentOr(TConnection* given)
{
    if (given) return given;
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// The typed part of an offline-service reply; nullptr for another package
// or none. Shows the wrong-reply box for a reply that is no
// extended-services response.
TXarOfflineTransactionsServicesResponse* OfflineResult(TXarMessage* reply, bool& esResponse)
{
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply);
    esResponse = response != nullptr;
    if (!response) {
        ui::MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nothing")) +
                           " instead of an Offline Transaction Service response",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return nullptr;
    }
    TXarTaskPackageRecord* package = response->GetTaskPackage();
    if (!package || package->GetPackageType() != kOfflinePackage) return nullptr;
    return dynamic_cast<TXarOfflineTransactionsServicesResponse*>(package->GetResult());
}

TMsgDispForm* NewMessageWindow() { return ui::Create<TMsgDispForm>(&ui::Application()); }

// Shows the window when it holds messages, else lets it go.
void ShowOrFree(TMsgDispForm* messages)
{
    if (messages->GetMessageCount() > 0)
        messages->Show();
    else
        ui::TComponent::Free(messages);
}

}  // namespace

std::string TOfflineTransactionReceiveManager::StagedName(const std::string& transactionFile)
{
    // "Trans<S>.DAT" -> "Trans<S>_sending.DAT": no upload or Tarvik reads it
    // as a transaction file.
    return transactionFile.substr(0, transactionFile.size() - 4) + "_sending.DAT";
}

std::string TOfflineTransactionReceiveManager::DatedName(const std::string& transactionFile, double now, int n)
{
    return transactionFile.substr(0, transactionFile.size() - 4) + "_" + FormatDateTime("yyyymmdd.hhnn", now) +
           (n > 1 ? "-" + std::to_string(n) : std::string()) + ".DAT";
}

void TOfflineTransactionReceiveManager::GiveDatedName(const std::string& staged, TMsgDispForm& messages)
{
    const double now = Now();
    std::string why;
    for (int n = 1; n < 1000; ++n) {
        const std::string dated = DatedName(fileName_, now, n);
        bool exists = false;
        if (RenameWithoutReplacing(staged, dated, &exists, &why)) return;
        if (!exists) break;
    }
    // Left under the staged name it goes up again, and the server refuses
    // it as received before: nothing counts twice, but staff should know.
    messages.AddMessage("The uploaded transactions in " + staged + " could not be given their dated name: " + why);
}

TOfflineTransactionReceiveManager::TSent TOfflineTransactionReceiveManager::Send(TConnection& connection,
                                                                                 const std::string& station,
                                                                                 const std::string& staged,
                                                                                 TMsgDispForm& messages, bool& typed)
{
    std::string text, why;
    if (!ReadStationText(staged, text, &why)) {
        messages.AddMessage("The transactions in " + staged + " cannot be read: " + why);
        return TSent::NoAnswer;
    }
    if (text.empty()) {
        unlink(staged.c_str());
        return TSent::Accepted;
    }
    TXarESOfflineTransactionsServicesRequest request(&connection);
    request.SetString(1, Sha256Hex(text));
    request.SetString(3, station);
    request.Receive(text);
    std::unique_ptr<TXarMessage> reply;
    try {
        reply = connection.SendRequest(request);
    } catch (const std::exception& e) {
        messages.AddMessage(e.what());
        return TSent::NoAnswer;
    }
    bool esResponse = false;
    TXarOfflineTransactionsServicesResponse* result = OfflineResult(reply.get(), esResponse);
    if (!result) {
        if (!esResponse) return TSent::NoAnswer;
        // The server answered, but not with the service: nothing was kept.
        if (!StageBack(fileName_, staged, &why)) messages.AddMessage(staged + ": " + why);
        return TSent::Refused;
    }
    typed = true;
    bool receivedBefore = false;
    for (int i = 0; i < result->GetDiagnosticCount(); ++i) {
        TXarDiagRec* diagnostic = result->GetDiagnostic(i);
        receivedBefore = receivedBefore || diagnostic->GetCondition() == kOfflineUploadReceivedBefore;
        if (!result->GetSuccess()) messages.AddMessage(diagnostic->GetMessage());
    }
    if (result->GetSuccess() || receivedBefore) {
        GiveDatedName(staged, messages);
        return TSent::Accepted;
    }
    if (!StageBack(fileName_, staged, &why)) messages.AddMessage(staged + ": " + why);
    return TSent::Refused;
}

bool TOfflineTransactionReceiveManager::ReceiveTransactions()
{
    TMsgDispForm* messages = NewMessageWindow();
    bool result = false, typed = false;
    fileName_.clear();
    try {
        std::string station;
        TTarvikIni::ReadStation(station);
        const std::string folder = OfflineFolder();
        TConnection* connection = CurrentOr(connection_);
        // A station that could name another folder's file names none.
        if (!station.empty() && IsValidStationId(station) && !folder.empty() && connection) {
            fileName_ = StationFilePath(folder, TransactionFileName(station));
            const std::string staged = StagedName(fileName_);
            bool sent = false, refused = false;
            // A staged file left over goes first, then the file itself.
            for (int round = 0; round < 2 && !refused; ++round) {
                bool moved = false;
                std::string why;
                if (!StageStationFile(fileName_, staged, moved, &why)) {
                    messages->AddMessage(fileName_ + ": " + why);
                    break;
                }
                if (access(staged.c_str(), F_OK) != 0) break;
                const TSent outcome = Send(*connection, station, staged, *messages, typed);
                sent = true;
                if (outcome != TSent::Accepted) refused = true;
                if (moved && outcome == TSent::Accepted) break;  // the file itself went
            }
            result = sent && !refused;
        }
    } catch (const std::exception& e) {
        messages->AddMessage(e.what());
        result = false;
    }
    ShowOrFree(messages);
    if (result)
        ui::MessageDlg(GetNewMessage("UploadOfflineTransactionSuccess"), ui::TMsgDlgType::mtConfirmation, ui::mbOK);
    else if (!typed)
        ui::MessageDlg(GetNewMessage("UploadOfflineTransactionFailure"), ui::TMsgDlgType::mtError, ui::mbOK);
    return result;
}

bool TOfflineTransactionProcessManager::ProcessTransactions(std::int32_t location, bool force, std::int32_t days,
                                                            std::int32_t user, bool userOverride)
{
    TConnection* connection = CurrentOr(connection_);
    if (!connection) return false;
    TMsgDispForm* messages = NewMessageWindow();
    bool result = false;
    try {
        TXarESOfflineTransactionsServicesRequest request(connection);
        request.Process(location, force ? 1 : 0, days, user, userOverride ? 1 : 0);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        bool esResponse = false;
        if (TXarOfflineTransactionsServicesResponse* answer = OfflineResult(reply.get(), esResponse)) {
            result = answer->GetSuccess();
            if (!result)
                for (int i = 0; i < answer->GetDiagnosticCount(); ++i)
                    messages->AddMessage(answer->GetDiagnostic(i)->GetMessage());
        }
    } catch (const std::exception& e) {
        messages->AddMessage(e.what());
    }
    ShowOrFree(messages);
    return result;
}

void InstallOfflineTransactionManagers()
{
    SetOfflineTransactionUploadManager(std::make_shared<TOfflineTransactionReceiveManager>());
    SetOfflineTransactionProcessManager(std::make_shared<TOfflineTransactionProcessManager>());
}

}  // namespace halvex
