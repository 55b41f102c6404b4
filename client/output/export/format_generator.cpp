#include "client/output/export/format_generator.h"

#include <fstream>
#include <optional>
#include <typeinfo>

#include "client/output/export/export_records.h"
#include "client/output/export/generation_progress.h"
#include "client/output/pse_module.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

std::string NameOf(const std::type_info& type) { return TypeNameWithoutNamespace(type.name()); }

// The file's lines without those beginning with "**"; false when it does
// not open. A full path is read as it stands, any other name below the data
// folders only.
bool ReadDescriptorLines(const std::string& name, std::vector<std::string>& lines)
{
    if (name.empty()) return false;
    std::string path = name;
    if (name.front() != '/') {
        const std::optional<std::string> found = ResolveDataPath(name);
        if (!found) return false;
        path = *found;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("**", 0) != 0) lines.push_back(line);
    }
    return true;
}

}  // namespace

TFormatGenerator::TFormatGenerator() = default;

TFormatGenerator::~TFormatGenerator() { CloseProgressWindow(); }

std::string TFormatGenerator::ClassName() const { return NameOf(typeid(*this)); }

std::string TFormatGenerator::GetSelectionText() const
{
    // A record printed on its own is no whole set.
    if (const auto* records = dynamic_cast<const TExportRecords*>(dataSet_); records && records->IsSingleRecord())
        return GetPSEText("PSESelectedRecordsFormat");
    return GetNewMessage("AllRecords");
}

void TFormatGenerator::SetDataSet(TExportDataSet* dataSet)
{
    if (dataSet && !SupportsDataSet(*dataSet))
        throw Exception(ClassName() + ": unsupported dataset type " + NameOf(typeid(*dataSet)));
    dataSet_ = dataSet;
}

std::string TFormatGenerator::HeadingOf(const TExportDataSet& dataSet)
{
    const std::string format = dataSet.GetFormatName();
    return format.empty() ? dataSet.GetTitle() : format + " from " + dataSet.GetTitle();
}

void TFormatGenerator::CheckInputs() const
{
    if (!dataSet_) throw Exception("TFormatGenerator: Attempt to generate a nil dataset.  Please report this error.");
    if (!formatter_)
        throw Exception("TFormatGenerator: Attempt to generate to a nil formatter.  Please report this error.");
}

void TFormatGenerator::Describe()
{
    if (!dataSet_->IsComplete())
        throw Exception("TFormatGenerator: Could not retrieve complete printing data.  Please report this error.");
    formatter_->SetServerName(dataSet_->GetServerName());
    formatter_->SetHeading(HeadingOf(*dataSet_));
    formatter_->SetTitle(GetSelectionText());
}

void TFormatGenerator::Generate()
{
    if (useExternalProgress_) GenerateInsideCallersWindow();
    else GenerateWithProgress();
}

void TFormatGenerator::GenerateWithProgress()
{
    CheckInputs();
    formatter_->SetBold(false);
    OpenProgressWindow();
    try {
        Describe();
        formatter_->BeginDoc();
        UpdateProgress();
        // Abort pressed meanwhile has ended the document already.
        if (formatter_->IsActive()) GenerateBody();
        // An aborted document is over already: ending it again would report
        // the user's Abort as a failure.
        if (formatter_->IsActive()) formatter_->EndDoc();
    } catch (...) {
        CloseProgressWindow();
        throw;
    }
    CloseProgressWindow();
}

void TFormatGenerator::GenerateInsideCallersWindow()
{
    CheckInputs();
    formatter_->SetBold(false);
    Describe();
    formatter_->SetOmitPageLine(true);
    formatter_->BeginSection();
    formatter_->SetOmitPageLine(false);
    UpdateProgress();
    GenerateBody();
}

void TFormatGenerator::OpenProgressWindow()
{
    CloseProgressWindow();
    abortRequested_ = false;
    auto* form = new TGenerationProgressForm(&ui::Application());
    if (!dynamic_cast<ui::TLabel*>(form->FindComponent("Message")) ||
        !dynamic_cast<ui::TButton*>(form->FindComponent("Abort"))) {
        ui::TComponent::Free(form);
        throw Exception("Message box control locaation error.  Please report this error.");
    }
    form->OnAbort = [this] { RequestAbort(); };
    progressForm_ = form;
    ownProgressForm_ = true;
    form->Show();
    form->SetActiveControl(form->Abort);
}

void TFormatGenerator::CloseProgressWindow()
{
    if (!ownProgressForm_) return;
    ui::TForm* form = progressForm_;
    progressForm_ = nullptr;
    ownProgressForm_ = false;
    if (form) {
        form->Hide();
        ui::TComponent::Free(form);
    }
}

void TFormatGenerator::UpdateProgress()
{
    auto* label = progressForm_ ? dynamic_cast<ui::TLabel*>(progressForm_->FindComponent("Message")) : nullptr;
    if (!label)
        throw Exception(
            "TFormatGenerator: Attempt to update non-existant progress indicator.  Please report this error.");
    label->SetCaption(formatter_->GetProgressText());
    ui::Application().ProcessMessages();
    if (abortRequested_ && formatter_->IsActive()) formatter_->Abort();
}

std::vector<std::string> TFormatGenerator::ReadDescriptorFile(const std::string& fileName,
                                                              const std::string& fallbackName)
{
    std::vector<std::string> lines;
    if (ReadDescriptorLines(fileName, lines)) return lines;
    lines.clear();
    const bool fallback = fallbackName != fileName;
    if (fallback && ReadDescriptorLines(fallbackName, lines)) return lines;
    ui::MessageDlg(fallback ? "The descriptor files would not open." : "The descriptor file would not open.",
                   ui::TMsgDlgType::mtError, ui::mbOK);
    return {};
}

}  // namespace halvex
