#pragma once
// The archive tests' surroundings: settings and a data folder of the test's
// own (value-list files written into its "Catalog/Kamsy"), and small
// records built in place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/ui_testing.h"

namespace halvex::kamsy_test {

class KamsyTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        char pattern[] = "/tmp/halvex-kamsy-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Keep("HALVEX_CONFIG_DIR", dir_ + "/config");
        Keep("HALVEX_DATA_DIR", dir_ + "/data");
        std::filesystem::create_directories(dir_ + "/data/Catalog/Kamsy");
    }
    void TearDown() override
    {
        TUiTest::TearDown();
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(dir_);
    }
    // A value-list file of the test's data folder, its bytes as given.
    void WriteList(const std::string& name, const std::string& content)
    {
        std::ofstream(dir_ + "/data/Catalog/Kamsy/" + name, std::ios::binary) << content;
    }
    const std::string& Dir() const { return dir_; }

private:
    void Keep(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::string dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// The whole content of a control field, its category of material included.
inline std::string ControlText(const TMARCTag& tag)
{
    const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag);
    return typed ? typed->GetDisplayType() + tag.GetData() : tag.GetData();
}

// A data field as indicators, then "\\" + code + text for each subfield.
inline std::string FieldText(const TMARCTag& tag)
{
    const auto indicator = [](const std::string& value) { return value.empty() ? std::string(" ") : value; };
    std::string text = indicator(tag.GetIndicator1()) + indicator(tag.GetIndicator2());
    for (int i = 0; i < tag.GetSubfieldCount(); ++i)
        text += std::string("\\") + tag.GetSubfieldCodeAt(i) + tag.GetSubfieldAt(i);
    return text;
}

// A record with the leader and fields given as "tag data" (control fields)
// or "tag indicators data", the subfields marked with "$".
inline TPartialPtr<TMARCRec> MakeRecord(const std::string& leader, std::initializer_list<std::string> fields)
{
    // The tag classes the program registers at start (the typed 006/007).
    RegisterTypedTagClasses();
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(leader);
    const char d = record->GetSubfieldDelimiter();
    for (const std::string& field : fields) {
        const std::string tag = field.substr(0, 3);
        if (tag == "006" || tag == "007") {
            // The first character is the field's category of material.
            record->AppendTag(tag, field.substr(4, 1), field.substr(5));
            continue;
        }
        if (tag < "010") {
            record->AppendTag(tag, "", field.substr(4));
            continue;
        }
        std::string data = field.size() > 7 ? field.substr(7) : std::string();
        for (char& c : data)
            if (c == '$') c = d;
        record->AppendTag(tag, field.substr(4, 2), data);
    }
    return record;
}

}  // namespace halvex::kamsy_test
