// What the codec's reader and writer share: the octet ranges of secret
// fields and the finders that name them.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::ber_codec_detail {

using TRanges = std::vector<std::pair<size_t, size_t>>;

TExternalSecretFinder& ExternalSecretFinder();
TExternalValueSecretFinder& ExternalValueSecretFinder();
bool IsHiddenValue(const std::vector<const TBERValue*>& hidden, const TBERValue* value);

}  // namespace halvex::ber_codec_detail
