#pragma once
// The kinds of shipment boxes: general parameter 10026, one row per type
// (0 id, 1 name, 2 default flag), in row order. The manager reads the
// connection it is given (a window's own), else the current one, once when
// it is made; a row that does not convert is left out with one log line.

#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "utilities/object.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

class IQelBoxType : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsDefault() const = 0;
};

class TQelBoxType : public IQelBoxType {
public:
    TQelBoxType(int32_t id, std::string name, bool isDefault) : id_(id), name_(std::move(name)), default_(isDefault) {}
    int32_t GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    bool IsDefault() const override { return default_; }

private:
    const int32_t id_;
    const std::string name_;
    const bool default_;
};

class IQelBoxTypeManager : public virtual IInterface {
public:
    // Clears the strings, then each type's name with its id as the object.
    virtual void FillList(ui::TStrings& strings) = 0;
    // As FillList; defaultIndex becomes the index of the last default type
    // and keeps the caller's value when none is a default.
    virtual void FillListWithDefault(ui::TStrings& strings, int& defaultIndex) = 0;
    // The first type's name with the id; the id in decimal when none has it.
    virtual void GetName(int32_t id, std::string& name) = 0;
};
using IQelBoxTypeManagerPtr = std::shared_ptr<IQelBoxTypeManager>;

class TQelBoxTypeManager : public IQelBoxTypeManager {
public:
    // nullptr: the current connection.
    explicit TQelBoxTypeManager(IParameterSource* connection = nullptr);
    void FillList(ui::TStrings& strings) override;
    void FillListWithDefault(ui::TStrings& strings, int& defaultIndex) override;
    void GetName(int32_t id, std::string& name) override;

private:
    std::vector<std::shared_ptr<IQelBoxType>> types_;
};

}  // namespace halvex
