/*
 * Builds the Print window in code and fills it from a data set. SetDataSet drives it: it resets
 * the window, decides which range choices apply, and fills the format list together with
 * generators_, which share one index. The caller then reads the chosen generator, copies and range
 * through the getters. Format names are compared with row numbers switched off, and the last
 * choice for bibliographic records is kept in the printer configuration under its untranslated
 * name, so it is translated on the way in and back on the way out.
 */
#include "client/output/print_form.h"

#include <charconv>

#include "client/output/export/export_loans.h"
#include "client/output/export/export_trees.h"
#include "client/output/export/generator_registry.h"
#include "client/output/pse_module.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/general_data_module.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/printer_configuration.h"

namespace halvex {

using namespace ui;

namespace {

// Compared with the result of UntranslateFormatName, so it must stay equal to the built-in caption
// of "PSEMARCBinaryFormat"; otherwise the binary format would turn up in the list.
constexpr const char* kMARCBinaryName = "MARC (Binary)";

bool IsTreeData(const TExportDataSet& dataSet) { return dynamic_cast<const TExportStringTree*>(&dataSet) != nullptr; }

}  // namespace

std::string PlainFormatName(const IFormatGenerator& generator)
{
    // The guard has to live until the name has been built. It is destroyed after the return value
    // is made, and the earlier setting then comes back.
    const TRowNumbersOff plain;
    return generator.GetFormatName();
}

// Creates the controls with the form as their owner, then arranges them in nested rows and
// columns, and last sets the starting state. The layout part needs the controls to exist already.
TPrintForm::TPrintForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("PrintForm");
    SetCaption("Print");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    PrintingGroupBox = new TGroupBox(this);
    PrintingGroupBox->SetName("PrintingGroupBox");
    PrintingGroupBox->SetCaption("Printing");
    PrintingGroupBox->SetHelpContext(1003);
    DataSetTypeLabel = new TLabel(this);
    DataSetTypeLabel->SetName("DataSetTypeLabel");
    DataSetTypeLabel->SetMinSize(240, 0);
    FormatLabel = new TLabel(this);
    FormatLabel->SetName("FormatLabel");
    FormatLabel->SetCaption("Format:");
    FormatCombo = new TComboBox(this);
    FormatCombo->SetName("FormatCombo");
    FormatCombo->SetStyle(TComboBoxStyle::csDropDownList);
    FormatCombo->SetHelpContext(1003);
    FormatLabel->SetFocusControl(FormatCombo);
    BackgroundPrint = new TCheckBox(this);
    BackgroundPrint->SetName("BackgroundPrint");
    BackgroundPrint->SetCaption("Print In Background");
    BackgroundPrint->SetHelpContext(1081);

    RangeGroupBox = new TGroupBox(this);
    RangeGroupBox->SetName("RangeGroupBox");
    RangeGroupBox->SetCaption("Range");
    AllRadio = new TRadioButton(this);
    AllRadio->SetName("AllRadio");
    AllRadio->SetCaption("All");
    AllRadio->SetHelpContext(1004);
    SelectedRecordsRadio = new TRadioButton(this);
    SelectedRecordsRadio->SetName("SelectedRecordsRadio");
    SelectedRecordsRadio->SetCaption("Selected Records");
    SelectedRecordsRadio->SetHelpContext(1005);
    SelectWithChildRadioButton = new TRadioButton(this);
    SelectWithChildRadioButton->SetName("SelectWithChildRadioButton");
    SelectWithChildRadioButton->SetCaption("Selected with Child Records");

