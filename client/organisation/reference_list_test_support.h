#pragma once
// Tests of the reference lists: the readers' fake current connection and the
// log that the rows a list leaves out are written to.

#include <memory>
#include <string>
#include <vector>

#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection_test_util.h"
#include "utilities/logger.h"

namespace halvex::organisation_test {

// One text of each entry of a typed list, in list order.
template <class I, class F>
std::vector<std::string> ListTexts(const IListPtr& list, F text)
{
    std::vector<std::string> texts;
    for (const auto& item : ListItems<I>(list)) texts.push_back(text(*item));
    return texts;
}

class TReferenceListTest : public testing_parameters::TCurrentConnectionTest {
protected:
    void SetUp() override
    {
        TCurrentConnectionTest::SetUp();
        log_ = std::make_shared<TMemoryLogger>();
        SetLogger(log_);
    }
    void TearDown() override
    {
        SetLogger(nullptr);
        TCurrentConnectionTest::TearDown();
    }
    bool Logged(const std::string& text) const { return log_->GetText().find(text) != std::string::npos; }
    std::string Log() const { return log_->GetText(); }

private:
    std::shared_ptr<TMemoryLogger> log_;
};

}  // namespace halvex::organisation_test
