#pragma once
// The element kinds of the fixed-field templates by where their value lies:
// the leader, the control field being edited, a coded-data subfield, the
// system field, and the BI profile's subfields and runs of repeated fields.
// The template reader chooses the kind by the element's origin.

#include <string>

#include "client/cat/fields/fixed_fields.h"

namespace halvex {

// Positions of the record leader.
class TLeaderFixedField : public TFixedField {
public:
    using TFixedField::TFixedField;
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // Splices the value, padded and cut to the length, into the leader.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;
};

// Positions of the control field being edited (006, 007, 008). For 006 and
// 007 position 00 is the field's display type, so that positions count as
// the format counts them.
class T00XFixedField : public TFixedField {
public:
    using TFixedField::TFixedField;
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // The field is padded with blanks to the element's end first.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;

    // The field's text as the positions count it, and its setter.
    static std::string FieldText(const TMARCTag& tag);
    static void SetFieldText(TMARCTag& tag, const std::string& text);
};

// Positions inside a coded-data subfield: "39Ta" (039 with second indicator
// 9), "100Ta", "106Ta" ... (the field of that number).
class TGenericTagWithSubFixedField : public TFixedField {
public:
    TGenericTagWithSubFixedField(std::string caption, int startPosition, int length, std::string origin,
                                 bool readOnly = false);

    char GetSubfieldCode() const { return subfieldCode_; }
    const std::string& GetOrigin() const { return origin_; }

    // No target field: an empty value and a disabled control.
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // Pads with "0", with blanks while the edited field is 100, 150 or 154.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;

private:
    char subfieldCode_;
    std::string origin_;
};

// Positions of the record's system field; nothing without one.
class THalvexFixedField : public TFixedField {
public:
    using TFixedField::TFixedField;
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;
};

// One description per field in the run of fields with the edited field's
// number and indicators (697, 698): the box shows their codes, each followed
// by a blank.
class TMultipleSourceTagSubfield : public TBISubfield {
public:
    using TBISubfield::TBISubfield;
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // Writes one field per listed code, adding fields in tag order and
    // deleting the surplus from the end. The edited field may be among the
    // deleted ones.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;
};

// A subfield that holds the description of the chosen code.
class TSpecialValueSourceTagSubfield : public TBISubfield {
public:
    using TBISubfield::TBISubfield;
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // A listed code writes its description (a blank code: empty); an
    // unlisted value writes nothing.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;
};

// The BI subscription status: "1" (ordered) and "2" (blocked) are the
// server's to set; the control is disabled while the status is one of them,
// and they are never written.
class TBISubscriptionStatusSourceTagSubfield : public TBISubfield {
public:
    using TBISubfield::TBISubfield;
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;
};

// The BI rejection reason: editable only while subfield f reads
// "BI Rejected"; holds the description of the chosen reason.
class TBIRejectionReasonSourceTagSubfield : public TBISubfield {
public:
    TBIRejectionReasonSourceTagSubfield(std::string caption, int startPosition, int length, char subfieldCode,
                                        bool readOnly = false);
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;
};

// The status description that enables the rejection reason.
inline constexpr const char* kBIRejectedStatus = "BI Rejected";

}  // namespace halvex
