#include "server/acquisitions/orders.h"

#include "server/acquisitions/edifact_tracker.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/acq_currency.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/acquisitions/order_entry_ids.h"
#include "server/acquisitions/order_numbers.h"
#include "server/parameter_table.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"
#include "server/acquisitions/orders_internal.h"

namespace halvex::server {

namespace order_desk {

// --- the demo -------------------------------------------------------------------------------

struct TDemoLine {
    const char* Title;
    const char* Author;
    const char* StandardNumber;
    int64_t Bib;
    int64_t Price;  // hundredths of EUR
    int64_t Copies;
    int64_t Status;
    int64_t Account;
    int64_t Location;
};

struct TDemoOrder {
    int64_t Id;
    int64_t Prefix;
    const char* Number;  // as reserved
    int64_t Type;
    int64_t Vendor;
    int64_t Status;
    std::set<int> States;
    int64_t Day;
    std::vector<TDemoLine> Lines;
    int64_t Transmission = 1;  // header [20]: 0 print, 1 e-mail, 2 EDIFACT
};

constexpr int64_t kBooks = 2;
constexpr int64_t kSerials = 5;
constexpr int64_t kGeneralFund = 1;
constexpr int64_t kOldStock = 4;
constexpr int64_t kPagingVendor = 200;

// Status ids of the demo parameters (10002): 3 Approved, 4 Awaiting
// Approval, 2 On Order, 7 Cancelled, 8 Closed.
const std::vector<TDemoOrder>& DemoOrders()
{
    static const std::vector<TDemoOrder> orders = {
        {5001, 1, "100", 0, 101, 3, {kApproved}, 20261110,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 2500, 2, 3, kBooks, 10000},
          {"The Old Man and the Sea", "Hemingway, Ernest", "9780684801223", 3, 1850, 1, 3, kBooks, 10000}}},
        {5002, -1, "100", 0, 1, 4, {kNeedsApproval}, 20261112,
         {{"Collected Poems", "Larkin, Philip", "9780571216543", 2, 3000, 1, 4, kBooks, 10000}}},
        {5003, 1, "D-03", 0, 101, 2, {kOrdered}, 20261001,
         {{"Station Eleven", "Mandel, Emily St. John", "9780385353304", -1, 2200, 1, 2, kBooks, 10000}}},
        {5004, 1, "D-04", 0, 101, 2, {kOrdered, 1}, 20261002,
         {{"A Field Guide to Lichens", "Orange, Alan", "9780950836690", -1, 1500, 3, 2, kBooks, 10000}}},
        {5005, 1, "D-05", 0, 101, 2, {kOrdered, 8}, 20261003,
         {{"Harbour Lights", "Berg, Anna", "9789100123456", -1, 1200, 2, 2, kBooks, 10000}}},
        {5006, 1, "D-06", 0, 1, 2, {kOrdered, 8, 2}, 20261004,
         {{"The Salt Road", "Kivi, Eero", "9789510012345", -1, 2000, 1, 2, kBooks, 10000}}},
        {5007, 1, "D-07", 0, 1, 2, {kOrdered, 8, 9}, 20261005,
         {{"Winter Gardens", "Lund, Maja", "9789170012346", -1, 1600, 1, 2, kBooks, 10000}}},
        {5008, 1, "D-08", 0, 1, 2, {kOrdered, 8, 9, 3}, 20261006,
         {{"Maps of the North", "Hale, Tom", "9780000000017", -1, 1400, 1, 2, kBooks, 10000}}},
        {5009, 1, "D-09", 0, 1, 8, {kOrdered, 8, 9, 10}, 20260901,
         {{"River Towns", "Dale, Ruth", "9780000000024", -1, 2600, 1, 8, kBooks, 10000}}},
        {5010, 1, "D-10", 0, 101, 2, {kOrdered, kPartiallyCanceled}, 20261007,
         {{"Night Trains", "Moss, Ida", "9780000000031", -1, 1900, 1, 2, kBooks, 10000},
          {"Lost Letters", "Moss, Ida", "9780000000048", -1, 900, 1, 7, kBooks, 10000}}},
        {5011, 1, "D-11", 0, 101, 7, {kCanceled}, 20260915,
         {{"The Glass Bell", "Fenn, Otto", "9780000000055", -1, 1700, 1, 7, kBooks, 10000}}},
        {5012, 1, "D-12", 0, 101, 2, {kOrdered, kToBeCanceled}, 20261008,
         {{"Tidal Atlas", "Ness, Lars", "9780000000062", -1, 1100, 1, 7, kBooks, 10000},
          {"Coastal Birds", "Ness, Lars", "9780000000079", -1, 1300, 1, 2, kBooks, 10000}}},
        {5013, 1, "S-13", 1, 2, 2, {kOrdered}, 20251201,
         {{"Library Journal", "", "0363-0277", -1, 12000, 1, 2, kSerials, 10001}}},
        {5014, 1, "C-14", 2, 1, 2, {kOrdered}, 20260110,
         {{"Halvex Authors Series, vol. 4", "", "", -1, 3500, 1, 2, kBooks, 10000}}},
        {5015, 1, "V-15", 5, 101, 4, {kNeedsApproval}, 20261113,
         {{"The Complete Sagas", "", "9780000000086", -1, 0, 2, 4, kBooks, 10000}}},
        {5016, 1, "L-16", 0, 101, 3, {kApproved}, 20261114,
         {{"Town Plans 1900-1950", "Rowe, Nils", "9780000000093", -1, 1000, 3, 3, kBooks, 10000},
          {"Early Printed Maps", "Rowe, Nils", "9780000000109", -1, 5000, 1, 3, kBooks, 10002}}},
        // The order request window's: a draft (status 5, type 8) alice
        // ordered, someone else's draft for the customer profile; the
        // contract and the EDIFACT vendor's orders without a customer
        // account; an approved order to transmit.
        {5020, 1, "DR-5020", 0, 101, 5, {kNeedsApproval}, 20261115,
         {{"Draft Atlas", "Vale, Ines", "9780000005020", -1, 0, 1, 5, kBooks, 10000}}},
        {5021, 1, "CV-5021", 0, 110, 4, {kNeedsApproval}, 20261116,
         {{"Contract Reader", "Quill, Ada", "9780000005021", -1, 0, 2, 4, kBooks, 10000}}},
        {5022, 1, "ED-5022", 0, 111, 4, {kNeedsApproval}, 20261117,
         {{"Electronic Ledger", "Byte, Ola", "9780000005022", -1, 0, 1, 4, kBooks, 10000}}},
        {5023, 1, "TX-5023", 0, 101, 3, {kApproved}, 20261118,
         {{"Transmit Me", "Post, Ulla", "9780000005023", -1, 0, 1, 3, kBooks, 10000}}},
        // The "Add Invoice Line Items" dialog's: every copy invoiced and none
        // received (INV-7220, INV-7221); one line of two volumes, 2 and 1
        // copies at 10.00; two plain lines (a price variance, a zero
        // quantity, a line number, an ISBN and an ISSN ending in X); a
        // serial invoiced by issue; lines charged to General Fund (its
        // allowance: 18001, beyond it 3209) and to the disabled Old Stock
        // (3216) for the invoice desk's fund rules.
        {5220, 1, "IN-5220", 0, 185, 2, {kOrdered}, 20261101,
         {{"Invoiced In Full", "Hale, Tom", "9780000052206", -1, 1200, 2, 2, kBooks, 10000}}},
        {5221, 1, "IN-5221", 0, 185, 2, {kOrdered}, 20261102,
         {{"Harbour Charts", "Ness, Lars", "9780000052213", -1, 0, 3, 2, kBooks, 10000}}},
        {5222, 1, "IN-5222", 0, 185, 2, {kOrdered}, 20261103,
         {{"Coral Atlas", "Reef, Ana", "9780000052220", -1, 2000, 2, 2, kBooks, 10000},
          {"Quiet Harbours Review", "", "0317-847X", -1, 1500, 1, 2, kBooks, 10000}}},
        {5223, 1, "IN-5223", 1, 2, 2, {kOrdered}, 20251202,
         {{"Harbour Quarterly", "", "1050-5223", -1, 4000, 1, 2, kSerials, 10001}}},
        {5224, 1, "IN-5224", 0, 185, 2, {kOrdered}, 20261104,
         {{"General Fund Reader", "Vale, Ines", "9780000052244", -1, 1000, 10, 2, kGeneralFund, 10000}}},
        {5225, 1, "IN-5225", 0, 185, 2, {kOrdered}, 20261105,
         {{"Old Stock Reader", "Vale, Ines", "9780000052251", -1, 1000, 10, 2, kOldStock, 10000}}},
        // The invoice window's customer account: vendor 101's order for its
        // account 101 (6.00 USD off an order line, a 2 % surcharge), two of
        // the three copies received.
        {5490, 1, "CA-5490", 0, 101, 2, {kOrdered, 1}, 20261125,
         {{"Account Holders' Atlas", "Lund, Mia", "9780000054905", -1, 2500, 3, 2, kBooks, 10000}}},
        // The order line window's cases.
        {5140, 1, "P-40", 0, 1, 4, {kNeedsApproval}, 20261115,
         {{"Contract Copies", "Lind, Eva", "9780000000116", 1, 2000, 2, 3, kBooks, 10000}}},
        {5141, 1, "P-41", 0, 101, 2, {kOrdered, 8, 9}, 20261016,
         {{"Credited Atlas", "Berg, Anna", "9780000000123", 2, 4500, 1, 2, kBooks, 10000}}},
        {5142, 1, "P-42", 0, 101, 4, {kNeedsApproval}, 20261116,
         {{"Old Branch Readers", "Moss, Ida", "9780000000130", 3, 1200, 1, 3, kBooks, 10000}}},
        {5143, 1, "P-43", 0, 101, 14, {kNeedsApproval}, 20261117,
         {{"Last Year's Fund", "Dale, Ruth", "9780000000147", -1, 900, 1, 11, kBooks, 10000},
          {"Exempt From The Check", "Dale, Ruth", "9780000000154", -1, 900, 1, 11, kBooks, 10000}}},
        {5144, 1, "P-44", 0, 101, 4, {kNeedsApproval}, 20261118,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 1500, 1, 3, kBooks, 10000},
          {"Collected Poems", "Larkin, Philip", "9780571216543", 2, 2000, 1, 3, kBooks, 10000}}},
        // The receiving windows': two lines on order of the receiving vendor,
        // the first shared by the city's libraries, nothing received yet.
        {5260, 1, "RV-5260", 0, 220, 2, {kOrdered}, 20261120,
         {{"Orchard Keeping", "Appel, Rosa", "9780000005260", -1, 1000, 5, 2, kBooks, 10000},
          {"Moorland Walks", "Heath, Olle", "9780000005261", -1, 800, 2, 2, kBooks, 10000}}},
        // The invoice line window's: three volume parts for two ship-to
        // addresses, with a discount and a fee on the line.
        {5461, 1, "IN-5461", 5, 185, 2, {kOrdered}, 20261122,
         {{"The Tidewater Atlas", "Reef, Ana", "9780000054618", -1, 0, 5, 2, kBooks, 10000}}},
        // Its order already invoiced (INV-7460) and paid by an approved
        // voucher (V-8460): the receipts carry the voucher's status. Priced 0,
        // so no account moves.
        {5460, 1, "RV-5460", 0, 220, 2, {kOrdered}, 20261121,
         {{"Harbour Ledger", "Quay, Lena", "9780000054601", -1, 0, 1, 2, kBooks, 10000}}},
        // Cancelling outstanding copies: a line of 5 with 2 received (fee
        // 10.00, discount 5.00) beside one with nothing received; three
        // volumes, the first received; a line over three locations; a
        // serial line with expected issues, 6 of 12 not yet added.
        {5240, 1, "PO6-40", 0, 101, 2, {kOrdered, 1}, 20261010,
         {{"Partly Received Atlas", "Strand, Eli", "9780000005240", -1, 2000, 5, 2, kBooks, 10000},
          {"Nothing Received Yet", "Strand, Eli", "9780000005241", -1, 1000, 1, 2, kBooks, 10000}}},
        {5241, 1, "PO6-41", 5, 101, 2, {kOrdered, 1}, 20261011,
         {{"The Northern Sagas", "", "9780000005242", -1, 0, 3, 2, kBooks, 10000}}},
        {5242, 1, "PO6-42", 0, 101, 2, {kOrdered, 1}, 20261012,
         {{"Three Branch Readers", "Moss, Ida", "9780000005243", -1, 1500, 5, 2, kBooks, 10000}}},
        {5243, 1, "PO6-43", 1, 2, 2, {kOrdered, 1}, 20260101,
         {{"Nordic Archaeology Review", "", "0000-5243", -1, 6000, 1, 2, kSerials, 10000}}},
        // A multi-volume set awaiting approval whose line has no volumes yet.
        {5244, 1, "PO6-44", 5, 101, 4, {kNeedsApproval}, 20261119,
         {{"The Collected Letters", "Vale, Ines", "9780000005244", -1, 0, 0, 4, kBooks, 10000}}},
        // The customer's lines over participants: a title the server
        // distributes over North, South and East (4 copies at 20.00, no
        // participant yet), and one already spread over North and South with
        // one of North's copies received.
        {5680, 1, "QL-5680", 0, 101, 4, {kNeedsApproval}, 20261121,
         {{"Participants' Atlas", "Lund, Mia", "9780000056800", 5680, 2000, 4, 4, kBooks, 10000}}},
        {5681, 1, "QL-5681", 0, 101, 2, {kOrdered}, 20261122,
         {{"Bound Participants", "Lund, Mia", "9780000056817", 5681, 1000, 3, 2, kBooks, 10000}}},
        // A line with North's two copies, for a participant added by keys.
        {5682, 1, "QL-5682", 0, 101, 4, {kNeedsApproval}, 20261123,
         {{"Keyboard Atlas", "Lund, Mia", "9780000056824", 5682, 2000, 2, 4, kBooks, 10000}}},
        // A customer set in volumes awaiting approval, none entered yet; the
        // server spreads it over North and South.
        {5683, 1, "QL-5683", 5, 101, 4, {kNeedsApproval}, 20261124,
         {{"Participants' Sagas", "Lund, Mia", "9780000056831", 5683, 0, 0, 4, kBooks, 10000}}},
        // The customer's serials at North: one awaiting approval for 2027,
        // one on order with 6 of its 12 issues added; and a contract
        // vendor's order for a customer account without any fund account.
        {5820, 1, "QL-5820", 1, 101, 4, {kNeedsApproval}, 20261125,
         {{"Participants' Quarterly", "", "0000-5820", -1, 6000, 1, 4, kSerials, 10000}}},
        {5821, 1, "QL-5821", 1, 101, 2, {kOrdered}, 20261126,
         {{"Participants' Monthly", "", "0000-5821", -1, 12000, 1, 2, kSerials, 10000}}},
        {5822, 1, "QL-5822", 0, 110, 4, {kNeedsApproval}, 20261127,
         {{"Contract Participants", "Lund, Mia", "9780000058228", -1, 1000, 1, 4, kBooks, 10000}}},
        // A customer serial on order with 6 of its 12 issues received.
        {5824, 1, "QL-5824", 1, 101, 2, {kOrdered}, 20261129,
         {{"Participants' Review", "", "0000-5824", -1, 12000, 1, 2, kSerials, 10000}}},
        // A customer line still charged to the county's disabled 2025 year.
        {5823, 1, "QL-5823", 0, 101, 4, {kNeedsApproval}, 20261128,
         {{"Last Year's Participants", "Lund, Mia", "9780000058235", -1, 1000, 1, 4, kBooks, 10000}}},
        // A customer set on order in three volumes at 30.00, one copy of the
        // first received: cancelled volume by volume. And a line whose two
        // participants were entered by hand and saved, for a third entry
        // that would store one of them again.
        {5910, 1, "QL-5910", 5, 101, 2, {kOrdered}, 20261130,
         {{"Participants' Chronicles", "Lund, Mia", "9780000059100", 5683, 0, 5, 2, kBooks, 10000}}},
        {5911, 1, "QL-5911", 0, 101, 4, {kNeedsApproval}, 20261130,
         {{"Participants' Gazetteer", "Lund, Mia", "9780000059117", 5680, 2000, 4, 4, kBooks, 10000}}},
        // The save roads': lines with their required Binding, priced 0 so
        // that no account moves until a road prices one.
        {5300, 1, "PF-5300", 0, 101, 4, {kNeedsApproval}, 20261119,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 0, 1, 3, kBooks, 10000},
          {"Collected Poems", "Larkin, Philip", "9780571216543", 2, 0, 1, 3, kBooks, 10000}}},
        {5301, 1, "PF-5301", 0, 101, 4, {kNeedsApproval}, 20261120,
         {{"The Old Man and the Sea", "Hemingway, Ernest", "9780684801223", 3, 0, 1, 3, kBooks, 10000}}},
        // The acquisitions day's: an approved paper order of its own vendor,
        // two lines priced 0 (one copy, two copies) for the day to price,
        // send, receive, claim, invoice and pay.
        {5302, 1, "DY-5302", 0, 264, 3, {kApproved}, 20261121,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 0, 1, 3, kBooks, 10000},
          {"Collected Poems", "Larkin, Philip", "9780571216543", 2, 0, 2, 3, kBooks, 10000}}, 0},
        // Sending orders: two approved orders of one e-mail vendor and one of
        // another, an approved paper order, an EDIFACT vendor's order whose
        // cancelled line waits to be sent (its cancellations are printed),
        // an order already sent, and one sent with nothing to cancel.
        {5400, 1, "SO-5400", 0, 260, 3, {kApproved}, 20261201,
         {{"Mail Order One", "Post, Ulla", "9780000005400", 1, 0, 1, 3, kBooks, 10000}}, 1},
        {5401, 1, "SO-5401", 0, 260, 3, {kApproved}, 20261202,
         {{"Mail Order Two", "Post, Ulla", "9780000005401", 2, 0, 1, 3, kBooks, 10000}}, 1},
        {5402, 1, "SO-5402", 0, 261, 3, {kApproved}, 20261203,
         {{"Mail Order Three", "Byte, Ola", "9780000005402", 3, 0, 1, 3, kBooks, 10000}}, 1},
        {5403, 1, "SO-5403", 0, 262, 3, {kApproved}, 20261204,
         {{"Paper Order", "Quill, Ada", "9780000005403", 1, 0, 2, 3, kBooks, 10000}}, 0},
        {5404, 1, "SO-5404", 0, 263, 2, {kOrdered, kToBeCanceled}, 20261205,
         {{"Cancelled By EDI", "Ness, Lars", "9780000005404", 2, 0, 1, 7, kBooks, 10000},
          {"Kept By EDI", "Ness, Lars", "9780000005405", 3, 0, 1, 2, kBooks, 10000}}, 2},
        {5405, 1, "SO-5405", 0, 262, 2, {kOrdered}, 20261206,
         {{"Sent Before", "Quill, Ada", "9780000005406", 1, 0, 1, 2, kBooks, 10000}}, 0},
        // Bulk cancelling, merging and renewing: an order of two lines on
        // order, and a serial order of three lines to renew.
        {5406, 1, "BC-5406", 0, 262, 2, {kOrdered}, 20261207,
         {{"Cancel Me First", "Quill, Ada", "9780000005407", 1, 0, 2, 2, kBooks, 10000},
          {"Cancel Me Too", "Quill, Ada", "9780000005408", 2, 0, 1, 2, kBooks, 10000}}, 0},
        {5407, 1, "RN-5407", 1, 2, 2, {kOrdered}, 20260102,
         {{"Nordic Review of Maps", "", "0000-5407", -1, 0, 1, 2, kSerials, 10000},
          {"Nordic Review of Seas", "", "0000-5408", -1, 0, 1, 2, kSerials, 10000},
          {"Nordic Review of Ships", "", "0000-5409", -1, 0, 1, 2, kSerials, 10000}}, 0},
        // A serial whose renewal takes more than General Fund has free, within
        // its allowance: the renewal is asked about (18001).
        {5480, 1, "RN-5480", 1, 2, 2, {kOrdered}, 20260103,
         {{"Nordic Review of Funds", "", "0000-5410", -1, 5200000, 1, 2, kGeneralFund, 10000}}, 0},
        // The reminders' claimed order: a line of 5 with 2 received, still
        // on order, priced 0 so that no account moves when it is cancelled.
        {5440, 1, "RM-5440", 0, 101, 2, {kOrdered, 1}, 20261121,
         {{"Partly Claimed Reader", "Lund, Mia", "9780000005440", -1, 0, 5, 2, kBooks, 10000}}},
        // The customer's receiving: a line over three participants, nothing
        // received, and a multi-volume set over the same three whose volume
        // "2" is listed twice. Priced 0, so that no account moves.
        {5720, 1, "QR-5720", 0, 101, 2, {kOrdered}, 20261124,
         {{"Three Participants Reader", "Lund, Ada", "9780000057201", -1, 0, 6, 2, kBooks, 10000}}},
        {5721, 1, "QR-5721", 5, 101, 2, {kOrdered}, 20261124,
         {{"The Island Chronicles", "Lund, Ada", "9780000057218", -1, 0, 6, 2, kBooks, 10000}}},
        // The customer's line with a returned row: two in at Main, one of
        // the Branch's sent back.
        {5840, 1, "QR-5840", 0, 101, 2, {kOrdered}, 20261124,
         {{"Returned Participants Reader", "Lund, Ada", "9780000058406", -1, 0, 4, 2, kBooks, 10000}}},
    };
    return orders;
}

