#pragma once
// The reel holdings level as its window and converter see it: one copy of
// a reel, where it is kept and under which reel number, how it came, its
// sound tracks, the condition it was found in and the laboratories that
// copied it. Plain values only; "?" stands for a value not recorded, and
// the model does not read it.
//
// A new model has every text empty, the flags false and all three dates at
// the time it was made.

#include <memory>
#include <string>
#include <type_traits>

#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

// One laboratory that copied the reel.
class ILabsUsedFormat : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
};
using ILabsUsedFormatPtr = std::shared_ptr<ILabsUsedFormat>;

class TLabsUsedFormat : public ILabsUsedFormat {
public:
    explicit TLabsUsedFormat(std::string name) : name_(std::move(name)) {}
    std::string GetName() const override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }

private:
    std::string name_;
};

class TLabsUsedFactory {
public:
    static ILabsUsedFormatPtr Create(const std::string& name);
};

// The properties in the model's order, cut where the laboratories' adder
// stands among the setters: before the laboratories, between them and the
// tracks, and the rest.
#define HALVEX_REEL_HOLDINGS_FIELDS_A(TEXT, FLAG, DATE)                                                  \
    TEXT(ArchiveStatus) TEXT(ReelFormat) TEXT(Location) TEXT(EndNumber) TEXT(PartNumber)                  \
    TEXT(PermanentLocation) TEXT(TemporaryLocation)
#define HALVEX_REEL_HOLDINGS_FIELDS_B(TEXT, FLAG, DATE) TEXT(AcquiredCreated) TEXT(PaidFor)
#define HALVEX_REEL_HOLDINGS_FIELDS_C(TEXT, FLAG, DATE)                                                  \
    TEXT(Track1) TEXT(Track2) TEXT(Track3) TEXT(Track4) FLAG(Reinspected) DATE(ReinspectionDate)          \
    DATE(DateExamined) FLAG(ReviewRequested) DATE(ReviewDate) TEXT(Inspection) TEXT(GeneralCondition)     \
    TEXT(Base) TEXT(Wind) TEXT(Oil) TEXT(Dirt) TEXT(Crinkle) TEXT(Hypo) TEXT(Mould) TEXT(Stretch)         \
    TEXT(Vinegar) TEXT(Water) TEXT(Leader) TEXT(Brittleness) TEXT(DyeFading) TEXT(Instability)            \
    TEXT(Curling) TEXT(Buckling) TEXT(PerfQuality) TEXT(PerfType) TEXT(Emulsion) TEXT(Shrinkage)          \
    TEXT(SoundQuality) TEXT(Dropout) TEXT(SpliceQuality) TEXT(ApproxNo) TEXT(OtherTechnicalNotes)         \
    TEXT(ReasonForArchiveDuplication)

// Every getter first (the laboratories eighth), then every setter, the
// laboratories' adder after PaidFor's setter.
class IReelHoldingsFields : public virtual IInterface {
public:
#define HALVEX_RH_TEXT_GET(name) virtual std::string Get##name() const = 0;
#define HALVEX_RH_FLAG_GET(name) virtual bool Get##name() const = 0;
#define HALVEX_RH_DATE_GET(name) virtual TDateTime Get##name() const = 0;
    HALVEX_REEL_HOLDINGS_FIELDS_A(HALVEX_RH_TEXT_GET, HALVEX_RH_FLAG_GET, HALVEX_RH_DATE_GET)
    // The model's own list of ILabsUsedFormat, not a copy.
    virtual IListPtr GetLabsUsed() const = 0;
    HALVEX_REEL_HOLDINGS_FIELDS_B(HALVEX_RH_TEXT_GET, HALVEX_RH_FLAG_GET, HALVEX_RH_DATE_GET)
    HALVEX_REEL_HOLDINGS_FIELDS_C(HALVEX_RH_TEXT_GET, HALVEX_RH_FLAG_GET, HALVEX_RH_DATE_GET)
#undef HALVEX_RH_TEXT_GET
#undef HALVEX_RH_FLAG_GET
#undef HALVEX_RH_DATE_GET

#define HALVEX_RH_TEXT_SET(name) virtual void Set##name(const std::string& value) = 0;
#define HALVEX_RH_FLAG_SET(name) virtual void Set##name(bool value) = 0;
#define HALVEX_RH_DATE_SET(name) virtual void Set##name(TDateTime value) = 0;
    HALVEX_REEL_HOLDINGS_FIELDS_A(HALVEX_RH_TEXT_SET, HALVEX_RH_FLAG_SET, HALVEX_RH_DATE_SET)
    HALVEX_REEL_HOLDINGS_FIELDS_B(HALVEX_RH_TEXT_SET, HALVEX_RH_FLAG_SET, HALVEX_RH_DATE_SET)
    // Appended; a laboratory is never removed or replaced.
    virtual void AddLabUsed(const std::string& name) = 0;
    HALVEX_REEL_HOLDINGS_FIELDS_C(HALVEX_RH_TEXT_SET, HALVEX_RH_FLAG_SET, HALVEX_RH_DATE_SET)
#undef HALVEX_RH_TEXT_SET
#undef HALVEX_RH_FLAG_SET
#undef HALVEX_RH_DATE_SET
};
using IReelHoldingsFieldsPtr = std::shared_ptr<IReelHoldingsFields>;

