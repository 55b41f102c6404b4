/*
 * Builds the keyword help window, whose Hints and Examples pages are fixed text and whose
 * Categories page depends on the connection. The constructor fills the two fixed memos and leaves
 * the third empty. FillCategories writes the third one and runs again from ConnectionChanged and
 * LanguageChanged, so the list follows the server's configuration and the captions in use. Open
 * ties it together: it creates the window, hands it the connection, shows it and lets it free
 * itself on closing.
 */
#include "client/opac/narrowing/keyword_help_form.h"

#include "client/opac/search/expert_search_parser.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// Number of the general parameter that lists a server's own keyword categories; FillCategories
// asks the connection for it.
constexpr int32_t kKeywordCategories = 11;

// Makes the read-only memo that fills one topic page. The sheet's owner, here the form, also owns
// the memo, so the two are freed together. Wrapping is off because the texts are broken and
// indented by hand and the category rows are split by a tab; longer lines are reached with the
// scroll bars.
ui::TMemo* NewTopicMemo(ui::TTabSheet* sheet, const char* name)
{
    auto* memo = new ui::TMemo(sheet->GetOwner());
    memo->SetName(name);
    memo->SetReadOnly(true);
    memo->SetScrollBars(ui::TScrollStyle::ssBoth);
    memo->SetWordWrap(false);
    sheet->SetColumnLayout().Add(memo, 1);
    return memo;
}

// All lines at once: the memo keeps its empty lines only so (a line added
// one by one after an empty last line would take its place).
void SetMemoText(ui::TMemo* memo, const std::vector<std::string>& lines)
{
    // Each line gets its own line break, the last one too, so {"a", "", "b"} becomes "a\n\nb\n"
    // and the blank line between the paragraphs survives.
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    memo->SetText(text);
}

}  // namespace

const std::vector<std::string>& TKeywordSearchHelpForm::HintLines()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers and for every window opened later.
    static const std::vector<std::string> lines = {
        "HINTS FOR BUILDING KEYWORD SEARCH QUERIES",
        "",
        "--Use the following characters as Boolean operators to build your keyword search string:",
        "",
        "    & (meaning AND)",
        "    +  (meaning OR)",
        "    -  (meaning AND NOT)",
        "    &x (meaning proximity, where x is a number between 0 and 100 that represents",
        "      the number of words between search terms.)",
        "",
        "--When specifying a binary operator, use the symbol such as & or +. Do NOT use",
        "the text equivalent of the operator such as AND or NOT.",
        "",
        "--If you do not specify a binary operator, the system uses & by default.",
        "",
        "--Put a space before and after each binary operator you use.",
        "",
        "--Use the following characters as unary operators to build your keyword search string",
        "  (Note:  Only one unary operator may be specified for a particular term):",
        "    <x -- Meaning a narrower term thesaurus operator, where x is a number",
        "      between 0 and 999 that represents the number of levels down the thesaurus",
        "      tree the operator will go.  0 means all levels down and is the default value if",
        "      no number is included.",
        "    >x -- Meaning a broader term thesaurus operator, where x is a number between",
        "      0 and 999 that represents the number of levels up the thesaurus tree the",
        "      operator will go.  0 means all levels up and is the default value if no number is",
        "      included.",
        "    ^ -- Meaning first in field, where the search word or phrase following",
        "      the operator must be the first word or phrase in the indexed field of a",
        "      record.",
        "    = -- Meaning complete field, where the search word or phrase following",
        "      the operator must match the entire indexed field of a record.",
        "",
        "--When specifying a unary operator for a term, place it after the category code,",
        "followed by a colon, before the search term.  Do NOT put a space between the",
        "category code and the colon or the colon and the search term.",
        "For example:  t:=:\"Little Women\" or s:^:History.",
        "",
        "--To search for a phrase, enclose the series of words in quotation marks. For example,",
        "\"First Time I Met the Blues.\"",
        "",
        "--When specifying a search category, type the category code, followed by a",
        "colon and the search term. Do NOT put a space between the category code and",
        "the colon or the colon and the search term.",
        "",
        "--To group a set of operators and search terms, use parentheses.",
        "",
        "--If you use a keyword that contains an apostrophe, Halvex ignores the apostrophe and any ",
        "single letter before OR after the apostrophe and searches only on the main word.",
        "",
        "--The question mark is used as a wildcard character in keyword searching. If you want ",
        "to use a question mark as a normal question mark in your search term, you will need to",
        "\"escape\" it by surrounding the question mark with curly braces. For example, to search ",
        "for the title \"Who knew?\", you would type: \"Who knew{?}\"",
        "",
        "",
    };
    return lines;
}

