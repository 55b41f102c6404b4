#pragma once
// Authority records from the headings of a bibliographic record: each chosen
// heading gives a new authority record made from a workform ("Catalog\" +
// name + ".wfm" below the program's folder) and filled with the heading, a
// source citation (670) and cross references (400), opened in the editor
// unsaved. MARC 21 records (formats 0 and 1) give MARC 21 authorities,
// format 5 UNIMARC ones; in registration-office mode a 260, 264 or 960 gives
// a publisher or printer authority.

#include <string>
#include <vector>

#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;
class TMARCTag;

// Reads a workform as a new record: no file name, not from a file, leader/07
// blank. Raises the record reader's "FileDoesNotExist" error when missing.
TPartialPtr<TMARCRec> LoadAuthorityWorkform(const std::string& name);

class TAuthRecordCreator {
public:
    TAuthRecordCreator() = delete;
    // The workform's name ("get100") for a heading of the record.
    static std::string WorkformName(const TMARCRec& record, int headingTag);
    // The MARC 21 authority made from the heading; nullptr when none.
    static TPartialPtr<TMARCRec> CreateAuthorityRecord(const TMARCRec& record, const TMARCTag& heading);
};

class TUNIMARCAuthorityBuilder {
public:
    TUNIMARCAuthorityBuilder() = delete;
    static std::string WorkformName(int headingTag);
    static TPartialPtr<TMARCRec> CreateAuthorityRecord(const TMARCRec& record, const TMARCTag& heading);
};

// The registration office's publisher (260, 264) and printer (960) records.
class TDunqZunAuthorityBuilder {
public:
    TDunqZunAuthorityBuilder() = delete;
    static TPartialPtr<TMARCRec> CreateAuthorityRecord(const TMARCRec& record, const TMARCTag& heading);
};

class TAuthRecordManager {
public:
    TAuthRecordManager() = delete;
    // Builds one record per chosen field, in order, and opens each in the
    // editor as a new record. A workform that cannot be read stops the run
    // with its error shown; records already opened stay open.
    static void CreateAuthorities(TMARCRec* record, const std::vector<TMARCTag*>& chosen);
    static void CreateMARC21Authorities(TMARCRec& record, const std::vector<TMARCTag*>& chosen);
    static void CreateUNIMARCAuthorities(TMARCRec& record, const std::vector<TMARCTag*>& chosen);
};

class TAuthorityBuilder {
public:
    TAuthorityBuilder() = delete;
    // The whole command: the dialog, then the records. Formats other than
    // 0, 1 and 5 get "This feature is only available for MARC21 records."
    static void CreateAuthoritiesFromRecord(TMARCRec* record);
    // The editor's popup command: the dialog and the records, whatever the
    // format.
    static void CreateAuthoritiesFromEditor(TMARCRec* record);
};

// The archive title editor's road: a MARC 21 bibliographic record built from
// its subject, place, person and series lists, owned until destruction.
class TKamsyAuthorityBuilder {
public:
    TKamsyAuthorityBuilder();
    ~TKamsyAuthorityBuilder();
    TKamsyAuthorityBuilder(const TKamsyAuthorityBuilder&) = delete;
    TKamsyAuthorityBuilder& operator=(const TKamsyAuthorityBuilder&) = delete;

    void AddTopicalSubject(const std::string& text);     // 650
    void AddGeographicSubject(const std::string& text);  // 651
    void AddSeries(const std::string& text);             // 440
    void AddPersonalName(const std::string& name, const std::string& titles, const std::string& dates);  // 700
    void CreateAuthorities();
    TMARCRec* GetRecord() const { return record_.get(); }

private:
    TPartialPtr<TMARCRec> record_;
};

class TAuthoritySearchHandler {
public:
    TAuthoritySearchHandler() = delete;
    // The OPAC search window with the command and the term; "You must open a
    // connection first" without a current connection.
    static void SearchHeading(int command, const std::string& term);
};

}  // namespace halvex
