/*
 * Walks the components of a window or data module and replaces their texts with rows of the
 * language table, found by section, component name and property. Translate handles the window's
 * own caption, then hands each owned component to TranslateComponent, which picks the property by
 * type and descends into frames, menus and action lists. The present text is passed along as the
 * default, so a component without a row keeps what it shows. Data modules take a separate path
 * that looks up with an empty default. A language switch sets the table's language first, as each
 * lookup reads it.
 */
#include "utilities/language/form_translator.h"

#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/language_registry.h"

namespace halvex {

using namespace ui;

// Neither the form nor the table is owned; the form must stay alive until Translate returns.
TFormTranslator::TFormTranslator(TForm* form) : form_(form), table_(LanguageTable()) {}

std::string TFormTranslator::Get(const std::string& section, const std::string& component,
                                 const std::string& property, const std::string& defaultText) {
    return table_.GetTranslation(section, component, property, defaultText);
}

// One rule for every language-table section of a window.
std::string TFormTranslator::GetBaseFormName(const std::string& name) { return GetComponentBaseName(name); }

// Items beyond the translated lines keep their text, and lines beyond the items are dropped: "A",
// "B" over the items 1, 2, 3 gives A, B, 3. An empty line followed by CR LF does overwrite its
// item.
void TFormTranslator::SetItemLines(const std::string& text, TStrings& strings) {
    int item = 0;
    size_t at = 0;
    while (item < strings.GetCount()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            // A last line without a line end counts when it has text.
            if (at < text.size()) strings.Put(item, text.substr(at));
            return;
        }
        strings.Put(item++, text.substr(at, end - at));
        // Steps over both CR and LF; after a final line end this equals the text size, which ends
        // the walk above without touching another item.
        at = end + 2;
    }
}

void TFormTranslator::Translate() {
    std::string section = GetBaseFormName(form_->GetName());
    // Set before the lookups, since GetTranslation drops a range that names another section.
    table_.SetFormRange(section);
    form_->SetCaption(Get(section, "FormCaption", "Caption", form_->GetCaption()));
    for (int i = 0; i < form_->GetComponentCount(); ++i) TranslateComponent(section, form_->GetComponent(i));
}

void TFormTranslator::TranslateComponent(const std::string& section, TComponent* c) {
    const std::string& name = c->GetName();
    auto* control = dynamic_cast<TControl*>(c);
    // A control with an action takes its caption and hint from that action. Writing its own row
    // here would put a second, competing text on it.
    bool noAction = !control || !control->GetAction();
    // Done for each control without an action, even of a kind that has no branch below.
    if (control && noAction) control->SetHint(Get(section, name, "Hint", control->GetHint()));
    auto caption = [&](TControl* target) {
        if (noAction) target->SetCaption(Get(section, name, "Caption", target->GetCaption()));
    };
    // Each column or section has its own row, keyed by its index as text: the second column of
    // ItemsList is component "ItemsList.Columns", property "1".
    auto columns = [&](const std::string& suffix, int count, auto&& text) {
        for (int i = 0; i < count; ++i) {
            // A reference into the control's own column, so the assignment changes it in place;
            // the caller must then call the control's update method.
            std::string& value = text(i);
            value = Get(section, name + suffix, std::to_string(i), value);
        }
    };

    if (dynamic_cast<TLabel*>(c) || dynamic_cast<TGroupBox*>(c) || dynamic_cast<TButton*>(c) ||
        dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) {
        caption(control);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
        caption(group);
        // The whole text is replaced: the translation may change the number
        // of items.
        TStrings& items = group->GetItems();
        // Read before SetText replaces the items.
        int index = group->GetItemIndex();
        std::string text = Get(section, name, "Items.Strings", items.GetText());
        if (text != items.GetText()) {
            items.SetText(text);
            // The old index is set again only if it still exists: index 1 survives a change from
            // three items to two, index 2 is not set.
            if (index < items.GetCount()) group->SetItemIndex(index);
        }
    } else if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
        caption(sheet);
    } else if (auto* list = dynamic_cast<TListBox*>(c)) {
        SetItemLines(Get(section, name, "Items.Strings", list->GetItems().GetText()), list->GetItems());
    } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
        // Saved before the items are rewritten and put back after. The number of items does not
        // change here, so the index needs no range check.
        int index = combo->GetItemIndex();
        SetItemLines(Get(section, name, "Items.Strings", combo->GetItems().GetText()), combo->GetItems());
        combo->SetItemIndex(index);
    } else if (auto* memo = dynamic_cast<TMemo*>(c)) {
        memo->GetLines().SetText(Get(section, name, "Lines.Strings", memo->GetLines().GetText()));
    } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        // noAction looks at controls, so the menu item is asked for its own action here.
        if (!item->GetAction()) {
            item->SetCaption(Get(section, name, "Caption", item->GetCaption()));
            item->SetHint(Get(section, name, "Hint", item->GetHint()));
        }
    } else if (auto* action = dynamic_cast<TAction*>(c)) {
        // Controls linked to this action were skipped above; their new text comes from here.
        action->SetCaption(Get(section, name, "Caption", action->GetCaption()));
        action->SetHint(Get(section, name, "Hint", action->GetHint()));
    } else if (auto* header = dynamic_cast<THeaderControl*>(c)) {
        columns(".Sections", header->GetSectionCount(), [&](int i) -> std::string& { return header->GetSection(i).Text; });
        header->UpdateSections();
    } else if (auto* view = dynamic_cast<TListView*>(c)) {
        columns(".Columns", view->GetColumnCount(), [&](int i) -> std::string& { return view->GetColumn(i).Caption; });
        view->UpdateColumns();
    } else if (auto* frame = dynamic_cast<TFrame*>(c)) {
        TranslateFrame(section, frame);
    } else if (auto* tree = dynamic_cast<TStringTree*>(c)) {
        columns(".Columns", tree->GetColumnCount(), [&](int i) -> std::string& { return tree->GetColumn(i).Text; });
        tree->UpdateColumns();
    } else if (dynamic_cast<TMenu*>(c) || dynamic_cast<TActionList*>(c)) {
        // The layer's menus and action lists own their items and actions
        // (the window owns the list).
        for (int i = 0; i < c->GetComponentCount(); ++i) TranslateComponent(section, c->GetComponent(i));
    }
}

