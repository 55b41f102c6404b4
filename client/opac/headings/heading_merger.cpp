/*
 * Sends one merge request over the connection, waits for the reply and turns it into something the
 * user sees. Diagnostics are gathered from the response, its task package and the package's result
 * into one message window, and then the asking window is told. A wrong reply or an ordinary
 * exception ends in an error box instead, and the asking window hears nothing.
 */
#include "client/opac/headings/heading_merger.h"

#include <exception>
#include <memory>
#include <vector>

#include "client/shell/msg_disp_form.h"
#include "client/protocol/cat/cat_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// A record number as the request carries it; a text that is none raises.
int RecordNumber(const std::string& text)
{
    // stol stops at the first character it can't use, so the count of used characters has to equal
    // the length: "12x" uses 2 of 3 and is refused. A text without digits makes stol itself throw.
    std::size_t used = 0;
    const long value = std::stol(text, &used);
    // long has 64 bits on some platforms, so the range is checked before the cast can cut the
    // value.
    if (used != text.size() || value < INT32_MIN || value > INT32_MAX)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return static_cast<int>(value);
}

}  // namespace

TMerger::TMerger(TConnection* connection, IHeadingMergerInterface* interface)
    : connection_(connection), interface_(interface)
{
}

void TMerger::Merge(const std::string& databaseName, const std::string& copiedId, int mergeKind,
                    const std::string& currentId)
{
    // Without a connection nothing happens at all: no message and no MergeCompleted.
    if (!connection_) return;
    try {
        TXarESMergeRequest request(connection_);
        request.SetDatabaseName(databaseName);
        request.SetMergeKind(mergeKind);
        // Both numbers are converted before SendRequest, so a bad one raises while nothing has
        // been sent yet.
        request.SetSourceRecordId(RecordNumber(copiedId));
        request.SetTargetRecordId(RecordNumber(currentId));
        const std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
        // The cast gives null for a missing reply as well as for one of another class, so a single
        // test covers both.
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        if (!response) {
            // The wording is the one the server's staff know from the old client.
            ui::MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nothing")) +
                               " instead of a merge response",
                           ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        // Order of the lines: the response's own diagnostics, then the task package's, then those
        // of its result.
        std::vector<std::string> lines;
        for (int i = 0; i < response->GetDiagnosticCount(); ++i)
            if (TXarDiagRec* diagnostic = response->GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
        if (TXarTaskPackageRecord* package = response->GetTaskPackage()) {
            for (int i = 0; i < package->GetDiagnosticCount(); ++i)
                if (TXarDiagRec* diagnostic = package->GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
            if (TXarESResult* result = package->GetResult())
                for (int i = 0; i < result->GetDiagnosticCount(); ++i)
                    if (TXarDiagRec* diagnostic = result->GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
        }
        if (!lines.empty()) {
            auto* window = ui::Create<TMsgDispForm>(&ui::Application());
            window->AddMessages(lines);
            window->Show();
        }
        // Reached with or without diagnostics, so the receiver can't take this call as proof that
        // the server merged anything.
        if (interface_) interface_->MergeCompleted();
    } catch (const EAssertionFailed&) {
        // This handler has to stand before the general one, which would otherwise turn a failed
        // assertion into a message box.
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

}  // namespace halvex
