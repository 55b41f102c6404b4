/*
 * Loads, edits, checks and saves the display labels and indicator descriptions of MARC fields,
 * grouped by record format and language. A set lives on disk either as one MARC record (".rec") or
 * as "$"-separated lines (".txt"); opening picks the loader by extension, and both loaders fill
 * the same languages, formats and labels in memory. Texts and indicator descriptions are keyed by
 * a language's code, while callers name a language or label by its position. Editing and lookup
 * work on the current format and current language, so those are chosen first. Saving a record form
 * that has more than two languages or does not fit into one record turns it into the text form,
 * which later saves then keep.
 */
#include "client/protocol/records/catalogue/marc_labels.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/record_file.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"
#include "client/protocol/records/tag_factory.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr const char* kSection = "MARCLabels";

// Ties a format number to its name in the text form and its two tag numbers in the record form.
// The numbers have a gap at 3, and 4 and 5 do not follow the order of their tags (4 has 500, 5 has
// 400), so a row is found by searching and not by index.
struct TFormatRow {
    int Format;
    // The second field of a LABEL or INDICATOR line, as in "LABEL$Bib$0$...", so changing it makes
    // existing text files unreadable for that format.
    const char* FileName;
    // Tag of the fields that hold one label each; the indicator descriptions of the format use the
    // tag 50 higher.
    int LabelTag;
    int IndicatorTag;
    // Serves both as the message key and as the text to use by default when Validate names the
    // format.
    const char* CaptionKey;
};

constexpr TFormatRow kFormats[] = {
    {0, "Bib", 100, 150, "Bibliographic"}, {1, "Auth", 200, 250, "Authority"}, {2, "Hold", 300, 350, "Holdings"},
    {4, "Pat", 500, 550, "Patron"},        {5, "Comm", 400, 450, "Community"},  {6, "Note", 700, 750, "Note"},
};

// The order in which files and checks walk the formats.
constexpr int kFormatOrder[] = {0, 1, 2, 5, 4, 6};

// Gives null for a number without a row, such as 3. The public functions turn that into an
// exception; Validate dereferences the result directly because kFormatOrder lists known formats
// only.
const TFormatRow* FindFormat(int format) {
    for (const TFormatRow& row : kFormats)
        if (row.Format == format) return &row;
    return nullptr;
}

std::string Message(const std::string& key, const std::string& design) {
    return Globals().GetUnitMessage(kSection, key, design);
}

std::string DefaultName() { return Message("Default", "Default"); }

// Pads to the three characters in which labels store their tags: 8 becomes "008", 245 stays as it
// is.
std::string Pad3(int number) {
    std::string text = std::to_string(number);
    while (text.size() < 3) text.insert(text.begin(), '0');
    return text;
}

bool IsNumber(const std::string& text) {
    // The limit of eight digits keeps a later std::stoi inside a 32-bit int: 99999999 fits, while
    // ten digits might not. Signs, blanks and empty text are refused, so std::stoi cannot throw on
    // accepted text.
    return !text.empty() && text.size() < 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
    // the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The result includes the dot and keeps the case of the name, and it is empty for a name without
// an extension.
std::string Extension(const std::string& fileName) {
    const std::filesystem::path path(fileName);
    return path.has_extension() ? path.extension().string() : "";
}

// Text form: values escaped so that "$" and "," stay inside their field.
std::string Escape(const std::string& value) {
    // The value a$b,c becomes a\$b\,c. The backslash has to be escaped as well, or a value that
    // ends in one would swallow the separator written after it.
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '$': out += "\\$"; break;
            case ',': out += "\\,"; break;
            // A line break would end the line.
            case '\n':
            case '\r': out += ' '; break;
            default: out += c;
        }
    }
    return out;
}

// Splits at every unescaped separator and resolves the escapes; a "\" before
// any other character stays as it is.
std::vector<std::string> SplitEscaped(const std::string& text, char separator) {
    // Starts with one empty part, so the result has at least one element and callers may read
    // front() or [0] even for an empty line.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash at the very end has nothing to escape and is copied like any other
        // character.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '\\' || next == '$' || next == ',') {
                // Within a line split the escapes of the inner separator stay
                // for the second split.
                if (separator == '$' && next == ',') parts.back() += "\\,";
                else if (separator == '$' && next == '\\') parts.back() += "\\\\";
                else parts.back() += next;
                ++i;
                continue;
            }
        }
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// A field of a "$" line read to its plain value.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char next = field[i + 1];
            if (next == '\\' || next == ',' || next == '$') {
                out += next;
                ++i;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string> SplitValues(const std::string& field) {
    // SplitEscaped would return one empty part here, and a tag without indicator values would come
    // back with one blank value.
    if (field.empty()) return {};
    return SplitEscaped(field, ',');
}

// Escapes each value before joining, so the commas left bare are exactly the separators that
// SplitValues looks for.
std::string JoinValues(const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += Escape(values[i]);
    }
    return out;
}

// Record form: the structure bytes cannot be stored in a subfield.
std::string RecordValue(const std::string& value) {
    // The marks are dropped, not escaped, because a reader of the record would take them as the
    // start or end of a subfield, field or record.
    std::string out;
    for (char c : value)
        if (c != kSubfieldMark && c != kFieldTerminator && c != kRecordTerminator) out += c;
    return out;
}

// Matches the name exactly, case included. On -1 LoadText does not reject the line but keeps it to
// be written back.
int FormatFromFileName(const std::string& name) {
    for (const TFormatRow& row : kFormats)
        if (name == row.FileName) return row.Format;
    return -1;
}

