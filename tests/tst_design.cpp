// Tests of the seal design model: the parameter table, holding and clamping of values, change
// notification, the round-seal coupling, the enabling rules, the kind entries and their presets.
#include "model/designmodel.h"
#include "model/enabling.h"
#include "model/paramtable.h"
#include "model/presets.h"
#include "model/sealkind.h"
#include "testfaces.h"

#include <QImage>
#include <QTest>

#include <iterator>
#include <memory>
#include <set>
#include <tuple>
#include <variant>
#include <vector>

using namespace veve;
using K = ParamKind;
using P = Param;

namespace {

constexpr double kMm96 = 25.4 / 96;
constexpr double kMm120 = 25.4 / 120;

int pi(Param p)
{
    return static_cast<int>(p);
}
Param pa(int i)
{
    return static_cast<Param>(i);
}
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}
// The parameter table's row of a parameter.
const auto& tableRow(Param p)
{
    return paramTable()[static_cast<std::size_t>(p)];
}

// Doubles are compared through their exact spelling: QCOMPARE on doubles is fuzzy and would
// hide a missing rounding to 15 significant digits.
QString exact(double v)
{
    return QString::number(v, 'g', 17);
}
// A preview-pixel value in millimetres, held to 15 significant digits.
double toMm(double pixels, double mm)
{
    return QString::number(pixels * mm, 'g', 15).toDouble();
}

QString valueOf(const SealDesign& d, Param p)
{
    switch (tableRow(p).kind) {
    case K::Length:
    case K::Integer:
        return exact(d.number(p));
    case K::Choice:
        return QString::number(d.choice(p));
    case K::Face:
    case K::Text:
        break;
    }
    return d.string(p);
}

// Writes a value the way its parameter's kind is written; a QString for a number is entry text.
bool write(DesignModel& m, Param p, const QVariant& v, WriteOrigin origin = WriteOrigin::Program)
{
    switch (tableRow(p).kind) {
    case K::Choice:
        return m.writeChoice(p, v.toInt(), origin);
    case K::Face:
        return m.writeFace(p, v.toString());
    case K::Text:
        return m.writeText(p, v.toString());
    default:
        return v.typeId() == QMetaType::QString ? m.writeNumberText(p, v.toString())
                                                : m.writeNumber(p, v.toDouble());
    }
}

// Records what a model announces.
struct Recorder {
    QObject ctx;
    QList<Param> changed;
    int redraws = 0;
    int imports = 0;
    explicit Recorder(DesignModel& m)
    {
        QObject::connect(&m, &DesignModel::parameterChanged, &ctx,
                         [this](Param p) { changed << p; });
        QObject::connect(&m, &DesignModel::redrawRequested, &ctx, [this] { ++redraws; });
        QObject::connect(&m, &DesignModel::figureImportRequested, &ctx, [this] { ++imports; });
    }
    void clear() { changed.clear(), redraws = 0, imports = 0; }
};

// The parameters in canonical order: key, control name (empty: the key), kind, range, initial.
struct ParamRow {
    const char* key;
    const char* control;
    K kind;
    double lower, upper;
    const char* initial;
};
const ParamRow kParams[] = {
    {"PLAN_H", "", K::Length, 0, 291, "150"},
    {"SPE_W", "", K::Length, 0, 99, "3"},
    {"PLAN_W", "", K::Length, 0, 291, "150"},
    {"SPE_STAR", "SPE_Star", K::Length, 0, 291, "40"},
    {"CB_STYLE", "CB_Style", K::Choice, 0, 0, "0"},
    {"SPB_H", "", K::Length, 0, 291, "54"},
    {"SPB_W", "", K::Length, 0, 291, "54"},
    {"SPB_L", "", K::Length, -291, 291, "0"},
    {"SPB_T", "", K::Length, -291, 291, "0"},
    {"CL_W", "", K::Length, 0, 291, "150"},
    {"CL_T", "", K::Length, -291, 291, "0"},
    {"CL_L", "", K::Length, -291, 291, "0"},
    {"CL_H", "", K::Length, 0, 291, "3"},
    {"CL_LW", "", K::Length, 0, 291, "0"},
    {"CL_JJ", "", K::Length, 0, 200, "0"},
    {"SPE_F_R", "", K::Length, 0, 291, "70"},
    {"SPE_JD", "", K::Integer, 0, 360, "230"},
    {"FONTD", "FontD", K::Face, 0, 0, "宋体"},
    {"SPE_F_H", "", K::Length, 1, 200, "25"},
    {"SPE_F_W", "", K::Length, 1, 200, "8"},
    {"SPE_F_B", "", K::Integer, 0, 10, "4"},
    {"LE_TXT", "", K::Text, 0, 0, ""},
    {"CB_F1_STYLE", "CB_F1_Style", K::Choice, 0, 0, "0"},
    {"F1_W", "", K::Length, 0, 291, "145"},
    {"F1_L", "", K::Length, -291, 291, "0"},
    {"F1_T", "", K::Length, -291, 291, "0"},
    {"F1_H", "", K::Length, 0, 291, "145"},
    {"FONTD2", "FontD2", K::Face, 0, 0, "宋体"},
    {"SPE_TXT_2", "", K::Text, 0, 0, ""},
    {"SPE_F2_H", "", K::Length, 1, 200, "25"},
    {"SPE_F2_W", "", K::Length, 1, 200, "4"},
    {"SPE_F2_T", "", K::Length, -291, 291, "30"},
    {"SPE_F2_XW", "", K::Length, 0, 291, "66"},
    {"SPE_F2_L", "", K::Length, -291, 291, "3"},
    {"CODE_WT", "Code_WT", K::Integer, 0, 10, "4"},
    {"CODE_JD", "Code_JD", K::Integer, 0, 360, "60"},
    {"CODE_R", "Code_R", K::Length, 0, 291, "60"},
    {"CODE_W", "Code_W", K::Length, 1, 200, "5"},
    {"CODE_H", "Code_H", K::Length, 1, 200, "10"},
    {"TXT_CODE", "TXT_Code", K::Text, 0, 0, ""},
    {"FONT_CODE", "Font_Code", K::Face, 0, 0, ""},
    {"CODE_STYLE", "Code_Style", K::Choice, 0, 0, "0"},
    {"CODE_L", "Code_L", K::Length, -291, 291, "0"},
    {"CODE_WIDTH", "Code_Width", K::Length, 0, 291, "145"},
    {"CODE_T", "Code_T", K::Length, -291, 291, "40"},
    {"CODE_HEIGHT", "Code_Height", K::Length, 0, 291, "145"},
};

