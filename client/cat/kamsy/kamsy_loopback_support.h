#pragma once
// The archive tests against the stand-in server: the film archive's demo
// records, sessions of the archive user (maud) and others, each on a handler
// of its own, and records fetched as a result list hands them over.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/catalogue_services.h"
#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/query.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "server/serials/archive_levels.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::kamsy_test {

inline constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";

// What the record display and the message windows of the cataloguing
// module were asked to show.
class TRecordingCatalogueServices : public ICatalogueServices {
public:
    void ShowTitlesSearch(TAPISearchPtr search, bool, bool) override { Shown.push_back(Term(*search)); }
    void ShowHoldingsSearch(TAPISearchPtr search) override { Shown.push_back("holdings " + Term(*search)); }
    // The editor manager's lock release reports here, messages or not.
    void ShowMessages(const std::vector<std::string>& lines) override
    {
        ++MessageCalls;
        Messages.insert(Messages.end(), lines.begin(), lines.end());
    }
    std::vector<std::string> Shown;
    std::vector<std::string> Messages;
    int MessageCalls = 0;

private:
    static std::string Term(TAPISearch& search)
    {
        return search.GetSearchRequest().GetSimpleTerm().GetTerm().GetText();
    }
};

// What the program has installed for an archive session: the record
// classes, the MARC factory, a silent search UI, the editor manager, and
// catalogue services that note what they were asked to show.
inline std::shared_ptr<TRecordingCatalogueServices> InstallArchiveTestServices()
{
    RegisterOPACRecordClass();
    RegisterExtendedServicesClasses();
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    InstallEditorManager();
    auto services = std::make_shared<TRecordingCatalogueServices>();
    SetCatalogueServices(services);
    return services;
}

// The film archive's demo records and the archive user on the stand-in,
// its records opened in the windows of their levels.
inline server::TDemoArchiveLevels AddArchiveDemo(server::testing::TTestServer& server)
{
    server::TDemoArchiveLevels demo = server::AddDemoArchiveLevels(server.Catalogue());
    server.Catalogue().SetUser({"maud", server::test_passwords::kMaud, false, "archive"});
    TCatalogingRegistryInterface().SetUseKamsyEditor(true);
    TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
    return demo;
}

// The record as a result list hands it over: no lock taken. Holdings
// records by their number, as MARC.
inline TPartialPtr<TMARCRec> FoundRecord(TConnection* connection, int64_t id, bool holdings = false)
{
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), holdings ? "DEFAULT-H" : "", 1,
                                               holdings ? 12104 : 12101, std::to_string(id));
    if (holdings) {
        search->GetSearchRequest().SetString(5, kMARC21Syntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kMARC21Syntax);
    }
    search->Execute();
    EXPECT_EQ(search->GetState(), ssReady) << id;
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    if (!found || !found->GetMARCRecord()) return nullptr;
    TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
    record->SetOwner(connection);
    return record;
}

// The lines of the message windows on screen.
inline std::vector<std::string> ShownMessages()
{
    std::vector<std::string> lines;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
            for (const std::string& line : messages->GetMessages()) lines.push_back(line);
    return lines;
}

class KamsyLoopback : public editor_test::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        services_ = InstallArchiveTestServices();
        server_ = std::make_unique<server::testing::TTestServer>();
        demo_ = AddArchiveDemo(*server_);
    }
    void TearDown() override
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<THalvexForm*>(form) && !IsEditor(form)) ui::TComponent::Free(form);
        SetRecordEditors(nullptr);
        RemoveEditorManager();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handlers_.clear();
        server_.reset();
        SetCatalogueServices(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        EditorTest::TearDown();
    }

    // A session with the general parameters read; the first one is the
    // program's current connection (its archive flag decides).
    TConnection* Connect(const std::string& user, const std::string& password)
    {
        TConnectionHandler& handler = handlers_.emplace_back();
        TConnection* connection = editor_test::LogInToStandIn(handler, server_->Port(), user, password);
        EXPECT_TRUE(connection->IsInitialized()) << user;
        connection->RequestParameters(pkGeneral, {});
        if (handlers_.size() == 1) {
            SetConnectionHandler(&handler);
            handler.SetCurrentConnection(connection);
            SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        }
        return connection;
    }
    TConnection* Archivist() { return Connect("maud", "reels"); }

    // The record as a result list hands it over (FoundRecord).
    TPartialPtr<TMARCRec> Found(TConnection* connection, int64_t id, bool holdings = false)
    {
        return FoundRecord(connection, id, holdings);
    }
    bool Locked(int64_t id, bool holdings = false)
    {
        return server_->Catalogue().GetLocks().IsLocked(
            holdings ? server::TRecordLocks::TKind::Holdings : server::TRecordLocks::TKind::Record, id);
    }
    // The lock search of a session: true when it got the record locked.
    bool LockAs(TConnection* connection, int64_t id)
    {
        auto record = Found(connection, id);
        if (!record) return false;
        auto search = TEditorManager::CreateRecordSearch(*record, std::to_string(id), connection);
        search->Execute();
        return !search->Failed() && search->GetResultCount() == 1;
    }
    static bool IsEditor(ui::TForm* form) { return dynamic_cast<TEditorWindow*>(form) != nullptr; }
    TEditorWindow* ActiveEditor()
    {
        ICatEditor* editor = GetActiveEditor();
        return editor ? dynamic_cast<TEditorWindow*>(editor->GetEditorForm()) : nullptr;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoArchiveLevels demo_;
    std::shared_ptr<TRecordingCatalogueServices> services_;
    std::list<TConnectionHandler> handlers_;
};

}  // namespace halvex::kamsy_test
