#pragma once
// The few facts the windows and letters need from any MARC record (title,
// author, publication, numbers, leader codes), each read from the fields of
// the record's format. Every text result is empty when the record, field or
// subfield is missing; nothing here raises for missing data. Operations said
// to be bibliographic give their empty result for records of any other kind.
//
// Formats: MARC 21, its ISSN version, CATMARC and SWEMARC form the MARC 21
// family; UNIMARC is the two UNIMARC formats. CATMARC has its own series and
// standard-number rules.

#include <memory>
#include <string>
#include <vector>

#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

class TMARCRec;
class TMARCTag;
class THalvexTag;

// What the adapter needs of the application shell and the currency
// controller: the customer database mode, the default currency's symbol and
// the shell's currency reader.
class IMARCGeneralAdapterServices : public virtual IInterface {
public:
    virtual bool IsCustomerDatabase() = 0;
    virtual std::string GetDefaultCurrencySymbol() = 0;
    // The amount the text holds; throws (any exception) when it holds none.
    virtual TDecimalAmount ParseCurrency(const std::string& text) = 0;
};

// nullptr restores the defaults: customer mode off, no currency symbol, and
// amounts read as plain decimals ("12.50").
void SetMARCGeneralAdapterServices(std::shared_ptr<IMARCGeneralAdapterServices> services);
const std::shared_ptr<IMARCGeneralAdapterServices>& GetMARCGeneralAdapterServices();

class TMARCGeneralAdapter {
public:
    TMARCGeneralAdapter() = delete;

    // Linked 880 fields.
    static bool HasValidLinkage(const TMARCTag* tag);
    static TMARCTag* FindLinked880(const TMARCRec* record, const TMARCTag* tag);
    static void AddLinked880Tags(const TMARCRec* record, const TMARCTag* tag, std::vector<TMARCTag*>& list);
    static const TMARCTag* PreferAlternateGraphic(const TMARCRec* record, const TMARCTag* tag);

    // By format.
    static std::string GetTitle(const TMARCRec* record, bool withPart);
    static std::string GetAuthor(const TMARCRec* record);
    static std::string GetPublication(const TMARCRec* record);
    static std::string GetPlaceOfPublication(const TMARCRec* record);
    static std::string GetPublicationDate(const TMARCRec* record);
    static std::string GetPublisher(const TMARCRec* record);
    static std::string GetEdition(const TMARCRec* record);
    static std::string GetSeries(const TMARCRec* record);
    // The statements as letters print them: 250 (UNIMARC 205), and the
    // series of GetSeries; blanks at the ends dropped.
    static std::string GetEditionStatement(const TMARCRec* record);
    static std::string GetSeriesStatement(const TMARCRec* record);

    // Field rules (bibliographic only).
    static std::string GetMARC21Title(const TMARCRec* record, bool withPart);
    static std::string GetUNIMARCTitle(const TMARCRec* record);
    static std::string GetMARC21Author(const TMARCRec* record);
    static std::string GetUNIMARCAuthor(const TMARCRec* record);
    static std::string GetMARC21Publication(const TMARCRec* record);
    static std::string GetMARC21PlaceOfPublication(const TMARCRec* record);
    static std::string GetMARC21Publisher(const TMARCRec* record);
    static std::string GetMARC21PublicationDate(const TMARCRec* record);
    static std::string GetUNIMARCPublication(const TMARCRec* record);
    static std::string GetUNIMARCPlaceOfPublication(const TMARCRec* record);
    static std::string GetUNIMARCPublisher(const TMARCRec* record);
    static std::string GetUNIMARCPublicationDate(const TMARCRec* record);
    static std::string GetMARC21Edition(const TMARCRec* record);
    static std::string GetUNIMARCEdition(const TMARCRec* record);
    static std::string GetMARC21Series(const TMARCRec* record);
    static std::string GetUNIMARCSeries(const TMARCRec* record);
    static std::string GetCATMARCSeries(const TMARCRec* record);
    static std::string GetSeriesVolume(const TMARCRec* record);
    static void GetAbbreviatedTitles(const TMARCRec* record, std::vector<std::string>& list);
    static void GetVaryingTitles(const TMARCRec* record, std::vector<std::string>& list);
    static std::string GetPublisherNumber(const TMARCRec* record);
    static std::string GetOtherStandardIdentifier(const TMARCRec* record);
    static std::string GetPublisherName(const TMARCRec* record);
    static std::string GetISBNText(const TMARCRec* record);
    static std::string Get856w(const TMARCRec* record);
    static bool HasFenraObject(const TMARCRec* record);

