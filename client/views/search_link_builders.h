#pragma once
// Search links of displayed fields: the term and the link for a data field
// (the whole field or one subfield) and for a control field, and the test
// whether a linking field (760-789) points into the own catalogue. Terms are
// built from the raw subfield texts, whose non-filing part is left out.

#include <memory>
#include <string>

#include "client/views/view_hyperlink.h"
#include "client/views/view_rows.h"

namespace halvex {

class TMARCTag;

class ISubfieldTagSearchLinkBuilder : public virtual IInterface {
public:
    virtual std::shared_ptr<TSearchLink> BuildLink() = 0;
};

class TSubfieldTagSearchLinkBuilder : public ISubfieldTagSearchLinkBuilder {
public:
    // For the whole field.
    TSubfieldTagSearchLinkBuilder(std::shared_ptr<IViewMARCField> field, const TMARCTag& tag)
        : field_(std::move(field)), tag_(tag) {}
    // For the subfield at that index (0-based, among all of the field's).
    TSubfieldTagSearchLinkBuilder(std::shared_ptr<IViewMARCField> field, int subfieldIndex, const TMARCTag& tag)
        : field_(std::move(field)), tag_(tag), index_(subfieldIndex) {}

    std::shared_ptr<TSearchLink> BuildLink() override;
    // The term before trimming.
    std::string BuildTerm();

private:
    // The raw text at index without its non-filing part.
    std::string FilingText(int index);
    // No subfield with a letter code comes before the index.
    bool IsFirstSubfield(int index) const;

    std::shared_ptr<IViewMARCField> field_;
    const TMARCTag& tag_;
    int index_ = -1;
};

class TFixedFieldTagSearchLinkBuilder {
public:
    TFixedFieldTagSearchLinkBuilder(std::shared_ptr<IViewMARCField> field, const TMARCTag& tag)
        : field_(std::move(field)), tag_(tag) {}
    std::shared_ptr<TSearchLink> BuildLink();

private:
    std::shared_ptr<IViewMARCField> field_;
    const TMARCTag& tag_;
};

class ILinkingFieldManager : public virtual IInterface {
public:
    virtual bool IsOwnRecordLink() = 0;
};

class TLinkingFieldManager : public ILinkingFieldManager {
public:
    // linkText: the field's first $w.
    TLinkingFieldManager(std::shared_ptr<IViewMARCField> field, std::string linkText)
        : field_(std::move(field)), linkText_(std::move(linkText)) {}
    // True without an organisation code; else when the link holds the code, in any case.
    bool IsOwnRecordLink() override;

private:
    std::shared_ptr<IViewMARCField> field_;
    std::string linkText_;
};

// A text's non-filing part removed by the markers: up to and including the
// first U+0089; else from the first U+0098 through the first U+009C (up to
// and including the U+009C without a U+0098). The record model's reading
// removes the markers themselves.
std::string RemoveMarkedNonFilingPart(const std::string& text);

// Whether the row's first format for the code exists and its position among
// the row's formats is one of the row's term formats.
bool IsSelectedSubfield(IViewMARCField& field, char code);

}  // namespace halvex
