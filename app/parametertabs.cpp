/*
 * Builds the four parameter tabs from paramTable(). Each spec on a tab becomes an editor in its
 * group's grid, kept in editors_ by its Param. Edits go through writeFrom() into the model;
 * writer_ names the parameter being written, so the model's parameterChanged echo does not rewrite
 * the box the user is typing in. Model values come back through showValue() and showNumber() with
 * showing_ set, so the editors' change signals do not write them again. captions_, rowCaptions_
 * and the kept source texts let retranslate() renew every text and realign the labels.
 */
#include "app/parametertabs.h"

#include "app/compactspinstyle.h"
#include "app/linklabel.h"
#include "app/messages.h"
#include "app/numberbox.h"
#include "app/urlopener.h"
#include "app/wheelguard.h"
#include "model/enabling.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace veve {

namespace {

// The untranslated sources also identify the tabs: buildPage() matches them against each spec's
// tab, and tr() is used only for what is shown.
constexpr const char* ParameterTabNames[] = {QT_TRANSLATE_NOOP("veve::ParameterTabs", "外框"),
                                             QT_TRANSLATE_NOOP("veve::ParameterTabs", "文本1"),
                                             QT_TRANSLATE_NOOP("veve::ParameterTabs", "文本2"),
                                             QT_TRANSLATE_NOOP("veve::ParameterTabs", "文本3")};
constexpr const char* FigureButton = QT_TRANSLATE_NOOP("veve::ParameterTabs", "图符");
constexpr const char* UnitNote = QT_TRANSLATE_NOOP("veve::ParameterTabs", "设置单位:mm(毫米)");
constexpr int GridColumns = 4; // label, editor, label, editor
// A label longer than this takes a row of its own in placeEditor().
constexpr int ShortLabel = 2;  // characters
constexpr int BoxWidth = 58;   // a choice box; number boxes size themselves
constexpr int EditorHeight = 21;

QString utf8(const char* s)
{
    return QString::fromUtf8(s);
}

// The notes under the frame groups are navy Arial.
void makeNote(QLabel* label)
{
    QFont f = label->font();
    f.setFamily(QStringLiteral("Arial"));
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(p);
}

// A choice box is BoxWidth wide, or as wide as its longest item needs (measured here: the box
// keeps its size hint from before the items were renamed).
void fitChoiceBox(QComboBox* box)
{
    // Measures the widest item text; the style then adds the arrow and frame to it.
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
        text = std::max(text, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QSize needed = box->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(text, box->fontMetrics().height()), box);
    box->setMinimumWidth(std::max(BoxWidth, needed.width()));
}

bool readableNumber(const QLocale& locale, const QString& text)
{
    bool ok = false;
    locale.toDouble(text, &ok);
    return ok;
}

} // namespace

ParameterTabs::ParameterTabs(DesignModel& model, QTabWidget* tabs)
    : QObject(tabs), model_(model), spinStyle_(new CompactSpinStyle(this)), tabs_(tabs)
{
    for (const char* tab : ParameterTabNames) {
        pages_.append(buildPage(utf8(tab)));
        tabs->addTab(pages_.last(), tr(tab));
    }
    // Runs only once every page exists, then shows each parameter's value and the enabling of the
    // current design.
    alignRowCaptions();
    for (const ParamSpec& s : paramTable())
        showValue(s.param);
    applyEnabling(model_.design());
    // Other parameters changed by a write are shown. The one being written is skipped, so the text
    // being typed is not replaced while the user types.
    connect(&model_, &DesignModel::parameterChanged, this, [this](Param p) {
        if (p != writer_)
            showValue(p);
    });
}

