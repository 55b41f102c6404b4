/*
 * Builds the registration office's prefix window and the object that opens it for the rest of the
 * program. In mode 0 the chosen industry and country filter the ranges, the chosen range yields a
 * prefix through TISBNPublisherPrefix, and the selected rows go to the adder or to the letter
 * manager. In any other mode the list is filled from the record's own prefixes and the selection
 * controls are hidden. Each combo is paired with a vector of codes matched by row, so the two are
 * always refilled together. Connection and record must be set before SetMode, which reads both.
 */
#include "client/regoffice/create_isbn_prefix_form.h"

#include <algorithm>
#include <sstream>

#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/parameters/isbn_prefix_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/regoffice/isbn_letter_manager.h"
#include "client/regoffice/isbn_publisher_prefix.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/algorithms.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// Used to find an open window by its class, so it must stay equal to the form's class name.
constexpr const char* kFormClass = "TCreateISBNPrefixForm";
constexpr const char* kChooseAll = "Please select an industry, country and range.";
constexpr const char* kNoPrefixToAdd = "Please select at least one prefix to add to the authority record.";
constexpr const char* kNoPrefixForLetters = "Please select at least one prefix to continue with letter(s).";

void PrefixFormError(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

// Pads a single character only: 7 gives "07", while 10 and 100 come back as they are.
std::string TwoDigits(int value)
{
    const std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

// Gives the sort key of a range text: "05 - 09" is cut at the dash to "05 ", trimmed and read as
// 5. Text without a dash is read whole.
int LeadingNumber(const std::string& text)
{
    const std::string first = TStringWizard::TrimSpaces(text.substr(0, text.find('-')));
    // At most nine digits are accepted, so the largest value, 999999999, fits an int and stoi
    // cannot throw. Anything empty, longer or not purely digits becomes -1.
    if (first.empty() || first.size() > 9 || first.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(first);
}

// Refills a combo and its codes in the same order, so that codes[i] belongs to row i. A null list
// leaves both empty.
void FillCodes(TComboBox& combo, std::vector<int>& codes, const IListPtr& list)
{
    TCodedNames rows;
    if (list) ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TISBNPublisherPrefixLoader>(rows));
    combo.GetItems().Clear();
    codes.clear();
    for (const TCodedName& row : rows) {
        combo.GetItems().Add(row.Name);
        codes.push_back(row.Code);
    }
}

// Returns the code behind the selected row, or -1 when nothing is selected or the row has no code.
// Callers test for a negative value instead of looking at the combo.
int ChosenCode(const TComboBox& combo, const std::vector<int>& codes)
{
    const int row = combo.GetItemIndex();
    return row >= 0 && size_t(row) < codes.size() ? codes[size_t(row)] : -1;
}

}  // namespace

std::string TCreateISBNPrefixForm::RangeText(int start, int end) { return TwoDigits(start) + " - " + TwoDigits(end); }

void TCreateISBNPrefixForm::SortRanges(std::vector<std::pair<std::string, int>>& ranges)
{
    // Compares numbers and not text, so "20 - 99" comes before "100 - 199". Rows with equal keys,
    // such as several without a number, keep the order they came in.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const auto& a, const auto& b) { return LeadingNumber(a.first) < LeadingNumber(b.first); });
}

std::string TCreateISBNPrefixForm::ShownPrefix(const std::string& prefix)
{
    std::string shown = TStringWizard::TrimSpaces(prefix);
    // The last field is the publisher element: an ISBN-10 prefix has only two.
    const size_t dash = shown.rfind('-');
    // For "962-7" the length is 5 and the dash is at 3, so one character follows it and a "0" goes
    // in at position 4, giving "962-07". An element of two or more digits, a trailing dash or a
    // text without a dash is left alone.
    if (dash != std::string::npos && shown.size() - dash - 1 == 1) shown.insert(dash + 1, "0");
    return shown;
}

TCreateISBNPrefixForm::TCreateISBNPrefixForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CreateISBNPrefixForm");
    SetCaption("Create ISBN Prefix");
    SetPosition(TPosition::poScreenCenter);
    // The drop-down list style allows no typed text, so the item index alone tells what was
    // chosen.
    const auto combo = [this](const char* name) {
        auto* made = new TComboBox(this);
        made->SetName(name);
        made->SetStyle(TComboBoxStyle::csDropDownList);
        made->SetMinSize(220, 0);
        return made;
    };
    const auto label = [this](const char* name, const char* caption, TControl* focus) {
        auto* made = new TLabel(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetFocusControl(focus);
        return made;
    };
    // The click handler is captured by value, because OnClick runs long after this constructor's
    // arguments are gone.
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* made = new TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->OnClick = [click](TObject*) { click(); };
        return made;
    };
    const auto radios = [this](const char* name, const char* caption, std::initializer_list<const char*> items) {
        auto* made = new TRadioGroup(this);
        made->SetName(name);
        made->SetCaption(caption);
        for (const char* item : items) made->GetItems().Add(item);
        made->SetItemIndex(0);
        return made;
    };
    // The combos are made before their labels, since each label is given its combo as the control
    // to focus.
    IndustryCombo = combo("IndustryCombo");
    CountryCombo = combo("CountryCombo");
    RangeCombo = combo("RangeCombo");
    IndustryLabel = label("IndustryLabel", "&Industry:", IndustryCombo);
    CountryLabel = label("CountryLabel", "Co&untry:", CountryCombo);
    RangeLabel = label("RangeLabel", "ISBN &range:", RangeCombo);
    IndustryCombo->OnChange = [this](TObject*) { FillRanges(); };
    CountryCombo->OnChange = [this](TObject*) { FillRanges(); };
    PrefixListBox = new TListBox(this);
    PrefixListBox->SetName("PrefixListBox");
    PrefixListBox->SetMultiSelect(true);
    PrefixListBox->SetMinSize(220, 120);
    LanguageRadioGroup = radios("LanguageRadioGroup", "Select a language", {"English", "Chinese"});
    OutputRadioGroup = radios("OutputRadioGroup", "Select output format", {"Print", "Save", "Email"});
    LetterTypeRadioGroup =
        radios("LetterTypeRadioGroup", "Select type of letter", {"ISBN Acknowledgement", "ISBN List", "Both"});
    GetPrefixBtn = button("GetPrefixBtn", "&Get Prefix", [this] { GetPrefixBtnClick(this); });
    AddToAuthorityBtn = button("AddToAuthorityBtn", "&Add to Authority", [this] { AddToAuthorityBtnClick(this); });
    OutputLetterBtn = button("OutputLetterBtn", "&Output Letter", [this] { OutputLetterBtnClick(this); });
    CancelBtn = button("CancelBtn", "Cancel", [this] { Close(); });
    CancelBtn->SetCancel(true);
    ClearBtn = button("ClearBtn", "C&lear", [this] { ClearBtnClick(this); });

    auto& column = SetColumnLayout();
    auto& grid = column.AddGrid();
    grid.Add(IndustryLabel, 0, 0);
    grid.Add(IndustryCombo, 0, 1);
    grid.Add(CountryLabel, 1, 0);
    grid.Add(CountryCombo, 1, 1);
    grid.Add(RangeLabel, 2, 0);
    grid.Add(RangeCombo, 2, 1);
    auto& middle = column.AddRow();
    middle.Add(PrefixListBox, 1);
    auto& choices = middle.AddColumn();
    choices.Add(LanguageRadioGroup);
    choices.Add(OutputRadioGroup);
    choices.Add(LetterTypeRadioGroup);
    auto& buttons = column.AddRow();
    buttons.Add(GetPrefixBtn);
    buttons.Add(AddToAuthorityBtn);
    buttons.Add(OutputLetterBtn);
    buttons.AddStretch();
    buttons.Add(ClearBtn);
    buttons.Add(CancelBtn);
    // Closing frees the form, so a pointer to it must not be used after Close, which is also what
    // Cancel calls.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TCreateISBNPrefixForm::~TCreateISBNPrefixForm() = default;

void TCreateISBNPrefixForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // The combos are hidden outside mode 0, so the focus goes to the prefix list there. The cast
    // gives both branches of the conditional a common type.
    SetActiveControl(mode_ == 0 ? static_cast<TControl*>(IndustryCombo) : PrefixListBox);
}

