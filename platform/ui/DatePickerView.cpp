/*
 * Shows a DateWheel's date on a three-wheel PickerView and turns the user's wheel turns back into
 * dates. The view answers the picker as its data source and delegate from the wheel's rows. After
 * each change it reloads the wheels whose rows may differ and reselects the row on every wheel.
 * Only didSelectRow emits dateChanged, and only when the date really changed.
 */
#include "ui/DatePickerView.h"

#include "core/Clock.h"

DatePickerView::DatePickerView(QWidget* parent)
    : QWidget(parent), m_wheel(QDate(1900, 1, 1), Clock::now().date()), m_picker(new PickerView(this)) {
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    showDate();
}

void DatePickerView::setDate(QDate date, bool animated) {
    (void)animated;
    m_wheel.setDate(date);
    showDate();
}

void DatePickerView::setMinimumDate(QDate date) {
    setRange(date, m_wheel.maximum());
}

void DatePickerView::setMaximumDate(QDate date) {
    setRange(m_wheel.minimum(), date);
}

// The shown date survives a range change, clamped into the new bounds by setDate; e.g. 2010-06-15
// with a new minimum of 2012-01-01 becomes 2012-01-01.
void DatePickerView::setRange(QDate minimum, QDate maximum) {
    const QDate shown = m_wheel.date();
    m_wheel = DateWheel(minimum, maximum);
    m_wheel.setDate(shown);
    showDate();
}

void DatePickerView::showDate(int fromComponent) {
    // The month and day wheels change their rows with the year and month; a wheel the user just
    // turned keeps its rows.
    for (int c = fromComponent; c < DateWheel::kComponents; ++c)
        m_picker->reloadComponent(c);
    for (int c = 0; c < DateWheel::kComponents; ++c)
        m_picker->selectRow(m_wheel.selectedRow(c), c, false);
}

int DatePickerView::numberOfComponentsInPickerView(PickerView*) {
    return DateWheel::kComponents;
}

int DatePickerView::numberOfRowsInComponent(PickerView*, int component) {
    return m_wheel.rowCount(component);
}

QString DatePickerView::titleForRow(PickerView*, int row, int component) {
    const int value = m_wheel.valueAt(component, row);
    // Months and days are padded to two digits ("03"); years are shown as they are.
    return component == DateWheel::Year ? QString::number(value)
                                        : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

void DatePickerView::didSelectRow(PickerView*, int row, int component) {
    const QDate before = m_wheel.date();
    m_wheel.selectRow(component, row);
    // Only the wheels after the turned one reload: a new year can change the month and day rows, a
    // new month the day rows.
    showDate(component + 1);
    if (m_wheel.date() != before)
        emit dateChanged(m_wheel.date());
}

void DatePickerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_picker->setGeometry(rect());
}
