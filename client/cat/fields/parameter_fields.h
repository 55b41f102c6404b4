#pragma once
// Fixed-field elements whose values come from the server: the code tables
// of general parameters (parameter_retriever.h) and, for "998b", the
// currencies of the shared currency controller. The value is chosen from the
// list and written into one subfield of the field being edited; the
// subfield code is the last character of the source subfield tag ("302c").
//
// The template reader makes every subfield of 030 and 302, the "998P"
// subfields and "998b" as TParameterField, "248a" as
// TUpdateRelatedFieldParameterField (related subfield "015a") and "997a" as
// TParameterFieldMultipleSubfields.

#include <string>

#include "client/cat/fields/fixed_fields.h"
#include "components/currency_controller.h"

namespace halvex {

class IParameterSource;
class TCurrencyController;
class TParameterValue;

class TParameterField : public TBISubfield {
public:
    // Fills its lists at once (LoadChoices). Its list is never capped in width.
    TParameterField(std::string caption, int startPosition, int length, std::string sourceTag, bool readOnly = false);

    const std::string& GetSourceTag() const { return sourceTag_; }

    // The codes and descriptions of the source tag's table, appended to what
    // the lists hold: "998b" the shared controller's currencies (loaded first)
    // when there is a current connection; "302a", "302b", "302e", "302f",
    // "302g", "302i" the alternative controlled values; any other tag its
    // parameter retriever (an unknown tag: nothing).
    void LoadChoices();

    // Makes the control once; the tag's first subfield with the code is the
    // value (empty when absent).
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // A value that is not empty becomes the tag's first subfield with the code.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;

private:
    std::string sourceTag_;
};

// "248a": writing also names the location and copies the value into the
// related subfield.
class TUpdateRelatedFieldParameterField : public TParameterField {
public:
    TUpdateRelatedFieldParameterField(std::string caption, int startPosition, int length, std::string sourceTag,
                                      std::string relatedTag, bool readOnly = false);

    const std::string& GetRelatedTag() const { return relatedTag_; }

    // The subfield gets the value, also an empty one. In 248, subfield a gets
    // the name of the location the value numbers (the current connection's
    // circulation parameters; the value itself without them) and b the
    // value. The record's first field of the related tag, when it has one,
    // gets the value in the related subfield.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;

private:
    std::string relatedTag_;
};

// "997a": several codes, each in an occurrence of the subfield; the value
// shows them side by side, each taking the field width and a blank.
class TParameterFieldMultipleSubfields : public TParameterField {
public:
    using TParameterField::TParameterField;

    // The listed codes among the subfield's occurrences, in order; others
    // are skipped.
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // Each blank-separated word goes into the next occurrence; occurrences
    // beyond the words are deleted from the last, except a single empty one
    // when the value is empty.
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;
};

// The general data module's loading of the currency formats: the rows of
// general parameter 5 of the connection into the controller (nothing when the
// parameter is absent or has no rows: false). Program start installs it as
// the currency loader.
bool LoadServerCurrencyFormats(TCurrencyController& controller, IParameterSource& connection);

// The general parameter of the currency formats, and one of its cells as the
// controller reads it (an integer, a text, or empty for anything else).
inline constexpr int kCurrencyFormatsParameter = 5;
TCurrencyCell CurrencyCellOf(const TParameterValue& value);

}  // namespace halvex
