#pragma once
// What the data set and generator tests share: subfields written with "$",
// the lines and bytes of a file the generators wrote, and a suite over one
// stand-in server with alice logged in for each test. Header only: for
// *_test.cpp files.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"

namespace halvex::output_test {

// "$a..." as field data: "$" marks each subfield.
inline std::string Field(const std::string& subfields)
{
    std::string data;
    for (char c : subfields) data += c == '$' ? kSubfieldMark : c;
    return data;
}

// The file's lines without their CR LF.
inline std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One stand-in server for a suite (StartServer in SetUpTestSuite, StopServer
// in TearDownTestSuite); each test logs alice in on a handler of its own.
class TStandInTest : public ui::testing::TUiTest {
protected:
    // generated: the synthetic titles too (server::kGeneratedRecordCount hits).
    static void StartServer(bool generated = false)
    {
        server_ = new server::testing::TTestServer({}, true, generated);
    }
    static void StopServer()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret", Database());
    }
    virtual std::string Database() const { return "Default"; }

    static inline server::testing::TTestServer* server_ = nullptr;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::output_test
