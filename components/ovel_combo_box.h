#pragma once
// The search combo box of the client's windows: typing completes the text to
// the first entry that starts with what was typed, so only entries of the
// list can be entered. It can search a list of sort keys instead of the
// entry texts (vendor lists search their vendors' sort forms), the typed
// text then put into sort form through the sort map.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/std_ctrls.h"

namespace halvex {

class TCharMapper;

// Where the sort map lies in the data folder.
inline constexpr const char* kSortMapFile = "Catalog\\Mappings\\sort2-intl.map";

class TOvelComboBox : public ui::TComboBox {
public:
    explicit TOvelComboBox(ui::TComponent* owner);
    ~TOvelComboBox() override;

    // The first entry (or sort key) that starts with text, letters compared
    // by their simple upper case; -1 when none.
    virtual int FindMatch(const std::string& text);
    // The search text for a typed key; selStart is where the edit part's
    // selection began when the key came (in characters).
    virtual void BuildSearchText(char32_t key, int selStart, std::string& text);

    // Key i belongs to entry i. Loads the sort map; when it cannot be loaded
    // the mapper reports it and typed text is searched as it is.
    void SetSortKeys(const std::vector<std::string>& keys);
    void SetSortKeys(const ui::TStrings& keys);
    bool HasSortKeys() const { return hasKeys_; }
    bool HasSortMap() const { return sortMap_ != nullptr; }
    const std::string& GetMappedSearchText() const { return mappedSearchText_; }

    bool GetAutoSizeDropDown() const { return autoSizeDropDown_; }
    void SetAutoSizeDropDown(bool value) { autoSizeDropDown_ = value; }

    void KeyPress(char32_t& key) override;
    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void MouseMove(ui::TShiftState shift, int x, int y) override;
    void DropDown() override;
    // Typing searches from the whole text, which the focus selects.
    bool SelectsTextOnFocus() const override { return true; }

private:
    // Whether a key goes on with the run typed so far: the entry it found
    // is still the one shown (and, with an edit part, its completion still
    // selected after the typed characters).
    bool ContinuesTypedRun(int selStart);

    // The searched elements folded to upper case, made again when the
    // entries or the keys change.
    const std::vector<std::string>& SearchList();

    std::vector<std::string> sortKeys_;
    bool hasKeys_ = false;
    std::unique_ptr<TCharMapper> sortMap_;
    std::string mappedSearchText_;
    int dropDownIndex_ = -1;
    bool droppedDownOnce_ = false;
    bool autoSizeDropDown_ = false;
    // The typed search text (upper case) and the entry it found.
    std::string typedRun_;
    int typedRunIndex_ = -1;

    std::vector<std::string> folded_;
    bool ordered_ = true;
    unsigned foldedVersion_ = ~0u;
    unsigned keysVersion_ = 0;
    unsigned foldedKeysVersion_ = ~0u;
};

// Sorts any combo box's entries with their objects, letters compared by
// their simple upper case and everything else by bytes; not stable.
void SortComboItems(ui::TComboBox& box);

}  // namespace halvex
