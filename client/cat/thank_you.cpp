#include "client/cat/thank_you.h"

#include <utility>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex {

namespace {

class TStandInSecretary : public IThankYouSecretary {
public:
    void AddRecord(TMARCRec&) override {}
    void PrintLetters() override {}
    void ClearData() override {}
};

// A function-local static is constructed on first use, so a maker can be installed even during
// another file's static initialisation.
TThankYouSecretaryMaker& Maker() {
    static TThankYouSecretaryMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<IThankYouSecretary> TThankYouFactory::CreateSecretary() {
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (!connection) return nullptr;
    if (Maker()) return Maker()(*connection);
    return std::make_unique<TStandInSecretary>();
}

void TThankYouFactory::SetSecretaryMaker(TThankYouSecretaryMaker maker) { Maker() = std::move(maker); }

}  // namespace halvex
