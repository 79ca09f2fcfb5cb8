// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The yardstick of bench/compare-orca-rows.sh: Qt's own list widget and its
// own accessibility, holding the pair list's 197 labels, each row described
// by the reason its line gives as the window's rows are, at the pair list's
// size in a window of the main window's size. The focus starts on a button and
// Tab takes it into the list, as in the window: Orca then reads the list as
// focused before its first row, as there.
// With --pane a stock text pane beside the list shows the line of the row
// selected, as the window's result pane does, so its share of a screen
// reader's wait can be told apart from the rest.
#include "knowledgebase.h"
#include "pairlistbox.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    const bool pane = app.arguments().contains(u"--pane"_s);
    window.setWindowTitle(pane ? u"stock pair list with pane"_s : u"stock pair list"_s);
    window.setFixedSize(599, 508);
    auto *button = new QPushButton(u"退出"_s, &window);
    button->setGeometry(516, 458, 75, 25);
    auto *list = new QListWidget(&window);
    list->setAccessibleName(u"食物搭配列表"_s);
    list->setGeometry(2, 73, 159, 341);
    list->setUniformItemSizes(true);
    list->addItems(KnowledgeBase::builtInPairLabels());
    const QStringList &lines = KnowledgeBase::builtIn().lines();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setData(Qt::AccessibleDescriptionRole, pairRowReason(lines.at(i)));
    if (pane) {
        auto *text = new QPlainTextEdit(&window);
        text->setAccessibleName(u"查询结果"_s);
        text->setGeometry(165, 73, 426, 341);
        text->setReadOnly(true);
        QObject::connect(list, &QListWidget::currentRowChanged, text,
                         [text, &lines](int row) { text->setPlainText(row < 0 ? QString() : lines.at(row)); });
    }
    QWidget::setTabOrder(button, list);
    window.show();
    button->setFocus();
    return QApplication::exec();
}