void TCreateISBNPrefixForm::SetRecord(const TMARCRec& record) { record_ = record.Clone(); }

void TCreateISBNPrefixForm::SetMode(int mode)
{
    mode_ = mode;
    // The connection as every other window's caption names it.
    const TConnection* connection = GetConnection();
    // An empty description falls back to the connection's name, and without a connection the
    // caption has no suffix.
    std::string name = connection ? connection->GetInfo() : std::string();
    if (name.empty() && connection) name = connection->GetName();
    SetCaption(std::string(mode == 0 ? "Create ISBN Prefix" : "Generate Letters") + (name.empty() ? "" : " - " + name));
    // Only industries and countries are loaded here. The ranges wait until both have been chosen,
    // in FillRanges.
    if (mode == 0) {
        const TISBNPublisherPrefixParameters parameters;
        FillCodes(*IndustryCombo, industries_, parameters.GetIndustryCodes());
        FillCodes(*CountryCombo, countries_, parameters.GetCountryCodes());
        return;
    }
    // The record's own prefixes over the selection lists.
    for (TControl* control : std::initializer_list<TControl*>{IndustryLabel, IndustryCombo, CountryLabel, CountryCombo,
                                                              RangeLabel, RangeCombo, AddToAuthorityBtn, GetPrefixBtn})
        control->SetVisible(false);
    // The prefixes are listed as the adapter returns them, without the padding of ShownPrefix and
    // without an entry in elements_.
    PrefixListBox->GetItems().Clear();
    for (const std::string& prefix : TMARCGeneralAdapter::GetTag920List(record_.get()))
        PrefixListBox->GetItems().Add(prefix);
}

