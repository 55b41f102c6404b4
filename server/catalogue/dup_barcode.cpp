/*
 * Recognises a search whose barcode fits two or more items or patrons, builds the request that
 * asks which one is meant, and checks the answer. For both kinds the path is the same: one
 * function takes the barcode out of the search request, the next lists the candidates in an
 * access-control PDU, and the last accepts an answer that names one of them. An item answer yields
 * the item's id, a patron answer a rewritten search. No state is kept between the steps, so the
 * caller carries the barcode along and the candidates are read from the database anew each time.
 */
#include "server/catalogue/dup_barcode.h"

#include <sqlite3.h>

#include <cstdlib>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/circulation/circulation.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

constexpr int kUseItemBarcodeTerm = 12127;
constexpr int kAccessControlRequestTag = 28;
// The form of answer that can make a choice; a response in another form counts as a decline for
// items and patrons alike.
constexpr int kSimpleForm = 38;
constexpr const char* kDuplicateBarcodeFormat = "1.2.840.10003.8.1000.24.2";
constexpr const char* kDuplicateItemSchema = "1.2.840.10003.13.1000.24.32";

// Filled by position from the SELECT in ItemsOfBarcode, so the order of the members must follow
// the order of its columns. Title is the number of the bibliographic record, not its text.
struct TDuplicate {
    int64_t Id = 0;
    int64_t Title = 0;
    std::string CallNumber;
    int Location = 0;
};

// Sorting by id keeps the list, and so the occurrence numbers in the challenge, in a steady order.
// An item removed between the challenge and the answer is no longer in the list and can no longer
// be chosen.
std::vector<TDuplicate> ItemsOfBarcode(TCatalogue& catalogue, const std::string& barcode)
{
    std::vector<TDuplicate> items;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT id, record, call_number, location FROM items WHERE barcode = ? ORDER BY id");
        find.Bind(1, barcode);
        while (find.Step())
            items.push_back({find.Int(0), find.Int(1), find.Text(2), static_cast<int>(find.Int(3))});
    });
    return items;
}

constexpr const char* kDuplicatePatronSchema = "1.2.840.10003.13.1000.24.31";

struct TDuplicatePatron {
    int64_t Id = 0;
    std::string Name;
};

// A barcode can be one patron's own and another's alternate, so both columns are searched. A
// patron who has it in both is still one row and does not count as a duplicate of himself.
std::vector<TDuplicatePatron> PatronsOfBarcode(TCatalogue& catalogue, const std::string& barcode)
{
    std::vector<TDuplicatePatron> patrons;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT id, name FROM patrons WHERE barcode = ? OR alternate = ? ORDER BY id");
        find.Bind(1, barcode);
        find.Bind(2, barcode);
        while (find.Step()) patrons.push_back({find.Int(0), find.Text(1)});
    });
    return patrons;
}

}  // namespace

// Walks down the request step by step: the query must be of type 1 or 101, its structure a plain
// operand (choice 0) and the operand attributes plus term (choice 102). A query that joins
// operands with an operator fails at the second step. The pointer leads into the request, which
// must outlive it.
const TBERValue* SingleTerm(const TBERValue& searchRequest)
{
    const TBERValue& query = SlotOf(searchRequest, 10);
    if (!query.IsPresent() || (query.GetChoice() != 1 && query.GetChoice() != 101)) return nullptr;
    const TBERValue& structure = SlotOf(query.GetAlternative(), 1);
    if (!structure.IsPresent() || structure.GetChoice() != 0) return nullptr;
    const TBERValue& operand = structure.GetAlternative();
    if (operand.GetChoice() != 102) return nullptr;
    return &operand.GetAlternative();
}

std::string DuplicatePatronBarcodeOf(TCatalogue& catalogue, const TBERValue& searchRequest)
{
    // The first database name decides; with no names the empty string is tested.
    const TBERValue& databases = SlotOf(searchRequest, 6);
    const std::string database = databases.GetCount() ? databases[0].GetText() : std::string();
    if (!TCirculation::IsCirculationDatabase(database)) return "";
    const TBERValue* apt = SingleTerm(searchRequest);
    if (!apt || !SlotOf(*apt, 1).IsPresent()) return "";
    const std::string term = SlotOf(*apt, 1).GetAlternative().GetText();
    if (term.rfind("126:", 0) != 0 && term.rfind("121:", 0) != 0) return "";
    // Both prefixes are four characters long, and whatever follows a further colon is dropped:
    // "126:P0200:x" gives "P0200:x" here and "P0200" after the next line.
    std::string barcode = term.substr(4);
    if (const size_t colon = barcode.find(':'); colon != std::string::npos) barcode.resize(colon);
    return !barcode.empty() && PatronsOfBarcode(catalogue, barcode).size() >= 2 ? barcode : "";
}

