/*
 * Replaces the size and date cells of a wrapped QFileSystemModel with text in the program's
 * language; every other column, role or source model passes through unchanged. The locale is taken
 * once, when the model is built, so a later language change needs a new model.
 */
#include "app/localfilemodel.h"

#include "app/language.h"

#include <QFileSystemModel>

namespace veve {

namespace {

// QFileSystemModel's columns.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

} // namespace

LocalFileModel::LocalFileModel(QObject* parent)
    : QIdentityProxyModel(parent), locale_(programLocale())
{
}

QLocale LocalFileModel::programLocale()
{
    const QLocale::Language wanted =
        currentLanguage() == Language::Chinese ? QLocale::Chinese : QLocale::English;
    // A system locale of the wanted language keeps its regional formats; any other gets that
    // language with a fixed country.
    if (QLocale::system().language() == wanted)
        return QLocale::system();
    return wanted == QLocale::Chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                      : QLocale(QLocale::English, QLocale::UnitedStates);
}

QVariant LocalFileModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files ||
        (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == DateColumn)
        return locale_.toString(files->lastModified(source), QLocale::ShortFormat);
    if (files->isDir(source))
        return QIdentityProxyModel::data(index, role); // folders show no size
    return locale_.formattedDataSize(files->size(source));
}

} // namespace veve
