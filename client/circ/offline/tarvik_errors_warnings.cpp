/*
 * Fetches the log of processed offline transactions from the server and turns it into entries that
 * the review window can show. A load runs a search on the errors or the warnings database,
 * extracts the first record and copies out two lists: all entries, and those of the login
 * location's library. The record class must be registered for its schema before extraction, which
 * the load sees to itself. Entries are immutable and shared, so the lists, the window and the
 * exports can hold the same ones after the record is gone. The openers at the end join a load to
 * either the window or a message.
 */
#include "client/circ/offline/tarvik_errors_warnings.h"

#include "client/circ/circ_modules.h"
#include "client/circ/offline/tarvik_errors_warnings_display.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace halvex {
namespace {

// The value, under tag type 4, that marks a child of the root as an entry; children with other
// tags are passed over.
constexpr int kEntryTag = 10;
constexpr int kUseOfflineRecord = 12;
constexpr int kTarvikSchemaRow = 45;

// Tag type 4 is fixed here and in NumberOf, so callers name the tag value alone.
std::string TextOf(const TXarTaggedElement* entry, int tag)
{
    return TGRS1TagAdapter::GetString("", 4, tag, -1, false, entry);
}

std::int32_t NumberOf(const TXarTaggedElement* entry, int tag)
{
    return TGRS1TagAdapter::GetInteger(0, 4, tag, -1, false, entry);
}

// May return nullptr, when there is no handler or the handler has no connection; Load accepts that
// and reports nothing found.
TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

}  // namespace

// Copies everything it needs out of the element and keeps no pointer to it, so an entry may
// outlive the record it was read from.
TTarvikErrorsWarningsEntry::TTarvikErrorsWarningsEntry(const TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("TarvikErrorsWarningsList: Constructor was given NIL tag pointer");
    timestamp_ = TextOf(element, 1);
    transactionId_ = TextOf(element, 2);
    location_ = NumberOf(element, 3);
    user_ = NumberOf(element, 4);
    patronBarcode_ = TextOf(element, 6);
    itemBarcode_ = TextOf(element, 7);
    transactionType_ = NumberOf(element, 8);
    // Tag 9 may occur several times, once for each message, so the children are walked by hand.
    // The messages keep the order of the record, and an entry without any gets an empty list.
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const TXarTaggedElement* child = element->GetChild(i);
        if (child->GetTagType() == 4 && child->GetTagValue() == ElementValue(int32_t{9}))
            messages_.push_back(TGRS1TagAdapter::VariantToString("", child->GetContent()));
    }
    // amount_ stays null unless tag 11 is present and holds a currency unit; GetAmountPaid depends
    // on that to tell no amount from an amount of zero.
    if (const TXarTaggedElement* paid = TGRS1TagAdapter::FindElement(4, 11, -1, false, element)) {
        if (const std::unique_ptr<TCurrencyUnit> unit = paid->GetCurrencyUnit()) {
            amount_ = NewIntUnitRecord();
            CopyIntUnitRecord(amount_.get(), unit->GetIntUnitRecord());
        }
    }
}

std::unique_ptr<TCurrencyUnit> TTarvikErrorsWarningsEntry::GetAmountPaid() const
{
    return amount_ ? TCurrencyUnit::CreateFrom(amount_.get()) : nullptr;
}

TTarvikEntryPtr TTarvikErrorsWarningsFactory::CreateEntry(const TXarTaggedElement* element)
{
    return std::make_shared<const TTarvikErrorsWarningsEntry>(element);
}

// Integer division drops the last four digits: 10001 and 19999 both give 10000, 20000 gives 20000,
// and anything from 0 to 9999 gives 0.
std::int32_t LibraryOfLocation(std::int32_t location) { return location / 10000 * 10000; }

TTarvikErrorsWarningsRecord::TTarvikErrorsWarningsRecord(std::string recordSyntax, TBERValue elementList,
                                                         std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // The root argument has already been moved into the base class, so the tree is read through
    // GetRoot. Without a root the list stays empty.
    const TXarTaggedElement* top = GetRoot();
    for (int i = 0; top && i < top->GetChildCount(); ++i) {
        const TXarTaggedElement* child = top->GetChild(i);
        if (child->GetTagType() == 4 && child->GetTagValue() == ElementValue(int32_t{kEntryTag}))
            all_.push_back(TTarvikErrorsWarningsFactory::CreateEntry(child));
    }
}

// Both sides are reduced to their library, so a login at 10001 also finds entries of 10000 and
// 19999. The result shares its entries with all_ and keeps their order.
TTarvikEntries TTarvikErrorsWarningsRecord::GetLibraryEntries(std::int32_t location) const
{
    TTarvikEntries library;
    for (const TTarvikEntryPtr& entry : all_)
        if (LibraryOfLocation(entry->GetLocation()) == LibraryOfLocation(location)) library.push_back(entry);
    return library;
}

void RegisterTarvikErrorsWarningsRecordClass()
{
    // The initialiser of a static local runs once, so later calls register nothing again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TTarvikErrorsWarningsRecord>(SchemaOid(kTarvikSchemaRow));
        return true;
    }();
    (void)registered;
}

