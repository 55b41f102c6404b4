/*
 * Fills a catalogue with the demo data in a fixed order. LoadDemoStart loads records, copies,
 * orders and serials through LoadCatalogueDemo if the catalogue has no records yet, then the
 * circulation desk's demo, then the customer patrons, and last the serial routing. All steps write
 * to the same TCatalogue, and some take what an earlier one returned, so the sequence matters. The
 * two counts in TDemoStart double as switches: a zero skips the later steps that belong to that
 * part.
 */
#include "server/demo_start.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "server/circulation/agency_requests.h"
#include "server/serials/archive_levels.h"
#include "server/serials/archive_title_work.h"
#include "server/catalogue/bib_merge.h"
#include "server/catalogue/cat_updates.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/claim_demo.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/serials/reminder_store.h"
#include "server/serials/serial_patterns.h"
#include "server/serials/serial_routing.h"
#include "server/serials/serials.h"
#include "server/serials/bulk_serials.h"
#include "server/customer/customer_patrons.h"
#include "server/demo_data.h"
#include "server/catalogue/issn_family.h"
#include "server/catalogue/demo_notes.h"
#include "server/catalogue/dup_barcode.h"
#include "server/catalogue/heading_merge.h"
#include "server/catalogue/holdings_records.h"
#include "server/acquisitions/acq_search_databases.h"
#include "server/circulation/item_bookings.h"
#include "server/catalogue/item_groups_demo.h"
#include "server/item_records.h"
#include "server/catalogue/item_units.h"
#include "server/catalogue/label_demo.h"
#include "server/catalogue/linked_records.h"
#include "server/circulation/lost_damaged.h"
#include "server/catalogue/opac_record_extras.h"
#include "server/catalogue/record_masking.h"
#include "server/acquisitions/receipts.h"
#include "server/serials/sici_demo.h"
#include "server/catalogue/record_states.h"
#include "server/circulation/renewals.h"
#include "server/circulation/stack_requests.h"
#include "server/catalogue/title_states.h"
#include "server/catalogue/zun_reminders.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

namespace fs = std::filesystem;

// The result adds up what the loaders return, the growth in record count around steps that report
// no number, and one for each single title added near the end.
int LoadCatalogueDemo(TCatalogue& catalogue, const std::string& directory)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string ext = entry.path().extension().string();
        // The extension test is case-sensitive and subfolders are not entered. A directory that
        // does not exist makes directory_iterator throw, before anything is loaded.
        if (entry.is_regular_file() && (ext == ".mrc" || ext == ".001")) files.push_back(entry.path());
    }
    // Directory iteration has no guaranteed order; sorting by path loads the same files in the
    // same sequence each time.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const fs::path& file : files) count += catalogue.LoadFile(file.string());
    count += catalogue.LoadRecords(GeneratedRecords());
    count += catalogue.LoadRecords(IssnRegisterRecords());
    count += catalogue.LoadRecords(IssnFamilyRecords());
    // The next seven steps do not hand back a count used here, so their records are measured as a
    // difference.
    const int64_t before = catalogue.GetRecordCount();
    AddDemoLinkedRecords(catalogue);
    AddDemoNotes(catalogue);
    AddDemoRecordViewTitles(catalogue);
    AddDemoMergeTitles(catalogue);
    AddDemoGapRecords(catalogue);
    AddDemoMaskedTitle(catalogue);
    AddDemoStateTitle(catalogue);
    count += static_cast<int>(catalogue.GetRecordCount() - before);
    catalogue.AddDemoCopies();
    AddDemoItemRecords(catalogue);
    // One of the priced copies is booked a week ahead, for three days.
    const std::vector<std::string> priced = AddDemoLostDamagedItems(catalogue);
    // The days are added before formatting, so month and year ends roll over: from 17 December
    // 2026 the booking runs from 20261224 to 20261227. priced[1] requires AddDemoLostDamagedItems
    // to return at least two barcodes.
    const halvex::TDateTime week = halvex::Date() + 7;
    AddDemoBooking(catalogue, priced[1], "P0001", halvex::FormatDateTime("yyyymmdd", week) + "090000",
                   halvex::FormatDateTime("yyyymmdd", week) + "100000", halvex::FormatDateTime("yyyymmdd", week + 3) + "100000",
                   halvex::FormatDateTime("yyyymmdd", week + 3) + "103000", 10000);
    AddDemoDuplicateItems(catalogue);
    AddDemoDuplicatePatrons(catalogue);
    AddDemoUnitsSerial(catalogue);
    AddBatchItemDemo(catalogue);
    AddDemoHoldingsRecords(catalogue);
    AddDemoSerialIssues(catalogue);
    AddDemoSerialCheckIn(catalogue);
    AddDemoPatternHoldings(catalogue);
    // Kept because AddDemoReminders below needs the claimed holdings; claims must therefore be
    // added before reminders.
    const TDemoClaimHoldings claimHoldings = AddDemoClaims(catalogue);
    AddDemoOrderClaims(catalogue);
    AddDemoAcqSearchOrders(catalogue);
    AddDemoReminders(catalogue, claimHoldings.Claimed);
    AddDemoSICICheckIn(catalogue);
    MarkDemoOrders(catalogue);
    AddDemoStateRecords(catalogue);
    AddDemoHeadingAuthorities(catalogue);
    AddDemoPublisherAuthorities(catalogue);
    AddDemoZunReminders(catalogue);
    // The spine and property labels' title and its two copies.
    AddDemoLabelItems(catalogue);
    // A new baseline is taken, since measuring from the earlier one would count that first group
    // twice.
    const int64_t beforeArchive = catalogue.GetRecordCount();
    // The inner call runs first: the archive levels must exist before the title work that receives
    // them.
    AddDemoArchiveTitleWork(catalogue, AddDemoArchiveLevels(catalogue));
    count += static_cast<int>(catalogue.GetRecordCount() - beforeArchive);
    // A negative Title means no title was added and counts as nothing.
    count += AddDemoItemReport(catalogue).Title >= 0 ? 1 : 0;
    count += AddDemoBulkSerials(catalogue).Title >= 0 ? 1 : 0;
    // The copies the saved list of spine labels names.
    count += AddDemoSpineListItems(catalogue) >= 0 ? 1 : 0;
    return count;
}

}  // namespace

TDemoStart LoadDemoStart(TCatalogue& catalogue, const std::string& marcDirectory)
{
    TDemoStart loaded;
    // A catalogue that already holds records leaves Records at 0, which also skips the serial
    // routing at the end.
    if (catalogue.GetRecordCount() == 0) loaded.Records = LoadCatalogueDemo(catalogue, marcDirectory);
    // The catalogue's demo adds patrons of its own (the duplicate barcodes):
    // the desk's demo goes by its own patrons, not by an empty patron table.
    loaded.Patrons = catalogue.Circulation().LoadDemo();
    // When LoadDemo adds no patrons, as on a second start, these requests and renewals are skipped
    // too, so they are not added twice.
    if (loaded.Patrons) {
        AddDemoItemRequest(catalogue);
        AddRenewalDemo(catalogue);
        AddDemoStackRequests(catalogue);
        AddDemoAgencyRequests(catalogue);
        AddDemoRequestedReceipt(catalogue);
    }
    // Unlike the steps around it, this runs on every call, whatever the two counts say.
    AddCustomerPatrons(catalogue);
    // The routing lists' patrons come after the desk's, whose ids stay.
    if (loaded.Records) AddDemoSerialRouting(catalogue);
    return loaded;
}

}  // namespace halvex::server
