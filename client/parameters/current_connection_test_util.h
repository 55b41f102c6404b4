#pragma once
// A current connection for the tests of the readers: a parameter cache fed
// through the wire form, a user id and a description, installed as the
// current connection for the life of the fixture. Malformed-row messages are
// collected instead of shown.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"

namespace halvex::testing_parameters {

class TFakeConnection : public IParameterConnection {
public:
    std::unique_ptr<TConfigurationParameter> GetConfigurationParameter(int kind, int32_t number) override {
        return Source.GetConfigurationParameter(kind, number);
    }
    void RequestParameters(int kind, const std::vector<int32_t>& numbers) override {
        Source.RequestParameters(kind, numbers);
    }
    std::string GetUserID() const override { return UserID; }
    std::string GetInfo() const override { return Info; }

    // General parameters as the initialize response brings them.
    void General(std::vector<TBERValue> entries) { Source.Arrive(pkGeneral, std::move(entries)); }

    TFakeParameterSource Source;
    std::string UserID = "jdoe";
    std::string Info = "Main library server";
};

class TCurrentConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return Connected ? &Connection : nullptr; });
        SetParameterErrorHandler([this](const std::string& text) { Errors.push_back(text); });
    }
    void TearDown() override {
        SetCurrentConnectionProvider(nullptr);
        SetParameterErrorHandler(nullptr);
    }

    TFakeConnection Connection;
    bool Connected = true;
    std::vector<std::string> Errors;
};

}  // namespace halvex::testing_parameters