// Writes beside the file and renames over it, so a failure leaves the old file whole.
void WriteFileAtomically(const std::string& fileName, const std::string& bytes) {
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // can replace the old file in one step.
    const std::string temporary = fileName + ".tmp";
    {
        // Binary mode keeps the bytes as built. Translated line ends would upset the lengths
        // stored in a record.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw EFileError("Cannot create file \"" + temporary + "\"");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes buffered output reach the file, so a failure that shows
        // only at the flush, such as a full disk, is noticed before the old file is replaced.
        out.close();
        if (!out) throw EFileError("Cannot write file \"" + temporary + "\"");
    }
    std::error_code error;
    // The overload with an error code does not throw on a failed rename, which leaves room to
    // remove the temporary file first.
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw EFileError("Cannot write file \"" + fileName + "\"");
    }
}

// The existing file of that name, matched without regard to case; the name
// itself when there is none.
std::string FindFile(const std::string& fileName) {
    std::error_code error;
    // The exact name wins over a match that differs in case.
    if (fileName.empty() || std::filesystem::exists(fileName, error)) return fileName;
    const std::filesystem::path path(fileName);
    if (!path.is_absolute()) {
        // A relative name is looked up through the data path; an absolute one further down is
        // matched only within its own folder.
        if (const auto found = ResolveDataPath(fileName)) return *found;
        return fileName;
    }
    if (const auto found = ResolveCaseInsensitive(path.parent_path().string(), path.filename().string()))
        return *found;
    // Returning the name for a file that does not exist lets a new set be opened under it and
    // created by the first save.
    return fileName;
}

}  // namespace

// This function and the two after it throw for an unknown format, so their callers need not check
// a result.
std::string LabelFormatFileName(int format) {
    const TFormatRow* row = FindFormat(format);
    if (!row) throw Exception("MARC Format not set properly in TMARCLabels object.  Contact Ovel Development.");
    return row->FileName;
}

int LabelFormatLabelTag(int format) {
    const TFormatRow* row = FindFormat(format);
    if (!row) throw Exception("Format not set properly in TMARCLabels object.  Contact Ovel Development.");
    return row->LabelTag;
}

int LabelFormatIndicatorTag(int format) {
    const TFormatRow* row = FindFormat(format);
    if (!row) throw Exception("Current format not set properly in TMARCLabels object.  Contact Ovel Development.");
    return row->IndicatorTag;
}

// Accepts both tags of a format: 400 and 450 each give 5. LoadRecord relies on the exception to
// pass over tags without a format, such as 600.
int LabelTagToFormat(int tagNumber) {
    for (const TFormatRow& row : kFormats)
        if (row.LabelTag == tagNumber || row.IndicatorTag == tagNumber) return row.Format;
    throw Exception("Tag number not set properly in TMARCLabels object.  Contact Ovel Development.");
}

TMARCLabels::TMARCLabels() {
    std::string name = TCatalogingRegistryInterface().GetLabelSourceFile();
    // With no file set in the registry, the default source file is used.
    if (name.empty()) name = TCatalogingRegistryInterface::GetDefaultLabelSourceFile();
    Open(FindFile(name));
}

TMARCLabels::TMARCLabels(const std::string& fileName) { Open(FindFile(fileName)); }

// Adds to languages_ and formats_ without emptying them, so it expects a newly built object, which
// is how both constructors use it. A missing file is no error and leaves a set without labels.
void TMARCLabels::Open(const std::string& fileName) {
    fileName_ = fileName;
    leader_.clear();
    std::error_code error;
    const bool exists = std::filesystem::exists(fileName_, error);
    if (Extension(fileName_) == ".rec") {
        recordForm_ = true;
        // Must come before LoadRecord. The record does not name its default language, and this
        // entry takes code 0 so that the first name in the 050 gets code 1.
        languages_.push_back({DefaultName(), 0});
        if (exists) LoadRecord();
        return;
    }
    // ".txt", and any other name, which is kept as an empty text-form set.
    recordForm_ = false;
    if (Extension(fileName_) == ".txt" && exists) LoadText();
}

