// The customer editor's rules without a window: the opt-in status machine,
// the header's card, the opening page, the programme id and the default
// secrets from the home phone.

#include "client/circ/patron_editor/patron_editor_dunq_rules.h"

#include <gtest/gtest.h>

#include "client/circ/patrons/patron_fields.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace dunq;

// Runs the window-free rules over tables of plain values, so a rule can be checked without opening
// the editor. A case fills the input, calls the function once and compares the result. The tests
// share nothing with one another; just the last one touches stored settings, and it makes
// temporary user folders before it does.
TEST(DunqOptIn, StatusMachine)
{
    // Dates count days, with the time of day as the fraction: 46000.5 is noon of day 46000. The
    // three differ, so a result shows which one it was taken from.
    const TDateTime now = 46000.5, loadedOptIn = 45000, loadedDisabled = 45500;
    const struct {
        const char* Name;
        bool IsNew, Checked;
        int Loaded;
        TDateTime LoadedOptIn;
        bool DisabledChecked;
        TDateTime Disabled;
        int Status;
        TDateTime OptInDate;
        // Each row loads the reason "was", so "Lost" in this column means that the function wrote
        // a reason of its own. One row expects that: status 2 with the new disabled date 45800.
        const char* Reason;
    } cases[] = {
        {"new, opted in", true, true, 0, 0, false, 0, 1, now, "was"},
        {"new, not opted in", true, false, 0, 0, false, 0, 0, 0, "was"},
        {"0 checked", false, true, 0, 0, false, 0, 2, now, "was"},
        {"0 checked keeps an opt-in date", false, true, 0, loadedOptIn, false, 0, 2, loadedOptIn, "was"},
        {"4 checked", false, true, 4, loadedOptIn, false, 0, 2, loadedOptIn, "was"},
        {"6 checked", false, true, 6, loadedOptIn, true, loadedDisabled, 5, loadedOptIn, "was"},
        {"2 checked stays", false, true, 2, loadedOptIn, false, 0, 2, loadedOptIn, "was"},
        {"1 unchecked", false, false, 1, loadedOptIn, false, 0, 4, loadedOptIn, "was"},
        {"2 unchecked", false, false, 2, loadedOptIn, false, 0, 4, loadedOptIn, "was"},
        {"3 unchecked", false, false, 3, loadedOptIn, false, 0, 4, loadedOptIn, "was"},
        {"5 unchecked", false, false, 5, loadedOptIn, true, loadedDisabled, 6, loadedOptIn, "was"},
        {"0 unchecked stays", false, false, 0, 0, false, 0, 0, 0, "was"},
        {"2 with a new disabled date", false, true, 2, loadedOptIn, true, 45800, 5, loadedOptIn, "Lost"},
        {"5 unchecked, new disabled date stays 6", false, false, 5, loadedOptIn, true, 45800, 6, loadedOptIn, "was"},
        {"the same disabled day changes nothing", false, true, 5, loadedOptIn, true, loadedDisabled + 0.4, 5,
         loadedOptIn, "was"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TOptInInput in;
        in.IsNew = c.IsNew;
        in.OptInChecked = c.Checked;
        in.LoadedStatus = c.Loaded;
        in.LoadedOptInDate = c.LoadedOptIn;
        in.LoadedDisabledReason = "was";
        // Status 2 thus carries 45000 and status 5 carries 45500. That makes 45500.4 in the last
        // row the loaded day again, although the times differ, while 45800 is a new day for either
        // status.
        in.LoadedStatusDate = c.Loaded > 2 ? loadedDisabled : c.LoadedOptIn;
        in.DisabledDateChecked = c.DisabledChecked;
        in.DisabledDate = c.Disabled;
        in.Now = now;
        const TOptInResult out = CollectOptIn(in);
        EXPECT_EQ(out.Status, c.Status);
        EXPECT_EQ(out.OptInDate, c.OptInDate);
        EXPECT_EQ(out.DisabledReason, c.Reason);
        EXPECT_EQ(out.DisabledDate, c.DisabledChecked ? c.Disabled : 0);
    }
    // The expire date only when its box is checked.
    TOptInInput in;
    in.ExpireDate = 47000;
    EXPECT_EQ(CollectOptIn(in).ExpireDate, 0);
    in.ExpireDateChecked = true;
    EXPECT_EQ(CollectOptIn(in).ExpireDate, 47000);
    EXPECT_EQ(OptInStatusText(5), "Lost");
    EXPECT_EQ(OptInStatusText(7), "Unknown status");
}

TEST(DunqHeader, TheCardTheHeaderShows)
{
    auto cards = [](std::vector<std::pair<std::string, std::string>> rows) {
        IListPtr list = TStdTypedListFactory::CreateList<IPatronBarcode>();
        for (const auto& [number, reason] : rows)
            list->Append(TPatronBarcodeFactory::CreateBarcode(number, reason, reason.empty() ? 0 : 45000, 0));
        return list;
    };
    EXPECT_EQ(HeaderBarcode(cards({{"111", "Lost"}, {"222", ""}})), "222");
    EXPECT_EQ(HeaderBarcode(cards({{"111", "Lost"}, {"222", "Delinquent"}})), "111");
    // The card without a number is passed over, 222 is taken for the time being, 333 replaces it
    // for having no reason, and 444 comes too late.
    EXPECT_EQ(HeaderBarcode(cards({{"", ""}, {"222", "Lost"}, {"333", ""}, {"444", ""}})), "333");
    EXPECT_EQ(HeaderBarcode(cards({{"", ""}})), "");
    EXPECT_EQ(HeaderBarcode(cards({})), "");
}

TEST(DunqStartPage, ParameterToPage)
{
    // In the rows from 5 to 10 the page is the parameter plus one. 4 and 11 both aim at page 4 and
    // fall back to 3 when the guarantor has no HKID, and 12 gives -1.
    const struct {
        int Parameter;
        bool GuarantorHKIDEmpty;
        int Page;
    } cases[] = {
        {0, false, 0}, {3, false, 3},  {4, false, 4},  {4, true, 3},  {5, false, 6},   {10, false, 11},
        {11, false, 4}, {11, true, 3}, {-1, false, -1}, {12, false, -1}, {7, true, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartPage(c.Parameter, 12, c.GuarantorHKIDEmpty), c.Page) << c.Parameter << " " << c.GuarantorHKIDEmpty;
}

TEST(DunqProgramId, Forms)
{
    // Length alone must not pass an id: "ABCD-1234" is as long as the accepted "ABC-12345", nine
    // characters. A refused id is expected back unchanged.
    const struct {
        const char* Id;
        bool Accepted;
        const char* Shown;
    } cases[] = {
        {"ab-12345", true, "AB-12345"}, {"ABC-12345", true, "ABC-12345"}, {"", true, ""},
        {"A-12345", false, "A-12345"},  {"AB-1234", false, "AB-1234"},    {"AB12345", false, "AB12345"},
        {"A1-12345", false, "A1-12345"}, {"AB-1234X", false, "AB-1234X"}, {"ABCD-1234", false, "ABCD-1234"},
    };
    for (const auto& c : cases) {
        // Starts empty, so the second check also proves that the function writes the text when it
        // refuses the id.
        std::string shown;
        EXPECT_EQ(NormalizeProgramId(c.Id, shown), c.Accepted) << c.Id;
        EXPECT_EQ(shown, c.Shown) << c.Id;
    }
}

TEST(DunqDefaultSecrets, LastFourDigitsOfThePhone)
{
    EXPECT_EQ(SecretFromPhone("2345-6701"), "6701");
    EXPECT_EQ(SecretFromPhone("(555) 123-4567"), "4567");
    // The mask's characters are no digits; fewer than four digits make none.
    EXPECT_EQ(SecretFromPhone("(___) ___-_123"), "");
    EXPECT_EQ(SecretFromPhone(""), "");
    // The folders must exist before the setting is read: the first read is to find nothing stored
    // and give the default, true.
    testing_support::TTemporaryUserFolders folders("dunq-rules");
    ASSERT_TRUE(folders.Made());
    EXPECT_TRUE(DefaultSecretsFromPhone());
    SetDefaultSecretsFromPhone(false);
    EXPECT_FALSE(DefaultSecretsFromPhone());
}

}  // namespace
}  // namespace halvex
