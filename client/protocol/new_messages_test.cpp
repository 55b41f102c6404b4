/*
 * Checks the message lookup through its public calls, first with no translator installed and then
 * with one. The translator set by SetMessageTranslator is shared by the whole process, so the
 * fixture removes it after each test and the cases can run in any order.
 */
#include "client/protocol/new_messages.h"

#include <gtest/gtest.h>

#include <set>

namespace halvex {
namespace {

class NewMessagesTest : public ::testing::Test {
protected:
    void TearDown() override { SetMessageTranslator(nullptr); }
};

TEST_F(NewMessagesTest, NativeCaptions)
{
    // The captions hold only while no translator answers. The last two rows have no matching
    // component, so the lookup hands their names back unchanged.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"ClientIsBusy", "The client is currently busy."},
        {"ConnectionClosed", "Connection aborted by user request."},
        {"ConnectionClosedByServer", "The server has closed the connection."},
        {"OriginalResultSet", "[Original Search]"},
        {"POIDMessage", "Purchase Order"},
        {"POLineMessage", "Line number:"},
        {"BarcodeMessage", "Barcode:"},
        {"NotExistMessage", "does not exist"},
        {"POState12", "Deleted"},
        {"InvoiceState4", "Deleted"},
        {"SystemBlock19", "System Request (hold) Block"},
        {"BindingCopyStatus1", "Hold for pickup"},
        {"PatronBarcodeType4", "Tramu Username"},
        {"PaymentMethodOctopus", "Octopus Card"},
        {"LaminationPaperboard", "Paperboard"},
        {"InActive", " (Not Active)"},
        {"ShipmentStatus3", "Received"},
        // Not a component: the name itself.
        {"RecordSearchFailed", "RecordSearchFailed"},
        {"SystemBlock20", "SystemBlock20"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetNewMessage(c.name), c.text) << c.name;
}

TEST_F(NewMessagesTest, ComponentsInStoredOrder)
{
    const TNewMessages& module = TSingleton<TNewMessages>::Instance();
    EXPECT_EQ(module.GetName(), "NewMessages");
    // A fatal check, because the fixed indexes below, up to 291, are valid only with this count.
    ASSERT_EQ(module.GetCount(), 292);
    EXPECT_EQ(module.GetEntry(0).Name, "FineReceiptFormatAccount");
    EXPECT_EQ(module.GetEntry(63).Name, "ClientIsBusy");
    EXPECT_EQ(module.GetEntry(291).Name, "ShipmentStatus3");
    // The set drops duplicates, so a size of 292 shows that no two components share a name.
    std::set<std::string> names;
    for (int i = 0; i < module.GetCount(); ++i) names.insert(module.GetEntry(i).Name);
    EXPECT_EQ(names.size(), 292u);
}

TEST_F(NewMessagesTest, YesAndNoAskTheLanguageTableFirst)
{
    EXPECT_EQ(GetYesText(), "Yes");
    EXPECT_EQ(GetNoText(), "No");
    // An empty result means no translation: NoString keeps its caption "No", while YesString
    // becomes "Oui". RecordSearchFailed is translated although it is no component, which shows
    // that the table is asked before the component list.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) {
        if (section == "NewMessages" && key == "YesString") return std::string("Oui");
        if (section == "NewMessages" && key == "RecordSearchFailed") return std::string("Recherche échouée");
        return std::string();
    });
    EXPECT_EQ(GetYesText(), "Oui");
    EXPECT_EQ(GetNoText(), "No");
    EXPECT_EQ(GetNewMessage("RecordSearchFailed"), "Recherche échouée");
}

}  // namespace
}  // namespace halvex
