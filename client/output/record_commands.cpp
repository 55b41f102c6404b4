/*
 * Callers reach the commands through the installed IRecordOutput, whose Output turns the numbers
 * 30, 31 and 32 into print, save and e-mail; lines of plain text are wrapped as a TExportText and
 * take the same way. These calls go on to one printer, one saver and one e-mailer, which exist
 * from InstallRecordCommands until RemoveRecordCommands; outside that span they do nothing.
 * Printing and saving both end in Generate, which joins generator, data set and formatter, while
 * e-mailing is left to its form. Between calls the commands keep the last cancel answer, the
 * copies and background choice of Print, and the folder last saved to.
 */
#include "client/output/record_commands.h"

#include <filesystem>

#include "client/output/email_form.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/file_exists_form.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_registry.h"
#include "client/output/print_form.h"
#include "client/output/pse_module.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/shell/output_service.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/font_manager.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/singleton.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSaveTitle = "Save Records";

// A window of one command: freed when the command ends, however it ends.
template <class T>
class TCommandWindow {
public:
    // The application object is the owner, so the form would outlast the command if the destructor
    // did not free it.
    TCommandWindow() : form_(Create<T>(&Application())) {}
    ~TCommandWindow() { TComponent::Free(form_); }
    // A copy would free the same form a second time.
    TCommandWindow(const TCommandWindow&) = delete;
    TCommandWindow& operator=(const TCommandWindow&) = delete;
    T* operator->() const { return form_; }

private:
    T* form_;
};

std::string NewConnectionText()
{
    static const TMessageTable general(
        "GeneralDataModule",
        {{"NewConnectionStart", "Please wait while a new connection is established for background printing."}});
    return GetDataModuleMessage(general, "NewConnectionStart");
}

// The information window shown while the second connection is made.
class TBackgroundPrintWait : public TForm {
public:
    explicit TBackgroundPrintWait(TComponent* owner) : TForm(owner)
    {
        SetName("WaitWindow");
        SetCaption(DialogTypeName(TMsgDlgType::mtInformation));
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetPosition(TPosition::poScreenCenter);
        SetFormStyle(TFormStyle::fsStayOnTop);
        // The label is owned by the form and goes with it.
        auto* message = new TLabel(this);
        message->SetName("Message");
        message->SetCaption(NewConnectionText());
        SetColumnLayout().Add(message);
    }
};

// The error_code overload does not throw: a path that cannot be examined counts as absent, and
// ChooseWriteMode then asks no question about it.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Each print gets its own formatter, font manager and printer configuration; only the ini file
// behind the fonts is shared. The device may be null, as SetPrintDevice allows.
IPSEFormatterPtr PrintFormatter(int copies, bool columns, const IPrintDevicePtr& device)
{
    return TFormatterFactory::CreatePrintFormatter(
        copies, std::make_shared<TIniFileFontManager>(TSingleton<THalvexIniFile>::Instance().GetIniFile()),
        std::make_shared<TRegistryPrinterConfiguration>(), columns, device);
}

