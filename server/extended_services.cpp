/*
 * Answers Z39.50 extended-services requests: the dispatcher reads function and package OID, calls
 * the service that handles them, and wraps the result in a response PDU, mostly with a task
 * package. Update sends each supplied record to a handler chosen by syntax and target database,
 * collects a TRecordOutcome for each, and folds these into record structures, global diagnostics
 * and one status. MARC records go through UpdateMarc, and inserted or replaced titles on to
 * LoadTitle. Record locks, held by session, decide who may replace or delete. Further functions
 * answer location changes, private operations and stored update packages.
 */
#include "server/extended_services.h"
#include "server/catalogue/heading_merge.h"
#include "server/customer/box_titles.h"
#include "server/customer/shipments.h"
#include "server/catalogue/isbn_prefixes.h"
#include "server/catalogue/bib_merge.h"
#include "server/customer/binding.h"
#include "server/catalogue/record_states.h"
#include "server/email_service.h"
#include "server/acquisitions/edifact_tracker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "server/serials/archive_end_numbers.h"
#include "server/catalogue/authority_store.h"
#include "server/serials/archive_records.h"
#include "server/canned_replies.h"
#include "server/acquisitions/orders.h"
#include "server/circulation/stack_scans.h"
#include "server/catalogue/linked_records.h"
#include "server/catalogue/cat_updates.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/circulation/deposit_accounts.h"
#include "server/circulation/circulation.h"
#include "server/catalogue/import_sources.h"
#include "server/catalogue/frbr_records.h"
#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/catalogue/holdings_records.h"
#include "server/catalogue/record_masking.h"
#include "server/catalogue/title_states.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/customer/customer_patrons.h"
#include "server/circulation/patron_updates.h"
#include "server/circulation/patron_activity.h"
#include "server/circulation/lost_damaged.h"
#include "server/circulation/item_bookings.h"
#include "server/circulation/offline_transactions.h"
#include "server/circulation/agency_requests.h"
#include "server/circulation/stack_requests.h"
#include "server/circulation/stack_request_search.h"

#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue/abbreviations.h"
#include "server/serials/serial_patterns.h"
#include "server/acquisitions/claim_store.h"
#include "server/serials/reminder_store.h"
#include "server/acquisitions/purchase_requests.h"
#include "server/customer/qel_account_assignments.h"
#include "server/customer/qel_distributions.h"
#include "server/serials/bulk_serials.h"
#include "server/customer/participant_blocks.h"
#include "server/customer/qel_bound_volumes.h"
#include "server/customer/qel_receipt_distribution.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace {

constexpr const char* kBib1 = "1.2.840.10003.4.1";
constexpr const char* kUpdateOid = "1.2.840.10003.9.5.1.1";
constexpr const char* kUpdateOidOld = "1.2.840.10003.9.5";
constexpr const char* kTaskPackageOid = "1.2.840.10003.5.106";
constexpr const char* kQualifierOid = "1.2.840.10003.10.1000.24.2";
constexpr const char* kMarc21Oid = "1.2.840.10003.5.10";
constexpr const char* kChildOrderOid = "1.2.840.10003.9.1000.24.4";
constexpr const char* kPurchaseOrderCancelOid = "1.2.840.10003.9.1000.24.23";
constexpr const char* kChildDepthOid = "1.2.840.10003.9.1000.24.9";

// These are statuses of different levels of one reply: the operation, the update as a whole, a
// single record and the task package. The numbers overlap with other meanings (2 is partial for an
// update but complete for a task, 3 is aborted for a task but failure for an update), so a
// constant must not be used at another level.
enum : int { kDone = 1, kFailure = 3 };
enum : int { kUpdateSuccess = 1, kUpdatePartial = 2, kUpdateFailure = 3 };
enum : int { kRecordSuccess = 1, kRecordFailure = 4 };
enum : int { kTaskComplete = 2, kTaskAborted = 3 };
enum : int { kInsert = 1, kReplace = 2, kDelete = 3, kSpecialUpdate = 5, kDeleteDespiteWarning = 14 };
// Bib-1 conditions of extended services.
enum : int {
    kDiagSystemError = 1,
    kDiagTemporary = 2,
    kDiagServiceUnsupported = 221,
    kDiagPermissionDenied = 223,
    kDiagExecutionFailed = 224,
};

// An empty addInfo leaves slot 2 absent instead of sending an empty text. The set defaults to
// Bib-1; the loader's validation findings pass a set of their own, since their condition is a rule
// number and would mean something else in Bib-1.
TBERValue DiagRec(int condition, const std::string& addInfo, const char* set = kBib1)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text(set, TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    if (!addInfo.empty()) diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(diag));
}

const TBERValue& Slot(const TBERValue& value, size_t index) { return SlotOf(value, index); }

// Starts a reply: slot 0 of the request is echoed when present so that the client can match the
// two, and slot 1 takes the operation status. Callers fill the rest, slot 2 with diagnostics (as
// Failure does) and slot 3 with the task package.
TBERValue Response(const TBERValue& request, int status)
{
    TBERValue pdu = TBERValue::Choice(47, TBERValue::Sequence(bt::T127));
    TBERValue& response = pdu.GetAlternative();
    if (Slot(request, 0).IsPresent()) response[0] = request[0];
    response[1] = TBERValue::Integer(status);
    return pdu;
}

// A refusal of the request as a whole, with one diagnostic and no task package. The e-mail branch
// of ExtendedServicesResponse adds a package to it afterwards; the other callers return it as it
// is.
TBERValue Failure(const TBERValue& request, int condition, const std::string& addInfo)
{
    TBERValue pdu = Response(request, kFailure);
    pdu.GetAlternative()[2] = TBERValue::SequenceOf({DiagRec(condition, addInfo)});
    return pdu;
}

// The task package of a response: the common fields and the package's
// CHOICE with its taskPackage alternative.
TBERValue TaskPackage(const TBERValue& request, const std::string& oid, const TServiceUser& user, int taskStatus,
                      TBERValue result, const std::string& partOid = {})
{
    // Name and description are copied from the request (slots 3 and 7) when given, and the user's
    // name when there is one. partOid exists for answers whose EXTERNAL carries another service's
    // OID than the package type; left empty, the part goes under oid.
    TBERValue package = TBERValue::Sequence(bt::T128);
    package[0] = TBERValue::Text(oid, TTagKind::TTbOID);
    if (Slot(request, 3).IsPresent()) package[1] = TBERValue::Text(request[3].GetText());
    if (!user.Name.empty()) package[2] = TBERValue::Text(user.Name);
    if (Slot(request, 7).IsPresent()) package[5] = TBERValue::Text(request[7].GetText());
    package[7] = TBERValue::Text(UtcTimestamp());
    package[8] = TBERValue::Integer(taskStatus);
    package[10] = TBERValue::ExternalValue(partOid.empty() ? oid : partOid, std::move(result));
    return TBERValue::ExternalValue(kTaskPackageOid, std::move(package));
}

// An absent id gives an empty text and a numeric one its decimal digits, so a numeric 0 becomes
// "0". Update relies on that text to decide whether the record's note should name it instead.
std::string RecordIdText(const TBERValue& recordId)
{
    if (!recordId.IsPresent()) return "";
    if (recordId.GetChoice() == 1) return std::to_string(recordId.GetAlternative().GetInt());
    return recordId.GetAlternative().GetText();
}

// The default covers replace, the special update and any unknown action, so an unsupported action
// still has to pass the update permission before UpdateMarc refuses it. ChildLinksResponse asks
// for the replace permission through here too.
const char* PermissionOf(int action)
{
    switch (action) {
    case kInsert:
        return "recordAccess.insert";
    case kDelete:
    case kDeleteDespiteWarning:
        return "recordAccess.delete";
    default:
        return "recordAccess.update";
    }
}

// A diagnostic of a set of its own (the loader's validation findings).
struct TSetDiagnostic {
    const char* Set = kBib1;
    int Condition = 0;
    std::string AddInfo;
};

// Carries one record's result from its handler to the reply loop in Update. On failure Kept lifts
// the update's status from failure to partial, though the record still counts as failed. Warnings
// of a failure also change the globals: they stand there in place of the main diagnostic.
struct TRecordOutcome {
    bool Success = false;
    std::string Note;       // "<id> <what>"
    int Condition = 0;      // on failure
    const char* ConditionSet = kBib1;
    std::string AddInfo;
    std::vector<std::pair<int, std::string>> Warnings;  // further diagnostics of a failure; warnings of a success
    TBERValue Returned;     // the record as stored (an EXTERNAL), when there is one
    bool Kept = false;      // refused but kept in a record state: the update is partial
    std::vector<TSetDiagnostic> Findings;  // after the warnings, on success and failure
};

// With an id the note reads, for example, "123 Update failed". Without one it stays empty, and
// Update then leaves the correlation part out of the record's answer.
TRecordOutcome Fail(int condition, const std::string& addInfo, const std::string& id = "")
{
    TRecordOutcome outcome;
    outcome.Condition = condition;
    outcome.AddInfo = addInfo;
    outcome.Note = id.empty() ? "" : id + " Update failed";
    return outcome;
}

// The number must lead the note: for record 57 loaded as a title it reads "57 101 Record
// inserted". KeepSelectionListRequest parses it back from there, and the depositor and
// import-source saves are handed the note as their key to the record.
TRecordOutcome Done(int64_t id, const std::string& what, TBERValue returned = TBERValue())
{
    TRecordOutcome outcome;
    outcome.Success = true;
    outcome.Note = std::to_string(id) + " " + what;
    outcome.Returned = std::move(returned);
    return outcome;
}

// The stand-in loads as its rules say, whatever the options; the log shows
// what came, cut at 200 characters.
void LogLoadOptionText(const TServiceUser& user, std::string text)
{
    if (!user.Log) return;
    // 0x1f is the MARC subfield delimiter, a control character, so the log shows "$" in its place.
    // The text is taken by value because it is changed here.
    std::replace(text.begin(), text.end(), '\x1f', '$');
    user.Log((user.Name.empty() ? std::string("(no user)") : user.Name) + " sent load options: " + text.substr(0, 200));
}

