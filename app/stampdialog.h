#pragma once

#include "app/stampsettings.h"
#include "decode/documentprotocol.h"
#include "formats/pdfstamp.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace veve {

class PagePreview;
class SealSession;

/// 盖章到PDF: a document's pages as thumbnails, the chosen page large with the session's seal
/// at true size to drag into place, the stamp's options, a preview of the page as the stamped
/// file shows it, and saving. The document's pages are drawn by the decoder's page renderer in
/// the background; the document itself is never changed, only a stamped copy written.
class StampDialog : public QDialog {
    Q_OBJECT
public:
    /// Asks for the file to write, offering `suggested`; empty: cancelled.
    using SaveChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    /// Asks a yes/no question; true for yes.
    using Question = std::function<bool(QWidget* parent, const QString& text)>;

    /// `info` is what documentPages() said of the document; `settingsFile` keeps the choices.
    StampDialog(const QByteArray& document, const QString& path, const DocumentPages& info,
                const SealSession& session, const QString& settingsFile, QWidget* parent = nullptr);
    ~StampDialog() override;

    /// The file offered for the stamped copy: beside the document, "-stamped" after its name.
    static QString suggestedTarget(const QString& path);

    /// The choices as the controls hold them.
    StampSettings settings() const { return settings_; }
    /// The page shown large (from 0), and showing another.
    int shownPage() const { return shown_; }
    void showPage(int index);

    /// Asks for the file and writes the stamped copy in the background; saveFinished tells.
    void save();

    void setSaveChooser(SaveChooser chooser) { chooser_ = std::move(chooser); }
    void setQuestion(Question question) { question_ = std::move(question); }

    PagePreview& preview() { return *preview_; }
    QListWidget& thumbnails() { return *thumbnails_; }
    QLineEdit& pagesField() { return *pages_; }
    QLabel& pagesError() { return *pagesError_; }
    QPushButton& saveButton() { return *save_; }
    QDoubleSpinBox& xField() { return *x_; }
    QDoubleSpinBox& yField() { return *y_; }

    /// Keeps the choices for the next time, however the dialog ends.
    void done(int result) override;

signals:
    /// A save ended: the file was written, or not (refused, cancelled, failed).
    void saveFinished(bool written);
    /// The preview of the stamped page arrived.
    void resultShown();

private:
    QWidget* createOptions();
    QWidget* createPlacement();
    QWidget* createStraddle();
    QWidget* createInk();
    void fillThumbnails();
    void requestPage();
    void readControls();
    void showSettings();
    void validate();
    void changed();
    void updatePlacement();
    void startResult();
    void deliverResult(int generation, const Expected<QImage>& result);
    void write(StampPlan plan, const QString& target);
    void finishWrite(const StampPlan& plan, const QString& target,
                     const Expected<StampedDocument>& done);
    bool ask(const QString& text);
    bool askToBreakSignatures();
    QString chooseTarget();
    /// The seal to stamp for this plan: vectors, or the flattened picture.
    Expected<StampSeal> sealFor(const StampPlan& plan);
    /// Where the seal's centre is on the shown page when no place is set.
    QPointF defaultPosition() const;
    bool wholeSealOnShownPage() const;

    QByteArray document_;
    QString path_;
    DocumentPages info_;
    const SealSession& session_;
    QString settingsFile_;
    StampSettings settings_;
    StampSeal seal_;
    std::map<int, Expected<QImage>> flat_; // flattened pictures by resolution
    std::shared_ptr<std::atomic<bool>> alive_;
    int shown_ = 0;
    int generation_ = 0; // of the preview's stamped page
    bool resultBusy_ = false;
    bool resultAgain_ = false;
    bool showing_ = false; // controls being filled from the settings
    bool writing_ = false;
    SaveChooser chooser_;
    Question question_;

    QListWidget* thumbnails_ = nullptr;
    PagePreview* preview_ = nullptr;
    QLabel* previewNote_ = nullptr;
    QLineEdit* pages_ = nullptr;
    QLabel* pagesError_ = nullptr;
    QDoubleSpinBox* x_ = nullptr;
    QDoubleSpinBox* y_ = nullptr;
    QComboBox* straddle_ = nullptr;
    QLineEdit* straddlePages_ = nullptr;
    QLabel* straddleError_ = nullptr;
    QDoubleSpinBox* straddleAt_ = nullptr;
    QDoubleSpinBox* inset_ = nullptr;
    QSpinBox* opacity_ = nullptr;
    QComboBox* blend_ = nullptr;
    QComboBox* output_ = nullptr;
    QSpinBox* dpi_ = nullptr;
    QPushButton* save_ = nullptr;
    QTimer* resultTimer_ = nullptr;
};

} // namespace veve
