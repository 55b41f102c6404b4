// Program start makes closed-stack request records of their schema, as the
// stack-request windows and searches read them.

#include <gtest/gtest.h>

#include "client/app/program_services.h"
#include "client/circ/asr/asr_reading_rooms.h"
#include "client/circ/asr/asr_record.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/ui_testing.h"
#include "server/opac_records.h"

namespace halvex {
namespace {

class StackRequestProgramServices : public ui::testing::TUiTest {};

TEST_F(StackRequestProgramServices, ProgramStartMakesStackRequestRecords)
{
    InstallProgramServices();
    // Builds the smallest record the test needs: element (1, 1) carries the schema's OID as text
    // and element (19, 1) the status number. The two fields are the same for the three schemas, so
    // a different class can come from the OID alone.
    auto make = [](int schema) {
        return TXarGenericRecord::CreateRecord(
            GRS1RecordSyntax, TBERValue::SequenceOf({server::GrsElement(1, 1, server::GrsText(SchemaOid(schema)), 1),
                                                     server::GrsElement(19, 1, server::GrsNumber(asrAvailable))}));
    };
    const auto request = make(kASRRequestSchema);
    // The cast pointer borrows from request, which therefore stays in a variable. The two checks
    // further down use their temporary within one statement.
    const auto* asr = dynamic_cast<const TASRRecord*>(request.get());
    ASSERT_NE(asr, nullptr);
    EXPECT_EQ(asr->GetStatusText(), "Available");
    EXPECT_NE(dynamic_cast<const TASRStackRequestRecord*>(make(kASRStackRequestSchema).get()), nullptr);
    EXPECT_NE(dynamic_cast<const TASREventRecord*>(make(kASREventSchema).get()), nullptr);
    RemoveProgramServices();
}

}  // namespace
}  // namespace halvex
