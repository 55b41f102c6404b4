/*
 * Sends catalogue records to their server as update requests and shows the user what came of it. A
 * save checks the record, brings it into its final form, dumps a copy to disk and then calls
 * UpdateRecordOnServer; a delete asks its questions first and ends in the same call, while XML
 * records have shorter paths of their own. The reply reaches the caller's handler while the send
 * is still running, so flags that the handler reads are set before sending and results are read
 * after it. A little state kept between calls holds the deletion reason, the last delete's success
 * and the last copied record.
 */
#include "client/cat/record_updates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "client/cat/catalogue_services.h"
#include "client/cat/editor_list.h"
#include "client/shell/deletion_reasons.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/holdings_marc_adapter.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/protocol/records/catalogue/export_copies.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/xar_message.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex {

namespace {

constexpr const char* kBibOperation = "Cataloging system bib operation";
constexpr const char* kXMLOperation = "Cataloging system XML operation";
// The byte that ISO 2709 uses before a subfield code; here it separates the parts of the load
// options sent with an XML record.
constexpr char kLoadOptionsDelimiter = '\x1f';

// What has to outlive a single call. The reason is set before a delete and cleared once that
// delete was tried; the copy's connection and key wait for the reply to its save.
struct TUnitState {
    std::string DeletionReason;
    bool LastDeleteSucceeded = false;
    // Not owned. It is used only after it proves equal to the connection of the reply at hand, so
    // an old pointer is compared but not followed.
    TConnection* LastCopyConnection = nullptr;
    std::string LastCopyKey;
};
TUnitState& State() {
    static TUnitState state;
    return state;
}

void ShowException(const std::exception& e) { ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK); }

// A record without a control number goes out under the placeholder for new records, so a request
// has an identifier in either case.
std::string ControlNumberOrNew(const TMARCRec& record) {
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    return number.empty() ? kNewRecordId : number;
}

// The key the record is stored under on the server.
std::string StoredKey(const TMARCRec& record) {
    // The record identifier wins over the control number. Unlike ControlNumberOrNew this has no
    // placeholder, so the key is empty when the record has neither.
    return record.GetRecordId().empty() ? TMARCGeneralAdapter::GetControlNumber(&record) : record.GetRecordId();
}

// Fills in what the bib and XML requests have in common. The holder owns the request, and the
// returned pointer is good only as long as the holder keeps it. The connection must not be null,
// since its default database is read at once; the callers check that first.
TXarESUpdateRequest* NewRequest(std::unique_ptr<TXarESUpdateRequest>& holder, TConnection* connection,
                                const char* description, int action) {
    holder = std::make_unique<TXarESUpdateRequest>(connection, connection->GetDefaultDatabase());
    holder->SetString(2, "");
    holder->SetString(3, description);
    holder->SetInteger(2, 1);
    holder->SetAction(action);
    return holder.get();
}

// False when the exchange failed on the way (the handler still hears of it).
bool Send(TConnection* connection, TXarESUpdateRequest& request, const TUpdateReplyHandler& handler) {
    bool delivered = true;
    // The callback uses local variables by reference and the result is returned right after this
    // call, so Send relies on the reply having been handled by the time SendAsync returns.
    connection->SendAsync(request, [&](TObject* from, std::unique_ptr<TXarMessage> response) {
        // An error reply makes the result false, yet it is still passed on below. A refusal by the
        // server is an ordinary response, so it leaves the result true and is for the handler to
        // judge.
        if (dynamic_cast<TXarError*>(response.get())) delivered = false;
        if (handler && response) handler(from, *response);
    });
    return delivered;
}

// Cuts at the first blank: "123 101" gives "123" and "101". A key without a blank goes whole into
// first and leaves rest empty; a key that starts with a blank gives an empty first.
void SplitKey(const std::string& key, std::string& first, std::string& rest) {
    const std::size_t blank = key.find(' ');
    first = key.substr(0, blank);
    rest = blank == std::string::npos ? "" : key.substr(blank + 1);
}

std::string FirstWord(const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    // For "  ab cd" the word starts at 2 and the next blank is at 4, so two characters are taken.
    // When no blank follows, the count becomes larger than what is left and substr stops at the
    // end of the text.
    return text.substr(start, text.find(' ', start) - start);
}