void TMARCLabels::LoadRecord() {
    auto record = MakePartial<TMARCRec>();
    ReadFromFile(*record, fileName_, 0);
    leader_ = record->GetLeader();
    // Counts the label fields read so far for each format and language. A translation carries no
    // tag of its own and is tied to its label only by this count.
    std::map<std::pair<int, int>, std::size_t> nextText;  // (format, language) -> label position
    bool seen050 = false;
    for (int i = 0; i < record->GetTagCount(); ++i) {
        const TMARCTag* tag = record->GetTag(i);
        const int number = tag->GetTagNumber();
        if (number == 50) {
            if (seen050) continue;  // the 050 is found once
            seen050 = true;
            // The code is the list size before the entry is added, so the codes run 1, 2, 3 and
            // equal the positions by which the label fields refer to their language.
            for (int k = 0; k < tag->CountSubfields('a'); ++k)
                languages_.push_back({tag->GetSubfield('a', k), static_cast<int>(languages_.size())});
            continue;
        }
        // Lets through 100 to 750 in steps of 50. The step includes 600 and 650, which belong to
        // no format and are skipped by the catch below.
        if (number < 100 || number > 750 || (number % 100 != 0 && number % 100 != 50)) continue;
        int format = -1;
        try {
            format = LabelTagToFormat(number);
        } catch (const Exception&) {
            continue;
        }
        const std::string indicators = TStringWizard::TrimSpaces(tag->GetIndicators());
        // The indicators hold the language number: blank is the default language, "1 " is 1 and
        // "12" is 12. Anything that is not a number gives -1, and the field is left out.
        const int language = indicators.empty() ? 0 : (IsNumber(indicators) ? std::stoi(indicators) : -1);
        if (language < 0) continue;
        TFormatLabels& labels = formats_[format];
        if (number == LabelFormatLabelTag(format)) {
            if (language == 0) {
                // A default-language field defines the label with its target tag, subfield and
                // repeatability. It has to precede its translations in the record, the order in
                // which WriteRecord puts them.
                TLabel label{tag->GetSubfield('b', 0), tag->GetSubfield('c', 0), tag->GetSubfield('d', 0), {}};
                label.Texts[0] = tag->GetSubfield('a', 0);
                labels.Labels.push_back(std::move(label));
            } else {
                // The third label field with indicators "1 " gives the text of the third default
                // label in language 1.
                std::size_t& k = nextText[{format, language}];
                // A translation beyond the default labels has nothing to name.
                if (k < labels.Labels.size()) labels.Labels[k].Texts[language] = tag->GetSubfield('a', 0);
                // Counts skipped fields too, so the position stays in step with the fields.
                ++k;
            }
        } else {
            TIndicators description{tag->GetSubfield('a', 0), tag->GetSubfield('b', 0), {}, tag->GetSubfield('d', 0), {}};
            // The values are repeated subfields, 'c' for the first indicator and 'e' for the
            // second, and keep their order in the field.
            for (int k = 0; k < tag->CountSubfields('c'); ++k) description.Values1.push_back(tag->GetSubfield('c', k));
            for (int k = 0; k < tag->CountSubfields('e'); ++k) description.Values2.push_back(tag->GetSubfield('e', k));
            labels.Indicators[language].push_back(std::move(description));
        }
    }
    saved_ = true;
}

void TMARCLabels::LoadText() {
    std::ifstream in(fileName_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The file is read in binary mode, so a line ended by CR LF still carries its CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (!lines.empty()) {
        const auto fields = SplitEscaped(lines.front(), '$');
        if (fields.front() == "LANGUAGE") {
            // Names and codes alternate after the keyword. LANGUAGE$Default$0$French$1 has five
            // fields, hence (5 - 1) / 2 = 2 languages; a last name without a code is ignored.
            for (std::size_t k = 0; k < (fields.size() - 1) / 2; ++k) {
                const std::string code = Unescape(fields[2 + 2 * k]);
                languages_.push_back({Unescape(fields[1 + 2 * k]), IsNumber(code) ? std::stoi(code) : 0});
            }
            // Taken out because the loop below would not recognise the line and would keep it in
            // otherLines_, from where it would be written again beside a new one.
            lines.erase(lines.begin());
        }
    }
    // Needed before front() is read, since a file without a LANGUAGE line leaves the list empty.
    EnsureDefaultLanguage();
    // Lines with this code define the labels; lines with another code carry only a text. The code
    // is that of the first language listed and need not be 0.
    const int firstCode = languages_.front().Code;
    std::map<std::pair<int, int>, std::vector<std::string>> translations;  // (format, code) -> texts
    for (const std::string& line : lines) {
        auto fields = SplitEscaped(line, '$');
        // Four fields are the least a line needs: keyword, format, code, and text or tag. That is
        // also the length of a translation line as BuildTextLines writes it.
        const bool label = fields[0] == "LABEL" && fields.size() >= 4;
        const bool indicator = fields[0] == "INDICATOR" && fields.size() >= 4;
        const int format = fields.size() > 1 ? FormatFromFileName(fields[1]) : -1;
        const std::string codeText = fields.size() > 2 ? Unescape(fields[2]) : "";
        if ((!label && !indicator) || format < 0 || !IsNumber(codeText)) {
            // Lines that cannot be read are kept word for word and written back at the end of the
            // file, so loading and saving does not lose them. Empty lines are dropped.
            if (!line.empty()) otherLines_.push_back(line);
            continue;
        }
        // An INDICATOR line reads up to index 7, so a shorter line is filled up with empty fields.
        // This must follow the tests on the size above, which need the real number of fields.
        fields.resize(std::max<std::size_t>(fields.size(), 8));
        const int code = std::stoi(codeText);
        TFormatLabels& labels = formats_[format];
        if (indicator) {
            labels.Indicators[code].push_back({Unescape(fields[3]), Unescape(fields[4]), SplitValues(fields[5]),
                                               Unescape(fields[6]), SplitValues(fields[7])});
        } else if (code == firstCode) {
            // LABEL$Bib$0$Title$245$a$NR gives the text "Title" for tag 245, subfield a, not
            // repeatable.
            TLabel definition{Unescape(fields[4]), Unescape(fields[5]), Unescape(fields[6]), {}};
            definition.Texts[code] = Unescape(fields[3]);
            labels.Labels.push_back(std::move(definition));
        } else {
            translations[{format, code}].push_back(Unescape(fields[3]));
        }
    }
    // Translations may come before the lines they translate.
    for (const auto& [key, texts] : translations) {
        auto& labels = formats_[key.first].Labels;
        // Texts are paired with labels by position, and those beyond the last label are dropped.
        for (std::size_t k = 0; k < texts.size() && k < labels.size(); ++k) labels[k].Texts[key.second] = texts[k];
    }
    saved_ = true;
}

// Code that reads languages_.front() without testing for an empty list calls this first.
void TMARCLabels::EnsureDefaultLanguage() {
    if (languages_.empty()) languages_.push_back({DefaultName(), 0});
}

void TMARCLabels::SetCurrentFormat(int format) {
    // Called only for its exception: an unknown format is refused before currentFormat_ changes.
    LabelFormatIndicatorTag(format);
    currentFormat_ = format;
}

// Languages

int TMARCLabels::LanguageCount() const { return std::max<int>(1, static_cast<int>(languages_.size())); }

std::vector<std::string> TMARCLabels::LanguageNames() {
    EnsureDefaultLanguage();
    std::vector<std::string> names;
    for (const TLanguage& language : languages_) names.push_back(language.Name);
    return names;
}

void TMARCLabels::SelectLanguage(const std::string& name) {
    // An unknown name selects the default language. When several names differ only in case, the
    // first one wins.
    currentLanguage_ = 0;
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        if (Lower(languages_[i].Name) == Lower(name)) {
            currentLanguage_ = static_cast<int>(i);
            return;
        }
    }
}