// A few characteristic numbers and choices of each kind's preset (lengths in preview pixels);
// nullptr: the preset leaves the value as it was.
struct Golden {
    const char* key;
    const char* value;
};
struct PresetGolden {
    KindItem item;
    std::vector<Golden> values;
};
const PresetGolden kPresetGolden[] = {
    {KindItem::C0,
     {{"PLAN_H", "150"},
      {"CL_JJ", "50"},
      {"CODE_R", "61.8"},
      {"CODE_JD", "80"},
      {"CB_STYLE", "0"},
      {"CODE_HEIGHT", nullptr}}},
    {KindItem::C1,
     {{"PLAN_W", "170"},
      {"CL_H", "0.5"},
      {"SPE_JD", "145"},
      {"CODE_T", "40"},
      {"CODE_HEIGHT", "110"}}},
    {KindItem::N1,
     {{"PLAN_H", "100"},
      {"F1_T", "25"},
      {"SPE_F2_T", "-13"},
      {"CODE_T", "18"},
      {"CB_F1_STYLE", "1"},
      {"CODE_HEIGHT", nullptr}}},
    {KindItem::NF_4,
     {{"SPE_F_W", "15"},
      {"SPE_F2_XW", "60"},
      {"SPE_F2_L", "0"},
      {"CODE_W", "8"},
      {"CODE_HEIGHT", "145"}}},
    {KindItem::N6, {{"SPE_F_H", "60"}, {"F1_L", "-15"}, {"SPE_F2_T", "-30"}, {"CODE_L", "48"}}},
    {KindItem::N7, {{"SPE_F_W", "13"}, {"SPE_F2_L", "-21"}, {"CODE_H", "60"}, {"CODE_T", "-30"}}},
    {KindItem::N9, {{"SPE_F_W", "30"}, {"F1_L", "0"}, {"SPE_F2_L", "2"}, {"CODE_W", "15"}}},
    {KindItem::N10, {{"SPE_F2_W", "25"}, {"F1_L", "5"}, {"SPE_F2_L", "-13"}, {"CODE_H", "60"}}},
    {KindItem::C3,
     {{"PLAN_H", "25"},
      {"PLAN_W", "60"},
      {"SPE_F2_H", "20"},
      {"SPE_F2_L", "1"},
      {"CODE_HEIGHT", nullptr}}},
    {KindItem::C4,
     {{"SPE_W", "2"},
      {"CL_W", "75"},
      {"CL_LW", "1.1"},
      {"CL_JJ", "0"},
      {"F1_L", "58"},
      {"CODE_HEIGHT", nullptr}}},
    {KindItem::C5,
     {{"SPE_STAR", "40"},
      {"CL_T", "-26"},
      {"F1_H", "145"},
      {"CODE_L", "-3"},
      {"CODE_HEIGHT", "41"}}},
};

struct PresetRuleRow {
    const char* tag;
    std::vector<PresetValue> values;
    Param param;
    const char* expected;
};

