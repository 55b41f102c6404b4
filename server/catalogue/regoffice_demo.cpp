#include "server/catalogue/regoffice_demo.h"

#include <string>
#include <utility>
#include <vector>

#include "server/catalogue/authority_store.h"
#include "server/catalogue.h"
#include "server/iso_record.h"

namespace halvex::server {

namespace {

using TSubfields = std::vector<std::pair<char, std::string>>;

void AddPublisher(TCatalogue& catalogue, const char* number, const char* language,
                  const std::vector<std::pair<const char*, TSubfields>>& fields)
{
    TIsoRecord record;
    record.Leader = "00000nz  a2200000n  4500";
    record.Fields.push_back({"001", number});
    record.Fields.push_back({"008", "260101n| azannaabn          |a aaa      "});
    record.Fields.push_back({"040", DataField("  ", {{'a', "ZUN"}, {'b', language}})});
    for (const auto& [tag, subfields] : fields) record.Fields.push_back({tag, DataField("  ", subfields)});
    catalogue.LoadRecords(BuildIso(record));
}

}  // namespace

int64_t PublisherRecord(TCatalogue& catalogue, const std::string& number)
{
    TTermQuery query;
    query.Use = kUseAuthId;
    query.Term = number;
    const TRecordIds ids = SearchAuthorities(catalogue, query);
    return ids.empty() ? -1 : ids.front();
}

void AddDemoPublisherAuthorities(TCatalogue& catalogue)
{
    if (PublisherRecord(catalogue, kLotusEnglishNumber) < 0)
    AddPublisher(catalogue, kLotusEnglishNumber, "eng",
                 {{"160", {{'a', "Lotus Press"}}},
                  {"560", {{'a', "莲花出版社"}}},
                  {"931", {{'a', "Ms Wu Lan"}, {'b', "吴兰"}}},
                  {"932", {{'a', "Mr Chen Bo, serials"}}},
                  {"941", {{'a', "5 Lotus Road, Haidian District, Beijing 100081"}}},
                  {"942", {{'a', "Serials Department, 5 Lotus Road, Beijing 100081"}}},
                  {"961", {{'a', "books@lotus.example"}}},
                  {"962", {{'a', "serials@lotus.example"}}}});
    if (PublisherRecord(catalogue, kLotusChineseNumber) < 0)
    AddPublisher(catalogue, kLotusChineseNumber, "chi",
                 {{"160", {{'a', "莲花出版社"}}},
                  {"560", {{'a', "Lotus Press"}}},
                  {"760", {{'a', "Lotus Press"}, {'0', kLotusEnglishNumber}}},
                  {"931", {{'b', "吴兰"}}},
                  {"932", {{'b', "陈波"}}},
                  {"941", {{'b', "北京市 海淀区 莲花路5号 100081"}}},
                  {"942", {{'b', "北京市 海淀区 莲花路5号 期刊部 100081"}}},
                  {"961", {{'b', "tushu@lotus.example"}}},
                  {"962", {{'b', "qikan@lotus.example"}}}});
    if (PublisherRecord(catalogue, kBambooChineseNumber) < 0)
    AddPublisher(catalogue, kBambooChineseNumber, "chi",
                 {{"160", {{'a', "竹林书局"}}},
                  {"560", {{'a', "Bamboo Books"}}},
                  {"931", {{'a', "Mr Li"}, {'b', "李先生"}}},
                  {"932", {{'b', "王女士"}}},
                  {"941", {{'b', "上海市 徐汇区 竹林路8号"}}},
                  {"942", {{'b', "上海市 徐汇区 竹林路8号 期刊组"}}},
                  {"962", {{'b', "qikan@bamboo.example"}}}});
    if (PublisherRecord(catalogue, kHarbourEnglishNumber) < 0)
    AddPublisher(catalogue, kHarbourEnglishNumber, "eng",
                 {{"160", {{'a', "Harbour House"}}},
                  {"931", {{'a', "Ms Olsen"}}},
                  {"941", {{'a', "1 Quay Street, Harbourside, Bergen"}}},
                  {"961", {{'a', "orders@harbour.example"}}}});
}

}  // namespace halvex::server
