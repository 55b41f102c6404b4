#pragma once
// The box titles search: the titles waiting to be boxed for a participant
// and box type, or the title of one item by barcode or item id, from
// "DEFAULT-QEL_INSERT_BOX_TITLE"; and the next box id of a participant
// (extended service .24.33). Both run on the connection they are given (a
// window's own), not on the shared one.
//
// The found titles stay valid until the next Execute or the end of the
// manager, so a window may show them meanwhile.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/customer/qel_box_records.h"
#include "utilities/object.h"

namespace halvex {

class TAPISearch;
class TConnection;
class TXarESPackageRequest;
class TXarQelNextIdResponse;
class TXarQuery;
class TXarTaskPackageRecord;

inline constexpr const char* kBoxTitlesResultSet = "Box_Titles_Search";
inline constexpr int kUseBoxType = 13013;
inline constexpr int kUseBoxParticipant = 13012;
inline constexpr int kUseBoxItemId = 12128;
inline constexpr int kUseBoxBarcode = 12127;

class IQelBoxTitlesSearchManager : public virtual IInterface {
public:
    using TTitles = std::vector<TPartialPtr<TInsertBoxTitleRecord>>;
    virtual void Clear() = 0;
    virtual void AddCriteria(TXarQuery& query) = 0;
    virtual void SetParticipantChoice(int32_t mode, int32_t index) = 0;
    virtual void SetBoxType(int32_t id) = 0;
    virtual void SetParticipant(int32_t locationId) = 0;
    virtual void SetItemId(int32_t id) = 0;
    virtual void SetBarcode(const std::string& barcode) = 0;
    // True when the search had hits and no diagnostic; no hits and the
    // server's reason go to a Messages window.
    virtual bool Execute() = 0;
    virtual void FillBox(TQelBoxRecord& box) = 0;
    virtual const TTitles& GetTitles() const = 0;
};

class TQelBoxTitlesSearchManager : public IQelBoxTitlesSearchManager {
public:
    // The criteria start at 0; callers Clear before setting them.
    explicit TQelBoxTitlesSearchManager(TConnection* connection);

    // Box type, participant and item id to -1, the barcode empty and the
    // choice -1; the choice index and the results stay.
    void Clear() override;
    // Box type, participant, item id and barcode, ANDed, each only when set;
    // mode 1 with an index of 0 or below keeps the participant out.
    void AddCriteria(TXarQuery& query) override;
    void SetParticipantChoice(int32_t mode, int32_t index) override;
    void SetBoxType(int32_t id) override { boxType_ = id; }
    void SetParticipant(int32_t locationId) override { participant_ = locationId; }
    void SetItemId(int32_t id) override { itemId_ = id; }
    void SetBarcode(const std::string& barcode) override { barcode_ = barcode; }
    bool Execute() override;
    // Every copy of every found title into the box, with the manager's box type.
    void FillBox(TQelBoxRecord& box) override;
    const TTitles& GetTitles() const override { return titles_; }

private:
    TConnection* connection_;
    int32_t boxType_ = 0;
    int32_t participant_ = 0;
    int32_t itemId_ = 0;
    std::string barcode_;
    int32_t participantChoice_ = 0;
    int32_t participantChoiceIndex_ = 0;
    TTitles titles_;
};

// The shipping databases' present: element sets "B", GRS-1, positions 1 to
// 10000, under the named result set.
void SetQelShippingPresent(TAPISearch& search, const char* resultSet);

// Sends a next-id request and gives the id of its reply (empty when none):
// the reply's and the part's diagnostics go to a Messages window, a reply of
// another kind and a failure to an error box.
using TQelNextIdPart = const TXarQelNextIdResponse& (*)(const TXarTaskPackageRecord& package);
void RequestQelNextId(TConnection* connection, TXarESPackageRequest& request, const char* noPackageText,
                      TQelNextIdPart part, std::string& id);

class TQelNextBoxId {
public:
    // The next box id of the participant, empty when none came back; a
    // participant of 0 or below sends nothing. Diagnostics go to a Messages
    // window, failures to an error box.
    static void GetNextBoxId(TConnection* connection, int32_t participantId, std::string& boxId);
};

}  // namespace halvex
