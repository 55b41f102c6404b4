#pragma once
// A publisher's authority records for the reminder letters: the record
// found (from a browse heading or by control number), its parallel record
// in the other language (searched once, on first need), and the name,
// contact, address and e-mail each letter reads from them.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/search/api_search.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TTitlesSearchManager;

class IDunqZunAuthSearchManager : public virtual IInterface {
public:
    virtual TMARCRec* GetAuthorityRecord(std::uint8_t language, bool followLink) = 0;
    virtual std::string GetPeriodicalContact(std::uint8_t language) = 0;
    virtual std::string GetPeriodicalAddress(std::uint8_t language, std::uint8_t& addressLanguage) = 0;
    virtual std::string GetBookContact(std::uint8_t language) = 0;
    virtual std::string GetBookAddress(std::uint8_t language, std::uint8_t& addressLanguage) = 0;
    virtual std::string GetPublisherName(std::uint8_t language) = 0;
    virtual std::string GetBookEmail(std::uint8_t language) = 0;
    virtual std::string GetPeriodicalEmail(std::uint8_t language) = 0;
};

class TDunqZunAuthSearchManager : public IDunqZunAuthSearchManager {
public:
    // The searches run on the given connection (the window's), not the
    // handler's current one. From a heading: Use 2007, five records.
    static std::shared_ptr<TDunqZunAuthSearchManager> CreateFromEntry(TConnection* connection, const std::string& term,
                                                                      const std::string& displayText);
    // By control number: Use 12102, one record.
    static std::shared_ptr<TDunqZunAuthSearchManager> CreateFromNumber(TConnection* connection, int64_t number);

    explicit TDunqZunAuthSearchManager(TConnection* connection);
    ~TDunqZunAuthSearchManager() override;

    TMARCRec* GetAuthorityRecord(std::uint8_t language, bool followLink) override;
    std::string GetPeriodicalContact(std::uint8_t language) override;
    std::string GetPeriodicalAddress(std::uint8_t language, std::uint8_t& addressLanguage) override;
    std::string GetBookContact(std::uint8_t language) override;
    std::string GetBookAddress(std::uint8_t language, std::uint8_t& addressLanguage) override;
    std::string GetPublisherName(std::uint8_t language) override;
    std::string GetBookEmail(std::uint8_t language) override;
    std::string GetPeriodicalEmail(std::uint8_t language) override;

    void SetSearch(TAPISearchPtr search);

private:
    std::string Contact(std::uint8_t language, int tag, int fallbackTag, bool fallback);
    std::string Address(std::uint8_t language, int tag, int fallbackTag, bool fallback, std::uint8_t& addressLanguage);
    std::string Email(std::uint8_t language, int tag);

    TConnection* connection_;
    std::shared_ptr<TTitlesSearchManager> mainSearch_;
    std::shared_ptr<TTitlesSearchManager> linkedSearch_;
};

}  // namespace halvex
