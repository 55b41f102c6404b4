/*
 * Turns the tracker's numeric error codes into readable text, collects the notes of an order
 * response, and ties each record class to its GRS-1 schema. Registration has to come first: after
 * it the record factory can answer a schema with the matching class. A record's getters then read
 * its element tree on demand, and its error description passes the code and detail through
 * EdifactErrorDescription to the shared message table. The table and the registration are
 * function-local statics, set up on first use and kept for the rest of the program.
 */
#include "client/acqz/edifact/edifact_tracker_records.h"

#include <string>
#include <vector>

#include "client/protocol/records/schema_factory.h"

namespace halvex {

// The keys are a kind prefix joined to the code, so a new text must continue its kind's numbering,
// and a new kind needs a prefix that matches what its record class passes to Description. The
// codes arrive in the records as plain numbers, so renumbering an entry would change what existing
// tracker entries say. The same number means different things by kind: 2 is "Unexpected segment"
// for "Invoice" but "Upload error" for "MARC".
const TMessageTable& EDIStringMessages()
{
    // Trailing blanks belong to the texts: the detail follows them.
    static const TMessageTable table("EDIStringModule", {
        {"Invoice0", "Unknown error"},
        {"Invoice1", "Missing FTP user id"},
        {"Invoice2", "Unexpected segment"},
        {"Invoice3", "Missing '-' in order reference number"},
        {"Invoice4", "Missing line number in order reference number"},
        {"Invoice5", "Missing order id in order reference number"},
        {"Invoice6", "Edifact message must start with UNH segment instead of"},
        {"Invoice7", "Edifact message detail must start with LIN segment instead of"},
        {"Invoice8", "Edifact fee must start with ALC segment instead of"},
        {"Invoice9", "Edifact message header must start with UNH segment instead of"},
        {"Invoice10", "Edifact message summary must start with UNS segment instead of"},
        {"Invoice11", "Edifact tax must start with TAX segment instead of"},
        {"Invoice12", "Vendor record missing required SAN id"},
        {"Invoice13", "Problem getting vendor record"},
        {"Invoice14", "Account has insufficient funds and cannot be encumbered"},
        {"Invoice15", "Account has been disabled and cannot be encumbered"},
        {"Invoice16", "Invoice ID already exists for this vendor"},
        {"Invoice17", "Initialization error"},
        {"Invoice18", "Upload error"},
        {"Invoice19", "Download error"},
        {"Invoice20", "Delete error"},
        {"Invoice21", "\"List directory\" error"},
        {"Invoice22", "The order location does not match the location of the invoice for line "},
        {"Invoice23", "The prices of two invoice lines being merged do not match"},
        {"Invoice24", "The new invoice line being merged contains a tax not on the existing invoice line."},
        {"Invoice25", "The existing invoice line contains a tax that is not on the new invoice line it is being merged with."},
        {"Invoice26", "Vendor does not support EDIFACT"},
        {"Invoice27", "Vendor does not support EDIFACT invoices."},
        {"Invoice28", "Unable to link invoice line with order line."},
        {"Invoice29", "Invoice contains no line items"},
        {"Order0", "Unknown error"},
        {"Order1", "Order is missing required Blackwell customer account id"},
        {"Order2", "Missing required FTP user id"},
        {"Order3", "Unable to get the current system date for use in the EDIFACT order file"},
        {"Order4", "Unable to get the current system date for use in the EDIFACT order message"},
        {"Order5", "Bad month number for Blackwell file name"},
        {"Order6", "Unable to generate sequence number for Blackwell file name"},
        {"Order7", "Bill to address record is missing required SAN id"},
        {"Order8", "Vendor record missing required SAN id"},
        {"Order9", "Ship to address record is missing required SAN id"},
        {"Order10", "EDIFACT orders are limited to one account per line.  Line"},
        {"Order11", "Error getting the fund code for line"},
        {"Order12", "Unable to retrieve the order from the database"},
        {"Order13", "Bad bill to or ship to address"},
        {"Order14", "Problem getting the vendor record"},
        {"Order15", "Order is missing the customer account id"},
        {"Order16", "Initialization error"},
        {"Order17", "Upload error"},
        {"Order18", "Download error"},
        {"Order19", "Delete error"},
        {"Order20", "\"List directory\" error"},
        {"Order21", "Vendor does not support EDIFACT"},
        {"Order22", "Vendor does not support EDIFACT orders"},
        {"Order23", "Order contains line item(s) with a quantity of zero. "},
        {"MARC0", "Unknown error"},
        {"MARC1", "Initialization error"},
        {"MARC2", "Upload error"},
        {"MARC3", "Download error"},
        {"MARC4", "Delete error"},
        {"MARC5", "\"List directory\" error"},
        {"MARC6", "Insufficient funds "},
        {"MARC7", "Disabled account"},
        {"MARC8", "Could not find Customer account id "},
        {"MARC9", "Could not find internal fund account id for fund code  "},
        {"MARC10", "Record missing customer account code"},
        {"MARC11", "Record missing location code"},
        {"MARC12", "Record missing fund code"},
        {"MARC13", "the location of the order is being added to does not match the location of record "},
        {"MARC14", "Marc order record was added to an unsent PO"},
        {"MARC15", "Marc request record was added to a sent po"},
        {"MARC16", "Unable to get vendor statistics for updating"},
        {"MARC17", "Unable to get the home currency"},
        {"MARC18", "Database error saving the order"},
        {"MARC19", "Error automatically receiving "},
        {"MARC20", "Error adding a reminder "},
        {"MARC21", "Vendor does not support EDI"},
        {"MARC22", "Vendor does not support MARC orders"},
        {"MARC23", "HTTP exception"},
        {"MARC24", "Error loading Bib record"},
        {"MARC25", "Invalid location id"},
        {"MARC26", "The order location does not have permission to use the account."},
        {"MARC27", "Record is not in MARC format"},
        {"MARC28", "Unable to match enriched value: "},
        {"MARC29", "Missing mandatory enriched field: "},
        {"MARC30", "Unable to convert MARC record to UTF-8 character set"},
        {"MARC31", "Customer account is missing the default bill to address. "},
        {"MARC32", "Customer account is missing the default ship to address."},
        {"Claim0", "Unknown error"},
        {"Claim1", "Initialization error"},
        {"Claim2", "Upload error"},
        {"Claim3", "Download error"},
        {"Claim4", "Delete error"},
        {"Claim5", "\"List directory\" error"},
        {"Claim6", "Error creating the message date"},
        {"Claim7", "Vendor missing SAN"},
        {"Claim8", "Claim missing customer account"},
        {"Claim9", "Error getting bib record"},
        {"Claim10", "Vendor does not support EDIFACT."},
        {"Claim11", "Vendor does not support EDIFACT claims"},
        {"Claim12", "Error creating the file date."},
        {"Claim13", "Holdings record is missing the vendor title id"},
        {"OrderResponse0", "Unknown error"},
        {"OrderResponse1", "Missing FTP user id"},
        {"OrderResponse2", "Unexpected segment"},
        {"OrderResponse3", "Order response number missing the '-'"},
        {"OrderResponse4", "Order reference number missing the line number"},
        {"OrderResponse5", "Order reference number missing the order id"},
        {"OrderResponse6", "Edifact message must start with UNH segment instead of"},
        {"OrderResponse7", "Edifact message detail must start with LIN segment instead of"},
        {"OrderResponse8", "Edifact message header must start with UNH segment instead of"},
        {"OrderResponse9", "Edifact message summary must start with UNS segment instead of"},
        {"OrderResponse10", "Initialization error"},
        {"OrderResponse11", "Upload error"},
        {"OrderResponse12", "Download error"},
        {"OrderResponse13", "Delete error"},
        {"OrderResponse14", "\"List directory\" error"},
        {"OrderResponse15", "Vendor does not support EDIFACT"},
        {"OrderResponse16", "Vendor does not support EDIFACT order responses"},
        {"OrderResponse17", "Unable to match order response with a po"},
    });
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return table;
}

// Works without a record, so any prefix and code can be tried. The record classes reach it through
// Description, which supplies -1 when the code element is absent and an empty detail when the text
// element is.
std::string EdifactErrorDescription(const std::string& kindPrefix, int32_t errorCode, const std::string& errorText)
{
    // Code -1 wins over the detail: ("Invoice", -1, "ignored") gives an empty string. Code 0 is a
    // real code and gives "Unknown error".
    if (errorCode == -1) return {};
    // The key for ("Claim", 7) is "Claim7". A translated text for that key is taken before the
    // table's own, and a key found in neither comes back as the text, so ("Invoice", 30) reads
    // "Invoice30".
    const std::string text = GetDataModuleMessage(EDIStringMessages(), kindPrefix + std::to_string(errorCode));
    // The separator is added without trimming, so a text that ends in blanks keeps them before the
    // colon: "MARC9" with "F1" ends in "fund code  : F1". An unknown code keeps its detail too, as
    // in "Claim20: detail".
    return errorText.empty() ? text : text + ": " + errorText;
}

// Not const, unlike the other getters, because it refills notes_. The reference stays valid as
// long as the record does, but the next call clears and rebuilds the same list, so copy it to keep
// an earlier result or to hold iterators across calls.
const std::vector<std::string>& TEdifactOrderResponseRecord::GetNotes()
{
    // Without this a second call would append the same notes again.
    notes_.clear();
    // Element 21 repeats, once for each note, and its occurrences count from 1. The loop has no
    // upper bound of its own; it ends at the first occurrence that is not found.
    for (int n = 1;; ++n) {
        const TXarTaggedElement* note = acq_grs1::Child(GetRoot(), 21, n);
        // Only a missing element ends the list. Anything numbered after a gap would not be
        // reached.
        if (!note) break;
        const ElementValue value = note->GetContent();
        // An element with no value or a null one becomes an empty string here, without being asked
        // for its text.
        std::string text = value.IsUnassigned() || value.IsNull() ? std::string() : value.AsString();
        // An empty note is skipped but does not stop the loop: "Due in March", "" and "Reprinting"
        // give a list of two, so an index in the list need not match the occurrence number.
        if (!text.empty()) notes_.push_back(std::move(text));
    }
    return notes_;
}

// May be called from several places and any number of times; only the first call does the work.
void RegisterEdifactTrackerRecordClasses()
{
    // The language runs this initializer once, even if threads arrive together. Should a
    // registration throw, the static stays unset and the next call tries again from the start.
    static const bool registered = [] {
        // The general GRS-1 class goes in before the seven that are chosen by schema.
        RegisterGRS1RecordClass();
        // Each line pairs a class with the OID made from its schema number. A wrong pairing would
        // still compile, but the factory would then build a class whose getters read other
        // elements than the entry holds. A new tracker record class needs its own line here.
        RegisterSchemaRecordClassOf<TEdifactInvoiceRecord>(SchemaOid(kEdifactInvoiceSchema));
        RegisterSchemaRecordClassOf<TEdifactOrderRecord>(SchemaOid(kEdifactOrderSchema));
        RegisterSchemaRecordClassOf<TEdifactPrintOrderRecord>(SchemaOid(kEdifactPrintOrderSchema));
        RegisterSchemaRecordClassOf<TEdifactMARCOrderRecord>(SchemaOid(kEdifactMARCOrderSchema));
        RegisterSchemaRecordClassOf<TEdifactClaimRecord>(SchemaOid(kEdifactClaimSchema));
        RegisterSchemaRecordClassOf<TEdifactPrintClaimRecord>(SchemaOid(kEdifactPrintClaimSchema));
        RegisterSchemaRecordClassOf<TEdifactOrderResponseRecord>(SchemaOid(kEdifactOrderResponseSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
