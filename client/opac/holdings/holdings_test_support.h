#pragma once
// The holdings windows over the stand-in server: the demo serial with its
// holdings records (server/catalogue/holdings_records.h) for every test, the real
// holdings windows of this module, and recording stand-ins for the windows
// of later modules (serial check-in, New Request, the editor).

#include <memory>
#include <string>
#include <vector>

#include "client/cat/fields/task_package_reader.h"
#include "components/multi_column_list_box.h"
#include "client/opac/holdings/holdings_result_set_form.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/holdings/item_list_test_support.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/search_start.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "server/catalogue/holdings_records.h"

namespace halvex::holdings_test {

// The holdings windows of this module; serial check-in recorded.
class TRecordingHoldingsWindows : public TNoOPACWindows {
public:
    void ShowSerialsCheckIn(TConnection*, TPartialPtr<TMARCRec> bibliographic, TPartialPtr<TMARCRec> holdings) override
    {
        CheckIns.push_back((bibliographic ? TMARCGeneralAdapter::GetControlNumber(bibliographic.get()) : "-") + " " +
                           (holdings ? TMARCGeneralAdapter::GetControlNumber(holdings.get()) : "-"));
    }
    std::vector<std::string> CheckIns;
};

// The requests New Request was given: "field2 field1 field6 text2".
class TRecordingRequestDesk : public ICircDeskWindowService {
public:
    void ShowNewRequestDialog(TConnection*, std::unique_ptr<TXarHRLPRequest> request, TObject*, int) override
    {
        Requests.push_back(std::to_string(request->GetField(2)) + " " + std::to_string(request->GetField(1)) + " " +
                           std::to_string(request->GetField(6)) + " " + request->GetText(2));
    }
    void SearchPatronActivity(TConnection*, const std::string&, const std::string&, const std::string&,
                              const std::string&) override
    {
    }
    std::vector<std::string> Requests;
};

// The editor manager's part: the holdings records opened for editing.
class TRecordingHoldingsServices : public TDefaultHoldingsViewServices {
public:
    void OpenInEditor(TConnection*, TMARCRec& holdings) override
    {
        Edited.push_back(TMARCGeneralAdapter::GetControlNumber(&holdings));
    }
    std::vector<std::string> Edited;
};

class THoldingsLoopbackTest : public item_list_test::TItemListLoopbackTest {
protected:
    void SetUp() override
    {
        TItemListLoopbackTest::SetUp();
        InstallTaskPackageRecordReader();
        demo_ = server::AddDemoHoldingsRecords(server_->Catalogue());
        SetOPACWindows(holdingsWindows_);
        SetCircDeskWindowService(desk_);
        SetHoldingsViewServices(services_);
    }
    void TearDown() override
    {
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TOPACHoldingsViewForm*>(component) || dynamic_cast<THoldingsResultSetForm*>(component))
                ui::TComponent::Free(component);
        }
        SetHoldingsViewServices(nullptr);
        SetCircDeskWindowService(nullptr);
        SetTaskPackageRecordReader(nullptr);
        TItemListLoopbackTest::TearDown();
    }

    // The holdings view on a holdings record of the demo, as the holdings
    // record's number search opens it; nullptr when it did not open.
    TOPACHoldingsViewForm* OpenHoldings(int64_t holdings, TConnection* connection = nullptr)
    {
        ShowHoldingsRecord(connection ? *connection : *connection_, std::to_string(holdings), false);
        TOPACHoldingsViewForm* form = TOPACHoldingsViewForm::Instance();
        return form && form->GetHoldingsRecord() ? form : nullptr;
    }
    static THoldingsResultSetForm* OpenList()
    {
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<THoldingsResultSetForm*>(ui::Application().GetComponent(i))) return form;
        return nullptr;
    }
    static std::vector<std::string> StatementLines(TOPACHoldingsViewForm& form)
    {
        std::vector<std::string> lines;
        ui::TStrings& items = form.FullTabListBox->GetItems();
        for (int i = 0; i < items.GetCount(); ++i) lines.push_back(items[i]);
        return lines;
    }
    // Holdings records of the demo serial under an ASN of their own.
    std::vector<int64_t> AddHoldingsUnderASN(int64_t asn, int count)
    {
        return server::AddHoldingsUnderASN(server_->Catalogue(), demo_.Serial, asn, count);
    }

    server::TDemoHoldings demo_;
    std::shared_ptr<TRecordingHoldingsWindows> holdingsWindows_ = std::make_shared<TRecordingHoldingsWindows>();
    std::shared_ptr<TRecordingRequestDesk> desk_ = std::make_shared<TRecordingRequestDesk>();
    std::shared_ptr<TRecordingHoldingsServices> services_ = std::make_shared<TRecordingHoldingsServices>();
};

}  // namespace halvex::holdings_test
