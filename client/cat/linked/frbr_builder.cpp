/*
 * Makes an expression or manifestation record from a source record, or links the source to one
 * that is already open. The two kinds differ only in a table entry, so the public methods pick an
 * entry and share the code. Create loads a workform, gives it the wanted kind, carries the
 * source's data over and opens it in the editor. Command first looks at the active editor and asks
 * whether to use the record there, and falls back to Create with the default workform.
 */
#include "client/cat/linked/frbr_builder.h"

#include <filesystem>

#include "client/cat/editor_list.h"
#include "client/cat/record_files.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/record_transformers.h"
#include "platform/ui/dialogs.h"
#include "utilities/data_path.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// What sets one kind of record apart: its default workform, the test for the kind, the call that
// turns a record into it, and the question asked before linking, as a message key with its English
// text.
struct TEntityKind {
    const char* DefaultWorkform;
    bool (*Is)(const TMARCRec*);
    void (*Make)(TMARCRec*);
    const char* LinkMessage;
    const char* LinkQuestion;
};

const TEntityKind kExpression{"Catalog\\frbrexpr.wfm", &TFRBRMARCAdapter::IsExpression,
                              &TFRBRMARCAdapter::MakeExpression, "CatsysLinkExpressionRecord",
                              "Do you wish to link the bib id to the expression record already in the MARC Editor?"};
const TEntityKind kManifestation{"Catalog\\frbrmanifest.wfm", &TFRBRMARCAdapter::IsManifestation,
                                 &TFRBRMARCAdapter::MakeManifestation, "CatsysLinkManifestationRecord",
                                 "Do you wish to link the bib id to the manifestation record already in the MARC Editor?"};

std::string CatSysText(const std::string& key, const std::string& english)
{
    const std::string text = GetUnitMessage("CatSys", key);
    // An empty answer, or one that is just the key, means that no text was found, so the English
    // one is used.
    return text.empty() || text == GetUnitMessageKey("CatSys", key) ? english : text;
}

// A program-module message, or the English text while it has none.
std::string NewMessageOr(const std::string& key, const std::string& english)
{
    const std::string text = GetNewMessage(key);
    return text.empty() || text == key ? english : text;
}

void Create(const TEntityKind& kind, TMARCRec* source, bool useDefault)
{
    std::string path;
    if (useDefault) {
        // A missing default still names its file, so that the user hears of it.
        path = ResolveDataPath(kind.DefaultWorkform).value_or(DescribeDataPath(kind.DefaultWorkform));
    } else {
        path = TFRBRBuilder::ChooseWorkform();
    }
    // An empty path means that the user cancelled the file dialog, so this ends without a message.
    if (path.empty()) return;
    std::error_code error;
    // The error_code form does not throw, so a missing or unreadable path ends in the message
    // below. A directory is turned away as well.
    if (!std::filesystem::is_regular_file(path, error)) {
        ui::MessageDlg(CatSysText("WorkformDoesNotExist", "The workform does not exist."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(path, 0);
    if (!record) return;
    // A workform chosen by the user may be of another kind or none. One that already fits is left
    // as it is.
    if (!kind.Is(record.get())) kind.Make(record.get());
    // Runs after the kind is settled, so the source is carried into a record that is already an
    // expression or manifestation.
    TBibChildTransformer(-1).Transform(source, record.get());
    // A new record, not the workform's file.
    record->SetFileName("");
    record->SetInFile(false);
    record->SetIsWorkform(true);
    // The record is moved into the editor, so it must not be used after this line. Without an
    // editor window it is not opened.
    if (ICatEditor* editor = EnsureEditorWindow()) editor->OpenRecord(std::move(record), false);
}

// Offers the link when the active editor's current record is of the wanted kind. With no editor,
// no record or another kind, it makes a new record without asking.
void Command(const TEntityKind& kind, TMARCRec* source)
{
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* open = editor ? editor->GetCurrentRecord() : nullptr;
    if (!open || !kind.Is(open)) return Create(kind, source, true);
    switch (ui::MessageDlg(NewMessageOr(kind.LinkMessage, kind.LinkQuestion), ui::TMsgDlgType::mtConfirmation,
                           ui::mbYesNoCancel)) {
    case ui::mrYes:
        // Yes changes the open record in place. The editor did not make the change itself, so it
        // is told to redraw.
        TBibChildTransformer(-1).Transform(source, open);
        editor->RefreshDisplay();
        break;
    case ui::mrNo:
        Create(kind, source, true);
        break;
    // Cancel, or closing the question, leaves the open record alone and makes no new one.
    default:
        break;
    }
}

}  // namespace

// Returns the chosen path, or an empty string on cancel, which Create takes as the sign to stop.
std::string TFRBRBuilder::ChooseWorkform()
{
    ui::TOpenDialog dialog(nullptr);
    dialog.DefaultExt = "*.wfm";
    dialog.Title = CatSysText("CreateRecord", "Create Record");
    // The filter is a row of label and pattern pairs divided by bars, so a translated label must
    // not contain a bar.
    dialog.Filter = CatSysText("UserWorkforms", "User Workforms") + " (*.wfm)|*.WFM|" +
                    CatSysText("AllFiles", "All Files") + " (*.*)|*.*|";
    dialog.InitialDir = CatSys().CurrentFolder;
    if (!dialog.Execute()) return "";
    // Remembers the folder for the next dialog. A cancelled dialog has returned by now and leaves
    // it unchanged.
    CatSys().CurrentFolder = std::filesystem::path(dialog.FileName).parent_path().string();
    return dialog.FileName;
}

void TFRBRBuilder::CreateExpression(TMARCRec* source, bool useDefault) { Create(kExpression, source, useDefault); }
void TFRBRBuilder::CreateManifestation(TMARCRec* source, bool useDefault)
{
    Create(kManifestation, source, useDefault);
}
void TFRBRBuilder::CreateExpressionCommand(TMARCRec* source) { Command(kExpression, source); }
void TFRBRBuilder::CreateManifestationCommand(TMARCRec* source) { Command(kManifestation, source); }

}  // namespace halvex