void TFormTranslator::TranslateFrame(const std::string& section, TFrame* frame) {
    // The section is the class name without its first letter: TSearchFiltersFrame reads
    // "SearchFiltersFrame". The same frame class therefore shares one set of rows on all windows.
    std::string frameSection = frame->ClassName().substr(1);
    table_.SetFormRange(frameSection);
    for (int i = 0; i < frame->GetComponentCount(); ++i) TranslateComponent(frameSection, frame->GetComponent(i));
    // Puts the window's range back for the components that follow the frame.
    table_.SetFormRange(section);
}

namespace {

void TranslateModuleComponents(TLanguageTable& table, const std::string& section, TComponent* owner) {
    for (int i = 0; i < owner->GetComponentCount(); ++i) {
        TComponent* c = owner->GetComponent(i);
        const std::string& name = c->GetName();
        // The empty default marks a missing row, so the checks below can leave the present text
        // alone.
        auto get = [&](const char* property) { return table.GetTranslation(section, name, property, {}); };
        if (auto* action = dynamic_cast<TAction*>(c)) {
            std::string caption = get("Caption"), hint = get("Hint");
            // Caption and hint fill in for each other: a row with just the hint "Anglais" sets
            // both to "Anglais". With neither, both stay empty and the action is unchanged.
            if (caption.empty()) caption = hint;
            if (hint.empty()) hint = caption;
            if (!caption.empty()) action->SetCaption(caption);
            if (!hint.empty()) action->SetHint(hint);
        } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            std::string caption = get("Caption");
            if (!caption.empty()) item->SetCaption(caption);
        } else if (dynamic_cast<TMenu*>(c) || dynamic_cast<TActionList*>(c)) {
            TranslateModuleComponents(table, section, c);
        }
    }
}

}  // namespace

void TranslateDataModules() {
    TLanguageTable& table = LanguageTable();
    // The module's full name is the section; unlike a window's name it is not cut to a base name.
    for (TDataModule* module : Application().DataModules()) TranslateModuleComponents(table, module->GetName(), module);
}

void ApplyLanguage(const std::string& languageName) {
    // Must come before the posts and the module pass, which translate into whatever language is
    // set when they look up.
    LanguageTable().LanguageName = languageName;
    // Windows translate themselves when the message arrives; forms that do
    // not handle it ignore it.
    for (TForm* form : Application().Forms())
        if (!form->IsReleased()) form->PostMessage(WM_HALVEX_TRANSLATE, 0, 0);
    // Runs before this function returns, whereas the posted messages wait for the event loop.
    TranslateDataModules();
}

void SwitchLanguage(const std::string& languageName) {
    TLanguageRegistryInterface().SetLanguageName(languageName);
    ApplyLanguage(languageName);
}

}  // namespace halvex
