/*
 * Decides whether a new patron record may be saved, searching the patron database for similar
 * records first when the library's flags ask for it. TNewPatronManager::Execute either approves at
 * once or hands the record to TPatronDuplicateCheckManager, which runs the search and calls back
 * Save or ShowDuplicates. The verdict travels through saved_, which Execute returns; the record
 * itself is not sent here. Both managers pass themselves on with shared_from_this, so they must be
 * owned by a shared pointer before they run.
 */
#include "client/circ/patron_editor/new_patron_manager.h"

#include <cctype>

#include "client/circ/patron_editor/patron_results_form.h"
#include "client/circ/patrons/patron_barcode_checks.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/forms.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr const char* kPatronDatabase = "DEFAULT-P";
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";
constexpr int kDuplicateFetch = 5;
constexpr int kDuplicateSearchKind = 6;

// Looks only at the first field with that tag and its first such subfield. A missing field gives
// the same empty text as an empty one, and the search then leaves the term out.
std::string FirstSubfield(const TMARCRec& record, int tag, char code)
{
    const TMARCTag* field = record.FindTag(tag, 0);
    return field ? field->GetSubfield(code, 0) : std::string();
}

std::unique_ptr<TXarAttrTermQueryNode> Leaf(const std::string& term, int use, int structure, bool truncated)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    TXarAttributeList& attributes = leaf->GetTerm().GetAttributes();
    attributes.Add(TXarAttribute::CreateNumeric(1, use));
    // The type 5 attribute is sent only for a truncated term; for other terms it is left out
    // rather than sent with another value.
    if (truncated) attributes.Add(TXarAttribute::CreateNumeric(5, 1));
    attributes.Add(TXarAttribute::CreateNumeric(4, structure));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

int PatronEditorParameter(TConnection& connection)
{
    const auto parameter = connection.GetConfigurationParameter(pkGeneral, 141);
    // The fallback of 0 is also the setting under which IsAddressSearched accepts any address that
    // is not empty.
    return parameter_reads::IntegerOr(parameter_reads::ValueAt(parameter.get(), {0}), 0);
}

// ASCII letters only: the placeholder is an English phrase.
std::string Lowered(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string AddressPlaceholder()
{
    // The cataloguing module's text, which a library may translate.
    const std::string text = TranslateMessage("CatalogingDataModule", "AddressToBeEnteredString");
    return text.empty() ? "To Be Entered" : text;
}

}  // namespace

// With 0 any filled address is searched, with 1 any but the placeholder, and with other values
// none. If the placeholder is "To Be Entered", parameter 1 also skips "to be entered", since both
// sides are lowered.
bool IsAddressSearched(const std::string& address, int editorParameter)
{
    if (address.empty()) return false;
    if (editorParameter == 0) return true;
    if (editorParameter == 1) return Lowered(address) != Lowered(AddressPlaceholder());
    return false;
}

TAPISearchPtr BuildPatronDuplicateSearch(const TMARCRec& record, TConnection& connection)
{
    return BuildPatronDuplicateSearch(record, SearchConnectionOf(connection), PatronEditorParameter(connection));
}

TAPISearchPtr BuildPatronDuplicateSearch(const TMARCRec& record, ISearchConnectionPtr connection,
                                         int editorParameter)
{
    const std::string surname = FirstSubfield(record, 100, 'a');
    const std::string forename = FirstSubfield(record, 100, 'h');
    const std::string address = FirstSubfield(record, 270, 'a');
    const std::string id020 = FirstSubfield(record, 20, 'a');
    const std::string id021 = FirstSubfield(record, 21, 'a');
    const bool withAddress = IsAddressSearched(address, editorParameter);
    // The address counts only if it would be searched. A record with nothing but the placeholder
    // under parameter 1 therefore gives a null search, which Check treats as nothing to compare
    // and saves.
    if (surname.empty() && forename.empty() && !withAddress && id020.empty() && id021.empty())
        return TAPISearchPtr(nullptr, ReleaseSearch);

    TAPISearchPtr search = TAPISearch::CreateForDatabase(std::move(connection), kPatronDatabase);
    TXarSearchRequest& request = search->GetSearchRequest();
    request.SetString(3, "B");
    request.SetString(4, "B");
    request.SetString(5, kMARC21Syntax);
    search->GetPresentRequest().SetElementSetName("B");
    search->GetPresentRequest().SetPreferredRecordSyntax(kMARC21Syntax);
    search->SetWindowCount(kDuplicateFetch);
    // Only a server of this kind gets the fetch count in the search request too; for others it is
    // just the window count.
    if (search->GetConnection().GetServerKind() == skHalvex) request.SetInteger(3, kDuplicateFetch);
    search->SetSearchKind(kDuplicateSearchKind);
    search->SetQueryText("");

    TXarQuery& query = request.GetQuery();
    // The names are added first and joined with And, then the address and the two numbers follow
    // with Or as alternatives. Empty terms are skipped, so the first node added may be any of the
    // five.
    if (!surname.empty()) query.AddNode(kOperatorAnd, Leaf(surname, 2004, 2, true));
    if (!forename.empty()) query.AddNode(kOperatorAnd, Leaf(forename, 2004, 2, true));
    if (withAddress) query.AddNode(kOperatorOr, Leaf(address, 3032, 2, true));
    // The terms from fields 20 and 21 go untruncated and with structure 1, unlike the names and
    // the address.
    if (!id020.empty()) query.AddNode(kOperatorOr, Leaf(id020, 3034, 1, false));
    if (!id021.empty()) query.AddNode(kOperatorOr, Leaf(id021, 3036, 1, false));
    return search;
}

