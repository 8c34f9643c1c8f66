<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Text</name>
    <message>
        <source>a whole number from 0 to 4294967295</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve</name>
    <message>
        <source>Kesto图章制作</source>
        <translation>Kesto Seal Maker</translation>
    </message>
</context>
<context>
    <name>veve::CodeFieldCheck</name>
    <message>
        <source>统一社会信用代码第 %1 位“%2”有误：只用数字和除 I、O、S、V、Z 以外的大写字母。</source>
        <translation>Character %1 of the unified social credit code, “%2”, is wrong: only digits and capital letters other than I, O, S, V and Z are used.</translation>
    </message>
    <message>
        <source>统一社会信用代码第 %1 位“%2”有误：校验码应为“%3”。</source>
        <translation>Character %1 of the unified social credit code, “%2”, is wrong: the check character should be “%3”.</translation>
    </message>
</context>
<context>
    <name>veve::DesignFile</name>
    <message>
        <source>The design file &quot;%1&quot; lacks &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the design file &quot;%1&quot;, &quot;%2&quot; must be %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>true or false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the design file &quot;%1&quot;, &quot;%2&quot; = %3 is out of range and is read as %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the design file &quot;%1&quot;, &quot;%2&quot; has %3 characters; the first %4 are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a colour written #RRGGBB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>figure of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The figure picture of the design file &quot;%1&quot; is not base64 and is left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The figure picture of the design file &quot;%1&quot; is left out: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a veve design file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The design file &quot;%1&quot; has format version %2; this veve reads version %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a design file: it is nested too deeply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a design file: it is not JSON (error at byte %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a design file: it holds a number too large to read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the design file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The design file &quot;%1&quot; is too large (%2 MiB); at most %3 MiB is read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::DesignFileCommands</name>
    <message>
        <source>最近打开</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Unsaved Changes</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Do&amp;n&apos;t Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>图章设计另存为</source>
        <translation>Save Design As</translation>
    </message>
    <message>
        <source>打开图章设计</source>
        <translation>Open Design</translation>
    </message>
    <message>
        <source>图章设计文件 (*.veve)</source>
        <translation>Seal designs (*.veve)</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>另存为…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>图章方案已修改，是否保存？</source>
        <translation>The design has unsaved changes. Do you want to save them?</translation>
    </message>
    <message>
        <source>文件“%1”已不存在，已从最近打开的列表中移除。</source>
        <translation>The file “%1” no longer exists and has been removed from the recent files.</translation>
    </message>
    <message>
        <source>印章</source>
        <translation>seal</translation>
    </message>
</context>
<context>
    <name>veve::DesignHistory</name>
    <message>
        <source>Change %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the seal kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the figure picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the effects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the frosting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the ink color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::DesignLibrary</name>
    <message>
        <source>提示</source>
        <translation>Seal Library</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>连接图章库错误,程序将无法保存和提取图章方案!</source>
        <translation>Cannot open the seal library. Designs cannot be saved to it or opened from it.</translation>
    </message>
    <message>
        <source>此图章方案已先移除!</source>
        <translation>This design has already been removed.</translation>
    </message>
    <message>
        <source>No library is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The design name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A design named &quot;%1&quot; is already in the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The design &quot;%1&quot; is loaded, but %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The design &quot;%1&quot; is loaded without its figure picture. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存图章方案</source>
        <translation>Save to Library</translation>
    </message>
    <message>
        <source>请输入方案名称&#x3000;&#x3000;</source>
        <translation>Design name:</translation>
    </message>
    <message>
        <source>该图章方案已经存在，是否覆盖？</source>
        <translation>A design with this name already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>图章保存成功!</source>
        <translation>The design has been saved.</translation>
    </message>
