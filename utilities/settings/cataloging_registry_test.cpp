/*
 * Drives the cataloging settings against a real key tree and a test connection, checking where
 * each value is read from and written to. A test builds the settings object, plants or inspects
 * values through a second registry object, and compares both views. The connection decides the
 * path: without one, or on another server, the plain value counts; on the system's own server the
 * denied permissions and the logged-in user's name take over. Since the gates are consulted at
 * each call, tests change the connection while the settings object lives.
 */
#include "utilities/settings/cataloging_registry.h"

#include <algorithm>

#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

using testing_support::Dword;
using testing_support::SettingsTest;

class CatalogingRegistryTest : public SettingsTest {};

// A permission counts as granted unless its name is put in the connection's Denied set, so a case
// that denies nothing means on and free to change.
constexpr const char* FileOn = "cataloging.saveToFileValidation.on";
constexpr const char* FileChange = "cataloging.saveToFileValidation.change";

TEST_F(CatalogingRegistryTest, GatedValueFollowsTheServerThenTheUser) {
    enum Server { None, Own, Other };
    struct Case {
        const char* what;
        Server server;
        bool onDenied, changeDenied;
        int plain;    // -1 not stored
        int perUser;  // -1 not stored; stored for the user "jim"
        bool expected;
    };
    // Plain and per-user values mostly contradict each other, so a read from the wrong place
    // shows. With both permissions granted, plain 1 and per-user 0 give false: the user's choice
    // wins. With change denied the same per-user 0 is ignored and the granted "on" gives true.
    const Case cases[] = {
        {"no connection: plain default", None, false, false, -1, -1, false},
        {"no connection: plain value", None, false, false, 1, 0, true},
        {"other server: plain value", Other, true, true, 1, 0, true},
        {"own server says nothing: on", Own, false, false, -1, -1, true},
        {"own server: plain value plays no part", Own, false, false, 0, -1, true},
        {"own server: both denied", Own, true, true, 1, 1, false},
        {"own server: on, may not change", Own, false, true, 0, 0, true},
        {"own server: user's choice decides", Own, false, false, 1, 0, false},
        {"own server: user's choice switches on", Own, true, false, 0, 1, true},
        {"own server: off and no user choice", Own, true, false, 1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Empties the section before each case; otherwise a per-user value left by one case
            // would decide the next one, whose -1 means that nothing is stored.
            TRegistry reset;
            reset.DeleteKey("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging");
        }
        SetSettingsConnectionSource(nullptr);
        if (c.server != None) {
            // Connect(0) stands for the system's own server and Connect(1) for another one, here
            // and in the tests below.
            auto connection = Connect(c.server == Own ? 0 : 1);
            if (c.onDenied) connection->Denied.insert(FileOn);
            if (c.changeDenied) connection->Denied.insert(FileChange);
        }
        TCatalogingRegistryInterface settings;
        auto raw = Raw("Cataloging");
        // Written past the setter, which would itself choose between the plain and the per-user
        // place; a case must be able to fill both, whatever its permissions say.
        if (c.plain >= 0) raw->WriteValue("ValidateAtSaveToFileTime", TRegDataType::rdInteger, Dword(c.plain));
        if (c.perUser >= 0)
            raw->WriteValue("UserBased-ValidateAtSaveToFileTime\\jim", TRegDataType::rdInteger, Dword(c.perUser));
        EXPECT_EQ(settings.GetValidateAtSaveToFileTime(), c.expected);
    }
}

