#pragma once
// The global Layer III tables, shared by all decoders.

namespace slideshow {

// Computes the global Layer III tables; runs at every decoder opening, with the same result.
void initLayer3Tables();

}  // namespace slideshow
