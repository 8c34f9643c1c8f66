#pragma once

#include <QIdentityProxyModel>
#include <QLocale>

namespace veve {

/// The file dialog's list with sizes and dates written in the program's language. Qt's file
/// model writes them in the system's locale, which under the C locale gives "13 Dec" in a
/// Chinese dialog.
class LocalFileModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit LocalFileModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// The locale the program's language speaks: the system's when it is of that language.
    static QLocale programLocale();

private:
    QLocale locale_;
};

} // namespace veve
