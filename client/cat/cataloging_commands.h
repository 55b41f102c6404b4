#pragma once
// Menu commands of cataloguing (tags 300-392): the command handler, and the
// arranging of the editor windows.

#include <functional>

namespace halvex {
namespace ui { class TComponent; class TForm; }

enum : int {
    cmEditWorkform = 300,
    cmCreateRecordFromWorkform = 301,
    cmEditLocalRecord = 302,
    cmSaveRecord = 303,
    cmSaveRecordToDatabase = 304,
    cmCut = 305,
    cmCopy = 306,
    cmPaste = 307,
    cmAddTag = 308,
    cmDeleteTag = 309,
    cmCopyTag = 310,
    cmPasteTag = 311,
    cmEdit008 = 312,
    cmDeleteLocalRecord = 313,
    cmDeleteWorkform = 314,
    cmCloseRecord = 315,
    cmSaveRecordAs = 316,
    cmCatalogingOptions = 323,
    cmCascadeWindows = 325,
    cmTileWindows = 326,
    cmLoadOptions = 330,
    cmLabelEditor = 331,
    cmDeleteRecordFromDatabase = 340,
    cmAppendRecordTo = 350,
    cmTranslateRecords = 352,
    cmValidate = 353,
    cmImportRecords = 354,
    cmPrintThankYouLetters = 355,
    cmClearThankYou = 356,
    cmSaveCopyToDatabase = 357,
    cmSaveAsFRBRRecord = 358,
    cmSaveAsCombined = 359,
    cmEditItemRecords = 360,
    cmOpenSavedCopies = 361,
    cmCreateRecordFromOtherWorkform = 362,
    cmMARC21AuthHelp = 380,
    cmMARC21BibHelp = 381,
    cmMARC21HoldingsHelp = 382,
    cmMARC21CommunityHelp = 383,
    cmPatronMARCHelp = 384,
    cmCATMARCHelp = 386,
    cmCATMARCLeaderHelp = 387,
    cmAboutCataloging = 389,
    cmUNIMARCBibHelp = 391,
    cmUNIMARCAuthHelp = 392,
};

// Runs the command of the sender's tag; a tag outside the table does
// nothing, and so does a command whose window is not there yet.
void HandleCatalogingCommand(ui::TComponent* sender);

// Commands whose windows live in libraries above this one (program start
// registers them; tests register fakes); nullptr removes one. A registered
// command replaces the built-in one of its tag.
using TCatalogingCommand = std::function<void(ui::TComponent* sender)>;
void RegisterCatalogingCommand(int tag, TCatalogingCommand command);

// The help file of a help tag ("Help/DeveZev.HLP"); empty for other tags.
const char* HelpFileOfTag(int tag);

// Tag 325 and 326 over the screen's forms that are MARC editors or the
// validation window, below the main window.
void CascadeCatalogingWindows();
void TileCatalogingWindows();

}  // namespace halvex
