// Search and present of 10 MARC records on loopback against one server on
// the demo records: our own client (the codec over TTcpClient) beside YAZ's
// ZOOM client as the reference.

#include <benchmark/benchmark.h>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "server/server_test_support.h"

#ifdef HALVEX_HAVE_YAZ
#include <yaz/zoom.h>
#endif

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// Started at the first call and shared by the two 10-record benchmarks, so both clients are
// measured against the same server and its start falls outside the timed loops.
testing::TTestServer& Server()
{
    static testing::TTestServer server;
    return server;
}

// Builds a search request with a type-1 query of one operand: a use attribute (type 1, title) in
// apt[0] and the term as octets in apt[1].
TBERValue TitleSearch(const std::string& term)
{
    TBERValue apt = TBERValue::Sequence(bt::T82);
    TBERValue use = TBERValue::Sequence(bt::T81);
    use[1] = TBERValue::Integer(1);
    use[2] = TBERValue::Choice(121, TBERValue::Integer(kUseTitle));
    apt[0] = TBERValue::SequenceOf({std::move(use)});
    apt[1] = TBERValue::Choice(45, TBERValue::Text(term, TTagKind::TTbOctets));
    TBERValue query = TBERValue::Sequence(bt::T116);
    // The Bib-1 attribute set, which gives the use number above its meaning.
    query[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbPOID);
    query[1] = TBERValue::Choice(0, TBERValue::Choice(102, std::move(apt)));
    TBERValue pdu = TBERValue::Choice(22, TBERValue::Sequence(bt::T118));
    TBERValue& request = pdu.GetAlternative();
    // With a small set bound of 0 and a large set bound of 1, a result of one record or more
    // counts as large, so the search reply brings no records and the present has to fetch them.
    request[1] = TBERValue::Integer(0);
    request[2] = TBERValue::Integer(1);
    request[3] = TBERValue::Integer(0);
    // Lets each search replace the set "default". The loop sends the same request again and again,
    // so the name is taken from the second round on.
    request[4] = TBERValue::Integer(1);
    request[5] = TBERValue::Text("default", TTagKind::TTbPChar);
    request[6] = TBERValue::StrList({"Default"});
    request[10] = TBERValue::Choice(1, std::move(query));
    return pdu;
}

// Asks for records 1 to 10 of the set named in TitleSearch; the two names must stay equal. The
// syntax is MARC 21, the same that the ZOOM client asks for as "usmarc".
TBERValue PresentTen()
{
    TBERValue pdu = TBERValue::Choice(24, TBERValue::Sequence(bt::T120));
    TBERValue& request = pdu.GetAlternative();
    request[1] = TBERValue::Text("default");
    request[2] = TBERValue::Integer(1);
    request[3] = TBERValue::Integer(10);
    request[5] = TBERValue::Text("1.2.840.10003.5.10", TTagKind::TTbOID);
    return pdu;
}

void BM_OwnClientSearchPresent10(benchmark::State& state)
{
    testing::TTestClient client(Server().Port());
    TXarInitializeRequest init(nullptr);
    init.SetString(4, "alice");
    init.SetString(5, "secret");
    // Field 5 of the init response is the result; without an accepted login the searches would
    // measure refusals.
    if (client.Exchange(init.GetPDURecord()).GetAlternative()[5].GetInt() != 1) {
        state.SkipWithError("login refused");
        return;
    }
    // Both requests are encoded once, before the loop. The time measured is that of two round
    // trips with the server's work and the reading of the replies, not of the encoding.
    const std::string search = EncodePDU(TitleSearch("computer"));
    const std::string present = EncodePDU(PresentTen());
    for (auto _ : state) {
        client.SendOctets(search);
        const TBERValue found = client.Receive();
        client.SendOctets(present);
        const TBERValue records = client.Receive();
        // Field 1 of the present response is the number of records returned. A short answer would
        // make the run look faster than it is.
        if (records.GetAlternative()[1].GetInt() != 10) state.SkipWithError("not 10 records");
        // Keeps the otherwise unused search reply from being optimized away.
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_OwnClientSearchPresent10)->Unit(benchmark::kMicrosecond);

// The client side of a search and the presents of 1000 records (as the
// search object fetches them: GRS-1 OPAC records of the generated titles).
void BM_APISearchPresent1000(benchmark::State& state)
{
    // Has a server of its own, since the search below needs the generated titles.
    static testing::TTestServer server({}, true, true);
    RegisterOPACRecordClass();
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
    {
        // This block ends before the search UI and the record factory are taken away, so the
        // handler, its connection and the link are gone by then.
        TConnectionHandler handler;
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Address = "127.0.0.1";
        entry.Port = server.Port();
        TConnection* connection = handler.AddConnection(entry, true);
        connection->OpenSession();
        TXarInitializeRequest init(connection);
        init.SetString(4, "alice");
        init.SetString(5, "secret");
        connection->SendRequest(init);
        if (!connection->IsInitialized()) state.SkipWithError("login refused");
        auto link = SearchConnectionOf(*connection);
        for (auto _ : state) {
            // The window is the present count and one more: 1000 records.
            auto search = TAPISearch::CreateTermSearch(link, "", 999, 21, kGeneratedKeyword);
            // Finding record 1000 makes sure the whole window has arrived, so the time covers the
            // presents as well as the search.
            search->Execute();
            if (!search->FindRecord(1000)) state.SkipWithError("not 1000 records");
        }
        // Gives the rate in records per second: 1000 for each iteration.
        state.SetItemsProcessed(state.iterations() * 1000);
    }
    // Both settings are global to the process and would otherwise carry over into benchmarks run
    // later.
    SetSearchUI(nullptr);
    SetMARCRecordFactory(nullptr);
}
BENCHMARK(BM_APISearchPresent1000)->Unit(benchmark::kMillisecond);

#ifdef HALVEX_HAVE_YAZ
void BM_YazZoomSearchPresent10(benchmark::State& state)
{
    ZOOM_options options = ZOOM_options_create();
    ZOOM_options_set(options, "user", "alice");
    ZOOM_options_set(options, "password", "secret");
    ZOOM_options_set(options, "preferredRecordSyntax", "usmarc");
    // No records with the search reply, so ZOOM also makes a search and a separate present, like
    // our own client.
    ZOOM_options_set(options, "count", "0");
    ZOOM_options_set(options, "piggyback", "0");
    ZOOM_connection connection = ZOOM_connection_create(options);
    ZOOM_connection_connect(connection, "127.0.0.1", Server().Port());
    const char* message = nullptr;
    const char* info = nullptr;
    // The connect call returns nothing, so a failed connection or login shows up only here.
    if (ZOOM_connection_error(connection, &message, &info)) {
        state.SkipWithError(message);
    } else {
        for (auto _ : state) {
            // Attribute 1=4 is the Bib-1 title, which makes this the same search as
            // TitleSearch("computer").
            ZOOM_resultset results = ZOOM_connection_search_pqf(connection, "@attr 1=4 computer");
            // Starts as null pointers, so a record that did not come is seen as a null in the last
            // place.
            ZOOM_record records[10] = {};
            ZOOM_resultset_records(results, records, 0, 10);
            if (!records[9]) state.SkipWithError("not 10 records");
            // The records belong to the result set, so they have to be looked at before it is
            // destroyed.
            ZOOM_resultset_destroy(results);
        }
    }
    ZOOM_connection_destroy(connection);
    ZOOM_options_destroy(options);
}
BENCHMARK(BM_YazZoomSearchPresent10)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace halvex::server