QWidget* ParameterTabs::buildPage(const QString& tab)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    QString group;
    QGridLayout* grid = nullptr;
    // cell counts half-row slots, GridColumns to a row: a short-labelled editor takes 2, a
    // full-row one takes GridColumns.
    int cell = 0;
    for (const ParamSpec& s : paramTable()) {
        if (utf8(s.tab) != tab)
            continue;
        // A spec whose group differs from the one before opens a new group, so a group name that
        // comes back later on the tab opens a second box.
        if (!grid || utf8(s.group) != group) {
            group = utf8(s.group);
            grid = addGroup(column, s.group);
            cell = 0;
        }
        placeEditor(grid, cell, s);
        if (s.param == Param::SPB_T) // the last of the figure group, then its import button
            addFigureButton(grid, cell);
    }
    // The frame notes go only under the first tab's groups.
    if (tab == utf8(ParameterTabNames[0]))
        addFrameNotes(column);
    column->addStretch(1);

    // The scroll area lets a tab taller than the panel still be reached.
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QGridLayout* ParameterTabs::addGroup(QVBoxLayout* column, const char* caption)
{
    QWidget* holder = nullptr;
    // An empty caption gives a plain widget with no title. A titled group keeps its source caption
    // for retranslate().
    if (*caption) {
        holder = new QGroupBox(paramText(caption));
        captions_.append({holder, caption});
    } else {
        holder = new QWidget;
    }
    column->addWidget(holder);
    // One list of row captions per group, filled by placeEditor() for alignRowCaptions().
    rowCaptions_.append(QList<QLabel*>());
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(2, 1, 1, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(GridColumns, 1); // spare width goes to the right
    return grid;
}

void ParameterTabs::addFigureButton(QGridLayout* grid, int& cell)
{
    figureButton_ = new QPushButton(tr(FigureButton));
    figureButton_->setObjectName(QStringLiteral("Btn_TH"));
    connect(figureButton_, &QPushButton::clicked, this, &ParameterTabs::figureButtonClicked);
    // The button takes the editor columns of the row at cell, and cell then moves on by a whole
    // row.
    grid->addWidget(figureButton_, cell / GridColumns, 1, 1, GridColumns - 1, Qt::AlignLeft);
    cell += GridColumns;
}

void ParameterTabs::addFrameNotes(QVBoxLayout* column)
{
    // Shown until the first size is reported; kept untranslated so outputSizeIn() can format it
    // again after a language change.
    outputSizeText_ = QStringLiteral("当前输出:长350 x 宽150");
    outputSize_ = new QLabel(outputSizeIn(outputSizeText_, QLocale::system()));
    outputSize_->setObjectName(QStringLiteral("ST_MJ"));
    unit_ = new QLabel(tr(UnitNote));
    auto* unit = unit_;
    makeNote(outputSize_);
    makeNote(unit);
    auto* link = new LinkLabel(QString::fromLatin1(ProductWebPage));
    link->setObjectName(QStringLiteral("Label46"));
    connect(link, &LinkLabel::clicked, this, &ParameterTabs::linkClicked);
    column->addWidget(outputSize_);
    column->addWidget(unit);
    column->addWidget(link);
}

void ParameterTabs::placeEditor(QGridLayout* grid, int& cell, const ParamSpec& s)
{
    QWidget* editor = createEditor(s);
    editor->setObjectName(QString::fromLatin1(s.control));
    if (s.kind != ParamKind::Text)
        WheelGuard::protect(editor);
    // editors_ is indexed by the Param's value, which editor() and applyEnabling() rely on.
    editors_[static_cast<int>(s.param)] = editor;
    const QString label = utf8(s.label);
    // Two short-labelled boxes share a row; a long label or a face or text box needs the row.
    const bool wide = s.kind == ParamKind::Face || s.kind == ParamKind::Text;
    const bool fullRow = wide || label.size() > ShortLabel;
    // Example: at cell 2 (second half of row 0), a full-row editor moves to cell 4, so it goes on
    // row 1 at column 0, and cell becomes 8. A short one at cell 4 also lands on row 1 at column
    // 0, and the next short one lands at column 2.
    if (fullRow && cell % GridColumns != 0)
        cell += GridColumns - cell % GridColumns;
    const int row = cell / GridColumns;
    const int col = cell % GridColumns;
    cell += fullRow ? GridColumns : 2;
    editor->setFixedHeight(EditorHeight);
    // An editor with no label spans all five columns, the stretch column included.
    if (label.isEmpty()) {
        grid->addWidget(editor, row, 0, 1, GridColumns + 1);
        return;
    }
    auto* caption = new QLabel(paramText(s.label));
    captions_.append({caption, s.label});
    // The buddy lets the label's mnemonic focus the editor.
    caption->setBuddy(editor);
    if (!fullRow) {
        grid->addWidget(caption, row, col);
        grid->addWidget(editor, row, col + 1);
        return;
    }
    // A row of its own, so that a long label does not widen the short labels' column.
    auto* line = new QHBoxLayout;
    line->setSpacing(grid->horizontalSpacing());
    line->addWidget(caption);
    // Face and text boxes stretch over the row. Other editors keep their hint, with a stretch
    // after them, and only their captions join the group's alignment.
    line->addWidget(editor, wide ? 1 : 0);
    if (!wide) {
        line->addStretch(1);
        rowCaptions_.last().append(caption);
    }
    grid->addLayout(line, row, 0, 1, GridColumns + 1);
}

QWidget* ParameterTabs::createEditor(const ParamSpec& s)
{
    switch (s.kind) {
    case ParamKind::Length:
    case ParamKind::Integer:
        return createNumberBox(s);
    case ParamKind::Choice:
        return createChoiceBox(s);
    case ParamKind::Face:
        return createFaceBox(s);
    case ParamKind::Text:
        break;
    }
    // Text, and any kind not listed above, gets a line edit.
    return createTextBox(s);
}

NumberBox* ParameterTabs::createNumberBox(const ParamSpec& s)
{
    // One decimal shown for lengths and none for integers.
    auto* box = new NumberBox(s.kind == ParamKind::Length ? 1 : 0);
    box->setRange(s.lower, s.upper);
    box->setSingleStep(s.step());
    box->setStyle(spinStyle_);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const Param p = s.param;
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, p](double v) {
        // showing_ is set while the model's value is being shown, so that value is not written
        // back.
        if (showing_)
            return;
        writeFrom(p, [&] { model_.writeNumber(p, v); });
        // A stepped value settles on what the model keeps; typed text is left alone.
        if (box->text() == box->textFromValue(box->value()))
            showNumber(box, p);
    });
    connect(box, &NumberBox::textEdited, this, [this, box, p](const QString& text) {
        // Text the box cannot read (cleared, a lone sign) reads as the lower bound.
        if (!showing_ && !readableNumber(box->locale(), text))
            writeFrom(p, [&] { model_.writeNumberText(p, text); });
    });
    // On commit the box shows the value the model holds.
    connect(box, &QDoubleSpinBox::editingFinished, this, [this, box, p] { showNumber(box, p); });
    return box;
}