// Runs on each change of industry or country. The old ranges are dropped first, so a range of the
// previous pair can't stay selected while the new pair is incomplete or has none.
void TCreateISBNPrefixForm::FillRanges()
{
    RangeCombo->GetItems().Clear();
    ranges_.clear();
    const int industry = ChosenCode(*IndustryCombo, industries_);
    const int country = ChosenCode(*CountryCombo, countries_);
    if (industry < 0 || country < 0) return;
    std::vector<std::pair<std::string, int>> rows;
    // The list holds ranges of other industries and countries too, so the filtering is done here.
    // A null list gives no rows.
    const IListPtr ranges = TISBNPublisherPrefixParameters().GetRanges();
    for (int i = 0; ranges && i < ranges->Count(); ++i) {
        const auto range = Supports<IISBNPublisherPrefixRanges>(ranges->GetItem(i));
        if (range && range->GetIndustryCode() == industry && range->GetCountryCode() == country)
            rows.emplace_back(RangeText(range->GetRangeStart(), range->GetRangeEnd()), range->GetId());
    }
    SortRanges(rows);
    // The ids are stored after sorting, which keeps ranges_[i] matched to row i of the combo.
    for (const auto& [text, id] : rows) {
        RangeCombo->GetItems().Add(text);
        ranges_.push_back(id);
    }
}

// Asks for one prefix and lists it if its publisher element is new. A blank answer or a repeated
// one ends without a message.
void TCreateISBNPrefixForm::GetPrefixBtnClick(TObject*)
{
    const int industry = ChosenCode(*IndustryCombo, industries_);
    const int country = ChosenCode(*CountryCombo, countries_);
    const int range = ChosenCode(*RangeCombo, ranges_);
    if (industry < 0 || country < 0 || range < 0) {
        PrefixFormError(kChooseAll);
        return;
    }
    const std::string granted = TISBNPublisherPrefix(GetConnection(), industry, country, range).GetPrefix();
    if (TStringWizard::TrimSpaces(granted).empty() || PrefixListBox->GetItems().IndexOf(granted) >= 0) return;
    const std::string shown = ShownPrefix(granted);
    // Without a dash rfind gives npos, and adding 1 wraps to 0, so the whole text serves as the
    // element.
    const std::string element = shown.substr(shown.rfind('-') + 1);
    // The set remembers padded elements: "962-7" is listed as "962-07" and stores "07", so the
    // same answer a second time fails to insert and adds no row.
    if (!elements_.insert(element).second) return;
    const int row = PrefixListBox->GetItems().Add(shown);
    // The new row is selected so that the add and letter buttons, which act on selected rows only,
    // take it at once.
    PrefixListBox->SetSelected(row, true);
}

