#pragma once
// Starting an analytic record from its host: the workform by the host's
// bibliographic level ("Catalog\AnalyticA.wfm" for a monograph, else
// "Catalog\AnalyticB.wfm"), opened in an editor window and given the host
// item entry; and the record view's command, which may link the host into
// the record already open in the editor instead.

#include <string>

namespace halvex {

class TMARCRec;

class TAnalyticRecordCreator {
public:
    TAnalyticRecordCreator() = delete;
    // False when the 773 $w is to come from the 035 and the host has no 035
    // with a non-empty $a.
    static bool CanCreateAnalytic(const TMARCRec* host);
    // "CannotCreateAnalytic" or "WorkformDoesNotExist" as error messages
    // when nothing can be opened.
    static void CreateAnalytic(TMARCRec* host);
    // The workform's name below the program's folder.
    static std::string WorkformName(const TMARCRec& host);
};

// When the active editor holds a record of bibliographic level a or b, asks
// "Do you wish to link the bib info to the record already in the MARC
// Editor?": Yes links the host into that record, No starts a new analytic,
// Cancel does nothing. Otherwise starts a new analytic.
void LinkAnalyticRecord(TMARCRec* host);

}  // namespace halvex
