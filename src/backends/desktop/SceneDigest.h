// SceneDigest.h — a digest of everything the renderer draws, so a frame that looks like the last one
// need not be drawn again.
#pragma once

#include <cstdint>

namespace ui {
class Node;
}

namespace desktop {

// Covers every node field the renderer reads (shown state, placement, images, labels, control states).
// Equal digests mean an identical picture, barring a hash collision. The screen may be null.
std::uint64_t SceneDigest(const ui::Node* screen, const ui::Node& overlay);

} // namespace desktop