std::string TMARCLabels::CurrentLanguageName() const {
    if (currentLanguage_ >= 0 && currentLanguage_ < static_cast<int>(languages_.size()))
        return languages_[static_cast<std::size_t>(currentLanguage_)].Name;
    return DefaultName();
}

// Turns the position of the current language into the code that keys the texts. The two can
// differ: after deleting position 1 from the codes 0, 1, 2, position 1 has code 2. A position out
// of range gives the first language's code.
int TMARCLabels::CurrentCode() const {
    if (currentLanguage_ > 0 && currentLanguage_ < static_cast<int>(languages_.size()))
        return languages_[static_cast<std::size_t>(currentLanguage_)].Code;
    return languages_.empty() ? 0 : languages_.front().Code;
}

bool TMARCLabels::CurrentIsDefault() const {
    // A language bearing the default name counts as the default even at a later position, and
    // GetLabel then reads the first language's texts.
    return CurrentCode() == (languages_.empty() ? 0 : languages_.front().Code) ||
           CurrentLanguageName() == DefaultName();
}

void TMARCLabels::AddLanguage() {
    EnsureDefaultLanguage();
    int code = 0;
    // One above the highest code in use, so codes 0, 1 and 3 give 4 and no existing text can
    // belong to the new language.
    for (const TLanguage& language : languages_) code = std::max(code, language.Code + 1);
    const int first = languages_.front().Code;
    languages_.push_back({Message("NewLanguage", "New Language"), code});
    for (auto& [format, labels] : formats_) {
        for (TLabel& label : labels.Labels) {
            const auto text = label.Texts.find(first);
            // The new language starts with a copy of the first language's texts to be translated.
            // A label without such a text gets no entry, so GetLabel shows its fallback there.
            if (text != label.Texts.end()) label.Texts[code] = text->second;
        }
        const auto indicators = labels.Indicators.find(first);
        // Inserting into a std::map leaves its other iterators valid, so the source list can be
        // copied while the new entry is created.
        if (indicators != labels.Indicators.end()) labels.Indicators[code] = indicators->second;
    }
    Changed();
}

void TMARCLabels::RenameLanguage(int position, const std::string& name) {
    // Position 0 is the default language, which can be neither renamed nor deleted.
    if (position < 1 || position >= static_cast<int>(languages_.size())) return;
    languages_[static_cast<std::size_t>(position)].Name = name;
    Changed();
}

void TMARCLabels::DeleteLanguage(int position) {
    if (position < 1 || position >= static_cast<int>(languages_.size())) return;
    const int code = languages_[static_cast<std::size_t>(position)].Code;
    for (auto& [format, labels] : formats_) {
        // AddLanguage may give the code out again: after deleting 2 from the codes 0, 1, 2 the
        // next new code is 2. Texts left behind would then show up in the new language.
        for (TLabel& label : labels.Labels) label.Texts.erase(code);
        labels.Indicators.erase(code);
    }
    languages_.erase(languages_.begin() + position);
    // The record form numbers its languages by position when it is written.
    if (currentLanguage_ >= static_cast<int>(languages_.size())) currentLanguage_ = 0;
    Changed();
}

void TMARCLabels::SortLanguages() {
    // The default language keeps its place in front, so there is something to sort only from three
    // entries on.
    if (languages_.size() < 3) return;
    // Insertion: equal names keep their order.
    bool moved = false;
    // Starting at 2 and stopping at j > 1 leaves position 0 untouched: Default, French, Dutch
    // becomes Default, Dutch, French.
    for (std::size_t i = 2; i < languages_.size(); ++i)
        for (std::size_t j = i; j > 1 && languages_[j - 1].Name > languages_[j].Name; --j) {
            // The code moves along with the name, so the texts and indicator descriptions need no
            // change.
            std::swap(languages_[j - 1], languages_[j]);
            moved = true;
        }
    // Sorting a sorted list changes nothing there is to save.
    if (moved) Changed();
}

// Labels

const TMARCLabels::TFormatLabels* TMARCLabels::CurrentOrNull() const {
    // Searches with find so that reading a format without labels adds no empty entry to formats_.
    const auto it = formats_.find(currentFormat_);
    return it == formats_.end() ? nullptr : &it->second;
}

