/*
 * Carries a label from its generator into a memo and from there to a file or a printer. Both ways
 * out read the memo back and do not ask the generator again, so the user's edits count. The static
 * openers build the window through one helper, which sets the generator before it previews; they
 * then show the window or append at once, and free it. Appending still needs the generator for the
 * name of the output file, while printing needs only the memo. The print device is shared by all
 * windows of the program.
 */
#include "client/output/labels/append_label_form.h"

#include <charconv>

#include "client/cat/items/item_record.h"
#include "client/parameters/user_list.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/records/marc_flavour.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/font_manager.h"
#include "utilities/singleton.h"

namespace halvex {

using namespace ui;

namespace {

// A static inside a function is made on first use, so it does not depend on the order in which
// globals are set up. It is returned by reference so that SetPrintDevice can replace it.
IPrintDevicePtr& InstalledPrintDevice()
{
    static IPrintDevicePtr device;
    return device;
}

// Makes the real device only when something is printed. After SetPrintDevice(nullptr) the next
// print makes a new one. The copy returned keeps a device alive through its job even if another is
// installed meanwhile.
IPrintDevicePtr LabelPrintDevice()
{
    if (!InstalledPrintDevice()) InstalledPrintDevice() = std::make_shared<TUIPrintDevice>();
    return InstalledPrintDevice();
}

std::string LabelFileField(const std::string& line)
{
    std::string field;
    for (char c : line) {
        field += c;
        if (c == '"') field += '"';
    }
    // The test runs after the doubling, which adds nothing but quotes and so cannot change its
    // outcome. For example, a "b", c becomes a ""b"", c and is then wrapped in quotes.
    if (field.find_first_of(",\"") != std::string::npos) field = "\"" + field + "\"";
    return field;
}

// The window made, its label previewed; what the opener does next is its own.
TAppendLabelForm* LabelWindow(TConnection* connection, std::shared_ptr<ISpineLabelGenerator> generator, bool pad)
{
    // The application owns the window, so each path that ends with it has to free it or it stays
    // until the program ends.
    auto* form = Create<TAppendLabelForm>(&Application());
    if (connection) form->SetConnection(connection);
    // The generator has to be in place before Preview, which leaves the memo empty without one.
    form->SetGenerator(std::move(generator));
    form->SetPadLines(pad);
    form->Preview();
    return form;
}

// Returns once the window is closed. The modal result is not looked at, because the button
// handlers have done their work by then.
void ShowModally(TAppendLabelForm* form)
{
    form->ShowModal();
    TComponent::Free(form);
}

// Frees the window on both ways out. A failed write is passed on to the opener's caller after
// that, as no window is on screen to report it.
void AppendAtOnce(TAppendLabelForm* form)
{
    try {
        form->AppendLabel();
    } catch (...) {
        TComponent::Free(form);
        throw;
    }
    TComponent::Free(form);
}

}  // namespace

TAppendLabelForm::TAppendLabelForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AppendLabelForm");
    SetCaption("Append Label");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    // The controls are made with the form as their owner, which is why the destructor has nothing
    // to delete.
    PreviewMemo = new TMemo(this);
    PreviewMemo->SetName("PreviewMemo");
    PreviewMemo->SetScrollBars(TScrollStyle::ssBoth);
    // Each memo line becomes one field of the label file, so a long line is scrolled and not
    // broken on the screen.
    PreviewMemo->SetWordWrap(false);
    PreviewMemo->SetMinSize(320, 160);
    NumOfCopiesEdit = new TEdit(this);
    NumOfCopiesEdit->SetName("NumOfCopiesEdit");
    NumOfCopiesEdit->SetText("1");
    NumOfCopiesEdit->OnKeyPress = [this](TObject* sender, char32_t& key) { NumOfCopiesEditKeyPress(sender, key); };
    NumberOfCopiesLabel = new TLabel(this);
    NumberOfCopiesLabel->SetName("NumberOfCopiesLabel");
    NumberOfCopiesLabel->SetCaption("Number of copies:");
    NumberOfCopiesLabel->SetFocusControl(NumOfCopiesEdit);
    CopiesUpDown = new TUpDown(this);
    CopiesUpDown->SetName("CopiesUpDown");
    // This range is used twice: by the arrows and by GetNumberOfCopies, which reads both ends from
    // here. Changing it changes which typed numbers are accepted.
    CopiesUpDown->SetMin(1);
    CopiesUpDown->SetMax(1000);
    CopiesUpDown->SetPosition(1);
    CopiesUpDown->SetWrap(false);
    CopiesUpDown->SetAssociate(NumOfCopiesEdit);
    CopiesUpDown->SetTabStop(false);
    AppendLabelButton = new TButton(this);
    AppendLabelButton->SetName("AppendLabelButton");
    AppendLabelButton->SetCaption("Append Label to File");
    AppendLabelButton->OnClick = [this](TObject* sender) { AppendLabelButtonClick(sender); };
    PrintLabelButton = new TButton(this);
    PrintLabelButton->SetName("PrintLabelButton");
    PrintLabelButton->SetCaption("Print Immediately");
    PrintLabelButton->OnClick = [this](TObject* sender) { PrintLabelButtonClick(sender); };
    LabelPrinted = new TMessageString(this, "LabelPrinted", "Your label has been sent to the printer.");