QComboBox* ParameterTabs::createChoiceBox(const ParamSpec& s)
{
    auto* box = new QComboBox;
    for (const QString& item : s.items())
        box->addItem(paramText(item));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fitChoiceBox(box);
    const Param p = s.param;
    // activated is sent only for the user's choice, not for setCurrentIndex() in showValue(), so
    // no showing_ check is needed.
    connect(box, &QComboBox::activated, this, [this, p](int item) {
        // One pass for the selection, whatever its reaction (a figure import) did.
        writeFrom(p, [&] {
            DesignBatch batch(model_);
            model_.writeChoice(p, item, WriteOrigin::User);
        });
    });
    return box;
}

QComboBox* ParameterTabs::createFaceBox(const ParamSpec& s)
{
    auto* box = new QComboBox;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(model_.faces().names());
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box fits the panel; its list opens as wide as the longest name.
    QAbstractItemView* list = box->view();
    list->setTextElideMode(Qt::ElideNone);
    // The list opens at the widest name plus a scroll bar and both frame sides, while the box
    // itself keeps six characters.
    list->setMinimumWidth(list->sizeHintForColumn(0) +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * list->frameWidth());
    const Param p = s.param;
    // currentTextChanged also fires for showValue()'s own changes, hence the check. Typed text is
    // written on each keystroke.
    connect(box, &QComboBox::currentTextChanged, this, [this, p](const QString& name) {
        if (!showing_)
            writeFrom(p, [&] { model_.writeFace(p, name); });
    });
    // When editing ends, the box shows the model's face again.
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, p] { showValue(p); });
    return box;
}

QLineEdit* ParameterTabs::createTextBox(const ParamSpec& s)
{
    auto* box = new QLineEdit;
    const Param p = s.param;
    // textEdited fires only for the user's typing, so setText() in showValue() never writes back.
    connect(box, &QLineEdit::textEdited, this,
            [this, p](const QString& text) { writeFrom(p, [&] { model_.writeText(p, text); }); });
    return box;
}

void ParameterTabs::writeFrom(Param p, const std::function<void()>& write)
{
    // The outer writer is restored after a nested write. guard() catches what the write throws and
    // reports it over the editor, so writer_ is restored even then.
    const std::optional<Param> outer = writer_;
    writer_ = p;
    Messages::guard(editor(p), write);
    writer_ = outer;
}

