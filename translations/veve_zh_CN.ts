<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Text</name>
    <message>
        <source>a whole number from 0 to 4294967295</source>
        <translation>0 到 4294967295 之间的整数</translation>
    </message>
</context>
<context>
    <name>veve</name>
    <message>
        <source>Kesto图章制作</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::CodeFieldCheck</name>
    <message>
        <source>统一社会信用代码第 %1 位“%2”有误：只用数字和除 I、O、S、V、Z 以外的大写字母。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>统一社会信用代码第 %1 位“%2”有误：校验码应为“%3”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::DesignFile</name>
    <message>
        <source>The design file &quot;%1&quot; lacks &quot;%2&quot;.</source>
        <translation>图章设计文件“%1”缺少“%2”。</translation>
    </message>
    <message>
        <source>In the design file &quot;%1&quot;, &quot;%2&quot; must be %3.</source>
        <translation>图章设计文件“%1”中，“%2”必须是%3。</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true 或 false</translation>
    </message>
    <message>
        <source>In the design file &quot;%1&quot;, &quot;%2&quot; = %3 is out of range and is read as %4.</source>
        <translation>图章设计文件“%1”中，“%2” = %3 超出范围，按 %4 读取。</translation>
    </message>
    <message>
        <source>In the design file &quot;%1&quot;, &quot;%2&quot; has %3 characters; the first %4 are read.</source>
        <translation>图章设计文件“%1”中，“%2”有 %3 个字符；只读取前 %4 个。</translation>
    </message>
    <message>
        <source>a colour written #RRGGBB</source>
        <translation>写作 #RRGGBB 的颜色</translation>
    </message>
    <message>
        <source>figure of %1</source>
        <translation>%1 的图符</translation>
    </message>
    <message>
        <source>The figure picture of the design file &quot;%1&quot; is not base64 and is left out.</source>
        <translation>图章设计文件“%1”中的图符图片不是 base64 编码，未载入。</translation>
    </message>
    <message>
        <source>The figure picture of the design file &quot;%1&quot; is left out: %2</source>
        <translation>图章设计文件“%1”中的图符图片未载入：%2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a veve design file.</source>
        <translation>文件“%1”不是 veve 图章设计文件。</translation>
    </message>
    <message>
        <source>The design file &quot;%1&quot; has format version %2; this veve reads version %3.</source>
        <translation>图章设计文件“%1”的格式版本为 %2；本程序只能读取版本 %3。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a design file: it is nested too deeply.</source>
        <translation>文件“%1”不是图章设计文件：嵌套层次过深。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a design file: it is not JSON (error at byte %2).</source>
        <translation>文件“%1”不是图章设计文件：它不是 JSON（第 %2 字节出错）。</translation>
    </message>
    <message>
        <source>Cannot read the design file &quot;%1&quot;: %2</source>
        <translation>无法读取图章设计文件“%1”：%2</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>它不是文件</translation>
    </message>
    <message>
        <source>The design file &quot;%1&quot; is too large (%2 MiB); at most %3 MiB is read.</source>
        <translation>图章设计文件“%1”太大（%2 MiB）；最多读取 %3 MiB。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a design file: it holds a number too large to read.</source>
        <translation>文件“%1”不是图章设计文件：其中有一个大到无法读取的数字。</translation>
    </message>
</context>
<context>
    <name>veve::DesignFileCommands</name>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图章设计另存为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开图章设计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图章设计文件 (*.veve)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另存为…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图章方案已修改，是否保存？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件“%1”已不存在，已从最近打开的列表中移除。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印章</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::DesignHistory</name>
    <message>
        <source>Change %1</source>
        <translation>修改 %1</translation>
    </message>
    <message>
        <source>Change the seal kind</source>
        <translation>修改 图章类型</translation>
    </message>
    <message>
        <source>Change the figure picture</source>
        <translation>修改 图符图片</translation>
    </message>
    <message>
        <source>Change the ink color</source>
        <translation>修改 印章颜色</translation>
    </message>
    <message>
        <source>Change the effects</source>
        <translation>修改 特效</translation>
    </message>
    <message>
        <source>Change the frosting</source>
        <translation>修改 磨砂</translation>
    </message>
    <message>
        <source>Change the design</source>
        <translation>修改 图章方案</translation>
    </message>
