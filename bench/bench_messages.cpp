// Texts per second of GetMessageText for a typical message with two references, beside the same
// message without references and a plain copy of the finished text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "platform/null/null_platform.h"
#include "tools/message_compiler.h"

namespace {

// Stays true for the rest of the process once the database is open. Each benchmark calls
// OpenBenchDatabase itself, so any one can be run alone by filter, and the library may enter a
// benchmark function several times while it settles the iteration count.
bool g_Ready = false;

// Writes a small database into a scratch folder and opens it once.
void OpenBenchDatabase() {
    if (g_Ready) return;
    const std::string root = ScratchFolder("messages").string();
    plat::null::InstallNull(root);
    std::map<uint32_t, message_tool::Bytes> messages;
    std::string error;
    // The sources are UTF-8, as in data/messages (a plain literal here would be Shift-JIS).
    const std::map<uint32_t, const char8_t*> sources = {
        {5000, u8"今週の{racehorse0.name}は調子が{if racehorse0.condition >= 3}良さそうです{else}いまひとつです{end}。\\n"
               u8"賞金は{reg2.amount}、次のレースまで{reg1}週です。"},
        {5001, u8"今週の調教は順調です。\\n次のレースに向けて仕上がってきました。"},
    };
    for (const auto& [id, body] : sources) {
        // Compiles straight into the map entry that messages[id] creates. A failure ends the
        // process, so no figures are printed for a missing text.
        if (!message_tool::CompileMessage(reinterpret_cast<const char*>(body), messages[id], error)) std::abort();
    }
    message_tool::Bytes file;
    if (!message_tool::BuildMessageDatabase(messages, file, error)) std::abort();
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before OpenMessageScript runs.
    std::ofstream(root + "/RZQDATAA.RZQ", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                  static_cast<std::streamsize>(file.size()));
    if (!OpenMessageScript(32768)) std::abort();
    g_Ready = true;
}

void BM_MessageWithTwoReferences(benchmark::State& state) {
    OpenBenchDatabase();
    // The second argument is the slot the text names: racehorse 12 becomes racehorse0, 3 becomes
    // reg1 (the weeks) and 125000 becomes reg2 (the prize money). They are set once, outside the
    // timed loop.
    SetMsgRacehorse(12, 0);
    SetMsgRegister(3, 1);
    SetMsgRegister(125000, 2);
    for (auto _ : state) benchmark::DoNotOptimize(GetMessageText(5000));
    // One text per iteration, so the items-per-second figure reads as texts per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessageWithTwoReferences);

void BM_PlainMessage(benchmark::State& state) {
    OpenBenchDatabase();
    for (auto _ : state) benchmark::DoNotOptimize(GetMessageText(5001));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainMessage);

void BM_CopyOfTheText(benchmark::State& state) {
    OpenBenchDatabase();
    // Fetched before the loop, so only the copy is timed.
    std::string text = GetMessageText(5001);
    // Must hold the text and its terminating zero; message 5001 has about 30 characters, well
    // within 512 bytes.
    char out[512];
    for (auto _ : state) {
        std::memcpy(out, text.c_str(), text.size() + 1);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyOfTheText);

}  // namespace

int main(int argc, char** argv) {
    // Benchmarks are named here by their function names, so a rename must be repeated in these
    // strings.
    return RunWithRatios(argc, argv,
                         {{"BM_MessageWithTwoReferences", "BM_CopyOfTheText", "message with two references / copy of its text"},
                          {"BM_PlainMessage", "BM_CopyOfTheText", "plain message / copy of its text"}});
}
