// The steps of a save in place (AtomicFile_posix.cpp: a file with hard links, another owner or
// access lists is rewritten in place under a journal), for tests that end a save at each of
// them. POSIX only.
#pragma once

namespace lx40::inplace {

enum class SaveStep { JournalKept, HalfWritten, Written, Truncated, Synced, JournalRemoved };
using SaveStepHook = void (*)(SaveStep);

// Called at each step (nullptr: none). Tests only; not thread-safe.
void setSaveStepHook(SaveStepHook hook);

} // namespace lx40::inplace
