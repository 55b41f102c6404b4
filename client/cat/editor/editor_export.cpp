/*
 * Writes one record to a local file in its ISO 2709 form, asking for the file name and, when that
 * file exists, whether to append or replace. The menu handler gets the name from a save dialog and
 * passes it to ExportRecordToOvelFormat, which clones the record, runs the clone through
 * ConvertForLocalFile and writes the resulting text. Conversion and coding touch the clone alone,
 * so the record in the editor keeps its own text. Errors travel up as exceptions to the menu
 * handler, which shows them as a message, except failed assertions, which it passes on.
 */
#include "client/cat/editor/editor_export.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "client/cat/editor/editor_window.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/charset_table.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// Empty text is rejected first because all_of holds for an empty range, so std::stoi is not called
// on an empty string. A sign also fails, so "-5" is treated as a set name. Taking unsigned char
// keeps bytes above 127 from reaching isdigit as negative values.
bool IsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A field without subfields is converted as one piece; otherwise each subfield is converted by
// itself and put back at the same index.
void ConvertText(TMARCRec& copy, int number) {
    TUTF8Converter converter;
    for (int i = 0; i < copy.GetTagCount(); ++i) {
        TMARCTag* tag = copy.GetTag(i);
        if (!tag) continue;
        if (tag->GetSubfieldCount() == 0) {
            tag->SetData(converter.ConvertText(number, false, tag->GetData()));
            continue;
        }
        for (int s = 0; s < tag->GetSubfieldCount(); ++s)
            tag->SetSubfieldAt(s, converter.ConvertText(number, false, tag->GetSubfieldAt(s)));
    }
}

}  // namespace

void ConvertForLocalFile(TMARCRec& copy, const std::string& setting, bool exportMode) {
    if (IsNumber(setting)) {
        const int number = std::stoi(setting);
        // The text is already UTF-8, so that number skips the conversion but still sets the coding
        // below. With "28", a call outside export mode changes nothing, while export mode calls
        // the converter with 28 and sets the coding to "28".
        if (number != TCharSetConverter::kUTF8 && !(number == 28 && !exportMode)) ConvertText(copy, number);
        if (number != 28 || exportMode) copy.SetCharacterCoding(setting);
        return;
    }
    const bool utf8 = setting == "UTF-8";
    const bool noMapping = setting == "No Mapping";
    // The same rule for names: "UTF-8" only sets the coding, and "No Mapping" leaves the copy
    // alone unless exportMode is true.
    if (!utf8 && !(noMapping && !exportMode)) ConvertText(copy, TCharSetConverter::GetCharacterSetNumber(setting));
    if (!noMapping || exportMode) copy.SetCharacterCoding(setting);
}

TExportAppendReplaceForm::TExportAppendReplaceForm(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("ExportAppendReplaceForm");
    SetCaption("Export to Ovel Format");
    SetPosition(TPosition::poScreenCenter);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    QuestionLabel = new TLabel(this);
    QuestionLabel->SetName("QuestionLabel");
    QuestionLabel->SetCaption(
        "That file already exists.  Would you like to append the record to this file or replace the contents of "
        "the file with the record?");
    QuestionLabel->SetWordWrap(true);
    auto button = [this](const char* name, const char* caption, TModalResult result) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetModalResult(result);
        return b;
    };
    AppendButton = button("AppendButton", "Append", mrOk);
    AppendButton->SetDefault(true);
    // Replace answers mrAbort so that the caller can tell it from Append's mrOk and from Cancel.
    ReplaceButton = button("ReplaceButton", "Replace", mrAbort);
    CancelButton = button("CancelButton", "Cancel", mrCancel);
    CancelButton->SetCancel(true);
    auto& column = SetColumnLayout();
    column.Add(QuestionLabel, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(AppendButton);
    buttons.Add(ReplaceButton);
    buttons.Add(CancelButton);
    buttons.AddStretch();
    SetWidth(420);
    SetActiveControl(AppendButton);
}

bool ExportRecordToOvelFormat(const TMARCRec& record, std::string fileName) {
    if (fileName.empty()) return false;
    std::error_code error;
    bool append = false;
    if (std::filesystem::exists(fileName, error)) {
        ui::TOwnedPtr<TExportAppendReplaceForm> question(ui::Create<TExportAppendReplaceForm>(nullptr));
        const ui::TModalResult answer = question->ShowModal();
        // An answer other than Append or Replace leaves before the file is opened, so its contents
        // stay as they were.
        if (answer != ui::mrOk && answer != ui::mrAbort) return false;
        append = answer == ui::mrOk;
    } else if (std::filesystem::path(fileName).filename().string().find('.') == std::string::npos) {
        // The dot is looked for in the last path component alone, so one in a folder name does not
        // count: "old.data/rec1" becomes "old.data/rec1.rec".
        fileName += record.GetIsWorkform() ? ".wfm" : ".rec";
    }
    TPartialPtr<TMARCRec> copy = record.Clone();
    ConvertForLocalFile(*copy, TCatalogingRegistryInterface().GetDestinationCharacterSetByIndex(), true);
    // The text is complete before the stream is opened: with trunc, opening empties the file, and
    // an exception from the conversion must not cost the user the old contents.
    const std::string text = BuildRecordText(*copy, false);
    std::ofstream out(fileName, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << text;
    // Stream errors are silent and output is buffered, so the flush brings a failed open or write
    // to light here.
    if (!out.flush()) throw EFileError("Cannot write " + fileName);
    return true;
}

namespace {
// A lookup that gives back nothing or the message's own key counts as untranslated, and the
// English text is used.
std::string CatSysText(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage("CatSys", key);
    return text.empty() || text == GetUnitMessageKey("CatSys", key) ? english : text;
}
}  // namespace

void ExportToOvelFormatMenuItemClick(TEditorWindow& window) {
    TMARCRec* record = window.GetCurrentRecord();
    if (!record) return;
    ui::TSaveDialog dialog(&window);
    if (record->GetIsWorkform()) {
        dialog.Title = EditorMessage("SaveWorkformAs", "Save Workform As") + "...";
        dialog.DefaultExt = "*.wfm";
        dialog.Filter = EditorMessage("Workforms", "Workforms") + " (*.wfm)|*.WFM|" +
                        CatSysText("AllFiles", "All Files") + " (*.*)|*.*|";
    } else {
        dialog.Title = CatSysText("SaveRecordAs", "Save Record As") + "...";
        dialog.DefaultExt = "*.rec";
        dialog.Filter = CatSysText("Records", "Records") + " (*.rec)|*.REC|" + CatSysText("AllFiles", "All Files") +
                        " (*.*)|*.*|";
    }
    if (!dialog.Execute()) return;
    try {
        ExportRecordToOvelFormat(*record, dialog.FileName);
    } catch (const EAssertionFailed&) {
        // This handler stands before the general one so that a failed assertion is not reduced to
        // a message box.
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
    }
    // Reached after a write, a cancelled question or a reported error, but not when the save
    // dialog itself was cancelled.
    window.ShowCurrentPart();
}

}  // namespace halvex