void LogLoadOptions(const TServiceUser& user, const std::string& iso)
{
    if (!user.Log) return;
    for (const std::string& text : LoadOptionsTexts(iso)) LogLoadOptionText(user, text);
}

// What an import's qualifier asked for, so that a test reads what arrived.
void LogImportQualifier(const TServiceUser& user, int action, const TCatQualifier& qualifier,
                        const std::optional<TDepositorQualifier>& depositor)
{
    // Without a log callback nothing is written. Masked has three states and the log keeps them
    // apart: "none" means that the qualifier left masking out, which is not the same as "false".
    if (!user.Log) return;
    const std::string who = user.Name.empty() ? std::string("(no user)") : user.Name;
    if (qualifier.ImportFile)
        user.Log(who + " sent action " + std::to_string(action) + " with import file " +
                 qualifier.ImportFile->substr(0, 200) + " position " + std::to_string(qualifier.ImportPosition));
    if (qualifier.ValidateOnly) user.Log(who + " sent action " + std::to_string(action) + " to validate only");
    if (depositor)
        user.Log(who + " sent action " + std::to_string(action) + " for vendor " + std::to_string(depositor->Depositor) +
                 " workflow " + std::to_string(depositor->Workflow) + " masked " +
                 (depositor->Masked ? (*depositor->Masked ? "true" : "false") : "none") + " destination " +
                 std::to_string(depositor->Destination));
}

// A selection list's title (purchase_requests.h): the loader's answer
// names what became of it, and a request follows for the chosen cases.
void KeepSelectionListRequest(TCatalogue& catalogue, const TSelectionListImport& import, const TRecordOutcome& outcome,
                              const std::string& iso, const TServiceUser& user, bool mayMask)
{
    // The title's number leads the note and the duplicate's text.
    const auto number = [](const std::string& text) -> int64_t {
        // Reads the leading digits: "57 101 Record inserted" gives 57, and a text of digits alone,
        // such as a duplicate's number, is taken whole because find_first_not_of then returns
        // npos. A text without leading digits or with more than 18 of them gives -1, so stoll can
        // neither fail nor overflow.
        const std::string lead = text.substr(0, text.find_first_not_of("0123456789"));
        return lead.empty() || lead.size() > 18 ? -1 : std::stoll(lead);
    };
    // The case is read from the wording of the note, so a change to "Record inserted" or "Record
    // replaced" elsewhere would silently stop requests from being made. A holdings answer,
    // "Holdings record inserted", does not match because of its small r.
    TSelectionCase what = TSelectionCase::scNone;
    int64_t title = number(outcome.Note);
    if (outcome.Success && outcome.Note.find("Record inserted") != std::string::npos) what = TSelectionCase::scNew;
    else if (outcome.Success && outcome.Note.find("Record replaced") != std::string::npos)
        what = TSelectionCase::scOverwrites;
    else if (outcome.Kept) what = TSelectionCase::scInErrorState;
    else if (!outcome.Success && outcome.Condition == kDiagDuplicateMatch) {
        // Nothing new was stored here, so the note cannot name the title; the diagnostic's text
        // holds the number of the record already in the catalogue, and the request is tied to that
        // one.
        what = TSelectionCase::scDiscarded;
        title = number(outcome.AddInfo);
    }
    if (what == TSelectionCase::scNone || title <= 0) return;
    // A discarded title leaves the existing record's masking alone. For the other cases the
    // import's wish counts just when the user may alter masking.
    if (what != TSelectionCase::scDiscarded && import.Masked && mayMask) catalogue.SetMasked(title, true);
    const int64_t request = AddSelectionListRequest(catalogue, import, what, title, iso, user.Name);
    if (request > 0 && user.Log)
        user.Log(user.Name + " imported title " + std::to_string(title) + " to purchase request " + std::to_string(request));
}

// Byte 6 of the leader is MARC 21's type of record, and u, v, x and y are its holdings types. The
// length test guards the index, so an empty or cut record counts as no holdings.
bool IsHoldings(const std::string& iso)
{
    return iso.size() > 6 && std::string("uvxy").find(iso[6]) != std::string::npos;
}

// What the record loader is given for one title.
struct TTitleLoad {
    TCatalogue& Catalogue;
    const TServiceUser& User;
    int Action;
    int64_t Id;  // the record to replace; -1 for an insert
    const std::string& RecordId;
    const std::string& Iso;
    const std::string& Type;
    const TRecordLoadOptions& Options;
    bool Split;
    std::optional<bool> Masked;
    std::function<void(int64_t stored)> Keep;
    std::function<TBERValue(int64_t stored)> Returned;
    std::function<void()> Release;
};

// Takes along the findings gathered so far, so that warnings found before the load stopped still
// reach the client beside the main diagnostic.
TRecordOutcome Refused(int condition, const char* set, const std::string& addInfo, const std::string& recordId,
                       std::vector<TSetDiagnostic> findings)
{
    TRecordOutcome outcome = Fail(condition, addInfo, recordId);
    outcome.ConditionSet = set;
    outcome.Findings = std::move(findings);
    return outcome;
}

// A title inserted or replaced as its load options say: validated (v),
// tested for duplicates and what becomes of one (x, inserts only), what
// becomes of a record that is none (s), and the record state it is kept in
// (b). Validation errors refuse it; warnings go with the answer.
TRecordOutcome LoadTitle(const TTitleLoad& load)
{
    TCatalogue& catalogue = load.Catalogue;
    std::vector<TSetDiagnostic> findings;
    // Validation 2 skips the rules, 1 applies them and stops before anything is stored, and any
    // other value applies them and goes on to save.
    if (load.Options.Validation != 2) {
        const std::vector<TValidationFinding> found = ValidationFindings(load.Iso);
        // The first error becomes the main diagnostic and is left out of the findings so that it
        // is not reported twice. For a warning, error A, a second warning and error B, A leads the
        // answer and the findings hold both warnings and B. Without an error, all that was found
        // goes into the findings.
        const auto firstError = std::find_if(found.begin(), found.end(), [](const auto& f) { return f.Error; });
        for (auto f = found.begin(); f != found.end(); ++f)
            if (f != firstError)
                findings.push_back({f->Error ? kValidationErrorSetOid : kValidationWarningSetOid, f->Rule, f->Tag});
        if (firstError != found.end())
            return Refused(firstError->Rule, kValidationErrorSetOid, firstError->Tag, load.RecordId, std::move(findings));
    }
    if (load.Options.Validation == 1) {
        // The note starts with the record's number if it is known, else with the id the client
        // sent, else with nine zeros. Done alone would write 0 for an unknown record, so its note
        // is replaced below. This return comes before duplicates, archive and store, so a check
        // leaves the catalogue as it was.
        const std::string id = load.Id >= 0 ? std::to_string(load.Id) : load.RecordId.empty() ? "000000000" : load.RecordId;
        TRecordOutcome outcome = Done(load.Id < 0 ? 0 : load.Id, load.Type + " Record validated");
        outcome.Note = id + " " + load.Type + " Record validated";
        outcome.Findings = std::move(findings);
        return outcome;
    }
    if (load.Action == kReplace && load.Id < 0)
        return Refused(kDiagExecutionFailed, kBib1, "no record number to replace", load.RecordId, std::move(findings));
    // A target of -1 stores a new record. An insert starts that way too, but a duplicate test with
    // code 1 below may point it at an existing record.
    int64_t target = load.Action == kReplace ? load.Id : -1;
    bool errorState = false;
    if (load.Action == kInsert) {
        bool duplicate = false;
        for (const std::string& test : load.Options.DuplicateTests) {
            const size_t open = test.find('{');
            // A test reads as a name with its code in braces: "x{1}" gives the name "x" and code
            // "1". Without an opening brace the code is empty, and the test is passed over by the
            // length check below.
            const std::string code = open == std::string::npos ? "" : test.substr(open + 1, test.find('}', open) - open - 1);
            // Merges are the loader's that the stand-in does not have.
            if (code.size() != 1 || code[0] < '0' || code[0] > '3') continue;
            const int64_t match = FindDuplicate(catalogue, load.Iso, test.substr(0, open));
            if (match < 0) continue;
            duplicate = true;
            const std::string matchText = std::to_string(match);
            // Code 0 changes nothing, so it refuses before the lock is looked at. Codes 1 to 3
            // must get past the lock check first, code 2 included, although it merely stores the
            // new record beside the match.
            if (code == "0") return Refused(kDiagDuplicateMatch, kBib1, matchText, load.RecordId, std::move(findings));
            const std::string holder = catalogue.GetLocks().HeldByOther(TRecordLocks::TKind::Record, match, load.User.Session);
            if (!holder.empty())
                return Refused(kDiagTemporary, kBib1, TRecordLocks::LockedText(match, holder), load.RecordId, std::move(findings));
            // Code 3 removes the record found and refuses the supplied one as well. The archive
            // call has to come before the delete, while the record is still there to be archived.
            if (code == "3") {
                ArchiveTitle(catalogue, match, load.User.Name);
                catalogue.DeleteRecord(match);
                return Refused(kDiagDuplicateMatch, kBib1, matchText, load.RecordId, std::move(findings));
            }
            // Codes 1 and 2 go on to save, so the duplicate is reported as a finding rather than
            // as a refusal. The break makes the first test with a match decide: tests after it are
            // not run, even if their code is stricter.
            findings.push_back({kBib1, kDiagDuplicateMatch, matchText});
            if (code == "1") target = match;
            if (code == "2") errorState = true;
            break;
        }
        // Reached with duplicate still false also when the options name no usable test, so action
        // 0 then refuses every insert and action 2 puts every insert into the error state.
        if (!duplicate && load.Options.NonDuplicateAction == 0)
            return Refused(kDiagExecutionFailed, kBib1, "a record that is no duplicate is not saved (s 0)", load.RecordId,
                           std::move(findings));
        if (!duplicate && load.Options.NonDuplicateAction == 2) errorState = true;
    }
    // Keeps the old version before it is overwritten, both for a replace and for an insert that a
    // code 1 match turned into one; swapping this with the store would archive the new text. A new
    // record has nothing to archive.
    if (target >= 0) ArchiveTitle(catalogue, target, load.User.Name);
    const int64_t stored = load.Split ? StoreAsFRBREntities(catalogue, target, load.Iso) : catalogue.StoreRecord(target, load.Iso);
    if (stored < 0)
        return Refused(kDiagExecutionFailed, kBib1, "Record " + load.RecordId + " does not exist", load.RecordId,
                       std::move(findings));
    // An absent value means that the client said nothing about masking, so no call is made; false
    // is an explicit request to unmask.
    if (load.Masked) catalogue.SetMasked(stored, *load.Masked);
    // Release works on the id UpdateMarc found, not on target, so it belongs to a replace alone.
    // It comes after the store has succeeded: a refused save leaves the lock with its holder, who
    // can correct the record and try again.
    if (load.Action == kReplace) load.Release();
    load.Keep(stored);
    // The record is stored, yet the answer is a failure with Kept set, which Update turns into a
    // partial result. The number of the stored record leads the note so that the import source can
    // still be tied to it. Keep has already run, so supplied XML is kept for such a record too.
    if (errorState) {
        SetTitleRecordState(catalogue, stored, kErrorRecordState, load.User.Name);
        TRecordOutcome outcome = Refused(kDiagErrorState, kBib1, "", "", std::move(findings));
        outcome.Kept = true;
        outcome.Note = std::to_string(stored) + " " + load.Type + " Record put into error state";
        return outcome;
    }
    // The state asked for applies to a record in good order only; one bound for the error state
    // has returned above, so the error state wins over the option.
    if (load.Options.RecordState) SetTitleRecordState(catalogue, stored, *load.Options.RecordState, load.User.Name);
    // The wording follows what happened, not the action sent: an insert whose duplicate test said
    // code 1 has a target and answers "Record replaced".
    TRecordOutcome outcome =
        Done(stored, load.Type + (target < 0 ? " Record inserted" : " Record replaced"), load.Returned(stored));
    outcome.Findings = std::move(findings);
    return outcome;
}

