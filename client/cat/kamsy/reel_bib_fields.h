#pragma once
// The reel level of the archive as its window and converter see it: one
// physical reel (film, video, sound or computer carrier) of an accession.
// Plain texts as the window shows them, the selected value-list entries
// (code and description; a value read back from a record carries only its
// description) and the links to other records (787).
//
// A model is made for one conversion, filled and dropped: entries are
// added, never removed.

#include <memory>
#include <string>

#include "utilities/typed_list.h"

namespace halvex {

// A chosen entry of a reel value list.
class IReelBibListValue : public virtual IInterface {
public:
    virtual std::string GetCode() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual void SetCode(const std::string& code) = 0;
};
using IReelBibListValuePtr = std::shared_ptr<IReelBibListValue>;

class TReelBibListValueFactory {
public:
    static IReelBibListValuePtr CreateValue(const std::string& code, const std::string& description);
};

// A 787 link: its label ($g "Title" or "Accession"), title ($t) and the
// control number as stored ($w, with its "(XrOmVD)" prefix).
class IReelBibRelationshipField : public virtual IInterface {
public:
    virtual std::string GetRelationship() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetControlNumber() const = 0;
};
using IReelBibRelationshipFieldPtr = std::shared_ptr<IReelBibRelationshipField>;

class TReelBibRelationshipField : public IReelBibRelationshipField {
public:
    TReelBibRelationshipField(std::string relationship, std::string title, std::string controlNumber);
    std::string GetRelationship() const override { return relationship_; }
    std::string GetTitle() const override { return title_; }
    std::string GetControlNumber() const override { return controlNumber_; }

private:
    std::string relationship_, title_, controlNumber_;
};

// The properties in the order of the model: TEXT(name), FLAG(name),
// VALUES(list, adder's noun) for the six value lists, LINKS(list).
#define HALVEX_REEL_BIB_FIELDS(TEXT, FLAG, VALUES, LINKS)                                                        \
    TEXT(Title) TEXT(SeriesTitle) TEXT(FormatCode) TEXT(FormatDescription) TEXT(Minutes) TEXT(Seconds)            \
    FLAG(DerivedFromFootage) TEXT(Footage) FLAG(Approximate) TEXT(ArchiveStatusCode)                              \
    TEXT(ArchiveStatusDescription) TEXT(Location) TEXT(EndNumber) TEXT(PartNumber) TEXT(StockDate)                \
    VALUES(StockTypes, StockType) VALUES(SoundSilent, SoundSilent) VALUES(ColourTypes, ColourType)                \
    VALUES(BaseTypes, BaseType) VALUES(TintTones, TintTone) VALUES(ColourMethods, ColourMethod)                   \
    TEXT(AspectRatio) TEXT(FrameRate) TEXT(StereoMono) TEXT(PlaySpeed) TEXT(Dolby) TEXT(CanSize)                  \
    TEXT(SignalType) TEXT(Timecode) TEXT(ReelStatus) TEXT(ProductionStatus) FLAG(BurntInTimecode) TEXT(Notes)     \
    TEXT(Withdrawn) TEXT(Preserved) TEXT(ActionTaken) TEXT(ActionRequired) TEXT(Shotlist) TEXT(HostBibId)         \
    TEXT(HostReelHoldingsId) LINKS(Relationships) FLAG(ReelNumberEditable)

// Every getter first, then every setter and adder, in the order above.
// The lists are the model's own: what is added after a get is seen.
class IReelBibFields : public virtual IInterface {
public:
#define HALVEX_REEL_TEXT_GET(name) virtual std::string Get##name() const = 0;
#define HALVEX_REEL_FLAG_GET(name) virtual bool Get##name() const = 0;
#define HALVEX_REEL_LIST_GET(name, ...) virtual IListPtr Get##name() const = 0;
    HALVEX_REEL_BIB_FIELDS(HALVEX_REEL_TEXT_GET, HALVEX_REEL_FLAG_GET, HALVEX_REEL_LIST_GET, HALVEX_REEL_LIST_GET)
#undef HALVEX_REEL_TEXT_GET
#undef HALVEX_REEL_FLAG_GET
#undef HALVEX_REEL_LIST_GET

#define HALVEX_REEL_TEXT_SET(name) virtual void Set##name(const std::string& value) = 0;
#define HALVEX_REEL_FLAG_SET(name) virtual void Set##name(bool value) = 0;
#define HALVEX_REEL_VALUES_ADD(name, noun) \
    virtual void Add##noun(const std::string& code, const std::string& description) = 0;
#define HALVEX_REEL_LINKS_ADD(name) \
    virtual void AddRelationship(const std::string& relationship, const std::string& title, \
                                 const std::string& controlNumber) = 0;
    HALVEX_REEL_BIB_FIELDS(HALVEX_REEL_TEXT_SET, HALVEX_REEL_FLAG_SET, HALVEX_REEL_VALUES_ADD, HALVEX_REEL_LINKS_ADD)
#undef HALVEX_REEL_TEXT_SET
#undef HALVEX_REEL_FLAG_SET
#undef HALVEX_REEL_VALUES_ADD
#undef HALVEX_REEL_LINKS_ADD
};
using IReelBibFieldsPtr = std::shared_ptr<IReelBibFields>;

// Every text empty, the flags false but ReelNumberEditable (true), every
// list empty.
class TReelBibFields : public IReelBibFields {
public:
    TReelBibFields();

#define HALVEX_REEL_TEXT_MEMBERS(name)                              \
    std::string Get##name() const override { return name##_; }      \
    void Set##name(const std::string& value) override { name##_ = value; }
#define HALVEX_REEL_FLAG_MEMBERS(name)                       \
    bool Get##name() const override { return name##_; }      \
    void Set##name(bool value) override { name##_ = value; }
#define HALVEX_REEL_VALUES_MEMBERS(name, noun)                                               \
    IListPtr Get##name() const override { return name##_; }                                  \
    void Add##noun(const std::string& code, const std::string& description) override         \
    {                                                                                        \
        name##_->Append(TReelBibListValueFactory::CreateValue(code, description));           \
    }
#define HALVEX_REEL_LINKS_MEMBERS(name)                                                                        \
    IListPtr Get##name() const override { return name##_; }                                                    \
    void AddRelationship(const std::string& relationship, const std::string& title,                            \
                         const std::string& controlNumber) override;
    HALVEX_REEL_BIB_FIELDS(HALVEX_REEL_TEXT_MEMBERS, HALVEX_REEL_FLAG_MEMBERS, HALVEX_REEL_VALUES_MEMBERS,
                           HALVEX_REEL_LINKS_MEMBERS)
#undef HALVEX_REEL_TEXT_MEMBERS
#undef HALVEX_REEL_FLAG_MEMBERS
#undef HALVEX_REEL_VALUES_MEMBERS
#undef HALVEX_REEL_LINKS_MEMBERS

private:
#define HALVEX_REEL_TEXT_FIELD(name) std::string name##_;
#define HALVEX_REEL_FLAG_FIELD(name) bool name##_ = false;
#define HALVEX_REEL_LIST_FIELD(name, ...) IListPtr name##_;
    HALVEX_REEL_BIB_FIELDS(HALVEX_REEL_TEXT_FIELD, HALVEX_REEL_FLAG_FIELD, HALVEX_REEL_LIST_FIELD,
                           HALVEX_REEL_LIST_FIELD)
#undef HALVEX_REEL_TEXT_FIELD
#undef HALVEX_REEL_FLAG_FIELD
#undef HALVEX_REEL_LIST_FIELD
};

}  // namespace halvex
