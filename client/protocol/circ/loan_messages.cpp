/*
 * Builds loan requests, reads their responses and turns the lines of a loan list into captioned
 * values for display. Callers use small accessor indexes, which the tables here translate into
 * wire tags. The list record keeps its decoded data and makes a line object only when GetEntry is
 * called. That object copies its values in the constructor, and GetInfoLines later formats them,
 * using the connection to look up names of locations, codes and patron types.
 */
#include "client/protocol/circ/loan_messages.h"

#include <utility>

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

int RequestIntegerTag(int index)
{
    // Entry 0 is a filler so that the index selects directly: 3 gives tag 3, 4 gives tag 6 and 5
    // gives tag 7. A result of 0 means there is no such field.
    static constexpr int kTags[] = {0, 1, 2, 3, 6, 7};
    return index >= 1 && index <= 5 ? kTags[index] : 0;
}

int RequestTextTag(int index)
{
    return index == 1 ? 4 : index == 2 ? 5 : 0;
}

// Line integers by accessor index: tag and value when absent.
struct TLineInteger {
    int Tag;
    int Absent;
};
// The position is the accessor index, with entry 0 unused: index 9 is tag 36, index 10 is tag 38.
// Moving an entry changes what GetField returns. Tags 36 and 40 read 0 when absent, the others -1,
// and GetInfoLines relies on these marks.
constexpr TLineInteger kLineIntegers[] = {
    {0, -1}, {1, -1}, {2, -1}, {10, -1}, {13, -1}, {14, -1}, {16, -1}, {18, -1},
    {19, -1}, {36, 0}, {38, -1}, {40, 0}, {41, -1}, {42, -1},
};
// Also ordered by accessor index, and not by rising tag: index 7 is tag 17, index 8 is tag 8 and
// index 9 is tag 11.
constexpr int kLineTextTags[] = {0, 3, 4, 5, 6, 7, 9, 17, 8, 11, 37, 39};

// The captions of unit "CircObj", with the desk's English text while the
// language table has none.
std::string LoanCaption(const std::string& key)
{
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"Author", "Author:"},
        {"Title", "Title:"},
        {"CallNumber", "Call Number:"},
        {"ShelfLocation", "Shelf Location:"},
        {"BibId", "Bib Id:"},
        {"ItemNumber", "Item Barcode:"},
        {"DenyingLocation", "Denying Location:"},
        {"RequestLocation", "Request Location:"},
        {"RequestDate", "Request Date:"},
        {"ExpireDate", "Expire Date:"},
        {"RequestLevel", "Request Level:"},
        {"PickupLocation", "Pickup Location:"},
        {"PatronName", "Patron Name:"},
        {"PatronNumber", "Patron Barcode:"},
        {"PatronType", "Patron Type:"},
        {"Notes", "Notes:"},
        {"Units", "Units:"},
        {"GroupRequest", "Group Request:"},
        {"CollectionCode", "Collection Code:"},
        {"Copies", "Copies:"},
        {"AVAccessionNumber", "AV Accession Number:"},
        {"ItemClass", "Item Class:"},
    };
    const std::string text = CircObjText(key);
    // A text equal to its key is taken as untranslated. A real translation that equals the key is
    // treated the same way, so "Notes" becomes "Notes:".
    if (text != key) return text;
    for (const auto& [name, caption] : kDefaults)
        if (key == name) return caption;
    return text;
}

void AddLoanLine(TItemDataList& list, const std::string& key, std::string value)
{
    list.push_back(std::make_unique<TItemData>(LoanCaption(key), std::move(value)));
}

std::string LoanCodeDescription(TObject* connection, int code)
{
    // A null connection, or one without parameters, falls through to the plain number, as
    // dynamic_cast gives null for both a null pointer and a foreign type.
    if (auto* c = dynamic_cast<IParameterConnection*>(connection))
        if (TCirculationParameters* parameters = c->GetCirculationParameterSet())
            return parameters->GetCodeDescription(code);
    return std::to_string(code);
}

std::string LoanPatronTypeName(TObject* connection, const std::string& code)
{
    if (auto* source = dynamic_cast<IParameterSource*>(connection)) {
        const std::string name = TGeneralParameters(source).GetPatronTypeName(code);
        // An empty name counts as unknown, so the raw code is shown instead of a blank.
        if (!name.empty()) return name;
    }
    return code;
}

}  // namespace

TXarLoanRequest::TXarLoanRequest(TObject* connection) : TXarCircRequest(connection, coLoanRequest, bt::T188)
{
    // Gives these three fields a value from the start, so they are present even if the caller
    // never sets them.
    for (int tag = 1; tag <= 3; ++tag) SetCircInteger(*Field(tag), -1);
}