const std::vector<PresetRuleRow>& presetRuleRows()
{
    static const std::vector<PresetRuleRow> rows = {
        {"length converted", {{P::SPE_W, 4.0}}, P::SPE_W, "2"},
        {"text as given", {{P::LE_TXT, u8("a  b")}}, P::LE_TXT, "a  b"},
        {"choice out of items", {{P::CB_F1_STYLE, 3}}, P::CB_F1_STYLE, "-1"},
        {"face matched", {{P::FONTD2, u8("dejavu sans")}}, P::FONTD2, "DejaVu Sans"},
        {"face not offered", {{P::FONTD, u8("Nope")}}, P::FONTD, ""},
        {"integer not converted", {{P::SPE_JD, 100.0}}, P::SPE_JD, "100"},
        {"length clamped after conversion", {{P::SPE_W, 1000.0}}, P::SPE_W, "99"},
        {"missing number", {{P::SPE_F_H, 30.0}}, P::SPE_W, "7"},
        {"missing choice", {{P::SPE_W, 1.0}}, P::CODE_STYLE, "1"},
        {"missing face", {{P::SPE_W, 1.0}}, P::FONTD, "Noto Sans CJK SC"},
        {"missing text cleared", {{P::SPE_W, 1.0}}, P::LE_TXT, ""},
        {"empty text cleared", {{P::TXT_CODE, QString()}}, P::TXT_CODE, ""},
    };
    return rows;
}

} // namespace

class TstDesign : public QObject {
    Q_OBJECT

private slots:
    // Every row of the parameter table, in canonical order.
    void parameterTable_data()
    {
        QTest::addColumn<int>("index");
        QCOMPARE(static_cast<int>(std::size(kParams)), 46); // with exactly four integers
        QCOMPARE(ParamCount, 46);
        for (int i = 0; i < ParamCount; ++i)
            QTest::newRow(kParams[i].key) << i;
    }
    void parameterTable()
    {
        QFETCH(int, index);
        const ParamRow& r = kParams[index];
        const auto& s = paramTable().at(index);
        const QString key = QString::fromLatin1(r.key);
        const QString control = QString::fromLatin1(*r.control ? r.control : r.key);
        QCOMPARE(s.param, pa(index));
        QCOMPARE(QString::fromLatin1(s.key), key);
        QCOMPARE(keyOf(pa(index)), key);
        QCOMPARE(QString::fromLatin1(s.control), control);
        QCOMPARE(control.toUpper(), key); // the key is the control's name in upper case
        QCOMPARE(s.kind, r.kind);
        const QString initial = valueOf(SealDesign(), s.param);
        if (s.isNumber()) {
            QCOMPARE(exact(s.lower), exact(r.lower));
            QCOMPARE(exact(s.upper), exact(r.upper));
            QCOMPARE(exact(s.step()), exact(s.kind == K::Length ? 0.1 : 1.0));
            QCOMPARE(initial, exact(QByteArray(r.initial).toDouble()));
        } else {
            QCOMPARE(initial, u8(r.initial));
        }
        QStringList items;
        if (s.param == P::CB_STYLE)
            items = QStringList{u8("五星"), u8("自定义")};
        else if (s.kind == K::Choice)
            items = QStringList{u8("环排"), u8("平排")};
        QCOMPARE(s.items(), items);
    }

    // Keys are looked up without regard to case; anything else names no parameter.
    void paramByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected"); // -1: none
        QTest::newRow("upper") << u8("PLAN_H") << pi(P::PLAN_H);
        QTest::newRow("lower") << u8("code_height") << pi(P::CODE_HEIGHT);
        QTest::newRow("control spelling") << u8("TXT_Code") << pi(P::TXT_CODE);
        QTest::newRow("mixed") << u8("sPe_F2_xW") << pi(P::SPE_F2_XW);
        QTest::newRow("kind line") << u8("DRAWSTYLE") << -1;
        QTest::newRow("prefix") << u8("PLAN") << -1;
        QTest::newRow("longer") << u8("PLAN_HH") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void paramByKey()
    {
        QFETCH(QString, key);
        QFETCH(int, expected);
        const std::optional<Param> p = veve::paramByKey(key);
        QCOMPARE(p ? pi(*p) : -1, expected);
    }

