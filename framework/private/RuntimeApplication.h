// The Qt application object that the runtime makes.
#pragma once

#include <QApplication>

// Delivers every event through RuntimeDispatch, so that a failure raised while
// Qt handles an event (out of memory inside Qt's own code, say) ends that one
// event with a message, instead of escaping into Qt, which would end the
// event loop and with it the program.
class RuntimeApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
