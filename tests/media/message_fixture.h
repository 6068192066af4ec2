// A message database built for a test: sources compiled with the message compiler and written as
// RZQDATAA.RZQ into a fresh installation folder of the headless platform.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "media/message_context.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"

// Turns message sources into a database file on disk and opens it in the global g_MessageScript,
// which the tests then query. Sources given inline or as a folder are compiled to bytes per id,
// then packed, written and opened by one shared path. SetUp must run first, since the file goes
// into the folder it creates.
class MessageFixture : public testing::Test {
protected:
    using Bytes = message_tool::Bytes;

    void SetUp() override {
        root_ = test_support::MakeTempDir("messages");
        test_support::FreshPlatform(root_);
    }
    // The interpreter is global and outlives the fixture, so an open database would otherwise
    // carry over into the next test.
    void TearDown() override { g_MessageScript.CloseMessageScript(); }

    static std::string FixtureFolder(const std::string& name) {
        return std::string(RZQQV_SOURCE_DIR) + "/tests/fixtures/messages/" + name;
    }

    // Truncation lets a test replace its database; the stream closes on return, so the bytes are
    // written out before the file is opened.
    void WriteDatabase(const Bytes& file) {
        std::ofstream out(root_ + "/RZQDATAA.RZQ", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }

    // Compiles message bodies (UTF-8 notation) keyed by id and opens the database.
    void OpenSources(const std::map<uint32_t, std::string>& sources, uint32_t bufferSize = 32768) {
        std::map<uint32_t, Bytes> compiled;
        for (const auto& [id, body] : sources) {
            std::string error;
            // A failed assertion leaves only this helper, before anything is written; the calling
            // test continues.
            ASSERT_TRUE(message_tool::CompileMessage(body, compiled[id], error)) << id << ": " << error;
        }
        OpenCompiled(compiled, bufferSize);
    }

    void OpenCompiled(const std::map<uint32_t, Bytes>& compiled, uint32_t bufferSize = 32768) {
        Bytes file;
        std::string error;
        ASSERT_TRUE(message_tool::BuildMessageDatabase(compiled, file, error)) << error;
        WriteDatabase(file);
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(bufferSize), 1);
    }

    void OpenFolder(const std::string& folder) {
        std::map<uint32_t, Bytes> compiled;
        std::string error;
        ASSERT_TRUE(message_tool::CompileMessageFolder(folder, compiled, error)) << error;
        OpenCompiled(compiled);
    }

    // Returns a copy, because texts share one buffer that the next message overwrites.
    static std::string Text(uint32_t id) { return g_MessageScript.GetMessageText(id); }

    std::string root_;
};
