#pragma once

// Hands the core what a POSIX system offers, once, at the start of a program
// (the tool, the page's module, the tests, the benchmarks and the fuzzers):
// the settings in the per-user folder (FileSettingsBackend, whose folder is
// found at first use, so a program may choose $TILBEX_HOME before), the
// user's painting "MyScript.tbs" in that folder, script files read without
// blocking, the program file's time in the product record, the nice value as
// the thread priority and huge-page blocks, where the system has them.
void installPosixBackends();
