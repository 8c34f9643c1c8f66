/*
 * Holds the help window's texts as untranslated source strings and translates them each time they
 * are asked for. QT_TRANSLATE_NOOP marks the arrays so the translation tools collect them under
 * the window's context, and the helpers translate each entry through QCoreApplication::translate
 * with that same context. The two note blocks are joined with carriage returns and the additions
 * with line feeds; withLineFeeds converts the former for display.
 */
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

// As in kText1, each entry is one displayed line, and the lines are shown in array order because
// joined keeps that order.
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

// QT_TRANSLATE_NOOP only marks the string and yields it unchanged, so these constants hold the
// source text; translation happens when helpAdditionsHeading or helpVersionLine asks for it.
constexpr const char* kAdditionsHeading =
    QT_TRANSLATE_NOOP("veve::HelpWindow", "本程序新增的功能：");
// The %1 is filled in by helpVersionLine with the build's version string.
constexpr const char* kVersion = QT_TRANSLATE_NOOP("veve::HelpWindow", "版本 %1");

// What this program adds, one paragraph each; a label wraps them to its width.
const char* const kAdditions[] = {
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "实际尺寸：导出为 SVG 或 PDF 时，图章按设计的毫米尺寸输出为矢量图；"
                      "图片也可按 300、600 或 1200 dpi 以实际尺寸导出。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "刻章稿：导出 SVG 或 PDF 时勾选[刻章稿]，得到黑色、左右镜像、带裁切线和"
                      "比例尺的刻章稿，也可选[负片]。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "设计文件：[文件]菜单可新建、打开、保存、另存为 .veve 设计文件（含图形、"
                      "颜色和特效），并列出最近打开的文件；把文件拖进窗口也能打开。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "撤销与重做：[编辑]菜单或 Ctrl+Z、Ctrl+Shift+Z 逐步撤销或重做每一次修改。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "模板：[文件] > [从模板新建…] 提供公章、专用章、财务专用章、发票专用章等"
                      "标准印章的尺寸、字体和样字。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow",
                      "盖章到 PDF：[文件] > [盖章到PDF…] 把图章按实际尺寸盖在 PDF 文档的指定页上，"
                      "也可加盖骑缝章。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "打印：打印预览可按实际尺寸打印，也可打印为 PDF 文件。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "语言：[帮助] > [语言 / Language] 切换中文和英文界面。"),
    QT_TRANSLATE_NOOP("veve::HelpWindow", "命令行：veve-render 不开窗口生成图章，可按表格批量生成，"
                                          "用法见 veve-render --help。"),
};

// Taking the array by reference lets N be deduced, so a table can grow without a separate count
// being kept.
template <std::size_t N> QString joined(const char* const (&lines)[N])
{
    QStringList out;
    for (const char* line : lines)
        out << QCoreApplication::translate(kContext, line);
    // join puts the carriage return only between lines, so a three-line table gives a, CR, b, CR,
    // c, with nothing before the first line or after the last.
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

QString helpAdditionsHeading()
{
    return QCoreApplication::translate(kContext, kAdditionsHeading);
}

// The paragraphs are joined with a line feed rather than a carriage return, so this text needs no
// withLineFeeds before a label shows it.
QString helpAdditions()
{
    QStringList out;
    for (const char* paragraph : kAdditions)
        out << QCoreApplication::translate(kContext, paragraph);
    return out.join(QChar(u'\n'));
}

QString helpVersionLine()
{
    // The text is translated first and filled in afterwards, so a translation may move %1 anywhere
    // in its sentence.
    return QCoreApplication::translate(kContext, kVersion).arg(QStringLiteral(VEVE_VERSION));
}

QString withLineFeeds(const QString& text)
{
    QString out = text;
    // The pairs are replaced first: if lone carriage returns were replaced first, each CR LF pair
    // would become two line feeds. For example, a CR LF b CR c becomes a LF b LF c.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QChar(u'\r'), QChar(u'\n'));
    return out;
}

} // namespace veve
