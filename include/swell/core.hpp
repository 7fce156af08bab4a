// swell/core.hpp: a small C++ owner over the C library of swell/core.h.
//
// swell::Generator owns one swell_generator: it frees it when it goes out of
// scope, it moves (leaving the source empty) and does not copy. Nothing
// throws, so it works with exceptions turned off; every call reports as the
// C function does, with a swell_status, and an empty owner (default-made,
// moved from, or one whose creation ran out of memory) answers
// SWELL_ERROR_ARGUMENT. A status that can fail is [[nodiscard]] (from C++17;
// earlier compilers take it as a plain result). C++11 or later; the library
// itself is C.
//
// Setting an entry never picks its kind from the literal's type: set()
// converts the value to the entry's own kind (set("Octaves", 12.0) sets 12,
// set("Noise strength", 1) sets 1.0f) and refuses with SWELL_ERROR_KIND only
// a value that kind cannot hold (12.5 octaves, 2 for a bool, a bool for a
// number); a string does not compile. setFloat, setInt and setBool take their
// own kind only, as the C setters do.
#ifndef SWELL_CORE_HPP
#define SWELL_CORE_HPP

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "swell/core.h"

#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(nodiscard) && __cplusplus >= 201703L
#define SWELL_NODISCARD [[nodiscard]]
#endif
#endif
#ifndef SWELL_NODISCARD
#define SWELL_NODISCARD
#endif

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

    SWELL_NODISCARD swell_status update(uint32_t clockMs) noexcept { return swell_update(generator_, clockMs); }
    SWELL_NODISCARD swell_status seek(double time) noexcept { return swell_seek(generator_, time); }
    // NaN when empty.
    double time() const noexcept { return swell_time(generator_); }
    SWELL_NODISCARD swell_status readLevel(int texture, int level, uint16_t* texels, size_t pitch) const noexcept {
        return swell_read_level(generator_, texture, level, texels, pitch);
    }
    SWELL_NODISCARD swell_status height(float x, float z, float* height) const noexcept { return swell_height(generator_, x, z, height); }
    SWELL_NODISCARD swell_status normal(float x, float z, float* normal) const noexcept { return swell_normal(generator_, x, z, normal); }
    SWELL_NODISCARD swell_status fillGrid(int32_t columns, int32_t rows, float x0, float z0, float spacing, void* vertices,
                                          int32_t stride) noexcept {
        return swell_fill_grid(generator_, columns, rows, x0, z0, spacing, vertices, stride);
    }

    // A table entry by index (SWELL_PARAM_...) or display name, the value
    // converted to the entry's kind (see the top of this file).
    template <class T>
    SWELL_NODISCARD swell_status set(int index, T value) noexcept {
        static_assert(std::is_arithmetic<T>::value, "an entry takes a number or a bool");
        const swell_kind kind = swell_parameter_kind(index);
        if (kind == SWELL_KIND_NONE) return SWELL_ERROR_ARGUMENT;
        if (generator_ == nullptr) return SWELL_ERROR_ARGUMENT;
        // SWELL_ERROR_KIND where the entry's kind cannot hold the value
        // exactly: a fraction or an out-of-range number for an integer,
        // anything but 0 and 1 for a bool, a bool for a number.
        const bool isBool = std::is_same<T, bool>::value;
        const double number = static_cast<double>(value);
        switch (kind) {
        case SWELL_KIND_FLOAT:
            if (isBool) return SWELL_ERROR_KIND;
            return swell_set_float(generator_, index, static_cast<float>(value));
        case SWELL_KIND_INT:
            // The range first: converting a NaN or a number beyond it is undefined.
            if (isBool || !(number >= -2147483648.0 && number <= 2147483647.0) ||
                static_cast<double>(static_cast<int32_t>(number)) != number)
                return SWELL_ERROR_KIND;
            return swell_set_int(generator_, index, static_cast<int32_t>(number));
        default:
            if (!(number == 0.0 || number == 1.0)) return SWELL_ERROR_KIND;
            return swell_set_bool(generator_, index, number != 0.0 ? 1 : 0);
        }
    }
    template <class T>
    SWELL_NODISCARD swell_status set(const char* name, T value) noexcept {
        return set(swell_parameter_index(name), value);
    }

    // The entry's own kind only, as the C setters.
    SWELL_NODISCARD swell_status setFloat(int index, float value) noexcept { return swell_set_float(generator_, index, value); }
    SWELL_NODISCARD swell_status setInt(int index, int32_t value) noexcept { return swell_set_int(generator_, index, value); }
    SWELL_NODISCARD swell_status setBool(int index, bool value) noexcept {
        return swell_set_bool(generator_, index, value ? 1 : 0);
    }

    SWELL_NODISCARD swell_status get(int index, float* value) const noexcept {
        return swell_get_float(generator_, index, value);
    }
    SWELL_NODISCARD swell_status get(int index, int32_t* value) const noexcept {
        return swell_get_int(generator_, index, value);
    }
    SWELL_NODISCARD swell_status get(int index, bool* value) const noexcept {
        if (value == nullptr) return SWELL_ERROR_ARGUMENT;
        int flag = 0;
        const swell_status status = swell_get_bool(generator_, index, &flag);
        if (status == SWELL_OK) *value = flag != 0;
        return status;
    }
    template <class T>
    SWELL_NODISCARD swell_status get(const char* name, T* value) const noexcept {
        return get(swell_parameter_index(name), value);
    }

private:
    swell_generator* generator_ = nullptr;
};

}  // namespace swell

#endif
