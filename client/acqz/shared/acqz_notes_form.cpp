/*
 * Shows an object's notes in a modal window and lets the user add, edit and delete its own notes,
 * with family notes listed read only above them. The window works on a private copy, so the
 * caller's notes stay untouched until it takes the result. The trees hold no text: they get a row
 * count and ask for each cell by row index, so every change to the list is followed by a reload,
 * the changed flag and a button update. Texts are entered in a second modal form, whose values are
 * copied back only after Save.
 */
#include "client/acqz/shared/acqz_notes_form.h"

#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kNotesHelpContext = 2693;
constexpr int kEditNoteHelpContext = 2707;

// Own notes columns.
constexpr int kPriorityColumn = 0;
constexpr int kDateColumn = 1;
constexpr int kTextColumn = 2;
// Exists only when the transmit flag is shown. It is the last column, so the other three keep
// their numbers either way.
constexpr int kTransmitColumn = 3;

struct TDefaultText {
    const char* Key;
    const char* Text;
};

// Used when the message lookup has no text for a key. The keys must match those passed to
// NotesText, Inform and Fail.
constexpr TDefaultText kTexts[] = {
    {"Cancel", "Cancel"},
    {"Close", "Close"},
    {"ConfirmDelete", "Do you want to delete this note?"},
    {"NoNoteString", "The note text is an empty string."},
    {"NoNotesDelete", "There are no notes to delete."},
    {"NoNotesEdit", "There are no notes to edit."},
    {"NoteListMissing", "Notes are missing or invalid."},
    {"SelectNote", "You must first select a note."},
};

// Blanks and control characters off both ends.
std::string TrimBlanks(const std::string& text)
{
    // The cast matters for bytes above 127: as signed chars they would compare below a blank and
    // be cut off. Text of blanks only ends with first equal to last and gives an empty string.
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

// A copy that keeps which notes the caller changed: those must still go to
// the server without their old date and id.
std::unique_ptr<TXarAcqzAttachedNotes> CopyNotes(const TXarAcqzAttachedNotes& source)
{
    auto copy = TXarAcqzAttachedNotes::CreateCopy(source);
    const TXarAcqzNoteList& from = source.GetNotes();
    // CreateCopy clears the marks, and the copy has the same order as its source, so they can be
    // restored index by index. Without this, reopening the window before a save would lose them.
    for (int i = 0; i < from.GetCount(); ++i) copy->GetNotes().GetNote(i).Changed = from.GetNote(i).Changed;
    return copy;
}

void Inform(const std::string& key) { MessageDlg(TAcqzNotesForm::NotesText(key), TMsgDlgType::mtInformation, mbOK); }
void Fail(const std::string& key) { MessageDlg(TAcqzNotesForm::NotesText(key), TMsgDlgType::mtError, mbOK); }

}  // namespace

// --- Edit Note ---

TAcqzEditNotesForm::TAcqzEditNotesForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzEditNotesForm");
    SetCaption("Edit Note");
    SetHelpContext(kEditNoteHelpContext);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    NoteLabel = new TLabel(this);
    NoteLabel->SetName("NoteLabel");
    NoteLabel->SetCaption("Note Text:");
    NoteMemo = new TMemo(this);
    NoteMemo->SetName("NoteMemo");
    NoteMemo->SetMaxLength(MaxNoteLength);
    NoteMemo->SetScrollBars(TScrollStyle::ssVertical);
    NoteMemo->SetWordWrap(true);
    NoteMemo->SetMinSize(360, 120);
    NoteLabel->SetFocusControl(NoteMemo);
    PriorityCheckBox = new TCheckBox(this);
    PriorityCheckBox->SetName("PriorityCheckBox");
    PriorityCheckBox->SetCaption("Priority Note");
    TransmitCheckBox = new TCheckBox(this);
    TransmitCheckBox->SetName("TransmitCheckBox");
    TransmitCheckBox->SetCaption("Transmit To Vendor");
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetDefault(true);
    // The modal result ends ShowModal with mrOk, the only answer on which RunEditor reads the
    // fields back.
    SaveButton->SetModalResult(mrOk);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(NoteLabel);
    column.Add(NoteMemo, 1);
    auto& flags = column.AddRow();
    flags.Add(PriorityCheckBox);
    flags.Add(TransmitCheckBox);
    flags.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
}

void TAcqzEditNotesForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(NoteMemo);
}

