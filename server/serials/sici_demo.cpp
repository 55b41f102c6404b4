/*
 * Fills a catalogue with demo serials for check-in by issue code. Each serial is built from the
 * top down: a title record, then a holdings record that carries the title's id, then expected
 * issues that carry the id of the holdings, so the calls have to keep this order. The records are
 * put together as MARC field lists and stored through the catalogue, while the issues go in as
 * rows through AddSerialIssue. The ids a caller needs to check the outcome come back in one
 * struct.
 */
#include "server/serials/sici_demo.h"

#include <string>
#include <utility>
#include <vector>

#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/serials/serials.h"

namespace halvex::server {

namespace {

using TSubfields = std::vector<std::pair<char, std::string>>;

// The ISSN in 022 $a is what two titles can share; the control number and the name keep them
// apart. Position 7 of the leader is "s", a serial.
int64_t AddTitle(TCatalogue& catalogue, const std::string& control, const std::string& issn,
                 const std::string& name)
{
    TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields.push_back({"001", control});
    // The 008 field is read by character position and is 40 characters long, so the runs of spaces
    // count. A changed value must keep the length.
    record.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    record.Fields.push_back({"022", DataField("  ", {{'a', issn}})});
    record.Fields.push_back({"245", DataField("00", {{'a', name}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Chicago :"}, {'b', "Serials Press,"}, {'c', "2010-"}})});
    return catalogue.StoreRecord(-1, BuildIso(record));
}

// Field 004 ties the holdings to the title and 853 holds the publication pattern. Position 6 of
// the leader is "y", a serial holdings record.
int64_t AddHoldings(TCatalogue& catalogue, int64_t bib, const std::string& call, const std::string& copy,
                    const TSubfields& pattern)
{
    TIsoRecord record;
    record.Leader = "00000ny  a2200000   4500";
    record.Fields.push_back({"001", "0"});
    record.Fields.push_back({"004", std::to_string(bib)});
    record.Fields.push_back({"008", "1001010u    8   4001aueng0000000"});
    // Copies of one title at one location differ only in $t, as with CopyOne and CopyTwo below.
    record.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', call}, {'t', copy}})});
    record.Fields.push_back({"853", DataField("20", pattern)});
    return catalogue.StoreHoldings(-1, BuildIso(record));
}

// Link 1 matches the $8 of the 853 patterns used here. Status keeps its default 0, which means
// expected, and the date gets midnight added: "20260315" is stored as "20260315000000".
int64_t AddExpected(TCatalogue& catalogue, int64_t holdings, const std::string& text, const std::string& date)
{
    TSerialIssueRow row;
    row.Holdings = holdings;
    row.Link = 1;
    row.Data863 = text;
    row.Expected = date + "000000";
    return AddSerialIssue(catalogue, row);
}

}  // namespace

TDemoSICIHoldings AddDemoSICICheckIn(TCatalogue& catalogue)
{
    TDemoSICIHoldings demo;
    // Volume and number with twelve numbers to a volume, then year and month. The parentheses
    // around "(year)" and "(month)" mark chronology, so $a12 $b3 $i2026 $j03 is volume 12, number
    // 3, March 2026.
    const TSubfields levelsAndMonth = {{'8', "1"}, {'a', "v."},     {'b', "no."},     {'u', "12"},
                                       {'v', "r"}, {'i', "(year)"}, {'j', "(month)"}, {'w', "m"}};
    const int64_t journal = AddTitle(catalogue, "hxsici1", "0361-526X", "SICI Journal of Serials.");
    demo.Journal = AddHoldings(catalogue, journal, "SICI 1", "1", levelsAndMonth);
    demo.JournalIssue = AddExpected(catalogue, demo.Journal, "$a12 $b3 $i2026 $j03 ", "20260315");
    AddExpected(catalogue, demo.Journal, "$a12 $b4 $i2026 $j04 ", "20260415");
    demo.SisacIssue = AddExpected(catalogue, demo.Journal, "$a12 $b5 $i2026 $j05 ", "20260515");

    const int64_t annual = AddTitle(catalogue, "hxsici2", "0066-4154", "SICI Annual Review.");
    demo.Annual = AddHoldings(catalogue, annual, "SICI 2", "1", {{'8', "1"}, {'a', "v."}, {'i', "(year)"}, {'w', "a"}});
    AddExpected(catalogue, demo.Annual, "$a45 $i2026 ", "20260601");

    const int64_t chronicle = AddTitle(catalogue, "hxsici3", "0027-8424", "SICI Monthly Chronicle.");
    // The chronology stands in the first two levels here, so $a2026 $b04 is April 2026 and not
    // volume 2026, number 4.
    demo.Chronicle =
        AddHoldings(catalogue, chronicle, "SICI 3", "1", {{'8', "1"}, {'a', "(year)"}, {'b', "(month)"}, {'w', "m"}});
    AddExpected(catalogue, demo.Chronicle, "$a2026 $b04 ", "20260401");

    // Same ISSN, same volume, number and month under two titles: the issue alone cannot tell which
    // holdings record is meant.
    const int64_t sharedFirst = AddTitle(catalogue, "hxsici4", "1050-124X", "SICI Shared Bulletin.");
    const int64_t sharedSecond = AddTitle(catalogue, "hxsici5", "1050-124X", "SICI Shared Bulletin (Supplement).");
    demo.SharedFirst = AddHoldings(catalogue, sharedFirst, "SICI 4", "1", levelsAndMonth);
    demo.SharedSecond = AddHoldings(catalogue, sharedSecond, "SICI 5", "1", levelsAndMonth);
    AddExpected(catalogue, demo.SharedFirst, "$a7 $b2 $i2026 $j02 ", "20260215");
    AddExpected(catalogue, demo.SharedSecond, "$a7 $b2 $i2026 $j02 ", "20260215");

    // Here the two holdings records belong to one title, so even the title leaves two candidates
    // for the same issue.
    const int64_t copies = AddTitle(catalogue, "hxsici6", "0031-9228", "SICI Physics Letters.");
    demo.CopyOne = AddHoldings(catalogue, copies, "SICI 6", "1", levelsAndMonth);
    demo.CopyTwo = AddHoldings(catalogue, copies, "SICI 6", "2", levelsAndMonth);
    AddExpected(catalogue, demo.CopyOne, "$a79 $b1 $i2026 $j01 ", "20260115");
    AddExpected(catalogue, demo.CopyTwo, "$a79 $b1 $i2026 $j01 ", "20260115");
    return demo;
}

}  // namespace halvex::server
