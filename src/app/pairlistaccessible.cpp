// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "pairlistaccessible.h"

#include "pairlistbox.h"

#include <QAccessible>
#include <QHash>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using PlaceAttributes = QAccessibleAttributesInterface;
#else
// An empty base stands in before Qt 6.8, so the classes below keep one list of bases for all
// versions. The attribute overrides sit under the same version check.
class PlaceAttributes
{
};
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
using ListSelection = QAccessibleSelectionInterface;
#else
// Before Qt 6.5 the list has no selection interface to implement. The empty base keeps its
// declaration unchanged, and the selection methods below are compiled out with it.
class ListSelection
{
};
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The attributes as Qt's AT-SPI bridge passes them on, name by name.
QVariant customAttributes(std::initializer_list<std::pair<QString, QString>> attributes)
{
    // The variant carries exactly this hash type, and a reader must ask for the same type to get
    // the values out. A name given twice keeps its last value.
    QHash<QString, QString> hash;
    for (const auto &[name, value] : attributes)
        hash.insert(name, value);
    return QVariant::fromValue(hash);
}
#endif

// A row needs the list's row count and the list needs to make rows, so the row's methods that use
// the complete list class are defined after both classes.
class AccessiblePairList;

using Relations = QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>;

// A row: Qt's own row interface, with its place among all rows.
class AccessiblePairRow final : public QAccessibleInterface, public PlaceAttributes
{
public:
    // Keeps the id of Qt's row instead of its pointer. Qt may delete its row while this one is
    // still held, and looking up the id then gives null where a kept pointer would dangle.
    AccessiblePairRow(AccessiblePairList *list, QAccessibleInterface *qtRow, int row)
        : m_list(list)
        , m_qtRow(QAccessible::uniqueId(qtRow))
        , m_row(row)
    {
    }

    // Looked up afresh on each call and null once Qt has dropped its row, so callers test it
    // before forwarding.
    QAccessibleInterface *qtRow() const { return QAccessible::accessibleInterface(m_qtRow); }
    int row() const { return m_row; }

    bool isValid() const override { return qtRow() && qtRow()->isValid(); }
    // A row is an item of the list and has no QObject behind it. Qt therefore knows it by its
    // registered id alone, and the list has to delete it explicitly.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return qtRow() ? qtRow()->window() : nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    Relations relations(QAccessible::Relation match) const override;
    QString text(QAccessible::Text t) const override { return qtRow() ? qtRow()->text(t) : QString(); }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (qtRow())
            qtRow()->setText(t, text);
    }
    QRect rect() const override { return qtRow() ? qtRow()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        // With Qt's row gone there is no state to forward, so a client still holding this row is
        // told that it is invalid.
        if (!qtRow()) {
            QAccessible::State state;
            state.invalid = true;
            return state;
        }
        return qtRow()->state();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // The cast must name the interface: the result travels as a bare void pointer, and with
        // several bases the address of each base part can differ. This is answered even when Qt's
        // row is gone; attributeValue then returns an empty variant.
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface *>(this);
#endif
        // Actions and the table-cell interface are Qt's row's own; their
        // table is the list, which is this row's parent.
        return qtRow() ? qtRow()->interface_cast(type) : nullptr;
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

private:
    // Not owned and not guarded. The pointer holds because the list deletes its rows in its own
    // destructor.
    AccessiblePairList *m_list;
    QAccessible::Id m_qtRow;
    // Counted from 0 and never updated. When the rows change, the list drops its row interfaces
    // instead of renumbering them.
    int m_row;
};

