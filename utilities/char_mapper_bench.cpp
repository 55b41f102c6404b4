// MARC-8 to UTF-8 of a large text: the shipped mapping against yaz-iconv on
// the same bytes (the yaz figure includes starting the program, about 40 ms).

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "utilities/char_mapper.h"
#include "utilities/char_mapper_test_util.h"
#include "utilities/charset_table.h"

namespace halvex {
namespace {

// The subfields of the shared UTF-8 records in MARC-8 (as yaz writes them),
// with escapes to other sets mixed in, repeated to about 8 MB; the texts are
// separated by field terminators. Empty when yaz is missing.
const std::string& LargeMarc8Text() {
    static const std::string text = [] {
        // A build tree outside the repository finds no shipped data by itself.
        setenv("HALVEX_DATA_DIR", (std::string(HALVEX_SOURCE_DIR) + "/data").c_str(), 0);
        const std::string source = std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc";
        auto marc8 = testing::RunProgram({"yaz-marcdump", "-f", "utf8", "-t", "marc8", "-o", "marc", source});
        if (!marc8) return std::string();
        std::string one;
        size_t pos = 0;
        while (pos + 24 <= marc8->size()) {
            size_t length = std::stoul(marc8->substr(pos, 5));
            size_t base = std::stoul(marc8->substr(pos + 12, 5));
            if (length < 24 || pos + length > marc8->size()) break;
            std::string fields = marc8->substr(pos + base, length - base);
            for (char& c : fields)
                if (c == '\x1f' || c == '\x1d') c = '\x1e';
            one += fields;
            one += "\x1b(2`abc\x1b(B \x1b(N\x61\x62\x1b(B \x1b$1\x21\x30\x21\x1b(B\x1e";
            pos += length;
        }
        std::string all;
        while (all.size() < 8 * 1024 * 1024) all += one;
        return all;
    }();
    return text;
}

std::vector<std::string> Texts(const std::string& all) {
    std::vector<std::string> texts;
    size_t b = 0;
    while (b < all.size()) {
        size_t e = all.find('\x1e', b);
        if (e == std::string::npos) e = all.size();
        texts.push_back(all.substr(b, e - b));
        b = e + 1;
    }
    return texts;
}

void BM_Marc8ToUtf8_Mapper(benchmark::State& state) {
    const std::string& text = LargeMarc8Text();
    if (text.empty()) return state.SkipWithError("yaz-marcdump is not installed");
    auto mapper = TCharMapper::CreateByName("10 2 1", TCharSetConverter::kNumberedBaseName);
    if (!mapper) return state.SkipWithError("no 10-2-1.map");
    for (auto _ : state) benchmark::DoNotOptimize(mapper->Map(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Marc8ToUtf8_Mapper)->Unit(benchmark::kMillisecond)->UseRealTime();

// The way records use it: one call per subfield.
void BM_Marc8ToUtf8_MapperPerSubfield(benchmark::State& state) {
    const std::string& text = LargeMarc8Text();
    if (text.empty()) return state.SkipWithError("yaz-marcdump is not installed");
    static const std::vector<std::string> texts = Texts(text);
    auto mapper = TCharMapper::CreateByName("10 2 1", TCharSetConverter::kNumberedBaseName);
    if (!mapper) return state.SkipWithError("no 10-2-1.map");
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(mapper->Map(t));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Marc8ToUtf8_MapperPerSubfield)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Marc8ToUtf8_YazIconv(benchmark::State& state) {
    const std::string& text = LargeMarc8Text();
    if (text.empty() || !testing::HaveProgram("yaz-iconv")) return state.SkipWithError("yaz is not installed");
    testing::TempFile file(text);
    for (auto _ : state) {
        auto out = testing::RunProgram({"yaz-iconv", "-f", "MARC8", "-t", "UTF8", file.Path()});
        if (!out) return state.SkipWithError("yaz-iconv failed");
        benchmark::DoNotOptimize(out->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Marc8ToUtf8_YazIconv)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the largest mapping file: what a connection pays once.
void BM_LoadGB18030Mapping(benchmark::State& state) {
    for (auto _ : state) {
        auto mapper = TCharMapper::CreateFromFile(std::string(HALVEX_SOURCE_DIR) +
                                                  "/data/catalog/mappings/UTF8ToGB18030.map");
        if (!mapper) return state.SkipWithError("no UTF8ToGB18030.map");
        benchmark::DoNotOptimize(mapper.get());
    }
}
BENCHMARK(BM_LoadGB18030Mapping)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
