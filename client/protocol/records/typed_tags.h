#pragma once
// Typed tags: fields that need more than the generic tag behaviour. The fixed
// fields 006, 007 and 008 and the UNIMARC coded fields name the fixed-field
// definition (material type) the editor uses for them; fields carrying links
// build an address from their subfields; the ISSN register's 022 protects the
// subfields only the register may change; the 880 keeps its script code when
// "$" is the editor's delimiter.
//
// The factory makes these classes, and the system tags of system_fields.h,
// once RegisterTypedTagClasses has run (at program start).
//
// Positions in the fixed fields count from 1, as the cataloguing rules do.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/records/marc_tag.h"
#include "utilities/object.h"

namespace halvex {

class TMARCRec;

// What the typed tags need of the layers above: the window layer's shell
// opening and information box, the ISSN centres of a record's connection and
// the digital-object repository's addresses.
class ITypedTagServices : public virtual IInterface {
public:
    // Opens an address with the desktop's handler; false when it failed.
    virtual bool ShellOpen(const std::string& url) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
    // The flag of the ISSN centre with this key among the centres of the
    // record's connection (the default centre's when none has the key);
    // nullopt when the record has no connection.
    virtual std::optional<bool> GetISSNCenterFlag(const TMARCRec& record, const std::string& key) = 0;
    // The repository's address of the object; empty when there is none.
    virtual std::string GetFenraObjectAddress(const std::string& objectId) = 0;
};

// nullptr removes them: nothing opens, no box shows, no record has a
// connection, no object has an address.
void SetTypedTagServices(std::shared_ptr<ITypedTagServices> services);
const std::shared_ptr<ITypedTagServices>& GetTypedTagServices();

// Makes the factory choose the classes of this unit and the system tags
// (RegisterSystemFieldClasses). Calling it again re-joins them.
void RegisterTypedTagClasses();

// Whether an address from a record may go to the shell: http, https and ftp
// addresses with a host part, and mailto addresses, without control
// characters. Records come from outside; other schemes (file, telnet, program
// handlers) could start local programs.
bool IsOpenableURL(const std::string& url);

// The localized name of a material type key (section "MTagSubs").
std::string GetMaterialTypeText(const std::string& key);

// Fields that may carry an electronic address (856 and the note fields the
// factory gives this class).
class TElectronicLocationTag : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // The address the subfields make; empty when they make none.
    virtual std::string GetURL() const;
    // GetURL handed to the shell; false when there is no address, the address
    // is not IsOpenableURL, or the shell failed.
    bool Open() const;
};

// The record's link to its object in the digital-object repository.
class TFenraDigitalContentTag : public TElectronicLocationTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TElectronicLocationTag::TElectronicLocationTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // Subfield w of a "1 " field whose subfield i is "FENRA"; empty otherwise.
    std::string GetObjectId() const;
    // The repository's address for GetObjectId; empty without one.
    std::string GetURL() const override;
};

// 022 of ISSN-profile records: in a record stored on the server, the
// register-controlled subfields keep their values whatever the new text says.
class TISSNTag : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // False without an owner or for an owner not stored on the server; then
    // true for a, and for 9 unless ISSN centre "_0" of the owner's connection
    // has its flag set (true without a connection).
    bool IsRegisterControlledSubfield(char code) const;
    // The controlled subfields stay and come first, the others are replaced
    // by the text's; a changed controlled subfield shows
    // "ChangesToISSNSubfieldsDiscarded".
    void SetData(const std::string& text) override;
};

// 006: material type by display type (006/00).
class TSpecialTyped006Tag : public TRawTypeDisplayedTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TRawTypeDisplayedTag::TRawTypeDisplayedTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    std::string GetMaterialTypeCode() const override;
    std::string GetMaterialTypeName() const override;
    // Asked by the editor before it accepts a type.
    bool IsValidDisplayType(char type) const;
};

// 007: material type by display type (007/00).
class TSpecialTyped007Tag : public TRawTypeDisplayedTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TRawTypeDisplayedTag::TRawTypeDisplayedTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    std::string GetMaterialTypeCode() const override;
    std::string GetMaterialTypeName() const override;
    bool IsValidDisplayType(char type) const;
};

// 008: material type by the record's format, kind, leader/06 and
// bibliographic level, and the dates it holds.
class T008Tag : public TRawTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TRawTag::TRawTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    std::string GetMaterialTypeCode() const override;
    std::string GetMaterialTypeName() const override;

    // Positions 1-6; empty for a shorter text.
    std::string GetDateEntered() const;
    // Positions 1-6 := today as yymmdd.
    void SetDateEnteredToday();
    // Positions 1-8 := today as yyyymmdd (the patron 008).
    void SetDateEnteredTodayLong();
    // Positions 8-11; empty for a text of 7 characters or fewer.
    std::string GetDate1() const;
    // Type of date "s" and date 1; only a four-character date changes anything.
    void SetSingleDate(const std::string& date);
    // Type of date "m", date 1 kept, date 2; only a four-character date2.
    void SetMultipleDates(const std::string& date2);
    // Authority 008/14: "a" when the heading may be a main or added entry, else "b".
    void SetHeadingUse(bool appropriate);
};

class T008PatronTag : public T008Tag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using T008Tag::T008Tag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }
};

// UNIMARC coded data fields (100, 105, ...): blanks are significant.
class TUNIMARC1xxTag : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // Unchanged: the ISO reader and SetSubfield keep every blank.
    std::string CleanText(const std::string& text) const override;
    // Display text keeps the data's blanks: only the blank after each code
    // and the blank that separates a subfield from the next are dropped.
    void SetData(const std::string& text) override;
    std::string GetMaterialTypeCode() const override;
    std::string GetMaterialTypeName() const override;
};

class TUNIMARCAuthTag : public TUNIMARC1xxTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TUNIMARC1xxTag::TUNIMARC1xxTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    std::string GetMaterialTypeCode() const override { return "UNIAUTH"; }
    std::string GetMaterialTypeName() const override;
};

// For a tag numbered 100: subfield a := today as yyyymmdd followed by subfield
// a from position 9 on. Nothing for other tags.
void SetUNIMARCDateEntered(TMARCTag& tag);

// 880: alternate graphic representation, linked to its field by subfield 6.
class TAltGraphicsTag : public TMARCDataFieldTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TMARCDataFieldTag::TMARCDataFieldTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // Set by the views once they have output an unlinked 880.
    bool GetShown() const { return shown_; }
    void SetShown(bool value) { shown_ = value; }

    // Subfield 6 has a "-" and the two characters after it are not "00".
    bool IsLinked() const;
    // Those two characters as a number; -1 without "-" or when not a number.
    int GetLinkOccurrence() const;
    // The first three characters of subfield 6 are tagCode.
    bool LinksToTag(const std::string& tagCode) const;
    // With "$" as delimiter, a script code "$1" after the "/" of subfield 6
    // ("880-01/$1") stays part of subfield 6.
    void SetData(const std::string& text) override;

private:
    bool shown_ = false;
};

// Appends every 880 of the record that is a TAltGraphicsTag, not linked and
// pointing at tagCode.
void CollectUnlinkedAltGraphicsTags(const TMARCRec& record, const std::string& tagCode,
                                    std::vector<TAltGraphicsTag*>& list);

// 004: the parent bibliographic record's id.
class TParentBibIdTag : public TRawTag {
public:
    static const TMARCTagClassInfo ClassInfo;
    using TRawTag::TRawTag;
    TMARCTagClass GetClass() const override { return &ClassInfo; }

    // The data up to the first blank.
    std::string GetParentId() const;
};

}  // namespace halvex
