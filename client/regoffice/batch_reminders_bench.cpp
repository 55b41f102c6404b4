// One joined batch of 100 reminder letters of three titles each, saved.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/regoffice/batch_reminders.h"

namespace halvex {
namespace {

// Builds the hundred letters once, before the timed loop, so the time measured is that of joining
// them, saving the document and removing it again.
void JoinOneHundredLetters(benchmark::State& state)
{
    // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/halvex-batch-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        // SkipWithError marks the run as failed but does not leave the function; the return does.
        state.SkipWithError("no folder");
        return;
    }
    const std::string folder = pattern;
    std::vector<std::shared_ptr<TDunqZunUndeliveredPeriodicalFields>> letters;
    for (int i = 0; i < 100; ++i) {
        auto letter = std::make_shared<TDunqZunUndeliveredPeriodicalFields>();
        letter->SetPublisherName("Publisher " + std::to_string(i));
        letter->SetPublisherAddress("5 Lotus Road, Haidian District, Beijing 100081");
        letter->SetPublisherContact("Ms Wu Lan");
        for (int t = 0; t < 3; ++t)
            letter->AddTitle("LATE Quarterly " + std::to_string(t), "v. 12 no. " + std::to_string(t), 3);
        letters.push_back(std::move(letter));
    }
    for (auto _ : state) {
        // Each round gets a new output manager, while the letters are shared and joined again as
        // they are.
        TDunqZunBatchReminderOutputManager output;
        output.SaveFileName = folder + "/batch.odt";
        if (!output.Run(letters, roSave, rlEnglish)) state.SkipWithError("not joined");
        // Removed within the timed loop, so each round saves to a path where no file stands.
        std::filesystem::remove(folder + "/batch.odt");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(JoinOneHundredLetters)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
