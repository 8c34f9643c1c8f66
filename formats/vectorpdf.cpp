// The seal as a one-page PDF, written by hand: QPdfWriter rounds the page to whole points
// (up to 0.18 mm off the seal's size).

#include "formats/exporter.h"
#include "formats/vectorexport.h"
#include "render/nearestscale.h"

#include <map>
#include <vector>

namespace veve {

namespace {

constexpr qreal PointsPerMm = 72 / 25.4;

QByteArray num(qreal v, int decimals = 3)
{
    return decimal(v, decimals);
}

QByteArray pathOps(const QPainterPath& path)
{
    QByteArray ops;
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            ops += num(e.x) + ' ' + num(e.y) + " m\n";
            start = e;
        } else if (e.isLineTo()) {
            ops += QPointF(e) == start ? QByteArray("h\n") : num(e.x) + ' ' + num(e.y) + " l\n";
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            ops += num(e.x) + ' ' + num(e.y) + ' ' + num(c2.x) + ' ' + num(c2.y) + ' ' +
                   num(end.x) + ' ' + num(end.y) + " c\n";
            i += 2;
        }
    }
    return ops;
}

QByteArray rgb(QColor c)
{
    return num(c.redF(), 4) + ' ' + num(c.greenF(), 4) + ' ' + num(c.blueF(), 4);
}

QByteArray matrix(const QTransform& t)
{
    return num(t.m11(), 6) + ' ' + num(t.m12(), 6) + ' ' + num(t.m21(), 6) + ' ' + num(t.m22(), 6) +
           ' ' + num(t.dx(), 4) + ' ' + num(t.dy(), 4) + " cm\n";
}

QByteArray boxMatrix(const QRectF& box)
{
    // The image's unit square, its first row at the box's top (user space runs downwards).
    return matrix(QTransform(box.width(), 0, 0, -box.height(), box.left(), box.bottom()));
}

QByteArray deflated(const QByteArray& data)
{
    return qCompress(data, 9).mid(4); // qCompress puts the length before the zlib stream
}

/// Numbered objects, written with their cross-reference table.
class PdfObjects {
public:
    int reserve()
    {
        bodies_.emplace_back();
        return static_cast<int>(bodies_.size());
    }
    void set(int n, const QByteArray& body) { bodies_[static_cast<size_t>(n - 1)] = body; }
    int add(const QByteArray& body)
    {
        bodies_.push_back(body);
        return static_cast<int>(bodies_.size());
    }
    static QByteArray stream(QByteArray dict, const QByteArray& data)
    {
        const QByteArray packed = deflated(data);
        dict.chop(2); // ">>"
        return dict + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) +
               " >>\nstream\n" + packed + "\nendstream";
    }
    QByteArray document(int catalog, int info) const
    {
        QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        std::vector<qsizetype> offsets;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            offsets.push_back(out.size());
            out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        out += "xref\n0 " + QByteArray::number(qulonglong(bodies_.size() + 1)) +
               "\n0000000000 65535 f \n";
        for (qsizetype o : offsets)
            out += QByteArray::number(qlonglong(o)).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(qulonglong(bodies_.size() + 1)) +
               " /Root " + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) +
               " 0 R >>\nstartxref\n" + QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
        return out;
    }

private:
    std::vector<QByteArray> bodies_;
};

QByteArray ref(int n)
{
    return QByteArray::number(n) + " 0 R";
}

