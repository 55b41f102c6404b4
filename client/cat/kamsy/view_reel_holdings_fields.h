#pragma once
// The viewing-copy level as its window and converter see it: one viewing
// copy of a title on film, video, sound or an electronic carrier, its reel
// number and locations, running time and sound, condition and conservation,
// and the host of a reel bound with another. Plain values only; "?" stands
// for a value not recorded, and the model does not read it.
//
// A new model has every text empty, the flags false and all three dates at
// the time it was made.

#include <memory>
#include <string>
#include <type_traits>

#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

#define HALVEX_VIEW_REEL_HOLDINGS_FIELDS(TEXT, FLAG, DATE)                                                   \
    TEXT(ArchiveStatus) TEXT(ReelFormat) TEXT(Location) TEXT(EndNumber) TEXT(PartNumber)                      \
    TEXT(PermanentLocation) TEXT(TemporaryLocation) TEXT(Footage) FLAG(Approx) TEXT(StereoMono)               \
    TEXT(RunMinutes) TEXT(RunSeconds) TEXT(Dolby) TEXT(PlaySpeed) TEXT(AspectRatio) TEXT(SoundQuality)        \
    TEXT(Preserved) FLAG(Reinspected) DATE(ReinspectionDate) DATE(DateExamined) FLAG(ReviewRequested)         \
    DATE(ReviewDate) TEXT(ActionTaken) TEXT(ActionRequired) TEXT(OtherTechnicalNotes)                         \
    TEXT(ReasonForArchiveDup) TEXT(Notes) TEXT(HostBibId) TEXT(HostReelItemBarcode)

// Every getter first, then every setter, in the order above.
class IViewReelHoldingsFields : public virtual IInterface {
public:
#define HALVEX_VRH_TEXT_GET(name) virtual std::string Get##name() const = 0;
#define HALVEX_VRH_FLAG_GET(name) virtual bool Get##name() const = 0;
#define HALVEX_VRH_DATE_GET(name) virtual TDateTime Get##name() const = 0;
    HALVEX_VIEW_REEL_HOLDINGS_FIELDS(HALVEX_VRH_TEXT_GET, HALVEX_VRH_FLAG_GET, HALVEX_VRH_DATE_GET)
#undef HALVEX_VRH_TEXT_GET
#undef HALVEX_VRH_FLAG_GET
#undef HALVEX_VRH_DATE_GET
#define HALVEX_VRH_TEXT_SET(name) virtual void Set##name(const std::string& value) = 0;
#define HALVEX_VRH_FLAG_SET(name) virtual void Set##name(bool value) = 0;
#define HALVEX_VRH_DATE_SET(name) virtual void Set##name(TDateTime value) = 0;
    HALVEX_VIEW_REEL_HOLDINGS_FIELDS(HALVEX_VRH_TEXT_SET, HALVEX_VRH_FLAG_SET, HALVEX_VRH_DATE_SET)
#undef HALVEX_VRH_TEXT_SET
#undef HALVEX_VRH_FLAG_SET
#undef HALVEX_VRH_DATE_SET
};
using IViewReelHoldingsFieldsPtr = std::shared_ptr<IViewReelHoldingsFields>;

class TViewReelHoldingsFields : public IViewReelHoldingsFields {
public:
    TViewReelHoldingsFields();

#define HALVEX_VRH_MEMBERS(type, name)                                                                     \
    type Get##name() const override { return name##_; }                                                    \
    void Set##name(std::conditional_t<std::is_same_v<type, std::string>, const type&, type> value) override \
    {                                                                                                      \
        name##_ = value;                                                                                   \
    }
#define HALVEX_VRH_TEXT_MEMBERS(name) HALVEX_VRH_MEMBERS(std::string, name)
#define HALVEX_VRH_FLAG_MEMBERS(name) HALVEX_VRH_MEMBERS(bool, name)
#define HALVEX_VRH_DATE_MEMBERS(name) HALVEX_VRH_MEMBERS(TDateTime, name)
    HALVEX_VIEW_REEL_HOLDINGS_FIELDS(HALVEX_VRH_TEXT_MEMBERS, HALVEX_VRH_FLAG_MEMBERS, HALVEX_VRH_DATE_MEMBERS)
#undef HALVEX_VRH_TEXT_MEMBERS
#undef HALVEX_VRH_FLAG_MEMBERS
#undef HALVEX_VRH_DATE_MEMBERS
#undef HALVEX_VRH_MEMBERS

private:
#define HALVEX_VRH_TEXT_FIELD(name) std::string name##_;
#define HALVEX_VRH_FLAG_FIELD(name) bool name##_ = false;
#define HALVEX_VRH_DATE_FIELD(name) TDateTime name##_ = 0;
    HALVEX_VIEW_REEL_HOLDINGS_FIELDS(HALVEX_VRH_TEXT_FIELD, HALVEX_VRH_FLAG_FIELD, HALVEX_VRH_DATE_FIELD)
#undef HALVEX_VRH_TEXT_FIELD
#undef HALVEX_VRH_FLAG_FIELD
#undef HALVEX_VRH_DATE_FIELD
};

}  // namespace halvex
