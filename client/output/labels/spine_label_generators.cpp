/*
 * Fills plain-text label templates with data of an item, a holdings record or a publisher
 * authority. A generator finds its template and hands itself to TTokenApplier::ApplyTemplate,
 * which cuts each line into pieces by the formatter's token list and sends every piece back
 * through the visitor to the generator's ApplyToken. That method writes through the formatter onto
 * the last line of the list, so a new line has to be opened before its pieces arrive. The
 * generators hold references to their records, which must outlive them.
 */
#include "client/output/labels/spine_label_generators.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "client/cat/items/holdings_search.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/serials/serials_display.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_value.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"
#include "utilities/tokenizer.h"

namespace halvex {

namespace {

constexpr int kHoldingsParent = 104;
constexpr int kUseHoldingsRecord = 12104;
constexpr int kHoldingsPresentCount = 5;

// The legacy message, its English text when the table has none.
std::string MissingTemplateText()
{
    const std::string name = GetUnitMessageKey("SpineLabelGenerators", "NoSpineLabelFile");
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), name);
    // A lookup that gives back the key itself counts as a missing message, just as an empty text
    // does.
    if (text.empty() || text == name) return "Could not find spine label template file:";
    return GetUnitMessage("SpineLabelGenerators", "NoSpineLabelFile");
}

// Reads the first field of the tag and the first such subfield in it; a null record or an absent
// field gives an empty text, so callers need not test for a title.
std::string Subfield(const TMARCRec* record, int tag, char code)
{
    const TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
    return field ? field->GetSubfield(code, 0) : std::string();
}

std::string Trimmed(const std::string& text) { return TStringWizard::TrimSpaces(text); }

// The first field whose tag lies in [from, from + 99].
const TMARCTag* FirstInHundred(const TMARCRec* record, int from)
{
    if (!record) return nullptr;
    // The order of the record decides, not the lowest number: with a 710 stored before a 700, a
    // search from 700 returns the 710.
    for (int i = 0; i < record->GetTagCount(); ++i) {
        const TMARCTag* field = record->GetTag(i);
        if (field && field->GetTagNumber() >= from && field->GetTagNumber() < from + 100) return field;
    }
    return nullptr;
}

// The record must not be null; LabelAuthor and LabelTitle test it before they call.
bool IsUnimarc(const TMARCRec* record) { return record->GetRecordFormat() == 4 || record->GetRecordFormat() == 5; }

// Every subfield of the field joined by blanks.
std::string AllSubfields(const TMARCTag& field)
{
    std::string text;
    for (int i = 0; i < field.GetSubfieldCount(); ++i) {
        // The separator goes by position, not by content, so an empty subfield between two others
        // leaves two blanks.
        if (i) text += ' ';
        text += field.GetSubfieldAt(i);
    }
    return Trimmed(text);
}

std::string ContentsNote(const TMARCRec* record)
{
    std::string text;
    // The loop ends at the first occurrence number that finds no field. Two 505 fields with
    // "Poems" and "Letters" in $a give "Poems -- Letters".
    for (int n = 0; const TMARCTag* field = record ? record->FindTag(505, n) : nullptr; ++n) {
        if (n) text += " -- ";
        text += field->GetSubfield('a', 0);
    }
    return text;
}

// Only the first 245 is read. $a "Works", $n "Part 2" and $p "Letters" give "Works Part 2
// Letters"; a $p stored before the $n comes out before it.
std::string VerboseTitle(const TMARCRec* record)
{
    const TMARCTag* field = record ? record->FindTag(245, 0) : nullptr;
    if (!field) return "";
    std::string text = Trimmed(field->GetSubfield('a', 0));
    // The numbers and names of parts in the order the field holds them.
    for (int i = 0; i < field->GetSubfieldCount(); ++i) {
        const char code = field->GetSubfieldCodeAt(i);
        if (code == 'n' || code == 'p') text += " " + field->GetSubfieldAt(i);
    }
    return text;
}

// Joins the repeated $a of the first 300 only: "2 v." and "1 atlas" give "2 v. 1 atlas". The field
// is tested in the loop condition, so without a 300 the text stays empty.
std::string Extent(const TMARCRec* record)
{
    const TMARCTag* field = record ? record->FindTag(300, 0) : nullptr;
    std::string text;
    for (int n = 0; field && n < field->CountSubfields('a'); ++n) {
        if (n) text += ' ';
        text += Trimmed(field->GetSubfield('a', n));
    }
    return text;
}

