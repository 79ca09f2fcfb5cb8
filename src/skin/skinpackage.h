// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// The stored skin stream and what the program accepts in it. The build-time
// packer and the skin component share these rules, so a skin the packer lets
// through is one the window takes, and a stream damaged or forged later is
// turned away the same way.
//
// Stream: a 32-bit little-endian byte count, then that many bytes of package
// compressed in qCompress's format (a 32-bit big-endian unpacked size, then a
// zlib stream). Package: a JSON object with "format" 2, a "name", and the
// look: "palette" (every colour role of the Active, Inactive and Disabled
// groups as "#rrggbb"), "colours" (the skin's own named colours) and
// "metrics" (sizes in pixels, each within its bounds). Other members, such as
// "author" and "description", are kept for people and ignored.

#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <QString>

namespace SkinPackage {

// The largest package accepted, unpacked: about ten times the shipped skin,
// and nothing like the gigabytes a small forged stream could unpack to.
inline constexpr qsizetype MaxSize = 32 * 1024;

inline constexpr int Format = 2;

// Colours the palette has no role for.
struct Colours
{
    // Buttons and tabs are filled from the palette's Light at the top to its
    // Midlight at the bottom; the window's face is its Button.
    QColor ring;       // keyboard focus and the default button
    QColor pressed;    // a button held down
    QColor defaultTop; // the default button's face, top to bottom
    QColor defaultBottom;
    QColor defaultText;
    QColor tabSelectedFrame; // frame of the current page's tab
    QColor statusFace;       // the status bar's band, its text and dividers
    QColor statusText;
    QColor statusDivider;
    QColor scrollTrack;
    QColor scrollHandleHover;
};

struct Metrics
{
    int buttonRadius = 0;
    int editRadius = 0;
    int groupRadius = 0;
    int ringWidth = 0;
    int scrollBarExtent = 0;
    int scrollHandleMargin = 0;
    int scrollHandleRadius = 0;
    int scrollSliderMin = 0;
};

struct Skin
{
    QString name;
    QPalette palette; // every role of every group set
    Colours colours;
    Metrics metrics;
};

QByteArray pack(const QByteArray &package);

// The package, or a null array when the stream is damaged, declares more than
// MaxSize or holds more than it declares. Never unpacks more than MaxSize
// bytes and prints nothing.
QByteArray unpack(const QByteArray &stream);

// Reads a package into skin. Returns why it cannot be the skin, or an empty
// text when it can (skin is then filled in). Prints nothing.
QString read(const QByteArray &package, Skin *skin);

} // namespace SkinPackage
