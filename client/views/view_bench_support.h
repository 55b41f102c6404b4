#pragma once
// What the view benchmarks share: 1000 real bibliographic records (the
// shared samples over and over) and the demo server's view record files.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/protocol/records/marc_rec_factory.h"

namespace halvex::view_bench {

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline std::vector<TPartialPtr<TMARCRec>> Records() {
    std::vector<std::string> texts;
    for (const char* name : {"sample-utf8-142.mrc", "zebra-sample-marc.mrc", "microlif.001"}) {
        const std::string octets = ReadFile(std::string(HALVEX_SHARED_DATA) + "/marc/" + name);
        std::size_t start = 0;
        for (std::size_t end = octets.find('\x1D'); end != std::string::npos; end = octets.find('\x1D', start)) {
            texts.push_back(octets.substr(start, end + 1 - start));
            start = end + 1;
        }
    }
    std::vector<TPartialPtr<TMARCRec>> records;
    for (std::size_t i = 0; !texts.empty() && records.size() < 1000; ++i)
        records.push_back(TMARCRecFactory::CreateRecord(texts[i % texts.size()], kMARC21RecordSyntax));
    return records;
}

// The ISO 2709 text of a demo view (server/demo/views/<number>.mrc).
inline std::string DemoViewText(int number) {
    return ReadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/views/" + std::to_string(number) + ".mrc");
}

}  // namespace halvex::view_bench
