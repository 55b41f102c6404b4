/*
 * Connects the ISSN code to the rest of the program through registries: the record categories go
 * in as a shared object behind an interface, and the other parts through their own install
 * functions.
 */
#include "client/acqz/issn/issn_services.h"

#include <memory>

#include "client/acqz/issn/issn_list_of_titles_form.h"
#include "client/acqz/issn/issn_lot_output.h"
#include "client/acqz/issn/lstwa_output.h"
#include "client/acqz/issn/serial_abbreviation.h"
#include "client/acqz/issn/serial_abbreviation_form.h"
#include "client/acqz/issn/thank_you_secretary.h"
#include "client/cat/editor/bib_level_generator.h"
#include "client/protocol/records/catalogue/issn_categories.h"
#include "client/protocol/records/catalogue/issn_marc21_adapter.h"
#include "client/shell/connection_configuration.h"

namespace halvex {
namespace {

class TRegisterCategories : public IISSNCategories {
public:
    bool IsISSNMARC21(TConnection* connection) override
    {
        // Without a connection the answer is false, and the adapter is not asked.
        return connection && TISSNMARC21Adapter::IsISSNMARC21(MakeMARCFlagConnection(connection));
    }
    std::vector<std::string> GetCategories() override { return TISSNCategoryList::CodedNames(); }
};

}  // namespace

void InstallISSNServices()
{
    SetISSNCategories(std::make_shared<TRegisterCategories>());
    // Registers only on the first call, so the later calls made when abbreviation records are
    // created or fetched do no harm.
    RegisterSerialAbbreviationRecordClass();
    InstallISSNLOTGenerators();
    InstallLSTWAGenerator();
    InstallThankYouSecretaries();
    InstallISSNListOfTitles();
    InstallSerialAbbreviationWindows();
}

}  // namespace halvex
