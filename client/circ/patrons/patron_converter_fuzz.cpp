// libFuzzer target: any bytes read as a patron record, through the
// converter's read, update and build. Neither may touch memory outside what
// it owns; errors of the record model (a record too large to write) are
// exceptions, never crashes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/circ/patrons/patron_converter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/circulation/patron_secrets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace halvex;
    std::string text(reinterpret_cast<const char*>(data), size);
    // As sent and as a patron record, whatever its leader said.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (text.size() <= 6 || text[6] == 'P') break;
            text[6] = 'P';
        }
        for (const auto& [from, to] : TPatronSecrets::FindSecretRanges(text))
            if (from > to || to > text.size()) __builtin_trap();
        try {
            auto record = TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
            TPatronConverter converter;
            auto fields = converter.FromMARC(*record, 1);
            converter.UpdateMARC(*record, *fields, 1, true);
            record->RemoveEmptyFields();
            TPatronSecrets::Strip(*record);
            BuildRecordText(*record, false);
            auto fresh = converter.ToMARC(*converter.FromMARC(*record, 1), true, true, true);
            BuildRecordText(*fresh, false);
        } catch (const Exception&) {
        }
    }
    return 0;
}