</context>
<context>
    <name>veve::EffectsTab</name>
    <message>
        <source>高斯模糊&#x3000;(%1)</source>
        <translation>Gaussian blur (%1)</translation>
    </message>
    <message>
        <source>亮度&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation>Brightness (%1)</translation>
    </message>
    <message>
        <source>对比度&#x3000;&#x3000;(%1)</source>
        <translation>Contrast (%1)</translation>
    </message>
    <message>
        <source>饱和度&#x3000;&#x3000;(%1)</source>
        <translation>Saturation (%1)</translation>
    </message>
    <message>
        <source>锐化&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation>Sharpen (%1)</translation>
    </message>
    <message>
        <source>海绵&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation>Sponge (%1)</translation>
    </message>
    <message>
        <source>磨砂&#x3000;&#x3000;&#x3000;(%1)</source>
        <translation>Frosting (%1)</translation>
    </message>
    <message>
        <source>块&#x3000;(%1)</source>
        <translation>Grain (%1)</translation>
    </message>
    <message>
        <source>水平翻转</source>
        <translation>Flip horizontally</translation>
    </message>
    <message>
        <source>垂直翻转</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>透明背景</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>浮雕</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>绕中心旋转角度</source>
        <translation>Rotation angle</translation>
    </message>
</context>
<context>
    <name>veve::EngravingProof</name>
    <message>
        <source>an engraving proof is written as SVG or PDF.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::ExportDialog</name>
    <message>
        <source>FSel</source>
        <translation>Export as Image</translation>
    </message>
    <message>
        <source>印章</source>
        <translation>seal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>分辨率(&amp;R)</source>
        <translation>&amp;Resolution</translation>
    </message>
    <message>
        <source>按缩放比例</source>
        <translation>As zoomed</translation>
    </message>
    <message>
        <source>%1 dpi，实际尺寸</source>
        <translation>%1 dpi, actual size</translation>
    </message>
    <message>
        <source>SVG、PDF 和指定分辨率的图片按实际尺寸输出，不含特效。</source>
        <translation>SVG, PDF and pictures at a set resolution are written at actual size, without effects.</translation>
    </message>
    <message>
        <source>保存到 %1</source>
        <translation>Save in %1</translation>
    </message>
    <message>
        <source>文件名不能为空，也不能含有“/”。</source>
        <translation>The file name must not be empty or contain “/”.</translation>
    </message>
    <message>
        <source>不能导出为“%1”类型。请选择 BMP、JPG、GIF、PNG、SVG 或 PDF。</source>
        <translation>Cannot export as “%1”. Choose BMP, JPG, GIF, PNG, SVG or PDF.</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>无法创建导出文件夹 %1。</source>
        <translation>Cannot create the export folder %1.</translation>
    </message>
    <message>
        <source>%1 已存在。要替换它吗？</source>
        <translation>%1 already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>导出为图像</source>
        <translation>Export as Image</translation>
    </message>
    <message>
        <source>实际尺寸</source>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>刻章稿(&amp;E)</source>
        <translation>&amp;Engraving proof</translation>
    </message>
    <message>
        <source>黑色、左右镜像的印章，按实际尺寸，带裁切线、10 毫米比例尺和外形尺寸</source>
        <translation>The seal in black, mirrored, at its true size, with crop marks, a 10 mm scale bar and its outer size</translation>
    </message>
    <message>
        <source>负片(&amp;N)</source>
        <translation>&amp;Negative</translation>
    </message>
    <message>
        <source>正在导出 %1…</source>
        <translation>Exporting %1…</translation>
    </message>
</context>
<context>
    <name>veve::Exporter</name>
    <message>
        <source>out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a picture is not a vector document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot reduce the colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a link; it is left alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::FigureImport</name>
    <message>
        <source>图片文件</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>打开图片</source>
        <translation>Open Picture</translation>
    </message>
