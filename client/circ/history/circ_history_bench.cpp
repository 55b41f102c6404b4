// A 10,000-entry reply in each history window: the transaction log's rows
// filled and sorted by Date/Time and by Type, the audit trail's rows filled
// and sorted by Amount (cents) and by Assessment ID.

#include <benchmark/benchmark.h>

#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "client/protocol/ovel_request.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace history_testing;

// Builds two large server replies field by field, encodes them as PDUs and decodes them again, so
// the windows get entries through the same reply classes a search uses. Each benchmark logs in,
// opens one window without searching, then times filling its list from the one decoded reply and
// sorting it by two columns. The count serves both as the number of rows and as the modulus of the
// scrambling. That works because 7919 and 10000 share no factor, so i * 7919 % kEntries gives each
// value from 0 to 9999 once.
constexpr int kEntries = 10000;

std::string TenThousandLogEntries()
{
    const TDateTime start = EncodeDateTime(2026, 3, 1, 9, 0, 0, 0);
    const int types[] = {1, 11, 15, 6, 56};
    std::vector<TBERValue> lines;
    for (int i = 0; i < kEntries; ++i) {
        TBERValue line = TBERValue::Sequence(bt::T183);
        Field(line, bt::T183, 1) = TBERValue::Integer(types[i % 5]);
        // For example i = 1 gives 7919, an offset of 79.19 from the start, and i = 2 gives 5838,
        // an offset of 58.38, so the third line is earlier than the second.
        Field(line, bt::T183, 2) = TBERValue::Integer(0);
        // Out of order, so that sorting by date moves rows.
        Field(line, bt::T183, 3) = Stamp(start + (i * 7919 % kEntries) / 100.0);
        Field(line, bt::T183, 4) = TBERValue::Integer(10000);
        Field(line, bt::T183, 6) = TBERValue::Integer(1000 + i);
        // Fifty patron barcodes repeat through the lines, while the item barcodes run from
        // 39100000 to 39109999 without a repeat.
        Field(line, bt::T183, 8) = Text("P" + std::to_string(i % 50));
        Field(line, bt::T183, 10) = Text("39" + std::to_string(100000 + i));
        for (int tag : {16, 17, 18, 24, 36, 40}) Field(line, bt::T183, tag) = TBERValue::Integer(0);
        lines.push_back(std::move(line));
    }
    TBERValue body = TBERValue::Sequence(bt::T185);
    Field(body, bt::T185, 1) = TBERValue::Integer(1);
    Field(body, bt::T185, 3) = TBERValue::SequenceOf(std::move(lines));
    return EncodePDU(NewPrivatePDU(psCirculation, coTransLogResponse, std::move(body)));
}

std::string TenThousandAuditEntries()
{
    std::vector<TBERValue> lines;
    for (int i = 0; i < kEntries; ++i) {
        // One scrambled number feeds several fields of the line. With i = 1 it is 7919, so field 3
        // gets 8019, field 5 gets 1919, field 6 gets 419 and field 24 gets 7919. Fields 3 and 24
        // therefore differ on each line, while fields 5 and 6 hold repeated values.
        const int scrambled = i * 7919 % kEntries;
        TBERValue line = TBERValue::Sequence(bt::T197);
        Field(line, bt::T197, 1) = Text("39" + std::to_string(100000 + i));
        Field(line, bt::T197, 2) = TBERValue::Integer(i % 2 ? 18 : 3);
        Field(line, bt::T197, 3) = CircAmountValue(100 + scrambled);
        Field(line, bt::T197, 4) = Stamp(EncodeDateTime(2026, 3, 1, 9, 0, 0, 0) + scrambled / 100.0);
        Field(line, bt::T197, 5) = CircAmountValue(scrambled % 2000);
        Field(line, bt::T197, 6) = CircAmountValue(scrambled % 500);
        Field(line, bt::T197, 10) = TBERValue::Integer(1 + i % 6);
        Field(line, bt::T197, 11) = Text("P" + std::to_string(i % 50));
        Field(line, bt::T197, 13) = TBERValue::Integer(10000);
        Field(line, bt::T197, 15) = TBERValue::Integer(0);
        Field(line, bt::T197, 16) = TBERValue::Integer(i % 9);
        Field(line, bt::T197, 24) = TBERValue::Integer(scrambled);
        lines.push_back(std::move(line));
    }
    TBERValue body = TBERValue::Sequence(bt::T199);
    Field(body, bt::T199, 1) = TBERValue::Integer(1);
    Field(body, bt::T199, 3) = TBERValue::SequenceOf(std::move(lines));
    return EncodePDU(NewPrivatePDU(psCirculation, coAuditResponse, std::move(body)));
}

void BM_TenThousandLogEntriesFilledAndSorted(benchmark::State& state)
{
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    THistoryDesk desk;
    TConnection* connection = desk.LogIn();
    if (!connection) {
        state.SkipWithError("no login");
        return;
    }
    // Encoding and decoding happen once, before the timed loop, so their cost stays out of the
    // result.
    const TXarTransLogResponse reply(connection, DecodePDU(TenThousandLogEntries()));
    TCircTransLogForm* form = TCircTransLogForm::ShowTransactionLog("", "", connection, false);
    int rows = 0;
    for (auto _ : state) {
        form->FillList(reply);
        // The two clicks name different columns, so no click repeats the column of the click
        // before it, in this pass or the next.
        form->TransactionListColumnClick(0);
        form->TransactionListColumnClick(1);
        rows = form->TransactionList->GetItems().GetCount();
    }
    // The count comes from the last pass; a list that stayed short is reported as an error rather
    // than as a fast time.
    if (rows != kEntries) state.SkipWithError("the list did not fill");
    state.counters["rows"] = rows;
    // The window was opened on the desk's connection, so it is freed here, while the desk and the
    // language fixture still exist; both go when the function returns.
    ui::TComponent::Free(form);
    ui::testing::ProcessEvents();
}
BENCHMARK(BM_TenThousandLogEntriesFilledAndSorted)->Unit(benchmark::kMillisecond);

void BM_TenThousandAuditEntriesFilledAndSorted(benchmark::State& state)
{
    ui::testing::StartApplication();
    testing_support::TLanguageFixture language;
    THistoryDesk desk;
    TConnection* connection = desk.LogIn();
    if (!connection) {
        state.SkipWithError("no login");
        return;
    }
    const TXarAuditResponse reply(connection, DecodePDU(TenThousandAuditEntries()));
    // The last argument is runNow; false opens the window without a search, so the rows come from
    // FillList alone.
    TCircAuditForm* form = TCircAuditForm::ShowAuditTrail("", "", connection, false);
    int rows = 0;
    for (auto _ : state) {
        form->FillList(reply);
        form->AuditListColumnClick(4);
        form->AuditListColumnClick(8);
        rows = form->AuditList->GetItems().GetCount();
    }
    if (rows != kEntries) state.SkipWithError("the list did not fill");
    state.counters["rows"] = rows;
    ui::TComponent::Free(form);
    ui::testing::ProcessEvents();
}
BENCHMARK(BM_TenThousandAuditEntriesFilledAndSorted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
