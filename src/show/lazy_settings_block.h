#pragma once
// The settings block of a package read in pieces. Walking every record to find where the
// slides end would read the whole table's records, so here the slides end where the rows say
// (bodyOffset + bodySize, as the package writer stores them): a block that any row reaches
// into is not taken, and the show then plays as a package without a block does.

#include "show/lazy_package.h"
#include "show/show_settings.h"

namespace slideshow {

// The block's settings, else those of a package without a block. Reads the trailer and the
// payload only.
ShowSettings startingSettings(const LazyPackage& package);

}  // namespace slideshow