// Counts a code point of U+0080..U+00BF (C2 xx) in UTF-8 text; a byte of the
// same value inside another character's sequence is no marker.
int CountCodePoint(const std::string& text, unsigned char second) {
    int count = 0;
    // Written as i + 1 < size because size - 1 would wrap to a huge number for an empty text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xC2 && static_cast<unsigned char>(text[i + 1]) == second) {
            ++count;
            // Steps over the second byte of the pair just counted, so the search goes on with the
            // next character.
            ++i;
        }
    return count;
}

// Recognises the 999 field that carries load options by its first subfield a. Other 999 fields are
// left alone, which matters because callers replace or change the fields found here.
bool IsLoadOptionsField(const TMARCTag& tag) {
    if (tag.GetTagNumber() != 999 || tag.GetSubfieldCount() == 0) return false;
    const std::string a = tag.GetSubfield('a', 0);
    const std::size_t start = a.find_first_not_of(' ');
    // Compares the text without its outer blanks: in " LOADOPT " the first other character is at 1
    // and the last at 7, so 7 characters are compared. A longer word such as "LOADOPTS" does not
    // match.
    return start != std::string::npos && a.compare(start, a.find_last_not_of(' ') + 1 - start, "LOADOPT") == 0;
}

// Counts characters, not bytes, by leaving out the continuation bytes (binary 10xxxxxx). The two
// bytes C3 A9 count as one.
std::size_t Utf8Length(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

// Looks up the text in the message table and falls back to the English one. A result equal to the
// message's own key counts as not found, so the user does not get to see a bare key.
std::string CatSysMessage(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage("CatSys", key);
    return text.empty() || text == GetUnitMessageKey("CatSys", key) ? english : text;
}

const std::string& GetDeletionReason() { return State().DeletionReason; }
// The reason stays until UpdateRecordOnServer has tried a delete, so it must be set just before
// the delete it belongs to.
void SetDeletionReason(const std::string& reason) { State().DeletionReason = reason; }
bool GetLastDeleteSucceeded() { return State().LastDeleteSucceeded; }
// DeleteRecordFromDatabase sets this to false before it sends and reads it afterwards; whoever
// handles the reply has to set it to true in between.
void SetLastDeleteSucceeded(bool value) { State().LastDeleteSucceeded = value; }

// Remembers a copy until ShowUpdateResult handles the next reply that holds a result. With an
// empty key the default symbol goes to the record named in that reply.
void SetLastCopiedRecord(TConnection* connection, const std::string& key) {
    State().LastCopyConnection = connection;
    State().LastCopyKey = key;
}

bool IsValidateOnlyUpdate() {
    const TLoadOptionsRegistryInterface settings;
    // Both settings are needed: the value 1 has no effect unless the override is on as well.
    return settings.GetBibValidateOnlyOverride() && settings.GetBibValidateOnly() == 1;
}

namespace {
// Returns the pointer by reference so that TSendingRecord can change it. It is null while nothing
// is being sent.
TMARCRec*& RecordBeingSent() {
    static TMARCRec* record = nullptr;
    return record;
}
// Names the record for the reply handlers while its request is out; a
// nested send (a resend from a handler) names its own and gives it back.
class TSendingRecord {
public:
    // The old pointer is saved in the initialiser, before the body overwrites it. The destructor
    // puts it back even when the send throws.
    explicit TSendingRecord(TMARCRec& record) : previous_(RecordBeingSent()) { RecordBeingSent() = &record; }
    ~TSendingRecord() { RecordBeingSent() = previous_; }
    // No copies: the destructor of a copy would put the old pointer back while the original still
    // stands for a running send.
    TSendingRecord(const TSendingRecord&) = delete;
    TSendingRecord& operator=(const TSendingRecord&) = delete;

private:
    TMARCRec* previous_;
};
}  // namespace

TMARCRec* GetRecordBeingSent() { return RecordBeingSent(); }

// Returns true when the exchange went through, not when the server accepted the record; that is
// for the handler to find out. Without a connection it returns false and shows nothing, so callers
// that want a message check the connection first. Failures further on reset the record's update
// action to 0, and those that come as exceptions are shown here.
bool UpdateRecordOnServer(int action, TMARCRec& record, bool masked, bool markFRBR,
                          const TUpdateReplyHandler& handler) {
    TConnection* connection = GetObjectConnection(&record);
    if (!connection) return false;
    ui::TBusyCursor busy;
    // Marked on the record before the send, so that the handler already finds the action there
    // when the reply comes in.
    record.SetUpdateAction(action);
    const bool deleting = action == 3 || action == 14;
    bool sent = false;
    try {
        std::unique_ptr<TXarESUpdateRequest> holder;
        TXarESUpdateRequest& request = *NewRequest(holder, connection, kBibOperation, action);
        // Action 5 names the record by the key it is stored under; the others use the control
        // number or the placeholder for new records. The choice follows the action the caller
        // asked for, even if the request's action is changed to 5 further down.
        request.AddSuppliedRecord(action == 5 ? StoredKey(record) : ControlNumberOrNew(record), &record);
        request.SetMasking(masked, record.GetRecordKind(),
                           [connection](const std::string& key) { return connection->PermissionDenied(key); });
        // The reason belongs to the delete it was asked for.
        if (deleting && !State().DeletionReason.empty()) request.SetCatalogingText(State().DeletionReason);
        if (markFRBR)
            request.SetFRBRQualifier(&record, [](const TXarRecord& r) {
                return TFRBRMARCAdapter::IsManifestation(dynamic_cast<const TMARCRec*>(&r));
            });
        ICatEditor* editor = GetActiveEditor();
        // Several ISSN records can be made from one only when the record has the ISSN format and
        // the active editor has the option ticked.
        if (record.GetRecordFormat() == kFormatMARC21ISSN && editor && editor->IsCreateMultipleChecked()) {
            int count = 0;
            try {
                count = std::stoi(editor->GetNumberToCreate());
            } catch (const std::exception&) {
                // std::stoi throws for text that is no number and for one that is too large. Both
                // become one message that quotes what the user typed, shown by the handler at the
                // end, and nothing is sent.
                throw EConvertError("'" + editor->GetNumberToCreate() + "' is not a valid integer value");
            }
            request.SetTextNumberQualifier(editor->GetStartISSN(), count, &record);
        }
        // With validate-only switched on, creating or updating a bib record becomes a check on the
        // server. Only the request changes to action 5; the record keeps the action it was given.
        if ((action == 1 || action == 2) && record.GetRecordKind() == kRecordKindBib && IsValidateOnlyUpdate()) {
            request.SetAction(5);
            request.SetSpecialUpdateQualifier(&record);
            // SaveRecordToDatabase has already marked the editor as having sent a save. The mark
            // is exchanged here, before the send, so that the reply is taken as the answer to a
            // check.
            if (editor && editor->GetSentToDatabase()) {
                editor->SetSentToDatabase(false);
                editor->SetValidateOnlySent(true);
            }
        }
        {
            // Lives in a block of its own, so the record stops being the one in flight as soon as
            // the send returns.
            TSendingRecord sending(record);
            sent = Send(connection, request, handler);
        }
        if (!sent) record.SetUpdateAction(0);
    } catch (const EAssertionFailed&) {
        // Assertion failures go on to the caller and do not end as a message box here.
        throw;
    } catch (const std::exception& e) {
        record.SetUpdateAction(0);
        ShowException(e);
    }
    // Cleared after a failed delete too, so that a later delete cannot go out with an old reason.
    if (deleting) State().DeletionReason.clear();
    return sent;
}

// Gives the search term and use attribute that find the record to lock. Most kinds are found by
// their bare identifier; a patron with the identifier 77 is looked up as "105:77" under attribute
// 12. Community and note records share the attribute of bib records, and a kind not listed throws,
// items included.
void GetModLockTarget(int recordKind, const std::string& recordId, std::string& term, int& useAttribute) {
    term = recordId;
    switch (recordKind) {
        case kRecordKindBib:
            useAttribute = 12101;
            return;
        case kRecordKindAuthority:
            useAttribute = 12102;
            return;
        case kRecordKindHoldings:
            useAttribute = 12104;
            return;
        case kRecordKindPatron:
            term = "105:" + recordId;
            useAttribute = 12;
            return;
        case kRecordKindCommunity:
        case kRecordKindNote:
            useAttribute = 12101;
            return;
        default:
            throw Exception("Cannot modlock record of unsupported type.");
    }
}

// Turns the type part of a record key into the attribute to search by, for example "101" into
// 12101. An unknown or empty type gives 0, which OpenRecordByKey takes as nothing to open.
int UseAttributeOfType(const std::string& typeCode) {
    static const std::pair<const char*, int> table[] = {{"101", 12101}, {"102", 12102}, {"104", 12104},
                                                        {"105", 12105}, {"106", 12106}, {"128", 12128}};
    for (const auto& [code, attribute] : table)
        if (typeCode == code) return attribute;
    return 0;
}

// Gives the type code for a record kind, or an empty text for a kind without one, so callers have
// to expect an empty result.
std::string RecordTypeCode(int recordKind) {
    switch (recordKind) {
        case kRecordKindBib: return "101";
        case kRecordKindAuthority: return "102";
        case kRecordKindHoldings: return "104";
        case kRecordKindItem: return "128";
        case kRecordKindPatron: return "105";
        case kRecordKindCommunity: return "137";
        default: return "";
    }
}

// Returns 0 for success, 1 for an update the server refused and 2 when the reply holds no update
// result. The key is filled in all three cases.
int GetUpdateResultKey(const TExtendedServicesValidator& validator, std::string& key) {
    // Identifier and type with one blank between them: "123" and a note that starts with "101"
    // give "123 101". With no identifier the key starts with the blank, and SplitKey then returns
    // an empty one.
    key = validator.GetRecordId() + " " + FirstWord(validator.GetRecordNote());
    const TXarExtendedServicesResponse* response = validator.GetResponse();
    bool hasResult = false;
    try {
        hasResult = response && response->GetTaskPackage() && response->GetTaskPackage()->GetResult() &&
                    response->GetTaskPackage()->AsUpdate().GetRecordCount() > 0;
    } catch (const std::exception&) {
        // A task package that cannot be read as an update counts as having no result and is not
        // reported as an error.
        hasResult = false;
    }
    if (!hasResult) return 2;
    return validator.GetSuccess() ? 0 : 1;
}

// Takes the reply to a save, adds the default library symbol to a fresh copy where wanted, shows
// the saved record and then the server's messages. The symbol comes before the record is shown, so
// the record is fetched after the change was asked for.
void ShowUpdateResult(TXarPDU& response, bool purchaseOrder, const std::string& sentAs) {
    // Done before the reply is examined, so it also happens when the reply turns out to be
    // unreadable.
    CatalogueServices().SetCatalogingRequestConnection(nullptr);
    try {
        TExtendedServicesValidator validator(&response);
        std::string key;
        const int result = GetUpdateResultKey(validator, key);
        TConnection* connection = GetObjectConnection(&response);
        if (result != 2) {
            std::string id, type;
            SplitKey(key, id, type);
            TUnitState& state = State();
            if (id.empty()) {
                // A refused update names no record: the server's own messages
                // below say why, and nothing was to be shown.
                if (result == 0)
                    ui::MessageDlg("The server did not provide a record ID.  Cannot show the record.",
                                   ui::TMsgDlgType::mtError, ui::mbOK);
            } else {
                // The default symbol goes to the copy only when its own save succeeded.
                if (type == "101" && result == 0 && state.LastCopyConnection &&
                    state.LastCopyConnection == connection && IsAddSymbolOn(state.LastCopyConnection))
                    AddDefaultLibrarySymbol(state.LastCopyConnection,
                                            state.LastCopyKey.empty() ? id + " 101" : state.LastCopyKey);
                // A view that shows the saved record keeps its place in its
                // set; otherwise the record opens by its key.
                if (purchaseOrder || result != 0 || !CatalogueServices().RefreshShownRecord(connection, id, type, sentAs))
                    OpenRecordByKey(connection, id + " " + type, true, purchaseOrder);
            }
            // Any reply with a result uses up the remembered copy, even a refusal or one from
            // another connection; otherwise a later, unrelated save could be given the symbol.
            state.LastCopyConnection = nullptr;
            state.LastCopyKey.clear();
        }
        // Comes last and also runs when there was no result, since the messages may then be all
        // the user gets to see.
        CatalogueServices().ShowMessages(validator.GetMessages());
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

// Opens a record by searching for its identifier: "123 101" searches for 123 under attribute
// 12101. An unknown type or a missing connection ends the call without a message.
void OpenRecordByKey(TConnection* connection, const std::string& key, bool showFlag, bool purchaseOrder) {
    std::string term, type;
    SplitKey(key, term, type);
    const int attribute = UseAttributeOfType(type);
    if (!attribute || !connection) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                        connection->GetDefaultDatabase(), 1, attribute, term);
    // Holdings have a search window of their own, and the other kinds handled here share the
    // titles window. The search is moved into the service, so it must not be used after the call.
    switch (attribute) {
        case 12101:
        case 12102:
        case 12105:
        case 12106:
            CatalogueServices().ShowTitlesSearch(std::move(search), showFlag, purchaseOrder);
            break;
        case 12104:
            CatalogueServices().ShowHoldingsSearch(std::move(search));
            break;
        default:
            break;  // freed
    }
}

// True only when the option is on, a symbol is set and the server lets symbols be edited. The
// connection is tested before the service is asked, so null simply gives false.
bool IsAddSymbolOn(TConnection* connection) {
    const TCatalogingRegistryInterface settings;
    return settings.GetAddSymbol() && !settings.GetDefaultLibrarySymbol().empty() && connection &&
           CatalogueServices().IsSymbolEditingEnabled(connection);
}

// Adds the symbol without asking whether that is wanted; ShowUpdateResult calls IsAddSymbolOn
// first.
void AddDefaultLibrarySymbol(TConnection* connection, const std::string& key) {
    CatalogueServices().AddLibrarySymbol(connection, key, TCatalogingRegistryInterface().GetDefaultLibrarySymbol());
}

// Brings the displayed record into the form that is sent. Returns false when there is no record or
// when it cannot be written as ISO 2709, and the caller must then not send it. The record has been
// changed by that time, as the clean-up comes before the test.
bool PrepareDisplayRecord(TMARCDisplay* display, bool option, int number, bool refresh) {
    TMARCRec* record = display ? display->GetRecord() : nullptr;
    if (!record) return false;
    // The editor keeps the record in step with its rows: nothing to write back.
    // Empty fields go as they do before a save to a file, so the server stores
    // what validation checked (it checks a copy without them).
    if (!record->GetIsWorkform()) display->RemoveEmptyFields();
    RemoveStrayDigitalContentFields(*record);
    if (record->GetRecordKind() == kRecordKindHoldings) THoldingsMARCAdapter::SortEnumerationFields(record);
    try {
        // Called only for the exception it throws when the record does not fit the format; the
        // text itself is dropped.
        BuildRecordText(*record, false);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        // A record that cannot be written (a field or the whole too long)
        // is not sent: say why, or the save would do nothing without a word.
        ShowException(e);
        return false;
    }
    // SetLoadOptions replaces every LOADOPT field: none may keep rows.
    for (int i = 0; i < record->GetTagCount(); ++i) {
        TMARCTag* tag = record->GetTag(i);
        if (IsLoadOptionsField(*tag))
            display->RemoveRowsOfField(tag);
    }
    SetLoadOptions(*record, option, number);
    record->SetCharacterCoding("UTF-8");
    // Follows the last change to the fields made here, so the saved order includes the new load
    // options.
    display->SaveTagOrder();
    // SaveRecordToDatabase passes false for patron records, which go through more steps after
    // this, and refreshes the display itself if one of them stops the save.
    if (refresh) display->Refresh();
    return true;
}

// Sets subfield f of the load options to 1. If there are several such fields the last one is
// changed, and if there is none a new 999 is added.
void MarkLoadOptions(TMARCRec& record) {
    TMARCTag* last = nullptr;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        TMARCTag* tag = record.GetTag(i);
        if (IsLoadOptionsField(*tag))
            last = tag;
    }
    if (last) {
        if (last->CountSubfields('f') > 0)
            last->SetSubfield('f', 0, "1");
        else
            last->InsertSubfieldAt(last->GetSubfieldCount(), "f", "1");
        return;
    }
    // The field text has to use the record's own delimiter to be split into subfields. With a
    // backslash it reads "\a LOADOPT \f 1".
    const std::string d(1, record.GetSubfieldDelimiter());
    record.AppendTag("999", "  ", d + "a LOADOPT " + d + "f 1");
}

// Accepts a subfield with no marks, with a single closing mark, or with one opening mark before
// one closing mark. U+0088 opens the area and U+0089 closes it.
bool IsProperNonSortingText(const std::string& text) {
    const int starts = CountCodePoint(text, 0x88);
    const int ends = CountCodePoint(text, 0x89);
    if (starts == 0 && ends == 0) return true;
    if (starts == 0 && ends == 1) return true;
    if (starts == 1 && ends == 1) {
        const std::size_t start = text.find("\xC2\x88");
        const std::size_t end = text.find("\xC2\x89");
        // With the opening mark, "The ", the closing mark and then "Cat", the marks are found at
        // bytes 0 and 6, so the text passes; the other way round it fails.
        return start < end;
    }
    // What is left is an opening mark without a closing one, or more than one of either.
    return false;
}

// Checks the subfields one by one and stops at the first bad one, naming its tag and code to the
// user. True means that the message has been shown and the save has to stop.
bool HasImproperNonSortingArea(const TMARCRec& record) {
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        const int number = tag->GetTagNumber();
        // Leaves out the control fields below 10 and the 999 fields, which hold load options.
        if (number < 10 || number > 998) continue;
        for (int s = 0; s < tag->GetSubfieldCount(); ++s) {
            if (IsProperNonSortingText(tag->GetRawSubfieldAt(s))) continue;
            const std::string markers = TCatalogingRegistryInterface().GetNonSortingMarkers();
            ui::MessageDlg(
                CatSysMessage("ImproperNonSortingArea",
                              "A non-sorting/filing area is improperly specified.\r\n"
                              "Mark it with the characters chosen in Cataloging Options: either an\r\n"
                              "opening and a closing brace around the non-sorting text, or a single\r\n"
                              "bar after it. Only one area is allowed in a subfield, and the opening\r\n"
                              "mark must come before the closing one.\r\n"
                              " See ") +
                    tag->GetTagCode() + " " + std::string(1, tag->GetSubfieldCodeAt(s)),
                ui::TMsgDlgType::mtError, ui::mbOK);
            (void)markers;
            return true;
        }
    }
    return false;
}

