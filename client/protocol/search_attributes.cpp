#include "client/protocol/search_attributes.h"

#include "client/protocol/halvex_ini_file.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

constexpr const char* ServersSection = "Servers";

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(prefix[i]);
        if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
        if (a != b) return false;
    }
    return true;
}

}  // namespace

TServerAttribute::TServerAttribute(std::string name, std::int32_t value, std::int32_t searchType)
    : name_(std::move(name)), value_(value), searchType_(searchType) {}

IServerAttributePtr TServerAttributeFactory::CreateAttribute(const std::string& name, std::int32_t value,
                                                             std::int32_t searchType) {
    return std::make_shared<TServerAttribute>(name, value, searchType);
}

TAttributeManager::TAttributeManager(THalvexIniFile& iniFile, std::string section)
    : iniFile_(iniFile), section_(std::move(section)) {}

IAttributeManagerPtr TAttributeManager::Create(const std::string& serverName) {
    return Create(TSingleton<THalvexIniFile>::Instance(), serverName);
}

IAttributeManagerPtr TAttributeManager::Create(THalvexIniFile& iniFile, const std::string& serverName) {
    return std::make_shared<TAttributeManager>(iniFile, FindServerSection(iniFile, serverName));
}

std::string TAttributeManager::FindServerSection(const THalvexIniFile& iniFile, const std::string& serverName) {
    // Line by line: a key listed twice still counts with its own value.
    for (const std::string& line : iniFile.ReadSectionValues(ServersSection)) {
        std::size_t eq = line.find('=');
        if (eq != std::string::npos && line.compare(eq + 1, std::string::npos, serverName) == 0)
            return line.substr(0, eq);
    }
    return {};
}

std::string TAttributeManager::ListSection() const { return section_ + "Attributes"; }

std::string TAttributeManager::AttributeSection(int index) const {
    return section_ + "Attribute" + std::to_string(index);
}

bool TAttributeManager::IsOwnAttributeSection(const std::string& section) const {
    // A hand-edited list could name any section ("Servers", another entry's);
    // erasing that would lose data that is not ours.
    const std::string prefix = section_ + "Attribute";
    if (!StartsWithNoCase(section, prefix) || section.size() == prefix.size()) return false;
    for (std::size_t i = prefix.size(); i < section.size(); ++i)
        if (section[i] < '0' || section[i] > '9') return false;
    return true;
}

IListPtr TAttributeManager::GetAttributes() {
    IListPtr list = TStdTypedListFactory::CreateList<IServerAttribute>();
    attributeLines_ = iniFile_.ReadSection(ListSection());
    for (const std::string& key : attributeLines_) {
        list->Append(TServerAttributeFactory::CreateAttribute(iniFile_.ReadString(key, "Name", ""),
                                                              iniFile_.ReadInteger(key, "Value", -1),
                                                              iniFile_.ReadInteger(key, "SearchType", -1)));
    }
    return list;
}

void TAttributeManager::SaveAttributes(const IListPtr& list) {
    DeleteAttributes();
    if (!list) return;
    int n = 0;
    for (int i = 0; i < list->Count(); ++i) {
        IServerAttributePtr attribute = Supports<IServerAttribute>(list->GetItem(i));
        if (!attribute) continue;
        const std::string key = AttributeSection(n++);
        iniFile_.WriteString(ListSection(), key, attribute->GetName());
        iniFile_.WriteString(key, "Name", attribute->GetName());
        iniFile_.WriteInteger(key, "Value", attribute->GetValue());
        iniFile_.WriteInteger(key, "SearchType", attribute->GetSearchType());
        attributeLines_.push_back(key);
    }
}

void TAttributeManager::DeleteAttributes() {
    for (const std::string& section : attributeLines_)
        if (IsOwnAttributeSection(section)) iniFile_.EraseSection(section);
    iniFile_.EraseSection(ListSection());
    attributeLines_.clear();
}

}  // namespace halvex