</context>
<context>
    <name>veve::DesignLibrary</name>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>警告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接图章库错误,程序将无法保存和提取图章方案!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此图章方案已先移除!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No library is open.</source>
        <translation>没有打开图章库。</translation>
    </message>
    <message>
        <source>The design name is empty.</source>
        <translation>方案名称为空。</translation>
    </message>
    <message>
        <source>A design named &quot;%1&quot; is already in the library.</source>
        <translation>图章库中已有名为“%1”的方案。</translation>
    </message>
    <message>
        <source>The design &quot;%1&quot; is loaded without its figure picture. %2</source>
        <translation>方案“%1”已载入，但没有载入其图案图片。%2</translation>
    </message>
    <message>
        <source>保存图章方案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入方案名称&#x3000;&#x3000;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该图章方案已经存在，是否覆盖？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图章保存成功!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The design &quot;%1&quot; is loaded, but %2.</source>
        <translation>图章方案“%1”已载入，但%2。</translation>
    </message>
</context>
<context>
    <name>veve::EffectsTab</name>
    <message>
        <source>水平翻转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>垂直翻转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>透明背景</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>灰度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浮雕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反相</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>绕中心旋转角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高斯模糊&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>亮度&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对比度&#x3000;&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>饱和度&#x3000;&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>锐化&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>海绵&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磨砂&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>块&#x3000;(%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::EngravingProof</name>
    <message>
        <source>an engraving proof is written as SVG or PDF.</source>
        <translation>刻章稿只能写成 SVG 或 PDF。</translation>
    </message>
