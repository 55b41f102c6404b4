#pragma once
// String lists with attached objects: the items of list and combo boxes, the
// lines of a memo, the items of a radio group. A whole-text form joins lines
// with CR LF, as the language table stores multi-line texts.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/types.h"
#include "utilities/exceptions.h"

namespace halvex::ui {

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int GetCount() const = 0;
    // Index checks: EListError "List index out of bounds (i)".
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& text) = 0;
    // Objects are not owned.
    virtual TObject* GetObject(int index) const = 0;
    virtual void PutObject(int index, TObject* object) = 0;
    virtual void Insert(int index, const std::string& text, TObject* object = nullptr) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    int Add(const std::string& text) { return AddObject(text, nullptr); }
    int AddObject(const std::string& text, TObject* object);
    int IndexOf(std::string_view text) const;   // without regard to case
    int IndexOfObject(const TObject* object) const;
    void Exchange(int a, int b);                  // strings and objects
    void Move(int from, int to);
    void Assign(const TStrings& other);
    void AddStrings(const TStrings& other);
    // Lines joined by CR LF (a CR LF after every line, as the system writes).
    std::string GetText() const;
    // Split at CR LF, LF or CR; replaces every item.
    void SetText(std::string_view text);
    std::string GetCommaText() const;
    std::string operator[](int index) const { return Get(index); }
    std::vector<std::string> ToVector() const;

protected:
    void CheckIndex(int index, int count) const;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    int GetCount() const override { return int(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& text) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const std::string& text, TObject* object = nullptr) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }

private:
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };
    std::vector<Item> items_;
};

}  // namespace halvex::ui
