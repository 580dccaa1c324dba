#include "installer/pages/PageParts.h"

#include "installer/PackageData.h"

namespace installer {

void LoadPicture(tav::CImage* image, const char* part) { tav::shared::LoadPictureBytes(image, PackagePartBytes(part)); }

} // namespace installer