void TXarLoanRequest::SetField(int index, int value)
{
    const int tag = RequestIntegerTag(index);
    TBERValue* field = tag ? Field(tag) : nullptr;
    if (!field) return;
    // Setting -1 differs by tag: 1 to 3 keep an explicit -1, while 6 and 7 are cleared.
    if (tag <= 3) SetCircInteger(*field, value);
    else SetCircOptionalInteger(*field, value, -1);
}

int TXarLoanRequest::GetField(int index)
{
    const int tag = RequestIntegerTag(index);
    return tag ? static_cast<int>(GetFieldInteger(tag)) : -1;
}

void TXarLoanRequest::SetText(int index, const std::string& text)
{
    const int tag = RequestTextTag(index);
    TBERValue* field = tag ? Field(tag) : nullptr;
    if (!field) return;
    // An empty text withdraws the field, including one set earlier, instead of sending an empty
    // string.
    if (text.empty()) *field = TBERValue();
    else SetCircText(*field, text);
}

std::string TXarLoanRequest::GetText(int index)
{
    const int tag = RequestTextTag(index);
    return tag ? GetFieldText(tag) : std::string();
}

// ---------------------------------------------------------------------------

TXarLoanResponse::TXarLoanResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    // Comes before the fields are read, because the tags of T189 describe only the body of this
    // operation.
    RequireCircOperation(coLoanResponse, "Create: PDU is not a circ Loan Response");
    const TBERValue& body = GetOperationBody();
    // The default of 0 makes a missing flag count as failure; CircInteger's usual -1 is not 0 and
    // would read as success.
    SetSuccess(CircInteger(CircField(body, bt::T189, 5), 0) != 0);
    SetDiagnostics(CircField(body, bt::T189, 6));
    SetMessages(CircField(body, bt::T189, 7));
    SetTransactionRef(static_cast<int>(CircInteger(CircField(body, bt::T189, 8))));
}

int TXarLoanResponse::GetField(int index) const
{
    // Index 4 is tag 8, the same value the constructor stores as the transaction reference.
    static constexpr int kTags[] = {0, 1, 2, 3, 8};
    if (index < 1 || index > 4) return -1;
    return static_cast<int>(CircInteger(CircField(GetOperationBody(), bt::T189, kTags[index])));
}

// ---------------------------------------------------------------------------

TXarLoanData::TXarLoanData(TObject* connection, const TBERValue& line) : connection_(connection)
{
    // The written return type keeps this a reference; a deduced one would copy the field on each
    // call.
    const auto field = [&](int tag) -> const TBERValue& { return CircField(line, bt::T186, tag); };
    for (int i = 1; i <= 13; ++i)
        fields_[i] = static_cast<int>(CircInteger(field(kLineIntegers[i].Tag), kLineIntegers[i].Absent));
    for (int i = 1; i <= 11; ++i) texts_[i] = CircText(field(kLineTextTags[i]));
    dates_[1] = CircDateTimeText(field(12));
    dates_[2] = CircDateTimeText(field(15));
    // Tags 20 to 25, 26 and 27, 28 to 31, and 32 fill four separate lists. Absent tags leave no
    // gap, so a position does not reveal its tag: if only 20 and 23 are sent, 23 is at index 1 of
    // units1_.
    for (int tag = 20; tag <= 32; ++tag) {
        const TBERValue& f = field(tag);
        if (!f.IsPresent()) continue;
        std::vector<std::string>& list = tag <= 25 ? units1_ : tag <= 27 ? units2_ : tag <= 31 ? units3_ : units4_;
        list.push_back(f.GetText());
    }
    unitsOption_ = static_cast<int>(CircInteger(field(33)));
    const std::string octets = CircText(field(34));
    if (!octets.empty()) {
        // A bibliographic record that cannot be read does not lose the line: bib_ stays empty and
        // the units text comes from tag 35 below.
        try {
            bib_ = TMARCRecFactory::CreateRecord(octets, "1.2.840.10003.5.10");
        } catch (const std::exception&) {
            bib_.reset();
        }
    }
    if (bib_) {
        const TActivityUnitsFormatter& formatter = GetActivityUnitsFormatter();
        // With a record but no formatter the units text is not filled, tag 35 is not consulted,
        // and GetInfoLines leaves out the Units line.
        if (formatter) {
            int control = 0;
            // std::stoi throws when the text does not begin with a number or exceeds int, and 0 is
            // passed on then. Trailing characters are ignored, so "123a" gives 123.
            try {
                control = std::stoi(TMARCGeneralAdapter::GetControlNumber(bib_.get()));
            } catch (const std::exception&) {
                control = 0;
            }
            unitsText_ = formatter(TActivityUnits{&units1_, &units2_, &units3_, &units4_, bib_.get(), connection_,
                                                  control, unitsOption_});
        }
    } else {
        unitsText_ = CircText(field(35));
    }
}

TXarLoanData::~TXarLoanData() = default;

