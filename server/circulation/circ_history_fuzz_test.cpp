// Mutated replies of the stand-in's desk through the client's history and
// reserve classes: a transaction log reply and a reserve record captured
// from the demo, each damaged a few thousand times (bytes flipped, replaced,
// dropped, inserted, the tail cut) with a fixed seed. Decoding may refuse a
// reply and a class may raise; neither may crash or touch memory it does not
// own (the sanitizers watch).

#include <gtest/gtest.h>

#include <random>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/circ/translog_messages.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/circulation/reserves.h"
#include "server/server_test_support.h"
#include "utilities/message_lookup.h"

namespace halvex::server {
namespace {

// Applies one to four edits to its own copy of the bytes, each at a position drawn from the length
// left by the edit before. All draws come from the caller's engine, so the damage follows from its
// seed and from how often it was used before.
std::string HistoryFuzzMutate(std::string bytes, std::mt19937& random)
{
    std::uniform_int_distribution<int> edits(1, 4), kinds(0, 4), octet(0, 255);
    // The empty check must come before the position is drawn: with no bytes left, size() - 1 would
    // wrap round to the largest size_t. A cut at position 0 therefore ends the loop even with
    // edits outstanding.
    for (int n = edits(random); n > 0 && !bytes.empty(); --n) {
        const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random);
        switch (kinds(random)) {
        // Flips a single bit: a draw of 13 gives 13 % 8 = 5, so the byte is XORed with 32.
        case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (octet(random) % 8))); break;
        case 1: bytes[at] = static_cast<char>(octet(random)); break;
        case 2: bytes.erase(at, 1); break;
        case 3: bytes.insert(at, 1, static_cast<char>(octet(random))); break;
        default: bytes.resize(at); break;
        }
    }
    return bytes;
}

class CircHistoryFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is set before the demo loads, so rows dated back from the desk's time do not
        // depend on the day of the run.
        server_ = std::make_unique<testing::TTestServer>();
        Desk().SetClock(EncodeDateTime(2026, 3, 1, 10, 0, 0, 0));
        Desk().LoadDemo();
        // Dates that do not convert would show a box; here they are only counted.
        SetErrorBoxHandler([this](const std::string&) { ++boxes_; });
    }
    // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
    void TearDown() override { SetErrorBoxHandler(nullptr); }
    TCirculation& Desk() { return server_->Catalogue().Circulation(); }
    TBERValue Handle(TXarPDU& request)
    {
        // No socket is involved: the desk gets the request's record directly, but its reply is
        // encoded and decoded again, so the client classes see what the wire would give them.
        return DecodePDU(EncodePDU(Desk().Handle(request.GetPDURecord(), {this, "alice", 0})));
    }

    std::unique_ptr<testing::TTestServer> server_;
    int boxes_ = 0;
};

constexpr int kHistoryFuzzRounds = 3000;

TEST_F(CircHistoryFuzz, MutatedLogRepliesNeverCrashTheLogClasses)
{
    // A log with a loan, a blocked loan and a return.
    const std::vector<std::string> items = Desk().ItemBarcodes(20);
    // Each check-out is sent twice. The number the first reply carries in field 8 goes back as the
    // confirmation of the second, which accepts the block P0004's loan meets.
    for (const char* patron : {"P0001", "P0004"}) {
        TXarCkOutRequest out(nullptr);
        out.SetPatronBarcode(patron);
        out.SetItem(items[std::string(patron) == "P0001" ? 13 : 14]);
        out.SetTransactionType(0);
        TXarCkOutResponse first(nullptr, Handle(out));
        out.SetConfirmation(first.GetField(8));
        Handle(out);
    }
    Desk().AdvanceClock(4);
    TXarCkInRequest in(nullptr);
    in.SetText(1, items[13]);
    Handle(in);
    // No barcode, period or filter is set, so one reply covers the rows of both patrons.
    TXarTransLogRequest request(nullptr);
    const std::string captured = EncodePDU(Handle(request));
    size_t seen = 0;
    {
        // The undamaged reply has to read and hold at least the two loans and the return;
        // otherwise the rounds would be damaging next to nothing.
        TXarTransLogResponse whole(nullptr, DecodePDU(captured));
        ASSERT_GE(whole.GetCount(1), 3);
    }
    std::mt19937 random(20260301);
    int decoded = 0;
    for (int round = 0; round < kHistoryFuzzRounds; ++round) {
        // Each round starts again from the captured bytes, so damage does not pile up from round
        // to round.
        const std::string bytes = HistoryFuzzMutate(captured, random);
        try {
            TXarTransLogResponse response(nullptr, DecodePDU(bytes));
            // Counted once both the decoder and the constructor accepted the bytes; reading the
            // lines below may still raise.
            ++decoded;
            for (int i = 0; i < response.GetCount(1); ++i) {
                TItemDataList lines;
                seen += response.GetItem(i)->GetInfoLines(lines).size();
            }
        } catch (const std::exception&) {
        }
    }
    EXPECT_GT(seen, 0u);
    // Some damage leaves a reply that still reads.
    EXPECT_GT(decoded, 0);
}

TEST_F(CircHistoryFuzz, MutatedReserveRecordsNeverCrashTheReserveClasses)
{
    const TExternalType* reserveType = FindExternalType(kCircReserveSyntax);
    const TExternalType* onOffType = FindExternalType(kCircRsrvOnOffSyntax);
    ASSERT_NE(reserveType, nullptr);
    ASSERT_NE(onOffType, nullptr);
    std::string reserve, onOff;
    // Both records are encoded once, inside the database callback; the rounds then work on the
    // strings alone and need no database.
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        reserve = EncodeValue(ReserveSearch(db, ":reserve1", 127, "*", Desk().Now()), reserveType->Content);
        onOff = EncodeValue(ReserveSearch(db, ":rsrv_on", 210, "*", Desk().Now()), onOffType->Content);
    });
    std::mt19937 random(20260302);
    int decoded = 0;
    size_t seen = 0;
    for (int round = 0; round < kHistoryFuzzRounds; ++round) {
        try {
            auto record = MakePartial<TXarRecCircReserve>(
                kCircReserveSyntax, DecodeValue(HistoryFuzzMutate(reserve, random), reserveType->Content));
            ++decoded;
            for (int r = 0; r < record->GetCount(2); ++r) {
                TXarReserveData* data = record->GetData(r);
                data->GetInstructorNames();
                for (int i = 0; i < data->GetCount(1); ++i) seen += data->GetItem(i)->ItemBarcode.size();
            }
            // Removing an entry after reading it also takes the damaged record through its
            // deletion path.
            if (record->GetCount(2) > 0) record->RemoveData(0);
        } catch (const std::exception&) {
        }
        // A separate try, so a refused reserve record does not skip the on/off one. The bytes are
        // damaged before decoding can raise, so a refusal does not shift the random sequence.
        try {
            auto record = MakePartial<TXarRecCircRsrvOnOff>(
                kCircRsrvOnOffSyntax, DecodeValue(HistoryFuzzMutate(onOff, random), onOffType->Content));
            for (int i = 0; i < record->GetCount(1); ++i) {
                auto entry = record->GetEntry(i);
                for (int r = 0; r < entry->GetCount(1); ++r) entry->GetData(r)->GetInstructorNames();
            }
        } catch (const std::exception&) {
        }
    }
    EXPECT_GT(decoded, 0);
    // Without this the test would also pass if no round ever got as far as an item with a barcode.
    EXPECT_GT(seen, 0u);
}

}  // namespace
}  // namespace halvex::server
