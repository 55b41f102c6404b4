#pragma once
// The preferred-language list of the patron editors, from general parameter
// 177 (per row 0 name, 1 code, 2 shown, 3 default) behind a fixed first
// entry for English with an empty code and an empty caption. Each item of
// the list carries a TLanguageCode; the loader owns them for its lifetime.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IParameterSource;
namespace ui {
class TComboBox;
class TStrings;
}  // namespace ui

class TLanguageCode : public TObject {
public:
    TLanguageCode(std::string code, std::string name) : Code(std::move(code)), Name(std::move(name)) {}
    std::string Code;
    std::string Name;
};

struct TPatronEditorLanguage {
    std::string Name;
    std::string Code;
    bool Shown = false;
    bool IsDefault = false;
};

class IPatronEditorLanguageLoader : public virtual IInterface {
public:
    // Replaces the items with the shown languages.
    virtual void FillList(ui::TStrings& items) = 0;
    // The item index of the first default language (counting shown ones).
    virtual int GetDefaultIndex() const = 0;
    // Selects the entry of a stored code, inserting one at index 1 when the
    // code is not listed or not shown; answers the selected index.
    virtual int SelectLanguage(const std::string& code, ui::TStrings& items) = 0;
    virtual void SelectLanguage(const std::string& code, ui::TComboBox& comboBox) = 0;
};
using IPatronEditorLanguageLoaderPtr = std::shared_ptr<IPatronEditorLanguageLoader>;

class TPatronEditorLanguageLoader : public IPatronEditorLanguageLoader {
public:
    // Reads 177 of the connection once; without one only English is listed.
    explicit TPatronEditorLanguageLoader(IParameterSource* connection);
    static IPatronEditorLanguageLoaderPtr Create(IParameterSource* connection);

    void FillList(ui::TStrings& items) override;
    int GetDefaultIndex() const override;
    int SelectLanguage(const std::string& code, ui::TStrings& items) override;
    void SelectLanguage(const std::string& code, ui::TComboBox& comboBox) override;

    const std::vector<TPatronEditorLanguage>& GetLanguages() const { return languages_; }
    // The caption of a language: empty for an empty code, else the
    // translated name + " (" + code + ")".
    static std::string CaptionOf(const TPatronEditorLanguage& language);

private:
    TLanguageCode* NewCode(const std::string& code, const std::string& name);

    std::vector<TPatronEditorLanguage> languages_;
    std::deque<std::unique_ptr<TLanguageCode>> codes_;
};

}  // namespace halvex
