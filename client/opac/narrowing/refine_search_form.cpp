/*
 * Turns one or two typed terms into a query tree and hands it over as a new search. Execute sets
 * the connection and the original search first, then ShowModalRefine fills the type lists and
 * enters the modal loop. SearchBtnClick parses each term with its own TExpertSearchParser, merges
 * the second tree into the first, lets TRefineSearchHandler add the location, and joins the result
 * set on the left last. Both type lists share types_ by index, which is how a selected row becomes
 * a use attribute. A search given up on the way leaves the modal result at mrNone and the dialog
 * open.
 */
#include "client/opac/narrowing/refine_search_form.h"

#include "client/shell/connection_configuration.h"
#include "client/opac/search/expert_search_parser.h"
#include "client/opac/narrowing/keyword_help_form.h"
#include "client/opac/search/search_lists.h"
#include "client/opac/search/search_start.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

constexpr int32_t kKeywordCategories = 11;
constexpr int kISSNFormat = 6;
constexpr int kKeywordKind = 1;

// Text of white space alone comes back empty and so counts as a missing term; spaces between words
// stay. For two spaces, cat and a space, first is 2 and the last kept position is 4, giving 3
// characters.
std::string TrimmedTerm(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The drop-down style allows no free text, so callers can work with the item index alone. The
// items keep the order given, which matters for the operator lists.
ui::TComboBox* NewList(ui::TComponent* owner, const char* name, int helpContext,
                       std::initializer_list<const char*> items = {})
{
    auto* box = new ui::TComboBox(owner);
    box->SetName(name);
    box->SetStyle(ui::TComboBoxStyle::csDropDownList);
    box->SetHelpContext(helpContext);
    for (const char* item : items) box->GetItems().Add(item);
    return box;
}

}  // namespace

// Must run after the second term is joined and before the result set is, so that the location
// restricts the terms and not the whole expression. A null connection or an unset location filter
// lets the search go on without a question.
bool TRefineSearchHandler::Execute(TConnection* connection, TExpertSearchParser& parser)
{
    connection_ = connection;
    TAbstractSearchFilter* filters = connection ? connection->GetSearchFilters() : nullptr;
    locationFilter_ = filters && filters->HasLocationFilter();
    if (!locationFilter_) return true;
    const std::optional<bool> use = AskUseSearchFilters(*filters);
    // Cancel drops the search, as every other filter question does.
    if (!use) return false;
    // The answer is stored in the connection's filters, so it outlasts this search.
    filters->UseFilters = *use;
    if (*use) {
        // The node may be null; the search then goes on without a location.
        if (auto node = filters->BuildLocationNode()) parser.JoinRight(std::move(node), kOperatorAnd, "1");
    }
    return true;
}

// ---------------------------------------------------------------------------

