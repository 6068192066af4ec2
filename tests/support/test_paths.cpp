// The one file compiled with the clone's and the build's folders (tests/CMakeLists.txt).
#include "tests/support/test_paths.h"

namespace test_support {

const char* SourceDir() { return RZQQV_SOURCE_DIR; }
const char* InstallDir() { return RZQQV_INSTALL_DIR; }
const char* TestTmpDir() { return RZQQV_TEST_TMP; }

}  // namespace test_support