// The range check for label positions that the getters and setters share: null makes a getter
// return empty text and a setter do nothing.
const TMARCLabels::TLabel* TMARCLabels::LabelAt(int position) const {
    const TFormatLabels* labels = CurrentOrNull();
    if (!labels || position < 0 || position >= static_cast<int>(labels->Labels.size())) return nullptr;
    return &labels->Labels[static_cast<std::size_t>(position)];
}

TMARCLabels::TLabel* TMARCLabels::LabelAt(int position) {
    // Reuses the range check of the const overload. Taking the const away is allowed because this
    // overload runs on a non-const object.
    return const_cast<TLabel*>(static_cast<const TMARCLabels*>(this)->LabelAt(position));
}

std::vector<std::string> TMARCLabels::LabelTexts() const {
    std::vector<std::string> texts;
    const TFormatLabels* labels = CurrentOrNull();
    if (!labels) return texts;
    const int code = CurrentCode();
    for (const TLabel& label : labels->Labels) {
        const auto text = label.Texts.find(code);
        // A label without a text still takes a slot, so an index into the result is also the
        // label's position.
        texts.push_back(text == label.Texts.end() ? "" : text->second);
    }
    return texts;
}

void TMARCLabels::AddLabel() {
    EnsureDefaultLanguage();
    // The placeholder tag and subfield pass the checks for missing parts in Validate, but two new
    // labels left as they are will be reported as duplicates.
    TLabel label{"999", "a", "NR", {}};
    for (const TLanguage& language : languages_) label.Texts[language.Code] = Message("NewLabel", "New Label");
    Current().Labels.push_back(std::move(label));
    Changed();
}

void TMARCLabels::SetLabelText(int position, const std::string& text) {
    if (TLabel* label = LabelAt(position)) {
        const auto old = label->Texts.find(CurrentCode());
        // Setting the same text again must not mark the set as changed. A label that has no text
        // yet is changed even by an empty one, since GetLabel then returns the empty text instead
        // of its fallback.
        if (old != label->Texts.end() && old->second == text) return;
        label->Texts[CurrentCode()] = text;
        Changed();
    }
}

void TMARCLabels::DeleteLabel(int position) {
    // The position must be checked here, because erasing past the end of a vector is undefined.
    if (!LabelAt(position)) return;
    auto& labels = Current().Labels;
    labels.erase(labels.begin() + position);
    Changed();
}

void TMARCLabels::SortLabels() {
    auto& labels = Current().Labels;
    // Compares as text, tag first: "245a" comes before "245c" and "245c" before "260a". The texts
    // are part of the label, so translations stay with it.
    const auto key = [](const TLabel& label) { return label.Tag + label.Subfield; };
    // The order is the list's, not the user's data: sorting alone leaves
    // nothing to save (a save sorts first anyway).
    for (std::size_t i = 1; i < labels.size(); ++i)
        for (std::size_t j = i; j > 0 && key(labels[j - 1]) > key(labels[j]); --j) std::swap(labels[j - 1], labels[j]);
}

std::string TMARCLabels::GetLabelTag(int position) const {
    const TLabel* label = LabelAt(position);
    return label ? label->Tag : "";
}

// Stores the tag unchecked; an empty tag or "000" is reported by Validate. Indicator descriptions
// are found by tag and do not follow the change, so a save in record form drops those whose old
// tag no label has any more.
void TMARCLabels::SetLabelTag(int position, const std::string& tag) {
    if (TLabel* label = LabelAt(position); label && label->Tag != tag) {
        label->Tag = tag;
        Changed();
    }
}

std::string TMARCLabels::GetLabelSubfield(int position) const {
    const TLabel* label = LabelAt(position);
    return label ? label->Subfield : "";
}

void TMARCLabels::SetLabelSubfield(int position, const std::string& subfield) {
    if (TLabel* label = LabelAt(position); label && label->Subfield != subfield) {
        label->Subfield = subfield;
        Changed();
    }
}

std::string TMARCLabels::GetLabelRepeatable(int position) const {
    const TLabel* label = LabelAt(position);
    return label ? label->Repeatable : "";
}

// The text "R" marks a repeatable label for IsRepeatable; other text counts as not repeatable.
void TMARCLabels::SetLabelRepeatable(int position, const std::string& repeatable) {
    if (TLabel* label = LabelAt(position); label && label->Repeatable != repeatable) {
        label->Repeatable = repeatable;
        Changed();
    }
}

// Lookup

int TMARCLabels::FindMatch(int tagNumber, char subfieldCode) const {
    const TFormatLabels* labels = CurrentOrNull();
    if (!labels) return -1;
    // Labels store tags as text, so 8 has to become "008" to match.
    const std::string tag = Pad3(tagNumber);
    for (std::size_t k = 0; k < labels->Labels.size(); ++k) {
        const TLabel& label = labels->Labels[k];
        if (label.Tag != tag) continue;
        // Tags up to 9 are control fields, which have no subfields, so the tag alone decides. For
        // the others the first character of the label's subfield is compared.
        if (tagNumber > 9 && (label.Subfield.empty() || label.Subfield[0] != subfieldCode)) continue;
        // The first match wins, which makes the order of labels matter when tag and subfield occur
        // twice.
        return static_cast<int>(k);
    }
    return -1;
}

