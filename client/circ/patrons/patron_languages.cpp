/*
 * Turns the language table of the parameters into items of a list, and a stored language code into
 * the index of its item. The constructor reads the table once, FillList rebuilds the items from
 * it, and the index methods count shown languages, so their results fit only items that FillList
 * has filled. Selecting a hidden or unknown code inserts an item at 1 and moves the later ones,
 * which makes earlier indexes stale. Items point at code objects held by the loader, so it must
 * outlive them.
 */
#include "client/circ/patrons/patron_languages.h"

#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// The general data module's text of a language action: the language
// table's entry, else the action's own caption, else the name.
std::string LanguageActionText(const std::string& name)
{
    const std::string key = name + "LanguageAction";
    std::string text = TranslateMessage("GeneralDataModule", key);
    if (!text.empty()) return text;
    for (const TLanguageInfo& info : GetLanguageInfos())
        if (key == info.ActionName) return info.Caption;
    // With neither source the whole key is returned, suffix included.
    return key;
}

}  // namespace

TPatronEditorLanguageLoader::TPatronEditorLanguageLoader(IParameterSource* connection)
{
    languages_.push_back({"English", "", true, false});
    if (!connection) return;
    const auto table = connection->GetConfigurationParameter(pkGeneral, 177);
    for (int row = 0, count = parameter_reads::RowCount(table.get()); row < count; ++row) {
        // The try block is inside the loop, so a bad row costs just itself. All four cells are
        // read before the entry is added, so no half-read language gets in.
        try {
            const TParameterValue name = table->GetValue({row, 0});
            const TParameterValue code = table->GetValue({row, 1});
            if (!name.IsText() || !code.IsText()) continue;
            languages_.push_back({name.GetText(), code.GetText(), table->GetValue({row, 2}).AsBoolean(),
                                  table->GetValue({row, 3}).AsBoolean()});
        } catch (const Exception&) {
            // A row that does not read is skipped.
        }
    }
}

IPatronEditorLanguageLoaderPtr TPatronEditorLanguageLoader::Create(IParameterSource* connection)
{
    return std::make_shared<TPatronEditorLanguageLoader>(connection);
}

std::string TPatronEditorLanguageLoader::CaptionOf(const TPatronEditorLanguage& language)
{
    if (language.Code.empty()) return {};
    return LanguageActionText(language.Name) + " (" + language.Code + ")";
}

TLanguageCode* TPatronEditorLanguageLoader::NewCode(const std::string& code, const std::string& name)
{
    // Objects are added and not removed here, so pointers from an earlier fill stay valid after a
    // new one.
    codes_.push_back(std::make_unique<TLanguageCode>(code, name));
    return codes_.back().get();
}

void TPatronEditorLanguageLoader::FillList(ui::TStrings& items)
{
    items.Clear();
    for (const TPatronEditorLanguage& language : languages_)
        if (language.Shown) items.AddObject(CaptionOf(language), NewCode(language.Code, language.Name));
}

int TPatronEditorLanguageLoader::GetDefaultIndex() const
{
    // With English, a shown German and a shown default French, the count reaches 3 and the index
    // is 2.
    int shown = 0;
    for (const TPatronEditorLanguage& language : languages_) {
        if (language.Shown) ++shown;
        if (language.IsDefault) return shown - 1 < 0 ? 0 : shown - 1;
    }
    return 0;
}

int TPatronEditorLanguageLoader::SelectLanguage(const std::string& code, ui::TStrings& items)
{
    int shown = 0;
    for (const TPatronEditorLanguage& language : languages_) {
        if (language.Shown) ++shown;
        // The empty code matches the fixed English entry first and gives index 0.
        if (language.Code != code) continue;
        if (language.Shown) return shown - 1;
        items.Insert(1, CaptionOf(language), NewCode(code, language.Name));
        return 1;
    }
    items.Insert(1, code + " (" + code + ")", NewCode(code, "English"));
    return 1;
}

void TPatronEditorLanguageLoader::SelectLanguage(const std::string& code, ui::TComboBox& comboBox)
{
    // The selection may insert an item, so the index is set afterwards.
    const int index = SelectLanguage(code, comboBox.GetItems());
    comboBox.SetItemIndex(index);
}

}  // namespace halvex
