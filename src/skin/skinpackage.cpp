// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "skinpackage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace SkinPackage {

namespace {

// Deflate never grows data by more than a few bytes per 16 KiB block, so a
// body twice the largest package is damaged, whatever it declares.
constexpr qsizetype MaxBodySize = 2 * MaxSize;

// Every role but NoRole, by the names the package uses.
constexpr std::pair<const char *, QPalette::ColorRole> Roles[] = {
    {"Window", QPalette::Window},
    {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},
    {"AlternateBase", QPalette::AlternateBase},
    {"Text", QPalette::Text},
    {"PlaceholderText", QPalette::PlaceholderText},
    {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText},
    {"BrightText", QPalette::BrightText},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Mid", QPalette::Mid},
    {"Dark", QPalette::Dark},
    {"Shadow", QPalette::Shadow},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"Link", QPalette::Link},
    {"LinkVisited", QPalette::LinkVisited},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
};

constexpr std::pair<const char *, QPalette::ColorGroup> Groups[] = {
    {"Active", QPalette::Active},
    {"Inactive", QPalette::Inactive},
    {"Disabled", QPalette::Disabled},
};

constexpr std::pair<const char *, QColor Colours::*> NamedColours[] = {
    {"ring", &Colours::ring},
    {"pressed", &Colours::pressed},
    {"defaultTop", &Colours::defaultTop},
    {"defaultBottom", &Colours::defaultBottom},
    {"defaultText", &Colours::defaultText},
    {"tabSelectedFrame", &Colours::tabSelectedFrame},
    {"statusFace", &Colours::statusFace},
    {"statusText", &Colours::statusText},
    {"statusDivider", &Colours::statusDivider},
    {"scrollTrack", &Colours::scrollTrack},
    {"scrollHandleHover", &Colours::scrollHandleHover},
};

struct MetricRule
{
    const char *name;
    int Metrics::*member;
    int least;
    int most;
};

// Bounds that keep every control drawable at the window's fixed sizes.
constexpr MetricRule MetricRules[] = {
    {"buttonRadius", &Metrics::buttonRadius, 0, 8},
    {"editRadius", &Metrics::editRadius, 0, 8},
    {"groupRadius", &Metrics::groupRadius, 0, 12},
    {"ringWidth", &Metrics::ringWidth, 1, 3},
    {"scrollBarExtent", &Metrics::scrollBarExtent, 8, 24},
    {"scrollHandleMargin", &Metrics::scrollHandleMargin, 0, 4},
    {"scrollHandleRadius", &Metrics::scrollHandleRadius, 0, 8},
    {"scrollSliderMin", &Metrics::scrollSliderMin, 8, 64},
};

// Only "#rrggbb": QColor would also take names and other notations, and an
// alpha channel would let the desktop show through.
bool readColour(const QJsonValue &value, QColor *colour)
{
    const QString text = value.toString();
    if (text.size() != 7 || text.at(0) != u'#')
        return false;
    for (QChar c : QStringView(text).sliced(1)) {
        if (!std::isxdigit(c.unicode() < 0x80 ? c.toLatin1() : 'x'))
            return false;
    }
    *colour = QColor::fromRgb(text.sliced(1).toUInt(nullptr, 16));
    return true;
}

// The first member of object that names does not hold, or an empty text.
template <typename Table, typename Name>
QString unknownMember(const QJsonObject &object, const Table &names, Name nameOf)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known = std::any_of(std::begin(names), std::end(names), [&](const auto &entry) {
            return it.key() == QLatin1StringView(nameOf(entry));
        });
        if (!known)
            return it.key();
    }
    return {};
}

constexpr auto firstOf = [](const auto &entry) { return entry.first; };

} // namespace

QByteArray pack(const QByteArray &package)
{
    const QByteArray body = qCompress(package, 9);
    QByteArray stream(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), stream.data());
    return stream + body;
}