// A stored record says when it was last changed (005, local time, as
// yyyymmddhhmmss.f); octets that are no record stay as they are.
std::string WithChangeTime(const std::string& iso)
{
    std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return iso;
    const std::time_t now = std::time(nullptr);
    // The reentrant form fills a local struct, so calls on several threads do not share a buffer.
    // The text is 14 digits and ".0", 16 characters and a NUL, which fits the 20 bytes.
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S.0", &parts);
    record->Set("005", text);
    return BuildIso(*record);
}

// Saves, deletes or checks one record given as ISO 2709 or MARCXML. XML is converted first, load
// options are read and then stripped, the record's number is resolved and its lock tested; after
// that, inserts and replaces of type 101 titles go to LoadTitle and the rest to the switch. Later
// steps see iso in its final form, while supplied stays as the client sent it, for keeping the
// XML.
TRecordOutcome UpdateMarc(TCatalogue& catalogue, const TServiceUser& user, int action, const std::string& recordId,
                          const std::string& syntax, const std::string& supplied, const TCatQualifier& qualifier,
                          bool xml)
{
    // Action 14 is the delete the user confirmed over the order warning.
    const bool overWarning = action == kDeleteDespiteWarning;
    // Both deletes then share one path; overWarning keeps the difference, which matters solely for
    // the test whether the title is on order.
    if (overWarning) action = kDelete;
    const std::optional<bool> masked = qualifier.Masked;
    // An XML delete without load options drops the title's XML only.
    const bool xmlOnlyDelete = xml && action == kDelete && qualifier.LoadOptions && qualifier.LoadOptions->empty();
    std::string iso = supplied;
    // An XML delete supplies the record itself, not its XML.
    const size_t first = supplied.find_first_not_of(" \t\r\n");
    // From here on xml means that the supplied text really is XML, judged by its first non-blank
    // character. xmlOnlyDelete was settled above from the request's own flag, because an XML
    // delete supplies ISO octets and would lose the flag here.
    xml = xml && first != std::string::npos && supplied[first] == '<';
    if (xml) {
        std::string error;
        std::optional<std::string> converted = MarcXmlToIso(supplied, error);
        if (!converted && !(action == kDelete && supplied.empty())) return Fail(kDiagExecutionFailed, error, recordId);
        iso = converted.value_or("");
    }
    LogLoadOptions(user, iso);
    if (xml && qualifier.LoadOptions && !qualifier.LoadOptions->empty()) LogLoadOptionText(user, *qualifier.LoadOptions);
    // Options come from two places: fields inside the record and, for XML, the qualifier, whose
    // text is added last. They have to be collected before StripLoadOptions removes the fields.
    std::vector<std::string> optionTexts = LoadOptionFieldData(iso);
    if (xml && qualifier.LoadOptions) optionTexts.push_back(*qualifier.LoadOptions);
    const TRecordLoadOptions loadOptions = ReadRecordLoadOptions(optionTexts);
    // The loader's options are for the loader, not for the stored record;
    // the FRBR ones are read first (frbr_records.h).
    const bool split = AsksForFRBRSplit(iso);
    iso = StripLoadOptions(iso);
    if (qualifier.FRBR) iso = CombinedRecord(catalogue, iso);
    // The stamp is set before the type is read and the record parsed, so validation, storing and
    // the returned copy all work on the same octets. Deletes and special updates store no record
    // and get no stamp.
    if (action == kInsert || action == kReplace) iso = WithChangeTime(iso);
    const std::string type = RecordTypeCodeOf(iso);
    // Puts the type code before the wording, so an authority or holdings answer has the same form
    // as the loader's. For XML it also keeps the supplied text under the stored number, exactly as
    // it came and not as converted; it must therefore be called after a successful store.
    auto done = [&](int64_t stored, const std::string& what, TBERValue returned = TBERValue()) {
        if (xml && action != kDelete) KeepRecordXml(catalogue, stored, supplied);
        return Done(stored, type + " " + what, std::move(returned));
    };
    // A delete may come with an id and no record. Parsing is skipped then, holdings and authority
    // are both false, and the number has to come from recordId.
    const std::optional<TIsoRecord> parsed = action == kDelete && iso.empty() ? std::nullopt : ParseIso(iso);
    // Inserts and replaces need a readable record because its text is what gets stored. A delete
    // or a special update can still work by number, so it is let through with parsed empty.
    if (action != kDelete && action != kSpecialUpdate && !parsed)
        return Fail(kDiagExecutionFailed, "the supplied record is no ISO 2709 record", recordId);
    const bool holdings = parsed && IsHoldings(iso);
    // A title's control number names the record whose 001 reads so, a loaded
    // one's too; holdings records go by their number.
    // An authority's 001 is its own number, kept in the authorities' index.
    const bool authority = parsed && parsed->Leader.size() > 6 && parsed->Leader[6] == 'z';
    // Tries the catalogue's control numbers first, then for authorities their own index, and last
    // the digits in the text. A control number "ab123" that no record bears ends as record number
    // 123, while a record that does bear it wins over that reading. Holdings skip the first step,
    // so their text is read as a number at once.
    auto numberOf = [&](const std::string& text) {
        int64_t own = holdings || text.empty() ? -1 : catalogue.RecordOfControlNumber(text);
        if (own < 0 && authority && !text.empty()) {
            TTermQuery query;
            query.Use = kUseAuthId;
            query.Term = text;
            const TRecordIds ids = SearchAuthorities(catalogue, query);
            if (!ids.empty()) own = ids.front();
        }
        return own >= 0 ? own : NumberOf(text);
    };
    int64_t id = numberOf(recordId);
    // Field 001 is a fallback for when the id sent with the record led nowhere. An insert does not
    // use it: its 001 may well come from another system, and it needs no existing record.
    if (id < 0 && parsed && action != kInsert)
        if (const TIsoField* control = parsed->Find("001")) id = numberOf(control->Data);
    const char* kind = holdings ? "Holdings record " : "Record ";
    // The record's lock: others may not replace or delete it; the holder's
    // save, delete or plain release gives it free.
    const auto lockKind = holdings ? TRecordLocks::TKind::Holdings : TRecordLocks::TKind::Record;
    // Tested before any branch changes something, and against other sessions only, so the holder
    // itself gets through. Without a number there is nothing to lock, and the branches below
    // report the missing number. Special updates do not stop here; their masking has refusals of
    // its own.
    if (id >= 0 && (action == kReplace || action == kDelete)) {
        const std::string holder = catalogue.GetLocks().HeldByOther(lockKind, id, user.Session);
        if (!holder.empty()) return Fail(kDiagTemporary, TRecordLocks::LockedText(id, holder), recordId);
    }
    // Frees the lock of this session on the record found above. It is called after the work has
    // succeeded, so a failed replace or delete leaves the lock in place.
    auto release = [&] { catalogue.GetLocks().Unlock(lockKind, id, user.Session); };
    // A title comes back as stored (with its number in 001); holdings records do not.
    auto returned = [&](int64_t number) {
        return holdings ? TBERValue() : TBERValue::ExternalOctets(syntax, catalogue.GetRecord(number));
    };
    // A title goes through the record loader.
    if (parsed && !holdings && type == "101" && (action == kInsert || action == kReplace)) {
        // Does for loaded titles what the done lambda does for the other records, since LoadTitle
        // writes its own note. The loader calls it once the record has a number.
        const auto keep = [&](int64_t stored) {
            if (xml) KeepRecordXml(catalogue, stored, supplied);
        };
        // Members are filled by position. recordId, iso and type are all strings and stand side by
        // side, so a swapped pair would compile and load the wrong text.
        return LoadTitle({catalogue, user, action, id, recordId, iso, type, loadOptions, split, masked, keep, returned,
                          release});
    }
    // A viewing copy that asks for its end number gets it here.
    if (holdings && (action == kInsert || action == kReplace)) iso = AssignArchiveEndNumber(catalogue, iso);
    // Type 101 titles that were inserted or replaced have left through LoadTitle, so these two
    // cases serve holdings, authorities and the other types, with neither duplicate tests nor
    // loader validation.
    switch (action) {
    case kInsert: {
        const int64_t stored = holdings ? catalogue.StoreHoldings(-1, iso)
                               : split  ? StoreAsFRBREntities(catalogue, -1, iso)
                                        : catalogue.StoreRecord(-1, iso);
        if (stored < 0) return Fail(kDiagExecutionFailed, "the holdings record names no title in 004", recordId);
        if (masked && !holdings) catalogue.SetMasked(stored, *masked);
        if (masked && holdings) catalogue.SetHoldingsMasked(stored, *masked);
        return done(stored, std::string(kind) + "inserted", returned(stored));
    }
    case kReplace: {
        if (id < 0) return Fail(kDiagExecutionFailed, "no record number to replace", recordId);
        // The old version is archived before StoreRecord overwrites it; holdings records are not
        // archived, here or on delete.
        if (!holdings) ArchiveTitle(catalogue, id, user.Name);
        const int64_t stored = holdings ? catalogue.StoreHoldings(id, iso)
                               : split  ? StoreAsFRBREntities(catalogue, id, iso)
                                        : catalogue.StoreRecord(id, iso, authority);
        if (stored < 0) return Fail(kDiagExecutionFailed, std::string(kind) + recordId + " does not exist", recordId);
        if (masked && !holdings) catalogue.SetMasked(stored, *masked);
        if (masked && holdings) catalogue.SetHoldingsMasked(stored, *masked);
        // Comes after the check of stored, so that a replace which found no record keeps the lock.
        release();
        return done(stored, std::string(kind) + "replaced", returned(stored));
    }
    case kDelete: {
        if (id < 0) return Fail(kDiagExecutionFailed, "no record number to delete", recordId);
        // The title itself stays, so this runs before the order check and without an archive copy.
        // It gives the lock free like a full delete.
        if (xmlOnlyDelete && !holdings) {
            if (!DeleteRecordXml(catalogue, id)) return Fail(kDiagExecutionFailed, "record " + recordId + " has no XML", recordId);
            release();
            return Done(id, type + " XML deleted");
        }
        // The order warning goes into Warnings, not into the main diagnostic, because Update then
        // puts the warning alone into the globals, where the client can recognise it. If the user
        // confirms, the delete comes back as action 14, overWarning is true and this test is
        // passed over.
        if (!overWarning && !holdings && IsTitleOnOrder(catalogue, id)) {
            TRecordOutcome outcome = Fail(kDiagExecutionFailed, "Record " + recordId + " was not deleted", recordId);
            outcome.Warnings.push_back({kDiagOrderedTitle, kOrderedTitleText});
            return outcome;
        }
        // The archive copy has to be made while the record still exists.
        if (!holdings) ArchiveTitle(catalogue, id, user.Name);
        const bool removed = holdings ? catalogue.DeleteHoldings(id) : catalogue.DeleteRecord(id);
        if (!removed) return Fail(kDiagExecutionFailed, std::string(kind) + recordId + " does not exist", recordId);
        release();
        // Written after the delete has succeeded, so a refused delete leaves no reason behind.
        if (qualifier.DeletionReason) KeepDeletionReason(catalogue, id, *qualifier.DeletionReason, user.Name);
        return Done(id, type + " " + kind + "deleted");
    }
    case kSpecialUpdate: {
        // Releases the record's lock or validates it: nothing is stored
        // beyond the masking a qualifier asks for.
        if (qualifier.ValidateOnly) {
            // Checked against the rules only: nothing stored, no lock given up.
            if (!parsed) return Fail(kDiagExecutionFailed, "the supplied record is no ISO 2709 record", recordId);
            // A title meets the record loader's rules, worded as a save's.
            if (!holdings && type == "101") {
                // A copy of the options with Validation 1 makes LoadTitle return right after the
                // rules, whatever the record's own options said; a 2 there would have skipped
                // them. The empty Keep fills its place and is not reached on that path.
                TRecordLoadOptions validateOnly = loadOptions;
                validateOnly.Validation = 1;
                return LoadTitle({catalogue, user, action, id, recordId, iso, type, validateOnly, split, masked,
                                  [](int64_t) {}, returned, release});
            }
            // Records other than titles have a single check that yields a text, empty when the
            // record passes, so there is one diagnostic here and no list of findings.
            const std::string broken = ValidateCatRecord(iso);
            if (!broken.empty()) return Fail(kDiagExecutionFailed, broken, recordId);
            TRecordOutcome outcome = Done(id < 0 ? 0 : id, type + " " + kind + "validated");
            // Done would have written 0 for a record without a number; the note names the client's
            // id instead, or nine zeros, the same form as the loader's answer to a check.
            if (id < 0) outcome.Note = (recordId.empty() ? "000000000" : recordId) + " " + type + " " + kind + "validated";
            return outcome;
        }
        // Titles are looked up directly and holdings through the title they belong to, so a number
        // that exists as one kind does not pass as the other.
        if (id < 0 || (!holdings && !catalogue.HasRecord(id)) || (holdings && catalogue.TitleOfHoldings(id) < 0))
            return Fail(kDiagExecutionFailed, std::string(kind) + recordId + " does not exist", recordId);
        // Asked before any masking is touched, so a refusal leaves the record and the lock
        // unchanged.
        if (masked && holdings)
            if (const std::string refusal = HoldingsMaskingRefusal(catalogue, id, user.Session); !refusal.empty())
                return Fail(kDiagTemporary, refusal, recordId);
        if (masked && !holdings)
            if (const std::string refusal = TitleMaskingRefusal(catalogue, id, user.Session); !refusal.empty())
                return Fail(kDiagTemporary, refusal, recordId);
        // A masking change keeps the lock; anything else gives it free.
        bool maskedNow = false;
        // The present masking must be read before it is set below, because the comparison after
        // that decides about the lock. A holdings record's flag is found among the copies of its
        // title, by its own number.
        if (holdings) {
            for (const THoldingsCopy& copy : catalogue.GetCopies(catalogue.TitleOfHoldings(id)).Holdings)
                if (copy.Id == id) maskedNow = copy.Masked;
        } else {
            maskedNow = catalogue.GetCopies(id).Masked;
        }
        if (masked && !holdings) catalogue.SetMasked(id, *masked);
        if (masked && holdings) catalogue.SetHoldingsMasked(id, *masked);
        // Masking a record that was not masked is a change, so the lock stays. Masking one that
        // was masked already changes nothing and counts as a plain release, as does a request
        // without any masking.
        if (!masked || *masked == maskedNow) release();
        return Done(id, type + " " + kind + "updated");
    }
    default:
        return Fail(kDiagExecutionFailed, "action " + std::to_string(action) + " is not supported", recordId);
    }
}