std::string TMARCLabels::GetLabel(int tagNumber, char subfieldCode) const {
    // Built from the numbers, for example "Tag 245, Subfield a", or just "Tag 008" for a control
    // field. It stands in when no label matches and also when the label has no text in the current
    // language; the default language's text is not tried.
    std::string fallback = Message("Tag", "Tag") + " " + Pad3(tagNumber);
    if (tagNumber > 9) fallback += ", " + Message("Subfield", "Subfield") + " " + std::string(1, subfieldCode);
    const int k = FindMatch(tagNumber, subfieldCode);
    if (k < 0) return fallback;
    const TLabel& label = CurrentOrNull()->Labels[static_cast<std::size_t>(k)];
    const int code = CurrentIsDefault() ? (languages_.empty() ? 0 : languages_.front().Code) : CurrentCode();
    const auto text = label.Texts.find(code);
    return text == label.Texts.end() ? fallback : text->second;
}

bool TMARCLabels::IsRepeatable(int tagNumber, char subfieldCode) const {
    const int k = FindMatch(tagNumber, subfieldCode);
    // The format is known to exist once FindMatch has returned a position, so CurrentOrNull cannot
    // be null here.
    return k >= 0 && CurrentOrNull()->Labels[static_cast<std::size_t>(k)].Repeatable == "R";
}

// Indicators

const TMARCLabels::TIndicators* TMARCLabels::FindIndicators(const std::string& tag) const {
    const TFormatLabels* labels = CurrentOrNull();
    if (!labels) return nullptr;
    // Looks in the current language only; a tag described just in the default language counts as
    // not found.
    const auto list = labels->Indicators.find(CurrentCode());
    if (list == labels->Indicators.end()) return nullptr;
    for (const TIndicators& description : list->second)
        if (description.Tag == tag) return &description;
    return nullptr;
}

// Adds an empty description when the tag has none in the current language. The returned reference
// points into a vector and should be used before another description is added.
TMARCLabels::TIndicators& TMARCLabels::IndicatorsFor(const std::string& tag) {
    auto& list = Current().Indicators[CurrentCode()];
    for (TIndicators& description : list)
        if (description.Tag == tag) return description;
    list.push_back({tag, "", {}, "", {}});
    return list.back();
}

std::string TMARCLabels::GetIndicator1Name(const std::string& tag) const {
    const TIndicators* d = FindIndicators(tag);
    return d ? d->Name1 : "";
}

void TMARCLabels::SetIndicator1Name(const std::string& tag, const std::string& name) {
    // Tested through the getter, so setting an empty name for an unknown tag returns here without
    // adding an empty description.
    if (GetIndicator1Name(tag) == name) return;
    IndicatorsFor(tag).Name1 = name;
    Changed();
}

std::vector<std::string> TMARCLabels::GetIndicator1Values(const std::string& tag) const {
    const TIndicators* d = FindIndicators(tag);
    return d ? d->Values1 : std::vector<std::string>{};
}

void TMARCLabels::SetIndicator1Values(const std::string& tag, const std::vector<std::string>& values) {
    // The lists are not compared, so setting equal values marks the set as changed too.
    IndicatorsFor(tag).Values1 = values;
    Changed();
}

std::string TMARCLabels::GetIndicator2Name(const std::string& tag) const {
    const TIndicators* d = FindIndicators(tag);
    return d ? d->Name2 : "";
}

void TMARCLabels::SetIndicator2Name(const std::string& tag, const std::string& name) {
    if (GetIndicator2Name(tag) == name) return;
    IndicatorsFor(tag).Name2 = name;
    Changed();
}

std::vector<std::string> TMARCLabels::GetIndicator2Values(const std::string& tag) const {
    const TIndicators* d = FindIndicators(tag);
    return d ? d->Values2 : std::vector<std::string>{};
}

void TMARCLabels::SetIndicator2Values(const std::string& tag, const std::vector<std::string>& values) {
    IndicatorsFor(tag).Values2 = values;
    Changed();
}

// Check

std::string TMARCLabels::Validate() const {
    // Messages quote the label in the default language, whichever language is current.
    const int defaultCode = languages_.empty() ? 0 : languages_.front().Code;
    // Stops at the first problem found, so several faults in a set are reported one call at a
    // time.
    for (int format : kFormatOrder) {
        const auto it = formats_.find(format);
        if (it == formats_.end()) continue;
        const std::string caption = Message(FindFormat(format)->CaptionKey, FindFormat(format)->CaptionKey);
        const auto& labels = it->second.Labels;
        const auto textOf = [&](const TLabel& label) {
            const auto text = label.Texts.find(defaultCode);
            return text == label.Texts.end() ? std::string() : text->second;
        };
        for (std::size_t k = 0; k < labels.size(); ++k) {
            const TLabel& label = labels[k];
            if (label.Tag.empty() || label.Tag == "000")
                return caption + ": " + textOf(label) + ". " +
                       Message("ValidTagIsMissing", "A valid target tag number is missing.");
            // "008" is read as 8 and may do without a subfield. A tag that is not a number is
            // treated like a data field and needs one.
            const bool controlField = IsNumber(label.Tag) && std::stoi(label.Tag) <= 9;
            if (!controlField && label.Subfield.empty())
                return caption + ": " + textOf(label) + ". " +
                       Message("SubfieldIsMissing", "A target subfield is missing.");
            // Looks only at later labels, so a pair is compared once and a label is not compared
            // with itself.
            for (std::size_t j = k + 1; j < labels.size(); ++j) {
                if (labels[j].Tag != label.Tag || labels[j].Subfield != label.Subfield) continue;
                // The record form names the earlier label of the pair, the text form the later
                // one.
                const TLabel& named = recordForm_ ? label : labels[j];
                return caption + ": " + textOf(named) + " - " + label.Tag + label.Subfield + ". " +
                       Message("DuplicateTagAndSubfield",
                               "The same target tag number and subfield as another label in the same format.");
            }
        }
    }
    // A fixed text that does not go through Message as the problem texts do.
    return "No Error";
}