// Trimmed on reading, so a note of blanks and line breaks alone counts as empty and is refused by
// AddNote and EditNote.
std::string TAcqzEditNotesForm::GetNoteText() const { return TrimBlanks(NoteMemo->GetText()); }
void TAcqzEditNotesForm::SetNoteText(const std::string& text) { NoteMemo->SetText(text); }
bool TAcqzEditNotesForm::GetPriority() const { return PriorityCheckBox->GetChecked(); }
void TAcqzEditNotesForm::SetPriority(bool priority) { PriorityCheckBox->SetChecked(priority); }
bool TAcqzEditNotesForm::GetTransmit() const { return TransmitCheckBox->GetChecked(); }
void TAcqzEditNotesForm::SetTransmit(bool transmit) { TransmitCheckBox->SetChecked(transmit); }

// --- Acquisitions Notes ---

TAcqzNotesForm::TAcqzNotesForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzNotesForm");
    SetCaption("Acquisitions Notes");
    SetHelpContext(kNotesHelpContext);
    SetPosition(TPosition::poScreenCenter);

    NotesSplitter = new TSplitter(this);
    NotesSplitter->SetName("NotesSplitter");
    NotesSplitter->SetOrientation(TSplitterOrientation::soVertical);

    FamilyNotesGroupBox = new TGroupBox(this);
    FamilyNotesGroupBox->SetName("FamilyNotesGroupBox");
    FamilyNotesGroupBox->SetCaption("Family Priority Notes:");
    FamilyNotesTree = new TStringTree(this);
    FamilyNotesTree->SetName("FamilyNotesTree");
    FamilyNotesTree->SetRowSelect(true);
    FamilyNotesTree->AddColumn("Date", 85);
    FamilyNotesTree->AddColumn("Note Type", 94);
    FamilyNotesTree->AddColumn("Notes Text", 259);
    FamilyNotesTree->SetMinSize(460, 80);
    // The tree asks for each cell when it needs it, so the handler reads the notes as they are at
    // that moment.
    FamilyNotesTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        FamilyText(node, column, text);
    };
    FamilyNotesGroupBox->SetColumnLayout().Add(FamilyNotesTree, 1);

    NotesGroupBox = new TGroupBox(this);
    NotesGroupBox->SetName("NotesGroupBox");
    NotesGroupBox->SetCaption("Notes:");
    NotesTree = new TStringTree(this);
    NotesTree->SetName("NotesTree");
    NotesTree->SetRowSelect(true);
    NotesTree->SetMinSize(460, 140);
    NotesTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        NotesText(node, column, text);
    };
    NotesTree->OnDblClick = [this](TObject*) {
        // EditNote reports an empty list before it looks at editable_. The test here keeps a
        // double-click in a read-only window from bringing up that message.
        if (editable_) EditNote();
    };
    AddButton = new TButton(this);
    AddButton->SetName("AddButton");
    AddButton->SetCaption("Add");
    AddButton->OnClick = [this](TObject*) { AddNote(); };
    EditButton = new TButton(this);
    EditButton->SetName("EditButton");
    EditButton->SetCaption("Edit");
    EditButton->OnClick = [this](TObject*) { EditNote(); };
    DeleteButton = new TButton(this);
    DeleteButton->SetName("DeleteButton");
    DeleteButton->SetCaption("Delete");
    DeleteButton->OnClick = [this](TObject*) { DeleteNote(); };
    auto& notesColumn = NotesGroupBox->SetColumnLayout();
    notesColumn.Add(NotesTree, 1);
    auto& noteButtons = notesColumn.AddRow();
    noteButtons.Add(AddButton);
    noteButtons.Add(EditButton);
    noteButtons.Add(DeleteButton);
    noteButtons.AddStretch();

    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    // Save only closes the window with mrOk. Nothing is sent from here: EditNotes hands the edited
    // copy to its caller.
    SaveButton->SetModalResult(mrOk);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(NotesSplitter, 1);
    // The splitter stacks the two groups it is given as children.
    FamilyNotesGroupBox->SetParent(NotesSplitter);
    NotesGroupBox->SetParent(NotesSplitter);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);

    // Gives the window valid columns and button states before any notes are set; ShowNotes does
    // both again with the real flags.
    SetNotesColumns();
    UpdateButtons();
}

TAcqzNotesForm::~TAcqzNotesForm() = default;

void TAcqzNotesForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(NotesTree);
}

// Looks for an installed translation first, then the built-in text, and finally returns the key
// itself, so a message box is not left blank by an unknown key.
std::string TAcqzNotesForm::NotesText(const std::string& key)
{
    const std::string translated = TranslateMessage("TAcqzNotesForm", key);
    if (!translated.empty()) return translated;
    for (const TDefaultText& text : kTexts)
        if (key == text.Key) return text.Text;
    return key;
}

