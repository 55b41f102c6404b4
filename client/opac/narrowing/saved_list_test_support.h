/*
 * Records the calls the window makes as text, in order, so that a test can compare them with
 * expected lines such as "withdrawal L discard w1x1".
 */
#pragma once
// The saved-list window's actions as tests see them: each print and
// withdrawal run as one line.

#include <string>
#include <vector>

#include "client/opac/narrowing/saved_list_search_form.h"

namespace halvex::opac_test {

class TRecordingSavedListActions : public ISavedListActions {
public:
    void PrintItemLabels(const std::string& templateFile, const TItems& items) override
    {
        Calls.push_back("item labels " + templateFile + Listed(items));
    }
    void PrintPatronLabels(const std::string& templateFile, const TItems& items) override
    {
        Calls.push_back("patron labels " + templateFile + Listed(items));
    }
    bool IsBatchItemEditorOpen() override { return BatchItemEditorOpen; }
    void StartWithdrawal(const TItems& items, const std::string& name, const std::string& type) override
    {
        Calls.push_back("withdrawal " + name + " " + type + Listed(items));
    }

    // Set to false, it makes the window skip the withdrawal run, so no line is recorded.
    bool BatchItemEditorOpen = true;
    std::vector<std::string> Calls;

private:
    // Puts a space before each item, so the result joins straight onto the template or type, and
    // an empty list adds nothing.
    static std::string Listed(const TItems& items)
    {
        std::string text;
        for (const auto& [value, count] : items) text += " " + value + "x" + std::to_string(count);
        return text;
    }
};

}  // namespace halvex::opac_test
