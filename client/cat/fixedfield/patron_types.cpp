/*
 * Supplies the patron types from a configuration parameter of the current connection, unless
 * another manager has been installed in its place.
 */
#include "client/cat/fixedfield/patron_types.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_value.h"

namespace halvex {

namespace {

constexpr int kPatronTypesParameter = 13;

class TParameterPatronTypes : public IPatronTypeManager {
public:
    std::vector<TPatronType> GetPatronTypes(const std::string& institution) override
    {
        std::vector<TPatronType> types;
        IParameterConnection* connection = GetCurrentParameterConnection();
        const auto parameter = connection ? connection->GetConfigurationParameter(pkGeneral, kPatronTypesParameter)
                                          : nullptr;
        // Without a connection or the parameter the list is simply empty.
        if (!parameter) return types;
        for (int row = 0; row < parameter->GetCount(); ++row) {
            TPatronType type{parameter->GetValue({row, 0}).AsString(), parameter->GetValue({row, 1}).AsString(),
                             parameter->GetValue({row, 2}).AsString()};
            // An empty institution on either side matches: asked for 1, a row for 2 is dropped and
            // one without institution is kept.
            if (type.Institution.empty() || institution.empty() || type.Institution == institution)
                types.push_back(std::move(type));
        }
        return types;
    }
};

// Function-local static behind a reference, so GetManager and SetManager share one pointer that
// starts as null.
IPatronTypeManager*& Installed()
{
    static IPatronTypeManager* manager = nullptr;
    return manager;
}

}  // namespace

IPatronTypeManager& TPatronTypeManagerFactory::GetManager()
{
    static TParameterPatronTypes reader;
    return Installed() ? *Installed() : reader;
}

void TPatronTypeManagerFactory::SetManager(IPatronTypeManager* manager)
{
    // The manager is not owned; null brings the parameter reader back.
    Installed() = manager;
}

}  // namespace halvex