int TXarLoanData::GetField(int index) const
{
    return index >= 1 && index <= 13 ? fields_[index] : -1;
}

std::string TXarLoanData::GetText(int index) const
{
    return index >= 1 && index <= 11 ? texts_[index] : std::string();
}

TDateTime TXarLoanData::GetDate(int index) const
{
    return index == 1 || index == 2 ? dates_[index] : 0;
}

TItemDataList& TXarLoanData::GetInfoLines(TItemDataList& list) const
{
    const auto location = [&](int number) { return CircLocationName(connection_, number); };
    // Takes a text accessor index, not a tag: 3 reads tag 5. An empty text drops the whole line,
    // whereas a direct AddLoanLine adds its line whatever the value.
    const auto present = [&](const char* key, int text) {
        if (!GetText(text).empty()) AddLoanLine(list, key, GetText(text));
    };
    present("Author", 2);
    present("Title", 3);
    present("CallNumber", 4);
    AddLoanLine(list, "ShelfLocation", location(GetField(7)));
    // Field 3 tells what kind of id text 9 holds and affects only the caption. The fallback
    // caption is literal, so it bypasses the lookup in LoanCaption.
    switch (GetField(3)) {
    case 101: AddLoanLine(list, "BibId", GetText(9)); break;
    case 127: AddLoanLine(list, "ItemNumber", GetText(9)); break;
    default: list.push_back(std::make_unique<TItemData>("***Unknown Id:", GetText(9))); break;
    }
    if (IsDenied()) AddLoanLine(list, "DenyingLocation", location(GetField(2)));
    present("RequestLocation", 1);
    AddLoanLine(list, "RequestDate", TStringWizard::FormatDateTimeUTF8("ddddd tt", GetDate(1)));
    AddLoanLine(list, "ExpireDate", TStringWizard::FormatDateTimeUTF8("ddddd tt", GetDate(2)));
    // A level the vocabulary does not know shows its number.
    const std::string levelKey = CircRequestLevelKey(GetField(5));
    AddLoanLine(list, "RequestLevel", levelKey.empty() ? std::to_string(GetField(5)) : CircObjText(levelKey));
    AddLoanLine(list, "PickupLocation", location(GetField(4)));
    present("PatronName", 5);
    AddLoanLine(list, "PatronNumber", GetText(8));
    AddLoanLine(list, "PatronType", LoanPatronTypeName(connection_, GetText(6)));
    present("Notes", 7);
    if (!unitsText_.empty()) AddLoanLine(list, "Units", unitsText_);
    // An absent flag was read as 0, so the line still appears and is translated as false.
    AddLoanLine(list, "GroupRequest", TYesNoTranslator::Translate(GetField(9) != 0));
    present("CollectionCode", 10);
    // -1 marks an absent number, so a count of 0 is still shown.
    if (GetField(10) != -1) AddLoanLine(list, "Copies", std::to_string(GetField(10)));
    present("AVAccessionNumber", 11);
    if (GetField(13) != -1) AddLoanLine(list, "ItemClass", LoanCodeDescription(connection_, GetField(13)));
    return list;
}

// ---------------------------------------------------------------------------

TXarRecCircLoan::TXarRecCircLoan(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // The messages point into the data held by this record, so they must not be used after it is
    // gone.
    messages_ = MessagesOf(CircField(GetData(), bt::T187, 3));
}

TXarRecCircLoan::~TXarRecCircLoan() = default;

const TBERValue& TXarRecCircLoan::Lines() const
{
    return CircField(GetData(), bt::T187, 2);
}

// Indexes 1 and 4 read wire fields, 2 and 3 are counts of lines and messages. When absent, 1 gives
// -1 but 4 gives 0.
int TXarRecCircLoan::GetField(int index) const
{
    switch (index) {
    case 1: return static_cast<int>(CircInteger(CircField(GetData(), bt::T187, 1)));
    case 2: return Lines().IsPresent() ? static_cast<int>(Lines().GetCount()) : 0;
    case 3: return static_cast<int>(messages_.size());
    case 4: return static_cast<int>(CircInteger(CircField(GetData(), bt::T187, 4), 0));
    default: return -1;
    }
}

// Each call builds a new object owned by the caller and reads the line again, with its
// bibliographic record, so keep the entry when several values are needed. An index out of range
// gives nullptr.
std::unique_ptr<TXarLoanData> TXarRecCircLoan::GetEntry(int index, TObject* connection) const
{
    const TBERValue& lines = Lines();
    if (!lines.IsPresent() || index < 0 || index >= static_cast<int>(lines.GetCount())) return nullptr;
    return std::make_unique<TXarLoanData>(connection, lines.Items()[static_cast<size_t>(index)]);
}

void RegisterLoanClasses()
{
    RegisterRecordClassOf<TXarRecCircLoan>(kCircLoansSyntax);
}

}  // namespace halvex
