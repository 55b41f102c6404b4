// The auto-process codes and line treatments: the customer database mode's
// two extra codes, the finds by name and code, and names that follow the
// language table.
#include "client/acqz/orders/po_codes.h"

#include <gtest/gtest.h>

#include "client/acqz/acqz_modules.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/shell/data_modules.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

class POCodesTest : public TCurrentConnectionTest {
protected:
    // Has to run before the manager is made, because the constructor reads the mode and fixes the
    // length of the list.
    void Mode(int customer) { Connection.General({Flat(156, customer)}); }
};

TEST_F(POCodesTest, OutsideTheCustomerModeThereAreThreeAutoProcessCodes)
{
    Mode(0);
    TPOAutoProcessManager manager;
    ui::TStringList names;
    manager.ListNames(names);
    EXPECT_EQ(names.ToVector(), (Strings{"None", "Auto Receive", "Auto Receive & Invoice"}));
    // Code 3 has a row in the table but was not loaded in this mode, so the search by code runs to
    // the end of the list.
    EXPECT_EQ(manager.FindName(3), "");
    EXPECT_EQ(manager.FindCode("Auto Invoice & Pay"), -1);
    EXPECT_EQ(manager.FindCode("Auto Receive & Invoice"), 2);
}

TEST_F(POCodesTest, TheCustomerModeAddsCodesThreeAndFour)
{
    Mode(1);
    TPOAutoProcessManager manager;
    ui::TStringList names;
    manager.ListNames(names);
    ASSERT_EQ(names.GetCount(), 5);
    EXPECT_EQ(manager.FindName(3), "Auto Receive, Invoice & Pay");
    EXPECT_EQ(manager.FindCode("Auto Invoice & Pay"), 4);
    // Names match exactly, case and all.
    EXPECT_EQ(manager.FindCode("auto invoice & pay"), -1);
}

TEST_F(POCodesTest, TreatmentsAnswerByNameAndCode)
{
    TPOLineTreatmentManager manager;
    ui::TStringList names;
    manager.ListNames(names);
    EXPECT_EQ(names.ToVector(), (Strings{"B", "D", "FCH", "FLM", "TBD1", "TBD2", " "}));
    struct Case {
        const char* name;
        int32_t code;
    };
    // Nothing is trimmed or folded: one blank finds code 6 while the empty string finds nothing,
    // and "B " fails because of its trailing blank.
    for (const Case& c : {Case{" ", 6}, Case{"", -1}, Case{"FLM", 3}, Case{"flm", -1}, Case{"B ", -1}})
        EXPECT_EQ(manager.FindCode(c.name), c.code) << '"' << c.name << '"';
    EXPECT_EQ(manager.FindName(kPOLineTreatmentNone), " ");
    // The codes run from 0 to 6, so 7 and -1 lie just outside both ends.
    EXPECT_EQ(manager.FindName(7), "");
    EXPECT_EQ(manager.FindName(-1), "");
}

using POCodeNamesTest = ui::testing::TUiTest;

TEST_F(POCodeNamesTest, ATranslatedNameIsFoundOnlyUnderItsTranslation)
{
    auto* module = ui::Create<TAcqModule>(&ui::Application());
    // Must be set before the managers are made; with a null module CodeName returns the built-in
    // text and the translator is not consulted.
    AcqModule = module;
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) {
        if (section == "AcqModule" && key == "POLineTreatmentD") return std::string("Dépôt");
        if (section == "AcqModule" && key == "POAutoProcessNone") return std::string("Aucun");
        // An empty answer means no translation, and the module's own text is then used, as the FCH
        // check below shows.
        return std::string();
    });
    TPOLineTreatmentManager treatments;
    TPOAutoProcessManager autoProcess;
    // The entries hold their names as strings of their own, so translator and module can go before
    // the checks.
    SetMessageTranslator(nullptr);
    AcqModule = nullptr;
    ui::TComponent::Free(module);

    EXPECT_EQ(treatments.FindCode("Dépôt"), 1);
    // The translation replaces the built-in name in the entry, so the old text no longer finds it.
    EXPECT_EQ(treatments.FindCode("D"), -1);
    EXPECT_EQ(treatments.FindName(2), "FCH");  // untranslated: the module's own text
    EXPECT_EQ(autoProcess.FindName(0), "Aucun");
    EXPECT_EQ(autoProcess.FindCode("None"), -1);
}

}  // namespace
}  // namespace halvex