// The generation; an exception aborts the output that runs and goes on.
void Generate(IFormatGenerator& generator, TExportDataSet& dataSet, const IPSEFormatterPtr& formatter)
{
    // The generator gets a plain pointer, so the caller must keep the data set alive until
    // Generate has returned or thrown.
    generator.SetDataSet(&dataSet);
    generator.SetFormatter(formatter);
    try {
        generator.Generate();
    } catch (...) {
        // An exception can come before the formatter has started any output; Abort is called only
        // on one that reports itself active. The exception goes on in both cases.
        if (formatter->IsActive()) formatter->Abort();
        throw;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The record printer

TConnection* TRecordPrinter::OpenBackgroundConnection()
{
    auto* wait = Create<TBackgroundPrintWait>(&Application());
    waitWindow_ = wait;
    wait->Show();
    // Opening the connection blocks this thread, so pending messages are handled first; otherwise
    // the window might not be painted before the wait.
    Application().ProcessMessages();
    TConnection* connection = nullptr;
    try {
        connection = TSingleton<TConnectionManager>::Instance().OpenExtraConnection();
    } catch (...) {
        // The member is cleared before the form is freed, here and on the normal path, so
        // GetWaitWindow cannot return a freed form.
        waitWindow_ = nullptr;
        TComponent::Free(wait);
        throw;
    }
    waitWindow_ = nullptr;
    wait->Hide();
    TComponent::Free(wait);
    return connection;
}

void TRecordPrinter::Run(TExportDataSet& dataSet, const IFormatGeneratorPtr& generator, int option, int copies,
                         bool columns, bool background)
{
    // The Print window returns a null generator when no format takes the data set. Nothing is
    // printed then, and cancelled_ keeps the answer of the window.
    if (!generator) return;
    generator->SetOption(option);
    // The formatter is made before the second connection, so a failure here leaves no connection
    // to give back.
    const IPSEFormatterPtr formatter = PrintFormatter(copies, columns, device_);
    // The second connection goes when the print ends, however it ends.
    // A record list printed over it is given back its own connection first.
    struct TSecondConnection {
        // With the null defaults the destructor does nothing for a foreground print, or when
        // opening the connection throws.
        TConnection* Connection = nullptr;
        TExportRecordList* List = nullptr;
        TConnection* ListConnection = nullptr;
        ~TSecondConnection()
        {
            if (!Connection) return;
            // The list must get its own connection back before the second one is freed, or it
            // would be left pointing at a freed connection.
            if (List) List->SetConnection(ListConnection);
            if (TConnectionHandler* handler = GetConnectionHandler()) handler->FreeConnection(Connection);
        }
    } second;
    if (background) {
        second.Connection = OpenBackgroundConnection();
        // Only a TExportRecordList can be moved to another connection. For other data sets List
        // stays null, and the destructor just frees the connection.
        second.List = second.Connection ? dynamic_cast<TExportRecordList*>(&dataSet) : nullptr;
        if (second.List) {
            second.ListConnection = second.List->GetConnection();
            second.List->SetConnection(second.Connection);
        }
    }
    Generate(*generator, dataSet, formatter);
}

void TRecordPrinter::Export(std::shared_ptr<TExportDataSet> dataSet, bool columns)
{
    if (!dataSet) return;
    TCommandWindow<TPrintForm> form;
    // The form holds a plain pointer to the data set; the dataSet parameter outlives the form and
    // keeps it valid.
    form->SetDataSet(dataSet.get());
    form->ShowBackgroundOption(dynamic_cast<TExportRecordList*>(dataSet.get()) != nullptr);
    // Each result other than mrOk counts as cancelled, closing the window included.
    cancelled_ = form->ShowModal() != mrOk;
    if (cancelled_) return;
    // Copies and background choice go straight to Run and are not stored, so a print from here
    // does not change what Print uses later without a window. The form lives until Run returns.
    Run(*dataSet, form->GetSelectedGenerator(), form->GetRangeOption(), form->GetCopies(), columns,
        form->PrintInBackground());
}

void TRecordPrinter::Print(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator, bool showDialog)
{
    if (!dataSet || !generator) return;
    if (showDialog) {
        TCommandWindow<TPrintForm> form;
        form->SetDataSet(dataSet.get());
        form->ShowBackgroundOption(dynamic_cast<TExportRecordList*>(dataSet.get()) != nullptr);
        cancelled_ = form->ShowModal() != mrOk;
        // A cancelled window leaves the copies and background choice of the last confirmed one in
        // place.
        if (!cancelled_) {
            copies_ = form->GetCopies();
            printInBackground_ = form->PrintInBackground();
        }
    }
    // cancelled_ may still be true from an earlier window; testing showDialog as well keeps that
    // old answer from stopping a print that shows no window.
    if (showDialog && cancelled_) return;
    // The caller's generator prints without the window's range.
    Run(*dataSet, generator, 0, copies_, false, printInBackground_);
}

// ---------------------------------------------------------------------------
// The record file saver

std::string TRecordFileSaver::GetInitialFolder() const
{
    std::error_code error;
    // A remembered folder that has since been removed, or cannot be examined, falls back to the
    // documents folder without an exception.
    if (!lastFolder_.empty() && std::filesystem::is_directory(lastFolder_, error)) return lastFolder_;
    return DocumentsFolder();
}

void TRecordFileSaver::RememberFolder(const std::string& fileName)
{
    // For "/home/lists/a.txt" this is "/home/lists". A bare file name has no parent, and the
    // folder remembered before is kept.
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    if (!folder.empty()) lastFolder_ = folder;
}

std::string TRecordFileSaver::CSVFileName(const std::string& fileName)
{
    // Only the last part of the path is tested: "/data.csv/list" has the name "list" and becomes
    // "/data.csv/list.csv". A path that ends in a separator has no name and is returned unchanged.
    const std::string name = std::filesystem::path(fileName).filename().string();
    if (name.empty() || name.find(".csv") != std::string::npos) return fileName;
    return fileName + ".csv";
}

bool TRecordFileSaver::ChooseWriteMode(const std::string& fileName, TWriteMode& mode)
{
    // The mode is set before the first return, so callers may pass an uninitialised variable. A
    // new file is written in overwrite mode without a question.
    mode = TWriteMode::wmOverwrite;
    if (!FileExists(fileName)) return true;
    TCommandWindow<TFileExistsForm> question;
    question->FileName = fileName;
    if (question->ShowModal() != mrOk) return false;
    // Every answer confirmed with OK other than "Append" overwrites.
    mode = question->Mode == "Append" ? TWriteMode::wmAppend : TWriteMode::wmOverwrite;
    return true;
}

void TRecordFileSaver::Export(std::shared_ptr<TExportDataSet> dataSet, bool columns)
{
    if (!dataSet) return;
    const std::vector<IFormatGeneratorPtr> generators = TPSEGeneratorFactory::GetRegisteredGenerators(*dataSet);
    std::string filter;
    // Each generator must add exactly one pair of name and mask, such as "Text|*.txt|", because
    // the chosen filter is mapped back to a generator by its position.
    for (const IFormatGeneratorPtr& generator : generators)
        filter += PlainFormatName(*generator) + generator->GetFileFilter();
    TSaveDialog dialog(&Application());
    dialog.Title = kSaveTitle;
    dialog.Filter = filter;
    dialog.FilterIndex = 1;
    const std::string preferred = dataSet->GetPreferredFormat();
    // FilterIndex counts from 1, so a match at generators[2] selects filter 3. Without a match the
    // first filter stays selected.
    for (size_t i = 0; !preferred.empty() && i < generators.size(); ++i)
        if (generators[i]->GetFormatName() == preferred) {
            dialog.FilterIndex = static_cast<int>(i) + 1;
            break;
        }
    dialog.InitialDir = GetInitialFolder();
    // "Warning!" asks about an existing file, once.
    dialog.Options &= ~ofOverwritePrompt;
    if (!dialog.Execute()) return;
    // The folder is remembered as soon as the dialog is confirmed, even if the question about an
    // existing file is then cancelled.
    RememberFolder(dialog.FileName);
    const int index = dialog.FilterIndex - 1;
    // With no generators the index is 0 and the size is 0, so the command ends here without
    // writing.
    if (index < 0 || index >= static_cast<int>(generators.size())) return;
    const IFormatGeneratorPtr& generator = generators[static_cast<size_t>(index)];
    // The exchange format is recognised by its display name, so the generator must return exactly
    // this message text.
    const bool exchangeFile = generator->GetFormatName() == GetPSEText("PSEMARCBinaryFormat");
    // Only the file name is searched for a dot, not its folders: "titles" becomes "titles.rec",
    // while "titles.old" stays as chosen.
    std::string fileName = dialog.FileName;
    // The exchange file gets ".rec" without an extension: the question is
    // about the file that would be written.
    if (exchangeFile && std::filesystem::path(fileName).filename().string().find('.') == std::string::npos)
        fileName += ".rec";
    TWriteMode mode;
    if (!ChooseWriteMode(fileName, mode)) return;
    // The exchange formatter takes no columns choice; that flag matters only for the other
    // formats.
    const IPSEFormatterPtr formatter = exchangeFile ? TFormatterFactory::CreateMARC2709Formatter(fileName, mode)
                                                    : TFormatterFactory::CreateFileFormatter(fileName, mode, columns);
    Generate(*generator, *dataSet, formatter);
}

void TRecordFileSaver::SaveToFile(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator)
{
    if (!dataSet || !generator) return;
    TSaveDialog dialog(&Application());
    dialog.Title = kSaveTitle;
    // The mask lets any name through, which is why the ending is added afterwards by CSVFileName.
    dialog.Filter = "csv|*.*|";
    dialog.FilterIndex = 1;
    dialog.InitialDir = GetInitialFolder();
    dialog.Options &= ~ofOverwritePrompt;
    if (!dialog.Execute()) return;
    RememberFolder(dialog.FileName);
    // The ending is added before ChooseWriteMode, so the question is about the file that is really
    // written.
    const std::string fileName = CSVFileName(dialog.FileName);
    TWriteMode mode;
    if (!ChooseWriteMode(fileName, mode)) return;
    Generate(*generator, *dataSet, TFormatterFactory::CreateFileFormatter(fileName, mode, false));
}

// ---------------------------------------------------------------------------
// The record e-mailer

void TRecordEmailer::Show(std::shared_ptr<TExportDataSet> dataSet, const std::string& address, bool columns)
{
    if (!dataSet) return;
    TCommandWindow<THalvexEmailForm> form;
    form->SetSendTo(address);
    form->SetColumns(columns);
    // The form works on a plain pointer; the dataSet parameter holds the data until the form has
    // been freed.
    form->SetDataSet(dataSet.get());
    cancelled_ = form->ShowModal() != mrOk;
}

void TRecordEmailer::Export(std::shared_ptr<TExportDataSet> dataSet, bool columns)
{
    // Moving the pointer leaves Show as the holder, so the command keeps no reference once Show
    // returns.
    Show(std::move(dataSet), std::string(), columns);
}

void TRecordEmailer::ExportTo(std::shared_ptr<TExportDataSet> dataSet, const std::string& address)
{
    Show(std::move(dataSet), address, false);
}

// ---------------------------------------------------------------------------
// The program's commands behind the record output

namespace {

struct TRecordCommands {
    std::unique_ptr<TRecordPrinter> Printer;
    std::unique_ptr<TRecordFileSaver> Saver;
    std::unique_ptr<TRecordEmailer> Emailer;
};

// The static is built on first use, so the accessors work in any order of static initialisation;
// its pointers are null until InstallRecordCommands fills them.
TRecordCommands& Commands()
{
    static TRecordCommands commands;
    return commands;
}

std::shared_ptr<IRecordOutput>& InstalledOutput()
{
    static std::shared_ptr<IRecordOutput> output;
    return output;
}

// Looks the command up on every call instead of keeping a pointer, so a caller that still holds
// this output after RemoveRecordCommands gets calls without effect, not a freed object.
class TRecordCommandOutput : public IRecordOutput {
public:
    void Print(std::shared_ptr<TExportDataSet> dataSet, bool columns) override
    {
        if (auto* printer = RecordPrinter()) printer->Export(std::move(dataSet), columns);
    }
    void Save(std::shared_ptr<TExportDataSet> dataSet, bool columns) override
    {
        if (auto* saver = RecordFileSaver()) saver->Export(std::move(dataSet), columns);
    }
    void Email(std::shared_ptr<TExportDataSet> dataSet, bool columns) override
    {
        if (auto* emailer = RecordEmailer()) emailer->Export(std::move(dataSet), columns);
    }
    void EmailTo(std::shared_ptr<TExportDataSet> dataSet, const std::string& address) override
    {
        if (auto* emailer = RecordEmailer()) emailer->ExportTo(std::move(dataSet), address);
    }
    void PrintWith(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator, bool showDialog) override
    {
        if (auto* printer = RecordPrinter()) printer->Print(std::move(dataSet), std::move(generator), showDialog);
    }
    void SaveToFile(std::shared_ptr<TExportDataSet> dataSet, IFormatGeneratorPtr generator) override
    {
        if (auto* saver = RecordFileSaver()) saver->SaveToFile(std::move(dataSet), std::move(generator));
    }
    // Without a printer the answer is false, the same as for a window closed with OK.
    bool IsPrintCancelled() const override { return RecordPrinter() && RecordPrinter()->GetCancelled(); }
    bool IsEmailCancelled() const override { return RecordEmailer() && RecordEmailer()->GetCancelled(); }
};

// The windows below the output module (the Messages windows and the lists
// that print their lines) hand over text; it goes out as a text data set.
class TTextOutputService : public IOutputService {
public:
    void PrintText(const std::vector<std::string>& lines, const std::string& title) override { Send(30, lines, title); }
    void SaveText(const std::vector<std::string>& lines, const std::string& title) override { Send(31, lines, title); }
    void EmailText(const std::vector<std::string>& lines, const std::string& title) override { Send(32, lines, title); }

private:
    // The numbers must match those tested in IRecordOutput::Output. The text is dropped when no
    // output is installed.
    static void Send(int command, const std::vector<std::string>& lines, const std::string& title)
    {
        if (auto output = GetRecordOutput()) output->Output(command, std::make_shared<TExportText>(lines, title));
    }
};

}  // namespace

// A command other than 30, 31 or 32 is ignored, like a null data set.
void IRecordOutput::Output(int command, std::shared_ptr<TExportDataSet> dataSet, bool columns)
{
    if (!dataSet) return;
    if (command == 30) Print(std::move(dataSet), columns);
    else if (command == 31) Save(std::move(dataSet), columns);
    else if (command == 32) Email(std::move(dataSet), columns);
}

void SetRecordOutput(std::shared_ptr<IRecordOutput> output) { InstalledOutput() = std::move(output); }
// Returns a copy of the pointer, so the output stays alive for a caller even if another one is
// installed meanwhile.
std::shared_ptr<IRecordOutput> GetRecordOutput() { return InstalledOutput(); }

void InstallRecordCommands()
{
    // The commands are made before the outputs that forward to them are installed. Calling this
    // again replaces all three, and the kept copies, folder and cancel answers start afresh.
    TRecordCommands& commands = Commands();
    commands.Printer = std::make_unique<TRecordPrinter>();
    commands.Saver = std::make_unique<TRecordFileSaver>();
    commands.Emailer = std::make_unique<TRecordEmailer>();
    SetRecordOutput(std::make_shared<TRecordCommandOutput>());
    SetOutputService(std::make_shared<TTextOutputService>());
}

void RemoveRecordCommands()
{
    // Only the outputs installed by InstallRecordCommands are taken out; one that other code has
    // put in their place stays.
    if (std::dynamic_pointer_cast<TRecordCommandOutput>(GetRecordOutput())) SetRecordOutput(nullptr);
    if (std::dynamic_pointer_cast<TTextOutputService>(GetOutputService())) SetOutputService(nullptr);
    TRecordCommands& commands = Commands();
    commands.Emailer.reset();
    commands.Saver.reset();
    commands.Printer.reset();
}

// These three hand out plain pointers that the next InstallRecordCommands or RemoveRecordCommands
// makes invalid, so callers should fetch them for each use.
TRecordPrinter* RecordPrinter() { return Commands().Printer.get(); }
TRecordFileSaver* RecordFileSaver() { return Commands().Saver.get(); }
TRecordEmailer* RecordEmailer() { return Commands().Emailer.get(); }

}  // namespace halvex
