/*
 * Copies the back buffer into a top-down image and saves it as a PNG. An empty image means there
 * was nothing to read, and saveScreenshot turns that into a logged failure.
 */
#include "platform/app/Screenshot.h"

#include "platform/app/PngWriter.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

#include <array>

namespace torvel {

Image readFramebuffer()
{
    GlApi& g = gl();
    if (!g.loaded())
        return {};
    std::array<GLint, 4> viewport{};
    g.GetIntegerv(GL_VIEWPORT, viewport.data());
    const int width = viewport[2];
    const int height = viewport[3];
    if (width <= 0 || height <= 0)
        return {};
    std::vector<Rgba> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Selects the window's own framebuffer, since an off-screen one may still be bound and GL_BACK
    // is valid only for the default one. The earlier binding is not restored.
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g.ReadBuffer(GL_BACK);
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(viewport[0], viewport[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; images from the top.
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Flips the rows: at height 3, y = 0 reads row 2 and y = 2 reads row 0.
            Rgba p = bottomUp[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)];
            // Alpha left by drawing would make parts of the saved picture see-through, so each
            // pixel becomes opaque.
            p.a = 255;
            image.at(x, y) = p;
        }
    return image;
}

bool saveScreenshot(const std::string& path)
{
    const Image image = readFramebuffer();
    if (image.empty()) {
        Log::warning("screenshot: no picture to read");
        return false;
    }
    if (!PngWriter::write(image, path)) {
        Log::warning("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace torvel
