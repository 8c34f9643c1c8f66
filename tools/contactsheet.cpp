// contactsheet OUT.png CELL COLUMNS LABEL=FILE...: lays pictures out in a grid, each scaled
// to CELL pixels and captioned, for looking at many renders at once.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the tool runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Needs the program name, OUT, CELL, COLUMNS and at least one item.
    if (args.size() < 5) {
        std::fputs("usage: contactsheet OUT.png CELL COLUMNS LABEL=FILE...\n", stderr);
        return 2;
    }
    const int cell = args.at(2).toInt();
    const int columns = args.at(3).toInt();
    const qsizetype count = args.size() - 4;
    // Ceiling division: for example, 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = static_cast<int>((count + columns - 1) / columns);
    const int caption = 24;
    QImage sheet(columns * cell, rows * (cell + caption), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < count; ++i) {
        const QString item = args.at(4 + i);
        // With no '=' in the item, indexOf gives -1, so mid(0) and left(-1) both return the whole
        // item, which becomes both file and caption.
        const qsizetype eq = item.indexOf(u'=');
        const QImage img(item.mid(eq + 1));
        const int x = static_cast<int>(i % columns) * cell;
        const int y = static_cast<int>(i / columns) * (cell + caption);
        QSize fit = img.size();
        // QSize::scale also enlarges small pictures. Fitting into CELL - 8 leaves at least a
        // 4-pixel margin, and the rectangle below centres the picture in its cell.
        fit.scale(cell - 8, cell - 8, Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint(x + (cell - fit.width()) / 2, y + (cell - fit.height()) / 2), fit),
                    img);
        p.setPen(Qt::black);
        p.drawText(QRect(x, y + cell, cell, caption), Qt::AlignCenter, item.left(eq));
        p.setPen(Qt::lightGray);
        // Drawing with a pen extends one pixel beyond the rectangle, hence the - 1 to keep the
        // frame inside its cell.
        p.drawRect(x, y, cell - 1, cell + caption - 1);
    }
    p.end();
    // Exits with 1 when the sheet cannot be saved, and with 2 for a usage error.
    return sheet.save(args.at(1)) ? 0 : 1;
}
