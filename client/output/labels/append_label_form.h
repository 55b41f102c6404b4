#pragma once
// "Append Label": the label a generator made, shown in an editable preview,
// appended to its label file as one comma-separated line per copy (for the
// label program outside the system) or printed at once, a page per copy.
// Publisher labels and the labels of a saved-list batch are appended
// without showing the window.

#include <memory>
#include <string>
#include <vector>

#include "client/output/labels/spine_label_generators.h"
#include "client/output/formatters/print_device.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMemo;
class TUpDown;
}  // namespace ui
class TMessageString;

class TAppendLabelForm : public THalvexForm {
public:
    static constexpr const char* PrintJobTitle = "Halvex Spine Label";
    // With the pad flag every line is filled up to this many commas.
    static constexpr int PaddedCommas = 50;

    explicit TAppendLabelForm(ui::TComponent* owner);
    ~TAppendLabelForm() override;

    // The openers: each makes the window, runs it and frees it. The records
    // are borrowed for the call; a title may be absent.
    // Shown; padded unless general parameter 141 is 1 or in the
    // registration office's mode.
    static void ShowItemSpineLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib);
    // Appended at once, not padded, from the template named.
    static void AppendItemSpineLabel(TConnection* connection, TItemRecord& item, const std::string& templateFile,
                                     const TMARCRec* bib);
    // Shown, padded.
    static void ShowHoldingsSpineLabel(TConnection* connection, const TMARCRec& holdings, const TMARCRec* bib);
    // Shown, not padded.
    static void ShowItemPropertyLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib);
    // Appended at once, not padded.
    static void ShowPublisherLabel(TConnection* connection, const TMARCRec& authority);

    void SetGenerator(std::shared_ptr<ISpineLabelGenerator> generator) { generator_ = std::move(generator); }
    bool GetPadLines() const { return padLines_; }
    void SetPadLines(bool pad) { padLines_ = pad; }
    // The generator's label into the preview.
    void Preview();
    // The edit's number; 1 when it is no number or outside 1-1000.
    int GetNumberOfCopies() const;
    // The preview's label appended once per copy (nothing for a label
    // without lines). EFileError when the file cannot be written.
    void AppendLabel();
    // The preview on the printer, a page per copy, then "Your label has
    // been sent to the printer.".
    void PrintLabel();

    // The file's line of a label: each line with its quotes doubled, quoted
    // when it holds a comma or a quote, joined by commas; padded to
    // PaddedCommas commas when pad.
    static std::string LabelFileLine(const std::vector<std::string>& lines, bool pad);
    // The printer Print Immediately draws on; nullptr restores the program's.
    static void SetPrintDevice(IPrintDevicePtr device);  // test hook

    void AppendLabelButtonClick(ui::TObject* sender);
    void PrintLabelButtonClick(ui::TObject* sender);
    // Digits, backspace and Tab pass; every other key is swallowed.
    void NumOfCopiesEditKeyPress(ui::TObject* sender, char32_t& key);

    ui::TMemo* PreviewMemo;
    ui::TLabel* NumberOfCopiesLabel;
    ui::TEdit* NumOfCopiesEdit;
    ui::TUpDown* CopiesUpDown;
    ui::TButton* AppendLabelButton;
    ui::TButton* PrintLabelButton;
    TMessageString* LabelPrinted;

private:
    std::vector<std::string> PreviewLines() const;

    std::shared_ptr<ISpineLabelGenerator> generator_;
    bool padLines_ = true;
};

}  // namespace halvex
