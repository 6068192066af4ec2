// The project's own pictures and messages (data/), written once per test process for the screens
// that show them; the test binary links the picture and message tools.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "media/message_script.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"
#include "tools/picture_generator.h"

namespace test_support {

// The folder holding the written pack, archive and message files; `name` names it.
inline const std::string& ProjectDataRoot(const char* name = "project-data") {
    static const std::string root = [name] {
        const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
        const std::string out = MakeTempDir(name);
        std::string error;
        if (!tools::WritePictureFiles(sources, out, error)) ADD_FAILURE() << error;
        if (!tools::WriteMessageDatabase(sources + "/messages", out + "/" + MessageScript::kFileName, error)) {
            ADD_FAILURE() << error;
        }
        return out;
    }();
    return root;
}

}  // namespace test_support
