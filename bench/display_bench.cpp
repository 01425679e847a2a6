// The display's receiver and record reading against the line: 57600 baud carries 5760 bytes a
// second, so anything above that many bytes per second of one core keeps up.
#include "display/LedDisplay.h"
#include "display/PacketReceiver.h"
#include "settings/SettingsPacket.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// Uploads, LED tests and clock packets back to back, as a busy line would carry them.
std::string packetStream() {
    std::string s;
    lx40::DisplaySettings d;
    for (int i = 0; i < 200; ++i) {
        d.bd = i % 11;
        d.ht = i % 2 ? ">A<" : "HIBA";
        s += lx40::kEmptyPacket;
        s += lx40::buildSettingsPacket(d).packet;
        s += lx40::kDisplayTestPacket;
        s += lx40::clockPacket(i % 24, i % 60);
    }
    return s;
}

void BM_ReceiverPackets(benchmark::State& state) {
    const std::string stream = packetStream();
    for (auto _ : state) {
        lx40::PacketReceiver r;
        std::vector<lx40::ReceivedPacket> out;
        r.Feed(stream, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.counters["x57600baud"] = benchmark::Counter(
        static_cast<double>(state.iterations() * stream.size()) / 5760.0,
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiverPackets);

// Noise on the line: every byte becomes part of a malformed report.
void BM_ReceiverNoise(benchmark::State& state) {
    std::mt19937 rng(1);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    for (auto _ : state) {
        lx40::PacketReceiver r;
        std::vector<lx40::ReceivedPacket> out;
        r.Feed(noise, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * noise.size()));
    state.counters["x57600baud"] = benchmark::Counter(
        static_cast<double>(state.iterations() * noise.size()) / 5760.0,
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiverNoise);

// A scale sending weight records, split and shown by the display model.
void BM_ScaleRecords(benchmark::State& state) {
    lx40::DisplaySettings s;
    s.le = 2;
    s.lh = 2;
    s.nm = true;
    s.tp = 1;
    std::string stream;
    for (int i = 0; i < 1000; ++i)
        stream += "ST+00" + std::to_string(1000 + i) + "kg\r";
    lx40::LedDisplay d(s);
    d.Restart(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.TakeScaleBytes(stream, 10000).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ScaleRecords);

} // namespace

BENCHMARK_MAIN();