QByteArray unpack(const QByteArray &stream)
{
    // qUncompress is no use here: it trusts the declared size only as a
    // first guess and keeps doubling its buffer until the data fits.
    if (stream.size() < 8 || stream.size() - 4 > MaxBodySize)
        return {};
    const quint32 count = qFromLittleEndian<quint32>(stream.constData());
    if (qsizetype(count) != stream.size() - 4)
        return {};
    const quint32 declared = qFromBigEndian<quint32>(stream.constData() + 4);
    if (declared == 0 || declared > quint32(MaxSize))
        return {};

    QByteArray package(qsizetype(declared), Qt::Uninitialized);
    z_stream zs = {};
    if (inflateInit(&zs) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData() + 8));
    zs.avail_in = uInt(stream.size() - 8);
    zs.next_out = reinterpret_cast<Bytef *>(package.data());
    zs.avail_out = uInt(declared);
    // With the output full before the end of the data, inflate stops with
    // Z_BUF_ERROR: more than declared is never unpacked.
    const int status = inflate(&zs, Z_FINISH);
    const bool whole = status == Z_STREAM_END && zs.total_out == declared && zs.avail_in == 0;
    inflateEnd(&zs);
    return whole ? package : QByteArray();
}

QString read(const QByteArray &package, Skin *skin)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(package, &error);
    if (error.error != QJsonParseError::NoError)
        return u"%1 at offset %2"_s.arg(error.errorString()).arg(error.offset);
    if (!document.isObject())
        return u"the skin must be a JSON object"_s;
    const QJsonObject object = document.object();
    if (object.value(u"format"_s).toInt() != Format)
        return u"the skin must have \"format\" %1"_s.arg(Format);

    Skin result;
    result.name = object.value(u"name"_s).toString();
    if (result.name.trimmed().isEmpty())
        return u"the skin needs a \"name\" text"_s;

    // Every role of every group, so nothing of the desktop's palette shows.
    const QJsonObject palette = object.value(u"palette"_s).toObject();
    if (const QString extra = unknownMember(palette, Groups, firstOf); !extra.isEmpty())
        return u"\"palette\" has no group \"%1\""_s.arg(extra);
    for (const auto &[groupName, group] : Groups) {
        const QJsonObject roles = palette.value(QLatin1StringView(groupName)).toObject();
        if (const QString extra = unknownMember(roles, Roles, firstOf); !extra.isEmpty())
            return u"\"palette\" \"%1\" has no role \"%2\""_s.arg(QLatin1StringView(groupName), extra);
        for (const auto &[roleName, role] : Roles) {
            QColor colour;
            if (!readColour(roles.value(QLatin1StringView(roleName)), &colour))
                return u"\"palette\" \"%1\" needs \"%2\" as \"#rrggbb\""_s.arg(QLatin1StringView(groupName),
                                                                               QLatin1StringView(roleName));
            result.palette.setColor(group, role, colour);
        }
    }

    const QJsonObject colours = object.value(u"colours"_s).toObject();
    if (const QString extra = unknownMember(colours, NamedColours, firstOf); !extra.isEmpty())
        return u"\"colours\" has no colour \"%1\""_s.arg(extra);
    for (const auto &[name, member] : NamedColours) {
        if (!readColour(colours.value(QLatin1StringView(name)), &(result.colours.*member)))
            return u"\"colours\" needs \"%1\" as \"#rrggbb\""_s.arg(QLatin1StringView(name));
    }

    const QJsonObject metrics = object.value(u"metrics"_s).toObject();
    if (const QString extra = unknownMember(metrics, MetricRules, [](const MetricRule &rule) { return rule.name; });
        !extra.isEmpty())
        return u"\"metrics\" has no size \"%1\""_s.arg(extra);
    for (const MetricRule &rule : MetricRules) {
        const QJsonValue value = metrics.value(QLatin1StringView(rule.name));
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number < rule.least || number > rule.most || number != int(number))
            return u"\"metrics\" needs \"%1\" as a whole number from %2 to %3"_s.arg(QLatin1StringView(rule.name))
                .arg(rule.least)
                .arg(rule.most);
        result.metrics.*rule.member = int(number);
    }

    *skin = result;
    return {};
}

} // namespace SkinPackage
