// A server and a client that want the same sea, through swell/core.hpp.
//
// The server steps its simulation at 20 ticks a second, the client renders at
// 60 frames a second and now and then scrubs back to replay a moment. Both
// make their generator with the same seed and ask for the water at the same
// animation time with seek(), so the height under the boat agrees to the bit
// whatever either frame rate is. (swell_update's smoothed speed would let the
// two drift apart.)
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <swell/core.hpp>

namespace {

const uint32_t kSeaSeed = 20261230u;  // chosen by the game, shared by server and client
const double kStepsPerSecond = 0.8;  // the sea's speed in base-frame steps per second

swell::Generator makeSea() { return swell::Generator::create(128, 8, 0.5f, 1.0f, 1.5f, 0, kSeaSeed); }

// The height under the boat at game time `seconds`; false on failure.
bool heightAt(swell::Generator& sea, double seconds, float x, float z, float* height) {
    return sea.seek(seconds * kStepsPerSecond) == SWELL_OK && sea.height(x, z, height) == SWELL_OK;
}

}  // namespace

int main() {
    swell::Generator server = makeSea();
    swell::Generator client = makeSea();
    if (!server || !client) {
        fprintf(stderr, "replay: out of memory\n");
        return EXIT_FAILURE;
    }
    const float boatX = 12.5f, boatZ = -40.0f;
    int checked = 0;
    float last = 0.0f;
    // Ten seconds of server ticks (50 ms each).
    for (int tick = 0; tick <= 200; ++tick) {
        const double seconds = tick * 0.05;
        float onServer = 0.0f, onClient = 0.0f;
        if (!heightAt(server, seconds, boatX, boatZ, &onServer)) return EXIT_FAILURE;
        // The client renders three frames between ticks, then checks the tick.
        for (int frame = 1; frame <= 3; ++frame) {
            float rendered = 0.0f;
            if (!heightAt(client, seconds - frame / 60.0, boatX, boatZ, &rendered)) return EXIT_FAILURE;
        }
        if (!heightAt(client, seconds, boatX, boatZ, &onClient)) return EXIT_FAILURE;
        if (memcmp(&onServer, &onClient, sizeof onServer) != 0) {
            fprintf(stderr, "replay: tick %d: server %.9g, client %.9g\n", tick, onServer, onClient);
            return EXIT_FAILURE;
        }
        ++checked;
        last = onServer;
    }
    // A replay of tick 100 gives tick 100's water again.
    float replayed = 0.0f, original = 0.0f;
    if (!heightAt(client, 5.0, boatX, boatZ, &replayed) || !heightAt(server, 5.0, boatX, boatZ, &original) ||
        memcmp(&replayed, &original, sizeof replayed) != 0)
        return EXIT_FAILURE;
    printf("replay: server and client agree at %d ticks; height under the boat at 10 s: %.9g\n", checked, last);
    return EXIT_SUCCESS;
}
