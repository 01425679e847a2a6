// Serial link costs: port detection on the fixture PC and on this machine, one
// open/write/close of a pseudo terminal (thread start, exclusive open, drain, join), and one
// round trip through the hand-over.
#include "seriallink/HandOver.h"
#include "portlist/PortDetect.h"
#include "seriallink/TComPort.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

extern "C" int openpty(int* amaster, int* aslave, char* name, const void* termp, const void* winp);

namespace {

// The fixture PC of the port-detection tests.
std::string Machine1() {
    std::string here = __FILE__;
    here.erase(here.rfind('/'));
    return here + "/../tests/fixtures/tty/machine1";
}

void BM_DetectPortsFixture(benchmark::State& state) {
    lx40::TDetectedPortTable table;
    const lx40::PortAliases none;
    const std::string root = Machine1();
    for (auto _ : state)
        benchmark::DoNotOptimize(lx40::DetectPorts(table, 255, root, &none));
}
BENCHMARK(BM_DetectPortsFixture);

void BM_DetectPortsThisMachine(benchmark::State& state) {
    lx40::TDetectedPortTable table;
    const lx40::PortAliases none;
    for (auto _ : state)
        benchmark::DoNotOptimize(lx40::DetectPorts(table, 255, "/", &none));
}
BENCHMARK(BM_DetectPortsThisMachine)->Unit(benchmark::kMillisecond);

void BM_OpenWriteClosePty(benchmark::State& state) {
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo terminal");
        return;
    }
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char sink[4096];
    lx40::TComPort port;
    port.Port = name;
    port.Baud = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        port.Open();
        port.SendString("<><,<<>");
        port.Close();
        while (::read(master, sink, sizeof sink) > 0) {
        }
    }
    ::close(master);
}
// At 2400 baud the close includes two character times for the adapter's own buffer.
BENCHMARK(BM_OpenWriteClosePty)->Arg(2400)->Arg(115200)->Unit(benchmark::kMicrosecond);

void BM_HandOverRoundTrip(benchmark::State& state) {
    lx40::HandOver queue;
    std::atomic<bool> stop{false}, finished{false};
    std::thread worker([&] {
        while (!stop.load())
            queue.Post([] {});
        finished = true;
        queue.Wake();
    });
    for (auto _ : state) {
        while (queue.Drain() == 0)
            queue.WaitFor(std::chrono::milliseconds(10));
    }
    stop = true;
    while (!finished.load()) {
        queue.WaitFor(std::chrono::milliseconds(10));
        queue.Drain();
    }
    worker.join();
}
BENCHMARK(BM_HandOverRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
