#pragma once
// Linked records: the hierarchy of titles that point to their parent through
// 004 (the parent's 001, optionally a blank and the child's level) and the
// FRBR entity marks of their system 999 ("HALVEXW", "HALVEXE", "HALVEXM").
//
// "DEFAULT-LINKED" and "DEFAULT-REVERSEFRBR" find a title by its number
// (use 12101) and present it as a GRS-1 record (1.2.840.10003.5.105) of the
// linked-record schemas, whatever syntax was asked for:
//   .24.5  from the top of the title's hierarchy down: a work (1) with its
//          works and expressions (2), the expressions with their
//          manifestations (3); a hierarchy whose top is no work as linked
//          bibliographic records (4) nested by parent;
//   .24.26 from a manifestation up: its expression, the expression's work,
//          that work's works. Only a manifestation is found here.
// Each entity: (5) number, (6)/(7) leader/06 and /07, (19) its level below
// the parent; work 245 $a (9) and 100 $a (10); bib 245 $a (9) and $b (10);
// expression 008/23 (8), 008/35-37 (11), 250 $a (12), 505 $t (13), 382 $a
// (14), 381 $a (20); manifestation 245 $a (9), 250 $a (17), 260/264 $a $b
// $c (15), 028 $a (16).
//
// The children of a parent come in their stored order (the set-child-order
// package), the others after them by number; a child's level is the stored
// one (set-child-depth), else the level in its 004, else 0.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kLinkedNormalSchemaOid = "1.2.840.10003.13.1000.24.5";
inline constexpr const char* kLinkedReverseSchemaOid = "1.2.840.10003.13.1000.24.26";

TRecordIds SearchLinked(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchReverseFRBR(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentLinked(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& elementSetName);
TBERValue PresentReverseFRBR(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);

// The record list of either view for a title (the GRS-1 element list).
TBERValue LinkedRecordElements(TCatalogue& catalogue, int64_t id, bool reverse);

// The children of parent, in their order, as numbers.
std::vector<int64_t> ChildrenOf(TCatalogue& catalogue, int64_t parent);
int ChildLevel(TCatalogue& catalogue, int64_t child);

// The new order of a parent's children; empty on success, else why not
// (an unknown number, a record that is not its child).
std::string StoreChildOrder(TCatalogue& catalogue, int64_t parent, const std::vector<int64_t>& children);
// A child's new level below its parent; empty on success, else why not.
std::string StoreChildDepth(TCatalogue& catalogue, int64_t parent, int64_t child, int64_t depth);

// The demo's linked records: a work with two expressions and a
// manifestation of each, and a parent with four children. Returns the
// numbers of the work and the parent.
std::pair<int64_t, int64_t> AddDemoLinkedRecords(TCatalogue& catalogue);

// Whether the title belongs to a hierarchy (it has a parent or children):
// its OPAC record then says so with (4, 89).
bool HasLinkedTitles(TCatalogue& catalogue, int64_t id);

// The demo's gap rows: two parents whose five children have the levels
// 0, 1, 1, 0, 2 and 0, 1, 0, 1, 1. Returns the parents' numbers.
std::pair<int64_t, int64_t> AddDemoGapRecords(TCatalogue& catalogue);

}  // namespace halvex::server
