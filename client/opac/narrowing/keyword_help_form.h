#pragma once
// "Keyword Search Help": hints on the keyword query language, examples, and
// the category codes the connection's server accepts. Shown without being
// modal over the window that asked for it.

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TLabel;
class TMemo;
class TPageControl;
class TTabSheet;
}  // namespace ui

class TKeywordSearchHelpForm : public THalvexForm {
public:
    explicit TKeywordSearchHelpForm(ui::TComponent* owner);

    // A new window owned by `owner` on the connection, shown.
    static TKeywordSearchHelpForm* Open(ui::TComponent* owner, TConnection* connection);

    static const std::vector<std::string>& HintLines();
    static const std::vector<std::string>& ExampleLines();
    // "code<tab>caption" per category: parameter 11's rows, else the
    // built-in codes.
    void FillCategories();

    void ConnectionChanged() override;
    void LanguageChanged() override;

    ui::TLabel* SelectTopicLabel;
    ui::TPageControl* TopicPageControl;
    ui::TTabSheet* HintsTabSheet;
    ui::TMemo* HintsMemo;
    ui::TTabSheet* ExamplesTabSheet;
    ui::TMemo* ExamplesMemo;
    ui::TTabSheet* CategoriesTabSheet;
    ui::TMemo* CategoriesMemo;
};

}  // namespace halvex
