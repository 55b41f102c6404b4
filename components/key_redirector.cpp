#include "components/key_redirector.h"

#include "platform/ui/forms.h"
#include "utilities/utf8.h"

namespace halvex {

std::shared_ptr<IKeyRedirector> TKeyRedirector::Create()
{
    return std::make_shared<TKeyRedirector>();
}

void TKeyRedirector::AddEdit(ui::TEdit* edit, ui::TKeyPressEvent handler)
{
    if (!edit) return;
    validators_.push_back(std::make_unique<TKeyPressValidator>(edit, std::move(handler)));
    std::weak_ptr<TKeyRedirector> self = weak_from_this();
    edit->OnKeyPress = [self](TObject* sender, char32_t& key) {
        if (auto redirector = self.lock()) redirector->KeyPress(sender, key);
    };
    edit->OnPaste = [self, edit](TObject*, const std::string& text) {
        if (auto redirector = self.lock())
            redirector->PasteText(edit, text);
        else
            edit->SetSelText(text);
    };
}

void TKeyRedirector::KeyPress(TObject* sender, char32_t& key)
{
    auto* edit = dynamic_cast<ui::TEdit*>(sender);
    if (!edit) return;
    if (key == 22)
        PasteFiltered(edit, key);
    else
        Validate(edit, key);
}

void TKeyRedirector::Validate(ui::TEdit* edit, char32_t& key)
{
    for (const auto& validator : validators_) {
        if (validator->Edit != edit) continue;
        if (validator->Handler) validator->Handler(edit, key);
        return;
    }
}

void TKeyRedirector::PasteFiltered(ui::TEdit* edit, char32_t& key)
{
    const std::string text = ui::GetClipboardText();
    if (text.empty()) return;
    PasteText(edit, text);
    key = 0;
}

void TKeyRedirector::PasteText(ui::TEdit* edit, const std::string& text)
{
    std::string result;
    for (char32_t c : UTF8ToUTF32(text)) {
        Validate(edit, c);
        if (c != 0) AppendUTF8(result, c);
    }
    edit->SetSelText(result);
}

}  // namespace halvex