// The list: Qt's own list interface, made by Qt's factory, whose rows are
// handed out as AccessiblePairRow, wherever Qt's interface hands out a row
// (children, the focused row, the selection, the table's cells). Qt's list
// goes on serving its own rows and events; its rows' parent and table is
// this interface, which Qt registers for the list.
class AccessiblePairList final : public QAccessibleInterface,
                                 public QAccessibleTableInterface,
                                 public ListSelection,
                                 public PlaceAttributes
{
public:
    AccessiblePairList(PairListBox *list, QAccessibleInterface *qtList)
        : m_widget(list)
        , m_qtList(qtList)
    {
    }

    // The rows are registered with Qt under ids of their own, so they would outlive the list and
    // keep a dangling m_list if they were not deleted here.
    ~AccessiblePairList() override { dropRows(); }

    // Qt's list interface is Qt's cache's own: this one never deletes it.
    QAccessibleInterface *qtList() const { return m_widget ? m_qtList : nullptr; }

    // This list's interface for one of Qt's rows, or the interface given.
    QAccessibleInterface *ours(QAccessibleInterface *qtChild) const
    {
        // Null and children that are not list items pass through unchanged, so callers can hand
        // over whatever Qt returned without checking it first.
        if (!qtChild || !qtList() || qtChild->role() != QAccessible::ListItem)
            return qtChild;
        // The child's index in Qt's list serves as its row number. A child Qt's list does not know
        // has index -1, for which row() returns null.
        return row(qtList()->indexOfChild(qtChild), qtChild);
    }

    // Keeps the order and the length: a row that cannot be mapped leaves a null entry in its
    // place.
    QList<QAccessibleInterface *> ours(const QList<QAccessibleInterface *> &qtChildren) const
    {
        QList<QAccessibleInterface *> mapped;
        mapped.reserve(qtChildren.size());
        for (QAccessibleInterface *qtChild : qtChildren)
            mapped.append(ours(qtChild));
        return mapped;
    }

    int rowCount() const override { return table() ? table()->rowCount() : 0; }

    bool isValid() const override { return qtList() && qtList()->isValid(); }
    QObject *object() const override { return m_widget; }
    QWindow *window() const override { return qtList() ? qtList()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return qtList() ? qtList()->parent() : nullptr; }
    QAccessibleInterface *child(int index) const override
    {
        return qtList() ? ours(qtList()->child(index)) : nullptr;
    }
    int childCount() const override { return qtList() ? qtList()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Qt's list knows only its own row interfaces, so a row of ours answers with the number it
        // was made with: the interface made for row 4 gives 4. Once its Qt row is gone it gives
        // -1. Anything else is left to Qt's list.
        if (const auto *pairRow = dynamic_cast<const AccessiblePairRow *>(child))
            return pairRow->isValid() ? pairRow->row() : -1;
        return qtList() && child ? qtList()->indexOfChild(child) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return qtList() ? ours(qtList()->childAt(x, y)) : nullptr;
    }
    QAccessibleInterface *focusChild() const override { return qtList() ? ours(qtList()->focusChild()) : nullptr; }
    Relations relations(QAccessible::Relation match) const override;
    QString text(QAccessible::Text t) const override { return qtList() ? qtList()->text(t) : QString(); }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (qtList())
            qtList()->setText(t, text);
    }
    QRect rect() const override { return qtList() ? qtList()->rect() : QRect(); }
    QAccessible::Role role() const override { return qtList() ? qtList()->role() : QAccessible::List; }
    QAccessible::State state() const override
    {
        if (!qtList()) {
            QAccessible::State state;
            state.invalid = true;
            return state;
        }
        return qtList()->state();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (!qtList())
            return nullptr;
        // Qt's list is asked first, so a table or selection is offered only where Qt has one to
        // forward to. Returning Qt's own pointer for these two would hand clients Qt's rows,
        // without the place attributes.
        void *qtInterface = qtList()->interface_cast(type);
        if (type == QAccessible::TableInterface)
            return qtInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        if (type == QAccessible::SelectionInterface)
            return qtInterface ? static_cast<QAccessibleSelectionInterface *>(this) : nullptr;
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface *>(this);
#endif
        return qtInterface;
    }

    // The table, as Qt's, its cells this list's rows.
    QAccessibleInterface *caption() const override
    {
        return table() ? table()->caption() : nullptr;
    }
    QAccessibleInterface *summary() const override
    {
        return table() ? table()->summary() : nullptr;
    }
    int columnCount() const override
    {
        return table() ? table()->columnCount() : 0;
    }
    int selectedCellCount() const override
    {
        return table() ? table()->selectedCellCount() : 0;
    }
    int selectedColumnCount() const override
    {
        return table() ? table()->selectedColumnCount() : 0;
    }
    int selectedRowCount() const override
    {
        return table() ? table()->selectedRowCount() : 0;
    }
    // A null cell from Qt stays null through ours().
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return table() ? ours(table()->cellAt(row, column)) : nullptr;
    }
    QString columnDescription(int column) const override
    {
        return table() ? table()->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override
    {
        return table() ? table()->rowDescription(row) : QString();
    }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        return table() ? ours(table()->selectedCells()) : QList<QAccessibleInterface *>();
    }
    QList<int> selectedColumns() const override
    {
        return table() ? table()->selectedColumns() : QList<int>();
    }
    QList<int> selectedRows() const override
    {
        return table() ? table()->selectedRows() : QList<int>();
    }
    bool isColumnSelected(int column) const override
    {
        return table() && table()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override
    {
        return table() && table()->isRowSelected(row);
    }
    bool selectRow(int row) override
    {
        return table() && table()->selectRow(row);
    }
    bool selectColumn(int column) override
    {
        return table() && table()->selectColumn(column);
    }
    bool unselectRow(int row) override
    {
        return table() && table()->unselectRow(row);
    }
    bool unselectColumn(int column) override
    {
        return table() && table()->unselectColumn(column);
    }
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // Qt's table drops its rows on a change of the rows; so do we.
        if (table())
            table()->modelChange(event);
        // All rows go, even those that did not move, and row() makes them again when next asked.
        // If a row were inserted at the top, the interface for row 3 would otherwise still say 3
        // when its pair is now row 4.
        dropRows();
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The selection, as Qt's (Qt 6.8 on), its items this list's rows.
    int selectedItemCount() const override
    {
        return selection() ? selection()->selectedItemCount() : 0;
    }
    QList<QAccessibleInterface *> selectedItems() const override
    {
        return selection() ? ours(selection()->selectedItems()) : QList<QAccessibleInterface *>();
    }
    QAccessibleInterface *selectedItem(int selectionIndex) const override
    {
        return selection() ? ours(selection()->selectedItem(selectionIndex)) : nullptr;
    }
    // Qt's list takes only rows whose parent it is, and this list is their
    // parent; so a row is selected and unselected as the table's row.
    bool isSelected(QAccessibleInterface *childItem) const override
    {
        // A null item or one the list does not know becomes -1 and is answered with false before
        // the table is asked.
        const int index = childItem ? indexOfChild(childItem) : -1;
        return selection() && index >= 0 && isRowSelected(index);
    }
    bool select(QAccessibleInterface *childItem) override
    {
        const int index = childItem ? indexOfChild(childItem) : -1;
        return selection() && index >= 0 && selectRow(index);
    }
    bool unselect(QAccessibleInterface *childItem) override
    {
        const int index = childItem ? indexOfChild(childItem) : -1;
        return selection() && index >= 0 && unselectRow(index);
    }
    bool selectAll() override
    {
        // No row interface is passed in or out here, so Qt's selection can do this directly.
        return selection() && selection()->selectAll();
    }
    bool clear() override
    {
        return selection() && selection()->clear();
    }
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom)
            return {};
        // The total is sent as text, so a list of 120 rows gives "120". The list reports only this
        // total; the position comes from the row.
        return customAttributes({{ u"setsize"_s, QString::number(rowCount()) }});
    }