// Lists the patrons as GRS-1 elements, one subtree per patron, and wraps them in an access-control
// request. The number sent in each subtree is the one that SearchForChosenPatron expects back.
TBERValue DuplicatePatronChallenge(TCatalogue& catalogue, const std::string& barcode)
{
    std::vector<TBERValue> elements;
    // The last argument sets this schema element, (1, 1), apart from the barcode element after it,
    // which goes out as (4, 1).
    elements.push_back(GrsElement(1, 1, GrsText(kDuplicatePatronSchema), 1));
    elements.push_back(GrsElement(1, 1, GrsText(barcode)));
    int occurrence = 0;
    for (const TDuplicatePatron& patron : PatronsOfBarcode(catalogue, barcode))
        elements.push_back(GrsElement(100, ++occurrence,
                                      GrsSubtree({GrsElement(4, 1, GrsText(std::to_string(patron.Id))),
                                                  GrsElement(101, 1, GrsText(patron.Name)),
                                                  GrsElement(2, 1, GrsText("10000"))})));
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kDuplicateBarcodeFormat, TBERValue::SequenceOf(std::move(elements)));
    TBERValue pdu = TBERValue::Choice(kAccessControlRequestTag, TBERValue::Sequence(bt::T139));
    pdu.GetAlternative()[1] = TBERValue::Choice(0, std::move(external));
    return pdu;
}

// The request is taken by value, so the caller's held search is left as it was and the changed
// copy is returned. It must be one that DuplicatePatronBarcodeOf accepted, because the path down
// to the term is followed without further checks.
TBERValue SearchForChosenPatron(TCatalogue& catalogue, const std::string& barcode, const TBERValue& response,
                                TBERValue searchRequest)
{
    // Stays 0 unless the answer is a number that belongs to one of the candidates.
    int64_t chosen = 0;
    const TBERValue& challenge = SlotOf(response, 1);
    if (!SlotOf(response, 2).IsPresent() && challenge.IsPresent() && challenge.GetChoice() == kSimpleForm) {
        const std::string text = challenge.GetAlternative().GetText();
        char* end = nullptr;
        const long long id = std::strtoll(text.c_str(), &end, 10);
        // The whole text must be a number: "12x" stops at the x and is dropped. Empty text needs
        // its own test, since it also ends at the terminator.
        if (!text.empty() && *end == '\0')
            for (const TDuplicatePatron& patron : PatronsOfBarcode(catalogue, barcode))
                if (patron.Id == id) chosen = id;
    }
    // Record number 0 names no patron: a decline finds nothing.
    TBERValue& term = searchRequest[10].GetAlternative()[1].GetAlternative().GetAlternative()[1].GetAlternative();
    // Assigned through the reference, so the copy itself changes, and the term keeps its kind. The
    // answer "5", if patron 5 is a candidate, turns "126:P0200" into "12105:5"; a decline gives
    // "12105:0".
    term = TBERValue::Text("12105:" + std::to_string(chosen), term.GetKind());
    return searchRequest;
}

std::string AddDemoDuplicatePatrons(TCatalogue& catalogue)
{
    const std::string barcode = "P0200";
    const std::string valid = FormatDateTime("yyyymmdd", Now() + 730);
    TPatronData first;
    first.Barcode = barcode;
    first.LastName = "Twin";
    first.FirstName = "Tove";
    first.Expiry = valid;
    first.City = "Halvex City";
    catalogue.Circulation().AddPatron(first);
    // The copy brings the last name, expiry and city along. The barcode must then be replaced, and
    // the shared one goes into the alternate field.
    TPatronData second = first;
    second.Barcode = "P0201";
    second.Alternate = barcode;
    second.FirstName = "Tomas";
    catalogue.Circulation().AddPatron(second);
    return barcode;
}

