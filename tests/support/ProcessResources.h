// What this test process holds right now, read from /proc (Linux): open descriptors and
// threads, to show that something released all it took.
#pragma once

namespace lx40::test {

int OpenDescriptors();
int Threads();

} // namespace lx40::test
