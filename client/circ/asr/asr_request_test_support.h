#pragma once
// The stand-in's closed-stack desk for the request windows' tests: the
// desk's and the stack requests' demo on a fixed clock, sam (the stacks
// user) logged in, and what the tests look up there: a patron's record as
// ":PATINFO" answers it, a copy of the demo title as the item list holds
// it, the holdings record of the unlisted parts, and single values.

#include <cmath>
#include <memory>
#include <string>

#include "client/circ/asr/asr_record.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"

namespace halvex::stack_testing {

inline const TDateTime kStacksNow = EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);

class TStackDesk {
public:
    TStackDesk()
    {
        server::testing::TClient::Register();
        RegisterCirculationClasses();
        RegisterASRRecordClasses();
        SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        server_.Catalogue().SetUser({"sam", server::test_passwords::kSam, false, "stacks"});
        server_.Catalogue().Circulation().SetClock(kStacksNow);
        server_.Catalogue().Circulation().LoadDemo();
        server::AddDemoStackRequests(server_.Catalogue());
        sam_ = std::make_unique<server::testing::TLoggedInConnection>(server_.Port(), "sam", "shelves");
        Connection().RequestParameters(pkGeneral, {2, 71, 72, 75});
        // Location names come from the current connection's parameters.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &Connection(); });
    }
    ~TStackDesk()
    {
        SetCurrentConnectionProvider(nullptr);
        title_.reset();
        sam_.reset();
        SetSearchUI(nullptr);
        SetDiagnosticMessageFormatter(nullptr);
    }
    TConnection& Connection() { return sam_->Connection(); }
    server::testing::TTestServer& Server() { return server_; }
    int Port() { return server_.Port(); }

    // Whether the server's log has a line ending in text (after its peer).
    bool Logged(const std::string& text)
    {
        for (const std::string& line : server_.Log())
            if (line.ends_with(text)) return true;
        return false;
    }
    int64_t Scalar(const std::string& sql, const std::string& key = {})
    {
        int64_t value = -1;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement query(db, sql.c_str());
            if (!key.empty()) query.Bind(1, key);
            if (query.Step()) value = query.Int(0);
        });
        return value;
    }
    std::string Text(const std::string& sql, int64_t id)
    {
        std::string value;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement query(db, sql.c_str());
            query.Bind(1, id);
            if (query.Step()) value = query.Text(0);
        });
        return value;
    }
    int32_t PatronId(const std::string& barcode)
    {
        return static_cast<int32_t>(Scalar("SELECT id FROM patrons WHERE barcode = ?", barcode));
    }
    int32_t ItemId(const std::string& barcode)
    {
        return static_cast<int32_t>(Scalar("SELECT id FROM items WHERE barcode = ?", barcode));
    }
    int32_t UnlistedParts()
    {
        return static_cast<int32_t>(Scalar("SELECT h.id FROM holdings h JOIN records r ON r.id = h.record"
                                           " WHERE instr(r.marc, 'Vellamo shoals') > 0"));
    }
    TPartialPtr<TMARCRec> Patron(const std::string& barcode)
    {
        TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(Connection()), ":PATINFO", barcode, 126,
                                                          "1.2.840.10003.5.1000.24.31");
        search->Execute();
        const auto* iso = search->GetResultCount() == 1 ? dynamic_cast<const TXarRecExt2709*>(search->FindRecord(1))
                                                        : nullptr;
        return iso ? TMARCRecFactory::CreateRecord(iso->RecordData(), "1.2.840.10003.5.10") : nullptr;
    }
    // The demo title's copy with the barcode, as the item list holds it;
    // valid until the next call.
    TXarOvelItemRecord* Item(const std::string& barcode)
    {
        const int64_t title = Scalar("SELECT record FROM items WHERE barcode = ?", barcode);
        title_ = TAPISearch::CreateTermSearch(SearchConnectionOf(Connection()), "", 1, 12101, std::to_string(title));
        title_->Execute();
        auto* opac = dynamic_cast<IOPACRecord*>(title_->FindRecord(1));
        for (int n = 1; opac && n <= opac->GetItemCount(); ++n)
            if (TXarOvelItemRecord* item = opac->GetItem(n); item && item->GetElementText(25) == barcode) return item;
        return nullptr;
    }
    // The MARC record of the title the last Item() came from.
    TPartialPtr<TMARCRec> TitleRecord()
    {
        auto* opac = title_ ? dynamic_cast<IOPACRecord*>(title_->FindRecord(1)) : nullptr;
        TMARCRec* marc = opac ? opac->GetMARCRecord() : nullptr;
        return marc ? marc->Clone() : nullptr;
    }
    TPartialPtr<TMARCRec> Holdings(int32_t id)
    {
        return TMARCRecFactory::CreateRecord(Text("SELECT marc FROM holdings WHERE id = ?", id), "1.2.840.10003.5.10");
    }

private:
    server::testing::TTestServer server_;
    std::unique_ptr<server::testing::TLoggedInConnection> sam_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    TAPISearchPtr title_{nullptr, ReleaseSearch};
};

}  // namespace halvex::stack_testing
