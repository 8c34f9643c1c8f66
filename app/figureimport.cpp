/*
 * Lets the user pick a picture file and makes it the design model's figure. run gets a path from
 * choose, which uses the injected chooser when one is set and a picture file dialog otherwise.
 * importFile reads the file and hands the picture to the model only when the read succeeded; on
 * failure it shows the reader's error text.
 */
#include "app/figureimport.h"

#include "app/messages.h"
#include "app/picturefiledialog.h"
#include "decode/figurereader.h"
#include "model/designmodel.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace veve {

FigureImport::FigureImport(DesignModel& model) : model_(model) {}

void FigureImport::setChooser(Chooser chooser)
{
    chooser_ = std::move(chooser);
}

bool FigureImport::run(QWidget* parent)
{
    const QString path = choose(parent);
    // An empty path, or one that is not a regular file (a folder, a path that no longer exists),
    // ends here without touching the model.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false; // cancelled: the figure stays as it was
    return importFile(parent, path);
}

bool FigureImport::importFile(QWidget* parent, const QString& path)
{
    const Expected<QImage> read = readFigure(path);
    if (!read) {
        Messages::failure(parent, read.error());
        return false;
    }
    model_.setFigure(*read);
    return true;
}

QString FigureImport::fileFilter()
{
    QStringList patterns;
    for (const QString& suffix : figureSuffixes())
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return QCoreApplication::translate("veve::FigureImport", "图片文件") + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString FigureImport::choose(QWidget* parent) const
{
    if (chooser_)
        return chooser_(parent);
    PictureFileDialog dialog(parent, QCoreApplication::translate("veve::FigureImport", "打开图片"),
                             fileFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace veve
