/*
 * Wraps a Qt scroll bar as a native control and turns its user actions into scroll codes, reported
 * to the parent window with the bar's identifier. The orientation follows the shape at creation
 * and after every resize. setValues maps a minimum, maximum and page length onto Qt's range, which
 * ends a page earlier.
 */
#include "toolkit/Scrollbar.h"

#include <QScrollBar>

#include <algorithm>

namespace zav {

namespace {

Qt::Orientation orientationFor(int width, int height)
{
    // A square bar counts as vertical.
    return height >= width ? Qt::Vertical : Qt::Horizontal;
}

}  // namespace

Scrollbar::Scrollbar(AWindow* parent, int style, int x, int y, int width, int height)
    : Window(parent, new QScrollBar(orientationFor(width, height), nativeParent(parent)), WindowKind::kScrollbar, style,
             x, y, width, height)
{
    QScrollBar& scrollBar = bar();
    QObject::connect(&scrollBar, &QAbstractSlider::actionTriggered, &scrollBar, [this](int action) {
        const bool vertical = isVertical();
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            // Line and page requests carry no position.
            report(vertical ? ScrollCode::kLineDown : ScrollCode::kLineRight, 0);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            report(vertical ? ScrollCode::kLineUp : ScrollCode::kLineLeft, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            report(vertical ? ScrollCode::kPageDown : ScrollCode::kPageRight, 0);
            break;
        case QAbstractSlider::SliderPageStepSub:
            report(vertical ? ScrollCode::kPageUp : ScrollCode::kPageLeft, 0);
            break;
        // sliderPosition already holds the dragged position here, while value may not have caught
        // up yet.
        case QAbstractSlider::SliderMove:
            report(vertical ? ScrollCode::kVerticalThumbTrack : ScrollCode::kHorizontalThumbTrack, bar().sliderPosition());
            break;
        // A jump to either end is reported as a release at that end.
        case QAbstractSlider::SliderToMinimum:
        case QAbstractSlider::SliderToMaximum:
            report(vertical ? ScrollCode::kVerticalThumbReleased : ScrollCode::kHorizontalThumbReleased,
                   bar().sliderPosition());
            break;
        default:
            break;
        }
    });
    // Releasing a dragged thumb ends the track with its final position.
    QObject::connect(&scrollBar, &QAbstractSlider::sliderReleased, &scrollBar, [this] {
        report(isVertical() ? ScrollCode::kVerticalThumbReleased : ScrollCode::kHorizontalThumbReleased,
               bar().sliderPosition());
    });
}

QScrollBar& Scrollbar::bar() const
{
    return *static_cast<QScrollBar*>(outerHandle());
}

bool Scrollbar::isVertical() const
{
    return bar().orientation() == Qt::Vertical;
}

void Scrollbar::setValues(int position, int minimum, int maximum, int page)
{
    QScrollBar& scrollBar = bar();
    // The bar's signals are blocked while range, page and value change together.
    const QSignalBlocker quiet(scrollBar);
    const int pageLength = std::max(page, 1);
    // With minimum 0, maximum 99 and page 10 the thumb goes up to 90; a page of 0 counts as 1,
    // giving 99; the upper end never drops below minimum.
    scrollBar.setRange(minimum, std::max(minimum, maximum - pageLength + 1));
    scrollBar.setPageStep(pageLength);
    scrollBar.setValue(position);
}

int Scrollbar::position() const
{
    return bar().value();
}

void Scrollbar::sizeChanged(int, int)
{
    // A bar resized from tall to wide turns horizontal.
    bar().setOrientation(orientationFor(width(), height()));
}

void Scrollbar::report(int code, int position)
{
    // Without a parent nothing is reported.
    if (AWindow* owner = parent())
        owner->fireScrollbar(id(), code, position);
}

}  // namespace zav