// The demo orders, then fifty of one vendor numbered "PG-5310" to
// "PG-5359" for the choosers that page through many hits.
const std::vector<TDemoOrder>& AllDemoOrders()
{
    static const std::vector<TDemoOrder> orders = [] {
        static const std::vector<std::string> numbers = [] {
            std::vector<std::string> list;
            for (int64_t id = 5310; id < 5360; ++id) list.push_back("PG-" + std::to_string(id));
            return list;
        }();
        std::vector<TDemoOrder> all = DemoOrders();
        for (int64_t i = 0; i < 50; ++i)
            all.push_back({5310 + i, 1, numbers[size_t(i)].c_str(), 0, kPagingVendor, 4, {kNeedsApproval},
                           20261101 + i % 28,
                           {{"Paged Title", "Page, Paula", "", -1, 0, 1 + i % 3, 3, kBooks, 10000}}});
        return all;
    }();
    return orders;
}

const char* DemoVendorName(int64_t vendor)
{
    switch (vendor) {
    case 101: return "Demo Books Ltd";
    case 2: return "Nordic Subscription Agency";
    case 110: return "Westbay Contract Books";
    case 111: return "Zenith EDI Books";
    case 185: return "Harbour Lane Books";
    case 260: return "Quayside Mail Books";
    case 261: return "Lakeside Mail Books";
    case 262: return "Paper Lane Books";
    case 264: return "Meadow Day Books";
    case 263: return "Tidewater EDI Books";
    case kPagingVendor: return "Paging Press";
    default: return "Acme Library Supply";
    }
}