</context>
<context>
    <name>veve::ExportDialog</name>
    <message>
        <source>印章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FSel</source>
        <translation>FSel</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存到 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件名不能为空，也不能含有“/”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建导出文件夹 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 已存在。要替换它吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出为图像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分辨率(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按缩放比例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 dpi，实际尺寸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVG、PDF 和指定分辨率的图片按实际尺寸输出，不含特效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能导出为“%1”类型。请选择 BMP、JPG、GIF、PNG、SVG 或 PDF。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实际尺寸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刻章稿(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>黑色、左右镜像的印章，按实际尺寸，带裁切线、10 毫米比例尺和外形尺寸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>负片(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在导出 %1…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::Exporter</name>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>cannot reduce the colors</source>
        <translation>无法减少颜色</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>图片是空的</translation>
    </message>
    <message>
        <source>a picture is not a vector document</source>
        <translation>图片不是矢量文档</translation>
    </message>
    <message>
        <source>it is a link; it is left alone</source>
        <translation>这是一个链接，不予改动</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>这不是文件</translation>
    </message>
    <message>
        <source>not a file name</source>
        <translation>不是文件名</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>已取消</translation>
    </message>
</context>
<context>
    <name>veve::FigureImport</name>
    <message>
        <source>图片文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开图片</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::FigureReader</name>
    <message>
        <source>Cannot read the picture &quot;%1&quot; as %2: %3</source>
        <translation>无法以 %2 格式读取图片“%1”：%3</translation>
    </message>
    <message>
        <source>Cannot read the file &quot;%1&quot;: %2</source>
        <translation>无法读取文件“%1”：%2</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; is empty (%2 x %3 pixels).</source>
        <translation>图片“%1”是空的（%2 x %3 像素）。</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; is too large (%2 x %3 pixels); at most %4 pixels a side and %5 megapixels are accepted.</source>
        <translation>图片“%1”太大（%2 x %3 像素）；每边最多 %4 像素，总共最多 %5 百万像素。</translation>
    </message>
    <message>
        <source>The picture file &quot;%1&quot; does not exist.</source>
        <translation>图片文件“%1”不存在。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation>“%1”不是文件。</translation>
    </message>
    <message>
        <source>The picture file &quot;%1&quot; is too large (%2 MiB); at most %3 MiB is accepted.</source>
        <translation>图片文件“%1”太大（%2 MiB）；最多接受 %3 MiB。</translation>
    </message>
    <message>
        <source>Cannot open the file &quot;%1&quot;: %2</source>
        <translation>无法打开文件“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot read the Windows metafile &quot;%1&quot;: %2</source>
        <translation>无法读取 Windows 图元文件“%1”：%2</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>the file ends too early</source>
        <translation>文件提前结束</translation>
    </message>
    <message>
        <source>the drawing device failed</source>
        <translation>绘图设备出错</translation>
    </message>
    <message>
        <source>the file is damaged or not a Windows metafile</source>
        <translation>文件已损坏或不是 Windows 图元文件</translation>
    </message>
    <message>
        <source>Cannot read the enhanced metafile &quot;%1&quot;: %2</source>
        <translation>无法读取增强型图元文件“%1”：%2</translation>
    </message>
    <message>
        <source>the converter emf2svg-conv is not installed (Debian package emf2svg)</source>
        <translation>未安装转换程序 emf2svg-conv（Debian 软件包 emf2svg）</translation>
    </message>
    <message>
        <source>cannot write a temporary copy: %1</source>
        <translation>无法写入临时副本：%1</translation>
    </message>
    <message>
        <source>cannot start emf2svg-conv: %1</source>
        <translation>无法启动 emf2svg-conv：%1</translation>
    </message>
    <message>
        <source>emf2svg-conv failed (exit code %1)%2</source>
        <translation>emf2svg-conv 运行失败（退出码 %1）%2</translation>
    </message>
    <message>
        <source>libwmf could not be started</source>
        <translation>无法启动 libwmf</translation>
    </message>
    <message>
        <source>libwmf was built without PNG output</source>
        <translation>libwmf 编译时未包含 PNG 输出</translation>
    </message>
    <message>
        <source>libwmf produced no picture</source>
        <translation>libwmf 没有生成图片</translation>
    </message>
    <message>
        <source>the file is damaged or not an enhanced metafile</source>
        <translation>文件已损坏或不是增强型图元文件</translation>
    </message>
    <message>
        <source>no temporary folder: %1</source>
        <translation>无法创建临时文件夹：%1</translation>
    </message>
    <message>
        <source>emf2svg-conv wrote no drawing</source>
        <translation>emf2svg-conv 没有输出图形</translation>
    </message>
    <message>
        <source>the converted drawing is too large</source>
        <translation>转换后的图形太大</translation>
    </message>
    <message>
        <source>the converted drawing cannot be read</source>
        <translation>无法读取转换后的图形</translation>
    </message>
    <message>
        <source>the decoder failed, probably for lack of memory</source>
        <translation>解码失败，可能是内存不足</translation>
    </message>
    <message>
        <source>cannot start a decoder: %1</source>
        <translation>无法启动解码程序：%1</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; has %2 scans; at most %3 are read.</source>
        <translation>图片“%1”有 %2 遍扫描；最多读取 %3 遍。</translation>
    </message>
    <message>
        <source>the decoder gave no picture</source>
        <translation>解码程序没有给出图片</translation>
    </message>
    <message>
        <source>decoding used more processor time than allowed and was stopped</source>
        <translation>解码占用的处理器时间超出允许范围，已被停止</translation>
    </message>
    <message>
        <source>the decoder ended without an answer</source>
        <translation>解码程序未给出结果就已结束</translation>
    </message>
    <message>
        <source>it claims %1 x %2 pixels, more than its %3 bytes can hold, and is refused unread</source>
        <translation>它声称有 %1 x %2 像素，超出其 %3 字节所能容纳，未读取即被拒绝</translation>
    </message>
    <message>
        <source>the decoder crashed (signal %1: %2)</source>
        <translation>解码程序崩溃（信号 %1：%2）</translation>
    </message>
    <message>
        <source>the decoder ended unexpectedly (signal %1: %2)</source>
        <translation>解码程序意外结束（信号 %1：%2）</translation>
    </message>
    <message>
        <source>the decoder made no progress for %1 seconds (stopped or blocked) and was stopped</source>
        <translation>解码程序 %1 秒没有进展（被暂停或阻塞），已被停止</translation>
    </message>
    <message>
        <source>drawing used more than %1 seconds of processor time</source>
        <translation>绘制占用了超过 %1 秒的处理器时间</translation>
    </message>
    <message>
        <source>emf2svg-conv used more than %1 seconds of processor time and was stopped</source>
        <translation>emf2svg-conv 占用了超过 %1 秒的处理器时间，已被停止</translation>
    </message>
    <message>
        <source>the decoder tried something its sandbox forbids (such as opening a file) and was stopped (signal %1: %2)</source>
        <translation>解码程序试图做其沙箱禁止的事（例如打开文件），已被停止（信号 %1：%2）</translation>
    </message>
    <message>
        <source>the decoder could not close its sandbox</source>
        <translation>解码程序无法启用其沙箱</translation>
    </message>
    <message>
        <source>%1 could not be run</source>
        <translation>无法运行 %1</translation>
    </message>
</context>
<context>
    <name>veve::HelpWindow</name>
    <message>
        <source>外框:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;图章、椭圆章、方章、菱形章、三角章等都是通过外框效果形成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;外框粗细通边[线宽]做调整(为0时无边框)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;图符为[五星]时，由圆心位置按半径伸缩显示正五角星；改为自定义方</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;式时，可自由载入用户自定图形(如邮储、党徽、国徽等)来做效果。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;图符的高、宽、水平及垂直偏移等可做调整。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;中心线/框：程序通过方形及[线宽、高度、宽度、偏移、间距]等</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;设置中心框。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;当[线宽]、[高度]设为一定值时则为中心线(直线)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本1、2、3：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;分别控制三种文本显示方式。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;通过调整字体、字宽、字高、平环排列方式、环排半径、角度、水平及</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;垂直偏移来做效果。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>特效：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;通过调整各种属性来实现图章的各种特效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;包含特效：翻转、透明、灰度、浮雕、反相、高斯模糊、任意角度旋转</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;、亮度/对比度/饱和度/锐化/海绵/磨砂效果等特效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印章库：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;程序采用SQLite做印章库数据存储媒介，将各项设置及缩略图保存到印</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;章库中。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;当保存的[图章名称]已存在时，您可选择是否覆盖原图章方案。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;删除图章方案可通过[编辑印章库]实现。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩放：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;程序支持理论缩放无穷倍，如果您的爱机可以承受的话，您可以缩放∞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;倍，安全起见，程序仅开放1%—1000%倍的放大效果！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出图象：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;程序默认四种导出图像格式(BMP/JPG/GIF/PNG)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;用户可在导出图象对话框中做选择来实现。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;导出的图像大小按[缩放]比例生成!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;若要生成透明图章，请选择Gif或PNG文件格式。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>联系方式:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;Email：support@veve-seal.example.org</source>
        <translation>&#x3000;Email：support@veve-seal.example.org</translation>
    </message>
    <message>
        <source>&#x3000;ＱＱ：暂无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;程序开发：veve 项目组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>感谢您使用本程序！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图章制作软件使用说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>示例章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本程序新增的功能：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实际尺寸：导出为 SVG 或 PDF 时，图章按设计的毫米尺寸输出为矢量图；图片也可按 300、600 或 1200 dpi 以实际尺寸导出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刻章稿：导出 SVG 或 PDF 时勾选[刻章稿]，得到黑色、左右镜像、带裁切线和比例尺的刻章稿，也可选[负片]。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设计文件：[文件]菜单可新建、打开、保存、另存为 .veve 设计文件（含图形、颜色和特效），并列出最近打开的文件；把文件拖进窗口也能打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撤销与重做：[编辑]菜单或 Ctrl+Z、Ctrl+Shift+Z 逐步撤销或重做每一次修改。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板：[文件] &gt; [从模板新建…] 提供公章、专用章、财务专用章、发票专用章等标准印章的尺寸、字体和样字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>盖章到 PDF：[文件] &gt; [盖章到PDF…] 把图章按实际尺寸盖在 PDF 文档的指定页上，也可加盖骑缝章。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印：打印预览可按实际尺寸打印，也可打印为 PDF 文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言：[帮助] &gt; [语言 / Language] 切换中文和英文界面。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令行：veve-render 不开窗口生成图章，可按表格批量生成，用法见 veve-render --help。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新增功能 »</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« 返回(&amp;B)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::KindMenu</name>
    <message>
        <source>方形章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圆形章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>椭圆章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>财务专用章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>四字方章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左一右二方章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左二右一方章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一下二方章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上二下一方章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扁形章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>菱形章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三角章</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::LibraryEditor</name>
    <message>
        <source>编辑图单库</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑图单库   -   ( %1 / %2 )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定删除?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定全部删除?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改图章方案名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入新名称&#x3000;&#x3000;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该图章方案名称已存在!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图章设计文件 (*.veve)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出为设计文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入设计文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出为设计文件…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入设计文件…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::LibraryPicture</name>
    <message>
        <source>The picture &quot;%1&quot; is too large for a thumbnail (%2 x %3 pixels); at most %4 pixels a side are read.</source>
        <translation>图片“%1”作为缩略图太大（%2 x %3 像素）；每边最多读取 %4 像素。</translation>
    </message>
</context>
<context>
    <name>veve::LibraryStore</name>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>无法创建文件夹“%1”。</translation>
    </message>
    <message>
        <source>Cannot create the library &quot;%1&quot;: %2</source>
        <translation>无法创建图章库“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot create the library &quot;%1&quot;.</source>
        <translation>无法创建图章库“%1”。</translation>
    </message>
    <message>
        <source>The SQLite driver of Qt is not installed.</source>
        <translation>未安装 Qt 的 SQLite 驱动。</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; does not exist.</source>
        <translation>图章库“%1”不存在。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation>“%1”不是文件。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has no table &quot;stamp&quot;.</source>
        <translation>文件“%1”中没有表“stamp”。</translation>
    </message>
    <message>
        <source>The table &quot;stamp&quot; lacks the columns %1.</source>
        <translation>表“stamp”缺少列 %1。</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; holds an interrupted save that cannot be rolled back here: %2</source>
        <translation>图章库“%1”中有一次中断的保存，在此无法回滚：%2</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; took longer than %2 s to answer and was stopped; it may be damaged or built to be slow.</source>
        <translation>图章库“%1”超过 %2 秒仍未响应，已被停止；它可能已损坏，或被故意做得很慢。</translation>
    </message>
    <message>
        <source>In the file &quot;%1&quot;, &quot;stamp&quot; is not a plain table.</source>
        <translation>文件“%1”中的“stamp”不是普通的数据表。</translation>
    </message>
    <message>
        <source>the texts %1 are cut to %2 characters</source>
        <translation>文本 %1 被截短为 %2 个字符</translation>
    </message>
    <message>
        <source>the figure picture (%1 MiB) is larger than %2 MiB and left out</source>
        <translation>图符图片（%1 MiB）大于 %2 MiB，未载入</translation>
    </message>
</context>
<context>
    <name>veve::MainWindow</name>
    <message>
        <source>Tavrin图章制作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>特效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出为图像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存入印章库</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩放预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定颜色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑印章库</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撤销</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重做</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言 / Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从模板新建…</source>
        <translation></translation>
    </message>
    <message>
        <source>盖章到PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择要盖章的PDF文档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::Messages</name>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>警告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>内存不足。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知错误。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::PageList</name>
    <message>
        <source>the page list</source>
        <translation>页码列表</translation>
    </message>
    <message>
        <source>%1 needs last, all, none, odd, even or page numbers and ranges such as 1,3-5, got &quot;%2&quot;</source>
        <translation>%1 需要 last、all、none、odd、even，或页码与范围（如 1,3-5），得到的是“%2”</translation>
    </message>
    <message>
        <source>%1 names page %2, beyond the last page of the %3-page document</source>
        <translation>%1 指定了第 %2 页，超出了这份 %3 页文档的最后一页</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; names no page of the %3-page document</source>
        <translation>%1“%2”没有指定这份 %3 页文档中的任何一页</translation>
    </message>
</context>
<context>
    <name>veve::ParamTable</name>
    <message>
        <source>外框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 边线(mm) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 图符(mm) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 中心框/线(mm) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高&#x3000;度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线&#x3000;宽：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽&#x3000;度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>半&#x3000;径：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类&#x3000;型：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线宽</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>间距</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>半径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字体：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字高</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字宽</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加粗</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>排列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字&#x3000;高：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字&#x3000;宽：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>垂直偏移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>水平偏移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>五星</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环排</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平排</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::ParameterTabs</name>
    <message>
        <source>图符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置单位:mm(毫米)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>外框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前输出:长%1 x 宽%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（超出预览）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::PdfStamp</name>
    <message>
        <source>the document</source>
        <translation>该文档</translation>
    </message>
    <message>
        <source>cannot read %1: it is not a PDF document</source>
        <translation>无法读取 %1：它不是 PDF 文档</translation>
    </message>
    <message>
        <source>cannot read %1: the document is damaged beyond repair (%2)</source>
        <translation>无法读取 %1：文档损坏，无法修复（%2）</translation>
    </message>
    <message>
        <source>cannot read %1: the document is encrypted with a password</source>
        <translation>无法读取 %1：文档已用密码加密</translation>
    </message>
    <message>
        <source>cannot read %1: the document has no pages</source>
        <translation>无法读取 %1：文档没有页面</translation>
    </message>
    <message>
        <source>cannot read %1: it needs more memory than a document may use</source>
        <translation>无法读取 %1：它需要的内存超过了文档的上限</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>a seal across the edges needs two pages or more; the selection names %1, so none is placed</source>
        <translation>骑缝章至少需要两页；所选页数为 %1，因此不加盖骑缝章</translation>
    </message>
    <message>
        <source>%1 carries digital signatures, which stamping invalidates; --force stamps it all the same</source>
        <translation>%1 带有数字签名，盖章会使签名失效；用 --force 仍然盖章</translation>
    </message>
    <message>
        <source>no picture of the seal to flatten</source>
        <translation>没有可用于栅格化的印章图片</translation>
    </message>
    <message>
        <source>nothing to stamp: --pages is none and no seal goes across the edges</source>
        <translation>没有要盖的章：--pages 为 none，且没有骑缝章</translation>
    </message>
    <message>
        <source>%1 has no such page: it has %2 pages</source>
        <translation>%1 没有这一页：文档共 %2 页</translation>
    </message>
    <message>
        <source>a page picture needs a size</source>
        <translation>页面图片需要尺寸</translation>
    </message>
</context>
<context>
    <name>veve::PictureStrips</name>
    <message>
        <source>the picture is %1 pixels wide, too narrow for %2 strips.</source>
        <translation>图片宽 %1 像素，不够分成 %2 条。</translation>
    </message>
</context>
<context>
    <name>veve::PreviewPane</name>
    <message>
        <source> 预览 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩放(&amp;z)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::PrintPage</name>
    <message>
        <source>the page cannot be drawn</source>
        <translation>无法绘制页面</translation>
    </message>
    <message>
        <source>印章样张</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仅供核对</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>veve 印章设计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印章打印样张</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::SealExport</name>
    <message>
        <source>The picture would be %1 x %2 pixels; at most %3 pixels a side are written. Lower the zoom or the seal&apos;s size.</source>
        <translation>图片将是 %1 x %2 像素；每边最多写入 %3 像素。请降低缩放比例或图章尺寸。</translation>
    </message>
    <message>
        <source>at %1 dpi the picture would be %2 x %3 pixels; at most %4 pixels a side are written.</source>
        <translation>在 %1 dpi 下图片将是 %2 x %3 像素；每边最多写入 %4 像素。</translation>
    </message>
</context>
<context>
    <name>veve::StampDialog</name>
    <message>
        <source>盖章到PDF – %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>整章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last（末页）、all、none、odd、even，或 1,3-5 这样的页码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>距右边 40 mm、距下边 50 mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>骑缝章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右边</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左边</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上边</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下边</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>居中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>边</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沿边位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>向内</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印迹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正片叠底</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>矢量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不透明度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>混合</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写法不对：可用 last、all、none、odd、even 或 1,3-5 这样的页码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有这样的页：文档共 %1 页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有要盖章的页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拖动印章放到页面上；稍候显示盖章后的效果。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预览：保存后的页面。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>盖章到PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存盖章后的PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”带有数字签名。盖章会使签名失效。仍要盖章吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在盖章并保存…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存盖章后的文档：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位置 (mm)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::TemplateGallery</name>
    <message>
        <source>从模板新建</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直径 %1 mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 × %2 mm</source>
        <translation>%1 × %2 mm</translation>
    </message>
    <message>
        <source>，边宽 %1 mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，五星 %1 mm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::Templates</name>
    <message>
        <source>公章（股份有限公司、国有企业）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>公章（有限责任公司）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>公章（个体、私营）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合同专用章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合同专用章（有限责任公司）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>财务专用章（方形 22 毫米）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>财务专用章（方形 25 毫米）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>财务专用章（圆形）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>财务专用章（椭圆）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发票专用章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>公章（中外合资、外资企业）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>法人章（18 毫米）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>法人章（20 毫米）</source>
        <translation></translation>
    </message>
</context>
</TS>
