// Program start joins purchase orders to the record factory: an order record
// a search returns is read as an order.

#include <gtest/gtest.h>

#include "client/acqz/orders/po_record.h"
#include "client/app/program_services.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// Sends one order through its encoded form and back: the services are installed, an order is
// filled and written, its bytes are decoded again, and the record factory picks the class from the
// syntax of the external value.
class PurchaseOrderProgramServices : public ui::testing::TUiTest {};

TEST_F(PurchaseOrderProgramServices, AnOrderRecordIsReadAsAnOrder)
{
    InstallProgramServices();
    ASSERT_NE(FindRecordClass(kPurchaseOrderSyntax), nullptr);

    const auto order = TXarRecAcqzPO::CreateNew();
    order->OrderId = 42;
    order->OrderNumber = "AB/100";
    order->LanguageCode = "ENG";
    order->OrderDate = EncodeDate(2026, 1, 10);
    const TTagEntry& entry = FindExternalType(kPurchaseOrderSyntax)->Content;
    // Encoding and decoding gives the factory a value rebuilt from bytes, not the one WriteRecord
    // made in memory.
    TBERValue external =
        TBERValue::ExternalValue(kPurchaseOrderSyntax, DecodeValue(EncodeValue(order->WriteRecord(), entry), entry));
    TPartialPtr<TXarRecord> record = CreateRecordFromExternal(external);
    // Null if the factory chose another class, which the next check reports.
    auto* read = dynamic_cast<TXarRecAcqzPO*>(record.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->OrderId, 42);
    EXPECT_EQ(read->OrderNumber, "AB/100");
    RemoveProgramServices();
}

}  // namespace
}  // namespace halvex
