#include "formats/tracejson.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace veve {

namespace {

using Json = nlohmann::ordered_json;

// Strings travel through the JSON tree as generalised UTF-8, in which a lone surrogate is
// a three-byte sequence; the writer below turns those into \uXXXX escapes. Plain UTF-8 has
// no way to carry them, and a user's text may hold one.
std::string toWtf8(const QString& s)
{
    std::string out;
    const auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() &&
            QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            put(QChar::surrogateToUcs4(u, s.at(i + 1).unicode()));
            ++i;
        } else {
            put(u);
        }
    }
    return out;
}

void writeString(std::string& out, const std::string& s)
{
    out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        char esc[8];
        if (c == 0xED && i + 2 < s.size() &&
            (static_cast<unsigned char>(s[i + 1]) & 0xE0) == 0xA0) {
            const unsigned u = 0xD000 | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                               (static_cast<unsigned char>(s[i + 2]) & 0x3F);
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
            i += 2;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

bool isFlat(const Json& j)
{
    for (const Json& e : j) {
        if (e.is_structured())
            return false;
    }
    return true;
}

// Objects one member a line; arrays of plain values on one line.
void write(std::string& out, const Json& j, int indent)
{
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            out += first ? "" : ",\n";
            first = false;
            out += pad;
            writeString(out, it.key());
            out += ": ";
            write(out, it.value(), indent + 2);
        }
        out += '\n' + std::string(static_cast<size_t>(indent), ' ') + '}';
    } else if (j.is_array()) {
        const bool flat = isFlat(j);
        out += flat ? "[" : "[\n";
        bool first = true;
        for (const Json& e : j) {
            out += first ? "" : (flat ? ", " : ",\n");
            first = false;
            if (!flat)
                out += pad;
            write(out, e, indent + 2);
        }
        out += flat ? "]" : '\n' + std::string(static_cast<size_t>(indent), ' ') + ']';
    } else if (j.is_string()) {
        writeString(out, j.get_ref<const std::string&>());
    } else {
        out += j.dump();
    }
}

Json rect(const IntRect& r)
{
    return Json::array({r.left, r.top, r.right, r.bottom});
}

Json params(const SealDesign& d)
{
    Json o = Json::object();
    for (const ParamSpec& s : paramTable()) {
        switch (s.kind) {
        case ParamKind::Length:
            o[s.key] = d.number(s.param);
            break;
        case ParamKind::Integer:
            o[s.key] = static_cast<long long>(d.number(s.param));
            break;
        case ParamKind::Choice:
            o[s.key] = d.choice(s.param);
            break;
        case ParamKind::Face:
        case ParamKind::Text:
            o[s.key] = toWtf8(d.string(s.param));
            break;
        }
    }
    return o;
}

Json glyph(const Glyph& g)
{
    Json o = Json::object();
    o["text"] = g.text;
    o["char"] = toWtf8(g.character);
    o["face"] = toWtf8(g.face);
    o["angle"] = g.angle;
    o["x"] = g.x;
    o["y"] = g.y;
    o["height"] = g.height;
    o["width"] = g.width;
    o["weight"] = g.weight;
    return o;
}

Json toJson(const RenderTrace& t)
{
    Json o = Json::object();
    o["mmPerPixel"] = t.mmPerPixel;
    o["drawStyle"] = t.drawStyle;
    o["params"] = params(t.params);
    Json enabled = Json::object();
    for (const GovernedControl& c : t.enabled)
        enabled[c.key] = c.enabled;
    o["enabled"] = enabled;
    o["frame"] = Json{{"left", t.frame.left},
                      {"top", t.frame.top},
                      {"width", t.frame.width},
                      {"height", t.frame.height},
                      {"border", t.frame.border}};
    o["outputRect"] = rect(t.outputRect);
    if (t.centreBox) {
        o["centreBox"] = Json{{"rect", rect(t.centreBox->rect)},
                              {"pen", t.centreBox->pen},
                              {"gap", t.centreBox->gap ? rect(*t.centreBox->gap) : Json()}};
    } else {
        o["centreBox"] = nullptr;
    }
    o["outline"] =
        t.outline ? Json{{"shape", toWtf8(t.outline->shape)}, {"pen", t.outline->pen}} : Json();
    if (t.star) {
        Json corners = Json::array();
        for (const QPoint& p : *t.star)
            corners.push_back(Json::array({p.x(), p.y()}));
        o["star"] = corners;
    } else {
        o["star"] = nullptr;
    }
    o["figure"] = t.figure ? rect(*t.figure) : Json();
    Json glyphs = Json::array();
    for (const Glyph& g : t.glyphs)
        glyphs.push_back(glyph(g));
    o["glyphs"] = glyphs;
    Json frosting = Json::array();
    for (const QPoint& p : t.frosting)
        frosting.push_back(Json::array({p.x(), p.y()}));
    o["frosting"] = frosting;
    o["viewSize"] = t.viewSize;
    o["outputSize"] = toWtf8(t.outputSize);
    return o;
}

} // namespace

QByteArray traceToJson(const RenderTrace& trace)
{
    std::string out;
    write(out, toJson(trace), 0);
    out += '\n';
    return QByteArray::fromStdString(out);
}

} // namespace veve
