#pragma once

#include "model/failure.h"

#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace veve {

/// The printed page, laid out in report units of 5/18 mm on A4 portrait without margins. The
/// seal is drawn one picture pixel per unit, so its printed size follows the zoom.
namespace printpage {
inline constexpr double MmPerUnit = 5.0 / 18.0;
/// The seal's box; a picture larger than the box (at high zoom) is cut at its edges.
inline constexpr QRect SealBox{28, 52, 704, 704};
inline constexpr QRect MarkBox1{336, 412, 92, 84};
inline constexpr QRect MarkBox2{344, 492, 76, 76};
inline constexpr int MarkSize = 76;
inline constexpr QRect TextBox1{28, 24, 96, 20};
inline constexpr QRect TextBox2{540, 24, 96, 20};
} // namespace printpage

/// A4 portrait, margins 0, coordinates from the paper's corner.
QPageLayout printPageLayout();

/// Draws the page on a painter that is active on a device with the print page layout.
void drawPrintPage(QPainter& painter, const QImage& seal);

/// Gives the device the print page layout and draws the page on it; false when the device
/// cannot be painted on.
bool paintPrintPage(QPagedPaintDevice& device, const QImage& seal);

/// The print page as a one-page PDF file, replaced only when complete. Returns an error
/// message for the user, or none.
Expected<void> writePrintPdf(const QImage& seal, const QString& path);

} // namespace veve