void TAcqzNotesForm::SetNotesColumns()
{
    // Runs in the constructor and again in each ShowNotes, so the old columns must go first or
    // they would be added twice.
    NotesTree->ClearColumns();
    NotesTree->AddColumn("Priority", 50);
    NotesTree->AddColumn("Date", 83);
    if (transmit_) {
        NotesTree->AddColumn("Notes Text", 245);
        NotesTree->AddColumn("Transmit", 60);
    } else {
        NotesTree->AddColumn("Notes Text", 280);
    }
    NotesTree->UpdateColumns();
}

// Starts a session on a copy of the notes. The three flags are set first because the steps below
// depend on them: the columns on transmit_, the caption on editable_ and the buttons on editable_
// and changed_.
void TAcqzNotesForm::ShowNotes(const TXarAcqzAttachedNotes* notes, bool editable, bool transmit)
{
    transmit_ = transmit;
    editable_ = editable;
    changed_ = false;
    SetNotesColumns();
    notes_ = notes ? CopyNotes(*notes) : nullptr;
    CancelButton->SetCaption(NotesText(editable_ ? "Cancel" : "Close"));
    LoadNotes();
    // Only a read-only window reports missing notes. An editable one opens empty, and AddNote
    // creates the object when the first note is saved.
    if (!notes_ && !editable_) Inform("NoteListMissing");
    UpdateButtons();
}

TXarAcqzNoteList* TAcqzNotesForm::OwnNotes() const { return notes_ ? &notes_->GetNotes() : nullptr; }

// Rebuilds both trees from the current lists. It must run after every insert, move or delete,
// because a row finds its note by index alone and an old row count or order would show the wrong
// notes.
void TAcqzNotesForm::LoadNotes()
{
    const TXarAcqzNoteList* family = notes_ ? notes_->GetFamilyNotes() : nullptr;
    FamilyNotesTree->Clear();
    if (family && family->GetCount() > 0) FamilyNotesTree->SetRootNodeCount(family->GetCount());
    NotesTree->Clear();
    if (const TXarAcqzNoteList* own = OwnNotes()) NotesTree->SetRootNodeCount(own->GetCount());
    SetWindowState(TWindowState::wsNormal);
}

void TAcqzNotesForm::NotesText(TVirtualNode* node, int column, std::string& text) const
{
    text.clear();
    const TXarAcqzNoteList* own = OwnNotes();
    // GetNote throws outside its range, so a row without a matching note is answered with empty
    // text instead.
    if (!own || !node || node->Index() >= own->GetCount()) return;
    const TXarAcqzNoteRecord& note = own->GetNote(node->Index());
    switch (column) {
    case kPriorityColumn:
        text = note.Priority ? "+" : "";
        break;
    case kDateColumn:
        text = FormatDateTime("c", note.NoteDate);
        break;
    case kTextColumn:
        text = note.Text;
        break;
    case kTransmitColumn:
        text = note.TransmitToVendor ? GetYesText() : GetNoText();
        break;
    default:
        break;
    }
}

// Family rows have their own column numbers: 1 is the note type here, while the own notes show
// their date there.
void TAcqzNotesForm::FamilyText(TVirtualNode* node, int column, std::string& text) const
{
    text.clear();
    const TXarAcqzNoteList* family = notes_ ? notes_->GetFamilyNotes() : nullptr;
    if (!family || !node || node->Index() >= family->GetCount()) return;
    const TXarAcqzNoteRecord& note = family->GetNote(node->Index());
    switch (column) {
    case 0:
        text = FormatDateTime("c", note.NoteDate);
        break;
    case 1:
        text = GetNoteKindName(note);
        break;
    case 2:
        text = note.Text;
        break;
    default:
        break;
    }
}

// Derives all four button states from editable_, changed_ and the number of own notes, so it must
// be called after any of them changes. Save stays disabled until something was really changed.
void TAcqzNotesForm::UpdateButtons()
{
    const TXarAcqzNoteList* own = OwnNotes();
    const bool hasNotes = own && own->GetCount() > 0;
    AddButton->SetEnabled(editable_);
    SaveButton->SetEnabled(editable_ && changed_);
    EditButton->SetEnabled(editable_ && hasNotes);
    DeleteButton->SetEnabled(editable_ && hasNotes);
}

int TAcqzNotesForm::SelectedNote() const
{
    TVirtualNode* node = NotesTree->GetFocusedNode();
    // The focused row counts only if it is also selected; otherwise the first selected row is
    // taken. With the focus on an unselected row 4 and row 2 selected, the result is 2, and with
    // nothing selected it is -1.
    if (!node || !NotesTree->GetSelected(node)) {
        const std::vector<TVirtualNode*> selected = NotesTree->GetSelectedNodes();
        node = selected.empty() ? nullptr : selected.front();
    }
    const TXarAcqzNoteList* own = OwnNotes();
    if (!node || !own || node->Index() >= own->GetCount()) return -1;
    return node->Index();
}

