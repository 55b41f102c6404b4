#pragma once
// A benchmark's speed goal, kept beside its figure: the user counter
// "goal_ms" is the most one iteration may take, in milliseconds of real
// time. scripts/bench.sh compares it with the real time per iteration of a
// release build and reports the goal met or missed.

#include <benchmark/benchmark.h>

#include <chrono>

namespace halvex::bench {

using TGoalTime = std::chrono::duration<double, std::milli>;

inline constexpr const char* kGoalCounter = "goal_ms";

// The goal of one iteration: SetGoal(state, 200ms).
inline void SetGoal(benchmark::State& state, TGoalTime perIteration) {
    state.counters[kGoalCounter] = benchmark::Counter(perIteration.count());
}

// A goal stated for each of the `times` steps one iteration takes (a
// keystroke of two, a field of 10,000): the iteration's goal is their sum.
inline void SetGoal(benchmark::State& state, TGoalTime eachStep, int times) {
    SetGoal(state, eachStep * times);
}

}  // namespace halvex::bench