TBERValue DemoHeader(const TDemoOrder& demo)
{
    const TTagTable& t = bt::T273;
    TBERValue header = TBERValue::Sequence(t);
    SetInt(header, t, 0, demo.Vendor);
    SetText(header, t, 1, DemoVendorName(demo.Vendor));
    SetInt(header, t, 2, 1);
    SetInt(header, t, 3, 1);
    SetInt(header, t, 4, 1);
    SetInt(header, t, 5, 0);
    Put(header, t, 6) = ProtocolDay(demo.Day);
    SetInt(header, t, 8, demo.Status);
    SetInt(header, t, 9, demo.Type);
    SetInt(header, t, 10, 0);
    SetText(header, t, 11, demo.Prefix == 1 ? std::string("AB/") + demo.Number : demo.Number);
    SetText(header, t, 14, "ENG");
    SetBool(header, t, 15, false);
    SetText(header, t, 17, "alice");
    SetInt(header, t, 18, 0);
    SetInt(header, t, 20, demo.Transmission);
    SetBool(header, t, 25, false);
    SetText(header, t, 26, "EUR");
    SetInt(header, t, 27, kMainLocation);
    if (demo.Prefix != -1) SetInt(header, t, 28, demo.Prefix);
    return header;
}

TBERValue DemoLineValue(const TDemoLine& demo, int64_t number, int64_t day)
{
    const TTagTable& t = bt::T276;
    TBERValue line = TBERValue::Sequence(t);
    SetInt(line, t, 1, kLineUnchanged);
    SetText(line, t, 2, "");
    SetInt(line, t, 3, 1);
    SetInt(line, t, 4, -1);
    SetText(line, t, 5, demo.StandardNumber);
    Put(line, t, 6) = ProtocolMoney(demo.Price, "EUR");
    Put(line, t, 7) = ProtocolDay(day + 100 > 20261231 ? day : day + 100);
    SetInt(line, t, 8, number);
    SetInt(line, t, 9, demo.Status);
    if (demo.Bib != -1) SetInt(line, t, 10, demo.Bib);
    SetText(line, t, 11, demo.Author);
    SetText(line, t, 12, demo.Title);
    TBERValue account = TBERValue::Sequence(bt::T255);
    SetInt(account, bt::T255, 1, demo.Account);
    SetInt(account, bt::T255, 2, kWholePercent);
    SetInt(account, bt::T255, 3, 0);
    SetInt(account, bt::T255, 4, 1);
    SetText(account, bt::T255, 5,
            demo.Account == kSerials       ? "Serials"
            : demo.Account == kGeneralFund ? "General Fund"
            : demo.Account == kOldStock    ? "Old Stock"
                                           : "Books");
    Put(line, t, 13) = TBERValue::SequenceOf({std::move(account)});
    SetText(line, t, 20, "");
    SetText(line, t, 24, "");
    SetInt(line, t, 27, demo.Copies);
    SetInt(line, t, 28, 1);
    SetInt(line, t, 29, demo.Location);
    SetBool(line, t, 30, false);
    SetText(line, t, 34, "");
    SetBool(line, t, 35, false);
    SetInt(line, t, 37, -1);
    SetText(line, t, 43, "");
    SetText(line, t, 44, "");
    SetText(line, t, 45, "");
    SetBool(line, t, 49, false);
    SetText(line, t, 52, "");
    SetText(line, t, 54, "");
    return line;
}

