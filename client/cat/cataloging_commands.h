#pragma once
// Menu commands of cataloguing (tags 300-392).

#include <functional>

namespace halvex {
namespace ui { class TComponent; }

enum : int {
    cmCreateRecordFromWorkform = 301,
    cmSaveRecord = 303,
    cmSaveRecordToDatabase = 304,
    cmDeleteLocalRecord = 313,
    cmDeleteWorkform = 314,
    cmSaveRecordAs = 316,
    cmDeleteRecordFromDatabase = 340,
    cmAppendRecordTo = 350,
    cmCreateRecordFromOtherWorkform = 362,
    cmCatalogingOptions = 323,
    cmLabelEditor = 331,
    cmTranslateRecords = 352,
};

// Runs the command of the sender's tag; a tag whose window is not there yet
// opens nothing.
void HandleCatalogingCommand(ui::TComponent* sender);

// Commands whose windows live in libraries above this one (program start
// registers them); nullptr removes one.
using TCatalogingCommand = std::function<void(ui::TComponent* sender)>;
void RegisterCatalogingCommand(int tag, TCatalogingCommand command);

}  // namespace halvex
