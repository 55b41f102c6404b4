// The record class by syntax and the raw kind by leader/06.

#include "client/protocol/records/marc_rec_factory.h"

#include <gtest/gtest.h>

#include <string>

#include "client/protocol/records/iso2709.h"

namespace halvex {
namespace {

// A leader of 24 characters with leader/06 'z', which marks authority data; its length and base
// address are zeros for the test below to fill in.
const std::string kAuthorityLeader = "00000nz  a2200000n  4500";

TEST(MARCRecFactory, ClassFormatAndKindBySyntax) {
    struct {
        std::string syntax;
        std::string className;
        int format;  // -1: the user's setting
        int kind;    // -1: by the leader (authority here)
    } cases[] = {
        {"1.2.840.10003.5.1000.24.40", "TMARC21IssnRec", kFormatMARC21ISSN, kRecordKindBib},
        {"1.2.840.10003.5.22", "TCatMARCRec", kFormatCATMARC, kRecordKindBib},
        {"1.2.840.10003.5.25", "TSweMARCRec", kFormatSWEMARC, kRecordKindBib},
        {"1.2.840.10003.5.1", "TUNIMARCRec", -1, -1},
        {"1.2.840.10003.5.10", "TMARCRec", -1, -1},
        {"1.2.840.10003.5.22 ", "TMARCRec", -1, -1},  // exact texts only
        {"", "TMARCRec", -1, -1},
    };
    // The smallest record with no fields: the 24-byte leader, one field terminator closing an
    // empty directory and one record terminator. That gives length 00026 and a data base address
    // of 00025. The two substr calls keep leader/05 to leader/11 and leader/17 to leader/23, the
    // parts around those numbers.
    const std::string text = "00026" + kAuthorityLeader.substr(5, 7) + "00025" + kAuthorityLeader.substr(17) +
                             "\x1E\x1D";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.syntax);
        EXPECT_EQ(TMARCRecFactory::GetRecordClass(c.syntax)->Name, c.className);
        auto record = TMARCRecFactory::CreateRecord(text, c.syntax);
        EXPECT_EQ(record->ClassName(), c.className);
        EXPECT_EQ(record->GetRecordSyntax(), c.syntax);
        EXPECT_EQ(record->GetLeader().substr(5, 2), "nz");
        EXPECT_EQ(record->GetRecordFormat(), c.format < 0 ? Globals().GetBibliographicMARCFormat() : c.format);
        EXPECT_EQ(record->GetRecordKind(), c.kind < 0 ? kRecordKindAuthority : c.kind);
        // A copy must keep the class that the syntax chose and not fall back to TMARCRec.
        EXPECT_EQ(record->Clone()->ClassName(), c.className);
    }
}

TEST(MARCRecFactory, RawKindByLeaderSixAlone) {
    struct {
        std::string data;
        int kind;
    } cases[] = {
        {"00000nz", kRecordKindAuthority}, {"00000nx", kRecordKindAuthority}, {"00000ny", kRecordKindHoldings},
        {"00000na", kRecordKindBib},       {"00000n", kRecordKindBib},        {"", kRecordKindBib},
    };
    for (const auto& c : cases) EXPECT_EQ(TMARCRecFactory::GetRawRecordKind(c.data), c.kind) << c.data;
}

}  // namespace
}  // namespace halvex
