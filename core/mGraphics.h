// mGraphics: screen metrics and pictures of the add-in's windows.
#pragma once
#include <cstdint>
#include <string>

#include "platform/office/OfficeTypes.h"

namespace qy::mGraphics {

// The screen's horizontal pixels per logical inch as a percentage of 96.
std::int32_t ScreenDPI();

// The small and large icon sizes in pixels from the system icon width:
// 16, 20, 24 or 32 and 32, 40, 48 or 64. Failures are logged only and give
// 16 and 32.
std::int32_t IconSizeSmall();
std::int32_t IconSizeLarge();
// The picture of the add-in's resource of type "CUSTOM" named sDataName (a
// PNG; names compare without regard to case). A missing resource or a
// picture that cannot be decoded fails towards the caller.
office::PicturePtr LoadImageFromResource(const std::string& sDataName);

}  // namespace qy::mGraphics
