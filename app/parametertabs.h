#pragma once

#include "model/designmodel.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QLocale;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace veve {

class CompactSpinStyle;
class NumberBox;

/// The four parameter tabs, generated from the parameter table and bound to the model: a
/// user's edit writes the model, a model change updates the control without writing back.
/// Each control is named after its parameter's control name (PLAN_H, CB_Style, FontD ...).
class ParameterTabs : public QObject {
    Q_OBJECT
public:
    /// Adds the tabs "外框", "文本1", "文本2" and "文本3" to `tabs`.
    ParameterTabs(DesignModel& model, QTabWidget* tabs);

    QWidget* editor(Param p) const { return editors_[static_cast<int>(p)]; }

    /// Enables each governed control exactly while its parameter is in effect.
    void applyEnabling(const SealDesign& d);
    /// Shows the render trace's output-size text with the system's decimal separator and, when
    /// the seal is larger than the preview can show, a short note saying so.
    void showOutputSize(const QString& text, bool beyondPreview = false);
    /// The trace's output-size text ("当前输出:长41.3 x 宽41.3") as `locale` writes numbers, in
    /// the language installed now.
    static QString outputSizeIn(const QString& text, const QLocale& locale);
    /// Shows every caption and choice item in the language installed now.
    void retranslate();

signals:
    void figureButtonClicked();
    void linkClicked();

private:
    QWidget* buildPage(const QString& tab);
    QGridLayout* addGroup(QVBoxLayout* column, const char* caption);
    void addFigureButton(QGridLayout* grid, int& cell);
    void addFrameNotes(QVBoxLayout* column);
    void placeEditor(QGridLayout* grid, int& cell, const ParamSpec& s);
    QWidget* createEditor(const ParamSpec& s);
    NumberBox* createNumberBox(const ParamSpec& s);
    QComboBox* createChoiceBox(const ParamSpec& s);
    QComboBox* createFaceBox(const ParamSpec& s);
    QLineEdit* createTextBox(const ParamSpec& s);

    /// Writes the model on behalf of the control of `p`; the model's echo skips that control.
    void writeFrom(Param p, const std::function<void()>& write);
    void showValue(Param p);
    void showNumber(NumberBox* box, Param p);
    void alignRowCaptions();

    DesignModel& model_;
    CompactSpinStyle* spinStyle_; // shared by the number boxes
    std::array<QWidget*, ParamCount> editors_{};
    QPushButton* figureButton_ = nullptr;
    QLabel* outputSize_ = nullptr;
    QLabel* unit_ = nullptr;
    QString outputSizeText_; // the trace's, as last shown
    bool beyondPreview_ = false;
    QTabWidget* tabs_;
    QList<QWidget*> pages_;
    struct Caption {
        QWidget* widget; // a QLabel or a QGroupBox
        const char* source;
    };
    QList<Caption> captions_;
    /// Per group, the captions of the rows that a box has to itself: their boxes line up.
    QList<QList<QLabel*>> rowCaptions_;
    bool showing_ = false;        // a control is being set from the model
    std::optional<Param> writer_; // the control whose edit is being written
};

} // namespace veve
