/*
 * Prints a finished letter, saves it under a chosen name or mails it as an RTF attachment.
 * Printing and mailing first write the document into a temporary private folder and hand that copy
 * to TDocumentPrinter; saving writes straight to the chosen path. Mailing starts with the
 * TEmailZunForm dialog and goes on with the texts read from it. The reminders manager carries its
 * file name, count and set of saved names from one letter to the next, while the ISBN manager
 * keeps nothing between calls. A false answer follows a message box, or comes silently for a null
 * document or a cancelled dialog.
 */
#include "client/regoffice/letter_output.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/opac/opac_module.h"
#include "client/output/formatters/server_email.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/wordproc/document_printer.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/private_folder.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kAttachmentName = "ReminderData.rtf";
constexpr const char* kLetterSuffix = ".odt";

void LetterErrorBox(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

void SoftwareMissingBox() { MessageDlg(GetNewMessage("RequiredSoftwareNotFound"), TMsgDlgType::mtInformation, mbOK); }

// The numbered name of a later letter: the digits before the suffix give
// way to the count.
std::string NumberedLetterName(const std::string& name, int count)
{
    // With count 2, "batch1.odt" gives the stem "batch1", loses its 1 and becomes "batch2.odt". A
    // stem of digits alone runs empty, hence the empty() test before back(). The cast matters
    // because isdigit is undefined for negative char values, which non-ASCII names can contain.
    std::string stem = name.substr(0, name.find(kLetterSuffix));
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    return stem + std::to_string(count) + kLetterSuffix;
}

}  // namespace

std::string ReminderLetterProblemText() { return GetOPACMessage("ProblemPrintingReminderLetter"); }

TEmailZunForm::TEmailZunForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("EmailZunForm");
    SetCaption("Zun Email");
    SetPosition(TPosition::poScreenCenter);
    // The controls take the form as their owner, so nothing here deletes them.
    MessageInformation = new TGroupBox(this);
    MessageInformation->SetName("MessageInformation");
    MessageInformation->SetCaption("Message Information");
    const auto label = [this](const char* name, const char* caption) {
        auto* made = new TLabel(this);
        made->SetName(name);
        made->SetCaption(caption);
        return made;
    };
    auto* sendToLabel = label("SendToLabel", "Send To:");
    auto* subjectLabel = label("SubjectLabel", "Subject:");
    auto* bodyLabel = label("BodyLabel", "Body:");
    SendToEdit = new TEdit(this);
    SendToEdit->SetName("SendToEdit");
    SendToEdit->SetMinSize(300, 0);
    SubjectEdit = new TEdit(this);
    SubjectEdit->SetName("SubjectEdit");
    // A preset the user may change: GetSubject reads the edit when called, so an untouched dialog
    // sends this text.
    SubjectEdit->SetText("Zun Notification");
    BodyMemo = new TMemo(this);
    BodyMemo->SetName("BodyMemo");
    BodyMemo->SetMinSize(300, 120);
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // The modal result is what ShowModal answers. EmailDocument compares it with mrOk, so any
    // other result counts as a cancel.
    OKBtn->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

    auto& column = SetColumnLayout();
    column.Add(MessageInformation, 1);
    auto& grid = MessageInformation->SetGridLayout();
    grid.Add(sendToLabel, 0, 0);
    grid.Add(SendToEdit, 0, 1);
    grid.Add(subjectLabel, 1, 0);
    grid.Add(SubjectEdit, 1, 1);
    grid.Add(bodyLabel, 2, 0);
    grid.Add(BodyMemo, 2, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
}

void TEmailZunForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // Focus starts on the recipient, the one field EmailDocument insists on; an empty subject or
    // body is let through.
    SetActiveControl(SendToEdit);
}

std::string TEmailZunForm::GetSendTo() const { return SendToEdit->GetText(); }
std::string TEmailZunForm::GetSubject() const { return SubjectEdit->GetText(); }
std::string TEmailZunForm::GetBody() const { return BodyMemo->GetText(); }
void TEmailZunForm::SetSendTo(const std::string& sendTo) { SendToEdit->SetText(sendTo); }

bool TDunqZunLetterManager::PrintDocument(TOdfTextDocument* document)
{
    if (!document) return false;
    // A local of the whole function, because Print reads the letter by its path and the folder has
    // to exist until it returns.
    const TPrivateFolder run("halvex-letter");
    const std::string path = run.Path() + "/letter.odt";
    // An empty Path() means there is no folder. It is tested first, so SaveAs never sees the
    // "/letter.odt" that the line above would then have built.
    if (run.Path().empty() || !document->SaveAs(path)) {
        LetterErrorBox(ReminderLetterProblemText());
        return false;
    }
    std::string failure;
    switch (TDocumentPrinter::Print(path, 120000, &failure)) {
    case TDocumentPrintResult::Printed:
        return true;
    case TDocumentPrintResult::SoftwareMissing:
        SoftwareMissingBox();
        return false;
    case TDocumentPrintResult::Failed:
        break;
    }
    // Reached from Failed alone, to join the printer's own failure text to the general message.
    // Missing software has its own box and has already returned.
    LetterErrorBox(TDocumentPrinter::WithFailure(ReminderLetterProblemText(), failure));
    return false;
}

