/*
 * Takes framebuffer and depth buffer names from the counter that textures and programs share.
 */
#include "engine/render/NullRenderBackend.h"

namespace eng {

unsigned NullRenderBackend::createFramebuffer(unsigned, int, int, bool withDepth, unsigned& depthBuffer) {
    depthBuffer = withDepth ? ++lastName_ : 0;
    return ++lastName_;
}

}  // namespace eng
