/* Prints a checksum of both textures (every level) for a few seeds and
 * animation times, one line each, through nothing but swell/core.h. Built
 * once against libswell.so and once against libswell.a; the lines of every
 * build and every run must agree (check_checksums.cmake). */
#include <stdio.h>
#include <stdlib.h>

#include <swell/core.h>

/* FNV-1a over the texels' bytes, low byte first. */
static uint32_t checksum(const swell_generator* generator) {
    static uint16_t texels[SWELL_TEXTURE_SIDE * SWELL_TEXTURE_SIDE];
    uint32_t hash = 2166136261u;
    int texture, level, side;
    size_t k;
    for (texture = 0; texture < 2; ++texture)
        for (level = 0; level < SWELL_TEXTURE_LEVELS; ++level) {
            side = SWELL_TEXTURE_SIDE >> level;
            if (swell_read_level(generator, texture, level, texels, 2 * (size_t)side) != SWELL_OK) return 0;
            for (k = 0; k < (size_t)(side * side); ++k) {
                hash = (hash ^ (texels[k] & 0xFFu)) * 16777619u;
                hash = (hash ^ (texels[k] >> 8)) * 16777619u;
            }
        }
    return hash;
}

int main(void) {
    const uint32_t seeds[] = {1u, 2u, 12345u, 0x7FFFFFFFu};
    const double times[] = {0.0, 2.5, 1000.125};
    size_t s, t;
    int u;
    float height;
    for (s = 0; s < sizeof seeds / sizeof seeds[0]; ++s) {
        swell_generator* generator = swell_create_seeded(128, 8, 0.5f, 1.0f, 1.5f, 0, seeds[s]);
        if (generator == NULL) return EXIT_FAILURE;
        for (t = 0; t < sizeof times / sizeof times[0]; ++t) {
            if (swell_seek(generator, times[t]) != SWELL_OK || swell_height(generator, 3.25f, -7.5f, &height) != SWELL_OK)
                return EXIT_FAILURE;
            printf("seed %lu time %.3f: %08lx height %.9g\n", (unsigned long)seeds[s], times[t],
                   (unsigned long)checksum(generator), (double)height);
        }
        for (u = 1; u <= 100; ++u) swell_update(generator, (uint32_t)u * 16u);
        printf("seed %lu 100 updates: %08lx\n", (unsigned long)seeds[s], (unsigned long)checksum(generator));
        swell_destroy(generator);
    }
    return EXIT_SUCCESS;
}
