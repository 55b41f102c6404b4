/*
 * Finds translated message texts, shows them in message boxes, and answers questions about search
 * types and open windows. The text getters derive a section from their owner (form name, frame
 * class or data module name) and hand it with a key to TranslatedOr, which falls back to a native
 * text when no translation is found. The message functions pass that text to MessageDlg and return
 * the button result. The search functions read constant tables picked by kind, where an entry's
 * position is its index. ShellOpen ends in ShowCannotPerformOperation when a target cannot be
 * opened.
 */
#include "utilities/language/utility_routines.h"

#include <algorithm>

#include "platform/ui/forms.h"
#include "utilities/language/language_table.h"
#include "utilities/language/message_string.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

// An empty translation counts as none, so a blank entry in the table yields the fallback and not
// an empty message.
std::string TranslatedOr(const std::string& section, const std::string& key, const std::string& fallback) {
    std::string text = TranslateMessage(section, key);
    return text.empty() ? fallback : text;
}

// The dynamic_cast also rejects a component of that name that is not a message string, and the
// name itself is then returned. A message string with an empty caption does give an empty text.
std::string CaptionOrName(const TComponent* owner, std::string_view name) {
    if (owner)
        if (auto* message = dynamic_cast<const TMessageString*>(owner->FindComponent(name))) return message->GetCaption();
    return std::string(name);
}

// Numbered instances share one section: "PatronEditor_2" is looked up under "PatronEditor".
std::string FormSection(const TComponent* form) { return GetComponentBaseName(form->GetName()); }

// Cuts the first character whatever it is: "TBibFrame" gives "BibFrame". The class name must not
// be empty, since substr(1) would throw.
std::string FrameSection(const TFrame* frame) { return frame->ClassName().substr(1); }

}  // namespace

std::string GetFormMessage(const TComponent* form, const TMessageString* messageString) {
    if (!form || !messageString) return {};
    return TranslatedOr(FormSection(form), messageString->GetName(), messageString->GetCaption());
}

// The key needs no component behind it: a row in the table is enough, and with neither row nor
// component the caller gets the key back.
std::string GetComponentMessage(const TComponent* owner, std::string_view name) {
    if (!owner) return std::string(name);
    return TranslatedOr(FormSection(owner), std::string(name), CaptionOrName(owner, name));
}

std::string GetFrameMessage(const TFrame* frame, std::string_view name) {
    if (!frame) return std::string(name);
    return TranslatedOr(FrameSection(frame), std::string(name), CaptionOrName(frame, name));
}

std::string GetFrameMessageString(const TFrame* frame, const TMessageString* messageString) {
    if (!frame || !messageString) return {};
    return TranslatedOr(FrameSection(frame), messageString->GetName(), messageString->GetCaption());
}

// Unlike a form's name, the module's name is used whole, so a numbered suffix would become part of
// the section.
std::string GetDataModuleMessage(const TDataModule* module, std::string_view name) {
    if (!module) return std::string(name);
    return TranslatedOr(module->GetName(), std::string(name), CaptionOrName(module, name));
}

std::string GetDataModuleMessageString(const TDataModule* module, const TMessageString* messageString) {
    if (!module || !messageString) return {};
    return TranslatedOr(module->GetName(), messageString->GetName(), messageString->GetCaption());
}

TModalResult ShowUnitMessage(std::string_view unitName, std::string_view key, TMsgDlgType type,
                             TMsgDlgButtons buttons, int helpContext) {
    return MessageDlg(halvex::GetUnitMessage(unitName, key), type, buttons, helpContext);
}

TModalResult ShowFormMessage(const TComponent* form, const TMessageString* messageString, TMsgDlgType type,
                             TMsgDlgButtons buttons, int helpContext) {
    return MessageDlg(GetFormMessage(form, messageString), type, buttons, helpContext);
}

TModalResult ShowFrameMessage(const TFrame* frame, std::string_view name, TMsgDlgType type, TMsgDlgButtons buttons,
                              int helpContext) {
    return MessageDlg(GetFrameMessage(frame, name), type, buttons, helpContext);
}

TModalResult ShowDataModuleMessage(const TDataModule* module, std::string_view name, TMsgDlgType type,
                                   TMsgDlgButtons buttons, int helpContext) {
    return MessageDlg(GetDataModuleMessage(module, name), type, buttons, helpContext);
}

namespace {

// Callers address entries by position, so inserting or reordering entries changes what a stored
// index means. New entries belong at the end, and the highest indexes given in the header must
// then follow.
const std::vector<SearchTypeData> BrowseTypes{
    {"Author", 1003},         {"Title", 4},          {"Subject", 21},           {"Call Number", 20},
    {"ISSN", 8},              {"Patron", 2004},      {"Vendor", 2005},          {"Course Id", 2013},
    {"Instructor", 2015},     {"Journal Title", 2019}, {"User Defined", 2009},  {"ISSN-L", 12130},
    {"Multi-volume Title", 12161}, {"Series Title", 12162}, {"Publisher", 12163}, {"Printer", 12164},
};
const std::vector<SearchTypeData> KeywordTypes{
    {"a", 1003}, {"t", 4}, {"s", 21}, {"g", 1016}, {"n", 1002}, {"pa", 1},
    {"ca", 2},   {"tse", 5}, {"p", 1018}, {"pp", 59}, {"nt", 63},
};
const std::vector<SearchTypeData> ControlTypes{
    {"Auth ID", 12102},
    {"Bib ID", 12101},
    {"Holdings ID", 12104},
    {"ISBN", 7},
    {"ISSN", 8},
    {"Item Barcode", 12127},
    {"LCCN", 9},
    {"OCLC Number", 12},
    {"Patron Number", 12126},
    {"Vendor", 12106},
    {"ISSN Serials", 12129},
    {"Local Number", 12},
    {"ASN", 5107},
    {"ISSN-L", 12130},
    {"EPN Number", 12131},
    {"Alternate Patron Barcode", 12138},
    {"Birth Certificate Number", 12139},
    {"Passport Number", 12140},
    {"Accession Number", 12135},
    {"ISBN Publisher Prefix", 12159},
    {"Authority ISBN Publisher Prefix", 12158},
    {"Zun Number", 12160},
};
const std::vector<SearchTypeData> HeadingTypes{
    {"Author", 1003}, {"Title", 4}, {"Subject", 21}, {"User Defined", 2009}, {"Publisher", 12163}, {"Printer", 12164},
};
const std::vector<SearchTypeData> NoTypes;

}  // namespace