int addImage(PdfObjects& pdf, const QImage& picture, bool grey)
{
    const QImage img =
        picture.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    QByteArray samples;
    const int rowBytes = img.width() * (grey ? 1 : 3);
    for (int y = 0; y < img.height(); ++y)
        samples.append(reinterpret_cast<const char*>(img.constScanLine(y)), rowBytes);
    return pdf.add(PdfObjects::stream(
        "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(img.width()) +
            " /Height " + QByteArray::number(img.height()) + " /ColorSpace " +
            (grey ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8 /Interpolate false >>",
        samples));
}

// A glyph outline as a form, drawn wherever the character repeats.
int addGlyph(PdfObjects& pdf, const QPainterPath& outline)
{
    const QRectF b = outline.controlPointRect().adjusted(-1, -1, 1, 1);
    return pdf.add(PdfObjects::stream("<< /Type /XObject /Subtype /Form /BBox [" + num(b.left()) +
                                          ' ' + num(b.top()) + ' ' + num(b.right()) + ' ' +
                                          num(b.bottom()) + "] /Resources << >> >>",
                                      pathOps(outline) + "f\n"));
}

// The frosting as a stencil over the area: a set bit is a cleared cell. Viewers draw stencils
// crisp, where they smooth soft masks.
int addFrostStencil(PdfObjects& pdf, const QImage& mask)
{
    QByteArray bits;
    const int rowBytes = (mask.width() + 7) / 8;
    for (int y = 0; y < mask.height(); ++y) {
        QByteArray row(rowBytes, '\0');
        const uchar* src = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            if (src[x] == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        bits += row;
    }
    return pdf.add(PdfObjects::stream("<< /Type /XObject /Subtype /Image /Width " +
                                          QByteArray::number(mask.width()) + " /Height " +
                                          QByteArray::number(mask.height()) +
                                          " /ImageMask true /BitsPerComponent 1 /Interpolate "
                                          "false >>",
                                      bits));
}

// The figure as the canvas has it over the frosted area: work pixels, nearest-scaled, with
// the cleared cells masked out.
int addFrostedPicture(PdfObjects& pdf, const VectorItem& item, const QRect& part, int stencil)
{
    // Only the part over the frosted area, picked as the canvas picks it.
    const NearestScale scale(item.picture.size(), QSize(item.box.width(), item.box.height()));
    const std::vector<int> cols =
        scale.columns(part.left() - item.box.left, part.right() + 1 - item.box.left);
    const std::vector<int> rows =
        scale.rows(part.top() - item.box.top, part.bottom() + 1 - item.box.top);
    const QImage rgb = item.picture.convertToFormat(QImage::Format_RGB888);
    QByteArray samples;
    samples.reserve(qsizetype(cols.size() * rows.size() * 3));
    for (int row : rows) {
        const uchar* line = rgb.constScanLine(row);
        for (int col : cols)
            samples.append(reinterpret_cast<const char*>(line + 3 * col), 3);
    }
    return pdf.add(PdfObjects::stream(
        "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(part.width()) +
            " /Height " + QByteArray::number(part.height()) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate false /Mask " + ref(stencil) +
            " >>",
        samples));
}

QByteArray itemOps(const VectorItem& item, const QByteArray& picture)
{
    switch (item.kind) {
    case VectorItem::Kind::Fill:
        return rgb(item.colour) + " rg\n" + pathOps(item.path) +
               (item.path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n");
    case VectorItem::Kind::Stroke:
        return rgb(item.colour) + " RG\n" + num(item.penWidth) + " w 1 J 1 j\n" +
               pathOps(item.path) + "S\n";
    case VectorItem::Kind::Glyph:
        return rgb(item.colour) + " rg\nq\n" + matrix(item.transform) + "/G" +
               QByteArray::number(item.glyph) + " Do\nQ\n";
    case VectorItem::Kind::Picture:
        return "q\n" + boxMatrix(item.place) + picture + " Do\nQ\n";
    }
    return {};
}

// Each shape becomes a clip through which the stencil paints its colour: the shapes' own
// outlines with the frosting's cells taken out.
QByteArray frostedOps(PdfObjects& pdf, const VectorSeal& seal, QByteArray& xobjects)
{
    const QRect area = seal.frostArea();
    const QImage& mask = seal.frostMask();
    const int stencil = addFrostStencil(pdf, mask);
    xobjects += "/Frost " + ref(stencil) + ' ';
    QByteArray ops;
    int pictures = 0;
    for (const VectorItem& item : seal.items()) {
        if (item.kind == VectorItem::Kind::Picture) {
            const QRect part =
                QRect(item.box.left, item.box.top, item.box.width(), item.box.height())
                    .intersected(area);
            if (part.isEmpty())
                continue;
            const int partStencil =
                addFrostStencil(pdf, mask.copy(part.translated(-area.topLeft())));
            const QByteArray name = "/Im" + QByteArray::number(pictures++);
            xobjects += name + ' ' + ref(addFrostedPicture(pdf, item, part, partStencil)) + ' ';
            ops += "q\n" + boxMatrix(item.placed(QRectF(part))) + name + " Do\nQ\n";
            continue;
        }
        const QPainterPath shape = seal.filledPath(item);
        ops += "q\n" + pathOps(shape) + (shape.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n");
        ops += rgb(item.colour) + " rg\n" + boxMatrix(QRectF(area)) + "/Frost Do\nQ\n";
    }
    return ops;
}

// The glyph forms, then the seal's shapes in its work pixels, cut at its drawing area.
QByteArray sealOps(PdfObjects& pdf, const VectorSeal& seal, QByteArray& xobjects)
{
    const auto& glyphs = seal.glyphOutlines();
    for (size_t i = 0; i < glyphs.size(); ++i)
        xobjects +=
            "/G" + QByteArray::number(qulonglong(i)) + ' ' + ref(addGlyph(pdf, glyphs[i])) + ' ';
    const QRect area = seal.drawingArea();
    QByteArray ops = QByteArray::number(area.x()) + ' ' + QByteArray::number(area.y()) + ' ' +
                     QByteArray::number(area.width()) + ' ' + QByteArray::number(area.height()) +
                     " re W n\n";
    if (!seal.frostMask().isNull())
        return ops + frostedOps(pdf, seal, xobjects);
    int pictures = 0;
    for (const VectorItem& item : seal.items()) {
        QByteArray name;
        if (item.kind == VectorItem::Kind::Picture) {
            name = "/Im" + QByteArray::number(pictures++);
            xobjects += name + ' ' + ref(addImage(pdf, item.picture, false)) + ' ';
        }
        ops += itemOps(item, name);
    }
    return ops;
}

QByteArray shapeOps(const std::vector<PageShape>& shapes)
{
    QByteArray ops;
    for (const PageShape& shape : shapes)
        ops += rgb(shape.colour) + " rg\n" + pathOps(shape.path) + "f\n";
    return ops;
}

QByteArray onePage(PdfObjects& pdf, int catalog, int pages, int page, QSizeF pt,
                   const QByteArray& xobjects, const QByteArray& ops)
{
    const int contents = pdf.add(PdfObjects::stream("<< >>", ops));
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(page, "<< /Type /Page /Parent " + ref(pages) + " /MediaBox [0 0 " + num(pt.width(), 4) +
                      ' ' + num(pt.height(), 4) + "] /Resources << /XObject << " + xobjects +
                      ">> >> /Contents " + ref(contents) + " >>");
    const int info = pdf.add("<< /Title (veve) /Producer (veve) >>");
    return pdf.document(catalog, info);
}

} // namespace

QByteArray pdfDocument(const VectorSeal& seal)
{
    PdfObjects pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int page = pdf.reserve();
    const IntRect r = seal.outputRect();
    const QSizeF pt = seal.sizeMm() * PointsPerMm;
    const qreal s = seal.mmPerWorkPixel() * PointsPerMm;
    QByteArray xobjects;
    QByteArray ops = "q\n" + matrix(QTransform(s, 0, 0, -s, -r.left * s, pt.height() + r.top * s));
    ops += sealOps(pdf, seal, xobjects);
    ops += "Q\n";
    return onePage(pdf, catalog, pages, page, pt, xobjects, ops);
}

QByteArray pdfDocument(const VectorSeal& seal, const SealPage& sealPage)
{
    PdfObjects pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int page = pdf.reserve();
    const QSizeF pt = sealPage.sizeMm * PointsPerMm;
    QByteArray xobjects;
    // Page millimetres, y downwards, as the page's shapes are given.
    QByteArray ops = "q\n" + matrix(QTransform(PointsPerMm, 0, 0, -PointsPerMm, 0, pt.height()));
    ops += shapeOps(sealPage.under);
    ops += "q\n" + matrix(sealPage.placement) + sealOps(pdf, seal, xobjects) + "Q\n";
    ops += shapeOps(sealPage.over);
    ops += "Q\n";
    return onePage(pdf, catalog, pages, page, pt, xobjects, ops);
}

Expected<void> writeVectorPdf(const VectorSeal& seal, const QString& path)
{
    return writeWholeFile(pdfDocument(seal), path);
}

} // namespace veve