// Maps a patron save onto the common outcome. Kept comes along, so a refused patron that was put
// aside also makes the update partial. An empty Stored leaves Returned absent, and the reply then
// carries no record.
TRecordOutcome PatronOutcome(TPatronUpdateResult result, const std::string& syntax)
{
    TRecordOutcome outcome;
    outcome.Success = result.Success;
    outcome.Kept = result.Kept;
    outcome.Note = std::move(result.Note);
    outcome.Condition = result.Condition;
    outcome.AddInfo = std::move(result.AddInfo);
    if (!result.Stored.empty()) outcome.Returned = TBERValue::ExternalOctets(syntax, result.Stored);
    return outcome;
}

TRecordOutcome UpdateItem(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                          int action, const std::string& recordId, const TBERValue& list, const TBERValue& qualifier)
{
    // A null result means that the GRS-1 list has no item in it; the refusal happens before the
    // item store is called.
    const TBERValue* fields = ItemUpdateFields(list);
    if (!fields) return Fail(kDiagExecutionFailed, "the GRS-1 record holds no item", recordId);
    TItemUpdateResult result =
        UpdateItemRecord(catalogue, parameters, user.Session, action, recordId, *fields, qualifier);
    TRecordOutcome outcome = result.Success ? Done(result.Id, result.What)
                                            : Fail(result.Condition, result.AddInfo, recordId);
    // Assigned for both outcomes: on success they travel as extra diagnostics, and on failure they
    // take the main diagnostic's place in the globals.
    outcome.Warnings = std::move(result.Diagnostics);
    return outcome;
}