void ParameterTabs::showValue(Param p)
{
    QWidget* w = editor(p);
    const SealDesign& d = model_.design();
    // The flag is restored, not cleared, so a show nested in another does not end the outer one's
    // guard.
    const bool outer = showing_;
    showing_ = true;
    switch (paramSpec(p).kind) {
    case ParamKind::Length:
    case ParamKind::Integer:
        static_cast<NumberBox*>(w)->setValue(d.number(p));
        break;
    case ParamKind::Choice:
        static_cast<QComboBox*>(w)->setCurrentIndex(d.choice(p));
        break;
    case ParamKind::Face: {
        auto* box = static_cast<QComboBox*>(w);
        // MatchFixedString matches without regard to case. A name not in the list clears the
        // selection to -1, and the name is then put in the edit text.
        const int item = box->findText(d.string(p), Qt::MatchFixedString);
        box->setCurrentIndex(item);
        if (item < 0)
            box->setEditText(d.string(p));
        break;
    }
    case ParamKind::Text: {
        auto* box = static_cast<QLineEdit*>(w);
        // Setting only a changed text keeps the cursor where the user left it.
        if (box->text() != d.string(p))
            box->setText(d.string(p));
        break;
    }
    }
    showing_ = outer;
}

void ParameterTabs::showNumber(NumberBox* box, Param p)
{
    const double held = model_.design().number(p);
    // Example: a held 39.6875 shows "39.7". If the box holds it and shows "39.7", nothing happens;
    // a typed "39.70" differs, so the box is rewritten.
    if (box->value() == held && box->text() == box->textFromValue(held))
        return;
    const bool outer = showing_;
    showing_ = true;
    box->setValue(held); // rewrites the text even when the value is unchanged
    showing_ = outer;
}

void ParameterTabs::applyEnabling(const SealDesign& d)
{
    for (const ParamSpec& s : paramTable())
        editors_[static_cast<int>(s.param)]->setEnabled(inEffect(d, s.param));
    // The figure button follows its own rule, apart from the parameters.
    figureButton_->setEnabled(figureButtonEnabled(d));
}

void ParameterTabs::showOutputSize(const QString& text, bool beyondPreview)
{
    outputSizeText_ = text;
    beyondPreview_ = beyondPreview;
    // The preview cuts the seal at the canvas; the true-size exports draw it whole.
    const QString note = beyondPreview ? tr("（超出预览）") : QString();
    // The text is stored untranslated, so retranslate() can show it again in the new language.
    outputSize_->setText(outputSizeIn(text, QLocale::system()) + note);
}

QString ParameterTabs::outputSizeIn(const QString& text, const QLocale& locale)
{
    // The trace writes both sizes with one decimal and a point, in Chinese.
    static const QRegularExpression sizes(QStringLiteral("^当前输出:长(\\S+) x 宽(\\S+)$"));
    const QRegularExpressionMatch m = sizes.match(text);
    if (!m.hasMatch())
        return text;
    // Only the decimal point changes with the locale: 35.5 becomes 35,5 where the comma is the
    // decimal point. A text that does not match is shown unchanged.
    const auto number = [&](int i) {
        return m.captured(i).replace(QLatin1Char('.'), locale.decimalPoint());
    };
    return tr("当前输出:长%1 x 宽%2").arg(number(1), number(2));
}

void ParameterTabs::retranslate()
{
    // Each tab is found by its page widget and given its translated name.
    for (int i = 0; i < pages_.size(); ++i)
        tabs_->setTabText(tabs_->indexOf(pages_[i]), tr(ParameterTabNames[i]));
    for (const Caption& c : std::as_const(captions_)) {
        if (auto* group = qobject_cast<QGroupBox*>(c.widget))
            group->setTitle(paramText(c.source));
        else
            static_cast<QLabel*>(c.widget)->setText(paramText(c.source));
    }
    for (const ParamSpec& s : paramTable()) {
        if (s.kind != ParamKind::Choice)
            continue;
        auto* box = static_cast<QComboBox*>(editor(s.param));
        const QStringList items = s.items();
        // Items are renamed in place by index, which keeps the selection; the box is then refitted
        // to the new widths.
        for (int i = 0; i < items.size(); ++i)
            box->setItemText(i, paramText(items[i]));
        fitChoiceBox(box);
    }
    figureButton_->setText(tr(FigureButton));
    unit_->setText(tr(UnitNote));
    // Formats the kept size text again in the new language and locale.
    showOutputSize(outputSizeText_, beyondPreview_);
    // Realigns the labels, since the new texts have new widths.
    alignRowCaptions();
}

void ParameterTabs::alignRowCaptions()
{
    // Rows of one group start their boxes at one place, in a language whose labels differ in
    // width as in one whose labels are all two characters.
    for (const QList<QLabel*>& group : std::as_const(rowCaptions_)) {
        // Each group's full-row captions take the width of its widest one, so their boxes start at
        // one place.
        int widest = 0;
        for (const QLabel* caption : group)
            widest = std::max(widest, caption->sizeHint().width());
        for (QLabel* caption : group)
            caption->setMinimumWidth(widest);
    }
}

} // namespace veve
