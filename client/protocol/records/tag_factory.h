#pragma once
// The tag factory: chooses the tag class for a field from its number, its
// content and the record's kind and format, and fills the tag from ISO 2709
// field content or from display text. It does not add the tag to the record.
//
// The special classes of the table join by name (RegisterTagClass); a rule
// whose class has not joined gives TRawTag for a control field (numbers
// 1-9) and TMARCDataFieldTag otherwise.

#include <memory>
#include <string>
#include <string_view>

#include "client/protocol/records/marc_tag.h"

namespace halvex {

class TMARCRec;

// What the class table reads of a record, taken once for the many fields of
// one reading (GetTagClassContext); valid while the record's leader and
// format do not change.
struct TTagClassContext {
    const TMARCRec* Record = nullptr;
    int Kind = -1;
    int Format = -1;
    // The kind can change with the fields read (an "x" record and its 852):
    // it is then asked of the record for every field.
    bool KindPerField = false;
};

class TMARCTagFactory {
public:
    static TTagClassContext GetTagClassContext(const TMARCRec* record);
    // GetTagClass for a record whose context that is.
    static TMARCTagClass GetTagClass(const TTagClassContext& context, int tagNumber, std::string_view content);
    // The ISO 2709 reader's tag for a field of a record in a quiet load
    // (TMARCRec::BeginQuietLoad), owned by record: CreateTagFromText's tag,
    // except that a plain data field (untrimmed set true) is filled with its
    // subfields' data as it stands, as the reader restores it after
    // CreateTagFromText for the other classes. When fieldData lies in
    // recordText, that data field (and a plain control field) reads its
    // content from recordText (shared, not copied) until it is changed.
    static std::unique_ptr<TMARCTag> CreateTagForLoad(TMARCRec& record, const TTagClassContext& context,
                                                      int tagNumber, std::string_view fieldData, bool& untrimmed,
                                                      const std::shared_ptr<const std::string>& recordText = nullptr);
    // The same with the class GetTagClass chose for the field.
    static std::unique_ptr<TMARCTag> CreateTagForLoad(TMARCRec& record, TMARCTagClass cls, int tagNumber,
                                                      std::string_view fieldData, bool& untrimmed,
                                                      const std::shared_ptr<const std::string>& recordText = nullptr);

    // The class for the field; record may be nullptr.
    static TMARCTagClass GetTagClass(const TMARCRec* record, int tagNumber, const std::string& content);
    // The name of the class the table chooses, whether or not it has joined.
    static std::string_view GetTagClassName(const TMARCRec* record, int tagNumber, const std::string& content);

    // A tag made with a record as owner enters the record's model at once:
    // add it to the record (or free it) before the record goes.

    // A tag owned by record (nullptr for none) filled from ISO 2709 field
    // content: indicators (unless the content begins with 0x1F) and subfields.
    static std::unique_ptr<TMARCTag> CreateTagFromText(TMARCRec* record, int tagNumber, const std::string& fieldData);
    // A tag filled from display text and indicators (a displayed-type field
    // takes its type from the first character of indicators).
    static std::unique_ptr<TMARCTag> CreateTag(TMARCRec* record, int tagNumber, const std::string& data,
                                               const std::string& indicators);

    // Makes a special class available to the table under its name.
    static void RegisterTagClass(TMARCTagClass cls);
    // The joined class of that name; nullptr when none.
    static TMARCTagClass FindTagClass(std::string_view name);
    // Forgets every joined class, so a test can start from the table alone.
    static void ClearRegisteredTagClasses();

private:
    // Steps 1-3 of CreateTagFromText on a tag just made.
    static std::unique_ptr<TMARCTag> FillFromText(std::unique_ptr<TMARCTag> tag, int tagNumber,
                                                  std::string_view fieldData);
};

}  // namespace halvex
