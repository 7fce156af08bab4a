// swell/core.hpp: a small C++ owner over the C library of swell/core.h.
//
// swell::Generator owns one swell_generator: it frees it when it goes out of
// scope, it moves (leaving the source empty) and does not copy. Nothing
// throws, so it works with exceptions turned off; every call reports as the
// C function does, with a swell_status, and an empty owner (default-made,
// moved from, or one whose creation ran out of memory) answers
// SWELL_ERROR_ARGUMENT. C++11 or later; the library itself is C.
#ifndef SWELL_CORE_HPP
#define SWELL_CORE_HPP

#include <stddef.h>
#include <stdint.h>

#include "swell/core.h"

namespace swell {

class Generator {
public:
    // Empty: owns nothing.
    Generator() noexcept = default;
    // Takes over `owned` (may be null).
    explicit Generator(swell_generator* owned) noexcept : generator_(owned) {}

    // swell_create_seeded; with the default seed, swell_create. Empty when
    // memory runs out.
    static Generator create(int32_t size, int32_t octaves, float falloff, float speed, float multiplier,
                            uint32_t clockMs, uint32_t seed = SWELL_PLUGIN_SEED) noexcept {
        return Generator(swell_create_seeded(size, octaves, falloff, speed, multiplier, clockMs, seed));
    }

    Generator(Generator&& other) noexcept : generator_(other.release()) {}
    Generator& operator=(Generator&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() { swell_destroy(generator_); }

    explicit operator bool() const noexcept { return generator_ != nullptr; }
    // The generator for the C functions; the owner keeps it.
    swell_generator* get() const noexcept { return generator_; }
    // Gives the generator up to the caller, who frees it; the owner is empty.
    swell_generator* release() noexcept {
        swell_generator* owned = generator_;
        generator_ = nullptr;
        return owned;
    }
    // Frees the generator owned so far and takes over `owned`.
    void reset(swell_generator* owned = nullptr) noexcept {
        swell_generator* old = generator_;
        generator_ = owned;
        swell_destroy(old);
    }

    swell_status update(uint32_t clockMs) noexcept { return swell_update(generator_, clockMs); }
    swell_status seek(double time) noexcept { return swell_seek(generator_, time); }
    // NaN when empty.
    double time() const noexcept { return swell_time(generator_); }
    swell_status readLevel(int texture, int level, uint16_t* texels, size_t pitch) const noexcept {
        return swell_read_level(generator_, texture, level, texels, pitch);
    }
    swell_status height(float x, float z, float* height) const noexcept { return swell_height(generator_, x, z, height); }
    swell_status normal(float x, float z, float* normal) const noexcept { return swell_normal(generator_, x, z, normal); }
    swell_status fillGrid(int32_t columns, int32_t rows, float x0, float z0, float spacing, void* vertices,
                          int32_t stride) noexcept {
        return swell_fill_grid(generator_, columns, rows, x0, z0, spacing, vertices, stride);
    }

    // Table entries by display name; the value's type picks the kind (a
    // double is set as a float).
    swell_status set(const char* name, float value) noexcept { return swell_set_float_by_name(generator_, name, value); }
    swell_status set(const char* name, double value) noexcept {
        return swell_set_float_by_name(generator_, name, static_cast<float>(value));
    }
    swell_status set(const char* name, int32_t value) noexcept { return swell_set_int_by_name(generator_, name, value); }
    swell_status set(const char* name, bool value) noexcept {
        return swell_set_bool_by_name(generator_, name, value ? 1 : 0);
    }
    swell_status get(const char* name, float* value) const noexcept {
        return swell_get_float(generator_, swell_parameter_index(name), value);
    }
    swell_status get(const char* name, int32_t* value) const noexcept {
        return swell_get_int(generator_, swell_parameter_index(name), value);
    }
    swell_status get(const char* name, bool* value) const noexcept {
        if (value == nullptr) return SWELL_ERROR_ARGUMENT;
        int flag = 0;
        const swell_status status = swell_get_bool(generator_, swell_parameter_index(name), &flag);
        if (status == SWELL_OK) *value = flag != 0;
        return status;
    }

private:
    swell_generator* generator_ = nullptr;
};

}  // namespace swell

#endif
