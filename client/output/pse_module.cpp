/*
 * Holds the texts of the print, save and e-mail formats under fixed keys and converts format names
 * between their built-in captions and the shown texts. Both conversions walk the same short key
 * list and compare with row numbers switched off by a scoped guard. The built-in caption is the
 * form to store, since it doesn't depend on the language shown.
 */
#include "client/output/pse_module.h"

#include <array>

#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// The formats that convert in both directions. Each key must also be in PSEMessageTable, because
// UntranslateFormatName uses the found entry without testing it.
constexpr std::array kPrintFormats = {"PSEBriefItemsFormat", "PSEBriefBibFormat", "PSEFullFormat", "PSEMARCFormat",
                                      "PSEMARCBinaryFormat"};

}  // namespace

// Remembers the earlier setting instead of assuming it was on, so guards can be nested: an inner
// one saves false and puts false back, and the outermost restores the original value.
TRowNumbersOff::TRowNumbersOff() : table_(LanguageTable()), saved_(table_.InContext) { table_.InContext = false; }
TRowNumbersOff::~TRowNumbersOff() { table_.InContext = saved_; }

// Built on the first call and kept until the program ends, so references to it and to its entries
// stay valid.
const TMessageTable& PSEMessageTable()
{
    // The captions of the print formats serve as stored names too. Changing one, say "List of
    // Titles", means that a choice saved under the old caption is no longer found. The keys are
    // looked up as plain strings, so a renamed key must be changed at each use.
    static const TMessageTable table(
        "PSEModule", {
                         {"PSEBriefItemsFormat", "Items Menu List"},
                         {"PSEBriefHoldingsFormat", "Holdings Menu List"},
                         {"PSEFullFormat", "Full"},
                         {"PSEBriefBibFormat", "List of Titles"},
                         {"PSEMARCFormat", "MARC"},
                         {"PSETextFormat", "Text"},
                         {"PSEMARCBinaryFormat", "MARC (Binary)"},
                         {"PSEHoldingsRecordItemFormat", "Holdings Record Item List"},
                         {"PSESelectedRecordsFormat", "Selected Records"},
                         {"PSEBibRecordsFormat", "Bibliographic Records"},
                         {"PSEItemsMenuFormat", "Items Menu"},
                         {"PSEHoldingsMenuFormat", "Holdings Menu"},
                         {"PSETreeContentsFormat", "Tree Contents"},
                         {"PSELoanItemDetailsFormat", "Loan Item Details"},
                         {"PSEBibTreeFormat", "Bibliographic Tree"},
                         {"PSEHoldingsRecordFormat", "Holdings Record"},
                         {"PSEPatronMARCRecordsFormat", "Patron MARC Records"},
                         {"PSENotesFormat", "Notes"},
                         {"PSEAuthRecordsFormat", "Authority Records"},
                         {"PSEAccountInformation", "account information"},
                         {"PSEClaimRecordsFormat", "Claim Records"},
                         {"PSEAuditTrailFormat", "Audit Trail"},
                         {"PSETransactionLogFormat", "Transaction Log"},
                         {"PSEItemRecordFormat", "Item record"},
                         {"PSEItemInfoForBarcode", "Item Information for Barcode:"},
                         {"PSEPatronAccountCompleteFormat", "Patron Account - Complete Detail"},
                         {"PSEISSNBibRecordsFormat", "ISSN Bibliographic Records"},
                         {"PSESerialsTitleAbbrevs", "Serials Title Word Abbreviations"},
                         {"PSEPatronAccountTabFormat", "Patron Account - Tab Detail"},
                         {"PSEPatronActivityCompleteFormat", "Patron Activity - Complete Detail"},
                         {"PSEPatronActivityTabFormat", "Patron Activity - Tab Detail"},
                         {"PSEAgencyRequestsFormat", "Agency Requests"},
                         {"PSEAgencyRequestPullListFormat", "Agency Request Pull List"},
                         {"PSEAcqSearchesFormat", "Acquisitions Searches"},
                         {"PSEAcqDistributionFormat", "Distribution"},
                         {"PSEISSNLOTFormat", "ISSN List of Titles"},
                         {"PSEPatronCardFormat", "Card"},
                         {"PSEPullListRecordsFormat", "Pull List Records"},
                         {"PSELoansPagesItemDetailsFormat", "Loans/Pages Item Details"},
                         {"PSECircTransactionsFormat", "Circulation Transactions"},
                         {"PSEAuditTrailTransactionsFormat", "Audit Trail Transactions"},
                         {"PSELoansPagesSingleLineFormat", "Loans/Pages Single Line Items"},
                         {"PSELoanItemSingleLineDetailsFormat", "Loan Item Single Line Details"},
                         {"PSEPackingList", "Packing List"},
                         {"PSEAddressLabel", "AddressLabel"},
                     });
    return table;
}

std::string GetPSEText(const std::string& key) { return GetDataModuleMessage(PSEMessageTable(), key); }

TPSEModule::TPSEModule(ui::TComponent* owner) : TMessageDataModule(owner, PSEMessageTable()) {}

// Finds the key whose built-in caption equals the stored name and returns that key's shown text.
// "List of Titles" leads to "PSEBriefBibFormat" and so to its current translation. An unknown or
// empty name gives an empty string, which the Print window takes as no preference.
std::string TPSEModule::TranslateFormatName(const std::string& storedName)
{
    const TRowNumbersOff plain;
    for (const char* key : kPrintFormats) {
        const TMessageEntry* entry = PSEMessageTable().Find(key);
        if (entry && entry->Caption == storedName) return GetPSEText(key);
    }
    return {};
}

// The way back: compares the shown text of each key and returns the built-in caption. The shown
// name must come without row numbers, as the guard removes them from the texts it is compared
// with.
std::string TPSEModule::UntranslateFormatName(const std::string& shownName)
{
    const TRowNumbersOff plain;
    for (const char* key : kPrintFormats)
        if (GetPSEText(key) == shownName) return PSEMessageTable().Find(key)->Caption;
    // The holdings list is recognised in this direction only; it isn't in kPrintFormats, so
    // TranslateFormatName returns an empty string for its caption.
    if (GetPSEText("PSEBriefHoldingsFormat") == shownName) return PSEMessageTable().Find("PSEBriefHoldingsFormat")->Caption;
    // A name that matches no key comes back unchanged, so callers can compare or store the result
    // without testing for failure.
    return shownName;
}

}  // namespace halvex
