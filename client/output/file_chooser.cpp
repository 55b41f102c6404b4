/*
 * Lets the user pick a template file of one kind in a modal dialog and leaves its name in
 * ChosenFileName. Choose drops the previous answer, has the list rebuilt from the data folders and
 * then shows the dialog. The list comes from TemplateNames, which matches file names against the
 * ending that belongs to the kind and takes its folders as a parameter.
 */
#include "client/output/file_chooser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "client/parameters/parameter_flags.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/data_path.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kBarcodeReceipt = "receiptQelBulkSerialsBarcode.dot";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Ignores case. The length is compared first, since the subtraction would wrap around for a name
// shorter than the ending.
bool EndsWith(const std::string& name, const std::string& ending)
{
    return name.size() >= ending.size() && Lower(name.substr(name.size() - ending.size())) == Lower(ending);
}

// An unknown kind gives an empty ending, which TemplateNames must test for: every name ends with
// the empty string.
std::string EndingOf(int kind)
{
    switch (kind) {
    case TFileChooser::tkPurchaseRequest:
        return "purchaserequest.utf";
    case TFileChooser::tkVoucher:
        // The two endings exclude each other: a name ending in "printvoucherQel.utf" does not end
        // in "printvoucher.utf".
        return TQelDatabaseFlag::IsSet() ? "printvoucherQel.utf" : "printvoucher.utf";
    case TFileChooser::tkInvoice:
        return "invoiceprint.utf";
    case TFileChooser::tkBulkSerialsReceipt:
        return "receiptQelBulkSerials.utf";
    case TFileChooser::tkReceipt:
        return "receiptQel.utf";
    default:
        return {};
    }
}

bool IsFile(const std::filesystem::path& path)
{
    // With an error code the test answers false for a path it cannot read, where the other
    // overload would throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

TFileChooser::TFileChooser(TComponent* owner) : THalvexForm(owner)
{
    SetName("FileChooser");
    SetCaption("Choose Template");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetHelpContext(3280);

    TemplateLabel = new TLabel(this);
    TemplateLabel->SetName("TemplateLabel");
    TemplateLabel->SetCaption("Select a template file:");
    TemplateCombo = new TComboBox(this);
    TemplateCombo->SetName("TemplateCombo");
    // A plain drop-down list takes no typed text, so the choice is one of the listed names.
    TemplateCombo->SetStyle(TComboBoxStyle::csDropDownList);
    TemplateCombo->SetMinSize(280, 0);
    TemplateLabel->SetFocusControl(TemplateCombo);
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetHelpContext(3281);
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetHelpContext(1002);

    auto& column = SetColumnLayout();
    column.Add(TemplateLabel);
    column.Add(TemplateCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(TemplateCombo);
}

std::vector<std::string> TFileChooser::TemplateNames(int kind, const std::vector<std::string>& folders)
{
    const std::string ending = EndingOf(kind);
    std::vector<std::string> names;
    // A name found in several folders is listed once, at the place of the earliest folder.
    std::set<std::string> seen;
    bool barcodeReceipt = false;
    for (const std::string& folder : folders) {
        // New for each folder, so one that is missing or unreadable is passed over and the next is
        // still searched.
        std::error_code error;
        std::vector<std::string> found;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            // The insertion comes last, so a name is marked as seen only after it has passed the
            // other tests.
            if (!ending.empty() && EndsWith(name, ending) && IsFile(it->path()) && seen.insert(name).second)
                found.push_back(name);
        }
        // Sorts within the folder only: "b" from the first folder stays ahead of "a" from the
        // second.
        std::sort(found.begin(), found.end());
        names.insert(names.end(), found.begin(), found.end());
        const std::filesystem::path base = std::filesystem::path(folder) / kBarcodeReceipt;
        // Either extension counts, and replace_extension works on a temporary copy, so base keeps
        // its own.
        if (IsFile(base) || IsFile(std::filesystem::path(base).replace_extension(".odt"))) barcodeReceipt = true;
    }
    // Added once, after the other names, and under its .dot name even where only the .odt file was
    // found.
    if (kind == tkBulkSerialsReceipt && barcodeReceipt) names.push_back(kBarcodeReceipt);
    return names;
}

void TFileChooser::FillTemplateList(int kind)
{
    TStrings& items = TemplateCombo->GetItems();
    items.Clear();
    for (const std::string& name : TemplateNames(kind, GetDataFolders())) items.Add(name);
    // -1 means no selection; Choose then returns no name even after OK.
    TemplateCombo->SetItemIndex(items.GetCount() > 0 ? 0 : -1);
}

void TFileChooser::Choose(int kind)
{
    // Cleared before the dialog, so after Cancel the name is empty and not the one chosen last
    // time.
    ChosenFileName.clear();
    FillTemplateList(kind);
    if (ShowModal() == mrOk && TemplateCombo->GetItemIndex() >= 0) ChosenFileName = TemplateCombo->GetText();
}

}  // namespace halvex
