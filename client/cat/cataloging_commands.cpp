#include "client/cat/cataloging_commands.h"

#include <map>

#include "client/cat/marc_label_editor.h"
#include "client/cat/record_files.h"
#include "client/cat/record_updates.h"
#include "platform/ui/component.h"

namespace halvex {

namespace {

std::map<int, TCatalogingCommand>& Commands() {
    static std::map<int, TCatalogingCommand> commands;
    return commands;
}

}  // namespace

void RegisterCatalogingCommand(int tag, TCatalogingCommand command) {
    if (command)
        Commands()[tag] = std::move(command);
    else
        Commands().erase(tag);
}

void HandleCatalogingCommand(ui::TComponent* sender) {
    if (!sender) return;
    const int tag = static_cast<int>(sender->GetTag());
    if (auto found = Commands().find(tag); found != Commands().end()) {
        found->second(sender);
        return;
    }
    switch (tag) {
        case cmCreateRecordFromWorkform:
        case cmCreateRecordFromOtherWorkform:
            return CreateRecordFromWorkform(tag);
        case cmSaveRecord:
            return SaveRecord();
        case cmSaveRecordToDatabase:
            return SaveRecordToDatabase();
        case cmDeleteLocalRecord:
            return DeleteLocalFiles(true);
        case cmDeleteWorkform:
            return DeleteLocalFiles(false);
        case cmSaveRecordAs:
            return SaveRecordAs();
        case cmDeleteRecordFromDatabase:
            return DeleteRecordFromDatabase();
        case cmAppendRecordTo:
            return AppendRecordTo();
        default:
            break;
    }
    // The MARC editors come with their module: no labels to reload yet.
    if (tag == cmLabelEditor) ExecuteMARCLabelEditor([] {});
}

}  // namespace halvex