bool TDunqZunLetterManager::EmailDocument(TOdfTextDocument* document, const std::string& sendTo)
{
    if (!document) return false;
    std::string recipient, subject, body;
    {
        // The block ends the dialog pointer's life together with the dialog, so the code below can
        // use nothing but the copied strings.
        auto* dialog = Create<TEmailZunForm>(&Application());
        dialog->SetSendTo(sendTo);
        const bool ok = dialog->ShowModal() == mrOk;
        recipient = dialog->GetSendTo();
        subject = dialog->GetSubject();
        body = dialog->GetBody();
        // Comes after the three reads, which need the form, and before the early return, so a
        // cancelled dialog is released as well.
        dialog->Release();
        // An empty recipient sends nothing, so the letter was not sent.
        if (!ok || recipient.empty()) return false;
    }
    // The letter and its RTF live in a private folder of this run, gone
    // again in every case; only the attachment keeps the fixed name.
    const TPrivateFolder run("halvex-letter-mail");
    const std::string odt = run.Path() + "/ReminderData.odt";
    const std::string rtf = run.Path() + "/" + kAttachmentName;
    if (run.Path().empty() || !document->SaveAs(odt)) {
        LetterErrorBox(ReminderLetterProblemText());
        return false;
    }
    switch (TDocumentPrinter::ConvertToRtf(odt, rtf)) {
    // Printed is the success answer for a conversion too; nothing has gone to a printer here.
    case TDocumentPrintResult::Printed:
        break;
    case TDocumentPrintResult::SoftwareMissing:
        SoftwareMissingBox();
        return false;
    case TDocumentPrintResult::Failed:
        LetterErrorBox(ReminderLetterProblemText());
        return false;
    }
    ::chmod(rtf.c_str(), 0600);
    // Binary mode keeps the RTF bytes unchanged. The whole file is held in memory, so sending no
    // longer depends on the file removed below.
    std::ifstream in(rtf, std::ios::binary);
    const std::string attachment((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The error_code overload does not throw when the file system refuses, so a failed removal
    // does not stop the mail.
    std::error_code ignored;
    std::filesystem::remove(rtf, ignored);
    if (!TSendEmailRequestManager().SendEmail(recipient, subject, attachment, kAttachmentName, body)) {
        LetterErrorBox(GetServerEmailText("ServerEmailFailedMessage"));
        return false;
    }
    return true;
}

void TDunqZunRemindersManager::ApplyLetterFont(TOdfTextDocument& document)
{
    document.ApplyLetterFormat("Times New Roman", "0.21cm", "2.5cm");
}

bool TDunqZunRemindersManager::SaveDocument(TOdfTextDocument* document)
{
    if (!document) return false;
    // Asked only while no name is set: a caller may fill SaveFileName beforehand to skip the
    // dialog, and a cancel leaves it empty, so the next letter asks again.
    if (SaveFileName.empty()) {
        TSaveDialog dialog(nullptr);
        dialog.Title = GetOPACMessage("ZunSaveReminderLetter");
        dialog.InitialDir = DocumentsFolder();
        dialog.Filter = "Letters (*.odt)|*.odt";
        dialog.DefaultExt = "odt";
        if (dialog.Execute()) SaveFileName = dialog.FileName;
    }
    if (SaveFileName.empty()) return false;
    if (SaveFileName.find(kLetterSuffix) == std::string::npos) SaveFileName += kLetterSuffix;
    // If the first letter was saved as "batch1.odt", the count is 1 and the second letter gets
    // "batch1.odt" again. The loop finds that in saved_, raises the count to 2 and takes
    // "batch2.odt"; after the save the count is 3.
    if (LetterCount > 0) {
        SaveFileName = NumberedLetterName(SaveFileName, LetterCount);
        // A number may meet the first letter's own ("batch7.odt").
        while (saved_.count(SaveFileName)) SaveFileName = NumberedLetterName(SaveFileName, ++LetterCount);
    }
    if (!document->SaveAs(SaveFileName)) {
        LetterErrorBox(ReminderLetterProblemText());
        return false;
    }
    // Name and count are recorded after a successful write, so a letter that failed is not taken
    // for a saved one.
    saved_.insert(SaveFileName);
    ++LetterCount;
    return true;
}

bool TDunqZunISBNManager::SaveDocument(TOdfTextDocument* document)
{
    if (!document) return false;
    TSaveDialog dialog(nullptr);
    dialog.Title = GetOPACMessage("ZunSaveISBNLetter");
    dialog.InitialDir = DocumentsFolder();
    // A cancel and an empty name both end without a message, since nothing was attempted.
    if (!dialog.Execute() || dialog.FileName.empty()) return false;
    if (!document->SaveAs(dialog.FileName)) {
        LetterErrorBox(ReminderLetterProblemText());
        return false;
    }
    return true;
}

}  // namespace halvex
