// Packet building and settings file load/save, to watch for regressions.
#include "settings/Cp1250.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPacket.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

void BM_SettingsPacket(benchmark::State& state) {
    lx40::DisplaySettings s;
    // The accented letter brings text outside ASCII into the packet.
    s.ht = "HIBÁ";
    for (auto _ : state)
        benchmark::DoNotOptimize(lx40::buildSettingsPacket(s));
}
BENCHMARK(BM_SettingsPacket);

void BM_LoadFromBytes(benchmark::State& state) {
    // A tool settings file with `range(0)` foreign sections before the settings.
    std::string bytes;
    // One section with a single-digit number is 39 bytes; an argument of 0 leaves the settings
    // alone in the file.
    for (int i = 0; i < state.range(0); ++i)
        bytes += "[Section" + std::to_string(i) + "]\r\nKey=Value\r\nOther=\"quoted\"\r\n";
    lx40::IniFile ini;
    (void)lx40::settingsToIni(ini, lx40::DisplaySettings{});
    // The settings go last, behind all the foreign sections.
    bytes += ini.toBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(lx40::loadfileFromBytes(bytes, std::nullopt));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadFromBytes)->Arg(0)->Arg(100)->Arg(5000);

void BM_SaveAndLoadFile(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "lx40-bench-XXXXXX").string();
    // `mkdtemp` replaces the X's in place, so `dir` holds the real directory name from here on.
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string path = dir + "/bench.lx4";
    lx40::DisplaySettings s;
    // Accented letters and a line break, so the saved description is more than one plain line.
    s.leiras = "első\r\nmásodik";
    for (auto _ : state) {
        if (!lx40::savefile(path, s).ok()) {
            state.SkipWithError("savefile failed");
            // Leaves the loop, not the function, so the directory is still removed below.
            break;
        }
        benchmark::DoNotOptimize(lx40::loadfile(path, std::nullopt));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoadFile)->Unit(benchmark::kMicrosecond);

// A save that cannot rename (the file has a second hard link) rewrites the file in place;
// `range(0)` KiB of foreign sections ride along.
void BM_SaveInPlace(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "lx40-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string path = dir + "/bench.lx4";
    lx40::IniFile pad;
    // 32 short entries come to a little under 1 KiB, so an argument of 1024 writes 32768 keys, all
    // in one section.
    for (int i = 0; i < state.range(0) * 32; ++i)
        (void)pad.writeString("Pad", "k" + std::to_string(i), "value of twenty bytes");
    (void)pad.save(path);
    // The link needs the padded file to exist already. Rewriting in place keeps both names on one
    // file, so later passes take the same path as the first.
    std::filesystem::create_hard_link(path, dir + "/second.lx4");
    lx40::DisplaySettings s;
    for (auto _ : state) {
        s.bd = static_cast<int>(state.iterations() % 11);
        if (!lx40::savefile(path, s).ok()) {
            state.SkipWithError("savefile failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveInPlace)->Arg(1)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_Cp1250RoundTrip(benchmark::State& state) {
    std::string all;
    // Covers every byte value from 0 to 255. The counter is an `int` because an 8-bit one could
    // never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (auto _ : state)
        benchmark::DoNotOptimize(lx40::utf8ToCp1250(lx40::cp1250ToUtf8(all)));
    // Counts the 256 single-byte characters per pass, not the longer UTF-8 text in between.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * all.size()));
}
BENCHMARK(BM_Cp1250RoundTrip);

} // namespace

BENCHMARK_MAIN();
