#include "platform/ui/strings.h"

#include <cctype>

namespace halvex::ui {

void TStrings::CheckIndex(int index, int count) const {
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TStrings::AddObject(const std::string& text, TObject* object) {
    int index = GetCount();
    Insert(index, text, object);
    return index;
}

int TStrings::IndexOf(std::string_view text) const {
    for (int i = 0, n = GetCount(); i < n; ++i) {
        std::string item = Get(i);
        if (item.size() != text.size()) continue;
        bool same = true;
        for (size_t k = 0; k < item.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(item[k])) ==
                   std::tolower(static_cast<unsigned char>(text[k]));
        if (same) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

void TStrings::Exchange(int a, int b) {
    int n = GetCount();
    CheckIndex(a, n);
    CheckIndex(b, n);
    if (a == b) return;
    std::string ta = Get(a), tb = Get(b);
    TObject* oa = GetObject(a);
    TObject* ob = GetObject(b);
    Put(a, tb);
    PutObject(a, ob);
    Put(b, ta);
    PutObject(b, oa);
}

void TStrings::Move(int from, int to) {
    if (from == to) return;
    int n = GetCount();
    CheckIndex(from, n);
    CheckIndex(to, n);
    std::string text = Get(from);
    TObject* object = GetObject(from);
    Delete(from);
    Insert(to, text, object);
}

void TStrings::Assign(const TStrings& other) {
    if (&other == this) return;
    BeginUpdate();
    Clear();
    AddStrings(other);
    EndUpdate();
}

void TStrings::AddStrings(const TStrings& other) {
    for (int i = 0, n = other.GetCount(); i < n; ++i) AddObject(other.Get(i), other.GetObject(i));
}

std::string TStrings::GetText() const {
    std::string text;
    for (int i = 0, n = GetCount(); i < n; ++i) text += Get(i) + "\r\n";
    return text;
}

void TStrings::SetText(std::string_view text) {
    BeginUpdate();
    Clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(pos)));
            break;
        }
        Add(std::string(text.substr(pos, end - pos)));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    EndUpdate();
}

std::string TStrings::GetCommaText() const {
    std::string text;
    for (int i = 0, n = GetCount(); i < n; ++i) {
        if (i) text += ',';
        std::string item = Get(i);
        bool quote = item.empty() || item.find_first_of(" ,\"") != std::string::npos;
        if (!quote) {
            text += item;
            continue;
        }
        text += '"';
        for (char c : item) {
            if (c == '"') text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> v;
    for (int i = 0, n = GetCount(); i < n; ++i) v.push_back(Get(i));
    return v;
}

std::string TStringList::Get(int index) const {
    CheckIndex(index, GetCount());
    return items_[size_t(index)].text;
}

void TStringList::Put(int index, const std::string& text) {
    CheckIndex(index, GetCount());
    items_[size_t(index)].text = text;
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index, GetCount());
    return items_[size_t(index)].object;
}

void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index, GetCount());
    items_[size_t(index)].object = object;
}

void TStringList::Insert(int index, const std::string& text, TObject* object) {
    if (index < 0 || index > GetCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, Item{text, object});
}

void TStringList::Delete(int index) {
    CheckIndex(index, GetCount());
    items_.erase(items_.begin() + index);
}

}  // namespace halvex::ui
