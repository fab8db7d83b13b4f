// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VirtualDevice.h"

#include "platform/Misc.h"
#include "platform/QtColor.h"
#include "platform/QtText.h"
#include "platform/WindowBase.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QtMath>

// Rounds the device size up so a fractional scale loses no edge: 101 pixels at 1.5 are 151.5,
// hence 152 device pixels. A negative size counts as 0.
VirtualDevice::VirtualDevice(int width, int height, Color fill, double scale)
    : image(std::make_unique<QImage>(qCeil(std::max(width, 0) * scale),
                                     qCeil(std::max(height, 0) * scale), QImage::Format_RGB32)),
      font(std::make_unique<QFont>()) {
    // From here on QPainter takes its coordinates in pixels, while pixel and setPixel keep
    // counting device pixels.
    image->setDevicePixelRatio(scale);
    image->fill(ToQColor(fill));
}

// An empty bitmap gives a null image: the drawing methods then return early and GetPixel finds no
// valid position.
VirtualDevice::VirtualDevice(const Bitmap& bitmap)
    : image(std::make_unique<QImage>(bitmap.Pixmap().toImage().convertToFormat(
          QImage::Format_RGB32))),
      font(std::make_unique<QFont>()) {
    image->setDevicePixelRatio(bitmap.IsEmpty() ? 1.0 : bitmap.GetScale());
}

VirtualDevice::~VirtualDevice() = default;

// Rounding undoes the constructor's rounding up: 152 device pixels at 1.5 are 101.33, hence 101
// again.
int VirtualDevice::GetWidth() const {
    return qRound(image->deviceIndependentSize().width());
}
int VirtualDevice::GetHeight() const {
    return qRound(image->deviceIndependentSize().height());
}
int VirtualDevice::GetDeviceWidth() const {
    return image->width();
}
int VirtualDevice::GetDeviceHeight() const {
    return image->height();
}

Color VirtualDevice::GetPixel(int x, int y) const {
    if (!image->valid(x, y))
        return {};
    return FromQColor(QColor(image->pixel(x, y)));
}

void VirtualDevice::DrawPixel(int x, int y, Color color) {
    if (image->valid(x, y))
        image->setPixel(x, y, ToQColor(color).rgb());
}

void VirtualDevice::DrawBitmap(int x, int y, const Bitmap& bitmap) {
    if (bitmap.IsEmpty() || image->isNull())
        return;
    // A painter cannot be started on a null image, hence the check above.
    QPainter painter(image.get());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(x, y, bitmap.Pixmap());
}

// Takes a copy of font and colour, so later changes to the window do not reach the device. A
// window without a widget leaves the earlier ones in place.
void VirtualDevice::UseFontOf(const Window& window) {
    if (QWidget* widget = window.Widget()) {
        *font = widget->font();
        textColor = FromQColor(widget->palette().color(widget->foregroundRole()));
    }
}

int VirtualDevice::GetTextWidth(const std::string& text) const {
    return QFontMetrics(*font).horizontalAdvance(ToQString(text));
}

int VirtualDevice::GetTextHeight() const {
    return QFontMetrics(*font).height();
}

void VirtualDevice::DrawText(int x, int y, const std::string& text) {
    if (text.empty() || image->isNull())
        return;
    QPainter painter(image.get());
    painter.setFont(*font);
    painter.setPen(ToQColor(textColor));
    // Qt places text by its baseline, so the ascent is added to the top edge: y 10 with an ascent
    // of 12 puts the baseline at 22.
    painter.drawText(x, y + QFontMetrics(*font).ascent(), ToQString(text));
}

void VirtualDevice::DrawUnderline(int x, int y, int width) {
    if (width <= 0 || image->isNull())
        return;
    const QFontMetrics metrics(*font);
    const int thickness = std::max(1, metrics.lineWidth());
    // The underline position is counted from the baseline: y 10, ascent 12 and position 2 give 24.
    // Filling a rectangle makes the line as long as asked, whatever the text.
    const int top = y + metrics.ascent() + metrics.underlinePos();
    QPainter painter(image.get());
    painter.fillRect(x, top, width, thickness, ToQColor(textColor));
}

Bitmap VirtualDevice::GetBitmap() const {
    return Bitmap(QPixmap::fromImage(*image));
}