// The record and the connection are kept as plain pointers, so the caller must keep both alive
// while the manager is in use.
TNewPatronManager::TNewPatronManager(TMARCRec* record, TConnection* connection, bool fromEditor)
    : record_(record), connection_(connection), fromEditor_(fromEditor)
{
}

std::shared_ptr<TNewPatronManager> TNewPatronManager::Create(TMARCRec* record, TConnection* connection,
                                                             bool fromEditor)
{
    return std::make_shared<TNewPatronManager>(record, connection, fromEditor);
}

bool TNewPatronManager::IsCheckOn(TConnection* connection)
{
    // The null test comes first because both flags are read from the connection. Both must be set
    // for the check to run.
    return connection && parameter_flags::ReadFlag(connection, 95) &&
           TCheckForNewDuplicatePatronsFlag::IsSet(connection);
}

// Without a record, or with the check off, the save is approved at once. Otherwise the result is
// read as soon as Check returns, so an approval counts only if Save has been called by then.
bool TNewPatronManager::Execute()
{
    if (record_ && IsCheckOn(connection_))
        TPatronDuplicateCheckManager::Check(record_, shared_from_this(), connection_);
    else
        Save();
    return saved_;
}

void TNewPatronManager::Save()
{
    // Both callers send the record themselves once the check lets them.
    saved_ = true;
}

void TNewPatronManager::ShowDuplicates(const std::shared_ptr<ISearchManager>& results)
{
    // The manager goes along with the results, so the form holds the object that can still approve
    // the save.
    TPatronResultsForm::ShowDuplicates(results, shared_from_this(), fromEditor_);
}

TPatronDuplicateCheckManager::TPatronDuplicateCheckManager(TAPISearchPtr search, TMARCRec* record,
                                                           INewPatronManagerPtr manager)
    : TTitlesSearchManager(std::move(search), false, 0), record_(record), manager_(std::move(manager))
{
}

void TPatronDuplicateCheckManager::Check(TMARCRec* record, INewPatronManagerPtr manager, TConnection* connection)
{
    TAPISearchPtr search = record && connection ? BuildPatronDuplicateSearch(*record, *connection)
                                                : TAPISearchPtr(nullptr, ReleaseSearch);
    // No search means nothing to compare, not a failure, so the save is approved. The manager is
    // used without a test and must not be null.
    if (!search) {
        manager->Save();
        return;
    }
    // ShowResults calls shared_from_this, so the object has to be made as a shared one. The local
    // pointer keeps it alive during Execute.
    auto check = std::make_shared<TPatronDuplicateCheckManager>(std::move(search), record, std::move(manager));
    check->Execute();
}

// The order of the tests matters: a diagnostic or a missing response ends the check without
// approval, and only then does a count below 1 mean that no duplicate exists. Testing the count
// first could take a failed search for an empty result.
void TPatronDuplicateCheckManager::Execute()
{
    EnsureExecuted();
    if (search_->GetDiagnosticCount() > 0) {
        Report(search_->GetDiagnostic(0)->GetMessage());
        return;
    }
    // A failed exchange is reported by the connection; nothing is saved.
    if (!search_->GetSearchResponse()) return;
    if (GetCount() < 1) {
        manager_->Save();
        return;
    }
    ShowResults(true);
}

void TPatronDuplicateCheckManager::ShowResults(bool)
{
    // shared_from_this yields a pointer to a base type, which the cast turns into the type the
    // manager can take as search results.
    manager_->ShowDuplicates(std::static_pointer_cast<TTitlesSearchManager>(shared_from_this()));
}

bool TPatronCatalogueChecks::CheckPatronBarcodes(TMARCRec& record)
{
    return TPatronManager::CheckBarcodes(record, GetObjectConnection(&record));
}

bool TPatronCatalogueChecks::CheckNewPatron(TMARCRec& record)
{
    TConnection* connection = GetObjectConnection(&record);
    // The connection comes from the record itself. If it has none, IsCheckOn is false and Execute
    // approves without searching.
    const auto manager = TNewPatronManager::Create(&record, connection, false);
    return manager->Execute();
}

void TPatronOPACWindows::ShowPatronResults(const std::shared_ptr<ISearchManager>& manager)
{
    TPatronResultsForm::ShowResults(manager);
}

}  // namespace halvex