const std::vector<std::string>& TKeywordSearchHelpForm::ExampleLines()
{
    static const std::vector<std::string> lines = {
        "EXAMPLES OF KEYWORD SEARCH QUERIES",
        "",
        "t:Metamorphosis",
        "",
        "a:\"Twain, Mark\" + t:Huckleberry",
        "",
        "t:\"As I Lay Dying\"",
        "",
        "s:\"Lincoln, Abraham\" &5 s:assassination",
        "",
        "(a:\"Austen, Jane\" + a:\"Bronte, Charlotte\") & t:letters",
        "",
        "aw:review & (s:\"Shakespeare, William\" &5 s:\"history and criticism\")",
        "",
        "t:=:\"As I Lay Daying\" + t:^:\"Faust\"",
        "",
        "s:<2:science",
        "",
        "t:\"Why am I afraid to love{?}\"",
        "",
        "t:\"The l?st hope\"",
    };
    return lines;
}

// The order matters here: the page control must exist before the sheets join it, a sheet before
// its memo, and the memos before their text is set. No connection is known yet, so the categories
// are left to ConnectionChanged.
TKeywordSearchHelpForm::TKeywordSearchHelpForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("KeywordSearchHelpForm");
    SetCaption("Keyword Search Help");
    SetPosition(TPosition::poScreenCenter);
    SelectTopicLabel = new TLabel(this);
    SelectTopicLabel->SetName("SelectTopicLabel");
    SelectTopicLabel->SetCaption("Select a Topic:");
    TopicPageControl = new TPageControl(this);
    TopicPageControl->SetName("TopicPageControl");
    // Captures this rather than the page control, and reads TopicPageControl when called; that is
    // why the control is created above. The form owns each sheet.
    const auto sheet = [this](const char* name, const char* caption) {
        auto* page = new TTabSheet(this);
        page->SetName(name);
        page->SetCaption(caption);
        page->SetPageControl(TopicPageControl);
        return page;
    };
    HintsTabSheet = sheet("HintsTabSheet", "Hints");
    HintsMemo = NewTopicMemo(HintsTabSheet, "HintsMemo");
    ExamplesTabSheet = sheet("ExamplesTabSheet", "Examples");
    ExamplesMemo = NewTopicMemo(ExamplesTabSheet, "ExamplesMemo");
    CategoriesTabSheet = sheet("CategoriesTabSheet", "Categories");
    CategoriesMemo = NewTopicMemo(CategoriesTabSheet, "CategoriesMemo");
    SetMemoText(HintsMemo, HintLines());
    SetMemoText(ExamplesMemo, ExampleLines());
    auto& column = SetColumnLayout();
    column.Add(SelectTopicLabel);
    column.Add(TopicPageControl, 1);
    // The window opens on the hints, and the focus set below goes to the memo on that same page;
    // change the two together.
    TopicPageControl->SetActivePage(HintsTabSheet);
    SetWidth(620);
    SetHeight(440);
    SetActiveControl(HintsMemo);
}

// The window is not modal, so this returns while it is still open. The returned pointer is good
// only until the user closes the window, because closing frees the form; a caller must not keep it
// beyond that.
TKeywordSearchHelpForm* TKeywordSearchHelpForm::Open(ui::TComponent* owner, TConnection* connection)
{
    auto* form = new TKeywordSearchHelpForm(owner);
    // Set before the window is shown, so that closing it at any time frees the form instead of
    // just hiding it.
    form->OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
    form->SetConnection(connection);
    form->Show();
    return form;
}

// Rebuilds the category list from scratch, so it can be called any number of times. Without a
// connection, or when the connection has no such parameter, the built-in codes are listed.
void TKeywordSearchHelpForm::FillCategories()
{
    // Hidden while lines are added one by one and shown again at the end, so the user doesn't see
    // the list grow.
    CategoriesMemo->SetVisible(false);
    CategoriesMemo->GetLines().Clear();
    const auto parameter = Connection ? Connection->GetConfigurationParameter(pkGeneral, kKeywordCategories) : nullptr;
    if (parameter) {
        // The columns are swapped for display: column 1 holds the code to type and column 0 the
        // attribute whose caption is looked up. A row {"21", "s"} gives "s", a tab and the caption
        // of 21. A parameter that exists but has no rows leaves the list empty; the built-in codes
        // don't step in.
        for (int row = 0; row < parameter->GetCount(); ++row)
            CategoriesMemo->GetLines().Add(parameter->GetValue({row, 1}).AsString() + "\t" +
                                           GetSearchAttributeCaption(parameter->GetValue({row, 0}).AsString(), 1));
    } else {
        // Here the code comes first and the attribute is a number, turned into text because the
        // caption lookup is given text in both branches.
        for (const auto& [code, use] : BuiltInKeywordCategories())
            CategoriesMemo->GetLines().Add(code + "\t" + GetSearchAttributeCaption(std::to_string(use), 1));
    }
    CategoriesMemo->SetVisible(true);
}

// Also right for a connection that has been taken away: FillCategories then falls back to the
// built-in codes.
void TKeywordSearchHelpForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    FillCategories();
}

// The captions were stored as plain text when the list was filled, so they have to be looked up
// again. Without a connection the memo is left as it is.
void TKeywordSearchHelpForm::LanguageChanged()
{
    THalvexForm::LanguageChanged();
    if (Connection) FillCategories();
}

}  // namespace halvex
