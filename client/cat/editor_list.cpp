/*
 * Keeps the open editors, the open records, the active editor and the window factory as
 * program-wide state behind plain functions. The lists hold raw pointers and own nothing, so an
 * object has to be removed before it is destroyed. EnsureEditorWindow ties the parts together: it
 * reuses the active editor or calls the factory, then lists and activates the result.
 */
#include "client/cat/editor_list.h"

#include <algorithm>

#include "client/shell/halvex_form.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {
std::vector<ICatEditor*>& Editors() {
    // A function-local static is built on first use, so a call from another unit's static
    // initialiser finds a ready list.
    static std::vector<ICatEditor*> editors;
    return editors;
}
std::vector<TMARCRec*>& Records() {
    static std::vector<TMARCRec*> records;
    return records;
}
ICatEditor* activeEditor = nullptr;
TEditorWindowFactory& Factory() {
    static TEditorWindowFactory factory;
    return factory;
}
}  // namespace

void ICatEditor::HandleServerReply(TObject* connection, TObject& reply) {
    if (auto* form = dynamic_cast<THalvexForm*>(GetEditorForm())) form->DispatchAPIMessage(connection, reply);
}

const std::vector<ICatEditor*>& GetOpenEditors() { return Editors(); }

void AddOpenEditor(ICatEditor* editor) {
    if (editor && std::find(Editors().begin(), Editors().end(), editor) == Editors().end())
        Editors().push_back(editor);
}

void RemoveOpenEditor(ICatEditor* editor) {
    std::erase(Editors(), editor);
    // Without this, EnsureEditorWindow could hand out a pointer to a closed window.
    if (activeEditor == editor) activeEditor = nullptr;
}

ICatEditor* GetActiveEditor() { return activeEditor; }
void SetActiveEditor(ICatEditor* editor) { activeEditor = editor; }

const std::vector<TMARCRec*>& GetOpenRecords() { return Records(); }

void AddOpenRecord(TMARCRec* record) {
    if (record && std::find(Records().begin(), Records().end(), record) == Records().end())
        Records().push_back(record);
}

void RemoveOpenRecord(TMARCRec* record) { std::erase(Records(), record); }

void RegisterEditorWindowFactory(TEditorWindowFactory factory) { Factory() = std::move(factory); }

ICatEditor* EnsureEditorWindow() {
    if (activeEditor && !TCatalogingRegistryInterface().GetMultipleEditors()) return activeEditor;
    // Calling an empty std::function would throw std::bad_function_call.
    if (!Factory()) return nullptr;
    ICatEditor* editor = Factory()();
    if (!editor) return nullptr;
    // Adding skips duplicates, so a factory may already have listed its window.
    AddOpenEditor(editor);
    SetActiveEditor(editor);
    return editor;
}

}  // namespace halvex
