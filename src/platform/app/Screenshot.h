#pragma once
// Reading back what the player sees: the current GL back buffer (call before
// the buffers are swapped, after the GUI has drawn) as an Image or a PNG file.
// Needs the window's context to be current.
#include "platform/app/Image.h"

#include <string>

namespace torvel {

// The pixels of the current viewport; empty when GL is not loaded.
Image readFramebuffer();
// False, with the reason logged, when there is nothing to read or the file
// cannot be written.
bool saveScreenshot(const std::string& path);

} // namespace torvel
