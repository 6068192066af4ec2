// The project's own pictures and messages (data/), for the screens that show them: linked from the
// data set the build wrote, or written once per test process when there is none; the test binary
// links the picture and message tools.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "media/message_context.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"
#include "tools/picture_generator.h"

namespace test_support {

// Puts the picture packs and archives and the message database of data/ into `folder`; false
// (with a test failure) when they can be neither taken from the built data set nor written. The
// pictures are linked; the message database is copied, as some tests write their own over it.
inline bool PutProjectMedia(const std::string& folder) {
    if (PutBuiltFiles(folder, tools::PictureFileNames(), BuiltFile::Link) &&
        PutBuiltFiles(folder, {MessageScript::kFileName}, BuiltFile::Copy)) {
        return true;
    }
    const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
    std::string error;
    const bool ok = tools::WritePictureFiles(sources, folder, error) &&
                    tools::WriteMessageDatabase(sources + "/messages", folder + "/" + MessageScript::kFileName, error);
    if (!ok) ADD_FAILURE() << error;
    return ok;
}

// The folder holding the project's pictures and messages; `name` names it. Each name has a folder
// of its own, made at its first call, so that what one test writes there (owner files, a message
// database of its own) is not found by the tests of another name.
inline const std::string& ProjectDataRoot(const char* name = "project-data") {
    static std::map<std::string, std::string> roots;
    auto found = roots.find(name);
    if (found == roots.end()) {
        found = roots.emplace(name, MakeTempDir(name)).first;
        PutProjectMedia(found->second);
    }
    return found->second;
}

}  // namespace test_support
