#pragma once

// Whether a test program has started another process, and, under
// ThreadSanitizer, a check that the program's threaded tests start none.
//
// The toolkit starts a child with clone(CLONE_VM | CLONE_VFORK): until it
// execs, the child runs on the parent's memory, the checker's record of the
// starting thread among it, and what the child's calls leave there stays.
// From then on the checker loses that thread's locks (and, under the
// suppressions of the uninstrumented libraries, its reads and writes): it
// reports races that are none and misses real ones. So a threaded program
// runs its process-starting tests apart from the others
// (MOSSGLINT_PROCESS_TESTS in cmake/Mossglint.cmake), and this check makes
// sure the rest start none: a test that does is named and the run stops, as
// every report after it would be worthless.
namespace StartedProcesses {

// True once this process has a child, running or ended (waited for or not).
bool Any();

// Call once after GoogleTest is initialised. In a ThreadSanitizer build,
// unless MOSSGLINT_TEST_STARTS_PROCESSES is 1 (the run of the tests that
// start processes), ends the program with a message at the first test that
// starts a process. Does nothing in other builds.
void GuardThreadChecks();

}  // namespace StartedProcesses
