/*
 * Builds the modal questions that follow a scan reply. Each constructor makes its controls, stacks
 * a memo above a row of buttons and chooses which control has the focus on show. The caller then
 * fills the memo with diagnostics, shows the form and reads the answer from the modal result or
 * from a value the buttons store before they close it. Review is different: it calls back to the
 * caller and leaves the dialog open. Discard also acts by itself, sending the cancellation before
 * it closes.
 */
#include "client/circ/asr/asr_scan_dialogs.h"

#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_services.h"
#include "client/protocol/diagnostic_messages.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// The frame's minimum height less the caption bar, as the message window.
constexpr int kMessagesWidth = 388, kMessagesHeight = 145;

// Shared by the five forms for text that staff read but do not edit; the caller adds the lines
// after construction.
TMemo* ReadOnlyMemo(TComponent* owner, const char* name)
{
    auto* memo = new TMemo(owner);
    memo->SetName(name);
    memo->SetReadOnly(true);
    memo->SetWordWrap(true);
    // Tab passes over the text, so the keyboard moves between the controls that take an answer.
    memo->SetTabStop(false);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    return memo;
}

}  // namespace

TSecondaryConsultationForm::TSecondaryConsultationForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SecondaryConsultationForm");
    asr_dialog::Start(*this, "Secondary Consultation", 200, 140);
    DiagnosticMemo = ReadOnlyMemo(this, "DiagnosticMemo");
    SecondaryConsultationMemo = new TMemo(this);
    SecondaryConsultationMemo->SetName("SecondaryConsultationMemo");
    SecondaryConsultationMemo->SetWordWrap(true);
    // Both buttons close the form by their modal results. The caller takes the note on mrOk alone,
    // so Cancel leaves the item without a second scan.
    OKButton = asr_dialog::Button(this, "OKButton", "OK", asr_dialog::TRole::Default, mrOk);
    CancelButton = asr_dialog::Button(this, "CancelButton", "Cancel", asr_dialog::TRole::Cancel, mrCancel);
    auto& column = SetColumnLayout();
    column.Add(DiagnosticMemo, 1);
    column.Add(SecondaryConsultationMemo, 1);
    asr_dialog::AddButtonRow(column, {OKButton, CancelButton});
    SetWidth(420);
    SetHeight(240);
    // The note is what has to be typed, so the focus starts there and not in the diagnostics above
    // it.
    OnShow = [this](TObject*) { SetActiveControl(SecondaryConsultationMemo); };
}

TASRReceiveFromRequestorForm::TASRReceiveFromRequestorForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRReceiveFromRequestorForm");
    asr_dialog::Start(*this, "ASR Receive From Requestor", kMessagesWidth, kMessagesHeight);
    MessageMemo = ReadOnlyMemo(this, "MessageMemo");
    RetainButton = asr_dialog::Button(this, "RetainButton", "&Retain", asr_dialog::TRole::Default);
    RenewButton = asr_dialog::Button(this, "RenewButton", "Re&new");
    // Esc chooses Return.
    ReturnButton = asr_dialog::Button(this, "ReturnButton", "Re&turn", asr_dialog::TRole::Cancel);
    // All three buttons close with mrOk, so the modal result cannot tell them apart; the number
    // passed to Choose does.
    RetainButton->OnClick = [this](TObject*) { Choose(0); };
    RenewButton->OnClick = [this](TObject*) { Choose(1); };
    ReturnButton->OnClick = [this](TObject*) { Choose(2); };
    auto& column = SetColumnLayout();
    column.Add(MessageMemo, 1);
    asr_dialog::AddButtonRow(column, {RetainButton, RenewButton, ReturnButton});
    SetWidth(420);
    SetHeight(190);
    OnShow = [this](TObject*) { SetActiveControl(RetainButton); };
}

// Stores the answer before the modal result ends ShowModal, because the caller reads GetChoice
// straight afterwards. The stored value starts at 0, so a close that goes round the buttons reads
// as Retain.
void TASRReceiveFromRequestorForm::Choose(int choice)
{
    choice_ = choice;
    SetModalResult(mrOk);
}

TASRReceiveBackFromConsulterForm::TASRReceiveBackFromConsulterForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRReceiveBackFromConsulterForm");
    asr_dialog::Start(*this, "Messages", kMessagesWidth, kMessagesHeight);
    MessageMemo = ReadOnlyMemo(this, "MessageMemo");
    DiscardButton = asr_dialog::Button(this, "DiscardButton", "Discard", asr_dialog::TRole::Default);
    // Keep needs no handler: its modal result closes the form and nothing is sent. With the Cancel
    // role, Esc keeps the reservation too.
    KeepButton = asr_dialog::Button(this, "KeepButton", "Keep", asr_dialog::TRole::Cancel, mrOk);
    DiscardButton->OnClick = [this](TObject* s) { DiscardButtonClick(s); };
    auto& column = SetColumnLayout();
    column.Add(MessageMemo, 1);
    asr_dialog::AddButtonRow(column, {DiscardButton, KeepButton});
    SetWidth(420);
    SetHeight(190);
    OnShow = [this](TObject*) { SetActiveControl(DiscardButton); };
}

