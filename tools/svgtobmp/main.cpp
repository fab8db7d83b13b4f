// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: renders an SVG picture into a Windows bitmap file of a given size.
//   tarvolin-svgtobmp input.svg output.bmp width height
// The SVG paints its own background, so the bitmap's top-left pixel is the colour that a
// button makes transparent. An output named *.png is a PNG with a transparent background (the
// desktop's icons).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s input.svg output.bmp|output.png width height\n", argv[0]);
        return 2;
    }
    // Rendering needs fonts but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "%s: not a valid SVG picture or size\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    const bool png = output.endsWith(".png", Qt::CaseInsensitive);
    QImage image(width, height, png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(png ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    // 24 bits per pixel: the bitmap reader of every toolkit takes that.
    const bool saved = png ? image.convertToFormat(QImage::Format_ARGB32).save(output, "PNG")
                           : image.convertToFormat(QImage::Format_RGB888).save(output, "BMP");
    if (!saved) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
