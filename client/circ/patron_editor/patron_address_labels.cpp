/*
 * Turns a patron's MARC record into the lines of an address label by filling $ tokens in a layout,
 * then prints them or appends them to a file as one CSV row. Both ways meet in InterpretLayout,
 * which asks TPatronAddressLabelValues for each token. A single label takes layout, printer and
 * font from the saved settings; the file way takes a template file and names its output after it.
 * For a list of barcodes the patrons are fetched from the server one by one and passed to a single
 * generator. The progress factory and the fallback PDF path are shared by the whole process.
 */
#include "client/circ/patron_editor/patron_address_labels.h"

#include <filesystem>
#include <fstream>

#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printer.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/registry_interface.h"

namespace halvex {

namespace {

constexpr const char* kSection = "PatronAddressLabelSetup";
// The syntax the patron search asks the server for. The bytes that come back are then parsed under
// kMARC21Syntax, so the two are not interchangeable.
constexpr const char* kPatronInfoSyntax = "1.2.840.10003.5.1000.24.31";
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";

// The tokens a layout may use. GetTokenValue compares against the same spellings, so a name added
// here needs a branch there or it stays empty.
const std::vector<std::string>& TokenNames()
{
    static const std::vector<std::string> tokens{
        "$PREFIX",          "$PATRON_NAME",      "$PATRON_OTHER_NAME", "$OTHER_NAME_SUFFIX", "$FIRST_ADDR_LINE",
        "$SECOND_ADDR_LINE", "$THIRD_ADDR_LINE", "$FOURTH_ADDR_LINE",  "$FIFTH_ADDR_LINE",   "$CITY",
        "$STATE",           "$ZIP_CODE",         "$COUNTRY"};
    return tokens;
}

const TMessageTable& LabelTexts()
{
    static const TMessageTable table(
        "PatronLabels",
        {
            {"ProblemOpeningPatronLabelTemplate", "Sorry, there was a problem opening the patron label template"},
            {"ProblemWritingPatronLabel", "Sorry, there was a problem with the patron label output file."},
        });
    return table;
}

std::string LabelText(const char* name) { return GetDataModuleMessage(LabelTexts(), name); }

// Used when no progress factory is set. It never reports a cancel, so such a run goes through all
// the barcodes.
class TSilentProgress : public ILabelProgress {
public:
    void SetTotal(int) override {}
    void SetCurrent(int) override {}
    void SetCloseEnabled(bool) override {}
    void SetCompleted() override {}
    bool IsCancelled() override { return false; }
};

// A static inside a function is built on first use, so the setter can be called during start-up
// without depending on the order in which source files are initialised. The reference lets setter
// and reader share one slot.
TLabelProgressFactory& ProgressSlot()
{
    static TLabelProgressFactory factory;
    return factory;
}

// Empty means that PrintLabel falls back to patron-label.pdf in the temporary directory.
std::string& FallbackPdf()
{
    static std::string path;
    return path;
}

ui::TFont ArialTwelve()
{
    ui::TFont font;
    font.Name = "Arial";
    font.Size = 12;
    font.Style = {};
    font.Color = ui::clBlack;
    return font;
}

}  // namespace

// ---- values

TPatronAddressLabelValues::TPatronAddressLabelValues(const TMARCRec* record) : record_(record) {}

std::vector<std::string> TPatronAddressLabelValues::GetTokenNames() const { return TokenNames(); }

// Gives the text for one token. Whatever is missing, be it the record, the field or the subfield,
// gives an empty string, and so does an unknown token, so a layout can name parts that a patron
// doesn't have.
std::string TPatronAddressLabelValues::GetTokenValue(const std::string& token) const
{
    std::string value;
    if (!record_) return value;
    // Reads the first such subfield of the first field with this tag.
    auto first = [&](int tag, char code) {
        const TMARCTag* field = record_->FindTag(tag, 0);
        return field ? field->GetSubfield(code, 0) : std::string();
    };
    if (token == "$PREFIX") {
        value = first(100, 'e');
    } else if (token == "$PATRON_NAME") {
        // The name is formatted only when there is a 100 field to format.
        if (record_->FindTag(100, 0)) value = TMARCGeneralAdapter::GetAuthorName(record_, true);
    } else if (token == "$PATRON_OTHER_NAME") {
        value = first(111, 'a');
    } else if (token == "$OTHER_NAME_SUFFIX") {
        value = first(111, 'f');
    } else {
        // The first 270 whose first indicator is "1": the main address.
        const TMARCTag* address = record_->FindTagByIndicator1(270, "1", 0);
        // Without a main address all the address tokens are empty; another 270 is not used in its
        // place.
        if (!address) return value;
        // The address lines are repeats of $a in one 270, counted from zero: "$THIRD_ADDR_LINE"
        // maps to 2 and reads the third $a.
        static const std::pair<const char*, int> lines[] = {{"$FIRST_ADDR_LINE", 0},
                                                             {"$SECOND_ADDR_LINE", 1},
                                                             {"$THIRD_ADDR_LINE", 2},
                                                             {"$FOURTH_ADDR_LINE", 3},
                                                             {"$FIFTH_ADDR_LINE", 4}};
        for (const auto& [name, occurrence] : lines)
            if (token == name) value = address->GetSubfield('a', occurrence);
        if (token == "$CITY") value = address->GetSubfield('b', 0);
        if (token == "$STATE") value = address->GetSubfield('d', 0);
        if (token == "$ZIP_CODE") value = address->GetSubfield('e', 0);
        if (token == "$COUNTRY") value = address->GetSubfield('f', 0);
    }
    return value;
}

// An empty factory brings back the silent progress.
void SetLabelProgressFactory(TLabelProgressFactory factory) { ProgressSlot() = std::move(factory); }

// ---- fonts and configuration

TRegistryFontAdapter::TRegistryFontAdapter(const std::string& section, const std::string& valuePrefix,
                                           const ui::TFont* defaultFont)
    : registry_(std::make_unique<TRegistryInterface>(section)),
      prefix_(valuePrefix),
      default_(defaultFont ? *defaultFont : ArialTwelve())
{
    // The built-in default stores its colour as plain 0. A default passed by the caller keeps its
    // own colour.
    if (!defaultFont) default_.Color = 0;
}

// Defined here, where TRegistryInterface is a complete type, as the unique_ptr member needs for
// its deletion.
TRegistryFontAdapter::~TRegistryFontAdapter() = default;

// Reads the settings afresh on each call. Each value falls back on its own, so a stored name
// without a stored size gives that name in the default size. The reference is to a member that the
// next GetFont or SetFont overwrites, so copy the font to keep it.
const ui::TFont& TRegistryFontAdapter::GetFont()
{
    font_.Name = registry_->ReadString(prefix_ + "Name", default_.Name);
    font_.Size = registry_->ReadInteger(prefix_ + "Size", default_.Size);
    font_.Color = static_cast<ui::TColor>(registry_->ReadInteger(prefix_ + "Color", static_cast<int32_t>(default_.Color)));
    font_.Style = {};
    font_.Style.Bold = registry_->ReadBool(prefix_ + "Bold", default_.Style.Bold);
    font_.Style.Italic = registry_->ReadBool(prefix_ + "Italic", default_.Style.Italic);
    font_.Style.Underline = registry_->ReadBool(prefix_ + "Underline", default_.Style.Underline);
    font_.Style.StrikeOut = registry_->ReadBool(prefix_ + "StrikeOut", default_.Style.StrikeOut);
    return font_;
}

// Writes all seven values, even those equal to the default, so a saved font no longer depends on
// the default. The value names are the prefix plus a suffix: "Font" gives "FontName", "FontSize"
// and so on, and must match those in GetFont.
void TRegistryFontAdapter::SetFont(const ui::TFont& font)
{
    font_ = font;
    registry_->WriteString(prefix_ + "Name", font.Name);
    registry_->WriteInteger(prefix_ + "Size", font.Size);
    registry_->WriteInteger(prefix_ + "Color", static_cast<int32_t>(font.Color));
    registry_->WriteBool(prefix_ + "Bold", font.Style.Bold);
    registry_->WriteBool(prefix_ + "Italic", font.Style.Italic);
    registry_->WriteBool(prefix_ + "Underline", font.Style.Underline);
    registry_->WriteBool(prefix_ + "StrikeOut", font.Style.StrikeOut);
}

TPatronAddressLabelConfiguration::TPatronAddressLabelConfiguration()
    : registry_(std::make_unique<TRegistryInterface>(kSection))
{
    const ui::TFont arial = ArialTwelve();
    // The font shares the section with the layout and the printer name; the "Font" prefix keeps
    // its values apart. The adapter copies the default in its constructor, so a pointer to a local
    // is enough.
    font_ = std::make_unique<TRegistryFontAdapter>(kSection, "Font", &arial);
}

TPatronAddressLabelConfiguration::~TPatronAddressLabelConfiguration() = default;

// The layout used until one is saved. For a patron without a main address its last line shrinks to
// a comma and spaces, which PrintLabel leaves out.
std::string TPatronAddressLabelConfiguration::DefaultLayout()
{
    return "$PREFIX $PATRON_NAME\r\n$FIRST_ADDR_LINE\r\n$SECOND_ADDR_LINE\r\n$THIRD_ADDR_LINE\r\n"
           "$FOURTH_ADDR_LINE\r\n$CITY, $STATE  $ZIP_CODE";
}

std::string TPatronAddressLabelConfiguration::GetLayout() const { return registry_->ReadString("Layout", DefaultLayout()); }
void TPatronAddressLabelConfiguration::SetLayout(const std::string& text) { registry_->WriteString("Layout", text); }
// An empty name means that no printer was chosen, and PrintLabel then takes the default one.
std::string TPatronAddressLabelConfiguration::GetPrinterName() const { return registry_->ReadString("PrinterName", ""); }
void TPatronAddressLabelConfiguration::SetPrinterName(const std::string& name)
{
    registry_->WriteString("PrinterName", name);
}
const ui::TFont& TPatronAddressLabelConfiguration::GetFont() { return font_->GetFont(); }
void TPatronAddressLabelConfiguration::SetFont(const ui::TFont& font) { font_->SetFont(font); }

// ---- printing one label

void TPatronAddressLabelPrinter::SetFallbackPdfFile(const std::string& path) { FallbackPdf() = path; }

// Prints one label with the saved layout, printer and font. It answers false only when the layout
// gives no lines at all, and that is settled before the printer is touched.
bool TPatronAddressLabelPrinter::PrintLabel(const TMARCRec* record)
{
    TPatronAddressLabelConfiguration configuration;
    const TPatronAddressLabelValues values(record);
    const std::vector<std::string> lines = InterpretLayout(configuration.GetLayout(), values);
    if (lines.empty()) return false;
    ui::TPrinter& printer = ui::Printer();
    const std::string name = configuration.GetPrinterName();
    // The printer object is shared, so copies and output file are reset first. Otherwise a PDF
    // file set for an earlier label would catch this one too.
    printer.SetCopies(1);
    printer.SetOutputFile("");
    // SetPrinterName both selects the printer and tells whether it exists. A saved printer that
    // has since been removed is therefore handled like no choice at all.
    if (name.empty() || !printer.SetPrinterName(name)) {
        if (printer.GetPrinters().empty()) {
            // No printer at all: the label goes to a PDF file.
            printer.SetOutputFile(FallbackPdf().empty() ? std::filesystem::temp_directory_path().string() +
                                                              "/patron-label.pdf"
                                                        : FallbackPdf());
        } else {
            printer.SelectDefaultPrinter();
        }
    }
    printer.SetTitle("Patron Address Label");
    printer.BeginDoc();
    ui::TCanvas& canvas = printer.GetCanvas();
    canvas.SetFont(configuration.GetFont());
    int y = 0;
    for (const std::string& line : lines) {
        // Skips lines with nothing but blanks and commas, such as ",   " from an empty city line.
        // y doesn't advance for them, so the label closes up: with a text height of 20 and the
        // second of three lines empty, the first prints at 0 and the third at 20.
        if (line.find_first_not_of(" \t,") == std::string::npos) continue;
        canvas.TextOut(0, y, line);
        y += canvas.TextHeight(line);
    }
    printer.EndDoc();
    return true;
}

// ---- labels to a file

TPatronLabelGenerator::TPatronLabelGenerator(std::string templateFileName)
    : templateFileName_(std::move(templateFileName))
{
}

// Replaces the extension with .OUT, or adds it when there is none. A dot counts only after the
// last slash: "labels/a.txt" gives "labels/a.OUT", but in "dir.v1/labels" the dot at 3 lies before
// the slash at 6, so the result is "dir.v1/labels.OUT".
std::string TPatronLabelGenerator::OutputFileName(const std::string& templateFileName)
{
    const size_t slash = templateFileName.find_last_of("/\\");
    const size_t dot = templateFileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return templateFileName + ".OUT";
    return templateFileName.substr(0, dot) + ".OUT";
}

// Loads the template and notes the success in read_, so Generate doesn't read it again for each
// patron.
bool TPatronLabelGenerator::ReadTemplate()
{
    template_.clear();
    std::ifstream file(templateFileName_, std::ios::binary);
    read_ = file.good();
    if (!read_) {
        ui::MessageDlg(LabelText("ProblemOpeningPatronLabelTemplate"), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        // Accepts LF and CRLF files alike and stores CRLF: "a\nb" becomes "a\r\nb\r\n", the last
        // line included.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        template_ += line + "\r\n";
    }
    return true;
}

// Makes one CSV field. Quotes are doubled first and the whole is wrapped afterwards, so the outer
// quotes aren't doubled themselves: 5" box, A becomes "5"" box, A". A value without comma, quote
// or line break is returned as it is.
std::string TPatronLabelGenerator::CsvValue(const std::string& line)
{
    std::string value;
    for (char c : line) {
        value += c;
        if (c == '"') value += '"';
    }
    if (value.find_first_of(",\"\r\n") != std::string::npos) value = "\"" + value + "\"";
    return value;
}

// Appends one row for the patron, each line of the filled template being a column. Empty lines
// keep their column here, unlike on the printed label, so the columns of all rows stay in step.
bool TPatronLabelGenerator::Generate(const TMARCRec* record)
{
    if (!read_ && !ReadTemplate()) return false;
    const TPatronAddressLabelValues values(record);
    const std::vector<std::string> lines = InterpretLayout(template_, values);
    const std::string output = OutputFileName(templateFileName_);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "," : "") + CsvValue(lines[i]);
    std::error_code error;
    // Has to be asked before the file is opened, since opening for append creates it.
    const bool fresh = !std::filesystem::exists(output, error);
    std::ofstream file(output, std::ios::binary | std::ios::app);
    // A new file starts with the UTF-8 byte order mark and a line break, so the first patron
    // stands on the second line. Later runs add rows only.
    if (fresh) file << "\xEF\xBB\xBF\r\n";
    file << text << "\r\n";
    // Closing writes out what is still buffered, so a failure at that point shows in the test
    // below.
    file.close();
    if (!file) {
        ui::MessageDlg(LabelText("ProblemWritingPatronLabel"), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    return true;
}

// ---- labels for a list of barcodes

TPatronLabelManager::TPatronLabelManager(TConnection* connection) : connection_(connection) {}
TPatronLabelManager::~TPatronLabelManager() = default;

// Looks up one patron by barcode. On any failure currentRecord_ keeps the patron fetched before,
// so it may be used only after a true answer.
bool TPatronLabelManager::FetchPatron(const std::string& barcode)
{
    if (!connection_) return false;
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection_), ":PATINFO", barcode,
                                                      kCircUsePatronBarcode, kPatronInfoSyntax, false);
    search->Execute();
    if (search->Failed() || search->GetResultCount() == 0) return false;
    // Records count from 1. A result of another kind than a 2709 record gives null here and counts
    // as not found.
    const auto* iso = dynamic_cast<const TXarRecExt2709*>(search->FindRecord(1));
    if (!iso) return false;
    TPartialPtr<TMARCRec> record = TMARCRecFactory::CreateRecord(iso->RecordData(), kMARC21Syntax);
    if (!record) return false;
    currentRecord_ = std::move(record);
    return true;
}

// Appends a row for each barcode that has a patron and lists the others in one message at the end.
// True means that the run took place, not that all the barcodes were found.
bool TPatronLabelManager::GenerateLabels(const std::vector<std::string>& barcodes, const std::string& templateFileName)
{
    unknown_.clear();
    std::error_code error;
    const std::string output = TPatronLabelGenerator::OutputFileName(templateFileName);
    // A template already named "labels.OUT" would be its own output and get the rows appended to
    // it. equivalent recognises one file under two names but needs existing files; the comparison
    // of absolute paths also covers a file that isn't there yet.
    if (std::filesystem::equivalent(templateFileName, output, error) ||
        (std::filesystem::absolute(templateFileName, error) == std::filesystem::absolute(output, error))) {
        ui::MessageDlg(LabelText("ProblemWritingPatronLabel"), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    TPatronLabelGenerator generator(templateFileName);
    // Read before the loop, so a missing template is reported once and not for each barcode.
    if (!generator.ReadTemplate()) return false;
    std::shared_ptr<ILabelProgress> progress =
        ProgressSlot() ? ProgressSlot()() : std::make_shared<TSilentProgress>();
    progress->SetTotal(static_cast<int>(barcodes.size()));
    // Cancel is looked at between barcodes, so a patron already begun is finished.
    for (size_t i = 0; i < barcodes.size() && !progress->IsCancelled(); ++i) {
        progress->SetCloseEnabled(false);
        progress->SetCurrent(static_cast<int>(i + 1));
        // A barcode without a patron writes no label (not the previous one's).
        if (FetchPatron(barcodes[i]))
            generator.Generate(currentRecord_.get());
        else
            unknown_.push_back(barcodes[i]);
        // Reached only with the last barcode, so a run cancelled earlier is not shown as
        // completed.
        if (i + 1 == barcodes.size()) progress->SetCompleted();
        progress->SetCloseEnabled(true);
    }
    // After a cancel this lists only the barcodes tried so far.
    if (!unknown_.empty()) {
        std::string text = "No patron was found for these barcodes:";
        for (const auto& barcode : unknown_) text += "\r\n" + barcode;
        ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
    }
    return true;
}

}  // namespace halvex
