#pragma once
// Patron types as general parameter 13 lists them: per row 0 code, 1 name,
// 3 institution, 4-8 five switches carried for callers, 9 the days before
// expiry at which the desk warns (0: never). In namespace halvex::patrons:
// the cataloguing editor has a small patron-type seam of the same names
// (client/cat/fixedfield/patron_types.h).

#include <memory>
#include <string>

#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {
class IParameterSource;
class TConfigurationParameter;
}  // namespace halvex

namespace halvex::patrons {

class IPatronType : public virtual IInterface {
public:
    virtual std::string GetCode() const = 0;
    virtual std::string GetName() const = 0;
    virtual int GetInstitution() const = 0;
    virtual bool GetFlag1() const = 0;
    virtual bool GetFlag2() const = 0;
    virtual bool GetFlag3() const = 0;
    virtual bool GetFlag4() const = 0;
    virtual bool GetFlag5() const = 0;
    virtual int GetAlertDays() const = 0;
    virtual void SetCode(const std::string& code) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetInstitution(int institution) = 0;
    virtual void SetFlag1(bool value) = 0;
};
using IPatronTypePtr = std::shared_ptr<IPatronType>;

class TPatronTypeFactory {
public:
    static IPatronTypePtr Create(const std::string& code, const std::string& name, int alertDays, bool flag5,
                                 bool flag4, bool flag3, bool flag2, bool flag1, int institution);
};

class IPatronTypeManager : public virtual IInterface {
public:
    // The first type with this code (exact); nullptr when none.
    virtual IPatronTypePtr FindByCode(const std::string& code) = 0;
    // A new list of the types of one institution, in row order.
    virtual IListPtr ListForInstitution(int institution) = 0;
};
using IPatronTypeManagerPtr = std::shared_ptr<IPatronTypeManager>;

class TPatronTypeManagerFactory {
public:
    // A manager over parameter 13 as the connection holds it now (the
    // current connection without one); later changes are not seen.
    static IPatronTypeManagerPtr GetManager(IParameterSource* connection = nullptr);
};

}  // namespace halvex::patrons