void SaveTextToFile(const std::string& path, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A path without a folder part is written to the current directory, so there is nothing to
    // make.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) throw Exception("Cannot create " + path);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test, because buffered text may only fail to reach the disk at this point,
    // for instance when it is full.
    out.close();
    if (!out) throw EFileError("Cannot write " + path);
}

namespace {
// Writes text as path's whole content: a private temporary file beside it,
// synced and renamed over it.
void WritePrivateFile(const std::string& path, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder);
    // In the same folder as the target, since a rename can replace a file in one step only within
    // one file system. The call to mkstemp writes the real name into this string.
    std::string temp = (folder / ".MARCDump.XXXXXX").string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw EFileError("Cannot create " + temp);
    // Only the user may read or write the file, and this is set before any content goes in.
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // write may take only part of the text, so the loop goes on from what is done. A signal before
    // any byte was written means trying again; a result of 0 counts as failure, or the loop might
    // not end.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that after a crash the file's name does not lead to content
    // that never reached the disk.
    ok = ok && fsync(fd) == 0;
    // The close stands first in the expression so that it runs even after an earlier failure and
    // the descriptor is not lost.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // The rename did not take place, so the old file is still whole and only the temporary one
        // has to go.
        std::remove(temp.c_str());
        throw EFileError("Cannot write " + path);
    }
}
}  // namespace

