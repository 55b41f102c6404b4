/*
 * Decides by tag number, owner and content whether a field can head an authority record, and sorts
 * tag numbers into name, subject and title kinds. The two CanCreate methods run the same chain:
 * the owner must be bibliographic, the tag must be in a table, and a subfield must hold text. The
 * kind tests look at the number alone and keep no state.
 */
#include "client/cat/derive/bib_marc21_adapter.h"

#include <algorithm>
#include <array>

#include "client/cat/derive/derive_text.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace {

constexpr std::array kMARC21Headings{100, 110, 111, 130, 240, 400, 410, 411, 440, 600, 610, 611, 630, 650, 651,
                                     655, 700, 710, 711, 720, 730, 740, 749, 752, 753, 754, 760, 762, 765, 767,
                                     770, 772, 773, 775, 776, 777, 780, 785, 787, 800, 810, 811, 830};
constexpr std::array kRegistrationOfficeHeadings{260, 960};
constexpr std::array kUNIMARCHeadings{200, 410, 411, 500, 501, 502, 503, 510, 520, 530, 545, 600,
                                      601, 602, 603, 604, 605, 606, 607, 608, 610, 615, 620, 626,
                                      700, 701, 702, 710, 711, 712, 720, 721, 722, 730};

// Linear search, so the tables need no sorting; N is deduced, so entries can be added without
// changing a size.
template <size_t N>
bool Holds(const std::array<int, N>& table, int tag)
{
    return std::find(table.begin(), table.end(), tag) != table.end();
}

bool IsBibliographic(const TMARCTag* field)
{
    // Tested left to right, so a null field or a field without a record gives false before the
    // record kind is read.
    return field && field->GetOwner() && field->GetOwner()->GetRecordKind() == kRecordKindBib;
}

// Integer division keeps the hundreds: 651 gives 6, and a tag below 100 gives 0, which matches no
// kind.
int FirstDigit(int tag) { return tag / 100; }

}  // namespace

bool TBibMARC21Adapter::IsMARC21Heading(int tag) { return Holds(kMARC21Headings, tag); }
bool TBibMARC21Adapter::IsRegistrationOfficeHeading(int tag) { return Holds(kRegistrationOfficeHeadings, tag); }
bool TBibMARC21Adapter::IsUNIMARCHeading(int tag) { return Holds(kUNIMARCHeadings, tag); }

bool TBibMARC21Adapter::IsFilled(const TMARCTag* field)
{
    if (!derive::IsDataField(field)) return false;
    // One subfield with text is enough; a field with no subfields falls through to false.
    for (int i = 0; i < field->GetSubfieldCount(); ++i)
        if (field->SubfieldHasTextAt(i)) return true;
    return false;
}

bool TBibMARC21Adapter::CanCreateAuthority(const TMARCTag* field)
{
    if (!IsBibliographic(field)) return false;
    const int tag = field->GetTagNumber();
    // 260 and 960 pass only while the registration-office flag is set, whereas a tag such as 245,
    // in neither table, always stops here.
    if (!IsMARC21Heading(tag) && !(TMARCFlag::IsRegistrationOffice() && IsRegistrationOfficeHeading(tag)))
        return false;
    if (tag == 240) {
        // IsBibliographic has already ruled out a null owner, so the record can be used directly.
        const TMARCRec* record = field->GetOwner();
        if (field->GetIndicator1() == "0") return false;
        if (!record->FindTag(100, 0) && !record->FindTag(110, 0) && !record->FindTag(111, 0)) return false;
    }
    return IsFilled(field);
}

bool TBibMARC21Adapter::CanCreateUNIMARCAuthority(const TMARCTag* field)
{
    return IsBibliographic(field) && IsUNIMARCHeading(field->GetTagNumber()) && IsFilled(field);
}

bool TBibMARC21Adapter::IsNameTag(int tag)
{
    if (FirstDigit(tag) == 1) return tag != 130;
    return tag == 700 || tag == 705 || tag == 710 || tag == 711 || tag == 715 || tag == 720 || tag == 752 ||
           tag == 753;
}

bool TBibMARC21Adapter::IsSubjectTag(int tag) { return FirstDigit(tag) == 6 || tag == 754 || tag == 755; }

// Overlaps IsNameTag: 700 satisfies both, so the order in which a caller asks decides the kind.
// The table isn't consulted, so 245 counts as a title too.
bool TBibMARC21Adapter::IsTitleTag(int tag) { return FirstDigit(tag) == 7 || FirstDigit(tag) == 2 || tag == 130; }

bool TBibMARC21Adapter::IsUNIMARCNameTag(int tag) { return IsUNIMARCHeading(tag) && FirstDigit(tag) == 7; }

bool TBibMARC21Adapter::IsUNIMARCSubjectTag(int tag) { return IsUNIMARCHeading(tag) && FirstDigit(tag) == 6; }

bool TBibMARC21Adapter::IsUNIMARCTitleTag(int tag)
{
    // The UNIMARC table holds only 200 and tags in the 400s to 700s, so each listed tag has
    // exactly one kind: 500 is a title, 610 a subject, 702 a name.
    return IsUNIMARCHeading(tag) && (tag == 200 || FirstDigit(tag) == 4 || FirstDigit(tag) == 5);
}

}  // namespace halvex
