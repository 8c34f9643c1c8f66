#pragma once

// Small PDF documents made by hand for the stamping tests: pages of chosen boxes, turns and
// text, written with a correct cross-reference table.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

struct TestPage {
    QRectF media{0, 0, 595.276, 841.89}; ///< points; A4 portrait unless set
    std::optional<QRectF> crop;
    int rotate = 0;
    QByteArray text = "Contract page";
    int lines = 1; ///< the text again on each line below
};

inline QByteArray pdfBox(const QRectF& r)
{
    return QByteArray("[") + QByteArray::number(r.left(), 'f', 3) + ' ' +
           QByteArray::number(r.top(), 'f', 3) + ' ' + QByteArray::number(r.right(), 'f', 3) + ' ' +
           QByteArray::number(r.bottom(), 'f', 3) + ']';
}

/// A document of these pages, each with a line of Helvetica text inside its crop box.
/// `catalogExtra` goes into the catalogue (an /AcroForm, say).
inline QByteArray makeTestPdf(const std::vector<TestPage>& pages,
                              const QByteArray& catalogExtra = {})
{
    std::vector<QByteArray> objects; // object n is objects[n - 1]
    const int n = int(pages.size());
    QByteArray kids;
    for (int i = 0; i < n; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) +
                      " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < n; ++i) {
        const TestPage& p = pages[size_t(i)];
        const QRectF shown = p.crop.value_or(p.media);
        QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox " + pdfBox(p.media);
        if (p.crop)
            page += " /CropBox " + pdfBox(*p.crop);
        if (p.rotate)
            page += " /Rotate " + QByteArray::number(p.rotate);
        page += " /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                QByteArray::number(5 + 2 * i) + " 0 R >>";
        objects.push_back(page);
        QByteArray content =
            "BT /F1 12 Tf 14 TL " + QByteArray::number(shown.left() + 30, 'f', 1) + ' ' +
            QByteArray::number(shown.top() + 60 + 14 * (p.lines - 1), 'f', 1) + " Td";
        for (int line = 0; line < p.lines; ++line)
            content += " (" + p.text + ") '";
        content += " ET\n";
        objects.push_back("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                          content + "endstream");
    }
    QByteArray out = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out +=
        "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
