/*
 * Uploads a station's offline transaction files and asks the server to process what it received,
 * using one package type for both requests and one helper to unpack both replies.
 * ReceiveTransactions drives an upload: it stages the file, hands it to Send and goes on only
 * while the outcome is Accepted. How far a file has come is kept in its name on disk, so a later
 * call can pick up an upload that got no answer. The member fields hold the state of a single call
 * and are reset when it starts. Messages gather in a window that is shown at the end, or freed
 * when empty.
 */
#include "client/circ/offline/offline_transaction_managers.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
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

// A reply whose package carries another type is not taken as an answer of the offline service.
const std::string kOfflinePackage = PrivatePackageOid(21);

// Looked up at each call, so a manager built without a connection follows the handler's current
// one. The result is nullptr when there is no handler, and callers must test for it.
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
    // The cast gives nullptr for a missing reply as well as for one of another class, so both end
    // in the box below. esResponse lets Send tell the two nullptr results apart: false means no
    // usable answer, true means the server answered without the service's result.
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

// "Trans<S>_cleared_<time>.DAT" as Tarvik moves a file aside, and once
// uploaded "Trans<S>_cleared_<time>_uploaded.DAT".
constexpr const char* kUploadedSuffix = "_uploaded.DAT";

std::string UploadedClearedName(const std::string& file)
{
    // Cuts the four characters of ".DAT" before adding the suffix: "TransA_cleared_1.DAT" becomes
    // "TransA_cleared_1_uploaded.DAT". The name must end in ".DAT", which ClearedFiles ensures.
    return file.substr(0, file.size() - 4) + kUploadedSuffix;
}

// The station's cleared files not uploaded yet, oldest first.
std::vector<std::string> ClearedFiles(const std::string& folder, const std::string& station)
{
    // The text right after the station keeps stations apart: the prefix for station "1" does not
    // match "Trans12_cleared_...".
    const std::string prefix = "Trans" + station + "_cleared_";
    const auto ends = [](const std::string& name, const std::string& end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    std::vector<std::string> files;
    std::error_code error;
    // Given an error code, the iterator treats a folder that cannot be opened as empty instead of
    // throwing, so no cleared files are offered then.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // An uploaded file also ends in ".DAT", so the second suffix test is what keeps it from
        // being offered again.
        if (name.rfind(prefix, 0) == 0 && ends(name, ".DAT") && !ends(name, kUploadedSuffix) &&
            entry.is_regular_file(error))
            files.push_back(StationFilePath(folder, name));
    }
    // Folder and prefix are the same for all entries, so the time in the name decides the order.
    std::sort(files.begin(), files.end());
    return files;
}

// The service's own remarks in the server's words; other diagnostics as
// the formatters put them.
std::string OfflineText(const TXarDiagRec& diagnostic)
{
    const int condition = diagnostic.GetCondition();
    return condition == kOfflineUploadReceivedBefore || condition == kOfflineUploadLineNotRead ? diagnostic.GetAddInfo()
                                                                                              : diagnostic.GetMessage();
}

// The upload's own report, bound to no connection: a loss of the
// connection told while the upload runs (from a box's message loop) would
// otherwise close and free it under the upload.
TMsgDispForm* NewMessageWindow()
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(nullptr);
    return messages;
}

// Shows the window when it holds messages, else lets it go.
void ShowOrFree(TMsgDispForm* messages)
{
    // The caller gives the window up here: an empty one is destroyed, so the pointer must not be
    // used afterwards.
    if (messages->GetMessageCount() > 0)
        messages->Show();
    else
        ui::TComponent::Free(messages);
}

}  // namespace

// The name holds no time or counter, so a later call works out the same path and finds a file left
// there without an answer.
std::string TOfflineTransactionReceiveManager::StagedName(const std::string& transactionFile)
{
    // "Trans<S>.DAT" -> "Trans<S>_sending.DAT": no upload or Tarvik reads it
    // as a transaction file.
    return transactionFile.substr(0, transactionFile.size() - 4) + "_sending.DAT";
}

std::string TOfflineTransactionReceiveManager::DatedName(const std::string& transactionFile, double now, int n)
{
    // In the format "nn" is the minutes, as "mm" is the month. For an upload at 14:05 the name
    // ends in ".1405.DAT" with n = 1 and in ".1405-2.DAT" with n = 2.
    return transactionFile.substr(0, transactionFile.size() - 4) + "_" + FormatDateTime("yyyymmdd.hhnn", now) +
           (n > 1 ? "-" + std::to_string(n) : std::string()) + ".DAT";
}

