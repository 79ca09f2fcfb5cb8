#pragma once

// The stored skin stream and what the program accepts in it. The build-time
// packer and the skin component share these rules, so a skin the packer lets
// through is one the window takes, and a stream damaged or forged later is
// turned away the same way.
//
// Stream: a 32-bit little-endian byte count, then that many bytes of package
// compressed in qCompress's format (a 32-bit big-endian unpacked size, then a
// zlib stream). Package: a JSON object with "format" 1, "name" and
// "styleSheet".

#include <QByteArray>
#include <QString>

namespace SkinPackage {

// The largest package accepted, unpacked: about seven times the shipped skin,
// and nothing like the gigabytes a small forged stream could unpack to.
inline constexpr qsizetype MaxSize = 32 * 1024;

QByteArray pack(const QByteArray &package);

// The package, or a null array when the stream is damaged, declares more than
// MaxSize or holds more than it declares. Never unpacks more than MaxSize
// bytes and prints nothing.
QByteArray unpack(const QByteArray &stream);

// Why a style sheet cannot be the skin, or an empty text when it can. The
// sheet must be non-empty, free of backslash escapes (they could spell a
// url( that the check below would not see), take images only from the
// program's resources (url(:/...) or url(qrc:/...)), and be one Qt parses
// without a warning. Needs a QApplication; prints nothing.
QString sheetProblem(const QString &sheet);

} // namespace SkinPackage
