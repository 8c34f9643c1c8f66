#include "app/helpwindow.h"

#include "app/helptexts.h"
#include "app/screenfit.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace veve {

namespace {

const QSize kClientSize(435, 462);
const QRect kTitleRect(112, 4, 227, 42);
const QRect kText1Rect(24, 35, 390, 304);
const QRect kText2Rect(24, 300, 259, 112);
const QRect kSealRect(256, 279, 156, 156);
const QRect kCloseRect(363, 425, 64, 25);
// The second page, what this program adds: reached by a link in the top right corner, beside
// the title, where neither the notes nor the seal lie in either language.
const QRect kMoreRect(341, 8, 88, 20);
const QRect kHeadingRect(24, 12, 387, 22);
const QRect kAdditionsRect(24, 38, 398, 380);
const QRect kVersionRect(24, 429, 200, 18);
const QRect kBackRect(291, 425, 64, 25);

// The seal lies over the notes like a real stamp, as ink: it is multiplied into what lies
// beneath, so it only darkens and the black text under it stays black and readable.
constexpr qreal kSealOpacity = 0.7;

HelpWindow::MoveStarter& moveStarter()
{
    static HelpWindow::MoveStarter starter;
    return starter;
}

bool startMove(QWindow* window)
{
    if (moveStarter())
        return moveStarter()(window);
    return window && window->startSystemMove();
}

// The title lettering: the thank-you line in a brush face, red, on a transparent ground.
QPixmap titlePicture(const QString& text, const QString& family, QSize size)
{
    QFont font(family);
    int pixels = size.height() - 12;
    font.setPixelSize(pixels);
    while (pixels > 8 && QFontMetricsF(font).horizontalAdvance(text) > size.width() - 6)
        font.setPixelSize(--pixels);

    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(QRectF(QPointF(), size).center() - box.center());

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path.translated(1.2, 1.2), QColor(0, 0, 0, 70));
    QLinearGradient ink(0, box.height() * 0.1, 0, size.height());
    ink.setColorAt(0, QColor(0xd8, 0x30, 0x28));
    ink.setColorAt(1, QColor(0x8a, 0x08, 0x08));
    p.fillPath(path, ink);
    return QPixmap::fromImage(image);
}

// Takes the white paper out of a seal picture: each pixel becomes the ink that, laid over
// white, gives its colour, so soft edges stay soft over any background.
QImage inkOnly(const QImage& picture, qreal opacity)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const int alpha = 255 - std::min({qRed(c), qGreen(c), qBlue(c)});
            const auto unblend = [alpha](int v) {
                return std::clamp((v - (255 - alpha)) * 255 / alpha, 0, 255);
            };
            line[x] = alpha == 0 ? 0u
                                 : qRgba(unblend(qRed(c)), unblend(qGreen(c)), unblend(qBlue(c)),
                                         qRound(alpha * opacity));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct SealTexts {
    QString ring, middle, code;
};

// A sample round seal drawn by the designer's own render pass, at twice the preview's
// resolution and scaled down so that its edges come out smooth.
QPixmap sealPicture(const FaceCatalogue& faces, const SealTexts& texts, QSize size)
{
    SealSession session(faces);
    session.setMmPerPixel(25.4 / 96);
    DesignModel& model = session.model();
    model.beginBatch();
    session.setViewSize(2 * 291);
    model.chooseKind(KindItem::C0);
    model.writeText(Param::LE_TXT, texts.ring);
    model.writeText(Param::SPE_TXT_2, texts.middle);
    model.writeText(Param::TXT_CODE, texts.code);
    model.endBatch();

    const QImage seal = inkOnly(session.outputBitmap(OutputSizeRule::Export), kSealOpacity);
    const QImage scaled =
        seal.scaled(size - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).drawImage((size.width() - scaled.width()) / 2,
                               (size.height() - scaled.height()) / 2, scaled);
    return QPixmap::fromImage(image);
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), faces_(systemFaceCatalogue())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont notes(faces_.family(QStringLiteral("宋体")));
    notes.setPixelSize(12);
    setFont(notes);

    pages_ = new QStackedWidget;
    pages_->setFixedSize(kClientSize);
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("page"));
    page_->setFixedSize(kClientSize);
    pages_->addWidget(page_);
    buildAdditionsPage();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(pages_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The designed size at most; smaller only where the screen is.
    setMaximumSize(kClientSize);
    resize(kClientSize);

    buildPictures();
    close_ = new QPushButton(page_);
    close_->setObjectName(QStringLiteral("closeButton"));
    close_->setGeometry(kCloseRect);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    more_ = new QPushButton(page_);
    more_->setObjectName(QStringLiteral("moreButton"));
    more_->setFlat(true);
    more_->setGeometry(kMoreRect);
    more_->setCursor(Qt::PointingHandCursor);
    more_->setStyleSheet(
        QStringLiteral("QPushButton { color: blue; text-align: right; border: none;"
                       " text-decoration: underline; }"));
    connect(more_, &QPushButton::clicked, this, [this] { showPage(1); });

    // The blocks come last and go to the back: the title and the seal lie over the text.
    block1_ = addTextBlock(QStringLiteral("textBlock1"), kText1Rect);
    block2_ = addTextBlock(QStringLiteral("textBlock2"), kText2Rect);
    retranslate();
    ScreenFit::keepOnScreen(this);
}

void HelpWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void HelpWindow::retranslate()
{
    setWindowTitle(tr("使用说明"));
    close_->setText(tr("关闭(&X)"));
    title_->setPixmap(titlePicture(tr("感谢您使用本程序！"), faces_.family(QStringLiteral("楷体")),
                                   kTitleRect.size()));
    seal_->setPixmap(sealPicture(faces_, {tr("图章制作软件使用说明"), tr("示例章"), QString()},
                                 kSealRect.size()));
    showText(block1_, helpText1(), kText1Rect);
    showText(block2_, helpText2(), kText2Rect);
    more_->setText(tr("新增功能 »"));
    heading_->setText(helpAdditionsHeading());
    additions_->setText(helpAdditions());
    version_->setText(helpVersionLine());
    back_->setText(tr("« 返回(&B)"));
    closeAdditions_->setText(tr("关闭(&X)"));
}

void HelpWindow::buildAdditionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("additionsPage"));
    page->setFixedSize(kClientSize);
    pages_->addWidget(page);

    heading_ = new QLabel(page);
    heading_->setObjectName(QStringLiteral("additionsHeading"));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setGeometry(kHeadingRect);
    heading_->installEventFilter(this);

    // The paragraphs wrap to the page's width; a long translation scrolls, it is never cut.
    additions_ = new QLabel;
    additions_->setObjectName(QStringLiteral("additions"));
    additions_->setTextFormat(Qt::PlainText);
    additions_->setWordWrap(true);
    additions_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    additions_->installEventFilter(this);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("additionsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(additions_);
    scroll->setGeometry(kAdditionsRect);

    version_ = new QLabel(page);
    version_->setObjectName(QStringLiteral("versionLine"));
    version_->setGeometry(kVersionRect);
    version_->installEventFilter(this);

    back_ = new QPushButton(page);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setGeometry(kBackRect);
    connect(back_, &QPushButton::clicked, this, [this] { showPage(0); });
    closeAdditions_ = new QPushButton(page);
    closeAdditions_->setObjectName(QStringLiteral("closeAdditionsButton"));
    closeAdditions_->setGeometry(kCloseRect);
    connect(closeAdditions_, &QPushButton::clicked, this, &QDialog::accept);
}

void HelpWindow::showPage(int page)
{
    pages_->setCurrentIndex(page);
    // Enter closes on either page, as the close button it stands for.
    QPushButton* close = page == 0 ? close_ : closeAdditions_;
    close->setDefault(true);
    close->setFocus();
}

void HelpWindow::setMoveStarter(MoveStarter starter)
{
    moveStarter() = std::move(starter);
}

void HelpWindow::buildPictures()
{
    title_ = new QLabel(page_);
    title_->setObjectName(QStringLiteral("titlePicture"));
    title_->setGeometry(kTitleRect);

    seal_ = new QLabel(page_);
    seal_->setObjectName(QStringLiteral("sealPicture"));
    seal_->setGeometry(kSealRect);
    seal_->installEventFilter(this);
}

void HelpWindow::paintSeal()
{
    QPainter p(seal_);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawPixmap(0, 0, seal_->pixmap());
}

QLabel* HelpWindow::addTextBlock(const QString& name, const QRect& geometry)
{
    auto* block = new QLabel(page_);
    block->setObjectName(name);
    block->setTextFormat(Qt::PlainText);
    block->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    block->setGeometry(geometry);
    block->installEventFilter(this);
    block->lower();
    return block;
}

void HelpWindow::showText(QLabel* block, const QString& text, const QRect& geometry)
{
    block->setText(withLineFeeds(text));
    // Like a label that sizes itself to its text: a line longer than the block is not cut.
    block->setGeometry(QRect(geometry.topLeft(), geometry.size().expandedTo(block->sizeHint())));
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == seal_) {
        paintSeal();
        return true;
    }
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // Only the left button: the platform's move follows the primary button until it is released.
    if (press && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        startMove(windowHandle());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the close button, as Enter does: both close with the same result.
    if (event->matches(QKeySequence::Cancel)) {
        (pages_->currentIndex() == 0 ? close_ : closeAdditions_)->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void showHelp(QWidget* parent)
{
    // exec() frees the window when it closes, even when the parent is gone by then.
    auto* window = new HelpWindow(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
}

} // namespace veve
