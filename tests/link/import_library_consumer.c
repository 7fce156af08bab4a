/* A program linked against swell.lib by a linker other than the one that built
 * swell.dll, with no C runtime at all: every entry point is imported by name
 * through the import library and called once in the script's order, on a host
 * without a device. The Windows loader refuses to start the program if any
 * import is missing, so a run that prints "ok" has found all of them.
 *
 * Built with clang --target=i686-pc-windows-msvc -ffreestanding and
 * lld-link /entry:start /subsystem:console /nodefaultlib. */
#include "swell.h"

/* The three kernel32 functions used, declared here: there are no Windows
 * headers without a C runtime's SDK. */
#define STD_OUTPUT_HANDLE ((unsigned long)-11)
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* bytes, unsigned long count,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);

/* The compiler marks a program that uses floating point with this symbol,
 * which the C runtime would define. */
int _fltused = 0;

static void say(const char* text) {
    unsigned long length = 0, written = 0;
    while (text[length] != '\0') ++length;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, 0);
}

static unsigned char engineBlock[SWELL_RESOLVER_OFFSET + 4];
static unsigned char bitmap[64];
static int namesAsked;

static void* SWELL_CALL resolveNothing(const char* name) {
    (void)name;
    ++namesAsked;
    return 0;
}

void __cdecl start(void) {
    SwellResolver resolver = resolveNothing;
    const unsigned char* word = (const unsigned char*)&resolver;
    unsigned int i;
    int failures = 0;
    for (i = 0; i < sizeof resolver; ++i) engineBlock[SWELL_RESOLVER_OFFSET + i] = word[i];
    for (i = 0; i < sizeof bitmap; ++i) bitmap[i] = 0x5A;

    if (A6_DLLAPI(engineBlock) != SWELL_BINDING_RESULT) ++failures;
    if (namesAsked != 1) ++failures;
    NoiseDeviceinit();
    NoiseUseDevice(0);
    Noiseinit(128, 0, 8, 0.7f, 2.0f, 1.25f);
    NoiseUpdate();
    BmapToNoise(bitmap);
    BmapToNoiseUnder(bitmap);
    /* Without a device both hand-overs write a null texture word and nothing else. */
    for (i = 0; i < sizeof bitmap; ++i) {
        const int inWord = i >= SWELL_BITMAP_TEXTURE_OFFSET && i < SWELL_BITMAP_TEXTURE_OFFSET + 4;
        if (bitmap[i] != (inWord ? 0 : 0x5A)) ++failures;
    }
    reset_noise();
    recreate_noise();
    say(failures == 0 ? "swell.lib consumer: ok\r\n" : "swell.lib consumer: FAILED\r\n");
    ExitProcess(failures == 0 ? 0 : 1);
}
