/*
 * Provides the fixture that opens the host window on a title and drives its list. SetUp prepares
 * the record classes and titles before a window can open, and TearDown takes things down with the
 * window first. OpenHost has to come before Frame, List, SelectRows and RowOfCopy, which all go
 * through host_.
 */
#pragma once
// The item list over the stand-in server: alice's session, the item module's
// record class, fresh demo titles for every test (item_records.h), the host
// window, and the lines of the message windows the list opened.

#include <string>
#include <vector>

#include "client/shell/msg_disp_test_support.h"
#include "client/cat/items/item_record.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/holdings/item_list_host_form.h"
#include "client/opac/opac_loopback_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "server/item_records.h"

namespace halvex::item_list_test {

class TItemListLoopbackTest : public opac_test::TOPACLoopbackTest {
protected:
    static void SetUpTestSuite() { StartServer(false); }
    void SetUp() override
    {
        TOPACLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        // The class must be in place before a title is fetched, because the tests cast the list's
        // items to TItemRecord without a check.
        InstallItemRecordClass();
        titles_ = server::AddDemoItemRecords(server_->Catalogue());
    }
    void TearDown() override
    {
        // The window goes first because its record still holds items of the class uninstalled
        // below and it uses the session that the base class ends.
        if (host_) ui::TComponent::Free(host_);
        FreeMessageWindows();
        UninstallItemRecordClass();
        TOPACLoopbackTest::TearDown();
    }

    TItemListHostForm* OpenHost(int64_t title, TConnection* connection = nullptr)
    {
        if (host_) ui::TComponent::Free(host_);
        host_ = ui::Create<TItemListHostForm>(&ui::Application());
        // On failure host_ stays set although the caller gets null, so TearDown still frees the
        // window.
        if (!host_->ShowTitle(connection ? connection : connection_, title)) return nullptr;
        return host_;
    }
    TItemListFrame& Frame() { return *host_->ItemList; }
    ui::TListView& List() { return *host_->ItemList->ItemsListView; }
    // Selects exactly the rows given (0-based).
    void SelectRows(const std::vector<int>& rows)
    {
        // A freshly loaded list already has a selected row, which would otherwise join the rows
        // asked for.
        for (int i = 0; i < List().GetItems().GetCount(); ++i) List().GetItems().GetItem(i)->SetSelected(false);
        for (int row : rows) List().GetItems().GetItem(row)->SetSelected(true);
        // The label and buttons are brought into line here explicitly, so a test can check them or
        // click right away.
        Frame().UpdateSelection();
    }
    // The row whose item has this copy number; -1 when none.
    int RowOfCopy(int copy)
    {
        for (int i = 0; i < List().GetItems().GetCount(); ++i)
            if (auto* item = static_cast<TItemRecord*>(static_cast<TObject*>(List().GetItems().GetItem(i)->GetData()));
                item && item->GetCopyNumber() == copy)
                return i;
        return -1;
    }
    static std::vector<std::string> MessageLines()
    {
        return ::halvex::test::OpenMessageWindowLines();
    }
    static bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    static void FreeMessageWindows()
    {
        // Counting down matters because a freed window leaves the application's list and the
        // components after it move up.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* window = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i)))
                ui::TComponent::Free(window);
    }

    server::TDemoItemTitles titles_;
    TItemListHostForm* host_ = nullptr;
};

}  // namespace halvex::item_list_test
