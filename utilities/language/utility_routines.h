#pragma once
// Message texts of windows, frames and data modules read through the
// language table, message boxes showing them, the search-type tables,
// finding open windows by class, shell opening and sounds.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialogs.h"

namespace halvex {

namespace ui {
class TComponent;
class TDataModule;
class TForm;
class TFrame;
}  // namespace ui
class TMessageString;

// Section: the window's name without a trailing "_" and digits; fallback:
// the component's caption. Empty for nullptr.
std::string GetFormMessage(const ui::TComponent* form, const TMessageString* messageString);
// Section as GetFormMessage; fallback: the caption of Owner's message string
// Name, else Name.
std::string GetComponentMessage(const ui::TComponent* owner, std::string_view name);
// Section: the frame's class name without its "T".
std::string GetFrameMessage(const ui::TFrame* frame, std::string_view name);
std::string GetFrameMessageString(const ui::TFrame* frame, const TMessageString* messageString);
// Section: the data module's name, uncut.
std::string GetDataModuleMessage(const ui::TDataModule* module, std::string_view name);
std::string GetDataModuleMessageString(const ui::TDataModule* module, const TMessageString* messageString);

// The matching text in the standard message box; the result is the button
// that closed it.
ui::TModalResult ShowUnitMessage(std::string_view unitName, std::string_view key, ui::TMsgDlgType type,
                                 ui::TMsgDlgButtons buttons, int helpContext = 0);
ui::TModalResult ShowFormMessage(const ui::TComponent* form, const TMessageString* messageString,
                                 ui::TMsgDlgType type, ui::TMsgDlgButtons buttons, int helpContext = 0);
ui::TModalResult ShowFrameMessage(const ui::TFrame* frame, std::string_view name, ui::TMsgDlgType type,
                                  ui::TMsgDlgButtons buttons, int helpContext = 0);
ui::TModalResult ShowDataModuleMessage(const ui::TDataModule* module, std::string_view name, ui::TMsgDlgType type,
                                       ui::TMsgDlgButtons buttons, int helpContext = 0);

// Search types: kind 0 browse, 1 keyword, 2 control number, 3 heading.
struct SearchTypeData {
    const char* Name;
    int Attribute;
};
// -1 when the index or the kind is out of range.
int GetSearchTypeAttribute(int index, int kind);
// Empty out of range.
std::string GetSearchTypeName(int index, int kind);
// 15, 10, 21, 5; 0 for another kind.
int GetSearchTypeHigh(int kind);
int SearchTableAttribute(int index, const std::vector<SearchTypeData>& table);
std::string SearchTableName(int index, const std::vector<SearchTypeData>& table);
const std::vector<SearchTypeData>& GetSearchTypeTable(int kind);
// The keyword entry of exactly that name (case-sensitive); -1 when none.
int FindKeywordSearchAttribute(std::string_view name);
// "101" and "" give 12101, "102" 12102, "104" 12104, "105" 12105, "106"
// 12106, "128" 12128; anything else -1.
int GetLinkSearchAttribute(std::string_view linkType);

// The first open window (TForm::IsOpen: shown, not closing) whose class is
// exactly className (a subclass does not count); nullptr when none. A window
// closed, kept hidden or released is never handed out.
ui::TForm* FindFormByClass(std::string_view className);
void FindFormsByClass(std::string_view className, std::vector<ui::TForm*>& list);
// The window still exists (not yet freed), shown or not: for an owner that
// holds a pointer to a window of its own.
bool IsFormOpen(const ui::TForm* form);

// At start: when the language table could not be opened, the error box "The
// language table is corrupt or missing.  Translations will be unavailable."
// (OK); the program goes on untranslated. False when it was missing.
bool CheckLanguageTable();

// Opens an address (http, https, mailto) or an existing document; anything
// else, or a failure, shows the OPAC module's "CannotPerformOpMessage". Never
// raises.
void ShellOpen(const std::string& target);
// The error box ShellOpen shows when it cannot open a target.
void ShowCannotPerformOperation();
void PlayAsteriskSound();
void DefaultBeep();

}  // namespace halvex