TBERValue VolumePart(const char* designation, int64_t price)
{
    const TTagTable& t = bt::T257;
    TBERValue part = TBERValue::Sequence(t);
    SetInt(part, t, 1, 1);
    SetText(part, t, 2, designation);
    Put(part, t, 3) = ProtocolMoney(price, "EUR");
    SetInt(part, t, 4, 0);
    SetText(part, t, 10, "");
    SetBool(part, t, 11, false);
    return part;
}

TBERValue LocationEntry(int64_t location, int64_t copies)
{
    const TTagTable& t = bt::T258;
    TBERValue entry = TBERValue::Sequence(t);
    SetInt(entry, t, 1, 1);
    SetInt(entry, t, 2, location);
    SetInt(entry, t, 3, copies);
    SetInt(entry, t, 8, kBooks);
    SetText(entry, t, 9, "");
    SetBool(entry, t, 10, false);
    return entry;
}

// The line's first account keeps `percent` (of kWholePercent), a second one
// takes the rest.
void SplitDemoAccounts(TBERValue& line, int64_t percent, const char* name, int64_t second, const char* secondName)
{
    TBERValue& first = Put(line, bt::T276, 13).Items().front();
    SetInt(first, bt::T255, 2, percent);
    SetText(first, bt::T255, 5, name);
    TBERValue other = TBERValue::Sequence(bt::T255);
    SetInt(other, bt::T255, 1, second);
    SetInt(other, bt::T255, 2, kWholePercent - percent);
    SetInt(other, bt::T255, 3, 0);
    SetInt(other, bt::T255, 4, 1);
    SetText(other, bt::T255, 5, secondName);
    Put(line, bt::T276, 13).Items().push_back(std::move(other));
}

