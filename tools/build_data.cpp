// rzqqv_build_data FOLDER SOURCES: writes the sample data set into FOLDER from the text sources.
#include <cstdio>
#include <string>

#include "tools/data_set.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INSTALL_FOLDER DATA_SOURCES\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!tools::WriteSampleDataSet(argv[1], argv[2], error)) {
        std::fprintf(stderr, "rzqqv_build_data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
