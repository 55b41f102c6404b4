#pragma once
// Test support for the typed tags and the system fields: the classes joined
// to the factory, fake services of the layers above, and records of a given
// format and kind.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/records_test_support.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"

namespace halvex::test {

class TFakeTagServices : public ITypedTagServices {
public:
    bool ShellOpen(const std::string& url) override {
        opened.push_back(url);
        return shellResult;
    }
    void ShowInformation(const std::string& text) override { information.push_back(text); }
    std::optional<bool> GetISSNCenterFlag(const TMARCRec&, const std::string& key) override {
        keys.push_back(key);
        return centerFlag;
    }
    std::string GetFenraObjectAddress(const std::string& objectId) override {
        return "https://repository.example/fenra/access/manager/Repository/" + objectId;
    }

    bool shellResult = true;
    std::optional<bool> centerFlag;
    std::vector<std::string> opened;
    std::vector<std::string> information;
    std::vector<std::string> keys;
};

// The typed and system classes joined, fake services installed; the
// settings give format `format` and delimiter `delimiter`.
class TTypedTagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypedTagClasses();
        services = std::make_shared<TFakeTagServices>();
        SetTypedTagServices(services);
    }
    void TearDown() override {
        SetTypedTagServices(nullptr);
        settings.reset();
    }
    void UseSettings(char delimiter, int format) {
        settings.reset();
        settings = std::make_unique<TSettingsScope>(delimiter, format);
    }

    std::shared_ptr<TFakeTagServices> services;
    std::unique_ptr<TSettingsScope> settings;
};

// A record with leader/06 and leader/07 as given (blank leader otherwise).
inline TPartialPtr<TMARCRec> MakeRecord(char type, char level = ' ') {
    auto record = MakePartial<TMARCRec>();
    record->SetLeaderChar(7, type);
    record->SetLeaderChar(8, level);
    return record;
}

// Tag codes in order with subfield a where there is one: "999:HALVEX".
inline std::vector<std::string> Layout(const TMARCRec& record) {
    std::vector<std::string> layout;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        std::string entry = tag->GetTagCode();
        if (dynamic_cast<const TRawTag*>(tag))
            entry += "=" + tag->GetData();
        else if (tag->CountSubfields('a') > 0)
            entry += ":" + tag->GetRawSubfield('a', 0);
        layout.push_back(entry);
    }
    return layout;
}

}  // namespace halvex::test