// Returns a reference to a table that lives as long as the program. The tables are filled during
// static initialisation, so do not call this from another static initialiser. An unknown kind gets
// the empty table, which makes the index checks below fail without a special case.
const std::vector<SearchTypeData>& GetSearchTypeTable(int kind) {
    switch (kind) {
        case 0: return BrowseTypes;
        case 1: return KeywordTypes;
        case 2: return ControlTypes;
        case 3: return HeadingTypes;
        default: return NoTypes;
    }
}

int SearchTableAttribute(int index, const std::vector<SearchTypeData>& table) {
    // The sign is tested before the cast to the unsigned size_t. With the 16 browse entries, 15 is
    // the last valid index and 16 gives -1.
    if (index < 0 || size_t(index) >= table.size()) return -1;
    return table[size_t(index)].Attribute;
}

std::string SearchTableName(int index, const std::vector<SearchTypeData>& table) {
    if (index < 0 || size_t(index) >= table.size()) return {};
    return table[size_t(index)].Name;
}

int GetSearchTypeAttribute(int index, int kind) { return SearchTableAttribute(index, GetSearchTypeTable(kind)); }

std::string GetSearchTypeName(int index, int kind) { return SearchTableName(index, GetSearchTypeTable(kind)); }

// An unknown kind gives 0, the same as a table with one entry. A loop from 0 to this value
// therefore still runs once, and GetSearchTypeAttribute answers -1 for that index.
int GetSearchTypeHigh(int kind) {
    const auto& table = GetSearchTypeTable(kind);
    return table.empty() ? 0 : int(table.size()) - 1;
}

int FindKeywordSearchAttribute(std::string_view name) {
    for (const SearchTypeData& entry : KeywordTypes)
        if (name == entry.Name) return entry.Attribute;
    return -1;
}

int GetLinkSearchAttribute(std::string_view linkType) {
    if (linkType.empty() || linkType == "101") return 12101;
    // The accepted codes are listed one by one, so stoi only sees digits and cannot throw. "104"
    // gives 12000 + 104 = 12104, while "103" is not listed and gives -1.
    for (std::string_view code : {"102", "104", "105", "106", "128"})
        if (linkType == code) return 12000 + std::stoi(std::string(code));
    return -1;
}

TForm* FindFormByClass(std::string_view className) {
    for (TForm* form : Application().OpenForms())
        if (form->ClassName() == className) return form;
    return nullptr;
}

void FindFormsByClass(std::string_view className, std::vector<TForm*>& list) {
    // Earlier contents are dropped first, so the list stays empty when nothing matches.
    list.clear();
    for (TForm* form : Application().OpenForms())
        if (form->ClassName() == className) list.push_back(form);
}

// Compares addresses only and never reads through form, so a pointer to a window already freed can
// be passed. It searches Forms(), not OpenForms(), so hidden windows count too.
bool IsFormOpen(const TForm* form) {
    const auto& forms = Application().Forms();
    return form && std::find(forms.begin(), forms.end(), form) != forms.end();
}

// Nothing is remembered between calls: each call without a table shows the box again.
bool CheckLanguageTable() {
    if (LanguageTable().HasTable()) return true;
    MessageDlg(LanguageTableMissingText, TMsgDlgType::mtError, mbOK);
    return false;
}

void ShellOpen(const std::string& target) {
    // An empty target is ignored without an error box.
    if (target.empty()) return;
    bool opened = false;
    try {
        // The ui:: qualifier is needed because this function has the same name as the platform's.
        // A false result and an exception both lead to the one error box, which is shown outside
        // the try block.
        opened = ui::ShellOpen(target);
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened) ShowCannotPerformOperation();
}

void ShowCannotPerformOperation() {
    const TDataModule* opac = nullptr;
    // The loop does not stop at a match, so the last module of that name is used.
    for (TDataModule* module : Application().DataModules())
        if (module->GetName() == "OPACModule") opac = module;
    // Without the module the same section is still looked up by its literal name, so the
    // translation does not depend on the module having been created. Only the fallback differs:
    // there is no caption to use, so the key is shown.
    std::string text = opac ? GetDataModuleMessage(opac, "CannotPerformOpMessage")
                            : TranslatedOr("OPACModule", "CannotPerformOpMessage", "CannotPerformOpMessage");
    MessageDlg(text, TMsgDlgType::mtError, mbOK, 0);
}

// Makes the same sound as DefaultBeep.
void PlayAsteriskSound() { ui::Beep(); }

void DefaultBeep() { ui::Beep(); }

}  // namespace halvex
