#pragma once

// Renders a PDF page back into a picture with pdftoppm, for checking the print page.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

/// 91.44 dots per inch make one report unit (5/18 mm) one pixel. A null picture when the
/// page could not be rendered.
inline QImage renderPdfPage(const QString& pdf, const QString& dir)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-r"), QStringLiteral("91.44"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, dir + QStringLiteral("/page")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QImage(dir + QStringLiteral("/page.png")).convertToFormat(QImage::Format_RGB32);
}
