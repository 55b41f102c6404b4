#pragma once
// Titles with archived versions on the stand-in server, for the tests of
// "View Archive Records" and the XML editing: a title stored, then replaced
// as MARC or as MARCXML through the client's own requests; and the wait for
// what a scripted outside editor writes.

#include <time.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "client/cat/editor/editor_manager.h"
#include "client/cat/record_updates.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "server/catalogue.h"
#include "server/iso_record.h"

namespace halvex::archive_test {

inline std::string ArchiveTitleIso(int64_t id, const std::string& title)
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    if (id >= 0) record.Set("001", std::to_string(id));
    record.Set("245", server::DataField("10", {{'a', title}}));
    record.Set("500", server::DataField("  ", {{'a', "Version note " + title}}));
    return server::BuildIso(record);
}

inline std::string ArchiveMarcXml(int64_t id, const std::string& title)
{
    return "<record xmlns=\"http://www.loc.gov/MARC21/slim\">\n  <leader>00000nam a2200000 a 4500</leader>\n"
           "  <controlfield tag=\"001\">" + std::to_string(id) + "</controlfield>\n"
           "  <datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">" + title +
           "</subfield></datafield>\n</record>";
}

inline int64_t StoreArchiveTitle(server::TCatalogue& catalogue, const std::string& title)
{
    return catalogue.StoreRecord(-1, ArchiveTitleIso(-1, title));
}

inline TPartialPtr<TMARCRec> ArchiveTitleRecord(TConnection* connection, int64_t id, const std::string& title)
{
    TPartialPtr<TMARCRec> record = TMARCRecFactory::CreateRecord(ArchiveTitleIso(id, title), "1.2.840.10003.5.10");
    record->SetOwner(connection);
    return record;
}

// A replace of the title as MARC; true when the server stored it.
inline bool ReplaceArchiveTitle(TConnection* connection, int64_t id, const std::string& title)
{
    TPartialPtr<TMARCRec> record = ArchiveTitleRecord(connection, id, title);
    std::unique_ptr<TXarMessage> reply = TEditorManager::SendESUpdate(2, *record);
    auto* pdu = dynamic_cast<TXarPDU*>(reply.get());
    return pdu && TExtendedServicesValidator(pdu).GetSuccess();
}

// A replace of the title as MARCXML.
inline bool ReplaceArchiveTitleXml(TConnection* connection, int64_t id, const std::string& xml)
{
    TPartialPtr<TMARCRec> record = ArchiveTitleRecord(connection, id, "as XML");
    bool stored = false;
    const bool sent = SendXMLRecord(*record, xml, [&stored](TObject*, TObject& reply) {
        stored = TExtendedServicesValidator(dynamic_cast<TXarPDU*>(&reply)).GetSuccess();
    });
    return sent && stored;
}

// Waits (with a cap for a broken test) until a scripted editor has made a
// file.
inline bool FileAppearsWithin(const std::string& path, int seconds)
{
    for (int step = 0; step < seconds * 100; ++step) {
        if (std::filesystem::exists(path)) return true;
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

}  // namespace halvex::archive_test
