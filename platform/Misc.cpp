// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Misc.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QUrl>

namespace {
// Wraps small toolkit services: the beep, the help file viewer, screen and mouse queries, and
// pictures. Bitmap owns a QPixmap through a pointer so that its header needs no toolkit include,
// and its sizes are given in unscaled pixels. File names are taken as text in the local 8-bit
// encoding.
std::function<void()> beepHandler;
}

void Sound::Beep() {
    if (beepHandler)
        beepHandler();
    else
        QApplication::beep();
}

void Sound::SetBeepHandler(std::function<void()> handler) {
    beepHandler = std::move(handler);
}

bool Help::Start() const {
    QString path = QString::fromLocal8Bit(file.c_str());
    if (!QFileInfo::exists(path))
        return false;
    // False here means that the desktop could not open the existing file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void System::GetScreenSizePixel(int& width, int& height) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, callers still get a usable size, 1024 by 768.
    QSize size = screen ? screen->size() : QSize(1024, 768);
    width = size.width();
    height = size.height();
}

double System::GetDisplayScale() {
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

bool System::IsMouseButtonHeld() {
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

Bitmap::Bitmap() : pixmap(std::make_unique<QPixmap>()) {}
Bitmap::Bitmap(const std::string& file)
    : pixmap(std::make_unique<QPixmap>(QString::fromLocal8Bit(file.c_str()))) {}
Bitmap::Bitmap(const QPixmap& picture) : pixmap(std::make_unique<QPixmap>(picture)) {}

Bitmap Bitmap::Load(const std::string& file, std::string& reason) {
    const QString path = QString::fromLocal8Bit(file.c_str());
    // Cleared first so that a reason left from an earlier load does not survive a success.
    reason.clear();
    if (!QFileInfo::exists(path)) {
        reason = "no such file";
        return Bitmap();
    }
    // The reader is used instead of QPixmap's file constructor because it can say why decoding
    // failed.
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        reason = reader.errorString().toLocal8Bit().toStdString();
        return Bitmap();
    }
    return Bitmap(QPixmap::fromImage(image));
}

Bitmap::Bitmap(const Bitmap& other) : pixmap(std::make_unique<QPixmap>(*other.pixmap)) {}
// Copies the picture into the existing pixmap, so each Bitmap keeps its own pointer and
// self-assignment is harmless.
Bitmap& Bitmap::operator=(const Bitmap& other) {
    *pixmap = *other.pixmap;
    return *this;
}
Bitmap::~Bitmap() = default;
bool Bitmap::IsEmpty() const {
    return pixmap->isNull();
}
// A picture 64 device pixels wide at scale 2 reports 32; at 33 the half is rounded, giving 17.
int Bitmap::GetWidth() const {
    return qRound(pixmap->deviceIndependentSize().width());
}
int Bitmap::GetHeight() const {
    return qRound(pixmap->deviceIndependentSize().height());
}
// Changes only how the pixels are counted, not the picture data; zero or negative scales are
// ignored.
void Bitmap::SetScale(double scale) {
    if (scale > 0)
        pixmap->setDevicePixelRatio(scale);
}
double Bitmap::GetScale() const {
    return pixmap->devicePixelRatio();
}
