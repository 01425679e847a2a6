// Upload hooks for tests: every hook call goes into the fake line's log, so hooks and port
// steps share one order; pauses are only counted, never slept.
#pragma once

#include "support/FakeBackend.h"
#include "upload/UploadSequence.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lx40::test {

struct HookRecorder : UploadHooks {
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
    bool alt = false; // what IsAltHeld answers
    int sleptMs = 0;

    void Log(std::string s) {
        std::lock_guard lock(line->mutex);
        line->calls.push_back(std::move(s));
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(line->mutex);
        return line->calls;
    }
    void SetBusyCursor(bool on) override { Log(on ? "busy on" : "busy off"); }
    void SetButtonsEnabled(bool on) override { Log(on ? "buttons on" : "buttons off"); }
    void ProcessMessages() override { Log("process"); }
    bool IsAltHeld() override { return alt; }
    void Sleep(int ms) override {
        sleptMs += ms;
        Log("sleep " + std::to_string(ms));
    }
    void ShowOpenFailure(const CommError& reason) override {
        Log("open failed | " + reason.Describe());
    }
    void ShowRefusal(const PacketResult& refusal) override {
        Log("refused " + std::to_string(static_cast<int>(refusal.error)) + " " + refusal.field);
    }
};

} // namespace lx40::test
