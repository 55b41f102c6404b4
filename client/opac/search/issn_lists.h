#pragma once
// Reference lists of the ISSN register: the record categories
// (issn_categories.h), and the centres (general parameter 10067: [id, code,
// name, may edit]) and countries (10068: [id, code, name]) of a connection. A row that does not
// read (a missing cell, a value that does not convert) is left out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/catalogue/issn_categories.h"
#include "utilities/object.h"

namespace halvex {

class IParameterSource;
class TMARCRec;

class TISSNCenter : public TObject {
public:
    int32_t Id = -1;
    std::string Code;
    std::string Name;
    bool CanEdit = false;
};

class TISSNCenters : public TObject {
public:
    // Empty without a connection or the parameter.
    explicit TISSNCenters(IParameterSource* connection);
    const std::vector<std::unique_ptr<TISSNCenter>>& GetCenters() const { return centers_; }
    // The first centre of exactly that code, else the default one (id -1,
    // no edit right).
    const TISSNCenter& FindCenter(const std::string& code) const;
    // The record's first 022 $2 names a centre this user may edit, or the
    // user may edit every centre's records ("_0"); false without an 022.
    bool CanEditRecord(const TMARCRec& record) const;

private:
    std::vector<std::unique_ptr<TISSNCenter>> centers_;
    TISSNCenter default_;
};

class TISSNCountry : public TObject {
public:
    int32_t Id = -1;
    std::string Code;
    std::string Name;
};

class TISSNCountries : public TObject {
public:
    explicit TISSNCountries(IParameterSource* connection);
    const std::vector<std::unique_ptr<TISSNCountry>>& GetCountries() const { return countries_; }

private:
    std::vector<std::unique_ptr<TISSNCountry>> countries_;
};

}  // namespace halvex
