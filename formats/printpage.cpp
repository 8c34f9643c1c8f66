/*
 * Draws a one-page A4 proof sheet: the seal picture in a fixed box, two outlined marks and two
 * lines of text. All of it is laid out in page units from the printpage constants. drawPrintPage
 * scales the painter so that those units become fixed lengths in millimetres on any device.
 * paintPrintPage sets the page layout before it paints. writePrintPdf runs paintPrintPage on a PDF
 * writer over the device that saveFile supplies.
 */
#include "formats/printpage.h"

#include "formats/exporter.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace veve {

namespace {

using namespace printpage;

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::PrintPage)
};

void drawSeal(QPainter& painter, const QImage& seal)
{
    painter.save();
    // The clip keeps any part of the seal from being drawn outside SealBox.
    painter.setClipRect(SealBox);
    painter.drawImage(SealBox.topLeft(), seal);
    painter.restore();
}

// A square outline around four characters, two by two.
void drawMark(QPainter& painter, const QRect& box, const QString& text)
{
    // The square is centred in its box, and the outline is drawn 2 units inside it so that the
    // 3-unit pen stays within the square.
    const QRect square(box.left() + (box.width() - MarkSize) / 2,
                       box.top() + (box.height() - MarkSize) / 2, MarkSize, MarkSize);
    painter.save();
    painter.setPen(QPen(QColor(150, 150, 150), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square.adjusted(2, 2, -2, -2));
    QFont font;
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(28);
    painter.setFont(font);
    const int half = MarkSize / 2;
    const QStringList rows = text.split(u'\n');
    if (rows.size() == 2) {
        // Two words (another language), one a row, as large as the wider one allows.
        const QRect inside = square.adjusted(8, 8, -8, -8);
        // The font shrinks one pixel at a time until the wider word fits within 8 units of the
        // outline. It stops at 6 pixels even if the word still does not fit.
        while (font.pixelSize() > 6 &&
               std::max(QFontMetrics(font).horizontalAdvance(rows[0]),
                        QFontMetrics(font).horizontalAdvance(rows[1])) > inside.width())
            font.setPixelSize(font.pixelSize() - 1);
        painter.setFont(font);
        for (int i = 0; i < 2; ++i)
            painter.drawText(QRect(square.left(), square.top() + i * half, MarkSize, half),
                             Qt::AlignCenter, rows[i]);
    } else {
        // Otherwise each of the first four characters gets a quarter of the square, in reading
        // order: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
        for (int i = 0; i < 4 && i < text.size(); ++i) {
            const QRect cell(square.left() + (i % 2) * half, square.top() + (i / 2) * half, half,
                             half);
            painter.drawText(cell, Qt::AlignCenter, text.at(i));
        }
    }
    painter.restore();
}

// Arial 10 on the paper, whatever the painter's scale.
void drawLine(QPainter& painter, const QRect& box, const QString& text, double unitsToDevice)
{
    painter.save();
    QFont font(QStringLiteral("Arial"));
    // The painter is already scaled by unitsToDevice, and dividing by it undoes that scale.
    // Passing sy makes the text come out at 10 points.
    font.setPointSizeF(10.0 / unitsToDevice);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setClipRect(box);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace

QPageLayout printPageLayout()
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    // Full-page mode puts the painter's origin at the paper's corner, with no margins.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void drawPrintPage(QPainter& painter, const QImage& seal)
{
    const QPaintDevice* device = painter.device();
    // This gives device pixels per page unit. At 300 dpi a millimetre is 300 / 25.4, about 11.8
    // pixels, and a unit is MmPerUnit millimetres. The vertical scale also sizes the text lines.
    const double sx = device->logicalDpiX() * MmPerUnit / 25.4;
    const double sy = device->logicalDpiY() * MmPerUnit / 25.4;
    painter.save();
    painter.scale(sx, sy);
    // Print the seal's pixels as they are: no JPEG in a PDF, no smoothing.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Antialiasing smooths the marks' outlines and the text. The two hints above keep the seal's
    // own pixels unsmoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    drawSeal(painter, seal);
    // The marks and the lines are the page's own furniture; they carry no data.
    // A mark is four characters, two by two, or two words a row (the translation's line break).
    drawMark(painter, MarkBox1, Text::tr("印章样张"));
    drawMark(painter, MarkBox2, Text::tr("仅供核对"));
    drawLine(painter, TextBox1, Text::tr("veve 印章设计"), sy);
    drawLine(painter, TextBox2, Text::tr("印章打印样张"), sy);
    painter.restore();
}

bool paintPrintPage(QPagedPaintDevice& device, const QImage& seal)
{
    // The layout is set before begin(), while the device has no painter active.
    if (!device.setPageLayout(printPageLayout()))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    drawPrintPage(painter, seal);
    // The result of end() is passed on, so a device that fails while finishing counts as a
    // failure.
    return painter.end();
}

Expected<void> writePrintPdf(const QImage& seal, const QString& path)
{
    // The writer lives only inside the callback. A page that cannot be painted becomes the failure
    // that saveFile receives.
    return saveFile(path, [&](QIODevice& device) -> Expected<void> {
        QPdfWriter pdf(&device);
        pdf.setCreator(QStringLiteral("veve"));
        pdf.setTitle(QStringLiteral("veve"));
        if (!paintPrintPage(pdf, seal))
            return fail(Text::tr("the page cannot be drawn"));
        return {};
    });
}

} // namespace veve
