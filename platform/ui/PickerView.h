#pragma once
// The platform's picker: side-by-side wheels (components) of text rows from a data source,
// with a delegate that names the rows and hears what the user picks. Data source and delegate
// are QObjects implementing the interfaces below, held weakly. Choosing a row in code does not
// tell the delegate; the user choosing one does.
#include <QList>
#include <QPointer>
#include <QWidget>

class PickerView;
class QListWidget;

class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView* picker) = 0;
    virtual int numberOfRowsInComponent(PickerView* picker, int component) = 0;
};

class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView* picker, int row, int component) {
        (void)picker, (void)row, (void)component;
        return {};
    }
    virtual void didSelectRow(PickerView* picker, int row, int component) {
        (void)picker, (void)row, (void)component;
    }
};

class PickerView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 32;

    explicit PickerView(QWidget* parent = nullptr);

    void setDataSource(QObject* dataSource);
    void setDelegate(QObject* delegate);
    QObject* dataSourceObject() const { return m_dataSource; }
    QObject* delegateObject() const { return m_delegate; }

    // Asks the data source and delegate again for every wheel.
    void reloadAllComponents();
    // Asks again for one wheel's rows, keeping its widget (safe while another wheel reports a pick);
    // the selected row stays where it was, within the new rows.
    void reloadComponent(int component);
    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRowsInComponent(int component) const;
    QString titleForRow(int row, int component) const;
    // Out-of-range rows or components are ignored.
    void selectRow(int row, int component, bool animated);
    // -1 when the component does not exist or shows no rows.
    int selectedRowInComponent(int component) const;
    // What a user does: turns the wheel to the row and lets go (the delegate hears it).
    void pickRow(int row, int component);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    PickerViewDataSource* dataSource() const;
    PickerViewDelegate* delegate() const;
    void layoutColumns();

    QPointer<QObject> m_dataSource;
    QPointer<QObject> m_delegate;
    QList<QListWidget*> m_columns;
};
