// Scoped busy cursor: the whole application shows the wait cursor from construction to
// destruction, also when the scope is left early. GUI thread only; cannot fail.
// Scopes nest: each one removes exactly the override it set.
#pragma once

namespace lx40 {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Ends the busy state before the scope ends; later calls and the destructor do nothing.
    void release();

private:
    bool m_active = true;
};

} // namespace lx40
