/*
 * Wraps a QListWidget as a Window, with indexes passed straight through as the widget's rows. The
 * constructor watches the viewport, so controlEvent sees mouse releases there as well as key
 * events on the list. controlEvent reports the current row to focus listeners through
 * reportCurrent. Double clicks, and Return or Enter through keyEvent, report it to selection
 * listeners instead; for these the list registers itself as a key listener.
 */
#include "toolkit/ListBox.h"

#include "toolkit/TextConversion.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace zav {

namespace {

QListWidget* makeList(int style, bool sorted, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSortingEnabled(sorted);
    // Multiple selection lets a click toggle one item without clearing the others.
    list->setSelectionMode(style & WindowStyle::kMultipleSelection ? QAbstractItemView::MultiSelection
                                                                   : QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

}  // namespace

ListBox::ListBox(AWindow* parent, int style, int x, int y, int width, int height, bool sorted)
    : Window(parent, makeList(style, sorted, nativeParent(parent)), WindowKind::kListBox,
             style | WindowStyle::kArrowsBypassNavigation, x, y, width, height)
{
    QListWidget& widget = list();
    watch(widget.viewport());
    // A double click is reported only when some row is current.
    QObject::connect(&widget, &QAbstractItemView::doubleClicked, &widget, [this] {
        if (currentItem() >= 0)
            fireSelection(currentItem());
    });
    addKeyListener(this);
}

ListBox::~ListBox() = default;

QListWidget& ListBox::list() const
{
    return *static_cast<QListWidget*>(outerHandle());
}

int ListBox::addItem(std::string_view text)
{
    auto* item = new QListWidgetItem(toQString(text));
    list().addItem(item);
    // The row is asked for after adding, because a sorted list may place the item anywhere rather
    // than at the end.
    return list().row(item);
}

void ListBox::insertItem(int index, std::string_view text)
{
    list().insertItem(index, toQString(text));
}

void ListBox::removeItem(int index)
{
    // takeItem removes the item and gives up ownership, so it is deleted here. An out-of-range
    // index yields null, and deleting null does nothing.
    delete list().takeItem(index);
}

int ListBox::count() const
{
    return list().count();
}

std::string ListBox::itemText(int index) const
{
    const QListWidgetItem* item = list().item(index);
    return item ? fromQString(item->text()) : std::string();
}

void ListBox::select(int index)
{
    // Out-of-range indexes are ignored, and no listener is told.
    if (index < 0 || index >= count())
        return;
    list().setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    fireSelection(index);
}

int ListBox::currentItem() const
{
    return list().currentRow();
}

std::string ListBox::currentText() const
{
    return itemText(currentItem());
}

bool ListBox::isSelected(int index) const
{
    const QListWidgetItem* item = list().item(index);
    return item && item->isSelected();
}

int ListBox::nextSelected(int after) const
{
    // The start is after + 1, clamped to 0, so -1 or any negative value searches from row 0.
    for (int index = std::max(after + 1, 0); index < count(); ++index) {
        if (isSelected(index))
            return index;
    }
    return -1;
}

void ListBox::clear()
{
    list().setCurrentRow(0);
    list().clear();
}

EventResult ListBox::keyEvent(const KeyEvent& event)
{
    // Return and Enter are consumed even when no item is current; other keys pass on.
    if (event.key != KeyCode::kReturn && event.key != KeyCode::kEnter)
        return EventResult::notConsumed;
    if (currentItem() >= 0)
        fireSelection(currentItem());
    return EventResult::consumed;
}

void ListBox::reportCurrent()
{
    if (currentItem() >= 0)
        fireFocus(currentItem());
}

bool ListBox::controlEvent(QObject* watched, QEvent* event)
{
    QListWidget& widget = list();
    switch (event->type()) {
    case QEvent::KeyRelease:
        // Key releases count only on the list itself, not on its viewport.
        if (watched == &widget)
            reportCurrent();
        break;
    case QEvent::KeyPress:
        // A press that types text can move the current row to a matching item, so it is reported
        // at once; the release reports it again.
        if (watched == &widget && !static_cast<QKeyEvent*>(event)->text().isEmpty())
            reportCurrent();
        break;
    case QEvent::MouseButtonRelease:
        // The press already made the item under the pointer current.
        if (watched == widget.viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            reportCurrent();
        break;
    default:
        break;
    }
    // Answering false lets Qt go on handling every event as usual.
    return false;
}

}  // namespace zav
