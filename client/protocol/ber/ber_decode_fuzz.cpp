// libFuzzer target: any octets given to the decoder, the re-encoder and the
// completeness scanner end in a value or a halvex::Exception, never in a
// crash, an over-read or undefined behaviour.

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "utilities/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    try {
        const halvex::TBERValue pdu = halvex::DecodePDU(octets);
        const std::string encoded = halvex::EncodePDU(pdu);
        halvex::DecodePDU(encoded);
    } catch (const halvex::Exception&) {
    }

    // Fed in chunks, the scanner agrees with the one-shot test.
    try {
        int64_t total = -1;
        const bool complete = halvex::BERElementComplete(octets, total);
        halvex::TBERScanner scanner;
        const size_t step = size > 0 ? 1 + data[0] % 7 : 1;
        bool chunked = false;
        for (size_t n = 0; n <= size && !chunked; n += step) chunked = scanner.Scan(octets.substr(0, n));
        if (!chunked) chunked = scanner.Scan(octets);
        if (chunked != complete || (complete && scanner.GetTotalLength() != total)) __builtin_trap();
    } catch (const halvex::Exception&) {
    }
    return 0;
}
