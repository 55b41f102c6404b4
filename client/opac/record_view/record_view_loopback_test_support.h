#pragma once
// A test of the shared "View Record" window over the stand-in server: titles
// opened by number as a search opens them, the window and the searches
// dropped after each test.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"

namespace halvex::opac_test {

class TRecordViewLoopbackTest : public TOPACLoopbackTest {
protected:
    void TearDown() override
    {
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        managers_.clear();
        TOPACLoopbackTest::TearDown();
    }

    // The title with that number in the shared window, on the connection
    // (alice's when none is given).
    TOPACRecordViewForm* Open(int64_t id, TConnection* connection = nullptr)
    {
        TConnection& on = connection ? *connection : *connection_;
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(on), "", 1, 12101, std::to_string(id));
        auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
        EXPECT_NE(manager->GetMARCRecord(1), nullptr) << id;
        managers_.push_back(manager);
        TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
        form->SetSearch(manager, 1, false);
        return form;
    }

    std::vector<std::shared_ptr<ISearchManager>> managers_;
};

}  // namespace halvex::opac_test
