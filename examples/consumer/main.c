/* A program of another engine using swell's noise through the native C
 * library: one generator, one update, the first texels of texture 0. */
#include <stdio.h>
#include <stdlib.h>

#include <swell/core.h>

int main(void) {
    /* size 128, octaves 8, falloff 0.5, speed 0, multiplier 1.0, at clock 0 */
    swell_generator* generator = swell_create(128, 8, 0.5f, 0.0f, 1.0f, 0);
    if (generator == NULL) {
        fprintf(stderr, "consumer: out of memory\n");
        return EXIT_FAILURE;
    }
    static uint16_t level0[SWELL_TEXTURE_SIDE * SWELL_TEXTURE_SIDE];
    if (swell_update(generator, 16) != SWELL_OK ||
        swell_read_level(generator, 0, 0, level0, sizeof level0[0] * SWELL_TEXTURE_SIDE) != SWELL_OK) {
        fprintf(stderr, "consumer: the generator refused the call\n");
        swell_destroy(generator);
        return EXIT_FAILURE;
    }
    printf("texture 0 row 0:");
    for (int k = 0; k < 8; ++k) printf(" %u", (unsigned)level0[k]);
    printf("\n");
    swell_destroy(generator);
    return EXIT_SUCCESS;
}
