#pragma once
// The undoable commands of the MARC editor: the edit box's cut, Delete and
// Backspace keys, paste and typing runs, and the rows' additions and batch
// deletions. Each command belongs to the window and the record display it
// was made on; it remembers rows by index in that display, so the window
// drops a display's commands whenever that display changes in a way no
// command records (docs/marc_editor.md, "Undo").
//
// Carets are counted in characters, as the edit box counts them; where a
// command keeps a byte position instead (Backspace) it is 1-based.

#include <memory>
#include <string>
#include <vector>

#include "client/cat/editor/editor_services.h"
#include "client/views/display_row.h"
#include "utilities/iterators.h"

namespace halvex {

class TEditorWindow;
class TMARCDisplay;
class TMARCTag;

class TCutTextUtil {
public:
    TCutTextUtil() = delete;
    // The text an undo must put back so that the part reads as before the
    // removal, given the blanks the editor drops from a part's text.
    // position: UTF8CharIndex(textAfter, caret).
    static std::string AdjustRemovedText(const std::string& textAfter, const std::string& removedText, int position,
                                         char subfieldDelimiter);
    static std::string AdjustRemovedText(const std::string& textAfter, const std::string& removedText, int position);
};

class TCommand : public ICommand {
public:
    explicit TCommand(TEditorWindow& window);
    const TMARCDisplay* GetDisplay() const override { return display_; }

protected:
    TEditorWindow& window_;
    // The display current when the command was made.
    TMARCDisplay* display_;
};

class TCutTextCommand : public TCommand {
public:
    using TCommand::TCommand;
    void Execute() override;
    void Undo() override;
    bool SwallowsKey() const override { return true; }

    int Caret = -1;
    int SelectionLength = 0;
    int RowIndex = -1;
    TElementKind Part = ekNone;
    std::string RemovedText;

protected:
    void Remember();
    // Row current and its part edited again; false when the row is gone.
    bool Reopen();
};

class TDeleteTextCommand : public TCutTextCommand {
public:
    using TCutTextCommand::TCutTextCommand;
    void Execute() override;
    bool SwallowsKey() const override { return swallows_; }

private:
    bool swallows_ = false;
};

class TBackspaceTextCommand : public TCutTextCommand {
public:
    using TCutTextCommand::TCutTextCommand;
    void Execute() override;
    void Undo() override;
    bool SwallowsKey() const override { return swallows_; }

    int StartCaret = -1;

private:
    bool swallows_ = false;
};

// Shared by paste and typing runs: a copy of the row before the change.
class TRowCopyCommand : public TCommand {
public:
    using TCommand::TCommand;
    void Undo() override;

    std::unique_ptr<TMARCDisplayRow> RowCopy;
    int RowIndex = -1;
    int Caret = 0;
    TElementKind Part = ekNone;

protected:
    void CopyCurrentRow();
    virtual bool IsTypingRun() const = 0;
};

class TPasteTextCommand : public TRowCopyCommand {
public:
    using TRowCopyCommand::TRowCopyCommand;
    void Execute() override;
    bool SwallowsKey() const override { return true; }

protected:
    bool IsTypingRun() const override { return false; }
};

class TUpdateTextCommand : public TRowCopyCommand {
public:
    using TRowCopyCommand::TRowCopyCommand;
    void Execute() override;

protected:
    bool IsTypingRun() const override { return true; }
};

class TDeleteTagBatchCommand : public TCommand {
public:
    using TCommand::TCommand;
    void Execute() override;
    void Undo() override;

    std::vector<std::unique_ptr<TMARCDisplayRow>> RowCopies;
    std::vector<int> RowIndexes;
    int PartLeft = 0;
    // The field of each deleted labels-mode element row (compared only).
    std::vector<const TMARCTag*> Fields;
};

class TAddTagCommand : public TCommand {
public:
    using TCommand::TCommand;
    void Execute() override;
    void Undo() override;

    int RowIndex = -1;

private:
    bool AddTagWithDialog();
    bool AddFieldWithDialog();
};

// The window's command stack: last in, first out, unbounded, plus what the
// window needs beyond ICommandStack: dropping one display's commands.
class TEditorCommandStack : public ICommandStack {
public:
    void Push(const std::shared_ptr<IInterface>& item) override;
    std::shared_ptr<IInterface> Pop() override;
    void DropCommandsOf(const TMARCDisplay* display);
    void Clear() { items_.clear(); }
    int GetCount() const { return static_cast<int>(items_.size()); }

private:
    TInterfaceList items_;
};

// The window's own text commands.
ICommandPtr MakeStandardTextCommand(TEditorWindow& window, TTextCommandKind kind);

}  // namespace halvex
