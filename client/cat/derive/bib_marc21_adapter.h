#pragma once
// Which fields of a bibliographic record can head an authority record, and
// the heading kinds of tag numbers that the editor's heading suggestions ask
// for (name first, then subject, then title).

namespace halvex {

class TMARCTag;

class TBibMARC21Adapter {
public:
    TBibMARC21Adapter() = delete;

    // MARC 21 records: the field belongs to a bibliographic record, its tag
    // is a MARC 21 heading (or, in registration-office mode, a 260 or 960),
    // a 240 has a first indicator other than "0" in a record with a 100, 110
    // or 111, and the field is filled.
    static bool CanCreateAuthority(const TMARCTag* field);
    // UNIMARC records: bibliographic, a UNIMARC heading, filled.
    static bool CanCreateUNIMARCAuthority(const TMARCTag* field);
    // At least one subfield holds a character other than blank , / : ;
    static bool IsFilled(const TMARCTag* field);

    static bool IsMARC21Heading(int tag);
    static bool IsRegistrationOfficeHeading(int tag);
    static bool IsUNIMARCHeading(int tag);

    static bool IsNameTag(int tag);
    static bool IsSubjectTag(int tag);
    static bool IsTitleTag(int tag);
    static bool IsUNIMARCNameTag(int tag);
    static bool IsUNIMARCSubjectTag(int tag);
    static bool IsUNIMARCTitleTag(int tag);
};

}  // namespace halvex
