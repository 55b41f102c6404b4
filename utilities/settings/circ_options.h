#pragma once
// Section "CirculationOptions": how the operator last identified a patron,
// for the patron windows and for check-out separately. The offline
// circulation program reads the same values, so the names stay as they are
// spelt there ("Paton" included).

#include <memory>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TCircOptions {
public:
    TCircOptions() : registry_(std::make_unique<TRegistryInterface>("CirculationOptions")) {}
    TCircOptions(const TCircOptions&) = delete;
    TCircOptions& operator=(const TCircOptions&) = delete;

    bool GetAccessByPrimaryPatronIDOption() const { return registry_->ReadBool("AccessByPrimaryPatonIDOption", true); }
    void SetAccessByPrimaryPatronIDOption(bool value) { registry_->WriteBool("AccessByPrimaryPatonIDOption", value); }
    bool GetAccessByBothPatronIDsOption() const { return registry_->ReadBool("AccessByBothPatronIDsOption", false); }
    void SetAccessByBothPatronIDsOption(bool value) { registry_->WriteBool("AccessByBothPatronIDsOption", value); }
    bool GetCkOutAccessByPrimaryPatronIdOption() const
    {
        return registry_->ReadBool("CkOutAccessByPrimaryPatronIdOption", false);
    }
    void SetCkOutAccessByPrimaryPatronIdOption(bool value)
    {
        registry_->WriteBool("CkOutAccessByPrimaryPatronIdOption", value);
    }
    bool GetCkOutAccessByBothPatronIdsOption() const
    {
        return registry_->ReadBool("CkOutAccessByBothPatronIdsOption", false);
    }
    void SetCkOutAccessByBothPatronIdsOption(bool value)
    {
        registry_->WriteBool("CkOutAccessByBothPatronIdsOption", value);
    }
    // The offline program's customer patron access: the identity card is
    // typed in by hand instead of read by the card reader client.
    bool GetSkipZirpClientCheck() const { return registry_->ReadBool("SkipZirpClientCheck", false); }
    void SetSkipZirpClientCheck(bool value) { registry_->WriteBool("SkipZirpClientCheck", value); }

private:
    std::unique_ptr<TRegistryInterface> registry_;
};

}  // namespace halvex
