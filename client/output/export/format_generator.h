#pragma once
// Generators: each turns one kind of export data set into lines of an output
// formatter (a printer, a text file, an e-mail, a MARC exchange file). The
// base runs the frame every generation shares: the checks, a progress window
// with an Abort button, completing the data set, the page heading, the start
// and end of the document; a generator class writes only the body.
//
// A command calls, in order: SetOption (optional), SetDataSet, SetFormatter,
// optionally SetUseExternalProgress(true) with SetProgressForm, Generate.

#include <memory>
#include <string>
#include <vector>

#include "client/output/export/export_data_set.h"
#include "client/output/formatters/pse_formatter.h"

namespace halvex {

namespace ui {
class TForm;
}

class IFormatGenerator : public virtual IInterface {
public:
    // The name in Format lists and headings.
    virtual std::string GetFormatName() const = 0;
    // The file-dialog filter after the format name: "|*.txt|", "|*.rec|", "|*.*|".
    virtual std::string GetFileFilter() const = 0;
    // By the data set's class (a few generators also ask a server setting).
    virtual bool SupportsDataSet(const TExportDataSet& dataSet) const = 0;
    // What the heading names as the printed selection.
    virtual std::string GetSelectionText() const = 0;
    // Not owned; refused (Exception) for a data set of another class.
    virtual void SetDataSet(TExportDataSet* dataSet) = 0;
    virtual void SetFormatter(IPSEFormatterPtr formatter) = 0;
    virtual bool SetUseExternalProgress(bool useExternal) = 0;
    virtual ui::TForm* GetProgressForm() const = 0;
    virtual void SetProgressForm(ui::TForm* form) = 0;
    virtual void Generate() = 0;
    virtual int SetOption(int option) = 0;
};
using IFormatGeneratorPtr = std::shared_ptr<IFormatGenerator>;

class TFormatGenerator : public IFormatGenerator {
public:
    TFormatGenerator();
    ~TFormatGenerator() override;

    // Writes the data set's lines into the formatter.
    virtual void GenerateBody() = 0;
    // "All Records".
    std::string GetSelectionText() const override;
    int SetOption(int option) override { return option; }
    void SetDataSet(TExportDataSet* dataSet) override;
    // With the caller's progress window: the generation inside the caller's
    // open document; else GenerateWithProgress.
    void Generate() override;
    // Opens its own progress window, completes the data set, gives the
    // formatter server name, heading and title, and writes the document.
    virtual void GenerateWithProgress();

    void SetFormatter(IPSEFormatterPtr formatter) override { formatter_ = std::move(formatter); }
    bool SetUseExternalProgress(bool useExternal) override { return useExternalProgress_ = useExternal; }
    ui::TForm* GetProgressForm() const override { return progressForm_; }
    void SetProgressForm(ui::TForm* form) override { progressForm_ = form; }

    // Called by the bodies after each record, line or row: the formatter's
    // progress text into the window's "Message" label, the message loop once,
    // and the formatter aborted when Abort was pressed meanwhile.
    void UpdateProgress();
    // The Abort button: takes effect at the next UpdateProgress.
    void RequestAbort() { abortRequested_ = true; }
    bool GetAbortRequested() const { return abortRequested_; }

    // The heading rule: the format name, " from " and the title; the title
    // alone without a format name.
    static std::string HeadingOf(const TExportDataSet& dataSet);
    // The lines of a text file without those beginning with "**"; the
    // fallback's when the file does not open (names are found in the data
    // folders). Neither: an error box and no lines.
    static std::vector<std::string> ReadDescriptorFile(const std::string& fileName, const std::string& fallbackName);

    TExportDataSet* GetDataSet() const { return dataSet_; }
    IPSEFormatter* GetFormatter() const { return formatter_.get(); }
    const IPSEFormatterPtr& GetFormatterPtr() const { return formatter_; }
    // The generator's class name, as the frame's messages give it.
    std::string ClassName() const;

protected:
    void OpenProgressWindow();
    void CloseProgressWindow();
    // Steps every generation shares before the document: the checks, bold
    // off, completion, server name, heading and title.
    void CheckInputs() const;
    void Describe();

private:
    void GenerateInsideCallersWindow();

    bool abortRequested_ = false;
    bool useExternalProgress_ = false;
    TExportDataSet* dataSet_ = nullptr;
    IPSEFormatterPtr formatter_;
    ui::TForm* progressForm_ = nullptr;
    bool ownProgressForm_ = false;
};

}  // namespace halvex
