#pragma once
// A title editor for tests: installed as the open one while it lives, it
// records the mode and the searches the heading windows send it.

#include <string>
#include <vector>

#include "client/opac/headings/heading_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"

namespace halvex::opac_test {

class TRecordingTitleEditor : public ITitleHeadingEditor {
public:
    TRecordingTitleEditor()
    {
        TKamsyHeadingManager::SetTitleEditorFinder([this]() -> ITitleHeadingEditor* { return this; });
    }
    ~TRecordingTitleEditor() override { TKamsyHeadingManager::SetTitleEditorFinder(nullptr); }
    TRecordingTitleEditor(const TRecordingTitleEditor&) = delete;
    TRecordingTitleEditor& operator=(const TRecordingTitleEditor&) = delete;

    void SetReplaceMode(bool replace) override { Calls.push_back(replace ? "mode replace" : "mode add"); }
    void TakeHeadingSearch(TConnection*, TAPISearchPtr search) override
    {
        const TXarSearchRequest& request = search->GetSearchRequest();
        Calls.push_back("search " + request.GetString(2) + " " + request.GetString(5));
    }

    std::vector<std::string> Calls;
};

}  // namespace halvex::opac_test
