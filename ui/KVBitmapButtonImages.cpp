// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KVBitmapButtonImages.h"

#include "platform/Resources.h"
#include "platform/VirtualDevice.h"

#include <cstdio>

namespace {

// Turns a resource number into a bitmap ready for a button face and derives the faded look for a
// disabled one. LoadImage finds the file name in the table, loads it from the resource folder and
// recolours its background. Both pixel passes treat the colour at the top left as background, and
// both hand an empty bitmap straight back, so a picture that failed to load passes through without
// special care.
struct ImageFile {
    unsigned short id;
    const char* file;
};

constexpr ImageFile ImageFiles[] = {
    {ImageResource::ConnectedDevice, "trxok.bmp"},
    {ImageResource::DisconnectedDevice, "trxerr.bmp"},
    {ImageResource::Calibration, "trxcal.bmp"},
    {ImageResource::GuidedSetup, "tarvolin.bmp"},
    {5400, "icoabort.bmp"},
    {5401, "icodel.bmp"},
    {5402, "icoedit.bmp"},
    {5404, "icoexprt.bmp"},
    {5405, "icoimprt.bmp"},
    {5406, "icoinfo.bmp"},
    {5407, "icomess.bmp"},
    {5408, "iconeu.bmp"},
    {5409, "icook.bmp"},
    {5410, "icoopen.bmp"},
    {5411, "icoprint.bmp"},
    {5412, "icosearc.bmp"},
    {5415, "ICOSETUP.BMP"},
    {5416, "icoclose.bmp"},
    {5417, "icocnet.bmp"},
    {5419, "icoslall.bmp"},
    {5421, "iconext.bmp"},
    {5422, "icorech.bmp"},
};

} // namespace

std::string ImageResourceFile(unsigned short resourceId) {
    for (const ImageFile& entry : ImageFiles)
        if (entry.id == resourceId)
            return entry.file;
    return {};
}

Bitmap MakeTransparent(const Bitmap& image, Color brush) {
    if (image.IsEmpty())
        return image;
    VirtualDevice device(image);
    // Read before the loop, since the first pixel repainted is this very one. The match is exact,
    // so slightly different shades keep their colour.
    const Color background = device.GetPixel(0, 0);
    for (int y = 0; y < device.GetDeviceHeight(); ++y)
        for (int x = 0; x < device.GetDeviceWidth(); ++x)
            if (device.GetPixel(x, y) == background)
                device.DrawPixel(x, y, brush);
    return device.GetBitmap();
}

namespace {

// How much of the picture's shading a disabled picture keeps, in per cent.
constexpr int DisabledContrast = 40;

Color DisabledPixel(Color pixel, Color background) {
    // The pixel's luminance, then most of the way to the background: a picture that reads as
    // switched off, in one shade per colour, without the dither of a checkerboard.
    const int level = (299 * pixel.red + 587 * pixel.green + 114 * pixel.blue) / 1000;
    // The weights above add up to 1000, so level stays within 0 to 255 and the result lies between
    // channel and level, which makes the cast lossless. A black pixel on a background of 192 gives
    // 192 + (0 - 192) * 40 / 100 = 116.
    const auto towards = [&](int channel) {
        return static_cast<unsigned char>(channel + (level - channel) * DisabledContrast / 100);
    };
    return {towards(background.red), towards(background.green), towards(background.blue)};
}

} // namespace

Bitmap DeriveDisabledImage(const Bitmap& image) {
    if (image.IsEmpty())
        return image;
    VirtualDevice device(image);
    const Color background = device.GetPixel(0, 0);
    for (int y = 0; y < device.GetDeviceHeight(); ++y)
        for (int x = 0; x < device.GetDeviceWidth(); ++x) {
            const Color pixel = device.GetPixel(x, y);
            // Background must be skipped, because a coloured one would itself be pulled towards
            // its grey level.
            if (pixel != background)
                device.DrawPixel(x, y, DisabledPixel(pixel, background));
        }
    return device.GetBitmap();
}

Bitmap LoadImageFile(const std::string& fileName) {
    return LoadImageFileAtScale(fileName, System::GetDisplayScale());
}

Bitmap LoadImageFileAtScale(const std::string& fileName, double scale) {
    const std::string path = GetResourceFolder() + "/" + fileName;
    std::string reason;
    if (scale >= 1.5) {
        // "name@2x.ext", drawn at twice the size, where there is one.
        const std::size_t dot = path.rfind('.');
        const std::string sharper = dot == std::string::npos || dot < path.rfind('/')
                                        ? path + "@2x"
                                        : path.substr(0, dot) + "@2x" + path.substr(dot);
        Bitmap image = Bitmap::Load(sharper, reason);
        // A missing sharper file is normal and goes unreported; the plain file is tried next.
        if (!image.IsEmpty()) {
            // Records the double density, so that the picture does not pass for one of twice the
            // intended size.
            image.SetScale(2.0);
            return image;
        }
    }
    Bitmap image = Bitmap::Load(path, reason);
    if (image.IsEmpty())
        std::fprintf(stderr, "Picture %s not loaded: %s\n", path.c_str(), reason.c_str());
    return image;
}

Bitmap LoadImage(unsigned short resourceId, Color brush) {
    const std::string file = ImageResourceFile(resourceId);
    // A number without a file gives an empty bitmap and no message, which is how a button with a
    // label only gets its image.
    if (file.empty())
        return Bitmap();
    return MakeTransparent(LoadImageFile(file), brush);
}