TEST_F(CatalogingRegistryTest, GatedWritesGoWhereTheReadLooks) {
    TCatalogingRegistryInterface settings;
    auto raw = Raw("Cataloging");

    settings.SetValidateAtSaveToDatabaseTime(false);  // no connection: the plain value
    EXPECT_TRUE(raw->ValueExists("ValidateAtSaveToDatabaseTime"));
    EXPECT_FALSE(settings.GetValidateAtSaveToDatabaseTime());

    auto connection = Connect(0);
    // The plain false written above is still stored, but it plays no part here: no per-user value
    // exists yet, so the granted "on" permission gives true.
    EXPECT_TRUE(settings.GetValidateAtSaveToDatabaseTime());
    settings.SetValidateAtSaveToDatabaseTime(false);
    EXPECT_TRUE(raw->ValueExists("UserBased-ValidateAtSaveToDatabaseTime\\jim"));
    EXPECT_FALSE(settings.GetValidateAtSaveToDatabaseTime());

    // Two users of one account keep their own values.
    connection->UserID = "ann";
    EXPECT_TRUE(settings.GetValidateAtSaveToDatabaseTime());
    settings.SetUseSpecificValidationRuleFiles(true);
    // The stored name ends in "RuleFile", without the final s of the methods' names. Values
    // already stored are found only under this spelling.
    EXPECT_TRUE(raw->ValueExists("UserBased-UseSpecificValidationRuleFile\\ann"));
    EXPECT_TRUE(settings.GetUseSpecificValidationRuleFiles());

    // The user may not choose: nothing is stored.
    connection->Denied.insert("cataloging.editFixedFields.change");
    // Comparing the whole list of names catches a stray write under either the plain or the
    // per-user name.
    auto before = raw->GetValueNames();
    settings.SetEdit008InMARCEditor(true);
    EXPECT_EQ(raw->GetValueNames(), before);
}

TEST_F(CatalogingRegistryTest, FixedFieldEditingNeedsParameter89) {
    TCatalogingRegistryInterface settings;
    settings.SetEdit008InMARCEditor(true);
    EXPECT_TRUE(TFixedFieldDirectEditFlag::IsAllowed());
    EXPECT_TRUE(settings.GetEdit008InMARCEditor());

    auto other = Connect(1);
    EXPECT_TRUE(settings.GetEdit008InMARCEditor());  // no parameter 89
    other->Parameters[{0, 89}] = 0;
    EXPECT_TRUE(settings.GetEdit008InMARCEditor());
    // Any result here but false would mean the flag is ignored, for the stored choice is still
    // true. Off the own server both must agree: 0 with true allows editing, 3 with true does not.
    other->Parameters[{0, 89}] = 3;
    EXPECT_FALSE(TFixedFieldDirectEditFlag::IsAllowed());
    EXPECT_FALSE(settings.GetEdit008InMARCEditor());
    // Allows editing again, so that the false below can come only from the stored choice.
    other->Parameters[{0, 89}] = 0;
    settings.SetEdit008InMARCEditor(false);
    EXPECT_FALSE(settings.GetEdit008InMARCEditor());
}