TRefineSearchForm::TRefineSearchForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("RefineSearchForm");
    SetCaption("Refine Search");
    SetHelpContext(3561);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    OriginalSearchLabel = new TLabel(this);
    OriginalSearchLabel->SetName("OriginalSearchLabel");
    OriginalSearchLabel->SetCaption("Original search:");
    OriginalSearchTextLabel = new TLabel(this);
    OriginalSearchTextLabel->SetName("OriginalSearchTextLabel");
    OriginalSearchTextLabel->SetCaption("");
    OriginalSearchTextLabel->SetWordWrap(true);
    // The row number is passed on as the operator: 0 AND, 1 OR, 2 AND NOT, 3 NEAR. Reordering the
    // entries would change the queries. This list has no NEAR, so the result set is never joined
    // by proximity.
    FirstOperatorCombo = NewList(this, "FirstOperatorCombo", 3562, {"AND", "OR", "AND NOT"});
    FirstTypeCombo = NewList(this, "FirstTypeCombo", 3563);
    FirstTermEdit = new TEdit(this);
    FirstTermEdit->SetName("FirstTermEdit");
    FirstTermEdit->SetHelpContext(3564);
    SecondOperatorCombo = NewList(this, "SecondOperatorCombo", 3565, {"AND", "OR", "AND NOT", "NEAR"});
    SecondTypeCombo = NewList(this, "SecondTypeCombo", 3566);
    SecondTermEdit = new TEdit(this);
    SecondTermEdit->SetName("SecondTermEdit");
    SecondTermEdit->SetHelpContext(3567);
    NormalizeCheckBox = new TCheckBox(this);
    NormalizeCheckBox->SetName("NormalizeCheckBox");
    NormalizeCheckBox->SetCaption("Non-Normalize Diacritical Characters");
    const auto button = [this](const char* name, const char* caption, int helpContext) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetHelpContext(helpContext);
        return b;
    };
    KeywordSearchHelpBtn = button("KeywordSearchHelpBtn", "&Help", 3568);
    SearchBtn = button("SearchBtn", "&Search", 3569);
    // Return in a term box starts the search. Unlike Cancel, this button has no modal result of
    // its own, because SearchBtnClick decides whether the dialog may close.
    SearchBtn->SetDefault(true);
    CancelBtn = button("CancelBtn", "&Cancel", 3570);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    FirstTermMissingString =
        new TMessageString(this, "FirstTermMissingString", "You must provide at least one term in the first term box.");

    auto& grid = SetGridLayout();
    grid.Add(OriginalSearchLabel, 0, 0);
    grid.Add(OriginalSearchTextLabel, 0, 1, 1, 2);
    grid.Add(FirstOperatorCombo, 1, 0);
    grid.Add(FirstTypeCombo, 1, 1);
    grid.Add(FirstTermEdit, 1, 2);
    grid.Add(SecondOperatorCombo, 2, 0);
    grid.Add(SecondTypeCombo, 2, 1);
    grid.Add(SecondTermEdit, 2, 2);
    grid.Add(NormalizeCheckBox, 3, 0, 1, 3);
    grid.SetColumnStretch(2, 1);
    auto& buttons = grid.AddRow(4, 0, 1, 3);
    buttons.Add(KeywordSearchHelpBtn);
    buttons.AddStretch();
    buttons.Add(SearchBtn);
    buttons.Add(CancelBtn);
    SetWidth(520);
    SearchBtn->OnClick = [this](TObject* sender) { SearchBtnClick(sender); };
    KeywordSearchHelpBtn->OnClick = [this](TObject* sender) { KeywordSearchHelpBtnClick(sender); };
    SetActiveControl(FirstTermEdit);
}

// Defined here because the header only forward-declares TSearchListBuilder, and the unique_ptr
// needs the complete type to delete it.
TRefineSearchForm::~TRefineSearchForm() = default;

void TRefineSearchForm::Execute(TConnection* connection, const std::string& queryText,
                                const std::string& resultSetName)
{
    auto* form = new TRefineSearchForm(&ui::Application());
    form->SetConnection(connection);
    form->SetOriginalSearch(queryText);
    // An empty name keeps the member's initial DEFAULT.
    if (!resultSetName.empty()) form->SetResultSetName(resultSetName);
    form->ShowModalRefine();
    ui::TComponent::Free(form);
}

// The text is kept apart from the label because it also goes into the result-set node when the
// search is built.
void TRefineSearchForm::SetOriginalSearch(const std::string& text)
{
    originalSearch_ = text;
    OriginalSearchTextLabel->SetCaption(text);
}

