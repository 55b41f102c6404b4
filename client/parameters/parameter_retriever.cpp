#include "client/parameters/parameter_retriever.h"

#include <array>
#include <utility>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

class TParameterEntry : public IParameterEntry {
public:
    TParameterEntry(std::string code, std::string description, int32_t index)
        : code_(std::move(code)), description_(std::move(description)), index_(index) {}
    std::string GetCode() const override { return code_; }
    std::string GetDescription() const override { return description_; }
    int32_t GetIndex() const override { return index_; }

private:
    std::string code_;
    std::string description_;
    int32_t index_;
};

struct TSourceTable {
    const char* Tag;
    int32_t Number;
    bool Acquisitions;
};

constexpr std::array<TSourceTable, 11> Sources{{
    {"030a", 13, false},
    {"248a", 2, false},
    {"302c", 77, false},
    {"302d", 76, false},
    {"302j", 78, false},
    {"302k", 79, false},
    {"302l", 81, false},
    {"302m", 82, false},
    {"302n", 80, false},
    {"997a", 164, false},
    {"998Pf", 10065, true},
}};

struct TAltSource {
    const char* Tag;
    int32_t Number;
    const char* Prefix;
};

constexpr std::array<TAltSource, 6> AltSources{{
    {"302a", 81, "AFF"},
    {"302b", 81, "INS"},
    {"302e", 81, "CLA"},
    {"302f", 81, "MAJ"},
    {"302g", 82, ""},
    {"302i", 80, ""},
}};

constexpr int32_t CombinedAcademicCodes = 81;

}  // namespace

TParameterRetriever::TParameterRetriever(const std::string& subfieldTag) : TParameterRetriever(subfieldTag, nullptr) {}

TParameterRetriever::TParameterRetriever(const std::string& subfieldTag, IParameterSource* connection) {
    connection_ = connection;
    for (const TSourceTable& source : Sources) {
        if (subfieldTag != source.Tag) continue;
        number_ = source.Number;
        general_ = !source.Acquisitions;
        acquisitions_ = source.Acquisitions;
        break;
    }
    Retrieve();
}

TParameterRetriever::TParameterRetriever(int32_t number, bool general) : number_(number), general_(general) {
    Retrieve();
}

std::unique_ptr<TConfigurationParameter> TParameterRetriever::FetchParameter() const {
    IParameterSource* connection = connection_ ? connection_ : GetCurrentParameterConnection();
    if (!connection || number_ < 0) return nullptr;
    if (general_) return connection->GetConfigurationParameter(pkGeneral, number_);
    if (acquisitions_) return connection->GetConfigurationParameter(pkAcquisitions, number_);
    return nullptr;
}

void TParameterRetriever::Retrieve() {
    entries_.clear();
    const auto parameter = FetchParameter();
    if (!parameter) return;
    // One step past the rows: the blank entry.
    for (int i = 0, n = parameter->GetCount(); i <= n; ++i)
        entries_.push_back(std::make_shared<TParameterEntry>(parameter->GetValue({i, 0}).AsString(),
                                                             parameter->GetValue({i, 1}).AsString(), i));
}

void TParameterRetriever::GetCodes(std::vector<std::string>& strings) const {
    for (const auto& entry : entries_) strings.push_back(entry->GetCode());
}

void TParameterRetriever::GetDescriptions(std::vector<std::string>& strings) const {
    for (const auto& entry : entries_) strings.push_back(entry->GetDescription());
}

std::string TParameterRetriever::GetDescription(const std::string& code) const {
    for (const auto& entry : entries_)
        if (entry->GetCode() == code) return entry->GetDescription();
    return code;
}

std::string TParameterRetriever::GetCode(const std::string& description) const {
    for (const auto& entry : entries_)
        if (entry->GetDescription() == description) return entry->GetCode();
    return description;
}

int32_t TParameterRetriever::GetIndex(const std::string& description) const {
    for (const auto& entry : entries_)
        if (entry->GetDescription() == description) return entry->GetIndex();
    return -1;
}

// --- TAltControlledValueParameterRetriever ---

TAltControlledValueParameterRetriever::TAltControlledValueParameterRetriever(const std::string& subfieldTag)
    : TAltControlledValueParameterRetriever(subfieldTag, nullptr) {}

TAltControlledValueParameterRetriever::TAltControlledValueParameterRetriever(const std::string& subfieldTag,
                                                                             IParameterSource* connection) {
    connection_ = connection;
    for (const TAltSource& source : AltSources) {
        if (subfieldTag != source.Tag) continue;
        number_ = source.Number;
        general_ = true;
        prefix_ = source.Prefix;
        break;
    }
    Retrieve();
}

TAltControlledValueParameterRetriever::TAltControlledValueParameterRetriever(int32_t number, std::string prefix)
    : prefix_(std::move(prefix)) {
    number_ = number;
    general_ = true;
    Retrieve();
}

std::shared_ptr<TAltControlledValueParameterRetriever> TAltControlledValueParameterRetriever::CreateAffiliations() {
    return std::shared_ptr<TAltControlledValueParameterRetriever>(
        new TAltControlledValueParameterRetriever(CombinedAcademicCodes, "AFF"));
}

std::shared_ptr<TAltControlledValueParameterRetriever> TAltControlledValueParameterRetriever::CreateInstitutions() {
    return std::shared_ptr<TAltControlledValueParameterRetriever>(
        new TAltControlledValueParameterRetriever(CombinedAcademicCodes, "INS"));
}

std::shared_ptr<TAltControlledValueParameterRetriever> TAltControlledValueParameterRetriever::CreateClasses() {
    return std::shared_ptr<TAltControlledValueParameterRetriever>(
        new TAltControlledValueParameterRetriever(CombinedAcademicCodes, "CLA"));
}

std::shared_ptr<TAltControlledValueParameterRetriever> TAltControlledValueParameterRetriever::CreateMajors() {
    return std::shared_ptr<TAltControlledValueParameterRetriever>(
        new TAltControlledValueParameterRetriever(CombinedAcademicCodes, "MAJ"));
}

void TAltControlledValueParameterRetriever::Retrieve() {
    entries_.clear();
    const auto parameter = FetchParameter();
    if (!parameter) return;
    int32_t index = 0;
    const int rows = parameter->GetCount();
    // With a prefix the step past the rows (a blank code) never begins with it.
    for (int i = 0; i <= rows; ++i) {
        std::string code = parameter->GetValue({i, 0}).AsString();
        if (!prefix_.empty()) {
            if (code.compare(0, prefix_.size(), prefix_) != 0) continue;
            code.erase(0, prefix_.size());
        }
        entries_.push_back(std::make_shared<TParameterEntry>(
            std::move(code), TStringWizard::TrimSpaces(parameter->GetValue({i, 1}).AsString()), index++));
    }
}

bool IsAltControlledValueTag(const std::string& subfieldTag) {
    for (const TAltSource& source : AltSources)
        if (subfieldTag == source.Tag) return true;
    return false;
}

}  // namespace halvex
