// The folders the tests read and write: the sources of the clone, the sample data set the build
// writes and the tests' scratch area. One small file (test_paths.cpp) is compiled with the paths;
// the test files ask it at run time, so they compile to the same bytes in every clone folder and a
// compiler cache filled by one clone serves another.
#pragma once

namespace test_support {

const char* SourceDir();
const char* InstallDir();
const char* TestTmpDir();

}  // namespace test_support

// The names the tests use. A program that compiles a test support file with the paths on its own
// command line (the benchmarks) keeps them.
#ifndef RZQQV_SOURCE_DIR
#define RZQQV_SOURCE_DIR (::test_support::SourceDir())
#endif
#ifndef RZQQV_INSTALL_DIR
#define RZQQV_INSTALL_DIR (::test_support::InstallDir())
#endif
#ifndef RZQQV_TEST_TMP
#define RZQQV_TEST_TMP (::test_support::TestTmpDir())
#endif
