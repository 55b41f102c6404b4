#pragma once
// The label files: the templates the label generators read and the output
// files the label program outside the system reads (one label a line, its
// lines comma-separated, CR LF). They live in the label folder: the
// setting "LabelFolder" of "Cataloging", "labels" in the user's data folder
// by default, made 0700. A template given by name alone is looked for there,
// then in the data folders; a configured absolute path stands, and its
// output file lies beside it. The output file of a template is its name with
// the text after the file name's last "." replaced by "OUT".
//
// Each write makes the whole file anew in a temporary file beside it and
// renames that over it, under the file's lock ("<file>.lock"), so the label
// program never reads half a line and two running programs lose no label.

#include <string>
#include <vector>

namespace halvex {

enum class TLabelKind { Spine, HoldingsSpine, Property, Publisher };

class TLabelFileHandler {
public:
    // Rewrites the file empty, or with the byte-order-mark line alone when
    // WritesByteOrderMark(). EFileError when it cannot be written.
    static void EmptyLabelFile(const std::string& file);
    // The output files of the four kinds emptied; their templates never.
    static void ClearSpineLabelFile();
    static void ClearHoldingsSpineLabelFile();
    static void ClearPropertyLabelFile();
    static void ClearPublisherLabelFile();

    // "x.txt" -> "x.OUT", "x" -> "x.OUT"; only the file name's "." counts.
    static std::string GetOutputFileName(const std::string& name);

    // The label folder, made (0700) when missing.
    static std::string GetLabelFolder();
    // The template a name stands for: an absolute path as it is, else the
    // file in the label folder, else in a data folder (names matched
    // without regard to case); when none exists, where the label folder
    // would hold it.
    static std::string FindTemplate(const std::string& name);
    // A kind's template: the explicit one (item spine labels of a batch),
    // else the configured one, else the default name ("LabInput.txt",
    // "HoldLabInput.txt", "PropLab.txt"; the publisher label has none).
    static std::string GetTemplateName(TLabelKind kind, const std::string& explicitTemplate = "");
    // A kind's output file: the output name of an explicit or configured
    // template (beside an absolute one, else in the label folder), else
    // "SpineLab.txt", "HoldSpineLab.txt", "PropLab.OUT" or "PubLab.txt" in
    // the label folder.
    static std::string GetOutputFile(TLabelKind kind, const std::string& explicitTemplate = "");

    // General parameter 141 is 1, or the registration office's mode.
    static bool WritesByteOrderMark();
    // Each line and CR LF appended; a new file first gets the byte-order
    // mark's line when byteOrderMark. EFileError when nothing was written.
    static void AppendLines(const std::string& file, const std::vector<std::string>& lines, bool byteOrderMark);
};

}  // namespace halvex
