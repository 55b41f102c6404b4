#pragma once
// Section "LoadOptions": the user's choices for the options that go with
// records loaded into the server. Each option is a value with a Boolean twin
// "...Override" that says whether the user's value replaces the server's
// default; the value stays stored while its twin is off. "BibMove880Data" has
// no twin; "BibHalvex949LabelOverride" and "BibFRBRSplittingOverride" have no
// value. Every twin defaults to false, every text to empty.

#include <cstdint>
#include <string>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TLoadOptionsRegistryInterface : public TRegistryInterface {
public:
    TLoadOptionsRegistryInterface() : TRegistryInterface("LoadOptions") {}

    // General.
    std::int32_t GetCharacterSetByIndex() const { return ReadInteger("CharacterSetByIndex", 2); }
    void SetCharacterSetByIndex(std::int32_t value) { WriteInteger("CharacterSetByIndex", value); }
    bool GetCharacterSetOverride() const { return ReadBool("CharacterSetOverride", false); }
    void SetCharacterSetOverride(bool value) { WriteBool("CharacterSetOverride", value); }
    std::int32_t GetDateEnteredFlag() const { return ReadInteger("DateEnteredFlag", 1); }
    void SetDateEnteredFlag(std::int32_t value) { WriteInteger("DateEnteredFlag", value); }
    bool GetDateEnteredFlagOverride() const { return ReadBool("DateEnteredFlagOverride", false); }
    void SetDateEnteredFlagOverride(bool value) { WriteBool("DateEnteredFlagOverride", value); }
    std::string GetLoadOptionsFile() const { return ReadString("LoadOptionsFile", ""); }
    void SetLoadOptionsFile(const std::string& value) { WriteString("LoadOptionsFile", value); }
    bool GetLoadOptionsFileOverride() const { return ReadBool("LoadOptionsFileOverride", false); }
    void SetLoadOptionsFileOverride(bool value) { WriteBool("LoadOptionsFileOverride", value); }
    std::int32_t GetRecordState() const { return ReadInteger("RecordState", 0); }
    void SetRecordState(std::int32_t value) { WriteInteger("RecordState", value); }
    bool GetRecordStateOverride() const { return ReadBool("RecordStateOverride", false); }
    void SetRecordStateOverride(bool value) { WriteBool("RecordStateOverride", value); }

    // Bibliographic records.
    std::int32_t GetBibCreateItems() const { return ReadInteger("BibCreateItems", 0); }
    void SetBibCreateItems(std::int32_t value) { WriteInteger("BibCreateItems", value); }
    bool GetBibCreateItemsOverride() const { return ReadBool("BibCreateItemsOverride", false); }
    void SetBibCreateItemsOverride(bool value) { WriteBool("BibCreateItemsOverride", value); }
    std::int32_t GetBibDbAction() const { return ReadInteger("BibDbAction", 10); }
    void SetBibDbAction(std::int32_t value) { WriteInteger("BibDbAction", value); }
    bool GetBibDbActionOverride() const { return ReadBool("BibDbActionOverride", false); }
    void SetBibDbActionOverride(bool value) { WriteBool("BibDbActionOverride", value); }
    bool GetBibHalvex949LabelOverride() const { return ReadBool("BibHalvex949LabelOverride", false); }
    void SetBibHalvex949LabelOverride(bool value) { WriteBool("BibHalvex949LabelOverride", value); }
    std::string GetBibShelfLocation() const { return ReadString("BibShelfLocation", ""); }
    void SetBibShelfLocation(const std::string& value) { WriteString("BibShelfLocation", value); }
    bool GetBibShelfLocationOverride() const { return ReadBool("BibShelfLocationOverride", false); }
    void SetBibShelfLocationOverride(bool value) { WriteBool("BibShelfLocationOverride", value); }
    std::string GetBibItemClass() const { return ReadString("BibItemClass", ""); }
    void SetBibItemClass(const std::string& value) { WriteString("BibItemClass", value); }
    bool GetBibItemClassOverride() const { return ReadBool("BibItemClassOverride", false); }
    void SetBibItemClassOverride(bool value) { WriteBool("BibItemClassOverride", value); }
    std::string GetBibDuplicateTests() const { return ReadString("BibDuplicateTests", ""); }
    void SetBibDuplicateTests(const std::string& value) { WriteString("BibDuplicateTests", value); }
    bool GetBibDuplicateTestsOverride() const { return ReadBool("BibDuplicateTestsOverride", false); }
    void SetBibDuplicateTestsOverride(bool value) { WriteBool("BibDuplicateTestsOverride", value); }
    std::string GetBibMerges() const { return ReadString("BibMerges", ""); }
    void SetBibMerges(const std::string& value) { WriteString("BibMerges", value); }
    bool GetBibMergesOverride() const { return ReadBool("BibMergesOverride", false); }
    void SetBibMergesOverride(bool value) { WriteBool("BibMergesOverride", value); }
    std::int32_t GetBibNonDuplAction() const { return ReadInteger("BibNonDuplAction", 1); }
    void SetBibNonDuplAction(std::int32_t value) { WriteInteger("BibNonDuplAction", value); }
    bool GetBibNonDuplActionOverride() const { return ReadBool("BibNonDuplActionOverride", false); }
    void SetBibNonDuplActionOverride(bool value) { WriteBool("BibNonDuplActionOverride", value); }
    bool GetBibFRBRSplittingOverride() const { return ReadBool("BibFRBRSplittingOverride", false); }
    void SetBibFRBRSplittingOverride(bool value) { WriteBool("BibFRBRSplittingOverride", value); }
    std::string GetBibLoadOptionsFile() const { return ReadString("BibLoadOptionsFile", ""); }
    void SetBibLoadOptionsFile(const std::string& value) { WriteString("BibLoadOptionsFile", value); }
    bool GetBibLoadOptionsFileOverride() const { return ReadBool("BibLoadOptionsFileOverride", false); }
    void SetBibLoadOptionsFileOverride(bool value) { WriteBool("BibLoadOptionsFileOverride", value); }
    std::int32_t GetBibValidateOnly() const { return ReadInteger("BibValidateOnly", 0); }
    void SetBibValidateOnly(std::int32_t value) { WriteInteger("BibValidateOnly", value); }
    bool GetBibValidateOnlyOverride() const { return ReadBool("BibValidateOnlyOverride", false); }
    void SetBibValidateOnlyOverride(bool value) { WriteBool("BibValidateOnlyOverride", value); }
    bool GetBibMove880Data() const { return ReadBool("BibMove880Data", false); }
    void SetBibMove880Data(bool value) { WriteBool("BibMove880Data", value); }
    std::string GetBibLocalOptionsFile() const { return ReadString("BibLocalOptionsFile", ""); }
    void SetBibLocalOptionsFile(const std::string& value) { WriteString("BibLocalOptionsFile", value); }
    bool GetBibLocalOptionsFileOverride() const { return ReadBool("BibLocalOptionsFileOverride", false); }
    void SetBibLocalOptionsFileOverride(bool value) { WriteBool("BibLocalOptionsFileOverride", value); }

    // Authority records.
    std::int32_t GetAuthorityDbAction() const { return ReadInteger("AuthorityDbAction", 5); }
    void SetAuthorityDbAction(std::int32_t value) { WriteInteger("AuthorityDbAction", value); }
    bool GetAuthorityDbActionOverride() const { return ReadBool("AuthorityDbActionOverride", false); }
    void SetAuthorityDbActionOverride(bool value) { WriteBool("AuthorityDbActionOverride", value); }
    std::int32_t GetBlindReferences() const { return ReadInteger("BlindReferences", 0); }
    void SetBlindReferences(std::int32_t value) { WriteInteger("BlindReferences", value); }
    bool GetBlindReferencesOverride() const { return ReadBool("BlindReferencesOverride", false); }
    void SetBlindReferencesOverride(bool value) { WriteBool("BlindReferencesOverride", value); }
    std::int32_t GetHeadingType() const { return ReadInteger("HeadingType", 0); }
    void SetHeadingType(std::int32_t value) { WriteInteger("HeadingType", value); }
    bool GetHeadingTypeOverride() const { return ReadBool("HeadingTypeOverride", false); }
    void SetHeadingTypeOverride(bool value) { WriteBool("HeadingTypeOverride", value); }
    std::string GetAuthDuplicateTests() const { return ReadString("AuthDuplicateTests", ""); }
    void SetAuthDuplicateTests(const std::string& value) { WriteString("AuthDuplicateTests", value); }
    bool GetAuthDuplicateTestsOverride() const { return ReadBool("AuthDuplicateTestsOverride", false); }
    void SetAuthDuplicateTestsOverride(bool value) { WriteBool("AuthDuplicateTestsOverride", value); }
    std::string GetAuthMerges() const { return ReadString("AuthMerges", ""); }
    void SetAuthMerges(const std::string& value) { WriteString("AuthMerges", value); }
    bool GetAuthMergesOverride() const { return ReadBool("AuthMergesOverride", false); }
    void SetAuthMergesOverride(bool value) { WriteBool("AuthMergesOverride", value); }
    std::int32_t GetAuthNonDuplAction() const { return ReadInteger("AuthNonDuplAction", 1); }
    void SetAuthNonDuplAction(std::int32_t value) { WriteInteger("AuthNonDuplAction", value); }
    bool GetAuthNonDuplActionOverride() const { return ReadBool("AuthNonDuplActionOverride", false); }
    void SetAuthNonDuplActionOverride(bool value) { WriteBool("AuthNonDuplActionOverride", value); }
    std::string GetAuthLoadOptionsFile() const { return ReadString("AuthLoadOptionsFile", ""); }
    void SetAuthLoadOptionsFile(const std::string& value) { WriteString("AuthLoadOptionsFile", value); }
    bool GetAuthLoadOptionsFileOverride() const { return ReadBool("AuthLoadOptionsFileOverride", false); }
    void SetAuthLoadOptionsFileOverride(bool value) { WriteBool("AuthLoadOptionsFileOverride", value); }
    std::string GetAuthLocalOptionsFile() const { return ReadString("AuthLocalOptionsFile", ""); }
    void SetAuthLocalOptionsFile(const std::string& value) { WriteString("AuthLocalOptionsFile", value); }
    bool GetAuthLocalOptionsFileOverride() const { return ReadBool("AuthLocalOptionsFileOverride", false); }
    void SetAuthLocalOptionsFileOverride(bool value) { WriteBool("AuthLocalOptionsFileOverride", value); }

    // Holdings records.
    std::int32_t GetHoldingsCreateItems() const { return ReadInteger("HoldingsCreateItems", 0); }
    void SetHoldingsCreateItems(std::int32_t value) { WriteInteger("HoldingsCreateItems", value); }
    bool GetHoldingsCreateItemsOverride() const { return ReadBool("HoldingsCreateItemsOverride", false); }
    void SetHoldingsCreateItemsOverride(bool value) { WriteBool("HoldingsCreateItemsOverride", value); }
    std::int32_t GetHoldingsDbAction() const { return ReadInteger("HoldingsDbAction", 10); }
    void SetHoldingsDbAction(std::int32_t value) { WriteInteger("HoldingsDbAction", value); }
    bool GetHoldingsDbActionOverride() const { return ReadBool("HoldingsDbActionOverride", false); }
    void SetHoldingsDbActionOverride(bool value) { WriteBool("HoldingsDbActionOverride", value); }
    std::int32_t GetHoldingsHalvex949Label() const { return ReadInteger("HoldingsHalvex949Label", 0); }
    void SetHoldingsHalvex949Label(std::int32_t value) { WriteInteger("HoldingsHalvex949Label", value); }
    bool GetHoldingsHalvex949LabelOverride() const { return ReadBool("HoldingsHalvex949LabelOverride", false); }
    void SetHoldingsHalvex949LabelOverride(bool value) { WriteBool("HoldingsHalvex949LabelOverride", value); }
    std::int32_t GetHoldMigration() const { return ReadInteger("HoldMigration", 0); }
    void SetHoldMigration(std::int32_t value) { WriteInteger("HoldMigration", value); }
    bool GetHoldMigrationOverride() const { return ReadBool("HoldMigrationOverride", false); }
    void SetHoldMigrationOverride(bool value) { WriteBool("HoldMigrationOverride", value); }
    std::string GetHoldingsItemClass() const { return ReadString("HoldingsItemClass", ""); }
    void SetHoldingsItemClass(const std::string& value) { WriteString("HoldingsItemClass", value); }
    bool GetHoldingsItemClassOverride() const { return ReadBool("HoldingsItemClassOverride", false); }
    void SetHoldingsItemClassOverride(bool value) { WriteBool("HoldingsItemClassOverride", value); }
    std::string GetHoldingsLoadOptionsFile() const { return ReadString("HoldingsLoadOptionsFile", ""); }
    void SetHoldingsLoadOptionsFile(const std::string& value) { WriteString("HoldingsLoadOptionsFile", value); }
    bool GetHoldingsLoadOptionsFileOverride() const { return ReadBool("HoldingsLoadOptionsFileOverride", false); }
    void SetHoldingsLoadOptionsFileOverride(bool value) { WriteBool("HoldingsLoadOptionsFileOverride", value); }
    std::string GetHoldingsLocalOptionsFile() const { return ReadString("HoldingsLocalOptionsFile", ""); }
    void SetHoldingsLocalOptionsFile(const std::string& value) { WriteString("HoldingsLocalOptionsFile", value); }
    bool GetHoldingsLocalOptionsFileOverride() const { return ReadBool("HoldingsLocalOptionsFileOverride", false); }
    void SetHoldingsLocalOptionsFileOverride(bool value) { WriteBool("HoldingsLocalOptionsFileOverride", value); }

    // Patron records.
    std::int32_t GetDatePattern() const { return ReadInteger("DatePattern", 0); }
    void SetDatePattern(std::int32_t value) { WriteInteger("DatePattern", value); }
    bool GetDatePatternOverride() const { return ReadBool("DatePatternOverride", false); }
    void SetDatePatternOverride(bool value) { WriteBool("DatePatternOverride", value); }
    std::int32_t GetCheckDate() const { return ReadInteger("CheckDate", 0); }
    void SetCheckDate(std::int32_t value) { WriteInteger("CheckDate", value); }
    bool GetCheckDateOverride() const { return ReadBool("CheckDateOverride", false); }
    void SetCheckDateOverride(bool value) { WriteBool("CheckDateOverride", value); }
    std::string GetExpirationDate() const { return ReadString("ExpirationDate", ""); }
    void SetExpirationDate(const std::string& value) { WriteString("ExpirationDate", value); }
    bool GetExpirationDateOverride() const { return ReadBool("ExpirationDateOverride", false); }
    void SetExpirationDateOverride(bool value) { WriteBool("ExpirationDateOverride", value); }
    std::string GetDeleteDate() const { return ReadString("DeleteDate", ""); }
    void SetDeleteDate(const std::string& value) { WriteString("DeleteDate", value); }
    bool GetDeleteDateOverride() const { return ReadBool("DeleteDateOverride", false); }
    void SetDeleteDateOverride(bool value) { WriteBool("DeleteDateOverride", value); }
    std::string GetPatronDuplicateTests() const { return ReadString("PatronDuplicateTests", ""); }
    void SetPatronDuplicateTests(const std::string& value) { WriteString("PatronDuplicateTests", value); }
    bool GetPatronDuplicateTestsOverride() const { return ReadBool("PatronDuplicateTestsOverride", false); }
    void SetPatronDuplicateTestsOverride(bool value) { WriteBool("PatronDuplicateTestsOverride", value); }
    std::string GetPatronMerges() const { return ReadString("PatronMerges", ""); }
    void SetPatronMerges(const std::string& value) { WriteString("PatronMerges", value); }
    bool GetPatronMergesOverride() const { return ReadBool("PatronMergesOverride", false); }
    void SetPatronMergesOverride(bool value) { WriteBool("PatronMergesOverride", value); }
    std::int32_t GetPatronNonDuplAction() const { return ReadInteger("PatronNonDuplAction", 1); }
    void SetPatronNonDuplAction(std::int32_t value) { WriteInteger("PatronNonDuplAction", value); }
    bool GetPatronNonDuplActionOverride() const { return ReadBool("PatronNonDuplActionOverride", false); }
    void SetPatronNonDuplActionOverride(bool value) { WriteBool("PatronNonDuplActionOverride", value); }
    std::string GetPatronLoadOptionsFile() const { return ReadString("PatronLoadOptionsFile", ""); }
    void SetPatronLoadOptionsFile(const std::string& value) { WriteString("PatronLoadOptionsFile", value); }
    bool GetPatronLoadOptionsFileOverride() const { return ReadBool("PatronLoadOptionsFileOverride", false); }
    void SetPatronLoadOptionsFileOverride(bool value) { WriteBool("PatronLoadOptionsFileOverride", value); }
    std::string GetPatronLocalOptionsFile() const { return ReadString("PatronLocalOptionsFile", ""); }
    void SetPatronLocalOptionsFile(const std::string& value) { WriteString("PatronLocalOptionsFile", value); }
    bool GetPatronLocalOptionsFileOverride() const { return ReadBool("PatronLocalOptionsFileOverride", false); }
    void SetPatronLocalOptionsFileOverride(bool value) { WriteBool("PatronLocalOptionsFileOverride", value); }

    // MARC orders and MARC requests.
    std::string GetMARCOrdersLoadOptionsFile() const { return ReadString("MARCOrdersLoadOptionsFile", ""); }
    void SetMARCOrdersLoadOptionsFile(const std::string& value) { WriteString("MARCOrdersLoadOptionsFile", value); }
    bool GetMARCOrdersLoadOptionsFileOverride() const { return ReadBool("MARCOrdersLoadOptionsFileOverride", false); }
    void SetMARCOrdersLoadOptionsFileOverride(bool value) { WriteBool("MARCOrdersLoadOptionsFileOverride", value); }
    std::string GetMARCRequestsLoadOptionsFile() const { return ReadString("MARCRequestsLoadOptionsFile", ""); }
    void SetMARCRequestsLoadOptionsFile(const std::string& value) { WriteString("MARCRequestsLoadOptionsFile", value); }
    bool GetMARCRequestsLoadOptionsFileOverride() const { return ReadBool("MARCRequestsLoadOptionsFileOverride", false); }
    void SetMARCRequestsLoadOptionsFileOverride(bool value) { WriteBool("MARCRequestsLoadOptionsFileOverride", value); }
};

}  // namespace halvex