std::string DuplicateItemBarcodeOf(TCatalogue& catalogue, const TBERValue& searchRequest)
{
    const TBERValue* single = SingleTerm(searchRequest);
    if (!single) return "";
    const TBERValue& apt = *single;
    bool barcodeUse = false;
    // Looks for an attribute of type 1 whose value is numeric (choice 121) and equals 12127; other
    // attributes in the list do not matter.
    for (const TBERValue& attribute : SlotOf(apt, 0).Items()) {
        const TBERValue& value = SlotOf(attribute, 2);
        if (SlotOf(attribute, 1).GetInt() == 1 && value.IsPresent() && value.GetChoice() == 121 &&
            value.GetAlternative().GetInt() == kUseItemBarcodeTerm)
            barcodeUse = true;
    }
    const TBERValue& term = SlotOf(apt, 1);
    if (!barcodeUse || !term.IsPresent()) return "";
    // Unlike the patron term this one has no prefix and is looked up as it stands.
    const std::string barcode = term.GetAlternative().GetText();
    return ItemsOfBarcode(catalogue, barcode).size() >= 2 ? barcode : "";
}

TBERValue DuplicateItemChallenge(TCatalogue& catalogue, const std::string& barcode)
{
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kDuplicateItemSchema), 1));
    elements.push_back(GrsElement(1, 1, GrsText(barcode)));
    int occurrence = 0;
    for (const TDuplicate& item : ItemsOfBarcode(catalogue, barcode)) {
        std::string title;
        // If the title record is missing or cannot be parsed, the item is still listed, with an
        // empty title, so that it can be chosen.
        if (const std::optional<TIsoRecord> bib = ParseIso(catalogue.GetRecord(item.Title)))
            title = bib->Subfield("245", 'a');
        // Integer division cuts the location down to its institution: 20450 / 10000 * 10000 gives
        // 20000.
        elements.push_back(GrsElement(200, ++occurrence,
                                      GrsSubtree({GrsElement(4, 1, GrsText(std::to_string(item.Id))),
                                                  GrsElement(201, 1, GrsText(title)),
                                                  GrsElement(202, 1, GrsText(item.CallNumber)),
                                                  GrsElement(2, 1, GrsText(std::to_string(item.Location / 10000 * 10000)))})));
    }
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kDuplicateBarcodeFormat, TBERValue::SequenceOf(std::move(elements)));
    TBERValue pdu = TBERValue::Choice(kAccessControlRequestTag, TBERValue::Sequence(bt::T139));
    pdu.GetAlternative()[1] = TBERValue::Choice(0, std::move(external));
    return pdu;
}

// Gives the id itself and not a rewritten search; -1 covers a diagnostic, another form of answer,
// text that is no number and a number outside the candidates.
int64_t ChosenDuplicateItem(TCatalogue& catalogue, const std::string& barcode, const TBERValue& response)
{
    const TBERValue& challenge = SlotOf(response, 1);
    if (SlotOf(response, 2).IsPresent()) return -1;  // a diagnostic: declined
    if (!challenge.IsPresent() || challenge.GetChoice() != kSimpleForm) return -1;
    const std::string text = challenge.GetAlternative().GetText();
    char* end = nullptr;
    const long long id = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return -1;
    // A well-formed number is not enough, since it could be the id of an item with another
    // barcode.
    for (const TDuplicate& item : ItemsOfBarcode(catalogue, barcode))
        if (item.Id == id) return id;
    return -1;
}

std::string AddDemoDuplicateItems(TCatalogue& catalogue)
{
    const std::string barcode = "39700000000007";
    const char* titles[] = {"Copies under one number /", "Another copy under that number /",
                            "The third copy with the same barcode /"};
    const char* calls[] = {"Z 699 .C6", "Z 699 .A5", "Z 699 .T4"};
    for (int i = 0; i < 3; ++i) {
        TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"001", "hxdup" + std::to_string(i + 1)});
        record.Fields.push_back({"008", "061215s2019    xx            000 0 eng d"});
        record.Fields.push_back({"245", DataField("10", {{'a', titles[i]}})});
        const int64_t title = catalogue.StoreRecord(-1, BuildIso(record));
        TItemCopy copy;
        copy.Barcode = barcode;
        // The third copy lies in another institution, so the demo list shows 10000 twice and 20000
        // once.
        copy.Location = i == 2 ? 20000 : 10000;
        copy.ShelfLocation = copy.Location;
        copy.CallNumber = calls[i];
        copy.ItemClass = 1;
        copy.LoanPeriod = 28;
        catalogue.StoreItem(-1, title, copy);
    }
    return barcode;
}

}  // namespace halvex::server
