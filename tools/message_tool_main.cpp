// The message tool: compiles the message sources into the database file, or shows what the
// compiler makes of them (the notation read back from the script bytes, and the bytes).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tools/message_compiler.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: rzqqv_message_tool compile SOURCE_FOLDER OUT_FILE\n"
                 "       rzqqv_message_tool show SOURCE_FOLDER [ID]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string mode = argv[1];
    std::string error;
    if (mode == "compile" && argc == 4) {
        if (!tools::WriteMessageDatabase(argv[2], argv[3], error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "show" && (argc == 3 || argc == 4)) {
        std::map<uint32_t, message_tool::Bytes> messages;
        if (!message_tool::CompileMessageFolder(argv[2], messages, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        long only = argc == 4 ? std::strtol(argv[3], nullptr, 10) : -1;
        for (const auto& [id, script] : messages) {
            if (only >= 0 && id != static_cast<uint32_t>(only)) continue;
            std::printf("@%u\n%s\n#", id, message_tool::DisassembleMessage(script).c_str());
            for (uint8_t b : script) std::printf(" %02x", b);
            std::printf("\n\n");
        }
        return 0;
    }
    return Usage();
}
