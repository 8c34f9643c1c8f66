#include "app/colourdialog.h"

#include "app/screenfit.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace veve {

ColourDialog::ColourDialog(QColor current, QWidget* parent)
    : QDialog(parent), picker_(new QColorDialog(current))
{
    picker_->setWindowFlags(Qt::Widget);
    picker_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    setWindowTitle(picker_->windowTitle());
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ColourScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(picker_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(scroll, 1);
    column->addWidget(buttons);
    // As large as the picker wants where there is room; ScreenFit shrinks it where there is not.
    const QSize picker = picker_->sizeHint();
    resize(picker.width() + 2 * column->contentsMargins().left(),
           picker.height() + buttons->sizeHint().height() + column->spacing() +
               2 * column->contentsMargins().top());
    ScreenFit::keepOnScreen(this);
}

QColor ColourDialog::colour() const
{
    return picker_->currentColor();
}

} // namespace veve