// What makes some demo orders what they show.
void DemoDetails(TOrder& order)
{
    if (order.Id == 5013) {  // a serial at the branch, for 2026
        SetInt(order.Header, bt::T273, 27, 10001);
        Put(order.Lines[0], bt::T276, 15) = ProtocolDay(20260101);
        Put(order.Lines[0], bt::T276, 16) = ProtocolDay(20261231);
        SetText(order.Lines[0], bt::T276, 17, "Vol. 151, nos. 1-12");
    }
    if (order.Id == 5014) {  // a standing order described by a catalogue record
        SetText(order.Header, bt::T273, 12, "Halvex Authors Series, continuation");
        SetInt(order.Header, bt::T273, 16, 3);
    }
    if (order.Id == 5015)  // two volumes, priced by volume
        Put(order.Lines[0], bt::T276, 36) =
            TBERValue::SequenceOf({VolumePart("v. 1", 4000), VolumePart("v. 2", 4000)});
    if (order.Id == 5016)  // two copies at Main, one at the Branch
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(10000, 2), LocationEntry(10001, 1)});
    if (order.Id == 5221) {  // two volumes at 10.00, two copies of the first and one of the second
        TBERValue first = VolumePart("v. 1", 1000);
        SetInt(first, bt::T257, 1, 2);
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf({std::move(first), VolumePart("v. 2", 1000)});
    }
    if (order.Id == 5223) SetInt(order.Header, bt::T273, 27, 10001);  // a serial at the branch
    if (order.Id == 5720 || order.Id == 5721)  // two copies for each of three participants
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf(
            {LocationEntry(10000, 2), LocationEntry(10001, 2), LocationEntry(20000, 2)});
    if (order.Id == 5840)  // two copies for Main and two for the Branch
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(10000, 2), LocationEntry(10001, 2)});
    if (order.Id == 5721) {  // volumes "1", "2" and "2" again, two copies each
        std::vector<TBERValue> parts;
        for (const char* designation : {"1", "2", "2"}) {
            TBERValue part = VolumePart(designation, 0);
            SetInt(part, bt::T257, 1, 2);
            parts.push_back(std::move(part));
        }
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf(std::move(parts));
    }
    if (order.Id == 5140) {  // customer account 1 of the contract vendor; the line's first account is not 1
        SetInt(order.Header, bt::T273, 19, 1);
        TBERValue second = TBERValue::Sequence(bt::T255);
        SetInt(second, bt::T255, 1, 3);
        SetInt(second, bt::T255, 2, 0);
        SetInt(second, bt::T255, 3, 0);
        SetInt(second, bt::T255, 4, 1);
        SetText(second, bt::T255, 5, "Fiction");
        Put(order.Lines[0], bt::T276, 13).Items().push_back(std::move(second));
    }
    if (order.Id == 5141) {  // two credits on an invoiced line
        const auto credit = [](const char* id, int64_t type, int64_t hundredths) {
            TBERValue entry = TBERValue::Sequence(bt::T275);
            SetText(entry, bt::T275, 1, id);
            SetInt(entry, bt::T275, 2, type);
            Put(entry, bt::T275, 3) = ProtocolMoney(hundredths, "EUR");
            return entry;
        };
        Put(order.Lines[0], bt::T276, 53) = TBERValue::SequenceOf({credit("CR-7", 1, 500), credit("CR-8", 2, 250)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5142) SetInt(order.Lines[0], bt::T276, 28, 3);  // the disabled Old Branch address
    if (order.Id == 5403) {  // the paper order's line with its added author and binding, for its letter
        SetText(order.Lines[0], bt::T276, 43, "Quill, Ben");
        SetText(order.Lines[0], bt::T276, 44, "Library buckram");
    }
    if (order.Id == 5241) SetBool(order.Lines[0], bt::T276, 35, true);  // its volumes share a set price
    if (order.Id == 5680) SetBool(order.Header, bt::T273, 25, true);   // an approval copy received
    if (order.Id >= 5240 && order.Id <= 5244)  // the required Binding (Hardback) too, so the line window saves
        for (TBERValue& line : order.Lines) {
            TBERValue binding = TBERValue::Sequence(bt::T256);
            SetInt(binding, bt::T256, 1, 1);
            SetInt(binding, bt::T256, 2, 1);
            Put(line, bt::T276, 31) = TBERValue::SequenceOf({std::move(binding)});
        }
    if (order.Id == 5240) {  // 2 of 5 received, fee and discount; each line's copies at Main
        TBERValue& line = order.Lines[0];
        SetInt(line, bt::T276, 23, 2);
        Put(line, bt::T276, 41) = ProtocolMoney(500, "EUR");
        Put(line, bt::T276, 42) = ProtocolMoney(1000, "EUR");
        TBERValue main = LocationEntry(10000, 5);
        SetInt(main, bt::T258, 4, 2);
        Put(line, bt::T276, 46) = TBERValue::SequenceOf({std::move(main)});
        Put(order.Lines[1], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(10000, 1)});
    }
    if (order.Id == 5461) {  // v. 1 (2) and v. 2 (1) to address 1, v. 3 (2) to address 2, at 20.00; discount 5.00, fee 10.00
        std::vector<TBERValue> parts;
        for (const auto& [designation, copies, shipTo] :
             std::vector<std::tuple<const char*, int64_t, int64_t>>{{"v. 1", 2, 1}, {"v. 2", 1, 1}, {"v. 3", 2, 2}}) {
            TBERValue part = VolumePart(designation, 2000);
            SetInt(part, bt::T257, 1, copies);
            SetInt(part, bt::T257, 5, shipTo);
            parts.push_back(std::move(part));
        }
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf(std::move(parts));
        Put(order.Lines[0], bt::T276, 41) = ProtocolMoney(500, "EUR");
        Put(order.Lines[0], bt::T276, 42) = ProtocolMoney(1000, "EUR");
    }
    if (order.Id == 5440) {  // 2 of 5 received, all at Main
        SetInt(order.Lines[0], bt::T276, 23, 2);
        TBERValue main = LocationEntry(10000, 5);
        SetInt(main, bt::T258, 4, 2);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(main)});
    }
    if (order.Id == 5241) {  // three volumes at 30.00, the first received
        TBERValue first = VolumePart("v. 1", 3000);
        SetInt(first, bt::T257, 4, 1);
        Put(order.Lines[0], bt::T276, 36) =
            TBERValue::SequenceOf({std::move(first), VolumePart("v. 2", 3000), VolumePart("v. 3", 3000)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5242) {  // 2 at Main (1 received), 2 at the Branch, 1 at the County
        TBERValue main = LocationEntry(10000, 2);
        SetInt(main, bt::T258, 4, 1);
        TBERValue county = LocationEntry(20000, 1);
        SetInt(county, bt::T258, 1, 2);
        Put(order.Lines[0], bt::T276, 46) =
            TBERValue::SequenceOf({std::move(main), LocationEntry(10001, 2), std::move(county)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5682) {  // North's two copies on Books, bound "B"
        TBERValue north = LocationEntry(30000, 2);
        SetInt(north, bt::T258, 6, 0);
        SetInt(north, bt::T258, 7, 1);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north)});
    }
    if (order.Id == 5681) {  // North 2 (1 received) on Books, South 1 on Fiction
        TBERValue north = LocationEntry(30000, 2);
        SetInt(north, bt::T258, 4, 1);
        TBERValue south = LocationEntry(31000, 1);
        SetInt(south, bt::T258, 8, 3);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north), std::move(south)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5820 || order.Id == 5821 || order.Id == 5824) {  // North's copy, 12 issues expected
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(30000, 1)});
        SetInt(order.Lines[0], bt::T276, 51, 12);
        SetInt(order.Lines[0], bt::T276, 55, order.Id == 5820 ? 12 : 6);
        if (order.Id == 5824) {  // 6 issues received; a discount of 12.00 (1.00 an issue)
            SetInt(order.Lines[0], bt::T276, 23, 6);
            Put(order.Lines[0], bt::T276, 41) = ProtocolMoney(1200, "EUR");
        }
        Put(order.Lines[0], bt::T276, 15) = ProtocolDay(order.Id == 5820 ? 20270101 : 20260101);
        Put(order.Lines[0], bt::T276, 16) = ProtocolDay(order.Id == 5820 ? 20271231 : 20261231);
    }
    if (order.Id == 5822) SetInt(order.Header, bt::T273, 19, 2);  // a customer account no fund account belongs to
    if (order.Id == 5490) {  // vendor 101's customer account 101; 2 of 3 received
        SetInt(order.Header, bt::T273, 19, 101);
        SetInt(order.Lines[0], bt::T276, 23, 2);
    }
    if (order.Id == 5823) {  // North's copy on the County Fund 2025
        TBERValue& account = Put(order.Lines[0], bt::T276, 13).Items().front();
        SetInt(account, bt::T255, 1, 10);
        SetInt(account, bt::T255, 4, 4);
        SetText(account, bt::T255, 5, "County Fund 2025");
        TBERValue north = LocationEntry(30000, 1);
        SetInt(north, bt::T258, 8, 10);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north)});
    }
    if (order.Id == 5910) {  // "1" (1 of 2 received) and "2" for North on Books, "3" for South on Fiction
        const struct {
            const char* Volume;
            int64_t Copies, Received, Location, Treatment, Method, Account, Record;
        } rows[] = {{"1", 2, 1, 30000, 0, 1, kBooks, 591001},
                    {"2", 2, 0, 30000, 0, 1, kBooks, 591002},
                    {"3", 1, 0, 31000, -1, 2, 3, 591003}};
        std::vector<TBERValue> parts;
        for (const auto& row : rows) {
            TBERValue part = VolumePart(row.Volume, 3000);
            SetInt(part, bt::T257, 1, row.Copies);
            SetInt(part, bt::T257, 4, row.Received);
            SetInt(part, bt::T257, 6, row.Location);
            if (row.Treatment != -1) SetInt(part, bt::T257, 7, row.Treatment);
            SetInt(part, bt::T257, 8, row.Method);
            SetInt(part, bt::T257, 9, row.Account);
            SetInt(part, bt::T257, 13, row.Record);
            parts.push_back(std::move(part));
        }
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf(std::move(parts));
        SetInt(order.Lines[0], bt::T276, 23, 1);
        SplitDemoAccounts(order.Lines[0], 800000, "Books", 3, "Fiction");
        // Received: the Binding as received too.
        TBERValue binding = TBERValue::Sequence(bt::T256);
        SetInt(binding, bt::T256, 1, 1);
        SetInt(binding, bt::T256, 2, 1);
        Put(order.Lines[0], bt::T276, 32) = TBERValue::SequenceOf({std::move(binding)});
    }
    if (order.Id == 5911) {  // North 3 ("B", method 1) on Books, South 1 (method 2) on Fiction
        TBERValue north = LocationEntry(30000, 3);
        SetInt(north, bt::T258, 1, -1);
        SetInt(north, bt::T258, 6, 0);
        SetInt(north, bt::T258, 7, 1);
        SetInt(north, bt::T258, 11, 591101);
        TBERValue south = LocationEntry(31000, 1);
        SetInt(south, bt::T258, 1, -1);
        SetInt(south, bt::T258, 7, 2);
        SetInt(south, bt::T258, 8, 3);
        SetInt(south, bt::T258, 11, 591102);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north), std::move(south)});
        SplitDemoAccounts(order.Lines[0], 750000, "Books", 3, "Fiction");
    }
    if (order.Id == 5243) {  // 12 issues expected, 6 not yet added, 6 received
        SetInt(order.Lines[0], bt::T276, 51, 12);
        SetInt(order.Lines[0], bt::T276, 55, 6);
        SetInt(order.Lines[0], bt::T276, 23, 6);
        Put(order.Lines[0], bt::T276, 15) = ProtocolDay(20260101);
        Put(order.Lines[0], bt::T276, 16) = ProtocolDay(20261231);
    }
    if ((order.Id >= 5140 && order.Id <= 5144) || order.Id == 5300 || order.Id == 5301 || order.Id == 5302 ||
        order.Id == 5461 || (order.Id >= 5680 && order.Id <= 5683) ||
        (order.Id >= 5820 && order.Id <= 5824) ||
        (order.Id >= 5910 && order.Id <= 5929))  // the required Binding set (Hardback) on every line
        for (TBERValue& line : order.Lines) {
            TBERValue binding = TBERValue::Sequence(bt::T256);
            SetInt(binding, bt::T256, 1, 1);
            SetInt(binding, bt::T256, 2, 1);
            Put(line, bt::T276, 31) = TBERValue::SequenceOf({std::move(binding)});
        }
    if (order.Id == 5300 || order.Id == 5301 || order.Id == 5302)  // the copies at Main, as lines over several locations carry them
        for (TBERValue& line : order.Lines)
            Put(line, bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(kMainLocation, IntOf(line, bt::T276, 27, 1))});
    if (order.Id == 5143) {  // charged to the disabled 2025 year of the county; the second line is exempt
        SetInt(order.Header, bt::T273, 27, 20000);
        for (TBERValue& line : order.Lines) {
            TBERValue& account = Put(line, bt::T276, 13).Items().front();
            SetInt(account, bt::T255, 1, 10);
            SetInt(account, bt::T255, 4, 4);
            SetText(account, bt::T255, 5, "County Fund 2025");
            SetInt(line, bt::T276, 29, 20000);
            SetInt(line, bt::T276, 28, 2);
        }
        SetBool(order.Lines[1], bt::T276, 30, true);
    }
}

