#pragma once

#include <benchmark/benchmark.h>

// The model's own load of the synthetic script of state.range(0) lines and the refresh of every
// section list: the yardstick a window benchmark is read against.
void BM_ModelLoadAndRefresh(benchmark::State& state);
