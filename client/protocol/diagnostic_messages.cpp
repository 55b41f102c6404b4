/*
 * Holds the built-in English wording for diagnostics and record types and hands it out by name. A
 * static array of condition numbers and texts is turned into entries named Diagnostic plus the
 * number, three fixed words are added, and the result becomes one message table; a second table
 * names record types by their code. GetDiagnosticMessage looks up a name in the shared instance of
 * the first table. The names are a contract with the formatters and with translators, which are
 * asked for the same keys, and the blanks and line breaks inside a text are part of what the user
 * sees.
 */
#include "client/protocol/diagnostic_messages.h"

#include <iterator>
#include <vector>

namespace halvex {

namespace {

// A row is a plain number and a pointer to a literal, so the array below is initialised at compile
// time. No constructor has to run first, and a table object built while another unit is still
// starting up already finds the rows complete.
struct TConditionText {
    // Has to be unique, because the entry's name is made from it alone and a second row would
    // produce the same name again. The rows are kept in ascending order, which makes a duplicate
    // easy to see, though the loop that reads them does not depend on it. Gaps are normal: 9000
    // has no row, and its line reads "Diagnostic message: 9000". 1026 and 3262 have none either,
    // since their Bib-1 lines consist of additional information alone.
    int Condition;
    // The default line puts one blank between this text and the additional information, so a
    // literal that ends in a blank yields two. 24028 ends in one, and 250 gives "Overdue fine
    // added to patron account:  2.50"; 24029 does not, and 1234 gives "Renewal will add late
    // renewal fee: 12.34". The tests compare these blanks, so trimming a literal changes the
    // visible line. It is handed on without a null check, so each row needs a literal.
    const char* Text;
};

// Bib-1 conditions carry the standard's texts; the higher ones are the
// library server's own.
const TConditionText kConditions[] = {
    {0, "Database returned an invalid diagnostic code,\r\nplease report this error."},
    {1, "Permanent system error"},
    {2, "Temporary system error"},
    {3, "Unsupported search"},
    {4, "Terms only exclusion (stop) words"},
    {5, "Too many argument words"},
    {6, "Too many boolean operators"},
    {7, "Too many truncated words"},
    {8, "Too many incomplete subfields"},
    {9, "Truncated words too short"},
    {10, "Invalid format for record number (search term)"},
    {11, "Too many characters in search statement"},
    {12, "Too many records retrieved"},
    {13, "Present request out of range"},
    {14, "System error in presenting records"},
    {15, "Record no authorized to be sent intersystem"},
    {16, "Record exceeds Preferred-message-size"},
    {17, "Record exceeds Maximum-record-size"},
    {18, "Result set not supported as a search term"},
    {19, "Only single result set as search term supported"},
    {20, "Only ANDing of a single result set as search term supported"},
    {21, "Result set exists and replace indicator off"},
    {22, "Result set naming not supported"},
    {23, "Combination of specified databases not supported"},
    {24, "Element set names not supported"},
    {25, "Specified element set name not valid for specified database"},
    {26, "Only a single element set name supported"},
    {27, "Result set no longer exists - unilaterally deleted by target"},
    {28, "Result set is in use"},
    {29, "One of the specified databases is locked"},
    {30, "Specified result set does not exist"},
    {31, "Resources exhausted - no results available"},
    {32, "Resources exhausted - unpredictable partial results available"},
    {33, "Resources exhausted - valid subset of results available"},
    {100, "(unspecified) error"},
    {101, "Access-control failure"},
    {102, "Security challenge required but could not be issued - request terminated"},
    {103, "Security challenge required but could not be issued - record not included"},
    {104, "Security challenge failed - record not included"},
    {105, "Terminated by negative continue response"},
    {106, "No abstract syntaxes agreed to for this record"},
    {107, "Query type not supported"},
    {108, "Malformed query"},
    {109, "Database unavailable"},
    {110, "Operator unsupported"},
    {111, "Too many databases specified"},
    {112, "Too many result sets created"},
    {113, "Unsupported attribute type"},
    {114, "Unsupported Use attribute"},
    {115, "Unsupported value for Use attribute"},
    {116, "Use attribute required but not supplied"},
    {117, "Unsupported Relation attribute"},
    {118, "Unsupported Structure attribute"},
    {119, "Unsupported Position attribute"},
    {120, "Unsupported Truncation attribute"},
    {121, "Unsupported Attribute Set"},
    {122, "Unsupported Completeness attribute"},
    {123, "Unsupported attribute combination"},
    {124, "Unsupported coded value for term"},
    {125, "Malformed search term"},
    {126, "Illegal term value for attribute"},
    {127, "Unparsable format for un-normalized value"},
    {128, "Illegal result set name"},
    {129, "Proximity search of sets not supported"},
    {130, "Illegal result set in proximity search"},
    {131, "Unsupported proximity relation"},
    {132, "Unsupported proximity unit code"},
    {201, "Proximity not supported with this attribute combination"},
    {202, "Unsupported distance for proximity"},
    {203, "Ordered flag not supported for proximity"},
    {205, "Only zero step size supported for Scan"},
    {206, "Specified step size not supported for Scan"},
    {207, "Cannot sort according to sequence"},
    {208, "No result set name supplied on Sort"},
    {209, "Generic sort not supported (database-specific sort only supported)"},
    {210, "Database specific sort not supported"},
    {211, "Too many sort keys"},
    {212, "Duplicate sort keys"},
    {213, "Unsupported missing data action"},
    {214, "Illegal sort relation"},
    {215, "Illegal case value"},
    {216, "Illegal missing data action"},
    {217, "Segmentation: Cannot guarantee records will fit in specified segments"},
    {218, "ES: Package name already in use"},
    {219, "ES: no such package, on modify/delete"},
    {220, "ES: quota exceeded"},
    {221, "ES: extended service type not supported"},
    {222, "ES: permission denied on ES - id not authorized"},
    {223, "ES: permission denied on ES - cannot modify or delete"},
    {224, "ES: immediate execution failed"},
    {225, "ES: immediate execution not supported for this service"},
    {226, "ES: immediate execution not supported for these parameters"},
    {227, "No data available in requested record syntax"},
    {228, "Scan: malformed scan"},
    {229, "Term type not supported"},
    {230, "Sort: too many input results"},
    {231, "Sort: incompatible record formats"},
    {232, "Scan: term list not supported"},
    {233, "Scan: unsupported value of position-in-response"},
    {234, "Too many index terms processed"},
    {235, "Database does not exist"},
    {236, "Access to specified database denied"},
    {237, "Sort: illegal sort"},
    {238, "Record not available in requested syntax"},
    {239, "Record syntax not supported"},
    {240, "Scan: Resources exhausted looking for satisfying terms"},
    {241, "Scan: Beginning or end of term list"},
    {242, "Segmentation: max-segment-size too small to segment record"},
    {243, "Present:  additional-ranges parameter not supported"},
    {244, "Present:  comp-spec parameter not supported"},
    {245, "Type-1 query: restriction ('resultAttr') operand not supported"},
    {246, "Type-1 query: 'complex' attributeValue not supported"},
    {247, "Type-1 query: 'attributeSet' as part of AttributeElement not supported"},
    {1008, "ES: missing mandatory parameter for specified function. Addinfo: parameter"},
    {1010, "Init/AC: Bad Userid"},
    {1011, "Init/AC: Bad Userid and/or Password"},
    {1012, "Init/AC: No searches remaining (pre-purchased searches exhausted)"},
    {1013, "Init/AC: Incorrect interface type (specified id valid only when used with a particular access method or client)"},
    {1014, "Init/AC: Authentication System error"},
    {1016, "Init/AC: Blocked network address"},
    {1017, "Init/AC: No databases available for specified userId"},
    {1018, "Init/AC: System temporarily out of resources"},
    {1019, "Init/AC: System not available due to maintenance"},
    {1020, "Init/AC: System temporarily unavailable (Addinfo: when it's expected back up)"},
    {1021, "Init/AC: Account has expired"},
    {1022, "Password has expired so a new one must be supplied."},
    {1023, "Init/AC: Password has been changed by an administrator so a new one must be supplied"},
    {1027, "SQL error"},
    {1044, "ES: Invalid action"},
    {3100, "Unspecified database error."},
    {3107, "Failed to lock the record"},
    {3200, "Payments Exist: Illegal Operation"},
    {3278, "Unable to assign account."},
    {3295, "Error: Duplicate Invoice ID."},
    {3299, "Invalid shipment Id/ No uninvoiced shipment found for this shipper  "},
    {3999, "Error releasing MOD lock."},
    {4004, "Patron is blocked for the following reason - "},
    {4047, "Reserve record not found"},
    {4091, "Sorry, this transaction cannot be completed because the reserve item is checked out."},
    {4104, "The number of pieces must be specified."},
    {4106, "Fines on checked out items cannot be modified or paid."},
    {4156, "This item is part of a group and can only be checked out as a set. Please enter other group items for check-out."},
    {4999, "Please report this error."},
    {5001, "Memory allocation failure"},
    {5309, "Patron HKID, required for this patron type, is missing"},
    {5310, "Patron passport number, required for this patron type, is missing"},
    {5361, "Patron birth certificate number, required for this patron type, is missing"},
    {5362, "Patron other document number, required for this patron type, is missing"},
    {5394, "Patron guarantor information is missing or incomplete"},
    {5999, "Cataloging error:"},
    {8004, "Maximum number of renewals has been reached."},
    {8009, "The last useful date must be provided when placing a reservation"},
    {8021, "Reader has reservation on the item.  Keep the reservation?"},
    {8046, "The reading room is full."},
    {10000, "Password was used previously."},
    {14030, "This item is already active on another reserve list.  Do you want to overwrite the following existing values?"},
    {14039, "Placing this request will charge a request fee to the patron in the amount of "},
    {14040, "Checking out this requested item will charge a request fee to the patron in the amount of "},
    {14041, "Placing this request will block the patron from at least one type of circulation transaction due to a request placement fee being assessed in the amount of "},
    {14042, "Checking out this item will block the patron from at least one type of circulation transaction due to a request pickup fee being assessed in the amount of "},
    {16020, "Prediction failed.  Missing chronology level."},
    {18000, "A purchase request already exists for this item. Do you want to continue? "},
    {18003, "A purchase request or purchase order already exists for this item. Do you want to continue?"},
    {24028, "Overdue fine added to patron account: "},
    {24029, "Renewal will add late renewal fee:"},
    {24041, "Total outstanding balance for this item: "},
    {24059, "Patron account will expire on"},
    {24062, "There are one or more invalid barcode(s) associated with this patron."},
    {1000000, "Invalid category change to ISSN record LDR/7: '0' to LDR/"},
};

// Makes a fresh list on each call and keeps nothing; the module's constructor is its one caller
// here, and the table then holds the entries. Changing a condition's text therefore means editing
// the array above, not this function.
std::vector<TMessageEntry> DiagnosticComponents()
{
    std::vector<TMessageEntry> entries;
    // The 3 stands for the fixed entries added after the loop, and the number of rows is counted
    // by the compiler, so a new condition needs no change here. This is only a capacity: a fourth
    // fixed entry without raising it would cost at most a reallocation.
    entries.reserve(std::size(kConditions) + 3);
    // std::to_string writes plain decimal without padding or separators, so 0 becomes Diagnostic0
    // and 1000000 becomes Diagnostic1000000. Whoever asks for a text has to build the name the
    // same way. The name is a temporary string, so the entry must own its characters and not
    // merely point to them.
    for (const TConditionText& c : kConditions)
        entries.push_back({"Diagnostic" + std::to_string(c.Condition), c.Text});
    // This prefix and the next end in a blank because the condition's text follows directly: 3100
    // from the warning set with "db" reads "Warning: Unspecified database error. db". Their keys
    // carry no number and so cannot collide with the names made in the loop.
    entries.push_back({"Error", "Error: "});
    entries.push_back({"Warning", "Warning: "});
    // Unlike the two prefixes, this word has no blank of its own; code that sets it between two
    // values has to supply the spacing.
    entries.push_back({"UntilText", "until"});
    return entries;
}

}  // namespace

// The string is the section under which a translator is asked for these texts. The test's
// translator compares it literally, together with keys such as Diagnostic1, so a new name here
// would silently cut off existing translations and leave the English. The entries are built as an
// argument, before the base class exists, which is why a free function makes them and not a method
// of the module.
TDiagnosticMessageModule::TDiagnosticMessageModule()
    : TMessageTable("DiagnosticMessageModule", DiagnosticComponents())
{
}

// The keys are RecordType plus the code in the second line of a lock's additional information.
// Code 101 gives "Record locked: bibliographic record 12345 - jsmith" and so on; a code without an
// entry, such as 999, appears as RecordType999. The text stands in the middle of that line with
// the upper or lower case it has here. Numbers such as 101 and 128 are also diagnostic conditions,
// but the differing key prefix and section keep the two meanings apart.
TRecordIdTypeModule::TRecordIdTypeModule()
    : TMessageTable("RecordIdTypeModule", {
                                              {"RecordType101", "bibliographic record"},
                                              {"RecordType102", "Authority Record"},
                                              {"RecordType104", "holdings record"},
                                              {"RecordType106", "vendor"},
                                              {"RecordType128", "item"},
                                              {"RecordType201", "account"},
                                              {"RecordType204", "invoice"},
                                              {"RecordType207", "purchase order"},
                                              {"RecordType215", "credit"},
                                              {"RecordType220", "Voucher"},
                                              {"RecordType367", "Binding List"},
                                              {"RecordType371", "Box"},
                                              {"RecordType372", "Shipment"},
                                          })
{
}

// Expects the complete entry name and not a bare number: Diagnostic13 gives "Present request out
// of range", and Warning gives the prefix. A name without an entry comes back as it was given, as
// the test shows for Diagnostic1026, so an empty result is not the sign of a missing text. A
// caller that has to know whether there is one must compare the result with the name it asked for.
std::string GetDiagnosticMessage(std::string_view name)
{
    // All callers share one instance, so the entries are not rebuilt for each lookup. Translators
    // can be set and removed while the program runs, as the tests do, so a translated text must
    // not be written back into this shared table; otherwise it would outlive its translator.
    return GetDataModuleMessage(TSingleton<TDiagnosticMessageModule>::Instance(), name);
}

}  // namespace halvex
