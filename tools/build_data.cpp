// rzqqv_data_<step> FOLDER SOURCES: writes one step's files of the sample data set into FOLDER
// from the text sources (tools/data_set.h).
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/data_set.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INSTALL_FOLDER DATA_SOURCES\n", argv[0]);
        return 2;
    }
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    const std::filesystem::path dir(argv[1]);
    // The folders the program expects beside it; it creates none itself. Every step makes them,
    // since the steps run side by side in any order.
    std::error_code ec;
    for (const char* sub : {"SAVEDATA", "Owner", "VS", "HXR", "Facecg", "MOVIE", "WAVE"}) {
        std::filesystem::create_directories(dir / sub, ec);
        if (ec) {
            std::fprintf(stderr, "%s: cannot create %s\n", name.c_str(), (dir / sub).string().c_str());
            return 1;
        }
    }
    std::string error;
    if (!tools::WriteDataStep(argv[1], argv[2], error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
