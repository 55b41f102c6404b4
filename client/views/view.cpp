/*
 * Loads a view's MARC record and turns its tags into the rows that lists and displays read.
 * CreateView picks the record text by the kind of server, then the TView constructor fixes the
 * format indicators and the language index, which the three Get methods use to select tags. A row
 * is made from two tags at the same ordinal: the base tag holds most settings, the language tag
 * the labels and subfield formats. With language index 0 both tag numbers are equal, so one tag
 * serves as both.
 */
#include "client/views/view.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/view_builtin.h"
#include "utilities/data_path.h"
#include "utilities/language/language_table.h"

namespace halvex {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// GetFields reads $j, $k, $o and $q by presence alone, whatever their text.
bool HasSubfield(const TMARCTag& tag, char code) { return tag.CountSubfields(code) > 0; }

std::string First(const TMARCTag& tag, char code) { return tag.GetSubfield(code, 0); }

// A list item equal to value; an empty list accepts every value.
bool ListAccepts(const std::string& list, char value) {
    if (list.empty()) return true;
    const std::string wanted(1, value);
    for (const std::string& item : view_text::SplitCommas(list))
        if (item == wanted) return true;
    return false;
}

// A row number subfield: EConvertError for a text that is not one.
int RequiredNumber(const TMARCTag& row, char code) {
    const std::string text = First(row, code);
    int value = 0;
    // The exception leaves the whole Get call, so one bad row costs the caller all columns.
    if (!view_text::ParseWholeNumber(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// The number after word in $c ("First3"); 1 when missing or not a number.
int CountAfter(const std::string& text, const std::string& word) {
    int value = 0;
    // The caller must have found word in text, since an npos from find would wrap round in the
    // sum. "First3" leaves "3".
    const std::string rest = text.substr(text.find(word) + word.size());
    return view_text::ParseWholeNumber(rest, value) ? value : 1;
}

// The list text of the first non-empty subfield whose first item is index.
std::string ListFor(const TMARCTag& row, char code, int index) {
    const std::string key = std::to_string(index);
    for (int i = 0, n = row.CountSubfields(code); i < n; ++i) {
        const std::string text = row.GetSubfield(code, i);
        if (text.empty()) continue;
        const std::size_t comma = text.find(',');
        // Only a whole first item counts, so index 1 does not match "12,x". For index 2, "2,a,b"
        // gives "a,b" and a bare "2" gives an empty list.
        if (text.substr(0, comma) == key) return comma == std::string::npos ? std::string() : text.substr(comma + 1);
    }
    return {};
}

// The MARC flag's view of a connection: the first cell of a general parameter.
class TViewMARCFlagConnection : public IMARCFlagConnection {
public:
    // Keeps a reference only, so the connection must outlive the adapter; ConnectionState makes
    // one for a single call.
    explicit TViewMARCFlagConnection(TConnection& connection) : connection_(connection) {}
    bool GetConfigurationParameter(int number, std::string& value) override {
        std::unique_ptr<TConfigurationParameter> parameter = connection_.GetConfigurationParameter(0, number);
        if (!parameter) return false;
        try {
            value = parameter->GetValue({0, 0}).AsString();
        } catch (const std::exception&) {
            // A cell that cannot be read is reported like a missing parameter, so its exception
            // does not reach the flag.
            return false;
        }
        return true;
    }
    std::string GetPreferredRecordSyntax() override { return connection_.GetPreferredRecordSyntax(); }

private:
    TConnection& connection_;
};

}  // namespace

int TViewFormatInitializer::ChooseFormat(char recordType, char bibLevel) {
    // The list is a member and would otherwise still hold the formats of an earlier call.
    accepted_->clear();
    for (formats_->First(); !formats_->IsDone(); formats_->Next()) {
        std::shared_ptr<IViewFormat> format = formats_->Current();
        if (ListAccepts(format->GetRecordTypes(), recordType) && ListAccepts(format->GetBibLevels(), bibLevel))
            accepted_->push_back(format);
    }
    // Returns the first accepted format, in row order, that names the lists asked for. 0 can mean
    // none because TView numbers formats from 1.
    auto pick = [&](bool needTypes, bool needLevels) -> int {
        for (const auto& item : *accepted_) {
            auto format = Supports<IViewFormat>(item);
            if (needTypes && format->GetRecordTypes().empty()) continue;
            if (needLevels && format->GetBibLevels().empty()) continue;
            return format->GetNumber();
        }
        return 0;
    };
    // The most specific format wins: one that names both type and level, then one that names the
    // level, then one that names the type. For type 'a' and level 'm', a format 1 for type "a"
    // alone loses to a format 2 for level "m" alone. A format with both lists empty is accepted
    // above but not picked, which leaves 0.
    if (int number = pick(true, true)) return number;
    if (int number = pick(false, true)) return number;
    return pick(true, false);
}

std::shared_ptr<TInterfaceList> TViewTagInfoBuilder::Build(const TMARCTag& row) {
    auto list = std::make_shared<TInterfaceList>();
    for (int i = 0, n = row.CountSubfields('b'); i < n; ++i)
        list->push_back(std::make_shared<TViewMARCTagInformation>(row.GetSubfield('b', i)));
    return list;
}

std::shared_ptr<TInterfaceList> TViewMARCFieldFormatInfoBuilder::Build(const TMARCTag& baseRow,
                                                                      const TMARCTag& languageRow) {
    auto list = std::make_shared<TInterfaceList>();
    // k ties the parts together: it is the position of the $f, the key of its $g and $h lists, and
    // the index that term formats name. Moving a $f in a translated row therefore changes which
    // base $g belongs to it.
    for (int k = 0, n = languageRow.CountSubfields('f'); k < n; ++k)
        list->push_back(std::make_shared<TViewMARCFieldFormatInfo>(
            languageRow.GetSubfield('f', k), ListFor(baseRow, 'g', k), ListFor(languageRow, 'h', k), k));
    return list;
}

TView::TView(TPartialPtr<TMARCRec> viewRecord, char recordType, char bibLevel,
             std::optional<TCurrentConnectionState> connection)
    : record_(std::move(viewRecord)), connection_(connection) {
    if (!record_) return;
    auto formats = std::make_shared<TInterfaceList>();
    // A format's number is the ordinal of its 025 tag from 1, so the order of these tags must
    // match the indicators on the rows.
    for (int i = 0; const TMARCTag* tag = record_->FindTag(25, i); ++i)
        formats->push_back(std::make_shared<TViewFormat>(First(*tag, 'b'), First(*tag, 'c'), i + 1));
    format_ = TViewFormatInitializer(std::make_shared<TViewFormatIterator>(formats)).ChooseFormat(recordType, bibLevel);
    if (format_ > 0) indicators_ = format_ < 10 ? " " + std::to_string(format_) : std::to_string(format_);
    // Read once here, so a later change of language does not reach an existing view.
    language_ = ChooseLanguage(*record_, LanguageTable().LanguageName);
}

int TView::ChooseLanguage(const TMARCRec& record, const std::string& languageName) {
    const TMARCTag* languages = record.FindTag(50, 0);
    if (!languages) return 0;
    const std::string name = Upper(languageName);
    for (int i = 0, n = languages->CountSubfields('a'); i < n; ++i) {
        const std::string language = Upper(languages->GetSubfield('a', i));
        // The empty test is needed because find of an empty string succeeds in any name. The
        // result is i + 1 since 0 stands for the base rows: $a "GER" and "ENG" give 2 for
        // "English".
        if (language == name || (!language.empty() && name.find(language) != std::string::npos)) return i + 1;
    }
    return 0;
}

std::shared_ptr<IViewMARCFieldIterator> TView::GetFields(const std::string& recordSyntax) {
    auto rows = std::make_shared<TInterfaceList>();
    if (record_) {
        const int mode = recordSyntax == kUNIMARCRecordSyntax ? 1 : 0;
        const TCurrentConnectionState state = connection_ ? *connection_ : Globals().GetCurrentConnectionState();
        const int count = record_->CountTagsWithIndicators(100 + language_, indicators_);
        // The i-th language tag goes with the i-th base tag.
        const std::vector<TMARCTag*> languages = record_->FindViewTags(100 + language_, indicators_, mode, state);
        const std::vector<TMARCTag*> bases = record_->FindViewTags(100, indicators_, mode, state);
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const TMARCTag* language = at < languages.size() ? languages[at] : nullptr;
            const TMARCTag* base = at < bases.size() ? bases[at] : nullptr;
            if (!language || !base) continue;
            auto row = std::make_shared<TViewMARCField>();
            row->SetLabel(First(*language, 'a'));
            row->SetHasSearchLink(HasSubfield(*base, 'j'));
            const std::string occurrences = First(*base, 'c');
            // At most one of the two flags is set, with "First" tested first; "Last2" sets
            // ShowLast and a count of 2. Finding the word here meets the precondition of
            // CountAfter.
            if (occurrences.find("First") != std::string::npos) {
                row->SetShowFirst(true);
                row->SetOccurrenceCount(CountAfter(occurrences, "First"));
            } else if (occurrences.find("Last") != std::string::npos) {
                row->SetShowLast(true);
                row->SetOccurrenceCount(CountAfter(occurrences, "Last"));
            }
            row->SetPrefix(First(*language, 'd'));
            row->SetSuffix(First(*language, 'e'));
            int mode880 = 0;
            // Unlike a column width, a missing or bad number here falls back to 0 and keeps the
            // row.
            if (!view_text::ParseWholeNumber(First(*base, 'n'), mode880)) mode880 = 0;
            row->SetAltGraphicMode(mode880);
            row->SetShowUnlinkedAltGraphics(HasSubfield(*base, 'o'));
            // Exact words only, so at most one indicator is set; any other text sets neither.
            const std::string nonFiling = First(*base, 'l');
            row->SetNonFilingIndicator1(nonFiling == "First");
            row->SetNonFilingIndicator2(nonFiling == "Second");
            row->SetTermFromFormattedSubfields(HasSubfield(*base, 'k'));
            row->SetUseAttribute(First(*base, 'm'));
            row->SetLinkType(First(*base, 'r'));
            const std::string termFormats = First(*language, 'p');
            // The numbers in $p index the $f subfields of the language row, so a translated row
            // with another $f order can bring its own list.
            row->SetTermFormats(termFormats.empty() ? First(*base, 'p') : termFormats);
            row->SetLinkEachSubfield(HasSubfield(*base, 'q'));
            row->SetOrganizationCode(First(*base, 's'));
            row->SetTagInformation(std::make_shared<TViewMARCTagInformationIterator>(TViewTagInfoBuilder().Build(*base)));
            row->SetFieldFormatInfo(std::make_shared<TViewMARCFieldFormatInfoIterator>(
                TViewMARCFieldFormatInfoBuilder().Build(*base, *language)));
            rows->push_back(row);
        }
    }
    return std::make_shared<TViewMARCFieldIterator>(rows);
}

// Tags are paired by ordinal among those with the format's indicators; record syntax and
// connection state play no part, unlike in GetFields.
std::shared_ptr<IViewMARCColumnIterator> TView::GetMARCColumns() {
    auto rows = std::make_shared<TInterfaceList>();
    if (record_) {
        const int count = record_->CountTagsWithIndicators(200 + language_, indicators_);
        for (int i = 0; i < count; ++i) {
            const TMARCTag* language = record_->FindTagByIndicators(200 + language_, indicators_, i);
            const TMARCTag* base = record_->FindTagByIndicators(200, indicators_, i);
            if (!language || !base) continue;
            rows->push_back(std::make_shared<TViewMARCColumn>(First(*language, 'a'), RequiredNumber(*base, 'i'),
                                                              TViewTagInfoBuilder().Build(*base),
                                                              TViewMARCFieldFormatInfoBuilder().Build(*base, *language)));
        }
    }
    return std::make_shared<TViewMARCColumnIterator>(rows);
}

std::shared_ptr<IViewGRS1ColumnIterator> TView::GetGRS1Columns() {
    auto rows = std::make_shared<TInterfaceList>();
    if (record_) {
        const int count = record_->CountTagsWithIndicators(300 + language_, indicators_);
        for (int i = 0; i < count; ++i) {
            const TMARCTag* language = record_->FindTagByIndicators(300 + language_, indicators_, i);
            const TMARCTag* base = record_->FindTagByIndicators(300, indicators_, i);
            if (!language || !base) continue;
            // Both numbers come from the base tag, so a translation changes the label alone.
            rows->push_back(std::make_shared<TViewGRS1Column>(First(*language, 'a'), RequiredNumber(*base, 'b'),
                                                              RequiredNumber(*base, 'i')));
        }
    }
    return std::make_shared<TViewGRS1ColumnIterator>(rows);
}

std::optional<std::string> TViewFactory::ReadRecordFile(const std::string& path) {
    // Binary mode keeps control bytes and line ends as stored; text mode could change them on
    // Windows.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // One line end goes, so "X\n\n" keeps its first LF, and a CR is dropped only in front of the
    // removed LF. An empty file gives an empty text and not nullopt; CreateView treats the two
    // alike.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
    return text;
}

std::string TViewFactory::RecordFileName(int viewNumber, const std::string& recordSyntax) {
    const std::string format = recordSyntax == kUNIMARCRecordSyntax ? "UNIMARC" : "MARC21";
    if (viewNumber == 20001) return "CATALOG\\" + format + " List of Titles.REC";
    if (viewNumber == 20003) return "CATALOG\\" + format + " View Bibliographic Record - Full Display.REC";
    return {};
}

TCurrentConnectionState TViewFactory::ConnectionState(TConnection& connection) {
    TCurrentConnectionState state;
    state.ForeignServer = connection.GetServerKind() != skHalvex;
    state.MultiFormatMARCFlag = TMARCFlag(std::make_shared<TViewMARCFlagConnection>(connection)).IsMultiFormat();
    return state;
}

std::shared_ptr<IView> TViewFactory::CreateView(TConnection* connection, int viewNumber, char recordType,
                                                char bibLevel) {
    TPartialPtr<TMARCRec> record;
    // foreign implies a connection, which is why the else branch below may dereference it without
    // a test. No connection counts as the own server.
    const bool foreign = connection && connection->GetServerKind() != skHalvex;
    if (!foreign) {
        std::string text;
        if (connection)
            if (std::unique_ptr<TConfigurationParameter> parameter = connection->GetConfigurationParameter(0, viewNumber))
                text = parameter->GetText();
        // An empty or missing parameter leaves the record null, so the built-in rows further down
        // take over.
        if (!text.empty()) record = TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
    } else {
        const std::string syntax = connection->GetPreferredRecordSyntax();
        std::optional<std::string> text;
        const std::string name = RecordFileName(viewNumber, syntax);
        if (!name.empty())
            if (std::optional<std::string> path = ResolveDataPath(name)) text = ReadRecordFile(*path);
        // An empty file counts like a missing one. Dereferencing the built-in rows relies on their
        // existing for each list-of-titles number.
        if ((!text || text->empty()) && IsListOfTitlesView(viewNumber))
            text = BuildViewRecordText(*BuiltInViewRows(viewNumber));
        if (text && !text->empty()) record = TMARCRecFactory::CreateRecord(*text, syntax);
    }
    // Only the own server gets this fallback; for a foreign one, a view without a file and outside
    // the lists of titles stays without rows.
    if (!record && !foreign)
        if (std::optional<std::vector<TViewRow>> rows = BuiltInViewRows(viewNumber))
            record = TMARCRecFactory::CreateRecord(BuildViewRecordText(*rows), kMARC21RecordSyntax);
    std::optional<TCurrentConnectionState> state;
    if (connection) state = ConnectionState(*connection);
    // A null record still gives a view, one whose iterators are empty.
    return std::make_shared<TView>(std::move(record), recordType, bibLevel, state);
}

}  // namespace halvex
