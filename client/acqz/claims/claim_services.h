#pragma once
// Joins the claims to the program at start: the two GRS-1 claim classes to
// the schema factory, the server's claim syntax and claim operation answer
// to the record and private-answer factories.

namespace halvex {

void InstallClaimServices();

}  // namespace halvex