// The demo orders are part of the demo accounts' encumbrance already: their
// rows are written without moving the accounts.
void AddDemoOrders(sqlite3* db)
{
    const std::vector<TOrderStatus> ended = {{7, kTypeCancelled, 1, false}, {8, kTypeClosed, 1, false}};
    for (const TDemoOrder& demo : AllDemoOrders()) {
        // A table of numbers older than the demo orders may have given the id away.
        TStatement reserved(db, "SELECT 1 FROM order_numbers WHERE id = ? AND prefix = ? AND number = ?");
        reserved.Bind(1, demo.Id).Bind(2, demo.Prefix).Bind(3, std::string(demo.Number));
        if (!reserved.Step()) continue;
        TOrder order;
        order.Id = demo.Id;
        order.Header = DemoHeader(demo);
        order.Number = TextOf(order.Header, bt::T273, 11);
        order.CreatedBy = "alice";
        order.States = demo.States;
        int64_t number = 1;
        for (const TDemoLine& line : demo.Lines) order.Lines.push_back(DemoLineValue(line, number++, demo.Day));
        DemoDetails(order);
        StoreOrder(db, order);
        for (const auto& [account, amount] : EncumbranceOf(order.Lines, ended, nullptr))
            TStatement(db, "INSERT INTO order_encumbrances(order_id, account, amount) VALUES(?, ?, ?)")
                .Bind(1, order.Id)
                .Bind(2, account)
                .Bind(3, amount)
                .Run();
    }
}

}  // namespace order_desk

void AddDemoOrderNumbers(sqlite3* db)
{
    for (const order_desk::TDemoOrder& demo : order_desk::AllDemoOrders())
        TStatement(db, "INSERT OR IGNORE INTO order_numbers(id, prefix, number) VALUES(?, ?, ?)")
            .Bind(1, demo.Id)
            .Bind(2, demo.Prefix)
            .Bind(3, std::string(demo.Number))
            .Run();
}

}  // namespace halvex::server
