// The plain core's hot paths, with Google Benchmark.
#include "device/Messages.h"
#include "files/SyxFormat.h"
#include "model/PresetBank.h"

#include <benchmark/benchmark.h>

// Times four core operations with Google Benchmark: recognising a preset dump, storing into a bank
// after slots 0 to 31 were stored, building a gain parameter change, and writing a bank file. Each
// benchmark builds its input once, outside the timed loop, and DoNotOptimize keeps each result
// from being discarded.
static void RecogniseDump(benchmark::State& state)
{
    const auto dump = vela::presetDump(7, vela::Preset::initial());
    for (auto _ : state)
        benchmark::DoNotOptimize(vela::recognise(dump));
}
BENCHMARK(RecogniseDump);

static void StoreIntoFullBank(benchmark::State& state)
{
    vela::PresetBank bank;
    for (int i = 0; i < 32; ++i)
        bank.store(i, vela::Preset::initial());
    int slot = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bank.store(slot, vela::Preset::initial()));
        // Cycles the slot through 0..31, so every store overwrites a filled slot; after 31 it
        // wraps to 0.
        slot = (slot + 1) % 32;
    }
}
BENCHMARK(StoreIntoFullBank);

static void BuildParameterChange(benchmark::State& state)
{
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vela::parameterChange(vela::Parameter::Gain, value));
        // The mask keeps the value within 7 bits, cycling 0..127: 127 + 1 becomes 0.
        value = (value + 1) & 0x7F;
    }
}
BENCHMARK(BuildParameterChange);

static void WriteBankFile(benchmark::State& state)
{
    vela::PresetBank bank;
    for (int i = 0; i < 32; ++i)
        bank.store(i, vela::Preset::initial());
    for (auto _ : state)
        benchmark::DoNotOptimize(vela::bankFile(bank));
}
BENCHMARK(WriteBankFile);

BENCHMARK_MAIN();
