#include "app/helptexts.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstddef>

namespace veve {

namespace {

// The window's tr() context, so that the lines translate with its other texts.
constexpr const char* kContext = "veve::HelpWindow";

// Three lines say what this program does, not what its Windows ancestor did: the library is
// SQLite, and there are four export types, GIF and PNG both with a transparent seal.
const char* const kText1[] = {
    QT_TRANSLATE_NOOP("veve::HelpWindow", "外框:"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　图章、椭圆章、方章、菱形章、三角章等都是通过外框效果形成。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　外框粗细通边[线宽]做调整(为0时无边框)。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　图符为[五星]时，由圆心位置按半径伸缩显示正五角星；改为自定义方"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　式时，可自由载入用户自定图形(如邮储、党徽、国徽等)来做效果。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　图符的高、宽、水平及垂直偏移等可做调整。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　中心线/框：程序通过方形及[线宽、高度、宽度、偏移、间距]等"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　设置中心框。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　当[线宽]、[高度]设为一定值时则为中心线(直线)。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "文本1、2、3："),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　分别控制三种文本显示方式。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　通过调整字体、字宽、字高、平环排列方式、环排半径、角度、水平及"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　垂直偏移来做效果。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "特效："),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　通过调整各种属性来实现图章的各种特效。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　包含特效：翻转、透明、灰度、浮雕、反相、高斯模糊、任意角度旋转"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　、亮度/对比度/饱和度/锐化/海绵/磨砂效果等特效。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "印章库："),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　程序采用SQLite做印章库数据存储媒介，将各项设置及缩略图保存到印"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　章库中。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　当保存的[图章名称]已存在时，您可选择是否覆盖原图章方案。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　删除图章方案可通过[编辑印章库]实现。"),
};

const char* const kText2[] = {
    QT_TRANSLATE_NOOP("veve::HelpWindow", "缩放："),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "　程序支持理论缩放无穷倍，如果您的爱机可以承受的话，您可以缩放∞"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　倍，安全起见，程序仅开放1%—1000%倍的放大效果！"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "导出图象："),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　程序默认四种导出图像格式(BMP/JPG/GIF/PNG)。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　用户可在导出图象对话框中做选择来实现。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　导出的图像大小按[缩放]比例生成!"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　若要生成透明图章，请选择Gif或PNG文件格式。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "联系方式:"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　Email：support@veve-seal.example.org"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　ＱＱ：暂无"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "　程序开发：veve 项目组"),
};

template <std::size_t N> QString joined(const char* const (&lines)[N])
{
    QStringList out;
    for (const char* line : lines)
        out << QCoreApplication::translate(kContext, line);
    return out.join(QChar(u'\r'));
}

} // namespace

QString helpText1()
{
    return joined(kText1);
}

QString helpText2()
{
    return joined(kText2);
}

QString withLineFeeds(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QChar(u'\r'), QChar(u'\n'));
    return out;
}

} // namespace veve