// Carries out the update service for the records of one request. The request is checked for its
// shape and the user's permission once, then each record gets its own outcome, and the outcomes
// are summed up into the reply. Apart from the two invoice answers that return directly, the
// result repeats the request's own part and adds the target's.
TBERValue Update(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                 const TBERValue& request, const std::string& oid)
{
    const TBERValue& specific = Slot(request, 8);
    // Presence, encoding and alternative are tested before the content is opened, since the lines
    // below reach into it without further checks.
    if (!specific.IsPresent() || specific.GetEncoding() != 0 || specific.IsRawContent() ||
        !specific.GetContent().IsPresent() || specific.GetContent().GetChoice() != 1)
        return Failure(request, kDiagExecutionFailed, "the update request is missing");
    const TBERValue& esRequest = specific.GetContent().GetAlternative();
    const TBERValue& toKeep = Slot(Slot(esRequest, 0), 0);
    const int action = static_cast<int>(Slot(toKeep, 0).GetInt());
    // One test covers all records of the request, before the first is touched. Without a parameter
    // table nothing is denied.
    if (parameters && parameters->IsPermissionDenied(PermissionOf(action), user.Profile))
        return Failure(request, kDiagPermissionDenied, std::string(PermissionOf(action)) + " is not granted");
    const TCatQualifier qualifier = ReadCatQualifier(Slot(toKeep, 4));
    // The description (slot 7) names an XML save.
    const bool xml = Slot(request, 7).IsPresent() && Slot(request, 7).GetText() == "Cataloging system XML operation";

    // A depositor's or a vendor's record (depositor_saves.h).
    const std::optional<TDepositorQualifier> depositor = ReadDepositorQualifier(Slot(toKeep, 4));
    const bool mayMask =
        !(parameters && parameters->IsPermissionDenied("recordAccess.bibliographicMasking.alter", user.Profile));
    LogImportQualifier(user, action, qualifier, depositor);
    // A selection list's title to the bibliographic database.
    const std::optional<TSelectionListImport> selection =
        action == kInsert && Slot(toKeep, 1).GetText() == "DEFAULT" ? ReadSelectionListQualifier(Slot(toKeep, 4))
                                                                    : std::nullopt;

    TBERValue records = TBERValue::SequenceOf();
    TBERValue globals = TBERValue::SequenceOf();
    // A kept record is counted in failed as well as in kept, so kept is a part of failed and not a
    // third group.
    int succeeded = 0, failed = 0, kept = 0;
    const TBERValue& supplied = Slot(Slot(esRequest, 1), 0);
    // A binding invoice is answered by the acquisitions add response (binding.h).
    if (IsBindingInvoiceDatabase(Slot(toKeep, 1).GetText()) && supplied.GetCount() == 1 &&
        Slot(supplied.Items().front(), 3).GetDirectReference() == kGRS1Oid &&
        !Slot(supplied.Items().front(), 3).IsRawContent()) {
        // This path answers by itself and never reaches the record loop. It needs exactly one
        // GRS-1 record; with two or more, the request goes on to the loop like any other.
        if (const auto failure = BindingInvoiceSaveFailure())
            return Failure(request, failure->Condition, failure->AddInfo);
        return SaveBindingInvoice(catalogue, action, RecordIdText(Slot(supplied.Items().front(), 0)),
                                  Slot(supplied.Items().front(), 3).GetContent(), Slot(toKeep, 4), user.Name, user.Log);
    }
    // Records are handled one after the other, and a refused one neither stops nor undoes the
    // rest: three records of which one is refused give two saved, one failed and a partial update.
    for (const TBERValue& entry : supplied.Items()) {
        // A numeric id of 0 arrives as "0" and gives way to the note when there is one; any other
        // id stands, note or not.
        std::string recordId = RecordIdText(Slot(entry, 0));
        // A record supplied with a note names itself in the note.
        if (const TBERValue& correlation = Slot(entry, 2); recordId == "0" && correlation.IsPresent() &&
                                                            Slot(correlation, 0).IsPresent())
            recordId = Slot(correlation, 0).GetText();
        const TBERValue& record = Slot(entry, 3);
        TRecordOutcome outcome;
        // The order of the branches matters. Patron records are picked out ahead of other MARC
        // records, the depositor refusal comes before UpdateMarc and the schedule refusal before
        // the scheduler's save. The plain GRS-1 branch must stay behind all the database tests,
        // because it treats whatever reaches it as an item.
        try {
            if (!record.IsPresent()) {
                outcome = Fail(kDiagExecutionFailed, "no record supplied", recordId);
            } else if (record.GetEncoding() == 1 && IsPatronRecord(record.GetContent().GetText())) {
                LogLoadOptions(user, record.GetContent().GetText());
                outcome = PatronOutcome(UpdatePatron(catalogue, parameters, user, action, recordId,
                                                     record.GetContent().GetText(), qualifier.ValidateOnly),
                                        record.GetDirectReference().empty() ? kMarc21Oid : record.GetDirectReference());
            } else if (const std::string refusal = record.GetEncoding() == 1 && depositor
                                                       ? DepositorRefusal(catalogue, parameters, user.Profile, *depositor)
                                                       : std::string();
                       !refusal.empty()) {
                outcome = Fail(kDiagExecutionFailed, refusal, recordId);
            } else if (record.GetEncoding() == 1) {
                const std::string syntax = record.GetDirectReference().empty() ? kMarc21Oid : record.GetDirectReference();
                // The record's own syntax OID is passed on, with MARC 21 when it names none, so
                // that the stored record goes back under the syntax it came in.
                outcome = UpdateMarc(catalogue, user, action, recordId, syntax, record.GetContent().GetText(), qualifier,
                                     xml);
                if (selection)
                    KeepSelectionListRequest(catalogue, *selection, outcome, record.GetContent().GetText(), user,
                                             mayMask);
                // A record in the error state was stored too, so it gets its import source as
                // well, and a second entry of its own. The note, which starts with the record's
                // number, tells both calls which record is meant.
                if (qualifier.ImportFile && (outcome.Success || outcome.Kept)) {
                    const TRecordSource source{*qualifier.ImportFile, qualifier.ImportPosition, user.Name};
                    KeepRecordSource(catalogue, outcome.Note, source);
                    if (outcome.Kept) KeepErrorStateImport(catalogue, outcome.Note, source);
                }
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsSchedulerDatabase(Slot(toKeep, 1).GetText()) &&
                       !ScheduleRefusal(action, record.GetContent()).empty()) {
                outcome = Fail(kDiagExecutionFailed, ScheduleRefusal(action, record.GetContent()), recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsAcqReminderDatabase(Slot(toKeep, 1).GetText())) {
                const TAcqRecordUpdate reminder = UpdateAcqReminder(catalogue, action, recordId, record.GetContent());
                outcome = reminder.Success ? Done(reminder.Id, reminder.What, reminder.Returned)
                                           : Fail(reminder.Condition, reminder.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsClaimDatabase(Slot(toKeep, 1).GetText())) {
                const TAcqRecordUpdate claim =
                    UpdateClaimRecord(catalogue, Slot(toKeep, 1).GetText(), action, recordId, record.GetContent());
                outcome = claim.Success ? Done(claim.Id, claim.What, claim.Returned)
                                        : Fail(claim.Condition, claim.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       (IsVendorDatabase(Slot(toKeep, 1).GetText()) ||
                        IsSchedulerDatabase(Slot(toKeep, 1).GetText()))) {
                // Acquisitions vendors and their job schedules, by database.
                const TAcqRecordUpdate acq =
                    IsVendorDatabase(Slot(toKeep, 1).GetText())
                        ? UpdateVendorRecord(catalogue, action, recordId, record.GetContent(), user.Session,
                                             user.Name, user.Log)
                        : UpdateSchedulerRecord(catalogue, action, recordId, record.GetContent(), user.Session);
                outcome = acq.Success ? Done(acq.Id, acq.What, acq.Returned)
                                      : Fail(acq.Condition, acq.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsShipmentInvoiceDatabase(Slot(toKeep, 1).GetText())) {
                // The shippers' invoices (shipments.h); a fund refusal answers as an add response.
                const bool confirmed = ShipmentInvoiceConfirmed(Slot(toKeep, 4));
                user.Log(user.Name + " sent shipment invoice action " + std::to_string(action) +
                         (confirmed ? " confirmed" : ""));
                const TShipmentInvoiceSave saved =
                    UpdateShipmentInvoice(catalogue, action, recordId, record.GetContent(), confirmed);
                // A fund refusal ends the request here with a reply of its own shape; the record
                // structures and the globals below are not built for it.
                if (!saved.Failures.empty()) return ShipmentInvoiceFundReply(saved);
                outcome = saved.Update.Success ? Done(saved.Update.Id, saved.Update.What, saved.Update.Returned)
                                               : Fail(saved.Update.Condition, saved.Update.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsShippingDatabase(Slot(toKeep, 1).GetText())) {
                // The customer's boxes and shipments (shipments.h).
                user.Log(user.Name + " sent shipping action " + std::to_string(action));
                const TAcqRecordUpdate saved =
                    UpdateShipping(catalogue, action, recordId, record.GetContent(), user.Session);
                outcome = saved.Success ? Done(saved.Id, saved.What, saved.Returned)
                                        : Fail(saved.Condition, saved.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsBindingListDatabase(Slot(toKeep, 1).GetText())) {
                // The customer's binding lists (binding.h).
                const TAcqRecordUpdate saved = UpdateBindingList(catalogue, action, recordId, record.GetContent(),
                                                                 Slot(toKeep, 4), user.Session, user.Name, user.Log);
                outcome = saved.Success ? Done(saved.Id, saved.What, saved.Returned)
                                        : Fail(saved.Condition, saved.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsAbbreviationDatabase(Slot(toKeep, 1).GetText())) {
                const TAcqRecordUpdate saved = UpdateAbbreviation(catalogue, action, recordId, record.GetContent());
                outcome = saved.Success ? Done(saved.Id, saved.What, saved.Returned)
                                        : Fail(saved.Condition, saved.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsSerialPatternDatabase(Slot(toKeep, 1).GetText())) {
                const TAcqRecordUpdate saved = UpdateSerialPattern(catalogue, action, recordId, record.GetContent());
                outcome = saved.Success ? Done(saved.Id, saved.What, saved.Returned)
                                        : Fail(saved.Condition, saved.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsStackRequestDatabase(Slot(toKeep, 1).GetText())) {
                const TStackNotesUpdate notes = UpdateStackRequestNotes(catalogue, action, recordId, record.GetContent());
                outcome = notes.Success ? Done(notes.Id, "stack request")
                                        : Fail(kDiagExecutionFailed, notes.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsPurchaseRequestUpdateDatabase(Slot(toKeep, 1).GetText())) {
                const TPurchaseRequestUpdate saved =
                    UpdatePurchaseRequest(catalogue, parameters, user.Name, user.Profile, action, recordId,
                                          record.GetContent(), Slot(toKeep, 4));
                outcome = saved.Success ? Done(saved.Id, saved.What)
                                        : Fail(saved.Condition, saved.AddInfo, recordId);
                // Added on success and failure alike. On a failure it replaces the main diagnostic
                // in the globals, as the order warning of a title does.
                if (saved.Warning) outcome.Warnings.push_back({saved.Warning, saved.WarningText});
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent() &&
                       IsItemBookingDatabase(Slot(toKeep, 1).GetText())) {
                const TBookingUpdateResult booking =
                    UpdateItemBooking(catalogue, action, recordId, record.GetContent());
                outcome = booking.Success ? Done(booking.Id, "booking")
                                          : Fail(kDiagExecutionFailed, booking.AddInfo, recordId);
            } else if (record.GetDirectReference() == kGRS1Oid && !record.IsRawContent()) {
                outcome = UpdateItem(catalogue, parameters, user, action, recordId, record.GetContent(),
                                     Slot(toKeep, 4));
            } else {
                outcome = Fail(kDiagExecutionFailed, "records of syntax " + record.GetDirectReference() +
                                                         " cannot be updated", recordId);
            }
        } catch (const ESearchError& e) {
            // Just ESearchError becomes a failure of this one record, after which the loop goes
            // on. Other exceptions leave Update altogether.
            outcome = Fail(kDiagExecutionFailed, e.GetAddInfo(), recordId);
        }
        // One record's answer: slot 0 holds the stored record or the main diagnostic, slot 1 the
        // note, slot 2 the status and slot 3 the further diagnostics. KeptUpdateRecord fills the
        // same layout, so a change to one has to be matched in the other.
        TBERValue structure = TBERValue::Sequence(bt::T9);
        if (outcome.Success) {
            ++succeeded;
            // Runs for successes only, so a record put into the error state gets no depositor. The
            // note must be unchanged at this point, since it names the record.
            if (depositor) KeepDepositor(catalogue, outcome.Note, *depositor, mayMask, user.Name);
            if (outcome.Returned.IsPresent()) {
                structure[0] = TBERValue::Choice(1, std::move(outcome.Returned));
            }
            structure[2] = TBERValue::Integer(kRecordSuccess);
            // Warnings of a success (an item to check in, the loader's findings).
            if (!outcome.Warnings.empty() || !outcome.Findings.empty()) {
                TBERValue diagnostics = TBERValue::SequenceOf();
                for (const auto& [condition, text] : outcome.Warnings) diagnostics.Items().push_back(DiagRec(condition, text));
                for (const TSetDiagnostic& finding : outcome.Findings)
                    diagnostics.Items().push_back(DiagRec(finding.Condition, finding.AddInfo, finding.Set));
                structure[3] = std::move(diagnostics);
            }
        } else {
            ++failed;
            if (outcome.Kept) ++kept;
            // The main diagnostic is sent in up to three places: here in place of the record, at
            // the head of the list in slot 3, and in the globals unless warnings take its place
            // there.
            structure[0] = TBERValue::Choice(2, DiagRec(outcome.Condition, outcome.AddInfo, outcome.ConditionSet));
            structure[2] = TBERValue::Integer(kRecordFailure);
            TBERValue diagnostics =
                TBERValue::SequenceOf({DiagRec(outcome.Condition, outcome.AddInfo, outcome.ConditionSet)});
            for (const auto& [condition, text] : outcome.Warnings) diagnostics.Items().push_back(DiagRec(condition, text));
            for (const TSetDiagnostic& finding : outcome.Findings)
                diagnostics.Items().push_back(DiagRec(finding.Condition, finding.AddInfo, finding.Set));
            structure[3] = std::move(diagnostics);
            // A warning the client may override stands alone after the failure.
            if (outcome.Warnings.empty())
                globals.Items().push_back(DiagRec(outcome.Condition, outcome.AddInfo, outcome.ConditionSet));
            for (const auto& [condition, text] : outcome.Warnings) globals.Items().push_back(DiagRec(condition, text));
            // Findings go into the globals whether or not there are warnings, so a refused load
            // lists every broken rule at the top level too.
            for (const TSetDiagnostic& finding : outcome.Findings)
                globals.Items().push_back(DiagRec(finding.Condition, finding.AddInfo, finding.Set));
        }
        if (!outcome.Note.empty()) {
            TBERValue correlation = TBERValue::Sequence(bt::T8);
            correlation[0] = TBERValue::Text(outcome.Note, TTagKind::TTbPChar);
            structure[1] = std::move(correlation);
        }
        records.Items().push_back(std::move(structure));
    }
    // A request without records would otherwise leave failed at 0 and be reported as a success.
    if (supplied.GetCount() == 0) {
        ++failed;
        globals.Items().push_back(DiagRec(kDiagExecutionFailed, "no record supplied"));
    }

    TBERValue target = TBERValue::Sequence(bt::T14);
    // Two saved and one refused give partial. None saved but one kept in the error state also
    // gives partial, because something was stored. None saved and none kept give failure.
    target[0] = TBERValue::Integer(failed == 0                    ? kUpdateSuccess
                                   : succeeded == 0 && kept == 0 ? kUpdateFailure
                                                                 : kUpdatePartial);
    if (globals.GetCount()) target[1] = std::move(globals);
    if (records.GetCount()) target[2] = std::move(records);
    TBERValue targetPart = TBERValue::Sequence(bt::T15);
    targetPart[0] = std::move(target);
    TBERValue result = TBERValue::Sequence(bt::T19);
    result[0] = Slot(esRequest, 0);
    result[1] = std::move(targetPart);

    // The operation counts as done even if all records were refused; the refusals show in the
    // update's status and in the task status. The two may differ: a single record kept in the
    // error state makes the update partial while the task is aborted, since nothing succeeded.
    TBERValue pdu = Response(request, kDone);
    if (Slot(request, 9).GetInt() != 4)  // 4: the client wants no package back
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, succeeded == 0 ? kTaskAborted : kTaskComplete,
                                              TBERValue::Choice(2, std::move(result)));
    return pdu;
}

// Set child order (.24.4: the parent, then its children's numbers) and set
// child depth (.24.9: parent, child, level), kept for the linked-record views.
TBERValue ChildLinksResponse(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                             const TBERValue& request, const std::string& oid)
{
    // Both services change links between existing records, so they need the same permission as a
    // replace.
    if (parameters && parameters->IsPermissionDenied(PermissionOf(kReplace), user.Profile))
        return Failure(request, kDiagPermissionDenied, std::string(PermissionOf(kReplace)) + " is not granted");
    const TBERValue& external = Slot(request, 8);
    const bool wellFormed = external.IsPresent() && external.GetDirectReference() == oid && external.GetEncoding() == 0 &&
                            !external.IsRawContent() && external.GetContent().GetChoice() == 1;
    // A request of the wrong shape gives a null pointer instead of an early return, so that it and
    // an empty inner sequence share one refusal.
    const TBERValue* fields = wellFormed ? &Slot(Slot(external.GetContent().GetAlternative(), 0), 0) : nullptr;
    if (!fields || !fields->IsPresent())
        return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
    const int64_t parent = Slot(*fields, 0).GetInt();
    std::string refused;
    if (oid == kChildOrderOid) {
        // An absent list leaves children empty, and the empty order is passed on to the store
        // rather than refused here.
        std::vector<int64_t> children;
        if (Slot(*fields, 1).IsPresent())
            for (const TBERValue& id : Slot(*fields, 1).Items()) children.push_back(id.GetInt());
        refused = StoreChildOrder(catalogue, parent, children);
    } else {
        refused = StoreChildDepth(catalogue, parent, Slot(*fields, 1).GetInt(), Slot(*fields, 2).GetInt());
    }
    // Both stores answer with a refusal text that is empty when the links were saved. The reply to
    // a success is the bare status without a task package.
    return refused.empty() ? Response(request, kDone) : Failure(request, kDiagExecutionFailed, refused);
}

// The patron update service: action 0 recomputes the patron's blocks
// (patron_activity.h); the result says whether it was done.
TBERValue PatronUpdatePackage(TCatalogue& catalogue, const TServiceUser& user, const TBERValue& request)
{
    const TBERValue& parameters = Slot(request, 8);
    if (!parameters.IsPresent() || parameters.GetDirectReference() != kPatronUpdatePackageOid ||
        parameters.GetEncoding() != 0 || parameters.IsRawContent() || parameters.GetContent().GetChoice() != 1)
        return Failure(request, kDiagExecutionFailed, "the request part of the patron update is missing");
    const TBERValue& part = parameters.GetContent().GetAlternative();
    // Fields are found by their tag in the layout, not by position, so an optional field that was
    // left out does not shift the others.
    const std::string barcode = FieldOfTag(part, bt::T30, 1).IsPresent() ? FieldOfTag(part, bt::T30, 1).GetText() : "";
    // A missing action becomes -1 and is refused; a default of 0 would have recomputed the blocks
    // unasked.
    const int64_t action = FieldOfTag(part, bt::T30, 2).IsPresent() ? FieldOfTag(part, bt::T30, 2).GetInt() : -1;
    if (action != 0) return Failure(request, kDiagExecutionFailed, "patron update action " + std::to_string(action));
    bool done = false;
    std::string error;
    catalogue.WithDatabase([&](sqlite3* db) { done = RecomputePatronBlocks(db, barcode, error); });
    // A failed recomputation is told inside the package, as a false flag with its diagnostic,
    // while the operation is done and the task complete. Clients have to read the flag to know.
    TBERValue result = TBERValue::Sequence(bt::T31);
    result[0] = TBERValue::Boolean(done);
    if (!done) result[1] = TBERValue::SequenceOf({DiagRec(kDiagExecutionFailed, error)});
    TBERValue pdu = Response(request, kDone);
    pdu.GetAlternative()[3] =
        TaskPackage(request, kPatronUpdatePackageOid, user, kTaskComplete, TBERValue::Choice(2, std::move(result)));
    return pdu;
}

// The cancel's nine answers in the package's result (its tags 1 to 9).
TBERValue PurchaseOrderCancelResult(const TOrderLineCancel& cancel)
{
    const TExternalType* type = FindExternalType(kPurchaseOrderCancelOid);
    const TTagTable& choice = *type->Content.Table;
    const TTagEntry* result = nullptr;
    for (size_t i = 0; i < choice.Count; ++i)
        if (choice[i].TagNumber == 2) result = &choice[i];
    // DefaultValue gives a filled skeleton of the alternative, and inner points at the sequence
    // inside it that takes the answers. table has to describe inner when put runs, because its
    // indexes are used as inner's slots.
    TBERValue outer = DefaultValue(*result);
    const TTagTable* table = result->Table;
    TBERValue* inner = InnermostSequence(outer, table);
    // Each value in its slot's own kind.
    const auto put = [&](int tag, int64_t number, const std::string& text) {
        // Finds the slot by tag and lets the slot's kind choose between number and text, so the
        // argument not needed is a filler. For tag 2 with an integer slot the line number is used
        // and the empty text ignored. A tag that the table lacks sets nothing.
        for (size_t i = 0; i < table->Count; ++i) {
            const TTagEntry& entry = (*table)[i];
            if (entry.TagNumber != tag) continue;
            if (entry.Kind == TTagKind::TTbBool) (*inner)[i] = TBERValue::Boolean(number != 0);
            else if (entry.Kind == TTagKind::TTbInt) (*inner)[i] = TBERValue::Integer(number);
            else (*inner)[i] = TBERValue::Text(text, entry.Kind);
        }
    };
    put(1, 0, cancel.Number);
    put(2, cancel.Line, "");
    put(3, cancel.Quantity, "");
    put(4, cancel.Success ? 1 : 0, "");
    // Tags 5 to 8 get fixed values; nothing of the cancel's outcome goes into them.
    put(5, 0, "");
    put(6, -1, "");
    put(7, 0, "");
    put(8, -1, "");
    put(9, cancel.ErrorCode, "");
    // inner points into outer, so all the values must be in place before outer is moved.
    return TBERValue::Choice(2, std::move(outer));
}

TBERValue CannedPackage(const TCannedReplies* canned, const TServiceUser& user, const TBERValue& request,
                        const std::string& oid)
{
    // The last resort for packages that no service claims. Without a reply file or an entry for
    // the OID, the service counts as unsupported, and the OID is given as the reason.
    const TCannedReplies::TPackageReply* reply = canned ? canned->FindPackage(oid) : nullptr;
    if (!reply) return Failure(request, kDiagServiceUnsupported, oid);
    const TBERValue& parameters = Slot(request, 8);
    if (!parameters.IsPresent() || parameters.GetDirectReference() != oid || parameters.GetEncoding() != 0 ||
        parameters.IsRawContent() || parameters.GetContent().GetChoice() != 1)
        return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
    // The reply's own operation status is used, so a canned answer can also play a refusal; its
    // task is then marked as aborted.
    TBERValue pdu = Response(request, reply->OperationStatus);
    pdu.GetAlternative()[3] = TaskPackage(request, oid, user, reply->OperationStatus == kFailure ? kTaskAborted
                                                                                                  : kTaskComplete,
                                          reply->Result);
    return pdu;
}

}  // namespace

// Picks the service by package OID. Most branches follow one pattern: an empty optional means that
// the request part could not be read and becomes a Failure, and any other answer goes out as done,
// with a refusal shown by the task status or inside the result. A new service needs its branch
// above the final CannedPackage call.
TBERValue ExtendedServicesResponse(TCatalogue& catalogue, const TParameterTable* parameters,
                                   const TCannedReplies* canned, const TServiceUser& user, const TBERValue& request)
{
    const std::string oid = Slot(request, 2).GetText();
    const int64_t function = Slot(request, 1).GetInt();
    // In Z39.50 function 1 creates a package, 2 deletes one and 3 modifies one. Creation alone
    // leads to the services below.
    if (function != 1) {
        // Deleting a kept task package (a refused patron save) by its name.
        if (function == 2 && !DeleteKeptPackage(catalogue, Slot(request, 3).GetText()))
            DeleteRecordStatePackage(catalogue, Slot(request, 3).GetText());
        // A delete answers done whether or not a package of that name was found, and a modify
        // answers done without changing anything.
        if (function == 2 || function == 3) return Response(request, kDone);
        return Failure(request, kDiagServiceUnsupported, "function " + std::to_string(function));
    }
    // Both forms of the update OID are served, and the one that the client used is passed on, so
    // that its reply names the same package.
    if (oid == kUpdateOid || oid == kUpdateOidOld) return Update(catalogue, parameters, user, request, oid);
    if (oid == kPatronUpdatePackageOid) return PatronUpdatePackage(catalogue, user, request);
    if (oid == kChildOrderOid || oid == kChildDepthOid)
        return ChildLinksResponse(catalogue, parameters, user, request, oid);
    if (oid == kSendEmailPackageOid) {
        const TEmailOutcome outcome = SendEmail(catalogue, user.Name, request);
        // A refused e-mail carries both: the diagnostic of a Failure and, added below, an aborted
        // task package with the flag false. The services that return Failure directly send no
        // package.
        TBERValue pdu = outcome.Sent ? Response(request, kDone) : Failure(request, outcome.Condition, outcome.Reason);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, outcome.Sent ? kTaskComplete : kTaskAborted,
                                              SendEmailResult(outcome.Sent));
        return pdu;
    }
    if (oid == kDepositAccountPackageOid) {
        TDepositOutcome outcome = DepositAccountService(catalogue, user.Name, user.Location, request,
                                        catalogue.Circulation().Now());
        // A refused account operation still answers as done; the client learns of it from the
        // aborted task and from the result.
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, outcome.Aborted ? kTaskAborted : kTaskComplete,
                                              std::move(outcome.Result));
        return pdu;
    }
    if (oid == kLostDamagedPackageOid) {
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] =
            TaskPackage(request, oid, user, kTaskComplete, LostDamagedResult(catalogue, user.Name, request));
        return pdu;
    }
    if (oid == kOfflinePackageOid) {
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] =
            TaskPackage(request, oid, user, kTaskComplete, OfflineTransactionsResult(catalogue, parameters, user, request));
        return pdu;
    }
    // Three packages share this branch because their handlers return the same outcome type; the
    // OID alone picks the handler.
    if (oid == kStackServicesPackageOid || oid == kNewStackRequestPackageOid || oid == kStackSlipReprintPackageOid) {
        // Closed-stack requests (stack_requests.h).
        std::optional<TStackServiceOutcome> outcome =
            oid == kNewStackRequestPackageOid     ? NewStackRequest(catalogue, parameters, user, request)
            : oid == kStackSlipReprintPackageOid ? StackSlipReprint(catalogue, parameters, user, request)
                                                 : StackRequestService(catalogue, parameters, user, request);
        if (!outcome) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, outcome->Refused ? kTaskAborted : kTaskComplete,
                                              std::move(outcome->Result));
        return pdu;
    }
    if (oid == kAgencyPlacePackageOid || oid == kAgencyServicesPackageOid) {
        // Agency requests (agency_requests.h), placed for the session's location.
        std::optional<TAgencyOutcome> outcome =
            AgencyRequestService(catalogue, user, user.Location != 0 ? user.Location : 10000, request);
        if (!outcome) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, outcome->Refused ? kTaskAborted : kTaskComplete,
                                              std::move(outcome->Result));
        return pdu;
    }
    if (oid == kMergeOid) {
        // Headings the stand-in merges itself (heading_merge.h).
        const TBERValue& external = Slot(request, 8);
        const TBERValue* fields = external.IsPresent() && external.GetDirectReference() == oid &&
                                          !external.IsRawContent() && external.GetContent().GetChoice() == 1
                                      ? &Slot(Slot(external.GetContent().GetAlternative(), 0), 0)
                                      : nullptr;
        // A request without both numbers is left to the canned replies.
        if (fields && fields->IsPresent() && Slot(*fields, 2).IsPresent() && Slot(*fields, 3).IsPresent() &&
            Slot(*fields, 2).GetInt() > 0 && Slot(*fields, 3).GetInt() > 0 &&
            IsHeadingMerge(Slot(*fields, 0).GetText(), Slot(*fields, 1).GetInt())) {
            // An empty text means that the headings were merged. As with the child links, success
            // is a bare status without a package.
            const std::string refused = MergeHeadings(catalogue, Slot(*fields, 2).GetInt(), Slot(*fields, 3).GetInt());
            return refused.empty() ? Response(request, kDone) : Failure(request, kDiagExecutionFailed, refused);
        }
        // A merge that neither test claims leaves this block without an answer and runs on to
        // CannedPackage at the end.
        if (fields && fields->IsPresent() && IsBibMerge(Slot(*fields, 0).GetText(), Slot(*fields, 1).GetInt())) {
            const std::string refused = MergeBibRecords(catalogue, Slot(*fields, 2).GetInt(), Slot(*fields, 3).GetInt());
            return refused.empty() ? Response(request, kDone) : Failure(request, kDiagExecutionFailed, refused);
        }
    }
    if (oid == kPurchaseOrderCancelOid) {
        // One order line cancelled by the order desk (orders.h).
        const TBERValue& external = Slot(request, 8);
        if (!external.IsPresent() || external.GetDirectReference() != oid || external.IsRawContent() ||
            external.GetContent().GetChoice() != 1)
            return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        // The fields lie directly in the request alternative here, without the two wrapper
        // sequences that the e-mail and merge requests have around theirs.
        const TBERValue& fields = external.GetContent().GetAlternative();
        const std::string number = Slot(fields, 0).IsPresent() ? Slot(fields, 0).GetText() : "";
        // A missing number or line is passed on as an empty text or 0, and CancelOrderLine's
        // answer tells the client what became of it.
        const int64_t line = Slot(fields, 1).IsPresent() ? Slot(fields, 1).GetInt() : 0;
        const TOrderLineCancel cancel =
            CancelOrderLine(catalogue, {user.Session, user.Name, user.Profile, parameters}, number, line);
        // A cancel that fails is still done and complete for the protocol; success flag and error
        // code travel among the nine answers.
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, PurchaseOrderCancelResult(cancel));
        return pdu;
    }
    if (oid == kStackScanPackageOid) {
        // A scan moves the item's request along its route (stack_scans.h).
        std::optional<TStackServiceOutcome> outcome = StackScan(catalogue, parameters, user, request);
        if (!outcome) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, std::move(outcome->Result));
        return pdu;
    }
    if (oid == kQelAssignAccountPackageOid) {
        // The participant's account for a title (qel_account_assignments.h).
        std::optional<TBERValue> result = QelAssignAccountResult(catalogue, request);
        if (!result) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, std::move(*result));
        return pdu;
    }
    if (oid == kQelDistributePackageOid) {
        // A title's participants with their copies (qel_distributions.h).
        std::optional<TBERValue> result = QelDistributeResult(catalogue, request);
        if (!result) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, std::move(*result));
        return pdu;
    }
    if (oid == kQelBoundVolumePackageOid) {
        // The issues a bound copy's ids form (qel_bound_volumes.h).
        std::optional<TQelBoundVolumeAnswer> answer = QelBoundVolumeAnswer(catalogue, user, request);
        if (!answer) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        // Without this service's part the package carries another one's.
        pdu.GetAlternative()[3] =
            TaskPackage(request, oid, user, answer->Aborted ? kTaskAborted : kTaskComplete, std::move(answer->Result),
                        answer->WithoutPart ? kQelAssignAccountPackageOid : std::string());
        return pdu;
    }
    if (oid == kQelReceiptDistributionPackageOid) {
        // A received quantity spread over the order line's locations (qel_receipt_distribution.h).
        std::optional<TQelReceiptDistributionAnswer> answer = QelReceiptDistribution(catalogue, user, request);
        if (!answer) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] =
            TaskPackage(request, oid, user, answer->Aborted ? kTaskAborted : kTaskComplete, std::move(answer->Result),
                        answer->WithoutPart ? kQelAssignAccountPackageOid : std::string());
        return pdu;
    }
    if (oid == kParticipantBlockPackageOid) {
        // A participant block deleted by its id (participant_blocks.h).
        std::optional<TParticipantBlockAnswer> answer = ParticipantBlockDeletion(catalogue, user, request);
        if (!answer) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] =
            TaskPackage(request, oid, user, answer->Aborted ? kTaskAborted : kTaskComplete, std::move(answer->Result),
                        answer->WithoutPart ? kQelAssignAccountPackageOid : std::string());
        return pdu;
    }
    if (oid == kBulkSerialsDistributePackageOid) {
        // Expected copies of bulk serial issues for a quantity (bulk_serials.h).
        std::optional<TBERValue> answer = BulkSerialsDistribution(catalogue, request);
        if (!answer) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        // The answer does not say whether the distribution was aborted, so this is asked of the
        // catalogue, and it has to be after the distribution has run.
        const bool aborted = TakeBulkDistributionAborted(catalogue);
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] =
            TaskPackage(request, oid, user, aborted ? kTaskAborted : kTaskComplete, std::move(*answer));
        return pdu;
    }
    if (oid == kNextBindingIdPackageOid) {
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, NextBindingIdResult(catalogue, user));
        return pdu;
    }
    if (oid == kNextBoxIdPackageOid) {
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] =
            TaskPackage(request, oid, user, kTaskComplete, NextBoxIdResult(catalogue, parameters, user, request));
        return pdu;
    }
    if (oid == kNextShipmentIdPackageOid) {
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, NextShipmentIdResult(catalogue));
        return pdu;
    }
    if (oid == kISBNPublisherPrefixPackageOid) {
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete,
                                              ISBNPublisherPrefixResult(catalogue, parameters, user, request));
        return pdu;
    }
    // Tested by a function rather than one constant, so the OID is passed on for the handler to
    // know which delete was asked for.
    if (IsEdifactTrackerDeleteOid(oid)) {
        // A tracker entry deleted with what stands behind it (edifact_tracker.h).
        std::optional<TBERValue> result =
            EdifactTrackerDelete(catalogue, oid, request, {user.Session, user.Name, user.Profile, parameters});
        if (!result) return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
        TBERValue pdu = Response(request, kDone);
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, std::move(*result));
        return pdu;
    }
    // Everything not claimed above ends here, including merges left over from their branch; an
    // unknown OID gets the unsupported diagnostic.
    return CannedPackage(canned, user, request, oid);
}

