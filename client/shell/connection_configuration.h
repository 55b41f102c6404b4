#pragma once
// The cataloguing MARC format follows the server: whenever the main window's
// current connection changes, the format that the connection's MARC flag
// gives is stored as the per-user setting "BibliographicMARCFormat".

#include <memory>

#include "utilities/object.h"

namespace halvex {

class TConnection;
class IMARCFlagConnection;

// The MARC flag's view of a connection (not owned); nullptr for none.
std::shared_ptr<IMARCFlagConnection> MakeMARCFlagConnection(TConnection* connection);

class TConnectionConfiguration : public TObject {
public:
    // The connection is not owned; nullptr makes Apply do nothing.
    explicit TConnectionConfiguration(TConnection* connection);
    explicit TConnectionConfiguration(std::shared_ptr<IMARCFlagConnection> connection);

    void Apply();

    // The format number of TGlobals for a record format of the MARC flag:
    // 6 gives 1, 8 gives 2, 7 gives 4, 9 gives 5, anything else 0.
    static int FormatNumberOfRecordFormat(int recordFormat);

private:
    std::shared_ptr<IMARCFlagConnection> connection_;
};

}  // namespace halvex
