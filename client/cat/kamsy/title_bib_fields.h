#pragma once
// The title level of the archive as its window and converter see it: one
// work (a film, a programme, a recording) with its titles, credits, notes
// and its forms of title, subjects, places and people. Plain values, no
// record: the converter writes them into MARC and reads them back.
//
// A model is made for one conversion, filled and dropped: list items are
// added, never removed. Items read from a record or an authority keep the
// whole field (subfield-coded) as their data; items typed by hand have
// none.

#include <memory>
#include <string>

#include "utilities/typed_list.h"

namespace halvex {

class ITitleBibListValue : public virtual IInterface {
public:
    virtual std::string GetValue() const = 0;
    virtual void SetValue(const std::string& value) = 0;
};
using ITitleBibListValuePtr = std::shared_ptr<ITitleBibListValue>;

// A place under its English and Welsh names (a pair of 659 fields).
class ITitleBibPlaceInfo : public virtual IInterface {
public:
    virtual std::string GetEnglishName() const = 0;
    virtual std::string GetWelshName() const = 0;
    // The $9 of the pair's second 659: what the window deletes the pair by.
    virtual std::string GetCode() const = 0;
};
using ITitleBibPlaceInfoPtr = std::shared_ptr<ITitleBibPlaceInfo>;

// A place (651): the heading as shown and the field data, or empty.
class ITitleBibIndexedValue : public virtual IInterface {
public:
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetData() const = 0;
};
using ITitleBibIndexedValuePtr = std::shared_ptr<ITitleBibIndexedValue>;

// Editable: a controlled topical term (650) the user may change; not
// editable: an uncontrolled index term (653) of a heading and a subheading.
class ITitleBibSubjectHeading : public virtual IInterface {
public:
    virtual std::string GetHeading() const = 0;
    virtual std::string GetSubheading() const = 0;
    virtual bool IsEditable() const = 0;
    virtual std::string GetHeadingData() const = 0;
    virtual void SetHeading(const std::string& heading) = 0;
};
using ITitleBibSubjectHeadingPtr = std::shared_ptr<ITitleBibSubjectHeading>;

// A person (700): $a, $c, $d and the field data, or empty.
class ITitleBibPersonalNameEntry : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetDates() const = 0;
    virtual std::string GetData() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetDates(const std::string& dates) = 0;
};
using ITitleBibPersonalNameEntryPtr = std::shared_ptr<ITitleBibPersonalNameEntry>;

class TTitleBibListValueFactory {
public:
    static ITitleBibListValuePtr CreateListValue(const std::string& value);
};

class TTitleBibPlaceInfoFactory {
public:
    static ITitleBibPlaceInfoPtr CreatePlaceInfo(const std::string& englishName, const std::string& welshName,
                                                 const std::string& code);
};

class TTitleBibIndexedValueFactory {
public:
    static ITitleBibIndexedValuePtr CreateIndexedValue(const std::string& text, const std::string& data);
};

class TTitleBibSubjectHeadingFactory {
public:
    static ITitleBibSubjectHeadingPtr CreateSubjectHeading(const std::string& heading, const std::string& subheading,
                                                           bool editable, const std::string& headingData);
};

class TTitleBibPersonalNameEntryFactory {
public:
    static ITitleBibPersonalNameEntryPtr CreatePersonalNameEntry(const std::string& name, const std::string& title,
                                                                 const std::string& dates, const std::string& data);
};

// The scalar properties in the model's order: TEXT(name), FLAG(name) and
// TYPE(name) for the two translation types (0 "Official", 1 "KVDRN",
// 2 "Other").
#define HALVEX_TITLE_BIB_SCALARS(TEXT, FLAG, TYPE)                                                              \
    TEXT(OriginalTitle) FLAG(ArchiveTitle) TEXT(WelshTitle) TYPE(WelshTranslationType) TEXT(EnglishTranslation) \
    TYPE(EnglishTranslationType) TEXT(SeriesTitle) TEXT(Version) TEXT(DubbedSubtitled) TEXT(OriginalFormat)      \
    TEXT(OriginalLanguage) TEXT(Minutes) TEXT(Seconds) TEXT(NewLanguage) TEXT(Date) FLAG(Sound)                  \
    TEXT(Description) TEXT(Synopsis) TEXT(ProductionCompany) TEXT(Cast) TEXT(TitleSourceNote)                   \
    TEXT(DateSourceNote) TEXT(OtherNotes) TEXT(ShotlistURL) TEXT(Director) TEXT(Producer) TEXT(Design)           \
    TEXT(Photography) TEXT(Lighting) TEXT(Music) TEXT(SoundCredit) TEXT(Editor) TEXT(Narrator) TEXT(Script)      \
    TEXT(Screenplay) TEXT(BasedOn) TEXT(Distributor) TEXT(OtherCredits) TEXT(RelatedMaterial)

// The translation type's text: "Official", "KVDRN", "Other"; empty for any
// other number.
std::string TranslationTypeText(int type);
// 0, 1 or 2 for exactly those texts; -1 for any other.
int TranslationTypeOf(const std::string& text);

