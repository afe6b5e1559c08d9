// The main of the native test programs: the core gets what the programs
// hand it at start, so that the tests see the settings folder, the user's
// painting and the file reading the tool has.
#include <gtest/gtest.h>

#include "collection/posix/PosixBackends.h"

int main(int argc, char** argv) {
    installPosixBackends();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
