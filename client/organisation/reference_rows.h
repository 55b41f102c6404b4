#pragma once
// What the reference lists of the library's organisation and of
// acquisitions share: the connection they read (the caller's, else the
// current one), the guarded reading of rows (a row that cannot be read is
// left out with one log line, so one bad server row does not empty a
// chooser), the "equals 1" test of flag columns, and ids kept in the object
// slot of string-list entries.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/parameters/parameter_manager.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

// The given connection, else the current one (nullptr when there is none).
IParameterSource* ConnectionOrCurrent(IParameterSource* connection);

// The parameter of the connection, nullptr without connection or parameter.
std::unique_ptr<TConfigurationParameter> ReadParameter(IParameterSource* connection, int kind, int32_t number);

// Calls read for every row in order. An exception of the system's own while
// reading a row (a value that does not convert) drops that row: the log gets
// "<list>: row <n> of parameter <kind>/<number> left out: <message>".
void ForEachRow(const TConfigurationParameter* parameter, const char* list, int kind, int32_t number,
                const std::function<void(int row)>& read);

// A column compared with the integer 1 as variants: a number or a numeric
// text is true when it is 1. Empty and a text that is no number raise
// EVariantTypeCastError.
bool EqualsOne(const TParameterValue& value);

// An id carried as the object of a string-list entry, and back.
TObject* IdObject(int32_t id);
int32_t ObjectId(const TObject* object);

// An entry of id, name and institution (subject codes, locations), for any
// interface with those three getters.
template <class I>
class TIdNameInstitutionEntry : public I {
public:
    TIdNameInstitutionEntry(int32_t id, std::string name, int32_t institution)
        : id_(id), name_(std::move(name)), institution_(institution)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    int32_t GetInstitutionId() const override { return institution_; }

private:
    int32_t id_;
    std::string name_;
    int32_t institution_;
};

// The items of a typed list as the interface they share, in list order
// (an item without it is left out).
template <class I>
std::vector<std::shared_ptr<I>> ListItems(const IListPtr& list)
{
    std::vector<std::shared_ptr<I>> items;
    if (!list) return items;
    for (IStdIteratorPtr it = list->BeginIterator(); !it->IsEqual(list->EndIterator()); it = it->Next())
        if (std::shared_ptr<I> item = Supports<I>(it->GetValue())) items.push_back(std::move(item));
    return items;
}

}  // namespace halvex
