/*
 * Turns a set of values into one extended-services request that is sent twice. The constructor
 * validates the values, fills the request and sends it uncommitted through Check, which copies the
 * server's answer into the fields the getters return. Confirm sends the same object with the
 * commit flag set, so a date or note changed in between goes along. Both steps overwrite placed_,
 * which therefore always speaks of the latest exchange, while the dates, room name and reservation
 * data stay as Check left them.
 */
#include "client/circ/asr/asr_new_stack_request.h"

#include <charconv>

#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_services.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kTaskAborted = 3;
constexpr int kLastUsefulDateNeeded = 8009;

std::string DateText(TDateTime value) { return value == 0 ? std::string() : FormatDateTime("c", value); }

// A null reply is allowed and is reported as "nothing".
void ReportOtherReply(const TXarMessage* reply)
{
    ui::MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nothing")) +
                       " instead of a stack request response",
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

// Accepts text that is a number from end to end. "123" gives 123; "12a" fails because parsing
// stops before the end, and a number too large for 32 bits fails through the error code. After a
// failure value may already hold the leading digits, so callers must go by the result.
bool WholeNumber(const std::string& text, int32_t& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

}  // namespace

// The texts of the response's own diagnostics and of its task package's.
std::vector<std::string> ReplyDiagnostics(const TXarExtendedServicesResponse& response)
{
    // Diagnostics inside the stack-request part are not included; Check and Confirm read those
    // themselves because they treat them differently.
    std::vector<std::string> lines;
    for (int i = 0; i < response.GetDiagnosticCount(); ++i)
        if (const TXarDiagRec* diagnostic = response.GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
    if (const TXarTaskPackageRecord* package = response.GetTaskPackage())
        for (int i = 0; i < package->GetDiagnosticCount(); ++i)
            if (const TXarDiagRec* diagnostic = package->GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
    return lines;
}

TNewStackRequest::TNewStackRequest(const TNewStackRequestValues& values, TConnection* connection)
    : connection_(StackConnection(connection))
{
    // The values are checked before the connection, so a missing patron is reported even when
    // there is no connection either.
    if (values.PatronId == -1) throw Exception("Patron is required to place a stack request");
    if (values.ReadingRoom == -1) throw Exception("Reading room is required to place a stack request");
    if (values.ItemId == -1 && values.HoldingsId == -1)
        throw Exception("An item or holdings ID is required to place a stack request");
    // A request by holdings alone names no listed item, so the form inputs have to describe the
    // part. With an item id they are optional.
    if (values.ItemId == -1 && !values.FormInputs)
        throw Exception("Form input is required for unlisted part stack requests");
    if (!connection_) throw Exception("There is no server connection to place a stack request");

    request_ = std::make_unique<TXarESASRStackRequest>(connection_);
    request_->SetPatronId(values.PatronId);
    request_->SetItem(values.ItemId);
    request_->SetHoldings(values.HoldingsId);
    request_->SetReadingRoomId(values.ReadingRoom);
    request_->SetSeat(values.Seat);
    if (values.FormInputs)
        for (const auto& input : ListItems<IASRFormInput>(values.FormInputs))
            request_->AddFormInput(input->GetLabel(), input->GetValue(), input->GetFlag());
    request_->SetLastNeededDate(values.LastNeededDate);
    SetNote(values.Note);
    // Must come before Check: the first exchange asks what would happen and must not place
    // anything.
    request_->SetCommit(false);
    Check();
}

TNewStackRequest::~TNewStackRequest() = default;

void TNewStackRequest::Check()
{
    std::unique_ptr<TXarMessage> reply = connection_->SendRequest(*request_);
    const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get());
    // With a reply of another kind the object is still constructed, with placed_ false and the
    // remaining results at their defaults.
    if (!response) {
        ReportOtherReply(reply.get());
        return;
    }
    auto* window = ui::Create<TMsgDispForm>(&ui::Application());
    // Decides the window's fate on every way out of Check, including the early return for a
    // response without a package. Show does not wait for the user, so the constructor finishes
    // while the window is still open.
    struct TShowOrFree {
        TMsgDispForm* form;
        // Shown, it stays until the user closes it (which frees it).
        ~TShowOrFree()
        {
            if (form->GetMessageCount() > 0) form->Show();
            else ui::TComponent::Free(form);
        }
    } shown{window};
    window->ClearMessages();
    window->AddMessages(ReplyDiagnostics(*response));

    // The package and the part read from it belong to reply, which is gone when Check returns, so
    // everything needed later is copied into fields.
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    if (!package) return;
    placed_ = package->GetTaskStatus() != kTaskAborted;
    const TXarASRStackRequestResponse& part = package->AsASRStackRequest();
    placed_ = part.IsPlaced();
    dueDate_ = part.GetDueDate();
    dueDateText_ = DateText(dueDate_);
    lapseDateText_ = DateText(part.GetLapseDate());
    arrivedDateText_ = DateText(part.GetArrived());
    returningByText_ = DateText(part.GetReturningBy());
    if (part.GetLocation() != -1) readingRoomName_ = StackLocationName(connection_, part.GetLocation());
    reservationCount_ = part.GetReservationCount();
    reservation_ = reservationCount_ > 0;
    for (int i = 0; i < part.GetDiagnosticCount(); ++i) {
        const TXarDiagRec* diagnostic = part.GetDiagnostic(i);
        if (!diagnostic) continue;
        // This condition marks a reservation instead of becoming a message: with a count of 0 and
        // this one diagnostic, reservation_ is true and messages_ stays empty.
        if (diagnostic->GetCondition() == kLastUsefulDateNeeded) reservation_ = true;
        else messages_.push_back(diagnostic->GetMessage());
    }
}

void TNewStackRequest::Confirm()
{
    auto* window = ui::Create<TASRMessageDisplayForm>(&ui::Application());
    asr_dialog::TFreed<TASRMessageDisplayForm> freeWindow{window};
    window->SetConnection(connection_);
    // The flag stays set on the kept request from here on, so a further Confirm would be sent
    // committed as well.
    request_->SetCommit(true);
    std::unique_ptr<TXarMessage> reply = connection_->SendRequest(*request_);
    if (const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get())) {
        for (const std::string& line : ReplyDiagnostics(*response)) window->AddMessage(line);
        if (const TXarTaskPackageRecord* package = response->GetTaskPackage()) {
            const TXarASRStackRequestResponse& part = package->AsASRStackRequest();
            placed_ = part.IsPlaced();
            // The id and barcode are taken just for a placed request. Otherwise newRequestId_
            // keeps its -1 and View Detail is not asked for.
            if (placed_) {
                window->RequestId = part.GetNewRequestId();
                window->ShowViewDetail = true;
                newRequestId_ = part.GetNewRequestId();
                temporaryItemBarcode_ = part.GetTemporaryItemBarcode();
            }
            // Unlike in Check, condition 8009 is not filtered out here and is listed like the
            // others.
            for (int i = 0; i < part.GetDiagnosticCount(); ++i)
                if (const TXarDiagRec* diagnostic = part.GetDiagnostic(i)) window->AddMessage(diagnostic->GetMessage());
        } else {
            // A response without a task package counts as not placed, even if the check had said
            // it could be.
            placed_ = false;
        }
    } else {
        // Whatever the check said, nothing was placed.
        placed_ = false;
        ReportOtherReply(reply.get());
    }
    // Opened last, when the fields already hold the outcome. A confirmation that brought no
    // remarks shows no window, so callers learn the result from the getters.
    if (window->GetMessageCount() > 0) window->ShowModal();
}

// Changes the kept request without sending it; the server sees the new date at the next Confirm,
// and the results of the check are not refreshed.
void TNewStackRequest::SetLastNeededDate(TDateTime date) { request_->SetLastNeededDate(date); }

void TNewStackRequest::SetNote(const std::string& text) { request_->SetNote(text); }

int32_t StackRequestPatronId(const TMARCRec* patron)
{
    const TMARCTag* control = patron ? patron->FindTag(1, 0) : nullptr;
    if (!control) return -1;
    const std::string data = control->GetData();
    // The prefix may stand anywhere in the data and the first one counts. "ovel123" gives 123 and
    // "xovel7" gives 7, while "ovel12a" and a bare "ovel" give -1.
    const std::size_t at = data.find("ovel");
    int32_t id = -1;
    return at != std::string::npos && WholeNumber(data.substr(at + 4), id) ? id : -1;
}

}  // namespace halvex