// Every getter first, then the list getters, the setters and the adders.
// The lists are the model's own: what is added after a get is seen.
class ITitleBibFields : public virtual IInterface {
public:
#define HALVEX_TITLE_TEXT_GET(name) virtual std::string Get##name() const = 0;
#define HALVEX_TITLE_FLAG_GET(name) virtual bool Get##name() const = 0;
#define HALVEX_TITLE_TYPE_GET(name) \
    virtual int Get##name() const = 0; \
    virtual std::string Get##name##Text() const = 0;
    HALVEX_TITLE_BIB_SCALARS(HALVEX_TITLE_TEXT_GET, HALVEX_TITLE_FLAG_GET, HALVEX_TITLE_TYPE_GET)
#undef HALVEX_TITLE_TEXT_GET
#undef HALVEX_TITLE_FLAG_GET
#undef HALVEX_TITLE_TYPE_GET

    virtual IListPtr GetPlaceInfo() const = 0;
    virtual IListPtr GetFormsOfTitle() const = 0;
    virtual IListPtr GetSubjectHeadings() const = 0;
    virtual IListPtr GetPlaces() const = 0;
    virtual IListPtr GetPersonalNames() const = 0;

#define HALVEX_TITLE_TEXT_SET(name) virtual void Set##name(const std::string& value) = 0;
#define HALVEX_TITLE_FLAG_SET(name) virtual void Set##name(bool value) = 0;
#define HALVEX_TITLE_TYPE_SET(name) \
    virtual void Set##name(int value) = 0; \
    virtual void Set##name##Text(const std::string& text) = 0;
    HALVEX_TITLE_BIB_SCALARS(HALVEX_TITLE_TEXT_SET, HALVEX_TITLE_FLAG_SET, HALVEX_TITLE_TYPE_SET)
#undef HALVEX_TITLE_TEXT_SET
#undef HALVEX_TITLE_FLAG_SET
#undef HALVEX_TITLE_TYPE_SET

    virtual void AddFormOfTitle(const std::string& value) = 0;
    virtual void AddPlaceInfo(const std::string& englishName, const std::string& welshName,
                              const std::string& code) = 0;
    virtual void AddSubjectHeading(const std::string& heading, const std::string& subheading, bool editable,
                                   const std::string& headingData) = 0;
    virtual void AddPersonalName(const std::string& name, const std::string& title, const std::string& dates,
                                 const std::string& data) = 0;
    virtual void AddPlace(const std::string& text, const std::string& data) = 0;
};
using ITitleBibFieldsPtr = std::shared_ptr<ITitleBibFields>;

// Every text empty, the flags false, both translation types 0, the five
// lists empty.
class TTitleBibFields : public ITitleBibFields {
public:
    TTitleBibFields();

#define HALVEX_TITLE_TEXT_MEMBERS(name)                        \
    std::string Get##name() const override { return name##_; } \
    void Set##name(const std::string& value) override { name##_ = value; }
#define HALVEX_TITLE_FLAG_MEMBERS(name)                 \
    bool Get##name() const override { return name##_; } \
    void Set##name(bool value) override { name##_ = value; }
#define HALVEX_TITLE_TYPE_MEMBERS(name)                                                     \
    int Get##name() const override { return name##_; }                                      \
    std::string Get##name##Text() const override { return TranslationTypeText(name##_); }   \
    void Set##name(int value) override { name##_ = value; }                                 \
    void Set##name##Text(const std::string& text) override                                  \
    {                                                                                       \
        if (const int type = TranslationTypeOf(text); type >= 0) name##_ = type;            \
    }
    HALVEX_TITLE_BIB_SCALARS(HALVEX_TITLE_TEXT_MEMBERS, HALVEX_TITLE_FLAG_MEMBERS, HALVEX_TITLE_TYPE_MEMBERS)
#undef HALVEX_TITLE_TEXT_MEMBERS
#undef HALVEX_TITLE_FLAG_MEMBERS
#undef HALVEX_TITLE_TYPE_MEMBERS

    IListPtr GetPlaceInfo() const override { return placeInfo_; }
    IListPtr GetFormsOfTitle() const override { return formsOfTitle_; }
    IListPtr GetSubjectHeadings() const override { return subjectHeadings_; }
    IListPtr GetPlaces() const override { return places_; }
    IListPtr GetPersonalNames() const override { return personalNames_; }

    void AddFormOfTitle(const std::string& value) override;
    void AddPlaceInfo(const std::string& englishName, const std::string& welshName, const std::string& code) override;
    void AddSubjectHeading(const std::string& heading, const std::string& subheading, bool editable,
                           const std::string& headingData) override;
    void AddPersonalName(const std::string& name, const std::string& title, const std::string& dates,
                         const std::string& data) override;
    void AddPlace(const std::string& text, const std::string& data) override;

private:
#define HALVEX_TITLE_TEXT_FIELD(name) std::string name##_;
#define HALVEX_TITLE_FLAG_FIELD(name) bool name##_ = false;
#define HALVEX_TITLE_TYPE_FIELD(name) int name##_ = 0;
    HALVEX_TITLE_BIB_SCALARS(HALVEX_TITLE_TEXT_FIELD, HALVEX_TITLE_FLAG_FIELD, HALVEX_TITLE_TYPE_FIELD)
#undef HALVEX_TITLE_TEXT_FIELD
#undef HALVEX_TITLE_FLAG_FIELD
#undef HALVEX_TITLE_TYPE_FIELD

    IListPtr placeInfo_, formsOfTitle_, subjectHeadings_, places_, personalNames_;
};

}  // namespace halvex
