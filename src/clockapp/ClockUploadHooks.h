// The upload hooks of the clock window: the Qt hooks (wait cursor, pending events, real sleeps)
// with the clock tool's own failure box ("Hiba", error icon) in place of the settings tool's
// notice, and a sleep that tests may replace. GUI thread only; nothing here fails.
#pragma once

#include "gui/QtUploadHooks.h"

#include <functional>

namespace lx40 {

class ErrorBoxProvider;

class ClockUploadHooks : public QtUploadHooks {
public:
    // `errorBox` shows the failures (not owned); `sleep` replaces the real pause when set.
    ClockUploadHooks(QWidget* parent, ErrorBoxProvider& errorBox,
                     std::function<void(int)> sleep = {});

    void Sleep(int ms) override;
    // "A port megnyitása nem sikerült." followed by two line breaks; the reason as the box's
    // secondary text.
    void ShowOpenFailure(const CommError& reason) override;

private:
    QWidget* m_parent;
    ErrorBoxProvider& m_errorBox;
    std::function<void(int)> m_sleep;
};

} // namespace lx40
