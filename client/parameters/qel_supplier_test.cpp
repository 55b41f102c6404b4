#include "client/parameters/qel_supplier.h"

#include "client/parameters/current_connection_test_util.h"

namespace halvex {
namespace {

using testing_parameters::Flat;
using testing_parameters::Nested;
using testing_parameters::TItem;

class QelSupplierTest : public testing_parameters::TCurrentConnectionTest {};

// The supplier is a vendor id only as a 32-bit integer at the root; the out
// argument is set even when the answer is false.
TEST_F(QelSupplierTest, SupplierIsANonZeroIntegerOf186)
{
    Connection.General({Flat(156, 1)});
    EXPECT_FALSE(TQelSupplier::IsSupplierConfigured()) << "no 186 at all";
    const struct {
        TBERValue Entry;
        int32_t Id;
    } cases[] = {{Flat(186, 101), 101}, {Flat(186, 1234), 1234}, {Flat(186, "1234"), 0}, {Flat(186, 0), 0}, {Flat(186, "101"), 0}, {Nested(186, {TItem{101}}), 0},
                 {Flat(186, -3), -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        Connection.General({c.Entry});
        int32_t id = -7;
        EXPECT_EQ(TQelSupplier::TryGetSupplierId(id), c.Id != 0);
        EXPECT_EQ(id, c.Id);
        EXPECT_EQ(TQelSupplier::GetSupplierId(), c.Id);
        EXPECT_EQ(TQelSupplier::IsSupplierConfigured(), c.Id != 0);
    }
    Connection.General({Flat(186, 101)});
    Connected = false;
    int32_t id = -7;
    EXPECT_FALSE(TQelSupplier::TryGetSupplierId(id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(TQelSupplier::GetSupplierId(), 0);
}

}  // namespace
}  // namespace halvex