std::string FullAuthor(const TMARCRec* record)
{
    std::string text = Trimmed(Subfield(record, 100, 'a'));
    // The test follows the trimming, so the 110 is used both when the 100 is absent and when its
    // trimmed $a is empty. Unlike LabelAuthor, the name is not cut and the record format plays no
    // part.
    if (text.empty()) text = Trimmed(Subfield(record, 110, 'a'));
    return text;
}

std::string UpperAscii(std::string text)
{
    // The cast to unsigned char is needed: std::toupper is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string LabelAuthor(const TMARCRec* bib)
{
    if (!bib) return "";
    if (IsUnimarc(bib)) {
        const TMARCTag* field = FirstInHundred(bib, 700);
        // The name is returned whole here; the cuts below are for the other formats.
        return field ? field->GetSubfield('a', 0) : std::string();
    }
    const TMARCTag* field = FirstInHundred(bib, 100);
    std::string name = field ? field->GetSubfield('a', 0) : std::string();
    // First up to the comma, then up to the first blank: "Smith, John" gives "Smith", and
    // "National Library" gives "National". Where neither is found, find returns npos and substr
    // keeps the whole name.
    name = name.substr(0, name.find(','));
    return name.substr(0, name.find(' '));
}

std::string LabelTitle(const TMARCRec* bib)
{
    if (!bib) return "";
    const int tag = IsUnimarc(bib) ? 200 : 245;
    const TMARCTag* field = bib->FindTag(tag, 0);
    if (!field) return "";
    // The blank is added without looking at the parts, so an empty second part leaves it at the
    // end of the title.
    return field->GetSubfield('a', 0) + " " + field->GetSubfield(IsUnimarc(bib) ? 'f' : 'c', 0);
}

// ---- applying a template

void TTokenApplier::ApplyTemplate(ISpineLabelGenerator& generator, const std::string& templateFileName,
                                  TLabelLines& sink, const std::vector<std::string>& tokens)
{
    std::error_code error;
    // The overload with an error code does not throw: a path that cannot be examined is reported
    // like a missing file.
    if (templateFileName.empty() || !std::filesystem::is_regular_file(templateFileName, error)) {
        ui::MessageDlg(MissingTemplateText() + " " + templateFileName, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    std::ifstream file(templateFileName, std::ios::binary);
    if (!file) throw EFileError("Cannot open file \"" + templateFileName + "\"");
    // The lines are gathered apart from the caller's. An exception from a token or from reading
    // therefore leaves sink unchanged, and the first piece cannot run onto a line that sink
    // already holds.
    TLabelLines working;
    TSpineLabelVisitor visitor(generator, working);
    std::string line;
    bool first = true;
    while (std::getline(file, line)) {
        // A byte order mark can stand only at the start of the file; left there, its bytes would
        // go to the generator as part of the first piece.
        if (first) line = TStringWizard::StripUTF8BOM(line);
        first = false;
        // The file is opened in binary mode, so the carriage return of a CRLF line end may still
        // be there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Opened before the pieces are applied, as they append to the last line. An empty template
        // line thus still gives an empty label line.
        working.emplace_back();
        TTokenizer(line, tokens).Accept([&visitor](const std::string& piece) { visitor.Visit(piece); });
    }
    // The loop ends both at the end of the file and on a read error; bad() tells them apart before
    // anything reaches sink.
    if (file.bad()) throw EFileError("Cannot read file \"" + templateFileName + "\"");
    sink.insert(sink.end(), working.begin(), working.end());
}

// ---- item spine and property labels

TItemSpineLabelGenerator::TItemSpineLabelGenerator(TConnection* connection, const TItemRecord& item,
                                                   const TMARCRec* bib, std::string explicitTemplate)
    : connection_(connection), item_(item), bib_(bib), explicitTemplate_(std::move(explicitTemplate))
{
}

// Defined here, where TMARCRec is a complete type; the header only forward-declares it, and
// holdings_ holds one.
TItemSpineLabelGenerator::~TItemSpineLabelGenerator() = default;

std::string TItemSpineLabelGenerator::GetTemplateFileName() const
{
    // GetKind is virtual, so a property label finds its own template through this same code, and
    // GetOutputFileName its own output file.
    return TLabelFileHandler::FindTemplate(TLabelFileHandler::GetTemplateName(GetKind(), explicitTemplate_));
}

std::string TItemSpineLabelGenerator::GetOutputFileName()
{
    return TLabelFileHandler::GetOutputFile(GetKind(), explicitTemplate_);
}

void TItemSpineLabelGenerator::GenerateLabel(TLabelLines& lines)
{
    TTokenApplier::ApplyTemplate(*this, GetTemplateFileName(), lines, formatter_.GetTokens());
}

std::string TItemSpineLabelGenerator::GetCallNumber() const
{
    std::string call = item_.GetCallNumber();
    if (!call.empty() || !bib_) return call;
    // The first field present wins, in this order and not by number. Once a 099 is found, the 090
    // and 050 are not tried, even if its subfields are empty.
    for (int tag : {99, 90, 50})
        if (const TMARCTag* field = bib_->FindTag(tag, 0)) return AllSubfields(*field);
    return "";
}

std::string TItemSpineLabelGenerator::GetEnumerationAndChronology()
{
    // Only a holdings record carries the item's pattern: a title's number
    // would find an unrelated holdings record.
    if (!connection_ || item_.GetParentRecordType() != kHoldingsParent) return "";
    if (!holdingsFetched_) {
        // Set before the search, so one that finds nothing or throws is not repeated for the next
        // token of this generator; later calls then return an empty text.
        holdingsFetched_ = true;
        holdings_ = TAPIHoldingsSearch::FetchRecord(SearchConnectionOf(*connection_),
                                                    std::to_string(item_.GetParentRecordID()), kHoldingsPresentCount,
                                                    kUseHoldingsRecord);
    }
    if (!holdings_) return "";
    // Compared as text, so the whole of $8 must equal the number: link 2 matches "2" but not
    // "2.1". The first matching 853 is taken.
    const std::string link = std::to_string(item_.GetPatternLink());
    const TMARCTag* pattern = nullptr;
    for (int n = 0; const TMARCTag* field = holdings_->FindTag(853, n); ++n)
        if (field->GetSubfield('8', 0) == link) {
            pattern = field;
            break;
        }
    if (!pattern) return "";
    const std::string language = HoldingsRecordLanguage(holdings_.get());
    const TSerialsPattern levels(pattern);
    const std::unique_ptr<TSerialsEnumValues> enumeration =
        TSerialsEnumValues::CreateFromLists(item_.GetEnumerationValues(), item_.GetEnumerationValues2());
    // The displays are given plain pointers to the values and to levels, so those locals are
    // declared first and destroyed last.
    TSerialsEnumDisplay enumerationDisplay(enumeration.get(), &levels);
    enumerationDisplay.SetLanguage(language);
    const std::unique_ptr<TSerialsChronoValues> chronology =
        TSerialsChronoValues::CreateFromLists(item_.GetChronologyValues(), pattern, item_.GetChronologyValues2());
    TSerialsChronoDisplay chronologyDisplay(chronology.get(), false, &levels);
    chronologyDisplay.SetLanguage(language);
    // The two blanks are there even when one side is empty.
    return enumerationDisplay.GetDisplay() + "  " + chronologyDisplay.GetDisplay();
}

// Gives the plain value of a token, without line breaking. The tokens above the connection test
// work from the item and the title alone; those below it dereference connection_ and must stay
// there. The breakout words handled in ApplyToken have no value of their own here.
std::string TItemSpineLabelGenerator::TokenValue(const std::string& token)
{
    if (token == "CALL") return GetCallNumber();
    if (token == "COPY") return std::to_string(item_.GetCopyNumber());
    // Copy 7 gives "007".
    if (token == "COPYZEROPAD") return TStringWizard::PadLeft(std::to_string(item_.GetCopyNumber()), 3, '0');
    if (token == "UNITS") return item_.GetUnits();
    if (token == "AUTHOR") return LabelAuthor(bib_);
    if (token == "TITLE") return LabelTitle(bib_);
    if (token == "BIB-ID") return bib_ && bib_->FindTag(1, 0) ? bib_->FindTag(1, 0)->GetData() : "";
    if (token == "BARCODE") return item_.GetBarcode();
    if (token == "ENUMCHRONBREAKOUT") return GetEnumerationAndChronology();
    if (token == "NOTECONTENTS") return ContentsNote(bib_);
    if (token == "NOTEMISC") return Subfield(bib_, 505, 'g');
    if (token == "NOTESTMT") return Subfield(bib_, 505, 'r');
    if (token == "NOTETITLE") return Subfield(bib_, 505, 't');
    if (token == "NOTEURI") return Subfield(bib_, 505, 'u');
    if (token == "ACCESSION") return item_.GetAccessionNumber();
    if (token == "AV-ACCESSION") return item_.GetOtherAccessionNumber();
    if (token == "ITEMCALL") return item_.GetLabelCallNumber();
    if (token == "FULL-AUTHOR") return FullAuthor(bib_);
    if (token == "VERBOSE-TITLE") return VerboseTitle(bib_);
    if (token == "UNIFORM-TITLE") return Trimmed(Subfield(bib_, 130, 'a'));
    if (token == "PHYSICAL-DESCRIPTION-EXTENT") return Extent(bib_);
    if (!connection_) return "";
    if (token == "LOC") return connection_->GetCirculationParameters().GetLocationName(item_.GetLocation());
    if (token == "CODE") return connection_->GetCirculationParameters().GetCodeDescription(item_.GetItemClass());
    if (token == "NON-PARAMETERIZED") {
        const int32_t shelf = item_.GetNonParamShelfLocation();
        // An item with -1 gets an empty text without a name being looked up.
        return shelf == -1 ? "" : TNonParamShelfLocationManager(connection_).GetName(shelf);
    }
    if (token == "ABBREVLOC") {
        const TLocationList locations(connection_, -1);
        const TLocationItem* location = locations.FindLocation(item_.GetLocation());
        // A location that is not in the list gives an empty text, not its number.
        return location ? location->Abbreviation : "";
    }
    if (token == "COLLECTIONCODE") return TCollectionCodeList(connection_).FindByCode(item_.GetCollectionCode()).Text2;
    if (token == "PREFIXCOLLECTIONCODE")
        return TCollectionCodeList(connection_).FindByCode(item_.GetCollectionCode()).Text3;
    return "";
}

void TItemSpineLabelGenerator::ApplyToken(const std::string& token, TLabelLines& lines)
{
    // CALL and CALLBREAKOUT share one value: "QA76 .J38" stays on one line for the first and takes
    // two for the second. ENUMCHRONBREAKOUT has no branch here, so its value goes onto the last
    // line in one piece.
    if (token == "CALLBREAKOUT") return formatter_.SplitWords(GetCallNumber(), lines);
    if (token == "LCCALLBREAKOUT") return formatter_.BreakCallNumber(GetCallNumber(), lines);
    if (token == "ITEMCALLBREAKOUT") return formatter_.SplitWords(item_.GetLabelCallNumber(), lines);
    if (token == "LOCBREAKOUT") return formatter_.SplitWords(TokenValue("LOC"), lines);
    const std::vector<std::string>& tokens = formatter_.GetTokens();
    // The blank is in the token list but has no value; treated as known, it would vanish from the
    // label. Publisher words are left out as well: in the registration office's mode the formatter
    // lists them, yet an item label copies them as plain text. The comparison respects case.
    const bool known = token != " " && std::find(tokens.begin(), tokens.end(), token) != tokens.end() &&
                       std::find(TSpineLabelFormatter::PublisherTokens().begin(),
                                 TSpineLabelFormatter::PublisherTokens().end(),
                                 token) == TSpineLabelFormatter::PublisherTokens().end();
    formatter_.AppendToLastLine(lines, known ? TokenValue(token) : token);
}

// ---- holdings spine labels

THoldingsSpineLabelGenerator::THoldingsSpineLabelGenerator(const TMARCRec& holdings, const TMARCRec* bib)
    : holdings_(holdings), bib_(bib)
{
}

std::string THoldingsSpineLabelGenerator::GetOutputFileName()
{
    return TLabelFileHandler::GetOutputFile(TLabelKind::HoldingsSpine);
}

void THoldingsSpineLabelGenerator::GenerateLabel(TLabelLines& lines)
{
    const std::string name = TLabelFileHandler::GetTemplateName(TLabelKind::HoldingsSpine);
    TTokenApplier::ApplyTemplate(*this, TLabelFileHandler::FindTemplate(name), lines, formatter_.GetTokens());
}

std::string THoldingsSpineLabelGenerator::GetCallNumber() const
{
    // Only the first 852 is read; a record without one gives an empty call number.
    const TMARCTag* field = holdings_.FindTag(852, 0);
    if (!field) return "";
    std::string call;
    const std::string setting = TCatalogingRegistryInterface().GetHoldingsSpineLabelSubfields();
    size_t start = 0;
    for (;;) {
        const size_t comma = setting.find(',', start);
        // Trimmed, so that "h, i" means the same as "h,i".
        const std::string entry =
            Trimmed(setting.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Entries that are empty or longer than one character are passed over. With "h,i", $h
        // "QA76.73" and $i ".J38" give "QA76.73.J38", which CALLBREAKOUT keeps on one line and
        // LCCALLBREAKOUT breaks into QA, 76, .73 and .J38.
        if (entry.size() == 1) call += field->GetSubfield(entry[0], 0);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return call;
}

// There is no final else, so a blank between two tokens is dropped too: a template line "CALL
// AUTHOR" puts the author directly after the call number. To separate them, give each token a
// template line of its own.
void THoldingsSpineLabelGenerator::ApplyToken(const std::string& token, TLabelLines& lines)
{
    if (token == "CALL")
        formatter_.AppendToLastLine(lines, GetCallNumber());
    else if (token == "CALLBREAKOUT")
        formatter_.SplitWords(GetCallNumber(), lines);
    else if (token == "LCCALLBREAKOUT")
        formatter_.BreakCallNumber(GetCallNumber(), lines);
    else if (token == "AUTHOR")
        formatter_.AppendToLastLine(lines, LabelAuthor(bib_));
    else if (token == "TITLE")
        formatter_.AppendToLastLine(lines, LabelTitle(bib_));
}

// ---- publisher labels

// Its tokens whatever the connection's mode.
TAuthPublisherLabelGenerator::TAuthPublisherLabelGenerator(const TMARCRec& authority)
    : authority_(authority), formatter_(true)
{
}

std::string TAuthPublisherLabelGenerator::GetOutputFileName()
{
    return TLabelFileHandler::GetOutputFile(TLabelKind::Publisher);
}

void TAuthPublisherLabelGenerator::GenerateLabel(TLabelLines& lines)
{
    const std::string name = TLabelFileHandler::GetTemplateName(TLabelKind::Publisher);
    // An empty name skips the search and goes on as it is; ApplyTemplate then shows its message
    // and adds nothing.
    TTokenApplier::ApplyTemplate(*this, name.empty() ? name : TLabelFileHandler::FindTemplate(name), lines,
                                 formatter_.GetTokens());
}

void TAuthPublisherLabelGenerator::ApplyToken(const std::string& token, TLabelLines& lines)
{
    using A = TMARCGeneralAdapter;
    const TMARCRec* record = &authority_;
    bool fromB = false;
    // The tokenizer matches case as written, so a lower-case word arrives as ordinary text and is
    // recognised only here. It must then be the whole piece: "english_main_address" between blanks
    // is found, while "english_main_address," with its comma is dropped.
    const std::string name = UpperAscii(token);
    std::string value;
    if (name == "CHINESE_PUBLISHER_NAME") value = A::GetChinesePublisherName(record);
    else if (name == "ENGLISH_PUBLISHER_NAME") value = A::GetEnglishPublisherName(record);
    else if (name == "CHINESE_ISBN_CONTACT") value = A::GetChineseISBNContact(record);
    else if (name == "ENGLISH_ISBN_CONTACT") value = A::GetEnglishISBNContact(record);
    else if (name == "CHINESE_MAIN_CONTACT") value = A::GetChineseMainContact(record);
    else if (name == "ENGLISH_MAIN_CONTACT") value = A::GetEnglishMainContact(record);
    else if (name == "CHINESE_ALT_CONTACT") value = A::GetChineseAltContact(record);
    else if (name == "ENGLISH_ALT_CONTACT") value = A::GetEnglishAltContact(record);
    else if (name == "CHINESE_ISBN_ADDRESS") value = A::GetChineseISBNAddress(record, fromB);
    else if (name == "ENGLISH_ISBN_ADDRESS") value = A::GetEnglishISBNAddress(record, fromB);
    else if (name == "CHINESE_MAIN_ADDRESS") value = A::GetChineseMainAddress(record, fromB);
    else if (name == "ENGLISH_MAIN_ADDRESS") value = A::GetEnglishMainAddress(record, fromB);
    else if (name == "CHINESE_ALT_ADDRESS") value = A::GetChineseAltAddress(record, fromB);
    else if (name == "ENGLISH_ALT_ADDRESS") value = A::GetEnglishAltAddress(record, fromB);
    else
        return;
    // Not split into words: a whole address becomes part of a single entry of lines.
    formatter_.AppendToLastLine(lines, value);
}

}  // namespace halvex