// Checks the location asked for against the general parameters and then writes it to the caller's
// variable. Every refusal returns before that assignment, so the session keeps its old location
// when the change fails.
TBERValue ChangeLocationResponse(const TParameterTable* parameters, const TCannedReplies* canned,
                                 const TServiceUser& user, const TBERValue& request, int& location)
{
    const std::string oid = Slot(request, 2).GetText();
    const TBERValue& external = Slot(request, 8);
    if (!external.IsPresent() || external.GetDirectReference() != oid || external.GetEncoding() != 0 ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1 ||
        !external.GetContent().GetAlternative().IsPresent())
        return Failure(request, kDiagExecutionFailed, "the request part of " + oid + " is missing");
    const int64_t wanted = external.GetContent().GetAlternative().GetInt();
    // Rows of general parameter 2: [id name code accessible pickup institution ...].
    bool known = false;
    // Without a parameter table, or without rows for this profile, known stays false and every
    // location is refused.
    if (const TBERValue* rows = parameters ? parameters->Find(0, 2, user.Profile) : nullptr;
        rows && rows->GetChoice() == 7) {
        for (const TBERValue& row : rows->GetAlternative().Items()) {
            // Rows of another form, or without columns, are passed over, which also keeps the
            // access to column 0 in range.
            if (row.GetChoice() != 3 || row.GetAlternative().GetCount() == 0) continue;
            const TBERValue& id = row.GetAlternative()[0];
            if (id.GetChoice() == 1 && id.GetAlternative().GetInt() == wanted) known = true;
        }
    }
    // The upper bound matters because the value is narrowed to int below: 3000000000 would not fit
    // and is refused even if a row lists it.
    if (!known || wanted <= 0 || wanted > INT32_MAX)
        return Failure(request, kDiagExecutionFailed, "location " + std::to_string(wanted) + " is not known");
    location = static_cast<int>(wanted);
    TBERValue pdu = Response(request, kDone);
    // The change has already been made, so a missing canned reply costs only the package, not the
    // success.
    if (const TCannedReplies::TPackageReply* reply = canned ? canned->FindPackage(oid) : nullptr)
        pdu.GetAlternative()[3] = TaskPackage(request, oid, user, kTaskComplete, reply->Result);
    return pdu;
}

