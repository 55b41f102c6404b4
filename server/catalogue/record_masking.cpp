/*
 * Guards changes to a title's masking, removes its stored XML and puts that XML into OPAC records.
 * The XML lives in a table of its own, apart from the title and its mask, so deleting it leaves
 * both as they were. Whether a title has XML is asked through FindRecordXml each time, and no copy
 * is held here.
 */
#include "server/catalogue/record_masking.h"

#include <sqlite3.h>

#include "server/catalogue/cat_updates.h"
#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/catalogue/linked_records.h"
#include "server/opac_records.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

constexpr int kXmlTag = 211;
constexpr int kLinkedTag = 89;

bool IsElement(const TBERValue& element, int tag)
{
    // The count comes first, so that a shorter value is turned down before its parts are read.
    return element.GetCount() > 3 && element[0].GetInt() == 4 && element[1].GetAlternative().GetInt() == tag;
}

}  // namespace

std::string TitleMaskingRefusal(TCatalogue& catalogue, int64_t id, const void* session)
{
    const std::string holder = catalogue.GetLocks().HeldByOther(TRecordLocks::TKind::Record, id, session);
    return holder.empty() ? "" : TRecordLocks::LockedText(id, holder);
}

bool DeleteRecordXml(TCatalogue& catalogue, int64_t id)
{
    // The lookup is what gives the answer: a second delete of the same title returns false.
    if (!FindRecordXml(catalogue, id)) return false;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "DELETE FROM xml_records WHERE record = ?").Bind(1, id).Run();
    });
    return true;
}

void AppendStoredRecordXml(TCatalogue& catalogue, int64_t id, TBERValue& elements)
{
    auto& list = elements.Items();
    // The linked mark is added before the early return, so a title without XML still gets it.
    if (HasLinkedTitles(catalogue, id)) list.push_back(GrsElement(kLinkedTag, 1, GrsNumber(1)));
    const std::optional<std::string> xml = FindRecordXml(catalogue, id);
    if (!xml) return;
    // Removing before adding leaves exactly one XML element, and the stored version replaces
    // whichever was there.
    std::erase_if(list, [](const TBERValue& element) { return IsElement(element, kXmlTag); });
    list.push_back(GrsElement(kXmlTag, 1, GrsText(*xml)));
}

int64_t AddDemoMaskedTitle(TCatalogue& catalogue)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"035", DataField("  ", {{'a', kMaskedDemoTitle}})});
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Sandberg, Ilse."}})});
    record.Fields.push_back({"245", DataField("10", {{'a', "Masked demonstration title"}, {'b', "with XML"}})});
    const int64_t id = catalogue.StoreRecord(-1, BuildIso(record));
    // The mask and the XML are both filed under the number, so the title has to be stored first.
    catalogue.SetMasked(id, true);
    KeepRecordXml(catalogue, id,
                  "<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>00000nam a2200000 a 4500</leader>"
                  "<datafield tag=\"035\" ind1=\" \" ind2=\" \"><subfield code=\"a\">hxmask0001</subfield>"
                  "</datafield><datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">Masked demonstration title"
                  "</subfield></datafield></record>");
    return id;
}

}  // namespace halvex::server
