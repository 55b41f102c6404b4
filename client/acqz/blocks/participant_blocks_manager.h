#pragma once
// The search behind the participant blocks window: every block of the
// server, or those of chosen participants and of a range of block days,
// kept as plain copies; and the deletion of one block by its id with the
// server's answer reported to the user. Both run on the connection they
// are given (the window's own).

#include <cstdint>
#include <memory>
#include <vector>

#include "client/organisation/locations.h"
#include "client/protocol/records/customer/participant_blocks.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TXarQuery;

inline constexpr const char* kParticipantSearchResultSet = "Participant_search";
inline constexpr int kUseParticipantBlocksAll = 1016;
inline constexpr int kUseBlockParticipantId = 12;
inline constexpr int kUseBlockDay = 30;
inline constexpr uint32_t kParticipantBlocksMaxRecords = 10000;

using TParticipantBlockList = std::vector<IParticipantBlocksResponsePtr>;
using TParticipantList = std::vector<ILocationPtr>;

class IParticipantBlocksManager : public virtual IInterface {
public:
    // Without a filter every block matches; true when blocks were found.
    virtual bool Search(bool useFilter) = 0;
    virtual const TParticipantBlockList& GetBlocks() const = 0;
    // The participants (ORed) and the day range (ANDed), each ANDed to the query.
    virtual void AddFilters(TXarQuery& query) const = 0;
    virtual bool GetUseDate() const = 0;
    virtual bool GetUseParticipants() const = 0;
    virtual void SetUseDate(bool value) = 0;
    virtual void SetUseParticipants(bool value) = 0;
    virtual void SetParticipants(TParticipantList participants) = 0;
    // 0: not set.
    virtual void SetStartDate(TDateTime value) = 0;
    virtual void SetStopDate(TDateTime value) = 0;
};
using IParticipantBlocksManagerPtr = std::shared_ptr<IParticipantBlocksManager>;

class TParticipantBlocksManager : public TObject, public IParticipantBlocksManager {
public:
    explicit TParticipantBlocksManager(TConnection* connection);
    static IParticipantBlocksManagerPtr Create(TConnection* connection);

    // The validator's messages go to a new "Messages" window; records of
    // another class are skipped.
    bool Search(bool useFilter) override;
    // The search Search runs, made ready but not sent; nullptr without a connection.
    TAPISearchPtr PrepareSearch(bool useFilter) const;
    const TParticipantBlockList& GetBlocks() const override { return blocks_; }
    void AddFilters(TXarQuery& query) const override;
    bool GetUseDate() const override { return useDate_; }
    bool GetUseParticipants() const override { return useParticipants_; }
    void SetUseDate(bool value) override { useDate_ = value; }
    void SetUseParticipants(bool value) override { useParticipants_ = value; }
    void SetParticipants(TParticipantList participants) override
    {
        participants_ = std::move(participants);
        hasParticipants_ = true;
    }
    void SetStartDate(TDateTime value) override { startDate_ = value; }
    void SetStopDate(TDateTime value) override { stopDate_ = value; }

private:
    TConnection* connection_;
    TParticipantBlockList blocks_;
    bool useParticipants_ = false;
    bool useDate_ = false;
    TParticipantList participants_;
    bool hasParticipants_ = false;
    TDateTime startDate_ = 0;
    TDateTime stopDate_ = 0;
};

class IQelParticipantBlock : public virtual IInterface {
public:
    virtual void DeleteBlock(int32_t blockId) = 0;
};

class TQelParticipantBlock : public TObject, public IQelParticipantBlock {
public:
    explicit TQelParticipantBlock(TConnection* connection) : connection_(connection) {}

    // Another reply kind names its class in an error box; an aborted
    // package gives only "A failure response was received without
    // diagnostics."; otherwise each diagnostic goes to a "Messages" window
    // and a success ends with "Participant block has been deleted.". A
    // package without the block part is shown in an error box too.
    void DeleteBlock(int32_t blockId) override;

private:
    TConnection* connection_;
};

}  // namespace halvex
