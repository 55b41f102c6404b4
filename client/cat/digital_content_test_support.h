#pragma once
// The digital-object repository stand-in on loopback for tests of digital
// content: the content manager pointed at it with the password of the test,
// and the pages the shell would open recorded instead.

#include <string>
#include <vector>

#include "client/cat/digital_content.h"
#include "platform/ui/forms.h"
#include "server/repository_server.h"

namespace halvex::cat_test {

class TRepositoryStandIn {
protected:
    void StartRepository()
    {
        repository_.Start("127.0.0.1", 0);
        base_ = "http://127.0.0.1:" + std::to_string(repository_.GetPort()) + "/";
        SetFenraManagerFactory([this](const std::string& pid) {
            return TFenraObjectManager(pid, base_, "fenra", password_);
        });
        ui::SetShellOpenHandler([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void StopRepository()
    {
        ui::SetShellOpenHandler(nullptr);
        SetFenraManagerFactory(nullptr);
    }

    server::TRepositoryService repository_{"fenra", "fenra-pw"};
    std::string base_, password_ = "fenra-pw";
    std::vector<std::string> opened_;
};

}  // namespace halvex::cat_test
