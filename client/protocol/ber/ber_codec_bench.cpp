// Decode and encode of present responses with MARC records and of a search
// request; YAZ's own codec on the same octets as the reference. In the
// instruction-count mode (utilities/testing/instruction_count.h) each runs
// 100 times.

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "utilities/testing/instruction_count.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifdef HALVEX_HAVE_YAZ
#include <yaz/odr.h>
#include <yaz/proto.h>
#endif

namespace halvex {
namespace {

using namespace ber_tables;

// A file that cannot be opened yields an empty string, not an error; MarcRecords turns that into
// its exception.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The ISO 2709 records of a real file, split by their leader lengths.
std::vector<std::string> MarcRecords()
{
    const std::string file = ReadFile(std::filesystem::path(HALVEX_SHARED_DATA) / "marc" / "sample-utf8-142.mrc");
    std::vector<std::string> records;
    size_t pos = 0;
    // The five leader digits must all be there before they are read, so a shorter tail ends the
    // split.
    while (pos + 5 <= file.size()) {
        const size_t length = std::stoul(file.substr(pos, 5));
        // An ISO 2709 leader alone is 24 octets, so a smaller length is no record, and a length of
        // 0 would leave pos in place forever. A record running past the end stops the split too,
        // keeping the records found so far.
        if (length < 24 || pos + length > file.size()) break;
        records.push_back(file.substr(pos, length));
        pos += length;
    }
    if (records.empty()) throw std::runtime_error("no MARC records in the shared data");
    return records;
}

std::string MakePresentResponse(size_t count)
{
    // Read and split on the first call only; later calls share the records.
    static const std::vector<std::string> marc = MarcRecords();
    TBERValue present = TBERValue::Sequence(PresentResponse);
    present[1] = TBERValue::Integer(static_cast<int64_t>(count));
    // The position after the last record returned: 100 records from position 1 give 101.
    present[2] = TBERValue::Integer(static_cast<int64_t>(count) + 1);
    present[3] = TBERValue::Integer(0);
    std::vector<TBERValue> items;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TBERValue npr = TBERValue::Sequence(NamePlusRecord);
        npr[0] = TBERValue::Text("Default", TTagKind::TTbPChar);
        TBERValue record = TBERValue::Sequence(ExplicitExternal);
        // The sample records repeat in turn when count exceeds them: with three records, item 3
        // carries record 0 again.
        record[0] = TBERValue::ExternalOctets("1.2.840.10003.5.10", marc[i % marc.size()]);
        npr[1] = TBERValue::Choice(1, std::move(record));
        items.push_back(std::move(npr));
    }
    present[4] = TBERValue::Choice(28, TBERValue::SequenceOf(std::move(items)));
    return EncodePDU(TBERValue::Choice(25, present));
}

std::string SearchRequestOctets()
{
    return ReadFile(std::filesystem::path(HALVEX_SHARED_DATA) / "z3950" / "07-searchRequest-and-author-title-truncation.ber");
}

std::string Octets(int which)
{
    return which == 0 ? SearchRequestOctets() : MakePresentResponse(static_cast<size_t>(which));
}

std::string CountName(const char* family, const benchmark::State& state)
{
    // Gives names such as "BM_HalvexDecode/100", the form Google Benchmark itself prints for one
    // argument.
    return std::string(family) + "/" + std::to_string(state.range(0));
}

void BM_HalvexDecode(benchmark::State& state)
{
    const std::string octets = Octets(static_cast<int>(state.range(0)));
    {
        // The block ends the counter's life right after the loop, so neither building the octets
        // nor the byte total below falls within it.
        bench::TCountedLoop counted(CountName("BM_HalvexDecode", state));
        for (auto _ : state) benchmark::DoNotOptimize(DecodePDU(octets));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * octets.size()));
}

