// The program's message boxes and alert sound, and the box of a failure that
// nobody handled.
#include "MessageBoxes.h"

#include "framework/Runtime.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// A modal box with the text, under the program's name. Text can come from the
// user (a pasted value in a library's message), so it is never read as markup.
void ShowBox(QMessageBox::Icon icon, const String& text, const String& detail = {}) {
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (!detail.empty()) {
        box.setDetailedText(QString::fromStdString(detail));
    }
    box.exec();
}

} // namespace

void ShowFailure(const String& text, const String& className) {
    ShowBox(QMessageBox::Critical, text, "Kind of failure: " + className);
}

void MsgBox(const String& text) {
    CheckMainThread();
    RuntimeTrace("MsgBox");
    ShowBox(QMessageBox::NoIcon, text);
}

void Beep() {
    CheckMainThread();
    RuntimeTrace("Beep");
    QApplication::beep();
}