void TOfflineTransactionReceiveManager::GiveDatedName(const std::string& staged, TMsgDispForm& messages)
{
    // Read once, so all tries carry the same minute and differ only in their number.
    const double now = Now();
    std::string why;
    for (int n = 1; n < 1000; ++n) {
        const std::string dated = DatedName(fileName_, now, n);
        bool exists = false;
        // The rename itself reports a taken name, so no separate check can go stale before it. A
        // taken name leads to the next n, up to 999; another failure ends the loop, since a new
        // number would not cure it.
        if (RenameWithoutReplacing(staged, dated, &exists, &why)) return;
        if (!exists) break;
    }
    // Left under the staged name it goes up again, and the server refuses
    // it as received before: nothing counts twice, but staff should know.
    messages.AddMessage("The uploaded transactions in " + staged + " could not be given their dated name: " + why);
}

// Sends one file and brings its name on disk in line with the outcome. Accepted renames it,
// Refused puts a staged file back, and NoAnswer leaves it where it is for a later call. `typed` is
// set only once the service's own result has arrived, and is never reset here because one call may
// send several files.
TOfflineTransactionReceiveManager::TSent TOfflineTransactionReceiveManager::Send(TConnection& connection,
                                                                                 const std::string& station,
                                                                                 const std::string& staged,
                                                                                 TMsgDispForm& messages, bool& typed,
                                                                                 bool cleared)
{
    std::string text, why;
    if (!ReadStationText(staged, text, &why)) {
        messages.AddMessage("The transactions in " + staged + " cannot be read: " + why);
        return TSent::NoAnswer;
    }
    // An empty file holds nothing to send: it is removed without a request and counts as accepted,
    // so the caller carries on. filesSent_ does not include it.
    if (text.empty()) {
        unlink(staged.c_str());
        return TSent::Accepted;
    }
    ++filesSent_;
    TXarESOfflineTransactionsServicesRequest request(&connection);
    // Taken from the very text that is sent, so sending an unchanged file again gives the same
    // checksum and the server can recognise it.
    request.SetString(1, Sha256Hex(text));
    request.SetString(3, station);
    request.Receive(text);
    std::unique_ptr<TXarMessage> reply;
    try {
        reply = connection.SendRequest(request);
    } catch (const std::exception& e) {
        // A failure here does not tell whether the text reached the server. Putting the lines back
        // could send them again under another checksum, so the file stays untouched.
        messages.AddMessage(e.what());
        return TSent::NoAnswer;
    }
    bool esResponse = false;
    TXarOfflineTransactionsServicesResponse* result = OfflineResult(reply.get(), esResponse);
    if (!result) {
        if (!esResponse) return TSent::NoAnswer;
        // The server answered, but not with the service: nothing was kept.
        if (!cleared && !StageBack(fileName_, staged, &why)) messages.AddMessage(staged + ": " + why);
        return TSent::Refused;
    }
    typed = true;
    bool receivedBefore = false;
    // Received before counts as taken even without success. If an upload arrived but its reply was
    // lost, the next call sends the staged file again, gets this condition and can still give it
    // its dated name.
    for (int i = 0; i < result->GetDiagnosticCount(); ++i)
        receivedBefore = receivedBefore || result->GetDiagnostic(i)->GetCondition() == kOfflineUploadReceivedBefore;
    if (result->GetSuccess() || receivedBefore) {
        // Taken: what the server says of it goes with the success box, in
        // its own words (lines not read, lines received before).
        for (int i = 0; i < result->GetDiagnosticCount(); ++i)
            remarks_.emplace_back(sentName_.empty() ? staged : sentName_, OfflineText(*result->GetDiagnostic(i)));
        // A staged file gets a dated name built from fileName_, a cleared one keeps its own name
        // plus the suffix. A failed rename only adds a message: the server has the lines, so the
        // outcome stays Accepted.
        if (!cleared) {
            GiveDatedName(staged, messages);
        } else if (const std::string uploaded = UploadedClearedName(staged);
                   !RenameWithoutReplacing(staged, uploaded, nullptr, &why)) {
            messages.AddMessage("The uploaded transactions in " + staged + " could not be renamed " + uploaded + ": " +
                                why);
        }
        return TSent::Accepted;
    }
    for (int i = 0; i < result->GetDiagnosticCount(); ++i) messages.AddMessage(OfflineText(*result->GetDiagnostic(i)));
    // Only a staged file has lines to give back; a cleared file was sent under its own name and
    // stays there to be offered again.
    if (!cleared && !StageBack(fileName_, staged, &why)) messages.AddMessage(staged + ": " + why);
    return TSent::Refused;
}

