// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The fair yardstick for start-up: a bare window of the main window's size
// holding one label of Chinese text in the window's face and size, no skin,
// ending at its first frame. Any window showing Chinese pays this much.

#include "chinesefont.h"
#include "startup_common.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    applyChineseFace();
    QWidget window;
    window.setFixedSize(599, 508);
    QFont font = QApplication::font();
    font.setPixelSize(13);
    window.setFont(font);
    QLabel label(u"如：“猪肉”或“柿子和螃蟹”"_s, &window);
    label.setGeometry(118, 72, 182, 19);
    FirstFrameExit exitAfterFirstFrame;
    window.installEventFilter(&exitAfterFirstFrame);
    window.show();
    return app.exec();
}
