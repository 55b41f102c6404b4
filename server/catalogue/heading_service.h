#pragma once
// Heading searches on the stand-in: the database "DEFAULT-HEADINGS", whose
// records are the headings of the author (1003), title (4), subject (21) and
// publisher (12163) indexes as GRS-1 heading records (schema
// 1.2.840.10003.13.1000.24.4), and the uses of the default database that
// lead on from a heading: 2000 (its titles), 2001 (its authority, then the
// related authorities), 2007 (its authority) and 2008 (titles by authority
// number).
//
// A heading backed by an authority record (leader/06 z) carries the
// authority's id, its see-from (4XX) and see-also (5XX) count, its notes
// (680, 667) and see-also notes (360) and its source (040 $a); each see-from
// form is a see-only heading, blind when the authority has no titles. Other
// headings carry an id of their own from 500000000 on. Terms match by words
// (4=6), as a phrase (4=1) or a phrase at the start (3=1), "#" truncates,
// and "bztzq" finds every heading; use 12 finds a heading by its id; use
// 12172 with term "1" keeps the headings backed by an authority record (the
// editor ANDs it with its heading suggestion term), "0" the others. Any
// other leaf is a filter: it keeps the headings with a title (or an
// authority) that passes it.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kHeadingsDatabase = "DEFAULT-HEADINGS";
inline constexpr const char* kHeadingSchemaOid = "1.2.840.10003.13.1000.24.4";
inline constexpr int kUseHeadingTitles = 2000;
inline constexpr int kUseCrossReferences = 2001;
inline constexpr int kUseHeadingAuthority = 2007;
inline constexpr int kUseAuthorityTitles = 2008;

// The route of "DEFAULT-HEADINGS": result ids are the headings in their
// index order.
TRecordIds SearchHeadings(TCatalogue& catalogue, const TTermQuery& query);
// Two heading terms of one heading type near each other in a heading (in
// words, as TCatalogue::Proximity counts them) among candidates, result ids
// of the headings; ESearchError 129 for two types or another relation.
TRecordIds HeadingProximity(TCatalogue& catalogue, const TTermQuery& left, const TTermQuery& right, int distance,
                            int relation, bool ordered, const TRecordIds& candidates);
TBERValue PresentHeading(TCatalogue& catalogue, int64_t key, const std::string& syntax,
                         const std::string& elementSetName);

// 2000, 2001, 2007 and 2008 in the default database. The term is "\x01" and
// the heading id (2008: the authority's control number or id).
bool IsHeadingLinkUse(int use);
TRecordIds SearchHeadingLink(TCatalogue& catalogue, const TTermQuery& query);
// The records of a 2001 search in their order: the authority first.
TRecordIds CrossReferenceOrder(TCatalogue& catalogue, const std::string& term);

// An authority record as MARC goes out: 001 holds its id, and a 999 system
// field its bibliographic level and "BIBCOUNT" with its title count in nine
// digits. Other records come back as they are.
std::string PresentedAuthority(TCatalogue& catalogue, int64_t id, std::string iso);

}  // namespace halvex::server
