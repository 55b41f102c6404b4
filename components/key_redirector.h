#pragma once
// Filters the characters of edit fields through a window's key-press
// handlers: a window writes one handler per kind of field (digits only, say)
// and registers each edit with its handler. Typed characters go through the
// handler, and so does pasted text, one whole character at a time, so
// pasting cannot bring in what typing would refuse. Every paste is filtered:
// Ctrl+V, Shift+Insert and the edit's context menu alike.
//
// A window keeps its redirector (through the interface) for as long as the
// registered edits live; an edit whose redirector has gone takes its keys
// unfiltered.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/std_ctrls.h"
#include "utilities/object.h"

namespace halvex {

class IKeyRedirector : public virtual IInterface {
public:
    // Registers the edit with the handler and takes over its key-press event
    // (replacing whatever handler it had) and its paste.
    virtual void AddEdit(ui::TEdit* edit, ui::TKeyPressEvent handler) = 0;
};

class TKeyPressValidator : public TObject {
public:
    TKeyPressValidator(ui::TEdit* edit, ui::TKeyPressEvent handler) : Edit(edit), Handler(std::move(handler)) {}
    ui::TEdit* Edit;  // not owned
    // Sets the character to 0 to refuse it, or changes it.
    ui::TKeyPressEvent Handler;
};

class TKeyRedirector : public IKeyRedirector, public std::enable_shared_from_this<TKeyRedirector> {
public:
    static std::shared_ptr<IKeyRedirector> Create();

    void AddEdit(ui::TEdit* edit, ui::TKeyPressEvent handler) override;

    // The handler of every registered edit: Ctrl+V (character 22) pastes
    // filtered, every other character is validated.
    void KeyPress(TObject* sender, char32_t& key);
    // The first validator registered for the edit decides; without one the
    // key passes.
    void Validate(ui::TEdit* edit, char32_t& key);
    // The clipboard's text, filtered, replaces the selection; the key is then
    // 0. Without text on the clipboard nothing happens.
    void PasteFiltered(ui::TEdit* edit, char32_t& key);
    // Text pasted into the edit, filtered, replacing the selection.
    void PasteText(ui::TEdit* edit, const std::string& text);

private:
    std::vector<std::unique_ptr<TKeyPressValidator>> validators_;
};

}  // namespace halvex