    auto& column = SetColumnLayout();
    column.Add(PreviewMemo, 1);
    auto& copies = column.AddRow();
    copies.Add(NumberOfCopiesLabel);
    copies.Add(NumOfCopiesEdit);
    copies.Add(CopiesUpDown);
    copies.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(AppendLabelButton);
    buttons.Add(PrintLabelButton);
    SetActiveControl(AppendLabelButton);
}

TAppendLabelForm::~TAppendLabelForm() = default;

void TAppendLabelForm::ShowItemSpineLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib)
{
    const bool pad = TPatronEditorParameters::GetValue() != 1 && !TMARCFlag::IsRegistrationOffice();
    ShowModally(LabelWindow(connection, std::make_shared<TItemSpineLabelGenerator>(connection, item, bib), pad));
}

void TAppendLabelForm::AppendItemSpineLabel(TConnection* connection, TItemRecord& item,
                                            const std::string& templateFile, const TMARCRec* bib)
{
    AppendAtOnce(LabelWindow(connection, std::make_shared<TItemSpineLabelGenerator>(connection, item, bib, templateFile),
                             false));
}

void TAppendLabelForm::ShowHoldingsSpineLabel(TConnection* connection, const TMARCRec& holdings, const TMARCRec* bib)
{
    ShowModally(LabelWindow(connection, std::make_shared<THoldingsSpineLabelGenerator>(holdings, bib), true));
}

void TAppendLabelForm::ShowItemPropertyLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib)
{
    ShowModally(LabelWindow(connection, std::make_shared<TItemPropertyLabelGenerator>(connection, item, bib), false));
}

void TAppendLabelForm::ShowPublisherLabel(TConnection* connection, const TMARCRec& authority)
{
    AppendAtOnce(LabelWindow(connection, std::make_shared<TAuthPublisherLabelGenerator>(authority), false));
}

// Clears first, so edits are lost and a window without a generator ends up empty. When the
// generator gives no lines, the memo stays empty too, and AppendLabel then writes nothing.
void TAppendLabelForm::Preview()
{
    PreviewMemo->GetLines().Clear();
    if (!generator_) return;
    TLabelLines lines;
    generator_->GenerateLabel(lines);
    for (const std::string& line : lines) PreviewMemo->GetLines().Add(line);
}

// Blank lines are kept, as each stands for an empty field of the label file.
std::vector<std::string> TAppendLabelForm::PreviewLines() const
{
    std::vector<std::string> lines;
    const TStrings& memo = PreviewMemo->GetLines();
    for (int i = 0; i < memo.GetCount(); ++i) lines.push_back(memo.Get(i));
    return lines;
}

