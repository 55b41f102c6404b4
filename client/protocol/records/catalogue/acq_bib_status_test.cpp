// The order-line status records read from an acquisitions status element:
// values of the wrong kind fall back to their defaults, list occurrences
// that are no subtree are skipped, and the two flags default to true.

#include "client/protocol/records/catalogue/acq_bib_status.h"

#include <gtest/gtest.h>

#include "client/protocol/protocol_errors.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_test_support.h"

namespace halvex {
namespace {

using test::Element;

std::unique_ptr<TXarTaggedElement> Subtree(int32_t tag, int32_t occurrence)
{
    auto element = Element(4, tag, occurrence);
    element->AddElement(Element(4, 1, 1, 0));
    return element;
}

TEST(AcqBibStatusTest, ReadsTheLineItsListsAndTheDefaults)
{
    auto status = Subtree(100, 1);
    status->AddElement(Element(4, 106, 1, "PO-1"));
    // Receipts: the second occurrence holds a text, not a subtree.
    auto receipt1 = Subtree(102, 1);
    receipt1->AddElement(Element(4, 115, 1, 4));
    status->AddElement(std::move(receipt1));
    status->AddElement(Element(4, 102, 2, "not a receipt"));
    auto receipt3 = Subtree(102, 3);
    receipt3->AddElement(Element(4, 113, 1, 2));
    status->AddElement(std::move(receipt3));
    // An invoice without the supplemental flag; an order without the exchange flag.
    auto invoice = Subtree(103, 1);
    invoice->AddElement(Element(4, 109, 1, "INV-1"));
    invoice->AddElement(Element(4, 116, 1, "three"));
    status->AddElement(std::move(invoice));
    auto order = Subtree(101, 1);
    order->AddElement(Element(4, 113, 1, 7));
    status->AddElement(std::move(order));

    TXarAcqzBibStatusRecord line(status.get());
    EXPECT_EQ(line.GetOrderId(), "PO-1");
    EXPECT_EQ(line.GetLineNumber(), -1);
    ASSERT_EQ(line.ReceiptCount(), 2);
    EXPECT_EQ(line.GetReceipt(0)->Quantity, 4);
    EXPECT_EQ(line.GetReceipt(0)->StatusId, -1);
    EXPECT_EQ(line.GetReceipt(1)->StatusId, 2);
    EXPECT_EQ(line.GetReceipt(2), nullptr);
    EXPECT_EQ(line.GetReceipt(-1), nullptr);
    ASSERT_EQ(line.InvoiceCount(), 1);
    EXPECT_EQ(line.GetInvoice(0)->InvoiceId, "INV-1");
    EXPECT_TRUE(line.GetInvoice(0)->Supplemental);
    EXPECT_EQ(line.GetInvoice(0)->Quantity, 0);  // a text is no quantity
    EXPECT_EQ(line.GetInvoice(0)->Reference, -1);
    EXPECT_FALSE(line.GetInvoice(0)->Price.Present);
    ASSERT_NE(line.GetOrderStatus(), nullptr);
    EXPECT_EQ(line.GetOrderStatus()->StatusId, 7);
    EXPECT_TRUE(line.GetOrderStatus()->Exchange);
    EXPECT_EQ(line.GetOrderStatus()->VendorId, -1);
    EXPECT_EQ(line.PaymentCount(), 0);
    EXPECT_EQ(line.GetPayment(0), nullptr);
    EXPECT_EQ(line.CreditCount(), 0);
}

TEST(AcqBibStatusTest, AStatusWithoutAnOrderPartHasNoOrderAndNilIsRefused)
{
    auto status = Subtree(100, 1);
    status->AddElement(Element(4, 101, 1, "no subtree"));
    status->AddElement(Element(4, 112, 1, 3));
    TXarAcqzBibStatusRecord line(status.get());
    EXPECT_EQ(line.GetOrderStatus(), nullptr);
    EXPECT_EQ(line.GetLineNumber(), 3);
    EXPECT_THROW(TXarAcqzBibStatusRecord(nullptr), EInvalidPointer);
}

}  // namespace
}  // namespace halvex