</context>
<context>
    <name>veve::FigureReader</name>
    <message>
        <source>The picture &quot;%1&quot; has %2 scans; at most %3 are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the picture &quot;%1&quot; as %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder gave no picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; is empty (%2 x %3 pixels).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; is too large (%2 x %3 pixels); at most %4 pixels a side and %5 megapixels are accepted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture file &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture file &quot;%1&quot; is too large (%2 MiB); at most %3 MiB is accepted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open the file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder failed, probably for lack of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot start a decoder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>decoding used more processor time than allowed and was stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder ended without an answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the Windows metafile &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends too early</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the drawing device failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is damaged or not a Windows metafile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the enhanced metafile &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the converter emf2svg-conv is not installed (Debian package emf2svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write a temporary copy: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot start emf2svg-conv: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>emf2svg-conv failed (exit code %1)%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>libwmf could not be started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>libwmf was built without PNG output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>libwmf produced no picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is damaged or not an enhanced metafile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no temporary folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>emf2svg-conv wrote no drawing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the converted drawing is too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the converted drawing cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it claims %1 x %2 pixels, more than its %3 bytes can hold, and is refused unread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder crashed (signal %1: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder ended unexpectedly (signal %1: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder made no progress for %1 seconds (stopped or blocked) and was stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drawing used more than %1 seconds of processor time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>emf2svg-conv used more than %1 seconds of processor time and was stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder tried something its sandbox forbids (such as opening a file) and was stopped (signal %1: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder could not close its sandbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be run</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::HelpWindow</name>
    <message>
        <source>外框:</source>
        <translation>Frame:</translation>
    </message>
    <message>
        <source>&#x3000;图章、椭圆章、方章、菱形章、三角章等都是通过外框效果形成。</source>
        <translation>  Round, oval, square, diamond and triangle seals all take</translation>
    </message>
    <message>
        <source>&#x3000;外框粗细通边[线宽]做调整(为0时无边框)。</source>
        <translation>  their shape from the frame; [Line width] sets its weight.</translation>
    </message>
    <message>
        <source>&#x3000;图符为[五星]时，由圆心位置按半径伸缩显示正五角星；改为自定义方</source>
        <translation>  With the figure [Star], a star grows from the center by</translation>
    </message>
    <message>
        <source>&#x3000;式时，可自由载入用户自定图形(如邮储、党徽、国徽等)来做效果。</source>
        <translation>  [Radius]; with [Picture], load an emblem or logo of your own.</translation>
    </message>
    <message>
        <source>&#x3000;图符的高、宽、水平及垂直偏移等可做调整。</source>
        <translation>  The figure&apos;s height, width and X and Y offsets can be set.</translation>
    </message>
    <message>
        <source>&#x3000;中心线/框：程序通过方形及[线宽、高度、宽度、偏移、间距]等</source>
        <translation>  Center box/line: a box set by [Line width, Height, Width,</translation>
    </message>
    <message>
        <source>&#x3000;设置中心框。</source>
        <translation>  Offsets, Spacing].</translation>
    </message>
    <message>
        <source>&#x3000;当[线宽]、[高度]设为一定值时则为中心线(直线)。</source>
        <translation>  With a small [Line width] and [Height] it is a center line.</translation>
    </message>
    <message>
        <source>文本1、2、3：</source>
        <translation>Text 1, 2, 3:</translation>
    </message>
    <message>
        <source>&#x3000;分别控制三种文本显示方式。</source>
        <translation>  The ring text, the inner text and the code line.</translation>
    </message>
    <message>
        <source>&#x3000;通过调整字体、字宽、字高、平环排列方式、环排半径、角度、水平及</source>
        <translation>  Set their font, text width and height, arc or straight</translation>
    </message>
    <message>
        <source>&#x3000;垂直偏移来做效果。</source>
        <translation>  layout, arc radius, angle and X and Y offsets.</translation>
    </message>
    <message>
        <source>特效：</source>
        <translation>Effects:</translation>
    </message>
    <message>
        <source>&#x3000;通过调整各种属性来实现图章的各种特效。</source>
        <translation>  The effect settings give the seal its finish: flips,</translation>
    </message>
    <message>
        <source>&#x3000;包含特效：翻转、透明、灰度、浮雕、反相、高斯模糊、任意角度旋转</source>
        <translation>  transparency, grayscale, emboss, invert, Gaussian blur,</translation>
    </message>
    <message>
        <source>&#x3000;、亮度/对比度/饱和度/锐化/海绵/磨砂效果等特效。</source>
        <translation>  rotation, brightness, contrast, saturation, sharpen, sponge.</translation>
    </message>
    <message>
        <source>印章库：</source>
        <translation>Seal Library:</translation>
    </message>
    <message>
        <source>&#x3000;程序采用SQLite做印章库数据存储媒介，将各项设置及缩略图保存到印</source>
        <translation>  The seal library is an SQLite file that keeps each design</translation>
    </message>
    <message>
        <source>&#x3000;章库中。</source>
        <translation>  with all its settings and a thumbnail.</translation>
    </message>
    <message>
        <source>&#x3000;当保存的[图章名称]已存在时，您可选择是否覆盖原图章方案。</source>
        <translation>  When a name is taken, you may replace that design.</translation>
    </message>
    <message>
        <source>&#x3000;删除图章方案可通过[编辑印章库]实现。</source>
        <translation>  Delete designs in [Seal Library].</translation>
    </message>
    <message>
        <source>缩放：</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>&#x3000;程序支持理论缩放无穷倍，如果您的爱机可以承受的话，您可以缩放∞</source>
        <translation>  In theory the zoom has no limit, if your</translation>
    </message>
    <message>
        <source>&#x3000;倍，安全起见，程序仅开放1%—1000%倍的放大效果！</source>
        <translation>  computer copes; it runs from 1% to 1000%.</translation>
    </message>
    <message>
        <source>导出图象：</source>
        <translation>Export as Image:</translation>
    </message>
    <message>
        <source>&#x3000;程序默认四种导出图像格式(BMP/JPG/GIF/PNG)。</source>
        <translation>  Pictures as BMP, JPG, GIF or PNG:</translation>
    </message>
    <message>
        <source>&#x3000;用户可在导出图象对话框中做选择来实现。</source>
        <translation>  choose the type in the dialog.</translation>
    </message>
    <message>
        <source>&#x3000;导出的图像大小按[缩放]比例生成!</source>
        <translation>  The picture is made at the [Zoom].</translation>
    </message>
    <message>
        <source>&#x3000;若要生成透明图章，请选择Gif或PNG文件格式。</source>
        <translation>  GIF and PNG keep the seal transparent.</translation>
    </message>
    <message>
        <source>联系方式:</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>&#x3000;Email：support@veve-seal.example.org</source>
        <translation>  Email: support@veve-seal.example.org</translation>
    </message>
    <message>
        <source>&#x3000;ＱＱ：暂无</source>
        <translation>  QQ: none yet</translation>
    </message>
    <message>
        <source>&#x3000;程序开发：veve 项目组</source>
        <translation>  Made by the veve project</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>How to Use</translation>
    </message>
    <message>
        <source>关闭(&amp;X)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>感谢您使用本程序！</source>
        <translation>Thank you for using veve!</translation>
    </message>
    <message>
        <source>图章制作软件使用说明</source>
        <translation>SEAL DESIGNER · HOW TO USE</translation>
    </message>
    <message>
        <source>示例章</source>
        <translation>SAMPLE</translation>
    </message>
    <message>
        <source>本程序新增的功能：</source>
        <translation>What this program adds:</translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>实际尺寸：导出为 SVG 或 PDF 时，图章按设计的毫米尺寸输出为矢量图；图片也可按 300、600 或 1200 dpi 以实际尺寸导出。</source>
        <translation>True size: exported as SVG or PDF, the seal is written as vectors at its designed size in millimetres; pictures can also be exported at their true size at 300, 600 or 1200 dpi.</translation>
    </message>
    <message>
        <source>刻章稿：导出 SVG 或 PDF 时勾选[刻章稿]，得到黑色、左右镜像、带裁切线和比例尺的刻章稿，也可选[负片]。</source>
        <translation>Engraving proof: tick [Engraving proof] when exporting SVG or PDF for the seal in black, mirrored, with crop marks and a scale bar; [Negative] gives it as a negative.</translation>
    </message>
    <message>
        <source>设计文件：[文件]菜单可新建、打开、保存、另存为 .veve 设计文件（含图形、颜色和特效），并列出最近打开的文件；把文件拖进窗口也能打开。</source>
        <translation>Design files: the [File] menu makes, opens, saves and saves as .veve design files (with the figure, the colour and the effects) and lists the files opened recently; a file dragged onto the window opens too.</translation>
    </message>
    <message>
        <source>撤销与重做：[编辑]菜单或 Ctrl+Z、Ctrl+Shift+Z 逐步撤销或重做每一次修改。</source>
        <translation>Undo and redo: the [Edit] menu, Ctrl+Z and Ctrl+Shift+Z undo or redo each change, step by step.</translation>
    </message>
    <message>
        <source>模板：[文件] &gt; [从模板新建…] 提供公章、专用章、财务专用章、发票专用章等标准印章的尺寸、字体和样字。</source>
        <translation>Templates: [File] &gt; [New from Template…] gives the sizes, faces and sample texts of the standard seals: official, special-purpose, finance and invoice seals and more.</translation>
    </message>
    <message>
        <source>盖章到 PDF：[文件] &gt; [盖章到PDF…] 把图章按实际尺寸盖在 PDF 文档的指定页上，也可加盖骑缝章。</source>
        <translation>Stamping a PDF: [File] &gt; [Stamp PDF…] places the seal at its true size on chosen pages of a PDF document, also as a seal across the page edges.</translation>
    </message>
    <message>
        <source>打印：打印预览可按实际尺寸打印，也可打印为 PDF 文件。</source>
        <translation>Printing: the print preview prints at actual size, or to a PDF file.</translation>
    </message>
    <message>
        <source>语言：[帮助] &gt; [语言 / Language] 切换中文和英文界面。</source>
        <translation>Language: [Help] &gt; [Language] switches between Chinese and English.</translation>
    </message>
    <message>
        <source>命令行：veve-render 不开窗口生成图章，可按表格批量生成，用法见 veve-render --help。</source>
        <translation>Command line: veve-render makes seals without a window, also in batches from a table; see veve-render --help.</translation>
    </message>
    <message>
        <source>新增功能 »</source>
        <translation>Additions »</translation>
    </message>
    <message>
        <source>« 返回(&amp;B)</source>
        <translation>« &amp;Back</translation>
    </message>
</context>
<context>
    <name>veve::KindMenu</name>
    <message>
        <source>圆形章</source>
        <translation>&amp;Round seal</translation>
    </message>
    <message>
        <source>椭圆章</source>
        <translation>&amp;Oval seal</translation>
    </message>
    <message>
        <source>财务专用章</source>
        <translation>&amp;Finance seal</translation>
    </message>
    <message>
        <source>四字方章</source>
        <translation>Four-&amp;character seal</translation>
    </message>
    <message>
        <source>左一右二方章</source>
        <translation>O&amp;ne left, two right</translation>
    </message>
    <message>
        <source>左二右一方章</source>
        <translation>T&amp;wo left, one right</translation>
    </message>
    <message>
        <source>上一下二方章</source>
        <translation>One &amp;above, two below</translation>
    </message>
    <message>
        <source>上二下一方章</source>
        <translation>Two a&amp;bove, one below</translation>
    </message>
    <message>
        <source>扁形章</source>
        <translation>&amp;Flat seal</translation>
    </message>
    <message>
        <source>菱形章</source>
        <translation>&amp;Diamond seal</translation>
    </message>
    <message>
        <source>三角章</source>
        <translation>&amp;Triangle seal</translation>
    </message>
    <message>
        <source>方形章</source>
        <translation>&amp;Square seal</translation>
    </message>
</context>
<context>
    <name>veve::LibraryEditor</name>
    <message>
        <source>图章设计文件 (*.veve)</source>
        <translation>Seal designs (*.veve)</translation>
    </message>
    <message>
        <source>导出为设计文件</source>
        <translation>Export as Design File</translation>
    </message>
    <message>
        <source>导入设计文件</source>
        <translation>Import Design Files</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>全部删除</source>
        <translation>Delete &amp;All</translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>关闭(&amp;X)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>编辑图单库</source>
        <translation>Seal Library</translation>
    </message>
    <message>
        <source>编辑图单库   -   ( %1 / %2 )</source>
        <translation>Seal Library - (%1 / %2)</translation>
    </message>
    <message>
        <source>导出为设计文件…</source>
        <translation>&amp;Export as Design File…</translation>
    </message>
    <message>
        <source>导入设计文件…</source>
        <translation>&amp;Import Design Files…</translation>
    </message>
    <message>
        <source>确定删除?</source>
        <translation>Delete this design?</translation>
    </message>
    <message>
        <source>确定全部删除?</source>
        <translation>Delete all designs?</translation>
    </message>
    <message>
        <source>修改图章方案名称</source>
        <translation>Rename Design</translation>
    </message>
    <message>
        <source>请输入新名称&#x3000;&#x3000;</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>该图章方案名称已存在!</source>
        <translation>A design with this name already exists.</translation>
    </message>
</context>
<context>
    <name>veve::LibraryPicture</name>
    <message>
        <source>The picture &quot;%1&quot; is too large for a thumbnail (%2 x %3 pixels); at most %4 pixels a side are read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::LibraryStore</name>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the library &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the library &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; holds an interrupted save that cannot be rolled back here: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SQLite driver of Qt is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; took longer than %2 s to answer and was stopped; it may be damaged or built to be slow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the file &quot;%1&quot;, &quot;stamp&quot; is not a plain table.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has no table &quot;stamp&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The table &quot;stamp&quot; lacks the columns %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the texts %1 are cut to %2 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the figure picture (%1 MiB) is larger than %2 MiB and left out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::MainWindow</name>
    <message>
        <source>Tavrin图章制作</source>
        <translation>Tavrin Seal Maker</translation>
    </message>
    <message>
        <source>特效</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>导出为图像</source>
        <translation>&amp;Export as Image…</translation>
    </message>
    <message>
        <source>存入印章库</source>
        <translation>Save to &amp;Library</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>&amp;Copy to Clipboard</translation>
    </message>
    <message>
        <source>缩放预览</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>&amp;Print Preview…</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>设定颜色</source>
        <translation>Ink &amp;Color…</translation>
    </message>
    <message>
        <source>编辑印章库</source>
        <translation>Seal &amp;Library…</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>&amp;How to Use</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>语言 / Language</source>
        <translation>语言 / &amp;Language</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>&amp;System Language</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>从模板新建…</source>
        <translation>New from &amp;Template…</translation>
    </message>
    <message>
        <source>盖章到PDF…</source>
        <translation>Stamp PDF…</translation>
    </message>
    <message>
        <source>选择要盖章的PDF文档</source>
        <translation>Choose the PDF document to stamp</translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
</context>
<context>
    <name>veve::Messages</name>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>内存不足。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>未知错误。</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>veve::PageList</name>
    <message>
        <source>the page list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs last, all, none, odd, even or page numbers and ranges such as 1,3-5, got &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 names page %2, beyond the last page of the %3-page document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; names no page of the %3-page document</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::ParamTable</name>
    <message>
        <source>外框</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>文本1</source>
        <translation>Text 1</translation>
    </message>
    <message>
        <source>文本2</source>
        <translation>Text 2</translation>
    </message>
    <message>
        <source>文本3</source>
        <translation>Text 3</translation>
    </message>
    <message>
        <source> 边线(mm) </source>
        <translation> Border (mm) </translation>
    </message>
    <message>
        <source> 图符(mm) </source>
        <translation> Figure (mm) </translation>
    </message>
    <message>
        <source> 中心框/线(mm) </source>
        <translation> Center box/line (mm) </translation>
    </message>
    <message>
        <source>高&#x3000;度：</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>线&#x3000;宽：</source>
        <translation>Line width:</translation>
    </message>
    <message>
        <source>宽&#x3000;度：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>半&#x3000;径：</source>
        <translation>Radius:</translation>
    </message>
    <message>
        <source>类&#x3000;型：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>X offset</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Y offset</translation>
    </message>
    <message>
        <source>线宽</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>间距</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>半径</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>字体：</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>字高</source>
        <translation>Text height</translation>
    </message>
    <message>
        <source>字宽</source>
        <translation>Text width</translation>
    </message>
    <message>
        <source>加粗</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>排列</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>字&#x3000;高：</source>
        <translation>Text height:</translation>
    </message>
    <message>
        <source>字&#x3000;宽：</source>
        <translation>Text width:</translation>
    </message>
    <message>
        <source>垂直偏移</source>
        <translation>Y offset</translation>
    </message>
    <message>
        <source>水平偏移</source>
        <translation>X offset</translation>
    </message>
    <message>
        <source>五星</source>
        <translation>Star</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>环排</source>
        <translation>Arc</translation>
    </message>
    <message>
        <source>平排</source>
        <translation>Straight</translation>
    </message>
</context>
<context>
    <name>veve::ParameterTabs</name>
    <message>
        <source>外框</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>文本1</source>
        <translation>Text 1</translation>
    </message>
    <message>
        <source>文本2</source>
        <translation>Text 2</translation>
    </message>
    <message>
        <source>文本3</source>
        <translation>Text 3</translation>
    </message>
    <message>
        <source>图符</source>
        <translation>Picture…</translation>
    </message>
    <message>
        <source>设置单位:mm(毫米)</source>
        <translation>Units: mm (millimeters)</translation>
    </message>
    <message>
        <source>当前输出:长%1 x 宽%2</source>
        <translation>Output: %1 x %2 mm</translation>
    </message>
    <message>
        <source>（超出预览）</source>
        <translation> (larger than the preview)</translation>
    </message>
</context>
<context>
    <name>veve::PdfStamp</name>
    <message>
        <source>the document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: it is not a PDF document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: the document is damaged beyond repair (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: the document is encrypted with a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: the document has no pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: it needs more memory than a document may use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a seal across the edges needs two pages or more; the selection names %1, so none is placed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 carries digital signatures, which stamping invalidates; --force stamps it all the same</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no picture of the seal to flatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing to stamp: --pages is none and no seal goes across the edges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no such page: it has %2 pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a page picture needs a size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::PictureStrips</name>
    <message>
        <source>the picture is %1 pixels wide, too narrow for %2 strips.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::PreviewPane</name>
    <message>
        <source> 预览 </source>
        <translation> Preview </translation>
    </message>
    <message>
        <source>缩放(&amp;z)</source>
        <translation>&amp;Zoom</translation>
    </message>
</context>
<context>
    <name>veve::PrintPage</name>
    <message>
        <source>the page cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印章样张</source>
        <translation>SEAL
SAMPLE</translation>
    </message>
    <message>
        <source>仅供核对</source>
        <translation>PROOF
ONLY</translation>
    </message>
    <message>
        <source>veve 印章设计</source>
        <translation>veve seals</translation>
    </message>
    <message>
        <source>印章打印样张</source>
        <translation>Print sample</translation>
    </message>
</context>
<context>
    <name>veve::SealExport</name>
    <message>
        <source>at %1 dpi the picture would be %2 x %3 pixels; at most %4 pixels a side are written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture would be %1 x %2 pixels; at most %3 pixels a side are written. Lower the zoom or the seal&apos;s size.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veve::StampDialog</name>
    <message>
        <source>盖章到PDF – %1</source>
        <translation>Stamp PDF – %1</translation>
    </message>
    <message>
        <source>保存…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>整章</source>
        <translation>Whole seals</translation>
    </message>
    <message>
        <source>last（末页）、all、none、odd、even，或 1,3-5 这样的页码</source>
        <translation>last, all, none, odd, even, or page numbers such as 1,3-5</translation>
    </message>
    <message>
        <source>页码</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>距右边 40 mm、距下边 50 mm</source>
        <translation>40 mm from the right, 50 mm from the bottom</translation>
    </message>
    <message>
        <source>位置 (mm)</source>
        <translation>Position (mm)</translation>
    </message>
    <message>
        <source>骑缝章</source>
        <translation>Across the edge</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上边</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下边</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>边</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>沿边位置</source>
        <translation>Along the edge</translation>
    </message>
    <message>
        <source>向内</source>
        <translation>Inset</translation>
    </message>
    <message>
        <source>印迹</source>
        <translation>Ink</translation>
    </message>
    <message>
        <source>正片叠底</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>矢量</source>
        <translation>Vectors</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>不透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>混合</source>
        <translation>Blend</translation>
    </message>
    <message>
        <source>印章</source>
        <translation>Seal</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>写法不对：可用 last、all、none、odd、even 或 1,3-5 这样的页码</source>
        <translation>Not a page list: use last, all, none, odd, even or numbers such as 1,3-5</translation>
    </message>
    <message>
        <source>没有这样的页：文档共 %1 页</source>
        <translation>No such page: the document has %1 pages</translation>
    </message>
    <message>
        <source>没有要盖章的页</source>
        <translation>No page to stamp</translation>
    </message>
    <message>
        <source>拖动印章放到页面上；稍候显示盖章后的效果。</source>
        <translation>Drag the seal into place; the stamped page follows in a moment.</translation>
    </message>
    <message>
        <source>预览：保存后的页面。</source>
        <translation>Preview: the page as it will be saved.</translation>
    </message>
    <message>
        <source>盖章到PDF</source>
        <translation>Stamp PDF</translation>
    </message>
    <message>
        <source>保存盖章后的PDF</source>
        <translation>Save the stamped PDF</translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>“%1”带有数字签名。盖章会使签名失效。仍要盖章吗？</source>
        <translation>&quot;%1&quot; carries digital signatures, which stamping invalidates. Stamp it all the same?</translation>
    </message>
    <message>
        <source>正在盖章并保存…</source>
        <translation>Stamping and saving…</translation>
    </message>
    <message>
        <source>已保存盖章后的文档：%1</source>
        <translation>The stamped document was saved: %1</translation>
    </message>
</context>
<context>
    <name>veve::TemplateGallery</name>
    <message>
        <source>从模板新建</source>
        <translation>New from Template</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>直径 %1 mm</source>
        <translation>Ø %1 mm</translation>
    </message>
    <message>
        <source>%1 × %2 mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，边宽 %1 mm</source>
        <translation>, rim %1 mm</translation>
    </message>
    <message>
        <source>，五星 %1 mm</source>
        <translation>, star %1 mm</translation>
    </message>
</context>
<context>
    <name>veve::Templates</name>
    <message>
        <source>公章（股份有限公司、国有企业）</source>
        <translation>Official seal, company limited by shares or state-owned</translation>
    </message>
    <message>
        <source>公章（有限责任公司）</source>
        <translation>Official seal, limited liability company</translation>
    </message>
    <message>
        <source>公章（个体、私营）</source>
        <translation>Official seal, sole trader or private business</translation>
    </message>
    <message>
        <source>合同专用章</source>
        <translation>Contract seal</translation>
    </message>
    <message>
        <source>合同专用章（有限责任公司）</source>
        <translation>Contract seal, limited liability company</translation>
    </message>
    <message>
        <source>财务专用章（方形 22 毫米）</source>
        <translation>Finance seal, square 22 mm</translation>
    </message>
    <message>
        <source>财务专用章（方形 25 毫米）</source>
        <translation>Finance seal, square 25 mm</translation>
    </message>
    <message>
        <source>财务专用章（圆形）</source>
        <translation>Finance seal, round</translation>
    </message>
    <message>
        <source>财务专用章（椭圆）</source>
        <translation>Finance seal, oval</translation>
    </message>
    <message>
        <source>发票专用章</source>
        <translation>Invoice seal</translation>
    </message>
    <message>
        <source>公章（中外合资、外资企业）</source>
        <translation>Official seal, joint venture or foreign-owned</translation>
    </message>
    <message>
        <source>法人章（18 毫米）</source>
        <translation>Name seal, 18 mm</translation>
    </message>
    <message>
        <source>法人章（20 毫米）</source>
        <translation>Name seal, 20 mm</translation>
    </message>
</context>
</TS>
