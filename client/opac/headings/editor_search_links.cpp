#include "client/opac/headings/editor_search_links.h"

#include <memory>

#include "client/cat/editor/auth_heading_finder.h"
#include "client/cat/editor/editor_services.h"
#include "client/opac/headings/bib_heading_manager.h"
#include "client/opac/search/search_form.h"
#include "client/opac/search/search_start.h"

namespace halvex {

namespace {

std::function<void(const std::string&)>& TitleWordLookUp()
{
    static std::function<void(const std::string&)> lookUp;
    return lookUp;
}

class TOPACEditorSearches : public IEditorSearches {
public:
    void OpenSearch(int command, const std::string& term) override
    {
        TOPACSearchForm* form = TOPACSearchForm::Open();
        if (!form) return;
        form->SelectSearchCommand(command);
        form->SetSearchTerm(term);
    }
    void LookUpTitleWord(const std::string& word) override
    {
        if (TitleWordLookUp()) TitleWordLookUp()(word);
    }
};

}  // namespace

void SetTitleWordLookUp(std::function<void(const std::string& word)> lookUp)
{
    TitleWordLookUp() = std::move(lookUp);
}

void InstallEditorSearchLinks()
{
    SetEditorSearches(std::make_shared<TOPACEditorSearches>());
    SetAuthorityRecordOpener([](TConnection& connection, const std::string& number, int use) {
        StartControlNumberSearch(connection, number, use, true);
    });
    InstallHeadingReplies();
}

}  // namespace halvex
