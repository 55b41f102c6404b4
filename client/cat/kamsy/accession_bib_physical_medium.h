#pragma once
// The physical formats of an accession: for each format code ("FO_16") a 340
// (physical medium) from the carrier table, and a 007 whose category and
// coded positions follow from the code, with the record's colour and base.
//
//   motion picture  23  m, material, blank, colour, "|||", dimensions,
//                       "||||", base of film, ten "|"
//   videorecording   9  v, material, blank, colour, format, "||||"
//   sound           14  s, material, blank, eleven "|"
//   computer file   14  c, material, blank, eleven "|"
//
// A code in none of the category lists counts as motion picture; a position
// the category's table does not list for a code is "|". Reading a record
// back: every 340 whose subfield texts, joined by single blanks, equal a
// row's exactly gives that row's code (so a hand-typed "16 mm" gives none);
// colour and base come from the 007 fields up to the first motion picture.

#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

class IAccessionBibFields;
class TMARCRec;
class TMARCTag;

// One row of the carrier table.
class IAccessionBibPhysicalMedium : public virtual IInterface {
public:
    virtual std::string GetFormat() const = 0;
    // The field's subfield texts joined by single blanks.
    virtual std::string GetTagText() const = 0;
    // The row's own 340 (no record, no indicators).
    virtual const TMARCTag* GetTag() const = 0;
};
using IAccessionBibPhysicalMediumPtr = std::shared_ptr<IAccessionBibPhysicalMedium>;

class TAccessionBibPhysicalMediumFactory {
public:
    // fieldText puts "\" before each subfield code ("\a Film reel \b 16mm");
    // it is read with the configured subfield delimiter in its place.
    static IAccessionBibPhysicalMediumPtr CreateMedium(const std::string& format, const std::string& fieldText);
};

// The row whose format is the code exactly.
class TPhysicalMediumFormatMatch : public IUnaryFunction {
public:
    explicit TPhysicalMediumFormatMatch(std::string code) : code_(std::move(code)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string code_;
};

// The row whose tag text is the text exactly.
class TTagDataMatch : public IUnaryFunction {
public:
    explicit TTagDataMatch(std::string text) : text_(std::move(text)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string text_;
};

// The carrier table: 42 rows, made anew for each converter.
class TAccessionBibPhysicalMediumConverter : public virtual IInterface {
public:
    TAccessionBibPhysicalMediumConverter();
    // Empty when no row has the format.
    std::string GetTagText(const std::string& format) const;
    // Empty when no row has the text.
    std::string GetFormat(const std::string& tagText) const;
    // nullptr when no row has the format.
    const TMARCTag* GetTag(const std::string& format) const;
    // The rows (IAccessionBibPhysicalMedium), in table order.
    IListPtr GetRows() const { return rows_; }

private:
    IAccessionBibPhysicalMediumPtr Find(IUnaryFunction& match) const;
    IListPtr rows_;
};

class TAccessionBibPhysicalMediumTagBuilder {
public:
    // Every 340 replaced by one per format that has a row, in format order.
    static void WriteField(TMARCRec& record, const IList& formats);
    // The code of every 340 that matches a row, added to the formats.
    static void ReadField(IAccessionBibFields& fields, const TMARCRec& record);
};

// The 007 texts of the four categories. Colour and base are one character
// each: an empty code gives "|", a longer one its first character.
class TAccessionMotionPictureTagBuilder {
public:
    static std::string BuildTag(const std::string& format, const std::string& colour, const std::string& nitrate);
    static char GetSpecificMaterial(const std::string& format);
    static char GetDimensions(const std::string& format);
};

class TAccessionVideoRecordingTagBuilder {
public:
    static std::string BuildTag(const std::string& format, const std::string& colour);
    static char GetSpecificMaterial(const std::string& format);
    static char GetVideoFormat(const std::string& format);
};

class TAccessionSoundRecordingTagBuilder {
public:
    static std::string BuildTag(const std::string& format);
    static char GetSpecificMaterial(const std::string& format);
};

class TAccessionElectronicResourceTagBuilder {
public:
    static std::string BuildTag(const std::string& format);
    static char GetSpecificMaterial(const std::string& format);
};

// An IAccessionBibFormat whose code is the code exactly.
class TDescriptionFormatMatch : public IUnaryFunction {
public:
    explicit TDescriptionFormatMatch(std::string code) : code_(std::move(code)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string code_;
};

class TAccessionBibDescriptionTagBuilder : public virtual IInterface {
public:
    TAccessionBibDescriptionTagBuilder();
    // 'm', 'v', 's' or 'c'; 'm' for a code in no list.
    char GetCategory(const std::string& format) const;
    // Every 007 replaced by one per format (duplicates too), appended after
    // the record's last field.
    void WriteField(TMARCRec& record, const IList& formats, const std::string& nitrate,
                    const std::string& colour) const;
    // Colour and base from the 007 fields in record order, up to and
    // including the first motion picture; "|" (not coded) leaves the value
    // empty.
    void ReadField(IAccessionBibFields& fields, const TMARCRec& record) const;

private:
    IListPtr motionPictures_, videoRecordings_, soundRecordings_, electronicResources_;
};

}  // namespace halvex