// Storage

void TMARCLabels::DropOrphanIndicators() {
    for (auto& entry : formats_) {
        auto& labels = entry.second;
        for (auto& [code, list] : labels.Indicators) {
            // A description survives only while a label of the same format has its tag. Save calls
            // this for the record form alone; a set already in text form keeps such descriptions.
            std::erase_if(list, [&](const TIndicators& description) {
                return std::none_of(labels.Labels.begin(), labels.Labels.end(),
                                    [&](const TLabel& label) { return label.Tag == description.Tag; });
            });
        }
    }
}

void TMARCLabels::WriteRecord() {
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    // A MARC leader is 24 characters long. With a leader of another length, such as the empty one
    // of a new set, the record keeps the one it was created with.
    if (leader_.size() == 24) record->SetLeader(leader_);
    const auto subfield = [](char code, const std::string& value) {
        return std::string(1, kSubfieldMark) + code + RecordValue(value);
    };
    const auto numberOf = [](std::size_t position) {
        std::string indicators = std::to_string(position);
        // A field has two indicator characters, so language 1 is written as "1 "; LoadRecord trims
        // the blank off again.
        if (indicators.size() < 2) indicators += ' ';
        return indicators;
    };
    const auto add = [&](int tagNumber, const std::string& indicators, const std::string& content) {
        record->AppendTagObject(TMARCTagFactory::CreateTagFromText(record.get(), tagNumber, indicators + content));
    };
    if (languages_.size() > 1) {
        std::string names;
        // Starts at 1 because the default language is not named in the record. The order of the
        // names gives the languages their numbers when the record is read.
        for (std::size_t p = 1; p < languages_.size(); ++p) names += subfield('a', languages_[p].Name);
        add(50, "  ", names);
    }
    const int defaultCode = languages_.empty() ? 0 : languages_.front().Code;
    for (int format : kFormatOrder) {
        const auto it = formats_.find(format);
        if (it == formats_.end()) continue;
        const TFormatLabels& labels = it->second;
        const int labelTag = LabelFormatLabelTag(format);
        const int indicatorTag = LabelFormatIndicatorTag(format);
        for (const TLabel& label : labels.Labels) {
            const auto text = label.Texts.find(defaultCode);
            add(labelTag, "  ",
                subfield('a', text == label.Texts.end() ? "" : text->second) + subfield('b', label.Tag) +
                    subfield('c', label.Subfield) + subfield('d', label.Repeatable));
        }
        for (std::size_t p = 1; p < languages_.size(); ++p) {
            // The code finds the texts in memory, while the position p goes into the record. A
            // language with code 3 at position 1 is therefore written as 1 and has code 1 after
            // loading.
            const int code = languages_[p].Code;
            // Up to the last label with a text; a language with fewer fields
            // reads the fallback beyond them.
            std::size_t count = 0;
            for (std::size_t k = 0; k < labels.Labels.size(); ++k)
                if (labels.Labels[k].Texts.count(code)) count = k + 1;
            for (std::size_t k = 0; k < count; ++k) {
                const auto text = labels.Labels[k].Texts.find(code);
                // With texts on the first and third label, count is 3 and the second gets an empty
                // field. Leaving that field out would move the third text to the second label on
                // loading.
                add(labelTag, numberOf(p), subfield('a', text == labels.Labels[k].Texts.end() ? "" : text->second));
            }
        }
        for (std::size_t p = 0; p < languages_.size(); ++p) {
            const auto list = labels.Indicators.find(languages_[p].Code);
            if (list == labels.Indicators.end()) continue;
            for (const TIndicators& d : list->second) {
                std::string content = subfield('a', d.Tag) + subfield('b', d.Name1);
                for (const std::string& value : d.Values1) content += subfield('c', value);
                content += subfield('d', d.Name2);
                for (const std::string& value : d.Values2) content += subfield('e', value);
                add(indicatorTag, p == 0 ? "  " : numberOf(p), content);
            }
        }
    }
    // Raises RecFileExceedsMaxSizeException (or Exception for a field) when
    // the set does not fit into one record.
    const std::string bytes = BuildRecordText(*record, false);
    // The record has been built completely by now, so a set that is too large raises its exception
    // before the file is touched.
    WriteFileAtomically(fileName_, bytes);
}

// Announces the conversion and changes only the data in memory; Save writes the file afterwards.
void TMARCLabels::SwitchToText() {
    if (OnInformation)
        OnInformation(Globals().GetUnitMessage(
            "TNewMessages", "NewLabelFileFormat",
            "The label file is being converted from a .rec format to a .txt format.  This file will be used as your "
            "label file from now on.  The new format supports larger amounts of label data."));
    ConvertToText();
}