// A number outside the range is not moved to the nearest end: 1001 gives 1, not 1000.
int TAppendLabelForm::GetNumberOfCopies() const
{
    const std::string text = NumOfCopiesEdit->GetText();
    int copies = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
    // The whole text must be a number. For "2x" the parse stops after the 2, short of the end, so
    // the value becomes -1 and the result 1. A number too large for int reports an error and ends
    // the same way.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) copies = -1;
    return copies < CopiesUpDown->GetMin() || copies > CopiesUpDown->GetMax() ? 1 : copies;
}

std::string TAppendLabelForm::LabelFileLine(const std::vector<std::string>& lines, bool pad)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "," : "") + LabelFileField(lines[i]);
    // Three lines bring two commas of their own, so 48 are added to reach 50. With 51 lines or
    // more nothing is added and nothing is cut. An empty label is left out, as size() - 1 would
    // wrap around.
    if (pad && !lines.empty())
        for (size_t commas = lines.size() - 1; commas < static_cast<size_t>(PaddedCommas); ++commas) text += ',';
    return text;
}

void TAppendLabelForm::AppendLabel()
{
    const std::vector<std::string> lines = PreviewLines();
    // A missing template gave no label: nothing to append.
    if (lines.empty() || !generator_) return;
    const std::string line = LabelFileLine(lines, padLines_);
    // All copies go in one call as equal lines, so the copy count is the number of lines added.
    TLabelFileHandler::AppendLines(generator_->GetOutputFileName(),
                                   std::vector<std::string>(static_cast<size_t>(GetNumberOfCopies()), line),
                                   TLabelFileHandler::WritesByteOrderMark());
}

void TAppendLabelForm::PrintLabel()
{
    const IPrintDevicePtr device = LabelPrintDevice();
    const std::vector<std::string> lines = PreviewLines();
    const TIniFileFontManager fonts(TSingleton<THalvexIniFile>::Instance().GetIniFile());
    // Starts from the device's own font and replaces only name and size, so its other attributes
    // stay as they are.
    TFont font = device->GetFont();
    font.Name = fonts.GetFontName();
    font.Size = fonts.GetFontSize();
    device->SetTitle(PrintJobTitle);
    device->SetFont(font);
    // Title and font are set before the job begins. From here on the job must end in either EndDoc
    // or Abort.
    device->BeginDoc();
    try {
        const int copies = GetNumberOfCopies();
        for (int copy = 0; copy < copies; ++copy) {
            // The job opens on its first page, so a new page is needed only from the second copy
            // on.
            if (copy) device->NewPage();
            const int height = device->GetLineSpacing();
            for (size_t k = 0; k < lines.size(); ++k) {
                // Line k starts k line heights down: with a spacing of 22 the tops are 0, 22 and
                // 44.
                const int top = static_cast<int>(k) * height;
                // NoPrefix prints an ampersand as it is, and NoClip lets a line wider than the
                // page rectangle run on.
                device->DrawText(lines[k], TRect{0, top, device->GetPageWidth(), top + height},
                                 dt::SingleLine | dt::NoPrefix | dt::NoClip);
            }
        }
    } catch (...) {
        // A failure part way drops the job and is passed on, so the message that the label was
        // sent does not appear.
        device->Abort();
        throw;
    }
    device->EndDoc();
    ShowFormMessage(this, LabelPrinted, TMsgDlgType::mtInformation, mbOK);
}

// Applies to every window of the program until it is called again, so a test has to reset it.
void TAppendLabelForm::SetPrintDevice(IPrintDevicePtr device) { InstalledPrintDevice() = std::move(device); }

void TAppendLabelForm::AppendLabelButtonClick(TObject*)
{
    AppendLabel();
    // Reached only if the append did not throw. After a failed write the window stays open with
    // the edited label.
    SetModalResult(mrOk);
}

void TAppendLabelForm::PrintLabelButtonClick(TObject*) { PrintLabel(); }

void TAppendLabelForm::NumOfCopiesEditKeyPress(TObject*, char32_t& key)
{
    if ((key >= U'0' && key <= U'9') || key == U'\b') return;
    // Tab moves on, as it did before it reached the filter on the system.
    if (key == U'\t') return;
    // The key comes by reference, and zero tells the control to drop it. Text set in another way
    // does not pass here, so GetNumberOfCopies checks the number again.
    key = 0;
}

}  // namespace halvex
