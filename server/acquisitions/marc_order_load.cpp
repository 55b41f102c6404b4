/*
 * Reads every .mrc and .iso file of a folder and turns its records into orders or purchase
 * requests of one vendor. Each file runs through the same stages: split into records, parse and
 * store each one, group the lines by order number, create the orders or requests, write one
 * tracker entry per record, rename the file. The stages share the vector of loaded lines and name
 * a line by its index there, so nothing may be removed from it on the way. A failure text set in
 * one stage keeps the line out of the later ones but not out of the tracker.
 */
#include "server/acquisitions/marc_order_load.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/acquisitions/acq_demo_orders.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/acquisitions/edi_tracker.h"
#include "server/acquisitions/edifact_job_receipts.h"
#include "server/iso_record.h"
#include "server/acquisitions/orders.h"
#include "server/acquisitions/purchase_requests.h"
#include "server/record_merge.h"
#include "server/sql_statement.h"
#include "utilities/charset_table.h"
#include "utilities/string_wizard.h"
#include "utilities/date_time.h"
#include "utilities/record_load_options.h"

namespace halvex::server {

namespace {

namespace fs = std::filesystem;

// Kept apart from the actions 0 and 1, which are taken over from the digit in the duplicate test.
constexpr int kMergeAction = 4;  // a duplicate is merged with the incoming record

// A test names its merge without regard to case.
bool SameMergeName(const std::string& a, const std::string& b)
{
    // Sizes are compared first because this form of std::equal reads b for the whole length of a.
    // The casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The design defaults of the mappings 86 to 96.
const std::map<int32_t, std::pair<int32_t, std::string>>& DefaultMARCOrderMappings(bool requests)
{
    // The two tables differ only in element 86, the order number: 982 c for requests, 982 k for
    // orders. They are shared statics, so the loader copies one before laying the vendor's own
    // mappings over it.
    static const std::map<int32_t, std::pair<int32_t, std::string>> requestDefaults = {
        {86, {982, "c"}}, {87, {961, "m"}}, {88, {960, "q"}}, {89, {960, "z"}}, {90, {960, "t"}}, {91, {961, "i"}},
        {92, {960, "o"}}, {93, {960, "s"}}, {94, {960, "u"}}, {95, {961, "h"}}, {96, {961, "d"}}};
    if (requests) return requestDefaults;
    static const std::map<int32_t, std::pair<int32_t, std::string>> defaults = {
        {86, {982, "k"}}, {87, {961, "m"}}, {88, {960, "q"}}, {89, {960, "z"}}, {90, {960, "t"}}, {91, {961, "i"}},
        {92, {960, "o"}}, {93, {960, "s"}}, {94, {960, "u"}}, {95, {961, "h"}}, {96, {961, "d"}}};
    return defaults;
}

// Record tags are three-character texts while the mappings hold integers, so 20 becomes "020" and
// 982 stays "982".
std::string TagText(int32_t tag)
{
    std::string text = std::to_string(tag);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

// 245 $a without the closing punctuation the heading carries.
std::string RecordTitle(const TIsoRecord& record)
{
    std::string title = record.Subfield("245", 'a');
    // A loop, because the mark usually follows a space: "Garden birds /" loses the slash first and
    // then the space.
    while (!title.empty() && (title.back() == ' ' || title.back() == '/' || title.back() == ':' || title.back() == ';'))
        title.pop_back();
    return title;
}

// "12.50" or "12" as hundredths; nullopt for anything else.
std::optional<int64_t> PriceOf(const std::string& text)
{
    // "12.5" splits into "12" and "5", the part is padded to "50" and the digits read as 1250.
    // "12" gives 1200. ".50", "12.505" and "1,50" give nullopt.
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string part = point == std::string::npos ? "" : text.substr(point + 1);
    if (whole.empty() || part.size() > 2) return std::nullopt;
    part.resize(2, '0');
    int64_t value = 0;
    for (char c : whole + part) {
        // The bound is tested before the multiplication, so the value stays near ten million
        // million at most and cannot overflow, however many digits the field has.
        if (c < '0' || c > '9' || value > 1'000'000'000'000) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// One record of a file on its way through the stages. Bib stays -1 until a record is stored or a
// held one is taken, and an empty Failure means that the line may go on.
struct TLoadedLine {
    std::string Number, Title, File;
    int64_t Bib = -1;
    TDemoDeskLine Line;
    std::string Failure;  // the tracker entry fails with it
    std::string Iso;      // the record as stored
    // Filled for each record that parses, but used only when the records become purchase requests.
    TVendorMARCRequestLine Request;
};

// Cuts at the ISO 2709 record terminator 0x1D and keeps it as the last octet of each record. Line
// breaks between records are skipped, since they would otherwise stand in front of the next
// leader. Octets after the last terminator form no record.
std::vector<std::string> IsoRecordsOf(const std::string& octets)
{
    std::vector<std::string> records;
    size_t start = 0;
    for (size_t end = octets.find('\x1d', start); end != std::string::npos; end = octets.find('\x1d', start)) {
        records.push_back(octets.substr(start, end - start + 1));
        start = end + 1;
        while (start < octets.size() && (octets[start] == '\n' || octets[start] == '\r')) ++start;
    }
    return records;
}

// Empty when the vendor has no row; the orders are made all the same.
std::string VendorNameOf(TCatalogue& catalogue, int64_t vendor)
{
    std::string name;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT name FROM vendors WHERE id = ?");
        find.Bind(1, vendor);
        if (find.Step()) name = find.Text(0);
    });
    return name;
}

}  // namespace

// The count includes records that failed. A folder that cannot be read yields an empty iteration
// through the error code, so it gives 0 like a folder without matching files.
int LoadMARCOrderFiles(TCatalogue& catalogue, const fs::path& folder, int64_t vendor, bool requests)
{
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(folder, error))
        if (f.is_regular_file() && (f.path().extension() == ".mrc" || f.path().extension() == ".iso"))
            files.push_back(f.path());
    // Directory iteration has no defined order; sorting fixes which file takes an order number
    // first and how the records are counted.
    std::sort(files.begin(), files.end());
    if (files.empty()) return 0;

    const TVendorMARCLoad config = VendorMARCLoad(catalogue, vendor, requests);
    // Requests to be approved first; "Order Immediately" places them as orders.
    const bool asRequests = requests && !config.OrderImmediately;
    // The defaults go in first and the vendor's mappings replace them element by element. The
    // elements 86 to 96 are therefore present in any case, which the at() calls below depend on.
    std::map<int32_t, std::pair<int32_t, std::string>> mappings = DefaultMARCOrderMappings(requests);
    for (const auto& [element, mapping] : config.Mappings) mappings[element] = mapping;
    const TRecordLoadOptions options = ReadRecordLoadOptions(config.Options);
    // Ends as -1 for no test, 0 to keep the held record, 1 to replace it or 4 to merge. Any other
    // action text is looked up as the name of a merge and changes nothing if there is none. With
    // several tests on 020 the last one that applies wins.
    int isbnAction = -1;  // the duplicate test on 020 alone, when its action is one we apply
    std::string mergeRules;  // its merge's rules, when it names a merge of the options
    for (const TRecordLoadTest& test : options.Tests)
        if (test.Tags == "020" && (test.Action == "0" || test.Action == "1")) isbnAction = test.Action[0] - '0';
        else if (test.Tags == "020")
            for (const TRecordLoadMerge& merge : options.Merges)
                if (SameMergeName(merge.Name, test.Action)) {
                    isbnAction = kMergeAction;
                    mergeRules = merge.Rules;
                }
    // A value of -1 leaves the records in the coding they arrive in.
    const int characterSet =
        options.CharacterSet >= 0 ? TCharSetConverter::GetClientCharacterSetNumber(options.CharacterSet) : -1;
    TUTF8Converter converter;
    // Gives the trimmed subfield that the mapping names, or an empty text when the mapping has no
    // single subfield letter.
    const auto mapped = [&mappings](const TIsoRecord& record, int32_t element) {
        const auto& [tag, subfield] = mappings.at(element);
        return subfield.size() == 1 ? TStringWizard::TrimSpaces(record.Subfield(TagText(tag), subfield[0])) : std::string();
    };
    const std::string vendorName = VendorNameOf(catalogue, vendor);
    const std::string day = FormatDateTime("yyyymmddhhnnss", halvex::Now());

    int read = 0;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<TLoadedLine> loaded;
        for (const std::string& octetsOfRecord : IsoRecordsOf(octets)) {
            // Counted over the whole run and not per file: after a file of 5 records, the second
            // record of the next file is "Record 7" in a failure text.
            ++read;
            TLoadedLine line;
            line.File = path.filename().string();
            std::optional<TIsoRecord> record = ParseIso(octetsOfRecord);
            // The failed line is still added to the list, because that is what gives it a tracker
            // entry.
            if (!record) {
                line.Failure = "Record " + std::to_string(read) + " is no MARC record";
                loaded.push_back(std::move(line));
                continue;
            }
            if (characterSet >= 0 && characterSet != TCharSetConverter::kUTF8) {
                // Converted before any field is read, so that number, title and ISBN are taken
                // from UTF-8 text. Leader position 9 is set to "a", the MARC 21 mark for Unicode,
                // to agree with the converted fields.
                for (TIsoField& field : record->Fields) field.Data = converter.ConvertText(characterSet, true, field.Data);
                if (record->Leader.size() > 9) record->Leader[9] = 'a';
            }
            line.Number = mapped(*record, 86);
            line.Title = RecordTitle(*record);
            line.Line.Title = line.Title;
            const std::string quantity = mapped(*record, 92);
            // One copy is the fallback for an empty field, for "0" and for a text that is not a
            // number to its end: "3" gives 3, "3 vols" gives 1.
            int64_t copies = 1;
            if (!quantity.empty()) {
                const auto [end, bad] = std::from_chars(quantity.data(), quantity.data() + quantity.size(), copies);
                if (bad != std::errc() || end != quantity.data() + quantity.size() || copies < 1) copies = 1;
            }
            line.Line.Copies = copies;
            // A price or currency that does not read leaves the default of the line in place and
            // does not fail the record.
            if (const std::optional<int64_t> price = PriceOf(mapped(*record, 93))) line.Line.Price = *price;
            if (const std::string currency = mapped(*record, 89); currency.size() == 3) line.Line.Currency = currency;

            // The duplicate test: the record held with that ISBN is kept or replaced.
            int64_t held = -1;
            // The ISBN is cut at its first space, so "0123456789 (pbk.)" is searched as
            // "0123456789". A search error counts as no match, and of several matches the first is
            // taken.
            if (const std::string isbn = record->Subfield("020", 'a'); isbnAction >= 0 && !isbn.empty()) {
                try {
                    TTermQuery query;
                    query.Use = kUseIsbn;
                    query.Term = isbn.substr(0, isbn.find(' '));
                    const TRecordIds found = catalogue.Search(query);
                    if (!found.empty()) held = found.front();
                } catch (const ESearchError&) {
                }
            }
            // Keeping the held record stores nothing: the order line just points to it.
            if (held >= 0 && isbnAction == 0) {
                line.Bib = held;
            } else {
                // The merged record takes the place of the incoming one and is stored under the
                // held id. If the held record does not parse, the incoming one replaces it
                // unmerged.
                if (held >= 0 && isbnAction == kMergeAction)
                    if (const std::optional<TIsoRecord> kept = ParseIso(catalogue.GetRecord(held)))
                        *record = MergeRecords(*kept, *record, mergeRules);
                // 001 is the control number given by whoever made the record. It is removed after
                // the merge, so that neither the incoming nor the held value goes into the stored
                // record.
                record->Fields.erase(std::remove_if(record->Fields.begin(), record->Fields.end(),
                                                    [](const TIsoField& f) { return f.Tag == "001"; }),
                                     record->Fields.end());
                // held is still -1 here when no duplicate was found. A negative id coming back is
                // turned into a failure below.
                line.Bib = catalogue.StoreRecord(held, BuildIso(*record));
            }
            line.Line.Bib = line.Bib;
            line.Iso = BuildIso(*record);
            line.Request = {line.Number, copies, mapped(*record, 95), mapped(*record, 91)};
            // A missing order number fails only a line that is to become an order; a request may
            // go without. The bibliographic record is stored by then and stays.
            if (line.Bib < 0) line.Failure = "The bibliographic record could not be stored";
            else if (line.Number.empty() && !asRequests)
                line.Failure = "No order number in " + TagText(mappings.at(86).first) + " $" + mappings.at(86).second;
            loaded.push_back(std::move(line));
        }

        // Lines of one order number form one order, in file order, unless each is its own.
        std::vector<std::vector<size_t>> orders;
        // Maps a number to its index in orders. For the numbers A, B, A the groups are {0, 2} and
        // {1}. With separate orders the third line is renamed "A-2" and forms a group of its own.
        std::map<std::string, size_t> orderOfNumber;
        std::map<std::string, int> seen;
        for (size_t n = 0; n < loaded.size(); ++n) {
            if (!loaded[n].Failure.empty()) continue;
            // Separate orders of one number are told apart by a count.
            if (const int earlier = seen[loaded[n].Number]++; config.SeparateOrders && earlier > 0)
                loaded[n].Number += "-" + std::to_string(earlier + 1);
            const auto known = orderOfNumber.find(loaded[n].Number);
            if (!config.SeparateOrders && known != orderOfNumber.end()) {
                orders[known->second].push_back(n);
            } else {
                orderOfNumber[loaded[n].Number] = orders.size();
                orders.push_back({n});
            }
        }
        // Lines that failed, and all lines of purchase requests, have no entry here; the tracker
        // then gets 0 for order and line.
        std::map<size_t, std::pair<int64_t, int>> lineOf;  // loaded index -> (order id, line number)
        std::map<int64_t, bool> placedOrders;              // ordered at once
        std::map<int64_t, bool> unreceived;                // placed, but not received by the job
        // Requests take the lines one by one. Clearing the groups makes the order loop below do
        // nothing.
        if (asRequests) {
            for (TLoadedLine& line : loaded)
                if (line.Failure.empty() &&
                    AddVendorMARCRequest(catalogue, line.Bib, line.Iso, static_cast<int32_t>(vendor), line.Request,
                                         "Fendle.exe") < 0)
                    line.Failure = "The purchase request could not be stored";
            orders.clear();
        }
        for (const std::vector<size_t>& members : orders) {
            TDemoDeskOrder order;
            // Number, title and record of the order are those of its first line in the file.
            order.Number = loaded[members.front()].Number;
            order.Vendor = vendor;
            order.VendorName = vendorName;
            order.Bib = loaded[members.front()].Bib;
            order.Title = loaded[members.front()].Title;
            for (size_t n : members) order.Lines.push_back(loaded[n].Line);
            const int64_t id = AddDemoDeskOrder(catalogue, order);
            // Requests ordered immediately are placed at once; other orders wait for approval.
            if (id >= 0 && requests)
                catalogue.WithDatabase([&](sqlite3* db) {
                    // Each order is placed in a transaction of its own, so one order's placing
                    // does not hang on the next.
                    TTransaction transaction(db);
                    placedOrders[id] = PlaceOrderByJob(db, id, nullptr);
                    transaction.Commit();
                });
            else if (id >= 0 && config.AutoReceive) {
                // The copies go in the sequence of the order's lines, and all of them count as
                // received.
                std::vector<int64_t> copies;
                for (size_t n : members) copies.push_back(loaded[n].Line.Copies);
                placedOrders[id] = ReceiveOrderByJob(catalogue, id, copies);
                unreceived[id] = !placedOrders[id];
            }
            // A negative id fails every line of the group. Otherwise the line number is the place
            // in the group, counted from 1.
            for (size_t m = 0; m < members.size(); ++m) {
                if (id < 0) loaded[members[m]].Failure = "Order number " + order.Number + " is already taken";
                else lineOf[members[m]] = {id, static_cast<int>(m + 1)};
            }
        }

        for (size_t n = 0; n < loaded.size(); ++n) {
            const TLoadedLine& line = loaded[n];
            TTrackerEntry entry{27, vendor, {}};
            const auto placed = lineOf.find(n);
            entry.Fields.push_back({3, 'i', std::to_string(placed == lineOf.end() ? 0 : placed->second.first)});
            entry.Fields.push_back({4, 'i', std::to_string(placed == lineOf.end() ? 0 : placed->second.second)});
            entry.Fields.push_back({30, 't', line.Number});
            entry.Fields.push_back({9, 't', line.Title});
            // The iterator test must come first. The map lookup then gives false for an order that
            // was neither placed nor received at once.
            const bool ordered = placed != lineOf.end() && placedOrders[placed->second.first];
            const bool notReceived = placed != lineOf.end() && unreceived[placed->second.first];
            // The first case that holds decides: 4 for a failure, 3 for placed but not received, 2
            // for ordered, 0 for a line still waiting.
            entry.Fields.push_back({10, 'i', !line.Failure.empty() ? "4" : notReceived ? "3" : ordered ? "2" : "0"});
            if (line.Bib >= 0) entry.Fields.push_back({14, 'i', std::to_string(line.Bib)});
            if (!line.Failure.empty()) {
                entry.Fields.push_back({5, 'i', "24"});
                entry.Fields.push_back({6, 't', line.Failure});
            } else if (notReceived) {
                entry.Fields.push_back({5, 'i', "19"});
                entry.Fields.push_back({6, 't', "order " + line.Number});
            }
            entry.Fields.push_back({24, 't', line.File});
            entry.Fields.push_back({8, 'd', day});
            AddTrackerEntry(catalogue, entry);
        }
        // Last step for the file, after its tracker entries are written. The new extension .read
        // is not one the loop at the top picks up, and the error code overload keeps a failed
        // rename from throwing.
        fs::rename(path, path.string() + ".read", error);
    }
    return read;
}

}  // namespace halvex::server
