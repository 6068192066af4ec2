// Seeded mutations of a compiled message database (counts, offsets, scripts, truncated blocks and
// damaged packed bytes): every text comes back bounded and terminated, and nothing reads outside
// the buffer (the sanitizers watch the reads).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "framework/numbers.h"
#include "media/message_context.h"
#include "tests/media/message_fixture.h"
#include "tools/archive_writer.h"

namespace {

using Bytes = message_tool::Bytes;

// The interpreter as the game has it, but the command F takes its operand without waiting, so
// that a mutated wait cannot hold the test for minutes.
class QuietScript : public MessageScript {
public:
    void WaitCommand() override {
        uint8_t b = ReadScriptByte();
        if (!IsRunAborted() && b == 0) EvalMessageExpression(nullptr);
    }
};

class MessageMutation : public MessageFixture {};

TEST_F(MessageMutation, DamagedDatabasesNeverReadOutsideTheBuffer) {
    std::map<uint32_t, Bytes> compiled;
    std::string error;
    ASSERT_TRUE(message_tool::CompileMessageFolder(FixtureFolder("script"), compiled, error)) << error;
    compiled[0] = {'z', 1, 'C', 0xE8, 0x03, 5, 5, 5};   // block 0 calls into block 1
    std::vector<Bytes> blocks(3);
    for (uint32_t b = 0; b < 3; ++b) {
        std::map<uint32_t, Bytes> inBlock;
        for (const auto& [id, script] : compiled) {
            if (id / 1000 == b) inBlock[id % 1000] = script;
        }
        ASSERT_TRUE(message_tool::BuildMessageBlock(b, inBlock, blocks[b], error)) << error;
    }

    const uint8_t scriptBytes[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 9, 10, 27, 'C', 'J', 'R', 'S', 'F', 'M', 'K', 'k',
                                   '0', '9', '%', '+', '/', '=', '{', '&', '|', 54, 55, 100, 101, 150, 169, 200, 204,
                                   0x82, 0xB6, 0xDE, 0xDF, 0xE9, 0xFF};
    std::mt19937 rng(424242);
    QuietScript script;
    SetRandomSeed(7);
    const int kFiles = test_support::FuzzRounds(250);
    for (int n = 0; n < kFiles; ++n) {
        std::vector<Bytes> mutated = blocks;
        int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            Bytes& blk = mutated[rng() % mutated.size()];
            if (blk.empty()) continue;
            switch (rng() % 6) {
            case 0:   // any byte
                blk[rng() % blk.size()] = static_cast<uint8_t>(rng());
                break;
            case 1:   // the count
                blk[rng() % 2] = static_cast<uint8_t>(rng());
                break;
            case 2: {   // an offset
                size_t count = blk[0] | (blk[1] << 8);
                size_t i = 2 + 2 * (count == 0 ? 0 : rng() % count);
                if (i + 1 < blk.size()) {
                    blk[i] = static_cast<uint8_t>(rng());
                    blk[i + 1] = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : blk[i + 1]);
                }
                break;
            }
            case 3:   // script bytes that look like script
                for (int k = 0; k < 8; ++k) blk[rng() % blk.size()] = scriptBytes[rng() % sizeof scriptBytes];
                break;
            case 4:   // cut short
                blk.resize(rng() % (blk.size() + 1));
                break;
            default:   // a block lost, or an empty entry
                if (rng() % 2 == 0 && mutated.size() > 1) {
                    mutated.pop_back();
                } else {
                    blk.clear();
                }
                break;
            }
        }
        archive_tool::ArchiveWriter writer;
        archive_tool::Storage storage = rng() % 3 == 0 ? archive_tool::Storage::Coded : archive_tool::Storage::Plain;
        for (const Bytes& b : mutated) writer.AddEntry(b, storage);
        Bytes file = writer.Build();
        if (rng() % 5 == 0 && file.size() > 272) {
            for (int k = 0; k < 4; ++k) file[272 + rng() % (file.size() - 272)] = static_cast<uint8_t>(rng());
        }
        WriteDatabase(file);

        script.CloseMessageScript();
        const uint32_t sizes[] = {32768, 133 + 300, 1000, 100};
        if (!script.OpenMessageScript(sizes[rng() % 4])) continue;
        std::vector<uint32_t> ids = {0, 1, 2, 64000, 65535, 3000};
        for (uint32_t i = 0; i < 45; ++i) ids.push_back(1000 + i);
        for (uint32_t i = 0; i < 4; ++i) ids.push_back(2000 + i);
        for (int i = 0; i < 10; ++i) ids.push_back(rng() % 4000);
        for (uint32_t id : ids) {
            for (int r = 0; r < 4; ++r) script.SetRegister(static_cast<int32_t>(rng() % 5), static_cast<uint32_t>(r));
            const char* text = script.RunMessage(id);
            ASSERT_LE(std::strlen(text), 511u) << "file " << n << " message " << id;
        }
    }
    script.CloseMessageScript();
}

}  // namespace