bool TOfflineTransactionReceiveManager::ReceiveTransactions()
{
    TMsgDispForm* messages = NewMessageWindow();
    // `typed` decides about the general failure box at the end: once the service has answered, its
    // diagnostics in the message window take that box's place.
    bool result = false, typed = false;
    std::string nothingSent;
    // The manager outlives a call, so remarks, count and file name of the previous upload must go
    // first.
    fileName_.clear();
    remarks_.clear();
    filesSent_ = 0;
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
                // With a staged file left over, the first round sends that one and the second
                // stages the transaction file. With none left over, the first round already moves
                // the transaction file.
                if (!StageStationFile(fileName_, staged, moved, &why)) {
                    messages->AddMessage(fileName_ + ": " + why);
                    break;
                }
                // Nothing under the staged name means there was nothing to move, which ends the
                // loop without an error.
                if (access(staged.c_str(), F_OK) != 0) break;
                // The file itself, or one a broken upload left staged.
                sentName_ = moved ? fileName_ : staged;
                const TSent outcome = Send(*connection, station, staged, *messages, typed);
                sent = true;
                if (outcome != TSent::Accepted) refused = true;
                // Without this stop the second round would also take the new file Tarvik may have
                // started since the move.
                if (moved && outcome == TSent::Accepted) break;  // the file itself went
            }
            // Files Tarvik cleared at a log-in are kept aside, never sent
            // by themselves: offered here, so that none is forgotten.
            const std::vector<std::string> cleared = refused ? std::vector<std::string>{}
                                                             : ClearedFiles(folder, station);
            // The list is also empty after a refusal or a missing answer, so the question is not
            // asked then.
            if (!cleared.empty()) {
                std::string names;
                for (const std::string& file : cleared) names += "\n" + file;
                const bool one = cleared.size() == 1;
                const std::string question =
                    std::string("Tarvik cleared ") + (one ? "a transaction file" : std::to_string(cleared.size()) +
                                                                                  " transaction files") +
                    " of this station that " + (one ? "was" : "were") + " never uploaded:" + names + "\n\nUpload " +
                    (one ? "it" : "them") + " now?";
                if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes)
                    for (const std::string& file : cleared) {
                        // The first file not accepted ends the run; the remaining ones keep their
                        // names and are offered at the next upload.
                        if (refused) break;
                        sent = true;
                        sentName_ = file;
                        if (Send(*connection, station, file, *messages, typed, true) != TSent::Accepted) refused = true;
                    }
            }
            // Answering No leaves the result to the transaction file alone. When there was none
            // either, nothing was sent and the failure box names the file that was looked for.
            result = sent && !refused;
            if (!sent) nothingSent = "There is no transaction file " + fileName_ + " to upload.";
        } else if (connection && !folder.empty()) {
            // Say where it looked: a file Tarvik wrote elsewhere is never read.
            nothingSent = station.empty() ? "The settings file " + OfflineSettingsPath(folder) + " names no station."
                                          : "The station \"" + station + "\" cannot name a transaction file.";
        }
    } catch (const std::exception& e) {
        messages->AddMessage(e.what());
        result = false;
    }
    ShowOrFree(messages);
    if (result) {
        std::string text = GetNewMessage("UploadOfflineTransactionSuccess");
        // With one file sent its remarks stand alone; with two or more each is preceded by the
        // file it belongs to.
        for (const auto& [file, remark] : remarks_) text += "\n\n" + (filesSent_ > 1 ? file + ": " : "") + remark;
        ui::MessageDlg(text, ui::TMsgDlgType::mtConfirmation, ui::mbOK);
    }
    else if (!typed)
        ui::MessageDlg(GetNewMessage("UploadOfflineTransactionFailure") + (nothingSent.empty() ? "" : "\n\n" + nothingSent),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    return result;
}

bool TOfflineTransactionProcessManager::ProcessTransactions(std::int32_t location, bool force, std::int32_t days,
                                                            std::int32_t user, bool userOverride)
{
    TConnection* connection = CurrentOr(connection_);
    // Returns before the message window is created, so there is nothing to free; the caller learns
    // of it only by the false result.
    if (!connection) return false;
    TMsgDispForm* messages = NewMessageWindow();
    bool result = false;
    try {
        TXarESOfflineTransactionsServicesRequest request(connection);
        request.Process(location, force ? 1 : 0, days, user, userOverride ? 1 : 0);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        bool esResponse = false;
        // A reply of another class has already been reported by OfflineResult. An
        // extended-services reply without the service's result gives false with no message.
        if (TXarOfflineTransactionsServicesResponse* answer = OfflineResult(reply.get(), esResponse)) {
            result = answer->GetSuccess();
            // Diagnostics are shown only for a failure; those that come with a success are
            // dropped.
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

// Both managers are built without a connection and look up the current one at each call, so this
// may run before a log-in and stays valid when the connection changes.
void InstallOfflineTransactionManagers()
{
    SetOfflineTransactionUploadManager(std::make_shared<TOfflineTransactionReceiveManager>());
    SetOfflineTransactionProcessManager(std::make_shared<TOfflineTransactionProcessManager>());
}

}  // namespace halvex
