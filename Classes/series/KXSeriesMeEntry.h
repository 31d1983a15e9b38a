#pragma once
// The series part of the Me tab until that tab is built: "创建连载" (behind the sign-in gate) opens the form,
// and each of the user's series offers its editor and its management page.
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class ViewController;

class KXSeriesMeEntry : public QWidget {
    Q_OBJECT
  public:
    explicit KXSeriesMeEntry(ViewController* host, QWidget* parent = nullptr);
    void reloadSeries();
    void createSeries();
    void openEditor(qint64 groupId);
    void openManagement(qint64 groupId);

  private:
    QPointer<ViewController> m_host;
    QVBoxLayout* m_rows;
    QWidget* m_list;
};
