#pragma once
// Section "KeywordKeep": the limits of the ISSN register's keyword page that
// the user asked to keep, each a keep switch (default false) and the text
// last chosen in that limit (default empty).

#include <string>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TKeywordKeepRegistry : public TRegistryInterface {
public:
    TKeywordKeepRegistry() : TRegistryInterface("KeywordKeep") {}

    bool GetKeepCategory() const { return ReadBool("KeepCategory", false); }
    void SetKeepCategory(bool value) { WriteBool("KeepCategory", value); }
    bool GetKeepCountry() const { return ReadBool("KeepCountry", false); }
    void SetKeepCountry(bool value) { WriteBool("KeepCountry", value); }
    bool GetKeepFrequency() const { return ReadBool("KeepFrequency", false); }
    void SetKeepFrequency(bool value) { WriteBool("KeepFrequency", value); }
    bool GetKeepMedium() const { return ReadBool("KeepMedium", false); }
    void SetKeepMedium(bool value) { WriteBool("KeepMedium", value); }
    bool GetKeepCentre() const { return ReadBool("KeepCentre", false); }
    void SetKeepCentre(bool value) { WriteBool("KeepCentre", value); }
    bool GetKeepLanguage() const { return ReadBool("KeepLanguage", false); }
    void SetKeepLanguage(bool value) { WriteBool("KeepLanguage", value); }
    bool GetKeepPublicationStatus() const { return ReadBool("KeepPublicationStatus", false); }
    void SetKeepPublicationStatus(bool value) { WriteBool("KeepPublicationStatus", value); }

    std::string GetCategory() const { return ReadString("Category", ""); }
    void SetCategory(const std::string& value) { WriteString("Category", value); }
    std::string GetCountry() const { return ReadString("Country", ""); }
    void SetCountry(const std::string& value) { WriteString("Country", value); }
    std::string GetFrequency() const { return ReadString("Frequency", ""); }
    void SetFrequency(const std::string& value) { WriteString("Frequency", value); }
    std::string GetMedium() const { return ReadString("Medium", ""); }
    void SetMedium(const std::string& value) { WriteString("Medium", value); }
    std::string GetCentre() const { return ReadString("Centre", ""); }
    void SetCentre(const std::string& value) { WriteString("Centre", value); }
    std::string GetLanguage() const { return ReadString("Language", ""); }
    void SetLanguage(const std::string& value) { WriteString("Language", value); }
    std::string GetPublicationStatus() const { return ReadString("PublicationStatus", ""); }
    void SetPublicationStatus(const std::string& value) { WriteString("PublicationStatus", value); }
};

}  // namespace halvex