class TReelHoldingsFields : public IReelHoldingsFields {
public:
    TReelHoldingsFields();

#define HALVEX_RH_MEMBERS(type, name)                         \
    type Get##name() const override { return name##_; }       \
    void Set##name(std::conditional_t<std::is_same_v<type, std::string>, const type&, type> value) override \
    {                                                         \
        name##_ = value;                                      \
    }
#define HALVEX_RH_TEXT_MEMBERS(name) HALVEX_RH_MEMBERS(std::string, name)
#define HALVEX_RH_FLAG_MEMBERS(name) HALVEX_RH_MEMBERS(bool, name)
#define HALVEX_RH_DATE_MEMBERS(name) HALVEX_RH_MEMBERS(TDateTime, name)
    HALVEX_REEL_HOLDINGS_FIELDS_A(HALVEX_RH_TEXT_MEMBERS, HALVEX_RH_FLAG_MEMBERS, HALVEX_RH_DATE_MEMBERS)
    HALVEX_REEL_HOLDINGS_FIELDS_B(HALVEX_RH_TEXT_MEMBERS, HALVEX_RH_FLAG_MEMBERS, HALVEX_RH_DATE_MEMBERS)
    HALVEX_REEL_HOLDINGS_FIELDS_C(HALVEX_RH_TEXT_MEMBERS, HALVEX_RH_FLAG_MEMBERS, HALVEX_RH_DATE_MEMBERS)
#undef HALVEX_RH_TEXT_MEMBERS
#undef HALVEX_RH_FLAG_MEMBERS
#undef HALVEX_RH_DATE_MEMBERS
#undef HALVEX_RH_MEMBERS
    IListPtr GetLabsUsed() const override { return LabsUsed_; }
    void AddLabUsed(const std::string& name) override;

private:
#define HALVEX_RH_TEXT_FIELD(name) std::string name##_;
#define HALVEX_RH_FLAG_FIELD(name) bool name##_ = false;
#define HALVEX_RH_DATE_FIELD(name) TDateTime name##_ = 0;
    HALVEX_REEL_HOLDINGS_FIELDS_A(HALVEX_RH_TEXT_FIELD, HALVEX_RH_FLAG_FIELD, HALVEX_RH_DATE_FIELD)
    HALVEX_REEL_HOLDINGS_FIELDS_B(HALVEX_RH_TEXT_FIELD, HALVEX_RH_FLAG_FIELD, HALVEX_RH_DATE_FIELD)
    HALVEX_REEL_HOLDINGS_FIELDS_C(HALVEX_RH_TEXT_FIELD, HALVEX_RH_FLAG_FIELD, HALVEX_RH_DATE_FIELD)
#undef HALVEX_RH_TEXT_FIELD
#undef HALVEX_RH_FLAG_FIELD
#undef HALVEX_RH_DATE_FIELD
    IListPtr LabsUsed_;
};

}  // namespace halvex