    // How a written value is held: numbers clamped (integers rounded half to even, lengths to
    // 15 significant digits), unreadable number text gives the lower bound, a choice outside
    // the items gives -1, a face takes the catalogue's spelling or becomes empty, texts stay
    // exactly as written. A QString input to a number goes through the entry text.
    void writes_data()
    {
        QTest::addColumn<int>("param");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");
        auto row = [](const char* tag, Param p, QVariant in, QVariant out) {
            QTest::newRow(tag) << pi(p) << in << out;
        };
        row("above upper", P::SPE_W, 150, 99);
        row("below zero", P::CL_LW, -5, 0);
        row("char size lower 1", P::SPE_F_H, 0, 1);
        row("offset above", P::SPB_L, 400, 291);
        row("offset below", P::SPB_L, -400, -291);
        row("half to even down", P::SPE_JD, 230.5, 230);
        row("half to even up", P::SPE_JD, 231.5, 232);
        row("weight half", P::SPE_F_B, 10.5, 10);
        row("weight 2.5", P::CODE_WT, 2.5, 2);
        row("angle above half", P::CODE_JD, 59.51, 60);
        row("angle clamped", P::CODE_JD, 1000, 360);
        row("15 digits", P::SPB_H, 1.23456789012345678, 1.23456789012346);
        row("15 digits sum", P::SPB_W, 0.1 + 0.2, 0.3);
        row("15 digits large", P::SPE_STAR, 123.456789012345678, 123.456789012346);
        row("exact binary kept", P::CODE_R, 39.6875, 39.6875);
        row("empty char width", P::SPE_F2_W, "", 1);
        row("empty offset", P::CL_T, "", -291);
        row("letters", P::CODE_T, "abc", -291);
        row("trailing junk", P::SPE_F_H, "7x", 1);
        row("readable text", P::SPE_F2_W, "12.5", 12.5);
        row("readable text clamped", P::CL_T, "500", 291);
        row("choice beyond items", P::CODE_STYLE, 5, -1);
        row("choice negative", P::CB_STYLE, -7, -1);
        row("choice second item", P::CB_STYLE, 1, 1);
        row("face offered", P::FONTD, "宋体", "宋体");
        row("face other case", P::FONTD2, "dejavu sans", "DejaVu Sans");
        row("face upper case", P::FONT_CODE, "NOTO SANS CJK SC", "Noto Sans CJK SC");
        row("face missing", P::FONTD, "Comic Sans MS", "");
        row("face empty", P::FONTD, "", "");
        row("text blanks kept", P::LE_TXT, "  杭州 公司  ", "  杭州 公司  ");
        row("text tab kept", P::SPE_TXT_2, "\t转帐      ", "\t转帐      ");
        row("text emptied", P::TXT_CODE, "", "");
    }
    void writes()
    {
        QFETCH(int, param);
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        DesignModel m(testFaces());
        m.setDrawStyle(1); // keep the frame's height and width independent
        const Param p = pa(param);
        if (tableRow(p).kind == K::Choice) // start away from the outcome
            write(m, p, expected.toInt() == 1 ? 0 : 1);
        else if (!tableRow(p).isNumber())
            write(m, p, u8("AR PL UMing CN"));
        write(m, p, input);
        const QString want =
            tableRow(p).isNumber() ? exact(expected.toDouble()) : expected.toString();
        QCOMPARE(valueOf(m.design(), p), want);
    }

    // A changing write notifies once; writing the held value again (also a value that clamps
    // to it) notifies nothing. Only a user's choice runs its reaction; choosing the custom
    // figure asks for a picture import.
    void notifications_data()
    {
        QTest::addColumn<int>("param");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<int>("redraws");
        QTest::addColumn<int>("imports");
        auto row = [](const char* tag, Param p, QVariant v, bool user, int redraws, int imports) {
            QTest::newRow(tag) << pi(p) << v << user << redraws << imports;
        };
        row("length clamped", P::SPE_W, 150, false, 1, 0);
        row("integer", P::CODE_JD, 75, false, 1, 0);
        row("number text", P::CL_T, "abc", false, 1, 0);
        row("face", P::FONTD2, "dejavu sans", false, 1, 0);
        row("text", P::LE_TXT, "新", false, 1, 0);
        row("program custom figure", P::CB_STYLE, 1, false, 0, 0);
        row("program flat", P::CODE_STYLE, 1, false, 0, 0);
        row("user custom figure", P::CB_STYLE, 1, true, 1, 1);
        row("user star", P::CB_STYLE, 0, true, 1, 0);
        row("user flat text 1", P::CB_F1_STYLE, 1, true, 1, 0);
        row("user ring text 3", P::CODE_STYLE, 0, true, 1, 0);
    }
    void notifications()
    {
        QFETCH(int, param);
        QFETCH(QVariant, value);
        QFETCH(bool, byUser);
        QFETCH(int, redraws);
        QFETCH(int, imports);
        DesignModel m(testFaces());
        const Param p = pa(param);
        if (tableRow(p).kind == K::Choice)
            m.writeChoice(p, 1 - value.toInt()); // start from the other item
        Recorder rec(m);
        const WriteOrigin origin = byUser ? WriteOrigin::User : WriteOrigin::Program;
        QVERIFY(write(m, p, value, origin));
        QCOMPARE(rec.changed, QList<Param>{p});
        QCOMPARE(rec.redraws, redraws);
        QCOMPARE(rec.imports, imports);
        rec.clear();
        QVERIFY(!write(m, p, value, origin)); // the held value again
        QVERIFY(rec.changed.isEmpty());
        QCOMPARE(rec.redraws, 0);
        QCOMPARE(rec.imports, 0);
    }

