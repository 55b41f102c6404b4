#pragma once
// The acquisitions history the record view demonstration title carries in
// its full OPAC record: two order lines, the second inside the first.

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

// Element (4, 100) of the first order line.
TBERValue DemoAcqStatuses();

}  // namespace halvex::server
