#include "app/previewpane.h"

#include "app/messages.h"
#include "app/previewimage.h"
#include "session/sealsession.h"

#include <QActionGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace veve {

namespace {

constexpr QColor Navy(0, 0, 128);
constexpr int ZoomBoxWidth = 52;

void paint(QLabel* label, bool bold, const QString& family = {})
{
    QFont f = label->font();
    f.setBold(bold);
    if (!family.isEmpty())
        f.setFamily(family);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Navy);
    label->setPalette(p);
}

constexpr const char* Title = QT_TRANSLATE_NOOP("veve::PreviewPane", " 预览 ");
constexpr const char* ZoomLabel = QT_TRANSLATE_NOOP("veve::PreviewPane", "缩放(&z)");

int index(PreviewPane::ZoomMenu which)
{
    return which == PreviewPane::ZoomMenu::Main ? 0 : 1;
}

} // namespace

PreviewPane::PreviewPane(SealSession& session, QWidget* parent)
    : QGroupBox(tr(Title), parent), session_(session)
{
    setObjectName(QStringLiteral("GroupBox2"));
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette white = scroll_->palette();
    white.setColor(QPalette::Window, Qt::white); // the seal's paper, not the window grey
    scroll_->setPalette(white);
    scroll_->setBackgroundRole(QPalette::Window);
    scroll_->viewport()->setAutoFillBackground(true);
    image_ = new PreviewImage;
    image_->setObjectName(QStringLiteral("fcImage"));
    scroll_->setWidget(image_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(2);
    column->addWidget(createZoomStrip());
    column->addWidget(scroll_, 1);

    connect(image_, &PreviewImage::panned, this, &PreviewPane::panBy);
    connect(image_, &PreviewImage::clicked, this, &PreviewPane::focusZoomBox);
    connect(&session_, &SealSession::processedChanged, this, &PreviewPane::showPicture);
}

void PreviewPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setTitle(tr(Title));
        zoomLabel_->setText(tr(ZoomLabel));
    }
    QGroupBox::changeEvent(event);
}

QWidget* PreviewPane::createZoomStrip()
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto* label = new QLabel(tr(ZoomLabel));
    zoomLabel_ = label;
    paint(label, false, QStringLiteral("Arial"));
    zoomBox_ = new QComboBox;
    zoomBox_->setObjectName(QStringLiteral("CB_View"));
    zoomBox_->setEditable(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    zoomBox_->setCompleter(nullptr); // a typed "1" must stay 1, not complete to 100
    zoomBox_->setMaxVisibleItems(20);
    zoomBox_->setFixedWidth(ZoomBoxWidth);
    for (const ZoomStep& step : zoomSteps())
        zoomBox_->addItem(QString::number(step.percent));
    zoomBox_->setCurrentIndex(DefaultZoomStep);
    label->setBuddy(zoomBox_);
    auto* percent = new QLabel(QStringLiteral("%"));
    paint(percent, true);
    row->addStretch(1);
    row->addWidget(label);
    row->addWidget(zoomBox_);
    row->addWidget(percent);

    // Any edit or move of the user's in the box ends the selection a preview click made; an
    // edit ends it before the zoom reacts to it.
    const auto endClickSelection = [this] { clickSelection_ = false; };
    connect(zoomBox_->lineEdit(), &QLineEdit::textEdited, this, endClickSelection);
    connect(zoomBox_->lineEdit(), &QLineEdit::selectionChanged, this, endClickSelection);
    // The reaction runs for the user's edits and picks only, and once more on Enter.
    connect(zoomBox_->lineEdit(), &QLineEdit::textEdited, this, &PreviewPane::applyZoomText);
    connect(zoomBox_, &QComboBox::activated, this, &PreviewPane::applyZoomText);
    zoomBox_->lineEdit()->installEventFilter(this);
    zoomBox_->installEventFilter(this); // the box hands shortcut keys to its edit directly
    return strip;
}

void PreviewPane::addZoomSteps(QMenu* menu, ZoomMenu which)
{
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int i = 0; i < ZoomStepCount; ++i) {
        const ZoomStep& step = zoomSteps()[i];
        QAction* a = menu->addAction(QString::number(step.percent) + QLatin1Char('%'));
        a->setObjectName(
            QString::fromLatin1(which == ZoomMenu::Main ? step.mainItem : step.popupItem));
        a->setCheckable(true);
        a->setChecked(i == DefaultZoomStep);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { zoomToStep(i); });
        zoomActions_[index(which)][i] = a;
    }
}

QAction* PreviewPane::zoomAction(ZoomMenu which, int step) const
{
    return zoomActions_[index(which)][step];
}

void PreviewPane::zoomToStep(int step)
{
    const int percent = zoomSteps()[step].percent;
    showZoomText(QString::number(percent));
    zoomTo(percent, step);
}

void PreviewPane::applyZoomText()
{
    const int percent = readZoomText(zoomBox_->currentText());
    const QString text = QString::number(percent);
    showZoomText(text);
    zoomTo(percent, zoomStepIndex(text));
}

void PreviewPane::focusZoomBox()
{
    zoomBox_->setFocus(Qt::MouseFocusReason);
    zoomBox_->lineEdit()->selectAll();
    clickSelection_ = true;
}

void PreviewPane::showZoomText(const QString& text)
{
    const QSignalBlocker box(zoomBox_);
    const QSignalBlocker edit(zoomBox_->lineEdit());
    if (zoomBox_->currentText() != text)
        zoomBox_->setEditText(text);
    // The list follows the text: an editable box that finds its text among the items on
    // leaving would otherwise report a pick of its own.
    const int item = zoomStepIndex(text);
    if (item >= 0 && zoomBox_->currentIndex() != item)
        zoomBox_->setCurrentIndex(item);
    if (clickSelection_)
        zoomBox_->lineEdit()->selectAll(); // a zoom from a menu keeps the box ready for digits
}

bool PreviewPane::holdsClickSelection() const
{
    const QLineEdit* edit = zoomBox_->lineEdit();
    return clickSelection_ && edit->hasSelectedText() && edit->selectedText() == edit->text();
}

bool PreviewPane::leavesKeyToWindow(QObject* watched, QEvent* event) const
{
    if (event->type() != QEvent::ShortcutOverride ||
        (watched != zoomBox_ && watched != zoomBox_->lineEdit()) || !holdsClickSelection())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll);
}

void PreviewPane::zoomTo(int percent, int step)
{
    if (step >= 0)
        checkStep(step); // a zoom between the steps leaves the check marks where they were
    Messages::guard(this, [&] { session_.setViewSize(viewSizeForZoom(percent)); });
}

void PreviewPane::checkStep(int step)
{
    for (const auto& menu : zoomActions_) {
        if (menu[step])
            menu[step]->setChecked(true);
    }
}

void PreviewPane::showPicture()
{
    image_->setPicture(session_.processed(), session_.effects().transparent,
                       session_.backgroundColour());
}

void PreviewPane::panBy(QPoint by)
{
    // The scroll bars keep themselves within their ranges.
    scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() + by.x());
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + by.y());
}

bool PreviewPane::eventFilter(QObject* watched, QEvent* event)
{
    if (leavesKeyToWindow(watched, event)) {
        // Left unclaimed, the key goes on to the menu command that has it as shortcut.
        event->ignore();
        return true;
    }
    if (watched == zoomBox_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applyZoomText(); // re-applies the same zoom; the box's own Enter handling is not wanted
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void PreviewPane::contextMenuEvent(QContextMenuEvent* event)
{
    if (popup_ && scroll_->geometry().contains(event->pos()))
        popup_->exec(event->globalPos());
}

} // namespace veve
