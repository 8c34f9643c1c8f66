#pragma once

#include "store/designlibrary.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTableWidget;

namespace veve {

class Random;
class SealSession;

/// The library editor (编辑印章库): every design with its ID, name and thumbnail; rename by a
/// double click, delete one or all, open one into the designer. Enter opens the current
/// design, Delete deletes it, Esc closes.
class LibraryEditor : public QDialog {
    Q_OBJECT
public:
    LibraryEditor(DesignLibrary& library, LibraryPrompts& prompts, QWidget* parent = nullptr);
    ~LibraryEditor() override;

    /// The ID of the current row; none when the library is empty.
    std::optional<qint64> selectedId() const { return selectedId_; }
    QTableWidget* grid() const { return grid_; }

    /// The editor command (Ctrl+D): shows the editor modally and loads the design it opened.
    /// Imported designs are drawn from `random`, the designer's generator. Does nothing
    /// without a library.
    static void run(DesignLibrary& library, DesignModel& model, Random& random,
                    LibraryPrompts& prompts, QWidget* parent = nullptr);

    void deleteCurrent();
    void deleteAll();
    void renameCurrent();

    /// Asks for design files: one to write (save true, `suggested` as the start) or any number
    /// to read; none when cancelled.
    using FileChooser =
        std::function<QStringList(QWidget* parent, bool save, const QString& suggested)>;
    /// Replaces the file dialogs (tests); an empty chooser restores them.
    static void setFileChooser(FileChooser chooser);
    /// The faces the design files' designs are drawn with and the generator they draw from
    /// (the designer's, kept by the caller); without them the grid's menu offers no export or
    /// import.
    void setFaces(const FaceCatalogue& faces, Random& random);
    /// Writes the current design as a design file (the grid's menu).
    void exportCurrent();
    /// Stores design files as new designs (the grid's menu).
    void importFiles();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const char* caption, void (LibraryEditor::*slot)());
    void retranslate();
    void updateTitle();
    void addTransferActions();
    void reload(int row);
    void rowChanged();
    void selectId(qint64 id);
    qint64 idAt(int row) const;

    DesignLibrary& library_;
    LibraryPrompts& prompts_;
    QTableWidget* grid_;
    std::optional<qint64> selectedId_;
    std::optional<FaceCatalogue> faces_;
    Random* random_ = nullptr;
    std::unique_ptr<SealSession> scratch_; // draws imported designs' thumbnails
    QList<QAction*> transfer_;
    QList<std::pair<QObject*, const char*>> captions_; // buttons and actions
    std::optional<std::pair<int, int>> titleRows_;     // the current row and the count shown
};

} // namespace veve
