#pragma once
// A window icon made by the platform layer from an icon resource. The shell keeps the icons it
// loads for the whole run; the window only refers to them.

#include <memory>

namespace slideshow {

class Icon {
public:
    virtual ~Icon() = default;
};

using IconPtr = std::unique_ptr<Icon>;

enum class IconSize { Large, Small };

}  // namespace slideshow
