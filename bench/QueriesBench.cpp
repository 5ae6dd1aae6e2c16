// The normal form of a long category string: what the categorize engine
// computes on the user-interface thread for every arriving mail.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addin/mQueries.h"
#include "core/Process.h"
#include "platform/Machine.h"

namespace {

using namespace qy;

// 1,000 categories, each named twice more in other letter cases further on.
std::string CategoryText(int count) {
  std::string text;
  const auto add = [&](const std::string& name) { text += (text.empty() ? "" : ", ") + name; };
  for (int i = 0; i < count; ++i) add("Project Category " + std::to_string(i));
  for (int i = 0; i < count; i += 2) add("PROJECT CATEGORY " + std::to_string(i));
  for (int i = 1; i < count; i += 2) add("project category " + std::to_string(i));
  return text;
}

void BM_RemoveRepeats(benchmark::State& state) {
  auto machine = platform::Machine::InMemory();
  Process::Reset(*machine);
  const std::string text = CategoryText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool bAllRepeats = false;
    benchmark::DoNotOptimize(mQueries::RemoveRepeats(text, bAllRepeats));
  }
  state.counters["categories"] = static_cast<double>(state.range(0));
  Process::Clear();
}
BENCHMARK(BM_RemoveRepeats)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