    // Any number of writes in (nested) batches give one redraw, at the outermost end.
    void batches_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("writes");
        QTest::newRow("empty") << 1 << 0;
        QTest::newRow("one write") << 1 << 1;
        QTest::newRow("many writes") << 1 << 6;
        QTest::newRow("nested empty") << 2 << 0;
        QTest::newRow("three deep") << 3 << 5;
    }
    void batches()
    {
        QFETCH(int, depth);
        QFETCH(int, writes);
        DesignModel m(testFaces());
        Recorder rec(m);
        std::vector<std::unique_ptr<DesignBatch>> open;
        for (int d = 0; d < depth; ++d)
            open.push_back(std::make_unique<DesignBatch>(m));
        for (int w = 0; w < writes; ++w) {
            m.writeNumber(P::SPE_W, 10 + w);
            m.writeChoice(P::CB_STYLE, (w + 1) % 2, WriteOrigin::User);
        }
        QCOMPARE(rec.changed.size(), 2 * writes);
        while (!open.empty()) { // close the innermost first
            QCOMPARE(rec.redraws, 0);
            QVERIFY(m.inBatch());
            open.pop_back();
        }
        QVERIFY(!m.inBatch());
        QCOMPARE(rec.redraws, 1);
    }

    // The round seal keeps width and height equal; other kinds leave them independent.
    void roundCoupling_data()
    {
        QTest::addColumn<int>("drawStyle");
        QTest::addColumn<int>("param");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("batched");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::newRow("round height") << 0 << pi(P::PLAN_H) << 50.0 << false << 50.0 << 50.0;
        QTest::newRow("round width") << 0 << pi(P::PLAN_W) << 50.0 << false << 50.0 << 50.0;
        QTest::newRow("round clamped") << 0 << pi(P::PLAN_H) << 400.0 << false << 291.0 << 291.0;
        QTest::newRow("round in batch") << 0 << pi(P::PLAN_H) << 50.0 << true << 50.0 << 50.0;
        QTest::newRow("oval height") << 1 << pi(P::PLAN_H) << 50.0 << false << 50.0 << 150.0;
        QTest::newRow("oval width") << 1 << pi(P::PLAN_W) << 50.0 << false << 150.0 << 50.0;
        QTest::newRow("square in batch") << 2 << pi(P::PLAN_H) << 50.0 << true << 50.0 << 150.0;
    }
    void roundCoupling()
    {
        QFETCH(int, drawStyle);
        QFETCH(int, param);
        QFETCH(double, value);
        QFETCH(bool, batched);
        QFETCH(double, height);
        QFETCH(double, width);
        DesignModel m(testFaces());
        m.setDrawStyle(drawStyle);
        Recorder rec(m);
        if (batched) {
            DesignBatch batch(m);
            m.writeNumber(pa(param), value);
        } else {
            m.writeNumber(pa(param), value);
        }
        QCOMPARE(exact(m.design().number(P::PLAN_H)), exact(height));
        QCOMPARE(exact(m.design().number(P::PLAN_W)), exact(width));
        QCOMPARE(rec.changed.size(), drawStyle == 0 ? 2 : 1);
        // One change of the user is one pass, the coupled partner included.
        QCOMPARE(rec.redraws, 1);
    }

    // Values are applied in canonical order, so a round preset ends with the width in both.
    void applyPresetRoundCoupling_data()
    {
        QTest::addColumn<int>("drawStyle");
        QTest::addColumn<double>("height");
        QTest::newRow("round") << 0 << 120.0;
        QTest::newRow("oval") << 1 << 100.0;
    }
    void applyPresetRoundCoupling()
    {
        QFETCH(int, drawStyle);
        QFETCH(double, height);
        DesignModel m(testFaces());
        m.setMmPerPixel(kMm96);
        m.setDrawStyle(drawStyle);
        m.applyPreset({{P::PLAN_W, 120.0}, {P::PLAN_H, 100.0}});
        QCOMPARE(exact(m.design().number(P::PLAN_H)), exact(toMm(height, kMm96)));
        QCOMPARE(exact(m.design().number(P::PLAN_W)), exact(toMm(120, kMm96)));
    }

    // Which parameters are in effect: exact comparisons of the three choices with 0 and 1,
    // so no selection (-1) disables both sides of a ring/flat choice.
    void enabling_data()
    {
        QTest::addColumn<int>("figure");
        QTest::addColumn<int>("layout1");
        QTest::addColumn<int>("layout3");
        for (int f = -1; f <= 1; ++f)
            for (int l1 = -1; l1 <= 1; ++l1)
                for (int l3 = -1; l3 <= 1; ++l3)
                    QTest::addRow("%d,%d,%d", f, l1, l3) << f << l1 << l3;
    }
    void enabling()
    {
        QFETCH(int, figure);
        QFETCH(int, layout1);
        QFETCH(int, layout3);
        SealDesign d; // initially star, ring, ring
        d.setChoice(P::CB_STYLE, figure);
        d.setChoice(P::CB_F1_STYLE, layout1);
        d.setChoice(P::CODE_STYLE, layout3);
        const bool star = figure == 0, custom = figure != 0;
        const bool ring1 = layout1 == 0, flat1 = layout1 == 1;
        const bool ring3 = layout3 == 0, flat3 = layout3 == 1;
        const std::pair<QString, bool> expected[GovernedControlCount] = {
            {"SPE_STAR", star}, {"SPB_H", custom},  {"SPB_W", custom},  {"SPB_L", custom},
            {"SPB_T", custom},  {"SPE_JD", ring1},  {"SPE_F_R", ring1}, {"F1_L", flat1},
            {"F1_T", flat1},    {"CODE_JD", ring3}, {"CODE_R", ring3},  {"CODE_L", flat3},
            {"CODE_T", flat3},  {"BTN_TH", custom},
        };
        const auto controls = governedControls(d);
        const auto initial = governedControls(SealDesign());
        for (int i = 0; i < GovernedControlCount; ++i) {
            QCOMPARE(QString::fromLatin1(controls[i].key), expected[i].first);
            QCOMPARE(controls[i].enabled, expected[i].second);
            if (figure == 0 && layout1 == 0 && layout3 == 0)
                QCOMPARE(initial[i].enabled, expected[i].second);
        }
        QCOMPARE(figureButtonEnabled(d), custom);
        for (const auto& s : paramTable()) {
            bool on = true; // parameters no choice governs are always in effect
            for (const auto& [key, state] : expected)
                if (key == QLatin1String(s.key))
                    on = state;
            QVERIFY2(inEffect(d, s.param) == on, s.key);
        }
    }

    // Characteristic values of every kind's preset, at two screen densities: lengths in
    // millimetres (pixels times mmPerPixel, 15 digits), integers and choices as written.
    void presetValues_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("mm");
        for (int i = 0; i < int(std::size(kPresetGolden)); ++i) {
            const char* name = kindEntry(kPresetGolden[i].item).name;
            QTest::addRow("%s@96", name) << i << kMm96;
            QTest::addRow("%s@120", name) << i << kMm120;
        }
    }
    void presetValues()
    {
        QFETCH(int, index);
        QFETCH(double, mm);
        const PresetGolden& golden = kPresetGolden[index];
        DesignModel m(testFaces());
        m.setMmPerPixel(mm);
        const SealDesign before = m.design();
        m.chooseKind(golden.item);
        QStringList wrong;
        for (const Golden& g : golden.values) {
            const QString key = QString::fromLatin1(g.key);
            const Param p = veve::paramByKey(key).value();
            QString want;
            if (!g.value)
                want = valueOf(before, p); // no value: it stays
            else if (tableRow(p).kind == K::Choice)
                want = QString::number(QByteArray(g.value).toInt());
            else if (tableRow(p).kind == K::Integer)
                want = exact(QByteArray(g.value).toDouble());
            else
                want = exact(toMm(QByteArray(g.value).toDouble(), mm));
            const QString actual = valueOf(m.design(), p);
            if (actual != want)
                wrong << QStringLiteral("%1: %2, expected %3").arg(key, actual, want);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u8("; "))));
    }

    // Each preset has one value of the right type for every parameter, but for CODE_HEIGHT in
    // four of them; the kinds' entries name all eleven.
    void presetShapes()
    {
        const std::set<Preset> withoutCodeHeight = {Preset::VC0, Preset::VC2, Preset::VC3,
                                                    Preset::VC4};
        std::set<Preset> used;
        for (const KindEntry& e : kindEntries())
            used.insert(e.preset);
        QCOMPARE(used.size(), size_t(11));
        for (const Preset p : used) {
            const std::vector<PresetValue>& values = veve::presetValues(p);
            std::set<Param> seen;
            for (const PresetValue& v : values) {
                QVERIFY2(seen.insert(v.param).second, tableRow(v.param).key);
                const K kind = tableRow(v.param).kind;
                const bool typed = kind == K::Choice ? std::holds_alternative<int>(v.value)
                                   : kind == K::Face || kind == K::Text
                                       ? std::holds_alternative<QString>(v.value)
                                       : std::holds_alternative<double>(v.value);
                QVERIFY2(typed, tableRow(v.param).key);
            }
            const bool codeHeight = seen.count(P::CODE_HEIGHT) > 0;
            QCOMPARE(codeHeight, withoutCodeHeight.count(p) == 0);
            QCOMPARE(values.size(), paramTable().size() - (codeHeight ? 0 : 1));
        }
    }

    void roundPresetExamples_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("plan");
        QTest::addColumn<double>("codeR");
        QTest::newRow("96 dpi") << kMm96 << 39.6875 << 16.35125;
        QTest::newRow("120 dpi") << kMm120 << 31.75 << 13.081;
    }
    void roundPresetExamples()
    {
        QFETCH(double, mm);
        QFETCH(double, plan);
        QFETCH(double, codeR);
        DesignModel m(testFaces());
        m.setMmPerPixel(mm);
        m.chooseKind(KindItem::C0);
        auto value = [&m](Param p) { return exact(m.design().number(p)); };
        QCOMPARE(value(P::PLAN_H), exact(plan));
        QCOMPARE(value(P::PLAN_W), exact(plan));
        QCOMPARE(value(P::CODE_R), exact(codeR));
        QCOMPARE(value(P::SPE_JD), exact(230));
        QCOMPARE(value(P::SPE_F_B), exact(4));
        QCOMPARE(value(P::CODE_WT), exact(4));
        QCOMPARE(value(P::CODE_HEIGHT), exact(145)); // the round list has no line for it
        m.chooseKind(KindItem::C1);
        m.chooseKind(KindItem::C0); // the oval's value stays
        QCOMPARE(value(P::CODE_HEIGHT), exact(toMm(110, mm)));
    }

    // Text shapes (length and ending; the whole text where both agree). Texts are applied
    // without blanks, missing or empty ones clear the old text, and all faces become "宋体".
    void presetTexts_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QStringList>("endings");
        auto row = [](KindItem i, QList<int> l, QStringList e) {
            QTest::newRow(kindEntry(i).name) << static_cast<int>(i) << l << e;
        };
        row(KindItem::C0, {8, 0, 11}, {"公司", "", ""});
        row(KindItem::C1, {8, 5, 0}, {"公司", "合同专用章", ""});
        row(KindItem::N1, {5, 5, 5}, {"", "有限公司", "财务专用章"});
        row(KindItem::NF_4, {2, 2, 0}, {"", "", ""});
        row(KindItem::N6, {1, 1, 1}, {"印", "", ""});
        row(KindItem::N7, {1, 1, 1}, {"", "", "印"});
        row(KindItem::N9, {1, 2, 0}, {"", "小姐", ""});
        row(KindItem::N10, {2, 1, 0}, {"", "印", ""});
        row(KindItem::C3, {0, 3, 0}, {"", "先生", ""});
        row(KindItem::C4, {4, 2, 0}, {"科技", "转讫", ""});
        row(KindItem::C5, {8, 2, 2}, {"公司", "转帐", "转讫"});
    }
    void presetTexts()
    {
        QFETCH(int, item);
        QFETCH(QList<int>, lengths);
        QFETCH(QStringList, endings);
        const Param texts[] = {P::LE_TXT, P::SPE_TXT_2, P::TXT_CODE};
        const Param faces[] = {P::FONTD, P::FONTD2, P::FONT_CODE};
        DesignModel m(testFaces());
        for (Param p : texts)
            m.writeText(p, u8("旧的文字"));
        for (Param p : faces)
            m.writeFace(p, u8("DejaVu Sans"));
        m.chooseKind(static_cast<KindItem>(item));
        for (int i = 0; i < 3; ++i) {
            const QString t = m.design().string(texts[i]);
            QCOMPARE(t.size(), lengths[i]);
            QVERIFY2(t.endsWith(endings[i]), qPrintable(t));
            QCOMPARE(t, t.trimmed());
        }
        for (Param p : faces)
            QCOMPARE(m.design().string(p), u8("宋体"));
        if (item == static_cast<int>(KindItem::C0)) {
            for (QChar c : m.design().string(P::TXT_CODE)) // a half-width web address
                QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, qPrintable(QString(c)));
        }
    }

    // Quirks of the fixed presets: values the original lists wrote with trailing blanks are
    // held as they were applied, and the square presets name no kind (only the entry sets it).
    void presetQuirks()
    {
        const auto valueIn = [](Preset p, Param param) {
            for (const PresetValue& v : veve::presetValues(p)) {
                if (v.param == param)
                    return v.value;
            }
            return std::variant<double, int, QString>();
        };
        QCOMPARE(std::get<double>(valueIn(Preset::VC2, P::CODE_T)), 18.0);
        QCOMPARE(std::get<QString>(valueIn(Preset::VC5, P::SPE_TXT_2)), u8("转帐"));
        DesignModel m(testFaces());
        m.chooseKind(KindItem::C1);
        m.applyPreset(veve::presetValues(Preset::VF2));
        QCOMPARE(m.drawStyle(), 1);
        m.chooseKind(KindItem::C0);
        m.applyPreset(veve::presetValues(Preset::VF5));
        QCOMPARE(m.drawStyle(), 0);
    }

    // Each kind entry: its tag, the kind it sets, the figure choice and one redraw.
    void chooseKind_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("drawStyle");
        // Menu order: name, tag, kind.
        const std::tuple<const char*, int, int> entries[KindItemCount] = {
            {"C0", 0, 0}, {"C1", 1, 1},   {"N1", 11, 2}, {"NF_4", 6, 2}, {"N6", 7, 2}, {"N7", 8, 2},
            {"N9", 9, 2}, {"N10", 10, 2}, {"C3", 3, 3},  {"C4", 4, 4},   {"C5", 5, 5},
        };
        for (int i = 0; i < KindItemCount; ++i) {
            const auto& [name, tag, style] = entries[i];
            QTest::newRow(name) << i << tag << style;
        }
    }
    void chooseKind()
    {
        QFETCH(int, item);
        QFETCH(int, tag);
        QFETCH(int, drawStyle);
        const KindItem ki = static_cast<KindItem>(item);
        const KindEntry& e = kindEntry(ki);
        QCOMPARE(QString::fromLatin1(e.name), QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(e.tag, tag);
        QCOMPARE(e.drawStyle, drawStyle);
        QCOMPARE(e.squareLayout, tag >= 6);
        QCOMPARE(kindItemByName(QString::fromLatin1(e.name).toLower()),
                 std::optional<KindItem>(ki));

        DesignModel m(testFaces());
        m.setDrawStyle(drawStyle == 1 ? 4 : 1); // start from another kind
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        m.setFigure(picture);
        m.writeChoice(P::CB_STYLE, drawStyle >= 2 ? 0 : 1); // the other figure choice
        Recorder rec(m);
        m.chooseKind(ki);
        QCOMPARE(m.drawStyle(), drawStyle);
        QCOMPARE(m.design().choice(P::CB_STYLE), drawStyle >= 2 ? 1 : 0);
        if (drawStyle >= 2)
            QVERIFY(m.figure().isNull()); // the square, flat, diamond and triangle start empty
        else
            QCOMPARE(m.figure(), picture);
        QCOMPARE(rec.redraws, 1);
        QCOMPARE(rec.imports, 0);
        QVERIFY(!m.inBatch());
        QCOMPARE(m.checkedKindItem(), std::optional<KindItem>(ki));
        rec.clear();
        m.chooseKind(ki); // nothing changes, still one pass
        QCOMPARE(rec.redraws, 1);
        QVERIFY(rec.changed.isEmpty());
    }

    // The check marks of the kind menu: a top-level group and the square submenu's group.
    void menuChecks()
    {
        DesignModel m(testFaces());
        QCOMPARE(m.checkedTopLevel(), 0); // the round kind is checked initially
        QCOMPARE(m.checkedKindItem(), std::nullopt);
        QCOMPARE(m.checkedSquareItem(), std::nullopt);
        m.chooseKind(KindItem::NF_4);
        QCOMPARE(m.checkedTopLevel(), 2); // the submenu's parent
        QCOMPARE(m.checkedSquareItem(), std::optional<KindItem>(KindItem::NF_4));
        m.chooseKind(KindItem::N9);
        QCOMPARE(m.checkedTopLevel(), 2);
        QCOMPARE(m.checkedSquareItem(), std::optional<KindItem>(KindItem::N9));
        m.chooseKind(KindItem::C1); // a top-level kind takes the square entry's mark away
        QCOMPARE(m.checkedTopLevel(), 1);
        QCOMPARE(m.checkedSquareItem(), std::nullopt);
        QCOMPARE(m.checkedKindItem(), std::optional<KindItem>(KindItem::C1));
        m.chooseKind(KindItem::C0);
        m.chooseKind(KindItem::C0); // choosing the checked kind again keeps it checked
        QCOMPARE(m.checkedTopLevel(), 0);

        // A loaded design checks its kind but leaves the last chosen entry alone.
        m.chooseKind(KindItem::N1);
        m.checkKindOfLoadedDesign(3);
        QCOMPARE(m.checkedTopLevel(), 3);
        QCOMPARE(m.checkedKindItem(), std::optional<KindItem>(KindItem::N1));
        m.checkKindOfLoadedDesign(9);
        QCOMPARE(m.checkedTopLevel(), -1);
        m.checkKindOfLoadedDesign(-1);
        QCOMPARE(m.checkedTopLevel(), -1);
        m.chooseKind(KindItem::C4); // the remembered square entry still loses its mark
        QCOMPARE(m.checkedTopLevel(), 4);
        QCOMPARE(m.checkedSquareItem(), std::nullopt);
    }

    // Applying hand-made values; mmPerPixel 0.5 makes a length half its pixel value.
    void applyPresetRules_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("param");
        QTest::addColumn<QString>("expected");
        for (int i = 0; i < int(presetRuleRows().size()); ++i) {
            const PresetRuleRow& r = presetRuleRows()[i];
            QTest::newRow(r.tag) << i << pi(r.param) << u8(r.expected);
        }
    }
    void applyPresetRules()
    {
        QFETCH(int, row);
        QFETCH(int, param);
        QFETCH(QString, expected);
        DesignModel m(testFaces());
        m.setDrawStyle(1);
        m.setMmPerPixel(0.5);
        // Values away from the initial ones, so that "unchanged" is visible.
        m.writeNumber(P::SPE_W, 7);
        m.writeChoice(P::CODE_STYLE, 1);
        m.writeFace(P::FONTD, u8("Noto Sans CJK SC"));
        m.writeText(P::LE_TXT, u8("旧"));
        m.writeText(P::TXT_CODE, u8("old"));
        m.applyPreset(presetRuleRows()[row].values);
        const Param p = pa(param);
        QCOMPARE(valueOf(m.design(), p),
                 tableRow(p).isNumber() ? exact(expected.toDouble()) : expected);
        QCOMPARE(m.drawStyle(), 1);
    }

    // The order of the values has no effect: parameters are written in canonical order.
    void applyPresetCanonicalOrder()
    {
        DesignModel m(testFaces());
        m.setDrawStyle(1);
        Recorder rec(m);
        m.applyPreset({{P::CODE_T, 2.0},
                       {P::LE_TXT, u8("x")},
                       {P::SPE_W, 2.0},
                       {P::CB_STYLE, 1},
                       {P::PLAN_W, 3.0},
                       {P::PLAN_H, 4.0}});
        const QList<Param> canonical = {P::PLAN_H,   P::SPE_W,  P::PLAN_W,
                                        P::CB_STYLE, P::LE_TXT, P::CODE_T};
        QCOMPARE(rec.changed, canonical);
    }
};

QTEST_GUILESS_MAIN(TstDesign)
#include "tst_design.moc"