std::vector<std::string> TCreateISBNPrefixForm::SelectedPrefixes() const
{
    std::vector<std::string> selected;
    for (int i = 0; i < PrefixListBox->GetItems().GetCount(); ++i)
        if (PrefixListBox->GetSelected(i)) selected.push_back(PrefixListBox->GetItems().Get(i));
    return selected;
}

void TCreateISBNPrefixForm::AddToAuthorityBtnClick(TObject*)
{
    // The letters window is opened without an adder, so there is nothing to pass the prefixes to.
    if (!adder_) return;
    const std::vector<std::string> selected = SelectedPrefixes();
    if (selected.empty()) {
        PrefixFormError(kNoPrefixToAdd);
        return;
    }
    adder_->AddPrefixes(selected);
}

void TCreateISBNPrefixForm::OutputLetterBtnClick(TObject*)
{
    const std::vector<std::string> selected = SelectedPrefixes();
    if (selected.empty()) {
        PrefixFormError(kNoPrefixForLetters);
        return;
    }
    const int type = LetterTypeRadioGroup->GetItemIndex();
    // The two flags come from the letter type: 0 gives true and false, 1 gives false and true, and
    // 2 gives both. A radio group without a selection has index -1, which max turns into 0 before
    // the cast could make it 255.
    TDunqZunISBNLetterManager().GenerateISBNLetters(
        selected, record_.get(), type == 0 || type == 2, type == 1 || type == 2,
        static_cast<std::uint8_t>(std::max(0, LanguageRadioGroup->GetItemIndex())),
        static_cast<std::uint8_t>(std::max(0, OutputRadioGroup->GetItemIndex())), true);
}

void TCreateISBNPrefixForm::ClearBtnClick(TObject*)
{
    PrefixListBox->GetItems().Clear();
    // The elements go with the rows. If they stayed, a prefix cleared from the list could not be
    // listed again.
    elements_.clear();
}

namespace {

class TRegistrationPrefixWindows : public IISBNPrefixWindows {
public:
    void ShowCreateISBNPrefixForRecord(TMARCRec& record, IISBNPrefixAdder& adder, int recordState) override
    {
        // Owned by the window it adds to, so it never outlives its adder.
        auto* owner = dynamic_cast<TComponent*>(&adder);
        // An adder that is not a component leaves owner null, and the application then owns the
        // form.
        auto* form = Create<TCreateISBNPrefixForm>(owner ? owner : &Application());
        form->SetRecord(record);
        form->SetAdder(&adder);
        form->OutputLetterBtn->SetEnabled(recordState != 2);
        form->SetMode(0);
        form->Show();
    }
    void ShowCreateISBNPrefix(TMARCRec& record) override
    {
        auto* form = Create<TCreateISBNPrefixForm>(&Application());
        form->SetRecord(record);
        // The record has to be in place by now, because this mode reads its prefixes at once.
        form->SetMode(1);
        form->Show();
    }
    void BringCreateISBNPrefixToFront() override
    {
        if (TForm* form = FindFormByClass(kFormClass)) form->BringToFront();
    }
};

}  // namespace

// Until this has run, the shared IISBNPrefixWindows does not lead to this form.
void InstallISBNPrefixWindows() { SetISBNPrefixWindows(std::make_shared<TRegistrationPrefixWindows>()); }

}  // namespace halvex
