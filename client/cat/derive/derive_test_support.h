#pragma once
// Records for the deriving tests, written the way a cataloguer reads them:
// one line per field, "245 10 \a Title \b subtitle" for data fields and
// "001 ovel123" for control fields; the leader comes first. And the
// librarian's connection of a handler to a stand-in server.

#include <sstream>
#include <string>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex::derive_test {

inline TPartialPtr<TMARCRec> MakeRecord(const std::string& leader, const std::string& lines,
                                        const std::string& syntax = kMARC21RecordSyntax)
{
    TPartialPtr<TMARCRec> record = syntax == kUNIMARCRecordSyntax ? TPartialPtr<TMARCRec>(MakePartial<TUNIMARCRec>(syntax))
                                                                  : MakePartial<TMARCRec>(syntax);
    record->SetSubfieldDelimiter('\\');
    record->SetLeader(leader);
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 3) continue;
        const std::string tag = line.substr(0, 3);
        if (std::stoi(tag) < 10) record->AppendTag(tag, "", line.size() > 4 ? line.substr(4) : "");
        else record->AppendTag(tag, line.substr(4, 2), line.size() > 7 ? line.substr(7) : "");
    }
    return record;
}

// The field as "773 __ \7 pnam \w 123" (indicators with "_" for blanks), a
// control field as "001 123".
inline std::string FieldText(const TMARCTag* tag)
{
    if (!tag) return "(none)";
    if (!InheritsFrom(tag->GetClass(), "TMARCDataFieldTag")) return tag->GetTagCode() + " " + tag->GetData();
    auto shown = [](const std::string& indicator) { return indicator.empty() || indicator == " " ? "_" : indicator; };
    const std::string indicators = shown(tag->GetIndicator1()) + shown(tag->GetIndicator2());
    std::string text = tag->GetTagCode() + " " + indicators;
    for (int i = 0; i < tag->GetSubfieldCount(); ++i)
        text += std::string(" \\") + tag->GetSubfieldCodeAt(i) + " " + tag->GetRawSubfieldAt(i);
    return text;
}

// A new connection of the handler, under the name, logged in as alice.
inline TConnection* LogInLibrarian(TConnectionHandler& handler, int port, const std::string& name = "halvex")
{
    TConnectionSettings entry;
    entry.Name = name;
    entry.Address = "127.0.0.1";
    entry.Port = port;
    entry.DefaultDatabase = "Default";
    TConnection* connection = handler.AddConnection(entry, false);
    connection->OpenSession();
    TXarInitializeRequest init(connection);
    init.SetString(4, "alice");
    init.SetString(5, "secret");
    init.SetBit(10, 2, true);  // extended services
    connection->SendRequest(init);
    return connection;
}

}  // namespace halvex::derive_test
