// libFuzzer target: any bytes through the reader, in the plain and a format
// class, then the record written again. The reader must neither throw nor
// touch memory outside the input; the writer may refuse oversize records.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace halvex;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* syntax : {kMARC21RecordSyntax, kCATMARCRecordSyntax}) {
        auto record = TMARCRecFactory::CreateRecord(text, syntax);
        try {
            const std::string written = BuildRecordText(*record, false);
            // What the writer makes, the reader reads again.
            auto again = TMARCRecFactory::CreateRecord(written, syntax);
            if (again->GetTagCount() != record->GetTagCount()) __builtin_trap();
        } catch (const Exception&) {
        }
    }
    return 0;
}
