#pragma once
// Filling a freshly opened record (usually from a workform) with the links
// that tie it to the record it was started from. Transform changes the
// target only and does nothing when either record is missing.
//
//   sibling   the source's 004 into the target's first 004
//   child     the source's 001 into the target's first 004, with a blank and
//             the child level unless the level is -1 or the target is an
//             FRBR entity
//   holdings  the child link, then every 891 of the source whose first $9 is
//             exactly "853" as an 853 without that $9 (the bibliographic
//             record's publication patterns)
//   notes     035 $a "OVELNOTEI" / "OVELNOTEH" and the item's or holdings
//             record's number in nine digits
// Sibling and child transforms also give the target the source's connection.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TMARCRec;

class IRecordTransformer : public virtual IInterface {
public:
    virtual void Transform(TMARCRec* source, TMARCRec* target) = 0;
};
using IRecordTransformerPtr = std::shared_ptr<IRecordTransformer>;

class TBibSiblingTransformer : public TObject, public IRecordTransformer {
public:
    void Transform(TMARCRec* source, TMARCRec* target) override;
};

class TBibChildTransformer : public TObject, public IRecordTransformer {
public:
    // level -1: no level in the link.
    explicit TBibChildTransformer(int childLevel) : childLevel_(childLevel) {}
    void Transform(TMARCRec* source, TMARCRec* target) override;

private:
    int childLevel_;
};

class TBibHoldingsTransformer : public TBibChildTransformer {
public:
    using TBibChildTransformer::TBibChildTransformer;
    void Transform(TMARCRec* source, TMARCRec* target) override;
};

class TNoteTransformer : public TObject, public IRecordTransformer {
public:
    explicit TNoteTransformer(int64_t recordNumber) : recordNumber_(recordNumber) {}
    void Transform(TMARCRec* source, TMARCRec* target) override;

protected:
    virtual void SetNoteLink(TMARCRec* target) = 0;
    // The first 035 becomes one $a holding prefix and the number ("%.9d");
    // appended when the target has none.
    void WriteNoteKey(TMARCRec* target, const std::string& prefix) const;

private:
    int64_t recordNumber_;
};

class TItemNoteTransformer : public TNoteTransformer {
public:
    using TNoteTransformer::TNoteTransformer;

protected:
    void SetNoteLink(TMARCRec* target) override;
};

class THoldingsNoteTransformer : public TNoteTransformer {
public:
    using TNoteTransformer::TNoteTransformer;

protected:
    void SetNoteLink(TMARCRec* target) override;
};

// "OVELNOTEI" or "OVELNOTEH" with the number in nine digits (a longer number whole).
std::string NoteKey(const std::string& prefix, int64_t recordNumber);

}  // namespace halvex