void TASRReceiveBackFromConsulterForm::DiscardButtonClick(TObject*)
{
    // A number of -1 means that no reservation is known, and Discard then just closes. Otherwise
    // the cancellation goes out on the form's own connection before the dialog ends.
    if (RequestNumber != -1) TCancelStackRequestManager(GetConnection()).Cancel(-1, std::string(), true, RequestNumber);
    SetModalResult(mrOk);
}

TASRWrongReadingRoomForm::TASRWrongReadingRoomForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRWrongReadingRoomForm");
    asr_dialog::Start(*this, "Wrong Reading Room", kMessagesWidth, kMessagesHeight);
    DiagnosticMemo = ReadOnlyMemo(this, "DiagnosticMemo");
    // Makes one choice of the dialog as an action. The function is moved into the handler because
    // the action is still used after this constructor has returned.
    const auto action = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* a = new TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->OnExecute = [run = std::move(run)](TObject*) { run(); };
        return a;
    };
    // Ship There and Back Out share this handler. The caller asks only whether Retain Here was
    // chosen, so after either of them it sends no further scan.
    const auto close = [this] { SetModalResult(mrOk); };
    ShipThereAction = action("ShipThereAction", "&Ship There", close);
    BackOutAction = action("BackOutAction", "&Back Out", close);
    RetainHereAction = action("RetainHereAction", "Retain &Here", [this] {
        // Marked before the close; the caller reads it through RetainHereChosen and repeats the
        // scan with the first override.
        retainHere_ = true;
        SetModalResult(mrOk);
    });
    // Sets no modal result, so staff can read the request and still choose afterwards. OnReview is
    // empty until the caller assigns it, hence the test.
    ReviewAction = action("ReviewAction", "&Review", [this] {
        if (OnReview) OnReview();
    });
    // The button starts with its action's caption and is then bound to the action, so a click runs
    // the action's handler.
    const auto button = [this](const char* name, TAction* a, asr_dialog::TRole role) {
        TButton* b = asr_dialog::Button(this, name, a->GetCaption().c_str(), role);
        b->SetAction(a);
        return b;
    };
    ShipThereButton = button("ShipThereButton", ShipThereAction, asr_dialog::TRole::Default);
    BackOutButton = button("BackOutButton", BackOutAction, asr_dialog::TRole::Cancel);
    RetainHereButton = button("RetainHereButton", RetainHereAction, asr_dialog::TRole::Plain);
    ReviewButton = button("ReviewButton", ReviewAction, asr_dialog::TRole::Plain);
    auto& column = SetColumnLayout();
    column.Add(DiagnosticMemo, 1);
    asr_dialog::AddButtonRow(column, {ShipThereButton, BackOutButton, RetainHereButton, ReviewButton});
    SetWidth(460);
    SetHeight(190);
    OnShow = [this](TObject*) { SetActiveControl(ShipThereButton); };
}

TASRScanDiagnosticsForm::TASRScanDiagnosticsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRScanDiagnosticsForm");
    asr_dialog::Start(*this, "Messages", kMessagesWidth, kMessagesHeight);
    MessageMemo = ReadOnlyMemo(this, "MessageMemo");
    ReviewButton = asr_dialog::Button(this, "ReviewButton", "&Review", asr_dialog::TRole::Default);
    CotinueButton = asr_dialog::Button(this, "CotinueButton", "&Continue", asr_dialog::TRole::Cancel);
    // Closes with the same mrOk as Continue but leaves the mark unset, so ContinueChosen is false
    // and the item is not scanned again.
    IgnoreItemButton = asr_dialog::Button(this, "IgnoreItemButton", "&Ignore Item", asr_dialog::TRole::Plain, mrOk);
    ReviewButton->OnClick = [this](TObject*) {
        if (OnReview) OnReview();
    };
    CotinueButton->OnClick = [this](TObject*) {
        // This mark is the whole difference between Continue and Ignore Item for the caller.
        continue_ = true;
        SetModalResult(mrOk);
    };
    auto& column = SetColumnLayout();
    column.Add(MessageMemo, 1);
    asr_dialog::AddButtonRow(column, {ReviewButton, CotinueButton, IgnoreItemButton});
    SetWidth(420);
    SetHeight(190);
    OnShow = [this](TObject*) { SetActiveControl(ReviewButton); };
}

void ShowReceiveBackFromConsulter(TConnection* connection, int32_t requestNumber)
{
    auto* form = Create<TASRReceiveBackFromConsulterForm>(&Application());
    // The guard holds the form for the length of this function, so it is released however the
    // function is left.
    asr_dialog::TFreed<TASRReceiveBackFromConsulterForm> freed{form};
    // Without a connection the form keeps the one it was created with.
    if (connection) form->SetConnection(connection);
    // Must be set before ShowModal, since Discard reads it while the dialog is running.
    form->RequestNumber = requestNumber;
    form->MessageMemo->GetLines().Add(GetDiagnosticMessage("Diagnostic8021"));
    form->ShowModal();
}

}  // namespace halvex