std::string TTarvikTransactionTypeTranslator::GetTypeText(std::int32_t type)
{
    const std::vector<std::string>& keys = TarvikTransTypeKeys();
    // The bound comes from the key table itself, so a number outside it, such as -1, is shown as
    // "-1" and never used as an index.
    if (type >= 0 && type < static_cast<std::int32_t>(keys.size())) return GetCircModuleText(keys[type]);
    return std::to_string(type);
}

std::string TTarvikDiagnosticFormatter::FormatMessages(const std::vector<std::string>& messages)
{
    // A single message gets no line end, while "a" and "b" give "a\r\nb\r\n". An empty list gives
    // an empty string.
    if (messages.size() == 1) return messages.front();
    std::string text;
    for (const std::string& message : messages) text += message + "\r\n";
    return text;
}

bool TTarvikErrorsWarningsManager::Load(TConnection* connection, const char* database, TTarvikEntries& all,
                                        TTarvikEntries& library)
{
    // The count and both lists are reset before anything can fail, so an unsuccessful load leaves
    // them empty and does not keep the results of an earlier one.
    diagnosticCount_ = 0;
    all.clear();
    library.clear();
    if (!connection) return false;
    RegisterTarvikErrorsWarningsRecordClass();
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), database, 1, kUseOfflineRecord, "0");
    search->Execute();
    if (search->GetResultCount() <= 0) {
        if (search->GetDiagnosticCount() == 0) return false;
        TMsgDispForm* messages = ui::Create<TMsgDispForm>(&ui::Application());
        for (int i = 0; i < search->GetDiagnosticCount(); ++i)
            messages->AddMessage(search->GetDiagnostic(i)->GetMessage());
        // The count outlives the search and tells ShowTarvikLog that the user already has a
        // message window, so it adds no message of its own.
        diagnosticCount_ = search->GetDiagnosticCount();
        messages->Show();
        return false;
    }
    // Record positions start at 1. The entire log is one record, so no loop over the results is
    // needed.
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    // A record of another class makes the cast yield nullptr and counts as nothing found.
    const auto* tarvik = dynamic_cast<const TTarvikErrorsWarningsRecord*>(record.get());
    if (!tarvik) return false;
    all = tarvik->GetAllEntries();
    // The library list reflects the login location at this moment; after a change of location it
    // needs a new load.
    library = tarvik->GetLibraryEntries(connection->GetCirculationParameters().GetLocation());
    return !all.empty();
}

bool TTarvikErrorsWarningsManager::LoadWarnings(TConnection* connection)
{
    return Load(connection, kTarvikWarningsDatabase, warnings_, libraryWarnings_);
}

bool TTarvikErrorsWarningsManager::LoadErrors(TConnection* connection)
{
    return Load(connection, kTarvikErrorsDatabase, errors_, libraryErrors_);
}

// A reload fills the library list as well, so a caller wanting both asks for the first with true
// and the second with false, at the cost of one search. The same holds for the errors.
TTarvikEntries TTarvikErrorsWarningsManager::GetWarnings(bool reload)
{
    if (reload) LoadWarnings(connection_ ? connection_ : CurrentConnection());
    return warnings_;
}

TTarvikEntries TTarvikErrorsWarningsManager::GetLibraryWarnings(bool reload)
{
    if (reload) LoadWarnings(connection_ ? connection_ : CurrentConnection());
    return libraryWarnings_;
}

TTarvikEntries TTarvikErrorsWarningsManager::GetErrors(bool reload)
{
    if (reload) LoadErrors(connection_ ? connection_ : CurrentConnection());
    return errors_;
}

TTarvikEntries TTarvikErrorsWarningsManager::GetLibraryErrors(bool reload)
{
    if (reload) LoadErrors(connection_ ? connection_ : CurrentConnection());
    return libraryErrors_;
}

namespace {

// Loads through a local manager, then hands the window its own copies of the lists, since the
// manager ends with this function.
void ShowTarvikLog(bool errors)
{
    TConnection* connection = CurrentConnection();
    TTarvikErrorsWarningsManager manager(connection);
    const bool found = errors ? manager.LoadErrors(connection) : manager.LoadWarnings(connection);
    if (found) {
        auto* window = ui::Create<TTarvikErrorsWarningsDisplay>(&ui::Application());
        window->SetConnection(connection);
        if (errors)
            window->SetLists(manager.GetErrors(false), manager.GetLibraryErrors(false), true);
        else
            window->SetLists(manager.GetWarnings(false), manager.GetLibraryWarnings(false), false);
        window->Show();
    } else if (manager.GetDiagnosticCount() == 0) {
        ui::MessageDlg(GetNewMessage(errors ? "TarvikNoErrors" : "TarvikNoWarnings"), ui::TMsgDlgType::mtInformation,
                       ui::mbOK);
    }
}

}  // namespace

void ShowTarvikWarnings() { ShowTarvikLog(false); }
void ShowTarvikErrors() { ShowTarvikLog(true); }

}  // namespace halvex
