#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace veve {

class DesignModel;

/// Fills the figure picture from a file the user picks. A cancelled dialog or a file that
/// cannot be read leaves the figure as it was; a read failure is shown with the reader's text.
class FigureImport {
public:
    /// Returns the chosen path, or an empty string when the user cancelled.
    using Chooser = std::function<QString(QWidget* parent)>;

    explicit FigureImport(DesignModel& model);

    /// Replaces the file dialog (tests); an empty chooser restores it.
    void setChooser(Chooser chooser);

    /// Asks for a picture and makes it the figure, which runs a pass. Returns whether the
    /// figure changed.
    bool run(QWidget* parent);
    /// Makes the picture in `path` the figure; a file that cannot be read is reported and
    /// changes nothing. Returns whether the figure changed.
    bool importFile(QWidget* parent, const QString& path);

    /// The dialog's filter: the picture types the figure readers take.
    static QString fileFilter();

private:
    QString choose(QWidget* parent) const;

    DesignModel& model_;
    Chooser chooser_;
};

} // namespace veve