void BM_HalvexEncode(benchmark::State& state)
{
    // Decoded once ahead of the loop, so that only the encoding is repeated.
    const TBERValue pdu = DecodePDU(Octets(static_cast<int>(state.range(0))));
    size_t size = 0;
    {
        bench::TCountedLoop counted(CountName("BM_HalvexEncode", state));
        for (auto _ : state) {
            const std::string octets = EncodePDU(pdu);
            // The string dies with each iteration, so its size is kept for the byte total.
            size = octets.size();
            benchmark::DoNotOptimize(octets.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The receive loop's completeness test over a large indefinite-length PDU
// arriving in 16-octet chunks: linear in the octets, not in the chunks.
void BM_ScannerSmallChunks(benchmark::State& state)
{
    std::string octets = MakePresentResponse(static_cast<size_t>(state.range(0)));
    // YAZ's form: the outer elements with indefinite lengths.
    const std::string indefinite = [&] {
        // Copying one identifier octet is enough because tag 25 is below 31 and fits in it: 0xA0 |
        // 25 = 0xB9. The octet 0x80 then replaces the definite length, ReadLength moves pos past
        // the old one, and two zero octets close the content.
        std::string s = octets.substr(0, 1) + std::string(1, '\x80');
        size_t pos = 1;
        int32_t length;
        ReadLength(octets, pos, length);
        s += octets.substr(pos) + std::string(2, '\0');
        return s;
    }();
    for (auto _ : state) {
        // A new scanner for each iteration, since it carries its progress from one Scan to the
        // next.
        TBERScanner scanner;
        bool complete = false;
        // Each call sees the whole prefix so far, not just the new chunk: 40 octets are offered as
        // 16, 32 and 40. Only a true result ends the loop, so the octets must form a complete PDU.
        for (size_t n = 16; !complete; n = std::min(n + 16, indefinite.size())) complete = scanner.Scan(std::string_view(indefinite).substr(0, n));
        benchmark::DoNotOptimize(complete);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * indefinite.size()));
}
BENCHMARK(BM_ScannerSmallChunks)->Arg(100)->Arg(1000);

// What any encoder of a present response at least does: the records' octets
// appended to one new buffer. Its growth from 100 to 1000 records is the
// machine's (the caches), not the codec's.
void BM_RecordCopyFloor(benchmark::State& state)
{
    static const std::vector<std::string> marc = MarcRecords();
    std::vector<std::string> records;
    size_t total = 0;
    for (size_t i = 0; i < static_cast<size_t>(state.range(0)); ++i) {
        records.push_back(marc[i % marc.size()]);
        // Counts 40 filler octets for each record, matching the append in the loop: records of 700
        // and 800 octets make 1580. The reserve then covers everything and no append reallocates.
        total += records.back().size() + 40;
    }
    for (auto _ : state) {
        std::string octets;
        octets.reserve(total);
        for (const std::string& record : records) {
            octets.append(40, '\0');
            octets.append(record);
        }
        benchmark::DoNotOptimize(octets.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

// range(0): 0 the search request, else the number of records presented.
BENCHMARK(BM_HalvexDecode)->Arg(0)->Arg(100)->Arg(1000)->Apply(bench::FixedInCountMode<100>);
BENCHMARK(BM_HalvexEncode)->Arg(0)->Arg(100)->Arg(1000)->Apply(bench::FixedInCountMode<100>);
BENCHMARK(BM_RecordCopyFloor)->Arg(100)->Arg(1000);

#ifdef HALVEX_HAVE_YAZ
void BM_YazDecode(benchmark::State& state)
{
    // Not const, because odr_setbuf takes a plain char pointer; the string must outlive the
    // decoding.
    std::string octets = Octets(static_cast<int>(state.range(0)));
    ODR odr = odr_createmem(ODR_DECODE);
    // Held in an optional so that reset() can end the count before the ODR stream is destroyed.
    std::optional<bench::TCountedLoop> counted(std::in_place, CountName("BM_YazDecode", state));
    for (auto _ : state) {
        odr_setbuf(odr, octets.data(), static_cast<int>(octets.size()), 0);
        Z_APDU* apdu = nullptr;
        if (!z_APDU(odr, &apdu, 0, nullptr)) {
            state.SkipWithError("YAZ could not decode");
            // SkipWithError does not leave the loop by itself. Breaking out still reaches the
            // cleanup below.
            break;
        }
        benchmark::DoNotOptimize(apdu);
        // Releases the memory of the decoded tree, which would otherwise pile up over the
        // iterations; apdu is dangling from here on.
        odr_reset(odr);
    }
    counted.reset();
    odr_destroy(odr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * octets.size()));
}

void BM_YazEncode(benchmark::State& state)
{
    std::string octets = Octets(static_cast<int>(state.range(0)));
    // The tree behind apdu lives in this stream's memory, so the decoder may be neither reset nor
    // destroyed until the last encoding is done.
    ODR decoder = odr_createmem(ODR_DECODE);
    odr_setbuf(decoder, octets.data(), static_cast<int>(octets.size()), 0);
    Z_APDU* apdu = nullptr;
    if (!z_APDU(decoder, &apdu, 0, nullptr)) {
        state.SkipWithError("YAZ could not decode");
        odr_destroy(decoder);
        return;
    }
    ODR encoder = odr_createmem(ODR_ENCODE);
    int size = 0;
    std::optional<bench::TCountedLoop> counted(std::in_place, CountName("BM_YazEncode", state));
    for (auto _ : state) {
        // The same z_APDU call as above; the stream's direction makes it write the tree instead of
        // reading one.
        if (!z_APDU(encoder, &apdu, 0, nullptr)) {
            state.SkipWithError("YAZ could not encode");
            break;
        }
        // The buffer belongs to the encoder and is used before odr_reset, which rewinds the stream
        // for the next iteration. The last size serves the byte total.
        char* buffer = odr_getbuf(encoder, &size, nullptr);
        benchmark::DoNotOptimize(buffer);
        odr_reset(encoder);
    }
    counted.reset();
    odr_destroy(encoder);
    odr_destroy(decoder);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The same arguments as the Halvex benchmarks, so results pair up by size.
BENCHMARK(BM_YazDecode)->Arg(0)->Arg(100)->Arg(1000)->Apply(bench::FixedInCountMode<100>);
BENCHMARK(BM_YazEncode)->Arg(0)->Arg(100)->Arg(1000)->Apply(bench::FixedInCountMode<100>);
#endif

}  // namespace
}  // namespace halvex