    CopiesGroupBox = new TGroupBox(this);
    CopiesGroupBox->SetName("CopiesGroupBox");
    CopiesGroupBox->SetCaption("Copies");
    CopiesGroupBox->SetHelpContext(1006);
    NumberOfCopiesLabel = new TLabel(this);
    NumberOfCopiesLabel->SetName("NumberOfCopiesLabel");
    NumberOfCopiesLabel->SetCaption("Number of copies:");
    NumberOfCopiesMask = new TMaskEdit(this);
    NumberOfCopiesMask->SetName("NumberOfCopiesMask");
    NumberOfCopiesMask->SetMaxLength(5);
    NumberOfCopiesMask->SetHelpContext(1006);
    NumberOfCopiesLabel->SetFocusControl(NumberOfCopiesMask);
    NumberOfCopiesUpDown = new TUpDown(this);
    NumberOfCopiesUpDown->SetName("NumberOfCopiesUpDown");
    NumberOfCopiesUpDown->SetMin(1);
    NumberOfCopiesUpDown->SetMax(9999);
    NumberOfCopiesUpDown->SetWrap(false);
    NumberOfCopiesUpDown->SetPosition(1);
    NumberOfCopiesUpDown->SetAssociate(NumberOfCopiesMask);
    NumberOfCopiesMask->SetEditMask("!99999;1; ");
    // Padded to the five characters that SetMaxLength allows; GetCopies strips the blanks again.
    NumberOfCopiesMask->SetText("    1");

    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetHelpContext(1007);
    // The click handler stores the format, while the modal result set above is what closes the
    // window with OK.
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetHelpContext(1008);
    PrinterSetupButton = new TButton(this);
    PrinterSetupButton->SetName("PrinterSetupButton");
    PrinterSetupButton->SetCaption("Printer Setup");
    PrinterSetupButton->SetHelpContext(1064);
    PrinterSetupButton->OnClick = [](TObject*) {
        // The module pointer is tested at each click, so the button does nothing while there is no
        // data module.
        if (GeneralDataModule) GeneralDataModule->PrintSetupAction->Execute();
    };

    auto& column = SetColumnLayout();
    auto& printing = PrintingGroupBox->SetColumnLayout();
    printing.Add(DataSetTypeLabel);
    auto& format = printing.AddRow();
    format.Add(FormatLabel);
    format.Add(FormatCombo, 1);
    printing.Add(BackgroundPrint);
    column.Add(PrintingGroupBox);
    auto& lower = column.AddRow();
    auto& range = RangeGroupBox->SetColumnLayout();
    range.Add(AllRadio);
    range.Add(SelectedRecordsRadio);
    range.Add(SelectWithChildRadioButton);
    lower.Add(RangeGroupBox, 1);
    auto& copies = CopiesGroupBox->SetColumnLayout();
    copies.Add(NumberOfCopiesLabel);
    auto& number = copies.AddRow();
    number.Add(NumberOfCopiesMask);
    number.Add(NumberOfCopiesUpDown);
    number.AddStretch();
    copies.AddStretch();
    lower.Add(CopiesGroupBox, 1);
    auto& buttons = column.AddRow();
    buttons.Add(PrinterSetupButton);
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    SelectedRecordsRadio->SetChecked(true);
    // Disabled until SetDataSet finds data that has a range. GetRangeOption looks only at the
    // check marks, so a disabled group still answers 1, Selected Records, from this starting
    // state.
    EnableRange(false);
    SetActiveControl(FormatCombo);
}

void TPrintForm::EnableRange(bool enabled)
{
    RangeGroupBox->SetEnabled(enabled);
    AllRadio->SetEnabled(enabled);
    SelectedRecordsRadio->SetEnabled(enabled);
    SelectWithChildRadioButton->SetEnabled(enabled);
}

// Tells the type by the label's caption, so it holds only after SetDataSet has put the format name
// there. An empty window answers false.
bool TPrintForm::ShowsBibliographicRecords() const
{
    return DataSetTypeLabel->GetCaption() == GetPSEText("PSEBibRecordsFormat");
}