    // Standard numbers (any kind).
    static std::string GetISBN(const TMARCRec* record);
    static std::string GetISSN(const TMARCRec* record);
    static std::string GetStandardNumber(const TMARCRec* record);
    // The digits and "X"/"x" of the text's leading ISBN, hyphens skipped,
    // at most 13; it ends at the first other character.
    static std::string NormalizeISBN(const std::string& text);

    // Control numbers and codes.
    static std::string GetControlNumber(const TMARCRec* record);
    static std::string GetParentBibId(const TMARCRec* record);
    static std::string GetRecordTypeCode(const TMARCRec* record);
    // Leader/06, a blank reading as 'a'.
    static char GetRecordType(const TMARCRec& record);
    static void SetRecordType(TMARCRec& record, char value);
    static char GetBibLevel(const TMARCRec& record);
    static void SetBibLevel(TMARCRec& record, char value);
    static THalvexTag* FindHalvexTag(const TMARCRec& record);
    static std::string GetFixedFieldDates(const TMARCRec* record);
    static std::string GetCatalogingLanguage(const TMARCRec* record);
    static std::string GetSubjectConventions(const TMARCRec* record);
    static std::string GetMeetingName(const TMARCRec* record);
    static std::string GetKeyTitle(const TMARCRec* record);
    static std::string GetCountryCode044(const TMARCRec* record);
    static std::string GetISSNCentreCode(const TMARCRec* record);
    static std::string GetISSNL(const TMARCRec* record);
    static void GetCancelledISSNLs(const TMARCRec* record, std::vector<std::string>& list);
    static std::string GetTitleForInstitution(const TMARCRec* record, const std::string& institution);
    static bool IsSerial(const TMARCRec* record);
    static std::string GetAuthorName(const TMARCRec* record, bool invert);
    static std::string InvertName(const std::string& text);

    // Authority subject codes (008/11).
    static char GetAuthoritySubjectSystem(const TMARCRec* record);
    static char GetSubjectIndicator2(const TMARCRec* record);
    static std::string GetSubjectSource(const TMARCRec* record);

    // Local fields.
    static int CountOnesIn007(const TMARCRec* record);
    static bool IsBISelected(const TMARCRec* record);
    static bool HasOpenBIStatus(const TMARCRec* record);
    static std::string GetLocal998b(const TMARCRec* record);
    // Exact amounts; 0 when the text holds none.
    static TDecimalAmount GetLocal998Amount(const TMARCRec* record);
    static TDecimalAmount GetPrice020(const TMARCRec* record);
    static TDecimalAmount GetPrice876(const TMARCRec* record);
    static bool Matches015(const TMARCRec* record, const std::string& text);

    // Digital objects.
    static std::string GetFenraObjectId(const TMARCTag* tag);
    static void AddFenraLink(TMARCRec& record, const std::string& objectId);

    // Registration-office publisher authorities (authority records only).
    static std::string GetEnglishISBNContact(const TMARCRec* record);
    static std::string GetChineseISBNContact(const TMARCRec* record);
    static std::string GetEnglishMainContact(const TMARCRec* record);
    static std::string GetChineseMainContact(const TMARCRec* record);
    static std::string GetEnglishAltContact(const TMARCRec* record);
    static std::string GetChineseAltContact(const TMARCRec* record);
    // fromB: whether the text came from $b.
    static std::string GetEnglishISBNAddress(const TMARCRec* record, bool& fromB);
    static std::string GetChineseISBNAddress(const TMARCRec* record, bool& fromB);
    static std::string GetEnglishMainAddress(const TMARCRec* record, bool& fromB);
    static std::string GetChineseMainAddress(const TMARCRec* record, bool& fromB);
    static std::string GetEnglishAltAddress(const TMARCRec* record, bool& fromB);
    static std::string GetChineseAltAddress(const TMARCRec* record, bool& fromB);
    static std::string GetEnglish960Text(const TMARCRec* record);
    static std::string GetChinese960Text(const TMARCRec* record);
    static std::string GetEnglish961Text(const TMARCRec* record);
    static std::string GetChinese961Text(const TMARCRec* record);
    static std::string GetEnglish962Text(const TMARCRec* record);
    static std::string GetChinese962Text(const TMARCRec* record);
    static std::string GetEnglishPublisherName(const TMARCRec* record);
    static std::string GetChinesePublisherName(const TMARCRec* record);
    static bool HasTag160(const TMARCRec* record);
    static bool HasTag165(const TMARCRec* record);
    static std::vector<std::string> GetTag920List(const TMARCRec* record);
};

}  // namespace halvex
