#pragma once
// The one-line units text of an item: its free-text units, or its
// enumeration and chronology values read through the captions of the 853
// field whose $8 is the item's pattern link (the last 853 when none is).
// The pattern comes from the record the caller gives (the title's or the
// holdings record) or, for an item under a holdings record, from that
// holdings record fetched by its id. The displays themselves are the
// serials module's, behind ISerialsUnitsDisplay.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TItemRecord;
class TMARCRec;
class TMARCTag;

// The language name of a holdings record's 008 (positions 23-25, from 1);
// "English" without an 008.
std::string HoldingsRecordLanguage(const TMARCRec* record);

// The serials displays of enumeration and chronology values under the
// captions and pattern of an 853 field.
class ISerialsUnitsDisplay {
public:
    virtual ~ISerialsUnitsDisplay() = default;
    virtual std::string EnumerationText(const TMARCTag& pattern, const std::vector<std::string>& enumeration,
                                        const std::vector<std::string>& enumeration2, const std::string& language) = 0;
    virtual std::string ChronologyText(const TMARCTag& pattern, const std::vector<std::string>& chronology,
                                       const std::vector<std::string>& chronology2, const std::string& language) = 0;
};

// The serials module installs its displays; nullptr restores the plain
// one: each enumeration value after its caption ($a-$f, then $g-$h after
// "="): "v. 12 no. 3"; the chronology values as they stand, blank-separated.
void SetSerialsUnitsDisplay(std::shared_ptr<ISerialsUnitsDisplay> display);
ISerialsUnitsDisplay& GetSerialsUnitsDisplay();

class IItemUnitsFormatter : public virtual IInterface {
public:
    virtual void GetUnitsText(std::string& text) = 0;
    virtual void SetLanguage(const std::string& name) = 0;
};

class TItemUnitsFormatter : public TObject, public IItemUnitsFormatter {
public:
    // Item mode; record (not owned) may be nullptr; connection only fetches
    // the holdings record.
    TItemUnitsFormatter(TItemRecord* item, ISearchConnectionPtr connection, const TMARCRec* record);
    // List mode: the four value lists (kept as copies), the pattern record
    // (may be nullptr), the holdings record's id and the pattern link.
    static std::unique_ptr<TItemUnitsFormatter> CreateForList(
        std::vector<std::string> enumeration, std::vector<std::string> enumeration2,
        std::vector<std::string> chronology, std::vector<std::string> chronology2, const TMARCRec* record,
        ISearchConnectionPtr connection, int32_t holdingsId, int32_t patternLink);
    ~TItemUnitsFormatter() override;

    // Units type 0: empty; 2: the free text; 1 and list mode: enumeration,
    // three blanks and chronology. Another type leaves text as it was.
    void GetUnitsText(std::string& text) override;
    void SetLanguage(const std::string& name) override { language_ = name; }

private:
    TItemUnitsFormatter() = default;
    std::string EnumerationAndChronology();
    void FetchHoldings(int32_t holdingsId);

    const TMARCRec* record_ = nullptr;
    TItemRecord* item_ = nullptr;
    ISearchConnectionPtr connection_;
    std::string language_ = "English";
    TPartialPtr<TMARCRec> fetched_;
    std::vector<std::string> enumeration_, enumeration2_, chronology_, chronology2_;
    int32_t patternLink_ = 0;
    int32_t holdingsId_ = 0;
};

}  // namespace halvex
