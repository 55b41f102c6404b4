#include "offline/field_guard.h"

#include "offline/transaction_texts.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {

void KeepRefusedCharactersOut(ui::TEdit& edit) {
    edit.OnKeyPress = [](ui::TObject*, char32_t& key) {
        // Control keys (Backspace, Ctrl+V) arrive here too and stay; only
        // the field separator is a key of its own.
        if (key == U';') {
            key = 0;
            ui::Beep();
        }
    };
    edit.OnPaste = [&edit](ui::TObject*, const std::string& text) {
        const std::string kept = WithoutRefused(text);
        if (kept != text) ui::Beep();
        edit.SetSelText(kept);
    };
}

}  // namespace halvex::tarvik
