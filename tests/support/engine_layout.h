// The host engine's layout as the engine lays it out: where its variable
// block holds the name resolver and where a bitmap record holds its texture
// pointer. Written here as numbers, apart from swell.h, so that the fake
// engines of the tests do not move with a change of the header's offsets
// (entry_points_test holds the header to these).
#pragma once

#include <cstddef>

namespace swell::test {

inline constexpr std::size_t kEngineResolverOffset = 2608;
inline constexpr std::size_t kEngineBitmapTextureOffset = 36;

}  // namespace swell::test