TEST_F(CatalogingRegistryTest, PatronEditorNeverOnAgainstTheServer) {
    struct Case {
        const char* what;
        int server;  // -1 none
        bool onDenied, changeDenied, stored;
        bool expected;
    };
    // Unlike the validation setting above, a stored true cannot override a denied "on" permission.
    // A stored false is overridden only when "on" is granted and "change" is denied.
    const Case cases[] = {
        {"no connection", -1, false, false, true, false},
        {"other server", 1, false, false, true, false},
        {"server switches it on", 0, false, true, false, true},
        {"user's choice on", 0, false, false, true, true},
        {"user's choice off", 0, false, false, false, false},
        {"server switches it off, store says on", 0, true, false, true, false},
        {"server switches it off for good", 0, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetSettingsConnectionSource(nullptr);
        if (c.server >= 0) {
            auto connection = Connect(c.server);
            if (c.onDenied) connection->Denied.insert("cataloging.usePatronEditor.on");
            if (c.changeDenied) connection->Denied.insert("cataloging.usePatronEditor.change");
        }
        TCatalogingRegistryInterface settings;
        // The setter writes without asking the server, so each case overwrites the value of the
        // one before and the section needs no reset.
        settings.SetUsePatronEditor(c.stored);
        EXPECT_EQ(settings.GetUsePatronEditor(), c.expected);
    }
}

TEST_F(CatalogingRegistryTest, DelimiterFormatAndTagLists) {
    TCatalogingRegistryInterface settings;
    EXPECT_EQ(settings.GetMARCEditorSubfieldDelimiter(), '\\');
    settings.SetMARCEditorSubfieldDelimiter('$');
    EXPECT_EQ(settings.GetMARCEditorSubfieldDelimiter(), '$');
    settings.SetMARCEditorSubfieldDelimiter('#');
    EXPECT_EQ(settings.GetMARCEditorSubfieldDelimiter(), '\\');

    EXPECT_EQ(settings.GetBibliographicMARCFormatName(), "MARC 21");
    // The whole identifier must match: the first entry begins with the text of the second, yet
    // gives 0 and not 4. The entry with a trailing dot follows one that stored format 1, so its 0
    // also shows that an unknown syntax overwrites the earlier format.
    const std::pair<const char*, int> syntaxes[] = {
        {"1.2.840.10003.5.10", 0}, {"1.2.840.10003.5.1", 4}, {"1.2.840.10003.5.22", 2},
        {"1.2.840.10003.5.1000.24.40", 1}, {"1.2.840.10003.5.1.", 0}, {"", 0},
    };
    for (auto [oid, format] : syntaxes) {
        settings.SetBibliographicMARCFormatByRecordSyntax(oid);
        EXPECT_EQ(settings.GetBibliographicMARCFormat(), format) << oid;
    }
    settings.SetBibliographicMARCFormatByRecordSyntax("1.2.840.10003.5.1");
    EXPECT_EQ(settings.GetBibliographicMARCFormatName(), "UNIMARC (w/MARC21 Auth)");
    settings.SetBibliographicMARCFormatName("SWEMARC");
    EXPECT_EQ(settings.GetBibliographicMARCFormat(), 3);
    settings.SetBibliographicMARCFormatName("catmarc");  // names compare exactly
    EXPECT_EQ(settings.GetBibliographicMARCFormat(), 0);

    EXPECT_EQ(settings.GetTagsToNotShowInMARCEditor(), "001 003 005 039 999");
    // Blanks and a tab after 001 shrink to one blank, as do the three line-end characters after
    // 005.
    settings.SetTagsToNotShowInMARCEditor("001  \t005\r\n\n999");
    EXPECT_EQ(settings.GetTagsToNotShowInMARCEditor(), "001 005 999");
    // Leading and trailing runs shrink to one blank but are not trimmed away.
    settings.SetCopyCat003Values("\t a  b ");
    EXPECT_EQ(settings.GetCopyCat003Values(), " a b ");
    settings.SetDefaultLibrarySymbol("a  b");  // not a list: kept as given
    EXPECT_EQ(settings.GetDefaultLibrarySymbol(), "a  b");
    EXPECT_EQ(settings.GetNonSortingMarkers(), "|");
}

TEST_F(CatalogingRegistryTest, FileDefaultsLieInTheDataFolder) {
    TCatalogingRegistryInterface settings;
    std::string data = dir_ + "/data/halvex/";
    EXPECT_EQ(TCatalogingRegistryInterface::GetDefaultLabelSourceFile(), data + "Catalog/Labels.rec");
    EXPECT_EQ(settings.GetLabelSourceFile(), data + "Catalog/Labels.rec");
    EXPECT_EQ(settings.GetMARCEditorDefaultHoldingsWorkform(), data + "Catalog/Holds.wfm");
    // This default is a folder and keeps its closing slash.
    EXPECT_EQ(settings.GetSavedCopiesRec(), data + "Catalog/");
    EXPECT_EQ(settings.GetTessumLocation(), data + "Tessum/tessum");
    EXPECT_EQ(settings.GetOCLCImportExportFile(), data + "OCLC/Passport/Export.dat");
    settings.SetTessumLocation("/opt/tessum/bin/tessum");
    EXPECT_EQ(settings.GetTessumLocation(), "/opt/tessum/bin/tessum");
}

TEST_F(CatalogingRegistryTest, ShortCutListRoundTripsExactly) {
    TCatalogingRegistryInterface settings;
    auto list = settings.GetEditorShortCuts();
    EXPECT_TRUE(list->empty());
    // Reading the list is enough to have the subkey in place, even when it holds nothing.
    EXPECT_TRUE(Raw("Cataloging")->KeyExists("EditorShortCuts"));

    // In decimal 16496, the form in which the code becomes the value's name in the store.
    const std::uint16_t ctrlF1 = 0x4070;

    auto mine = std::make_shared<TShortCutList>();
    mine->push_back(TShortCutFactory::CreateShortCut(ctrlF1, "‡a Größe"));
    mine->push_back(TShortCutFactory::CreateShortCut(41025, "second"));
    settings.SetEditorShortCuts(mine);
    {
        TRegistry raw;
        ASSERT_TRUE(raw.OpenKey(std::string(ProductKey) + "Cataloging\\EditorShortCuts", false));
        EXPECT_EQ(raw.GetValueNames(), (std::vector<std::string>{"16496", "41025"}));
        // The stored text carries a closing zero byte, which is added as a character because a
        // string literal would be cut off there.
        EXPECT_EQ(raw.ReadValue("16496")->Data, std::string("‡a Größe") + '\0');
    }
    // The store object is back on the section key.
    settings.SetAddSymbol(true);
    EXPECT_TRUE(Raw("Cataloging")->ValueExists("AddSymbol"));

    // Another object reads the same list; a shorter list removes the rest.
    TCatalogingRegistryInterface other;
    auto read = other.GetEditorShortCuts();
    ASSERT_EQ(read->size(), 2u);
    auto found = std::find_if(read->begin(), read->end(), TShortcutMatch(ctrlF1));
    ASSERT_NE(found, read->end());
    EXPECT_EQ((*found)->GetText(), "‡a Größe");
    EXPECT_EQ(std::find_if(read->begin(), read->end(), TShortcutMatch(0)), read->end());

    // The settings object shares this list, so its own copy shrinks at once; the store changes
    // only with the next Set.
    mine->pop_back();
    settings.SetEditorShortCuts(mine);
    auto again = other.GetEditorShortCuts();
    // Compares pointers, not contents. The refill therefore also changes what read shows, and the
    // iterator found must not be used after it.
    EXPECT_EQ(again, read);  // the same list object, refilled
    ASSERT_EQ(again->size(), 1u);
    EXPECT_EQ(again->front()->GetShortCut(), ctrlF1);
}

TEST_F(CatalogingRegistryTest, BadShortCutNamesAreSkipped) {
    TCatalogingRegistryInterface settings;
    {
        TRegistry raw;
        ASSERT_TRUE(raw.OpenKey(std::string(ProductKey) + "Cataloging\\EditorShortCuts", true));
        // The explicit length keeps the closing zero byte in the data; without it the string would
        // end before that byte.
        raw.WriteValue("abc", TRegDataType::rdString, std::string("x\0", 2));
        raw.WriteValue("65535", TRegDataType::rdString, std::string("max\0", 4));
        raw.WriteValue("70000", TRegDataType::rdString, std::string("x\0", 2));
        raw.WriteValue("-1", TRegDataType::rdString, std::string("x\0", 2));
        raw.WriteValue("", TRegDataType::rdString, std::string("x\0", 2));
        raw.WriteValue("99999999999", TRegDataType::rdString, std::string("x\0", 2));
        // Leading zeros are accepted and the name is read as decimal, giving code 41.
        raw.WriteValue("0041", TRegDataType::rdString, std::string("lead\0", 5));
        raw.WriteValue("16496", TRegDataType::rdInteger, Dword(5));  // no text: empty
    }
    auto list = settings.GetEditorShortCuts();
    // Of the eight values five are skipped: two names that are no number, one negative and two
    // above 65535. The rest keep the order in which they were written, not numeric order.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0]->GetShortCut(), 65535);
    EXPECT_EQ((*list)[0]->GetText(), "max");
    EXPECT_EQ((*list)[1]->GetShortCut(), 41);
    EXPECT_EQ((*list)[1]->GetText(), "lead");
    EXPECT_EQ((*list)[2]->GetShortCut(), 16496);
    EXPECT_EQ((*list)[2]->GetText(), "");
    // Reading the list must leave the store object on the section key, or later reads and writes
    // of plain settings would land in the shortcuts' subkey.
    EXPECT_EQ(settings.GetRegistry().GetCurrentPath(), "SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging");
}

}  // namespace
}  // namespace halvex