#endif

private:
    QAccessibleTableInterface *table() const
    {
        // Fetched on each call and null once the widget is gone, which is why the table methods
        // test it and fall back to an empty answer.
        return qtList() ? qtList()->tableInterface() : nullptr;
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Null when the running Qt list offers no selection interface, even though this code is
    // compiled in.
    QAccessibleSelectionInterface *selection() const
    {
        return qtList() ? qtList()->selectionInterface() : nullptr;
    }
#endif

    // One interface per row of Qt's, kept as long as Qt keeps its row.
    AccessiblePairRow *row(int index, QAccessibleInterface *qtRow) const
    {
        if (index < 0)
            return nullptr;
        // An index without an entry yields 0, which is no valid id, so a new row is made below.
        if (const QAccessible::Id id = m_rows.value(index)) {
            auto *known = static_cast<AccessiblePairRow *>(QAccessible::accessibleInterface(id));
            // The same interface is returned as long as it wraps the same Qt row, so a client
            // asking twice sees one object with one id.
            if (known && known->qtRow() == qtRow)
                return known;
            // The index now belongs to another Qt row. The old interface is deleted first, because
            // the insert below overwrites its id and nothing could find it again.
            if (known)
                QAccessible::deleteAccessibleInterface(id);
        }
        // Rows are made on demand from const queries, yet parent() must return a non-const list.
        // This is also why m_rows is mutable.
        auto *pairRow = new AccessiblePairRow(const_cast<AccessiblePairList *>(this), qtRow, index);
        // Registering hands the row to Qt's cache, which owns it from here on; the map keeps only
        // the id needed to find or delete it.
        m_rows.insert(index, QAccessible::registerAccessibleInterface(pairRow));
        return pairRow;
    }

    void dropRows()
    {
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
        // Without this, the next row() or dropRows() would work with ids of deleted interfaces.
        m_rows.clear();
    }

    // Becomes null when the widget is destroyed. Through qtList() it guards m_qtList, which has no
    // such check of its own.
    QPointer<PairListBox> m_widget;
    // Borrowed, and to be read through qtList() only.
    QAccessibleInterface *m_qtList;
    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface *AccessiblePairRow::parent() const
{
    return m_list;
}

Relations AccessiblePairRow::relations(QAccessible::Relation match) const
{
    return qtRow() ? qtRow()->relations(match) : Relations();
}

Relations AccessiblePairList::relations(QAccessible::Relation match) const
{
    return qtList() ? qtList()->relations(match) : Relations();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QVariant AccessiblePairRow::attributeValue(QAccessible::Attribute key) const
{
    // A row whose Qt row is gone has no place to report, since its number may no longer be right.
    if (key != QAccessible::Attribute::Custom || !isValid())
        return {};
    // Positions count from 1 while m_row counts from 0: the first of 120 rows reports posinset "1"
    // and setsize "120".
    return customAttributes({{u"setsize"_s, QString::number(m_list->rowCount())},
                             {u"posinset"_s, QString::number(m_row + 1)}});
}
#endif

// The list being made by Qt's own factory, while it is.
QObject *madeByQt = nullptr;

} // namespace

// Runs twice for one list. The outer call makes Qt's interface by querying the same object again,
// and the inner call declines, so that Qt's factory answers. Null means declined, which leaves the
// object to other factories.
QAccessibleInterface *Accessibility::pairListInterface(const QString &className, QObject *object)
{
    // The comparison with madeByQt ends the recursion; without it the query below would come back
    // here endlessly.
    if (className != u"PairListBox"_s || !object || object == madeByQt)
        return nullptr;
    auto *list = qobject_cast<PairListBox *>(object);
    if (!list)
        return nullptr;
    // Qt's list interface is private: Qt's factory makes it when ours
    // declines, and Qt's cache registers it for the list; then ours is
    // registered for the list after it, and the list is found as ours.
    madeByQt = object;
    QAccessibleInterface *qtList = QAccessible::queryAccessibleInterface(object);
    // Cleared as soon as the query returns, so that a later request for this same list is not
    // declined.
    madeByQt = nullptr;
    if (!qtList)
        return nullptr;
    // The caller takes over the new interface, which only borrows qtList.
    return new AccessiblePairList(list, qtList);
}
