// veve: the seal designer.

#include "design/designmodel.h"
#include "render/renderpass.h"
#include "render/systemfaces.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

using namespace veve;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veve"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kesto图章制作"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavrin图章制作"));
    window.resize(552, 426);
    auto* preview = new QLabel(&window);
    preview->setAlignment(Qt::AlignCenter);
    preview->setAutoFillBackground(true);
    QPalette pal = preview->palette();
    pal.setColor(QPalette::Window, Qt::white); // the seal's paper is white, not the window grey
    preview->setPalette(pal);
    window.setCentralWidget(preview);

    DesignModel model(systemFaceCatalogue());
    Renderer renderer(model.faces());
    RenderSettings settings;
    QObject::connect(&model, &DesignModel::redrawRequested, &window, [&] {
        renderer.render({model.design(), model.drawStyle(), model.figure(), settings});
        const QImage shown = renderer.canvas().scaled(291, 291, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        preview->setPixmap(QPixmap::fromImage(shown));
    });

    window.show();
    const double dpi = window.screen() ? window.screen()->logicalDotsPerInch() : 96.0;
    model.setMmPerPixel(25.4 / dpi);
    settings.mmPerPixel = model.mmPerPixel();
    model.chooseKind(KindItem::C0);
    return app.exec();
}
