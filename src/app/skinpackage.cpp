#include "skinpackage.h"

#include "textprimitives.h"

#include <QWidget>
#include <QtEndian>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace SkinPackage {

namespace {

// Deflate never grows data by more than a few bytes per 16 KiB block, so a
// body twice the largest package is damaged, whatever it declares.
constexpr qsizetype MaxBodySize = 2 * MaxSize;

// Warnings Qt gives while the sheet is tried out; the handler has no other
// way to reach them.
QStringList *probeWarnings = nullptr;

void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && probeWarnings)
        probeWarnings->append(message);
}

// Qt parses a widget's sheet when it polishes the widget, and only warns
// when it cannot; a throwaway widget finds out without showing anything.
QStringList warningsOf(const QString &sheet)
{
    QStringList warnings;
    probeWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    {
        QWidget probe;
        probe.setStyleSheet(sheet);
        probe.ensurePolished();
    }
    qInstallMessageHandler(previous);
    probeWarnings = nullptr;
    return warnings;
}

bool isCssSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The first url( whose target is not one of the program's resources, or an
// empty text. Comments are not skipped: a url( in one is refused too.
QString outsideReference(const QString &sheet)
{
    // Upper-cased letter for letter (ASCII only), so positions match the sheet's.
    const QString upper = Text::upperCase(sheet);
    const QStringView text(upper);
    for (qsizetype at = text.indexOf(u"URL("); at >= 0; at = text.indexOf(u"URL(", at + 1)) {
        qsizetype target = at + 4;
        while (target < text.size() && isCssSpace(text.at(target)))
            ++target;
        if (target < text.size() && (text.at(target) == u'"' || text.at(target) == u'\''))
            ++target;
        const QStringView rest = text.sliced(target);
        if (!rest.startsWith(u":/") && !rest.startsWith(u"QRC:/")) {
            const qsizetype end = text.indexOf(u')', target);
            return QStringView(sheet).sliced(at, (end < 0 ? text.size() : end + 1) - at).toString();
        }
    }
    return {};
}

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

QString sheetProblem(const QString &sheet)
{
    if (sheet.trimmed().isEmpty())
        return u"the style sheet is empty"_s;
    if (sheet.contains(u'\\'))
        return u"the style sheet uses a backslash escape; write the characters themselves"_s;
    if (const QString reference = outsideReference(sheet); !reference.isEmpty())
        return u"the style sheet refers to %1; images must come from the program's resources "
               "(url(:/...) or url(qrc:/...))"_s.arg(reference);
    if (const QStringList warnings = warningsOf(sheet); !warnings.isEmpty())
        return u"Qt cannot use the style sheet: %1"_s.arg(warnings.join(u"; "_s));
    return {};
}

} // namespace SkinPackage
