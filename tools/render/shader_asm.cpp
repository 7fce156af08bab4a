// swell-shader-asm FILE...: assembles each shader assembly file with
// D3DAssemble and reports its size, or the assembler's messages. Exits 1 when
// any file fails.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "water_render.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: swell-shader-asm FILE.asm...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            ++failures;
            continue;
        }
        std::stringstream text;
        text << file.rdbuf();
        std::vector<DWORD> code;
        std::string error;
        if (!swell::render::assembleShader(text.str(), &code, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %u words, version token 0x%08lX\n", argv[i], static_cast<unsigned>(code.size()),
                    static_cast<unsigned long>(code[0]));
    }
    return failures == 0 ? 0 : 1;
}