// Keeps a copy of the record below the user's data folder. A failure ends in a warning and is not
// passed on, so the save that follows is still sent.
void WriteMARCDump(const TMARCRec& record, const std::string& relativePath) {
    try {
        std::string relative = relativePath;
        while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\')) relative.erase(0, 1);
        // Tested after the leading slashes are gone, as those would make the path an absolute one.
        // A refused path ends in the same warning as a failed write.
        if (!IsSafeRelativePath(relative)) throw EFileError("unsafe dump path " + relativePath);
        for (char& c : relative)
            if (c == '\\') c = '/';
        // A patron record's passwords and PIN never go into a file.
        if (TPatronSecrets::IsPatronRecord(record)) {
            // The secrets are taken out of a copy, because the record itself is sent to the server
            // right after this and still needs them.
            TPartialPtr<TMARCRec> copy = record.Clone();
            TPatronSecrets::Strip(*copy);
            WritePrivateFile(GetUserDataFolder() + "/" + relative, BuildRecordText(*copy, false));
        } else {
            WritePrivateFile(GetUserDataFolder() + "/" + relative, BuildRecordText(record, false));
        }
    } catch (const std::exception&) {
        ui::MessageDlg(CatSysMessage("CouldNotWriteToMARCDump",
                                     "Could not write to ../Catalog/MARCDump.rec back-up file. Check to make sure "
                                     "file is not set to be read-only and that you have sufficient file space "
                                     "available."),
                       ui::TMsgDlgType::mtWarning, ui::mbOK);
    }
}

