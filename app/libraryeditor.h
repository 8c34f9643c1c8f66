#pragma once

#include "library/designlibrary.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QTableWidget;

namespace veve {

/// The library editor (编辑印章库): every design with its ID, name and thumbnail; rename by a
/// double click, delete one or all, open one into the designer. Enter opens the current
/// design, Delete deletes it, Esc closes.
class LibraryEditor : public QDialog {
    Q_OBJECT
public:
    LibraryEditor(DesignLibrary& library, LibraryPrompts& prompts, QWidget* parent = nullptr);

    /// The ID of the current row; none when the library is empty.
    std::optional<qint64> selectedId() const { return selectedId_; }
    QTableWidget* grid() const { return grid_; }

    /// The editor command (Ctrl+D): shows the editor modally and loads the design it opened.
    /// Does nothing without a library.
    static void run(DesignLibrary& library, DesignModel& model, LibraryPrompts& prompts,
                    QWidget* parent = nullptr);

    void deleteCurrent();
    void deleteAll();
    void renameCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const QString& caption, void (LibraryEditor::*slot)());
    void reload(int row);
    void rowChanged();
    void selectId(qint64 id);
    qint64 idAt(int row) const;

    DesignLibrary& library_;
    LibraryPrompts& prompts_;
    QTableWidget* grid_;
    std::optional<qint64> selectedId_;
};

} // namespace veve