// Can be called again: the type lists are cleared before they are filled, and all four selections
// go back to the first row. Both boxes are filled from types_ in its order, which UseOf relies on.
void TRefineSearchForm::PrepareForConnection()
{
    builder_ = std::make_unique<TSearchListBuilder>(Connection, kKeywordKind);
    types_ = builder_->GetItems();
    for (ui::TComboBox* box : {FirstTypeCombo, SecondTypeCombo}) {
        box->GetItems().Clear();
        for (const TCodedName& type : types_) box->GetItems().Add(type.Name);
    }
    // An empty list gets -1, which UseOf turns into its default attribute.
    for (ui::TComboBox* box : {FirstOperatorCombo, FirstTypeCombo, SecondOperatorCombo, SecondTypeCombo})
        box->SetItemIndex(box->GetItems().GetCount() > 0 ? 0 : -1);
    // The connection is tested first, so no record format is read without one.
    normalizeOffered_ =
        Connection && TMARCFlag(MakeMARCFlagConnection(Connection)).GetRecordFormat() == kISSNFormat;
    NormalizeCheckBox->SetVisible(normalizeOffered_);
    SetActiveControl(FirstTermEdit);
}

ui::TModalResult TRefineSearchForm::ShowModalRefine()
{
    PrepareForConnection();
    return ShowModal();
}

int TRefineSearchForm::UseOf(const ui::TComboBox* box) const
{
    const int index = box->GetItemIndex();
    // No selection or a row beyond types_ falls back to 1016, the attribute for any word. With
    // four types, rows 0 to 3 give their own code and row 4 would give 1016.
    if (index < 0 || index >= static_cast<int>(types_.size())) return 1016;
    return types_[static_cast<size_t>(index)].Code;
}

void TRefineSearchForm::SearchBtnClick(ui::TObject*)
{
    // Reset first, so that each early return below leaves the dialog open with the terms still in
    // it.
    SetModalResult(ui::mrNone);
    const std::string first = TrimmedTerm(FirstTermEdit->GetText());
    const std::string second = TrimmedTerm(SecondTermEdit->GetText());
    if (first.empty()) {
        ShowFormMessage(this, FirstTermMissingString, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (!Connection) return;
    std::vector<std::unique_ptr<TXarAttribute>> extras;
    // 11=2: do not normalise diacritics.
    if (normalizeOffered_ && NormalizeCheckBox->GetChecked()) extras.push_back(TXarAttribute::CreateNumeric(11, 2));

    TExpertSearchParser firstParser(Connection, kKeywordCategories);
    if (!firstParser.ParseQuery(first, UseOf(FirstTypeCombo), &extras)) return;
    if (!second.empty()) {
        TExpertSearchParser secondParser(Connection, kKeywordCategories);
        if (!secondParser.ParseQuery(second, UseOf(SecondTypeCombo), &extras)) return;
        // ReleaseRoot hands the second tree to the first parser. The join can still fail after
        // both terms parsed, for instance for NEAR between terms of different categories.
        try {
            // NEAR (index 3) is a proximity of distance 1.
            firstParser.JoinRight(secondParser.ReleaseRoot(), SecondOperatorCombo->GetItemIndex(), "1");
        } catch (const ESearchParserError& e) {
            ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
    }

    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*Connection), "");
    SetSearchPresentCount(*search, 5);
    TRefineSearchHandler handler;
    if (!handler.Execute(Connection, firstParser)) return;
    // The set has to be the left operand, because AND NOT is not symmetric: the result is the set
    // without the matches, not the matches without the set.
    firstParser.JoinLeft(TXarResultSetQueryNode::Create(resultSetName_, originalSearch_),
                         FirstOperatorCombo->GetItemIndex(), "1");
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    // The query is still empty here, so this AND adds no node of its own; the root stays the
    // operator chosen for the set.
    query.AddNode(kOperatorAnd, firstParser.ReleaseRoot());
    search->GetSearchRequest().SetString(4, "B");
    search->GetPresentRequest().SetElementSetName("B");
    // Taken once the tree is complete, so that the text covers the set, the terms and the
    // location.
    search->SetQueryText(query.GetText());
    // The search is given away here and cannot be used afterwards; mrOk follows only once it has
    // been handed over.
    ShowSearchResults(std::move(search), true);
    SetModalResult(ui::mrOk);
}

void TRefineSearchForm::KeywordSearchHelpBtnClick(ui::TObject*) { TKeywordSearchHelpForm::Open(this, Connection); }

}  // namespace halvex
