#pragma once

#include <QDialog>
#include <QImage>

#include "formats/exportjob.h"

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrintPreviewDialog;
class QPushButton;

namespace veve {

class SealSession;
class VectorSeal;

/// The export dialog (导出为图像): a file name, a type (the pictures, and SVG and PDF at the
/// seal's true size) and, for pictures, a resolution (the zoom's own, or a print resolution at
/// true size), written into the export folder. SVG and PDF may instead be the engraving
/// proof (刻章稿), optionally as a negative. Created once and reused, so the entries keep
/// what the user typed for the run.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    /// Asks a yes/no question; true for yes.
    using Question = std::function<bool(const QString& text)>;
    /// Tells the user something went wrong.
    using Notice = std::function<void(const QString& text)>;

    explicit ExportDialog(QWidget* parent = nullptr);

    /// The folder exports go to: the user's Pictures folder unless set otherwise.
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    /// The folder + the name + "." + the type, both as typed.
    QString targetPath() const;

    /// The menu command: shows the dialog and, on OK, writes the seal's output bitmap and
    /// opens the file. Returns the file written; none when cancelled, refused or failed (the
    /// user is told why). The seal is taken on OK; drawing, encoding and writing run on a
    /// worker thread, with a progress dialog and Cancel when they take more than a moment.
    std::optional<QString> exportSeal(const SealSession& session);
    /// The part after OK for the zoom's picture: checks the entries, asks before replacing a
    /// file, writes and opens.
    std::optional<QString> writeSeal(const QImage& bitmap, QRgb transparent);
    /// The resolution chosen for pictures in dots per inch; 0 for the zoom's own picture.
    int resolution() const;
    /// Whether SVG and PDF are written as the engraving proof, and as its negative.
    bool engravingProof() const;
    bool engravingNegative() const;

    /// Replaces the message boxes (tests, scripted runs).
    void setPrompts(Question confirmReplace, Notice notify);
    /// How long an export runs before its progress shows, in milliseconds.
    void setProgressDelay(int ms) { progressDelay_ = ms; }

public slots:
    /// Closes the dialog only for a name and a type that can be written; else it says why
    /// and stays, with the entry to mend selected.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    /// What is wrong with the name or the type, with the entry to mend; none: nothing.
    std::optional<std::pair<QString, QWidget*>> refusal() const;
    using JobMaker = std::function<ExportJob(ExportType type)>;
    std::optional<QString> writeWith(const JobMaker& makeJob);
    Expected<ExportOutcome> runJob(const ExportJob& job, const QString& path);
    void updateOk();
    void updateChoices();
    bool ensureFolder();
    bool confirmReplace(const QString& path);
    void notify(const QString& text);

    QString folder_;
    QLineEdit* name_;
    QComboBox* type_;
    QComboBox* resolution_;
    QCheckBox* proof_;
    QCheckBox* negative_;
    QLabel* folderLabel_;
    QPushButton* ok_;
    QLabel* nameLabel_ = nullptr;
    QLabel* resolutionLabel_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString defaultName_; // the name offered, in the language it was offered in
    Question confirmReplace_;
    Notice notify_;
    int progressDelay_ = 600;
    bool busy_ = false; // an export is being written
};

/// 复制到剪贴板: the output bitmap as a plain picture.
void copySealToClipboard(const SealSession& session);

/// Makes a print preview show the print page with this seal (taken now, so a later change of
/// the design does not reach it). Printing and PDF go from the preview. With the seal's shapes,
/// the preview also offers "实际尺寸": the seal alone, centred, at its millimetre size.
void preparePrintPreview(QPrintPreviewDialog& preview, const QImage& seal,
                         const VectorSeal* trueSize = nullptr);

/// 打印预览: the print preview of the seal's output bitmap, modal.
void showPrintPreview(const SealSession& session, QWidget* parent);

} // namespace veve