// Builds the answer to a private operation from the canned replies, found by subsystem and
// operation. An empty value means that there is no answer to give, so the caller has to test for
// it before sending.
TBERValue PrivateReply(const TCannedReplies* canned, const TBERValue& request)
{
    const TBERValue& choice = Slot(request, 1);
    if (!canned || !choice.IsPresent() || !choice.GetAlternative().IsPresent()) return TBERValue();
    const int subsystem = choice.GetChoice();
    const int operation = choice.GetAlternative().GetChoice();
    bool fallback = false;
    const TCannedReplies::TPduReply* reply = canned->FindPdu(subsystem, operation, fallback);
    if (!reply) return TBERValue();
    // The canned reply is shared and constant, so the record is copied before a diagnostic is put
    // into it.
    TBERValue record = reply->Record;
    // fallback is set by FindPdu when the reply found is not the operation's own. The client then
    // gets a well-formed record with a diagnostic in the slot that the reply names, as a list or a
    // single value as that slot needs.
    if (fallback) {
        TBERValue diag = DiagRec(kDiagSystemError, "operation " + std::to_string(operation) + " of subsystem " +
                                                       std::to_string(subsystem) + " is not supported");
        record[reply->DiagnosticSlot] = reply->DiagnosticList ? TBERValue::SequenceOf({std::move(diag)}) : std::move(diag);
    }
    TBERValue body = TBERValue::Sequence(bt::PrivatePDU);
    if (Slot(request, 0).IsPresent()) body[0] = request[0];
    // The reply's operation number comes from the canned entry, since it may differ from the
    // request's.
    body[1] = TBERValue::Choice(subsystem, TBERValue::Choice(reply->ReplyOperation, std::move(record)));
    return TBERValue::Choice(200, std::move(body));
}