// Shows the editor filled with the given values and overwrites them only when it is saved. On
// false the arguments are as they were, so callers can simply return.
bool TAcqzNotesForm::RunEditor(std::string& text, bool& priority, bool& transmit)
{
    auto* editor = ui::Create<TAcqzEditNotesForm>(&Application());
    // Frees the editor on each way out, including the early return and an exception from the modal
    // loop.
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{editor};
    editor->SetConnection(GetConnection());
    editor->SetNoteText(text);
    editor->SetPriority(priority);
    editor->SetTransmit(transmit);
    // The hidden box still holds the value set above. Editing a note in a window without the
    // transmit column therefore gives back the flag it had.
    editor->TransmitCheckBox->SetVisible(transmit_);
    if (editor->ShowModal() != mrOk) return false;
    text = editor->GetNoteText();
    priority = editor->GetPriority();
    transmit = editor->GetTransmit();
    return true;
}

void TAcqzNotesForm::AddNote()
{
    if (!editable_) return;
    std::string text;
    bool priority = false, transmit = false;
    if (!RunEditor(text, priority, transmit)) return;
    // Tested before notes_ is created, so a refused text leaves a window without notes as it was.
    if (text.empty()) {
        Inform("NoNoteString");
        return;
    }
    if (!notes_) notes_ = std::make_unique<TXarAcqzAttachedNotes>();
    // A priority note goes first, another after the priority notes, ahead
    // of the older plain notes.
    notes_->GetNotes().AddNote(text, priority, transmit_ && transmit);
    LoadNotes();
    changed_ = true;
    UpdateButtons();
}

void TAcqzNotesForm::EditNote()
{
    TXarAcqzNoteList* own = OwnNotes();
    // This test comes before the one on editable_, so calling it on an empty list gives the
    // message even in a read-only window.
    if (!own || own->GetCount() == 0) {
        Fail("NoNotesEdit");
        return;
    }
    if (!editable_) return;
    const int index = SelectedNote();
    if (index < 0) {
        Inform("SelectNote");
        return;
    }
    TXarAcqzNoteRecord& note = own->GetNote(index);
    std::string text = note.Text;
    bool priority = note.Priority, transmit = note.TransmitToVendor;
    if (!RunEditor(text, priority, transmit)) return;
    if (text.empty()) {
        Inform("NoNoteString");
        return;
    }
    // Text and transmit flag are written directly, but the priority goes through UpdateNote, which
    // also sets the date and the changed mark and may move the note: a plain note at 3 made a
    // priority note goes to 0. LoadNotes must follow because rows and notes no longer match.
    note.Text = text;
    note.TransmitToVendor = transmit;
    own->UpdateNote(priority, index);
    LoadNotes();
    changed_ = true;
    UpdateButtons();
}

void TAcqzNotesForm::DeleteNote()
{
    TXarAcqzNoteList* own = OwnNotes();
    if (!own || own->GetCount() == 0) {
        Fail("NoNotesDelete");
        return;
    }
    if (!editable_) return;
    const int index = SelectedNote();
    if (index < 0) {
        Inform("SelectNote");
        return;
    }
    // Any answer but Yes, including closing the box, leaves the list alone.
    if (MessageDlg(NotesText("ConfirmDelete"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    own->DeleteNote(index);
    LoadNotes();
    // A deletion marks no remaining note as changed, so this flag is the only thing that tells
    // EditNotes there is a result to return.
    changed_ = true;
    UpdateButtons();
}

// Gives the copy away and leaves the form without notes, so it belongs at the end of a session.
std::unique_ptr<TXarAcqzAttachedNotes> TAcqzNotesForm::TakeNotes() { return std::move(notes_); }

// Runs one complete session and returns the edited copy, which the caller then owns. nullptr means
// cancelled or unchanged, not that the notes are gone, so the caller should keep what it has. An
// emptied list comes back as an object with no own notes.
std::unique_ptr<TXarAcqzAttachedNotes> TAcqzNotesForm::EditNotes(TConnection* connection,
                                                                 const TXarAcqzAttachedNotes* notes, bool editable,
                                                                 bool transmit)
{
    auto* form = ui::Create<TAcqzNotesForm>(&Application());
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{form};
    form->SetConnection(connection);
    form->ShowNotes(notes, editable, transmit);
    if (form->ShowModal() != mrOk || !form->IsChanged()) return nullptr;
    // The notes are moved into the return value before freeing destroys the form, so the result
    // outlives it.
    return form->TakeNotes();
}

}  // namespace halvex