void TPrintForm::SetDataSet(TExportDataSet* dataSet)
{
    // Compares pointers, not contents: the same data set with changed contents isn't read again.
    if (dataSet == dataSet_) return;
    dataSet_ = dataSet;
    // The reset runs before the null test, so passing nullptr leaves an empty list, no caption and
    // a disabled range.
    generators_.clear();
    FormatCombo->GetItems().Clear();
    DataSetTypeLabel->SetCaption("");
    EnableRange(false);
    if (!dataSet) return;

    const std::string formatName = dataSet->GetFormatName();
    // The data set's own connection comes first and the form's is the substitute. With neither,
    // the range stays disabled, as the parameters can't be asked.
    TConnection* connection = dataSet->GetConnection() ? dataSet->GetConnection() : GetConnection();
    if (connection) {
        TGeneralParameters& parameters = connection->GetGeneralParameters();
        if (formatName != GetPSEText("PSETreeContentsFormat")) {
            if (dynamic_cast<TExportLoanData*>(dataSet)) {
                EnableRange(true);
                // Must follow EnableRange(true), which switches on all three buttons. Loans offer
                // All and Selected Records but no child records.
                SelectWithChildRadioButton->SetEnabled(false);
                AllRadio->SetChecked(true);
            }
        } else if (IsTreeData(*dataSet) &&
                   (parameters.IsRecordHierarchyEnabled() || parameters.IsFRBREnabled())) {
            EnableRange(true);
        }
    }
    // Stays empty for other data sets, and also when the stored name isn't a known print format.
    // The first entry is then selected.
    std::string preferred;
    if (formatName == GetPSEText("PSEBibRecordsFormat"))
        preferred = TPSEModule::TranslateFormatName(TRegistryPrinterConfiguration().GetPrintingFormat());
    if (connection) SetConnection(connection);
    DataSetTypeLabel->SetCaption(formatName);

    const bool itemsMenu = formatName == GetPSEText("PSEItemsMenuFormat");
    const bool holdingsMenu = formatName == GetPSEText("PSEHoldingsMenuFormat");
    std::string itemsList, holdingsList;
    {
        // These two texts are compared with PlainFormatName results, so they must be made in the
        // same state, without row numbers. The inner block ends the guard as soon as they are
        // ready.
        const TRowNumbersOff plain;
        itemsList = GetPSEText("PSEBriefItemsFormat");
        holdingsList = GetPSEText("PSEBriefHoldingsFormat");
    }
    TStrings& items = FormatCombo->GetItems();
    for (const IFormatGeneratorPtr& generator : TPSEGeneratorFactory::GetRegisteredGenerators(*dataSet)) {
        const std::string name = PlainFormatName(*generator);
        if (TPSEModule::UntranslateFormatName(name) == kMARCBinaryName) continue;
        // The items menu and the holdings menu each keep only their own list format; other data
        // sets keep every generator but the binary one.
        if ((itemsMenu && name != itemsList) || (holdingsMenu && name != holdingsList)) continue;
        items.Add(name);
        // Filled in step with the list: both skips come before either is added to, so entry i of
        // the list always belongs to generators_[i]. Sorting or filtering only one of them would
        // print in the wrong format.
        generators_.push_back(generator);
    }
    // Starts at the first entry, or -1 for an empty list, and moves to the preferred one if
    // present. With "Full", "List of Titles" and "MARC" listed and "MARC" preferred, 2 is
    // selected.
    int selected = items.GetCount() > 0 ? 0 : -1;
    for (int i = 0; i < items.GetCount(); ++i)
        if (!preferred.empty() && items.Get(i) == preferred) selected = i;
    FormatCombo->SetItemIndex(selected);
}

IFormatGeneratorPtr TPrintForm::GetSelectedGenerator() const
{
    const int index = FormatCombo->GetItemIndex();
    // Covers the index -1 of an empty list before the cast to size_t, which would turn it into a
    // huge number.
    return index >= 0 && index < static_cast<int>(generators_.size()) ? generators_[static_cast<size_t>(index)]
                                                                      : nullptr;
}

bool TPrintForm::PrintInBackground() const { return BackgroundPrint->GetVisible() && BackgroundPrint->GetChecked(); }

void TPrintForm::ShowBackgroundOption(bool show) { BackgroundPrint->SetVisible(show); }

// Trims the blanks and requires the whole rest to be a number: "   12" gives 12, while a blank
// field, "1 2" or a value too large for int gives 1.
int TPrintForm::GetCopies() const
{
    std::string text = NumberOfCopiesMask->GetText();
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return 1;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int copies = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
    return error == std::errc() && end == text.data() + text.size() ? copies : 1;
}

int TPrintForm::GetRangeOption() const
{
    if (AllRadio->GetChecked()) return 0;
    return SelectedRecordsRadio->GetChecked() ? 1 : 2;
}

// Writes the preference only for bibliographic records with a format selected. The untranslated
// name is stored, as TranslateFormatName looks for just that when the window is next filled.
void TPrintForm::OKBtnClick()
{
    if (!ShowsBibliographicRecords() || FormatCombo->GetItemIndex() < 0) return;
    TRegistryPrinterConfiguration().SetPrintingFormat(TPSEModule::UntranslateFormatName(FormatCombo->GetText()));
}

}  // namespace halvex