bool TMARCLabels::Save() {
    if (recordForm_) {
        // Done before the record is built, so orphaned descriptions take up no room in it.
        DropOrphanIndicators();
        // More than one language beside the default goes straight to text, without trying the
        // record first.
        bool convert = languages_.size() > 2;
        if (!convert) {
            try {
                WriteRecord();
                saved_ = true;
                return true;
            } catch (const RecFileExceedsMaxSizeException&) {
                convert = true;
            } catch (const EFileError&) {
                // A file that cannot be written says nothing about the size of the set, so the
                // error goes to the caller and no conversion follows. In text form a failed write
                // returns false instead.
                throw;
            } catch (const Exception&) {
                // A field over the ISO 2709 limit: the set does not fit either.
                convert = true;
            }
        }
        SwitchToText();
    }
    // After a failed text save the set stays unsaved. A set converted above also remains in text
    // form, so the next call comes directly here.
    if (!SaveAsText()) return false;
    saved_ = true;
    return true;
}

std::vector<std::string> TMARCLabels::BuildTextLines() const {
    std::vector<std::string> lines;
    for (int format : kFormatOrder) {
        const auto it = formats_.find(format);
        if (it == formats_.end()) continue;
        const std::string name = LabelFormatFileName(format);
        const TFormatLabels& labels = it->second;
        for (std::size_t p = 0; p < languages_.size(); ++p) {
            const int code = languages_[p].Code;
            std::size_t count = 0;
            // The first language writes every label, with or without a text, because its lines
            // define them. Another language stops at its last label with a text.
            for (std::size_t k = 0; k < labels.Labels.size(); ++k)
                if (p == 0 || labels.Labels[k].Texts.count(code)) count = k + 1;
            for (std::size_t k = 0; k < count; ++k) {
                const TLabel& label = labels.Labels[k];
                const auto text = label.Texts.find(code);
                std::string line = "LABEL$" + name + "$" + std::to_string(code) + "$" +
                                   Escape(text == label.Texts.end() ? "" : text->second);
                // Only the first language's line carries tag, subfield and repeatability. A
                // translation line ends after its text, as in LABEL$Bib$1$Titre.
                if (p == 0) line += "$" + Escape(label.Tag) + "$" + Escape(label.Subfield) + "$" + Escape(label.Repeatable);
                lines.push_back(std::move(line));
            }
        }
        for (const TLanguage& language : languages_) {
            const auto list = labels.Indicators.find(language.Code);
            if (list == labels.Indicators.end()) continue;
            for (const TIndicators& d : list->second)
                lines.push_back("INDICATOR$" + name + "$" + std::to_string(language.Code) + "$" + Escape(d.Tag) + "$" +
                                Escape(d.Name1) + "$" + JoinValues(d.Values1) + "$" + Escape(d.Name2) + "$" +
                                JoinValues(d.Values2));
        }
    }
    // Unrecognised lines from loading go to the end, in their old order.
    lines.insert(lines.end(), otherLines_.begin(), otherLines_.end());
    return lines;
}

bool TMARCLabels::SaveAsText() {
    try {
        if (Extension(fileName_) != ".txt") {
            // A relative name without a folder has an empty parent path, so it is made absolute
            // first. The new file then lies in the folder of the old one, and the registry
            // receives a full path.
            const std::filesystem::path full = std::filesystem::absolute(fileName_);
            fileName_ = (full.parent_path() / "labels.txt").string();
        }
        // BuildTextLines walks languages_, and with an empty list it would write no labels at all.
        EnsureDefaultLanguage();
        const std::vector<std::string> lines = BuildTextLines();
        std::string bytes;
        // A set with no lines and only the default language is written as an empty file.
        if (!lines.empty() || languages_.size() > 1) {
            bytes = "LANGUAGE";
            for (const TLanguage& language : languages_)
                bytes += "$" + Escape(language.Name) + "$" + std::to_string(language.Code);
            bytes += "\n";
            for (const std::string& line : lines) bytes += line + "\n";
        }
        WriteFileAtomically(fileName_, bytes);
        recordForm_ = false;
        // Follows the write, so a failure leaves the registry pointing at the previous source
        // file.
        TCatalogingRegistryInterface().SetLabelSourceFile(fileName_);
        return true;
    } catch (const std::exception&) {
        // Errors end here as a message and false; they do not reach the caller as exceptions.
        if (OnError)
            OnError(Globals().GetUnitMessage("TNewMessages", "ProblemSavingToTextLabelFile",
                                             "There was a problem saving the label file.  Please contact Ovel "
                                             "Development."));
        return false;
    }
}

void TMARCLabels::ConvertToText() {
    // The record form's languages take their positions as codes.
    EnsureDefaultLanguage();
    // Maps old codes to positions: with codes 0 and 2, code 2 becomes 1.
    std::map<int, int> codes;
    for (std::size_t p = 0; p < languages_.size(); ++p) {
        codes[languages_[p].Code] = static_cast<int>(p);
        languages_[p].Code = static_cast<int>(p);
    }
    for (auto& [format, labels] : formats_) {
        for (TLabel& label : labels.Labels) {
            // Collected in a new map because old and new codes can overlap. With codes 0, 2, 1 the
            // texts of 1 and 2 trade places, and renumbering in place would overwrite one of them.
            std::map<int, std::string> texts;
            for (auto& [code, text] : label.Texts)
                if (codes.count(code)) texts[codes[code]] = std::move(text);
            label.Texts = std::move(texts);
        }
        std::map<int, std::vector<TIndicators>> indicators;
        for (auto& [code, list] : labels.Indicators)
            if (codes.count(code)) indicators[codes[code]] = std::move(list);
        labels.Indicators = std::move(indicators);
    }
    recordForm_ = false;
    Changed();
}

}  // namespace halvex
