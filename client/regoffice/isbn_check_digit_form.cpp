/*
 * Completes an ISBN from an industry code and typed digits, and wraps that calculation in a small
 * window. CompleteISBN is static and touches no control, so it can be called without a window; the
 * Calculate handler turns the chosen row into a code, passes the text on and shows either the
 * result or the refusal. The industry list is filled once, in the constructor, together with a
 * parallel vector of codes that the handler indexes by row.
 */
#include "client/regoffice/isbn_check_digit_form.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "client/parameters/isbn_prefix_parameters.h"
#include "client/shell/window_registry.h"
#include "utilities/algorithms.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/isbn.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kNoIndustry = "Please select an industry code.";
constexpr const char* kNoInput = "Please enter ISBN input.";
constexpr const char* kInvalidInput = "Invalid ISBN input, please correct.";

// Strips blanks at both ends only. One inside the text stays and makes the digit test in
// CompleteISBN fail.
std::string TrimmedBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string TISBNCheckDigitCalculatorForm::CompleteISBN(int industry, bool industryChosen, const std::string& input,
                                                        std::string& message)
{
    message.clear();
    const std::string typed = TrimmedBlanks(input);
    // The industry is asked for first, so with both fields empty the user hears about the
    // industry. The flag decides, not the number, which is 0 when nothing is chosen.
    if (!industryChosen) message = kNoIndustry;
    else if (typed.empty()) message = kNoInput;
    if (!message.empty()) return "";
    std::string text = std::to_string(industry) + "-" + typed;
    // Each hyphen's place in the text as it is when that hyphen goes.
    std::vector<size_t> hyphens;
    for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-')) {
        hyphens.push_back(at);
        text.erase(at, 1);
    }
    // An input that came with its check digit gets it again.
    if (text.size() == 13) text.pop_back();
    // The twelve digits include the industry: 978 leaves nine for the input.
    if (text.size() != 12 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        message = kInvalidInput;
        return "";
    }
    const std::string check = TISBNUtils::CheckDigit(text);
    // Put back from left to right, each place moves by the k hyphens already restored. 978 with
    // "962-7001-00" gives places 3, 6 and 10, which become 3, 7 and 12. The min matters when a
    // hyphen followed a typed check digit: that digit is gone, so the place would lie past the
    // end.
    for (size_t k = 0; k < hyphens.size(); ++k) text.insert(std::min(text.size(), hyphens[k] + k), "-");
    if (text.back() != '-') text += '-';
    return text + check;
}

TISBNCheckDigitCalculatorForm::TISBNCheckDigitCalculatorForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ISBNCheckDigitCalculatorForm");
    SetCaption("ISBN Check Digit Calculator");
    SetPosition(TPosition::poScreenCenter);
    // The label takes a pointer to the control its key leads to, so the controls must be made
    // before their labels.
    const auto label = [this](const char* name, const char* caption, TControl* focus) {
        auto* made = new TLabel(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetFocusControl(focus);
        return made;
    };
    IndustryCombo = new TComboBox(this);
    IndustryCombo->SetName("IndustryCombo");
    IndustryCombo->SetStyle(TComboBoxStyle::csDropDownList);
    ISBNInputEdit = new TEdit(this);
    ISBNInputEdit->SetName("ISBNInputEdit");
    ISBNInputEdit->SetMinSize(220, 0);
    ResultEdit = new TEdit(this);
    ResultEdit->SetName("ResultEdit");
    ResultEdit->SetReadOnly(true);
    IndustryLabel = label("IndustryLabel", "&Industry:", IndustryCombo);
    ISBNInputLabel = label("ISBNInputLabel", "ISBN I&nput:", ISBNInputEdit);
    ResultLabel = label("ResultLabel", "&Result:", ResultEdit);
    CalculateBtn = new TButton(this);
    CalculateBtn->SetName("CalculateBtn");
    CalculateBtn->SetCaption("&Calculate");
    CalculateBtn->SetDefault(true);
    CalculateBtn->OnClick = [this](TObject* sender) { CalculateBtnClick(sender); };
    ClearBtn = new TButton(this);
    ClearBtn->SetName("ClearBtn");
    ClearBtn->SetCaption("C&lear");
    ClearBtn->OnClick = [this](TObject* sender) { ClearBtnClick(sender); };

    auto& column = SetColumnLayout();
    auto& grid = column.AddGrid();
    grid.Add(IndustryLabel, 0, 0);
    grid.Add(IndustryCombo, 0, 1);
    grid.Add(ISBNInputLabel, 1, 0);
    grid.Add(ISBNInputEdit, 1, 1);
    grid.Add(ResultLabel, 2, 0);
    grid.Add(ResultEdit, 2, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CalculateBtn);
    buttons.Add(ClearBtn);

    // The industries of the server's ISBN configuration.
    TCodedNames industries;
    // Read while the window is being made, so a connection must be in place before the constructor
    // runs.
    const IListPtr codes = TISBNPublisherPrefixParameters().GetIndustryCodes();
    ForEach(codes->BeginIterator(), codes->EndIterator(), std::make_shared<TISBNPublisherPrefixLoader>(industries));
    // Name and code are added in the same step to keep row n of the list and entry n of
    // industryCodes_ together; sorting the list would break this.
    for (const TCodedName& industry : industries) {
        IndustryCombo->GetItems().Add(industry.Name);
        industryCodes_.push_back(industry.Code);
    }
    // Closing frees the window, so a pointer to it must not be used after that.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

void TISBNCheckDigitCalculatorForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(IndustryCombo);
}

void TISBNCheckDigitCalculatorForm::CalculateBtnClick(TObject*)
{
    const int row = IndustryCombo->GetItemIndex();
    // The row is -1 while nothing is chosen; the code is then passed as 0 and ignored.
    const bool chosen = row >= 0 && size_t(row) < industryCodes_.size();
    std::string message;
    const std::string isbn =
        CompleteISBN(chosen ? industryCodes_[size_t(row)] : 0, chosen, ISBNInputEdit->GetText(), message);
    // A refusal leaves the previous result standing in ResultEdit.
    if (!message.empty()) {
        MessageDlg(message, TMsgDlgType::mtError, mbOK);
        return;
    }
    ResultEdit->SetText(isbn);
}

void TISBNCheckDigitCalculatorForm::ClearBtnClick(TObject*)
{
    IndustryCombo->SetItemIndex(-1);
    ISBNInputEdit->SetText("");
    ResultEdit->SetText("");
}

void RegisterISBNCheckDigitCalculator()
{
    RegisterWindowFactory("TISBNCheckDigitCalculatorForm", [](TComponent* owner, const TWindowRequest&) -> TForm* {
        return Create<TISBNCheckDigitCalculatorForm>(owner);
    });
}

}  // namespace halvex
