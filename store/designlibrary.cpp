#include "store/designlibrary.h"

#include "model/texttrim.h"
#include "store/librarypicture.h"

#include <QCoreApplication>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::DesignLibrary)
};

// A name short enough for a message.
QString briefName(const QString& name)
{
    constexpr int Shown = 40;
    return name.size() > Shown ? name.left(Shown) + QChar(0x2026) : name;
}

} // namespace

QString DesignLibrary::noticeCaption()
{
    return Text::tr("提示");
}

QString DesignLibrary::failureCaption()
{
    return Text::tr("警告");
}

QString DesignLibrary::startupWarning()
{
    return Text::tr("连接图章库错误,程序将无法保存和提取图章方案!");
}

QString DesignLibrary::removedMessage()
{
    return Text::tr("此图章方案已先移除!");
}

Expected<void> DesignLibrary::open(const QString& path, const StoreOptions& options)
{
    return store_.open(path, options);
}

bool DesignLibrary::openAtStartup(LibraryPrompts& prompts, const QString& path)
{
    const Expected<void> opened = open(path);
    if (opened)
        return true;
    prompts.notify(noticeCaption(),
                   startupWarning() + QStringLiteral("\n\n") + opened.error().message);
    return false;
}

Expected<QList<LibraryEntry>> DesignLibrary::list() const
{
    if (!isReady())
        return fail(Text::tr("No library is open."));
    return store_.entries(false);
}

StampRow DesignLibrary::rowFor(const DesignDocument& design, const QImage& thumbnail,
                               const QString& name) const
{
    StampRow row;
    row.name = name;
    row.drawStyle = design.drawStyle;
    // The picture goes with a custom figure only; a star design keeps what the row had.
    if (design.design.choice(Param::CB_STYLE) != 0 && !design.figure.isNull())
        row.figure = encodeLibraryPicture(design.figure);
    row.thumbnail = encodeLibraryPicture(thumbnail);
    row.parameters = designColumns(design.design);
    return row;
}

Expected<StoreAnswer> DesignLibrary::save(const DesignDocument& design, const QImage& thumbnail,
                                          const QString& name, bool replace)
{
    if (!isReady())
        return fail(Text::tr("No library is open."));
    const QString trimmed = trimBlanks(name);
    if (trimmed.isEmpty())
        return fail(Text::tr("The design name is empty."));
    Expected<StoreAnswer> r = store_.write(rowFor(design, thumbnail, trimmed), replace);
    if (r && r->outcome == StoreAnswer::Outcome::NameTaken)
        r->notice = Text::tr("A design named \"%1\" is already in the library.").arg(trimmed);
    return r;
}

Expected<StoreAnswer> DesignLibrary::load(DesignModel& model, qint64 id)
{
    if (!isReady())
        return fail(Text::tr("No library is open."));
    Expected<StoreAnswer> read = store_.read(id);
    if (read && read->outcome == StoreAnswer::Outcome::Missing)
        read->notice = removedMessage();
    if (!read || !read->done())
        return read;
    StoreAnswer& r = *read;
    // Decoded first: a picture that cannot be read must not leave a half-loaded design.
    QImage figure;
    const QString name = briefName(r.row.value(QStringLiteral("名称")).toString());
    QStringList notes;
    if (!r.notice.isEmpty())
        notes.append(Text::tr("The design \"%1\" is loaded, but %2.").arg(name, r.notice));
    const QByteArray picture = r.row.value(QStringLiteral("PLAN_PIC")).toByteArray();
    if (!picture.isEmpty()) {
        const Expected<QImage> decoded = decodeLibraryPicture(picture, QStringLiteral("PLAN_PIC"));
        if (decoded)
            figure = *decoded;
        else
            notes.append(Text::tr("The design \"%1\" is loaded without its figure picture. %2")
                             .arg(name, decoded.error().message));
    }
    r.notice = notes.join(u'\n');
    DesignBatch batch(model);
    const int style = r.row.value(QStringLiteral("DRAWSTYLE")).toInt();
    model.setDrawStyle(style);
    model.checkKindOfLoadedDesign(style);
    readDesignColumns(r.row, model);
    model.setFigure(figure);
    return read;
}

Expected<DesignDocument> DesignLibrary::storedDocument(qint64 id, const FaceCatalogue& faces)
{
    DesignModel model(faces);
    const Expected<StoreAnswer> r = load(model, id);
    if (!r)
        return fail(r.error().message, store_.path());
    if (!r->done())
        return fail(r->notice, store_.path());
    DesignDocument d;
    d.drawStyle = model.drawStyle();
    d.design = model.design();
    d.figure = model.figure();
    if (!r->notice.isEmpty())
        d.notices.append(r->notice);
    return d;
}

Expected<StoreAnswer> DesignLibrary::importDocument(const DesignDocument& document,
                                                    const QImage& thumbnail, const QString& name)
{
    const QString base = trimBlanks(name);
    Expected<StoreAnswer> r = save(document, thumbnail, base, false);
    for (int n = 2; r && r->outcome == StoreAnswer::Outcome::NameTaken && n < 1000; ++n)
        r = save(document, thumbnail, QStringLiteral("%1 (%2)").arg(base).arg(n), false);
    return r;
}

void DesignLibrary::saveCommand(const DesignDocument& design, const QImage& thumbnail,
                                LibraryPrompts& prompts)
{
    if (!isReady())
        return;
    const QString name = trimBlanks(
        prompts.askText(Text::tr("保存图章方案"), Text::tr("请输入方案名称　　"), QString()));
    if (name.isEmpty())
        return;
    const StampRow row = rowFor(design, thumbnail, name);
    Expected<StoreAnswer> r = store_.write(row, false);
    if (r && r->outcome == StoreAnswer::Outcome::NameTaken) {
        // Asked with no lock held; the second write replaces whatever holds the name then.
        if (!prompts.askYesNo(noticeCaption(), Text::tr("该图章方案已经存在，是否覆盖？")))
            return;
        r = store_.write(row, true);
    }
    if (!r)
        prompts.notify(failureCaption(), r.error().message);
    else if (r->done())
        prompts.notify(noticeCaption(), name + QChar(13) + Text::tr("图章保存成功!"));
}

void DesignLibrary::loadCommand(DesignModel& model, qint64 id, LibraryPrompts& prompts)
{
    if (!isReady())
        return;
    const Expected<StoreAnswer> r = load(model, id);
    if (!r)
        prompts.notify(failureCaption(), r.error().message);
    else if (!r->notice.isEmpty())
        prompts.notify(noticeCaption(), r->notice);
}

} // namespace veve
