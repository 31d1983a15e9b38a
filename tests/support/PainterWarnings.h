#pragma once
// Qt's painter warnings ("QPainter::begin: A paint device can only be painted by one painter at a
// time", "Painter not active", ...) mean a widget painted outside its paint event or began a second
// painter on a device already being painted: what it meant to draw is lost. The recorder collects
// them while it lives; the test main's guard fails whichever test logs one.
//
//     PainterWarnings::Recorder painter;
//     ... show, animate, grab ...
//     EXPECT_TRUE(painter.messages().isEmpty()) << painter.summary();
//
// Recorders nest (the inner one goes first); every message also goes on to the handler installed
// before the outermost one.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string>

namespace PainterWarnings {

bool isPainterWarning(const QString& message);

class Recorder {
  public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    QStringList messages() const { return m_messages; }
    // The count and the first few distinct messages, for a failure's text.
    std::string summary() const;

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    Recorder* m_outer = nullptr;
    QStringList m_messages;
};

// Installs the handler that fails the running test on each painter warning (the test main calls it).
void installGuard();

} // namespace PainterWarnings
