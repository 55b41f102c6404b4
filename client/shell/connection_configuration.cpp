/*
 * Turns a connection's MARC flag into a format name and stores that name as a setting. The
 * connection is wrapped in an adapter that answers the flag's questions, and Apply goes from
 * record format to format number to name. The adapter keeps a plain pointer, so the connection
 * must outlive it.
 */
#include "client/shell/connection_configuration.h"

#include <string>

#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// The MARC flag's view of a connection: the first cell of a general parameter.
class TConnectionMARCFlag : public IMARCFlagConnection {
public:
    explicit TConnectionMARCFlag(TConnection* connection) : connection_(connection) {}
    bool GetConfigurationParameter(int number, std::string& value) override {
        // A missing parameter and a first cell whose read throws both give false, and value is
        // assigned only when the read succeeds.
        std::unique_ptr<TConfigurationParameter> parameter = connection_->GetConfigurationParameter(0, number);
        if (!parameter) return false;
        try {
            value = parameter->GetValue({0, 0}).AsString();
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    std::string GetPreferredRecordSyntax() override { return connection_->GetPreferredRecordSyntax(); }

private:
    TConnection* connection_;
};

}  // namespace

std::shared_ptr<IMARCFlagConnection> MakeMARCFlagConnection(TConnection* connection) {
    // A null connection gives a null adapter, which is what Apply tests for.
    return connection ? std::make_shared<TConnectionMARCFlag>(connection) : nullptr;
}

TConnectionConfiguration::TConnectionConfiguration(TConnection* connection)
    : connection_(MakeMARCFlagConnection(connection)) {}

TConnectionConfiguration::TConnectionConfiguration(std::shared_ptr<IMARCFlagConnection> connection)
    : connection_(std::move(connection)) {}

// A record format not listed here gives 0, and Apply still writes the setting, with the name of
// format 0.
int TConnectionConfiguration::FormatNumberOfRecordFormat(int recordFormat) {
    switch (recordFormat) {
        case kMARCFlagFormatMARC21ISSN: return 1;
        case kMARCFlagFormatCATMARC: return 2;
        case kMARCFlagFormatUNIMARCWithMARC21Auth: return 4;
        case kMARCFlagFormatUNIMARCWithUNIMARCAuth: return 5;
        default: return 0;
    }
}

void TConnectionConfiguration::Apply() {
    if (!connection_) return;
    int format = FormatNumberOfRecordFormat(TMARCFlag(connection_).GetRecordFormat());
    TCatalogingRegistryInterface().SetBibliographicMARCFormatName(Globals().GetFormatName(format));
}

}  // namespace halvex
