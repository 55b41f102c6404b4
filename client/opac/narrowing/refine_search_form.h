#pragma once
// "Refine Search": narrows a result set on the server by one or two keyword
// terms, (set) op1 (T1 [op2 T2] [AND location]), and shows the new result.
// TRefineSearchHandler asks the filter question for the location filter.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/parameters/coded_names.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui
class TExpertSearchParser;
class TMessageString;
class TSearchListBuilder;

class ISearchHandler : public virtual IInterface {
public:
    // False when the user cancelled the filter question: nothing is to be sent.
    virtual bool Execute(TConnection* connection, TExpertSearchParser& parser) = 0;
};

// With a location filter set, asks whether to use the filters; Yes joins
// the location node to the parser's tree with AND.
class TRefineSearchHandler : public ISearchHandler {
public:
    bool Execute(TConnection* connection, TExpertSearchParser& parser) override;
    bool HasLocationFilter() const { return locationFilter_; }

private:
    TConnection* connection_ = nullptr;
    bool locationFilter_ = false;
};

class TRefineSearchForm : public THalvexForm {
public:
    explicit TRefineSearchForm(ui::TComponent* owner);
    ~TRefineSearchForm() override;

    // The dialog over the list of titles: the search's readable text and
    // result-set name; modal, freed afterwards.
    static void Execute(TConnection* connection, const std::string& queryText, const std::string& resultSetName);

    void SetOriginalSearch(const std::string& text);
    const std::string& GetOriginalSearch() const { return originalSearch_; }
    void SetResultSetName(const std::string& name) { resultSetName_ = name; }
    const std::string& GetResultSetName() const { return resultSetName_; }

    // Fills the type lists for the connection, focuses the first term and
    // runs the modal loop.
    ui::TModalResult ShowModalRefine();
    // The type lists and the normalisation box for the connection.
    void PrepareForConnection();

    void SearchBtnClick(ui::TObject* sender);
    void KeywordSearchHelpBtnClick(ui::TObject* sender);

    ui::TLabel* OriginalSearchLabel;
    ui::TLabel* OriginalSearchTextLabel;
    ui::TComboBox* FirstOperatorCombo;
    ui::TComboBox* FirstTypeCombo;
    ui::TEdit* FirstTermEdit;
    ui::TComboBox* SecondOperatorCombo;
    ui::TComboBox* SecondTypeCombo;
    ui::TEdit* SecondTermEdit;
    ui::TCheckBox* NormalizeCheckBox;
    ui::TButton* KeywordSearchHelpBtn;
    ui::TButton* SearchBtn;
    ui::TButton* CancelBtn;
    TMessageString* FirstTermMissingString;

private:
    int UseOf(const ui::TComboBox* box) const;

    std::string originalSearch_;
    std::string resultSetName_ = "DEFAULT";
    std::unique_ptr<TSearchListBuilder> builder_;
    TCodedNames types_;
    bool normalizeOffered_ = false;
};

}  // namespace halvex