// Gathers all digits of the text wherever they stand: "ab12-3" gives 123. No digits, a value of 0
// or more than 18 digits give -1; the limit keeps stoll within 64 bits. Callers treat a negative
// number as "no such record".
int64_t NumberOf(const std::string& text)
{
    std::string digits;
    // The cast is needed because isdigit is undefined for negative values, which a plain char
    // holds for octets above 127.
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.empty() || digits.size() > 18) return -1;
    const int64_t value = std::stoll(digits);
    return value > 0 ? value : -1;
}

// UTC, unlike the local time that WithChangeTime writes into 005, so the two must not be compared
// as they are. Fourteen digits and a NUL fit the 16 bytes.
std::string UtcTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
    return text;
}

// Rebuilds, from the stored fields, the task package that Update would have sent for a refused but
// kept record, and returns it as a record for a search result. The nesting is the same as in
// Update: structure, target, target part, result, package. Alternative 1 carries the record and
// alternative 2 a diagnostic.
TBERValue KeptUpdateRecord(const TKeptUpdate* kept, int64_t id)
{
    // A null pointer stands for a package that is gone; it yields a diagnostic naming the number,
    // so a result list can still show an entry for it.
    if (!kept) return TBERValue::Choice(2, DiagRec(14, "state record " + std::to_string(id) + " was deleted"));
    TBERValue toKeep = TBERValue::Sequence(bt::T16);
    toKeep[0] = TBERValue::Integer(kept->Action);
    toKeep[1] = TBERValue::Text("Default", TTagKind::TTbPChar);
    TBERValue origin = TBERValue::Sequence(bt::T17);
    origin[0] = std::move(toKeep);

    TBERValue structure = TBERValue::Sequence(bt::T9);
    // A kept update without a record (its record lost) carries none.
    if (!kept->Record.empty())
        structure[0] = TBERValue::Choice(1, TBERValue::ExternalOctets(kMarc21Oid, kept->Record));
    TBERValue correlation = TBERValue::Sequence(bt::T8);
    correlation[0] = TBERValue::Text(kept->Note, TTagKind::TTbPChar);
    structure[1] = std::move(correlation);
    // Status, diagnostic and note are the ones of the refusal at the time of the save, so opening
    // the package shows the reason again.
    structure[2] = TBERValue::Integer(kRecordFailure);
    structure[3] = TBERValue::SequenceOf({DiagRec(kept->Condition, kept->AddInfo)});
    if (!kept->Xml.empty()) structure[4] = TBERValue::Text(kept->Xml, TTagKind::TTbPChar);
    TBERValue target = TBERValue::Sequence(bt::T14);
    // Partial here and aborted in the package below are the pair that Update gives a single record
    // which was refused but kept.
    target[0] = TBERValue::Integer(kUpdatePartial);
    target[2] = TBERValue::SequenceOf({std::move(structure)});
    TBERValue targetPart = TBERValue::Sequence(bt::T15);
    targetPart[0] = std::move(target);
    TBERValue result = TBERValue::Sequence(bt::T19);
    result[0] = std::move(origin);
    result[1] = std::move(targetPart);

    TBERValue package = TBERValue::Sequence(bt::T128);
    package[0] = TBERValue::Text(kUpdateOid, TTagKind::TTbOID);
    package[1] = TBERValue::Text(KeptPackageName(id));
    // Left out when the update was kept without a user, as TaskPackage does for a session without
    // a name.
    if (!kept->User.empty()) package[2] = TBERValue::Text(kept->User);
    package[5] = TBERValue::Text(kept->Description);
    package[7] = TBERValue::Text(kept->CreatedAt);
    package[8] = TBERValue::Integer(kTaskAborted);
    package[10] = TBERValue::ExternalValue(kUpdateOid, TBERValue::Choice(2, std::move(result)));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kTaskPackageOid, std::move(package));
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace halvex::server