// Saves the active editor's record. The checks come first and each can stop the save; then the
// record gets its connection and its final form, is dumped to disk and is sent. A new step that
// changes the record belongs before the dump, or the file would differ from what was sent.
void SaveRecordToDatabase() {
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    if (!record) return;
    editor->FocusEditor();
    // An ISSN has seven digits and a check character, and the start number is given without the
    // latter. Only the number of characters is tested here.
    if (editor->IsCreateMultipleChecked() && Utf8Length(editor->GetStartISSN()) != 7) {
        ui::MessageDlg(CatSysMessage("InvalidStartISSNEntered", "The start ISSN must have seven characters."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (TCatalogingRegistryInterface().GetValidateAtSaveToDatabaseTime() &&
        !CatalogueServices().ValidateRecord(*record))
        return;
    const int kind = record->GetRecordKind();
    if (kind == kRecordKindPatron && !CatalogueServices().CheckPatronBarcodes(*record)) {
        ui::MessageDlg(CatSysMessage("InvalidBarcodeError", "Invalid barcode"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (HasImproperNonSortingArea(*record)) return;
    TConnection* connection = GetObjectConnection(record);
    if (!connection) {
        connection = GetConnectionHandler() ? GetConnectionHandler()->GetCurrentConnection() : nullptr;
        // The record is given to the current connection because UpdateRecordOnServer looks for the
        // connection through the record and would otherwise send nothing.
        if (connection) record->SetOwner(connection);
    }
    if (!connection) {
        ui::MessageDlg(CatSysMessage("CannotSendRecord", "The record cannot be sent to the database \r\n"
                                                         "because the connection to the database is down."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    editor->SetEditorConnection(connection);
    if (!PrepareDisplayRecord(editor->GetCurrentMARCDisplay(), editor->GetLoadOption(),
                              editor->GetLoadOptionNumber(), kind != kRecordKindPatron))
        return;
    if (kind == kRecordKindPatron) CatalogueServices().PreparePatronRecord(*record);
    const bool stored = record->GetInDatabase();
    // Only a patron not yet in the database is checked. The refresh on refusal makes up for the
    // one that PrepareDisplayRecord was told to leave out.
    if (kind == kRecordKindPatron && !stored && !CatalogueServices().CheckNewPatron(*editor, *record)) {
        editor->RefreshDisplay();
        return;
    }
    // Written before the send, so a copy is on disk even if the exchange fails.
    WriteMARCDump(*record, kMARCDumpFile);
    // Set before the send, because the reply is handled inside the call and the validate-only case
    // there looks at this mark.
    editor->SetSentToDatabase(true);
    // A stored record is updated (2) and any other is created (1). The handler holds a plain
    // pointer to the editor, which must still exist when the reply arrives.
    const bool sent = UpdateRecordOnServer(stored ? 2 : 1, *record, editor->IsMaskedChecked(), false,
                                           [editor](TObject* from, TObject& reply) {
                                               editor->HandleServerReply(from, reply);
                                           });
    if (!sent) {
        // Both marks are cleared, as the call may have exchanged one for the other before it
        // failed.
        editor->SetSentToDatabase(false);
        editor->SetValidateOnlySent(false);
    }
}

// Asks the user, sends the delete and tidies up only once the reply has confirmed it. Leaving at
// any of the questions changes nothing on the server.
void DeleteRecordFromDatabase() {
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    if (!record) return;
    if (!GetObjectConnection(record)) {
        ui::MessageDlg(CatSysMessage("CannotDeleteRecord", "Deleting the record from the database cannot be "
                                                           "performed \r\nbecause the connection to the database "
                                                           "is down."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    const int kind = record->GetRecordKind();
    if (TCatalogingRegistryInterface().GetShowDeleteWarnings()) {
        const std::string question =
            kind == kRecordKindHoldings
                ? CatSysMessage("ConfirmHoldingsDelete", "All associated check-in, claim, reminder, and routing "
                                                         "information will be deleted.  Do you wish to continue?")
                : CatSysMessage("ConfirmDeleteRecord", "Are you sure you want to delete this record from the "
                                                       "database?");
        // No and Cancel have the same effect here: only Yes goes on.
        if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel) != ui::mrYes) return;
    }
    if (kind == kRecordKindBib) {
        std::string reason;
        // Only bib records need a reason, and leaving that dialog gives up the whole delete. The
        // reason is kept in the unit state, where UpdateRecordOnServer picks it up.
        if (!TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason)) return;
        SetDeletionReason(reason);
    }
    std::string link;
    // Goes through the 856 fields with first indicator 1 and takes subfield w of the first whose
    // second indicator is blank. The link is read before the delete is sent and is used only after
    // it succeeds.
    for (int i = 0; const TMARCTag* tag = record->FindTagByIndicator1(856, "1", i); ++i)
        if (tag->GetIndicator2().find_first_not_of(' ') == std::string::npos) {
            link = tag->GetSubfield('w', 0);
            break;
        }
    editor->SetDeleteSent(true);
    // Only the reply to this delete may say it succeeded.
    SetLastDeleteSucceeded(false);
    if (!UpdateRecordOnServer(3, *record, false, false,
                              [editor](TObject* from, TObject& reply) { editor->HandleServerReply(from, reply); })) {
        editor->SetDeleteSent(false);
        return;
    }
    // A true result from the send says only that the server answered, so the flag set by the reply
    // handler decides. The repository object must not be withdrawn while its record still exists.
    if (GetLastDeleteSucceeded()) {
        if (!link.empty()) CatalogueServices().WithdrawRepositoryObject(link);
        CatalogueServices().RefreshRecordsByState();
    }
}

// Sends the given XML text as an update. The record supplies the connection, the control number
// and the syntax, while its own fields are not sent. It is not named through GetRecordBeingSent,
// so the handler has to know its record by other means.
bool SendXMLRecord(TMARCRec& record, const std::string& xmlText, const TUpdateReplyHandler& handler) {
    TConnection* connection = GetObjectConnection(&record);
    if (!connection) return false;
    ui::TBusyCursor busy;
    record.SetUpdateAction(2);
    try {
        std::unique_ptr<TXarESUpdateRequest> holder;
        TXarESUpdateRequest& request = *NewRequest(holder, connection, kXMLOperation, 2);
        request.AddSuppliedText(ControlNumberOrNew(record), record.GetRecordSyntax(), xmlText + "\r\n");
        // Both stay empty when no load options builder is set, and the request then goes out with
        // empty option texts.
        std::string common, bib;
        if (const auto& builder = GetLoadOptionsBuilder()) {
            common = builder->BuildCommonLoadOptions(kLoadOptionsDelimiter, kRecordKindBib, false);
            bib = builder->BuildBibLoadOptions(kLoadOptionsDelimiter, false);
        }
        request.SetLoadOptions(true, common, bib);
        return Send(connection, request, handler);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        record.SetUpdateAction(0);
        ShowException(e);
        return false;
    }
}

// Deletes an XML record after an optional question. False may mean that there was no connection,
// that the user declined or that the exchange failed, so callers cannot tell these apart by the
// result.
bool DeleteXMLRecord(TMARCRec& record, const TUpdateReplyHandler& handler) {
    TConnection* connection = GetObjectConnection(&record);
    if (!connection) return false;
    if (TCatalogingRegistryInterface().GetShowDeleteWarnings() &&
        ui::MessageDlg(CatSysMessage("ConfirmDeleteXMLRecord",
                                     "Are you sure you want to delete this XML record from the database?"),
                       ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return false;
    // Made only after the question has been answered, so the busy cursor does not show while the
    // user is deciding.
    ui::TBusyCursor busy;
    record.SetUpdateAction(3);
    try {
        std::unique_ptr<TXarESUpdateRequest> holder;
        TXarESUpdateRequest& request = *NewRequest(holder, connection, kXMLOperation, 3);
        // A delete supplies the record itself, not a text as SendXMLRecord does, and goes without
        // load options.
        request.AddSuppliedRecord(ControlNumberOrNew(record), &record);
        request.SetLoadOptions(false, "", "");
        return Send(connection, request, handler);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        record.SetUpdateAction(0);
        ShowException(e);
        return false;
    }
}

}  // namespace halvex
