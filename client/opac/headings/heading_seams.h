#pragma once
// What the heading windows use of cataloguing that is built elsewhere: the
// note fields of authority records, putting an authority heading into the
// record being edited, and where the titles searches of headings go. Each
// has a small default here; program start or tests install their own.

#include <functional>
#include <memory>
#include <string>

#include "client/opac/search/search_start.h"

namespace halvex {

class TMARCRec;

// Receives the note fields of an authority record, one call a field.
class IAuthorityNotesReceiver {
public:
    virtual ~IAuthorityNotesReceiver() = default;
    virtual void AddNote(int tag, const std::string& text) = 0;
};

// The authority-record adapter: whether a record has notes and its notes.
// The default reads 260, 360, 663 to 666, 680 and 681.
class IAuthorityMARCAdapter {
public:
    virtual ~IAuthorityMARCAdapter() = default;
    virtual bool HasNotes(const TMARCRec& record) = 0;
    virtual void AddNotes(const TMARCRec& record, IAuthorityNotesReceiver& receiver) = 0;
};
void SetAuthorityMARCAdapter(std::shared_ptr<IAuthorityMARCAdapter> adapter);
IAuthorityMARCAdapter& GetAuthorityMARCAdapter();

// The heading manager of the record being edited: an authority record
// added as a new heading (a subject heading when subjectUse) or replacing
// the searched heading. The default has no editor and does nothing.
class IBibHeadingManager {
public:
    virtual ~IBibHeadingManager() = default;
    virtual bool HasEditor() = 0;
    virtual bool CanReplaceHeading() = 0;
    virtual void AddAuthority(const TMARCRec& record, bool subjectUse) = 0;
    virtual void ReplaceHeading(const TMARCRec& record) = 0;
};
void SetBibHeadingManager(std::shared_ptr<IBibHeadingManager> manager);
IBibHeadingManager& GetBibHeadingManager();

// Where the titles and authority searches of the heading windows go: by
// default a titles search manager (mode -1) that shows them. nullptr
// restores it.
void SetHeadingSearchHandOver(TSearchHandOver handOver);
void HandOverHeadingSearch(TAPISearchPtr search);

}  // namespace halvex
